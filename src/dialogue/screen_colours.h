#pragma once

namespace veldran {

// Colour numbers of the text palette that the screens use.
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kDarkGrey = 8;       // as a background it shows black
inline constexpr int kLightBlue = 9;      // as a background it shows blue
inline constexpr int kLightGreen = 10;    // as a background it shows green
inline constexpr int kLightMagenta = 13;  // as a background it shows magenta
inline constexpr int kWhite = 15;

// The background of every screen, and the one every question is asked on.
inline constexpr int kBaseBackground = kBlue;
inline constexpr int kQuestionBackground = kBrown;

}  // namespace veldran
