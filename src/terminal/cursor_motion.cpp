#include "terminal/cursor_motion.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace veldran {
namespace {

// Rows and columns have one or two digits; any other number is counted digit by digit.
std::size_t digits(int n) {
    if (n < 10) return 1;
    if (n < 100) return 2;
    std::size_t count = 3;
    for (n /= 1000; n > 0; n /= 10)
        ++count;
    return count;
}

std::size_t cursorAtSize(CursorPos to) {
    return to.column == 1 ? csiSize(to.row) : 4 + digits(to.row) + digits(to.column);
}

// Along one row, from column `from` to column `to`: the size of the shortest move, and its
// bytes appended to `out` when it is given. Every move is sized before any is built.
std::size_t horizontal(int from, int to, std::string* out) {
    if (from == to) return 0;
    if (to == 1 || to == from - 1) {
        if (out) *out += to == 1 ? '\r' : '\b';
        return 1;
    }
    const std::size_t relative = csiSize(std::abs(to - from));
    const std::size_t fromRowStart = 1 + csiSize(to - 1);
    if (fromRowStart < relative) {
        if (out) {
            *out += '\r';
            appendCsi(*out, to - 1, 'C');
        }
        return fromRowStart;
    }
    if (out) appendCsi(*out, std::abs(to - from), to > from ? 'C' : 'D');
    return relative;
}

enum class Way { absolute, alongRow, nextRow, vertical };

struct Choice {
    Way way = Way::absolute;
    std::size_t size = 0;
    void keepIfShorter(Way other, std::size_t otherSize) {
        if (otherSize < size) *this = {other, otherSize};
    }
};

Choice shortest(std::optional<CursorPos> from, CursorPos to, int bottom) {
    Choice best{Way::absolute, cursorAtSize(to)};
    if (!from) return best;
    const int rows = to.row - from->row;
    if (rows == 0) best.keepIfShorter(Way::alongRow, horizontal(from->column, to.column, nullptr));
    // A tty's output processing may turn a lone LF into CR LF (ONLCR), so it goes with a CR.
    if (rows == 1 && from->row < bottom)
        best.keepIfShorter(Way::nextRow, 2 + horizontal(1, to.column, nullptr));
    if (rows != 0 && from->row <= bottom && to.row <= bottom)
        best.keepIfShorter(Way::vertical,
                           csiSize(std::abs(rows)) + horizontal(from->column, to.column, nullptr));
    return best;
}

}  // namespace

void appendNumber(std::string& out, int n) {
    std::array<char, 12> digits;
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), n);
    out.append(digits.data(), end);
}

std::size_t csiSize(int n) {
    return 3 + (n == 1 ? 0 : digits(n));
}

void appendCsi(std::string& out, int n, char final) {
    // Built whole, then appended once.
    std::array<char, 16> bytes{'\x1b', '['};
    char* end = bytes.data() + 2;
    if (n != 1) end = std::to_chars(end, bytes.data() + bytes.size() - 1, n).ptr;
    *end++ = final;
    out.append(bytes.data(), end);
}

std::string csi(int n, char final) {
    std::string out;
    appendCsi(out, n, final);
    return out;
}

namespace {

void appendCursorAt(std::string& out, CursorPos to) {
    if (to.column == 1) {
        appendCsi(out, to.row, 'H');
        return;
    }
    // Each number has room for the longest int.
    constexpr std::size_t kNumber = 11;
    std::array<char, 2 * kNumber + 4> bytes{'\x1b', '['};
    char* end = std::to_chars(bytes.data() + 2, bytes.data() + 2 + kNumber, to.row).ptr;
    *end++ = ';';
    end = std::to_chars(end, end + kNumber, to.column).ptr;
    *end++ = 'H';
    out.append(bytes.data(), end);
}

}  // namespace

std::string cursorAt(CursorPos to) {
    std::string out;
    appendCursorAt(out, to);
    return out;
}

std::size_t cursorMotionSize(std::optional<CursorPos> from, CursorPos to, int bottom) {
    return shortest(from, to, bottom).size;
}

void appendCursorMotion(std::string& out, std::optional<CursorPos> from, CursorPos to, int bottom) {
    const int rows = from ? to.row - from->row : 0;
    switch (shortest(from, to, bottom).way) {
        case Way::absolute:
            appendCursorAt(out, to);
            break;
        case Way::alongRow:
            horizontal(from->column, to.column, &out);
            break;
        case Way::nextRow:
            out += "\r\n";
            horizontal(1, to.column, &out);
            break;
        case Way::vertical:
            appendCsi(out, std::abs(rows), rows > 0 ? 'B' : 'A');
            horizontal(from->column, to.column, &out);
            break;
    }
}

std::string cursorMotion(std::optional<CursorPos> from, CursorPos to, int bottom) {
    std::string out;
    appendCursorMotion(out, from, to, bottom);
    return out;
}

}  // namespace veldran
