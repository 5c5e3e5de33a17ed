#include "support/screen_dump.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "terminal/cp437.h"

namespace veldran::testing {

std::vector<std::string> screenText(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kScreenRows; ++r) {
        std::string text;
        for (const ScreenCell& c : screen.row(r))
            text += toUtf8(cp437ToUnicode(c.ch));
        rows.push_back(text);
    }
    return rows;
}

std::string rowText(const TextScreen& screen, int row) {
    std::string text = screenText(screen)[row - 1];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> screenBackgrounds(const TextScreen& screen) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::vector<std::string> rows;
    for (int r = 1; r <= kScreenRows; ++r) {
        std::string digits;
        for (const ScreenCell& c : screen.row(r))
            digits += kHex[(c.attr >> 4) & 7];
        rows.push_back(digits);
    }
    return rows;
}

std::string screenFixture(const TextScreen& screen) {
    std::string out;
    for (const auto& row : screenText(screen))
        out += row + '\n';
    for (const auto& row : screenBackgrounds(screen))
        out += row + '\n';
    return out;
}

std::string readFixture(const std::string& name) {
    const std::string path = std::string(VELDRAN_FIXTURE_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read fixture " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace veldran::testing
