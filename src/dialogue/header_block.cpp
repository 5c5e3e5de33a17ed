#include "dialogue/header_block.h"

#include <array>
#include <string_view>

#include "dialogue/full_rows.h"
#include "dialogue/screen_colours.h"

namespace veldran {
namespace {

constexpr std::string_view kAsteriskRow =
    "********************************************************************************";

// Rows 2 to 5 of the header block, each padded so that the brown band runs across the row.
constexpr std::array<std::string_view, 4> kHeaderRows{{
    "PROGRAMMA DI STIMA DELLA DENSITA' DI POTENZA NEL RAGGIO PRINCIPALE PER LA       ",
    "NORMALE PROCEDURA DI VALUTAZIONE DELLA R.F. IN CONFORMITA' DI SICUREZZA         ",
    "FORMULE: FCC OET Bulletin No. 65 - FATTORE DI RIFLESSIONE DI TERRA: EPA         ",
    "LIMITI ITALIANI: D.M. n. 381 del 10-09-1998 - PER STAZIONI DI RADIOAMATORE      ",
}};

static_assert(allFullRows(std::array{kAsteriskRow}) && allFullRows(kHeaderRows));

}  // namespace

void printAsteriskRow(TextScreen& screen) {
    screen.printLine(kAsteriskRow);
}

void drawHeaderBlock(TextScreen& screen) {
    screen.setBackground(kQuestionBackground);
    printAsteriskRow(screen);
    for (std::string_view row : kHeaderRows)
        screen.printLine(row);
    printAsteriskRow(screen);
    screen.setBackground(kBaseBackground);
}

void startScreen(TextScreen& screen) {
    screen.setBackground(kBaseBackground);
    screen.clearScreen();
    drawHeaderBlock(screen);
    printAsteriskRow(screen);
}

}  // namespace veldran
