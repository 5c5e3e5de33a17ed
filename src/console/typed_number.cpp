#include "console/typed_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "fault/single_overflow.h"

namespace veldran {
namespace {

constexpr std::size_t kMaxSignificantDigits = 18;
constexpr long kExponentCap = 100000;  // far beyond any double; keeps the sum from overflowing
constexpr std::uint64_t kMax32Bit = 0xFFFFFFFF;

using Outcome = TypedNumber::Outcome;

constexpr TypedNumber refused() {
    return {Outcome::refused, 0};
}
constexpr TypedNumber overflow() {
    return {Outcome::overflow, 0};
}
constexpr TypedNumber typeMismatch() {
    return {Outcome::typeMismatch, 0};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the line from left to right; blanks are skipped only where the caller asks.
class Scanner {
public:
    explicit Scanner(std::string_view line) : line_(line) {}
    void skipBlanks() {
        while (pos_ < line_.size() && line_[pos_] == ' ')
            ++pos_;
    }
    char peek() const { return pos_ < line_.size() ? line_[pos_] : '\0'; }
    // The next character after blanks; decimal numbers ignore blanks everywhere.
    char peekPastBlanks() {
        skipBlanks();
        return peek();
    }
    void advance() { ++pos_; }
    bool take(char a, char b) {
        if (peek() != a && peek() != b) return false;
        advance();
        return true;
    }
    bool atEndPastBlanks() { return peekPastBlanks() == '\0'; }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// A decimal number as written: its kept digits, the power of ten they are scaled by, and
// what the type marks need to know.
struct DecimalText {
    bool negative = false;
    bool anyDigit = false;
    bool point = false;
    bool exponentLetter = false;
    std::string digits;  // significant digits, at most 18, no leading zeros
    long scale = 0;      // value = digits * 10^scale
    char typeMark = '\0';
};

void scanDigit(DecimalText& d, char c) {
    d.anyDigit = true;
    if (d.digits.empty() && c == '0') {
        if (d.point) --d.scale;
    } else if (d.digits.size() < kMaxSignificantDigits) {
        d.digits += c;
        if (d.point) --d.scale;
    } else if (!d.point) {
        ++d.scale;  // a dropped digit before the point still counts for its position
    }
}

void scanMantissa(Scanner& s, DecimalText& d) {
    for (char c = s.peekPastBlanks();; c = s.peekPastBlanks()) {
        if (isDigit(c)) {
            scanDigit(d, c);
        } else if (c == '.' && !(d.point && d.anyDigit)) {
            d.point = true;
        } else {
            return;
        }
        s.advance();
    }
}

long scanExponent(Scanner& s, DecimalText& d) {
    s.skipBlanks();
    if (!s.take('E', 'e') && !s.take('D', 'd')) return 0;
    d.exponentLetter = true;
    s.skipBlanks();
    const bool negative = s.peek() == '-';
    if (s.peek() == '-' || s.peek() == '+') s.advance();
    long exponent = 0;
    while (isDigit(s.peekPastBlanks())) {
        if (exponent < kExponentCap) exponent = exponent * 10 + (s.peek() - '0');
        s.advance();
    }
    return negative ? -exponent : exponent;
}

// The nearest double of the kept digits, unsigned; false when its single is beyond range.
bool nearestDouble(const DecimalText& d, long exponent, double& x) {
    x = 0;
    if (d.digits.empty()) return true;
    const long power = d.scale + exponent;
    const std::string text = d.digits + 'e' + std::to_string(power);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (error == std::errc::result_out_of_range) {
        x = 0;  // too small for a double: silently 0
        return power + static_cast<long>(d.digits.size()) <= 0;
    }
    return x < kSingleOverflow;
}

// The nearest single; an underflow to zero is plain 0, never -0.
float toSingle(double x, bool negative) {
    const float single = static_cast<float>(x);
    if (single == 0) return 0;
    return negative ? -single : single;
}

bool fitsTypeMark(const DecimalText& d, double magnitude) {
    if (d.typeMark != '%' && d.typeMark != '&') return true;
    if (d.point || d.exponentLetter) return false;
    const double low = d.typeMark == '%' ? -32768.0 : -2147483648.0;
    const double high = d.typeMark == '%' ? 32767.0 : 2147483647.0;
    const double value = d.negative ? -magnitude : magnitude;
    return value >= low && value <= high;
}

TypedNumber parseDecimal(Scanner& s) {
    DecimalText d;
    const char sign = s.peekPastBlanks();
    if (sign == '+' || sign == '-') {
        d.negative = sign == '-';
        s.advance();
    }
    scanMantissa(s, d);
    const long exponent = scanExponent(s, d);
    const char mark = s.peekPastBlanks();
    if (mark == '!' || mark == '#' || mark == '%' || mark == '&') {
        d.typeMark = mark;
        s.advance();
    }
    if (!s.atEndPastBlanks()) return refused();
    double magnitude = 0;
    if (!nearestDouble(d, exponent, magnitude)) return overflow();
    if (!fitsTypeMark(d, magnitude)) return typeMismatch();
    return {Outcome::value, toSingle(magnitude, d.negative)};
}

int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

// "&H" hexadecimal, "&O" or a bare "&" octal; up to FFFF as 16-bit two's complement.
TypedNumber parseBased(Scanner& s) {
    s.advance();
    const int base = s.take('H', 'h') ? 16 : 8;
    if (base == 8) s.take('O', 'o');
    const bool negative = s.peek() == '-';
    if (s.peek() == '-' || s.peek() == '+') s.advance();
    std::uint64_t value = 0;
    for (; digitValue(s.peek()) < base; s.advance()) {
        if (value <= kMax32Bit) value = value * base + digitValue(s.peek());
    }
    if (!s.atEndPastBlanks()) return refused();
    if (value > kMax32Bit) return overflow();
    double x = value <= 0xFFFF ? static_cast<std::int16_t>(value) : static_cast<double>(value);
    if (negative) x = -x;
    return {Outcome::value, x == 0 ? 0.0f : static_cast<float>(x)};
}

}  // namespace

TypedNumber parseTypedNumber(std::string_view line) {
    Scanner s(line);
    s.skipBlanks();
    return s.peek() == '&' ? parseBased(s) : parseDecimal(s);
}

}  // namespace veldran
