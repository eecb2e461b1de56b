// The items of the user mode screens 1 and 2: each step as the value it
// shows and the byte of the mode record it leaves, the frequencies with the
// transmit-clearing rule, and the squelch codes with the shared code list.

#include <gtest/gtest.h>

#include <string>

#include "tests/radio/editors/user_mode_fixture.hpp"

namespace {

using namespace user_mode_test;

// One run of the editor on one item. The byte at field is set to before, keys are pressed on the
// item, and then the screen must show shown and the byte must hold after. The blanks at the end of
// shown count too, since a short text has to overwrite the tail of a longer one.
struct ByteStep {
  const char* name;
  int screen;  // 1 or 2
  int band;
  int field;  // byte of the mode record
  uint8_t before;
  int item;
  std::string keys;  // on the item
  std::string shown;
  uint8_t after;
  // When left out, the row expects an empty message line, so a stray message fails it as well.
  std::string message = {};
};

constexpr int kTimer = map::ModeTimerByte;
constexpr int kFeature = map::ModeFeatureByte;
constexpr int kScan = map::ModeScanByte;

// One timer count is 5 s: 0x7F is 127 x 5 = 635 s, shown as 10.58 minutes, and 0x0C is 12 x 5 = 60
// s, shown as 1.00. The two-bit choices of extender, unmute, scan and talkback step upwards
// through 0, 2, 3 and back to 0. The value 1 lies outside that cycle: up leads to 0 and down to 2.
// Outside the low band the extender key clears bits 4-3, so 0xDF becomes 0xC7.
const ByteStep kByteSteps[] = {
    // Time-out timer: bits 6-0 in steps of 5 s, wrapping; bit 7 stays.
    {"TimerDownFromOff", 1, 8, kTimer, 0x00, 4, kDecrement, " 10.58 minutes ", 0x7F},
    {"TimerUpFromTop", 1, 8, kTimer, 0x7F, 4, kIncrement, " OFF           ", 0x00},
    {"TimerUpKeepsInhibit", 1, 8, kTimer, 0xFF, 4, kIncrement, " OFF           ", 0x80},
    {"TimerDownKeepsInhibit", 1, 8, kTimer, 0x80, 4, kDecrement, " 10.58 minutes ", 0xFF},
    {"TimerOneMinute", 1, 8, kTimer, 0x0B, 4, kIncrement, "  1.00 minutes ", 0x0C},
    {"TimerTwoSteps", 1, 8, kTimer, 0x00, 4, kIncrement + kIncrement, "  0.17 minutes ", 0x02},
    // PTT allowed: bit 7 set means transmit inhibited.
    {"PttInhibit", 1, 8, kTimer, 0x05, 5, kIncrement, " NO  ", 0x85},
    {"PttAllow", 1, 8, kTimer, 0x85, 5, kDecrement, " YES ", 0x05},
    // Operator select MPL, bits 7-6.
    {"MplUp", 1, 8, kFeature, 0x04, 8, kIncrement, " TX      ", 0x44},
    {"MplUpTwice", 1, 8, kFeature, 0x04, 8, kIncrement + kIncrement, " RX      ", 0x84},
    {"MplUpWraps", 1, 8, kFeature, 0xC4, 8, kIncrement, " OFF     ", 0x04},
    {"MplDownWraps", 1, 8, kFeature, 0x04, 8, kDecrement, " TX & RX ", 0xC4},
    // Reverse burst, bit 2.
    {"ReverseBurstOff", 1, 8, kFeature, 0x04, 9, kIncrement, " NO  ", 0x00},
    {"ReverseBurstOn", 1, 8, kFeature, 0x00, 9, kDecrement, " YES ", 0x04},
    // Extender, bits 4-3, low band only.
    {"ExtenderUpFromNo", 1, 1, kFeature, 0x00, 10, kIncrement, " YES             ", 0x10},
    {"ExtenderUpFromYes", 1, 1, kFeature, 0x10, 10, kIncrement, " OPERATOR SELECT ", 0x18},
    {"ExtenderUpWraps", 1, 1, kFeature, 0x18, 10, kIncrement, " NO              ", 0x00},
    {"ExtenderUpFromOne", 1, 1, kFeature, 0x08, 10, kIncrement, " NO              ", 0x00},
    {"ExtenderDownFromNo", 1, 1, kFeature, 0x00, 10, kDecrement, " OPERATOR SELECT ", 0x18},
    {"ExtenderDownFromYes", 1, 1, kFeature, 0x10, 10, kDecrement, " NO              ", 0x00},
    {"ExtenderDownFromOne", 1, 1, kFeature, 0x08, 10, kDecrement, " YES             ", 0x10},
    {"ExtenderDownFromSelect", 1, 1, kFeature, 0x1C, 10, kDecrement, " YES             ", 0x14},
    {"ExtenderOtherBand", 1, 2, kFeature, 0xDF, 10, kIncrement, " N/A ", 0xC7,
     "Low band radios only."},
    // Unmute / mute type, bits 1-0.
    {"UnmuteUp", 1, 8, kFeature, 0x04, 11, kIncrement, " AND/STD ", 0x06},
    {"UnmuteUpTwice", 1, 8, kFeature, 0x04, 11, kIncrement + kIncrement, " AND/OR  ", 0x07},
    {"UnmuteUpWraps", 1, 8, kFeature, 0x07, 11, kIncrement, " STD/STD ", 0x04},
    {"UnmuteUpFromOne", 1, 8, kFeature, 0x05, 11, kIncrement, " STD/STD ", 0x04},
    {"UnmuteDown", 1, 8, kFeature, 0x04, 11, kDecrement, " AND/OR  ", 0x07},
    {"UnmuteDownFromAnd", 1, 8, kFeature, 0x06, 11, kDecrement, " STD/STD ", 0x04},
    {"UnmuteDownFromOne", 1, 8, kFeature, 0x05, 11, kDecrement, " AND/STD ", 0x06},
    // Screen 2. Scan enable, bits 1-0.
    {"ScanUpFromSelect", 2, 8, kScan, 0xE5, 1, kIncrement, " OFF             ", 0xE4},
    {"ScanUpFromOff", 2, 8, kScan, 0xE4, 1, kIncrement, " ON              ", 0xE6},
    {"ScanUpFromOn", 2, 8, kScan, 0xE6, 1, kIncrement, " OPERATOR SELECT ", 0xE7},
    {"ScanUpWraps", 2, 8, kScan, 0xE7, 1, kIncrement, " OFF             ", 0xE4},
    {"ScanDownFromOff", 2, 8, kScan, 0x04, 1, kDecrement, " OPERATOR SELECT ", 0x07},
    {"ScanDownFromOn", 2, 8, kScan, 0x06, 1, kDecrement, " OFF             ", 0x04},
    {"ScanDownFromOne", 2, 8, kScan, 0x05, 1, kDecrement, " ON              ", 0x06},
    // Scan squelch, bit 2.
    {"ScanSquelchCsq", 2, 8, kScan, 0xE5, 3, kIncrement, " CSQ             ", 0xE1},
    {"ScanSquelchCoded", 2, 8, kScan, 0xE1, 3, kDecrement, " CODED           ", 0xE5},
    // Talkback scan, bits 4-3: 1 reads OFF and steps as 1 does above.
    {"TalkbackUpFromOff", 2, 8, kScan, 0xE5, 4, kIncrement, " ON              ", 0xF5},
    {"TalkbackUpFromOn", 2, 8, kScan, 0xF5, 4, kIncrement, " OPERATOR SELECT ", 0xFD},
    {"TalkbackUpWraps", 2, 8, kScan, 0xFD, 4, kIncrement, " OFF             ", 0xE5},
    {"TalkbackUpFromOne", 2, 8, kScan, 0xED, 4, kIncrement, " OFF             ", 0xE5},
    {"TalkbackDownFromOff", 2, 8, kScan, 0xE5, 4, kDecrement, " OPERATOR SELECT ", 0xFD},
    {"TalkbackDownFromOne", 2, 8, kScan, 0xED, 4, kDecrement, " ON              ", 0xF5},
    {"TalkbackDownFromOn", 2, 8, kScan, 0xF5, 4, kDecrement, " OFF             ", 0xE5},
};

class ByteStepTest : public UserModeEditorTest, public ::testing::WithParamInterface<ByteStep> {};

// Compares the whole 24-byte record and not just the edited byte, so a step that spills into a
// neighbouring field is caught along with a wrong result in its own.
TEST_P(ByteStepTest, ShowsTheValueAndWritesTheRecord) {
  const ByteStep& c = GetParam();
  // The band decides whether the extender item can be stepped, so it must be set before the editor
  // runs.
  plug.BandIndex = static_cast<uint16_t>(c.band);
  SetRecordByte(1, c.field, c.before);
  // Copied after the start byte is in place; the expected record is this copy with a single byte
  // replaced.
  const std::array<uint8_t, 24> before = Record(1);
  const std::string to_screen = c.screen == 2 ? "N" : "";
  // The cursor starts on item 1, so an item is reached with one step fewer than its number. Q ends
  // the editor.
  Run(to_screen + Times(c.item - 1, kDown) + c.keys + "Q");
  EXPECT_EQ(Value(Last(), c.item, static_cast<int>(c.shown.size())), c.shown);
  EXPECT_TRUE(Highlighted(Last(), c.item));
  EXPECT_EQ(RecordByte(1, c.field), c.after);
  std::array<uint8_t, 24> expected = before;
  expected[static_cast<size_t>(c.field)] = c.after;
  EXPECT_EQ(Record(1), expected) << "only the item's bits change";
  // Mode 2 must keep its starting values: 0xE5 in the scan byte, 0 in the timer byte and 4 in the
  // feature byte. A write to the wrong record shows up here.
  EXPECT_EQ(Record(2)[static_cast<size_t>(c.field)],
            c.screen == 2 ? 0xE5 : (c.field == kTimer ? 0 : 4))
      << "mode 2 stays";
  EXPECT_EQ(Trim(Last().RowText(25)), c.message);
}

// The row's name becomes part of the test name, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Steps, ByteStepTest, ::testing::ValuesIn(kByteSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// Bits 1-0 can hold 1, which has no text of its own. The value cells then stay blank while the
// label is still drawn.
TEST_F(UserModeEditorTest, UnmuteValueOneWritesNoText) {
  SetRecordByte(1, kFeature, 0x05);
  Run(Times(10, kDown) + "Q");
  // The first snapshot shows the screen as drawn from the record, before the cursor moves.
  EXPECT_EQ(Value(Snapshot(0), 11, 9), std::string(9, ' '));
  EXPECT_EQ(Snapshot(0).TextAt(kLabelColumn, RowOf(11), 34), " UNMUTE / MUTE TYPE...............");
}

TEST_F(UserModeEditorTest, ScreenOneDrawsEveryItemFromTheRecord) {
  // Mode 3: transmit 465.0125, receive 460.0125, no alternate, timer 3
  // minutes, PTT inhibited, PL 1Z / DPL 023, MPL RX, extender N/A in band 8.
  WriteModeFrequency(plug, 3, map::ModeTxFrequency, {0x29, 0x58, 0xB9});
  WriteModeFrequency(plug, 3, map::ModeRxFrequency, {0x72, 0x49, 0x9D});
  // The count 36 gives 36 x 5 = 180 s, shown as 3.00 minutes, and bit 7 turns the PTT item to NO.
  SetRecordByte(3, kTimer, 0x80 | 36);
  // 0x86 holds 2 in bits 7-6 (RX), bit 2 set (reverse burst YES) and 2 in bits 1-0 (AND/STD).
  SetRecordByte(3, kFeature, 0x86);
  // The first word of an entry is the receive code and the second the transmit code, while the
  // screen lists transmit first. So PL 1Z, stored second, is expected on item 6 and DPL 023 on
  // item 7.
  SetCodeEntry(17, {{0xD8, 0x64}, {0x86, 0xEB}});
  SetRecordByte(3, map::ModeCodeRef, 17);
  // Each M goes on to the next mode, so two of them lead from mode 1 to mode 3.
  Run("MMQ");
  const host::TextScreen& s = Last();
  const std::string values[] = {
      "465.0125  ", "460.0125  ", " BLANK    ", "  3.00 minutes ", " NO  ",     " PL 1Z    ",
      " DPL 023  ", " RX      ",  " YES ",      " N/A ",           " AND/STD ",
  };
  // Items count from 1 and the array from 0. The list must stay in screen order, because an item
  // is matched to its text by position alone.
  for (int item = 1; item <= 11; ++item) {
    const std::string& want = values[item - 1];
    EXPECT_EQ(Value(s, item, static_cast<int>(want.size())), want) << "item " << item;
  }
  EXPECT_EQ(s.TextAt(35, 1, 13), "USER MODE : 3");
  EXPECT_TRUE(Highlighted(s, 1));
}

TEST_F(UserModeEditorTest, FrequenciesAreEnteredAtTheValueColumnAndStoredAtOnce) {
  // The increment key opens the entry on a frequency item and Enter stores it. The cursor stays on
  // the item, so a step down is needed before the next one.
  Run(kIncrement + "465.0125\r" + kDown + kIncrement + "460.0125\r" + kDown + kIncrement +
      "451.5\r" + "Q");
  EXPECT_EQ(ReadModeFrequency(plug, 1, map::ModeTxFrequency), (FrequencyField{0x29, 0x58, 0xB9}));
  EXPECT_EQ(ReadModeFrequency(plug, 1, map::ModeRxFrequency), (FrequencyField{0x72, 0x49, 0x9D}));
  // Only checked for not being blank; the screen text below pins its value.
  EXPECT_NE(ReadModeFrequency(plug, 1, map::ModeAltTxFrequency), FrequencyField{});
  // Entries go to the mode on the screen, so mode 2 stays blank.
  EXPECT_EQ(ReadModeFrequency(plug, 2, map::ModeTxFrequency), FrequencyField{});
  const host::TextScreen& s = Last();
  EXPECT_EQ(Value(s, 1, 10), "465.0125  ");
  EXPECT_EQ(Value(s, 2, 10), "460.0125  ");
  EXPECT_EQ(Value(s, 3, 10), "451.5000  ");
  EXPECT_TRUE(Highlighted(s, 3));
  // The entry field opens at the value column of the item's row.
  EXPECT_EQ(Snapshot(4).TextAt(kValueColumn, RowOf(1), 3), "465");
}

// An alternate transmit frequency may not outlive the main one. An empty entry on item 1 therefore
// has to blank both fields and redraw both rows, although only one item was edited.
TEST_F(UserModeEditorTest, ClearingTheTransmitFrequencyClearsTheAlternate) {
  WriteModeFrequency(plug, 1, map::ModeTxFrequency, {0x29, 0x58, 0xB9});
  WriteModeFrequency(plug, 1, map::ModeAltTxFrequency, {0x29, 0x58, 0xB9});
  Run(kIncrement + "\r" + "Q");
  EXPECT_EQ(ReadModeFrequency(plug, 1, map::ModeTxFrequency), FrequencyField{});
  EXPECT_EQ(ReadModeFrequency(plug, 1, map::ModeAltTxFrequency), FrequencyField{});
  // Shows that the alternate was on the screen at first, so the blank found later comes from a
  // redraw.
  EXPECT_EQ(Value(Snapshot(0), 3, 10), "465.0125  ");
  EXPECT_EQ(Value(Last(), 1, 10), " BLANK    ");
  EXPECT_EQ(Value(Last(), 3, 10), " BLANK    ");
  // Redrawing the alternate's row must not leave it looking like the selected item.
  EXPECT_FALSE(Highlighted(Last(), 3));
}

TEST_F(UserModeEditorTest, AlternateNeedsATransmitFrequency) {
  // A transmit field that reads out of range counts as none.
  struct Case {
    FrequencyField transmit;
  };
  // The first field is blank. The second has bit 7 of its last byte set, so it is not blank, but
  // its frequency lies outside the band.
  for (const Case c : {Case{{}}, Case{{0x01, 0x01, 0x91}}}) {
    // A new host and a copy of the code plug for each case keep messages and edits of one case out
    // of the next.
    TestHost host;
    CodePlug p = plug;
    WriteModeFrequency(p, 1, map::ModeTxFrequency, c.transmit);
    OptionContext ctx{host.host, p, options, codes, mode_edit_started};
    host.terminal.Type(kDown + kDown + kIncrement + "Q");
    // The script reports true only when the editor has returned, so an entry field left open would
    // stop the test here.
    ASSERT_TRUE(host.RunScript([&] { UserModeEditor(ctx); }));
    EXPECT_EQ(Trim(host.terminal.Snapshots().back().RowText(25)),
              "Must have a trasnmit frequency to edit selected value.");
    EXPECT_EQ(ReadModeFrequency(p, 1, map::ModeAltTxFrequency), FrequencyField{});
  }
}

TEST_F(UserModeEditorTest, ARefusedFrequencyIsAskedForAgain) {
  // 300 lies outside the range of the band. The same entry field stays open, so the second number
  // needs no further increment key.
  Run(kDown + kIncrement + "300\r" + "460.0125\r" + "Q");
  EXPECT_EQ(MessageHistory(t).front(), "Out of Range.");
  EXPECT_EQ(ReadModeFrequency(plug, 1, map::ModeRxFrequency), (FrequencyField{0x72, 0x49, 0x9D}));
}

// Squelch codes: the working copy of the mode's entry, changed through the
// shared code list.
TEST_F(UserModeEditorTest, ACodeChangeOfASharedEntryLeavesTheOtherMode) {
  // Modes 1 and 2 share entry 17. Editing it in place would change mode 2 as well, so mode 1 has
  // to move to an entry of its own.
  SetCodeEntry(17, kPl1Z);
  SetRecordByte(1, map::ModeCodeRef, 17);
  SetRecordByte(2, map::ModeCodeRef, 17);
  // Item 6, transmit: PL to DPL, code 023.
  Run(Times(5, kDown) + kIncrement + kIncrement + "\r" + "023\r" + "Q");
  EXPECT_EQ(RecordByte(2, map::ModeCodeRef), 17);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPl1Z);
  EXPECT_EQ(RecordByte(1, map::ModeCodeRef), 18);
  // The new entry keeps the receive word of PL 1Z and takes the new transmit word, so the copy is
  // made before the change.
  EXPECT_EQ(ReadCodeListEntry(plug, 18), (CodeListEntry{{0x97, 0xEB}, {0xF8, 0x64}}));
  // Entries 17 and 18 make a count of 2: the numbering of the list starts at 17.
  EXPECT_EQ(plug.Byte(map::CodeListCount), 2);
  EXPECT_EQ(Value(Last(), 6, 10), " DPL 023  ");
  EXPECT_EQ(Value(Last(), 7, 10), " PL 1Z    ");
}

// An entry is dropped once both of its words are CSQ and no mode uses it. The entries behind it
// move down, and the modes that refer to them must be renumbered in the same step.
TEST_F(UserModeEditorTest, BothCodesToCsqFreeTheEntry) {
  SetCodeEntry(17, kPl1Z);
  SetCodeEntry(18, kPl2A);
  SetRecordByte(1, map::ModeCodeRef, 17);
  SetRecordByte(2, map::ModeCodeRef, 18);
  // Items 6 and 7: PL back to CSQ.
  Run(Times(5, kDown) + kDecrement + kDecrement + "\r" + kDown + kDecrement + kDecrement + "\r" +
      "Q");
  // Reference 0 means that the mode has no entry.
  EXPECT_EQ(RecordByte(1, map::ModeCodeRef), 0);
  EXPECT_EQ(RecordByte(2, map::ModeCodeRef), 17) << "renumbered after the drop";
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPl2A);
  // The place left free at the end of the list is cleared, not left with a second copy of PL 2A.
  EXPECT_EQ(ReadCodeListEntry(plug, 18), CodeListEntry{});
  EXPECT_EQ(plug.Byte(map::CodeListCount), 1);
  EXPECT_EQ(Value(Last(), 6, 10), " CSQ      ");
  EXPECT_EQ(Value(Last(), 7, 10), " CSQ      ");
}

TEST_F(UserModeEditorTest, AFullCodeListKeepsTheOldCodes) {
  // With every mode in use a released entry always makes room, so the limit
  // is lowered: two entries, both still in use once mode 1 lets go of its.
  plug.MaxCodeEntries = 2;
  SetCodeEntry(17, kPl1Z);
  SetCodeEntry(18, kPl2A);
  SetRecordByte(1, map::ModeCodeRef, 17);
  SetRecordByte(2, map::ModeCodeRef, 17);
  SetRecordByte(3, map::ModeCodeRef, 18);
  // The whole code plug is kept for comparison, because a refused change must also put back the
  // reference that mode 1 had let go of.
  const CodePlug before = plug;
  // Item 7, receive: PL XZ.
  Run(Times(6, kDown) + kIncrement + "\r" + "XZ\r" + "Q");
  EXPECT_EQ(Trim(Last().RowText(25)), "Code list is full.");
  EXPECT_EQ(plug.image, before.image);
  EXPECT_EQ(Value(Last(), 7, 10), " PL 1Z    ") << "the screen shows the kept code";
}

TEST_F(UserModeEditorTest, CodesOfACsqModeStartAllZero) {
  // Entry 17 belongs to mode 2, so the new code of mode 1 lands in entry 18. Words taken over from
  // the neighbour's entry would be visible there.
  SetCodeEntry(17, kPl1Z);
  SetRecordByte(2, map::ModeCodeRef, 17);
  // Mode 1 (CSQ): transmit PL 2A; the receive word stays CSQ.
  Run(Times(5, kDown) + kIncrement + kIncrement + "\r" + "2A\r" + "Q");
  EXPECT_EQ(RecordByte(1, map::ModeCodeRef), 18);
  EXPECT_EQ(ReadCodeListEntry(plug, 18), (CodeListEntry{{0x00, 0x00}, {0x87, 0xF1}}));
  EXPECT_EQ(Value(Last(), 7, 10), " CSQ      ");
}

TEST_F(UserModeEditorTest, ScanListNeedsScanEnabled) {
  // 0xE4 has 0 in bits 1-0, which is scan OFF.
  SetRecordByte(1, kScan, 0xE4);
  const CodePlug before = plug;
  Run("N" + kDown + kIncrement + "Q");
  EXPECT_EQ(Trim(Last().RowText(25)), "Scan must be enabled to edit scan list.");
  // The refusal leaves every byte of the image alone, not just the scan fields.
  EXPECT_EQ(plug.image, before.image);
  EXPECT_EQ(Value(Last(), 2, 17), " ***             ");
}

TEST_F(UserModeEditorTest, ScanListOpensTheScanListEditorAndRedrawsTheScreen) {
  // 0x06 has 2 in bits 1-0, which is scan ON, so the list may be opened.
  SetRecordByte(2, kScan, 0x06);
  // Mode 2, screen 2, SCAN LIST; in the scan list editor: Right, Enter
  // (priority one = mode 2's cursor cell 2), then N through its three steps.
  Run("MN" + kDown + kIncrement + "6\r" + "NNN" + "Q");
  EXPECT_EQ(RecordByte(2, map::ModePriorityOne), 2);
  // The choice belongs to the mode whose screen was open; mode 1 keeps 0.
  EXPECT_EQ(RecordByte(1, map::ModePriorityOne), 0);
  const host::TextScreen& back = Last();
  EXPECT_EQ(back.TextAt(kLabelColumn, RowOf(1), 34), " SCAN ENABLE......................");
  EXPECT_EQ(back.TextAt(35, 1, 13), "USER MODE : 2");
  EXPECT_TRUE(Highlighted(back, 2));
  EXPECT_EQ(Trim(back.RowText(23)), "") << "nothing of the scan list editor is left";
  bool grid = false;
  // The final screen no longer shows the other editor, so its prompt is looked for in all the
  // snapshots taken on the way.
  for (const host::TextScreen& s : t.terminal.Snapshots()) {
    grid = grid || s.RowText(23).find("Enter Priority One Mode") != std::string::npos;
  }
  EXPECT_TRUE(grid) << "the scan list editor ran";
}

}  // namespace
