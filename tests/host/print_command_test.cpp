// The print command printer: a job reaches the command's standard input
// byte for byte, the command is found on PATH without a shell, and a
// missing or failing command is a printer that is not ready or a job that
// was not printed.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/printer.hpp"
#include "tests/support/temp_drive.hpp"

namespace {

TEST(PrintCommandWords, SplitOnBlanksWithoutQuoting) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"lpr", {"lpr"}},
      {"lp -d workshop", {"lp", "-d", "workshop"}},
      {"  lp\t-o  raw ", {"lp", "-o", "raw"}},
      {"lp \"a b\"", {"lp", "\"a", "b\""}},  // no shell: quotes are plain characters
      {"", {}},
      {" \t ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(host::SplitCommandWords(c.line), c.words) << c.line;
}

// A scratch folder with a script that writes its standard input to the
// file named by its first argument (and exits with the second, if given).
class PrintCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(dir.WriteFile("capture", "#!/bin/sh\ncat > \"$1\"\nexit ${2:-0}\n"));
    chmod(dir.FilePath("capture").c_str(), 0755);
    capture = dir.FilePath("capture");
    job = dir.FilePath("job.out");
  }
  TempDrive dir;
  std::string capture;
  std::string job;
};

TEST_F(PrintCommandTest, AJobReachesTheCommandByteForByte) {
  host::CommandPrinter printer(capture + " " + job);
  EXPECT_EQ(printer.Status(), host::kPrinterReadyStatus);
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const std::string report = "LINE ONE\r\n\fLINE TWO\r\n" + bytes + std::string(100000, 'x');
  EXPECT_TRUE(printer.Write(report.substr(0, 10)));
  EXPECT_TRUE(printer.Write(report.substr(10)));
  EXPECT_TRUE(printer.EndJob());
  EXPECT_EQ(dir.ReadFile("job.out"), report);
  // The next job starts empty.
  EXPECT_TRUE(printer.Write("SECOND\r\n"));
  EXPECT_TRUE(printer.EndJob());
  EXPECT_EQ(dir.ReadFile("job.out"), "SECOND\r\n");
}

TEST_F(PrintCommandTest, TheProgramIsLookedUpOnPath) {
  EXPECT_EQ(host::FindProgram("capture", "/nonexistent:" + dir.Path()), capture);
  EXPECT_EQ(host::FindProgram("capture", "/nonexistent"), "");
  EXPECT_EQ(host::FindProgram(capture, ""), capture);
  EXPECT_EQ(host::FindProgram(dir.FilePath("job.out"), ""), "");  // not there
  EXPECT_EQ(host::FindProgram(dir.Path(), ""), "");                // a folder
  ASSERT_TRUE(dir.WriteFile("plain", "not a program"));
  EXPECT_EQ(host::FindProgram("plain", dir.Path()), "");  // not executable
}

TEST_F(PrintCommandTest, AMissingCommandIsAPrinterNotReady) {
  host::CommandPrinter printer("no-such-print-command-anywhere -d x");
  EXPECT_EQ(printer.Status(), host::kPrinterOfflineStatus);
  printer.Write("TEXT\r\n");
  EXPECT_FALSE(printer.EndJob());
}

TEST_F(PrintCommandTest, AFailingCommandOrOneThatReadsNothingDidNotPrint) {
  host::CommandPrinter failing(capture + " " + job + " 3");
  failing.Write("TEXT\r\n");
  EXPECT_FALSE(failing.EndJob());
  // A command that ends without reading its input: the program goes on.
  host::CommandPrinter deaf("/bin/true");
  deaf.Write(std::string(1 << 20, 'x'));
  EXPECT_FALSE(deaf.EndJob());
}

TEST_F(PrintCommandTest, AnEmptyJobRunsNothing) {
  host::CommandPrinter printer(capture + " " + job);
  EXPECT_TRUE(printer.EndJob());
  EXPECT_FALSE(dir.FileExists("job.out"));
}

}  // namespace
