#include "report/plot_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace veldran::report {
namespace {

PlotInput input(double k, double distance, double nearField, std::vector<double> limits) {
    PlotInput in{k, distance, nearField, {}};
    for (double e : limits)
        in.limits.push_back({"", e});
    return in;
}

TEST(PlotGeometry, DistanceAxisEndsOneDecadeBeyondTheFarthestMark) {
    struct Case {
        const char* what;
        PlotInput in;
        double max;
    };
    const std::vector<Case> cases = {
        {"crossing at 3.6 m", input(72.2, 2, 1.67, {20}), 10},
        {"crossing at 7 m needs a margin", input(140, 2, 1.67, {20}), 100},
        {"configured distance farthest", input(20, 30, 1.67, {20}), 100},
        {"lambda/2pi farthest (160 m band)", input(10, 5, 25.5, {20}), 100},
        {"everything close", input(1, 0.5, 0.02, {20}), 10},
        {"crossing far away", input(600, 10, 0.5, {6}), 1000},
    };
    for (const Case& c : cases) {
        const PlotGeometry g = layOutPlot(c.in);
        EXPECT_DOUBLE_EQ(g.distance.min, 0.1) << c.what;
        EXPECT_DOUBLE_EQ(g.distance.max, c.max) << c.what;
    }
}

TEST(PlotGeometry, TicksAreTheDecadesAndTheirMultiplesInsideTheAxis) {
    const PlotGeometry g = layOutPlot(input(72.2, 5, 1.67, {20, 60}));
    ASSERT_EQ(g.distance.decades.size(), 3u);
    EXPECT_DOUBLE_EQ(g.distance.decades[0], 0.1);
    EXPECT_DOUBLE_EQ(g.distance.decades[1], 1);
    EXPECT_DOUBLE_EQ(g.distance.decades[2], 10);
    ASSERT_EQ(g.distance.minorTicks.size(), 16u);
    EXPECT_NEAR(g.distance.minorTicks.front(), 0.2, 1e-12);
    EXPECT_NEAR(g.distance.minorTicks.back(), 9, 1e-12);
    EXPECT_DOUBLE_EQ(g.distance.fraction(0.1), 0);
    EXPECT_DOUBLE_EQ(g.distance.fraction(1), 0.5);
    EXPECT_DOUBLE_EQ(g.distance.fraction(10), 1);
}

TEST(PlotGeometry, FieldAxisHoldsTheWholeCurveAndEveryLimitLine) {
    // E(0.1 m) = 722 V/m and E(10 m) = 7.22 V/m; a 2000 V/m line lies above its start.
    const PlotGeometry g = layOutPlot(input(72.2, 5, 1.67, {2000, 20, 60}));
    EXPECT_DOUBLE_EQ(g.distance.max, 10);
    EXPECT_DOUBLE_EQ(g.field.min, 1);
    EXPECT_DOUBLE_EQ(g.field.max, 10000);
    for (double e : {722.0, 7.22, 2000.0, 20.0}) {
        EXPECT_GE(g.field.fraction(e), 0) << e;
        EXPECT_LE(g.field.fraction(e), 1) << e;
    }
}

TEST(PlotGeometry, FieldAxisStopsALittleAboveTheHighestLimit) {
    // E(0.1 m) = 1044 V/m: only the first centimetres of the curve lie above 1000 V/m.
    const PlotGeometry g = layOutPlot(input(104.4, 5, 1.67, {6, 20, 64.6}));
    EXPECT_DOUBLE_EQ(g.field.max, 1000);
    EXPECT_DOUBLE_EQ(g.field.min, 1);
}

TEST(PlotGeometry, CrossingsLieWhereTheCurveMeetsEachLimit) {
    const PlotInput in = input(72.2, 5, 1.67, {6, 20, 6000});
    const PlotGeometry g = layOutPlot(in);
    ASSERT_EQ(g.crossings.size(), 3u);
    for (const PlotCrossing& c : g.crossings) {
        EXPECT_DOUBLE_EQ(plotFieldAt(in, c.distanceM), in.limits[c.limit].eFieldVm);
    }
    EXPECT_DOUBLE_EQ(g.crossings[0].distanceM, 72.2 / 6);
    EXPECT_TRUE(g.crossings[0].visible);
    EXPECT_TRUE(g.crossings[1].visible);
    // 12 mm from the antenna: closer than the axis starts.
    EXPECT_FALSE(g.crossings[2].visible);
}

TEST(PlotGeometry, NearFieldRegionOnlyWhenItReachesTheAxis) {
    EXPECT_EQ(layOutPlot(input(72.2, 5, 1.67, {20})).nearFieldEndM, 1.67);
    // 23 cm band: lambda/2pi is 2 cm.
    EXPECT_FALSE(layOutPlot(input(72.2, 5, 0.0207, {20})).nearFieldEndM);
}

TEST(PlotGeometry, WithoutACurveTheLimitsAloneSetTheAxes) {
    const PlotGeometry g = layOutPlot(input(0, 3, 0.5, {6, 20}));
    EXPECT_TRUE(g.crossings.empty());
    EXPECT_DOUBLE_EQ(g.distance.max, 10);
    EXPECT_DOUBLE_EQ(g.field.min, 1);
    EXPECT_DOUBLE_EQ(g.field.max, 100);
}

}  // namespace
}  // namespace veldran::report
