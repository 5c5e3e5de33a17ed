#include "dialogue/results_screen.h"

#include <array>
#include <string_view>

#include "dialogue/full_rows.h"
#include "dialogue/header_block.h"
#include "dialogue/screen_colours.h"
#include "exposure/assessment_steps.h"

namespace veldran {
namespace {

constexpr std::string_view kDecreeHeading =
    "I LIMITI PIU' RESTRITTIVI DEL D.M. n. 381 del 10 Settembre 1998 SONO I SEGUENTI:";
constexpr std::string_view kFourHourLimit =
    "L'ESPOSIZIONE MASSIMA PERMESSA IN EDIFICI CON PERMANENZA > DI 4 ORE = ";
constexpr std::string_view kNormalValues =
    "VALORI NORMALI DEL D.M. n. 381: da 3 a 3000 MHz --> 20 V/m ; 0.05 A/m ; 1 W/m2 ";
constexpr std::string_view kResultsHeading =
    "******************* I RISULTATI DEL CALCOLO SONO I SEGUENTI ********************";
constexpr std::string_view kLevelsHeading =
    "**************** DI CONSEGUENZA I LIVELLI RISULTANO I SEGUENTI *****************";
constexpr std::string_view kFccHeading =
    "**************** NORMATIVA FCC OET Bulletin n. 65 (Ente U.S.A.) ****************";
constexpr std::string_view kAlternativeHeading =
    "************************* METODO ALTERNATIVO DI CALCOLO ************************";
// The grave accent before ZONE and the apostrophe after CONTROLLATE are as printed.
constexpr std::string_view kControlledMpe =
    "MHz, L'ESP. MASSIMA PERMESSA (MPE) IN `ZONE CONTROLLATE' E'";
constexpr std::string_view kUncontrolledMpe =
    "LA (MPE) IN `ZONE NON CONTROLLATE' (PROPRIETA' DEI VICINI)";
constexpr std::string_view kControlledDistance =
    "QUESTA INSTALLAZIONE HA AVUTO IL LIMITE DI MPE --> CONTROLLATO ";
constexpr std::string_view kUncontrolledDistance =
    "QUESTA INSTALLAZIONE HA AVUTO IL LIMITE DI MPE NON CONTROLLATO A";

using Note = std::array<std::string_view, 5>;

constexpr Note kStandardNote{{
    "1) L'esposizione verra' mediata su 6 minuti in zone controllate e su 30 minuti  ",
    "in zone non controllate. Per calcolare la densita' di potenza nella tua casa,   ",
    "se non trasmetti mai per piu' di 3 minuti in ogni periodo di 6 minuti si puo'   ",
    "dimezzare la densita' di potenza sopra indicata. Si dimezza anche per i vicini  ",
    "quando non trasmetti mai per piu' di 15 minuti in ogni periodo di 30 minuti.    ",
}};
constexpr Note kHalvedNote{{
    "1) L'esposizione e'stata mediata su 6 minuti in zone controllate e su 30 minuti ",
    "in zone non controllate. La densita' di potenza, nella tua casa, e' stata dimez-",
    "zata, tenendo conto che non trasmetti mai per piu' di 3 minuti in ogni periodo  ",
    "di 6 minuti. Anche nelle zone non controllate, la densita' di potenza e' stata  ",
    "dimezzata, non trasmettendo mai per piu' di 15 min. in ogni periodo di 30 min.  ",
}};

// The texts and colour of the two field lines for one verdict.
struct VerdictLines {
    int background;
    std::string_view electricLabel;
    std::string_view magneticLabel;
    std::string_view halvedMagneticLabel;
    std::string_view suffix;
};

constexpr std::string_view kElectric = "L'INTENSITA' DI CAMPO ELETTRICO E' = ";
constexpr std::string_view kMagnetic = "L'INTENSITA' DI CAMPO MAGNETICO E' = ";
constexpr std::string_view kElectricShort = "L'INTENSITA' DI CAMPO ELETT. E' = ";
constexpr std::string_view kMagneticShort = "L'INTENSITA' DI CAMPO MAGN.  E' = ";
constexpr std::string_view kMagneticHalved = "L'INTENSITA' DI CAMPO MAGN . E' = ";

// Indexed by FieldVerdict.
constexpr std::array<VerdictLines, 3> kVerdictLines{{
    {kGreen, kElectric, kMagnetic, kMagnetic, ".....SEI NELLA NORMA"},
    {kLightBlue, kElectricShort, kMagneticShort, kMagneticHalved, ".....LIMITE MAX.PER 4 ORE"},
    {kRed, kElectricShort, kMagneticShort, kMagneticShort, ".....SEI FUORI NORMA ! "},
}};

static_assert(allFullRows(std::array{kDecreeHeading, kResultsHeading, kLevelsHeading, kFccHeading,
                                     kAlternativeHeading}));
static_assert(kFourHourLimit.size() == 70 && kNormalValues.size() == 79 &&
              kControlledMpe.size() == 59 && kUncontrolledMpe.size() == 58);
static_assert(kElectric.size() == 37 && kMagnetic.size() == 37 && kElectricShort.size() == 34 &&
              kMagneticShort.size() == 34 && kMagneticHalved.size() == 34);

static_assert(allFullRows(kStandardNote) && allFullRows(kHalvedNote));

void printLimits(TextScreen& screen, const Assessment& a) {
    screen.setBackground(kMagenta);
    screen.printText(kFourHourLimit);
    screen.printNumber(a.limitEField);
    screen.printLine("V/m   ");
    screen.printText(kFourHourLimit);
    screen.printNumber(a.limitHField);
    screen.printLine("A/m");
    screen.printText(kFourHourLimit);
    screen.printNumber(a.limitDensity);
    screen.printLine("W/m2 ");
    screen.setBackground(kBaseBackground);
    screen.printLine(kNormalValues);
}

void printTransmitterData(TextScreen& screen, const Assessment& a) {
    screen.setBackground(kBrown);
    screen.printText("CON");
    screen.printNumber(netPowerForDisplay(a));
    screen.printText("W  E ");
    screen.printText("GUADAGNO IN dBi = ");
    screen.printNumber(a.gainDbi);
    screen.printText(", ");
    screen.printText(a.groundLabel);
    screen.printText(" RIFLESS. DI TERRA, A");
    screen.printNumber(a.distanceM);
    screen.printLine("metri");
    screen.printText("DAL CENTRO ANTENNA, LA DENSITA' DI POTENZA STIMATA E'");
    screen.printNumber(a.densityWm2);
    screen.printLine("W/m2      ");
}

void printFieldLines(TextScreen& screen, const Assessment& a, ResultsVariant variant) {
    const VerdictLines& lines = kVerdictLines[static_cast<int>(judgeEField(a.eField))];
    screen.setBackground(kGreen);
    screen.setBackground(lines.background);
    screen.printText(lines.electricLabel);
    screen.printNumber(a.eField);
    screen.printText("V/m ");
    screen.printLine(lines.suffix);
    screen.printText(variant == ResultsVariant::halved ? lines.halvedMagneticLabel
                                                       : lines.magneticLabel);
    screen.printNumber(a.hField);
    screen.printText("A/m ");
    screen.printLine(lines.suffix);
    screen.setBackground(kBaseBackground);
}

void printFccLines(TextScreen& screen, const Assessment& a) {
    screen.setBackground(kMagenta);
    screen.printText("A ");
    screen.printNumber(a.frequencyMhz);
    screen.printText(kControlledMpe);
    screen.printNumber(mpeForDisplay(a.mpeControlled));
    screen.printLine("W/m2 ");
    screen.printText(kUncontrolledMpe);
    screen.printText(" E'");
    screen.printNumber(mpeForDisplay(a.mpeUncontrolled));
    screen.printLine("W/m2 ");
    screen.setBackground(kBaseBackground);
    screen.setBackground(kCyan);
    screen.printText(kControlledDistance);
    screen.printText("A");
    screen.printNumber(a.controlledDistanceM);
    screen.printLine("metri");
    screen.printText(kUncontrolledDistance);
    screen.printNumber(a.uncontrolledDistanceM);
    screen.printLine("metri");
}

}  // namespace

void showResultsScreen(TextScreen& screen, Assessment& a, ResultsVariant variant) {
    const bool halved = variant == ResultsVariant::halved;
    screen.setBackground(kBaseBackground);
    screen.clearScreen();
    printAsteriskRow(screen);
    screen.setBackground(kDarkGrey);
    screen.printLine(kDecreeHeading);
    setItalianLimits(a);
    printLimits(screen, a);
    // Here, after the limits rows: a fault in the fields is reported below them.
    computeResultFields(a, variant);
    screen.setBackground(kDarkGrey);
    screen.printLine(kResultsHeading);
    printTransmitterData(screen, a);
    screen.setBackground(kDarkGrey);
    screen.printLine(kLevelsHeading);
    printFieldLines(screen, a, variant);
    screen.setBackground(kDarkGrey);
    screen.printLine(kFccHeading);
    printFccLines(screen, a);
    screen.setBackground(kDarkGrey);
    screen.printLine(kAlternativeHeading);
    screen.setBackground(kBaseBackground);
    for (std::string_view line : halved ? kHalvedNote : kStandardNote)
        screen.printLine(line);
    screen.setBackground(kQuestionBackground);
}

}  // namespace veldran
