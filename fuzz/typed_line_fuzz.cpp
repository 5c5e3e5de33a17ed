// A typed line through the number and text rules: every line gives a value, error 6,
// error 13 or a refusal, never a crash; and a number's display text reads back as itself.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/number_format.h"
#include "console/typed_number.h"
#include "console/typed_text.h"
#include "fuzz_check.h"

using namespace veldran;

namespace {

void checkDisplayText(float x) {
    const std::string text = formatNumber(x);
    FUZZ_CHECK(text.size() >= 2 && text.size() <= 13);
    FUZZ_CHECK(text[0] == ' ' || text[0] == '-');
    FUZZ_CHECK(text.find_first_not_of("0123456789.E+-", 1) == std::string::npos);
    // What the screen shows is a number the user could type back in.
    const TypedNumber back = parseTypedNumber(text);
    FUZZ_CHECK(back.outcome == TypedNumber::Outcome::value);
    if (std::isnormal(x)) FUZZ_CHECK(std::fabs(back.value - x) <= std::fabs(x) * 1e-6f);
}

void checkNumber(std::string_view line) {
    const TypedNumber number = parseTypedNumber(line);
    switch (number.outcome) {
        case TypedNumber::Outcome::value:
            FUZZ_CHECK(std::isfinite(number.value));
            checkDisplayText(number.value);
            return;
        case TypedNumber::Outcome::refused:
        case TypedNumber::Outcome::overflow:
        case TypedNumber::Outcome::typeMismatch:
            return;
    }
    FUZZ_CHECK(!"an outcome outside the four");
}

void checkText(std::string_view line) {
    const auto text = parseTypedText(line);
    // The answer is always a piece of what was typed.
    if (text) FUZZ_CHECK(line.find(*text) != std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    checkNumber(line);
    checkText(line);
    if (size >= sizeof(float)) {
        float x;
        std::memcpy(&x, data, sizeof x);
        if (std::isfinite(x)) checkDisplayText(x);
    }
    return 0;
}
