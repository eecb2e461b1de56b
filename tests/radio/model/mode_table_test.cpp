/*
 * Builds blank code plug images, changes them through the mode table functions and compares the
 * resulting bytes. For a change of mode counts the order matters: the new counts go into the image
 * first, then ApplyModeCounts gets the old counts as arguments and moves, clears and renumbers
 * what depends on them. The other tests cover scan list repair, single mode fields, the band check
 * of stored frequencies, record copies and the per-mode encryption values. Many also prove what
 * must stay untouched, by filler bytes or by comparing with an earlier copy.
 */
#include "radio/model/mode_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio/model/squelch_codes.hpp"
#include "tests/support/scan_plans.hpp"

namespace {

namespace map = CodePlugMap;

// The returned plug has its mode limit and record width ready for ModeRecord. A test that changes
// the width byte in the image afterwards calls TakeWorkingCopies again before it uses the records.
CodePlug Blank(uint8_t size_class) {
  CodePlug plug;
  BlankCodePlug(plug, size_class);
  SetModeLimits(plug, size_class);
  TakeWorkingCopies(plug);
  return plug;
}

// Every byte of record k holds k, so a test can see which old record ended
// where; only the code reference is left at 0 (CSQ).
void TagRecords(CodePlug& plug) {
  for (int k = 1; k <= plug.MaxModes; ++k) {
    for (int b = 0; b < plug.RecordWidth; ++b) {
      // A tag here would be taken for a code list entry number, and the cleaning of unused entries
      // would then act on it.
      if (b == map::ModeCodeRef) continue;
      plug.Byte(plug.ModeRecord(k) + b) = static_cast<uint8_t>(k);
    }
  }
}

// The record number a record's tag names; 0 for an all-zero record, -1 for
// a record that is neither.
int TagOf(const CodePlug& plug, int k, int bytes = 6) {
  // The default of six bytes covers the frequency bytes, which an option mode keeps when
  // ApplyModeCounts strips its other fields.
  const uint8_t tag = plug.Byte(plug.ModeRecord(k));
  for (int b = 0; b < bytes; ++b) {
    if (plug.Byte(plug.ModeRecord(k) + b) != tag) return -1;
  }
  return tag;
}

// Reads the full record width, so it also catches leftovers behind the six bytes that TagOf
// compares by default.
bool RecordZero(const CodePlug& plug, int k) {
  for (int b = 0; b < plug.RecordWidth; ++b) {
    if (plug.Byte(plug.ModeRecord(k) + b) != 0) return false;
  }
  return true;
}

// The image holds users and total, not the option count: 8 users and 2 option modes are stored as
// 8 and 10. No record moves here.
void SetCounts(CodePlug& plug, int user, int option) {
  plug.Byte(map::UserModeCount) = static_cast<uint8_t>(user);
  plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(user + option);
}

// Option modes follow directly after the user modes, so a new user count shifts them. From 10 to 8
// users, old records 11 and 12 land in 9 and 10, and a field holding 11 becomes 11 - 10 + 8 = 9. A
// field naming a removed mode, such as 9 or 10 there, falls back to 1, while 0 stays 0.
TEST(ApplyModeCounts, MovesOptionModesAndRenumbersModeNumberFields) {
  struct Case {
    std::string what;
    int old_user, old_option, new_user, new_option;
    // Records 1 .. kept keep their own bytes.
    int kept;
    // Tag expected in records new_user + 1 .. new_user + new_option.
    std::vector<int> option_tags;
    // Samples, not a full list: records past the new total, and slots that option modes left
    // behind for new user modes, such as 9 and 10 when 8 users become 10.
    std::vector<int> zero_records;
    // (value before, value after) for the three ModeNumberFields.
    std::vector<std::pair<int, int>> numbers;
  };
  const Case cases[] = {
      {"users 10 -> 8 with 2 option modes",
       10,
       2,
       8,
       2,
       8,
       {11, 12},
       {11, 12, 20, 32},
       {{9, 1}, {10, 1}, {11, 9}}},
      {"users 8 -> 10 with 2 option modes",
       8,
       2,
       10,
       2,
       8,
       {9, 10},
       {9, 10, 13, 32},
       {{9, 11}, {10, 12}, {8, 8}}},
      {"users 8 -> 10 and options 4 -> 2",
       8,
       4,
       10,
       2,
       8,
       {9, 10},
       {9, 10, 13, 14, 32},
       {{13, 1}, {9, 11}, {0, 0}}},
      {"options 2 -> 0", 10, 2, 10, 0, 10, {}, {11, 12, 32}, {{11, 1}, {12, 1}, {10, 10}}},
      // With no option modes nothing moves: the new user modes 9 and 10 keep
      // what their records held.
      {"no option modes, users 8 -> 10", 8, 0, 10, 0, 10, {}, {11, 32}, {{3, 3}, {0, 0}, {8, 8}}},
  };
  for (const Case& c : cases) {
    CodePlug plug = Blank(kSize2K);
    TagRecords(plug);
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      plug.Byte(ModeNumberFields[i]) = static_cast<uint8_t>(c.numbers[i].first);
    }
    SetCounts(plug, c.new_user, c.new_option);

    ApplyModeCounts(plug, c.old_user, c.old_option, c.new_option);

    for (int k = 1; k <= c.kept; ++k) EXPECT_EQ(TagOf(plug, k), k) << c.what << " user " << k;
    for (size_t i = 0; i < c.option_tags.size(); ++i) {
      // With 8 new users, the first option tag belongs to record 9.
      const int k = c.new_user + 1 + static_cast<int>(i);
      EXPECT_EQ(TagOf(plug, k), c.option_tags[i]) << c.what << " record " << k;
    }
    for (int k : c.zero_records) EXPECT_TRUE(RecordZero(plug, k)) << c.what << " record " << k;
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      EXPECT_EQ(plug.Byte(ModeNumberFields[i]), c.numbers[i].second) << c.what << " field " << i;
    }
  }
}

// The counts stay at 4 and 1, so nothing moves; record 5 is cleaned simply for being an option
// mode.
TEST(ApplyModeCounts, OptionModesKeepOnlyTheirOwnFields) {
  CodePlug plug = Blank(kSize2K);
  SetCounts(plug, 4, 1);
  const int k = 5;
  const int r = plug.ModeRecord(k);
  for (int b = 0; b < plug.RecordWidth; ++b) plug.Byte(r + b) = 0xFF;
  // The mode's own code list entry, which the cleaning keeps since it is used.
  plug.Byte(map::CodeListCount) = 1;
  // Must come after the fill, which left 0xFF in the reference.
  plug.Byte(r + map::ModeCodeRef) = kFirstModeCodeEntry;

  ApplyModeCounts(plug, 4, 1, 1);

  for (int b = 0; b < 6; ++b) EXPECT_EQ(plug.Byte(r + b), 0xFF) << "frequency byte " << b;
  EXPECT_EQ(plug.Byte(r + map::ModeCodeRef), kFirstModeCodeEntry);
  EXPECT_EQ(plug.Byte(map::CodeListCount), 1);
  EXPECT_EQ(plug.Byte(r + map::ModeTimerByte), 0x7F);    // timer kept, inhibit cleared
  EXPECT_EQ(plug.Byte(r + map::ModeScanByte), 0x00);     // scan byte cleared
  EXPECT_EQ(plug.Byte(r + map::ModeFeatureByte), 0x1F);  // burst, extender, unmute kept
  for (int b = map::ModeSlavedByte; b < plug.RecordWidth; ++b) {
    EXPECT_EQ(plug.Byte(r + b), 0) << "byte " << b;
  }
}

TEST(ApplyModeCounts, MovingUpNeverWritesPastTheTable) {
  CodePlug plug = Blank(kSize8K);
  TagRecords(plug);
  // First byte behind the table. Its marker 0xA5 is neither zero nor the tag of a moved record, so
  // clearing or copying too far would show.
  const int end = ModeTableEnd(plug);
  plug.Byte(end) = 0xA5;
  // 60 users and 4 options become 62 and 2: the last two option modes
  // would land past record 64.
  SetCounts(plug, 62, 2);
  ApplyModeCounts(plug, 60, 4, 2);
  EXPECT_EQ(plug.Byte(end), 0xA5);
  EXPECT_EQ(TagOf(plug, 63), 61);
  EXPECT_EQ(TagOf(plug, 64), 62);
}

// With 32 modes of 255 bytes the table would need 8160 bytes, far more than a 2K part holds. The
// first call moves option modes up, the second moves them down and clears the tail, so both
// directions are held to the limit.
TEST(ApplyModeCounts, AWidthFromTheImageThatOverrunsTheEepromStaysInside) {
  CodePlug plug = Blank(kSize2K);
  plug.Byte(map::ModeRecordWidth) = 255;
  TakeWorkingCopies(plug);
  for (int i = EepromEnd(plug); i < kImageSize; ++i) plug.Byte(i) = 0x5A;
  plug.Byte(map::CodeListCount) = 0;
  SetCounts(plug, 20, 12);
  ApplyModeCounts(plug, 10, 22, 12);
  SetCounts(plug, 2, 1);
  ApplyModeCounts(plug, 20, 12, 1);
  for (int i = EepromEnd(plug); i < kImageSize; ++i) ASSERT_EQ(plug.Byte(i), 0x5A) << i;
}

TEST(ApplyModeCounts, ANumberPastTheTableNeverWrapsOntoARealMode) {
  CodePlug plug = Blank(kSize2K);
  plug.Byte(ModeNumberFields[0]) = 250;  // 250 + 10 would wrap to 4
  SetCounts(plug, 18, 2);
  // 250 is also above the old total of 10, so it is treated like a removed mode.
  ApplyModeCounts(plug, 8, 2, 2);
  EXPECT_EQ(plug.Byte(ModeNumberFields[0]), 1);
}

// The two entries to remove are neighbours: once entry 17 goes, 18 slides into its place, and a
// cleaning that simply stepped on would miss it. Entry 19 ends up as the first one, and the
// reference of mode 2 has to follow.
TEST(ApplyModeCounts, CodeEntriesOfRemovedModesAllGoAndTheRestAreRenumbered) {
  CodePlug plug = Blank(kSize2K);
  const CodeListEntry a{{0x80, 0x10}, {0x80, 0x11}};
  const CodeListEntry b{{0x80, 0x20}, {0x80, 0x21}};
  const CodeListEntry c{{0x80, 0x30}, {0x80, 0x31}};
  plug.Byte(map::CodeListCount) = 0;
  ASSERT_FALSE(InternCodeEntry(plug, 9, a));   // entry 17
  ASSERT_FALSE(InternCodeEntry(plug, 10, b));  // entry 18
  ASSERT_FALSE(InternCodeEntry(plug, 2, c));   // entry 19
  SetCounts(plug, 8, 0);

  ApplyModeCounts(plug, 10, 0, 0);

  EXPECT_EQ(plug.Byte(map::CodeListCount), 1);
  EXPECT_EQ(ModeCodes(plug, 2), c);
  EXPECT_EQ(plug.Byte(plug.ModeRecord(2) + map::ModeCodeRef), kFirstModeCodeEntry);
}

// Priority one, 12, is lost with the cut to 10 users, so 7 moves up from priority two. As a
// priority mode, 7 then leaves the NP list, and members 11 to 40 go because their modes are gone.
TEST(ApplyModeCounts, ScanPlansFollowTheNewUserCount) {
  CodePlug plug = Blank(kSize8K);
  SetCounts(plug, 40, 0);
  ScanPlan plan;
  plan.PriorityOne = 12;
  plan.PriorityTwo = 7;
  for (int m = 1; m <= 40; ++m) plan.SetOnNpList(m, true);
  for (int mode = 1; mode <= 40; ++mode) WriteScanPlan(plug, mode, plan);
  SetCounts(plug, 10, 0);

  ApplyModeCounts(plug, 40, 0, 0);

  // Every user mode, the first and the last included, is repaired.
  for (int mode = 1; mode <= 10; ++mode) {
    const ScanPlan fixed = ReadScanPlan(plug, mode);
    EXPECT_EQ(fixed.PriorityOne, 7) << "mode " << mode;  // priority two moved up
    EXPECT_EQ(fixed.PriorityTwo, 0) << "mode " << mode;
    for (int m = 1; m <= 64; ++m) {
      EXPECT_EQ(fixed.OnNpList(m), m <= 10 && m != 7) << "mode " << mode << " member " << m;
    }
  }
}

TEST(ApplyModeCounts, ScanPlansAreRepairedAlsoWhenTheCountGrows) {
  // A priority number from a file above the old count: the grown count
  // keeps it, the repair still takes it off the list.
  CodePlug plug = Blank(kSize2K);
  SetCounts(plug, 8, 0);
  ScanPlan plan;
  plan.PriorityOne = 12;
  plan.SetOnNpList(12, true);
  plan.SetOnNpList(3, true);
  WriteScanPlan(plug, 8, plan);
  SetCounts(plug, 16, 0);

  ApplyModeCounts(plug, 8, 0, 0);

  const ScanPlan fixed = ReadScanPlan(plug, 8);
  EXPECT_EQ(fixed.PriorityOne, 12);
  EXPECT_FALSE(fixed.OnNpList(12));
  EXPECT_TRUE(fixed.OnNpList(3));
}

// The three optional flags of MakePlan mark priority one, priority two and the NP list as
// operator-select. An operator-select priority is stored as 0 and takes no mode off the list.
// Otherwise a priority above the user count is dropped and priority two moves up: 9 and 3 with 8
// users become 3 and 0. Numbers above the capacity never touch the list, so bit 40 survives while
// bit 20 is cleared.
TEST(FixScanList, RepairRule) {
  struct Case {
    std::string what;
    ScanPlan before;
    int user_count;
    ScanPlan after;
  };
  // Capacity 32 (2K) throughout: list bits 33 .. 64 name no mode.
  const Case cases[] = {
      {"priority modes leave the NP list", MakePlan(2, 3, {1, 2, 3, 4}), 8, MakePlan(2, 3, {1, 4})},
      {"NP members above the user count go", MakePlan(0, 0, {1, 9, 32}), 8, MakePlan(0, 0, {1})},
      {"a full table keeps every member", MakePlan(0, 0, {1, 31, 32}), 32,
       MakePlan(0, 0, {1, 31, 32})},
      {"operator-select priority one is 0", MakePlan(2, 3, {2}, true), 8,
       MakePlan(0, 3, {2}, true)},
      {"operator-select priority one does not take priority two", MakePlan(0, 3, {}, true), 8,
       MakePlan(0, 3, {}, true)},
      {"operator-select priority two is 0 and stays on the list", MakePlan(2, 3, {3}, false, true),
       8, MakePlan(2, 0, {3}, false, true)},
      {"lost priority one takes priority two", MakePlan(9, 3, {}), 8, MakePlan(3, 0, {})},
      {"priority two moves up, its list bit already gone", MakePlan(0, 5, {5, 6}), 8,
       MakePlan(5, 0, {6})},
      {"priority two equal to priority one", MakePlan(4, 4, {}), 8, MakePlan(4, 0, {})},
      {"both above the user count", MakePlan(9, 10, {}), 8, MakePlan(0, 0, {})},
      {"priority above the user count, its bit cleared with the rest", MakePlan(20, 0, {3, 20}), 8,
       MakePlan(0, 0, {3})},
      {"priority above the capacity leaves the list bits alone", MakePlan(40, 2, {2, 3, 40}), 8,
       MakePlan(2, 0, {3, 40})},
      {"priority past the 64 list bits", MakePlan(200, 0, {1}), 8, MakePlan(0, 0, {1})},
      {"operator-select NP list keeps its members", MakePlan(0, 0, {2}, false, false, true), 8,
       MakePlan(0, 0, {2}, false, false, true)},
  };
  for (const Case& c : cases) {
    // FixScanList edits the plan in place, so it works on a copy of the row.
    ScanPlan plan = c.before;
    FixScanList(plan, c.user_count, 32);
    EXPECT_EQ(plan, c.after) << c.what;
  }
}

// 33 is the first number above the capacity yet still has a list bit; 200 has none, and an
// unchecked write would land in byte 199 / 8 = 24 from the list start. The user count is the full
// 32, so no list member may go.
TEST(FixScanList, PriorityNumbersFromAFileTouchOnlyThePlanBytes) {
  // The last record of a 2K table, and one in the middle, with priority
  // numbers no mode has: nothing outside their priority and scan bytes
  // changes.
  CodePlug plug = Blank(kSize2K);
  TagRecords(plug);
  for (int mode : {5, plug.MaxModes}) {
    const int r = plug.ModeRecord(mode);
    plug.Byte(r + map::ModePriorityOne) = 200;
    plug.Byte(r + map::ModePriorityTwo) = 33;
    for (int i = 0; i < kScanListBytes; ++i) plug.Byte(r + map::ModeScanList + i) = 0xFF;
  }
  const CodePlug before = plug;

  for (int mode : {5, plug.MaxModes}) FixScanList(plug, mode, plug.MaxModes);

  for (int mode : {5, plug.MaxModes}) {
    const int r = plug.ModeRecord(mode);
    EXPECT_EQ(plug.Byte(r + map::ModePriorityOne), 0) << mode;
    EXPECT_EQ(plug.Byte(r + map::ModePriorityTwo), 0) << mode;
    for (int i = 0; i < kScanListBytes; ++i) {
      EXPECT_EQ(plug.Byte(r + map::ModeScanList + i), 0xFF) << mode << " byte " << i;
    }
  }
  for (int i = 0; i < kImageSize; ++i) {
    // In front of the table the remainder is zero or negative and names no field, hence the extra
    // test on i.
    const int field = (i - map::ModeTableStart) % plug.RecordWidth;
    if (i >= map::ModeTableStart &&
        (field == map::ModePriorityOne || field == map::ModePriorityTwo)) {
      continue;
    }
    ASSERT_EQ(plug.Byte(i), before.Byte(i)) << "offset " << i;
  }
}

TEST(ModeFields, BitFieldsReadAndWriteTheirOwnBitsOnly) {
  CodePlug plug = Blank(kSize2K);
  const int r = plug.ModeRecord(4);
  plug.Byte(r + map::ModeFeatureByte) = 0x00;
  EXPECT_TRUE(WriteModeBits(plug, 4, ModeFields::OperatorMpl, 3));
  EXPECT_TRUE(WriteModeBits(plug, 4, ModeFields::Extender, 2));
  EXPECT_TRUE(WriteModeBits(plug, 4, ModeFields::UnmuteMuteType, 7));  // cut to 2 bits
  // 0xC0 from OperatorMpl, 0x10 from Extender and 0x03 from the cut value 7 add up to 0xD3.
  EXPECT_EQ(plug.Byte(r + map::ModeFeatureByte), 0xD3);
  EXPECT_EQ(ReadModeBits(plug, 4, ModeFields::Extender), 2);
  EXPECT_EQ(ReadModeBits(plug, 4, ModeFields::ReverseBurst), 0);

  EXPECT_TRUE(SetModeOnScanList(plug, 4, 1, true));
  EXPECT_TRUE(SetModeOnScanList(plug, 4, 64, true));
  // List bits run from the top bit down: mode 1 is bit 7 of the first byte, mode 64 is bit 0 of
  // the eighth.
  EXPECT_EQ(plug.Byte(r + map::ModeScanList), 0x80);
  EXPECT_EQ(plug.Byte(r + map::ModeScanList + 7), 0x01);
  EXPECT_FALSE(SetModeOnScanList(plug, 4, 65, true));

  // Slots outside the capacity and fields past a short record are refused.
  EXPECT_EQ(ModeFieldOffset(plug, 0, 0), -1);
  EXPECT_EQ(ModeFieldOffset(plug, 33, 0), -1);
  EXPECT_FALSE(WriteModeByte(plug, 33, 0, 1));
  // Shortens the working width alone; the three bytes of the alternate transmit frequency no
  // longer fit in the record.
  plug.RecordWidth = 12;
  EXPECT_EQ(ModeFieldOffset(plug, 1, map::ModeAltTxFrequency, 3), -1);
  EXPECT_EQ(ReadModeFrequency(plug, 1, map::ModeAltTxFrequency), FrequencyField{});
}

// The fields are encoded once for band 8, and later only BandIndex changes, so the same bytes are
// judged against other bands. Mode 5 is the option mode and is checked too.
TEST(CheckModeFrequencies, FrequenciesOfAnotherBandFail) {
  CodePlug plug = Blank(kSize2K);
  plug.BandIndex = 8;  // UHF 450-470
  SetCounts(plug, 4, 1);
  const auto rx = EncodeFrequency(plug, Direction::Receive, Mhz("460.0125"));
  const auto tx = EncodeFrequency(plug, Direction::Transmit, Mhz("465.0125"));
  ASSERT_TRUE(rx && tx);
  WriteModeFrequency(plug, 2, map::ModeRxFrequency, *rx);
  WriteModeFrequency(plug, 5, map::ModeTxFrequency, *tx);
  WriteModeFrequency(plug, 3, map::ModeAltTxFrequency, *tx);

  // Starts as true so that a pass has to be written by the call.
  bool out = true;
  CheckModeFrequencies(plug, out);
  EXPECT_FALSE(out) << "blank fields and in-band fields pass";

  struct Case {
    int band;
    bool out;
  };
  // Band 8 comes last to show that an earlier failure does not stick.
  for (const Case c : {Case{2, true}, Case{12, true}, Case{8, false}}) {
    plug.BandIndex = static_cast<uint16_t>(c.band);
    CheckModeFrequencies(plug, out);
    EXPECT_EQ(out, c.out) << "band " << c.band;
  }
}

TEST(CheckModeFrequencies, ModesPastTheTotalAreNotChecked) {
  CodePlug plug = Blank(kSize2K);
  plug.BandIndex = 8;
  SetCounts(plug, 4, 0);
  const auto rx = EncodeFrequency(plug, Direction::Receive, Mhz("460.0125"));
  ASSERT_TRUE(rx);
  WriteModeFrequency(plug, 5, map::ModeRxFrequency, *rx);
  plug.BandIndex = 2;
  bool out = true;
  CheckModeFrequencies(plug, out);
  EXPECT_FALSE(out);
  // Counting mode 5 in makes the same bytes fail, which proves that the pass above came from the
  // total and not from the frequency.
  SetCounts(plug, 5, 0);
  CheckModeFrequencies(plug, out);
  EXPECT_TRUE(out);
}

// Copying a mode record and the advanced encryption per-mode values: whole
// records only inside the table, and the 12-bit values of two modes that
// share a board byte kept apart.

TEST(CopyModeRecord, CopiesTheWholeRecordAndNothingElse) {
  CodePlug plug = Blank(kSize2K);
  plug.Byte(map::ModeRecordWidth) = 26;
  TakeWorkingCopies(plug);
  // The bytes run from 0xA0 to 0xB9, all different, so a shifted or shortened copy cannot match.
  for (int b = 0; b < 26; ++b) plug.Byte(plug.ModeRecord(3) + b) = static_cast<uint8_t>(0xA0 + b);
  CodePlug before = plug;
  ASSERT_TRUE(CopyModeRecord(plug, 3, 7));
  for (int i = 0; i < kImageSize; ++i) {
    const int in7 = i - plug.ModeRecord(7);
    const uint8_t want = in7 >= 0 && in7 < 26 ? static_cast<uint8_t>(0xA0 + in7) : before.Byte(i);
    ASSERT_EQ(plug.Byte(i), want) << "offset " << i;
  }
}

TEST(CopyModeRecord, RecordsOutsideTheTableAreRefused) {
  CodePlug plug = Blank(kSize2K);
  const CodePlug before = plug;
  EXPECT_FALSE(CopyModeRecord(plug, 1, 33));
  EXPECT_FALSE(CopyModeRecord(plug, 0, 2));
  EXPECT_FALSE(CopyModeRecord(plug, 33, 2));
  EXPECT_EQ(plug.image, before.image);
}

// The flags of mode m sit at c + m + m / 2 in whole numbers: with c = 24, modes 1 to 4 give 25,
// 27, 28 and 30. Two modes share the key byte between their flags.
TEST(AdvancedModeValue, LayoutAndSharedKeyByte) {
  CodePlug plug = Blank(kSize2K);
  plug.EncryptionBoardImage[11] = 0x18;  // count byte at 24
  WriteAdvancedModeValue(plug, 1, {0x11, 0x0A});
  WriteAdvancedModeValue(plug, 2, {0x22, 0x0B});
  WriteAdvancedModeValue(plug, 3, {0x33, 0x0C});
  WriteAdvancedModeValue(plug, 4, {0x44, 0x0D});
  // A reference, so the last check also sees the later write.
  const auto& board = plug.EncryptionBoardImage;
  // Modes 1 and 2: flags at c + 1 and c + 3, keys in the low and high
  // nibble of c + 2; modes 3 and 4 likewise from c + 4.
  EXPECT_EQ(board[25], 0x11);
  EXPECT_EQ(board[26], 0xBA);
  EXPECT_EQ(board[27], 0x22);
  EXPECT_EQ(board[28], 0x33);
  EXPECT_EQ(board[29], 0xDC);
  EXPECT_EQ(board[30], 0x44);
  // Rewrites just the high nibble of byte 26; mode 1 must keep its 0x0A in the low one.
  WriteAdvancedModeValue(plug, 2, {0x20, 0x01});
  EXPECT_EQ(ReadAdvancedModeValue(plug, 1), (AdvancedModeValue{0x11, 0x0A}));
  EXPECT_EQ(ReadAdvancedModeValue(plug, 2), (AdvancedModeValue{0x20, 0x01}));
  EXPECT_EQ(board[24], 0x00) << "the count byte stays";
}

TEST(AdvancedModeValue, PositionsPastTheBoardAreNotWritten) {
  CodePlug plug = Blank(kSize8K);
  plug.EncryptionBoardImage[11] = 0xFF;
  // Mode 255 would sit at 255 + 255 + 127 = 637, past the 512 bytes.
  const auto board = plug.EncryptionBoardImage;
  WriteAdvancedModeValue(plug, 255, {0x55, 0x05});
  EXPECT_EQ(plug.EncryptionBoardImage, board);
  EXPECT_EQ(ReadAdvancedModeValue(plug, 255), AdvancedModeValue{});
}

}  // namespace
