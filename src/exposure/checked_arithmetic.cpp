#include "exposure/checked_arithmetic.h"

#include <cmath>

namespace veldran {
namespace {

// The smallest magnitude that rounds to infinity as a float: halfway between FLT_MAX and
// 2^128, which round-to-nearest-even sends up because FLT_MAX has an odd significand.
const long double kFloatOverflow = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);

}  // namespace

float storeFloat(long double value, FaultSite site) {
    // Written so that NaN fails the test too; converting first would be undefined.
    if (!(std::fabs(value) < kFloatOverflow)) throw FatalError(errorOverflow, site);
    return static_cast<float>(value);
}

long double checkedLog(long double x, FaultSite site) {
    if (!(x > 0)) throw FatalError(errorIllegalCall, site);
    return std::log(x);
}

long double checkedDivide(long double dividend, long double divisor, FaultSite site) {
    if (divisor == 0) throw FatalError(errorOverflow, site);
    return dividend / divisor;
}

long double roundHalfUp(long double x, float scale) {
    return std::floor(x * scale + 0.5f) / scale;
}

}  // namespace veldran
