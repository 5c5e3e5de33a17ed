#include "terminal/transcript_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "fault/stream_failure.h"

namespace veldran {
namespace {

class TranscriptOfAScreen : public ::testing::Test {
protected:
    void SetUp() override { screen.setObserver(&display); }
    std::string transcript;
    TranscriptDisplay display{[this](std::string_view bytes) { transcript += bytes; }};
    TextScreen screen;
};

TEST_F(TranscriptOfAScreen, RowsAsTheCursorLeavesThem) {
    screen.clearScreen();
    screen.printLine("  Potenza   ");
    screen.printLine("");
    screen.printText("x\x8A\x01");
    EXPECT_EQ(transcript, "  Potenza\n\n");
    for (int i = 0; i < 78; ++i)
        screen.writeChar('y');  // wraps after column 80
    EXPECT_EQ(transcript, "  Potenza\n\nx\u00E8\u263A" + std::string(77, 'y') + "\n");
}

// One glyph in a row of blanks, wherever it stands: plain codes as themselves, any other as
// its UTF-8, the blanks before it kept and those after it left out.
TEST(Transcript, OneGlyphAnywhereInTheRow) {
    struct Glyph {
        char code;
        std::string utf8;
    };
    const Glyph glyphs[] = {{'x', "x"},         {'~', "~"},         {'!', "!"},
                            {'\x7f', "\u2302"}, {'\x8a', "\u00E8"}, {'\x01', "\u263A"}};
    for (const Glyph& glyph : glyphs) {
        for (int column : {1, 2, 15, 16, 17, 32, 33, 64, 65, 79, 80}) {
            std::string transcript;
            TranscriptDisplay display{[&](std::string_view bytes) { transcript += bytes; }};
            TextScreen screen;
            screen.setObserver(&display);
            screen.setCursor({3, column});
            screen.writeText(std::string(1, glyph.code));
            screen.setCursor({3, 81});
            screen.writeText("z");  // the wrap leaves the row
            EXPECT_EQ(transcript,
                      std::string(static_cast<std::size_t>(column - 1), ' ') + glyph.utf8 + "\n")
                << int(static_cast<unsigned char>(glyph.code)) << " at " << column;
        }
    }
}

TEST_F(TranscriptOfAScreen, NoEscapesBellsOrColours) {
    screen.setBackground(6);
    screen.setForeground(14);
    screen.printLine("A\a");
    display.present(screen, CursorShape::underline);
    EXPECT_EQ(transcript, "A\n");
    EXPECT_EQ(screen.bellsSinceRender(), 0);
}

TEST_F(TranscriptOfAScreen, AClearAfterRowsStartsAPage) {
    screen.clearScreen();  // nothing written yet: no page break
    screen.printLine("uno");
    screen.printText("prompt? ");
    screen.clearScreen();
    screen.clearScreen();  // an empty page makes no second break
    screen.printLine("due");
    EXPECT_EQ(transcript, "uno\nprompt?\n\f\ndue\n");
}

TEST_F(TranscriptOfAScreen, RestoreWritesTheCursorRowOnce) {
    struct Case {
        const char* name;
        void (*run)(TextScreen&);
        const char* tail;
    };
    const Case kCases[] = {
        {"farewell", [](TextScreen& s) { s.printLine("Arrivederci"); }, "Arrivederci\n"},
        {"interruption",
         [](TextScreen& s) {
             s.printText(" POTENZA? 12");
             s.consoleWrite("*Interruzione*");
         },
         " POTENZA? 12*Interruzione*\n"},
        {"end report",
         [](TextScreen& s) {
             s.printLine("? 5");
             s.consoleLineEnd();
             s.consoleWrite("Input oltre la fine del file");
             s.consoleLineEnd();
         },
         "? 5\n\nInput oltre la fine del file\n"},
    };
    for (const Case& c : kCases) {
        transcript.clear();
        TextScreen fresh;
        TranscriptDisplay own([this](std::string_view bytes) { transcript += bytes; });
        fresh.setObserver(&own);
        c.run(fresh);
        own.restore(fresh);
        own.restore(fresh);
        EXPECT_EQ(transcript, c.tail) << c.name;
    }
}

TEST(Transcript, WritesToAFileDescriptor) {
    std::array<int, 2> pipeFds{};
    ASSERT_EQ(pipe(pipeFds.data()), 0);
    {
        TextScreen screen;
        TranscriptDisplay display(pipeFds[1]);
        screen.setObserver(&display);
        screen.printLine("\x82");
        display.restore(screen);
    }
    close(pipeFds[1]);
    char buffer[16] = {};
    EXPECT_EQ(read(pipeFds[0], buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "\xC3\xA9\n");
    close(pipeFds[0]);
}

// Rows go out in blocks: none before a key is awaited, all of them then.
TEST(Transcript, HoldsRowsUntilAKeyIsAwaited) {
    std::array<int, 2> pipeFds{};
    ASSERT_EQ(pipe2(pipeFds.data(), O_NONBLOCK), 0);
    TextScreen screen;
    TranscriptDisplay display(pipeFds[1]);
    screen.setObserver(&display);
    screen.printLine("uno");
    screen.printLine("due");
    char buffer[16] = {};
    EXPECT_EQ(read(pipeFds[0], buffer, sizeof buffer), -1);
    display.present(screen, CursorShape::underline);
    EXPECT_EQ(read(pipeFds[0], buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "uno\ndue\n");
    close(pipeFds[0]);
    close(pipeFds[1]);
}

// The bytes a transcript written to a file holds.
std::string transcriptInAFile(const std::function<void(TranscriptDisplay&)>& run) {
    char folder[] = "/tmp/veldran-transcript-XXXXXX";
    if (mkdtemp(folder) == nullptr) return "(no folder)";
    const std::string path = std::string(folder) + "/transcript.txt";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        TranscriptDisplay file(fd);
        run(file);
        close(fd);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    unlink(path.c_str());
    rmdir(folder);
    return written;
}

// A block fills with plain rows to a given room left, and a prompt; then a new screen
// begins with rows of every kind (plain, with other glyphs, empty, blank, wrapped), and a long run
// of them over more blocks with a key awaited now and then. The file gets the very bytes a sink
// does, whatever row or page break meets the end of a block.
TEST(Transcript, AFileGetsWhatASinkGetsOverManyBlocks) {
    auto rows = [](TranscriptDisplay& display, std::size_t room) {
        TextScreen screen;
        screen.setObserver(&display);
        // Each printed row is its text and a line end.
        for (std::size_t left = HeldOutput::kBlockBytes - room; left > 0;) {
            const std::size_t line = std::min<std::size_t>(left, kScreenColumns + 1);
            screen.printLine(std::string(line - 1, 'r'));
            left -= line;
        }
        screen.printText("? ");  // the cursor's row, written at the clear
        screen.clearScreen();
        for (int i = 0; i < 20000; ++i) {
            const std::string count = std::to_string(i);
            switch (i % 7) {
                case 0:
                    screen.printLine("\xB0\xDB" + count + "\x8A");
                    break;
                case 1:
                    screen.printLine(" VALORE " + count + std::string(i % 60, ' '));
                    break;
                case 2:
                    screen.printText(std::string(90, static_cast<char>('a' + i % 26)));
                    screen.lineEnd();
                    break;
                case 3:
                    screen.printLine("");
                    break;
                case 4:
                    screen.printText("? " + count);
                    if (i % 4999 == 4) display.present(screen, CursorShape::underline);
                    screen.lineEnd();
                    break;
                case 5:
                    screen.printLine(std::string(i % 81, ' '));
                    break;
                default:
                    if (i % 5 == 0) screen.clearScreen();
                    screen.printText(std::string(i % 200, '-'));
                    break;
            }
        }
        display.restore(screen);
    };
    for (std::size_t room : {0, 1, 2, 3, 4, 5, 83, 240, 322, 323, 324, 325, 326, 400}) {
        std::string expected;
        TranscriptDisplay sink{[&](std::string_view bytes) { expected += bytes; }};
        rows(sink, room);
        ASSERT_GT(expected.size(), 3 * HeldOutput::kBlockBytes);
        const std::string written =
            transcriptInAFile([&](TranscriptDisplay& file) { rows(file, room); });
        EXPECT_EQ(written.size(), expected.size()) << room << " bytes left";
        EXPECT_TRUE(written == expected) << room << " bytes left";
    }
}

// A failed write is reported once, with its cause; the display writes nothing after it.
TEST(Transcript, AFailedWriteThrowsOnce) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    TextScreen screen;
    TranscriptDisplay display(full);
    screen.setObserver(&display);
    screen.printLine("uno");
    try {
        display.present(screen, CursorShape::underline);
        ADD_FAILURE() << "no failure reported";
    } catch (const StreamFailure& failure) {
        EXPECT_EQ(failure.direction, StreamFailure::Direction::write);
        EXPECT_EQ(failure.error, ENOSPC);
    }
    screen.printLine("due");
    EXPECT_NO_THROW(display.present(screen, CursorShape::underline));
    EXPECT_NO_THROW(display.restore(screen));
    close(full);
}

}  // namespace
}  // namespace veldran
