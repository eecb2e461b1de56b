// The DEK editor through the in-memory terminal: the count screen and its
// refusal while the keypad has STS or MSG, the image reorganised by the
// count chosen, the button screen of one or two units, numbers asked for
// within the units' range, the duplicate numbers that keep N from leaving,
// and help.

#include "controlhead/editors/dek_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/dek_buttons.hpp"
#include "tests/controlhead/editors/head_editor_rig.hpp"
#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;
namespace D = DekFunction;
using host::ext::Down;
using host::ext::Ins;
using host::ext::Right;

// The editor moves this record between the head and DEK unit 1 without altering a byte, so the
// cases below expect the same seven bytes at key 6 and at key 57.
constexpr KeyRecord kAuxOnHead = {0x08, 0x90, 0x00, 0x00, 0x00, 0x40, 0x2F};
// The fourth byte is the lamp code, and it is the only byte a move rewrites: 15 on the head
// becomes 25 on unit 1, as the first two count cases expect.
constexpr LampRecord kHornOnHead = {0x00, 0x06, 0x01, 15, 0x00};

// Starts the shared rig on an image with the given units, keys and lamps. Run() hides the base's
// version, so the call inside must be qualified to reach the one that takes an editor. It returns
// true when the typed keys leave the editor, and false when they run out while a screen is still
// waiting.
struct DekRig : HeadEditorRig {
  explicit DekRig(int units = 0, const KeyRecords& keys = {}, const LampRecords& lamps = {})
      : HeadEditorRig(HeadWith(units, keys, lamps)) {}
  bool Run() { return HeadEditorRig::Run(RunDekEditor); }
};

TEST(DekCountScreenTest, AsksForTheCountAndShowsTheUnitsSelected) {
  // Indexed by the unit count and padded to 32 columns each, so that the blank entry also proves
  // nothing is printed when no unit is selected.
  const char* selected[] = {"                                ", "(1 DEK Unit presently selected) ",
                            "(2 DEK Units presently selected)"};
  for (int units = 0; units <= 2; ++units) {
    DekRig rig(units);
    // With no key typed, the run ends at the first prompt and the count screen is still there to
    // inspect.
    EXPECT_FALSE(rig.Run());
    const host::TextScreen& s = rig.t.Screen();
    EXPECT_EQ(s.TextAt(1, 1, 21), "DIRECT ENTRY KEYBOARD") << units;
    EXPECT_EQ(s.TextAt(1, 2, 18), "BUTTON PROGRAMMING");
    EXPECT_EQ(s.TextAt(65, 1, 11), "H  for help");
    EXPECT_EQ(s.TextAt(35, 1, 25), "Conventional ORLIND K4400");
    EXPECT_EQ(s.TextAt(1, 7, 25), "How many DEK units do you");
    EXPECT_EQ(s.TextAt(1, 8, 27), "wish to program? (0,1 or 2)");
    EXPECT_TRUE(Lit(s, 1, 7));
    EXPECT_EQ(s.TextAt(1, 11, 32), selected[units]) << units;
    EXPECT_EQ(s.At(1, 11).Foreground(), kLightGrey);
    // Both DEK rows of the drawing are lit.
    EXPECT_TRUE(Lit(s, 39, 3));
    EXPECT_TRUE(Lit(s, 39, 6));
    EXPECT_FALSE(Lit(s, 66, 11));
  }
}

TEST(DekCountScreenTest, OtherKeysBeep) {
  DekRig rig;
  // Four keys, four beeps. N is among them: the count screen does not accept it as a way out,
  // which is why the run ends false.
  rig.t.terminal.Type("X").Press(Down).Type("3").Type("N");
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.Beeps(), 4u);
  EXPECT_EQ(rig.image.bytes, HeadWith(0, {}, {}).bytes);
}

// The count chosen: what happens to the image, and whether the button
// screen follows.
TEST(DekCountScreenTest, TheCountChosenReorganisesTheImage) {
  // keys, lamps and units build the image before the run. key is the count typed, and after,
  // kept_keys and kept_lamps build the image expected afterwards, including the stored count.
  struct Case {
    const char* name;
    int units;  // before
    KeyRecords keys;
    LampRecords lamps;
    const char* key;
    int after;
    KeyRecords kept_keys;
    LampRecords kept_lamps;
  };
  // STS 9 on button 32, the first button of unit 2, which sits at key 56. The number is the fourth
  // byte and the button the last.
  const KeyRecord sts9 = {0x0A, 0x0A, 0x02, 0x09, 0x00, 0x00, 32};
  const Case cases[] = {
      {"0 to 2 moves the head's ports to unit 1",
       0,
       {{6, kAuxOnHead}},
       {kHornOnHead},
       "2",
       2,
       {{57, kAuxOnHead}},
       {{0x00, 0x06, 0x01, 25, 0x00}}},
      {"0 to 1 the same",
       0,
       {{6, kAuxOnHead}},
       {kHornOnHead},
       "1",
       1,
       {{57, kAuxOnHead}},
       {{0x00, 0x06, 0x01, 25, 0x00}}},
      {"1 to 1 changes nothing", 1, {{57, kAuxOnHead}}, {}, "1", 1, {{57, kAuxOnHead}}, {}},
      {"1 to 2 changes nothing but the count",
       1,
       {{57, kAuxOnHead}},
       {},
       "2",
       2,
       {{57, kAuxOnHead}},
       {}},
      {"2 to 1 drops unit 2's buttons", 2, {{56, sts9}}, {}, "1", 1, {}, {}},
      {"1 to 0 gives the ports back to the head",
       1,
       {{57, kAuxOnHead}},
       {},
       "0",
       0,
       {{6, kAuxOnHead}},
       {}},
      {"0 to 0 changes nothing",
       0,
       {{6, kAuxOnHead}},
       {kHornOnHead},
       "0",
       0,
       {{6, kAuxOnHead}},
       {kHornOnHead}},
  };
  for (const Case& c : cases) {
    DekRig rig(c.units, c.keys, c.lamps);
    // The button screen, when it comes, is left with N.
    rig.t.terminal.Type(c.key).Type("N");
    EXPECT_TRUE(rig.Run()) << c.name;
    // Comparing whole images also catches stray writes outside the key and lamp tables.
    EXPECT_EQ(rig.image.bytes, HeadWith(c.after, c.kept_keys, c.kept_lamps).bytes) << c.name;
    EXPECT_EQ(rig.Beeps(), 0u) << c.name;
    // AtKey(n) is the screen as it stood after n keys, so AtKey(1) is what the count alone brought
    // up. A count of 0 leaves the editor at once and has no button screen to check.
    if (c.after != 0) {
      EXPECT_EQ(rig.AtKey(1).TextAt(40, 20, 36), "Direct Entry Keyboard Button Choices") << c.name;
    }
  }
}

TEST(DekCountScreenTest, UnitsCannotBeAddedWhileTheKeypadHasStatusOrMessage) {
  DekRig rig(0, {{6, kAuxOnHead}}, {});
  // Stands for a keypad that already has STS or MSG. The editor learns this from the rig, not from
  // the image, which holds no such key here.
  rig.status_message = true;
  const ControlHeadImage before = rig.image;
  // The refusal; X beeps; help (section 3) and back, the refusal again
  // without the question; N leaves.
  rig.t.terminal.Type("1").Type("X").Type("H").Type("N").Type("N");
  EXPECT_TRUE(rig.Run());
  // The refusal has to come before anything is written: the key at 6 stays on the head and the
  // stored count stays 0.
  EXPECT_EQ(rig.image.bytes, before.bytes);
  const host::TextScreen& refused = rig.AtKey(1);
  EXPECT_EQ(refused.TextAt(26, 21, 29), "N - Return to Previous Screen");
  EXPECT_EQ(Trim(refused.RowText(25)),
            "To program DEKs, delete Status and/or Message from Keypad Button Programming");
  EXPECT_TRUE(refused.At(20, 25).Blink());
  const host::TextScreen& help = rig.AtKey(3);
  EXPECT_EQ(Trim(help.RowText(1)),
            "Press  N  to return to Direct Entry Keyboard Button Programming");
  // Trim() above drops the leading blanks, so the indentation is checked separately.
  EXPECT_EQ(help.TextAt(1, 1, 10), "     Press");
  const host::TextScreen& again = rig.AtKey(4);
  EXPECT_EQ(again.TextAt(1, 1, 21), "DIRECT ENTRY KEYBOARD");
  // After help the refusal is drawn without the count question, so the only way on is N.
  EXPECT_EQ(Trim(again.RowText(7)).find("How many"), std::string::npos);
  EXPECT_EQ(again.TextAt(26, 21, 29), "N - Return to Previous Screen");
  EXPECT_NE(again.RowText(25).find("To program DEKs"), std::string::npos);
  // The refusal twice and X.
  EXPECT_EQ(rig.Beeps(), 3u);

  // Taking the units away is always allowed.
  DekRig remove(1, {{57, kAuxOnHead}}, {});
  // Same keypad state as above, but 0 is accepted: the input goes back from key 57 to key 6
  // without a refusal.
  remove.status_message = true;
  remove.t.terminal.Type("0");
  EXPECT_TRUE(remove.Run());
  EXPECT_EQ(remove.image.bytes, HeadWith(0, {{6, kAuxOnHead}}, {}).bytes);
}

TEST(DekButtonScreenTest, ShowsTheButtonsOfTheUnitsWithTheChoices) {
  struct Case {
    const char* count;
    // Buttons take one row each from row 7, so 24 to 31 end at 7 + 7 = 14. Row 15 is the gap, and
    // 32 to 39 run from 16 to 23.
    int last_row;  // of the last button line
    bool upper_lit;
  };
  const Case cases[] = {{"1", 14, false}, {"2", 23, true}};
  for (const Case& c : cases) {
    DekRig rig;
    rig.t.terminal.Type(c.count);
    EXPECT_FALSE(rig.Run());
    const host::TextScreen& s = rig.t.Screen();
    EXPECT_EQ(s.TextAt(1, 1, 21), "DIRECT ENTRY KEYBOARD");
    EXPECT_EQ(s.TextAt(1, 2, 18), "BUTTON PROGRAMMING");
    EXPECT_EQ(s.TextAt(1, 5, 23), "Button         Function");
    EXPECT_EQ(s.TextAt(40, 20, 36), "Direct Entry Keyboard Button Choices");
    EXPECT_EQ(s.TextAt(39, 22, 5), " STS ");
    EXPECT_EQ(s.TextAt(51, 22, 5), " MSG ");
    EXPECT_EQ(s.TextAt(63, 22, 13), " NO FUNCTION ");
    // Both cursors start at their first entry: STS among the choices here, and button 24 in the
    // list below.
    EXPECT_TRUE(Reversed(s, 40, 22));
    EXPECT_EQ(s.TextAt(2, 7, 4), " 24 ");
    EXPECT_EQ(s.TextAt(15, 7, 13), " NO FUNCTION ");
    EXPECT_TRUE(Reversed(s, 15, 7));
    EXPECT_EQ(s.TextAt(2, 14, 4), " 31 ");
    // A blank row between the units.
    EXPECT_EQ(s.TextAt(1, 15, 30), std::string(30, ' ')) << c.count;
    EXPECT_EQ(s.TextAt(2, 16, 4), c.upper_lit ? " 32 " : "    ") << c.count;
    EXPECT_EQ(s.TextAt(2, c.last_row, 4), c.upper_lit ? " 39 " : " 31 ") << c.count;
    EXPECT_TRUE(Lit(s, 39, 6));
    // Row 3 of the drawing belongs to unit 2 and row 6 to unit 1, so row 3 is lit only when two
    // units are chosen.
    EXPECT_EQ(Lit(s, 39, 3), c.upper_lit) << c.count;
  }
}

TEST(DekButtonScreenTest, TheCursorWrapsOverTheButtonsOfTheUnits) {
  DekRig one;
  one.t.terminal.Type("1").Type("8");  // Up from 24 goes to 31
  one.Run();
  EXPECT_TRUE(Reversed(one.t.Screen(), 15, 14));
  DekRig two;
  two.t.terminal.Type("2").Type("8");  // to 39, the row after the gap's
  two.Run();
  EXPECT_TRUE(Reversed(two.t.Screen(), 15, 23));
  DekRig down;
  down.t.terminal.Type("1");
  // Enter moves down like the arrow. Seven presses reach 31 on row 14, and the eighth wraps to 24
  // on row 7.
  for (int i = 0; i < 8; ++i) down.t.terminal.Type("\r");
  down.Run();
  EXPECT_TRUE(Reversed(down.t.Screen(), 15, 7));
}

// A number outside the units' range beeps and is asked for again.
TEST(DekButtonScreenTest, NumbersAreAskedForWithinTheRangeOfTheUnits) {
  // typed holds the attempts in order. Only the last is within the range, and number is its value
  // as stored in the key record.
  struct Case {
    const char* name;
    const char* count;
    bool message;
    std::vector<const char*> typed;
    uint8_t number;
    const char* prompt;
  };
  const Case cases[] = {
      {"STS 8 of one unit",
       "1",
       false,
       {"9", "8"},
       8,
       "Select Status Number (1-8) Then Press Enter."},
      {"MSG 5 of one unit",
       "1",
       true,
       {"0", "5"},
       5,
       "Select Message Number (1-8) Then Press Enter."},
      {"STS 16 of two units",
       "2",
       false,
       {"16"},
       16,
       "Select Status Number (1-16) Then Press Enter."},
      {"MSG 3 of two units",
       "2",
       true,
       {"17", "99", "3"},
       3,
       "Select Message Number (1-16) Then Press Enter."},
  };
  for (const Case& c : cases) {
    DekRig rig;
    rig.t.terminal.Type(c.count);
    // The choice cursor starts on STS, so one Right selects MSG before INSert asks for the number.
    if (c.message) rig.t.terminal.Press(Right);
    rig.t.terminal.Press(Ins);
    for (const char* number : c.typed) rig.t.terminal.Type(number).Type("\r");
    rig.t.terminal.Type("N");
    EXPECT_TRUE(rig.Run()) << c.name;
    // The first byte tells MSG (0x0B) from STS (0x0A). The last is the button, 0x18 being 24,
    // whose record is key 72.
    const KeyRecord want = {
        static_cast<uint8_t>(c.message ? 0x0B : 0x0A), 0x0A, 0x02, c.number, 0x00, 0x00, 0x18};
    EXPECT_EQ(KeyAt(rig.image, 72), want) << c.name;
    // One beep for each rejected attempt: 17, 99, 3 gives two.
    EXPECT_EQ(rig.Beeps(), c.typed.size() - 1) << c.name;
    const std::vector<std::string> messages = MessageHistory(rig.t);
    // The prompt is looked up in the message history because row 25 is blank again once a number
    // is accepted.
    EXPECT_NE(std::find(messages.begin(), messages.end(), c.prompt), messages.end()) << c.name;
    EXPECT_EQ(Trim(rig.t.Row(25)), "") << c.name;
    // The choice stood on the line while the number was typed.
    const host::TextScreen& asking = rig.AtKey(c.message ? 3 : 2);
    EXPECT_EQ(asking.TextAt(15, 7, 5), c.message ? " MSG " : " STS ") << c.name;
    EXPECT_TRUE(Reversed(asking, 16, 7)) << c.name;
    // Padded to the full 13 columns of the field, so leftovers of the longer NO FUNCTION text
    // would show up.
    const std::string shown = std::string(c.message ? " MSG " : " STS ") +
                              std::to_string(c.number) + (c.number > 9 ? "      " : "       ");
    EXPECT_EQ(rig.t.Screen().TextAt(15, 7, 13), shown) << c.name;
  }
}

TEST(DekButtonScreenTest, StsThenMsgOnTheSameButtonLeavesOnlyTheMessageLamps) {
  DekRig same(1);
  // INSert leaves the button cursor on 24, so the second assignment replaces the first.
  same.t.terminal.Type("1").Press(Ins).Type("5\r").Press(Right).Press(Ins).Type("7\r").Type("N");
  EXPECT_TRUE(same.Run());
  // The lamp pair carries code 0x11 (17) for button 24, and 0x51, the same code with 0x40 added. A
  // lamp left over from STS 5 would make the images differ.
  EXPECT_EQ(same.image.bytes,
            HeadWith(1, {{72, {0x0B, 0x0A, 0x02, 0x07, 0x00, 0x00, 0x18}}},
                     {{0x0B, 0x02, 0x07, 0x11, 0x00}, {0x0B, 0x12, 0x07, 0x51, 0x00}})
                .bytes);
  const DekButtons buttons = ReadDekButtons(same.image);
  EXPECT_EQ(buttons.functions[0], D::Msg);
  EXPECT_EQ(buttons.status[0], 0);
  EXPECT_EQ(buttons.message[0], 7);
}

TEST(DekButtonScreenTest, DuplicateNumbersKeepTheEditorOpenUntilMended) {
  DekRig rig(1);
  // STS 3 on 24 and 25: N beeps and shows the rule; MSG 3 on 25 mends it.
  rig.t.terminal.Type("1").Press(Ins).Type("3\r").Press(Down).Press(Ins).Type("3\r").Type("N");
  // The refused N leaves the cursor on button 25, so only the choice has to move. STS 3 and MSG 3
  // may stand together, because numbers are compared within one kind.
  rig.t.terminal.Press(Right).Press(Ins).Type("3\r").Type("N");
  EXPECT_TRUE(rig.Run());
  const std::vector<std::string> messages = MessageHistory(rig.t);
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Duplicate Status numbers are prohibited."),
            messages.end());
  EXPECT_EQ(rig.Beeps(), 1u);
  // Key 68 is button 25, hence 0x19 in the last byte.
  EXPECT_EQ(KeyAt(rig.image, 68), (KeyRecord{0x0B, 0x0A, 0x02, 0x03, 0x00, 0x00, 0x19}));
}

// Unrecognised records in the buttons carry no numbers, so they are no
// duplicates and N leaves.
TEST(DekButtonScreenTest, UnrecognisedRecordsAreNoDuplicates) {
  // The fourth byte is 3 in both keys. Taken as a number without checking the record's kind, it
  // would look like a duplicate and hold N back.
  const KeyRecord odd = {0x00, 0x90, 0x02, 0x03, 0x00, 0x00, 0x18};
  DekRig rig(1, {{72, odd}, {68, odd}}, {});
  rig.t.terminal.Type("1").Type("N");
  EXPECT_TRUE(rig.Run());
  EXPECT_EQ(rig.AtKey(1).TextAt(15, 7, 15), " ????          ");
  EXPECT_EQ(rig.Beeps(), 0u);
}

TEST(DekButtonScreenTest, HelpShowsItsLegendAndReturnsToTheSameButton) {
  DekRig rig;
  // This N only closes the help, so the run ends false with the button screen up again.
  rig.t.terminal.Type("2").Press(Down).Type("H").Type("N");
  EXPECT_FALSE(rig.Run());
  const host::TextScreen& help = rig.AtKey(3);
  EXPECT_EQ(help.RowText(1).substr(0, 71),
            "        Press  N  to return to Direct Entry Keyboard Button Programming");
  EXPECT_EQ(help.TextAt(1, 19, 32), "      \x18 - Move button cursor up ");
  EXPECT_EQ(help.TextAt(1, 20, 36), "      \x1A - Move function cursor right");
  EXPECT_EQ(Trim(help.RowText(22)), "INSert - Change button function");
  EXPECT_EQ(Trim(help.RowText(24)), "N - Go to next screen");
  const host::TextScreen& back = rig.t.Screen();
  EXPECT_EQ(back.TextAt(1, 1, 21), "DIRECT ENTRY KEYBOARD");
  // Row 8 is button 25, where Down had put the cursor before help. The lit row 3 shows that the
  // two-unit drawing was restored as well.
  EXPECT_TRUE(Reversed(back, 15, 8));
  EXPECT_TRUE(Lit(back, 39, 3));
}

}  // namespace
