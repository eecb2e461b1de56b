// The control head programmer's screens through the in-memory terminal:
// title, input selection, creating an image, the System Menu and its help,
// and the way out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/files/screen_primitives.hpp"
#include "controlhead/shell/control_head_programmer.hpp"
#include "host/dos_files.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

using host::ext::Down;
using host::ext::Up;

const std::string kMenuTexts[] = {
    "KEYPAD BUTTON PROGRAMMING",
    "INDICATOR BUTTON PROGRAMMING",
    "DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING",
    "DISPLAY NAME PROGRAMMING",
    "VEHICLE INTERFACE PORT PROGRAMMING",
    "OUTPUT SELECTION",
    "CLONE FRONT/REAR",
    "INPUT SELECTION",
    "EXIT PROGRAM",
};

int RunProgram(TestHost& t) {
  int code = -1;
  t.RunScript([&] { code = RunControlHeadProgrammer(t.host); });
  return code;
}

const host::TextScreen& AtKey(const TestHost& t, size_t k) {
  return t.terminal.Snapshots().at(k);
}

// True when the text stands at (column, row).
bool TextIs(const host::TextScreen& s, int column, int row, const std::string& text) {
  return s.TextAt(column, row, static_cast<int>(text.size())) == text;
}

bool IsMenu(const host::TextScreen& s) {
  return s.TextAt(1, 1, 11) == "SYSTEM MENU";
}

// The highlighted menu item on a screen (0 when none).
int Highlighted(const host::TextScreen& s) {
  int found = 0;
  for (int item = 1; item <= 9; ++item) {
    if (s.At(18, item + 4).Background() == kLightGrey) found = item;
  }
  return found;
}

TEST(HeadTitle, ShowsItsFiveLinesAndWaitsForAKey) {
  TestHost t;
  t.terminal.Type("x");
  RunProgram(t);
  const host::TextScreen& s = AtKey(t, 0);
  EXPECT_TRUE(TextIs(s, 1, 8, "                                 KORVANTA INC."));
  EXPECT_TRUE(TextIs(s, 1, 10, "                           O R L I N D   K   4 4 0 0"));
  EXPECT_TRUE(TextIs(s, 1, 12, "               C O N T R O L     H E A D     P R O G R A M M E R"));
  EXPECT_TRUE(TextIs(s, 1, 14, "               Version  6.00.00                       06-Sept-89"));
  EXPECT_TRUE(TextIs(s, 1, 16, "                           Press Any Key To Continue"));
  EXPECT_EQ(s.At(34, 8).Foreground(), kWhite);
  EXPECT_FALSE(s.CursorVisible());
}

TEST(HeadInputSelection, ShowsItsTextsAndFrame) {
  TestHost t;
  t.terminal.Type("x");
  RunProgram(t);
  const host::TextScreen& s = t.Screen();
  EXPECT_EQ(s.TextAt(20, 3, 35), "       CONVENTIONAL ORLIND K 4400  ");
  EXPECT_EQ(s.TextAt(20, 4, 35), "     CONTROL HEAD EEPROM PROGRAMMER");
  EXPECT_EQ(s.TextAt(20, 8, 27), "              Version 6.00 ");
  const std::pair<int, std::string> rows[] = {
      {9, "           Press  2  to create a 2K control head eeprom"},
      {13, "                  R  to Read a control head eeprom"},
      {15, "                  D  to change data file default Drive (C:)"},
      {20, "                  A  to read reAr control head eeprom (Q240)"},
      {21, "                  9  to create an 8K Rear Control Head EEprom (Q240)"},
      {22, "                  T  to Turn control head directory (Off)"},
      {23, "                  X  to eXit from the program"},
  };
  for (const auto& [row, text] : rows) {
    // The frame's left side stands at column 9 over the blanks.
    EXPECT_EQ(s.TextAt(10, row, static_cast<int>(text.size()) - 9), text.substr(9)) << row;
  }
  EXPECT_NE(s.TextAt(9, 2, 1), " ");
  EXPECT_NE(s.TextAt(70, 24, 1), " ");
}

TEST(HeadInputSelection, TTogglesTheListingAndOtherKeysAreIgnoredQuietly) {
  TestHost t;
  t.terminal.Type("x").Type("TQ");
  RunProgram(t);
  ASSERT_GE(t.terminal.Snapshots().size(), 3u);
  EXPECT_NE(AtKey(t, 2).RowText(22).find("directory (On) "), std::string::npos);
  EXPECT_TRUE(t.terminal.Tones().empty());
}

TEST(HeadInputSelection, XAsksAndYEndsTheProgramWithCodeZero) {
  TestHost t;
  t.terminal.Type("x").Type("X").Type("N").Type("X").Type("Y");
  EXPECT_EQ(RunProgram(t), 0);
  const host::TextScreen& asked = AtKey(t, 2);
  EXPECT_TRUE(TextIs(asked, 12, 10, " Are you sure you would like to exit this program? (Y/N)"));
  // N drew the input selection again.
  EXPECT_NE(AtKey(t, 3).RowText(4).find("CONTROL HEAD EEPROM PROGRAMMER"), std::string::npos);
  EXPECT_TRUE(t.Screen().CursorVisible());
}

TEST(HeadCreate, EachCreateKeyMakesItsSizeAndUnit) {
  struct Case {
    const char* key;
    HeadSize size;
    uint8_t unit_type;
    uint16_t last_address;
  };
  const Case cases[] = {
      {"2", HeadSize::TwoK, 5, 0x87FF},
      {"8", HeadSize::EightK, 5, 0x97FF},
      {"9", HeadSize::EightK, 6, 0x97FF},
  };
  for (const Case& c : cases) {
    TestHost t;
    ControlHeadProgram program(t.host);
    t.terminal.Type(c.key);
    ASSERT_TRUE(t.RunScript([&] { ASSERT_TRUE(AcquireImage(program)); })) << c.key;
    EXPECT_EQ(program.image.SizeClass, c.size) << c.key;
    EXPECT_EQ(program.image.Byte(ControlHeadMap::UnitType), c.unit_type) << c.key;
    EXPECT_EQ(program.image.Word(ControlHeadMap::LastAddressWord), c.last_address) << c.key;
    EXPECT_EQ(program.image.KeyTable, SectionsOf(c.size).key_table) << c.key;
    EXPECT_FALSE(program.StatusMessageOnKeypad);
  }
}

TEST(HeadMenu, ShowsItsLinesAndMovesWithWrap) {
  TestHost t;
  t.terminal.Type("x").Type("2").Press(Up).Press(Down).Press(Down).Type("8");
  RunProgram(t);
  ASSERT_GE(t.terminal.Snapshots().size(), 6u);
  const host::TextScreen& menu = AtKey(t, 2);
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(menu.TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(menu.TextAt(30, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(menu.TextAt(31, 24, 21), "N - Go to next screen");
  EXPECT_TRUE(TextIs(menu, 10, 22,
                     "\x18 - Move cursor up                         \x19 - move cursor down"));
  for (int item = 1; item <= 9; ++item) {
    const std::string& text = kMenuTexts[item - 1];
    EXPECT_EQ(menu.TextAt(18, item + 4, static_cast<int>(text.size())), text) << item;
  }
  EXPECT_EQ(Highlighted(menu), 1);
  EXPECT_EQ(Highlighted(AtKey(t, 3)), 9);  // Up from 1 wraps
  EXPECT_EQ(Highlighted(AtKey(t, 4)), 1);  // Down from 9 wraps
  EXPECT_EQ(Highlighted(AtKey(t, 5)), 2);
  EXPECT_EQ(Highlighted(t.Screen()), 1);  // 8 is Up
}

TEST(HeadMenu, DekAndCloneOnA2KImageShowTheirRefusalOverTheMenu) {
  struct Case {
    int downs;
    const char* message;
  };
  const Case cases[] = {
      {2, "The DEK option is only available with Q250 (8K Control Head Eeprom)"},
      {6, "The Front/Rear control option is only available with 8K Control Head Eeprom"},
  };
  for (const Case& c : cases) {
    TestHost t;
    t.terminal.Type("x").Type("2");
    for (int i = 0; i < c.downs; ++i) t.terminal.Press(Down);
    t.terminal.Type("N").Press(Down);
    RunProgram(t);
    const size_t asked = 3 + static_cast<size_t>(c.downs);
    ASSERT_GT(t.terminal.Snapshots().size(), asked);
    const host::TextScreen& s = AtKey(t, asked);
    EXPECT_TRUE(IsMenu(s));
    EXPECT_NE(s.RowText(25).find(c.message), std::string::npos) << s.RowText(25);
    EXPECT_EQ(Highlighted(s), c.downs + 1);
    EXPECT_TRUE(t.terminal.Tones().empty());
    // The next key clears the message line.
    EXPECT_EQ(Trim(t.Screen().RowText(25)), "");
  }
}

TEST(HeadMenu, EveryEditorOpensAndReturnsToTheSameItem) {
  struct Case {
    int downs;
    const char* title;
    const char* leave;  // the keys that leave the editor
  };
  // Display names: N past the counts, N on EXIT of the category selection.
  // DEK: 0 units. Clone: N on its exit option.
  const Case cases[] = {{0, "KEYPAD BUTTON PROGRAMMING", "N"},
                        {1, "INDICATOR BUTTON PROGRAMMING", "N"},
                        {2, "DIRECT ENTRY KEYBOARD", "0"},
                        {3, "DISPLAY NAME PROGRAMMING", "NN"},
                        {4, "VEHICLE INTERFACE PORT PROGRAMMING", "N"},
                        {6, "", "N"}};
  for (const Case& c : cases) {
    TestHost t;
    t.terminal.Type("x").Type("8");
    for (int i = 0; i < c.downs; ++i) t.terminal.Press(Down);
    t.terminal.Type("N");
    t.terminal.Type(c.leave);
    RunProgram(t);
    EXPECT_TRUE(t.terminal.Tones().empty()) << c.title;
    ASSERT_GT(t.terminal.Snapshots().size(), static_cast<size_t>(2 + c.downs)) << c.title;
    const host::TextScreen& opened = AtKey(t, static_cast<size_t>(3 + c.downs));
    if (c.downs == 6) {
      EXPECT_TRUE(TextIs(opened, 23, 3, "FRONT/REAR CONTROL HEAD (Q240)"));
    } else {
      EXPECT_TRUE(TextIs(opened, 1, 1, c.title)) << c.title;
    }
    EXPECT_TRUE(IsMenu(t.Screen())) << c.title;
    EXPECT_EQ(Highlighted(t.Screen()), c.downs + 1) << c.title;
  }
}

TEST(HeadMenu, HelpWithoutItsFileShowsOnlyTheFrameAndNReturns) {
  TestHost t;
  t.terminal.Type("x").Type("2").Press(Down).Type("H").Type("N");
  RunProgram(t);
  ASSERT_GE(t.terminal.Snapshots().size(), 5u);
  const host::TextScreen& help = AtKey(t, 4);
  EXPECT_TRUE(TextIs(help, 1, 1, "                          Press  N  to return to System Menu"));
  EXPECT_EQ(help.TextAt(31, 24, 21), "N - Go to next screen");
  for (int row = 2; row <= 21; ++row) EXPECT_EQ(Trim(help.RowText(row)), "") << row;
  const host::TextScreen& back = t.Screen();
  EXPECT_TRUE(IsMenu(back));
  EXPECT_EQ(Highlighted(back), 2);
}

TEST(HeadMenu, HelpShowsTheShippedMenuText) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set: the shipped texts are not known";
  TestHost t;
  host::DosFiles files;
  t.host.files = &files;
  t.host.text_folders = {std::string(source) + "/assets"};
  t.terminal.Type("x").Type("2").Type("H").Type("N");
  RunProgram(t);
  ASSERT_GE(t.terminal.Snapshots().size(), 4u);
  const host::TextScreen& help = AtKey(t, 3);
  bool found = false;
  for (int row = 4; row <= 21; ++row) {
    found = found || help.RowText(row).find("KEYPAD BUTTON PROGRAMMING") != std::string::npos;
  }
  EXPECT_TRUE(found);
  // The text fits between the frame lines: nothing scrolls or covers them.
  EXPECT_TRUE(TextIs(help, 1, 1, "                          Press  N  to return to System Menu"));
  EXPECT_TRUE(TextIs(help, 10, 22,
                     "\x18 - Move cursor up                         \x19 - move cursor down"));
  EXPECT_EQ(Trim(help.RowText(24)), "N - Go to next screen");
  EXPECT_EQ(Trim(help.RowText(25)), "");
}

TEST(HeadMenu, InputSelectionAndExitAskFirst) {
  TestHost t;
  // Item 8: N keeps the menu, Y goes back to the input selection; there
  // item 9 from a new image ends the program.
  t.terminal.Type("x").Type("2").Press(Up).Press(Up).Type("N").Type("N");
  t.terminal.Type("N").Type("Y").Type("8").Press(Up).Type("N").Type("Y");
  EXPECT_EQ(RunProgram(t), 0);
  const host::TextScreen& asked = AtKey(t, 5);
  EXPECT_TRUE(TextIs(asked, 10, 10, "Are you sure you would like input a new data file?  (Y/N)"));
  EXPECT_TRUE(IsMenu(AtKey(t, 6)));
  EXPECT_NE(AtKey(t, 8).RowText(4).find("CONTROL HEAD EEPROM PROGRAMMER"), std::string::npos);
  const host::TextScreen& exit_asked = AtKey(t, 11);
  EXPECT_TRUE(
      TextIs(exit_asked, 12, 10, "Are you sure you would like to exit the program?  (Y/N)"));
}

TEST(HeadInputSelection, WorksheetPrintsTheFileOrOnlyAFormFeedWhenItIsMissing) {
  TempDrive dir;
  if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
  host::DosFiles files;
  ASSERT_TRUE(files.MapDrive('C', dir.Path()));
  for (const bool present : {false, true}) {
    if (present) {
      ASSERT_TRUE(dir.WriteFile("KHSHEET.DOC", "SHEET\r\n.PAGE\r\nTWO\r\n"));
    }
    TestHost t;
    t.host.files = &files;
    t.terminal.Type("x").Type("W");
    RunProgram(t);
    EXPECT_EQ(t.printer.output, present ? "SHEET\r\n\fTWO\r\n\f" : "\f") << present;
    // Back on the input selection, with no message of a missing sheet.
    EXPECT_TRUE(t.ScreenContains("CONTROL HEAD EEPROM PROGRAMMER")) << present;
    EXPECT_EQ(t.Row(25).find("not found"), std::string::npos) << present;
  }
}

TEST(HeadMenu, ANewInputReadsTheInstallationFileAgain) {
  TestHost t;
  // Menu item 8, Y: the input selection of the next cycle.
  t.terminal.Type("x").Type("2").Press(Up).Press(Up).Type("N").Type("Y");
  RunProgram(t);
  ASSERT_TRUE(IsMenu(AtKey(t, 2)));
  EXPECT_EQ(Trim(AtKey(t, 2).RowText(25)), "");
  // The menu cleared row 25; the second cycle's read of the missing file
  // puts its message there again.
  EXPECT_TRUE(t.ScreenContains("CONTROL HEAD EEPROM PROGRAMMER"));
  EXPECT_NE(t.Row(25).find("Installation file not present on disk."), std::string::npos);
}

}  // namespace
