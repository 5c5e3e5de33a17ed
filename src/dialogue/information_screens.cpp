#include "dialogue/information_screens.h"

#include <array>
#include <string_view>

#include "dialogue/full_rows.h"
#include "dialogue/header_block.h"
#include "dialogue/screen_colours.h"

namespace veldran {
namespace {

// The texts of a table row: a label and a number cell with its own background. The rows
// have no line end: the next label does not fit in what is left and starts a new row.
struct TableRow {
    std::string_view heading;  // a line of its own above the row, or empty
    std::string_view label;
    int cellBackground;
    std::string_view cell;
};

constexpr std::array<std::string_view, 3> kIntroMethod{{
    "Questo programma usa le formule date da FCC OET Bulletin No. 65",
    "per stimare la densita' di potenza nel lobo principale di un'antenna",
    "con l'uso consigliato di EPA, fattore di riflessione di terra, come opzione.",
}};
constexpr std::array<std::string_view, 7> kIntroFarField{{
    "Questo programma e' inteso per calcoli di campi lontani.  Esso puo'",
    "sovrastimare l'attuale forza di campo di antenne ad alto guadagno nel",
    "campo vicino (entro diverse lunghezze d'onda dell'antenna).",
    "Tuttavia, esso puo' pure sottostimare la forza di campo che puo'",
    "essere incontrata in 'punti caldi' nel campo vicino. Nessun programma",
    "di computer puo' predire dove l'impianto od oggetti riflettenti possono",
    "creare punti caldi nella tua particolare installazione.",
}};
constexpr std::string_view kIntroDecree =
    "SONO STATI INTRODOTTI I LIMITI PIU' RESTRITTIVI DEL D.M. n. 381 del 10-09-1998";

constexpr std::array<std::string_view, 3> kModeHeadings{{
    "             FATTORI DI RENDIMENTO PER MODO DI TRASMISSIONE                     ",
    "   MODO                                FATTORE DI    NUMERO                     ",
    "                                       RENDIMENTO                               ",
}};
constexpr std::string_view kSsbHeading =
    "-> SSB DI CONVERSAZIONE                                                         ";
constexpr std::array<TableRow, 7> kModeRows{{
    {kSsbHeading, "    (NESSUN   SPEECH PROCESSING) ......... 20% ...... ", kLightGreen, " 1 "},
    {kSsbHeading, "    (MODERATO SPEECH PROCESSING) ......... 40% ...... ", kCyan, " 2 "},
    {"", "-> CW DI CONVERSAZIONE ..................  40% ...... ", kCyan, " 3 "},
    {"", "-> VOCE FM .............................. 100% ...... ", kLightMagenta, " 4 "},
    {"", "-> FSK / RTTY ........................... 100% ...... ", kLightMagenta, " 5 "},
    {"", "-> AFSK ................................. 100% ...... ", kLightMagenta, " 6 "},
    {"", "-> PIENA PORTANTE ....................... 100% ...... ", kLightMagenta, " 7 "},
}};
constexpr std::string_view kModeInstruction =
    " SCRIVI IL NUMERO RELATIVO AL TUO MODO DI EMISSIONE                             ";

constexpr std::string_view kGainTitle =
    "             TIPICI GUADAGNI DI ANTENNA IN SPAZIO LIBERO                        ";
constexpr std::string_view kGainColumns =
    "   ANTENNA                                  GUADAGNO                            ";
constexpr std::string_view kGainUnits =
    "                                         dBd         dBi                        ";
constexpr std::array<TableRow, 8> kGainRows{{
    {"", "-> GROUND PLANE  1/4 ONDA O VERTICALE . -1.10 .... ", kCyan, "  1.00 "},
    {"", "-> DIPOLO 1/2 ONDA  ...................  0.00 .... ", kBrown, "  2.15 "},
    {"", "->  2 ELEMENTI YAGI ...................  3.90 .... ", kCyan, "  6.00 "},
    {"", "->  3 ELEMENTI YAGI ...................  5.10 .... ", kBrown, "  7.20 "},
    {"", "->  5 ELEMENTI YAGI ...................  7.30 .... ", kCyan, "  9.40 "},
    {"", "->  8 ELEMENTI YAGI ................... 11.10 .... ", kBrown, " 13.20 "},
    {"", "-> 10 ELEMENTI YAGI ................... 12.70 .... ", kCyan, " 14.80 "},
    {"", "-> 17 ELEMENTI YAGI ................... 14.70 .... ", kBrown, " 16.80 "},
}};
constexpr std::string_view kGainInstruction =
    " SCRIVI IL GUADAGNO DELLA TUA ANTENNA IN dBi                                    ";

// Code page 437: 0x8A is "e" with grave accent, 0x82 "e" with acute accent.
constexpr std::array<std::string_view, 2> kLineLossNote{{
    "Per chi non \x8A"
    " in grado di misurarla si rammenta che la perdita di una linea     ",
    "di alimentazione \x8A"
    " di circa 1 dB .                                              ",
}};
constexpr std::array<std::string_view, 3> kWallLossNote{{
    "Poich\x82"
    " la RF viene attenuata dai muri di una costruzione si \x8A"
    " misurato che la   ",
    "perdita dovuta all'attraversamento di un muro \x8A"
    " di circa 10 dB .                ",
    "Quest'ultimo calcolo serve solo per verificare quanta RF abbiamo in casa.       ",
}};

constexpr std::string_view kZeroPower = "NON SI PUO' PROSEGUIRE CON POTENZA ZERO !!!";
constexpr std::string_view kFrequencyRefusal =
    "LA FCC NON HA LIMITI DI ESPOSIZIONE SOPRA I 100 GHz ";

constexpr std::string_view kGroundTitle =
    " DESIDERI INCLUDERE GLI EFFETTI DI RIFLESSIONE DI TERRA ?                       ";
constexpr std::array<std::string_view, 4> kGroundNote{{
    "(Non e' necessario includere effetti di terra nella maggior parte dei calcoli   ",
    "del raggio principale, ma, includendoli puo' produrre risultati piu' accurati   ",
    "con antenne molto basse, con antenne non direttive, e, calcolare sotto il lobo  ",
    "principale delle antenne direttive).",
}};

constexpr std::string_view kFarewell = " Ciao e buoni DX  73 da Ruvestro ";

static_assert(allFullRows(kModeHeadings) && allFullRows(std::array{kSsbHeading, kModeInstruction}));
static_assert(allFullRows(std::array{kGainTitle, kGainColumns, kGainUnits, kGainInstruction}));
static_assert(allFullRows(kLineLossNote) && allFullRows(kWallLossNote));
static_assert(allFullRows(std::array{kGroundTitle}) && kZeroPower.size() == 43 &&
              kFarewell.size() == 33 && kIntroDecree.size() == 78);

void printLines(TextScreen& screen, const auto& lines) {
    for (std::string_view line : lines)
        screen.printLine(line);
}

void printTableRows(TextScreen& screen, const auto& rows) {
    for (const TableRow& row : rows) {
        if (!row.heading.empty()) screen.printLine(row.heading);
        screen.printText(row.label);
        screen.setBackground(row.cellBackground);
        screen.printText(row.cell);
        screen.setBackground(kBaseBackground);
    }
}

}  // namespace

void showIntroductionScreen(TextScreen& screen) {
    screen.setBackground(kBaseBackground);
    screen.clearScreen();
    drawHeaderBlock(screen);
    screen.printLine("");
    screen.printLine("");
    printLines(screen, kIntroMethod);
    screen.printLine("");
    printLines(screen, kIntroFarField);
    screen.printLine("");
    screen.setBackground(kDarkGrey);
    screen.printLine(kIntroDecree);
    screen.setBackground(kBaseBackground);
    screen.printLine("");
    printAsteriskRow(screen);
}

void showModeScreen(TextScreen& screen) {
    startScreen(screen);
    printLines(screen, kModeHeadings);
    printTableRows(screen, kModeRows);
    screen.printLine("");
    screen.printLine("");
    screen.printText(kModeInstruction);
}

void showGainScreen(TextScreen& screen) {
    startScreen(screen);
    screen.printLine(kGainTitle);
    screen.printLine(kGainColumns);
    screen.printText(kGainUnits);
    printTableRows(screen, kGainRows);
    screen.printLine("");
    screen.printLine("");
    screen.printLine(kGainInstruction);
}

void showLossScreen(TextScreen& screen) {
    startScreen(screen);
    printLines(screen, kLineLossNote);
    screen.printLine("");
    printLines(screen, kWallLossNote);
    screen.printLine("");
}

void showZeroPowerScreen(TextScreen& screen) {
    startScreen(screen);
    screen.setBackground(kRed);
    screen.printLine(kZeroPower);
    screen.setBackground(kBaseBackground);
    screen.printLine("");
}

void showFrequencyRefusal(TextScreen& screen) {
    screen.printLine(kFrequencyRefusal);
}

void showGroundNote(TextScreen& screen) {
    screen.setBackground(kCyan);
    screen.printLine(kGroundTitle);
    screen.setBackground(kBaseBackground);
    printLines(screen, kGroundNote);
}

void showFarewellScreen(TextScreen& screen) {
    screen.setBackground(kDarkGrey);
    screen.clearScreen();
    screen.printLine(kFarewell);
}

}  // namespace veldran
