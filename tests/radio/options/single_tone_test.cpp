// SINGLE TONE OPTION: the packing of the sixteen 7-bit codes (round trip of
// every code in every tone, the extreme codes, an edit touching only its
// tone's bits), what loading repairs, and the screen: the blank option, each
// item's steps, moves without a band, help.

#include "radio/options/single_tone.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kSection = map::SingleToneSection;
// Bit 7 of this byte is the alert switch, set for off. Bits 6-5 of the same byte belong to tone 8,
// so a store has to combine the two.
constexpr int kAlertByte = kSection + map::SingleToneAlertPos;

using SectionBytes = std::array<uint8_t, 16>;

// Returns a copy, so a test can keep the bytes from before a second store and compare them with
// the bytes after it.
SectionBytes Section(const CodePlug& plug) {
  SectionBytes bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = plug.Byte(kSection + static_cast<int>(i));
  return bytes;
}

// The section bits that carry tone t's code, as the layout gives them:
// tones 1 to 14 in bits 7-1 of byte t (tone 8 in bits 5-1 and bits 6-5 of
// byte 15), tone 15 in bit 0 of bytes 1 to 7, tone 16 in bit 0 of 8 to 14.
SectionBytes BitsOfTone(int tone) {
  // Starts from all zero, so a byte the tone does not touch keeps an empty mask and is compared
  // whole by the caller.
  SectionBytes mask{};
  if (tone == 15 || tone == 16) {
    // Seven bytes carry one code bit each, the top bit first: tone 15 starts at byte 1 and ends at
    // 7, tone 16 starts at 8 and ends at 14.
    for (int i = 0; i < 7; ++i) mask[static_cast<size_t>((tone == 15 ? 1 : 8) + i)] = 0x01;
  } else if (tone == 8) {
    // The low five code bits, shifted up by one to leave bit 0 for tone 16. The top two go to byte
    // 15. Code 85 is 10 10101 in binary, giving 0x2A here and 0x40 there.
    mask[8] = 0x3E;
    mask[15] = 0x60;
  } else {
    // Bit 0 is left out because it holds a bit of tone 15 or tone 16.
    mask[static_cast<size_t>(tone)] = 0xFE;
  }
  return mask;
}

// Settings in which the tones differ from each other, so a code written to the wrong place shows
// up as a mismatch.
SingleToneSettings Mixed() {
  SingleToneSettings s;
  // The remainder keeps each code in 0 to 85, since loading turns a higher one into 0. The sixteen
  // results are distinct: 11, 48, 85, 36 and so on, with 0 at the tenth tone.
  for (int t = 0; t < kSingleTones; ++t) s.codes[static_cast<size_t>(t)] = (t * 37 + 11) % 86;
  // A duration of 0 or 1 would come back from loading as 10 and break the round trip, so the value
  // must be at least 2.
  s.duration = 37;
  s.alert_off = 1;
  return s;
}

// One tone runs through its codes while the other fifteen keep their mixed values. The whole
// settings are compared, so a code spilling into a neighbour fails as well as one that is lost.
TEST(SingleTonePacking, EveryCodeInEveryToneRoundTrips) {
  for (int tone = 1; tone <= kSingleTones; ++tone) {
    for (int code = 0; code <= kMaxToneCode; ++code) {
      CodePlug plug;
      SingleToneSettings settings = Mixed();
      settings.codes[static_cast<size_t>(tone - 1)] = static_cast<uint8_t>(code);
      StoreSingleTone(plug, settings);
      // ASSERT ends the test at the first mismatch instead of reporting each of the many
      // combinations.
      ASSERT_EQ(LoadSingleTone(plug), settings) << "tone " << tone << " code " << code;
    }
  }
  // All tones at either extreme at once.
  for (const uint8_t code : {uint8_t{0}, uint8_t{1}, uint8_t{kMaxToneCode}}) {
    CodePlug plug;
    SingleToneSettings settings;
    settings.codes.fill(code);
    // The lowest duration that loading leaves alone.
    settings.duration = 2;
    StoreSingleTone(plug, settings);
    EXPECT_EQ(LoadSingleTone(plug), settings) << "every tone " << int(code);
  }
}

// Stores twice into the same image with one code changed between, then compares the section
// outside that tone's mask. Codes 42 (0101010) and 85 (1010101) are complements, so between them
// they drive each of the seven bits both ways.
TEST(SingleTonePacking, AnEditChangesOnlyTheBitsOfItsTone) {
  for (int tone = 1; tone <= kSingleTones; ++tone) {
    for (const uint8_t code : {uint8_t{0}, uint8_t{1}, uint8_t{42}, uint8_t{kMaxToneCode}}) {
      CodePlug plug;
      SingleToneSettings settings = Mixed();
      StoreSingleTone(plug, settings);
      const SectionBytes before = Section(plug);
      settings.codes[static_cast<size_t>(tone - 1)] = code;
      StoreSingleTone(plug, settings);
      const SectionBytes after = Section(plug);
      const SectionBytes mask = BitsOfTone(tone);
      for (size_t i = 0; i < after.size(); ++i) {
        // The complement of the mask keeps the bits of the other tones, the duration and the
        // alert. Inside the mask any change is allowed, as the round trip test covers the value
        // itself.
        EXPECT_EQ(before[i] & ~mask[i], after[i] & ~mask[i])
            << "tone " << tone << " code " << int(code) << " byte " << i;
      }
    }
  }
}

TEST(SingleTonePacking, TheExtremeCodesInTheSplitTones) {
  CodePlug plug;
  SingleToneSettings settings;
  settings.codes[14] = 85;  // tone 15: 1010101
  settings.codes[7] = 85;   // tone 8
  // 64 is 1000000 in binary, so bytes 9 to 14 get a 0 from tone 16 and byte 8 alone gets a 1.
  settings.codes[15] = 64;  // tone 16: only its top bit, in byte 8
  settings.duration = 5;
  StoreSingleTone(plug, settings);
  const SectionBytes s = Section(plug);
  EXPECT_EQ(
      (std::array<int, 7>{s[1] & 1, s[2] & 1, s[3] & 1, s[4] & 1, s[5] & 1, s[6] & 1, s[7] & 1}),
      (std::array<int, 7>{1, 0, 1, 0, 1, 0, 1}));
  // The low five bits of 85 are 10101, or 0x15, and shifted up by one they are 0x2A. Tone 16 adds
  // bit 0.
  EXPECT_EQ(s[8], 0x2A | 0x01) << "tone 8's low bits and tone 16's top bit";
  EXPECT_EQ(s[15], 0x40) << "alert on, tone 8's bit 6 set, bit 5 clear";
  // Bit 7 marks the option as installed and the low six bits hold the duration: 0x80 | 5.
  EXPECT_EQ(s[0], 0x85);
  const SingleToneSettings back = LoadSingleTone(plug);
  EXPECT_EQ(back.codes[14], 85);
  EXPECT_EQ(back.codes[7], 85);
  // Codes step by 25 Hz from 900 Hz at code 1, so 85 gives 900 + 84 * 25 = 3000.
  EXPECT_EQ(ToneFrequency(back.codes[7]), 3000);
  EXPECT_EQ(ToneFrequency(1), 900);
}

// Writes raw bytes that a store would not produce, loads them, and stores the result back to see
// which bits are normalized.
TEST(SingleTonePacking, LoadRepairsAndStoreClearsTheSpareBits) {
  CodePlug plug;
  plug.Byte(kSection) = 0x41;      // installed bit clear, bit 6 set, duration 1
  plug.Byte(kSection + 1) = 0xFE;  // code 127
  plug.Byte(kSection + 2) = 0xAC;  // code 86
  plug.Byte(kSection + 3) = 0xAA;  // code 85
  plug.Byte(kSection + 8) = 0xC0;  // bits 7-6 set
  plug.Byte(kAlertByte) = 0x9F;    // alert off, bits 4-0 set
  const SingleToneSettings loaded = LoadSingleTone(plug);
  EXPECT_EQ(loaded.codes[0], 0) << "above 85";
  EXPECT_EQ(loaded.codes[1], 0);
  EXPECT_EQ(loaded.codes[2], 85);
  EXPECT_EQ(loaded.duration, 10);
  EXPECT_EQ(loaded.alert_off, 1);
  // Storing over the same dirty image shows that the spare bits are cleared and not merely ignored
  // on loading.
  StoreSingleTone(plug, loaded);
  // The duration of 1 was loaded as 10, and the store sets the installed bit: 0x80 | 0x0A.
  EXPECT_EQ(plug.Byte(kSection), 0x8A);
  EXPECT_EQ(plug.Byte(kSection + 8) & 0xC0, 0);
  EXPECT_EQ(plug.Byte(kAlertByte), 0x80);
  plug.Byte(kSection) = 0x80;
  EXPECT_EQ(LoadSingleTone(plug).duration, 10) << "a duration of 0";
}

class SingleToneScreenTest : public OptionEditorTest {
 protected:
  // Duration 5 with the installed bit, and code 5 for tone 1, which reads as 1000 Hz (875 + 5 *
  // 25).
  SingleToneScreenTest() {
    plug.Byte(kSection) = 0x85;
    plug.Byte(kSection + 1) = 0x0A;
  }
  // Items 1 and 2 are on rows 3 and 4. Items 3 to 18 are ST 1 to ST 16 on rows 7 to 22, below the
  // heading on row 6.
  static int RowOf(int item) { return item <= 2 ? item + 2 : item + 4; }
};

TEST_F(SingleToneScreenTest, ABlankOptionShowsItsDefaults) {
  TestHost& t = Run(SingleToneEditor, "N");
  EXPECT_EQ(t.Text(1, 1, 18), "SINGLE TONE OPTION");
  EXPECT_EQ(t.Text(65, 1, 10), "H for Help");
  EXPECT_EQ(t.Text(30, 1, 26), "Conventional ORLIND K 4400");
  EXPECT_EQ(t.Text(43, 6, 11), " FREQUENCY ");
  EXPECT_EQ(t.Text(15, 3, 30), " SINGLE TONE DURATION ........");
  EXPECT_EQ(t.Text(45, 3, 11), "  500 mSec ");
  EXPECT_EQ(t.Text(15, 4, 30), " ALERT TONE DURING TONE TX ...");
  EXPECT_EQ(t.Text(45, 4, 6), "  ON  ");
  EXPECT_EQ(t.Text(20, 7, 33), " ST 1  ................. 1000 Hz ");
  EXPECT_EQ(t.Text(20, 8, 32), " ST 2  ................. No Tone");
  EXPECT_EQ(t.Text(20, 22, 32), " ST 16 ................. No Tone");
  EXPECT_TRUE(HighlightedAt(t.Screen(), 15, 3));
  EXPECT_EQ(Section(plug), (SectionBytes{0x85, 0x0A})) << "stored back unchanged";
}

TEST_F(SingleToneScreenTest, EachItemSteps) {
  // Key 2 moves down, 8 up, 6 increments and 4 decrements. Bytes not named in before or after are
  // expected to keep their starting values.
  struct Step {
    const char* name;
    std::vector<std::pair<int, uint8_t>> before;  // section position, byte
    std::string keys;                             // ending on the item shown
    int item;
    std::string_view shown;
    std::vector<std::pair<int, uint8_t>> after;
  };
  // The duration counts in 100 ms and wraps between 2 and 63, passing over 0 and 1. A tone wraps
  // between code 0, shown as No Tone, and code 85.
  const Step steps[] = {
      {"duration up", {}, "6", 1, "  600 mSec ", {{0, 0x86}}},
      {"duration 1.0 s", {{0, 0x89}}, "6", 1, "  1.0 Sec  ", {{0, 0x8A}}},
      {"duration 6.3 s wraps", {{0, 0xBF}}, "6", 1, "  200 mSec ", {{0, 0x82}}},
      {"duration 200 ms wraps", {{0, 0x82}}, "4", 1, "  6.3 Sec  ", {{0, 0xBF}}},
      {"duration 0 opens as 1 s", {{0, 0x80}}, "4", 1, "  900 mSec ", {{0, 0x89}}},
      {"duration 1 opens as 1 s", {{0, 0x81}}, "6", 1, "  1.1 Sec  ", {{0, 0x8B}}},
      {"alert off", {}, "26", 2, "  OFF  ", {{15, 0x80}}},
      {"alert on", {{15, 0x80}}, "24", 2, "  ON  ", {{15, 0x00}}},
      {"tone 1 up", {}, "226", 3, " ................. 1025 Hz ", {{1, 0x0C}}},
      {"tone 2 no tone down", {}, "2224", 4, " ................. 3000 Hz ", {{2, 0xAA}}},
      {"tone 2 at 3000 Hz up", {{2, 0xAA}}, "2226", 4, " ................. No Tone", {{2, 0x00}}},
      {"tone 14 by Up from item 1", {}, "8884", 16, " ................. 3000 Hz ", {{14, 0xAA}}},
      {"tone 16 by Up from item 1",
       {},
       "84",
       18,
       " ................. 3000 Hz ",
       {{8, 0x01}, {10, 0x01}, {12, 0x01}, {14, 0x01}}},
  };
  for (const Step& s : steps) {
    plug.Byte(kSection) = 0x85;
    // The image is shared by the rows of the table, so each row first puts the whole section back
    // to the blank option.
    for (int i = 1; i < 16; ++i) plug.Byte(kSection + i) = i == 1 ? 0x0A : 0;
    for (const auto& [pos, byte] : s.before) plug.Byte(kSection + pos) = byte;
    SectionBytes expected = Section(plug);
    // Opening the screen already turns a duration of 0 or 1 into 10. The key then steps from
    // there, so 0x80 with key 4 ends as 0x89.
    if (expected[0] == 0x80 || expected[0] == 0x81) expected[0] = 0x8A;
    for (const auto& [pos, byte] : s.after) expected[static_cast<size_t>(pos)] = byte;
    TestHost& t = Run(SingleToneEditor, s.keys + "N");
    EXPECT_EQ(Section(plug), expected) << s.name;
    // The label of a tone takes six columns from column 20, so its dots and value start at 26.
    const int column = s.item <= 2 ? 45 : 26;
    EXPECT_EQ(t.Text(column, RowOf(s.item), static_cast<int>(s.shown.size())), s.shown) << s.name;
  }
}

TEST_F(SingleToneScreenTest, MovesWithoutABandAndLeaveNoHighlightBehind) {
  plug.BandIndex = 0;
  plug.Byte(kAlertByte) = 0x80;
  // Down to the alert (OFF), switch it ON, move on: the row is normal to its
  // end; then Up to the top and Up again wraps to ST 16.
  TestHost& t = Run(SingleToneEditor, "262888N");
  // Snapshot k shows the screen after k keys, so this one follows 2, 6 and 2.
  const host::TextScreen& moved = t.terminal.Snapshots().at(3);
  EXPECT_TRUE(HighlightedAt(moved, 20, 7)) << "ST 1";
  // ON is drawn one column shorter than OFF. A highlighted cell left over from OFF would show at
  // the end of the field.
  EXPECT_EQ(moved.TextAt(45, 4, 7), "  ON   ");
  for (int column = 45; column <= 80; ++column) {
    EXPECT_EQ(moved.At(column, 4).Background(), kBlack) << "column " << column;
  }
  EXPECT_TRUE(HighlightedAt(t.Screen(), 20, 22));
}

TEST_F(SingleToneScreenTest, HelpByItemKindReturnsToTheFirstItem) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    std::string keys;
    std::string_view first_line;
  };
  const Case cases[] = {
      {"HNN", "SINGLE TONE DURATION"},
      {"2HNN", "ALERT TONE DURING TONE TX"},
      {"8888888HNN", "ST 1 TO ST 16"},  // ST 12
  };
  for (const Case& c : cases) {
    TestHost& t = Run(SingleToneEditor, c.keys);
    const auto& shots = t.terminal.Snapshots();
    // Each key string ends in HNN, so two before its length is the moment after H, with the help
    // panel up.
    const host::TextScreen& panel = shots.at(c.keys.size() - 2);
    EXPECT_EQ(panel.TextAt(1, 1, 57), "             Press N to return to SINGLE TONE PROGRAMMING");
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(c.first_line.size())), c.first_line);
    EXPECT_TRUE(HighlightedAt(shots.back(), 15, 3)) << c.keys;
    EXPECT_FALSE(HighlightedAt(shots.back(), 20, 18)) << c.keys;
  }
}

}  // namespace
