#include "exposure/exposure_limits.h"

#include <gtest/gtest.h>

#include <array>

#include "exposure/worked_examples_test.h"

namespace veldran {
namespace {

using examples::enterStation;
using examples::expectPrinted;
using examples::kExampleA;
using examples::kExampleB;
using examples::Printed;
using examples::StationInput;

FieldVerdict halvedVerdict(Assessment a) {
    examples::halveResults(a);
    return judgeEField(a.eField);
}

TEST(ExposureLimits, WorkedExamples) {
    struct Example {
        StationInput in;
        const char* selected[2];
        const char* distances[2];
        const char* rounded[2];
        const char* display[2];
        FieldVerdict first;
        FieldVerdict halved;
    };
    const std::array<Example, 2> examples{{
        {kExampleA,
         {"1.108033", "0.2216066"},
         {"1.62", "3.61"},
         {"1.11", "0.22"},
         {"11.1", "2.2"},
         FieldVerdict::outOfNorm,
         FieldVerdict::fourHourLimit},
        {kExampleB,
         {"4.4634", "0.89268"},
         {"0.22", "0.48"},
         {"4.46", "0.89"},
         {"44.6", "8.9"},
         FieldVerdict::withinNorm,
         FieldVerdict::withinNorm},
    }};
    for (const Example& ex : examples) {
        Assessment selected = enterStation(ex.in);
        ASSERT_TRUE(selectMpeLimits(selected));
        expectPrinted(selected.mpeControlled, ex.selected[0], Printed::shown, "controlled");
        expectPrinted(selected.mpeUncontrolled, ex.selected[1], Printed::shown, "uncontrolled");

        const Assessment a = examples::assessToResults(ex.in);
        expectPrinted(a.controlledDistanceM, ex.distances[0], Printed::rounded, "controlled m");
        expectPrinted(a.uncontrolledDistanceM, ex.distances[1], Printed::rounded, "uncontrolled m");
        expectPrinted(a.mpeControlled, ex.rounded[0], Printed::rounded, "controlled rounded");
        expectPrinted(a.mpeUncontrolled, ex.rounded[1], Printed::rounded, "uncontrolled rounded");
        expectPrinted(mpeForDisplay(a.mpeControlled), ex.display[0], Printed::rounded, "W/m2");
        expectPrinted(mpeForDisplay(a.mpeUncontrolled), ex.display[1], Printed::rounded, "W/m2");
        EXPECT_EQ(judgeEField(a.eField), ex.first);
        EXPECT_EQ(halvedVerdict(a), ex.halved);
    }
}

TEST(ExposureLimits, BandBoundariesBelongToTheBandAbove) {
    struct Row {
        float frequencyMhz;
        const char* controlled;
        const char* uncontrolled;
        const char* controlledRounded;
        const char* uncontrolledRounded;
    };
    constexpr std::array<Row, 15> rows{{
        {-7, "100", "100", "100", "100"},
        {0.1f, "100", "100", "100", "100"},
        {1.3399f, "100", "100", "100", "100"},
        {1.34f, "100", "100.245", "100", "100.25"},
        {2.9999f, "100", "20.00133", "100", "20"},
        {3, "100", "20", "100", "20"},
        {29.99f, "1.000667", "0.2001334", "1", "0.2"},
        {30, "1", "0.2", "1", "0.2"},
        {300, "1", "0.2", "1", "0.2"},
        {432.2f, "1.440667", "0.2881334", "1.44", "0.29"},
        {1296, "4.32", "0.864", "4.32", "0.86"},
        {1499, "4.996666", "0.9993333", "5", "1"},
        {1500, "5", "1", "5", "1"},
        {99999, "5", "1", "5", "1"},
        {99999.99f, "5", "1", "5", "1"},
    }};
    for (const Row& row : rows) {
        Assessment a;
        a.frequencyMhz = row.frequencyMhz;
        a.groundFactor = 0.25f;
        a.eirpMw = 1000;
        const std::string at = " at " + std::to_string(row.frequencyMhz);
        ASSERT_TRUE(selectMpeLimits(a)) << at;
        expectPrinted(a.mpeControlled, row.controlled, Printed::shown, "controlled" + at);
        expectPrinted(a.mpeUncontrolled, row.uncontrolled, Printed::shown, "uncontrolled" + at);
        computeComplianceDistances(a);
        expectPrinted(a.mpeControlled, row.controlledRounded, Printed::rounded,
                      "controlled rounded" + at);
        expectPrinted(a.mpeUncontrolled, row.uncontrolledRounded, Printed::rounded,
                      "uncontrolled rounded" + at);
    }
    EXPECT_EQ(mpeForDisplay(100.25f), 1002.5f);
}

TEST(ExposureLimits, NoLimitsFromOneHundredGigahertz) {
    for (const float f : {100000.0f, 1e30f}) {
        Assessment a;
        a.frequencyMhz = f;
        a.mpeControlled = 7;
        a.mpeUncontrolled = 8;
        EXPECT_FALSE(selectMpeLimits(a)) << f;
        EXPECT_EQ(a.mpeControlled, 7.0f);
        EXPECT_EQ(a.mpeUncontrolled, 8.0f);
    }
}

TEST(ExposureLimits, VerdictEdges) {
    struct Row {
        float eField;
        FieldVerdict verdict;
    };
    constexpr std::array<Row, 7> rows{{
        {0, FieldVerdict::withinNorm},
        {6, FieldVerdict::withinNorm},
        {6.0001f, FieldVerdict::fourHourLimit},
        {19.9999f, FieldVerdict::fourHourLimit},
        {20, FieldVerdict::fourHourLimit},
        {20.0001f, FieldVerdict::outOfNorm},
        {1e30f, FieldVerdict::outOfNorm},
    }};
    for (const Row& row : rows)
        EXPECT_EQ(judgeEField(row.eField), row.verdict) << row.eField;
}

TEST(ExposureLimits, VerdictEdgesThroughTheDensity) {
    struct Row {
        float densityMwCm2;
        const char* eField;
        FieldVerdict verdict;
    };
    constexpr std::array<Row, 4> rows{{
        {0.0095f, "5.9846", FieldVerdict::withinNorm},
        {0.0096f, "6.016", FieldVerdict::fourHourLimit},
        {0.1061f, "19.9999", FieldVerdict::fourHourLimit},
        {0.1062f, "20.0093", FieldVerdict::outOfNorm},
    }};
    for (const Row& row : rows) {
        Assessment a;
        a.densityMwCm2 = row.densityMwCm2;
        computeFields(a);
        expectPrinted(a.eField, row.eField, Printed::rounded, "eField");
        EXPECT_EQ(judgeEField(a.eField), row.verdict) << row.densityMwCm2;
    }
}

TEST(ExposureLimits, ItalianLimitsAreSetOnEveryCall) {
    Assessment a;
    for (int call = 0; call < 2; ++call) {
        setItalianLimits(a);
        EXPECT_EQ(a.limitEField, 6.0f);
        EXPECT_EQ(a.limitHField, 0.016f);
        EXPECT_EQ(a.limitDensity, 0.1f);
        a.limitEField = a.limitHField = a.limitDensity = -1;
    }
}

}  // namespace
}  // namespace veldran
