// The item-list loop every editor screen runs, driven through a small list:
// wrapping moves over skipped rows, the key set and leaving keys a screen
// chooses, the hold while moves are not allowed, and help redrawing the
// screen with the same item current.

#include "common/files/item_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_host.hpp"

namespace {

// Five items on rows 3 to 7; item 3 is a heading the cursor skips. Item k
// holds a number stepped by the arrows. M and Q leave (as in the mode
// editors); N does not.
class FakeList : public ItemList {
 public:
  explicit FakeList(host::Console& console) : ItemList(console) {}

  bool can_move = true;
  int after_help = 0;  // the item current after help; 0: the same one
  int values[6] = {};
  int helps = 0;
  int rounds = 0;

 protected:
  int ItemCount() const override { return 5; }
  void DrawFrame() override { Console().WriteAt(1, 1, "FAKE LIST"); }
  void DrawItem(int item) override {
    Console().WriteAt(10, item + 2, item == 3 ? "HEADING" : "ITEM " + std::to_string(item));
    Console().WriteAt(40, item + 2, " " + std::to_string(values[item]) + " ");
  }
  void ChangeItem(int item, bool increment) override { values[item] += increment ? 1 : -1; }
  void ShowHelp(int /*item*/) override {
    ++helps;
    Console().Clear();
    Console().WriteAt(1, 1, "HELP");
    ReadCommandKey(Console(), 6);
  }
  bool ItemShown(int item) const override { return item != 3; }
  int ItemAfterHelp(int item) const override { return after_help == 0 ? item : after_help; }
  int KeySet() const override { return 5; }
  bool CanMove() const override { return can_move; }
  void BeforeKey() override { ++rounds; }
  bool OtherKey(KeyClass key) override { return key == KeyM || key == KeyQ; }
};

bool Highlighted(const TestHost& t, int item) {
  const host::Cell& cell = t.console.Screen().At(10, item + 2);
  return cell.Foreground() == kBlack && cell.Background() == kLightGrey;
}

TEST(ItemListTest, MovesWrapAndPassOverSkippedRows) {
  struct Case {
    const char* keys;
    int current;
  };
  // Down from 2 skips the heading; Up from 1 wraps to 5; Down from 5 wraps
  // to 1; Enter moves as Down.
  const Case cases[] = {{"2", 2},   {"22", 4},   {"8", 5},   {"88", 4},
                        {"888", 2}, {"2222", 1}, {"\r\r", 4}};
  for (const Case& c : cases) {
    TestHost t;
    FakeList list(t.console);
    t.terminal.Type(c.keys).Type("Q");
    ASSERT_TRUE(t.RunScript([&] { EXPECT_EQ(list.Run(), KeyQ); })) << c.keys;
    EXPECT_EQ(list.CurrentItem(), c.current) << c.keys;
    for (int item = 1; item <= 5; ++item) {
      EXPECT_EQ(Highlighted(t, item), item == c.current) << c.keys << " item " << item;
    }
  }
}

TEST(ItemListTest, LeavesOnlyOnTheScreensOwnKeys) {
  TestHost t;
  FakeList list(t.console);
  // N is in key set 5 but does not leave this list; M does.
  t.terminal.Type("N6").Type("M");
  ASSERT_TRUE(t.RunScript([&] { EXPECT_EQ(list.Run(), KeyM); }));
  EXPECT_EQ(list.LastKey(), KeyM);
  EXPECT_EQ(list.values[1], 1);
  EXPECT_EQ(list.rounds, 3);
}

TEST(ItemListTest, StartsOnTheFirstItemTheCursorMayStopOn) {
  TestHost t;
  FakeList list(t.console);
  t.terminal.Type("Q");
  ASSERT_TRUE(t.RunScript([&] { list.Run(3); }));
  EXPECT_EQ(list.CurrentItem(), 4);
}

TEST(ItemListTest, HoldsTheCursorButStillStepsWhileMovesAreBarred) {
  TestHost t;
  FakeList list(t.console);
  list.can_move = false;
  t.terminal.Type("2866").Press(host::ext::Left).Type("Q");
  ASSERT_TRUE(t.RunScript([&] { list.Run(); }));
  EXPECT_EQ(list.CurrentItem(), 1);
  EXPECT_EQ(list.values[1], 1);
}

TEST(ItemListTest, HelpRedrawsTheWholeScreenWithTheSameItem) {
  TestHost t;
  FakeList list(t.console);
  t.terminal.Type("22H").Type("N").Type("Q");
  ASSERT_TRUE(t.RunScript([&] { list.Run(); }));
  EXPECT_EQ(list.helps, 1);
  EXPECT_EQ(Trim(t.Text(1, 1, 20)), "FAKE LIST");
  EXPECT_EQ(Trim(t.Text(10, 5, 10)), "HEADING");
  EXPECT_TRUE(Highlighted(t, 4));
  EXPECT_FALSE(Highlighted(t, 2));
}

TEST(ItemListTest, AScreenMayChooseTheItemCurrentAfterHelp) {
  TestHost t;
  FakeList list(t.console);
  list.after_help = 1;
  t.terminal.Type("22H").Type("N").Type("Q");
  ASSERT_TRUE(t.RunScript([&] { list.Run(); }));
  EXPECT_EQ(list.CurrentItem(), 1);
  EXPECT_TRUE(Highlighted(t, 1));
  EXPECT_FALSE(Highlighted(t, 4));
}

TEST(ItemListTest, KeysClearTheMessageLine) {
  TestHost t;
  FakeList list(t.console);
  ShowError(t.console, "A RULE MESSAGE");
  t.terminal.Type("2").Type("Q");
  ASSERT_TRUE(t.RunScript([&] { list.Run(); }));
  EXPECT_EQ(Trim(t.Row(25)), "");
}

}  // namespace
