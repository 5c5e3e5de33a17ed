#pragma once

#include "exposure/assessment.h"

namespace veldran {

// Impedance of free space, ohm, rounded as FCC OET Bulletin 65 takes it for a plane wave
// (S = E^2 / 377, H = S / E).
inline constexpr float kFreeSpaceOhm = 377.0f;

// Writes the rough check fields; true when the field at the distance is significant.
bool passesSignificanceCheck(Assessment& a);
// Writes distanceCm.
void convertDistance(Assessment& a);
// Writes groundFactor and groundLabel from groundAnswer.
void applyGroundAnswer(Assessment& a);
// Writes densityMwCm2, rounded to four decimals.
void computePowerDensity(Assessment& a);
// Writes densityWm2 from densityMwCm2, then eField and hField.
void computeFields(Assessment& a);
// Writes eField and hField from densityWm2.
void computeFieldsFromDensity(Assessment& a);
// Halves densityWm2 for the alternative method.
void halveDensity(Assessment& a);

}  // namespace veldran
