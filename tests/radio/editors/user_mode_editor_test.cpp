// The user mode editor around its items: the frame, the keys that move
// between modes and screens, the jump and copy prompts (with the code list
// cleaned after a copy), the option page, the advanced encryption page and
// the help panels with their files.

#include "radio/editors/user_mode_editor.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/files/help_viewer.hpp"
#include "host/dos_files.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/model/slaved_bits.hpp"
#include "tests/radio/editors/user_mode_fixture.hpp"

namespace {

using namespace user_mode_test;

// Scripted keys are typed into a test terminal, UserModeEditor runs over them, and the tests then
// compare the screens it showed and the code plug it left behind. The terminal keeps a snapshot
// for each key the editor asks for, so snapshot k is the screen that key k was typed at, counting
// from 0. ScreenOf and ModeOf reduce a snapshot to a screen kind and a mode number, and Route
// strings these pairs into the path a key script took. The copy and option page tests set bytes in
// the plug first and read them back after the run. A script has to end with the Q that leaves the
// editor, because the run is reported as failed otherwise.
enum class Shown {
  ModeSettings,
  ScanSettings,
  OptionSettings,
  Warning,
  JumpPrompt,
  CopyPrompt,
  Other
};

// Tells the screens apart by a text on one fixed row, and the first match wins. The option page is
// recognised by row 11, its first value row, because the heading on row 10 changes with the
// installed encryption. The settings screens are tested before the warning, so a warning left
// standing on row 3 above one of them would not show up in the result.
Shown ScreenOf(const host::TextScreen& s) {
  if (s.RowText(10).find("TRANSMIT FREQUENCY") != std::string::npos) return Shown::ModeSettings;
  if (s.RowText(10).find("SCAN ENABLE") != std::string::npos) return Shown::ScanSettings;
  if (s.RowText(11).find("MODE SLAVED DUAL CODE") != std::string::npos) {
    return Shown::OptionSettings;
  }
  if (s.RowText(3).find("WARNING") != std::string::npos) return Shown::Warning;
  if (s.RowText(10).find("jump to") != std::string::npos) return Shown::JumpPrompt;
  if (s.RowText(10).find("copy the current") != std::string::npos) return Shown::CopyPrompt;
  return Shown::Other;
}

// The mode number in the frame line.
std::string ModeOf(const host::TextScreen& s) {
  // "USER MODE : " starts at column 35 and is 12 characters long, so the number starts at column
  // 47. Trimming three cells gives "1" as well as "12".
  return Trim(s.TextAt(47, 1, 3));
}

// One step of a route. The defaulted comparison lets a test compare a whole route with a single
// EXPECT_EQ.
struct Seen {
  Shown screen;
  std::string mode;
  bool operator==(const Seen&) const = default;
};

// gtest finds this operator through the namespace of Seen and uses it to print a route that does
// not match. Without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "screen " << static_cast<int>(s.screen) << " mode " << s.mode;
}

class RoutingTest : public UserModeEditorTest {
 protected:
  // Screen and mode at every key the editor asked for.
  std::vector<Seen> Route() const {
    std::vector<Seen> seen;
    for (const host::TextScreen& s : t.terminal.Snapshots())
      seen.push_back({ScreenOf(s), ModeOf(s)});
    return seen;
  }
};

// The short names are numbered in the order in which N goes through the screens.
constexpr Shown k1 = Shown::ModeSettings;
constexpr Shown k2 = Shown::ScanSettings;
constexpr Shown k3 = Shown::OptionSettings;
constexpr Shown k4 = Shown::Warning;

TEST_F(UserModeEditorTest, FrameAndLegend) {
  // Makes 12 the last mode, so the jump below reaches the upper limit and also puts a two-digit
  // number in the frame.
  plug.Byte(map::UserModeCount) = 12;
  Run("J12\rQ");
  const host::TextScreen& s = Last();
  // The width takes in the six blanks after the band name, so leftover text behind it would fail
  // too.
  EXPECT_EQ(s.TextAt(1, 1, 25), "RANGE : UHF 450-470      ");
  EXPECT_EQ(s.TextAt(35, 1, 14), "USER MODE : 12");
  EXPECT_EQ(s.TextAt(65, 1, 10), "H for help");
  for (int column : {1, 35, 65}) EXPECT_EQ(s.At(column, 1).Foreground(), kWhite);
  const std::string legend[] = {
      "          Press  M      to move to next user mode",
      "                 J      to jump to another user mode",
      "                 C      to copy this user mode",
      "                 N      to display other user mode information menus",
      "                 Q      to end user mode information edit",
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.TextAt(1, 3 + i, static_cast<int>(legend[i].size())), legend[i]);
    // Column 18 is where the key letter stands in all five legend lines: after "Press" and two
    // blanks in the first, after 17 blanks in the others.
    EXPECT_EQ(s.At(18, 3 + i).Foreground(), kLightGrey);
  }
  // Rows 2 and 8 frame the five legend lines on rows 3 to 7 and have to stay blank.
  EXPECT_EQ(Trim(s.RowText(2)), "");
  EXPECT_EQ(Trim(s.RowText(8)), "");
}

TEST_F(UserModeEditorTest, NoBandShowsTheEmptyBandName) {
  plug.BandIndex = 0;
  Run("Q");
  EXPECT_EQ(Last().TextAt(1, 1, 25), "RANGE : ***********      ");
}

TEST_F(RoutingTest, NCyclesTheScreensAndScreenFourLeavesAtOnceWithoutAdvancedEncryption) {
  // Five keys give five snapshots. The third N goes from the option page straight to screen one of
  // the same mode; had screen four waited for a key, it would have added a snapshot of its own.
  Run("NNNNQ");
  EXPECT_EQ(Route(), (std::vector<Seen>{{k1, "1"}, {k2, "1"}, {k3, "1"}, {k1, "1"}, {k2, "1"}}));
  // Searches row 3 directly, because ScreenOf would name a settings screen before it looked for
  // the warning.
  for (const host::TextScreen& s : t.terminal.Snapshots()) {
    EXPECT_EQ(s.RowText(3).find("WARNING"), std::string::npos);
  }
}

TEST_F(RoutingTest, WithAdvancedEncryptionScreenFourShowsTheWarningPage) {
  options.AdvancedEncryption.value = true;
  // Down and M show the page again, N goes on and commences nothing.
  Run("NNN2MNQ");
  EXPECT_EQ(Route(),
            (std::vector<Seen>{
                {k1, "1"}, {k2, "1"}, {k3, "1"}, {k4, "1"}, {k4, "1"}, {k4, "1"}, {k1, "1"}}));
  EXPECT_EQ(t.terminal.BeepCount(), 0u);
  // The flag is the fixture's own variable, handed to the editor through the context. ENTER is the
  // key that commences advanced editing, and the script does not press it.
  EXPECT_FALSE(mode_edit_started);
  // Three N keys lead here, so snapshot 3 is the first showing of the page, before Down and M are
  // pressed on it.
  const host::TextScreen& page = Snapshot(3);
  const std::pair<int, std::string> lines[] = {
      {3, "                               WARNING"},
      {5, "Advanced Voxshroud  (AXV)  SYSTEM  settings  must  be  complete  and  correct"},
      {7, "BEFORE you edit Advanced Voxshroud MODE settings.  Once you commence AXV Mode"},
      {9, "editing, you CANNOT EDIT AXV System settings; however, you can still VIEW the"},
      {11, "AXV  System  settings.   You  must  INPUT  a new data file to EDIT AXV System"},
      {13, "settings AFTER COMMENCING AXV Mode editing."},
  };
  for (const auto& [row, text] : lines) {
    EXPECT_EQ(page.TextAt(1, row, static_cast<int>(text.size())), text) << "row " << row;
  }
  EXPECT_EQ(page.TextAt(5, 17, 66),
            "Press Q to QUIT all mode editing and to return to the System Menu.");
  EXPECT_EQ(page.TextAt(5, 19, 68),
            "Press N to CONTINUE editing Mode-Wide information for other options.");
  EXPECT_EQ(page.TextAt(5, 21, 56), "Press ENTER to COMMENCE Advanced Voxshroud Mode editing.");
  EXPECT_EQ(page.TextAt(1, 1, 22), "RANGE : UHF 450-470   ");
  EXPECT_EQ(page.TextAt(35, 1, 13), "USER MODE : 1");
  // The hint stands at columns 65 to 74 on the settings screens. The wider range also catches a
  // hint left over from the screen before.
  EXPECT_EQ(page.TextAt(64, 1, 13), std::string(13, ' ')) << "no help hint on the page";
}

TEST_F(RoutingTest, QOnTheWarningPageLeavesTheEditor) {
  options.AdvancedEncryption.value = true;
  Run("NNNQ");
  EXPECT_EQ(Route(), (std::vector<Seen>{{k1, "1"}, {k2, "1"}, {k3, "1"}, {k4, "1"}}));
}

TEST_F(RoutingTest, MGoesToScreenOneOfTheNextModeAndWrapsAfterTheLast) {
  plug.Byte(map::UserModeCount) = 3;
  // M is pressed on screens two, three and one in turn and lands on screen one of the next mode
  // each time. From mode 3, the last here, it goes to mode 1.
  Run("NMNNMMQ");
  EXPECT_EQ(Route(),
            (std::vector<Seen>{
                {k1, "1"}, {k2, "1"}, {k1, "2"}, {k2, "2"}, {k3, "2"}, {k1, "3"}, {k1, "1"}}));
}

TEST_F(RoutingTest, QLeavesFromEveryScreen) {
  for (const std::string keys : {"Q", "NQ", "NNQ"}) {
    // Each script gets its own host so that keys and snapshots do not carry over. The fixture's
    // context is bound to the fixture's host, so a new context is needed as well.
    TestHost host;
    OptionContext ctx{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(keys);
    EXPECT_TRUE(host.RunScript([&] { UserModeEditor(ctx); })) << keys;
  }
}

TEST_F(RoutingTest, JumpRefusesEveryEntryOutsideTheModes) {
  // 2K: 32 user modes. Empty entries are not taken by the field at all.
  Run("N"
      "J"
      "0\r"
      "33\r"
      "1.\r"
      ".5\r"
      "\r"
      "12\r"
      "Q");
  const std::vector<Seen> route = Route();
  // The checks below read the first and last entries and snapshot 2, so a shorter route has to
  // stop the test here.
  ASSERT_GE(route.size(), 3u);
  EXPECT_EQ(route.front(), (Seen{k1, "1"}));
  EXPECT_EQ(route.back(), (Seen{k1, "12"}));
  // The prompt comes back after each refused entry, with the message.
  const host::TextScreen& first = Snapshot(2);
  EXPECT_EQ(ScreenOf(first), Shown::JumpPrompt);
  EXPECT_EQ(first.TextAt(1, 10, 45), "    Enter mode number you wish to jump to ...");
  EXPECT_EQ(first.At(10, 10).Foreground(), kWhite);
  EXPECT_EQ(Trim(first.RowText(25)), "");
  int refusals = 0;
  for (const host::TextScreen& s : t.terminal.Snapshots()) {
    if (ScreenOf(s) == Shown::JumpPrompt && Trim(s.RowText(25)) == "Invalid Mode Entry.") {
      ++refusals;
    }
  }
  // Four entries are refused: 0, 33, "1." and ".5". The count is a lower bound because a message
  // that stays up while the next entry is typed is counted once per key.
  EXPECT_GE(refusals, 4);
  // The field stands over the last two dots.
  EXPECT_EQ(Snapshot(3).TextAt(45, 10, 3), ".0 ");
}

TEST_F(RoutingTest, JumpReachesTheLastModeOfAnEightKPlug) {
  // A plug of its own is prepared with the same steps as the fixture's 2K plug. The fixture's
  // context refers to the 2K plug, so the editor needs a new one for this run.
  CodePlug big;
  BlankCodePlug(big, kSize8K);
  SetModeLimits(big, kSize8K);
  TakeWorkingCopies(big);
  big.BandIndex = 8;
  OptionContext ctx{t.host, big, options, codes, mode_edit_started};
  t.terminal.Type("J64\rMQ");
  ASSERT_TRUE(t.RunScript([&] { UserModeEditor(ctx); }));
  // The prompt appears three times because 6, 4 and Enter are each asked for while it is up. M
  // then wraps from 64 to 1, so 64 really is the last mode.
  EXPECT_EQ(Route(), (std::vector<Seen>{{k1, "1"},
                                        {Shown::JumpPrompt, "1"},
                                        {Shown::JumpPrompt, "1"},
                                        {Shown::JumpPrompt, "1"},
                                        {k1, "64"},
                                        {k1, "1"}}));
}

TEST(ModeEntry, ParseModeNumber) {
  // The lower limit differs between cases, while the upper limit is 32 for all of them in the call
  // below.
  struct Case {
    std::string_view text;
    int lowest;
    std::optional<int> number;
  };
  // {} stands for no number, just like std::nullopt, whereas {"0", 0, 0} expects a number that is
  // present and zero. Zero is accepted or refused purely by the lower limit, and a point or a
  // letter spoils an entry even next to valid digits.
  const Case cases[] = {
      {"1", 1, 1},
      {"32", 1, 32},
      {"07", 1, 7},
      {"33", 1, std::nullopt},
      {"0", 1, {}},
      {"0", 0, 0},
      {"", 1, std::nullopt},
      {"1.", 1, std::nullopt},
      {".5", 1, {}},
      {"L", 1, std::nullopt},
      {"1L", 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseModeNumber(c.text, c.lowest, 32), c.number) << c.text;
  // One L counts, with or without the blank that fills a two-character entry. A second L makes it
  // invalid.
  EXPECT_TRUE(IsAllModesEntry("L"));
  EXPECT_TRUE(IsAllModesEntry("L "));
  EXPECT_FALSE(IsAllModesEntry("LL"));
  EXPECT_FALSE(IsAllModesEntry("1"));
}

// Copying.

TEST_F(RoutingTest, CopyToOneModeReturnsToTheSameScreen) {
  // Marks several places in the record of mode 1, so that comparing all 24 bytes would show a copy
  // that covers just some fields.
  WriteModeFrequency(plug, 1, map::ModeTxFrequency, {0x29, 0x58, 0xB9});
  SetRecordByte(1, map::ModeTimerByte, 0x8C);
  SetRecordByte(1, map::ModeScanList + 3, 0x55);
  const std::array<uint8_t, 24> one = Record(1);
  // Modes 4 and 6 are both untouched, so one record taken before the run serves as the reference
  // for both neighbours of the target.
  const std::array<uint8_t, 24> other = Record(6);
  Run("NC5\rYQ");
  EXPECT_EQ(Record(5), one);
  EXPECT_EQ(Record(1), one);
  EXPECT_EQ(Record(4), other);
  EXPECT_EQ(Record(6), other);
  const std::vector<Seen> route = Route();
  EXPECT_EQ(route.back(), (Seen{k2, "1"}));
  const host::TextScreen& prompt = Snapshot(2);
  EXPECT_EQ(prompt.TextAt(7, 10, 66),
            "Enter user mode you want to copy the current user mode information");
  EXPECT_EQ(prompt.TextAt(11, 11, 58),
            "into or  L  to copy current user mode to ALL user modes...");
  // Snapshot 2 is the empty prompt, 3 has the 5 typed in, and 4 is the question that Enter brings
  // up.
  const host::TextScreen& question = Snapshot(4);
  EXPECT_EQ(question.TextAt(30, 14, 20), "Are you sure?  (Y/N)");
  // The line above the field starts at column 11 and is 58 characters long, which puts the field
  // at column 69.
  EXPECT_EQ(question.TextAt(69, 11, 1), "5") << "the field follows its line";
}

TEST_F(RoutingTest, CopyAnsweredNoChangesNothing) {
  SetRecordByte(1, map::ModeTimerByte, 0x8C);
  // Keeps a full copy of the plug taken after the change to mode 1. The N in the script answers
  // the question, so it must not be taken as the key for the next screen.
  const CodePlug before = plug;
  Run("CL\rNQ");
  EXPECT_EQ(plug.image, before.image);
}

TEST_F(RoutingTest, CopyRefusesEntriesOutsideTheModes) {
  // The limit for a copy is the number of user modes, not the room in the plug: a 2K plug can hold
  // 32 modes, yet 11 has to be refused here.
  plug.Byte(map::UserModeCount) = 10;
  SetRecordByte(1, map::ModeTimerByte, 0x8C);
  Run("C"
      "11\r"
      "0\r"
      "LL\r"
      "10\r"
      "Y"
      "Q");
  int refusals = 0;
  for (const host::TextScreen& s : t.terminal.Snapshots()) {
    if (ScreenOf(s) == Shown::CopyPrompt && Trim(s.RowText(25)) == "Invalid Mode Entry.")
      ++refusals;
  }
  // At least one screen for each of 11, 0 and LL. As with the jump prompt, a message that stays up
  // can be counted more than once.
  EXPECT_GE(refusals, 3);
  EXPECT_EQ(RecordByte(10, map::ModeTimerByte), 0x8C);
  EXPECT_EQ(RecordByte(11, map::ModeTimerByte), 0x00) << "no option or empty record written";
}

// Modes 1 and 5 share entry 19, 2 and 3 share 17, mode 4 has 18 alone: after
// "L" from mode 1 only entry 19 is in use, now as entry 17.
TEST_F(RoutingTest, CopyToAllLeavesOneSharedEntry) {
  SetCodeEntry(17, kPl1Z);
  SetCodeEntry(18, kPl2A);
  SetCodeEntry(19, kPlXZ);
  for (auto [mode, ref] : {std::pair{1, 19}, {2, 17}, {3, 17}, {4, 18}, {5, 19}}) {
    SetRecordByte(mode, map::ModeCodeRef, static_cast<uint8_t>(ref));
  }
  WriteModeFrequency(plug, 1, map::ModeTxFrequency, {0x29, 0x58, 0xB9});
  WriteModeFrequency(plug, 1, map::ModeRxFrequency, {0x72, 0x49, 0x9D});
  SetRecordByte(1, map::ModePriorityOne, 3);
  // Taken after the last change to mode 1, so just the code reference has to be corrected. It was
  // 19 and becomes 17, because entries 17 and 18 lose their users and the remaining entry moves
  // down to the start of the list.
  std::array<uint8_t, 24> expected = Record(1);
  expected[map::ModeCodeRef] = 17;
  Run("CL\rYQ");
  for (int mode = 1; mode <= 32; ++mode) EXPECT_EQ(Record(mode), expected) << "mode " << mode;
  // The count was 3 after entry 19 was set (19 - 16) and falls to 1. The entries behind the
  // remaining one have to be cleared, not merely left out of the count.
  EXPECT_EQ(plug.Byte(map::CodeListCount), 1);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPlXZ);
  for (int n = 18; n <= 48; ++n) EXPECT_EQ(ReadCodeListEntry(plug, n), CodeListEntry{}) << n;
  EXPECT_EQ(Route().back(), (Seen{k1, "1"}));
}

TEST_F(RoutingTest, CopyingACsqModeToAllEmptiesTheCodeList) {
  SetCodeEntry(17, kPl1Z);
  SetCodeEntry(18, kPl2A);
  SetRecordByte(2, map::ModeCodeRef, 17);
  SetRecordByte(3, map::ModeCodeRef, 18);
  // Mode 1 has code reference 0, which points at no list entry. Once all modes hold 0, neither
  // entry 17 nor 18 has a user, and the count goes from 2 to 0.
  Run("CL\rYQ");
  EXPECT_EQ(plug.Byte(map::CodeListCount), 0);
  for (int n = 17; n <= 18; ++n) EXPECT_EQ(ReadCodeListEntry(plug, n), CodeListEntry{}) << n;
  for (int mode = 1; mode <= 32; ++mode) EXPECT_EQ(RecordByte(mode, map::ModeCodeRef), 0);
}

TEST_F(RoutingTest, CopyingToOneModeKeepsTheEntriesOthersStillUse) {
  SetCodeEntry(17, kPl1Z);
  SetCodeEntry(18, kPl2A);
  SetRecordByte(1, map::ModeCodeRef, 17);
  SetRecordByte(2, map::ModeCodeRef, 18);
  SetRecordByte(3, map::ModeCodeRef, 18);
  // Mode 2 onto mode 1: entry 17 loses its only user.
  Run("MC1\rYQ");
  // Mode 1 takes reference 18 from mode 2, entry 17 is dropped, and 18 moves down to 17. Mode 3
  // took no part in the copy but has to be renumbered too, or it would point at an entry that is
  // now empty.
  EXPECT_EQ(RecordByte(1, map::ModeCodeRef), 17);
  EXPECT_EQ(RecordByte(2, map::ModeCodeRef), 17);
  EXPECT_EQ(RecordByte(3, map::ModeCodeRef), 17);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPl2A);
  EXPECT_EQ(plug.Byte(map::CodeListCount), 1);
}

// Gives each mode an advanced value of its own, so a copy that reaches the wrong mode or spills
// into a neighbour is noticed. Mode 3, the source of the copies, gets a value that no other mode
// has. The second part is kept to four bits by the mask, so mode 18 is stored as 0x12 and 0x02.
class AdvancedCopyTest : public RoutingTest {
 protected:
  AdvancedCopyTest() {
    plug.EncryptionBoardImage[11] = 0x18;
    for (int mode = 1; mode <= 32; ++mode) {
      WriteAdvancedModeValue(plug, mode,
                             {static_cast<uint8_t>(mode), static_cast<uint8_t>(mode & 0x0F)});
    }
    WriteAdvancedModeValue(plug, 3, {0xA5, 0x07});
  }
};

TEST_F(AdvancedCopyTest, CopyCarriesTheAdvancedValueWithTheOptionInstalled) {
  options.AdvancedEncryption.value = true;
  // J3 makes mode 3 the current mode, since a copy takes its source from there. Modes 1 and 4 are
  // then checked as neighbours of the target and of the source.
  Run("J3\rC2\rYQ");
  EXPECT_EQ(ReadAdvancedModeValue(plug, 2), (AdvancedModeValue{0xA5, 0x07}));
  EXPECT_EQ(ReadAdvancedModeValue(plug, 1), (AdvancedModeValue{0x01, 0x01})) << "shares a byte";
  EXPECT_EQ(ReadAdvancedModeValue(plug, 4), (AdvancedModeValue{0x04, 0x04}));
}

TEST_F(AdvancedCopyTest, CopyToAllCarriesItToEveryMode) {
  options.AdvancedEncryption.value = true;
  Run("J3\rCL\rYQ");
  for (int mode = 1; mode <= 32; ++mode) {
    EXPECT_EQ(ReadAdvancedModeValue(plug, mode), (AdvancedModeValue{0xA5, 0x07})) << mode;
  }
}

TEST_F(AdvancedCopyTest, WithoutTheOptionTheBoardStays) {
  // Taken after the constructor has filled in the values. The modes differ in it, so a copy of the
  // advanced value made without the option would change the board.
  const auto board = plug.EncryptionBoardImage;
  Run("J3\rCL\rYQ");
  EXPECT_EQ(plug.EncryptionBoardImage, board);
}

// The option page.

struct SlavedCase {
  const char* name;
  void (*setup)(CodePlug&, InstalledOptions&);
  std::array<std::string_view, 10> rows;  // label, then value for value rows
};

void NoOptions(CodePlug&, InstalledOptions&) {}

// Basic encryption with dual code and on/off both slaved: on/off upper
// field (bits 7-6), dual code (bits 3-2), on/off lower field (bits 1-0), with
// two bits of no encryption field between. Mode 1 holds on/off 3, dual
// code 2.
void BasicBoth(CodePlug& plug, InstalledOptions& o) {
  o.BasicEncryption.value = true;
  plug.Byte(map::EncryptionSection) = 0xA0;
  plug.Byte(map::EncryptionSection + 1) = 0x58;
  // 0xCF marks the bits the two fields own: 7-6, 3-2 and 1-0. The allocation byte below is 0xFF
  // because it counts bits 5-4 as taken too.
  plug.Byte(map::EncryptionSection + 2) = 0xCF;
  plug.Byte(map::SlavedAllocation) = 0xFF;
  // 0xCB is 11 00 10 11 in binary: both on/off fields hold 3, shown as ON, and the dual code field
  // holds 2, shown as CODE 1.
  plug.Byte(SlavedByteOffset(plug, 1)) = 0xCB;
}

// Full-featured with only on/off slaved; dual code enabled but operator
// select.
void FullOnOff(CodePlug& plug, InstalledOptions& o) {
  o.FullEncryption.value = true;
  plug.Byte(map::EncryptionSection) = 0xA1;
  plug.Byte(map::EncryptionSection + 1) = 0x88;
  plug.Byte(map::EncryptionSection + 2) = 0x03;
  plug.Byte(map::SlavedAllocation) = 0x03;
  // The on/off field is bits 1-0 here and holds 2, which the page shows as OFF.
  plug.Byte(SlavedByteOffset(plug, 1)) = 0x02;
}

// PTT ID slaved (bit 0), the 1200-series PTT ID slaved (bit 1), DTMF unit
// call (bit 4) above telephone (bits 3-2). Mode 1: PTT ID on, 1200 off,
// unit call on, telephone 2 (RX).
void PttAnd1200AndDtmf(CodePlug& plug, InstalledOptions& o) {
  o.PttIdEmergency.value = true;
  o.Signalling1200.value = true;
  o.DtmfTelephone.value = true;
  plug.Byte(map::PttIdSection + 1) = 0x42;
  plug.Byte(map::PttIdSection + 2) = 0x01;
  plug.SignallingBoardImage[21] = 0x19;
  plug.SignallingBoardImage[10] = 0x02;
  // In these DTMF setups bit 0 of the first section byte slaves the unit call and bit 1 the
  // telephone, so 0x81, 0x82 and 0x83 are one, the other and both. Bit 2 of the byte at offset 8
  // tells whether unit call is selected: set in 0x07, clear in 0x03.
  plug.Byte(map::DtmfSection) = 0x83;
  plug.Byte(map::DtmfSection + 8) = 0x07;
  plug.Byte(map::DtmfSection + 7) = 0x1C;
  // The allocation is the sum of the bits the three options own: 0x01 for PTT ID, 0x02 for the
  // 1200-series and 0x1C for DTMF.
  plug.Byte(map::SlavedAllocation) = 0x1F;
  // 0x19 is 1 10 0 1 in binary: unit call on, telephone 2, 1200-series off, PTT ID on.
  plug.Byte(SlavedByteOffset(plug, 1)) = 0x19;
}

// Installed but not slaved: voice storage, smart status, DTMF with unit
// call slaving set but unit call not selected, telephone slaving off.
void InstalledNotSlaved(CodePlug& plug, InstalledOptions& o) {
  o.VoiceStorage.value = true;
  o.SmartStatus.value = true;
  o.DtmfTelephone.value = true;
  plug.Byte(map::DtmfSection) = 0x81;
  plug.Byte(map::DtmfSection + 8) = 0x03;
}

// DTMF with both slaving bits set but unit call no longer selected: unit
// call keeps its field (bit 2) above the telephone field (bits 1-0). Mode 1:
// unit call on, telephone 2 (RX).
void DtmfUnitCallDeselected(CodePlug& plug, InstalledOptions& o) {
  o.DtmfTelephone.value = true;
  plug.Byte(map::DtmfSection) = 0x83;
  plug.Byte(map::DtmfSection + 8) = 0x03;
  plug.Byte(map::DtmfSection + 7) = 0x07;
  plug.Byte(map::SlavedAllocation) = 0x07;
  // 0x06 is 1 10 in binary. The unit call row reads N/A although its bit is set, and the telephone
  // must still be read from bits 1-0, giving 2 (RX). Taking the top two of the three bits instead
  // would give 3.
  plug.Byte(SlavedByteOffset(plug, 1)) = 0x06;
}

// DTMF telephone slaved alone (bits 1-0), unit call selected but not
// slaved. Mode 1: telephone 1 (TX).
void DtmfTelephoneAlone(CodePlug& plug, InstalledOptions& o) {
  o.DtmfTelephone.value = true;
  plug.Byte(map::DtmfSection) = 0x82;
  plug.Byte(map::DtmfSection + 8) = 0x07;
  plug.Byte(map::DtmfSection + 7) = 0x03;
  plug.Byte(map::SlavedAllocation) = 0x03;
  plug.Byte(SlavedByteOffset(plug, 1)) = 0x01;
}

// The 600-series PTT ID / sel call encode, slaved on bit 0; mode 1 on.
void Signalling600(CodePlug& plug, InstalledOptions& o) {
  o.Signalling600.value = true;
  plug.Byte(map::SignallingSection) = 0xA5;
  plug.Byte(map::SignallingSection + 2) = 0x01;
  plug.Byte(map::SlavedAllocation) = 0x01;
  plug.Byte(SlavedByteOffset(plug, 1)) = 0x01;
}

// The blanks are part of the value, and just these five cells are compared.
constexpr std::string_view kNa = " N/A ";

// The ten rows are the encryption heading, dual code, on/off, the PTT ID heading and value, the
// signalling heading and value, then the DTMF heading, unit call and telephone.
const SlavedCase kSlavedCases[] = {
    {"NoOptions",
     NoOptions,
     {" VOXSHROUD (Q130, Q152 or Q140)", kNa, kNa, " PTT ID (Q180 or Q192)", kNa,
      " PTT ID / SEL CALL ENCODE (Q171, Q172 or Q173)", kNa,
      " DTMF CALL / TELEPHONE INTERCONNECT (Q200)", kNa, kNa}},
    {"BasicBoth",
     BasicBoth,
     {" BASIC VOXSHROUD (Q130)", " CODE 1          ", " ON              ", "", kNa, "", kNa, "",
      kNa, kNa}},
    {"FullOnOff",
     FullOnOff,
     {" FULL FEATURED VOXSHROUD (Q152 or Q140)", kNa, " OFF             ", "", kNa, "", kNa, "",
      kNa, kNa}},
    {"PttAnd1200AndDtmf",
     PttAnd1200AndDtmf,
     {" VOXSHROUD (Q130, Q152 or Q140)", kNa, kNa, "", " ON  ",
      " PTT ID VKD1200 (Q221, Q222, Q223 or Q224)", " OFF ", "", " ON  ", " RX        "}},
    {"InstalledNotSlaved",
     InstalledNotSlaved,
     {"", kNa, kNa, "", kNa, " PTT ID VKD1200 Smart Status (Q231 or Q232)", kNa, "", kNa, kNa}},
    {"DtmfUnitCallDeselected",
     DtmfUnitCallDeselected,
     {"", kNa, kNa, "", kNa, "", kNa, "", kNa, " RX        "}},
    {"DtmfTelephoneAlone",
     DtmfTelephoneAlone,
     {"", kNa, kNa, "", kNa, "", kNa, "", kNa, " TX        "}},
    {"Signalling600",
     Signalling600,
     {"", kNa, kNa, "", kNa, " PTT ID / SEL CALL ENCODE (Q171, Q172 or Q173)", " ON  ", "", kNa,
      kNa}},
};

class SlavedPageTest : public UserModeEditorTest,
                       public ::testing::WithParamInterface<SlavedCase> {};

TEST_P(SlavedPageTest, ShowsTheStoredValueOrNa) {
  const SlavedCase& c = GetParam();
  c.setup(plug, options);
  Run("NNQ");
  const host::TextScreen& s = Last();
  for (int row = 1; row <= 10; ++row) {
    const std::string_view want = c.rows[static_cast<size_t>(row - 1)];
    // A row without a text in the case is not compared, so each case lists the rows it is about.
    if (want.empty()) continue;
    const bool heading = row == 1 || row == 4 || row == 6 || row == 8;
    if (heading) {
      // Compares one cell more than the text and expects a blank there, so a heading that runs on
      // is caught.
      EXPECT_EQ(s.TextAt(kLabelColumn, RowOf(row), static_cast<int>(want.size()) + 1),
                std::string(want) + " ")
          << "row " << row;
    } else {
      EXPECT_EQ(s.TextAt(kSlavedValueColumn, RowOf(row), static_cast<int>(want.size())), want)
          << "row " << row;
    }
  }
}

// The last argument turns the case name into the test's suffix. gtest needs these to be unique and
// free of blanks and punctuation, which also applies to new cases.
INSTANTIATE_TEST_SUITE_P(Options, SlavedPageTest, ::testing::ValuesIn(kSlavedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserModeEditorTest, OptionPageLabelsForThe600Series) {
  // With this series installed, the label of row 7 changes along with its heading, while the label
  // of row 5 stays the same.
  Signalling600(plug, options);
  Run("NNQ");
  EXPECT_EQ(Last().TextAt(kLabelColumn, RowOf(7), 44),
            " MODE SLAVED PTT ID / SEL CALL ENCODE.......");
  EXPECT_EQ(Last().TextAt(kLabelColumn, RowOf(5), 44),
            " MODE SLAVED PTT ID.........................");
}

TEST_F(UserModeEditorTest, OptionPageCursorSkipsTheHeadings) {
  // The cursor starts on row 2. Up wraps to row 10, the first Down wraps back to 2, and the other
  // six pass 3, 5, 7, 9 and 10 and return to 2.
  Run("NN" + kUp + kDown + kDown + kDown + kDown + kDown + kDown + kDown + "Q");
  std::vector<int> current;
  // Snapshots 0 and 1 belong to the first two screens. Each highlighted row is collected, so a
  // second bar on the same page would add an entry and fail the comparison.
  for (size_t k = 2; k < t.terminal.Snapshots().size(); ++k) {
    for (int row = 1; row <= 10; ++row) {
      if (Highlighted(Snapshot(k), row)) current.push_back(row);
    }
  }
  EXPECT_EQ(current, (std::vector<int>{2, 10, 2, 3, 5, 7, 9, 10, 2}));
}

TEST_F(UserModeEditorTest, OptionPageRowsDoNotChange) {
  // A row that reads N/A stays silently; the DTMF unit call row, stepped
  // there and back, is where it was, and nothing else moved.
  PttAnd1200AndDtmf(plug, options);
  const CodePlug before = plug;
  // The first step is made on row 2, which reads N/A because no encryption is installed. Four
  // Downs then go over rows 3, 5 and 7 to the unit call on row 9.
  Run("NN" + kIncrement + Times(4, kDown) + kIncrement + kDecrement + "Q");
  EXPECT_EQ(plug.image, before.image);
  EXPECT_EQ(plug.SignallingBoardImage, before.SignallingBoardImage);
  EXPECT_EQ(t.terminal.BeepCount(), 0u);
  EXPECT_EQ(Last().TextAt(kSlavedValueColumn, RowOf(9), 5), " ON  ");
}

// Steps of a one-bit value row on a 3-mode plug, run in turn on the same
// code plug: M to the mode (none, M or MM), the row reached with Downs from
// row 2, the keys; then modes 1 to 3's slaved bytes and what the row shows,
// with no beep.
struct RowStep {
  std::string to_mode;
  std::string keys;
  std::array<uint8_t, 3> modes;
  std::string_view shown;
};

class OptionRowTest : public UserModeEditorTest {
 protected:
  // Writes the starting bytes once and then runs the steps in order, so each step begins with the
  // bytes the one before it left. The caller has to set up the options and the plug first.
  void ExpectRowSteps(int row, int downs, const std::array<uint8_t, 3>& before,
                      const std::vector<RowStep>& steps, const std::string& what) {
    for (int mode = 1; mode <= 3; ++mode) {
      plug.Byte(SlavedByteOffset(plug, mode)) = before[static_cast<size_t>(mode - 1)];
    }
    plug.Byte(map::UserModeCount) = 3;
    plug.Byte(map::TotalModeCount) = 3;
    for (const RowStep& c : steps) {
      // The mode keys come first because M leads back to screen one. Pressed after NN, they would
      // leave the option page again.
      const std::string keys = c.to_mode + "NN" + Times(downs, kDown) + c.keys;
      // A new host for each step keeps the beep count and the last snapshot to this step, while
      // the plug is carried on.
      TestHost host;
      OptionContext ctx{host.host, plug, options, codes, mode_edit_started};
      host.terminal.Type(keys + "Q");
      // ASSERT ends just this helper, not the calling test. Later steps would start from wrong
      // bytes, so they are not run.
      ASSERT_TRUE(host.RunScript([&] { UserModeEditor(ctx); })) << what << " " << keys;
      std::array<uint8_t, 3> modes{};
      for (int mode = 1; mode <= 3; ++mode) {
        modes[static_cast<size_t>(mode - 1)] = plug.Byte(SlavedByteOffset(plug, mode));
      }
      EXPECT_EQ(modes, c.modes) << what << " " << keys;
      EXPECT_EQ(host.terminal.Snapshots().back().TextAt(kSlavedValueColumn, RowOf(row), 5), c.shown)
          << what << " " << keys;
      EXPECT_EQ(host.terminal.BeepCount(), 0u) << what << " " << keys;
    }
  }
};

TEST_F(OptionRowTest, PttIdRowStepsTheCurrentModesBitOnly) {
  // PTT ID owns bit 0, the 1200-series bit 1, DTMF bits 4-2. Mode 1 has PTT
  // ID on, mode 2 off; every other bit of both is set.
  PttAnd1200AndDtmf(plug, options);
  // Two Downs lead from row 2 over row 3 to row 5. A one-bit value changes over in both
  // directions, so the three steps on mode 3 take its byte from 0x00 to 0x01, back to 0x00 and to
  // 0x01 again.
  ExpectRowSteps(5, 2, {0x1F, 0x1E, 0x00},
                 {{"", kIncrement, {0x1E, 0x1E, 0x00}, " OFF "},
                  {"", kDecrement, {0x1F, 0x1E, 0x00}, " ON  "},
                  {"M", kIncrement, {0x1F, 0x1F, 0x00}, " ON  "},
                  {"MM", kIncrement + kIncrement + kDecrement, {0x1F, 0x1F, 0x01}, " ON  "}},
                 "PTT ID");
}

TEST_F(OptionRowTest, Signalling1200PttIdRowStepsTheCurrentModesBitOnly) {
  // The 1200-series owns bit 1 (board byte 10); mode 1 has it off, mode 2
  // on; every other bit of both is set. Both kinds; with slaving off the
  // row reads N/A and steps nothing.
  for (const bool smart : {false, true}) {
    const std::string what = smart ? "smart status" : "VKD1200";
    PttAnd1200AndDtmf(plug, options);
    // The setup turns the 1200-series option on in each pass, so both flags are set here to leave
    // exactly one kind installed.
    options.Signalling1200.value = !smart;
    options.SmartStatus.value = smart;
    // Three Downs lead to row 7. Bit 1 is worth 0x02, so mode 1 goes from 0x1D to 0x1F and back,
    // and mode 2 from 0x1F to 0x1D.
    ExpectRowSteps(7, 3, {0x1D, 0x1F, 0x00},
                   {{"", kIncrement, {0x1F, 0x1F, 0x00}, " ON  "},
                    {"", kDecrement, {0x1D, 0x1F, 0x00}, " OFF "},
                    {"M", kIncrement, {0x1D, 0x1D, 0x00}, " OFF "},
                    {"MM", kIncrement + kIncrement + kDecrement, {0x1D, 0x1D, 0x02}, " ON  "}},
                   what);
    // Turns slaving off in the board image while the mode bytes keep their bits. The setup at the
    // start of the next pass is needed again because of this change.
    plug.SignallingBoardImage[map::BoardPttIdPos] = 0x09;
    ExpectRowSteps(7, 3, {0x1D, 0x1F, 0x00}, {{"", kIncrement, {0x1D, 0x1F, 0x00}, " N/A "}},
                   what + " not slaved");
  }
}

// Help.

class UserModeHelpTest : public UserModeEditorTest {
 protected:
  void SetUp() override {
    const char* source = std::getenv("KV_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
    t.host.files = &files;
    t.host.text_folders = {std::string(source) + "/assets"};
  }
  // Returns no lines when the file can't be read as well as when the section is missing, so
  // callers must check for an empty result before they use lines[0].
  std::vector<std::string> Section(std::string_view file, int section) {
    std::vector<uint8_t> bytes;
    if (!files.ReadInDirectory(t.host.text_folders[0], file, 1 << 20, bytes).Ok()) return {};
    return HelpSectionLines(std::string(bytes.begin(), bytes.end()), section);
  }
  host::DosFiles files;
};

TEST_F(UserModeHelpTest, EachScreenShowsItsFileAtTheCurrentItem) {
  struct Case {
    std::string keys;  // to the screen and item
    std::string_view file;
    int item;
  };
  // Screen one starts at item 1: three Downs reach item 4, and ten Ups wrap to 11 and go on to 2.
  // On the scan screen one Up wraps from 1 to 4. The option page starts at item 2, so one Down
  // gives 3.
  const Case cases[] = {
      {Times(3, kDown), "KVUMODE.HLP", 4},
      {Times(10, kUp), "KVUMODE.HLP", 2},
      {"N" + kUp, "KVSCANM.HLP", 4},
      {"NN" + kDown, "KVUENC.HLP", 3},
  };
  for (const Case& c : cases) {
    TestHost host;
    host.host.files = &files;
    host.host.text_folders = t.host.text_folders;
    OptionContext ctx{host.host, plug, options, codes, mode_edit_started};
    // H opens the panel, X is not one of its keys, N returns to the editor and Q leaves it.
    host.terminal.Type(c.keys + "H" + "X" + "N" + "Q");
    ASSERT_TRUE(host.RunScript([&] { UserModeEditor(ctx); })) << c.file;
    const std::vector<host::TextScreen>& shots = host.terminal.Snapshots();
    // Counted from the end, the snapshots are those at Q, at N and at X. The third from last is
    // therefore the panel as H opened it, whatever the number of keys before.
    const host::TextScreen& panel = shots.at(shots.size() - 3);
    EXPECT_EQ(panel.TextAt(1, 1, 62),
              "                  Press  N  to return to USER MODE PROGRAMMING");
    EXPECT_EQ(panel.At(30, 1).Foreground(), kWhite);
    EXPECT_EQ(panel.TextAt(1, 20, 73),
              "     \x1A - Increment selected value            \x1B - Decrement selected value");
    EXPECT_EQ(panel.TextAt(1, 22, 74),
              "     \x18 - Move cursor up one line             \x19 - Move cursor down one line");
    EXPECT_EQ(panel.TextAt(1, 24, 49), "                              N - Go to next menu");
    const std::vector<std::string> lines = Section(c.file, c.item);
    ASSERT_FALSE(lines.empty()) << c.file << " section " << c.item;
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(lines[0].size())), lines[0]) << c.file;
    EXPECT_EQ(host.terminal.BeepCount(), 1u) << "X beeps on the panel";
    const host::TextScreen& back = shots.back();
    // After the return the cursor is still on the item that help was called from, and the frame
    // with its help hint is drawn again.
    EXPECT_TRUE(Highlighted(back, c.item)) << c.file;
    EXPECT_EQ(back.TextAt(65, 1, 10), "H for help");
  }
}

// Every item has its section, and every section fits between the return
// line and the key legend (rows 4 to 19).
TEST_F(UserModeHelpTest, ShippedFilesHaveASectionPerItemThatFits) {
  struct Case {
    std::string_view file;
    int sections;
  };
  // Sections are numbered like the items. The option page file therefore has ten of them,
  // including the headings on rows 1, 4, 6 and 8, where the cursor does not stop.
  for (const Case c : {Case{"KVUMODE.HLP", 11}, Case{"KVSCANM.HLP", 4}, Case{"KVUENC.HLP", 10},
                       Case{"KVAENC3.HLP", 8}}) {
    for (int section = 1; section <= c.sections; ++section) {
      const std::vector<std::string> lines = Section(c.file, section);
      EXPECT_FALSE(lines.empty()) << c.file << " section " << section;
      EXPECT_LE(lines.size(), 16u) << c.file << " section " << section;
    }
    // An unreadable file would pass this check alone, but the loop above has already reported it
    // as empty by then.
    EXPECT_TRUE(Section(c.file, c.sections + 1).empty()) << c.file << " has extra sections";
  }
}

}  // namespace
