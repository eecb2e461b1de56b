// The user mode editor's fourth screen with advanced encryption installed:
// the warning page commencing mode editing once per input cycle, the nine
// items over the mode's flags and default key, the first item and the
// cursor by the system settings, the default key shown as a key number and
// stored as a slot (an unchanged one kept as stored), the copy of the mode's
// 12-bit value, and help.

#include "radio/editors/advanced_mode_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/files/help_viewer.hpp"
#include "host/dos_files.hpp"
#include "radio/model/advanced_key_table.hpp"
#include "tests/radio/editors/user_mode_fixture.hpp"

namespace {

using namespace user_mode_test;

constexpr int kItemColumn = 14;
constexpr int kAdvancedValueColumn = 55;

constexpr uint8_t kHousing = 0x08;
constexpr uint8_t kMystralineOption = 0x10;
constexpr uint8_t kTwoMystralineKeys = 0x10;
constexpr int kXlByte = map::EncryptionSection + map::EncryptionAlertPos;

// From screen 1 of mode 1: to screen 4, commencing on the warning page.
const std::string kCommence = "NNN\r";

class AdvancedModeTest : public UserModeEditorTest {
 protected:
  AdvancedModeTest() {
    plug.Byte(map::UserModeCount) = 8;
    options.AdvancedEncryption.value = true;
    ApplyOptionChanges(plug, options, 8);
  }

  uint8_t& Board(int byte) { return plug.EncryptionBoardImage[static_cast<size_t>(byte)]; }
  void StoreTable(int nibble, uint16_t bitmap) {
    SetKeyCountNibble(plug, nibble);
    SetIndexingBitmap(plug, bitmap);
  }
  // Housing and MYSTRALINE on with one or two MYSTRALINE keys.
  void WithMystraline(bool two) {
    Board(map::AdvancedSwitchByte) |= kHousing | kMystralineOption;
    if (two) Board(map::AdvancedKeyCountByte) |= kTwoMystralineKeys;
  }
  // What screen 4 reads of the system settings: XL encryption, the
  // housing and MYSTRALINE keys (-1 no housing, 0 housing only, 1 or 2
  // MYSTRALINE keys) and the stored count nibble of a table of single keys.
  void Configure(bool xl, int mystraline, int nibble) {
    plug.Byte(kXlByte) = xl ? 0x08 : 0x00;
    Board(map::AdvancedSwitchByte) = 0x40;
    Board(map::AdvancedKeyCountByte) = 0;
    if (mystraline >= 0) Board(map::AdvancedSwitchByte) |= kHousing;
    if (mystraline > 0) WithMystraline(mystraline == 2);
    StoreTable(nibble, 0);
  }
  // The editor over keys (ending with its Q) on a fresh terminal, with mode
  // editing commenced before.
  TestHost& RunCommenced(const std::string& keys) {
    mode_edit_started = true;
    runs.emplace_back(std::make_unique<TestHost>());
    TestHost& host = *runs.back();
    OptionContext ctx{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(keys);
    EXPECT_TRUE(host.RunScript([&] { UserModeEditor(ctx); })) << "keys: " << keys;
    return host;
  }
  std::vector<std::unique_ptr<TestHost>> runs;

  static std::string Item(const host::TextScreen& s, int item, int length) {
    return s.TextAt(kAdvancedValueColumn, RowOf(item), length);
  }
  // The highlighted item (0 when none).
  static int Current(const host::TextScreen& s) {
    for (int item = 2; item <= 9; ++item) {
      const host::Cell& cell = s.At(kItemColumn, RowOf(item));
      if (cell.Foreground() == kBlack && cell.Background() == kLightGrey) return item;
    }
    return 0;
  }
  // Screen 4 as it stood when the key after kCommence + keys[0..k) was
  // asked for.
  const host::TextScreen& After(size_t k) const { return Snapshot(4 + k); }
};

TEST_F(AdvancedModeTest, WarningPageCommencesAndTheNineItemsFollow) {
  Run(kCommence + "N" + "NNN" + "Q");
  EXPECT_EQ(Snapshot(3).RowText(3).find("WARNING"), 31u) << "the warning page first";
  EXPECT_TRUE(mode_edit_started);
  const host::TextScreen& s = After(0);
  EXPECT_EQ(s.TextAt(35, 1, 13), "USER MODE : 1");
  EXPECT_EQ(s.TextAt(65, 1, 10), "H for help");
  EXPECT_EQ(s.TextAt(1, 3, 49), "          Press  M      to move to next user mode");
  EXPECT_EQ(s.TextAt(10, 10, 34), "  ADVANCE VOXSHROUD (Q161 or Q162)");
  const std::pair<std::string, std::string> items[] = {
      {" ZCR CODE SELECT.........................", " CODE 1 "},
      {" XL SELECT...............................", " N/A "},
      {" DEFAULT KEY.............................", " KEY  1 "},
      {" OPERATOR-SELECT MULTIKEY................", " ON  "},
      {" SLAVED TRANSMIT.........................", " OFF "},
      {"    TRANSMIT SLAVED TO...................", " N/A      "},
      {" MYSTRALINE OFF TRANSMIT.................", " N/A      "},
      {" MYSTRALINE DEFAULT KEY..................", " N/A "},
  };
  for (int item = 2; item <= 9; ++item) {
    const auto& [label, value] = items[item - 2];
    EXPECT_EQ(s.TextAt(kItemColumn, RowOf(item), static_cast<int>(label.size())), label);
    EXPECT_EQ(Item(s, item, static_cast<int>(value.size())), value) << label;
  }
  EXPECT_EQ(Current(s), 2);
  // N to screen 1, and back on screen 4 the page is not shown again.
  const host::TextScreen& again = Snapshot(8);
  EXPECT_EQ(again.TextAt(10, 10, 34), "  ADVANCE VOXSHROUD (Q161 or Q162)");
}

TEST_F(AdvancedModeTest, WithMystralineItemFourNamesTheNonMystralineKey) {
  WithMystraline(false);
  Run(kCommence + "Q");
  EXPECT_EQ(After(0).TextAt(kItemColumn, RowOf(4), 41),
            " NON-MYSTRALINE DEFAULT KEY..............");
  EXPECT_EQ(Item(After(0), 4, 8), " KEY  1 ") << "slot 0 reads as the key it is";
}

TEST_F(AdvancedModeTest, LeavingThePageChangesNothing) {
  const auto board = plug.EncryptionBoardImage;
  Run("NNNN" + std::string("NNNQ"));
  EXPECT_FALSE(mode_edit_started);
  EXPECT_EQ(plug.EncryptionBoardImage, board);
}

TEST_F(AdvancedModeTest, FirstItemFollowsTheSystemSettings) {
  struct Case {
    std::string name;
    bool xl;
    int mystraline;  // 0: housing only, 1 or 2 MYSTRALINE keys, -1 no housing
    int nibble;      // stored key count nibble
    int first;
  };
  const Case cases[] = {
      {"XlOn", true, 1, 0, 3},
      {"NoHousing", false, -1, 7, 2},
      {"HousingAndKeys", false, 0, 7, 2},
      {"OneMystralineKeyAndNoOther", false, 1, 0, 6},
      {"TwoMystralineKeysAndNoOther", false, 2, 1, 5},
      {"MystralineWithOtherKeys", false, 1, 3, 2},
  };
  for (const Case& c : cases) {
    Configure(c.xl, c.mystraline, c.nibble);
    TestHost& host = RunCommenced("NNNQ");
    EXPECT_EQ(Current(host.terminal.Snapshots().at(3)), c.first) << c.name;
  }
}

// Keys 1 and 3 indexing, key 2 single: slots 0-1, 2 and 3-4.
struct KeyCase {
  std::string name;
  int mode;
  int slot;          // stored default key
  std::string keys;  // on item 4
  std::string shown_before;
  std::string shown_after;
  int stored;  // default key after leaving
};

class DefaultKeys : public AdvancedModeTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DefaultKeys, ShownAsKeyStoredAsSlot) {
  const KeyCase& c = GetParam();
  StoreTable(4, 0x0009);
  for (int mode = 1; mode <= 8; ++mode) WriteAdvancedModeValue(plug, mode, {0x00, 0x0F});
  WriteAdvancedModeValue(plug, c.mode, {0x00, static_cast<uint8_t>(c.slot)});
  mode_edit_started = true;
  const std::string to_mode = c.mode == 1 ? "" : "J" + std::to_string(c.mode) + "\r";
  Run(to_mode + "NNN" + kDown + c.keys + "Q");
  const std::vector<host::TextScreen>& shots = t.terminal.Snapshots();
  const size_t screen4 = shots.size() - 2 - c.keys.size();
  EXPECT_EQ(Item(shots.at(screen4), 4, 8), c.shown_before);
  EXPECT_EQ(Item(shots.back(), 4, 8), c.shown_after);
  EXPECT_EQ(ReadAdvancedModeValue(plug, c.mode).default_key, c.stored);
  for (int mode = 1; mode <= 8; ++mode) {
    if (mode != c.mode) {
      EXPECT_EQ(ReadAdvancedModeValue(plug, mode).default_key, 0x0F) << mode;
    }
  }
  EXPECT_EQ(KeyCountNibble(plug), 4) << "the key table stays stored";
  EXPECT_EQ(IndexingBitmap(plug), 0x0009);
}

INSTANTIATE_TEST_SUITE_P(
    AdvancedMode, DefaultKeys,
    ::testing::Values(
        KeyCase{"Slot3IsKey3SteppedToKey2", 1, 3, kDecrement, " KEY  3 ", " KEY  2 ", 2},
        KeyCase{"SecondModeHighNibble", 2, 0, kDecrement, " KEY  1 ", " KEY  3 ", 3},
        KeyCase{"ThirdModeWrapsToKey1", 3, 3, kIncrement, " KEY  3 ", " KEY  1 ", 0},
        KeyCase{"FourthModeToKey2", 4, 0, kIncrement, " KEY  1 ", " KEY  2 ", 2},
        // A slot past the table: shown as it reads, kept when not changed,
        // Increment from it gives the first key, Decrement the last.
        KeyCase{"PastTheTableKept", 1, 12, "", " KEY 11 ", " KEY 11 ", 12},
        KeyCase{"PastTheTableIncrement", 1, 12, kIncrement, " KEY 11 ", " KEY  1 ", 0},
        KeyCase{"PastTheTableDecrement", 2, 15, kDecrement, " KEY 14 ", " KEY  3 ", 3},
        KeyCase{"SteppedAwayAndBack", 1, 3, kIncrement + kDecrement, " KEY  3 ", " KEY  3 ", 3}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(AdvancedModeTest, OneMystralineKeyLeavesKeysTwoAndThreeToChoose) {
  WithMystraline(false);
  StoreTable(2, 0);
  WriteAdvancedModeValue(plug, 1, {0x00, 0});
  // Opens on item 2 (ZCR code select); Down to item 4.
  Run(kCommence + kDown + Times(3, kIncrement) + "Q");
  std::vector<std::string> shown;
  for (size_t k = 1; k <= 4; ++k) shown.push_back(Item(After(k), 4, 8));
  // Slot 0 is the MYSTRALINE key; Increment from it gives key 2.
  EXPECT_EQ(shown, (std::vector<std::string>{" KEY  1 ", " KEY  2 ", " KEY  3 ", " KEY  2 "}));
  EXPECT_EQ(ReadAdvancedModeValue(plug, 1).default_key, 1);
}

TEST_F(AdvancedModeTest, MystralineDefaultKeyNeedsTwoMystralineKeys) {
  for (const bool two : {false, true}) {
    Configure(false, two ? 2 : 1, 7);
    WriteAdvancedModeValue(plug, 1, {0x00, 2});
    // Up from item 2 goes to the bottom item, 9.
    const host::TextScreen& s =
        RunCommenced("NNN" + kUp + kIncrement + "Q").terminal.Snapshots().back();
    EXPECT_EQ(Current(s), 9);
    EXPECT_EQ(Item(s, 9, 7), two ? " KEY 2 " : " KEY 1 ");
    EXPECT_EQ(ReadAdvancedModeValue(plug, 1).flags, two ? 0x10 : 0x00);
  }
}

TEST_F(AdvancedModeTest, FlagItemsToggleTheirBitsAndRedrawWhatDependsOnThem) {
  WithMystraline(true);
  StoreTable(3, 0);  // four keys, two of them MYSTRALINE
  WriteAdvancedModeValue(plug, 2, {0x00, 2});
  const uint8_t mode1_key = ReadAdvancedModeValue(plug, 1).default_key;
  // Mode 2: ZCR (item 2), multikey (5), slaved transmit (6) on, transmit
  // slaved to (7) MYST, then down to 9 and on to the top item 2.
  Run("J2\r" + kCommence + kIncrement + kDown + kDown + kIncrement + kDown + kIncrement + kDown +
      kIncrement + kDown + kDown + "Q");
  const size_t first = 7;  // after J, 2, Enter, N, N, N and Enter
  const std::vector<host::TextScreen>& shots = t.terminal.Snapshots();
  EXPECT_EQ(Current(shots.at(first)), 2);
  EXPECT_EQ(Item(shots.at(first), 7, 10), " N/A      ");
  EXPECT_EQ(Item(shots.at(first), 8, 10), " CLEAR    ");
  EXPECT_EQ(Item(shots.at(first + 1), 2, 8), " CODE 2 ");
  EXPECT_EQ(Item(shots.at(first + 4), 5, 5), " OFF ");
  EXPECT_EQ(Item(shots.at(first + 6), 6, 5), " ON  ");
  EXPECT_EQ(Item(shots.at(first + 6), 7, 10), " NON-MYST ") << "redrawn with item 6";
  EXPECT_EQ(Item(shots.at(first + 8), 7, 10), " MYST     ");
  EXPECT_EQ(Item(shots.at(first + 8), 8, 10), " N/A      ") << "redrawn with item 7";
  EXPECT_EQ(Current(shots.at(first + 9)), 9) << "down from 7 with MYST goes to 9";
  EXPECT_EQ(Current(shots.at(first + 10)), 2) << "down from 9 goes to the top item";
  EXPECT_EQ(ReadAdvancedModeValue(plug, 2), (AdvancedModeValue{0x40 | 0x20 | 0x04 | 0x02, 2}));
  EXPECT_EQ(ReadAdvancedModeValue(plug, 1).default_key, mode1_key) << "mode 1 shares the byte";
}

// The cursor by the table, both ways, under the settings it depends on.
TEST_F(AdvancedModeTest, CursorRoutes) {
  struct Case {
    std::string name;
    bool xl;
    int mystraline;  // -1 no housing, 0 housing only, 1 or 2 MYSTRALINE keys
    int nibble;
    uint8_t flags;  // mode 1
    std::string keys;
    std::vector<int> route;  // the current item after each key
  };
  const std::string downs = Times(6, kDown);
  const std::string ups = Times(6, kUp);
  const Case cases[] = {
      {"PlainDown", false, -1, 7, 0x00, downs, {4, 5, 6, 2, 4, 5}},
      {"PlainUp", false, -1, 7, 0x00, ups, {6, 5, 4, 2, 6, 5}},
      {"SlavedDown", false, -1, 7, 0x04, downs, {4, 5, 6, 7, 2, 4}},
      {"SlavedUp", false, -1, 7, 0x04, ups, {7, 6, 5, 4, 2, 7}},
      {"XlNoHousingDown", true, -1, 7, 0x00, downs, {4, 5, 6, 3, 4, 5}},
      {"XlNoHousingUp", true, -1, 7, 0x00, ups, {6, 5, 4, 3, 6, 5}},
      {"XlHousingDown", true, 0, 7, 0x00, downs, {4, 5, 6, 2, 3, 4}},
      {"XlHousingUp", true, 0, 7, 0x00, ups, {2, 6, 5, 4, 3, 2}},
      {"EverythingDown", true, 2, 3, 0x06, downs, {4, 5, 6, 7, 9, 3}},
      {"EverythingUp", true, 2, 3, 0x06, ups, {9, 8, 7, 6, 5, 4}},
      {"MystralineDown", false, 1, 1, 0x00, downs, {4, 5, 6, 8, 9, 2}},
      {"MystralineUp", false, 1, 1, 0x00, ups, {9, 8, 6, 5, 4, 2}},
      // No key but the MYSTRALINE ones: the screen opens on item 6 (one
      // such key) or 5 (two).
      {"OnlyMystralineKeyDown", false, 1, 0, 0x00, downs, {8, 9, 2, 4, 5, 6}},
      {"OnlyMystralineKeyUp", false, 1, 0, 0x00, ups, {8, 6, 8, 6, 8, 6}},
      {"OnlyTwoMystralineKeysUp", false, 2, 1, 0x00, ups, {9, 8, 6, 5, 9, 8}},
  };
  for (const Case& c : cases) {
    Configure(c.xl, c.mystraline, c.nibble);
    WriteAdvancedModeValue(plug, 1, {c.flags, 0});
    TestHost& host = RunCommenced("NNN" + c.keys + "Q");
    std::vector<int> route;
    for (size_t k = 1; k <= c.keys.size(); ++k) {
      route.push_back(Current(host.terminal.Snapshots().at(3 + k)));
    }
    EXPECT_EQ(route, c.route) << c.name;
  }
}

// C on screen 4 hands the mode's 12-bit value to the copy, its default key
// a slot again.
TEST_F(AdvancedModeTest, CopyCarriesTheEditedValue) {
  struct Case {
    std::string name;
    std::string target;
    std::vector<int> reached;
  };
  const Case cases[] = {
      {"ToModeTwo", "2", {2}},
      {"ToAll", "L", {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    StoreTable(4, 0x0009);  // keys 1 and 3 indexing
    for (int mode = 1; mode <= 8; ++mode) WriteAdvancedModeValue(plug, mode, {0x00, 0});
    WriteAdvancedModeValue(plug, 1, {0x00, 2});
    // Item 2 to CODE 2, item 4 from key 2 to key 3, then the copy.
    TestHost& host =
        RunCommenced("NNN" + kIncrement + kDown + kIncrement + "C" + c.target + "\rY" + "Q");
    for (int mode = 1; mode <= 8; ++mode) {
      const bool reached =
          mode == 1 || std::find(c.reached.begin(), c.reached.end(), mode) != c.reached.end();
      EXPECT_EQ(ReadAdvancedModeValue(plug, mode),
                (reached ? AdvancedModeValue{0x40, 3} : AdvancedModeValue{0x00, 0}))
          << c.name << " mode " << mode;
    }
    EXPECT_EQ(host.terminal.Snapshots().back().TextAt(10, 10, 34),
              "  ADVANCE VOXSHROUD (Q161 or Q162)")
        << "back on screen 4";
  }
}

TEST_F(AdvancedModeTest, HelpShowsTheSectionBeforeTheItem) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  host::DosFiles files;
  t.host.files = &files;
  t.host.text_folders = {std::string(source) + "/assets"};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(files.ReadInDirectory(t.host.text_folders[0], "KVAENC3.HLP", 1 << 16, bytes).Ok());
  const std::string text(bytes.begin(), bytes.end());
  Run(kCommence + "H" + "N" + kUp + "H" + "N" + "Q");
  const std::vector<std::string> zcr = HelpSectionLines(text, 1);
  const std::vector<std::string> slaved = HelpSectionLines(text, 5);
  ASSERT_FALSE(zcr.empty());
  ASSERT_FALSE(slaved.empty());
  EXPECT_EQ(After(1).TextAt(1, 1, 62),
            "                  Press  N  to return to USER MODE PROGRAMMING");
  EXPECT_EQ(After(1).TextAt(1, 4, static_cast<int>(zcr[0].size())), zcr[0]);
  EXPECT_EQ(Current(After(2)), 2);
  // Up from item 2 to the bottom item, slaved transmit (6), section 5.
  EXPECT_EQ(After(4).TextAt(1, 4, static_cast<int>(slaved[0].size())), slaved[0]);
  EXPECT_EQ(Current(After(5)), 6);
}

}  // namespace
