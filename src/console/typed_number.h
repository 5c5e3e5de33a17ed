#pragma once

#include <string_view>

namespace veldran {

// What a typed line gives as a number.
struct TypedNumber {
    enum class Outcome { value, refused, overflow, typeMismatch };
    Outcome outcome = Outcome::refused;
    float value = 0;
};

// Reads a typed line by the number rules: decimal with blanks ignored inside, E or D
// exponents, &H / &O / & integers, type marks ! # % &.
TypedNumber parseTypedNumber(std::string_view line);

}  // namespace veldran
