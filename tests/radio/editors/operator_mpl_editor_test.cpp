// OPERATOR SELECTABLE MPL: the count wraps, the pairs above the count are
// cleared when the count screen is left (and only then), a pair's codes go
// transmit into entry bytes 2-3 and receive into bytes 0-1, and a stored
// count above 16 never reaches the entries the modes use.

#include "radio/editors/operator_mpl_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "host/dos_files.hpp"
#include "tests/support/editor_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr CodeListEntry kPair{{0x90, 0x06}, {0x84, 0xA2}};  // PL XZ both ways

class OperatorMplTest : public EditorFixture {
 protected:
  OperatorMplTest() : EditorFixture(kSize8K) {}
  void Run(const std::string& keys) { ASSERT_TRUE(RunOn(t, keys, OperatorMplEditor)) << keys; }
  int Count() const { return plug.Byte(map::OperatorMplCount); }
  void FillPairs(int last) {
    for (int pair = 1; pair <= last; ++pair) WriteCodeListEntry(plug, pair, kPair);
  }
  std::vector<uint8_t> EntryBytes(int n) const {
    const int offset = CodeListEntryOffset(plug, n);
    return {plug.image.begin() + offset, plug.image.begin() + offset + kCodeEntryBytes};
  }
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
    plug.Byte(map::OperatorMplCount) = c.stored;
    // With pairs the pair screen follows; N leaves it too.
    const std::string keys = std::string(c.keys) + (c.count > 0 ? "NN" : "N");
    ASSERT_TRUE(RunOn(fresh, keys, OperatorMplEditor)) << c.keys;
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
  EXPECT_EQ(t.Text(1, 10, 59), "                NUMBER OF OPERATOR SELECT MPL CODES..... 8 ");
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
  Run("N2"
      "6"
      "6\rXZ\r"
      "\r"
      "N");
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
  t.terminal.Type(
      "8"
      "6"
      "6\rZZ\r"
      "\r");
  t.terminal.Type("N");
  ASSERT_TRUE(t.RunScript([&] { OperatorMplEditor(context); }));
  EXPECT_EQ(Count(), 16);
  EXPECT_EQ(ReadCodeListEntry(plug, 16).transmit, (CodeWord{0x86, 0x54}));
  const std::vector<uint8_t> after(plug.image.begin() + CodeListEntryOffset(plug, 17),
                                   plug.image.end());
  EXPECT_EQ(after, before);
  EXPECT_EQ(Trim(t.Row(22)), "");
}

TEST_F(OperatorMplTest, EachScreenShowsItsHelpSectionAndComesBack) {
  host::DosFiles files;
  if (!UseShippedTexts(t, files)) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  plug.Byte(map::OperatorMplCount) = 3;
  // Help on the count screen, back, N; down to pair 2, help there, back, N.
  Run("HNN2HNN");
  const auto& shots = t.terminal.Snapshots();
  ASSERT_GE(shots.size(), 7u);
  const host::TextScreen& count_help = shots[1];
  EXPECT_EQ(count_help.TextAt(19, 1, 38), "Press  N  to return to MPL PROGRAMMING");
  EXPECT_EQ(count_help.At(19, 1).Foreground(), kWhite);
  EXPECT_EQ(count_help.TextAt(6, 22, 69),
            "\x1A - Increment number of codes           \x1B - Decrement number of codes");
  EXPECT_EQ(Trim(count_help.TextAt(1, 22, 5)), "");
  EXPECT_EQ(count_help.TextAt(30, 24, 21), "N - Go to next screen");
  EXPECT_EQ(count_help.TextAt(1, 4, 35), "NUMBER OF OPERATOR SELECT MPL CODES");
  EXPECT_EQ(count_help.At(1, 4).Foreground(), kLightGrey);
  EXPECT_EQ(shots[2].TextAt(1, 10, 59),
            "                NUMBER OF OPERATOR SELECT MPL CODES..... 3 ");

  const host::TextScreen& pair_help = shots[5];
  EXPECT_EQ(pair_help.TextAt(19, 1, 38), "Press  N  to return to MPL PROGRAMMING");
  EXPECT_EQ(pair_help.TextAt(1, 22, 72),
            "               \x19 - Cursor down                    \x18 - Cursor up         ");
  EXPECT_EQ(pair_help.TextAt(30, 24, 21), "N - Go to next screen");
  EXPECT_EQ(pair_help.TextAt(1, 4, 14), "MPL CODE PAIRS");
  // Back on the pair screen with pair 2 current.
  const host::TextScreen& back = shots[6];
  EXPECT_EQ(back.TextAt(15, 5, 18), " TX            RX ");
  EXPECT_EQ(back.At(15, 5).Foreground(), kLightGrey);
  EXPECT_EQ(back.At(5, 7).Background(), kLightGrey);
  EXPECT_EQ(back.At(5, 6).Background(), kBlack);
}

}  // namespace
