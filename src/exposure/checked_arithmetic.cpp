#include "exposure/checked_arithmetic.h"

#include <cmath>

#include "fault/single_overflow.h"

namespace veldran {

float storeFloat(long double value, FaultSite site) {
    // Written so that NaN fails the test too; converting first would be undefined.
    if (!(std::fabs(value) < kSingleOverflow)) throw FatalError(errorOverflow, site);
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

float roundTo(float x, float scale) {
    return static_cast<float>(roundHalfUp(x, scale));
}

}  // namespace veldran
