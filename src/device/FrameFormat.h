#pragma once
// The measuring box's wire format: the bytes the program sends, the identification
// answer and the shape of a position frame. Shared by the serial link and the box
// simulator, so it uses the standard library only.

#include <array>
#include <cstdint>

namespace sorvana {

// Position frame: "X", X value, "Y", Y value, "Z", Z value; 33 bytes in all.
inline constexpr int kFrameLength = 33;
// The box's answer to the identification request.
inline constexpr int kIdentificationLength = 8;

// Every byte is in 128..255, so the answer can never be taken for frame text.
inline constexpr std::array<std::uint8_t, kIdentificationLength> kIdentificationAnswer{
    0xD6, 0xA5, 0xE1, 0x9C, 0xB3, 0xF0, 0x8E, 0xC7};

// Bytes the program sends.
inline constexpr std::uint8_t kAttentionByte = 0x48;       // "H", first byte of an attempt
inline constexpr std::uint8_t kIdentifyRequest1 = 0x80;    // identification request,
inline constexpr std::uint8_t kIdentifyRequest2 = 0x01;    // two bytes
inline constexpr std::uint8_t kStartFramesByte = 0x55;     // "U", start sending frames
inline constexpr std::uint8_t kReferenceCommand = 0x60;    // then 0x60 + axis number

// Bytes the box sends besides frames.
inline constexpr char kReferenceMark = 'E';  // the reference mark was passed
inline constexpr char kFrameStart = 'X';

// Line speeds of the box.
inline constexpr int kBaudRate = 19200;
inline constexpr int kFallbackBaudRate = 9600;

}  // namespace sorvana
