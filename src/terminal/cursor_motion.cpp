#include "terminal/cursor_motion.h"

#include <cstdlib>
#include <string_view>

namespace veldran {
namespace {

// Appended rather than with operator+, which g++ 12 at -O3 warns about wrongly (-Wrestrict).
std::string joined(std::string_view first, const std::string& second) {
    std::string out(first);
    out += second;
    return out;
}

void keepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

// Along one row, from column `from` to column `to`.
std::string horizontal(int from, int to) {
    if (from == to) return {};
    if (to == 1) return "\r";
    if (to == from - 1) return "\b";
    std::string best = to > from ? csi(to - from, 'C') : csi(from - to, 'D');
    keepShorter(best, joined("\r", csi(to - 1, 'C')));
    return best;
}

}  // namespace

std::string csi(int n, char final) {
    std::string out = "\x1b[";
    if (n != 1) out += std::to_string(n);
    out += final;
    return out;
}

std::string cursorAt(CursorPos to) {
    if (to.column == 1) return csi(to.row, 'H');
    std::string out = "\x1b[";
    out += std::to_string(to.row);
    out += ';';
    out += std::to_string(to.column);
    out += 'H';
    return out;
}

std::string cursorMotion(std::optional<CursorPos> from, CursorPos to, int bottom) {
    std::string best = cursorAt(to);
    if (!from) return best;
    const int rows = to.row - from->row;
    if (rows == 0) keepShorter(best, horizontal(from->column, to.column));
    // A tty's output processing may turn a lone LF into CR LF (ONLCR), so it goes with a CR.
    if (rows == 1 && from->row < bottom)
        keepShorter(best, joined("\r\n", horizontal(1, to.column)));
    if (rows != 0 && from->row <= bottom && to.row <= bottom)
        keepShorter(
            best, csi(std::abs(rows), rows > 0 ? 'B' : 'A') + horizontal(from->column, to.column));
    return best;
}

}  // namespace veldran
