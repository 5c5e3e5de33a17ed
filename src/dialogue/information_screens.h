#pragma once

#include "console/text_screen.h"

namespace veldran {

// Each question screen prints its rows up to the point where its question is asked and
// leaves background 1 in effect; the dialogue asks the question.

// The header block, the notes on the method and the decree line; the power question follows.
void showIntroductionScreen(TextScreen& screen);
// The table of operating modes and their duty factors; the mode question follows.
void showModeScreen(TextScreen& screen);
// The table of typical antenna gains; the gain question follows.
void showGainScreen(TextScreen& screen);
// The notes on line and wall losses; the four loss questions follow.
void showLossScreen(TextScreen& screen);
// The assessment cannot go on; the continue question follows.
void showZeroPowerScreen(TextScreen& screen);
// The line that refuses a frequency of 100 GHz or more; the frequency question follows.
void showFrequencyRefusal(TextScreen& screen);
// The note on ground reflection; the ground question follows.
void showGroundNote(TextScreen& screen);
// The farewell line at the top of a black screen.
void showFarewellScreen(TextScreen& screen);

}  // namespace veldran
