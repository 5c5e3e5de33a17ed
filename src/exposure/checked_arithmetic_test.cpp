#include "exposure/checked_arithmetic.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "fault/single_overflow.h"

namespace veldran {
namespace {

using LD = long double;
constexpr float kMax = std::numeric_limits<float>::max();

TEST(CheckedArithmetic, StoreFaultsExactlyWhereTheFloatWouldBeInfinite) {
    struct Row {
        LD value;
        bool fault;
        float stored;
    };
    const LD limit = kSingleOverflow;
    const LD belowLimit = std::nextafter(limit, LD{0});
    const std::array<Row, 7> rows{{
        {belowLimit, false, kMax},  // rounds down to FLT_MAX
        {-belowLimit, false, -kMax},
        {limit, true, 0},
        {-limit, true, 0},
        {std::numeric_limits<LD>::infinity(), true, 0},
        {std::numeric_limits<LD>::quiet_NaN(), true, 0},
        {LD{1e-50L}, false, 0},  // underflow is no fault
    }};
    for (const Row& row : rows) {
        if (row.fault) {
            try {
                storeFloat(row.value, FaultSite::eirp);
                ADD_FAILURE() << row.value << ": no fault";
            } catch (const FatalError& e) {
                EXPECT_EQ(e.errorNumber(), errorOverflow) << row.value;
                EXPECT_EQ(e.site(), FaultSite::eirp);
            }
        } else {
            EXPECT_EQ(storeFloat(row.value, FaultSite::eirp), row.stored) << row.value;
        }
    }
}

TEST(CheckedArithmetic, RoundingTheLargestFloatsKeepsThem) {
    for (const float scale : {100.0f, 10000.0f}) {
        EXPECT_EQ(roundTo(kMax, scale), kMax);
        EXPECT_EQ(roundTo(-kMax, scale), -kMax);
    }
}

}  // namespace
}  // namespace veldran
