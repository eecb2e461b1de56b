// Display name programming through the in-memory terminal: the count
// screen with its warnings and the VKD exclusion, the category selection,
// the scrolling name list with name and ID entry, help, and what leaving
// packs into the image.

#include "controlhead/editors/display_name_editor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/display_names.hpp"
#include "tests/controlhead/editors/head_editor_rig.hpp"
#include "tests/controlhead/head_image_fixture.hpp"
#include "tests/support/test_host.hpp"

namespace {

using host::ext::Left;
using host::ext::Right;

// One byte for each bar, not UTF-8, so a string built with it has as many characters as the screen
// has columns.
constexpr char kBar = '\xB3';

// One scripted run of the editor over one head image. Members are built in declaration order, so
// t, image and status_message have to stay above context, which is built from them. The editor
// works on this same image, so a test reads the outcome here after Run.
struct Names {
  explicit Names(HeadSize size) : image(BlankHead(size)) {}
  TestHost t;
  ControlHeadImage image;
  bool status_message = false;
  HeadEditorContext context{t.host, image, status_message};

  // True when the function ended (EXIT on the category selection).
  bool Run() {
    // A script may also stop on a screen in the middle of the editor. Tests that do so ignore the
    // result and look at t.Screen(), the screen after the last key.
    return t.RunScript([&] { RunDisplayNames(context); });
  }
  // Snapshot k is the screen as it stood before key k was read, counting from 0, so it shows the
  // effect of the k keys before it. Each typed character, Enter included, and each Press is one
  // key.
  const host::TextScreen& AtKey(size_t k) const { return t.terminal.Snapshots().at(k); }
  // The names as the image holds them after leaving.
  DisplayNames Stored() const { return ReadDisplayNames(image); }
  // n names of the category stored in the image as "NAME01", "NAME02", ...
  void Store(int category, int n) {
    // Starting from what the image already holds lets calls for different categories add up. The
    // caller picks counts that fit together: on 2K, 63 VKD-600 names and 7 mode names take 945 +
    // 77 of 1032 bytes.
    DisplayNames names = ReadDisplayNames(image);
    names.counts[static_cast<size_t>(category)] = n;
    for (int k = 0; k < n; ++k) {
      // Two digits keep the names equally long: k = 8 gives "NAME09", k = 9 gives "NAME10".
      std::string text = "NAME" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1);
      // A VKD-600 entry carries its four-character ID in front of the name within the same string.
      if (category == Vkd600Names) text = "1234" + text;
      // Entries lie back to back at a fixed size, so blanks fill them up: "NAME01" to 11
      // characters, "1234NAME01" to 15.
      text.resize(static_cast<size_t>(NameEntrySize(category)), ' ');
      names.lists[static_cast<size_t>(category)][static_cast<size_t>(k)] = text;
    }
    PackNames(image, names);
  }
};

// True when the row holds exactly text, blanks after it.
bool RowIs(const host::TextScreen& s, int row, const std::string& text) {
  // The text may have at most 80 characters, or the unsigned subtraction wraps. Comparing the full
  // row also catches remains of a screen drawn earlier.
  return s.RowText(row) == text + std::string(80 - text.size(), ' ');
}

// Row 25 is the message row; an empty result means that no message stands there.
std::string Message(const host::TextScreen& s) {
  return Trim(s.RowText(25));
}

// The entry line of a name list at column 4.
std::string EntryLine(int number, const std::string& text) {
  // The number is right-aligned in three columns, so 7 becomes "  7". With an 11-character name
  // the line is 19 wide: from column 4 the bars fall on columns 9 and 21 and the name on 10 to 20.
  std::string digits = std::to_string(number);
  digits.insert(0, 3 - digits.size(), ' ');
  return " " + digits + " " + kBar + text + kBar + " ";
}
// What the list shows on window rows without an entry; 19 columns like EntryLine, so both compare
// with the same TextAt.
const std::string kEmptyLine = std::string("     ") + kBar + std::string(11, ' ') + kBar + " ";

// Two Rights take the mode count from 0 to 2, "2" moves down one line, and Left acts on the MPL
// line. The eleven lines stand on rows 6 to 16, so line n is on row n + 5.
TEST(NameCountScreenTest, ShowsElevenLinesAndStepsTheCurrentOne) {
  Names n(HeadSize::EightK);
  n.t.terminal.Press(Right).Press(Right).Type("2").Press(Left);
  n.Run();
  const host::TextScreen& first = n.AtKey(0);
  EXPECT_EQ(first.TextAt(1, 1, 24), "DISPLAY NAME PROGRAMMING");
  EXPECT_EQ(first.TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(first.TextAt(35, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(first.TextAt(17, 6, 42), " NUMBER OF MODE NAMES.....................");
  EXPECT_EQ(first.TextAt(17, 15, 42), " NUMBER OF SINGLE TONE FREQUENCY NAMES....");
  EXPECT_EQ(first.TextAt(17, 16, 42), " NUMBER OF ADV VOXSHROUD CODE/KEY NAMES...");
  EXPECT_EQ(first.TextAt(60, 6, 4), " 0  ");
  // The highlight covers both the label from column 17 and the value from column 60, and row 7
  // shows that it stays on one line.
  EXPECT_TRUE(Reversed(first, 17, 6));
  EXPECT_TRUE(Reversed(first, 61, 6));
  EXPECT_FALSE(Reversed(first, 17, 7));
  const host::TextScreen& now = n.t.Screen();
  EXPECT_EQ(now.TextAt(60, 6, 4), " 2  ");
  EXPECT_FALSE(Reversed(now, 61, 6));
  // Left at 0 on the MPL line: what fits, at most 16.
  EXPECT_EQ(now.TextAt(60, 7, 4), " 16 ");
  EXPECT_TRUE(Reversed(now, 61, 7));
}

TEST(NameCountScreenTest, TheWarningStandsBeforeEachKeyAndTheExclusionBeeps) {
  Names n(HeadSize::EightK);
  // 63 VKD-600 names and 64 mode names leave 1983 bytes: no warning.
  n.Store(Vkd600Names, 63);
  n.Store(ModeNames, 64);
  n.t.terminal.Type("222222").Press(Right).Type("2");
  n.Run();
  EXPECT_EQ(Message(n.AtKey(0)), "");
  // VKD-1200 (line 7) while VKD-600 names: back to 0 with its text.
  const host::TextScreen& refused = n.AtKey(7);
  EXPECT_EQ(Message(refused), "VKD1200 is incompatible with VKD600.");
  // Tones are counted over the entire script, so this also proves that the six cursor moves were
  // silent.
  EXPECT_EQ(n.t.terminal.Tones().size(), 1u);
  EXPECT_EQ(refused.TextAt(60, 12, 4), " 0  ");

  Names full(HeadSize::TwoK);
  full.Store(Vkd600Names, 63);
  full.Store(ModeNames, 7);  // 945 + 77: 10 bytes left
  // Adding an eighth mode name takes 11 bytes and only 10 are free, so the count goes from 7 to 0
  // and releases 77 bytes.
  full.t.terminal.Press(Right).Type("2");
  full.Run();
  EXPECT_EQ(Message(full.AtKey(0)), "Name memory space is full.");
  EXPECT_TRUE(full.AtKey(0).At(40, 25).Blink());
  // Right with 10 free wraps the count to 0: 87 bytes free now.
  EXPECT_EQ(full.AtKey(1).TextAt(60, 6, 4), " 0  ");
  EXPECT_EQ(Message(full.AtKey(1)), "Warning : Name memory space is almost full.");
}

// N closes help and shows the counts again. On the count screen itself the same key goes on to the
// category selection, so a help screen that passed N through would end up one screen too far.
TEST(NameCountScreenTest, HelpShowsItsLegend) {
  Names n(HeadSize::TwoK);
  n.t.terminal.Type("H").Type("N");
  n.Run();
  const host::TextScreen& help = n.AtKey(1);
  EXPECT_TRUE(RowIs(help, 1, "                 Press  N  to return to Display Name Programming"));
  EXPECT_TRUE(RowIs(help, 20,
                    "      \x1A - Increment selected value               \x1B - Decrement "
                    "selected value"));
  EXPECT_TRUE(RowIs(help, 22,
                    "      \x18 - Move cursor up                         \x19 - move cursor down"));
  EXPECT_TRUE(RowIs(help, 24, "                              N - Go to next screen"));
  EXPECT_EQ(n.t.Screen().TextAt(17, 6, 21), " NUMBER OF MODE NAMES");
}

// Item n stands on row n + 5: EXIT is item 1 on row 6 and the last, item 13, is on row 18. N on a
// category without names stays on the selection and explains itself on row 25.
TEST(NameCategoryScreenTest, StartsOnExitAndNamesTheEmptyCategories) {
  Names n(HeadSize::TwoK);
  n.Store(ModeNames, 3);
  // Past the counts with N; on the selection the Down from EXIT and Up
  // again wrap around 13 items; MPL names (item 3) has none.
  n.t.terminal.Type("N").Type("8").Type("2").Type("22").Type("N").Type("2").Type("N");
  // Four Downs from item 4 reach item 8, the VKD-1200 names.
  n.t.terminal.Type("2222").Type("N");
  n.Run();
  const host::TextScreen& first = n.AtKey(1);
  EXPECT_EQ(first.TextAt(1, 1, 24), "DISPLAY NAME PROGRAMMING");
  EXPECT_EQ(first.TextAt(25, 6, 30), " EXIT  DISPLAY NAME SELECTION ");
  EXPECT_EQ(first.TextAt(25, 7, 30), "          MODE NAMES          ");
  EXPECT_EQ(first.TextAt(25, 17, 30), "    F/R CONTROL REMOTE NAME   ");
  EXPECT_EQ(first.TextAt(25, 18, 30), " ADV VOXSHROUD CODE/KEY NAMES ");
  EXPECT_TRUE(Reversed(first, 25, 6));
  // Up from EXIT wrapped to item 13; the Down that follows wraps back to row 6, from where two
  // more Downs reach row 8.
  EXPECT_TRUE(Reversed(n.AtKey(2), 25, 18));
  EXPECT_TRUE(Reversed(n.AtKey(5), 25, 8));
  EXPECT_EQ(Message(n.AtKey(6)), "Zero operator select MPL names.");
  // Moving the cursor takes the message away, so the next one cannot be mistaken for it.
  EXPECT_EQ(Message(n.AtKey(7)), "");
  EXPECT_EQ(Message(n.AtKey(8)), "Zero code/key names.");
  EXPECT_EQ(Message(n.t.Screen()), "Zero VKD-1200 unit names.");
  // An empty category is reported without a beep, unlike the VKD exclusion on the count screen.
  EXPECT_TRUE(n.t.terminal.Tones().empty());
}

// This help has no increment or decrement legend on row 20, as the selection has no values to
// change.
TEST(NameCategoryScreenTest, HelpShowsItsReturnLineTheMoveLegendAndTheNextScreenKey) {
  Names n(HeadSize::TwoK);
  n.t.terminal.Type("N").Type("H").Type("N");
  n.Run();
  const host::TextScreen& help = n.AtKey(2);
  EXPECT_TRUE(RowIs(help, 1, "                Press  N  to return to Display Name Programming"));
  EXPECT_TRUE(Trim(help.RowText(20)).empty());
  EXPECT_TRUE(RowIs(help, 22,
                    "      \x18 - Move cursor up                         \x19 - move cursor down"));
  // Here the text begins at column 1, while the count and name list helps indent the same words by
  // 30 blanks.
  EXPECT_TRUE(RowIs(help, 24, "N - Go to next screen"));
  EXPECT_TRUE(Reversed(n.t.Screen(), 25, 6));
}

// N leaves the counts, Down goes from EXIT to the mode names, and the second N is refused because
// their count is 0.
TEST(NameCategoryScreenTest, ABlankImageHasNoModeNames) {
  Names n(HeadSize::TwoK);
  n.t.terminal.Type("N2N");
  n.Run();
  EXPECT_EQ(Message(n.t.Screen()), "Zero mode names.");
}

// The count screen has no line for the remote name, so opening its list is what raises the count
// from 0 to 1. Nothing is typed, and the blank entry is still stored on leaving.
TEST(NameCategoryScreenTest, TheRemoteNameOpensWithOneBlankEntryAndIsStored) {
  Names n(HeadSize::EightK);
  // Item 12, its list, N back, EXIT.
  n.t.terminal.Type("N").Type("88").Type("N").Type("N").Type("22N");
  EXPECT_TRUE(n.Run());
  EXPECT_EQ(n.AtKey(4).TextAt(1, 1, 21), "F/R REMOTE NAME ENTRY");
  const DisplayNames stored = n.Stored();
  EXPECT_EQ(stored.counts[RemoteName], 1);
  EXPECT_EQ(stored.lists[RemoteName][0], std::string(11, ' '));
  NameCategoryRecord record;
  ASSERT_TRUE(ReadNameCategoryRecord(n.image, 1, record));
  // The pointer lies one entry before the first name and has 0x8000 added. This name is alone and
  // starts the 8K name memory at 1588, so 1588 - 11 = 1577 gives 0x8629.
  EXPECT_EQ(record, (NameCategoryRecord{0x05, 0x02, 0x0B, 0x01, 0x01, 0x86, 0x29}));
  // After the list the selection is drawn again on the same item.
  EXPECT_TRUE(Reversed(n.AtKey(5), 25, 17));
}

TEST(NameCategoryScreenTest, TheRemoteNameDoesNotOpenWhenItsBytesDoNotFit) {
  Names n(HeadSize::TwoK);
  n.Store(Vkd600Names, 63);
  n.Store(ModeNames, 7);  // 10 bytes left
  const ControlHeadImage before = n.image;
  // One N fewer than in the test above: no list opens, so there is none to leave before the two
  // Downs to EXIT.
  n.t.terminal.Type("N").Type("88").Type("N").Type("22N");
  EXPECT_TRUE(n.Run());
  EXPECT_EQ(Message(n.AtKey(4)), "Name memory space is full.");
  EXPECT_EQ(n.AtKey(4).TextAt(1, 1, 24), "DISPLAY NAME PROGRAMMING");
  EXPECT_EQ(n.Stored().counts[RemoteName], 0);
  // The 2K name memory ends at 732 + 1032 = 1764, and 284 bytes follow up to 2048. The whole-image
  // comparison below adds that packing unchanged names gives back the same bytes.
  EXPECT_EQ(ImageBytes(n.image, 1764, 284), ImageBytes(before, 1764, 284));
  EXPECT_EQ(n.image.bytes, before.bytes);
}

// The window has rows 4 to 24, and with entry c current, entry e stands on row 14 + e - c. Up and
// Down stop at the ends of the list, unlike in the category selection, which wraps.
TEST(NameListScreenTest, TheCurrentEntryStaysOnRow14AndTheWindowScrolls) {
  Names n(HeadSize::EightK);
  n.Store(ModeNames, 15);
  n.t.terminal.Type("N").Type("2N");
  for (int i = 0; i < 12; ++i) n.t.terminal.Type("2");
  n.t.terminal.Type("22").Type("\r");                   // past the last entry: stays on 15
  for (int i = 0; i < 16; ++i) n.t.terminal.Type("8");  // back past the first
  n.Run();
  const host::TextScreen& opened = n.AtKey(3);
  EXPECT_EQ(opened.TextAt(1, 1, 15), "MODE NAME ENTRY");
  EXPECT_EQ(opened.TextAt(1, 3, 21), std::string("Name #  ") + kBar + " Mode Name " + kBar);
  EXPECT_EQ(opened.TextAt(4, 14, 19), EntryLine(1, "NAME01     "));
  EXPECT_TRUE(Reversed(opened, 4, 14));
  EXPECT_TRUE(Reversed(opened, 20, 14));
  EXPECT_EQ(opened.TextAt(4, 24, 19), EntryLine(11, "NAME11     "));
  EXPECT_FALSE(Reversed(opened, 4, 15));
  for (int row = 4; row <= 13; ++row) EXPECT_EQ(opened.TextAt(4, row, 19), kEmptyLine) << row;

  // Twelve Downs from entry 1 make entry 13 current, so row 4 shows 13 - 10 = 3 and row 16 the
  // last entry, 15.
  const host::TextScreen& thirteen = n.AtKey(15);
  EXPECT_EQ(thirteen.TextAt(4, 14, 19), EntryLine(13, "NAME13     "));
  EXPECT_TRUE(Reversed(thirteen, 10, 14));
  EXPECT_EQ(thirteen.TextAt(4, 4, 19), EntryLine(3, "NAME03     "));
  EXPECT_EQ(thirteen.TextAt(4, 13, 19), EntryLine(12, "NAME12     "));
  EXPECT_FALSE(Reversed(thirteen, 10, 13));
  EXPECT_EQ(thirteen.TextAt(4, 16, 19), EntryLine(15, "NAME15     "));
  EXPECT_EQ(thirteen.TextAt(4, 17, 19), kEmptyLine);

  // Taken after the two further Downs and the Enter: 13 + 2 is already the last entry, and Enter
  // does not move beyond it.
  const host::TextScreen& last = n.AtKey(18);
  EXPECT_EQ(last.TextAt(4, 14, 19), EntryLine(15, "NAME15     "));
  EXPECT_EQ(last.TextAt(4, 4, 19), EntryLine(5, "NAME05     "));
  const host::TextScreen& back = n.t.Screen();
  EXPECT_EQ(back.TextAt(4, 14, 19), EntryLine(1, "NAME01     "));
  EXPECT_EQ(back.TextAt(4, 13, 19), kEmptyLine);
}

TEST(NameListScreenTest, NameBytesThatWouldMoveTheCursorKeepTheWindowInPlace) {
  // Names from a file may hold any byte: line feeds, a carriage return and
  // a backspace show as blanks, and the stored names keep them.
  Names n(HeadSize::EightK);
  n.Store(ModeNames, 2);
  DisplayNames names = ReadDisplayNames(n.image);
  // The explicit length makes this exactly one 11-byte entry.
  const std::string hostile("A\n\n\n\n\n\n\n\n\n\n\n", 11);
  // The literal is split after \x01 because a hex escape takes in all hex digits that follow, and
  // E and F would become part of it.
  const std::string mixed(
      "B\r\bC\nD\x01"
      "EFGH",
      11);
  names.lists[ModeNames][0] = hostile;
  names.lists[ModeNames][1] = mixed;
  PackNames(n.image, names);
  n.t.terminal.Type("N").Type("2N").Type("2").Type("N").Type("8N");
  EXPECT_TRUE(n.Run());
  const host::TextScreen& opened = n.AtKey(3);
  EXPECT_EQ(opened.TextAt(1, 1, 15), "MODE NAME ENTRY");
  EXPECT_EQ(opened.TextAt(4, 14, 19), EntryLine(1, "A          "));
  // Carriage return, backspace and line feed each become one blank, so the columns still line up;
  // \x01 does not move the cursor and is shown as it is.
  EXPECT_EQ(opened.TextAt(4, 15, 19), EntryLine(2,
                                                "B  C D\x01"
                                                "EFGH"));
  // Line feeds sent to the terminal from row 14 would carry the text down towards the message row.
  EXPECT_EQ(Trim(opened.RowText(25)), "");
  EXPECT_EQ(n.AtKey(4).TextAt(4, 13, 19), EntryLine(1, "A          "));
  const DisplayNames stored = n.Stored();
  EXPECT_EQ(stored.lists[ModeNames][0], hostile);
  EXPECT_EQ(stored.lists[ModeNames][1], mixed);
}

TEST(NameListScreenTest, RightOrLeftTypesANameAndAnEmptyEntryKeepsTheOld) {
  Names n(HeadSize::TwoK);
  n.Store(MessageNames, 2);
  // Message names: item 5. Entry 1 gets FOXTROT; entry 2 keeps its name.
  n.t.terminal.Type("N").Type("2222N");
  // Entry 1 is typed in lower case and stored in capitals. On entry 2 Enter comes at once, which
  // leaves the stored name alone.
  n.t.terminal.Press(Right).Type("foxtrot\r").Type("2").Press(Left).Type("\r");
  n.t.terminal.Type("N").Type("8888N");
  EXPECT_TRUE(n.Run());
  const host::TextScreen& asking = n.AtKey(7);
  EXPECT_EQ(asking.TextAt(30, 10, 31), "Enter new message name........ ");
  EXPECT_EQ(asking.At(30, 10).Foreground(), kWhite);
  const host::TextScreen& typed = n.AtKey(16);
  // All 46 columns of prompt and input are blank again once the name is entered.
  EXPECT_EQ(typed.TextAt(30, 10, 46), std::string(46, ' '));
  EXPECT_EQ(typed.TextAt(4, 13, 19), EntryLine(1, "FOXTROT    "));
  const DisplayNames stored = n.Stored();
  EXPECT_EQ(stored.lists[MessageNames][0], "FOXTROT    ");
  EXPECT_EQ(stored.lists[MessageNames][1], "NAME02     ");
}

TEST(NameListScreenTest, AVkd600EntryTakesAnIdLeftPaddedWithZeros) {
  Names n(HeadSize::TwoK);
  n.Store(Vkd600Names, 1);
  n.t.terminal.Type("N").Type("222222N");
  n.t.terminal.Press(Right).Type("UNIT ONE\r").Type("42\r");
  // Enter on an empty name and on an empty ID keeps both, so the second pass does not undo the
  // first.
  n.t.terminal.Press(Left).Type("\r").Type("\r");
  n.t.terminal.Type("N").Type("888888N");
  EXPECT_TRUE(n.Run());
  const host::TextScreen& opened = n.AtKey(8);
  EXPECT_EQ(opened.TextAt(1, 1, 30), "VKD-600 UNIT NAME AND ID ENTRY");
  EXPECT_EQ(opened.TextAt(1, 3, 33),
            std::string("Name #  ") + kBar + " ID " + kBar + "VKD-600 Unit Name " + kBar);
  EXPECT_EQ(opened.TextAt(4, 14, 24),
            std::string("   1 ") + kBar + "1234" + kBar + "NAME01     " + kBar + " ");
  // The Enter that ends the name is key 17, so the ID prompt stands when key 18 is read.
  const host::TextScreen& id = n.AtKey(18);
  EXPECT_EQ(id.TextAt(30, 12, 31), "Enter unit ID number.......... ");
  const DisplayNames stored = n.Stored();
  EXPECT_EQ(stored.lists[Vkd600Names][0], "0042UNIT ONE   ");
}

// Three Downs had made entry 4 current; after help the list is back at entry 1.
TEST(NameListScreenTest, HelpStartsTheListAgainFromItsFirstEntry) {
  Names n(HeadSize::EightK);
  n.Store(StatusNames, 5);
  n.t.terminal.Type("N").Type("22222N").Type("222").Type("H").Type("N");
  n.Run();
  const host::TextScreen& help = n.AtKey(11);
  EXPECT_TRUE(RowIs(help, 1, "                      Press  N  to return to Name Entry"));
  EXPECT_TRUE(RowIs(
      help, 20, "      \x1A - Edit selected value                    \x1B - Edit selected value"));
  EXPECT_TRUE(RowIs(
      help, 22, "      \x18 - Scroll names up                        \x19 - Scroll names down"));
  EXPECT_TRUE(RowIs(help, 24, "                              N - Go to next screen"));
  const host::TextScreen& back = n.t.Screen();
  EXPECT_EQ(back.TextAt(1, 1, 17), "STATUS NAME ENTRY");
  EXPECT_EQ(back.TextAt(4, 14, 19), EntryLine(1, "NAME01     "));
  EXPECT_TRUE(Reversed(back, 4, 14));
}

// Count changes and typed names go through both screens before anything is checked in the image.
// Nine Downs from EXIT reach item 10, the DTMF names, since EXIT shifts the items by one against
// the count lines.
TEST(DisplayNamesTest, CountsTypedNamesAndLoweredCountsAreWhatLeavingStores) {
  Names n(HeadSize::TwoK);
  n.Store(ModeNames, 3);
  // Mode names down to 2, two DTMF names (line 9) of which the first is
  // named, then EXIT.
  n.t.terminal.Press(Left).Type("22222222").Press(Right).Press(Right).Type("N");
  n.t.terminal.Type("222222222N").Press(Right).Type("ALPHA\r").Type("N");
  n.t.terminal.Type("888888888N");
  EXPECT_TRUE(n.Run());
  const DisplayNames stored = n.Stored();
  EXPECT_EQ(stored.counts[ModeNames], 2);
  EXPECT_EQ(stored.lists[ModeNames][1], "NAME02     ");
  EXPECT_EQ(stored.lists[ModeNames][2], std::string(11, ' '));
  EXPECT_EQ(stored.counts[DtmfNames], 2);
  EXPECT_EQ(stored.lists[DtmfNames][0], "ALPHA      ");
  // Counted but never named, the second DTMF entry is stored as blanks.
  EXPECT_EQ(stored.lists[DtmfNames][1], std::string(11, ' '));
  // The third mode name is gone from the memory: DTMF names follow the two.
  EXPECT_EQ(ImageBytes(n.image, n.image.NameMemoryStart + 22, 5),
            (std::vector<uint8_t>{'A', 'L', 'P', 'H', 'A'}));
}

}  // namespace
