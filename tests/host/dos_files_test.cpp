/*
 * Checks DosFiles, which serves DOS style names such as D:DEMO.KVD from host directories mapped to
 * drive letters, and reports failures as DOS error codes. Most tests share a fixture that maps a
 * fresh scratch directory as drive D. They prepare files directly on the host, act through
 * DosFiles, then look at the directory again to see what really happened to names, contents and
 * permissions. Free-standing tests cover name normalizing, the translation of errno values and the
 * default drives.
 */
#include "host/dos_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

namespace fs = std::filesystem;
using host::DosFiles;
using host::DosOp;
using host::IoResult;
namespace dos = host::dos;

namespace {

// A scratch directory per test, mapped as drive D.
class DosFilesTest : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the X characters, so it needs the string's own buffer. The
  // drive is mapped with a small 'd' while the tests mostly say D:, so they also rely on drive
  // letters ignoring case.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dosfiles-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(files_.MapDrive('d', dir_.string()));
  }
  // A test may leave the directory without write permission, and then its entries could not be
  // removed, so the owner's rights come back first. Errors are ignored because cleaning up is not
  // what is being tested.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  // Writes past DosFiles, so the name on disk keeps exactly the case given here.
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened reads as empty, so a comparison with kOld or kNew then fails
  // instead of throwing.
  std::vector<uint8_t> Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Lists whatever is in the directory, so a leftover temporary file shows up too. Sorting is
  // needed because directory_iterator promises no order.
  std::vector<std::string> DiskNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  DosFiles files_;
};

// The two differ in length as well as content: kNew written over kOld without truncating would
// leave five old bytes behind and be noticed.
const std::vector<uint8_t> kOld = {1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<uint8_t> kNew = {9, 9, 9};

// The rows sit on both sides of the limits: ABCDEFGH has the eight characters a name may have and
// ABCDEFGHI one too many, and KVDX is one too long for an extension. Separators, a second dot, an
// empty base name and a drive that is no letter are refused too, so no accepted name can lead out
// of the drive's directory.
TEST(DosNameTest, NormalizesEightThreeNamesAndRefusesPaths) {
  struct Row {
    const char* name;
    const char* expected;  // nullptr: not a DOS name
  } rows[] = {
      {"demo.kvd", "DEMO.KVD"},
      {"c:demo.kvd", "C:DEMO.KVD"},
      {"KVMENU.HLP", "KVMENU.HLP"},
      {"ABCDEFGH.KVD", "ABCDEFGH.KVD"},
      {"ABCDEFGHI.KVD", nullptr},
      {"A.KVDX", nullptr},
      {".KVD", nullptr},
      {"..", nullptr},
      {"../X.KVD", nullptr},
      {"C:../X.KVD", nullptr},
      {"SUB/X.KVD", nullptr},
      {"SUB\\X.KVD", nullptr},
      {"A.B.C", nullptr},
      {"", nullptr},
      {"1:X.KVD", nullptr},
      {"NOEXT", "NOEXT"},
  };
  for (const Row& row : rows) {
    std::optional<std::string> got = host::NormalizeDosName(row.name);
    if (row.expected == nullptr) {
      EXPECT_FALSE(got.has_value()) << row.name;
    } else {
      ASSERT_TRUE(got.has_value()) << row.name;
      EXPECT_EQ(*got, row.expected);
    }
  }
}

TEST_F(DosFilesTest, FindsAFileWhateverTheCaseOfItsNameOnDisk) {
  Put("demo.kvd", kOld);
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(files_.Read("D:DEMO.KVD", 100, bytes).Ok());
  EXPECT_EQ(bytes, kOld);
  EXPECT_TRUE(files_.Exists("d:Demo.Kvd"));
  uint64_t length = 0;
  EXPECT_TRUE(files_.Length("D:DEMO.KVD", length).Ok());
  EXPECT_EQ(length, kOld.size());
}

// On a host that tells case apart, creating DEMO.KVD would leave two files that are the same one
// to DOS. The directory listing catches that, which reading the contents back would not.
TEST_F(DosFilesTest, WriteOverAnExistingFileKeepsItsNameOnDisk) {
  Put("demo.kvd", kOld);
  EXPECT_TRUE(files_.Write("D:DEMO.KVD", kNew).Ok());
  EXPECT_EQ(DiskNames(), std::vector<std::string>{"demo.kvd"});
  EXPECT_EQ(Get("demo.kvd"), kNew);
}

TEST_F(DosFilesTest, NewFileGetsTheUpperCaseName) {
  EXPECT_TRUE(files_.Write("d:new.kvd", kNew).Ok());
  EXPECT_EQ(DiskNames(), std::vector<std::string>{"NEW.KVD"});
  EXPECT_EQ(Get("NEW.KVD"), kNew);
}

TEST_F(DosFilesTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  Put("KEEP.KVD", kOld);
  for (int code : {dos::kDiskWriteError, dos::kAccessDenied}) {
    files_.InjectFault(DosOp::Write, code);
    // The failing write is larger than the old file and of other bytes, so any part of it that
    // reached KEEP.KVD would show in the next check.
    EXPECT_EQ(files_.Write("D:KEEP.KVD", std::vector<uint8_t>(9000, 0xAA)), IoResult{code});
    EXPECT_EQ(Get("KEEP.KVD"), kOld);
    EXPECT_EQ(DiskNames(), std::vector<std::string>{"KEEP.KVD"});
  }
  // The fault is used up: the next write goes through.
  EXPECT_TRUE(files_.Write("D:KEEP.KVD", kNew).Ok());
  EXPECT_EQ(Get("KEEP.KVD"), kNew);
}

TEST_F(DosFilesTest, WriteIntoAReadOnlyDirectoryIsRefusedAndKeepsTheOldFile) {
  Put("KEEP.KVD", kOld);
  // Read and search rights stay, so the old file can still be found and read; only making or
  // replacing entries is refused.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes anywhere; then the directory is no test of anything.
  if (::access(dir_.c_str(), W_OK) == 0)
    GTEST_SKIP() << "running with write access to any directory";
  EXPECT_EQ(files_.Write("D:KEEP.KVD", kNew), IoResult{dos::kAccessDenied});
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Get("KEEP.KVD"), kOld);
  EXPECT_EQ(DiskNames(), std::vector<std::string>{"KEEP.KVD"});
}

// A refused permission or a read-only file system is "access denied" at
// every step; a missing name means "not found" only where an existing file
// was looked for, never while a save makes or writes its new file.
TEST(DosErrorOf, MeansWhatTheHostErrorMeansAtItsStep) {
  using host::FileStep;
  constexpr FileStep kSteps[] = {FileStep::Read, FileStep::Create, FileStep::Write,
                                 FileStep::Change};
  for (int refused : {EACCES, EPERM, EROFS}) {
    for (FileStep step : kSteps) {
      EXPECT_EQ(host::DosErrorOf(refused, step), dos::kAccessDenied)
          << "errno " << refused << " step " << static_cast<int>(step);
    }
  }
  // The same errno changes its meaning with the step: ENOENT gives kFileNotFound for Read,
  // kAccessDenied for Create and kDiskWriteError for Write.
  struct Row {
    int error;
    FileStep step;
    int code;
  } rows[] = {
      {ENOENT, FileStep::Read, dos::kFileNotFound},
      {ENOENT, FileStep::Change, dos::kFileNotFound},
      {ENOENT, FileStep::Create, dos::kAccessDenied},
      {ENOENT, FileStep::Write, dos::kDiskWriteError},
      {EIO, FileStep::Read, dos::kDiskReadError},
      {EIO, FileStep::Create, dos::kDiskWriteError},
      {EIO, FileStep::Write, dos::kDiskWriteError},
      {ENOSPC, FileStep::Write, dos::kDiskWriteError},
      {EXDEV, FileStep::Change, dos::kNotSameDevice},
      {EOVERFLOW, FileStep::Read, dos::kGeneralFailure},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(host::DosErrorOf(row.error, row.step), row.code)
        << "errno " << row.error << " step " << static_cast<int>(row.step);
  }
}

// Directories that take no new file even from root, so this runs whoever
// runs the tests: procfs refuses the name (ENOENT), sysfs the permission.
TEST(DosFilesRefusingDrive, ASaveThereIsAccessDenied) {
  for (const char* directory : {"/proc", "/sys"}) {
    DosFiles files;
    if (!files.MapDrive('P', directory)) {
      GTEST_SKIP() << directory << " is not there to refuse a new file";
    }
    // In /proc the host reports ENOENT when the file is created, which the Create step turns into
    // access denied, so both directories must give the same code.
    EXPECT_EQ(files.Write("P:NEW.KVD", kNew), IoResult{dos::kAccessDenied}) << directory;
    EXPECT_FALSE(files.Exists("P:NEW.KVD")) << directory;
  }
}

// POSIX lets a file be replaced or unlinked by anyone who may write its directory, whatever the
// file's own mode. The DOS read-only rule therefore has to be kept by DosFiles itself, and losing
// that check would let both calls succeed here.
TEST_F(DosFilesTest, AReadOnlyFileIsNeitherReplacedNorDeleted) {
  Put("LOCKED.KVD", kOld);
  fs::permissions(dir_ / "LOCKED.KVD", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(files_.Write("D:LOCKED.KVD", kNew), IoResult{dos::kAccessDenied});
  EXPECT_EQ(files_.Delete("D:LOCKED.KVD"), IoResult{dos::kAccessDenied});
  EXPECT_EQ(Get("LOCKED.KVD"), kOld);
  EXPECT_EQ(DiskNames(), std::vector<std::string>{"LOCKED.KVD"});
  // DOS renames a read-only file.
  EXPECT_TRUE(files_.Rename("D:LOCKED.KVD", "D:MOVED.KVD").Ok());
}

// Owner read and write alone is narrower than the mode a new file usually gets, so a save that
// puts a new file in place of the old one without carrying the mode over would widen it.
TEST_F(DosFilesTest, WriteKeepsThePermissionsOfTheOldFile) {
  Put("KEEP.KVD", kOld);
  fs::permissions(dir_ / "KEEP.KVD", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(files_.Write("D:KEEP.KVD", kNew).Ok());
  EXPECT_EQ(fs::status(dir_ / "KEEP.KVD").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Each kind of failure has its own code: an unmapped drive is kInvalidDrive, a name with a path in
// it kPathNotFound, a missing file kFileNotFound. A directory with a valid DOS name is there but
// is no file, so Read, Write, Length and Delete answer kAccessDenied while Exists says false.
TEST_F(DosFilesTest, ErrorsComeAsDosCodes) {
  fs::create_directory(dir_ / "SUB.KVD");
  std::vector<uint8_t> bytes;
  uint64_t length = 0;
  EXPECT_EQ(files_.Read("D:NONE.KVD", 10, bytes), IoResult{dos::kFileNotFound});
  EXPECT_EQ(files_.Read("Q:NONE.KVD", 10, bytes), IoResult{dos::kInvalidDrive});
  EXPECT_EQ(files_.Write("Q:NONE.KVD", kNew), IoResult{dos::kInvalidDrive});
  EXPECT_EQ(files_.Read("D:../ESCAPE.KVD", 10, bytes), IoResult{dos::kPathNotFound});
  EXPECT_EQ(files_.Write("D:SUB/X.KVD", kNew), IoResult{dos::kPathNotFound});
  EXPECT_EQ(files_.Read("D:SUB.KVD", 10, bytes), IoResult{dos::kAccessDenied});
  EXPECT_EQ(files_.Write("D:SUB.KVD", kNew), IoResult{dos::kAccessDenied});
  EXPECT_EQ(files_.Length("D:SUB.KVD", length), IoResult{dos::kAccessDenied});
  EXPECT_EQ(files_.Delete("D:SUB.KVD"), IoResult{dos::kAccessDenied});
  EXPECT_EQ(files_.Delete("D:NONE.KVD"), IoResult{dos::kFileNotFound});
  EXPECT_FALSE(files_.Exists("D:SUB.KVD"));
  EXPECT_FALSE(files_.Exists("D:NONE.KVD"));
  EXPECT_TRUE(fs::is_directory(dir_ / "SUB.KVD"));
}

// MapDrive accepts only a directory that exists, so it has to be removed after the mapping. Read
// must then blame the path and not the file, although the host reports ENOENT for both.
TEST_F(DosFilesTest, ADriveWhoseDirectoryHasGoneGivesPathNotFound) {
  const fs::path gone = dir_ / "gone";
  fs::create_directory(gone);
  ASSERT_TRUE(files_.MapDrive('E', gone.string()));
  fs::remove(gone);
  std::vector<uint8_t> bytes;
  std::vector<std::string> names;
  EXPECT_EQ(files_.Read("E:X.KVD", 10, bytes), IoResult{dos::kPathNotFound});
  EXPECT_EQ(files_.List('E', "KVD", names), IoResult{dos::kPathNotFound});
}

// A refused mapping leaves the letter unmapped, as the empty DriveDirectory('F') shows.
TEST_F(DosFilesTest, MapDriveRefusesBadLettersAndMissingDirectories) {
  EXPECT_FALSE(files_.MapDrive('1', dir_.string()));
  EXPECT_FALSE(files_.MapDrive('F', (dir_ / "missing").string()));
  EXPECT_FALSE(files_.DriveDirectory('F').has_value());
  EXPECT_EQ(files_.DriveDirectory('d'), dir_.string());
}

TEST_F(DosFilesTest, NamesWithoutADriveAreOnTheCurrentDrive) {
  EXPECT_EQ(files_.CurrentDrive(), 'C');
  // Replaces the default mapping of C, the process's current directory, so that the test stays
  // inside its scratch directory.
  ASSERT_TRUE(files_.MapDrive('C', dir_.string()));
  Put("INSTALL.DTA", kOld);
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(files_.Read("install.dta", 100, bytes).Ok());
  EXPECT_EQ(bytes, kOld);
  EXPECT_TRUE(files_.Exists("C:INSTALL.DTA"));
}

TEST(DosFilesDefaultTest, DriveCIsTheCurrentDirectory) {
  DosFiles files;
  EXPECT_EQ(files.DriveDirectory('C'), fs::current_path().string());
  EXPECT_FALSE(files.DriveDirectory('D').has_value());
}

// Read treats its number as a cap: 65536 of the 70000 bytes come back and the call still succeeds.
// ReadExact treats it as a requirement: 8908 bytes can be taken from the longer file, but the 8
// byte file fails and the buffer, still holding 8908 bytes from the call before, must end up
// empty.
TEST_F(DosFilesTest, ReadStopsAtTheCapAndReadExactNeedsTheWholeLength) {
  Put("BIG.KVD", std::vector<uint8_t>(70000, 7));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(files_.Read("D:BIG.KVD", 65536, bytes).Ok());
  EXPECT_EQ(bytes.size(), 65536u);
  EXPECT_TRUE(files_.ReadExact("D:BIG.KVD", 8908, bytes).Ok());
  EXPECT_EQ(bytes.size(), 8908u);
  Put("SHORT.KVD", kOld);
  EXPECT_EQ(files_.ReadExact("D:SHORT.KVD", 8908, bytes), IoResult{dos::kDiskReadError});
  EXPECT_TRUE(bytes.empty());
}

// The target check ignores case, so taken.kvd on disk blocks TAKEN.KVD, which a plain host rename
// would not notice. A file renamed to its own name is refused as well, since that target exists.
TEST_F(DosFilesTest, RenameRefusesAnExistingTargetAndRenamesNothing) {
  Put("OLD.KVD", kOld);
  Put("taken.kvd", kNew);
  EXPECT_EQ(files_.Rename("D:OLD.KVD", "D:TAKEN.KVD"), IoResult{dos::kAccessDenied});
  EXPECT_EQ(files_.Rename("D:OLD.KVD", "D:OLD.KVD"), IoResult{dos::kAccessDenied});
  EXPECT_EQ(Get("OLD.KVD"), kOld);
  EXPECT_EQ(Get("taken.kvd"), kNew);
  EXPECT_EQ(files_.Rename("D:NONE.KVD", "D:OTHER.KVD"), IoResult{dos::kFileNotFound});
  EXPECT_EQ(files_.Rename("D:OLD.KVD", "C:OTHER.KVD"), IoResult{dos::kNotSameDevice});
  EXPECT_EQ(files_.Rename("D:OLD.KVD", "D:../OTHER.KVD"), IoResult{dos::kPathNotFound});
  EXPECT_TRUE(files_.Rename("d:old.kvd", "D:FRESH.KVD").Ok());
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"FRESH.KVD", "taken.kvd"}));
  EXPECT_EQ(Get("FRESH.KVD"), kOld);
}

TEST_F(DosFilesTest, AFifoBearingAFileNameNeitherHangsNorIsRead) {
  const fs::path fifo = dir_ / "PIPE.KVD";
  if (::mkfifo(fifo.c_str(), 0600) != 0) GTEST_SKIP() << "the host makes no FIFO here";
  // Opening a FIFO for reading blocks until a writer appears, so the calls run on another thread,
  // where a hang can be timed.
  auto probe = std::async(std::launch::async, [&] {
    std::vector<uint8_t> bytes;
    (void)files_.Exists("D:PIPE.KVD");
    IoResult read = files_.Read("D:PIPE.KVD", 100, bytes);
    (void)files_.ReadInDirectory(dir_.string(), "PIPE.KVD", 100, bytes);
    return read;
  });
  // The future from std::async waits for its task when destroyed, so leaving the test with the
  // probe still blocked would hang the whole run.
  if (probe.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Open the FIFO for writing until every blocked open has returned, so
    // the test can end.
    while (probe.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      // With O_NONBLOCK this open fails at once when no reader is waiting, instead of blocking in
      // turn. It is repeated because each of the three calls in the probe may block on its own.
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    FAIL() << "opening a FIFO named like a file blocked";
  }
  EXPECT_EQ(probe.get(), IoResult{dos::kAccessDenied});
}

TEST_F(DosFilesTest, DeleteRemovesTheFileWhateverItsCase) {
  Put("gone.kvd", kOld);
  EXPECT_TRUE(files_.Delete("D:GONE.KVD").Ok());
  EXPECT_TRUE(DiskNames().empty());
}

TEST_F(DosFilesTest, ListingFindsTheExtensionInAnyCaseSortedByName) {
  // Left out are OTHER.KHD and NOEXT for their extension, long_name_x.kvd for its eleven character
  // base name, and the dotted name, which is no DOS name either. Mid.Kvd is listed as MID.KVD: the
  // results are upper case whatever the disk says.
  for (const char* name : {"zeta.kvd", "ALPHA.KVD", "Mid.Kvd", "OTHER.KHD", "long_name_x.kvd",
                           ".kv-HIDDEN.KVD-123456", "NOEXT"}) {
    Put(name, kOld);
  }
  std::vector<std::string> names;
  EXPECT_TRUE(files_.List('D', "kvd", names).Ok());
  EXPECT_EQ(names, (std::vector<std::string>{"ALPHA.KVD", "MID.KVD", "ZETA.KVD"}));
  EXPECT_EQ(files_.List('Q', "KVD", names), IoResult{dos::kInvalidDrive});
}

// A fault answers one call of its operation and is then spent, so the second Read succeeds. The
// Delete that fails must leave the file alone.
TEST_F(DosFilesTest, InjectedFaultsFailOnceEach) {
  Put("A.KVD", kOld);
  std::vector<uint8_t> bytes;
  files_.InjectFault(DosOp::Read, dos::kDiskReadError);
  EXPECT_EQ(files_.Read("D:A.KVD", 100, bytes), IoResult{dos::kDiskReadError});
  EXPECT_TRUE(files_.Read("D:A.KVD", 100, bytes).Ok());
  files_.InjectFault(DosOp::Delete, dos::kAccessDenied);
  EXPECT_EQ(files_.Delete("D:A.KVD"), IoResult{dos::kAccessDenied});
  EXPECT_EQ(Get("A.KVD"), kOld);
}

// These calls take a host directory in place of a drive letter, but names follow the same rules:
// case is ignored and a path inside the name is refused.
TEST_F(DosFilesTest, ReadsFromAHostDirectoryThatIsNoDrive) {
  Put("kvmenu.hlp", kOld);
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(files_.ExistsInDirectory(dir_.string(), "KVMENU.HLP"));
  EXPECT_TRUE(files_.ReadInDirectory(dir_.string(), "KVMENU.HLP", 100, bytes).Ok());
  EXPECT_EQ(bytes, kOld);
  EXPECT_EQ(files_.ReadInDirectory(dir_.string(), "NONE.HLP", 100, bytes),
            IoResult{dos::kFileNotFound});
  EXPECT_FALSE(files_.ExistsInDirectory(dir_.string(), "../x.hlp"));
}

TEST(DosFilesDefaultTest, ExecutableDirectoryHoldsTheTestProgram) {
  const std::string dir = DosFiles::ExecutableDirectory();
  if (dir.empty()) GTEST_SKIP() << "the host does not tell the program's own path";
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
