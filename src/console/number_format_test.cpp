#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace veldran {
namespace {

struct FormatCase {
    float value;
    const char* text;
};

// Each value is the float that the decimal literal becomes.
constexpr FormatCase kFormatCases[] = {
    {0.0f, " 0"},
    {-0.0f, " 0"},
    {0.5f, " .5"},
    {-0.5f, "-.5"},
    {0.25f, " .25"},
    {0.1f, " .1"},
    {0.0625f, " .0625"},
    {0.0016f, " .0016"},
    {0.016f, " .016"},
    {2.15f, " 2.15"},
    {3.45f, " 3.45"},
    {14.2f, " 14.2"},
    {-1.1f, "-1.1"},
    {6.0f, " 6"},
    {377.0f, " 377"},
    {1500.0f, " 1500"},
    {9999999.0f, " 9999999"},
    {10000000.0f, " 1E+07"},
    {12345678.0f, " 1.234568E+07"},
    {15000000.0f, " 1.5E+07"},
    {12345.67f, " 12345.67"},
    {-12345.67f, "-12345.67"},
    {123456.7f, " 123456.7"},
    {1234567.5f, " 1234568"},
    {1234568.5f, " 1234569"},
    {-1234567.5f, "-1234568"},
    {0.00001f, " .00001"},
    {0.0000025f, " .0000025"},
    {0.0000001f, " .0000001"},
    {0.00000012f, " 1.2E-07"},
    {0.00000001f, " 1E-08"},
    {0.0001234f, " .0001234"},
    {0.00012345f, " 1.2345E-04"},
    {0.01234567f, " 1.234567E-02"},
    {0.1234567f, " .1234567"},
    {1.0f / 3.0f, " .3333333"},
    {2.0f / 3.0f, " .6666667"},
    {std::numeric_limits<float>::max(), " 3.402823E+38"},
    {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
    {std::numeric_limits<float>::infinity(), " INF"},
    {-std::numeric_limits<float>::infinity(), "-INF"},
    {std::numeric_limits<float>::quiet_NaN(), " NAN"},
};

TEST(FormatNumber, ShowsEachValueAsTheDisplayFormatRequires) {
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(formatNumber(c.value), c.text) << "value " << c.value;
    }
}

// The shape every finite value's text must have, whatever its digits.
void expectWellFormed(const std::string& text, float value) {
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[0], std::signbit(value) && value != 0 ? '-' : ' ');
    const std::size_t e = text.find('E');
    const std::string mantissa = text.substr(1, e == std::string::npos ? std::string::npos : e - 1);
    const std::size_t point = mantissa.find('.');
    int digits = 0;
    for (char c : mantissa)
        digits += c >= '0' && c <= '9';
    EXPECT_LE(digits, 7);
    EXPECT_EQ(digits + (point != std::string::npos), static_cast<int>(mantissa.size()));
    if (point != std::string::npos) {
        EXPECT_NE(mantissa.back(), '0') << "trailing zero";
    }
    if (mantissa.size() > 1) {
        EXPECT_NE(mantissa[0], '0') << "leading zero";
    }
    if (e == std::string::npos) {
        const int after = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
        EXPECT_LE(after, 7);
        return;
    }
    ASSERT_EQ(text.size(), e + 4) << "exponent must be a sign and two digits";
    EXPECT_TRUE(text[e + 1] == '+' || text[e + 1] == '-');
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[e + 2])) &&
                std::isdigit(static_cast<unsigned char>(text[e + 3])));
    EXPECT_TRUE(point == std::string::npos || point == 1);
    const int exponent = std::atoi(text.c_str() + e + 1);
    // Exponent notation only where the plain form would need more than 7 digits on a side.
    EXPECT_TRUE(exponent >= 7 || digits - 1 - exponent > 7) << "plain form would do";
}

// Both roundings together stay within half a unit of the seventh digit of the value plus half a
// unit of the sixteenth (the sixteen-digit step can push 0.49999999999999995 of a unit up to
// exactly one half, which the seven-digit step then rounds away). Reading the text back as a
// double adds at most 2^-53 of its size, about 1.1 units of the sixteenth digit. Both extras
// together are below 2e-9 of half a seventh-digit unit, so a margin of 1e-8 of it covers them
// while any misplaced or mis-rounded digit still exceeds the bound many times over.
void expectCloseToValue(const std::string& text, float value) {
    const double exact = std::fabs(static_cast<double>(value));
    if (exact == 0) return;
    const double readBack = std::fabs(std::strtod(text.c_str(), nullptr));
    const int k = static_cast<int>(std::floor(std::log10(exact))) + 1;  // 10^(k-1) <= v < 10^k
    const double bound = 0.5 * std::pow(10.0, k - 7) * (1 + 1e-8);
    EXPECT_LE(std::fabs(readBack - exact), bound) << "value " << value << " text '" << text << "'";
}

float fromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Floats from every part of the range, with the places where formatting tends to go wrong.
std::vector<float> sampleFloats() {
    std::vector<float> values;
    std::mt19937 random(20240611);
    auto addAround = [&](float centre, int steps) {
        float below = centre, above = centre;
        values.push_back(centre);
        for (int i = 0; i < steps; ++i) {
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
            values.push_back(below);
            if (std::isfinite(above)) values.push_back(above);
        }
    };
    // Uniform over the bit patterns of finite floats of either sign.
    std::uniform_int_distribution<std::uint32_t> anyBits(0, 0x7F7FFFFF);
    for (int i = 0; i < 120000; ++i) {
        const float f = fromBits(anyBits(random));
        values.push_back(i % 2 ? -f : f);
    }
    // Subnormals, and the smallest and largest magnitudes.
    std::uniform_int_distribution<std::uint32_t> subnormalBits(1, 0x7FFFFF);
    for (int i = 0; i < 20000; ++i)
        values.push_back(fromBits(subnormalBits(random)));
    addAround(std::numeric_limits<float>::denorm_min(), 2000);
    addAround(std::numeric_limits<float>::min(), 2000);
    addAround(std::numeric_limits<float>::max(), 2000);
    // Powers of ten and their neighbours.
    for (int p = -45; p <= 38; ++p)
        addAround(std::pow(10.0f, static_cast<float>(p)), 300);
    // Next to the seven-digit rounding boundaries: (seven digits + one half) × 10^p.
    std::uniform_int_distribution<int> sevenDigits(1000000, 9999999);
    for (int p = -52; p <= 31; ++p) {
        const double scale = std::pow(10.0, p);
        addAround(static_cast<float>(9999999.5 * scale), 40);
        for (int i = 0; i < 400; ++i) {
            addAround(static_cast<float>((sevenDigits(random) + 0.5) * scale), 2);
        }
    }
    return values;
}

TEST(FormatNumber, EveryFloatGivesAWellFormedTextCloseToItsValue) {
    for (float value : sampleFloats()) {
        if (value == 0 || !std::isfinite(value)) continue;
        const std::string text = formatNumber(value);
        expectWellFormed(text, value);
        expectCloseToValue(text, value);
        if (HasFailure()) {
            ADD_FAILURE() << "first failing value " << value << " shown as '" << text << "'";
            break;
        }
    }
}

}  // namespace
}  // namespace veldran
