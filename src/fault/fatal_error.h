#pragma once

#include <stdexcept>
#include <string>

namespace veldran {

// Error numbers of the faults that end a run.
inline constexpr int errorIllegalCall = 5;  // logarithm of a value that is not positive; bad colour
inline constexpr int errorOverflow = 6;     // beyond single precision; invalid operation
inline constexpr int errorTypeMismatch = 13;  // type mark that does not fit the typed number
inline constexpr int errorInputPastEnd = 62;  // redirected input ended during an answer

// Every step of the program that can end the run. Each has one fixed location code, so a
// report tells a maintainer exactly which step failed.
enum class FaultSite {
    powerDbw,
    totalLoss,
    netPowerDbw,
    netPowerW,
    netPowerMw,
    powerTest,
    eirp,
    checkDensity,
    checkEField,
    checkHField,
    distanceCm,
    densityMwCm2,
    densityWm2,
    eField,
    hField,
    halvedDensity,
    mpeControlled,
    mpeUncontrolled,
    controlledDistanceCm,
    controlledDistanceM,
    uncontrolledDistanceCm,
    uncontrolledDistanceM,
    netPowerForDisplay,
    mpeForDisplay,
    dutyFactor,
    foregroundColour,
    backgroundColour,
    inputEnded,
    dutyFromOption,
    gainFromDbd,
    limitValue,
    limitRatio,
    dayAverage,
    limitDistance,
    nearField,
    erp,
    exemptionThreshold,
    groupSum,  // the last: the location-code test walks up to it
};

// The location code of a step, "AAAA:BBBB": area of the program, then the step within it.
const char* locationCode(FaultSite site);

// A fault that ends the run; reported once by the program's end sequence.
class FatalError : public std::runtime_error {
public:
    FatalError(int errorNumber, FaultSite site);
    int errorNumber() const { return errorNumber_; }
    const char* location() const { return locationCode(site_); }
    FaultSite site() const { return site_; }

private:
    int errorNumber_;
    FaultSite site_;
};

}  // namespace veldran
