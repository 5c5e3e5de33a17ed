/*
 * Runs tables of typed lines through parseTypedNumber and compares the outcome and, for accepted
 * lines, the single. The tables all instantiate one parameterised test, so a new case is just a
 * new row. The plain tests at the end look only at the value, where dropped digits or the double
 * on the way to the single decide the result.
 */
#include "console/typed_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace veldran {
namespace {

using Outcome = TypedNumber::Outcome;

// Rows that expect an outcome other than value carry 0 as their value, which the test does not
// compare.
struct NumberCase {
    const char* line;
    Outcome outcome;
    float value;
};

class TypedNumberConversion : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TypedNumberConversion, ReadsTheLine) {
    const NumberCase& c = GetParam();
    const TypedNumber n = parseTypedNumber(c.line);
    EXPECT_EQ(n.outcome, c.outcome) << '"' << c.line << '"';
    if (c.outcome == Outcome::value) {
        // Bit-exact: the value must be the one nearest single, and never -0.
        EXPECT_EQ(n.value, c.value) << '"' << c.line << '"';
        // -0 compares equal to 0, so the comparison above would let it pass; only the sign bit
        // tells them apart.
        EXPECT_FALSE(std::signbit(n.value) && n.value == 0) << '"' << c.line << '"';
    }
}

constexpr Outcome V = Outcome::value;
constexpr Outcome R = Outcome::refused;
constexpr Outcome O = Outcome::overflow;
constexpr Outcome T = Outcome::typeMismatch;

// "2.5E-2" keeps the digits 25 with scale -1, and the exponent makes that 25e-3. Singles near
// 123456789 lie 8 apart, hence 123456792; 16777217 is halfway between two singles and ties to the
// even one.
INSTANTIATE_TEST_SUITE_P(Decimal, TypedNumberConversion,
                         ::testing::Values(NumberCase{"25", V, 25}, NumberCase{"   25   ", V, 25},
                                           NumberCase{"-3.5", V, -3.5f}, NumberCase{".5", V, 0.5f},
                                           NumberCase{"0.50", V, 0.5f}, NumberCase{"5.", V, 5},
                                           NumberCase{"1E3", V, 1000}, NumberCase{"1e3", V, 1000},
                                           NumberCase{"1D3", V, 1000}, NumberCase{"1e+3", V, 1000},
                                           NumberCase{"1 E 3", V, 1000},
                                           NumberCase{"1 000", V, 1000}, NumberCase{"1.000", V, 1},
                                           NumberCase{"2.5E-2", V, 0.025f},
                                           NumberCase{"5 5", V, 55},
                                           NumberCase{"- 1 . 5 e - 1", V, -0.15f},
                                           NumberCase{"123456789", V, 123456792.0f},
                                           NumberCase{"16777217", V, 16777216.0f},
                                           NumberCase{"0.1", V, 0.1f}, NumberCase{"-0", V, 0}));

// Without a significant digit the result is 0 whatever the exponent. A second point is taken as
// long as no digit has been read, so ".." passes here while "5.." is refused. An exponent letter
// without digits counts as exponent 0.
INSTANTIATE_TEST_SUITE_P(NoDigitIsZero, TypedNumberConversion,
                         ::testing::Values(NumberCase{"", V, 0}, NumberCase{"    ", V, 0},
                                           NumberCase{".", V, 0}, NumberCase{"..", V, 0},
                                           NumberCase{"+", V, 0}, NumberCase{"-", V, 0},
                                           NumberCase{"E", V, 0}, NumberCase{"E5", V, 0},
                                           NumberCase{"d", V, 0}, NumberCase{"-e-7", V, 0},
                                           NumberCase{"5E", V, 5}, NumberCase{"5E+", V, 5}));

// The range of % and & is tested on the double, so 2147483647& fits and only then rounds to
// 2147483648. A point or an exponent letter rules out both marks even for a whole value, as in
// "5.&".
INSTANTIATE_TEST_SUITE_P(
    TypeMarks, TypedNumberConversion,
    ::testing::Values(NumberCase{"7!", V, 7}, NumberCase{"7#", V, 7}, NumberCase{"15%", V, 15},
                      NumberCase{"15 %", V, 15}, NumberCase{"-32768%", V, -32768},
                      NumberCase{"32767%", V, 32767}, NumberCase{"2147483647&", V, 2147483648.0f},
                      NumberCase{"1.5!", V, 1.5f}, NumberCase{"1.5%", T, 0},
                      NumberCase{"40000%", T, 0}, NumberCase{"-32769%", T, 0},
                      NumberCase{"1E2%", T, 0}, NumberCase{"2147483648&", T, 0},
                      NumberCase{"5.&", T, 0}, NumberCase{"7!!", R, 0}, NumberCase{"7%x", R, 0}));

// Up to FFFF the value is 16-bit two's complement, so FFFF is -1 while 10000 stays 65536. Unlike
// in decimals, a blank ends the digits, and the F left over in "&H1 F" refuses the line.
INSTANTIATE_TEST_SUITE_P(
    OtherBases, TypedNumberConversion,
    ::testing::Values(NumberCase{"&H1F", V, 31}, NumberCase{"&h1f", V, 31},
                      NumberCase{"  &H1F  ", V, 31}, NumberCase{"&O17", V, 15},
                      NumberCase{"&o17", V, 15}, NumberCase{"&17", V, 15},
                      NumberCase{"&HFFFF", V, -1}, NumberCase{"&H8000", V, -32768},
                      NumberCase{"&H7FFF", V, 32767}, NumberCase{"&H10000", V, 65536},
                      NumberCase{"&H-1F", V, -31}, NumberCase{"&HFFFFFFFF", V, 4294967296.0f},
                      NumberCase{"&H100000000", O, 0}, NumberCase{"&H1 F", R, 0},
                      NumberCase{"&18", R, 0}, NumberCase{"&HG", R, 0}, NumberCase{"&H1F%", R, 0}));

// Leftover text is checked before the range, so "1E400x" is refused and not an overflow.
INSTANTIATE_TEST_SUITE_P(Refused, TypedNumberConversion,
                         ::testing::Values(NumberCase{"1,5", R, 0}, NumberCase{"12abc", R, 0},
                                           NumberCase{"abc", R, 0}, NumberCase{"S", R, 0},
                                           NumberCase{"1.2.3", R, 0}, NumberCase{"5..", R, 0},
                                           NumberCase{"1E3E2", R, 0}, NumberCase{"1E3.5", R, 0},
                                           NumberCase{"+-5", R, 0}, NumberCase{"1E400x", R, 0}));

// The exponent stops growing once it reaches the cap: the long row of nines ends at 999999, still
// an overflow. -1E-50 is a nonzero double that becomes 0 only as a single, while 1E-400 is already
// too small for a double.
INSTANTIATE_TEST_SUITE_P(
    Range, TypedNumberConversion,
    ::testing::Values(
        NumberCase{"1E39", O, 0}, NumberCase{"1E400", O, 0}, NumberCase{"-1E39", O, 0},
        NumberCase{"1E99999999999999999999", O, 0}, NumberCase{"3.4028235E38", V, 3.4028235e38f},
        // Just below the midpoint to the next power of two still rounds down.
        NumberCase{"3.40282356779733E38", V, 3.4028235e38f}, NumberCase{"3.40282357E38", O, 0},
        NumberCase{"1E-50", V, 0}, NumberCase{"-1E-50", V, 0}, NumberCase{"1E-400", V, 0},
        NumberCase{"1E-40", V, 1e-40f}, NumberCase{".000000000000000000001E-99999", V, 0}));

// Around 1 + 2^-24, the midpoint between the singles 1 and 1 + 2^-23, which is itself a double.
TEST(TypedNumberDigits, OnlyTheFirstEighteenSignificantDigitsCount) {
    // All 19 digits would give the double just above the midpoint and so the upper single;
    // the first 18 give the midpoint itself, which ties to the even single 1.
    EXPECT_EQ(parseTypedNumber("1.000000059604644889").value, 1.0f);
    // All 16 digits are kept and lie far enough above the midpoint to reach the next double, so
    // the upper single results.
    EXPECT_EQ(parseTypedNumber("1.000000059604645").value, 0x1.000002p0f);
    // Digits dropped before the point still count for its position.
    EXPECT_EQ(parseTypedNumber("1234567890123456789012").value,
              static_cast<float>(1.23456789012345678e21));
    // Leading zeros take none of the eighteen places: the kept digits are 125 with scale -1.
    EXPECT_EQ(parseTypedNumber("000000000000000000000012.5").value, 12.5f);
}

// Rounding straight to a single would give the upper one here, so this test fails if the step
// through the double is removed.
TEST(TypedNumberDigits, RoundsToTheNearestDoubleThenTheNearestSingle) {
    // Above the midpoint in decimal, but its nearest double is the midpoint, which ties to 1.
    EXPECT_EQ(parseTypedNumber("1.0000000596046448").value, 1.0f);
}

}  // namespace
}  // namespace veldran
