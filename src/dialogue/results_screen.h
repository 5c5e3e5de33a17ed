#pragma once

#include "console/text_screen.h"
#include "exposure/assessment.h"
#include "exposure/assessment_steps.h"

namespace veldran {

// Clears the screen and prints rows 1 to 23 of the results, running the two results steps
// where they stand among the rows; leaves background 6 for the closing question on row 24.
void showResultsScreen(TextScreen& screen, Assessment& a, ResultsVariant variant);

}  // namespace veldran
