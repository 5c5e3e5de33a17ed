#pragma once

#include <string>

namespace veldran {

// Numbers as the commands and their messages write them, beside the dialogue's own format.

// A number in the dialogue's display format, without the blank of the sign position.
std::string shown(float x);
// The same appended to out.
void appendShown(std::string& out, float x);
// The shortest decimal text that reads back as the same float ("0.1", "1e+30").
std::string shortestText(float x);
// The shortest decimal text without an exponent that reads back as the same float ("0.1",
// "100000", "0.00001"), as the csv writes every number: one form, whatever the magnitude.
std::string plainText(float x);
// The same for a double, as a station file's parser read it.
std::string shortestText(double x);
// A number for a message about a value given: plain decimals ("0.00001", "120000") unless
// they would be long, then the shortest text ("3e+38").
std::string messageNumber(float x);

}  // namespace veldran
