#pragma once

#include <string>

namespace veldran {

// Every value entered and derived in one assessment, in the order of the questions and of
// the calculation. Numbers are stored in single precision; formulas read the stored values.
struct Assessment {
    float powerW = 0;      // as entered, then the average power after the duty factor
    float modeNumber = 0;  // 1 to 7, not necessarily whole
    float gainDbi = 0;     // at least 1
    float lineLossDb = 0;
    float balunLossDb = 0;
    float swrMeterLossDb = 0;
    float wallLossDb = 0;
    float powerDbw = 0;
    float totalLossDb = 0;
    float netPowerDbw = 0;
    float netPowerW = 0;
    float netPowerMw = 0;
    float powerTest = 0;
    std::string continueAnswer;
    float eirpMw = 0;
    float distanceM = 0;
    float checkDensityWm2 = 0;
    float checkEField = 0;
    float checkHField = 0;
    float distanceCm = 0;
    float frequencyMhz = 0;
    float mpeControlled = 0;    // mW/cm2
    float mpeUncontrolled = 0;  // mW/cm2
    std::string groundAnswer;
    float groundFactor = 0;
    std::string groundLabel;
    float densityMwCm2 = 0;
    float controlledDistanceM = 0;
    float uncontrolledDistanceM = 0;
    float limitEField = 0;
    float limitHField = 0;
    float limitDensity = 0;
    float densityWm2 = 0;
    float eField = 0;
    float hField = 0;
    std::string halveAnswer;
    std::string againAnswer;
};

}  // namespace veldran
