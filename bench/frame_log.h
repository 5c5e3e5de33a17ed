#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/text_screen.h"

namespace veldran::bench {

// The screen model as one present showed it, kept so another renderer can draw the same
// sequence of frames.
struct Frame {
    std::array<ScreenCell, kScreenRows * kScreenColumns> cells{};
    std::int16_t row = 1;
    std::int16_t column = 1;
    CursorShape cursor = CursorShape::hidden;
    std::uint8_t bells = 0;

    static Frame of(const TextScreen& screen, CursorShape cursor) {
        Frame frame;
        for (int r = 1; r <= kScreenRows; ++r)
            for (int c = 1; c <= kScreenColumns; ++c)
                frame.cells[(r - 1) * kScreenColumns + c - 1] = screen.cell(r, c);
        frame.row = static_cast<std::int16_t>(screen.getCursor().row);
        frame.column = static_cast<std::int16_t>(screen.getCursor().column);
        frame.cursor = cursor;
        frame.bells = static_cast<std::uint8_t>(screen.bellsSinceRender());
        return frame;
    }
    const ScreenCell& cell(int r, int c) const { return cells[(r - 1) * kScreenColumns + c - 1]; }
};

// Frames as raw records; the file is read back by the same build only.
inline bool writeFrames(const std::string& path, const std::vector<Frame>& frames) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(frames.data(), sizeof(Frame), frames.size(), file) == frames.size();
    return std::fclose(file) == 0 && ok;
}

inline std::vector<Frame> readFrames(const std::string& path) {
    std::vector<Frame> frames;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return frames;
    Frame frame;
    while (std::fread(&frame, sizeof frame, 1, file) == 1)
        frames.push_back(frame);
    std::fclose(file);
    return frames;
}

}  // namespace veldran::bench
