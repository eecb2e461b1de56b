/*
 * Runs the screen, keyboard and field helpers against a fake terminal, then checks text, colours,
 * cursor, beeps and keys taken. A test queues keys on a TestHost, calls the blocking helper inside
 * RunScript and reads the screen model afterwards. RunScript tells whether the helper returned; it
 * gives false when the keys run out while a field still waits. Keys from Type arrive later, while
 * those from TypeAhead or PushAhead are already waiting, which matters to the helpers that flush
 * or poll. Hosts are local to a test or a table row, so no beep or key count carries over.
 */
#include "common/files/screen_primitives.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_host.hpp"

namespace {

using host::ext::Del;
using host::ext::Down;
using host::ext::Ins;
using host::ext::Left;
using host::ext::Right;
using host::ext::Up;

// The expected columns follow (81 - length) / 2 in whole numbers, but never below 1: length 34
// gives 47 / 2 = 23, 35 gives 46 / 2 = 23 and 78 gives 3 / 2 = 1. A text of 90 characters starts
// at column 1 and loses all but its first 79.
TEST(ShowError, CentresCutsAndBlinks) {
  struct Case {
    size_t length;
    int column;
  };
  for (Case c : {Case{1, 40}, Case{34, 23}, Case{35, 23}, Case{77, 2}, Case{78, 1}, Case{79, 1},
                 Case{90, 1}}) {
    TestHost t;
    // Columns 1 to 79 start full of #, so a message written without clearing the row would leave a
    // # just left of its text.
    t.console.WriteAt(1, 25, std::string(80, '#').substr(0, 79));
    ShowError(t.console, std::string(c.length, 'E'));
    const size_t shown = std::min<size_t>(c.length, 79);
    EXPECT_EQ(t.Text(c.column, 25, static_cast<int>(shown)), std::string(shown, 'E')) << c.length;
    if (c.column > 1) {
      EXPECT_EQ(t.Text(c.column - 1, 25, 1), " ") << c.length;
    }
    EXPECT_EQ(t.Text(80, 25, 1), " ") << c.length;  // the old line is cleared, cut at 79
    EXPECT_EQ(t.Screen().At(c.column, 25).Foreground(), 15);
    EXPECT_TRUE(t.Screen().At(c.column, 25).Blink());
    // The writing colour is back at 7 and the cursor is at the top left, so a caller's next output
    // does not come out in the message's white.
    EXPECT_EQ(t.Screen().Foreground(), 7);
    EXPECT_EQ(t.Screen().Column(), 1);
    EXPECT_EQ(t.Screen().Row(), 1);
  }
}

TEST(ShowMessage, IsSteadyWhite) {
  TestHost t;
  ShowMessage(t.console, "Saved.");
  EXPECT_EQ(t.Text(37, 25, 6), "Saved.");
  EXPECT_EQ(t.Screen().At(37, 25).Foreground(), 15);
  EXPECT_FALSE(t.Screen().At(37, 25).Blink());
}

// A note stands with the message it belongs to: the next message takes it
// away, and once the screen is cleared the note's row is the screen's again.
TEST(ShowMessageNote, GoesWithItsMessage) {
  TestHost t;
  ShowError(t.console, "Serial Bus Failure. Power fault.");
  ShowMessageNote(t.console, 24, "/dev/ttyUSB0: permission denied");
  EXPECT_EQ(Trim(t.Row(24)), "/dev/ttyUSB0: permission denied");
  EXPECT_EQ(t.Screen().At(25, 24).Foreground(), 15);
  EXPECT_FALSE(t.Screen().At(25, 24).Blink());
  // A blank message is still a message: it shows nothing itself but takes the note on row 24 away.
  ShowError(t.console, " ");
  EXPECT_EQ(Trim(t.Row(24)), "");

  // Here the note's row is cleared and reused before the next message. If the note were still
  // remembered after Clear, ShowMessage would blank the new title on row 1.
  ShowMessageNote(t.console, 1, "/dev/ttyUSB0: permission denied");
  t.console.Clear();
  t.console.WriteAt(1, 1, "INSTALL PROGRAM");
  ShowMessage(t.console, "Saved.");
  EXPECT_EQ(Trim(t.Row(1)), "INSTALL PROGRAM");

  // Too long for a row: the end, with the cause, stays.
  const std::string device = "/dev/serial/by-id/" + std::string(60, 'x');
  // The device name has 78 characters and the cause 16, 94 in all. Three dots and the last 76
  // characters (60 x and the cause) make 79, which leaves column 80 blank.
  ShowMessageNote(t.console, 24, device + ": no such device");
  EXPECT_EQ(t.Row(24), "..." + std::string(60, 'x') + ": no such device ");
}

// One key in the PC form, for the key set table.
struct KeyCase {
  int key_set;
  host::Key key;
  int expected;  // class, or -1 when the set refuses the key
};

host::Key C(char c) {
  return host::Key::Char(static_cast<uint8_t>(c));
}
host::Key X(uint8_t code) {
  return host::Key::Extended(code);
}

TEST(ReadCommandKey, AcceptsEachSetsKeysAndBeepsForOthers) {
  // Digits stand for the arrows, 0 for Ins and the full stop for Del, and letters count in either
  // case. Set 3 refuses N, so its refused keys are followed by Enter instead.
  const KeyCase cases[] = {
      {1, X(Up), KeyUp},      {1, C('8'), KeyUp},     {1, C('6'), KeyRight},
      {1, C('n'), KeyN},      {1, C('h'), KeyH},      {1, X(Ins), -1},
      {1, C('\r'), -1},       {2, X(Ins), KeyInsert}, {2, C('0'), KeyInsert},
      {2, X(Del), KeyDelete}, {2, C('.'), KeyDelete}, {2, C('o'), KeyO},
      {2, C('\r'), KeyEnter}, {2, C('q'), -1},        {3, X(Left), KeyLeft},
      {3, C('4'), KeyLeft},   {3, C('\r'), KeyEnter}, {3, X(Up), -1},
      {3, C('N'), -1},        {4, C('\r'), KeyEnter}, {4, X(Left), KeyLeft},
      {4, C('2'), KeyDown},   {4, X(Ins), -1},        {4, C('0'), -1},
      {5, C('m'), KeyM},      {5, C('j'), KeyJ},      {5, C('q'), KeyQ},
      {5, C('c'), KeyC},      {5, X(Down), KeyDown},  {5, C('o'), -1},
      {6, C('n'), KeyN},      {6, X(Up), -1},         {6, C('h'), -1},
  };
  for (const KeyCase& c : cases) {
    TestHost t;
    t.terminal.Push(c.key);
    // After a refused key, one the set accepts ends the wait.
    if (c.expected < 0) t.terminal.Type(c.key_set == 3 ? "\r" : "N");
    int got = -2;
    bool finished = t.RunScript([&] { got = ReadCommandKey(t.console, c.key_set); });
    ASSERT_TRUE(finished) << "set " << c.key_set << " key " << int(c.key.ch) << "/"
                          << int(c.key.code);
    if (c.expected >= 0) {
      EXPECT_EQ(got, c.expected) << "set " << c.key_set << " key " << int(c.key.ch);
      EXPECT_EQ(t.terminal.BeepCount(), 0u);
    } else {
      // Exactly one beep means the refused key sounded and the accepted key after it did not.
      EXPECT_EQ(t.terminal.BeepCount(), 1u) << "set " << c.key_set << " key " << int(c.key.ch);
      EXPECT_EQ(t.terminal.Tones()[0].frequency_hz, 200);
      EXPECT_EQ(t.terminal.Tones()[0].duration_ms, 100);
    }
  }
}

// Every key set against every key: the arrows, Ins, Del and two other
// extended keys, Enter, Backspace, Escape and every printable character.
TEST(ReadCommandKey, EachSetAcceptsExactlyItsKeys) {
  struct SetCase {
    int key_set;
    std::vector<uint8_t> extended;
    std::string characters;
  };
  const SetCase sets[] = {
      {1, {Up, Down, Left, Right}, "8246NH"},
      {2, {Up, Down, Left, Right, Ins, Del}, "8246N\r0.HO"},
      {3, {Left, Right}, "46\r"},
      {4, {Up, Down, Left, Right}, "82N46H\r"},
      {5, {Up, Down, Left, Right}, "8246MJQNCH\r"},
      {6, {}, "N"},
  };
  // The class each key stands for.
  auto extended_class = [](uint8_t code) {
    switch (code) {
      case Up:
        return KeyUp;
      case Down:
        return KeyDown;
      case Right:
        return KeyRight;
      case Left:
        return KeyLeft;
      case Ins:
        return KeyInsert;
      // Only codes listed in a set's extended keys get here, so what is left for the default is
      // Del.
      default:
        return KeyDelete;
    }
  };
  auto character_class = [](char ch) {
    const std::pair<char, KeyClass> classes[] = {
        {'8', KeyUp},     {'2', KeyDown}, {'6', KeyRight},  {'4', KeyLeft}, {'0', KeyInsert},
        {'.', KeyDelete}, {'Q', KeyQ},    {'\r', KeyEnter}, {'O', KeyO},    {'N', KeyN},
        {'C', KeyC},      {'J', KeyJ},    {'H', KeyH},      {'M', KeyM},
    };
    for (auto [key, key_class] : classes) {
      if (key == ch) return static_cast<int>(key_class);
    }
    return -1;
  };

  std::vector<host::Key> keys;
  for (uint8_t code : {Up, Down, Left, Right, Ins, Del, host::ext::Home, host::ext::F1}) {
    keys.push_back(X(code));
  }
  for (int ch : {0x0D, 0x08, 0x1B}) keys.push_back(C(static_cast<char>(ch)));
  // With the 8 extended keys and 3 control characters, these 95 printable ones make 106 keys, each
  // tried against all six sets on a fresh host.
  for (int ch = 0x20; ch < 0x7F; ++ch) keys.push_back(C(static_cast<char>(ch)));

  for (const SetCase& set : sets) {
    const char terminator = set.key_set == 3 ? '\r' : 'N';
    for (const host::Key& key : keys) {
      int expected = -1;
      // Extended keys are matched by code and characters by ch, never across, because an extended
      // code can have the same number as a letter.
      if (key.IsExtended()) {
        for (uint8_t code : set.extended) {
          if (code == key.code) expected = extended_class(code);
        }
      } else {
        const char upper = static_cast<char>(std::toupper(key.ch));
        if (set.characters.find(upper) != std::string::npos) {
          expected = character_class(upper);
        }
      }
      TestHost t;
      t.terminal.Push(key);
      if (expected < 0) t.terminal.Type(std::string(1, terminator));
      int got = -2;
      ASSERT_TRUE(t.RunScript([&] { got = ReadCommandKey(t.console, set.key_set); }));
      SCOPED_TRACE("set " + std::to_string(set.key_set) + " key " + std::to_string(key.ch) + "/" +
                   std::to_string(key.code));
      if (expected >= 0) {
        EXPECT_EQ(got, expected);
        EXPECT_EQ(t.terminal.BeepCount(), 0u);
      } else {
        EXPECT_EQ(got, terminator == 'N' ? KeyN : KeyEnter);
        EXPECT_EQ(t.terminal.BeepCount(), 1u);
      }
    }
  }
}

TEST(AskYesNo, IgnoresEveryOtherKeyWithoutABeep) {
  TestHost t;
  // The literal is split because a hex escape takes every hex digit that follows: written
  // together, \x1b and a would be read as the single escape \x1ba.
  t.terminal
      .Type(
          "\r\x1b"
          "a")
      .Press(Up)
      .Type("y");
  bool answer = false;
  ASSERT_TRUE(t.RunScript([&] { answer = AskYesNo(t.console); }));
  EXPECT_TRUE(answer);
  EXPECT_EQ(t.terminal.BeepCount(), 0u);
  EXPECT_EQ(t.Row(1), std::string(80, ' '));

  TestHost n;
  n.terminal.Type("N");
  ASSERT_TRUE(n.RunScript([&] { answer = AskYesNo(n.console); }));
  EXPECT_FALSE(answer);

  // Extended keys whose second codes are those of Y and N (89, 78) are not
  // answers.
  TestHost x;
  x.terminal.Push(X('Y')).Push(X('N')).Type("n");
  answer = true;
  ASSERT_TRUE(x.RunScript([&] { answer = AskYesNo(x.console); }));
  EXPECT_FALSE(answer);
  // The false answer alone could also come from the extended key with code 78. Three keys taken
  // shows that both extended keys were passed over and the typed n gave the answer.
  EXPECT_EQ(x.terminal.KeysTaken(), 3u);
}

struct FieldResult {
  std::string text;
  size_t beeps;
  TestHost* t;
};

// The arguments after the text are empty rule, character class, maximum length, column and row.
// The class is checked before the length: with eight characters in, 9 is dropped in silence, while
// x still beeps.
TEST(EnterField, StopsSilentlyAtMaxLengthButBeepsOutsideTheClass) {
  TestHost t;
  t.terminal.Type("123456789x.\r");
  std::string text;
  ASSERT_TRUE(t.RunScript([&] { EnterField(t.console, text, 2, 2, 8, 10, 5); }));
  EXPECT_EQ(text, "12345678");
  EXPECT_EQ(t.terminal.BeepCount(), 1u);  // x only: 9 and . were in the class
  EXPECT_FALSE(t.Screen().CursorVisible());
}

// AB is typed and erased, C goes in, Left beeps and changes nothing, and D follows. The single
// beep also shows that Backspace is accepted silently.
TEST(EnterField, UpperCasesBackspacesAndBeepsForExtendedKeys) {
  TestHost t;
  t.terminal.Type("ab\b\bc").Press(Left).Type("d\r");
  std::string text;
  ASSERT_TRUE(t.RunScript([&] { EnterField(t.console, text, 2, 1, 8, 10, 5); }));
  EXPECT_EQ(text, "CD");
  EXPECT_EQ(t.terminal.BeepCount(), 1u);
}

// Enter on an empty field gives "0" under rule 1 and an empty text under rule 2. Under rule 0 it
// is ignored without a beep until something is typed. The old "x" never survives, so the field
// does not start from the caller's text.
TEST(EnterField, EmptyRules) {
  {
    TestHost t;
    t.terminal.Type("\r");
    std::string text = "x";
    ASSERT_TRUE(t.RunScript([&] { EnterField(t.console, text, 1, 4, 3, 10, 5); }));
    EXPECT_EQ(text, "0");
  }
  {
    TestHost t;
    t.terminal.Type("\r");
    std::string text = "x";
    ASSERT_TRUE(t.RunScript([&] { EnterField(t.console, text, 2, 4, 3, 10, 5); }));
    EXPECT_EQ(text, "");
  }
  {
    TestHost t;
    t.terminal.Type("\r\r5\r");
    std::string text;
    ASSERT_TRUE(t.RunScript([&] { EnterField(t.console, text, 0, 4, 3, 10, 5); }));
    EXPECT_EQ(text, "5");
    EXPECT_EQ(t.terminal.BeepCount(), 0u);
  }
}

// The field covers columns 10 to 13 of a row full of #, so whatever the drawing touches beside it
// shows. Rules 0 and 1 blank columns 14 to 19, rule 2 blanks nothing outside, and rule 9 adds one
// grey blank on each side, at 9 and 14.
TEST(EnterField, DrawsTheFieldByItsEmptyRule) {
  struct Case {
    int empty_rule;
    bool blanks_beside;
    bool blanks_after;
  };
  for (Case c :
       {Case{0, false, true}, Case{1, false, true}, Case{2, false, false}, Case{9, true, false}}) {
    TestHost t;
    t.console.WriteAt(1, 5, std::string(80, '#'));
    t.terminal.Type("AB");
    std::string text;
    // No Enter is typed, so the script ends with the field still open, and the checks below see
    // the screen as it is during entry.
    EXPECT_FALSE(t.RunScript([&] { EnterField(t.console, text, c.empty_rule, 1, 4, 10, 5); }));
    const host::TextScreen& s = t.Screen();
    EXPECT_EQ(t.Text(10, 5, 4), "AB  ") << c.empty_rule;
    EXPECT_EQ(s.At(10, 5).Background(), 7);
    EXPECT_EQ(s.At(13, 5).Background(), 7);
    EXPECT_EQ(s.At(10, 5).Foreground(), 0);
    EXPECT_EQ(t.Text(9, 5, 1), c.blanks_beside ? " " : "#") << c.empty_rule;
    EXPECT_EQ(t.Text(14, 5, 1), c.blanks_beside ? " " : (c.blanks_after ? " " : "#"));
    EXPECT_EQ(t.Text(15, 5, 5), c.blanks_after ? "     " : "#####") << c.empty_rule;
    EXPECT_EQ(t.Text(20, 5, 1), "#");
    // The blanks beside the field belong to the grey bar; the six after it
    // are in normal video.
    if (c.blanks_beside) {
      EXPECT_EQ(s.At(9, 5).Background(), 7);
      EXPECT_EQ(s.At(14, 5).Background(), 7);
    }
    if (c.blanks_after) {
      for (int column = 14; column <= 19; ++column) {
        EXPECT_EQ(s.At(column, 5).Background(), 0) << column;
        EXPECT_EQ(s.At(column, 5).Foreground(), 7) << column;
      }
    }
    // Two characters typed from column 10 leave the cursor at column 12.
    EXPECT_EQ(s.Column(), 12);
    EXPECT_TRUE(s.CursorVisible());
  }
}

TEST(EnterField, AtTheScreenEdgeStaysInsideTheScreen) {
  TestHost t;
  t.console.WriteAt(1, 1, "top line");
  t.terminal.Type("A\r");
  std::string text;
  // Rule 9 puts a blank on each side of the field, but a field at column 1 has no column to its
  // left. The text on row 1 must survive that.
  ASSERT_TRUE(t.RunScript([&] { EnterField(t.console, text, 9, 7, 79, 1, 24); }));
  EXPECT_EQ(text, "A");
  EXPECT_EQ(t.Text(1, 24, 1), "A");
  EXPECT_EQ(t.Text(1, 1, 8), "top line");
}

TEST(EnterField, BlanksAfterAFullWidthFieldWrapToTheNextRow) {
  // The 79-character description at column 1: the six blanks start in
  // column 80 and run on into the next row, as on the PC text screen.
  TestHost t;
  for (int row = 10; row <= 13; ++row) t.console.WriteAt(1, row, std::string(79, '#'));
  t.terminal.Type("A\r");
  std::string text;
  ASSERT_TRUE(t.RunScript([&] { EnterField(t.console, text, 0, 7, 79, 1, 11); }));
  EXPECT_EQ(text, "A");
  const host::TextScreen& s = t.Screen();
  EXPECT_EQ(t.Row(11), "A" + std::string(79, ' '));
  EXPECT_EQ(s.At(79, 11).Background(), 7);
  EXPECT_EQ(s.At(80, 11).Background(), 0);
  // One of the six blanks went to column 80 of row 11, so five reach row 12 and its sixth column
  // keeps the #.
  EXPECT_EQ(t.Text(1, 12, 6), "     #");
  EXPECT_EQ(s.At(1, 12).Background(), 0);
  EXPECT_EQ(t.Text(1, 10, 79), std::string(79, '#'));
  EXPECT_EQ(t.Text(1, 13, 79), std::string(79, '#'));
}

// The samples are mostly the ends of a range and characters just outside it: class 7 takes the
// space up to } and refuses ~. Class 5 refuses a small a, so the class check itself does not turn
// letters into capitals.
TEST(CharacterClasses, AcceptWhatTheirTableSays) {
  struct Case {
    int char_class;
    std::string accepted;
    std::string refused;
  };
  const Case cases[] = {
      {1, "AZ09", ". *-"},      {2, "09.", "A "},  {3, "09AZ.", "*#"},       {4, "0189", ".A"},
      {5, " !AZ_09-", ",.`a{"}, {6, "AZ", "0."},   {7, " }AZ.,_{", "~\x7f"}, {8, "09L", "AK."},
      {9, "09#*", "A."},        {0, "~\x7f,", ""},
  };
  for (const Case& c : cases) {
    for (char ch : c.accepted) {
      EXPECT_TRUE(InCharClass(c.char_class, static_cast<uint8_t>(ch)))
          << c.char_class << " '" << ch << "'";
    }
    for (char ch : c.refused) {
      EXPECT_FALSE(InCharClass(c.char_class, static_cast<uint8_t>(ch)))
          << c.char_class << " '" << ch << "'";
    }
  }
}

// Zero is refused at every length tried, and all nines is the highest value accepted. The result
// packs two decimal digits into a byte, high byte first: 1234 becomes 0x12, 0x34, and a one- or
// two-digit entry leaves the first byte 0.
TEST(EnterNumber, ChecksTheRangeAndReturnsBcd) {
  struct Case {
    int digits;
    std::string typed;
    BcdNumber expected;
    bool rejected_first;
  };
  const Case cases[] = {
      {2, "0\r07\r", {0x00, 0x07}, true},      {1, "9\r", {0x00, 0x09}, false},
      {1, "0\r1\r", {0x00, 0x01}, true},       {2, "99\r", {0x00, 0x99}, false},
      {4, "0000\r1234\r", {0x12, 0x34}, true}, {4, "9999\r", {0x99, 0x99}, false},
  };
  for (const Case& c : cases) {
    TestHost t;
    t.terminal.Type(c.typed);
    BcdNumber got;
    ASSERT_TRUE(t.RunScript([&] { got = EnterNumber(t.console, c.digits, 10, 5); })) << c.typed;
    EXPECT_EQ(got, c.expected) << c.typed;
    // The value is compared with the last entry typed, which starts after the Enter before the
    // final one. In "0\r07\r" the search from index 3 finds index 1, so "07" is read as 7; "9\r"
    // has no earlier Enter and is read from its start.
    EXPECT_EQ(BcdValue(got),
              std::stoi(c.typed.substr(c.typed.rfind('\r', c.typed.size() - 2) == std::string::npos
                                           ? 0
                                           : c.typed.rfind('\r', c.typed.size() - 2) + 1)));
    EXPECT_EQ(t.Row(25), std::string(80, ' ')) << "a valid entry clears the message";
    EXPECT_EQ(t.Screen().Foreground(), 15);
    if (c.rejected_first) {
      // The screen when the second entry began showed the error.
      bool seen = false;
      // The valid entry has blanked row 25 by now, so the error has to be looked for in the
      // screens recorded on the way.
      for (const auto& snap : t.terminal.Snapshots()) {
        if (snap.RowText(25).find("Invalid Entry.") != std::string::npos) seen = true;
      }
      EXPECT_TRUE(seen) << c.typed;
    }
  }
}

TEST(YesNoAndBox, DrawTheirTexts) {
  TestHost t;
  ShowYesNo(t.console, true, 1, 2);
  ShowYesNo(t.console, false, 10, 2);
  // ShowNoYes prints the opposite word for the same flag. Both words fill five cells, so either
  // one fully covers the other.
  ShowNoYes(t.console, true, 20, 2);
  ShowNoYes(t.console, false, 30, 2);
  EXPECT_EQ(t.Text(1, 2, 5), " YES ");
  EXPECT_EQ(t.Text(10, 2, 5), " NO  ");
  EXPECT_EQ(t.Text(20, 2, 5), " NO  ");
  EXPECT_EQ(t.Text(30, 2, 5), " YES ");

  // The last four numbers are the left, top, right and bottom cells, all inside the box, so it is
  // 4 wide and 3 high. The bytes are the double-line characters of the PC character set.
  DrawBox(t.console, 13, 4, 16, 6);
  EXPECT_EQ(t.Text(13, 4, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(t.Text(13, 5, 4), "\xBA  \xBA");
  EXPECT_EQ(t.Text(13, 6, 4), "\xC8\xCD\xCD\xBC");
}

TEST(Keyboard, FlushAndAbortKey) {
  TestHost t;
  t.terminal.TypeAhead("ab").TypeAhead("c").Type("d");
  ASSERT_TRUE(t.RunScript([&] { FlushKeyboard(t.console); }));
  EXPECT_EQ(t.terminal.KeysTaken(), 3u);  // d is typed later, after the flush

  TestHost a;
  a.terminal.TypeAhead("x");
  bool abort = false;
  // A call takes at most one key and does not wait, which is why it can run here without
  // RunScript.
  CheckAbortKey(a.console, abort);
  EXPECT_FALSE(abort);
  CheckAbortKey(a.console, abort);  // nothing waiting: returns at once
  EXPECT_FALSE(abort);
  a.terminal.TypeAhead("a");
  CheckAbortKey(a.console, abort);
  EXPECT_TRUE(abort);
}

TEST(FlushKeyboard, RemovesAtMostFifteenKeys) {
  // Twenty keys waiting, one of them extended (two bytes, one key): five stay.
  TestHost t;
  t.terminal.TypeAhead("abcdefghij");
  t.terminal.PushAhead(X(Up));
  t.terminal.TypeAhead("klmnopqrs");
  ASSERT_TRUE(t.RunScript([&] { FlushKeyboard(t.console); }));
  EXPECT_EQ(t.terminal.KeysTaken(), 15u);
  // The fifteen taken are a to j, the arrow as one key, and k to n, so o is next.
  EXPECT_EQ(t.console.ReadKey(), 'o');
}

TEST(CheckAbortKey, OnlyTheCharacterAAborts) {
  struct Case {
    host::Key key;
    bool abort;
  };
  // F7 arrives as 0 and 65, the code of A: it must not count as A.
  for (Case c : {Case{C('A'), true}, Case{C('a'), true}, Case{X(host::ext::F7), false},
                 Case{C('B'), false}, Case{C('\x1b'), false}}) {
    TestHost t;
    bool abort = false;
    t.terminal.PushAhead(c.key);
    ASSERT_TRUE(t.RunScript([&] { CheckAbortKey(t.console, abort); }));
    EXPECT_EQ(abort, c.abort) << int(c.key.ch) << "/" << int(c.key.code);
    EXPECT_FALSE(t.console.KeyPressed()) << "the whole key is taken";
  }
}

TEST(PrinterReady, OnlyForStatusNinetyHex) {
  host::MemoryPrinter printer;
  // The whole status byte must equal 0x90. In 0xD0 both bits of 0x90 are set as well, but the
  // extra one makes the printer not ready.
  for (auto [status, ready] :
       {std::pair{0x90, true}, {0xD0, false}, {0x10, false}, {0x00, false}}) {
    printer.status = static_cast<uint8_t>(status);
    EXPECT_EQ(PrinterReady(printer), ready) << status;
  }
}

}  // namespace
