// The peer of the renderer: draws a recorded sequence of frames with ncurses (newterm on a
// pipe, TERM xterm-256color, the 16-colour mapping) and prints the bytes each frame cost.
// Output lines: "setup N", then "frame N" per frame, then "teardown N".
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame_log.h"
#include "terminal/cp437.h"

// Last: term.h defines a macro for every capability name (bell, lines, columns...).
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

using namespace veldran;

namespace {

constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

short pairOf(std::uint8_t attr) {
    return static_cast<short>(1 + (attr & 0x7F));
}

void definePairs() {
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
            init_pair(pairOf(static_cast<std::uint8_t>(bg << 4 | fg)),
                      static_cast<short>(kAnsiOfPc[fg & 7] + (fg & 8)),
                      static_cast<short>(kAnsiOfPc[bg]));
}

// Bytes ncurses has written to the pipe since the last call.
long drain(int fd) {
    long total = 0;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        total += n;
    return total;
}

void drawCells(const bench::Frame& frame) {
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            const ScreenCell& cell = frame.cell(r, c);
            const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
            cchar_t cc;
            setcchar(&cc, glyph, (cell.attr & 0x80) ? A_BLINK : A_NORMAL, pairOf(cell.attr),
                     nullptr);
            mvadd_wch(r - 1, c - 1, &cc);
        }
    }
}

// The cursor as the frame has it: visibility through curs_set, both only when they
// change. ncurses has no cursor shapes, so the shape's DECSCUSR (the terminfo Ss
// capability) is returned, to be written after the refresh.
std::string placeCursor(const bench::Frame& frame, CursorShape& shown) {
    std::string shape;
    if (frame.cursor != shown) {
        curs_set(frame.cursor == CursorShape::hidden ? 0 : 1);
        char* ss = tigetstr("Ss");
        if (frame.cursor != CursorShape::hidden && ss && ss != reinterpret_cast<char*>(-1))
            shape = tiparm(ss, frame.cursor == CursorShape::underline ? 4 : 2);
        shown = frame.cursor;
    }
    move(frame.row - 1, std::min<int>(frame.column, kScreenColumns) - 1);
    return shape;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ncurses_peer FRAMES\n");
        return 2;
    }
    const std::vector<bench::Frame> frames = bench::readFrames(argv[1]);
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    fcntl(pipeFds[1], F_SETPIPE_SZ, 1 << 20);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    std::FILE* out = fdopen(pipeFds[1], "w");
    std::FILE* in = std::fopen("/dev/null", "r");
    SCREEN* screen = newterm("xterm-256color", out, in);
    if (!screen) return 1;
    set_term(screen);
    start_color();
    definePairs();
    noecho();
    idlok(stdscr, TRUE);  // lets ncurses scroll instead of redrawing rows
    std::printf("setup %ld\n", drain(pipeFds[0]));
    auto shown = static_cast<CursorShape>(-1);  // unknown at start: the first frame sets it
    for (const bench::Frame& frame : frames) {
        drawCells(frame);
        const std::string shape = placeCursor(frame, shown);
        for (int i = 0; i < frame.bells; ++i)
            beep();
        refresh();
        if (write(pipeFds[1], shape.data(), shape.size()) < 0) return 1;
        std::printf("frame %ld\n", drain(pipeFds[0]));
    }
    endwin();
    std::printf("teardown %ld\n", drain(pipeFds[0]));
    delscreen(screen);
    return 0;
}
