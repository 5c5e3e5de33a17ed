#include "command/evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "command/amateur_band.h"
#include "command/limit_table.h"
#include "command/station_file.h"

namespace veldran::command {
namespace {

StationEvaluation evaluateToml(const std::string& toml) {
    return evaluateStation(parseStation(toml, "test.toml"));
}

const SetResult& setOf(const CaseResult& c, LimitSet set) {
    for (const SetResult& s : c.sets) {
        if (s.set == set) return s;
    }
    throw std::logic_error("set not evaluated");
}

const LimitCheck& checkOf(const SetResult& s, const std::string& id) {
    for (const LimitCheck& c : s.checks) {
        if (c.id == id) return c;
    }
    throw std::logic_error("no check " + id);
}

// Example A of the dialogue, at 5 m and 28.5 MHz with ground reflection.
constexpr const char* kExampleA = R"(
limits = "all"
[[configuration]]
name = "A"
power = 100
mode = 3
gain = 7.2
losses = { line = 1, balun = 0.5, swr_meter = 0.2, wall = 0 }
distance = 5
frequency = 28.5
)";

TEST(EvaluationTest, ExemptionOfTheWorkedCase) {
    const StationEvaluation e = evaluateToml(kExampleA);
    const CaseResult& c = e.cases.at(0);
    const SetResult& fcc = setOf(c, LimitSet::fcc);
    ASSERT_TRUE(fcc.exemption.has_value());
    const ExemptionTest& t = *fcc.exemption;
    EXPECT_TRUE(t.applicable);
    EXPECT_NEAR(t.erpW, 86.5, 0.05);
    EXPECT_NEAR(t.thresholdW, 106.2, 0.05);
    EXPECT_NEAR(fcc.nearFieldM, 1.67, 0.005);
    EXPECT_TRUE(t.farEnough);
    EXPECT_TRUE(t.exempt);
    // The dialogue's results for the same answers.
    EXPECT_EQ(c.dialogue.netPowerShownW, 27.04f);
    EXPECT_EQ(c.eField, 20.8851f);
    EXPECT_EQ(c.dialogue.assessment.controlledDistanceM, 1.62f);
    EXPECT_EQ(checkOf(fcc, "controlled").complianceDistanceM, 1.62f);
    EXPECT_EQ(checkOf(fcc, "uncontrolled").complianceDistanceM, 3.61f);
    EXPECT_EQ(setOf(c, LimitSet::dm381).verdict, FieldVerdict::outOfNorm);
}

TEST(EvaluationTest, ExemptionNeedsTheFarFieldAndAnErpBelowTheThreshold) {
    struct Row {
        const char* distance;
        float frequencyMhz;
        bool farEnough;
        bool exempt;
    };
    const Row rows[] = {
        {"5", 28.5f, true, true},   {"1", 28.5f, false, false},  // inside lambda/2pi: never exempt
        {"3", 28.5f, true, false},   // 3450 * 9 / 28.5^2 = 38.2 W < 86.5 W
        {"5", 145.0f, true, true},   // 3.83 * 25 = 95.75 W
        {"4", 145.0f, true, false},  // 3.83 * 16 = 61.3 W
    };
    for (const Row& row : rows) {
        std::string toml = kExampleA;
        toml.replace(toml.find("distance = 5"), 12, std::string("distance = ") + row.distance);
        toml.replace(toml.find("frequency = 28.5"), 16,
                     "frequency = " + std::to_string(row.frequencyMhz));
        const ExemptionTest t = *setOf(evaluateToml(toml).cases.at(0), LimitSet::fcc).exemption;
        EXPECT_EQ(t.farEnough, row.farEnough) << row.distance << " m " << row.frequencyMhz;
        EXPECT_EQ(t.exempt, row.exempt) << row.distance << " m " << row.frequencyMhz;
    }
}

TEST(EvaluationTest, TableLimitsAtAndBesideEveryEdge) {
    struct Row {
        LimitSet set;
        float frequencyMhz;
        const char* id;
        float limit;
    };
    const Row rows[] = {
        {LimitSet::it2024, 0.1f, "e", 60},
        {LimitSet::it2024, 2.9999f, "h", 0.2f},
        {LimitSet::it2024, 3.0f, "e", 20},
        {LimitSet::it2024, 3.0f, "s", 1},
        {LimitSet::it2024, 2999.9f, "h", 0.05f},
        {LimitSet::it2024, 3000.0f, "e", 40},
        {LimitSet::it2024, 3000.0f, "s", 4},
        {LimitSet::it2024, 300000.0f, "h", 0.1f},
        {LimitSet::it2024, 0.1f, "e_24h", 15},
        {LimitSet::it2024, 300000.0f, "h_24h", 0.039f},
        {LimitSet::it2024, 3.0f, "s_24h", 0.59f},
        {LimitSet::icnirp1998, 0.15f, "e", 87},
        {LimitSet::icnirp1998, 0.5f, "h", 1.46f},
        {LimitSet::icnirp1998, 0.9999f, "e", 87},
        {LimitSet::icnirp1998, 1.0f, "h", 0.73f},
        {LimitSet::icnirp1998, 4.0f, "e", 43.5f},
        {LimitSet::icnirp1998, 9.9999f, "h", 0.0730007f},
        {LimitSet::icnirp1998, 10.0f, "e", 28},
        {LimitSet::icnirp1998, 10.0f, "s", 2},
        {LimitSet::icnirp1998, 399.99f, "h", 0.073f},
        {LimitSet::icnirp1998, 400.0f, "e", 27.5f},
        {LimitSet::icnirp1998, 400.0f, "h", 0.074f},
        {LimitSet::icnirp1998, 400.0f, "s", 2},
        {LimitSet::icnirp1998, 1999.9f, "s", 9.9995f},
        {LimitSet::icnirp1998, 2000.0f, "e", 61},
        {LimitSet::icnirp1998, 2000.0f, "h", 0.16f},
        {LimitSet::icnirp1998, 300000.0f, "s", 10},
    };
    for (const Row& row : rows) {
        bool found = false;
        for (const LimitAt& l : tableLimitsAt(row.set, row.frequencyMhz)) {
            if (l.id != row.id) continue;
            EXPECT_NEAR(l.limit, row.limit, row.limit * 1e-5)
                << limitSetName(row.set) << " " << row.id << " at " << row.frequencyMhz;
            found = true;
        }
        EXPECT_TRUE(found) << limitSetName(row.set) << " " << row.id << " at " << row.frequencyMhz;
    }
    // Below 3 MHz the Italian tables give no power density; outside the tables nothing.
    for (const LimitAt& l : tableLimitsAt(LimitSet::it2024, 2.0f))
        EXPECT_NE(l.quantity, Quantity::density) << l.id;
    EXPECT_TRUE(tableLimitsAt(LimitSet::it2024, 0.09f).empty());
    EXPECT_TRUE(tableLimitsAt(LimitSet::icnirp1998, 0.149f).empty());
    EXPECT_TRUE(tableLimitsAt(LimitSet::icnirp1998, 300001.0f).empty());
}

TEST(EvaluationTest, NoBandCrossesAnEdgeOfATable) {
    // Each limit is monotonic inside its range, so a band's worst case is at one of its
    // edges only when both edges lie in the same range of every table.
    for (const AmateurBand& band : amateurBands()) {
        for (const LimitSet set : {LimitSet::it2024, LimitSet::icnirp1998}) {
            const std::vector<LimitAt> low = tableLimitsAt(set, band.lowMhz);
            const std::vector<LimitAt> high = tableLimitsAt(set, band.highMhz);
            ASSERT_EQ(low.size(), high.size()) << band.name;
            for (std::size_t i = 0; i < low.size(); ++i)
                EXPECT_EQ(low[i].id, high[i].id) << band.name << " " << limitSetName(set);
        }
        for (const float edge : {1.34f, 3.0f, 30.0f, 300.0f, 1500.0f})
            EXPECT_FALSE(band.lowMhz < edge && edge <= band.highMhz) << band.name;
    }
}

TEST(EvaluationTest, ABandIsJudgedAtTheFrequencyOfItsSmallestLimits) {
    struct Row {
        const char* band;
        LimitSet set;
        float frequencyMhz;
    };
    const Row rows[] = {
        {"10m", LimitSet::fcc, 29.7f},           // 180 / f^2 falls with f
        {"70cm", LimitSet::fcc, 430.0f},         // f / 1500 rises with f
        {"160m", LimitSet::icnirp1998, 2.0f},    // 87 / f^0.5 falls with f
        {"70cm", LimitSet::icnirp1998, 430.0f},  // 1.375 f^0.5 rises with f
        {"2m", LimitSet::it2024, 144.0f},        // flat: the lower edge
    };
    for (const Row& row : rows) {
        const std::string toml = std::string("limits = \"all\"\n[[configuration]]\npower = 100\n") +
                                 "gain = 2\ndistance = 3\nband = \"" + row.band + "\"\n";
        const CaseResult c = evaluateToml(toml).cases.at(0);
        EXPECT_EQ(setOf(c, row.set).frequencyMhz, row.frequencyMhz) << row.band;
    }
    // The dialogue's values of a band are those of its FCC worst case.
    const CaseResult ten =
        evaluateToml("[[configuration]]\npower = 100\ngain = 2\ndistance = 3\nband = \"10m\"\n")
            .cases.at(0);
    EXPECT_EQ(ten.dialogue.assessment.frequencyMhz, 29.7f);
}

TEST(EvaluationTest, AGroupIsJudgedByTheSumOfItsContributions) {
    const StationEvaluation e = evaluateToml(R"(
limits = ["fcc"]
[defaults]
mode = 4
gain = 2.15
distance = 3
ground = false
[[configuration]]
name = "2 m"
group = "mast"
power = 100
frequency = 145
[[configuration]]
name = "70 cm"
group = "mast"
power = 100
frequency = 435
[[configuration]]
name = "alone"
power = 25
frequency = 145
)");
    ASSERT_EQ(e.groups.size(), 1u);
    const GroupResult& g = e.groups[0];
    EXPECT_EQ(g.cases, (std::vector<int>{1, 2}));
    float expected = 0;
    for (int i = 0; i < 2; ++i) {
        const LimitCheck& k = checkOf(setOf(e.cases[i], LimitSet::fcc), "uncontrolled");
        EXPECT_TRUE(k.within) << e.cases[i].name;
        expected += k.densityRatio;
    }
    const GroupSum& sum = g.sets.at(0).sums.at(1);
    EXPECT_EQ(sum.checkId, "uncontrolled");
    EXPECT_NEAR(sum.sum, expected, 1e-6);
    // Each within on its own, together over the uncontrolled limit.
    EXPECT_GT(sum.sum, 1.0f);
    EXPECT_FALSE(g.within);
    EXPECT_EQ(e.overCount, 0);
    EXPECT_FALSE(e.allWithin);
}

TEST(EvaluationTest, WhatTheDialogueCallsZeroPowerIsNoSignificantExposure) {
    struct Row {
        const char* configuration;
        std::optional<Insignificance> why;
    };
    const Row rows[] = {
        {"power = 0.4\nmode = 4\ngain = 1\ndistance = 1", Insignificance::lowPower},
        {"power = 1\nmode = 4\ngain = 1\ndistance = 10", Insignificance::weakField},
        {"power = 1\nmode = 4\ngain = 1\ndistance = 2", std::nullopt},
        // Gains below 1 dBi are judged; the dialogue's tests take them as 1 dBi.
        {"power = 1\nmode = 4\ngain = -3\ndistance = 2", std::nullopt},
    };
    for (const Row& row : rows) {
        const StationEvaluation e = evaluateToml(std::string("[[configuration]]\n") +
                                                 row.configuration + "\nfrequency = 145\n");
        const CaseResult& c = e.cases.at(0);
        EXPECT_EQ(c.insignificant, row.why) << row.configuration;
        if (row.why) {
            EXPECT_TRUE(c.within);
            EXPECT_TRUE(e.allWithin);
            for (const SetResult& s : c.sets)
                EXPECT_TRUE(s.checks.empty());
        }
    }
    const CaseResult low =
        evaluateToml(
            "[[configuration]]\npower = 1\nmode = 4\ngain = -3\ndistance = 2\nfrequency = 145\n")
            .cases.at(0);
    EXPECT_LT(low.dialogue.assessment.eirpMw, 1000.0f);  // the gain itself makes the EIRP
}

TEST(EvaluationTest, AnArithmeticFaultNamesItsCaseAndStep) {
    struct Row {
        const char* configuration;
        int error;
        FaultSite site;
    };
    const Row rows[] = {
        // The duty factor makes the smallest float 0, and 0 has no logarithm.
        {"power = 1e-45\nmode = 1\ngain = 2", errorIllegalCall, FaultSite::powerDbw},
        {"power = 100\ngain = 400", errorOverflow, FaultSite::eirp},
    };
    for (const Row& row : rows) {
        const std::string toml = std::string("[[configuration]]\nname = \"fine\"\npower = 5\n") +
                                 "gain = 2\ndistance = 3\nfrequency = 14\n[[configuration]]\n" +
                                 "name = \"bad\"\n" + row.configuration +
                                 "\ndistance = 3\nfrequency = 14\n";
        try {
            evaluateToml(toml);
            ADD_FAILURE() << row.configuration << ": no fault";
        } catch (const CaseFault& f) {
            EXPECT_EQ(f.caseIndex(), 2);
            EXPECT_EQ(f.name(), "bad");
            EXPECT_EQ(f.errorNumber(), row.error);
            EXPECT_EQ(f.site(), row.site);
        }
    }
}

TEST(EvaluationTest, HalvingAndHoursPerDayAverageTheDensity) {
    std::string toml = kExampleA;
    toml += "halve = true\nhours_per_day = 6\n";
    const CaseResult c = evaluateToml(toml).cases.at(0);
    EXPECT_EQ(c.densityWm2, 0.5785f);  // the dialogue's halved screen
    EXPECT_EQ(c.eField, 14.768f);
    EXPECT_EQ(setOf(c, LimitSet::dm381).verdict, FieldVerdict::fourHourLimit);
    const SetResult& it = setOf(c, LimitSet::it2024);
    EXPECT_FLOAT_EQ(checkOf(it, "s_24h").value, 0.5785f / 4);
    EXPECT_FLOAT_EQ(checkOf(it, "e_24h").value, 14.768f / 2);
    // Where E meets 15 V/m averaged over a day of 6 hours on the air, halved.
    const double distance = std::sqrt(0.64 * c.dialogue.assessment.eirpMw * 0.5 * 0.25 /
                                      (15.0 * 15.0 / 377 / 10 * 3.141592654)) /
                            100;
    EXPECT_NEAR(checkOf(it, "e_24h").complianceDistanceM, distance, 0.005);
    // The FCC distances of the halved case are the time-averaged ones.
    EXPECT_LT(checkOf(setOf(c, LimitSet::fcc), "controlled").complianceDistanceM, 1.62f);
}

TEST(EvaluationTest, TheFieldCurveMeetsEachLimitAtItsComplianceDistance) {
    const CaseResult c = evaluateToml(kExampleA).cases.at(0);
    for (const SetResult& s : c.sets) {
        for (const LimitCheck& k : s.checks) {
            if (k.quantity != Quantity::eField || k.dayAverage) continue;
            EXPECT_NEAR(eFieldAtDistance(c, k.complianceDistanceM) / k.limit, 1.0, 0.01)
                << limitSetName(s.set) << " " << k.id;
        }
    }
}

}  // namespace
}  // namespace veldran::command
