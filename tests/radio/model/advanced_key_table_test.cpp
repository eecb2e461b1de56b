// The advanced encryption key table: the stored (per slot) and working (per
// key) forms, the table kept within 16 slots, the default keys of the modes
// as slots and as key indexes, and the repair of default keys that point at
// MYSTRALINE keys.

#include "radio/model/advanced_key_table.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <string>

#include "radio/model/mode_table.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kMystralineOn = 0x10;   // board byte 6 bit 4
constexpr int kTwoMystraline = 0x10;  // board byte 3 bit 4

// A blank 2K code plug with the advanced encryption board as the option's
// defaults leave it (byte 23 holds 0x52, the byte after the bitmap).
CodePlug AdvancedPlug() {
  CodePlug plug;
  BlankCodePlug(plug, kSize2K);
  SetModeLimits(plug, kSize2K);
  TakeWorkingCopies(plug);
  InstalledOptions options;
  options.AdvancedEncryption.value = true;
  ApplyOptionChanges(plug, options, plug.Byte(map::UserModeCount));
  return plug;
}

uint8_t& Board(CodePlug& plug, int byte) {
  return plug.EncryptionBoardImage[static_cast<size_t>(byte)];
}

void SetTable(CodePlug& plug, int nibble, uint16_t bitmap) {
  SetKeyCountNibble(plug, nibble);
  SetIndexingBitmap(plug, bitmap);
}

struct Table {
  int nibble;
  uint16_t bitmap;
  bool operator==(const Table&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Table& t) {
  return out << "nibble " << t.nibble << " bitmap 0x" << std::hex << t.bitmap << std::dec;
}
Table TableOf(const CodePlug& plug) {
  return {KeyCountNibble(plug), IndexingBitmap(plug)};
}

// A stored layout, the working form LoadKeyTable makes of it, the counts
// NormaliseKeyTable gives and the stored form StoreKeyTable writes back.
struct LayoutCase {
  std::string name;
  Table stored;
  Table working;
  KeyTableCounts counts;
  Table stored_again;
};

class KeyTableLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(KeyTableLayouts, LoadNormaliseStore) {
  const LayoutCase& c = GetParam();
  CodePlug plug = AdvancedPlug();
  SetTable(plug, c.stored.nibble, c.stored.bitmap);
  LoadKeyTable(plug);
  EXPECT_EQ(TableOf(plug), c.working);
  EXPECT_EQ(NormaliseKeyTable(plug), c.counts);
  StoreKeyTable(plug);
  EXPECT_EQ(TableOf(plug), c.stored_again);
  EXPECT_EQ(Board(plug, 23), 0x52) << "the byte after the bitmap stays";
  LoadKeyTable(plug);
  EXPECT_EQ(NormaliseKeyTable(plug).KeyCount, c.counts.KeyCount) << "a second load loses no key";
}

INSTANTIATE_TEST_SUITE_P(
    AdvancedKeyTable, KeyTableLayouts,
    ::testing::Values(
        // Consistent tables come back as they were stored.
        LayoutCase{"EightSingleKeys", {7, 0}, {7, 0}, {8, 8, 0}, {7, 0}},
        LayoutCase{"OneSingleKey", {0, 0}, {0, 0}, {1, 1, 0}, {0, 0}},
        LayoutCase{"OneIndexingKey", {1, 0x0001}, {0, 0x0001}, {1, 2, 0}, {1, 0x0001}},
        // Keys 1 and 3 indexing: slots 0-1, 2, 3-4.
        LayoutCase{"FirstAndThirdIndexing", {4, 0x0009}, {2, 0x0005}, {3, 5, 0}, {4, 0x0009}},
        LayoutCase{"SixteenSingleKeys", {15, 0}, {15, 0}, {16, 16, 0}, {15, 0}},
        LayoutCase{"EightIndexingKeys", {15, 0x5555}, {7, 0x00FF}, {8, 16, 0}, {15, 0x5555}},
        LayoutCase{
            "IndexingKeyInTheLastTwoSlots", {15, 0x4000}, {14, 0x4000}, {15, 16, 0}, {15, 0x4000}},
        // Keys 1 and 2 indexing and twelve single keys fill the 16 slots; the
        // walk over the keys passes slot 15, where byte 23 (0x52) must not
        // be read as more indexing bits.
        LayoutCase{
            "WalkPastTheSixteenSlots", {15, 0x0005}, {13, 0x0003}, {14, 16, 0}, {15, 0x0005}},
        // More indexing bits than the count allows: the slots hold one key
        // and the bits past them are not stored again.
        LayoutCase{"MoreBitsThanTheCount", {1, 0x0015}, {0, 0x0001}, {1, 2, 0}, {1, 0x0001}},
        LayoutCase{"AllBitsAndCountZero", {0, 0xFFFF}, {0, 0x0001}, {1, 2, 0}, {1, 0x0001}},
        // A bit past the slots in use marks no key: the eight keys stay.
        LayoutCase{"BitPastTheSlotsInUse", {7, 0x0400}, {7, 0x0000}, {8, 8, 0}, {7, 0x0000}},
        // A bit on the second slot of an indexing key marks no key either:
        // slots 0-1, 2 and 3 are three keys.
        LayoutCase{"BitOnASecondSlot", {3, 0x0003}, {2, 0x0001}, {3, 4, 0}, {3, 0x0001}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(AdvancedKeyTable, LoadingAnInconsistentTableKeepsTheHighNibble) {
  CodePlug plug = AdvancedPlug();
  Board(plug, map::AdvancedKeyCountByte) = static_cast<uint8_t>(kTwoMystraline | 1);
  SetIndexingBitmap(plug, 0x0015);
  LoadKeyTable(plug);
  EXPECT_EQ(Board(plug, map::AdvancedKeyCountByte), kTwoMystraline);
}

// Every consistent table with no MYSTRALINE key: working form to stored and
// back, and stored to working and back, give what they started from.
TEST(AdvancedKeyTable, EveryConsistentTableRoundTrips) {
  CodePlug plug = AdvancedPlug();
  int tables = 0;
  for (int nibble = 0; nibble < kMaxKeys; ++nibble) {
    for (uint32_t bits = 0; bits < (1u << (nibble + 1)); ++bits) {
      const auto working = static_cast<uint16_t>(bits);
      if (nibble + 1 + std::popcount(working) > kKeySlots) continue;
      ++tables;
      SetTable(plug, nibble, working);
      StoreKeyTable(plug);
      const Table stored = TableOf(plug);
      ASSERT_EQ(stored.nibble, nibble + std::popcount(working)) << Table{nibble, working};
      LoadKeyTable(plug);
      ASSERT_EQ(TableOf(plug), (Table{nibble, working}));
      SetTable(plug, stored.nibble, stored.bitmap);
      LoadKeyTable(plug);
      StoreKeyTable(plug);
      ASSERT_EQ(TableOf(plug), stored);
    }
  }
  // Tables of n keys with j of them indexing, for n + j up to 16.
  EXPECT_EQ(tables, 4179);
}

// A table loaded past the 16 slots, edited and stored: a load afterwards
// finds every key it had.
TEST(AdvancedKeyTable, EditingAFullTableLosesNoKey) {
  CodePlug plug = AdvancedPlug();
  SetTable(plug, 15, 0x0005);  // keys 1 and 2 indexing, 14 keys
  LoadKeyTable(plug);
  SetKeyIndexing(plug, 1, false);
  SetKeyIndexing(plug, 2, false);
  StoreKeyTable(plug);
  EXPECT_EQ(TableOf(plug), (Table{13, 0}));
  LoadKeyTable(plug);
  EXPECT_EQ(NormaliseKeyTable(plug).KeyCount, 14);
}

TEST(AdvancedKeyTable, NormaliseDropsKeysPastTheSixteenSlots) {
  struct Case {
    std::string name;
    int mystraline;  // MYSTRALINE keys (0, 1 or 2)
    Table working;
    Table normalised;
    KeyTableCounts counts;
  };
  const Case cases[] = {
      {"SixteenKeysFifthIndexing", 0, {15, 0x0010}, {14, 0x0010}, {15, 16, 0}},
      {"LastKeyIndexingDropped", 0, {15, 0x8000}, {14, 0x0000}, {15, 15, 0}},
      {"TwoKeysDroppedForTwoIndexingKeys", 0, {15, 0x0003}, {13, 0x0003}, {14, 16, 0}},
      {"MystralineKeysMadeSingle", 2, {3, 0x000F}, {3, 0x000C}, {4, 6, 2}},
      {"FewerKeysThanMystraline", 2, {0, 0x0000}, {0, 0x0000}, {1, 2, 2}},
      {"OneMystralineKey", 1, {7, 0x0003}, {7, 0x0002}, {8, 9, 1}},
  };
  for (const Case& c : cases) {
    CodePlug plug = AdvancedPlug();
    if (c.mystraline > 0) Board(plug, map::AdvancedSwitchByte) |= kMystralineOn;
    if (c.mystraline == 2) Board(plug, map::AdvancedKeyCountByte) |= kTwoMystraline;
    SetTable(plug, c.working.nibble, c.working.bitmap);
    EXPECT_EQ(NormaliseKeyTable(plug), c.counts) << c.name;
    EXPECT_EQ(TableOf(plug), c.normalised) << c.name;
    EXPECT_EQ(MystralineKeyCount(plug), c.mystraline) << c.name;
  }
}

// Keys 1 and 3 indexing, key 2 single (slots 0-1, 2, 3-4): the first slot
// of each key and its index.
TEST(AdvancedKeyTable, ModeKeysBetweenSlotAndIndex) {
  CodePlug plug = AdvancedPlug();
  SetTable(plug, 4, 0x0009);
  const int slots[] = {0, 2, 3};
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(ModeKeyToIndex(plug, slots[index]), index) << "stored form, slot " << slots[index];
  }
  LoadKeyTable(plug);
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(ModeKeyToSlot(plug, index), slots[index]) << "working form, index " << index;
  }
}

TEST(AdvancedKeyTable, RepairMovesDefaultKeysPastTheMystralineKeys) {
  struct Case {
    std::string name;
    int mystraline;
    int slots[4];     // modes 1 to 4 before
    int repaired[4];  // after
  };
  const Case cases[] = {
      {"NoMystraline", 0, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"OneMystralineKey", 1, {0, 1, 2, 0}, {1, 1, 2, 1}},
      {"TwoMystralineKeys", 2, {0, 1, 2, 5}, {2, 2, 2, 5}},
  };
  for (const Case& c : cases) {
    CodePlug plug = AdvancedPlug();
    plug.Byte(map::UserModeCount) = 4;
    if (c.mystraline > 0) Board(plug, map::AdvancedSwitchByte) |= kMystralineOn;
    if (c.mystraline == 2) Board(plug, map::AdvancedKeyCountByte) |= kTwoMystraline;
    for (int mode = 1; mode <= 4; ++mode) {
      WriteAdvancedModeValue(
          plug, mode, {static_cast<uint8_t>(0xA0 + mode), static_cast<uint8_t>(c.slots[mode - 1])});
    }
    WriteAdvancedModeValue(plug, 5, {0x55, 0});
    RepairModeKeys(plug);
    for (int mode = 1; mode <= 4; ++mode) {
      EXPECT_EQ(ReadAdvancedModeValue(plug, mode),
                (AdvancedModeValue{static_cast<uint8_t>(0xA0 + mode),
                                   static_cast<uint8_t>(c.repaired[mode - 1])}))
          << c.name << " mode " << mode;
    }
    EXPECT_EQ(ReadAdvancedModeValue(plug, 5).default_key, 0) << c.name << ": past the user modes";
  }
}

}  // namespace
