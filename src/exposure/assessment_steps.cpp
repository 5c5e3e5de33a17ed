#include "exposure/assessment_steps.h"

namespace veldran {

bool computeNetPower(Assessment& a) {
    computeTransmitterChain(a);
    return hasUsablePower(a);
}

void computeDensityAndDistances(Assessment& a) {
    applyGroundAnswer(a);
    computePowerDensity(a);
    computeComplianceDistances(a);
}

void computeResultFields(Assessment& a, ResultsVariant variant) {
    if (variant == ResultsVariant::halved) {
        computeFieldsFromDensity(a);
    } else {
        computeFields(a);
    }
}

}  // namespace veldran
