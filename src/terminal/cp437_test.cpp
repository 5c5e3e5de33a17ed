#include "terminal/cp437.h"

#include <gtest/gtest.h>

namespace veldran {
namespace {

TEST(Cp437, EveryByteShowsAsAPrintableCodePointThatMapsBack) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char32_t cp = cp437ToUnicode(byte);
        EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "byte " << b;
        // 0 shows as a blank, and a blank is byte 32.
        EXPECT_EQ(unicodeToCp437(cp), b == 0 ? std::uint8_t{32} : byte) << "byte " << b;
    }
}

TEST(Cp437, SymbolsForControlCodesAndTheTextsLetters) {
    struct Case {
        int byte;
        char32_t cp;
    };
    constexpr Case kCases[] = {
        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {7, U'\u2022'},   {10, U'\u25D9'},
        {13, U'\u266A'},  {27, U'\u2190'},  {31, U'\u25BC'},  {127, U'\u2302'}, {130, U'\u00E9'},
        {138, U'\u00E8'}, {196, U'\u2500'}, {219, U'\u2588'}, {255, U'\u00A0'}, {65, U'A'},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(cp437ToUnicode(c.byte), c.cp) << "byte " << c.byte;
}

TEST(Cp437, CodePointsWithoutAByte) {
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // euro sign
    EXPECT_EQ(unicodeToCp437(U'\x1b'), std::nullopt);    // a typed control code is a key
    EXPECT_EQ(unicodeToCp437(U'\x7f'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, Utf8OfEachLength) {
    EXPECT_EQ(toUtf8(U'A'), "A");
    EXPECT_EQ(toUtf8(U'\u00E8'), "\xC3\xA8");
    EXPECT_EQ(toUtf8(U'\u2302'), "\xE2\x8C\x82");
    EXPECT_EQ(toUtf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace veldran
