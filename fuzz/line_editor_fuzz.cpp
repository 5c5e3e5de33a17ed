// The line editor on random key streams. The screen is filled with a marker before the
// answer starts, so the screen itself shows what the editor ever wrote: no cell before
// the answer, nothing past 255 characters, the cursor inside the line, and on Enter the
// line as echoed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/line_reader.h"
#include "console/program_end.h"
#include "console/text_screen.h"
#include "fuzz_check.h"
#include "key_stream.h"
#include "support/console_rig.h"
#include "support/fakes.h"

using namespace veldran;

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr int kViewportCells = kViewportRows * kScreenColumns;
constexpr ScreenCell kMarker{0xB1, 0x20};  // on green: no echo has that attribute
static_assert(sizeof(ScreenCell) == 2, "cells are compared as bytes");
constexpr int kEchoBackground = 6;

int offsetOf(CursorPos pos) {
    return (pos.row - 1) * kScreenColumns + (pos.column - 1);
}

const ScreenCell& cellAt(const TextScreen& screen, int offset) {
    return screen.cell(offset / kScreenColumns + 1, offset % kScreenColumns + 1);
}

void fillWithMarker(TextScreen& screen) {
    screen.setBackground(kMarker.attr >> 4);
    screen.setForeground(kMarker.attr & 0x0F);
    for (int row = 1; row <= kViewportRows; ++row) {
        screen.setCursor({row, 1});
        for (int column = 1; column <= kScreenColumns; ++column)
            screen.writeChar(kMarker.ch);
    }
    screen.setBackground(kEchoBackground);
    screen.setForeground(15);
    screen.markRendered();
}

// Counts the viewport scrolls, so the answer's start is followed as rows move up.
class ScrollCountingDisplay : public testing::FakeDisplay {
public:
    void present(TextScreen& screen, CursorShape cursor) override {
        scrolls += screen.scrollsSinceRender();
        FakeDisplay::present(screen, cursor);
    }
    int scrolls = 0;
};

struct Session {
    testing::FakeKeySource keys;
    ScrollCountingDisplay display;
    testing::ConsoleRig console{keys, display};
    TextScreen& screen = console.screen;
    LineReader& reader = console.reader;
    int start = 0;  // the answer's first cell, as a viewport offset before any scroll

    int scrolls() const { return display.scrolls + screen.scrollsSinceRender(); }
    int startNow() const { return start - scrolls() * kScreenColumns; }
    // Viewport cells that were on the screen when the answer started.
    int originalCells() const { return kViewportCells - scrolls() * kScreenColumns; }
};

// True when the viewport cells from offset `from` up to `to` all hold the marker.
bool marked(const TextScreen& screen, int from, int to) {
    static const ScreenRow markerRow = [] {
        ScreenRow row;
        row.fill(kMarker);
        return row;
    }();
    for (int offset = from; offset < to;) {
        const int column = offset % kScreenColumns;
        const int count = std::min(kScreenColumns - column, to - offset);
        const ScreenRow& row = screen.row(offset / kScreenColumns + 1);
        if (std::memcmp(&row[column], markerRow.data(), count * sizeof(ScreenCell)) != 0)
            return false;
        offset += count;
    }
    return true;
}

void checkUntouched(const Session& s) {
    const int startNow = s.startNow();
    FUZZ_CHECK(startNow >= 0);
    FUZZ_CHECK(marked(s.screen, 0, startNow));
    FUZZ_CHECK(marked(s.screen, startNow + int(kMaxLine), s.originalCells()));
}

void checkCursor(const Session& s) {
    const int index = offsetOf(s.screen.getCursor()) - s.startNow();
    FUZZ_CHECK(index >= 0 && index <= int(kMaxLine));
    // Every place left of the cursor holds a character of the line, so it was written.
    if (index > 0) FUZZ_CHECK(!(cellAt(s.screen, s.startNow() + index - 1) == kMarker));
}

void checkEcho(const Session& s, const std::string& line) {
    FUZZ_CHECK(line.size() <= kMaxLine);
    const int startNow = s.startNow();
    FUZZ_CHECK(startNow + int(line.size()) <= kViewportCells);
    for (std::size_t i = 0; i < line.size(); ++i)
        FUZZ_CHECK(cellAt(s.screen, startNow + int(i)).ch == std::uint8_t(line[i]));
    // Cells of removed characters are blank again.
    const int end = std::min(startNow + int(kMaxLine), kViewportCells);
    for (int offset = startNow + int(line.size()); offset < end; ++offset) {
        const ScreenCell& cell = cellAt(s.screen, offset);
        FUZZ_CHECK(cell == kMarker || cell.ch == ' ');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    Session s;
    fillWithMarker(s.screen);
    const CursorPos start{1 + data[0] % kViewportRows, 1 + data[1] % kScreenColumns};
    s.screen.setCursor(start);
    s.start = offsetOf(start);

    const std::vector<Key> keys = fuzzing::decodeKeys(data + 2, size - 2);
    for (Key key : keys)
        s.keys.key(key);
    std::size_t handedOut = 0;
    bool ending = false;
    s.keys.onNextKey = [&] {
        if (ending) return;
        checkUntouched(s);
        checkCursor(s);
        ending = handedOut >= keys.size() || fuzzing::endsInput(keys[handedOut]);
        ++handedOut;
    };
    try {
        const std::string line = s.reader.readLine();
        FUZZ_CHECK(!ending);
        checkUntouched(s);
        checkEcho(s, line);
    } catch (const ProgramExit&) {
        FUZZ_CHECK(ending);
    }
    return 0;
}
