#include "terminal/cursor_motion.h"

#include <gtest/gtest.h>

namespace veldran {
namespace {

TEST(CursorMotion, ShortestMoveThatNeverScrolls) {
    struct Case {
        const char* name;
        std::optional<CursorPos> from;
        CursorPos to;
        std::string bytes;
    };
    const Case kCases[] = {
        {"unknown start", std::nullopt, {3, 5}, "\x1b[3;5H"},
        {"unknown start, home", std::nullopt, {1, 1}, "\x1b[H"},
        {"already there", CursorPos{3, 5}, {3, 5}, ""},
        {"row start", CursorPos{3, 40}, {3, 1}, "\r"},
        {"one left", CursorPos{3, 40}, {3, 39}, "\b"},
        {"right", CursorPos{3, 5}, {3, 17}, "\x1b[12C"},
        {"left", CursorPos{3, 60}, {3, 50}, "\x1b[10D"},
        {"far left, from the row start", CursorPos{3, 78}, {3, 2}, "\r\x1b[C"},
        {"next row", CursorPos{3, 81}, {4, 1}, "\r\n"},
        {"down in the same column", CursorPos{3, 40}, {7, 40}, "\x1b[4B"},
        {"up in the same column", CursorPos{9, 40}, {7, 40}, "\x1b[2A"},
        // A line feed on the region's last row would scroll; row 25 is outside the region.
        {"from the region's last row", CursorPos{24, 5}, {25, 1}, "\x1b[25H"},
        {"down onto row 25", CursorPos{20, 5}, {25, 5}, "\x1b[25;5H"},
        {"up from row 25", CursorPos{25, 5}, {24, 5}, "\x1b[24;5H"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(cursorMotion(c.from, c.to, kViewportRows), c.bytes) << c.name;
}

}  // namespace
}  // namespace veldran
