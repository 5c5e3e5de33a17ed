#include "fault/fatal_error.h"

#include <array>
#include <utility>

namespace veldran {
namespace {

// Area 0001: transmitter chain; 0002: field at the area; 0003: limits; 0010: screen;
// 0011: line input; 0020: the evaluation command's own steps. A code is never reused: the gaps
// are steps that can no longer fail.
constexpr std::array<std::pair<FaultSite, const char*>, 38> kLocations{{
    {FaultSite::powerDbw, "0001:0010"},
    {FaultSite::totalLoss, "0001:0020"},
    {FaultSite::netPowerDbw, "0001:0030"},
    {FaultSite::netPowerW, "0001:0040"},
    {FaultSite::netPowerMw, "0001:0050"},
    {FaultSite::powerTest, "0001:0060"},
    {FaultSite::eirp, "0001:0070"},
    {FaultSite::netPowerForDisplay, "0001:0080"},
    {FaultSite::dutyFactor, "0001:0090"},
    {FaultSite::checkDensity, "0002:0010"},
    {FaultSite::checkEField, "0002:0020"},
    {FaultSite::checkHField, "0002:0030"},
    {FaultSite::distanceCm, "0002:0040"},
    {FaultSite::densityMwCm2, "0002:0050"},
    {FaultSite::densityWm2, "0002:0070"},
    {FaultSite::eField, "0002:0080"},
    {FaultSite::hField, "0002:0090"},
    {FaultSite::halvedDensity, "0002:00A0"},
    {FaultSite::mpeControlled, "0003:0010"},
    {FaultSite::mpeUncontrolled, "0003:0020"},
    {FaultSite::controlledDistanceCm, "0003:0030"},
    {FaultSite::controlledDistanceM, "0003:0040"},
    {FaultSite::uncontrolledDistanceCm, "0003:0060"},
    {FaultSite::uncontrolledDistanceM, "0003:0070"},
    {FaultSite::mpeForDisplay, "0003:00B0"},
    {FaultSite::foregroundColour, "0010:0010"},
    {FaultSite::backgroundColour, "0010:0020"},
    {FaultSite::inputEnded, "0011:0010"},
    {FaultSite::dutyFromOption, "0020:0010"},
    {FaultSite::gainFromDbd, "0020:00A0"},
    {FaultSite::limitValue, "0020:0020"},
    {FaultSite::limitRatio, "0020:0030"},
    {FaultSite::dayAverage, "0020:0040"},
    {FaultSite::limitDistance, "0020:0050"},
    {FaultSite::nearField, "0020:0060"},
    {FaultSite::erp, "0020:0070"},
    {FaultSite::exemptionThreshold, "0020:0080"},
    {FaultSite::groupSum, "0020:0090"},
}};

}  // namespace

const char* locationCode(FaultSite site) {
    for (const auto& [s, code] : kLocations) {
        if (s == site) return code;
    }
    return "0000:0000";
}

FatalError::FatalError(int errorNumber, FaultSite site)
    : std::runtime_error(std::string("fatal error at ") + locationCode(site)),
      errorNumber_(errorNumber),
      site_(site) {}

}  // namespace veldran
