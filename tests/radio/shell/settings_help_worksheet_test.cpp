// The installation settings, the worksheet and the SYSTEM MENU help as the
// radio programmer's input cycle, input selection and menu use them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dos_files.hpp"
#include "host/serial_line.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "tests/radio/shell/shell_keys.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

// Runs the whole radio programmer on scripted keys and judges it afterwards by the screens,
// printer output and files it leaves. Each test prepares the temporary drive C, queues its keys,
// calls Run and then reads the terminal's snapshots. There is one snapshot for each key taken,
// showing the screen on which that key was asked for, so a snapshot's index is the index of its
// key in the script. Two tests swap in CalibrationPorts, whose single clock logs the port of each
// calibration, to see when the settings are read.
const std::string kNotPresent = "Installation file not present on disk. Please install program.";
// The padding counts: 9 spaces, 23 characters and 7 spaces make the 39 that IsInputSelection cuts
// from column 20 of row 3.
const std::string kInputTitle = "         RADIO EEPROM PROGRAMMER       ";

bool IsInputSelection(const host::TextScreen& s) {
  return s.TextAt(20, 3, 39) == kInputTitle;
}
bool IsSystemMenu(const host::TextScreen& s) {
  return s.TextAt(1, 1, 11) == "SYSTEM MENU";
}
bool ShowsOnRow(const host::TextScreen& s, int row, const std::string& text) {
  return s.RowText(row).find(text) != std::string::npos;
}

// Serial ports that only note which COM port each calibration measured.
class CalibrationPorts : public host::SerialPorts {
 public:
  host::SerialLine& Line(int) override { return line_; }
  host::UnitClock& Clock(int com) override {
    // One clock serves all ports and is relabelled here, so a reference kept from an earlier call
    // reports the port asked for last. The back pointer is also set here, before CountPasses can
    // use it.
    clock_.ports = this;
    clock_.com = com;
    return clock_;
  }
  std::vector<int> calibrated;

 private:
  struct IdleLine : host::SerialLine {
    host::LineOpenResult Open() override { return host::LineOpenResult::Unavailable; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    void SendByte(uint8_t) override {}
    std::optional<uint8_t> TakeByte() override { return std::nullopt; }
    void SetDtr(bool) override {}
    bool RingIndicator() override { return false; }
  };
  struct CountingClock : host::UnitClock {
    void WaitUnits(int) override {}
    bool WaitForByte(int, host::WaitFor) override { return false; }
    void PauseBusyPoll() override {}
    uint64_t Microseconds() override { return 0; }
    int64_t UnitNanoseconds() const override { return 132'000; }
    host::PassCount CountPasses(uint32_t window_us) override {
      ports->calibrated.push_back(com);
      return {1'000'000, window_us};
    }
    CalibrationPorts* ports = nullptr;
    int com = 0;
  };
  IdleLine line_;
  CountingClock clock_;
};

class ShellSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files.MapDrive('C', dir.Path()));
    t.host.files = &files;
  }

  int Run() {
    // Stays -1 when the keys run out before the program returns, so a result of 0 also proves that
    // the script reached the exit.
    int code = -1;
    t.RunScript([&] { code = RunRadioProgrammer(t.host); });
    return code;
  }

  // Declared before the host that points at the drive: members are destroyed in reverse order, so
  // t goes first, then files, then the folder.
  TempDrive dir;
  host::DosFiles files;
  TestHost t;
};

TEST_F(ShellSettingsTest, MissingInstallFileIsReportedAtEveryInputCycle) {
  // Title; create a 2K code plug; menu line 18 (Up twice), confirmed; then
  // the second input selection screen; exit.
  t.terminal.Type("x2")
      .Type(kConfirmConfiguration)
      .Press(host::ext::Up)
      .Press(host::ext::Up)
      .Type("NY")
      .Type("XY");
  EXPECT_EQ(Run(), 0);
  int input_screens = 0;
  bool menu_seen = false;
  for (const host::TextScreen& s : t.terminal.Snapshots()) {
    menu_seen = menu_seen || IsSystemMenu(s);
    // The request for the Y that confirms the exit does not count as an input selection, which
    // leaves key 1 (the 2) and key 9 (the X).
    if (!IsInputSelection(s)) continue;
    ++input_screens;
    EXPECT_TRUE(ShowsOnRow(s, 25, kNotPresent)) << "input screen " << input_screens;
  }
  EXPECT_TRUE(menu_seen);
  EXPECT_EQ(input_screens, 2);
  EXPECT_FALSE(dir.FileExists("INSTALL.DTA"));
}

TEST_F(ShellSettingsTest, InstallWritesTheFileAndTheNextCycleReadsItQuietly) {
  // I, Right (COM2), N; create; back to the input selection through the
  // menu; exit.
  t.terminal.Type("xI").Press(host::ext::Right).Type("N");
  t.terminal.Type("2")
      .Type(kConfirmConfiguration)
      .Press(host::ext::Up)
      .Press(host::ext::Up)
      .Type("NY")
      .Type("XY");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir.ReadFile("INSTALL.DTA"), std::string("\x01\x80", 2));
  const auto& snaps = t.terminal.Snapshots();
  // Keys 0 to 3 are x, I, Right and N, so snapshot 2 shows the install screen before Right and
  // snapshot 3 after it.
  ASSERT_GE(snaps.size(), 4u);
  EXPECT_TRUE(ShowsOnRow(snaps[1], 25, kNotPresent));
  EXPECT_EQ(snaps[2].TextAt(1, 1, 15), "INSTALL PROGRAM");
  EXPECT_EQ(snaps[2].TextAt(52, 10, 12), "COM1 ($03XX)");
  EXPECT_EQ(snaps[3].TextAt(52, 10, 12), "COM2 ($02XX)");
  // After N: the input selection again, and the next cycle finds the file.
  int later_input_screens = 0;
  for (size_t k = 4; k < snaps.size(); ++k) {
    if (!IsInputSelection(snaps[k])) continue;
    ++later_input_screens;
    EXPECT_EQ(snaps[k].RowText(25), std::string(80, ' ')) << "snapshot " << k;
  }
  // Without this count the loop would also pass if it found no input screen; the two are at key 4
  // (the 2) and key 12 (the X).
  EXPECT_EQ(later_input_screens, 2);
}

TEST_F(ShellSettingsTest, WorksheetKeyPrintsTheSheetFromTheDataDrive) {
  ASSERT_TRUE(dir.WriteFile("kvsheet.doc", "PAGE ONE\r\n.PAGE\r\nPAGE TWO\r\n"));
  t.terminal.Type("xwXY");
  EXPECT_EQ(Run(), 0);
  // The .PAGE line is replaced by a form feed, and one more ends the sheet.
  EXPECT_EQ(t.printer.output, "PAGE ONE\r\n\fPAGE TWO\r\n\f");
  // Back on the input selection screen for the X.
  EXPECT_TRUE(IsInputSelection(t.terminal.Snapshots().at(2)));
}

TEST_F(ShellSettingsTest, WorksheetWithThePrinterOffShowsTheErrorOnTheInputScreen) {
  ASSERT_TRUE(dir.WriteFile("KVSHEET.DOC", "SHEET\r\n"));
  t.printer.status = 0x10;
  t.terminal.Type("xW").Type("XY");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(t.printer.output, "");
  const host::TextScreen& after = t.terminal.Snapshots().at(2);
  EXPECT_TRUE(IsInputSelection(after));
  EXPECT_TRUE(ShowsOnRow(after, 25, "Printer not ready."));
}

TEST_F(ShellSettingsTest, MenuHelpShowsTheFirstSectionOfTheMenuHelpFile) {
  ASSERT_TRUE(dir.WriteFile("KVMENU.HLP", "MENU HELP LINE\r\n.HELP\r\nSECOND SECTION\r\n"));
  // Title, create, H, then N back to the menu.
  t.terminal.Type("x2").Type(kConfirmConfiguration).Type("HN");
  Run();
  const auto& snaps = t.terminal.Snapshots();
  // The seven keys are x, 2, 6, N, Y, H and N, so the last one was asked for on the help screen.
  // The menu that follows finds no key left, takes no snapshot and is seen only through
  // t.Screen().
  ASSERT_EQ(snaps.size(), 7u);
  const host::TextScreen& help = snaps[6];
  EXPECT_EQ(help.TextAt(24, 1, 34), "Press  N  to return to SYSTEM MENU");
  EXPECT_EQ(help.TextAt(1, 4, 14), "MENU HELP LINE");
  EXPECT_EQ(help.At(1, 4).Foreground(), 7);
  EXPECT_FALSE(ShowsOnRow(help, 5, "SECOND"));
  EXPECT_TRUE(IsSystemMenu(t.Screen()));
}

TEST_F(ShellSettingsTest, MenuHelpFallsBackToTheInstalledTexts) {
  TempDrive installed;
  ASSERT_TRUE(installed.Ok());
  ASSERT_TRUE(installed.WriteFile("KVMENU.HLP", "INSTALLED MENU HELP\r\n"));
  // Drive C holds no KVMENU.HLP in this test, so the text can only come from this folder.
  t.host.text_folders = {installed.Path()};
  t.terminal.Type("x2").Type(kConfirmConfiguration).Type("HN");
  Run();
  ASSERT_EQ(t.terminal.Snapshots().size(), 7u);
  EXPECT_EQ(t.terminal.Snapshots()[6].TextAt(1, 4, 19), "INSTALLED MENU HELP");
}

TEST_F(ShellSettingsTest, CalibratesAtEveryInputCycleAndAfterInstall) {
  CalibrationPorts ports;
  t.host.ports = &ports;
  // Title (cycle 1, COM1); I with COM2 chosen; create; menu line 18
  // confirmed (cycle 2 reads COM2 from the file); exit.
  t.terminal.Type("xI").Press(host::ext::Right).Type("N");
  t.terminal.Type("2")
      .Type(kConfirmConfiguration)
      .Press(host::ext::Up)
      .Press(host::ext::Up)
      .Type("NY")
      .Type("XY");
  EXPECT_EQ(Run(), 0);
  // The 1 is used while there is no file, the first 2 follows the install, and the second 2 is the
  // next cycle.
  EXPECT_EQ(ports.calibrated, (std::vector<int>{1, 2, 2}));
}

TEST_F(ShellSettingsTest, FailedInputDoesNotReadTheSettingsAgain) {
  CalibrationPorts ports;
  t.host.ports = &ports;
  // L with no name typed fails and returns to the input selection.
  t.terminal.Type("xL\r").Type("XY");
  EXPECT_EQ(Run(), 0);
  // A new cycle would have calibrated again and added a second 1.
  EXPECT_EQ(ports.calibrated, (std::vector<int>{1}));
}

}  // namespace
