/*
 * Checks the host's conversion between code page 437 bytes and Unicode in both directions, and its
 * plain ASCII substitutes. A table of known pairs pins single glyphs, while loops over the byte
 * values check what must hold for the whole page: distinct glyphs, no control codes, a width of
 * one column and a clean round trip. Byte 0 is the exception to the round trip, because it is
 * shown as a space.
 */
#include "host/cp437.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace {

struct Glyph {
  int ch;
  char32_t unicode;
};

// The characters the screens draw with, and a sample from every block.
constexpr Glyph kGlyphs[] = {
    {201, 0x2554}, {205, 0x2550}, {187, 0x2557}, {186, 0x2551}, {200, 0x255A}, {188, 0x255D},
    {24, 0x2191},  {25, 0x2193},  {26, 0x2192},  {27, 0x2190},  {1, 0x263A},   {16, 0x25BA},
    {127, 0x2302}, {128, 0x00C7}, {130, 0x00E9}, {158, 0x20A7}, {176, 0x2591}, {179, 0x2502},
    {196, 0x2500}, {197, 0x253C}, {218, 0x250C}, {219, 0x2588}, {225, 0x00DF}, {227, 0x03C0},
    {248, 0x00B0}, {253, 0x00B2}, {254, 0x25A0}, {255, 0x00A0}, {'A', U'A'},   {'~', U'~'},
};

TEST(Cp437, MapsCharactersToTheirGlyphs) {
  for (const Glyph& g : kGlyphs) {
    EXPECT_EQ(host::Cp437ToUnicode(static_cast<uint8_t>(g.ch)), g.unicode) << "character " << g.ch;
  }
}

// Stops before 127, which has a glyph of its own (0x2302) in the table above.
TEST(Cp437, PrintableAsciiIsItself) {
  for (int ch = 32; ch < 127; ++ch) {
    EXPECT_EQ(host::Cp437ToUnicode(static_cast<uint8_t>(ch)), static_cast<char32_t>(ch));
  }
}

// Byte 0 shares the space with byte 32, so the set starts at 1; with 0 included, the insert for 32
// would fail.
TEST(Cp437, EveryCharacterButNulHasItsOwnGlyph) {
  EXPECT_EQ(host::Cp437ToUnicode(0), U' ');
  std::set<char32_t> seen;
  for (int ch = 1; ch < 256; ++ch) {
    EXPECT_TRUE(seen.insert(host::Cp437ToUnicode(static_cast<uint8_t>(ch))).second)
        << "character " << ch << " shares its glyph";
  }
}

TEST(Cp437, NoGlyphIsATerminalControl) {
  // A control code sent to the terminal would move the cursor or worse.
  for (int ch = 0; ch < 256; ++ch) {
    char32_t u = host::Cp437ToUnicode(static_cast<uint8_t>(ch));
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "character " << ch;
  }
}

TEST(Cp437, GlyphsReadBackToTheirCharacters) {
  for (int ch = 1; ch < 256; ++ch) {
    EXPECT_EQ(host::UnicodeToCp437(host::Cp437ToUnicode(static_cast<uint8_t>(ch))), ch);
  }
  EXPECT_EQ(host::UnicodeToCp437(U' '), 32);
  EXPECT_EQ(host::UnicodeToCp437(0x20AC), std::nullopt);  // euro sign
  EXPECT_EQ(host::UnicodeToCp437(0x4E00), std::nullopt);
}

TEST(Cp437, EveryGlyphTakesOneColumn) {
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer leads to.
  std::string old = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr &&
      std::setlocale(LC_CTYPE, "en_US.UTF-8") == nullptr) {
    GTEST_SKIP() << "no UTF-8 locale to measure character widths";
  }
  for (int ch = 0; ch < 256; ++ch) {
    // wcwidth gives -1 for an unprintable character and 2 for a wide one; either would shift the
    // rest of a screen row.
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(host::Cp437ToUnicode(static_cast<uint8_t>(ch)))), 1)
        << "character " << ch;
  }
  // The locale belongs to the whole process, so tests that run later would inherit the change.
  std::setlocale(LC_CTYPE, old.c_str());
}

TEST(Cp437, AsciiFallbackIsPrintableAndKeepsFramesReadable) {
  for (int ch = 0; ch < 256; ++ch) {
    char c = host::AsciiFallback(static_cast<uint8_t>(ch));
    EXPECT_TRUE(c >= 32 && c < 127) << "character " << ch;
  }
  const std::string frame = "+-=|";
  // 179 to 218 are the line and corner characters; each must fall back to one of the four in
  // frame.
  for (int ch = 179; ch <= 218; ++ch) {
    EXPECT_NE(frame.find(host::AsciiFallback(static_cast<uint8_t>(ch))), std::string::npos)
        << "line character " << ch;
  }
  EXPECT_EQ(host::AsciiFallback(205), '=');
  EXPECT_EQ(host::AsciiFallback(186), '|');
  EXPECT_EQ(host::AsciiFallback(24), '^');
  EXPECT_EQ(host::AsciiFallback(25), 'v');
  EXPECT_EQ(host::AsciiFallback(26), '>');
  EXPECT_EQ(host::AsciiFallback(27), '<');
}

}  // namespace
