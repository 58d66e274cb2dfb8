#pragma once
// Turns a position frame of the measuring box into the three serial counts.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvana {

using SerialCounts = std::array<std::int32_t, 3>;  // X, Y, Z

// A frame of exactly 33 bytes: "X" first, then the X value up to the first "Y", the
// Y value up to the first "Z", the Z value to the end. Each value becomes its number
// x 1000 truncated toward zero. Nothing when the frame has another length, does not
// start with "X", lacks a letter, or holds a value that is no number or does not fit
// 32 bits.
std::optional<SerialCounts> parseFrame(std::string_view frame);

// One frame value: optional sign, digits with an optional "." and more digits; a blank
// stands for the digit 0 (so "-  12.345" is -0012.345). The result is value x 1000
// truncated toward zero, computed exactly on the digits.
std::optional<std::int32_t> parseFrameValue(std::string_view value);

}  // namespace sorvana
