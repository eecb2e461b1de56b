/*
 * Drives the radio programmer's screens with scripted keys and compares the text they show with
 * the expected rows, columns and colours. A test queues keys on the terminal and runs the program
 * until it ends or asks for a key the script no longer has. The terminal keeps one snapshot for
 * each key served, so snapshot n is the screen just before key n acts, and the current screen
 * shows what the last key did. The indexes therefore hang on the keys typed before: one for the
 * title, one for the input selection and three in kConfirmConfiguration put the fresh system menu
 * in snapshot 5.
 */
#include "radio/shell/radio_programmer.hpp"

#include <gtest/gtest.h>

#include "common/files/screen_primitives.hpp"
#include "tests/radio/shell/shell_keys.hpp"
#include "tests/support/test_host.hpp"

namespace {

using host::ext::Down;
using host::ext::Up;

// Menu line n is entry n - 1, and the order matters because tests name lines by number: 3 is
// siren, 16 option modes, 18 input selection and 19 exit. The blanks at both ends of a text are
// compared too, since the full string length is read from the screen.
const std::string kMenuTexts[] = {
    " RADIO PROGRAMMING ",
    " MPL PROGRAMMING ",
    " SIREN PROGRAMMING (Q110) ",
    " PUBLIC ADDRESS  PROGRAMMING (Q110 or Q120) ",
    " BASIC VOXSHROUD PROGRAMMING (Q130) ",
    " F. F. VOXSHROUD PROGRAMMING (Q140, Q151, Q152, Q153 or Q154) ",
    " ADVANCED VOXSHROUD PROGRAMMING (Q161 or Q162) ",
    " VKD-600 PROGRAMMING (Q171, Q172 or Q173) ",
    " PTT ID / EMERGENCY and MOBILE VOICE STORAGE PROGRAMMING (Q180, Q192) ",
    " DTMF UNIT CALL / TELEPHONE INTERCONNECT PROGRAMMING (Q200) ",
    " SINGLE TONE FREQUENCY PROGRAMMING (Q210) ",
    " VKD1200 PROGRAMMING (Q221, Q222, Q223, or Q224) ",
    " VKD1200 SMART STATUS PROGRAMMING (Q231, Q232) ",
    " VRS PROGRAMMING ",
    " USER MODE PROGRAMMING ",
    " OPTION MODE PROGRAMMING ",
    " OUTPUT SELECTION ",
    " INPUT SELECTION ",
    " EXIT PROGRAM ",
};

// Runs the whole program on the scripted keys; returns the exit code, or -1
// when the script ran out first.
int RunProgram(TestHost& t) {
  // Stays -1 when the run is cut off while waiting for a key, so a test that expects 0 also proves
  // that the program ended by itself.
  int code = -1;
  t.RunScript([&] { code = RunRadioProgrammer(t.host); });
  return code;
}

// The screen as it stood when the program asked for key k.
const host::TextScreen& AtKey(const TestHost& t, size_t k) {
  // Keys count from 0, so k = 0 gives the title screen. The screen after the last key is not in
  // this list; tests take it from t.Screen().
  return t.terminal.Snapshots().at(k);
}

// The highlighted SYSTEM MENU line on a screen (0 when none).
int Highlighted(const host::TextScreen& s) {
  // Line n sits on row n + 3, so the 19 lines fill rows 4 to 22, and column 9 is where their texts
  // begin. Background 7 marks the highlight. Were several lines lit, the lowest one on the screen
  // would be returned.
  int found = 0;
  for (int line = 1; line <= 19; ++line) {
    if (s.At(9, line + 3).Background() == 7) found = line;
  }
  return found;
}

TEST(TitleScreen, ShowsItsRowsInWhiteAndWaitsForAKey) {
  TestHost t;
  t.terminal.Type("x");
  RunProgram(t);
  const host::TextScreen& s = AtKey(t, 0);
  EXPECT_EQ(s.RowText(9).substr(0, 46), "                                 KORVANTA INC.");
  EXPECT_EQ(s.RowText(17).substr(0, 52), "                           O R L I N D   K   4 4 0 0");
  EXPECT_EQ(s.RowText(19).substr(0, 56),
            "                       R A D I O     P R O G R A M M E R");
  EXPECT_EQ(s.RowText(21).substr(0, 62),
            "                 Version    6.00.00                  15-Nov-89");
  EXPECT_EQ(s.RowText(23).substr(0, 52), "                           Press Any Key To Continue");
  // These are the rows directly above and below each text row, plus the first and last of the
  // screen, so a text drawn one row off is caught here as well.
  for (int row : {1, 8, 10, 16, 18, 20, 22, 24, 25}) {
    EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
  }
  // Column 34 is the first letter of row 9, after its 33 blanks.
  EXPECT_EQ(s.At(34, 9).Foreground(), 15);
  EXPECT_FALSE(s.CursorVisible());
}

TEST(InputSelection, ShowsItsTextsAtTheirPositions) {
  TestHost t;
  t.terminal.Type("x");  // leaves the title
  RunProgram(t);
  ASSERT_GE(t.terminal.Snapshots().size(), 1u);
  const host::TextScreen& s = t.Screen();
  EXPECT_EQ(s.TextAt(20, 2, 37), "       CONVENTIONAL  ORLIND K 4400   ");
  EXPECT_EQ(s.TextAt(20, 3, 39), "         RADIO EEPROM PROGRAMMER       ");
  EXPECT_EQ(s.TextAt(20, 7, 25), "             Version 6.00");
  const std::string lines[] = {
      "                Press  2  to create a 2K radio EEPROM",
      "                             with less than 33 modes",
      "                       8  to create an 8K radio EEPROM",
      "                             with 33 to 64 modes (Q250)",
      "                       R  to Read a radio EEProm  ",
      "                       L  to Load a file from disk",
      "                       D  to change the data file default Drive (C:)",
      "                       E  to rEname a data file",
      "                       Y  to delete a data file",
      "                       W  to print a Work sheet",
      "                       I  to Install program",
      "                       T  to Turn radio directory listing (Off)",
      "                       X  to eXit from the program",
  };
  // Thirteen texts fill rows 9 to 21, each compared from column 1.
  for (int i = 0; i < 13; ++i) {
    const std::string& line = lines[i];
    // The frame's left edge at column 13 overwrites that column of the text.
    std::string expected = line;
    // Index 12 of the string is column 13, because screen columns count from 1 and string indexes
    // from 0. 0xBA is the double vertical bar of code page 437.
    expected[12] = static_cast<char>(0xBA);
    EXPECT_EQ(s.TextAt(1, 9 + i, static_cast<int>(line.size())), expected) << line;
  }
  // The double-line corners of code page 437: the frame spans columns 13 to 70 and rows 1 to 22.
  EXPECT_EQ(s.TextAt(13, 1, 1), "\xC9");
  EXPECT_EQ(s.TextAt(70, 1, 1), "\xBB");
  EXPECT_EQ(s.TextAt(13, 22, 1), "\xC8");
  EXPECT_EQ(s.TextAt(70, 22, 1), "\xBC");
  EXPECT_EQ(s.TextAt(70, 21, 1), "\xBA");
  EXPECT_EQ(s.At(30, 9).Foreground(), 15);
  EXPECT_EQ(s.At(30, 9).Background(), 0);
}

TEST(InputSelection, TTogglesTheListingTextAndOtherKeysBeep) {
  TestHost t;
  t.terminal.Type("x").Type("t").Type("q").Press(Up).Type("T");
  RunProgram(t);
  const auto& snaps = t.terminal.Snapshots();
  // Five keys and five snapshots: each scripted key was asked for. Snapshot 1 is the screen before
  // t acts and snapshot 2 the screen after it. The capital T at the end has no later snapshot, so
  // its effect is read from the current screen.
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[1].TextAt(24, 20, 40), "T  to Turn radio directory listing (Off)");
  EXPECT_EQ(snaps[2].TextAt(24, 20, 40), "T  to Turn radio directory listing (On) ");
  EXPECT_EQ(t.Screen().TextAt(24, 20, 40), "T  to Turn radio directory listing (Off)");
  EXPECT_EQ(t.terminal.BeepCount(), 2u);  // q and the Up arrow
}

TEST(InputSelection, XAskedAndAnsweredNoRedrawsAndYesEnds) {
  TestHost t;
  t.terminal.Type("x").Type("X").Type("n").Type("x").Type("y");
  EXPECT_EQ(RunProgram(t), 0);
  const auto& snaps = t.terminal.Snapshots();
  // Snapshot 2 is the question waiting for n, 3 the redrawn input selection waiting for the second
  // x, and 4 the question again, waiting for y.
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[2].TextAt(12, 10, 56),
            "Are you sure you would like to exit the program ?  (Y/N)");
  EXPECT_EQ(snaps[2].At(12, 10).Foreground(), 15);
  EXPECT_EQ(snaps[3].TextAt(20, 3, 39), "         RADIO EEPROM PROGRAMMER       ");
  // At exit: cleared in normal video with the cursor shown again.
  EXPECT_EQ(t.Row(10), std::string(80, ' '));
  EXPECT_EQ(t.Screen().At(1, 1).Foreground(), 7);
  EXPECT_TRUE(t.Screen().CursorVisible());
}

// One key of the input selection and the code plug it must create. The size word holds the last
// address, not the byte count: 0x07FF for 2048 bytes, 0x1FFF for 8192.
struct CreateCase {
  char key;
  uint16_t size_word;
  int modes;
};

TEST(InputSelection, CreateMakesABlankCodePlugAndShowsTheMenu) {
  for (CreateCase c : {CreateCase{'2', 0x07FF, 32}, CreateCase{'8', 0x1FFF, 64}}) {
    TestHost t;
    RadioProgram program(t.host);
    t.terminal.Type(std::string(1, c.key));
    // InputSelection is called directly, so no key is spent on the title. The run succeeds only if
    // the function returns after this single key instead of asking for another.
    ASSERT_TRUE(t.RunScript([&] { InputSelection(program); }));
    EXPECT_TRUE(program.KeepRunning);
    EXPECT_EQ(program.plug.Word(CodePlugMap::SizeWord), c.size_word);
    EXPECT_EQ(program.plug.Byte(CodePlugMap::UserModeCount), c.modes);
    EXPECT_EQ(program.plug.LastAddress, c.size_word);
    EXPECT_EQ(program.plug.MaxModes, c.modes);
    // Create never runs the checksum test: the checksum word is still 0.
    EXPECT_EQ(program.plug.Word(CodePlugMap::ChecksumWord), 0);
  }
}

TEST(SystemMenu, DrawsTitleAndAllNineteenLines) {
  TestHost t;
  t.terminal.Type("x8").Type(kConfirmConfiguration);
  RunProgram(t);
  const host::TextScreen& s = t.Screen();
  EXPECT_EQ(s.TextAt(1, 1, 11), "SYSTEM MENU");
  EXPECT_EQ(s.TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(s.TextAt(30, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(s.At(1, 1).Foreground(), 15);
  EXPECT_EQ(s.At(65, 1).Foreground(), 15);
  EXPECT_EQ(s.At(30, 1).Foreground(), 7);
  for (int line = 1; line <= 19; ++line) {
    const std::string& text = kMenuTexts[line - 1];
    EXPECT_EQ(s.TextAt(9, line + 3, static_cast<int>(text.size())), text) << line;
  }
  EXPECT_EQ(Highlighted(s), 1);
  // The highlighted first line is black on grey; the line below it shows the normal grey on black.
  EXPECT_EQ(s.At(9, 4).Foreground(), 0);
  EXPECT_EQ(s.At(9, 5).Background(), 0);
  EXPECT_EQ(s.At(9, 5).Foreground(), 7);
}

TEST(SystemMenu, MovesWrapsAndEnterMovesDown) {
  struct Step {
    host::Key key;
    int highlighted_after;
  };
  const Step steps[] = {
      {host::Key::Extended(Up), 19},
      {host::Key::Extended(Down), 1},
      {host::Key::Char('8'), 19},
      {host::Key::Char('2'), 1},
      {host::Key::Char('\r'), 2},
      {host::Key::Char('\r'), 3},
      {host::Key::Extended(host::ext::Left), 3},
      {host::Key::Extended(host::ext::Right), 3},
      {host::Key::Char('4'), 3},
  };
  TestHost t;
  t.terminal.Type("x8").Type(kConfirmConfiguration);
  for (const Step& step : steps) t.terminal.Push(step.key);
  RunProgram(t);
  const auto& snaps = t.terminal.Snapshots();
  // Five keys lead to the menu and nine steps follow, which makes 14 snapshots.
  ASSERT_EQ(snaps.size(), 5 + std::size(steps));
  EXPECT_EQ(Highlighted(snaps[5]), 1);
  for (size_t i = 0; i < std::size(steps); ++i) {
    // The result of step i shows when the next key is asked for, in snapshot 6 + i. The last step
    // has no next key, so its result is the current screen.
    const host::TextScreen& after = i + 1 < std::size(steps) ? snaps[6 + i] : t.Screen();
    EXPECT_EQ(Highlighted(after), steps[i].highlighted_after) << "step " << i;
  }
  EXPECT_EQ(t.terminal.BeepCount(), 0u);
}

TEST(SystemMenu, OptionLinesNeedTheirOption) {
  TestHost t;
  // Line 3 (siren) is not selected on a blank code plug; line 16 needs
  // option modes.
  t.terminal.Type("x8").Type(kConfirmConfiguration).Type("\r\rN");
  for (int i = 0; i < 6; ++i) t.terminal.Press(Up);
  t.terminal.Type("N");
  RunProgram(t);
  const auto& snaps = t.terminal.Snapshots();
  EXPECT_EQ(snaps[8].TextAt(23, 25, 35), "Option not selected on System Menu.");
  EXPECT_TRUE(snaps[8].At(23, 25).Blink());
  EXPECT_EQ(Highlighted(snaps[8]), 3);
  EXPECT_EQ(t.Text(28, 25, 25), "Zero data modes selected.");
  EXPECT_EQ(Highlighted(t.Screen()), 16);
}

TEST(SystemMenu, ExitLineAskedAndAnswered) {
  TestHost t;
  t.terminal.Type("x8")
      .Type(kConfirmConfiguration)
      .Press(Up)
      .Type("N")
      .Type("n")
      .Type("N")
      .Type("Y");
  EXPECT_EQ(RunProgram(t), 0);
  const auto& snaps = t.terminal.Snapshots();
  ASSERT_EQ(snaps.size(), 10u);
  EXPECT_EQ(snaps[7].TextAt(12, 10, 55), "Are you sure you would like to exit the program?  (Y/N)");
  EXPECT_EQ(snaps[7].At(12, 10).Foreground(), 15);
  // The question replaces the menu, so no line is lit.
  EXPECT_EQ(Highlighted(snaps[7]), 0);
  EXPECT_EQ(snaps[8].TextAt(1, 1, 11), "SYSTEM MENU") << "No redraws the menu";
  EXPECT_EQ(Highlighted(snaps[8]), 19);
  EXPECT_EQ(snaps[9].TextAt(12, 10, 55), "Are you sure you would like to exit the program?  (Y/N)");
  EXPECT_TRUE(t.Screen().CursorVisible());
}

TEST(SystemMenu, InputSelectionLineAskedAndAnswered) {
  TestHost t;
  t.terminal.Type("x8").Type(kConfirmConfiguration).Press(Up).Press(Up).Type("N").Type("n");
  t.terminal.Type("N").Type("y");
  RunProgram(t);
  const auto& snaps = t.terminal.Snapshots();
  ASSERT_EQ(snaps.size(), 11u);
  EXPECT_EQ(snaps[8].TextAt(1, 10, 66),
            "         Are you sure you would like input a new data file?  (Y/N)");
  EXPECT_EQ(Highlighted(snaps[9]), 18) << "No redraws the menu on line 18";
  EXPECT_EQ(snaps[10].TextAt(1, 10, 66),
            "         Are you sure you would like input a new data file?  (Y/N)");
  // Yes: back on the input selection screen.
  EXPECT_EQ(t.Screen().TextAt(20, 3, 39), "         RADIO EEPROM PROGRAMMER       ");
}

TEST(SystemMenu, HelpScreenWaitsForNAndRedrawsTheMenu) {
  TestHost t;
  // No help file here: Enter at the diskette prompt gives up on it.
  t.terminal.Type("x8")
      .Type(kConfirmConfiguration)
      .Type("\r")
      .Type("h")
      .Type("\r")
      .Type("x")
      .Type("n");
  RunProgram(t);
  const auto& snaps = t.terminal.Snapshots();
  ASSERT_EQ(snaps.size(), 10u);
  const host::TextScreen& help = snaps[8];
  EXPECT_EQ(help.TextAt(24, 1, 34), "Press  N  to return to SYSTEM MENU");
  EXPECT_EQ(help.TextAt(5, 22, 1), "\x18");
  EXPECT_EQ(help.TextAt(6, 22, 39), " - Move cursor up one line             ");
  EXPECT_EQ(help.TextAt(45, 22, 1), "\x19");
  EXPECT_EQ(help.TextAt(46, 22, 28), " - Move cursor down one line");
  EXPECT_EQ(help.TextAt(30, 24, 21), "N - Go to next screen");
  EXPECT_EQ(t.terminal.BeepCount(), 1u);  // x is not N
  EXPECT_EQ(Highlighted(t.Screen()), 2);
}

}  // namespace
