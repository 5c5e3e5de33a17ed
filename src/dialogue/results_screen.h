#pragma once

#include "console/text_screen.h"
#include "exposure/assessment.h"

namespace veldran {

// The first results, or the results with the density halved for time averaging.
enum class ResultsVariant { standard, halved };

// Clears the screen and prints rows 1 to 23 of the results, computing the fields and the
// Italian limits as it goes; leaves background 6 for the closing question on row 24.
void showResultsScreen(TextScreen& screen, Assessment& a, ResultsVariant variant);

}  // namespace veldran
