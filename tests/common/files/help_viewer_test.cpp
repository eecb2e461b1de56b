/*
 * Tests two layers of the help viewer. HelpSectionLines is checked as a plain function from text
 * and section number to screen lines, and ShowHelpSection is run against a scripted terminal. Help
 * files are written into temporary directories, the script's keys are queued first, and the
 * screen, the snapshots and the count of keys taken are examined after the run. A count of zero
 * keys shows that the viewer returned without stopping at the diskette prompt.
 */
#include "common/files/help_viewer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/dos_files.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

// 61 characters long, so at column 13 it fills columns 13 to 73 of row 9.
const std::string kPrompt = "INSERT THE HELP FILE DISKETTE, THEN PRESS \"ENTER\" TO CONTINUE";

// n numbered lines "L1".."Ln" with ".HELP" in place of the lines listed.
std::string NumberedText(int n, std::vector<int> markers, std::string_view end = "\r\n") {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    // A marker takes the place of its line and the numbering goes on past it: with 11 listed, L10
    // is followed by .HELP and then L12.
    bool marker = std::find(markers.begin(), markers.end(), i) != markers.end();
    text += (marker ? std::string(".HELP") : "L" + std::to_string(i)) + std::string(end);
  }
  return text;
}

// Both ends are included; a first greater than last gives an empty list.
std::vector<std::string> Numbered(int first, int last) {
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

struct SectionCase {
  const char* what;
  std::string text;
  int section;
  std::vector<std::string> expected;
};

TEST(HelpSectionLines, PicksTheNumberedSection) {
  const std::string no_marker = NumberedText(5, {});
  const std::string two_markers = NumberedText(30, {11, 22});
  const SectionCase cases[] = {
      {"no marker: section 1 is the whole text", no_marker, 1, Numbered(1, 5)},
      {"no marker: section 2 is empty", no_marker, 2, {}},
      {"markers on lines 11 and 22: section 1", two_markers, 1, Numbered(1, 10)},
      {"markers on lines 11 and 22: section 2", two_markers, 2, Numbered(12, 21)},
      {"markers on lines 11 and 22: section 3 from line 23", two_markers, 3, Numbered(23, 30)},
      {"beyond the last marker", two_markers, 4, {}},
      {"section 0 is nothing", two_markers, 0, {}},
      {"LF line ends", NumberedText(30, {11, 22}, "\n"), 3, Numbered(23, 30)},
      {"last line without an end", "A\r\n.HELP\r\nB\r\nC", 2, {"B", "C"}},
      {"Ctrl-Z ends the text", "A\r\nB\r\n\x1A garbage\r\n", 1, {"A", "B"}},
      {"empty lines are kept", "A\r\n\r\nB\r\n", 1, {"A", "", "B"}},
      {"only an exact .HELP is a marker",
       "A\r\n.HELP \r\n.help\r\n HELP\r\n",
       1,
       {"A", ".HELP ", ".help", " HELP"}},
      {"markers back to back give an empty section", "A\r\n.HELP\r\n.HELP\r\nB\r\n", 2, {}},
      {"tabs become blanks to the next stop", "A\tB\r\n", 1, {"A       B"}},
      {"a long line is cut to the screen width",
       std::string(100, 'x') + "\r\n",
       1,
       {std::string(80, 'x')}},
  };
  for (const SectionCase& c : cases) {
    EXPECT_EQ(HelpSectionLines(c.text, c.section), c.expected) << c.what;
  }
}

// The current directory is mapped as drive C, while the installed one is reached only when a test
// puts it in text_folders. The host holds a plain pointer to files; t is declared after files and
// so is destroyed before it.
class HelpViewerTest : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT here keeps the test body from running, so the tests may rely on the
  // drive being mapped.
  void SetUp() override {
    if (!current.Ok() || !installed.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files.MapDrive('C', current.Path()));
    t.host.files = &files;
  }

  TempDrive current;
  TempDrive installed;
  host::DosFiles files;
  TestHost t;
};

TEST_F(HelpViewerTest, ShowsTheSectionFromRowFour) {
  current.WriteFile("KVMENU.HLP",
                    "first\r\n.HELP\r\nsecond one\r\nsecond two\r\n.HELP\r\nthird\r\n");
  // Written at column 24 of row 1, above the help area, to prove that showing a section does not
  // clear what the caller has already drawn.
  t.console.WriteAt(24, 1, "Press  N  to return to SYSTEM MENU");
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 2); }));
  // The text is ten characters long; the eleventh compared cell must be blank, so a stray line-end
  // character would be noticed.
  EXPECT_EQ(t.Text(1, 4, 11), "second one ");
  EXPECT_EQ(t.Text(1, 5, 11), "second two ");
  EXPECT_FALSE(t.ScreenContains("first"));
  EXPECT_FALSE(t.ScreenContains("third"));
  EXPECT_FALSE(t.ScreenContains("INSERT"));
  EXPECT_EQ(t.Text(24, 1, 34), "Press  N  to return to SYSTEM MENU");
  EXPECT_EQ(t.terminal.KeysTaken(), 0u);
}

TEST_F(HelpViewerTest, FindsTheFileWhateverItsCaseOnDisk) {
  current.WriteFile("kvmenu.hlp", "lower case name\n");
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 1); }));
  EXPECT_EQ(t.Text(1, 4, 15), "lower case name");
}

// One marker makes two sections, so the third is empty. The file itself exists, which is why a
// blank screen is expected and not the diskette prompt.
TEST_F(HelpViewerTest, SectionBeyondTheLastMarkerShowsNothing) {
  current.WriteFile("KVMENU.HLP", "one\r\n.HELP\r\ntwo\r\n");
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 3); }));
  for (int row = 1; row <= host::kRows; ++row) {
    EXPECT_EQ(t.Row(row), std::string(80, ' ')) << "row " << row;
  }
}

TEST_F(HelpViewerTest, LongSectionScrollsTheScreen) {
  current.WriteFile("KVMENU.HLP", NumberedText(30, {}));
  t.console.WriteAt(1, 1, "HEADER");
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 1); }));
  // Lines 1..21 fill rows 4..24; every further line scrolls by one row.
  EXPECT_EQ(t.Text(1, 24, 3), "L30");
  EXPECT_EQ(t.Text(1, 1, 3), "L7 ");
  EXPECT_FALSE(t.ScreenContains("HEADER"));
}

TEST_F(HelpViewerTest, InstalledCopyIsFoundWhenTheCurrentDirectoryHasNone) {
  installed.WriteFile("KVMENU.HLP", "installed text\r\n");
  t.host.text_folders = {installed.Path()};
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 1); }));
  EXPECT_EQ(t.Text(1, 4, 14), "installed text");
  // A copy in text_folders must satisfy the search before the user is asked for a diskette.
  EXPECT_EQ(t.terminal.KeysTaken(), 0u);
}

TEST_F(HelpViewerTest, CurrentDirectoryComesBeforeTheInstalledCopy) {
  installed.WriteFile("KVMENU.HLP", "installed text\r\n");
  current.WriteFile("KVMENU.HLP", "local text\r\n");
  t.host.text_folders = {installed.Path()};
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 1); }));
  // Compared over 14 columns, the length of the installed text, so that nothing of the other copy
  // can show behind the local one.
  EXPECT_EQ(t.Text(1, 4, 14), "local text    ");
}

// Left does not end the wait while the file is still missing, x is refused, and Enter gives up.
TEST_F(HelpViewerTest, MissingFileAsksForTheDisketteUntilEnter) {
  t.terminal.Press(host::ext::Left).Type("x\r");
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 1); }));
  // There is one snapshot per key, showing the screen as it stood when that key was awaited; the
  // second therefore shows that the prompt is still up after Left.
  const auto& snapshots = t.terminal.Snapshots();
  // Left and Enter are taken; the x in between beeps.
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[0].TextAt(13, 9, static_cast<int>(kPrompt.size())), kPrompt);
  EXPECT_EQ(snapshots[1].TextAt(13, 9, static_cast<int>(kPrompt.size())), kPrompt);
  EXPECT_EQ(t.terminal.BeepCount(), 1u);
  // Given up: the prompt is erased and nothing is shown.
  for (int row = 1; row <= host::kRows; ++row) {
    EXPECT_EQ(t.Row(row), std::string(80, ' ')) << "row " << row;
  }
}

// A terminal whose user puts the help diskette in before the first key.
class DisketteTerminal : public host::ScriptedTerminal {
 public:
  // The drive is held by reference and must outlive the terminal; the name is copied.
  DisketteTerminal(const TempDrive& drive, std::string name) : drive_(drive), name_(name) {}
  host::Key WaitKey() override {
    // The first wait for a key comes after the viewer has failed to find the file, so writing it
    // here makes it appear while the prompt is already on the screen. The flag keeps later waits
    // from writing it again.
    if (!inserted_) drive_.WriteFile(name_, "help after the diskette\r\n");
    inserted_ = true;
    return ScriptedTerminal::WaitKey();
  }

 private:
  const TempDrive& drive_;
  std::string name_;
  bool inserted_ = false;
};

// The fixture's own terminal cannot insert a diskette, so a separate console and host are built
// around this one and share only the mapped drive. The results must be read from this console, not
// from t.
TEST_F(HelpViewerTest, RightAfterTheFileAppearsShowsItWithoutEnter) {
  DisketteTerminal terminal(current, "KVMENU.HLP");
  host::Console console(terminal);
  host::MemoryPrinter printer;
  host::Host h{console, printer};
  h.files = &files;
  terminal.Press(host::ext::Right);
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(h, "KVMENU.HLP", 1); }));
  ASSERT_EQ(terminal.Snapshots().size(), 1u);
  EXPECT_EQ(terminal.Snapshots()[0].TextAt(13, 9, static_cast<int>(kPrompt.size())), kPrompt);
  // The 64 columns checked reach past the end of the 61-character prompt, so all of it must have
  // been erased.
  EXPECT_EQ(console.Screen().TextAt(13, 9, 64), std::string(64, ' '));
  EXPECT_EQ(console.Screen().TextAt(1, 4, 23), "help after the diskette");
}

TEST_F(HelpViewerTest, ControlHeadVariantShowsNothingForAMissingFile) {
  // This Enter is bait: a prompt would take it and return, and only the key count below would tell
  // the difference.
  t.terminal.Type("\r");
  EXPECT_TRUE(
      t.RunScript([&] { ShowHelpSection(t.host, "KHMENU.HLP", 1, MissingHelpFile::ShowNothing); }));
  EXPECT_EQ(t.terminal.KeysTaken(), 0u);
  EXPECT_FALSE(t.ScreenContains("INSERT"));
}

// Reads the real help file, so it runs only where KV_SOURCE_DIR points at the source tree.
// Starting at row 4, 18 lines reach row 21; a longer section would run into the legend on row 22
// or scroll it away.
TEST_F(HelpViewerTest, ShippedMenuHelpFitsAboveTheKeyLegend) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  t.host.text_folders = {std::string(source) + "/assets"};
  if (!files.ExistsInDirectory(t.host.text_folders[0], "KVMENU.HLP")) {
    GTEST_SKIP() << "assets/KVMENU.HLP not found";
  }
  t.console.WriteAt(5, 22, "LEGEND");
  EXPECT_TRUE(t.RunScript([&] { ShowHelpSection(t.host, "KVMENU.HLP", 1); }));
  EXPECT_EQ(t.Text(5, 22, 6), "LEGEND");
  EXPECT_TRUE(t.ScreenContains("USER MODE PROGRAMMING"));
  EXPECT_TRUE(t.ScreenContains("OUTPUT SELECTION"));
}

}  // namespace
