// The renderer on random screen-model changes: after every present, a terminal emulator
// fed the rendered bytes shows exactly the model (characters, colours, blink, cursor).
#include <vterm.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "console/text_screen.h"
#include "fuzz_check.h"
#include "support/expected_palette.h"
#include "terminal/cp437.h"
#include "terminal/screen_renderer.h"

using namespace veldran;

namespace {

using veldran::testing::kExpectedAnsiIndex;
using veldran::testing::kExpectedPalette;

// Reads the fuzz bytes in order; zeros once they run out.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string text() {
        std::string s(next() % 96, ' ');
        for (char& c : s)
            c = static_cast<char>(next());
        return s;
    }
    float number() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | next();
        float x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A libvterm terminal of 80 x 25 that remembers the cursor's visibility and shape and
// counts bells.
class Emulator {
public:
    Emulator() : vt_(vterm_new(kScreenRows, kScreenColumns), vterm_free) {
        vterm_set_utf8(vt_.get(), 1);
        screen_ = vterm_obtain_screen(vt_.get());
        callbacks_.settermprop = &Emulator::onTermProp;
        callbacks_.bell = &Emulator::onBell;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    void feed(const std::string& bytes) {
        vterm_input_write(vt_.get(), bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }
    VTermScreenCell cell(int row, int column) const {
        VTermScreenCell c;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    CursorPos cursor() const {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
        return {pos.row + 1, pos.col + 1};
    }
    bool cursorVisible = true;
    int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;
    int bells = 0;

private:
    static int onTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
        return 1;
    }
    static int onBell(void* user) {
        ++static_cast<Emulator*>(user)->bells;
        return 1;
    }
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
};

bool sameColour(const VTermColor& shown, int colour, ColourMode mode) {
    if (mode == ColourMode::trueColour) {
        const veldran::testing::ExpectedRgb want = kExpectedPalette[colour];
        return VTERM_COLOR_IS_RGB(&shown) && shown.rgb.red == want.red &&
               shown.rgb.green == want.green && shown.rgb.blue == want.blue;
    }
    if (!VTERM_COLOR_IS_INDEXED(&shown)) return false;
    if (mode == ColourMode::palette256) {
        // The nearest entry of the palette's fixed part.
        return shown.indexed.idx >= 16 &&
               veldran::testing::distanceSquared(veldran::testing::xterm256Rgb(shown.indexed.idx),
                                                 kExpectedPalette[colour]) ==
                   veldran::testing::kNearest256DistanceSquared[colour];
    }
    return shown.indexed.idx == kExpectedAnsiIndex[colour];
}

void checkCell(const Emulator& term, const TextScreen& screen, int row, int column,
               ColourMode mode) {
    const ScreenCell& want = screen.cell(row, column);
    const VTermScreenCell shown = term.cell(row, column);
    const char32_t glyph = shown.chars[0] == 0 ? U' ' : shown.chars[0];
    FUZZ_CHECK(glyph == cp437ToUnicode(want.ch));
    FUZZ_CHECK(shown.width == 1);
    FUZZ_CHECK(bool(shown.attrs.blink) == bool(want.attr & 0x80));
    if (mode == ColourMode::none) {
        // No colours at all: erased cells too keep the terminal's defaults.
        FUZZ_CHECK(VTERM_COLOR_IS_DEFAULT_FG(&shown.fg) && VTERM_COLOR_IS_DEFAULT_BG(&shown.bg));
        return;
    }
    FUZZ_CHECK(sameColour(shown.fg, want.attr & 0x0F, mode));
    FUZZ_CHECK(sameColour(shown.bg, (want.attr >> 4) & 0x07, mode));
}

void checkShows(const Emulator& term, const TextScreen& screen, ColourMode mode) {
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column)
            checkCell(term, screen, row, column, mode);
}

void checkCursor(const Emulator& term, const TextScreen& screen, CursorShape shape) {
    FUZZ_CHECK(term.cursorVisible == (shape != CursorShape::hidden));
    if (shape == CursorShape::hidden) return;
    FUZZ_CHECK(term.cursorShape == (shape == CursorShape::underline
                                        ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                        : VTERM_PROP_CURSORSHAPE_BLOCK));
    CursorPos want = screen.getCursor();
    if (want.column > kScreenColumns) want.column = kScreenColumns;  // pending wrap
    FUZZ_CHECK(term.cursor() == want);
}

struct Run {
    TerminalTraits traits;
    ScreenRenderer renderer{traits};
    TextScreen screen;
    Emulator term;

    explicit Run(ColourMode mode) : traits{mode} {}

    void present(CursorShape shape) {
        const int bells = screen.bellsSinceRender();
        const int bellsBefore = term.bells;
        term.feed(renderer.render(screen, shape));
        FUZZ_CHECK((term.bells > bellsBefore) == (bells > 0));
        checkShows(term, screen, traits.colours);
        checkCursor(term, screen, shape);
    }
};

// One change of the model, chosen by the next byte.
void change(Run& run, ByteReader& in) {
    TextScreen& screen = run.screen;
    switch (in.next() % 16) {
        case 0:
            screen.setForeground(in.next() % 32);
            break;
        case 1:
            screen.setBackground(in.next() % 16);
            break;
        case 2:
            screen.printText(in.text());
            break;
        case 3:
            screen.printLine(in.text());
            break;
        case 4:
            screen.writeChar(in.next());
            break;
        case 5:
            screen.lineEnd();
            break;
        case 6: {
            const int row = 1 + in.next() % kScreenRows;
            screen.setCursor({row, 1 + in.next() % kScreenColumns});
            break;
        }
        case 7:
            screen.clearScreen();
            break;
        case 8:
            screen.setFunctionKeyRow(!screen.functionKeyRowShown());
            break;
        case 9:
            screen.bell();
            break;
        case 10:
            screen.consoleWrite(in.text());
            break;
        case 11:
            screen.consoleLineEnd();
            break;
        case 12: {
            const float x = in.number();
            screen.printNumber(std::isfinite(x) ? x : 0.0f);
            break;
        }
        case 13:
            run.renderer.invalidate(kScreenRows, kScreenColumns);
            break;
        default:
            run.present(static_cast<CursorShape>(in.next() % 3));
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    ByteReader in(data, size);
    constexpr ColourMode kModes[] = {ColourMode::trueColour, ColourMode::ansi16, ColourMode::none,
                                     ColourMode::palette256};
    Run run(kModes[in.next() % 4]);
    run.term.feed(run.renderer.startSequence());
    // As at start-up: the first present draws every cell.
    run.screen.markAllChanged();
    while (!in.done())
        change(run, in);
    run.present(CursorShape::underline);
    run.term.feed(run.renderer.restoreSequence(run.screen));
    FUZZ_CHECK(run.term.cursorVisible);
    checkShows(run.term, run.screen, run.traits.colours);
    return 0;
}
