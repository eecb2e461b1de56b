// The value texts and entries the option screens share: right-aligned
// numbers, the mode setting texts and their step, packed BCD and the typed
// number with its prompt and range message.

#include "radio/options/option_fields.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

// The column count is a minimum width: 123 in 2 columns comes back as three characters, so a
// caller with a fixed field must allow for values wider than it.
TEST(RightAligned, PadsOnTheLeftAndNeverCuts) {
  struct Case {
    int value;
    int columns;
    std::string_view text;
  };
  const Case cases[] = {{5, 2, " 5"},  {12, 2, "12"}, {123, 2, "123"},
                        {7, 3, "  7"}, {0, 1, "0"},   {1500, 4, "1500"}};
  for (const Case& c : cases) {
    EXPECT_EQ(RightAligned(c.value, c.columns), c.text) << c.value << " in " << c.columns;
  }
}

// The user mode count splits the numbering: modes up to it are user modes, and later ones are
// option modes counted again from 1. With 16 users mode 17 is OPTION MODE 1, and with 8 users mode
// 19 is OPTION MODE 11.
TEST(ModeNumberText, SelectedUserAndOptionModes) {
  struct Case {
    int users;
    bool fixed;
    int mode;
    ModeDigits digits;
    std::string_view text;
  };
  constexpr auto kMany = ModeDigits::AsMany;
  constexpr auto kTwo = ModeDigits::Two;
  // The two-digit style pads only the user mode number, so mode 5 gives "USER MODE  5" while
  // OPTION MODE 4 keeps a single space. When the mode is not fixed, the number is ignored.
  const Case cases[] = {
      {16, false, 3, kMany, " SELECTED MODE  "}, {16, false, 3, kTwo, " SELECTED MODE  "},
      {16, true, 5, kMany, " USER MODE 5    "},  {16, true, 12, kMany, " USER MODE 12   "},
      {16, true, 5, kTwo, " USER MODE  5   "},   {16, true, 16, kTwo, " USER MODE 16   "},
      {16, true, 17, kMany, " OPTION MODE 1  "}, {16, true, 20, kTwo, " OPTION MODE 4  "},
      {8, true, 19, kMany, " OPTION MODE 11 "},  {8, true, 10, kTwo, " OPTION MODE 2  "},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    plug.Byte(map::UserModeCount) = static_cast<uint8_t>(c.users);
    const std::string text = ModeNumberText(plug, c.fixed, c.mode, c.digits);
    EXPECT_EQ(text, c.text) << c.users << " users, mode " << c.mode;
    // Equal width lets a shorter text cover a longer one drawn earlier at the same place.
    EXPECT_EQ(text.size(), 16u) << c.text;
  }
}

TEST(StepFixedMode, CyclesThroughSelectedAndEveryMode) {
  constexpr auto kKept = SelectedModeNumber::Kept;
  constexpr auto kZero = SelectedModeNumber::Zeroed;
  // Fixed bit 7 of the flags byte (the other bits must stay), 20 modes.
  struct Case {
    uint8_t flags;
    uint8_t number;
    bool increment;
    SelectedModeNumber rule;
    uint8_t flags_after;
    uint8_t number_after;
  };
  // The rule matters only when a step lands on selected: Kept stores 21 after 20 up but leaves 1
  // after 1 down, while Zeroed stores 0 both ways. While the fixed bit is clear the stored number
  // plays no part, so 9 steps to 1 or 20. At 255 the byte must not wrap to 0.
  const Case cases[] = {
      {0x05, 9, true, kKept, 0x85, 1},      // selected: Increment fixes mode 1
      {0x05, 9, false, kKept, 0x85, 20},    // Decrement the last mode
      {0x85, 1, true, kKept, 0x85, 2},      // one up
      {0x85, 20, true, kKept, 0x05, 21},    // past the total: selected, number kept
      {0x85, 20, true, kZero, 0x05, 0},     // or zeroed
      {0x85, 255, true, kKept, 0x05, 255},  // 255 passes the total too
      {0x85, 255, true, kZero, 0x05, 0},    //
      {0x85, 200, true, kKept, 0x05, 201},  // any number above the total
      {0x85, 200, false, kKept, 0x85, 20},  // Decrement: the last mode at once
      {0x85, 21, false, kZero, 0x85, 20},   //
      {0x85, 2, false, kKept, 0x85, 1},     // one down
      {0x85, 1, false, kKept, 0x05, 1},     // below 1: selected, number kept
      {0x85, 1, false, kZero, 0x05, 0},     //
      {0x85, 0, false, kKept, 0x05, 0},     // a stored 0
      {0x85, 0, true, kKept, 0x85, 1},      //
  };
  for (const Case& c : cases) {
    uint8_t flags = c.flags;
    uint8_t number = c.number;
    StepFixedMode(flags, 7, number, 20, c.increment, c.rule);
    const std::string where =
        std::to_string(c.flags) + "/" + std::to_string(c.number) + (c.increment ? " up" : " down");
    EXPECT_EQ(flags, c.flags_after) << where;
    EXPECT_EQ(number, c.number_after) << where;
  }
}

TEST(StepFixedMode, BothKeysVisitEveryModeOnce) {
  for (const bool increment : {true, false}) {
    // A different bit position and a total of 4 show that neither is built into the step. The
    // cycle has five stops, the four modes and selected, so the sixth step must repeat the first.
    uint8_t flags = 0x10;  // fixed bit 2 clear
    uint8_t number = 0;
    std::vector<int> seen;
    for (int step = 0; step < 6; ++step) {
      StepFixedMode(flags, 2, number, 4, increment, SelectedModeNumber::Zeroed);
      // Selected is recorded as 0, whatever number is stored, because only the fixed bit tells the
      // two states apart.
      seen.push_back((flags & 0x04) != 0 ? number : 0);
      EXPECT_EQ(flags & ~0x04, 0x10);
    }
    const std::vector<int> expected =
        increment ? std::vector<int>{1, 2, 3, 4, 0, 1} : std::vector<int>{4, 3, 2, 1, 0, 4};
    EXPECT_EQ(seen, expected) << (increment ? "Increment" : "Decrement");
  }
}

TEST(PackedBcd, ValuesByArithmeticAndWholeBytesWritten) {
  struct Case {
    std::vector<uint8_t> bytes;
    int value;
  };
  // Nibbles above 9 are not rejected but weighted like digits: 0x1A is 1 * 10 + 10 = 20, and 0xFF
  // 0xFF is 165 * 100 + 165 = 16665.
  const Case cases[] = {
      {{0x12, 0x34}, 1234}, {{0x00, 0x07}, 7}, {{0x05}, 5},           {{0x99}, 99},
      {{0x1A}, 20},         {{0xA5}, 105},     {{0xFF, 0xFF}, 16665}, {{0x0F}, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackedBcdValue(c.bytes), c.value) << c.value;
  }
  for (int value = 0; value <= 9999; ++value) {
    // The filler has nibbles above 9, so one left unwritten fails the digit check below.
    std::array<uint8_t, 2> two{0xEE, 0xEE};
    StorePackedBcd(two, value);
    ASSERT_EQ(PackedBcdValue(two), value);
    for (uint8_t byte : two) ASSERT_TRUE((byte >> 4) <= 9 && (byte & 0x0F) <= 9) << value;
  }
  std::array<uint8_t, 2> stored{};
  StorePackedBcd(stored, 1234);
  EXPECT_EQ(stored, (std::array<uint8_t, 2>{0x12, 0x34}));
  // A single digit must also overwrite the tens nibble with 0, otherwise the old 0xF would remain.
  std::array<uint8_t, 1> one{0xFF};
  StorePackedBcd(one, 7);
  EXPECT_EQ(one[0], 0x07);
}

TEST(EnterOptionNumber, PromptRangeAndMessage) {
  struct Case {
    NumberEntry entry;
    std::string typed;
    int value;
    std::vector<std::string> messages;  // row 25 as each key was asked for
  };
  // In the first case 64 is refused with the message and 0 is then taken, as the range starts
  // there. An entry without its own range message shows "Invalid Entry.", and 0042 reads as 42.
  const Case cases[] = {
      {{"", 2, 0, 63, "Invalid Entry (0-63)."}, "64\r0\r", 0, {"Invalid Entry (0-63)."}},
      {{"", 3, 1, 127, "Invalid Entry (1-127)."}, "128\r127\r", 127, {"Invalid Entry (1-127)."}},
      {{"Enter Fleet Number (1-9), Then Press Enter.", 1, 1, 9},
       "0\r9\r",
       9,
       {"Enter Fleet Number (1-9), Then Press Enter.", "Invalid Entry."}},
      {{"", 4, 1, 9999}, "\r0042\r", 42, {}},  // an empty field is not taken
  };
  for (const Case& c : cases) {
    TestHost t;
    t.terminal.Type(c.typed);
    // The start value lies outside the range of each case, so a result that was never assigned
    // cannot pass.
    int value = -1;
    ASSERT_TRUE(t.RunScript([&] { value = EnterOptionNumber(t.console, c.entry, 57, 6); }));
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(MessageHistory(t), c.messages) << c.typed;
    EXPECT_EQ(Trim(t.Row(25)), "") << "cleared after a valid number";
  }
}

TEST(EnterOptionNumber, PromptIsSteadyAndTheRangeMessageBlinks) {
  TestHost t;
  t.terminal.Type("0\r5\r");
  const NumberEntry entry{"Enter Group Number (1-99), Then Press Enter.", 2, 1, 99};
  ASSERT_TRUE(t.RunScript([&] { EnterOptionNumber(t.console, entry, 57, 6); }));
  const auto& shots = t.terminal.Snapshots();
  // Snapshot n shows the screen after n keys: 0 is the untouched prompt, and 2 follows the typed 0
  // and Enter, when the refusal is up.
  ASSERT_GE(shots.size(), 3u);
  const host::TextScreen& prompt = shots[0];
  EXPECT_EQ(prompt.At(40, 25).Foreground(), kWhite);
  EXPECT_FALSE(prompt.At(40, 25).Blink());
  // The bar is as wide as the digit limit: two digits from column 57 cover 57 and 58, and 59 stays
  // black.
  EXPECT_EQ(prompt.At(57, 6).Background(), kLightGrey) << "the field's bar";
  EXPECT_EQ(prompt.At(58, 6).Background(), kLightGrey);
  EXPECT_EQ(prompt.At(59, 6).Background(), kBlack);
  const host::TextScreen& refused = shots[2];
  EXPECT_EQ(Trim(refused.RowText(25)), "Invalid Entry.");
  EXPECT_TRUE(refused.At(40, 25).Blink());
}

}  // namespace
