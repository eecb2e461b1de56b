/*
 * Drives a text screen of 80 columns by 25 rows, counted from 1, and reads back its characters,
 * colours and cursor.
 */
#include "host/text_screen.hpp"

#include <gtest/gtest.h>

namespace {

using host::TextScreen;

TEST(TextScreen, WritesWithTheCurrentColours) {
  TextScreen s;
  // Adding 128 sets blink on top of colour 15, so Foreground() still reads 15.
  s.SetForeground(15 + 128);
  s.SetBackground(1);
  s.GotoXY(10, 3);
  s.Write("AB");
  EXPECT_EQ(s.TextAt(10, 3, 2), "AB");
  EXPECT_EQ(s.At(10, 3).Foreground(), 15);
  EXPECT_EQ(s.At(10, 3).Background(), 1);
  EXPECT_TRUE(s.At(11, 3).Blink());
  EXPECT_EQ(s.Column(), 12);
}

TEST(TextScreen, IgnoresAPositionOutsideTheScreen) {
  TextScreen s;
  s.GotoXY(5, 5);
  // Pairs such as 81, 1 have one valid half, which must not move the cursor either.
  for (auto [c, r] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, 40}}) {
    s.GotoXY(c, r);
    EXPECT_EQ(s.Column(), 5);
    EXPECT_EQ(s.Row(), 5);
  }
}

TEST(TextScreen, WrapsAtColumnEightyAndScrollsAtRowTwentyFive) {
  TextScreen s;
  s.GotoXY(79, 1);
  s.Write("XYZ");
  EXPECT_EQ(s.TextAt(79, 1, 2), "XY");
  EXPECT_EQ(s.TextAt(1, 2, 1), "Z");

  s.GotoXY(1, 1);
  s.Write("top");
  s.GotoXY(78, 25);
  s.Write("abcd");  // c lands at 80,25, d wraps and scrolls the screen
  EXPECT_EQ(s.TextAt(78, 24, 3), "abc");
  EXPECT_EQ(s.TextAt(1, 25, 1), "d");
  EXPECT_EQ(s.TextAt(79, 1, 2), "  ");  // old row 2 moved to row 1
  // The Z written at 1,2 before the scroll has moved up one row, replacing "top".
  EXPECT_EQ(s.TextAt(1, 1, 1), "Z");
  EXPECT_EQ(s.Row(), 25);
}

TEST(TextScreen, ClearAndClearToEndOfRowUseTheCurrentColours) {
  TextScreen s;
  s.GotoXY(1, 4);
  s.Write(std::string(80, 'x'));
  s.SetBackground(7);
  s.GotoXY(41, 4);
  // Clearing includes the cursor's own column: 41 to 80 go blank, 40 keeps its x.
  s.ClearToEndOfRow();
  EXPECT_EQ(s.TextAt(40, 4, 2), "x ");
  EXPECT_EQ(s.At(80, 4).Background(), 7);
  EXPECT_EQ(s.At(40, 4).Background(), 0);
  s.Clear();
  EXPECT_EQ(s.RowText(4), std::string(80, ' '));
  EXPECT_EQ(s.At(1, 1).Background(), 7);
  EXPECT_EQ(s.Column(), 1);
  EXPECT_EQ(s.Row(), 1);
}

}  // namespace
