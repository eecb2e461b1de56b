// The keypad and indicator editors through the in-memory terminal: the
// screen with the control head drawing, the cursors, assignment and its
// refusals, the duplicate rules on N, help, and what leaving writes.

#include "controlhead/editors/button_editors.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/button_functions.hpp"
#include "controlhead/editors/control_head_drawing.hpp"
#include "tests/controlhead/editors/head_editor_rig.hpp"
#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;
namespace K = KeypadFunction;
namespace I = IndicatorFunction;
using host::ext::Del;
using host::ext::Ins;
using host::ext::Left;
using host::ext::Right;

// Starts the rig on a blank head image and sets status_message to true beforehand, so a test that
// expects false afterwards proves the editor cleared it rather than left it alone. Scripted keys
// go in through t.terminal, and AtKey(n) is the screen once n of them have been handled, so
// AtKey(1) shows the effect of the first key.
struct Editor : HeadEditorRig {
  explicit Editor(HeadSize size) : HeadEditorRig(BlankHead(size)) { status_message = true; }

  // True when the editor left (N with every rule met).
  bool Keypad() { return Run(RunKeypadEditor); }
  bool Indicator() { return Run(RunIndicatorEditor); }
};

// True when the row holds exactly text, blanks after it.
bool RowIs(const host::TextScreen& s, int row, const std::string& text) {
  // The text may be at most 80 characters: the subtraction is unsigned, so a longer one wraps to a
  // huge count and the string constructor throws instead of the comparison failing.
  return s.RowText(row) == text + std::string(80 - text.size(), ' ');
}

TEST(KeypadEditorTest, ShowsTheDrawingTheButtonsAndTheChoices) {
  Editor e(HeadSize::EightK);
  WriteKeyRecord(e.image, KeyCodeOfButton(4), KeyRecord{0x7F, 0, 0, 0, 0, 0, 0x04});
  e.Keypad();
  const host::TextScreen& s = e.t.Screen();
  EXPECT_EQ(s.TextAt(1, 1, 25), "KEYPAD BUTTON PROGRAMMING");
  EXPECT_EQ(s.TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(s.TextAt(35, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(s.At(35, 1).Foreground(), kLightGrey);
  EXPECT_EQ(s.At(1, 1).Foreground(), kWhite);
  EXPECT_EQ(s.TextAt(1, 5, 23), "Button         Function");
  EXPECT_EQ(s.TextAt(30, 20, 21), "Keypad Button Choices");
  // Button k on row k + 6: the number in two columns at column 3, the
  // function at column 15.
  EXPECT_EQ(s.TextAt(3, 7, 3), " 1 ");
  EXPECT_EQ(s.TextAt(15, 7, 13), " NO FUNCTION ");
  EXPECT_EQ(s.TextAt(15, 10, 15), " ????          ");
  EXPECT_EQ(s.TextAt(3, 15, 2), " 9");
  // Choices: five to a row from row 22, 16 columns apart.
  EXPECT_EQ(s.TextAt(4, 22, 6), " WAIL ");
  EXPECT_EQ(s.TextAt(68, 22, 6), " H/L  ");
  EXPECT_EQ(s.TextAt(4, 23, 6), " EXRD ");
  // Choice 14: 13 / 5 = 2 gives row 22 + 2 = 24, and 13 % 5 = 3 gives column 4 + 3 * 16 = 52.
  EXPECT_EQ(s.TextAt(52, 24, 13), " NO FUNCTION ");
  // Button 1 and choice 1 are current.
  EXPECT_TRUE(Reversed(s, 15, 7));
  EXPECT_TRUE(Reversed(s, 4, 22));
  EXPECT_FALSE(Reversed(s, 15, 8));
  EXPECT_FALSE(Reversed(s, 20, 22));
  // The drawing: the keypad numbers in white, the rest in light grey.
  EXPECT_EQ(s.TextAt(64, 11, 15), "  1    2    3  ");
  EXPECT_EQ(s.At(66, 11).Foreground(), kWhite);
  EXPECT_EQ(s.At(66, 15).Foreground(), kWhite);
  EXPECT_EQ(s.TextAt(37, 11, 25), " 18  19  20  21  22  23  ");
  EXPECT_EQ(s.At(38, 11).Foreground(), kLightGrey);
}

// Draws the head once for each highlight and probes one character in each of the four groups that
// can turn white, so a group lit by mistake fails as surely as one left grey.
TEST(ControlHeadDrawingTest, FramesTextsAndTheHighlightedGroup) {
  struct Case {
    HeadHighlight highlight;
    bool keypad, indicators, lower_dek, upper_dek;
  };
  const Case cases[] = {
      {HeadHighlight::Keypad, true, false, false, false},
      {HeadHighlight::IndicatorRow, false, true, false, false},
      {HeadHighlight::LowerDekRow, false, false, true, false},
      {HeadHighlight::BothDekRows, false, false, true, true},
  };
  for (const Case& c : cases) {
    // A fresh host for each case keeps white text of the previous drawing from standing in for
    // this one.
    TestHost t;
    DrawControlHead(t.console, c.highlight);
    const host::TextScreen& s = t.Screen();
    auto white = [&](int column, int row) { return s.At(column, row).Foreground() == kWhite; };
    const int kind = static_cast<int>(c.highlight);
    EXPECT_EQ(white(65, 13), c.keypad) << kind;
    EXPECT_EQ(white(38, 11), c.indicators) << kind;
    EXPECT_EQ(white(39, 6), c.lower_dek) << kind;
    EXPECT_EQ(white(39, 3), c.upper_dek) << kind;
    EXPECT_FALSE(white(67, 9)) << kind;
    // From here on the checks are the same for each case, since the highlight may change colours
    // only and not a character of the drawing.
    EXPECT_EQ(s.TextAt(36, 3, 41), "   32   33   34   35   36   37   38   39 ");
    EXPECT_EQ(s.TextAt(36, 6, 41), "   24   25   26   27   28   29   30   31 ");
    EXPECT_EQ(s.TextAt(67, 9, 8), "KORVANTA");
    EXPECT_EQ(s.TextAt(36, 14, 25), "  _ _ _ _ _ _ _ _ _ _ _  ");
    EXPECT_EQ(s.TextAt(37, 17, 25), " MODE  VOLUME  SEL  HOME ");
    EXPECT_EQ(s.TextAt(64, 17, 15), " RCL  SQL  DEL ");
    // Double-line frames with the two T-pieces on the keypad's frame.
    EXPECT_EQ(s.At(35, 2).ch, 0xC9);
    EXPECT_EQ(s.At(79, 18).ch, 0xBC);
    EXPECT_EQ(s.At(62, 10).ch, 0xCB);
    EXPECT_EQ(s.At(62, 18).ch, 0xCA);
    EXPECT_EQ(s.At(62, 13).ch, 0xBA);
    EXPECT_EQ(s.At(50, 12).ch, 0xCD);
  }
}

TEST(KeypadEditorTest, TheCursorsWrapAndTheChoicesShowTheirNotes) {
  Editor e(HeadSize::EightK);
  // Up from button 1 wraps to 9; Enter moves down to 1 again. Left from
  // choice 1 wraps to 14 (NO FUNCTION); Right goes back to 1, then on to
  // CALL (9) and F/R (12), each with its note.
  e.t.terminal.Type("8").Type("\r").Press(Left).Press(Right);
  // Eight Rights from choice 1 reach choice 9. They are keys 5 to 12, which is why CALL is looked
  // up at AtKey(12).
  for (int i = 0; i < 8; ++i) e.t.terminal.Press(Right);
  e.t.terminal.Press(Right).Press(Right).Press(Right).Press(Right);
  e.Keypad();
  const host::TextScreen& up = e.AtKey(1);
  EXPECT_TRUE(Reversed(up, 15, 15));
  EXPECT_FALSE(Reversed(up, 15, 7));
  EXPECT_TRUE(Reversed(e.AtKey(2), 15, 7));
  EXPECT_TRUE(Reversed(e.AtKey(3), 52, 24));
  EXPECT_TRUE(Reversed(e.AtKey(4), 4, 22));
  EXPECT_TRUE(Reversed(e.AtKey(12), 52, 23));
  EXPECT_EQ(Trim(e.AtKey(12).RowText(25)), "Call Button for VKD-600.");
  // A note stands still, while a refusal on the same row blinks; this is how the two are told
  // apart.
  EXPECT_EQ(e.AtKey(12).At(29, 25).Blink(), false);
  EXPECT_EQ(Trim(e.AtKey(13).RowText(25)), "");
  EXPECT_EQ(Trim(e.AtKey(15).RowText(25)), "F/R is Front/Rear Transfer for Dual Control Heads.");
  EXPECT_EQ(Trim(e.t.Row(25)), "");
  EXPECT_TRUE(e.t.terminal.Tones().empty());
}

TEST(KeypadEditorTest, InsAssignsTheChoiceAndRedrawsTheLine) {
  Editor e(HeadSize::TwoK);
  // Button 2, choice 2 (YELP) with Ins; button 3, choice 3 (HILO) with "0";
  // button 4, choice 4 (MAN) with Del.
  e.t.terminal.Type("2").Press(Right).Press(Ins);
  e.t.terminal.Type("2").Press(Right).Type("0");
  e.t.terminal.Type("2").Press(Right).Press(Del).Type("N");
  EXPECT_TRUE(e.Keypad());
  EXPECT_EQ(DecodeKeypadButtons(e.image)[1], K::Yelp);
  EXPECT_EQ(DecodeKeypadButtons(e.image)[2], K::Hilo);
  EXPECT_EQ(DecodeKeypadButtons(e.image)[3], K::Man);
  // Key code 40 is button 2's, as the last byte shows. Key codes do not follow the button numbers
  // (button 1 has 23 and button 5 has 39), so they cannot be worked out by counting up.
  EXPECT_EQ(KeyAt(e.image, 40), (KeyRecord{0x08, 0x0A, 0x01, 0x01, 0x00, 0x00, 0x02}));
  const host::TextScreen& after = e.AtKey(3);
  // The name is padded to the 13 columns of NO FUNCTION, otherwise the tail of the old text would
  // remain.
  EXPECT_EQ(after.TextAt(15, 8, 13), " YELP        ");
  EXPECT_TRUE(Reversed(after, 15, 8));
  // The fixture began with true. None of YELP, HILO and MAN is a status or message function, so
  // the editor must have brought it to false.
  EXPECT_FALSE(e.status_message);
}

TEST(KeypadEditorTest, RefusalsShowTheirTextWithABeepAndChangeNothing) {
  struct Case {
    const char* name;
    HeadSize size;
    int dek_units;
    // Number of Right presses, so the choice under test is rights + 1: 10 reaches choice 11, PAGE.
    int rights;  // from choice 1
    const char* text;
  };
  const Case cases[] = {
      {"PAGE 2K", HeadSize::TwoK, 0, 10, "VKD1200 Page Requires an Eight K EEprom (Q250)."},
      {"F/R 2K", HeadSize::TwoK, 0, 11,
       "Front/Rear Control Operation requires Eight K EEprom (Q250)."},
      {"VRS 2K", HeadSize::TwoK, 0, 12, "VRS requires an Eight K EEProm (Q250)."},
      {"STS with a DEK unit", HeadSize::EightK, 1, 7,
       "Status and Message are only programmable on the DEK box(es)"},
      {"MSG with two DEK units", HeadSize::EightK, 2, 9,
       "Status and Message are only programmable on the DEK box(es)"},
  };
  for (const Case& c : cases) {
    Editor e(c.size);
    e.image.Byte(map::DekUnitCount) = static_cast<uint8_t>(c.dek_units);
    const ControlHeadImage before = e.image;
    for (int i = 0; i < c.rights; ++i) e.t.terminal.Press(Right);
    e.t.terminal.Press(Ins).Type("N");
    // N still leaves: the refused assignment left the buttons at NO FUNCTION, which may repeat
    // without breaking a duplicate rule.
    EXPECT_TRUE(e.Keypad()) << c.name;
    EXPECT_EQ(e.image.bytes, before.bytes) << c.name;
    const host::TextScreen& refused = e.AtKey(static_cast<size_t>(c.rights) + 1);
    EXPECT_EQ(Trim(refused.RowText(25)), c.text) << c.name;
    EXPECT_TRUE(refused.At(40, 25).Blink()) << c.name;
    EXPECT_EQ(e.t.terminal.Tones().size(), 1u) << c.name;
    EXPECT_EQ(refused.TextAt(15, 7, 13), " NO FUNCTION ") << c.name;
  }
}

TEST(KeypadEditorTest, StatusOnTheKeypadIsNotedOnAssignmentAndOnLeaving) {
  Editor e(HeadSize::EightK);
  e.status_message = true;  // whatever it was, entry starts from no
  for (int i = 0; i < 7; ++i) e.t.terminal.Press(Right);
  e.t.terminal.Press(Ins);  // STS on button 1
  // No N is scripted, so the flag must already be up from the assignment, before the editor is
  // left.
  e.Keypad();
  EXPECT_TRUE(e.status_message);

  Editor again(HeadSize::EightK);
  again.status_message = true;
  again.t.terminal.Type("N");
  EXPECT_TRUE(again.Keypad());
  EXPECT_FALSE(again.status_message);

  // STS put on and taken off again before N: no.
  Editor off(HeadSize::EightK);
  for (int i = 0; i < 7; ++i) off.t.terminal.Press(Right);
  // Eight Lefts in all: seven go back from choice 8 to 1 and the eighth wraps to 14, NO FUNCTION.
  off.t.terminal.Press(Ins).Press(Left).Press(Left).Press(Left).Press(Left).Press(Left);
  off.t.terminal.Press(Left).Press(Left).Press(Left).Press(Ins).Type("N");
  EXPECT_TRUE(off.Keypad());
  // The assignment of STS had raised the flag, so it must follow the buttons as they stand on
  // leaving and not remember an earlier choice.
  EXPECT_FALSE(off.status_message);
  EXPECT_EQ(DecodeKeypadButtons(off.image)[0], K::NoFunction);
}

TEST(KeypadEditorTest, ADuplicateKeepsTheEditorOpenWithItsTextOverTheRedrawnScreen) {
  Editor e(HeadSize::EightK);
  // Put on the image directly, since the rule compares the keypad with the indicator buttons and
  // the keypad editor does not set those.
  ASSERT_EQ(AssignIndicatorFunction(e.image, 2, I::HighLow), "");
  // H/L (choice 5) on button 3, then N: refused; the screen is drawn again
  // and the text stays; the cursors stay on button 3 and choice 5.
  e.t.terminal.Type("22");
  for (int i = 0; i < 4; ++i) e.t.terminal.Press(Right);
  // The 2 after the refused N serves to show that the editor is still reading keys.
  e.t.terminal.Press(Ins).Type("N").Type("2");
  EXPECT_FALSE(e.Keypad());
  const host::TextScreen& refused = e.AtKey(8);
  EXPECT_EQ(Trim(refused.RowText(25)),
            "H/L programmed as an indicator button. Duplicate button functions prohibited.");
  EXPECT_EQ(refused.TextAt(1, 1, 25), "KEYPAD BUTTON PROGRAMMING");
  EXPECT_TRUE(Reversed(refused, 15, 9));
  EXPECT_TRUE(Reversed(refused, 68, 22));
  // The next key clears the message and moves on as usual.
  EXPECT_EQ(Trim(e.t.Row(25)), "");
  EXPECT_TRUE(Reversed(e.t.Screen(), 15, 10));
}

TEST(KeypadEditorTest, HelpShowsItsLegendAndReturnsWithTheSameCursors) {
  Editor e(HeadSize::EightK);
  // This N closes help only. The script then ends with the editor open, so the last screen is the
  // redrawn one.
  e.t.terminal.Type("2").Press(Right).Type("H").Type("N");
  e.Keypad();
  const host::TextScreen& help = e.AtKey(3);
  EXPECT_TRUE(RowIs(help, 1, "               Press  N  to return to Keypad Button Programming"));
  // 0x18 to 0x1B are the up, down, right and left arrows of code page 437. A hex escape takes in
  // each hex digit that follows, so the blank after it is needed to end it.
  EXPECT_TRUE(RowIs(help, 20,
                    "      \x18 - Move button cursor up                  \x19 - Move button "
                    "cursor down"));
  EXPECT_TRUE(RowIs(help, 21,
                    "      \x1A - Move function cursor right             \x1B - Move function "
                    "cursor left"));
  EXPECT_TRUE(RowIs(help, 22, "                         INSert - Change button function"));
  EXPECT_TRUE(RowIs(help, 24, "                              N - Go to next screen"));
  const host::TextScreen& back = e.t.Screen();
  EXPECT_EQ(back.TextAt(1, 1, 25), "KEYPAD BUTTON PROGRAMMING");
  EXPECT_TRUE(Reversed(back, 15, 8));
  EXPECT_TRUE(Reversed(back, 20, 22));
}

TEST(IndicatorEditorTest, ShowsItsOwnTextsAndTheIndicatorRowLit) {
  Editor e(HeadSize::EightK);
  e.Indicator();
  const host::TextScreen& s = e.t.Screen();
  EXPECT_EQ(s.TextAt(1, 1, 28), "INDICATOR BUTTON PROGRAMMING");
  EXPECT_EQ(s.TextAt(65, 1, 11), "H  for Help");
  EXPECT_EQ(s.TextAt(5, 19, 24), "Indicator Button Choices");
  // Indicator k is button k + 17 on row k + 6: 18 on row 7 and 23 on row 12.
  EXPECT_EQ(s.TextAt(2, 7, 4), " 18 ");
  EXPECT_EQ(s.TextAt(2, 12, 4), " 23 ");
  EXPECT_EQ(s.TextAt(15, 12, 13), " NO FUNCTION ");
  EXPECT_EQ(s.TextAt(4, 21, 7), " EMER  ");
  EXPECT_EQ(s.TextAt(68, 21, 12), " 0 (FF SEC) ");
  // The choices begin on row 21 here, one row above the keypad's. Choice 18: 17 / 5 = 3 gives row
  // 24, and 17 % 5 = 2 gives column 4 + 2 * 16 = 36.
  EXPECT_EQ(s.TextAt(36, 24, 13), " 0 (ADV SEC) ");
  EXPECT_EQ(s.At(38, 11).Foreground(), kWhite);
  EXPECT_EQ(s.At(66, 11).Foreground(), kLightGrey);
  EXPECT_TRUE(Reversed(s, 15, 7));
}

TEST(IndicatorEditorTest, A2KRefusalBeepsAndItsTextStaysOverTheRedrawnScreen) {
  Editor e(HeadSize::TwoK);
  const ControlHeadImage before = e.image;
  // CALL is choice 16; Left from 1 goes 20, 19, 18, 17, 16.
  for (int i = 0; i < 5; ++i) e.t.terminal.Press(Left);
  e.t.terminal.Press(Ins).Type("N");
  EXPECT_TRUE(e.Indicator());
  EXPECT_EQ(e.t.terminal.Tones().size(), 1u);
  const host::TextScreen& refused = e.AtKey(6);
  EXPECT_EQ(Trim(refused.RowText(25)), "VKD1200 requires an Eight K EEProm (Q250).");
  EXPECT_EQ(refused.TextAt(1, 1, 28), "INDICATOR BUTTON PROGRAMMING");
  EXPECT_TRUE(Reversed(refused, 4, 24));
  // Leaving rebuilt only the air horn map, which a blank image has already.
  EXPECT_EQ(e.image.bytes, before.bytes);
}

TEST(IndicatorEditorTest, LeavingWritesTheAirHornMapAndTheCallNoteShows) {
  Editor e(HeadSize::EightK);
  // AIRHN (choice 13) on indicator 22 (the fifth): four Downs.
  e.t.terminal.Type("2222");
  for (int i = 0; i < 12; ++i) e.t.terminal.Press(Right);
  e.t.terminal.Press(Ins);
  for (int i = 0; i < 3; ++i) e.t.terminal.Press(Right);
  e.t.terminal.Type("N");
  EXPECT_TRUE(e.Indicator());
  // Indicator 5 puts 0x04 in byte 3. The map is rebuilt from the indicator buttons on leaving, so
  // the N is needed before this check can hold.
  EXPECT_EQ(ImageBytes(e.image, map::AirHornMap, 9),
            (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x00, 0xFF, 0x00}));
  EXPECT_EQ(DecodeIndicatorButtons(e.image)[4], I::Airhn);
  EXPECT_EQ(Trim(e.AtKey(20).RowText(25)), "Call Button for VKD-1200.");
}

TEST(IndicatorEditorTest, DuplicatesAcrossTheEditorsKeepItOpenUntilMended) {
  Editor e(HeadSize::EightK);
  // Assigning takes no account of the other editor's buttons; the clash is found only when N is
  // pressed.
  ASSERT_EQ(AssignKeypadFunction(e.image, 1, K::Exrd, e.status_message), "");
  // EXRD (choice 8) on 18: N refused; NO FUNCTION (choice 20) mends it.
  for (int i = 0; i < 7; ++i) e.t.terminal.Press(Right);
  e.t.terminal.Press(Ins).Type("N");
  // Seven Lefts go from choice 8 to 1 and the eighth wraps to 20.
  for (int i = 0; i < 8; ++i) e.t.terminal.Press(Left);
  e.t.terminal.Press(Ins).Type("N");
  EXPECT_TRUE(e.Indicator());
  const host::TextScreen& refused = e.AtKey(9);
  EXPECT_EQ(Trim(refused.RowText(25)),
            "EXRD is programmed as a keypad button. Duplicate button functions prohibited.");
  EXPECT_EQ(DecodeIndicatorButtons(e.image)[0], I::NoFunction);
  // EXRD had brought a lamp record with it; taking the function off must take that away too.
  EXPECT_EQ(UsedLamps(e.image), UsedLamps(BlankHead(HeadSize::EightK)));
}

TEST(IndicatorEditorTest, HelpNamesItsReturn) {
  Editor e(HeadSize::EightK);
  e.t.terminal.Type("H").Type("N");
  e.Indicator();
  EXPECT_TRUE(
      RowIs(e.AtKey(1), 1, "              Press  N  to return to Indicator Button Programming"));
  EXPECT_EQ(e.t.Screen().TextAt(1, 1, 28), "INDICATOR BUTTON PROGRAMMING");
}

}  // namespace
