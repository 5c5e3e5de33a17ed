#include "fault/fatal_error.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace veldran {
namespace {

TEST(FatalError, EveryStepHasItsOwnWellFormedLocationCode) {
    std::set<std::string> seen;
    for (int s = 0; s <= static_cast<int>(FaultSite::groupSum); ++s) {
        const std::string code = locationCode(static_cast<FaultSite>(s));
        EXPECT_TRUE(std::regex_match(code, std::regex("[0-9A-F]{4}:[0-9A-F]{4}"))) << code;
        EXPECT_NE(code, "0000:0000") << "step " << s << " has no code";
        EXPECT_TRUE(seen.insert(code).second) << code << " used twice";
    }
}

TEST(FatalError, CarriesNumberAndLocation) {
    const FatalError e(errorOverflow, FaultSite::checkHField);
    EXPECT_EQ(e.errorNumber(), 6);
    EXPECT_STREQ(e.location(), "0002:0030");
}

}  // namespace
}  // namespace veldran
