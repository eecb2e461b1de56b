/*
 * Runs the data file dialogs (save, load, rename, delete, change of drive) and the error reporting
 * under them with scripted keys, against real files. The fixture maps drive C to a scratch
 * directory and hands it to a test host. Each test types its keys, runs one dialog, and then
 * checks the screen, the failed flag and the files on disk. A small record stands in for the
 * program's data and counts its decodings, which shows whether a refused load reached it. Faults
 * are put in at the file layer to make a write or read fail.
 */
#include "common/files/data_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/dos_files.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace dos = host::dos;

// A record of 16 bytes with an older form of 8 bytes, standing in for a
// program's data file.
class BytesRecord : public DataRecord {
 public:
  std::span<const DataFileForm> Forms() const override { return kForms; }
  std::vector<uint8_t> Encode() const override { return state; }
  void Decode(std::span<const uint8_t> bytes) override {
    // Takes whatever length it is given, so after an older file the state is 8 bytes long and not
    // 16.
    state.assign(bytes.begin(), bytes.end());
    ++decoded;
  }

  // Each form pairs a file length with the text shown on reading it. A file of any other length
  // has to be refused before Decode is called.
  static constexpr DataFileForm kForms[] = {{16, ""}, {8, "Reading an old file"}};
  // Starts filled with 0x42, so a test can tell a record that was left alone from one that was
  // loaded.
  std::vector<uint8_t> state = std::vector<uint8_t>(16, 0x42);
  int decoded = 0;
};

std::string Bytes(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

// A test host whose drive C is a scratch directory.
class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!drive_.Ok()) GTEST_SKIP() << "no scratch directory could be made";
    ASSERT_TRUE(files_.MapDrive('C', drive_.Path()));
    // The host holds only a pointer; the fixture owns the files object and has to outlive each
    // script that uses it.
    t_.host.files = &files_;
  }

  // Runs body with the keys typed; true when it returned before they ran out.
  bool Run(std::string_view keys, const std::function<void()>& body) {
    t_.terminal.Type(keys);
    // A dialog that still waits for a key when none is left makes this false. Tests that want to
    // look at an open prompt type too few keys on purpose and expect false.
    return t_.RunScript(body);
  }

  TempDrive drive_;
  host::DosFiles files_;
  TestHost t_;
  char data_drive_ = 'C';
  bool listing_ = true;
  // Bound to the two members above, not to their values at this moment: a test that later sets
  // data_drive_ or listing_ changes what the dialogs see.
  DataFileContext context_{t_.host, data_drive_, listing_};
  BytesRecord record_;
  bool failed_ = false;
};

TEST(IoErrorTextTest, GivesEachCodeItsMessage) {
  struct Row {
    int code;
    const char* text;
  } rows[] = {
      {2, "File not found"},
      {3, "Path not found"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {6, "Invalid file handle"},
      {12, "Invalid access code"},
      {15, "Invalid drive number"},
      {16, "Cannot remove current directory"},
      {17, "Cannot rename across drives"},
      {100, "Disk read error"},
      {101, "Disk write error"},
      {102, "File not assigned"},
      {103, "File not open"},
      {104, "File not open for input"},
      {105, "File not open for output"},
      {106, "Invalid numeric format"},
      {dos::kGeneralFailure, "Unknown I/O error"},
      {7, "Unknown I/O error"},
      {107, "Unknown I/O error"},
  };
  // Codes 7 and 107 lie beside known ones but have no text of their own, so they get the general
  // message and not a neighbour's.
  for (const Row& row : rows) EXPECT_EQ(IoErrorText(row.code), row.text) << row.code;
}

TEST(ReportIoErrorTest, ClearsTheScreenOnlyWhenAskedAndOnlyOnAnError) {
  TestHost t;
  // Starts as true so that the first call shows a success sets the flag back, and does not merely
  // leave it alone.
  bool failed = true;
  t.console.WriteAt(1, 3, "keep");
  ReportIoError(t.console, host::IoResult{}, failed, true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(t.Text(1, 3, 4), "keep");
  ReportIoError(t.console, host::IoResult{dos::kAccessDenied}, failed, false);
  EXPECT_TRUE(failed);
  EXPECT_EQ(t.Text(1, 3, 4), "keep");
  // Messages on row 25 are centred: 18 characters start at column 40 - 18/2 = 31. Columns count
  // from 1 here, while find on a row counts from 0, so the 14 characters below start at column 33
  // and are found at 32.
  EXPECT_EQ(t.Text(31, 25, 18), "File access denied");
  EXPECT_TRUE(t.Screen().At(31, 25).Blink());
  ReportIoError(t.console, host::IoResult{dos::kFileNotFound}, failed, true);
  EXPECT_EQ(t.Text(1, 3, 4), "    ");
  EXPECT_EQ(t.Row(25).find("File not found"), 32u);
}

TEST_F(DataFilesTest, SavedRecordLoadsBackAndTypedLowerCaseIsStoredUpperCase) {
  record_.state = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_TRUE(Run("demo1\r", [&] { SaveDataFile(context_, record_, failed_, "KVD"); }));
  EXPECT_FALSE(failed_);
  // The listing holds this one name, so no temporary file remains beside the saved one.
  EXPECT_EQ(drive_.Listing(), "DEMO1.KVD");
  EXPECT_EQ(drive_.ReadFile("DEMO1.KVD"), Bytes(record_.state));

  // The screen as the name was typed: title, prompt, drive and extension.
  const host::TextScreen& typing = t_.terminal.Snapshots().back();
  EXPECT_EQ(typing.TextAt(1, 1, 9), "SAVE FILE");
  // The drive is written over the end of the prompt, as the screen has it.
  EXPECT_EQ(typing.TextAt(10, 5, 42), "Enter output file name......C:DEMO1   .KVD");

  // A new record still holds its 0x42 filling, so the equal state below can only come from the
  // file.
  BytesRecord loaded;
  ASSERT_TRUE(Run("DEMO1\r", [&] { LoadDataFile(context_, loaded, failed_, "KVD"); }));
  EXPECT_FALSE(failed_);
  EXPECT_EQ(loaded.state, record_.state);
  EXPECT_EQ(t_.terminal.Snapshots().back().TextAt(1, 1, 9), "LOAD FILE");
}

TEST_F(DataFilesTest, AnEmptyNameIsNoName) {
  std::string name;
  ASSERT_TRUE(Run("\r", [&] { EnterFileName(context_, name, 5, false, "KVD", "Name"); }));
  // Only the drive and the extension are left, which is how the dialogs can tell that no name was
  // given.
  EXPECT_EQ(name, "C:.KVD");

  ASSERT_TRUE(Run("\r", [&] { SaveDataFile(context_, record_, failed_, "KVD"); }));
  EXPECT_TRUE(failed_);
  EXPECT_EQ(t_.Row(25).find("Data File not stored."), 29u);
  EXPECT_EQ(drive_.Listing(), "");

  // Set back by hand, so that the true below comes from the load and not from the save before it.
  failed_ = false;
  ASSERT_TRUE(Run("\r", [&] { LoadDataFile(context_, record_, failed_, "KVD"); }));
  EXPECT_TRUE(failed_);
  // The load gives up before any file is read.
  EXPECT_EQ(record_.decoded, 0);
  EXPECT_FALSE(t_.ScreenContains("LOAD FILE"));
}

TEST_F(DataFilesTest, SaveOntoAnExistingFileAnsweredNoWritesNothing) {
  ASSERT_TRUE(drive_.WriteFile("OLD.KVD", "old contents"));
  // After the name comes x, which is no answer to the question and must not count as a yes, and
  // then N.
  ASSERT_TRUE(Run("old\rxN", [&] { SaveDataFile(context_, record_, failed_, "KVD"); }));
  // Declining is a choice and not an error, so the flag stays false and row 25 stays blank.
  EXPECT_FALSE(failed_);
  EXPECT_EQ(drive_.ReadFile("OLD.KVD"), "old contents");
  EXPECT_EQ(t_.terminal.Snapshots().back().TextAt(10, 5, 54),
            "File already exist do you wish to write over it? (Y/N)");
  EXPECT_EQ(t_.Row(25), std::string(80, ' '));

  ASSERT_TRUE(Run("OLD\rY", [&] { SaveDataFile(context_, record_, failed_, "KVD"); }));
  EXPECT_FALSE(failed_);
  EXPECT_EQ(drive_.ReadFile("OLD.KVD"), Bytes(record_.state));
}

TEST_F(DataFilesTest, AFailedWriteKeepsTheOldFileByteForByte) {
  ASSERT_TRUE(drive_.WriteFile("KEEP.KVD", "the previous record"));
  // The next write fails as if the disk had refused it, after the user agreed to replace the file.
  files_.InjectFault(host::DosOp::Write, dos::kDiskWriteError);
  ASSERT_TRUE(Run("KEEP\rY", [&] { SaveDataFile(context_, record_, failed_, "KVD"); }));
  EXPECT_TRUE(failed_);
  EXPECT_TRUE(t_.ScreenContains("Disk write error"));
  // The old contents can survive only if the new bytes do not go straight over the old file.
  EXPECT_EQ(drive_.ReadFile("KEEP.KVD"), "the previous record");
  EXPECT_EQ(drive_.Listing(), "KEEP.KVD");  // no temporary file is left
}

TEST_F(DataFilesTest, ASaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
  ASSERT_TRUE(drive_.WriteFile("KEEP.KVD", "the previous record"));
  ::chmod(drive_.Path().c_str(), 0500);
  // Mode 0500 does not hold back root, for whom the save would succeed, so there is nothing to
  // test then.
  if (::access(drive_.Path().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "running with write access to any directory (root)";
  }
  ASSERT_TRUE(Run("KEEP\rY", [&] { SaveDataFile(context_, record_, failed_, "KVD"); }));
  ::chmod(drive_.Path().c_str(), 0700);
  EXPECT_TRUE(failed_);
  EXPECT_TRUE(t_.ScreenContains("File access denied"));
  EXPECT_EQ(drive_.ReadFile("KEEP.KVD"), "the previous record");
  EXPECT_EQ(drive_.Listing(), "KEEP.KVD");
}

// A drive whose directory takes no new file whoever asks (procfs refuses
// the name itself): the save is refused as access, not as a missing file.
TEST_F(DataFilesTest, ASaveOntoADriveThatTakesNoNewFileIsAccessDenied) {
  if (!files_.MapDrive('P', "/proc")) GTEST_SKIP() << "no /proc to refuse a new file";
  data_drive_ = 'P';
  // No answer is typed after the name, as there is no such file on the drive and so no question
  // about writing over it.
  ASSERT_TRUE(Run("NEW\r", [&] { SaveDataFile(context_, record_, failed_, "KVD"); }));
  EXPECT_TRUE(failed_);
  EXPECT_TRUE(t_.ScreenContains("File access denied")) << t_.Row(25);
  EXPECT_FALSE(t_.ScreenContains("File not found"));
}

TEST_F(DataFilesTest, ListingShowsTheFirst45NamesInNineRowsOfFive) {
  // One file more than the list can show, so F45 has to be left out. The two-digit numbers make
  // the order by name the same as the order by number.
  for (int i = 0; i < 46; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.kvd", i);
    ASSERT_TRUE(drive_.WriteFile(name, "x"));
  }
  ASSERT_TRUE(drive_.WriteFile("OTHER.KHD", "x"));
  std::string name;
  // No keys are typed, so the dialog stops at the name prompt and leaves the listing on the screen
  // to be checked.
  ASSERT_FALSE(Run("", [&] { EnterFileName(context_, name, 5, true, "KVD", "Name"); }));
  const host::TextScreen& screen = t_.Screen();
  EXPECT_EQ(screen.TextAt(1, 13, 45), "directory of first 45 data files on drive  C:");
  EXPECT_EQ(screen.RowText(14), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(15).substr(0, 75),
            "      F00.KVD        F01.KVD        F02.KVD        F03.KVD        F04.KVD  ");
  int listed = 0;
  for (int row = 15; row <= 23; ++row) {
    for (int field = 0; field < 5; ++field) {
      // Five fields of 15 columns start at columns 1, 16, 31, 46 and 61. The seventh name, F06, is
      // therefore in row 16, field 1, at column 16.
      const std::string shown = screen.TextAt(1 + field * 15, row, 15);
      char expected[16];
      // Six spaces, seven characters of name and two spaces make 15, which with the closing zero
      // just fills the buffer of 16.
      std::snprintf(expected, sizeof expected, "      F%02d.KVD  ", listed);
      EXPECT_EQ(shown, expected) << row << " " << field;
      ++listed;
    }
  }
  EXPECT_EQ(listed, 45);
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  EXPECT_FALSE(t_.ScreenContains("F45.KVD"));
  EXPECT_FALSE(t_.ScreenContains("OTHER"));
}

TEST_F(DataFilesTest, NoListingWhenItIsSwitchedOffOrNotWanted) {
  ASSERT_TRUE(drive_.WriteFile("A.KVD", "x"));
  std::string name;
  listing_ = false;
  // The listing needs both the user's switch and the caller's wish. This call wants it with the
  // switch off; the next has the switch on but does not want it.
  ASSERT_FALSE(Run("", [&] { EnterFileName(context_, name, 5, true, "KVD", "Name"); }));
  EXPECT_FALSE(t_.ScreenContains("directory of first"));
  listing_ = true;
  ASSERT_FALSE(Run("", [&] { EnterFileName(context_, name, 5, false, "KVD", "Name"); }));
  EXPECT_FALSE(t_.ScreenContains("directory of first"));
}

TEST_F(DataFilesTest, LoadRefusesLengthsThatAreNoForm) {
  // The lengths just beside the two forms, 8 and 16, along with an empty file and one too long for
  // a 16-bit length.
  for (size_t length : {size_t{0}, size_t{7}, size_t{9}, size_t{15}, size_t{17}, size_t{70000}}) {
    ASSERT_TRUE(drive_.WriteFile("ODD.KVD", std::string(length, 'z')));
    failed_ = false;
    ASSERT_TRUE(Run("ODD\r", [&] { LoadDataFile(context_, record_, failed_, "KVD"); }));
    EXPECT_TRUE(failed_) << length;
    EXPECT_EQ(t_.Row(25).find("File length error"), 31u) << length;
    // The record is the same for all lengths, so the count must still be 0 after the last of them.
    EXPECT_EQ(record_.decoded, 0) << length;
    EXPECT_FALSE(t_.ScreenContains("LOAD FILE")) << length;
  }
}

TEST_F(DataFilesTest, AnOlderFormShowsItsTextAndPauses) {
  ASSERT_TRUE(drive_.WriteFile("OLDFORM.KVD", "12345678"));
  ASSERT_TRUE(Run("OLDFORM\r", [&] { LoadDataFile(context_, record_, failed_, "KVD"); }));
  EXPECT_FALSE(failed_);
  EXPECT_EQ(Bytes(record_.state), "12345678");
  EXPECT_TRUE(t_.ScreenContains("Reading an old file"));
  // The time is counted by the scripted terminal, so the two seconds the notice stays up are
  // checked as a number.
  EXPECT_EQ(t_.terminal.SleptMilliseconds(), 2000);
}

TEST_F(DataFilesTest, LoadErrorsClearTheScreenAndShowTheirMessage) {
  struct Row {
    char drive;
    const char* keys;
    const char* message;
  } rows[] = {
      {'C', "NONE\r", "File not found"},
      {'Q', "NONE\r", "Invalid drive number"},
  };
  for (const Row& row : rows) {
    // Drive Q is not mapped, so its case fails on the drive before a file is looked for. The
    // context sees the new letter at once.
    data_drive_ = row.drive;
    failed_ = false;
    ASSERT_TRUE(Run(row.keys, [&] { LoadDataFile(context_, record_, failed_, "KVD"); }));
    EXPECT_TRUE(failed_) << row.message;
    EXPECT_TRUE(t_.ScreenContains(row.message)) << row.message;
    EXPECT_FALSE(t_.ScreenContains("LOAD FILE")) << row.message;
    EXPECT_EQ(record_.decoded, 0);
  }
}

TEST_F(DataFilesTest, ReadErrorLeavesTheRecordUntouched) {
  ASSERT_TRUE(drive_.WriteFile("GOOD.KVD", std::string(16, 'g')));
  files_.InjectFault(host::DosOp::Read, dos::kDiskReadError);
  // This call is given the full name and asks for nothing, so it returns with no key typed.
  ASSERT_TRUE(Run("", [&] { ReadDataFile(t_.host, record_, failed_, "C:GOOD.KVD"); }));
  EXPECT_TRUE(failed_);
  EXPECT_TRUE(t_.ScreenContains("Disk read error"));
  EXPECT_EQ(record_.decoded, 0);
  // Decoding waits until the whole file was read without error, so a failed read costs the user
  // nothing of the record in memory.
  EXPECT_EQ(record_.state, std::vector<uint8_t>(16, 0x42));
}

TEST_F(DataFilesTest, RenameOntoAnExistingNameIsRefused) {
  ASSERT_TRUE(drive_.WriteFile("ONE.KVD", "one"));
  ASSERT_TRUE(drive_.WriteFile("TWO.KVD", "two"));
  // Two names are typed, the old one and then the new one. A rename that simply replaced the
  // target would lose the contents of TWO.
  ASSERT_TRUE(Run("ONE\rTWO\r", [&] { RenameDataFile(context_, failed_, "KVD"); }));
  EXPECT_TRUE(failed_);
  EXPECT_EQ(t_.Row(25).find("File access denied"), 30u);
  EXPECT_EQ(drive_.ReadFile("ONE.KVD"), "one");
  EXPECT_EQ(drive_.ReadFile("TWO.KVD"), "two");

  ASSERT_TRUE(Run("one\rthree\r", [&] { RenameDataFile(context_, failed_, "KVD"); }));
  EXPECT_FALSE(failed_);
  // ONE is gone and THREE has its contents, so the file was moved and not copied. The typed lower
  // case is stored in upper case here too.
  EXPECT_EQ(drive_.Listing(), "THREE.KVD TWO.KVD");
  EXPECT_EQ(drive_.ReadFile("THREE.KVD"), "one");
}

// A terminal that puts a file on the drive as the key ending the old name
// is taken, so a listing drawn after that would show it.
class FileAddingTerminal : public host::ScriptedTerminal {
 public:
  FileAddingTerminal(const TempDrive& drive, size_t at_key) : drive_(drive), at_key_(at_key) {}
  host::Key WaitKey() override {
    // KeysTaken counts the keys already handed out. With 3, the file is written while the fourth
    // key is asked for, which after "ONE" is the Enter.
    if (KeysTaken() == at_key_) drive_.WriteFile("ADDED.KVD", "x");
    return ScriptedTerminal::WaitKey();
  }

 private:
  const TempDrive& drive_;
  size_t at_key_;
};

TEST_F(DataFilesTest, RenameShowsNoListingForTheNewName) {
  ASSERT_TRUE(drive_.WriteFile("ONE.KVD", "one"));
  listing_ = true;
  // ADDED.KVD appears while the Enter after "ONE" is taken (the 4th key).
  FileAddingTerminal terminal(drive_, 3);
  // The special terminal needs a console, host and context of its own, but they share the
  // fixture's files, so both see the same drive C.
  host::Console console(terminal);
  host::MemoryPrinter printer;
  host::Host h{console, printer};
  h.files = &files_;
  DataFileContext context{h, data_drive_, listing_};
  terminal.Type("ONE\r");
  // The keys end with the old name, so the dialog stops at the prompt for the new one with the
  // screen still up.
  ASSERT_FALSE(t_.RunScript([&] { RenameDataFile(context, failed_, "KVD"); }));
  const host::TextScreen& screen = console.Screen();
  EXPECT_EQ(screen.TextAt(1, 1, 11), "RENAME FILE");
  EXPECT_EQ(screen.TextAt(10, 7, 42), "Enter new file name.........C:        .KVD");
  // The listing is the one drawn for the old name, before the file came.
  EXPECT_EQ(screen.TextAt(1, 13, 12), "directory of");
  EXPECT_EQ(screen.TextAt(1, 15, 15), "      ONE.KVD  ");
  for (int row = 1; row <= host::kRows; ++row) {
    EXPECT_EQ(screen.RowText(row).find("ADDED"), std::string::npos) << "row " << row;
  }
  // Proves that the file was really there. Without this check, a file that was never written would
  // pass the search above as well.
  EXPECT_TRUE(drive_.FileExists("ADDED.KVD"));
}

TEST_F(DataFilesTest, DeleteAsksAndAnErrorStaysVisible) {
  ASSERT_TRUE(drive_.WriteFile("GONE.KVD", "x"));
  ASSERT_TRUE(Run("GONE\rN", [&] { DeleteDataFile(context_, failed_, "KVD"); }));
  EXPECT_EQ(t_.terminal.Snapshots().back().TextAt(16, 8, 48),
            "Are you sure you want this file deleted?  (Y/N) ");
  // With N the file stays and the question is taken off the screen.
  EXPECT_TRUE(drive_.FileExists("GONE.KVD"));
  EXPECT_FALSE(t_.ScreenContains("Are you sure"));

  ASSERT_TRUE(Run("gone\rY", [&] { DeleteDataFile(context_, failed_, "KVD"); }));
  EXPECT_FALSE(failed_);
  EXPECT_FALSE(drive_.FileExists("GONE.KVD"));

  // The file is already gone, so the deletion itself fails, and its message must still be readable
  // when the dialog returns.
  ASSERT_TRUE(Run("GONE\rY", [&] { DeleteDataFile(context_, failed_, "KVD"); }));
  EXPECT_TRUE(failed_);
  EXPECT_TRUE(t_.ScreenContains("File not found"));
}

TEST_F(DataFilesTest, ChangeDataDriveTakesOneLetterOrKeepsTheOld) {
  struct Row {
    const char* keys;
    char expected;
    size_t beeps;
  } rows[] = {{"d\r", 'D', 0}, {"\r", 'C', 0}, {"1A\r", 'A', 1}, {"AB\r", 'A', 0}};
  for (const Row& row : rows) {
    TestHost t;
    char drive = 'C';
    t.terminal.Type(row.keys);
    ASSERT_TRUE(t.RunScript([&] { ChangeDataDrive(t.console, drive); }));
    EXPECT_EQ(drive, row.expected) << row.keys;
    EXPECT_EQ(t.terminal.BeepCount(), row.beeps) << row.keys;
    // The first snapshot shows the screen as it was before an answer was given, so it names drive
    // C in each case.
    EXPECT_EQ(t.terminal.Snapshots().front().TextAt(10, 5, 35),
              "Current default data file drive  C:");
    EXPECT_EQ(t.terminal.Snapshots().front().TextAt(10, 10, 40),
              "Enter new default data file drive.......");
  }
}

TEST_F(DataFilesTest, FilesOnAnotherDriveAreFoundThere) {
  TempDrive other;
  ASSERT_TRUE(other.Ok());
  ASSERT_TRUE(files_.MapDrive('A', other.Path()));
  ASSERT_TRUE(other.WriteFile("floppy.kvd", std::string(16, 'f')));
  // The name on disk is in lower case and still matches the DOS name in upper case. The check on C
  // shows that the letter decides which directory is searched.
  EXPECT_TRUE(FileExists(t_.host, "A:FLOPPY.KVD"));
  EXPECT_FALSE(FileExists(t_.host, "C:FLOPPY.KVD"));
}

}  // namespace
