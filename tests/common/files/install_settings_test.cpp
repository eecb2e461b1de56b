/*
 * Exercises the installation settings: reading and writing the two-byte word in INSTALL.DTA, the
 * screen that chooses the COM port, the radio description prompt and the radio power warnings.
 * Each test queues its keys, runs one function through RunScript and then compares the word, the
 * file bytes and the screen. Snapshots hold the screen as it was at each key, which is how prompts
 * that are erased later can still be checked. File tests work in a temporary directory mapped as
 * drive C.
 */
#include "common/files/install_settings.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/command_line.hpp"
#include "host/dos_files.hpp"
#include "host/serial_line.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

// Shown when there is no file at all; a file too short to hold the word gets the other message.
const std::string kNotPresent = "Installation file not present on disk. Please install program.";
const std::string kUnreadable = "Unable to read installation file. Please reinstall program.";

// The file image of a word, low byte first: 0x8101 becomes 01 81. The initializer list keeps zero
// bytes, so 0x0001 still gives a string of two characters.
std::string Bytes(uint16_t word) {
  return std::string{static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
}

// The message line without its centring blanks.
std::string MessageLine(const TestHost& t) {
  std::string row = t.Row(25);
  const size_t first = row.find_first_not_of(' ');
  // A blank row yields an empty string, which the tests read as no message; without this check
  // substr would throw on npos.
  if (first == std::string::npos) return {};
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

// The host keeps a pointer to files, which is declared before t and therefore outlives it.
class InstallSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files.MapDrive('C', dir.Path()));
    t.host.files = &files;
  }

  TempDrive dir;
  host::DosFiles files;
  TestHost t;
};

// Each starting word differs from the value a wrong path would leave. A missing file must turn
// 0x8055 into the default 0x0101, while a one-byte file must leave 0x8101 alone.
TEST_F(InstallSettingsTest, ReadInstallFileByFileContents) {
  const struct {
    const char* what;
    bool present;
    std::string contents;
    uint16_t before;
    uint16_t after;
    std::string message;
  } cases[] = {
      {"missing file: COM1 and its message", false, "", 0x8055, 0x0101, kNotPresent},
      {"COM2 word, low byte first", true, Bytes(0x8101), 0, 0x8101, ""},
      {"COM1 word", true, Bytes(0x0101), 0x8101, 0x0101, ""},
      {"longer file: the first word counts", true, Bytes(0x8001) + "xyz", 0, 0x8001, ""},
      {"1-byte file: unreadable, previous word kept", true, "\x01", 0x8101, 0x8101, kUnreadable},
      {"empty file: unreadable, previous word kept", true, "", 0x0000, 0x0000, kUnreadable},
  };
  for (const auto& c : cases) {
    // A new host for each case, so that a message from the case before cannot satisfy the
    // comparison.
    TestHost fresh;
    fresh.host.files = &files;
    // Cases marked as not present depend on this removal, since the directory is shared by the
    // whole table.
    dir.RemoveFile("INSTALL.DTA");
    if (c.present) {
      ASSERT_TRUE(dir.WriteFile("INSTALL.DTA", c.contents));
    }
    uint16_t word = c.before;
    EXPECT_TRUE(fresh.RunScript([&] { ReadInstallFile(fresh.host, word); })) << c.what;
    EXPECT_EQ(word, c.after) << c.what;
    EXPECT_EQ(MessageLine(fresh), c.message) << c.what;
    if (!c.message.empty()) {
      // Column 40 lies inside the centred message, so its cell carries the message's attribute.
      EXPECT_TRUE(fresh.Screen().At(40, 25).Blink()) << c.what;
    }
  }
}

// The low-level read error must not remain visible: the screen is cleared and only the
// installation message is left.
TEST_F(InstallSettingsTest, ShortFileClearsTheScreenAndReplacesTheReadError) {
  ASSERT_TRUE(dir.WriteFile("INSTALL.DTA", "\x01"));
  t.console.WriteAt(1, 5, "SOMETHING ON THE SCREEN");
  uint16_t word = 0;
  EXPECT_TRUE(t.RunScript([&] { ReadInstallFile(t.host, word); }));
  EXPECT_FALSE(t.ScreenContains("SOMETHING"));
  EXPECT_FALSE(t.ScreenContains("Disk read error"));
  EXPECT_EQ(MessageLine(t), kUnreadable);
}

TEST_F(InstallSettingsTest, InstallScreenLayout) {
  uint16_t word = 0x0101;
  // No keys are queued, so the run stops at the first key wait and returns false. That leaves the
  // screen as drawn, where a normal exit would have cleared it.
  EXPECT_FALSE(t.RunScript([&] { InstallProgram(t.host, word); }));
  EXPECT_EQ(t.Text(1, 1, 15), "INSTALL PROGRAM");
  // The port text at column 52 covers the last dot of the label.
  EXPECT_EQ(t.Row(10).substr(0, 64),
            "           COMPUTER COM PORT.......................COM1 ($03XX) ");
  // The pieces add up to 80 columns, so the whole row is compared and nothing else may stand on
  // it.
  EXPECT_EQ(t.Row(15), std::string(11, ' ') +
                           "\x1A - change selection             \x1B"
                           " - change selection " +
                           std::string(15, ' '));
  EXPECT_EQ(t.Row(17).substr(0, 50), "                             N - Go to next screen");
  EXPECT_EQ(t.Screen().At(1, 1).Foreground(), 15);
}

TEST_F(InstallSettingsTest, InstallProgramChoosesThePortAndWritesTheFile) {
  // The top bit of the word selects the port: clear is COM1, set is COM2. In the last case 0x7FC5
  // has that bit clear and its low seven bits are 0x45, giving 0x0045.
  const struct {
    const char* what;
    uint16_t before;
    std::vector<host::Key> keys;
    uint16_t after;
  } cases[] = {
      // The word made by default, 0x0101, loses bit 8: only bits 0-6 and the
      // port bit are kept.
      {"N at once rewrites the same port", 0x0101, {host::Key::Char('N')}, 0x0001},
      {"Right chooses COM2",
       0x0101,
       {host::Key::Extended(host::ext::Right), host::Key::Char('n')},
       0x8001},
      {"Right twice returns to the first port",
       0x0101,
       {host::Key::Extended(host::ext::Right), host::Key::Extended(host::ext::Right),
        host::Key::Char('N')},
       0x0001},
      {"4 and 6 toggle as the arrows do",
       0x8101,
       {host::Key::Char('4'), host::Key::Char('6'), host::Key::Char('4'), host::Key::Char('N')},
       0x0001},
      {"Up, Down and H change nothing",
       0x8101,
       {host::Key::Extended(host::ext::Up), host::Key::Char('2'), host::Key::Char('H'),
        host::Key::Char('N')},
       0x8001},
      {"bits 7 to 14 are cleared, 0 to 6 kept", 0x7FC5, {host::Key::Char('N')}, 0x0045},
  };
  for (const auto& c : cases) {
    TestHost fresh;
    fresh.host.files = &files;
    for (const host::Key& key : c.keys) fresh.terminal.Push(key);
    // The file starts with the old word, so even pressing N at once has a visible effect: 01 01
    // becomes 01 00.
    ASSERT_TRUE(dir.WriteFile("INSTALL.DTA", Bytes(c.before)));
    uint16_t word = c.before;
    EXPECT_TRUE(fresh.RunScript([&] { InstallProgram(fresh.host, word); })) << c.what;
    EXPECT_EQ(word, c.after) << c.what;
    EXPECT_EQ(dir.ReadFile("INSTALL.DTA"), Bytes(c.after)) << c.what;
    EXPECT_EQ(fresh.Row(10), std::string(80, ' ')) << c.what << ": screen cleared";
  }
}

TEST_F(InstallSettingsTest, RightTwiceShowsEachPortInTurn) {
  t.terminal.Press(host::ext::Right).Press(host::ext::Right).Type("N");
  uint16_t word = 0x0101;
  EXPECT_TRUE(t.RunScript([&] { InstallProgram(t.host, word); }));
  const auto& shots = t.terminal.Snapshots();
  // Three keys give three snapshots, each taken before its key acts: the first choice, then the
  // result of each Right.
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].TextAt(52, 10, 12), "COM1 ($03XX)");
  EXPECT_EQ(shots[1].TextAt(52, 10, 12), "COM2 ($02XX)");
  EXPECT_EQ(shots[2].TextAt(52, 10, 12), "COM1 ($03XX)");
}

// The line under the choice names the device the chosen port stands for:
// the device a /dev/serial/by-id/ style link leads to, and what it is.
TEST_F(InstallSettingsTest, DeviceLineNamesWhatThePortIs) {
  // The master side stays open until the end of the test, because the pseudo-terminal's device
  // exists only as long as it does. O_NOCTTY keeps it from becoming the test's controlling
  // terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  char pty[128];
  // The slave must be granted and unlocked before anything can open it; ptsname_r then gives the
  // device path that the screen is expected to name.
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
      ptsname_r(master, pty, sizeof pty) != 0) {
    GTEST_SKIP() << "no pseudo-terminals on this host";
  }
  const std::string by_id = dir.Path() + "/serial/by-id";
  std::filesystem::create_directories(by_id);
  const std::string adapter = by_id + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  std::filesystem::create_symlink(pty, adapter);
  // An adapter that is not plugged in: its link is gone or leads nowhere.
  const std::string unplugged =
      by_id + "/usb-Prolific_Technology_Inc._USB-Serial_Controller_D_ABCDEF123456-if00-port0";
  // The target is never created, so the link exists but leads nowhere.
  std::filesystem::create_symlink(dir.Path() + "/ttyUSB7", unplugged);
  const std::string missing = dir.Path() + "/ttyUSB9";
  // The shortened line fills the row exactly: 7 characters for the port label, 3 dots, the last 57
  // of the path and 13 for the ending make 80. The link's file name alone is longer than 57, so
  // the cut does not depend on where the temporary directory is.
  const struct {
    const char* what;
    std::string com1;
    std::string com2;
    std::string line1;  // row 12 with COM1 chosen, then with COM2
    std::string line2;
  } cases[] = {
      {"a pseudo-terminal and a missing device", pty, missing,
       std::string(11, ' ') + "COM1 = " + pty + ", pseudo-terminal",
       std::string(11, ' ') + "COM2 = " + missing + ", not present"},
      {"a by-id link to the pseudo-terminal and a dangling one", adapter, unplugged,
       std::string(11, ' ') + "COM1 = " + pty + ", pseudo-terminal",
       // Too long for the row: it starts at column 1 and keeps its end.
       "COM2 = ..." + unplugged.substr(unplugged.size() - 57) + ", not present"},
  };
  for (const auto& c : cases) {
    host::ProgramOptions options;
    options.com1 = c.com1;
    options.com2 = c.com2;
    std::string error;
    // A null result means the options were refused, with the reason in error.
    std::unique_ptr<host::SerialPorts> ports = host::MakeSerialPorts(options, error);
    ASSERT_TRUE(ports) << error;
    TestHost fresh;
    // The host only borrows the ports; the owning pointer is declared before it and so lives
    // longer.
    fresh.host.ports = ports.get();
    // Right moves from COM1 to COM2 and N leaves, so the two snapshots show the device line for
    // each port.
    fresh.terminal.Press(host::ext::Right).Type("N");
    uint16_t word = 0x0101;
    EXPECT_TRUE(fresh.RunScript([&] { InstallProgram(fresh.host, word); })) << c.what;
    const auto& shots = fresh.terminal.Snapshots();
    ASSERT_EQ(shots.size(), 2u) << c.what;
    // Two comparisons are needed: the trimmed one rules out extra text on the row, and the
    // untrimmed one fixes the column where the line starts.
    EXPECT_EQ(Trim(shots[0].RowText(12)), Trim(c.line1)) << c.what;
    EXPECT_EQ(shots[0].RowText(12).substr(0, c.line1.size()), c.line1) << c.what;
    EXPECT_EQ(shots[1].RowText(12).substr(0, c.line2.size()), c.line2) << c.what;
    EXPECT_EQ(Trim(shots[1].RowText(12)), Trim(c.line2)) << c.what;
  }
  close(master);
}

TEST_F(InstallSettingsTest, InstallProgramCreatesAMissingFile) {
  // Left toggles just as Right does, so from COM1 it also leads to COM2.
  t.terminal.Press(host::ext::Left).Type("N");
  uint16_t word = 0x0101;
  EXPECT_TRUE(t.RunScript([&] { InstallProgram(t.host, word); }));
  EXPECT_EQ(dir.ReadFile("INSTALL.DTA"), Bytes(0x8001));
  // Read back through the same file: the next input cycle sees COM2.
  uint16_t read = 0;
  EXPECT_TRUE(t.RunScript([&] { ReadInstallFile(t.host, read); }));
  EXPECT_EQ(read, 0x8001);
}

// A failed save must not undo the user's choice: the word in memory becomes 0x8001 while the file
// keeps its old bytes.
TEST_F(InstallSettingsTest, FailedWriteKeepsTheOldFileAndTheNewChoice) {
  ASSERT_TRUE(dir.WriteFile("INSTALL.DTA", Bytes(0x0101)));
  // Set before the run so that the save made on leaving the screen meets it.
  files.InjectFault(host::DosOp::Write, host::dos::kDiskWriteError);
  t.terminal.Press(host::ext::Right).Type("N");
  uint16_t word = 0x0101;
  EXPECT_TRUE(t.RunScript([&] { InstallProgram(t.host, word); }));
  EXPECT_EQ(word, 0x8001);
  EXPECT_EQ(MessageLine(t), "Disk write error");
  EXPECT_EQ(dir.ReadFile("INSTALL.DTA"), Bytes(0x0101));
  // The listing must hold this one name, so a failed save may not leave a partial or temporary
  // file behind.
  EXPECT_EQ(dir.Listing(), "INSTALL.DTA");
}

TEST_F(InstallSettingsTest, ReadOnlyDirectoryKeepsTheOldFile) {
  // Root passes over permission bits, so the write would succeed and the expected error would not
  // come.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: directory permissions do not apply";
  ASSERT_TRUE(dir.WriteFile("INSTALL.DTA", Bytes(0x8101)));
  // Mode 0500 allows reading and searching but not adding, renaming or removing entries. Write
  // permission is put back straight after the run, since without it the directory could not be
  // emptied.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
  t.terminal.Press(host::ext::Right).Type("N");
  uint16_t word = 0x8101;
  EXPECT_TRUE(t.RunScript([&] { InstallProgram(t.host, word); }));
  ::chmod(dir.Path().c_str(), 0700);
  EXPECT_EQ(word, 0x0001);
  EXPECT_EQ(MessageLine(t), "File access denied");
  EXPECT_EQ(dir.ReadFile("INSTALL.DTA"), Bytes(0x8101));
}

// A description of one blank stands for none entered yet, so the entry prompt comes first and the
// confirming question appears only once there is real text.
TEST(ConfirmRadioDescription, SingleBlankIsNeverAccepted) {
  TestHost t;
  // A blank entry is the single blank again: the prompt returns.
  t.terminal.Type(" \r").Type("abc 1\r").Type("Y");
  std::string description = " ";
  EXPECT_TRUE(t.RunScript([&] { ConfirmRadioDescription(t.console, description); }));
  EXPECT_EQ(description, "ABC 1");
  const auto& shots = t.terminal.Snapshots();
  // Keys 0-1 answer the first prompt, 2-7 the second, 8 the question.
  ASSERT_EQ(shots.size(), 9u);
  const std::string prompt = "Enter radio description (Customer name, Date , Order #, etc...)";
  EXPECT_EQ(shots[0].TextAt(1, 10, 63), prompt);
  // Neither the heading nor the old value is shown while there is no description to confirm.
  EXPECT_FALSE(shots[0].RowText(5).find("Current") != std::string::npos);
  EXPECT_EQ(shots[2].TextAt(1, 10, 63), prompt);
  // The blank typed the first time must be gone from the entry row when the prompt returns.
  EXPECT_EQ(shots[2].TextAt(1, 11, 2), std::string(2, ' '));
  // The question shows the entered text in reverse video.
  EXPECT_EQ(shots[8].TextAt(1, 5, 27), "Current radio description :");
  EXPECT_EQ(shots[8].TextAt(1, 6, 5), "ABC 1");
  EXPECT_EQ(shots[8].At(1, 6).Background(), 7);
  EXPECT_EQ(shots[8].TextAt(1, 10, 36), "Is this description correct?  (Y/N) ");
}

// With a description present the question comes first. In the last case N asks for an entry, A is
// typed and refused by the second N, and B is then accepted by a small y; entries are stored in
// capitals.
TEST(ConfirmRadioDescription, ExistingDescriptionConfirmedOrReplaced) {
  const struct {
    const char* what;
    const char* keys;
    const char* result;
  } cases[] = {
      {"Y keeps it", "Y", "FLEET 12"},
      {"other keys are ignored", "\rqY", "FLEET 12"},
      {"N asks for a new one, Y confirms it", "Nnew one\rY", "NEW ONE"},
      {"N twice asks again", "NA\rNB\ry", "B"},
  };
  for (const auto& c : cases) {
    TestHost t;
    t.terminal.Type(c.keys);
    std::string description = "FLEET 12";
    EXPECT_TRUE(t.RunScript([&] { ConfirmRadioDescription(t.console, description); })) << c.what;
    EXPECT_EQ(description, c.result) << c.what;
  }
}

TEST(ConfirmRadioDescription, EntryTakesUpTo79Characters) {
  TestHost t;
  // Six characters more than fit: they are dropped, the Enter after them still ends the entry, and
  // Y confirms it.
  t.terminal.Type(std::string(85, 'x') + "\rY");
  std::string description = " ";
  EXPECT_TRUE(t.RunScript([&] { ConfirmRadioDescription(t.console, description); }));
  EXPECT_EQ(description, std::string(79, 'X'));
}

TEST(RadioPowerWarnings, ShowTheirTextsUntilAKeyPressedWhileShown) {
  const struct {
    const char* what;
    // Both warnings have the same signature, so one table can drive them with their own texts and
    // columns.
    void (*warn)(host::Console&);
    int column12;
    const char* row12;
    int column14;
    const char* row14;
  } cases[] = {
      {"before a transfer", WarnRadioOn, 7,
       "Turn radio on before connecting the radio to the Radio Interface Box", 8,
       "to prevent possible EEPROM corruption.  Press any key to continue."},
      {"after a transfer", WarnDisconnectRadio, 5,
       "Disconnect radio from Radio Interface Box to prevent EEPROM corruption", 15,
       "during radio turn off.  Press any key to continue."},
  };
  for (const auto& c : cases) {
    TestHost t;
    t.console.WriteAt(1, 1, "TITLE");
    // Keys pressed before the warning came up, more than a keyboard flush
    // takes and one of them extended, answer nothing.
    t.terminal.TypeAhead("abcdefghij").PushAhead(host::Key::Extended(host::ext::Down));
    // This makes 22 keys waiting before the warning appears, all of which must be discarded.
    t.terminal.TypeAhead("klmnopqrstu");
    // An extended key is taken whole: nothing is left for the next reader.
    t.terminal.Press(host::ext::F1);
    EXPECT_TRUE(t.RunScript([&] { c.warn(t.console); })) << c.what;
    EXPECT_TRUE(t.terminal.ScriptEmpty()) << c.what;
    // A single snapshot means the warning waited exactly once, for the key pressed while it was
    // shown.
    ASSERT_EQ(t.terminal.Snapshots().size(), 1u) << c.what;
    const host::TextScreen& shown = t.terminal.Snapshots()[0];
    const std::string line12 = c.row12;
    const std::string line14 = c.row14;
    EXPECT_EQ(shown.TextAt(c.column12, 12, static_cast<int>(line12.size())), line12) << c.what;
    EXPECT_EQ(shown.TextAt(c.column14, 14, static_cast<int>(line14.size())), line14) << c.what;
    EXPECT_EQ(shown.At(c.column12, 12).Foreground(), 15) << c.what;
    // Only the two message rows are erased afterwards; the title on row 1 must survive, so
    // clearing the whole screen would fail here.
    EXPECT_EQ(t.Row(12), std::string(80, ' ')) << c.what;
    EXPECT_EQ(t.Row(14), std::string(80, ' ')) << c.what;
    EXPECT_EQ(t.Text(1, 1, 5), "TITLE") << c.what;
    // If just the first half of the extended F1 key were read, its second half would still be
    // pending and would answer the next prompt.
    EXPECT_FALSE(t.console.KeyPressed()) << c.what;
  }
}

}  // namespace
