#pragma once

#include "console/text_screen.h"

namespace veldran {

// The row of 80 asterisks that frames the screens, printed with a line end.
void printAsteriskRow(TextScreen& screen);
// The six rows on brown at the top of a freshly cleared screen; leaves background 1.
void drawHeaderBlock(TextScreen& screen);
// Clears on background 1, draws the header block and the row of asterisks below it.
void startScreen(TextScreen& screen);

}  // namespace veldran
