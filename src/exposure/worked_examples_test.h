#pragma once

// Test support for the exposure tests: the two worked stations and a check of a field
// against the figure printed for it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exposure/assessment.h"
#include "exposure/assessment_steps.h"

namespace veldran::examples {

// What the user types for one station.
struct StationInput {
    float powerW;
    float modeNumber;
    float gainDbi;
    float lineLossDb;
    float balunLossDb;
    float swrMeterLossDb;
    float wallLossDb;
    float distanceM;
    const char* groundAnswer;
    float frequencyMhz;
};

// 100 W CW at 7.2 dBi, 5 m with ground reflection, 28.5 MHz.
inline constexpr StationInput kExampleA{100, 3, 7.2f, 1, 0.5f, 0.2f, 0, 5, "S", 28.5f};
// 100 W SSB at 2.15 dBi, 10 m without ground reflection, 14.2 MHz.
inline constexpr StationInput kExampleB{100, 1, 2.15f, 1, 0, 0, 0, 10, "N", 14.2f};

// The answers entered and the steps run up to the EIRP, as the dialogue does.
inline Assessment enterStation(const StationInput& in) {
    Assessment a;
    a.powerW = in.powerW;
    a.modeNumber = in.modeNumber;
    applyDutyFactor(a);
    a.gainDbi = in.gainDbi;
    a.lineLossDb = in.lineLossDb;
    a.balunLossDb = in.balunLossDb;
    a.swrMeterLossDb = in.swrMeterLossDb;
    a.wallLossDb = in.wallLossDb;
    computeNetPower(a);
    computeEirp(a);
    a.distanceM = in.distanceM;
    a.groundAnswer = std::string(in.groundAnswer);
    a.frequencyMhz = in.frequencyMhz;
    return a;
}

// Every step as far as the first results screen, each one expected to go on.
inline Assessment assessToResults(const StationInput& in) {
    Assessment a = enterStation(in);
    EXPECT_TRUE(passesSignificanceCheck(a));
    convertDistance(a);
    EXPECT_TRUE(selectMpeLimits(a));
    computeDensityAndDistances(a);
    setItalianLimits(a);
    computeResultFields(a, ResultsVariant::standard);
    return a;
}

// The alternative method's steps after the first results.
inline void halveResults(Assessment& a) {
    halveDensity(a);
    computeResultFields(a, ResultsVariant::halved);
}

// How a printed figure binds a value: rounded to its decimals by the calculation, so
// exactly the float nearest to it, or shown to its digits, so within half a last unit.
enum class Printed { rounded, shown };

// Expects value to match the decimal text printed for it.
inline void expectPrinted(float value, const char* printed, Printed how, const std::string& what) {
    const float nearest = std::strtof(printed, nullptr);
    if (how == Printed::rounded) {
        EXPECT_EQ(value, nearest) << what << " should be " << printed;
        return;
    }
    const char* point = std::strchr(printed, '.');
    const int decimals = point ? static_cast<int>(std::strlen(point + 1)) : 0;
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    EXPECT_NEAR(value, std::strtod(printed, nullptr), halfUnit) << what;
}

}  // namespace veldran::examples
