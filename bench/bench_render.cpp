// Rendering cost in bytes: the first draw of each screen, a one-row scroll, the echo of
// one typed character and a whole Example A session at 80 x 25, each beside ncurses
// drawing the same frames. Usage: bench_render NCURSES_PEER WORK_DIR
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "frame_log.h"
#include "support/console_rig.h"
#include "support/fakes.h"
#include "terminal/cp437.h"
#include "terminal/screen_renderer.h"

using namespace veldran;

namespace {

constexpr const char* kExampleA = "100\r3\r7.2\r1\r0.5\r0.2\r0\r5\r28.5\rS\rN\rN\r";
// A UTF-8 terminal without 24-bit colour, as the ncurses peer draws.
TerminalTraits traits() {
    return {ColourMode::ansi16, true, "UTF-8", 25, 80};
}

// What one present cost, and what led to it.
struct Present {
    std::string label;  // the question asked, or the first text of the screen
    std::size_t bytes = 0;
    bool firstAfterClear = false;
    bool afterCharacter = false;  // the last key was a typed character
    int scrolls = 0;
};

std::string trimmedRowText(const TextScreen& screen, int row) {
    int last = kScreenColumns;
    while (last > 0 && screen.cell(row, last).ch == ' ')
        --last;
    std::string text;
    for (int c = 1; c <= last; ++c)
        text += toUtf8(cp437ToUnicode(screen.cell(row, c).ch));
    return text;
}

std::string screenLabel(const TextScreen& screen) {
    std::string text = trimmedRowText(screen, screen.getCursor().row);
    for (int row = 1; text.find_first_not_of(' ') == std::string::npos && row <= kScreenRows; ++row)
        text = trimmedRowText(screen, row);
    text.erase(0, text.find_first_not_of(' '));
    return text.substr(0, 30);
}

// Renders each present with the real renderer and keeps the frame for the peer.
class RecordingDisplay : public Display, public ScreenObserver {
    ScreenRenderer renderer_{traits()};

public:
    void present(TextScreen& screen, CursorShape cursor) override {
        frames.push_back(bench::Frame::of(screen, cursor));
        Present p{screenLabel(screen), 0, cleared_, lastKeyCharacter, screen.scrollsSinceRender()};
        p.bytes = renderer_.render(screen, cursor).size();
        presents.push_back(p);
        cleared_ = false;
    }
    bool outputRedirected() const override { return false; }
    void restore(TextScreen& screen) override {
        if (!restored_) restoreBytes = renderer_.restoreSequence(screen).size();
        restored_ = true;
    }
    void rowLeft(const ScreenRow&) override {}
    void beforeClear(const ScreenRow&) override { cleared_ = true; }

    std::size_t startBytes = renderer_.startSequence().size();
    std::size_t restoreBytes = 0;
    std::vector<Present> presents;
    std::vector<bench::Frame> frames;
    bool lastKeyCharacter = false;

private:
    bool cleared_ = false;
    bool restored_ = false;
};

// Example A typed one key at a time, each after the screen caught up, as a person types.
void recordExampleA(RecordingDisplay& display) {
    testing::FakeKeySource keys;
    keys.typeSlowly(kExampleA);
    const std::string typed = kExampleA;
    std::size_t handed = 0;
    keys.onNextKey = [&] {
        display.lastKeyCharacter = handed < typed.size() && typed[handed] != '\r';
        ++handed;
    };
    testing::ConsoleRig console(keys, display);
    console.screen.setObserver(&display);
    try {
        runDialogue(console);
    } catch (const ProgramExit&) {
    }
}

// A full viewport, then one line end on row 24 and a prompt on the new row: the scroll
// a refused answer at the foot of the screen makes.
struct ScrollCase {
    std::vector<bench::Frame> frames;
    std::size_t bytes = 0;
    std::size_t newRowText = 0;
};

ScrollCase recordScroll() {
    ScrollCase result;
    ScreenRenderer renderer(traits());
    renderer.startSequence();
    TextScreen screen;
    screen.setForeground(15);
    screen.setBackground(1);
    screen.clearScreen();
    for (int row = 1; row < kViewportRows; ++row)
        screen.printLine("Riga " + std::to_string(row) + " della schermata di prova");
    screen.setBackground(6);
    screen.printText(" POTENZA DEL TRASMETTITORE IN W? 1,5");
    result.frames.push_back(bench::Frame::of(screen, CursorShape::underline));
    renderer.render(screen, CursorShape::underline);
    screen.lineEnd();
    screen.printText("Ricominciare da capo");
    result.frames.push_back(bench::Frame::of(screen, CursorShape::hidden));
    result.bytes = renderer.render(screen, CursorShape::hidden).size();
    result.newRowText = trimmedRowText(screen, kViewportRows).size();
    return result;
}

// The peer's bytes: setup, one entry per frame, teardown.
struct PeerBytes {
    long setup = 0;
    std::vector<long> frames;
    long teardown = 0;
};

PeerBytes runPeer(const std::string& peer, const std::string& framesPath,
                  const std::vector<bench::Frame>& frames) {
    PeerBytes result;
    if (!bench::writeFrames(framesPath, frames)) return result;
    std::FILE* out = popen((peer + " " + framesPath).c_str(), "r");
    if (!out) return result;
    char word[16];
    long n;
    while (std::fscanf(out, "%15s %ld", word, &n) == 2) {
        const std::string w = word;
        if (w == "setup") result.setup = n;
        if (w == "frame") result.frames.push_back(n);
        if (w == "teardown") result.teardown = n;
    }
    pclose(out);
    return result;
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

void printRow(const std::string& figure, double ours, double peer, const std::string& target) {
    if (peer < 0) {
        std::printf("%-44s %8.0f %9s %8s   %s\n", figure.c_str(), ours, "-", "-", target.c_str());
        return;
    }
    std::printf("%-44s %8.0f %9.0f %8.2f   %s\n", figure.c_str(), ours, peer, ours / peer,
                target.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_render NCURSES_PEER WORK_DIR\n");
        return 2;
    }
    const std::string peer = argv[1];
    const std::string work = argv[2];
    RecordingDisplay session;
    recordExampleA(session);
    const PeerBytes peerSession = runPeer(peer, work + "/example_a.frames", session.frames);
    const ScrollCase scroll = recordScroll();
    const PeerBytes peerScroll = runPeer(peer, work + "/scroll.frames", scroll.frames);
    if (peerSession.frames.size() != session.frames.size() || peerScroll.frames.size() != 2) {
        std::fprintf(stderr, "the ncurses peer did not draw every frame\n");
        return 1;
    }

    std::printf("%-44s %8s %9s %8s   %s\n", "Rendering, bytes (80 x 25, 16 colours)", "ours",
                "ncurses", "ratio", "target");
    std::size_t echoMax = 0, echoSum = 0, echoCount = 0, sessionBytes = session.startBytes;
    long peerBytes = peerSession.setup + peerSession.teardown;
    long peerEcho = 0;
    for (std::size_t i = 0; i < session.presents.size(); ++i) {
        const Present& p = session.presents[i];
        sessionBytes += p.bytes;
        peerBytes += peerSession.frames[i];
        if (p.firstAfterClear) {
            printRow("first draw: " + p.label, double(p.bytes), double(peerSession.frames[i]), "");
        } else if (p.afterCharacter && p.scrolls == 0) {
            echoMax = std::max(echoMax, p.bytes);
            echoSum += p.bytes;
            peerEcho += peerSession.frames[i];
            ++echoCount;
        }
    }
    sessionBytes += session.restoreBytes;

    const std::size_t scrollLimit = 100 + scroll.newRowText;
    printRow("one-row scroll (new row " + std::to_string(scroll.newRowText) + " bytes of text)",
             double(scroll.bytes), double(peerScroll.frames[1]),
             "<= 100 + " + std::to_string(scroll.newRowText) + " = " + std::to_string(scrollLimit) +
                 ": " + verdict(scroll.bytes <= scrollLimit));
    if (echoCount > 0) {
        printRow("one echoed character, mean of " + std::to_string(echoCount),
                 double(echoSum) / echoCount, double(peerEcho) / echoCount, "");
        printRow("one echoed character, largest", double(echoMax), -1,
                 "<= 4: " + std::string(verdict(echoMax <= 4)));
    }
    printRow("whole Example A session (" + std::to_string(session.presents.size()) + " presents)",
             double(sessionBytes), double(peerBytes),
             "<= 6848 and <= 0.81 x ncurses: " +
                 std::string(verdict(sessionBytes <= 6848 &&
                                     double(sessionBytes) <= 0.81 * double(peerBytes))));
    std::printf(
        "(ours: one byte string per present by construction; write() calls are "
        "counted on the real program below)\n");
    return 0;
}
