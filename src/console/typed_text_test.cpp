/*
 * Checks parseTypedText against a table of typed lines, each with the text it gives or nothing
 * when the line is refused. An empty text and a refusal are different results.
 */
#include "console/typed_text.h"

#include <gtest/gtest.h>

namespace veldran {
namespace {

struct TextCase {
    const char* line;
    std::optional<std::string> text;  // nothing: refused
};

class TypedTextConversion : public ::testing::TestWithParam<TextCase> {};

TEST_P(TypedTextConversion, ReadsTheLine) {
    EXPECT_EQ(parseTypedText(GetParam().line), GetParam().text) << '"' << GetParam().line << '"';
}

// Quotes keep commas and blanks, and without a closing quote the text runs to the end, trailing
// blanks included. After a closing quote only blanks may follow.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedTextConversion,
    ::testing::Values(TextCase{"S", "S"}, TextCase{"  s  ", "s"}, TextCase{"si", "si"},
                      TextCase{"S N", "S N"}, TextCase{"", ""}, TextCase{"    ", ""},
                      TextCase{"\"S,N\"", "S,N"}, TextCase{"\" S \"", " S "},
                      TextCase{"  \" S \"  ", " S "}, TextCase{"\"S", "S"},
                      TextCase{"\"S  ", "S  "}, TextCase{"\"\"", ""}, TextCase{"S\"N", "S\"N"},
                      TextCase{"S,N", std::nullopt}, TextCase{"S,", std::nullopt},
                      TextCase{"\"S\"x", std::nullopt}, TextCase{"\"S\" ,", std::nullopt}));

}  // namespace
}  // namespace veldran
