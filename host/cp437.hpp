#pragma once
// Code page 437, the PC's text-mode character set, as Unicode: the glyph
// each of the 256 character codes shows on the screen. Codes 1-31 and 127
// are the PC's picture characters (faces, arrows, ...), not controls.

#include <array>
#include <cstdint>
#include <optional>

namespace host {

// The glyph of every character code. Code 0 shows as a blank.
extern const std::array<char32_t, 256> kCp437ToUnicode;

inline char32_t Cp437ToUnicode(uint8_t ch) {
  return kCp437ToUnicode[ch];
}

// The character code whose glyph is the given code point (1-255; a blank is
// 32), or nothing when code page 437 has no such glyph.
std::optional<uint8_t> UnicodeToCp437(char32_t glyph);

// A plain ASCII stand-in for a character, for terminals that cannot show
// Unicode: line drawing becomes + - = |, shades and blocks #, arrows ^ v < >.
char AsciiFallback(uint8_t ch);

}  // namespace host
