#include "exposure/assessment_steps.h"

#include <gtest/gtest.h>

#include <array>

namespace veldran {
namespace {

TEST(AssessmentSteps, ResultFieldsOfEachVariant) {
    struct Row {
        ResultsVariant variant;
        float densityWm2Before;
        float densityWm2;
        float eField;
        float hField;
    };
    // Example A's density of 0.1157 mW/cm2: the first results derive 1.157 W/m2 from it,
    // the halved ones work from the halved 0.5785 as they find it.
    constexpr std::array<Row, 2> rows{{
        {ResultsVariant::standard, 0.5785f, 1.157f, 20.8851f, 0.0554f},
        {ResultsVariant::halved, 0.5785f, 0.5785f, 14.768f, 0.0392f},
    }};
    for (const Row& row : rows) {
        Assessment a;
        a.densityMwCm2 = 0.1157f;
        a.densityWm2 = row.densityWm2Before;
        computeResultFields(a, row.variant);
        EXPECT_EQ(a.densityWm2, row.densityWm2);
        EXPECT_EQ(a.eField, row.eField);
        EXPECT_EQ(a.hField, row.hField);
        EXPECT_EQ(a.densityMwCm2, 0.1157f);
    }
}

}  // namespace
}  // namespace veldran
