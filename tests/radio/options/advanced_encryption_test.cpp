// ADVANCE VOXSHROUD PROGAMMING and ADVANCE VOXSHROUD MULTIKEY: both screens
// from the option's defaults, the switches that reshape the system screen,
// the cursor's landing rules, the multikey screen over the 16 key slots, the
// key table stored again on leaving, the MYSTRALINE default key repair, the
// view-only mode after per-mode editing began, and the help panels.

#include "radio/options/advanced_encryption.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/files/help_viewer.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/advanced_key_table.hpp"
#include "radio/model/mode_table.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

// Key set 4 with Num Lock: 8 Up, 2 Down, 6 Increment, 4 Decrement.
const std::string kUp = "8";
const std::string kDown = "2";
const std::string kRight = "6";
const std::string kLeft = "4";

std::string Times(int n, const std::string& key) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

constexpr int kSystemLabelColumn = 13;
constexpr int kSystemValueColumn = 53;
int SystemRow(int item) {
  return item + 5;
}
constexpr int kKeyColumn = 15;
constexpr int kFlagColumn = 31;
int KeyRow(int key) {
  return key + 6;
}

// Board byte 6 switches and byte 3's MYSTRALINE key bit.
constexpr uint8_t kHousing = 0x08;
constexpr uint8_t kMystraline = 0x10;
constexpr uint8_t kNonMystralineKeys = 0x02;
constexpr uint8_t kTwoMystralineKeys = 0x10;
constexpr int kXlByte = map::EncryptionSection + map::EncryptionAlertPos;
constexpr int kLevelByte = map::EncryptionSection + map::EncryptionLevelPos;

class AdvancedEncryptionTest : public OptionEditorTest {
 protected:
  AdvancedEncryptionTest() {
    options.AdvancedEncryption.value = true;
    ApplyOptionChanges(plug, options, plug.Byte(map::UserModeCount));
  }

  uint8_t& Board(int byte) { return plug.EncryptionBoardImage[static_cast<size_t>(byte)]; }
  // The key table in its stored form.
  void StoreTable(int nibble, uint16_t bitmap) {
    SetKeyCountNibble(plug, nibble);
    SetIndexingBitmap(plug, bitmap);
  }
  void WithMystraline(bool two) {
    Board(map::AdvancedSwitchByte) |= kHousing | kMystraline;
    if (two) Board(map::AdvancedKeyCountByte) |= kTwoMystralineKeys;
  }

  TestHost& RunEditor(const std::string& keys) { return Run(AdvancedEncryptionEditor, keys); }

  static std::string SystemValue(const host::TextScreen& s, int item, int length) {
    return s.TextAt(kSystemValueColumn, SystemRow(item), length);
  }
  // The highlighted item of the system screen (0 when none).
  static int SystemCurrent(const host::TextScreen& s) {
    for (int item = 1; item <= 14; ++item) {
      if (HighlightedAt(s, kSystemLabelColumn, SystemRow(item))) return item;
    }
    return 0;
  }
};

TEST_F(AdvancedEncryptionTest, SystemScreenFromTheDefaults) {
  TestHost& t = RunEditor("NN");
  const host::TextScreen& s = t.terminal.Snapshots().at(0);
  EXPECT_EQ(s.TextAt(1, 1, 28), "ADVANCE VOXSHROUD PROGAMMING");
  EXPECT_EQ(s.TextAt(38, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(s.TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(s.At(1, 1).Foreground(), kWhite);
  EXPECT_EQ(s.At(38, 1).Foreground(), kLightGrey);
  const std::pair<std::string, std::string> items[] = {
      {" SYSTEM SECURITY MONITOR...............", " NO  "},
      {" PHYSICAL SECURITY HOUSING.............", " NO  "},
      {"    MYSTRALINE OPTION (Q260)...........", " N/A "},
      {"    OPERATOR-SELECT KEYS...............", " N/A             "},
      {"    NUMBER OF MYSTRALINE KEYS..........", " N/A "},
      {" OPERATOR-SELECTABLE INDEX.............", " NO  "},
      {"    ERASE OLD KEYS ON INDEX CHANGE?....", " N/A "},
      {" DISPLAY KEY ON PTT....................", " YES "},
      {" RECEIVE-CLEAR ALERT TONE..............", " NO  "},
      {" PROPER-CODE DETECT....................", " YES "},
      {" XL ENCRYPTION (Q151, Q153 or Q154)....", " NO  "},
      {"    XL SCAN SQUELCH....................", " N/A "},
      {"    SCAN SQUELCH SETTING LEVEL.........", " N/A "},
      {" ECHO-CANCEL DELAY......................", " OFF              "},
  };
  for (int item = 1; item <= 14; ++item) {
    const auto& [label, value] = items[item - 1];
    EXPECT_EQ(s.TextAt(kSystemLabelColumn, SystemRow(item), static_cast<int>(label.size())), label);
    EXPECT_EQ(SystemValue(s, item, static_cast<int>(value.size())), value) << label;
  }
  EXPECT_EQ(SystemCurrent(s), 1);
  // Opening with XL encryption off clears its scan squelch bit in the
  // section and sets the section's level code to 8.
  EXPECT_EQ(plug.Byte(kLevelByte), 0x08);
}

TEST_F(AdvancedEncryptionTest, MultikeyScreenFromTheDefaults) {
  TestHost& t = RunEditor("NN");
  const host::TextScreen& s = t.terminal.Snapshots().at(1);
  EXPECT_EQ(s.TextAt(1, 1, 26), "ADVANCE VOXSHROUD MULTIKEY");
  EXPECT_EQ(s.TextAt(35, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(s.TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(s.TextAt(15, 4, 26), "Number of Key Codes..... 8");
  EXPECT_EQ(s.TextAt(15, 6, 24), "KEY NUMBER    INDEXING? ");
  EXPECT_EQ(s.TextAt(45, 6, 31), "NUMBER OF AVAILABLE KEYS..... 8");
  for (int key = 1; key <= 8; ++key) {
    EXPECT_EQ(s.TextAt(kKeyColumn, KeyRow(key), 9),
              "  Key " + std::string(key < 10 ? " " : "") + std::to_string(key) + " ")
        << key;
    EXPECT_EQ(s.TextAt(kFlagColumn, KeyRow(key), 5), " NO  ") << key;
  }
  EXPECT_EQ(Trim(s.RowText(KeyRow(9))), "");
  EXPECT_TRUE(HighlightedAt(s, kKeyColumn, KeyRow(1))) << "the first editable key";
  EXPECT_FALSE(HighlightedAt(s, kKeyColumn, 4));
  EXPECT_EQ(Board(map::AdvancedKeyCountByte), 0x07) << "stored again as it was";
  EXPECT_EQ(IndexingBitmap(plug), 0);
}

// What the multikey screen makes of the table: the keys typed there (after
// N on the system screen), the count and free slots it then shows and the
// stored form left.
struct MultikeyCase {
  std::string name;
  int mystraline = 0;  // MYSTRALINE keys
  int nibble;          // stored form before
  uint16_t bitmap;
  std::string keys;
  std::string count;      // "Number of Key Codes....." and this
  std::string available;  // "NUMBER OF AVAILABLE KEYS....." and this
  int stored_nibble;
  uint16_t stored_bitmap;
};

class MultikeyCases : public AdvancedEncryptionTest,
                      public ::testing::WithParamInterface<MultikeyCase> {};

TEST_P(MultikeyCases, CountAndIndexing) {
  const MultikeyCase& c = GetParam();
  if (c.mystraline > 0) WithMystraline(c.mystraline == 2);
  StoreTable(c.nibble, c.bitmap);
  TestHost& t = RunEditor("N" + c.keys + "N");
  const host::TextScreen& s = t.terminal.Snapshots().back();
  EXPECT_EQ(s.TextAt(15, 4, 26), "Number of Key Codes....." + c.count);
  EXPECT_EQ(s.TextAt(45, 6, 31), "NUMBER OF AVAILABLE KEYS....." + c.available);
  EXPECT_EQ(KeyCountNibble(plug), c.stored_nibble);
  EXPECT_EQ(IndexingBitmap(plug), c.stored_bitmap);
}

INSTANTIATE_TEST_SUITE_P(
    AdvancedEncryption, MultikeyCases,
    ::testing::Values(
        // Eight single keys, key 3 made indexing: 9 slots, key 3 at slot 2.
        MultikeyCase{"Key3Indexing", 0, 7, 0, kDown + kDown + kRight, " 8", " 7", 8, 0x0004},
        // Sixteen single keys, key 5 made indexing: key 16 is dropped.
        MultikeyCase{"SixteenKeysKey5Indexing", 0, 15, 0, Times(4, kDown) + kRight, "15", " 0", 15,
                     0x0010},
        // All 16 slots used: the last key cannot become indexing.
        MultikeyCase{"FullTableLastKeyRefused", 0, 15, 0, kUp + kUp + kRight, "16", " 0", 15, 0},
        // Three keys, key 3 indexing; 3 to 2 and back: key 3 is single.
        MultikeyCase{"DecrementAndIncrementAgain", 0, 3, 0x0004, kUp + kLeft + kRight, " 3", "13",
                     2, 0},
        MultikeyCase{"IncrementAtSixteenWraps", 0, 15, 0, kUp + kRight, " 1", "15", 0, 0},
        // Fifteen keys filling the slots: the key added is dropped again.
        MultikeyCase{"IncrementOnAFullTableKeepsTheCount", 0, 15, 0x0001, kUp + kRight, "15", " 0",
                     15, 0x0001},
        // One indexing key: sixteen keys with key 1 still indexing do not
        // fit, key 16 is dropped.
        MultikeyCase{"DecrementAtOneWraps", 0, 1, 0x0001, kUp + kLeft, "15", " 0", 15, 0x0001},
        // Two MYSTRALINE keys: no fewer than two keys; Decrement at two
        // gives sixteen, none of them indexing.
        MultikeyCase{"TwoMystralineMinimum", 2, 1, 0, kLeft, "16", " 0", 15, 0},
        MultikeyCase{"TwoMystralineWrapUp", 2, 15, 0, kUp + kRight, " 2", "14", 1, 0},
        MultikeyCase{"MystralineKeysAreNeverIndexing", 1, 2, 0, kRight + kDown + kRight, " 3", "11",
                     4, 0x000A}),
    [](const ::testing::TestParamInfo<MultikeyCase>& info) { return info.param.name; });

TEST_F(AdvancedEncryptionTest, MultikeyRowsFollowTheCount) {
  WithMystraline(true);
  StoreTable(3, 0);  // two MYSTRALINE keys and two more
  TestHost& t = RunEditor("N" + kUp + kLeft + kRight + kRight + "N");
  const std::vector<host::TextScreen>& shots = t.terminal.Snapshots();
  const host::TextScreen& opened = shots.at(1);
  EXPECT_EQ(opened.TextAt(kKeyColumn, KeyRow(1), 9), "  Key  1 ");
  EXPECT_EQ(opened.TextAt(kFlagColumn, KeyRow(1), 5), "MYST1");
  EXPECT_EQ(opened.TextAt(kFlagColumn, KeyRow(2), 5), "MYST2");
  EXPECT_EQ(opened.TextAt(kFlagColumn, KeyRow(3), 5), " NO  ");
  EXPECT_TRUE(HighlightedAt(opened, kKeyColumn, KeyRow(3))) << "the first key after MYST2";
  EXPECT_FALSE(HighlightedAt(opened, kKeyColumn, KeyRow(1)));
  // Left on the count blanks key 4's row, Right draws it again.
  EXPECT_EQ(Trim(shots.at(3).RowText(KeyRow(4))), "");
  EXPECT_EQ(shots.at(4).TextAt(kKeyColumn, KeyRow(4), 9), "  Key  4 ");
  EXPECT_EQ(shots.at(4).TextAt(kFlagColumn, KeyRow(4), 5), " NO  ");
  EXPECT_EQ(shots.at(5).TextAt(kKeyColumn, KeyRow(5), 9), "  Key  5 ");
  EXPECT_EQ(shots.at(5).TextAt(kFlagColumn, KeyRow(5), 5), " NO  ");
  EXPECT_TRUE(HighlightedAt(shots.at(5), kKeyColumn, 4)) << "the count stays current";
}

TEST_F(AdvancedEncryptionTest, MultikeyWithNoEditableKeyOpensOnTheCountAndStays) {
  WithMystraline(false);
  StoreTable(0, 0);
  TestHost& t = RunEditor("N" + kDown + kUp + "N");
  for (size_t k = 1; k <= 3; ++k) {
    EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(k), kKeyColumn, 4)) << k;
  }
}

TEST_F(AdvancedEncryptionTest, HousingOffTakesTheMystralineSettingsWithIt) {
  WithMystraline(true);
  Board(map::AdvancedSwitchByte) |= kNonMystralineKeys;
  TestHost& t = RunEditor(kDown + kRight + "NN");
  const host::TextScreen& s = t.terminal.Snapshots().at(2);
  EXPECT_EQ(SystemValue(s, 2, 5), " NO  ");
  EXPECT_EQ(SystemValue(s, 3, 5), " N/A ");
  EXPECT_EQ(SystemValue(s, 4, 17), " N/A             ");
  EXPECT_EQ(SystemValue(s, 5, 5), " N/A ");
  EXPECT_EQ(Board(map::AdvancedSwitchByte) & (kHousing | kMystraline | kNonMystralineKeys),
            kNonMystralineKeys);
  EXPECT_EQ(Board(map::AdvancedKeyCountByte) & kTwoMystralineKeys, 0);
}

TEST_F(AdvancedEncryptionTest, MystralineOnShowsItsKeysAndRepairsTheModeKeys) {
  Board(map::AdvancedSwitchByte) |= kHousing | kNonMystralineKeys;
  WriteAdvancedModeValue(plug, 1, {0x00, 0});
  WriteAdvancedModeValue(plug, 2, {0x00, 0});
  WriteAdvancedModeValue(plug, 3, {0x00, 5});
  // Item 3 on (one MYSTRALINE key), then item 5 to two.
  TestHost& t = RunEditor(kDown + kDown + kRight + kDown + kDown + kRight + "NN");
  const host::TextScreen& on = t.terminal.Snapshots().at(3);
  EXPECT_EQ(SystemValue(on, 3, 5), " YES ");
  EXPECT_EQ(SystemValue(on, 4, 17), " MYSTRALINE      ");
  EXPECT_EQ(SystemValue(on, 5, 5), " 1   ");
  EXPECT_EQ(SystemValue(t.terminal.Snapshots().at(6), 5, 5), " 2   ");
  EXPECT_EQ(Board(map::AdvancedSwitchByte) & kNonMystralineKeys, 0);
  EXPECT_EQ(ReadAdvancedModeValue(plug, 1).default_key, 2);
  EXPECT_EQ(ReadAdvancedModeValue(plug, 2).default_key, 2);
  EXPECT_EQ(ReadAdvancedModeValue(plug, 3).default_key, 5);
}

TEST_F(AdvancedEncryptionTest, TwoMystralineKeysRaiseATooSmallCount) {
  WithMystraline(false);
  StoreTable(0, 0);
  TestHost& t = RunEditor(Times(4, kDown) + kRight + "NN");
  EXPECT_EQ(SystemValue(t.terminal.Snapshots().at(5), 5, 5), " 2   ");
  EXPECT_EQ(t.terminal.Snapshots().at(6).TextAt(15, 4, 26), "Number of Key Codes..... 2");
  EXPECT_EQ(Board(map::AdvancedKeyCountByte), kTwoMystralineKeys | 1);
}

TEST_F(AdvancedEncryptionTest, OperatorSelectKeysNeedAKeyBesidesTheMystralineOnes) {
  struct Case {
    std::string name;
    int nibble;  // stored
    bool set_after;
    std::string shown;
  };
  const Case cases[] = {
      {"AnotherKey", 1, true, " NON-MYSTRALINE  "},
      {"OnlyTheMystralineKey", 0, false, " MYSTRALINE      "},
  };
  for (const Case& c : cases) {
    plug.EncryptionBoardImage[map::AdvancedSwitchByte] = 0x40;
    WithMystraline(false);
    StoreTable(c.nibble, 0);
    TestHost& t = RunEditor(Times(3, kDown) + kRight + "NN");
    EXPECT_EQ(SystemValue(t.terminal.Snapshots().at(4), 4, 17), c.shown) << c.name;
    EXPECT_EQ((Board(map::AdvancedSwitchByte) & kNonMystralineKeys) != 0, c.set_after) << c.name;
  }
}

TEST_F(AdvancedEncryptionTest, XlEncryptionAndItsScanSquelchLevel) {
  // Up twice to item 11 and on, down to item 13, levels 4 and 1, then
  // item 12 off.
  TestHost& t =
      RunEditor(kUp + kUp + kRight + kDown + kDown + kRight + kRight + kUp + kRight + "NN");
  const std::vector<host::TextScreen>& shots = t.terminal.Snapshots();
  EXPECT_EQ(SystemCurrent(shots.at(2)), 11);
  EXPECT_EQ(SystemValue(shots.at(3), 11, 5), " YES ");
  EXPECT_EQ(SystemValue(shots.at(3), 12, 5), " YES ");
  EXPECT_EQ(SystemValue(shots.at(3), 13, 5), " 3   ");
  EXPECT_EQ(SystemValue(shots.at(6), 13, 5), " 4   ");
  EXPECT_EQ(SystemValue(shots.at(7), 13, 5), " 1   ");
  EXPECT_EQ(SystemValue(shots.at(9), 12, 5), " NO  ");
  EXPECT_EQ(SystemValue(shots.at(9), 13, 5), " N/A ");
  EXPECT_EQ(plug.Byte(kXlByte) & 0x08, 0x08);
  EXPECT_EQ(Board(map::AdvancedScanSquelchByte), 0x88) << "scan squelch off, level code 8";
}

TEST_F(AdvancedEncryptionTest, AnUnknownLevelCodeShowsLevelThreeAndIsPutRight) {
  plug.Byte(kXlByte) |= 0x08;
  Board(map::AdvancedScanSquelchByte) = 0x95;  // XL scan squelch on, code 5
  TestHost& t = RunEditor("NN");
  EXPECT_EQ(SystemValue(t.terminal.Snapshots().at(0), 13, 5), " 3   ");
  EXPECT_EQ(Board(map::AdvancedScanSquelchByte), 0x98);
}

TEST_F(AdvancedEncryptionTest, EchoCancelDelaySteps) {
  struct Case {
    std::string keys;  // on item 14
    std::string shown;
    uint8_t stored;  // board byte 5, bit 7 set beforehand
  };
  const Case cases[] = {
      {kLeft, " 1550 milliSeconds", 0x9F},
      {kLeft + kRight, " OFF              ", 0x80},
      {kRight, " 50 milliSeconds  ", 0x81},
      {kRight + kRight, " 100 milliSeconds ", 0x82},
      {Times(20, kRight), " 1000 milliSeconds", 0x94},
  };
  for (const Case& c : cases) {
    Board(map::AdvancedAlertByte) = 0x80;
    TestHost& t = RunEditor(kUp + c.keys + "NN");
    const host::TextScreen& s = t.terminal.Snapshots().at(1 + c.keys.size());
    EXPECT_EQ(SystemValue(s, 14, 18), c.shown) << c.keys;
    EXPECT_EQ(Board(map::AdvancedAlertByte), c.stored) << c.keys;
  }
}

TEST_F(AdvancedEncryptionTest, YesNoItemsToggleTheirBits) {
  struct Case {
    int item;
    bool board;
    int byte;
    uint8_t bit;
  };
  const Case cases[] = {
      {1, false, map::EncryptionSection, 0x40},       {6, true, map::AdvancedSwitchByte, 0x80},
      {8, true, map::AdvancedSwitchByte, 0x01},       {9, true, map::AdvancedAlertByte, 0x80},
      {10, true, map::AdvancedScanSquelchByte, 0x80},
  };
  for (const Case& c : cases) {
    const uint8_t before = c.board ? Board(c.byte) : plug.Byte(c.byte);
    // Down from item 1 passes over items 3 to 5 and 7 (no housing).
    const int downs = c.item == 1 ? 0 : c.item == 6 ? 2 : c.item - 5;
    TestHost& t = RunEditor(Times(downs, kDown) + kRight + "NN");
    EXPECT_EQ(SystemCurrent(t.terminal.Snapshots().at(static_cast<size_t>(downs))), c.item);
    const uint8_t after = c.board ? Board(c.byte) : plug.Byte(c.byte);
    EXPECT_EQ(before ^ after, c.bit) << "item " << c.item;
    if (c.item == 6) {
      EXPECT_EQ(Board(map::AdvancedSwitchByte) & 0x20, 0) << "erase old keys";
    }
  }
}

// The cursor passes over the items that do not apply, both ways.
TEST_F(AdvancedEncryptionTest, CursorLandings) {
  struct Case {
    std::string name;
    uint8_t switches;  // board byte 6
    bool xl;
    bool xl_scan;
    std::string keys;
    std::vector<int> route;  // the current item after each key
  };
  const std::string downs = Times(12, kDown);
  const std::string ups = Times(12, kUp);
  const Case cases[] = {
      {"NothingOn", 0x40, false, false, downs, {2, 6, 8, 9, 10, 11, 14, 1, 2, 6, 8, 9}},
      {"NothingOnUp", 0x40, false, false, ups, {14, 11, 10, 9, 8, 6, 2, 1, 14, 11, 10, 9}},
      {"HousingOnly", 0x48, true, false, downs, {2, 3, 6, 8, 9, 10, 11, 12, 14, 1, 2, 3}},
      {"HousingOnlyUp", 0x48, true, false, ups, {14, 12, 11, 10, 9, 8, 6, 3, 2, 1, 14, 12}},
      {"EverythingOn", 0x58, true, true, downs, {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}},
      {"EverythingOnUp", 0x58, true, true, ups, {14, 13, 12, 11, 10, 9, 8, 6, 5, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    Board(map::AdvancedSwitchByte) = c.switches;
    plug.Byte(kXlByte) = c.xl ? 0x08 : 0x00;
    Board(map::AdvancedScanSquelchByte) = c.xl_scan ? 0x98 : 0x88;
    TestHost& t = RunEditor(c.keys + "NN");
    std::vector<int> route;
    for (size_t k = 1; k <= c.keys.size(); ++k) {
      route.push_back(SystemCurrent(t.terminal.Snapshots().at(k)));
    }
    EXPECT_EQ(route, c.route) << c.name;
  }
}

TEST_F(AdvancedEncryptionTest, WithoutABandTheSystemScreenCursorStays) {
  plug.BandIndex = 0;
  TestHost& t = RunEditor(kDown + kUp + "\r" + kRight + "NN");
  for (size_t k = 1; k <= 3; ++k) EXPECT_EQ(SystemCurrent(t.terminal.Snapshots().at(k)), 1);
  EXPECT_EQ(SystemValue(t.terminal.Snapshots().at(4), 1, 5), " YES ") << "item 1 still steps";
}

// Once per-mode editing has begun, no key changes anything on either screen.
TEST_F(AdvancedEncryptionTest, ViewOnlyAfterModeEditingBegan) {
  // One MYSTRALINE key, key 2 indexing, key 3 single (slots 0, 1-2, 3).
  WithMystraline(false);
  StoreTable(3, 0x0002);
  plug.Byte(kXlByte) |= 0x10;  // XL encryption off, its scan squelch bit set
  mode_edit_started = true;
  CodePlug before = plug;
  const std::string keys = kDown + kRight + kLeft + kUp + "\r";
  TestHost& t = RunEditor(keys + "N" + keys + kRight + "N");
  // Opening the system screen still clears the section's XL scan squelch
  // bit and sets its level code to 8; no key changes anything.
  before.Byte(kXlByte) &= static_cast<uint8_t>(~0x10);
  before.Byte(kLevelByte) = static_cast<uint8_t>((before.Byte(kLevelByte) & 0xF0) | 0x08);
  EXPECT_EQ(plug.image, before.image);
  EXPECT_EQ(plug.EncryptionBoardImage, before.EncryptionBoardImage);
  const std::vector<host::TextScreen>& shots = t.terminal.Snapshots();
  for (size_t k = 1; k <= keys.size(); ++k) {
    EXPECT_EQ(shots.at(k).TextAt(21, 25, 37), "Display information for viewing only.") << k;
    EXPECT_EQ(SystemCurrent(shots.at(k)), 1) << k;
    EXPECT_EQ(SystemValue(shots.at(k), 1, 5), " NO  ") << k;
  }
  const size_t multikey = keys.size() + 1;
  EXPECT_EQ(shots.at(multikey).TextAt(15, 4, 26), "Number of Key Codes..... 3");
  for (size_t k = multikey + 1; k < shots.size(); ++k) {
    EXPECT_EQ(shots.at(k).TextAt(21, 25, 37), "Display information for viewing only ") << k;
    EXPECT_TRUE(HighlightedAt(shots.at(k), kKeyColumn, KeyRow(2))) << k;
  }
}

TEST_F(AdvancedEncryptionTest, ViewOnlyHelpShowsNoText) {
  mode_edit_started = true;
  TestHost& t = RunEditor("HXNNN");
  const host::TextScreen& panel = t.terminal.Snapshots().at(1);
  EXPECT_EQ(panel.TextAt(19, 1, 50), "Press  N  to return to ADVANCE VOXSHROUD VIEW-ONLY");
  EXPECT_EQ(panel.TextAt(30, 24, 21), "N - Go to next screen");
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(Trim(panel.RowText(row)), "") << row;
  EXPECT_EQ(t.terminal.BeepCount(), 1u) << "X beeps on the panel";
  EXPECT_EQ(SystemCurrent(t.terminal.Snapshots().at(3)), 1);
}

TEST_F(AdvancedEncryptionTest, HelpShowsTheSectionAndComesBackToTheItem) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    std::string keys;  // to the item, H, N back
    std::string file;
    int section;
    int row;     // the item's row after help
    int column;  // and its column
  };
  const Case cases[] = {
      {"HN", "KVAENC1.HLP", 1, SystemRow(1), kSystemLabelColumn},
      {kUp + "HN", "KVAENC1.HLP", 14, SystemRow(14), kSystemLabelColumn},
      {"N" + kDown + "HN", "KVAENC2.HLP", 2, KeyRow(2), kKeyColumn},
  };
  for (const Case& c : cases) {
    TestHost& t = RunEditor(c.keys + "NN");
    const size_t help = c.keys.find('H');
    const host::TextScreen& panel = t.terminal.Snapshots().at(help + 1);
    EXPECT_EQ(panel.TextAt(19, 1, 52), "Press  N  to return to ADVANCE VOXSHROUD PROGRAMMING");
    const std::string legend =
        "             \x19 - Cursor down                  \x18 - Cursor up         ";
    EXPECT_EQ(panel.TextAt(1, 22, static_cast<int>(legend.size())), legend);
    EXPECT_EQ(panel.TextAt(30, 24, 21), "N - Go to next screen");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files
                    .ReadInDirectory(std::string(std::getenv("KV_SOURCE_DIR")) + "/assets", c.file,
                                     1 << 16, bytes)
                    .Ok());
    const std::vector<std::string> lines =
        HelpSectionLines(std::string(bytes.begin(), bytes.end()), c.section);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(lines[0].size())), lines[0]) << c.keys;
    EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(help + 2), c.column, c.row)) << c.keys;
  }
}

}  // namespace
