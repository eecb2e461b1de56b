// OPERATOR SELECTABLE MPL: the count wraps, the pairs above the count are
// cleared when the count screen is left (and only then), a pair's codes go
// transmit into entry bytes 2-3 and receive into bytes 0-1, and a stored
// count above 16 never reaches the entries the modes use.

#include "radio/editors/operator_mpl_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

constexpr CodeListEntry kPair{{0x90, 0x06}, {0x84, 0xA2}};  // PL XZ both ways

class OperatorMplTest : public ::testing::Test {
 protected:
  OperatorMplTest() {
    BlankCodePlug(plug, kSize8K);
    SetModeLimits(plug, kSize8K);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
    BuildCodeTables(codes);
  }
  void Run(const std::string& keys) {
    t.terminal.Type(keys);
    ASSERT_TRUE(t.RunScript([&] { OperatorMplEditor(context); })) << keys;
  }
  int Count() const { return plug.Byte(map::OperatorMplCount); }
  void FillPairs(int last) {
    for (int pair = 1; pair <= last; ++pair) WriteCodeListEntry(plug, pair, kPair);
  }
  std::vector<uint8_t> EntryBytes(int n) const {
    const int offset = CodeListEntryOffset(plug, n);
    return {plug.image.begin() + offset, plug.image.begin() + offset + kCodeEntryBytes};
  }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
  OptionContext context{t.host, plug, options, codes, mode_edit_started};
};

TEST_F(OperatorMplTest, CountWrapsAtBothEnds) {
  struct Case {
    uint8_t stored;
    const char* keys;  // on the count screen, before N
    int count;
  };
  const Case cases[] = {{0, "4", 16}, {16, "6", 0}, {3, "66", 5}, {5, "44", 3}, {0, "46", 0}};
  for (const Case& c : cases) {
    TestHost fresh;
    OptionContext ctx{fresh.host, plug, options, codes, mode_edit_started};
    plug.Byte(map::OperatorMplCount) = c.stored;
    fresh.terminal.Type(c.keys).Type("N");
    // With pairs the pair screen follows; N leaves it too.
    if (c.count > 0) fresh.terminal.Type("N");
    ASSERT_TRUE(fresh.RunScript([&] { OperatorMplEditor(ctx); })) << c.keys;
    EXPECT_EQ(Count(), c.count) << int(c.stored) << " " << c.keys;
  }
}

TEST_F(OperatorMplTest, CountScreenShowsTheCountAfterItsLabel) {
  plug.Byte(map::OperatorMplCount) = 7;
  t.terminal.Type("6");
  // The script ends on the count screen.
  EXPECT_FALSE(t.RunScript([&] { OperatorMplEditor(context); }));
  EXPECT_EQ(t.Text(1, 1, 23), "OPERATOR SELECTABLE MPL");
  EXPECT_EQ(t.Text(65, 1, 11), "H  for help");
  EXPECT_EQ(t.Text(1, 10, 59),
            "                NUMBER OF OPERATOR SELECT MPL CODES..... 8 ");
}

TEST_F(OperatorMplTest, PairsAboveTheCountAreClearedWhenTheCountScreenIsLeft) {
  FillPairs(16);
  plug.Byte(map::OperatorMplCount) = 5;
  // 5 -> 3 -> 4: pair 4 keeps its codes, since nothing is cleared before
  // the count screen is left.
  Run("446NN");
  EXPECT_EQ(Count(), 4);
  for (int pair = 1; pair <= 16; ++pair) {
    const CodeListEntry expected = pair <= 4 ? kPair : CodeListEntry{};
    EXPECT_EQ(ReadCodeListEntry(plug, pair), expected) << "pair " << pair;
  }
}

TEST_F(OperatorMplTest, CountZeroClearsEveryPairAndLeavesAtOnce) {
  FillPairs(16);
  plug.Byte(map::OperatorMplCount) = 1;
  Run("4N");
  for (int pair = 1; pair <= 16; ++pair) EXPECT_TRUE(ReadCodeListEntry(plug, pair).IsCsq());
}

TEST_F(OperatorMplTest, AStepOnAPairAsksTransmitThenReceive) {
  plug.Byte(map::OperatorMplCount) = 2;
  // Pair 2: transmit PL XZ (CSQ -> PL, Enter, the name), receive CSQ.
  Run("N2" "6" "6\rXZ\r" "\r" "N");
  EXPECT_EQ(EntryBytes(2), (std::vector<uint8_t>{0x00, 0x00, 0x84, 0xA2}));
  EXPECT_TRUE(ReadCodeListEntry(plug, 1).IsCsq());
  // The pair line shows the transmit code at 15 and the receive code at 29,
  // and the prompts are gone.
  EXPECT_EQ(t.Text(5, 7, 8), " MPL  2 ");
  EXPECT_EQ(Trim(t.Text(15, 7, 10)), "PL XZ");
  EXPECT_EQ(Trim(t.Text(29, 7, 10)), "CSQ");
  EXPECT_EQ(Trim(t.Text(45, 10, 36)), "");
  EXPECT_EQ(Trim(t.Text(45, 12, 36)), "");
}

TEST_F(OperatorMplTest, OnePairStaysCurrentOnEveryMove) {
  plug.Byte(map::OperatorMplCount) = 1;
  Run("N2828\rN");
  EXPECT_EQ(t.console.Screen().At(5, 6).Background(), kLightGrey);
}

TEST_F(OperatorMplTest, AStoredCountAbove16NeverTouchesTheModesEntries) {
  plug.Byte(map::OperatorMplCount) = 20;
  for (int n = 17; n <= 20; ++n) WriteCodeListEntry(plug, n, kPair);
  const std::vector<uint8_t> before(plug.image.begin() + CodeListEntryOffset(plug, 17),
                                    plug.image.end());
  // Shown as 16; the pair screen has 16 lines; a step on the last line (Up
  // from pair 1) edits pair 16.
  t.terminal.Type("N");
  t.terminal.Type("8" "6" "6\rZZ\r" "\r");
  t.terminal.Type("N");
  ASSERT_TRUE(t.RunScript([&] { OperatorMplEditor(context); }));
  EXPECT_EQ(Count(), 16);
  EXPECT_EQ(ReadCodeListEntry(plug, 16).transmit, (CodeWord{0x86, 0x54}));
  const std::vector<uint8_t> after(plug.image.begin() + CodeListEntryOffset(plug, 17),
                                   plug.image.end());
  EXPECT_EQ(after, before);
  EXPECT_EQ(Trim(t.Row(22)), "");
}

}  // namespace
