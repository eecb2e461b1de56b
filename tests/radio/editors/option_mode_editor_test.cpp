// The option mode editor: option modes numbered from 1 on the screen but
// written into the records after the user modes, the items it shares with
// the user mode editor writing the option mode's record, N and M, the jump
// and copy prompts with their ranges and the code list cleaned after a
// copy, and its help file.

#include "radio/editors/option_mode_editor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files/help_viewer.hpp"
#include "radio/model/mode_table.hpp"
#include "tests/support/editor_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kValueColumn = 45;
constexpr int kRecordWidth = 24;
using Record = std::array<uint8_t, kRecordWidth>;

int RowOf(int item) {
  return item + 9;
}

// Key set 5 with Num Lock: 8 Up, 2 Down, 6 Increment, 4 Decrement.
const std::string kDown = "2";
const std::string kUp = "8";
const std::string kIncrement = "6";
const std::string kDecrement = "4";

std::string Downs(int n) {
  return std::string(static_cast<size_t>(n), '2');
}

bool Highlighted(const host::TextScreen& s, int item) {
  const host::Cell& cell = s.At(10, RowOf(item));
  return cell.Foreground() == kBlack && cell.Background() == kLightGrey;
}

// The option mode number in the frame line.
std::string NumberOf(const host::TextScreen& s) {
  return Trim(s.TextAt(44, 1, 3));
}

// PL pairs of the code tables, receive and transmit words.
constexpr CodeListEntry kPl1Z{{0x97, 0xEB}, {0x86, 0xEB}};
constexpr CodeListEntry kPl2A{{0x9B, 0x75}, {0x87, 0xF1}};
constexpr CodeListEntry kPlXZ{{0x90, 0x06}, {0x84, 0xA2}};

constexpr FrequencyField kTx465{0x29, 0x58, 0xB9};  // 465.0125 MHz, band 8
constexpr FrequencyField kRx460{0x72, 0x49, 0x9D};  // 460.0125 MHz

// A 2K code plug with 30 user modes and 2 option modes (records 31, 32).
class OptionModeTest : public EditorFixture {
 protected:
  OptionModeTest() { SetCounts(30, 32); }

  // A fresh blank code plug of the size, in band 8, with the counts.
  void Reset(uint8_t size_class, int users, int total) {
    BlankCodePlug(plug, size_class);
    SetModeLimits(plug, size_class);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
    SetCounts(users, total);
  }
  void SetCounts(int users, int total) {
    plug.Byte(map::UserModeCount) = static_cast<uint8_t>(users);
    plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(total);
  }
  // Runs the editor over keys, which must end with the Q that leaves it.
  void Run(const std::string& keys) {
    ASSERT_TRUE(RunOn(t, keys, OptionModeEditor)) << "the keys did not end with Q: " << keys;
  }
  const std::vector<host::TextScreen>& Shots() const { return t.terminal.Snapshots(); }
  // The screen as it stood when the editor asked for its last key (the Q).
  const host::TextScreen& Last() const { return Shots().back(); }
  std::string Value(const host::TextScreen& s, int item, int length) const {
    return s.TextAt(kValueColumn, RowOf(item), length);
  }
  // How often a prompt with its field at (column, row) came back with
  // "Invalid Mode Entry." (the field still empty).
  int Refusals(int column, int row) const {
    int n = 0;
    for (const host::TextScreen& s : Shots()) {
      n += Trim(s.RowText(25)) == "Invalid Mode Entry." && s.TextAt(column, row, 2) == "  ";
    }
    return n;
  }

  Record RecordOf(int mode) const {
    Record bytes{};
    for (int i = 0; i < kRecordWidth; ++i)
      bytes[static_cast<size_t>(i)] = ReadModeByte(plug, mode, i);
    return bytes;
  }
  std::vector<Record> AllRecords() const {
    std::vector<Record> records;
    for (int mode = 1; mode <= plug.MaxModes; ++mode) records.push_back(RecordOf(mode));
    return records;
  }
  void SetCodeEntry(int n, CodeListEntry entry) {
    WriteCodeListEntry(plug, n, entry);
    if (plug.Byte(map::CodeListCount) < n - 16) plug.Byte(map::CodeListCount) = uint8_t(n - 16);
  }
  void PointAt(int mode, int entry) {
    WriteModeByte(plug, mode, map::ModeCodeRef, static_cast<uint8_t>(entry));
  }
};

TEST_F(OptionModeTest, FrameLegendAndItems) {
  Run("Q");
  const host::TextScreen& s = Last();
  EXPECT_EQ(s.TextAt(1, 1, 25), "RANGE : UHF 450-470      ");
  EXPECT_EQ(s.TextAt(30, 1, 15), "OPTION MODE : 1");
  EXPECT_EQ(s.TextAt(65, 1, 10), "H for help");
  for (int column : {1, 30, 65}) EXPECT_EQ(s.At(column, 1).Foreground(), kWhite);
  const std::string legend[] = {
      "              Press  N, M   to move to next data mode",
      "                     J      to jump to another data mode",
      "                     C      to copy this data mode",
      "                     Q      to end edit",
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.TextAt(1, 3 + i, static_cast<int>(legend[i].size())), legend[i]);
    EXPECT_EQ(s.At(22, 3 + i).Foreground(), kLightGrey);
  }
  const std::string labels[] = {
      " TRANSMIT FREQUENCY...............", " RECEIVE FREQUENCY................",
      " TIME OUT TIMER...................", " TRANSMIT SQUELCH TYPE............",
      " RECEIVE SQUELCH TYPE.............", " REVERSE BURST....................",
      " EXTENDER.........................", " UNMUTE / MUTE TYPE...............",
  };
  for (int item = 1; item <= 8; ++item) {
    EXPECT_EQ(s.TextAt(10, RowOf(item), 34), labels[item - 1]) << item;
  }
  EXPECT_EQ(Trim(s.RowText(RowOf(9))), "") << "eight items only";
  EXPECT_TRUE(Highlighted(s, 1));
}

TEST_F(OptionModeTest, DrawsTheRecordAfterTheUserModes) {
  // Record 32 is option mode 2: transmit 465.0125, receive 460.0125, timer
  // 3 minutes, PL 1Z / PL 2A, reverse burst on, unmute AND/OR.
  WriteModeFrequency(plug, 32, map::ModeTxFrequency, kTx465);
  WriteModeFrequency(plug, 32, map::ModeRxFrequency, kRx460);
  WriteModeByte(plug, 32, map::ModeTimerByte, 36);
  WriteModeByte(plug, 32, map::ModeFeatureByte, 0x07);
  SetCodeEntry(17, {kPl2A.receive, kPl1Z.transmit});
  PointAt(32, 17);
  Run("MQ");
  const std::string values[] = {"465.0125  ", "460.0125  ", "  3.00 minutes ",   " PL 1Z    ",
                                " PL 2A    ", " ON  ",      " N/A             ", " AND/OR  "};
  for (int item = 1; item <= 8; ++item) {
    const std::string& want = values[item - 1];
    EXPECT_EQ(Value(Last(), item, static_cast<int>(want.size())), want) << "item " << item;
  }
  EXPECT_EQ(NumberOf(Last()), "2");
  EXPECT_EQ(Value(Shots().front(), 1, 10), " BLANK    ") << "option mode 1 has none";
}

// The option mode shown and the record a timer step writes, from the keys
// that reach it.
struct NumberingCase {
  const char* name;
  uint8_t size_class;
  int users;
  int total;
  std::string keys;  // before the step
  int shown;
  int record;
};

const NumberingCase kNumberingCases[] = {
    {"FirstIsTheRecordAfterTheUsers", kSize2K, 30, 32, "", 1, 31},
    {"MGoesToTheNext", kSize2K, 30, 32, "M", 2, 32},
    {"NGoesToTheNext", kSize2K, 30, 32, "N", 2, 32},
    {"MOnTheLastWrapsToTheFirst", kSize2K, 30, 32, "MM", 1, 31},
    {"NOnTheLastWrapsToTheFirst", kSize2K, 30, 32, "MN", 1, 31},
    {"OneOptionModeStays", kSize2K, 31, 32, "NM", 1, 32},
    {"JumpToTheLast", kSize2K, 20, 32, "J12\r", 12, 32},
    {"EightKFirst", kSize8K, 1, 64, "", 1, 2},
    {"EightKJumpToTheLast", kSize8K, 1, 64, "J63\r", 63, 64},
    {"EightKLastWraps", kSize8K, 1, 64, "J63\rM", 1, 2},
    // A stored total past the table's 32 records: option modes end there.
    {"TotalPastTheTable", kSize2K, 30, 40, "MM", 1, 31},
};

class NumberingTest : public OptionModeTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(NumberingTest, TheShownNumberEditsItsRecord) {
  const NumberingCase& c = GetParam();
  Reset(c.size_class, c.users, c.total);
  std::vector<Record> expected = AllRecords();
  expected[static_cast<size_t>(c.record - 1)][map::ModeTimerByte] = 1;
  Run(c.keys + Downs(2) + kIncrement + "Q");
  EXPECT_EQ(NumberOf(Last()), std::to_string(c.shown));
  EXPECT_EQ(Value(Last(), 3, 15), "  0.08 minutes ");
  EXPECT_EQ(AllRecords(), expected) << "only record " << c.record << " changes";
}

INSTANTIATE_TEST_SUITE_P(Records, NumberingTest, ::testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionModeTest, NoOptionModesLeavesAtOnce) {
  for (const auto& [users, total] : {std::pair{32, 32}, {30, 20}, {0, 0}}) {
    SetCounts(users, total);
    TestHost host;
    EXPECT_TRUE(RunOn(host, "", OptionModeEditor)) << users << " " << total;
    EXPECT_TRUE(host.terminal.Snapshots().empty());
  }
}

// Each item step on option mode 1: the text shown and the byte of record 31
// it leaves; the user modes and option mode 2 keep theirs.
struct ItemStep {
  const char* name;
  int band;
  int field;
  uint8_t before;
  int item;
  std::string keys;
  std::string shown;
  uint8_t after;
  std::string message = {};
};

constexpr int kTimer = map::ModeTimerByte;
constexpr int kFeature = map::ModeFeatureByte;

const ItemStep kItemSteps[] = {
    {"TimerDownFromOff", 8, kTimer, 0x00, 3, kDecrement, " 10.58 minutes ", 0x7F},
    {"TimerUpFromTop", 8, kTimer, 0x7F, 3, kIncrement, " OFF           ", 0x00},
    {"TimerKeepsBitSeven", 8, kTimer, 0x8B, 3, kIncrement, "  1.00 minutes ", 0x8C},
    {"ReverseBurstOff", 8, kFeature, 0x04, 6, kIncrement, " OFF ", 0x00},
    {"ReverseBurstOn", 8, kFeature, 0x00, 6, kDecrement, " ON  ", 0x04},
    {"ExtenderOffToOn", 1, kFeature, 0x00, 7, kIncrement, " ON              ", 0x10},
    {"ExtenderOnToSelect", 1, kFeature, 0x10, 7, kIncrement, " OPERATOR SELECT ", 0x18},
    {"ExtenderSelectToOff", 1, kFeature, 0x18, 7, kIncrement, " OFF             ", 0x00},
    {"ExtenderOneToOff", 1, kFeature, 0x08, 7, kIncrement, " OFF             ", 0x00},
    {"ExtenderDownFromOff", 1, kFeature, 0x00, 7, kDecrement, " OPERATOR SELECT ", 0x18},
    {"ExtenderDownFromOne", 1, kFeature, 0x08, 7, kDecrement, " ON              ", 0x10},
    {"ExtenderOtherBand", 2, kFeature, 0xDF, 7, kIncrement, " N/A             ", 0xC7,
     "Low band radios only."},
    {"UnmuteUp", 8, kFeature, 0x04, 8, kIncrement, " AND/STD ", 0x06},
    {"UnmuteUpWraps", 8, kFeature, 0x07, 8, kIncrement, " STD/STD ", 0x04},
    {"UnmuteDownFromOne", 8, kFeature, 0x05, 8, kDecrement, " AND/STD ", 0x06},
};

class ItemStepTest : public OptionModeTest, public ::testing::WithParamInterface<ItemStep> {};

TEST_P(ItemStepTest, WritesTheOptionModesRecord) {
  const ItemStep& c = GetParam();
  plug.BandIndex = static_cast<uint16_t>(c.band);
  WriteModeByte(plug, 31, c.field, c.before);
  std::vector<Record> expected = AllRecords();
  expected[30][static_cast<size_t>(c.field)] = c.after;
  Run(Downs(c.item - 1) + c.keys + "Q");
  EXPECT_EQ(Value(Last(), c.item, static_cast<int>(c.shown.size())), c.shown);
  EXPECT_TRUE(Highlighted(Last(), c.item));
  EXPECT_EQ(AllRecords(), expected);
  EXPECT_EQ(Trim(Last().RowText(25)), c.message);
}

INSTANTIATE_TEST_SUITE_P(Steps, ItemStepTest, ::testing::ValuesIn(kItemSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionModeTest, FrequenciesGoIntoTheOptionModesRecord) {
  WriteModeFrequency(plug, 32, map::ModeAltTxFrequency, kTx465);
  Run("M" + kIncrement + "465.0125\r" + kDown + kIncrement + "460.0125\r" + "Q");
  EXPECT_EQ(ReadModeFrequency(plug, 32, map::ModeTxFrequency), kTx465);
  EXPECT_EQ(ReadModeFrequency(plug, 32, map::ModeRxFrequency), kRx460);
  for (int mode : {1, 30, 31}) {
    EXPECT_EQ(ReadModeFrequency(plug, mode, map::ModeTxFrequency), FrequencyField{}) << mode;
    EXPECT_EQ(ReadModeFrequency(plug, mode, map::ModeRxFrequency), FrequencyField{}) << mode;
  }
  EXPECT_EQ(Value(Last(), 1, 10), "465.0125  ");
  EXPECT_EQ(Value(Last(), 2, 10), "460.0125  ");
  EXPECT_TRUE(Highlighted(Last(), 2));
  // Blanking the transmit frequency leaves the field the screen does not show.
  TestHost again;
  ASSERT_TRUE(RunOn(again, "M" + kIncrement + "\rQ", OptionModeEditor));
  EXPECT_EQ(ReadModeFrequency(plug, 32, map::ModeTxFrequency), FrequencyField{});
  EXPECT_EQ(ReadModeFrequency(plug, 32, map::ModeAltTxFrequency), kTx465);
}

TEST_F(OptionModeTest, ACodeChangeGivesTheOptionModeItsOwnEntry) {
  // User mode 5 and option mode 1 share entry 17.
  SetCodeEntry(17, kPl1Z);
  PointAt(5, 17);
  PointAt(31, 17);
  // Item 4, transmit: PL to DPL, code 023.
  Run(Downs(3) + kIncrement + kIncrement + "\r" + "023\r" + "Q");
  EXPECT_EQ(ReadModeByte(plug, 5, map::ModeCodeRef), 17);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPl1Z);
  EXPECT_EQ(ReadModeByte(plug, 31, map::ModeCodeRef), 18);
  EXPECT_EQ(ReadCodeListEntry(plug, 18), (CodeListEntry{kPl1Z.receive, {0xF8, 0x64}}));
  EXPECT_EQ(Value(Last(), 4, 10), " DPL 023  ");
  EXPECT_EQ(Value(Last(), 5, 10), " PL 1Z    ");
}

TEST_F(OptionModeTest, ReceiveCodeOfACsqOptionMode) {
  // Item 5: CSQ to PL XZ; the transmit word stays CSQ.
  Run("M" + Downs(4) + kIncrement + kIncrement + "\r" + "XZ\r" + "Q");
  EXPECT_EQ(ReadModeByte(plug, 32, map::ModeCodeRef), 17);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), (CodeListEntry{kPlXZ.receive, {0x00, 0x00}}));
  EXPECT_EQ(ReadModeByte(plug, 31, map::ModeCodeRef), 0);
  EXPECT_EQ(Value(Last(), 4, 10), " CSQ      ");
}

// Jumping.

TEST_F(OptionModeTest, JumpTakesOnlyOptionModeNumbers) {
  // Two option modes: 0, 3 and the record number 32 are refused.
  Run("J"
      "0\r"
      "3\r"
      "32\r"
      "2\r"
      "Q");
  EXPECT_EQ(NumberOf(Last()), "2");
  EXPECT_EQ(Refusals(50, 10), 3);
  const host::TextScreen& prompt = Shots().at(1);
  EXPECT_EQ(prompt.TextAt(1, 10, 49), "  Enter option mode number you wish to jump to ..");
  EXPECT_EQ(prompt.At(10, 10).Foreground(), kWhite);
  EXPECT_EQ(prompt.TextAt(30, 1, 15), "OPTION MODE : 1");
  EXPECT_EQ(Trim(prompt.RowText(25)), "");
  // The field stands over the prompt's last two dots.
  EXPECT_EQ(Shots().at(2).TextAt(48, 10, 4), "..0 ");
  EXPECT_TRUE(Highlighted(Last(), 1)) << "a jump starts on item 1";
}

// Copying.

TEST_F(OptionModeTest, CopyToOneOptionMode) {
  WriteModeFrequency(plug, 31, map::ModeTxFrequency, kTx465);
  WriteModeByte(plug, 31, kTimer, 0x0C);
  std::vector<Record> expected = AllRecords();
  expected[31] = expected[30];
  Run("C2\rYQ");
  EXPECT_EQ(AllRecords(), expected);
  EXPECT_EQ(NumberOf(Last()), "1") << "back on the same option mode";
  const host::TextScreen& prompt = Shots().at(1);
  EXPECT_EQ(prompt.TextAt(5, 10, 70),
            "Enter option mode you want to copy the current option mode information");
  EXPECT_EQ(prompt.TextAt(9, 11, 62),
            "into or  L  to copy current option mode to ALL option modes...");
  EXPECT_EQ(prompt.At(9, 11).Foreground(), kWhite);
  const host::TextScreen& question = Shots().at(3);
  EXPECT_EQ(question.TextAt(30, 14, 20), "Are you sure?  (Y/N)");
  EXPECT_EQ(question.TextAt(71, 11, 1), "2");
}

TEST_F(OptionModeTest, ZeroAndLBothCopyToEveryOptionMode) {
  for (const std::string answer : {"0", "L"}) {
    Reset(kSize2K, 28, 32);
    WriteModeFrequency(plug, 30, map::ModeRxFrequency, kRx460);
    WriteModeByte(plug, 30, kFeature, 0x13);
    std::vector<Record> expected = AllRecords();
    for (int mode = 29; mode <= 32; ++mode) expected[static_cast<size_t>(mode - 1)] = expected[29];
    TestHost host;
    ASSERT_TRUE(RunOn(host, "J2\rC" + answer + "\rYQ", OptionModeEditor)) << answer;
    EXPECT_EQ(AllRecords(), expected) << answer << ": every option mode, no user mode";
  }
}

TEST_F(OptionModeTest, CopyRefusesEntriesOutsideTheOptionModes) {
  WriteModeByte(plug, 31, kTimer, 0x0C);
  Run("C"
      "3\r"
      "31\r"
      "LL\r"
      "2\r"
      "Y"
      "Q");
  EXPECT_EQ(Refusals(71, 11), 3);
  EXPECT_EQ(ReadModeByte(plug, 32, kTimer), 0x0C);
  EXPECT_EQ(ReadModeByte(plug, 3, kTimer), 0x00);
  EXPECT_EQ(ReadModeByte(plug, 30, kTimer), 0x00);
}

TEST_F(OptionModeTest, CopyAnsweredNoChangesNothing) {
  WriteModeByte(plug, 31, kTimer, 0x0C);
  const CodePlug before = plug;
  Run("C0\rNQ");
  EXPECT_EQ(plug.image, before.image);
}

// Option mode 2 alone uses entry 18, user mode 1 entry 17, option mode 1
// entry 19: copying option mode 1 over option mode 2 drops entry 18, and
// 19 moves down to 18.
TEST_F(OptionModeTest, CopyDropsTheEntriesNoModeUsesAnyMore) {
  SetCodeEntry(17, kPl1Z);
  SetCodeEntry(18, kPl2A);
  SetCodeEntry(19, kPlXZ);
  PointAt(1, 17);
  PointAt(31, 19);
  PointAt(32, 18);
  Run("C2\rYQ");
  EXPECT_EQ(plug.Byte(map::CodeListCount), 2);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPl1Z);
  EXPECT_EQ(ReadCodeListEntry(plug, 18), kPlXZ);
  EXPECT_EQ(ReadCodeListEntry(plug, 19), CodeListEntry{});
  EXPECT_EQ(ReadModeByte(plug, 1, map::ModeCodeRef), 17);
  EXPECT_EQ(ReadModeByte(plug, 31, map::ModeCodeRef), 18);
  EXPECT_EQ(ReadModeByte(plug, 32, map::ModeCodeRef), 18);
  EXPECT_EQ(Value(Last(), 5, 10), " PL XZ    ") << "the screen reads the renumbered entry";
}

TEST_F(OptionModeTest, CopyToAllKeepsTheUserModesEntries) {
  SetCodeEntry(17, kPl1Z);
  SetCodeEntry(18, kPl2A);
  PointAt(2, 18);
  PointAt(32, 17);
  // Option mode 1 (CSQ) over both: entry 17 goes, user mode 2's moves down.
  Run("CL\rYQ");
  EXPECT_EQ(plug.Byte(map::CodeListCount), 1);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPl2A);
  EXPECT_EQ(ReadModeByte(plug, 2, map::ModeCodeRef), 17);
  EXPECT_EQ(ReadModeByte(plug, 32, map::ModeCodeRef), 0);
}

TEST_F(OptionModeTest, CopyLeavesTheAdvancedEncryptionBoard) {
  // The board's per-mode area holds user modes only.
  options.AdvancedEncryption.value = true;
  plug.EncryptionBoardImage[11] = 0x18;
  for (int mode = 1; mode <= 32; ++mode) {
    WriteAdvancedModeValue(plug, mode, {static_cast<uint8_t>(mode), 0x03});
  }
  const auto board = plug.EncryptionBoardImage;
  Run("CL\rYQ");
  EXPECT_EQ(plug.EncryptionBoardImage, board);
}

// Help.

class OptionModeHelpTest : public OptionModeTest {
 protected:
  void SetUp() override {
    if (!UseShippedTexts(t, files)) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  }
  std::vector<std::string> Section(int section) {
    std::vector<uint8_t> bytes;
    if (!files.ReadInDirectory(t.host.text_folders[0], "KVOMODE.HLP", 1 << 20, bytes).Ok()) {
      return {};
    }
    return HelpSectionLines(std::string(bytes.begin(), bytes.end()), section);
  }
  host::DosFiles files;
};

TEST_F(OptionModeHelpTest, HShowsTheSectionOfTheCurrentItem) {
  for (const auto& [keys, item] : {std::pair{std::string(), 1}, {Downs(3), 4}, {kUp, 8}}) {
    TestHost host;
    UseShippedTexts(host, files);
    ASSERT_TRUE(RunOn(host, "M" + keys + "H" + "X" + "N" + "Q", OptionModeEditor)) << item;
    const std::vector<host::TextScreen>& shots = host.terminal.Snapshots();
    const host::TextScreen& panel = shots.at(shots.size() - 3);
    EXPECT_EQ(panel.TextAt(1, 1, 64),
              "                  Press  N  to return to OPTION MODE PROGRAMMING");
    EXPECT_EQ(panel.At(30, 1).Foreground(), kWhite);
    EXPECT_EQ(panel.TextAt(1, 20, 73),
              "     \x1A - Increment selected value            \x1B - Decrement selected value");
    EXPECT_EQ(panel.TextAt(1, 24, 49), "                              N - Go to next menu");
    const std::vector<std::string> lines = Section(item);
    ASSERT_FALSE(lines.empty()) << "section " << item;
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(lines[0].size())), lines[0]) << item;
    EXPECT_EQ(host.terminal.BeepCount(), 1u) << "X beeps on the panel";
    const host::TextScreen& back = shots.back();
    EXPECT_TRUE(Highlighted(back, item)) << item;
    EXPECT_EQ(NumberOf(back), "2") << "the same option mode";
  }
}

// A section per item, each between the return line and the key legend
// (rows 4 to 19), no line wider than the screen.
TEST_F(OptionModeHelpTest, ShippedFileHasASectionPerItemThatFits) {
  for (int section = 1; section <= 8; ++section) {
    const std::vector<std::string> lines = Section(section);
    EXPECT_FALSE(lines.empty()) << "section " << section;
    EXPECT_LE(lines.size(), 16u) << "section " << section;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_TRUE(Section(9).empty()) << "more sections than items";
}

}  // namespace
