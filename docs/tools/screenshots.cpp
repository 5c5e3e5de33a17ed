// Takes the README's screenshots: the built program on an emulated 80 x 25 terminal, its
// screens written as SVG pictures into the folder given as the one argument.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/terminal_run.h"
#include "screen_picture.h"

namespace veldran::screenshots {
namespace {

// One answer and the question the program asks after it, as the terminal shows it.
struct Answer {
    const char* text;
    const char* nextQuestion;
};

constexpr const char* kPowerQuestion = " QUAL E' LA POTENZA DEL TRASMETTITORE (W) ?";

// Example A, up to the alternative-method question under the standard results.
constexpr Answer kExampleA[] = {
    {"100", " QUAL E' IL NUMERO CORRISPONDENTE AL TUO FATTORE DI RENDIMENTO  ?"},
    {"3", " QUAL E' IL GUADAGNO D'ANTENNA (dBi) ?"},
    {"7.2", "QUAL E' LA PERDITA DELLA LINEA  (dB) ?"},
    {"1", "QUAL E' LA PERDITA DEL BALUN    (dB) ?"},
    {"0.5", "QUAL E' LA PERDITA DEL ROSMETRO (dB) ?"},
    {"0.2", "ATTENUAZIONE DOVUTA AD UN MURO  (dB) ?"},
    {"0", "QUAL E' LA DISTANZA DAL CENTRO ANTENNA ALL'AREA INTERESSATA (metri) ?"},
    {"5", " QUAL E' LA FREQUENZA (MHz) ?"},
    {"28.5", " INCLUDI GLI EFFETTI DI TERRA (S/N)?"},
    {"S", " DESIDERI RIFARE IL CALCOLO COL METODO ALTERNATIVO (S/N) ?"},
};

// The terminal's own colours stand for light grey on black.
constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;

// A row's text cut into one UTF-8 character per column, blanks to the right edge.
std::vector<std::string> glyphsOf(const std::string& text, int columns) {
    std::vector<std::string> glyphs;
    for (char c : text) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (continuation && !glyphs.empty()) {
            glyphs.back() += c;
        } else {
            glyphs.emplace_back(1, c);
        }
    }
    glyphs.resize(static_cast<std::size_t>(columns), " ");
    return glyphs;
}

ScreenPicture capture(const e2e::TerminalRun& run) {
    ScreenPicture picture;
    for (int row = 1; row <= picture.rows; ++row) {
        const std::vector<std::string> glyphs = glyphsOf(run.rowText(row), picture.columns);
        for (int column = 1; column <= picture.columns; ++column) {
            PictureCell& cell = picture.at(row, column);
            cell.glyph = glyphs[static_cast<std::size_t>(column - 1)];
            const int fg = run.foreground(row, column);
            const int bg = run.background(row, column);
            cell.foreground = fg < 0 ? kDefaultForeground : fg;
            cell.background = bg < 0 ? kDefaultBackground : bg;
        }
    }
    if (run.cursorVisible()) {
        CursorPos at = run.cursor();
        at.column = std::min(at.column, picture.columns);  // a pending wrap stays in the row
        picture.cursor = at;
    }
    return picture;
}

// The program waits for an answer to `question`: the cursor shown just after it.
bool waitForQuestion(e2e::TerminalRun& run, std::string_view question) {
    const bool asked = run.waitUntil([&] {
        const CursorPos at = run.cursor();
        return run.cursorVisible() && run.rowText(at.row) == question &&
               at.column == static_cast<int>(question.size()) + 2;
    });
    if (!asked) {
        std::fprintf(stderr, "the program did not ask \"%.*s\"; the terminal shows:\n",
                     static_cast<int>(question.size()), question.data());
        for (int row = 1; row <= kScreenRows; ++row)
            std::fprintf(stderr, "%s\n", run.rowText(row).c_str());
    }
    return asked;
}

bool writePicture(e2e::TerminalRun& run, const std::string& path) {
    run.pump(std::chrono::milliseconds(200));  // nothing more is on its way
    std::ofstream file(path, std::ios::binary);
    file << renderSvg(capture(run));
    file.close();
    if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(file);
}

bool takeScreenshots(const std::string& folder) {
    e2e::RunOptions options;
    options.trueColour = true;
    e2e::TerminalRun run(options);
    if (!waitForQuestion(run, kPowerQuestion)) return false;
    if (!writePicture(run, folder + "/introduction.svg")) return false;
    for (const Answer& answer : kExampleA) {
        run.send(std::string(answer.text) + "\r");
        if (!waitForQuestion(run, answer.nextQuestion)) return false;
    }
    if (!writePicture(run, folder + "/results.svg")) return false;
    run.send("\x03");  // the interruption, then any key ends the program
    return run.pressUntilExit("x").has_value();
}

}  // namespace
}  // namespace veldran::screenshots

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    return veldran::screenshots::takeScreenshots(argv[1]) ? 0 : 1;
}
