// VKD1200 and VKD1200 SMART STATUS PROGRAMMING, system and status side:
// both kinds' screen sequences, the kind marker in the shared signalling
// section, the packed BCD repair on entry, the system configuration and
// status/message items as shown text and board bytes from the defaults, the
// mode-slaved PTT ID reconciled (before and after, with images from
// elsewhere) and help.

#include "radio/options/signalling_1200.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "radio/model/slaved_bits.hpp"
#include "tests/radio/options/signalling_1200_fixture.hpp"

namespace {

namespace map = CodePlugMap;
using Kind = Signalling1200Kind;

// Items run down the screen without gaps, so item 1 is on row 8 and item 11 on row 18. The memory
// list starts a row higher, so its rows can't be taken from here.
int RowOf(int item) {
  return item + 7;
}
// The first three items, fleet, group and unit ID, show their values two columns further right
// than items 4 to 11. A wrong column here makes the shown-text checks compare shifted text,
// although the board bytes still match.
int SystemValueColumn(int item) {
  return item <= 3 ? 56 : 54;
}
// The values on this screen share one column. The unused item parameter stays so that the function
// has the same signature as SystemValueColumn and CheckSteps can take either.
int StatusValueColumn(int /*item*/) {
  return 52;
}

// What leaving does to the defaults whatever was stepped: with neither
// status nor message on, the status/message mode number goes to 0.
const BoardBytes kTidiedDefaults = {{25, 0}};
// The VKD1200 page screen also clears the fleet and group modes, which are
// not mode strapped by default.
const BoardBytes kVkd1200Tidied = {{25, 0}, {42, 0}, {43, 0}};

// Runs each kind with just enough N keys to leave its screens and compares one snapshot per key. A
// screen too many or too few shows up as a wrong count of keys or snapshots, and a wrong order as
// a wrong title.
TEST_F(Signalling1200Test, BothKindsRunTheirScreensInOrder) {
  struct Case {
    Kind kind;
    // Board bytes as position and value, laid over the image before the run.
    BoardBytes before;
    // One N per screen expected, so the length of this string equals the number of titles.
    std::string keys;
    std::vector<std::pair<std::string, std::string>> titles;  // rows 1 and 2
  };
  const std::pair<std::string, std::string> kSystem = {"VKD1200 SYSTEM CONFIGURATION",
                                                       "PROGRAMMING SCREEN"};
  const std::pair<std::string, std::string> kStatus = {"VKD1200 STATUS/MESSAGE",
                                                       "PROGRAMMING SCREEN"};
  const std::pair<std::string, std::string> kPage = {"VKD1200 PAGE, SELCALL",
                                                     "AND ALARMS PROGRAMMING SCREEN"};
  const std::pair<std::string, std::string> kMemory = {"VKD1200 MEMORY LIST", "PROGRAMMING SCREEN"};
  // Board byte 37 at 2 adds the memory list as a fourth screen for VKD1200. The same byte under
  // smart status still gives three screens, which is why that pair is listed too.
  const Case cases[] = {
      {Kind::Vkd1200, {}, "NNN", {kSystem, kStatus, kPage}},
      {Kind::Vkd1200, {{37, 2}}, "NNNN", {kSystem, kStatus, kPage, kMemory}},
      {Kind::SmartStatus, {}, "NNN", {kSystem, kStatus, kPage}},
      {Kind::SmartStatus, {{37, 2}}, "NNN", {kSystem, kStatus, kPage}},
  };
  for (const Case& c : cases) {
    UseKind(c.kind);
    Write(plug.SignallingBoardImage, c.before);
    TestHost& t = RunKind(c.keys);
    const std::string where = c.kind == Kind::Vkd1200 ? "VKD1200" : "smart status";
    // Equality matters here: it shows that the editor took the last N and ended with it, instead
    // of leaving keys over.
    EXPECT_EQ(t.terminal.KeysTaken(), c.keys.size()) << where;
    // This one is an ASSERT because the loop below indexes the snapshots by title number, and a
    // missing screen would read past the end of the vector.
    ASSERT_EQ(t.terminal.Snapshots().size(), c.titles.size()) << where;
    for (size_t k = 0; k < c.titles.size(); ++k) {
      const host::TextScreen& s = t.terminal.Snapshots()[k];
      const auto& [first, second] = c.titles[k];
      // TextAt takes column, row and length, in that order. The length comes from the expected
      // title, so text further right on the row, such as the model name at column 33, doesn't
      // disturb the comparison.
      EXPECT_EQ(s.TextAt(1, 1, static_cast<int>(first.size())), first) << where << " " << k;
      EXPECT_EQ(s.TextAt(1, 2, static_cast<int>(second.size())), second) << where << " " << k;
      EXPECT_EQ(s.At(1, 2).Foreground(), kWhite);
      EXPECT_EQ(s.TextAt(65, 1, 10), "H for Help");
      EXPECT_EQ(s.TextAt(33, 1, 26), "Conventional ORLIND K 4400");
      EXPECT_EQ(s.At(33, 1).Foreground(), kLightGrey);
      // Item 1 current on entry; the memory list's entries start a row higher.
      EXPECT_TRUE(HighlightedAt(s, 15, k == 3 ? 7 : RowOf(1))) << where << " " << k;
    }
  }
}

// Fills the 16 bytes of the section with a pattern, enters and leaves, then compares byte by byte.
// A write that strays beyond the first two bytes is caught whatever value it stores, unless it
// happens to store the pattern's own.
TEST_F(Signalling1200Test, EnteringWritesTheKindMarkerOnly) {
  // The signalling section is shared by kind with the 600-series: entering
  // writes its first two bytes (installed, kind) and no other.
  struct Case {
    Kind kind;
    uint8_t first, second;
  };
  const Case cases[] = {
      {Kind::Vkd1200, 0x80, 0x01},
      {Kind::SmartStatus, 0x80, 0x03},
  };
  for (const Case& c : cases) {
    UseKind(c.kind);
    // Holds what the section is expected to contain after the run. It starts as a copy of the
    // pattern, and its first two bytes are replaced further down.
    std::array<uint8_t, 16> section{};
    for (int i = 0; i < 16; ++i) {
      // The values 0xA0 to 0xAF differ from byte to byte, so a shifted or copied byte is noticed
      // as well as a cleared one.
      section[static_cast<size_t>(i)] = static_cast<uint8_t>(0xA0 + i);
      plug.Byte(map::SignallingSection + i) = section[static_cast<size_t>(i)];
    }
    // 0xC5 already has bit 7 set together with other bits. The expected 0x80 therefore proves that
    // the byte is written whole; merely setting bit 7 would leave 0xC5.
    plug.Byte(map::SignallingSection) = 0xC5;
    // Flipping bit 1 turns 0x01 into 0x03 and back, so each kind starts from the other kind's
    // marker and has to overwrite it.
    plug.Byte(map::SignallingSection + 1) = c.second ^ 0x02;  // the other kind
    section[0] = c.first;
    section[1] = c.second;
    RunKind("NNN");
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(plug.Byte(map::SignallingSection + i), section[static_cast<size_t>(i)])
          << "section byte " << i;
    }
    // Reads the options back from the bytes just written, which ties the marker to its meaning:
    // 0x01 must load as VKD1200 alone and 0x03 as smart status alone.
    LoadInstalledOptions(plug, options);
    EXPECT_EQ(bool(options.Signalling1200), c.kind == Kind::Vkd1200);
    EXPECT_EQ(bool(options.SmartStatus), c.kind == Kind::SmartStatus);
    EXPECT_FALSE(options.Signalling600);
  }
}

// Compares the complete board image, so it checks both the nibbles that must be cleared and the
// bytes that must be left alone.
TEST_F(Signalling1200Test, PackedBcdIsRepairedOnEntry) {
  // Each nibble above 9 of bytes 6 to 9, 16 to 19 and 102 to 119 becomes 0;
  // other bytes keep what they hold.
  BoardBytes before = {{6, 0x0B},  {7, 0xA5},  {8, 0x5A},   {9, 0xFF},   {11, 0xAF},  {16, 0xC3},
                       {19, 0x3C}, {21, 0x09}, {102, 0xAB}, {103, 0x9F}, {118, 0xE9}, {119, 0x99}};
  // Nibbles are judged separately: 0xA5 becomes 0x05, 0x5A becomes 0x50 and 0xFF becomes 0x00,
  // while 0x99 is valid and stays. Byte 11 keeps 0xAF because it lies outside the repaired ranges.
  BoardBytes after = {{6, 0x00},  {7, 0x05},  {8, 0x50},   {9, 0x00},   {11, 0xAF},  {16, 0x03},
                      {19, 0x30}, {21, 0x09}, {102, 0x00}, {103, 0x90}, {118, 0x09}, {119, 0x99}};
  Write(plug.SignallingBoardImage, before);
  // The copy is taken after the bad bytes are in place, so positions not listed in either table
  // are expected to stay exactly as they were.
  BoardImage expected = plug.SignallingBoardImage;
  Write(expected, after);
  // Leaving the screens changes bytes 25, 42 and 43 as well, independently of the repair. They
  // have to be laid over the expected image or the comparison would report them.
  Write(expected, kVkd1200Tidied);
  TestHost& t = RunKind("NNN");
  EXPECT_EQ(Differences(plug.SignallingBoardImage, expected), "");
  // Snapshot 0 is taken before the first key, so the repair must already be done when the screen
  // is first drawn. Group 0xA5 shows as 5, and unit ID bytes 0x5A and 0xFF show as 5000.
  EXPECT_EQ(ShotText(t, 0, 56, RowOf(2), 6), " 5    ");
  EXPECT_EQ(ShotText(t, 0, 56, RowOf(3), 6), " 5000 ");
}

// Each case gives an item, the keys pressed on it, the board bytes before, the bytes that differ
// afterwards, the texts shown and the messages. Several cases list more than one text because
// stepping one item can turn another into N/A: PTT ID off does so to its mode slaving, emergency
// off to silent emergency and the emergency mode.
TEST_F(Signalling1200Test, SystemConfigurationItems) {
  // On items 1 to 3 the leading 6 or 4 only opens the number entry, so 642 and Enter stores group
  // 42 as 0x42. Unit ID 1234 is split over bytes 8 and 9 as 0x12 and 0x34. On the emergency mode,
  // bit 2 of byte 22 marks a fixed mode and byte 23 holds its number. Right from mode 20, the
  // last, returns to SELECTED MODE and puts the number back to 0; left from SELECTED MODE goes to
  // 20, shown as OPTION MODE 4.
  const std::vector<BoardStep> steps = {
      // The defaults as shown.
      {1,
       "",
       {},
       {},
       {{1, " 1    "},
        {2, " 1    "},
        {3, " 5555 "},
        {4, " 500mSec"},
        {5, " DISABLED"},
        {6, " ENABLED  "},
        {7, " ENABLED  "},
        {8, " DISABLED "},
        {9, " ENABLED  "},
        {10, " DISABLED "},
        {11, " SELECTED MODE  "}}},
      {1,
       "67\r",
       {},
       {{6, 0x07}},
       {{1, " 7    "}},
       {"Enter Fleet Number (1-9), Then Press Enter."}},
      {1,
       "40\r3\r",
       {},
       {{6, 0x03}},
       {{1, " 3    "}},
       {"Enter Fleet Number (1-9), Then Press Enter.", "Invalid Entry."}},
      {1,
       "63\r",
       {{6, 0x85}},
       {{6, 0x03}},
       {{1, " 3    "}},  // bit 7 written 0
       {"Enter Fleet Number (1-9), Then Press Enter."}},
      {1, "", {{6, 0x89}}, {}, {{1, " 9    "}}},  // bit 7 not shown
      {2,
       "642\r",
       {},
       {{7, 0x42}},
       {{2, " 42   "}},
       {"Enter Group Number (1-99), Then Press Enter."}},
      {2,
       "47\r",
       {},
       {{7, 0x07}},
       {{2, " 7    "}},
       {"Enter Group Number (1-99), Then Press Enter."}},
      {3,
       "61234\r",
       {},
       {{8, 0x12}, {9, 0x34}},
       {{3, " 1234 "}},
       {"Enter Unit ID (1-9999), Then Press Enter."}},
      {3,
       "47\r",
       {},
       {{8, 0x00}, {9, 0x07}},
       {{3, " 7    "}},
       {"Enter Unit ID (1-9999), Then Press Enter."}},
      {3,
       "60\r99\r",
       {},
       {{8, 0x00}, {9, 0x99}},
       {{3, " 99   "}},
       {"Enter Unit ID (1-9999), Then Press Enter.", "Invalid Entry."}},
      {4, "6", {}, {{11, 0x06}}, {{4, " 600mSec"}}},
      {4, "4", {}, {{11, 0x04}}, {{4, " 400mSec"}}},
      {4, "6", {{11, 0xAF}}, {{11, 0xA0}}, {{4, "   0mSec"}}},  // bits 7..4 kept
      {4, "4", {{11, 0xA0}}, {{11, 0xAF}}, {{4, "1500mSec"}}},
      {5, "6", {}, {{20, 0x01}}, {{5, " ENABLED "}}},
      {5, "64", {{20, 0xF0}}, {{20, 0xF0}}, {{5, " DISABLED"}}},
      {6, "6", {}, {{21, 0x01}}, {{6, " DISABLED "}}},
      {7, "6", {}, {{21, 0x08}}, {{7, " DISABLED "}, {8, " N/A      "}}},
      {8, "6", {}, {{21, 0x19}, {10, 0x01}}, {{8, " ENABLED  "}}},
      {9,
       "6",
       {},
       {{22, 0x00}, {23, 0x00}},
       {{9, " DISABLED "}, {10, " N/A      "}, {11, " N/A            "}}},
      {10, "6", {}, {{22, 0x03}}, {{10, " ENABLED  "}}},
      {10, "66", {}, {}, {{10, " DISABLED "}}},
      // Emergency off: silent emergency is cleared, whatever either key.
      {10, "4", {{22, 0x02}}, {{22, 0x00}, {23, 0x00}}, {{10, " N/A      "}}},
      {11, "6", {}, {{22, 0x05}, {23, 1}}, {{11, " USER MODE  1   "}}},
      {11, "4", {}, {{22, 0x05}, {23, 20}}, {{11, " OPTION MODE 4  "}}},  // 16 users of 20
      {11, "6", {{22, 0x05}, {23, 12}}, {{23, 13}}, {{11, " USER MODE 13   "}}},
      {11, "6", {{22, 0x05}, {23, 20}}, {{22, 0x01}, {23, 0}}, {{11, " SELECTED MODE  "}}},
      {11, "6", {{22, 0x05}, {23, 255}}, {{22, 0x01}, {23, 0}}, {{11, " SELECTED MODE  "}}},
      {11, "4", {{22, 0x05}, {23, 1}}, {{22, 0x01}, {23, 0}}, {{11, " SELECTED MODE  "}}},
      {11, "4", {{22, 0x05}, {23, 255}}, {{23, 20}}, {{11, " OPTION MODE 4  "}}},
      // Emergency off: the mode does not step; leaving clears both bytes.
      {11, "6", {{22, 0x04}, {23, 3}}, {{22, 0}, {23, 0}}, {{11, " N/A            "}}},
  };
  // The prefix is empty because this is the first screen. The tidied bytes are expected after each
  // case, except where a case names the same position itself.
  CheckSteps(steps, "", "NNNN", kVkd1200Tidied, SystemValueColumn, RowOf);
}

TEST_F(Signalling1200Test, EmergencyModeReadsUserAndOptionModes) {
  // 8 user modes of 10.
  plug.Byte(map::UserModeCount) = 8;
  // With 8 user modes of 10 in total, modes 9 and 10 are shown as OPTION MODE 1 and 2. Numbers
  // other than the fixture's 16 and 20 prove that both limits are read from the code plug.
  plug.Byte(map::TotalModeCount) = 10;
  struct Case {
    std::string keys;
    std::string shown;
  };
  // Left from SELECTED MODE walks down from the top: one press gives mode 10, shown as OPTION MODE
  // 2, three give mode 8, shown as USER MODE 8. The pair 64 steps out and back again.
  const Case cases[] = {
      {"6", " USER MODE  1   "},   {"4", " OPTION MODE 2  "},    {"44", " OPTION MODE 1  "},
      {"444", " USER MODE  8   "}, {"4444", " USER MODE  7   "}, {"64", " SELECTED MODE  "},
  };
  for (const Case& c : cases) {
    UseKind(Kind::Vkd1200);
    // Ten downs move the cursor from item 1 to item 11, the emergency mode.
    const std::string keys = std::string(10, '2') + c.keys;
    TestHost& t = RunKind(keys + "NNN");
    // A snapshot is taken before each key, so the one numbered keys.size() shows the screen after
    // those keys and before the first N.
    EXPECT_EQ(ShotText(t, keys.size(), 54, RowOf(11), 16), c.shown) << c.keys;
  }
}

// In board byte 24, bit 0 is status, bit 1 message and bit 2 a fixed mode, whose number is in byte
// 25. The counts of items 3 and 4 are in bytes 26 and 27.
TEST_F(Signalling1200Test, StatusMessageItemsVkd1200) {
  // Cases that end with status or message on name byte 25 themselves, since the tidying to 0
  // expected otherwise applies only with both off. A stored count of 0x85 is read as 5 from its
  // low seven bits, steps to 6 and is written back without bit 7. With message off, a message
  // count of 9 returns to 1 on leaving.
  const std::vector<BoardStep> steps = {
      {1,
       "",
       {},
       {},
       {{1, " DISABLED "}, {2, " DISABLED "}, {3, " N/A"}, {4, " N/A"}, {5, " N/A            "}}},
      {1,
       "6",
       {},
       {{24, 0x01}, {25, 1}},
       {{1, " ENABLED  "}, {3, "   1"}, {5, " SELECTED MODE  "}}},
      {2,
       "6",
       {},
       {{24, 0x02}, {25, 1}},
       {{2, " ENABLED  "}, {4, "   1"}, {5, " SELECTED MODE  "}}},
      {3, "6", {{24, 0x01}}, {{26, 2}, {25, 1}}, {{3, "   2"}}},
      {3, "4", {{24, 0x01}}, {{26, 127}, {25, 1}}, {{3, " 127"}}},
      {3, "6", {{24, 0x01}, {26, 127}}, {{26, 1}, {25, 1}}, {{3, "   1"}}},
      // A count outside 1..127 steps as a wrap; bits 6..0 are the count and
      // the byte is written whole.
      {3, "6", {{24, 0x01}, {26, 0}}, {{26, 1}, {25, 1}}, {{3, "   1"}}},
      {3, "4", {{24, 0x01}, {26, 0}}, {{26, 127}, {25, 1}}, {{3, " 127"}}},
      {3, "6", {{24, 0x01}, {26, 0x85}}, {{26, 6}, {25, 1}}, {{3, "   6"}}},
      {3, "6", {}, {}, {{3, " N/A"}}},  // status off: nothing steps
      {4, "6", {{24, 0x02}}, {{27, 2}, {25, 1}}, {{4, "   2"}}},
      {4, "4", {{24, 0x02}}, {{27, 127}, {25, 1}}, {{4, " 127"}}},
      {4, "6", {{24, 0x01}, {27, 9}}, {{27, 1}, {25, 1}}, {{4, " N/A"}}},  // message off
      {5, "6", {{24, 0x01}}, {{24, 0x05}, {25, 1}}, {{5, " USER MODE  1   "}}},
      {5, "4", {{24, 0x02}}, {{24, 0x06}, {25, 20}}, {{5, " OPTION MODE 4  "}}},
      {5, "6", {{24, 0x07}, {25, 20}}, {{24, 0x03}, {25, 0}}, {{5, " SELECTED MODE  "}}},
      {5, "4", {{24, 0x03}, {25, 9}}, {{24, 0x07}, {25, 20}}, {{5, " OPTION MODE 4  "}}},
      // Fixed, but neither status nor message: N/A, nothing steps.
      {5, "6", {{24, 0x04}, {25, 3}}, {}, {{5, " N/A            "}}},
  };
  // The N prefix leaves the system configuration screen, so the cursor starts on item 1 of the
  // status/message screen.
  CheckSteps(steps, "N", "NNN", kVkd1200Tidied, StatusValueColumn, RowOf);
}

// Item 1 has three states here, kept in two bytes: bit 0 of byte 48 for smart status and bit 0 of
// byte 24 for simple status. Right goes from smart to simple to disabled and round again, left the
// other way. Item 3 follows that state: with smart status it steps byte 50 within 1 to 16, with
// simple status byte 26 within 1 to 127.
TEST_F(Signalling1200Test, StatusMessageItemsSmartStatus) {
  UseKind(Kind::SmartStatus);
  // Smart status on by default; it counts as status for the mode.
  const std::vector<BoardStep> steps = {
      {1, "", {}, {}, {{1, " SMART STATUS ENABLED  "}, {3, "   1"}, {5, " SELECTED MODE  "}}},
      {1, "6", {}, {{24, 0x01}, {48, 0x00}}, {{1, " SIMPLE STATUS ENABLED "}, {3, "   1"}}},
      {1,
       "66",
       {},
       {{48, 0x00}, {25, 0}},
       {{1, " DISABLED              "}, {3, " N/A"}, {5, " N/A            "}}},
      {1, "666", {}, {}, {{1, " SMART STATUS ENABLED  "}}},
      {1, "4", {}, {{48, 0x00}, {25, 0}}, {{1, " DISABLED              "}}},
      {1, "44", {}, {{24, 0x01}, {48, 0x00}}, {{1, " SIMPLE STATUS ENABLED "}}},
      {1, "6", {{48, 0xF1}}, {{24, 0x01}, {48, 0xF0}}, {{1, " SIMPLE STATUS ENABLED "}}},
      {3, "6", {}, {{50, 2}}, {{3, "   2"}}},
      {3, "4", {}, {{50, 16}}, {{3, "  16"}}},
      {3, "6", {{50, 16}}, {{50, 1}}, {{3, "   1"}}},
      // Outside 1..16: a wrap either way.
      {3, "6", {{50, 40}}, {{50, 1}}, {{3, "   1"}}},
      {3, "4", {{50, 40}}, {{50, 16}}, {{3, "  16"}}},
      {3, "6", {{24, 0x01}, {48, 0}, {26, 127}}, {{26, 1}}, {{3, "   1"}}},  // simple: to 127
      {5, "6", {}, {{24, 0x04}, {25, 1}}, {{5, " USER MODE  1   "}}},
  };
  // No tidied bytes are passed: smart status is on by default, so the mode number survives, and
  // the fleet and group modes are not cleared for this kind. Cases that end disabled list byte 25
  // as 0 themselves.
  CheckSteps(steps, "N", "NNN", {}, StatusValueColumn, RowOf);
}

// Bit 3 of board byte 32 is cleared first and must come back after a visit only while smart status
// is on.
TEST_F(Signalling1200Test, SmartStatusForcesAutoSelCall) {
  struct Case {
    BoardBytes before;
    uint8_t call;
  };
  // The first case leaves byte 48 at its default, with smart status on, and expects 0x08. The
  // other two switch it off, once with no status at all and once with simple status, and neither
  // sets the bit.
  const Case cases[] = {
      {{{32, 0x00}}, 0x08},
      {{{32, 0x00}, {48, 0x00}}, 0x00},
      {{{32, 0x00}, {48, 0x00}, {24, 0x01}}, 0x00},
  };
  for (const Case& c : cases) {
    UseKind(Kind::SmartStatus);
    Write(plug.SignallingBoardImage, c.before);
    RunKind("NNN");
    EXPECT_EQ(plug.SignallingBoardImage[32], c.call);
  }
}

// The PTT ID slaved bit from entry to leaving: board byte 21, the
// allocation byte, the owner bytes of encryption, DTMF and the 1200-series
// (board byte 10), and the slaved bytes of modes 1, 2, 20 (the last) and
// slot 32 (past the modes, still moved with them).
struct SlavedState {
  // Bit 0 is PTT ID on and bit 4 its mode slaving, so 0x19 is slaved and 0x09 is not. Bit 3
  // belongs to another item and must come through unchanged where it was set.
  uint8_t ptt;
  // One bit for each slaved bit position in use. The cases fill it from bit 0 without gaps, so
  // 0x07 means three positions taken and 0xFF none left.
  uint8_t allocation;
  // The order must match kOwners, because the test copies the two by index.
  std::array<uint8_t, 3> owners;  // encryption, DTMF, 1200-series
  std::array<uint8_t, 4> modes;
  // Lets a single EXPECT_EQ compare the allocation, owners and modes together.
  bool operator==(const SlavedState&) const = default;
};

// Used by the test framework to print a state when a comparison fails. The casts to int are needed
// because a uint8_t would be written as a character.
std::ostream& operator<<(std::ostream& out, const SlavedState& s) {
  out << "ptt " << int(s.ptt) << " allocation " << int(s.allocation) << " owners";
  for (uint8_t o : s.owners) out << ' ' << int(o);
  out << " modes";
  for (uint8_t m : s.modes) out << ' ' << int(m);
  return out;
}

constexpr std::array<int, 4> kModes = {1, 2, 20, 32};
constexpr std::array<SlavedOwner, 3> kOwners = {SlavedOwner::Encryption, SlavedOwner::Dtmf,
                                                SlavedOwner::Signalling1200};

// Sets up a state, runs the keys and compares the state after the last screen. Switching off
// removes the option's bit position and closes the gap in the allocation, the other owner bytes
// and the mode bytes alike; if one of these were missed, modes would carry another option's
// setting.
TEST_F(Signalling1200Test, PttIdSlavingReconciledOnLeaving) {
  // Seven downs reach the item and the 6 switches it over, so the same keys turn slaving on or off
  // depending on the state before.
  const std::string kSlaving =
      "2222222"
      "6";  // item 8
  const std::string kPttId =
      "222222"
      "6";  // item 7
  struct Case {
    const char* name;
    SlavedState before;
    std::string keys;  // on the system configuration screen
    SlavedState after;
    // Left empty where the run must show no message at all.
    std::string_view message = {};
  };
  // When bit 1 is freed, the allocation goes from 0x0F to 0x07 and encryption's 0x0C to 0x06. Mode
  // byte 0x0B, binary 1011, loses bit 1 and its upper bits move down, which gives 101 or 0x05. Off
  // and on again in one visit changes nothing, which shows that the work waits until leaving:
  // freeing at once and appending again would give the option 0x08 instead of 0x02.
  const Case cases[] = {
      {"on, nothing allocated",
       {0x09, 0x00, {0, 0, 0}, {0, 0, 0, 0}},
       kSlaving,
       {0x19, 0x01, {0, 0, 0x01}, {0, 0, 0, 0}}},
      {"on, appended above DTMF",
       {0x09, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}},
       kSlaving,
       {0x19, 0x07, {0, 0x03, 0x04}, {0x01, 0x02, 0x03, 0x03}}},
      {"off, the fields above move down",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}},
       kSlaving,
       {0x09, 0x07, {0x06, 0x01, 0}, {0x05, 0x02, 0x07, 0x07}}},
      {"PTT ID switched off frees the bit",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}},
       kPttId,
       {0x08, 0x07, {0x06, 0x01, 0}, {0x05, 0x02, 0x07, 0x07}}},
      {"slaved and kept",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}},
       "",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}}},
      {"off and on again in one visit",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}},
       kSlaving + "6",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}}},
      {"PTT ID off and on again keeps the bit",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}},
       kPttId + "6",
       {0x19, 0x0F, {0x0C, 0x01, 0x02}, {0x0B, 0x06, 0x0D, 0x0F}}},
      // Flag set, owner byte empty (an image from elsewhere): nothing of
      // another option is removed, and the flag is cleared.
      {"flag without owner bit, switched off",
       {0x19, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}},
       kSlaving,
       {0x09, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit, PTT ID switched off",
       {0x19, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}},
       kPttId,
       {0x08, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit, PTT ID off in the image",
       {0x10, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}},
       "",
       {0x00, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit, kept: the bit is given",
       {0x19, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x03}},
       "",
       {0x19, 0x07, {0, 0x03, 0x04}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit and no bit free: switched off",
       {0x19, 0xFF, {0xF0, 0x0F, 0}, {0x81, 0x42, 0xFF, 0x00}},
       "",
       {0x09, 0xFF, {0xF0, 0x0F, 0}, {0x81, 0x42, 0xFF, 0x00}}},
      {"owner bit without the flag is freed",
       {0x09, 0x07, {0, 0x03, 0x04}, {0x05, 0x06, 0x07, 0x04}},
       "",
       {0x09, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x00}}},
      {"slaving on, PTT ID off in the image: freed",
       {0x10, 0x07, {0, 0x03, 0x04}, {0x05, 0x06, 0x07, 0x04}},
       "",
       {0x00, 0x03, {0, 0x03, 0}, {0x01, 0x02, 0x03, 0x00}}},
      {"all 8 bits taken: refused",
       {0x09, 0xFF, {0xF0, 0x0F, 0}, {0x81, 0x42, 0xFF, 0x00}},
       kSlaving,
       {0x09, 0xFF, {0xF0, 0x0F, 0}, {0x81, 0x42, 0xFF, 0x00}},
       "Mode slaved option bit overflow."},
      {"PTT ID off: slaving refused",
       {0x08, 0x00, {0, 0, 0}, {0, 0, 0, 0}},
       kSlaving,
       {0x08, 0x00, {0, 0, 0}, {0, 0, 0, 0}},
       "PTT ID encode must be on to turn mode slaving."},
  };
  // Both kinds must reconcile alike, so the full table is run for each.
  for (const Kind kind : {Kind::Vkd1200, Kind::SmartStatus}) {
    for (const Case& c : cases) {
      UseKind(kind);
      plug.SignallingBoardImage[map::BoardPttIdPos] = c.before.ptt;
      plug.Byte(map::SlavedAllocation) = c.before.allocation;
      for (size_t i = 0; i < kOwners.size(); ++i) OwnerByte(plug, kOwners[i]) = c.before.owners[i];
      for (size_t i = 0; i < kModes.size(); ++i) {
        plug.Byte(SlavedByteOffset(plug, kModes[i])) = c.before.modes[i];
      }
      // Four N are enough for the longest sequence, including a memory list.
      TestHost& t = RunKind(c.keys + "NNNN");
      SlavedState after{
          plug.SignallingBoardImage[map::BoardPttIdPos], plug.Byte(map::SlavedAllocation), {}, {}};
      for (size_t i = 0; i < kOwners.size(); ++i) after.owners[i] = OwnerByte(plug, kOwners[i]);
      for (size_t i = 0; i < kModes.size(); ++i) {
        after.modes[i] = plug.Byte(SlavedByteOffset(plug, kModes[i]));
      }
      EXPECT_EQ(after, c.after) << c.name;
      const std::vector<std::string> messages = MessageHistory(t);
      if (c.message.empty()) {
        EXPECT_TRUE(messages.empty()) << c.name;
      } else {
        // Comparing the complete history also catches a second or repeated message.
        EXPECT_EQ(messages, std::vector<std::string>{std::string(c.message)}) << c.name;
        // The message must still be on the screen right after the last key of the case, blinking
        // on row 25.
        EXPECT_TRUE(t.terminal.Snapshots().at(c.keys.size()).At(30, 25).Blink()) << c.name;
      }
    }
  }
}

TEST_F(Signalling1200Test, HelpShowsTheItemsSectionWithTheReturnLine) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    Kind kind;
    std::string keys;  // ending with H on an item
    std::string_view first_line;
    int row_after;  // the item highlighted after help
  };
  // An 8 on item 1 wraps to the last item, which reaches EMERGENCY MODE on item 11 and STS/MSG
  // MODE on item 5. LIGHTS DURATION is last on the page screen of both kinds but on different
  // rows, since smart status has fewer items there.
  const Case cases[] = {
      {Kind::Vkd1200, "H", "FLEET", RowOf(1)},
      {Kind::Vkd1200, "2222222H", "PTT ID MODE SLAVING", RowOf(8)},
      {Kind::Vkd1200, "8H", "EMERGENCY MODE", RowOf(11)},
      {Kind::Vkd1200, "NH", "STATUS", RowOf(1)},
      {Kind::Vkd1200, "N8H", "STS/MSG MODE", RowOf(5)},
      {Kind::Vkd1200, "NN2222H", "NUMBER OF UNIT NAMES", RowOf(5)},
      {Kind::Vkd1200, "NN8H", "LIGHTS DURATION", RowOf(14)},
      // One unit name opens the memory list: its one section, entry 1 on row 7.
      {Kind::Vkd1200, "NN22226NH", "UNIT ID #", 7},
      {Kind::SmartStatus, "222H", "SYSTEM DELAY", RowOf(4)},
      {Kind::SmartStatus, "NH", "STATUS", RowOf(1)},
      {Kind::SmartStatus, "NNH", "UNIT PAGE DECODER", RowOf(1)},
      {Kind::SmartStatus, "NN8H", "LIGHTS DURATION", RowOf(9)},
  };
  for (const Case& c : cases) {
    UseKind(c.kind);
    // The first of the added N keys closes the help panel and the others leave the screens.
    TestHost& t = RunKind(c.keys + "NNNN");
    const host::TextScreen& panel = t.terminal.Snapshots().at(c.keys.size());
    // The leading blanks are part of the comparison, so it also fixes the column where the text
    // starts.
    constexpr std::string_view kReturn = "            Press N to return to VKD1200 PROGRAMMING";
    EXPECT_EQ(panel.TextAt(1, 1, static_cast<int>(kReturn.size())), kReturn) << c.keys;
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(c.first_line.size())), c.first_line) << c.keys;
    EXPECT_EQ(panel.TextAt(30, 24, 21), "N - Go to next screen");
    // One snapshot later the panel is closed, and the cursor must be back on the item that help
    // was asked for.
    EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(c.keys.size() + 1), 15, c.row_after))
        << c.keys;
  }
  // Smart status's own status help differs from VKD1200's.
  UseKind(Kind::SmartStatus);
  // N goes to the status screen and H opens its help, so snapshot 2 is the panel.
  TestHost& smart = RunKind("NHNNNN");
  EXPECT_TRUE(smart.terminal.Snapshots().at(2).RowText(6).find("SMART STATUS") !=
              std::string::npos);
}

// With the band index at 0 the cursor must still move: the first 8 wraps from item 1 to item 11
// and the second goes up to item 10.
TEST_F(Signalling1200Test, MovesNeedNoBand) {
  plug.BandIndex = 0;
  TestHost& t = RunKind("88NNN");
  EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(2), 15, RowOf(10)));
}

}  // namespace
