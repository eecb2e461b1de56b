/*
 * Prints worksheet files from temporary drives to a printer held in memory, and checks both the
 * printed bytes and what the screen shows. The fixture maps drives B and C and ties console,
 * printer and files into one Host, which Run passes to PrintWorksheetScreen. That call draws the
 * PRINTING screen, prints the sheet line by line, ends with a form feed and clears the screen. The
 * other cases cover a missing sheet, the abort key, a printer that is not ready and a failing
 * print command.
 */
#include "common/files/worksheet.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "host/dos_files.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

// A printer that notes what the screen showed when the first text arrived.
class WatchingPrinter : public host::MemoryPrinter {
 public:
  explicit WatchingPrinter(const host::Console& console) : console_(console) {}
  bool Write(std::string_view text) override {
    // Once filled, the text holds at least the bar, so later writes leave the first capture alone.
    if (first_screen.empty()) {
      first_screen = console_.Screen().RowText(12) + "|" + console_.Screen().RowText(14);
    }
    return MemoryPrinter::Write(text);
  }
  std::string first_screen;

 private:
  const host::Console& console_;
};

class WorksheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test goes on without its
    // drives.
    if (!drive_c.Ok() || !drive_b.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files.MapDrive('C', drive_c.Path()));
    ASSERT_TRUE(files.MapDrive('B', drive_b.Path()));
    h.files = &files;
  }

  bool Run(char drive, std::string_view name,
           MissingWorksheet missing = MissingWorksheet::ShowMessage) {
    return t.RunScript([&] { PrintWorksheetScreen(h, drive, name, missing); });
  }

  // The order of these members matters: printer and h are built from t.console, so t must come
  // before them. h.files is set only in SetUp, once the drives are mapped.
  TempDrive drive_c;
  TempDrive drive_b;
  host::DosFiles files;
  TestHost t;
  WatchingPrinter printer{t.console};
  host::Host h{t.console, printer};
};

TEST_F(WorksheetTest, PageLinesBecomeFormFeedsAndTheCallerEndsOnAFreshPage) {
  drive_c.WriteFile("KVSHEET.DOC", "one\r\n.PAGE\r\ntwo a\r\ntwo b\r\n.PAGE\r\nthree\r\n");
  EXPECT_TRUE(Run('C', "KVSHEET.DOC"));
  // Each .PAGE line is replaced by a form feed, and one more closes the job, so three pages end in
  // three form feeds.
  EXPECT_EQ(printer.output, "one\r\n\ftwo a\r\ntwo b\r\n\fthree\r\n\f");
  EXPECT_EQ(printer.first_screen, std::string(35, ' ') + "PRINTING" + std::string(37, ' ') + "|" +
                                      std::string(27, ' ') + "Press  A  to abort print" +
                                      std::string(29, ' '));
  // The PRINTING screen is cleared when the print is done.
  EXPECT_FALSE(t.ScreenContains("PRINTING"));
}

TEST_F(WorksheetTest, LinesPrintUnchangedWhateverTheirLineEnds) {
  // Bare line feeds come out as carriage return and line feed, and the last line gets an ending it
  // lacked. Spaces and tabs inside a line stay.
  drive_c.WriteFile("KVSHEET.DOC", "lf line\n.PAGE\n  indented \t tab\nno end");
  EXPECT_TRUE(Run('C', "KVSHEET.DOC"));
  EXPECT_EQ(printer.output, "lf line\r\n\f  indented \t tab\r\nno end\r\n\f");
}

TEST_F(WorksheetTest, AStopsThePrintAfterTheCurrentLine) {
  drive_c.WriteFile("KVSHEET.DOC", "line 1\r\nline 2\r\nline 3\r\n");
  // The first key waiting is not A and is only taken; the A comes next.
  t.terminal.TypeAhead("xa");
  EXPECT_TRUE(Run('C', "KVSHEET.DOC"));
  EXPECT_EQ(printer.output, "line 1\r\n\f");
}

TEST_F(WorksheetTest, MissingWorksheetShowsItsMessageForThreeSeconds) {
  const struct {
    char drive;
    const char* name;
  } cases[] = {{'C', "KVSHEET.DOC"}, {'C', "KHSHEET.DOC"}, {'B', "KVSHEET.DOC"}};
  // The order of the cases counts: the drive B case writes the sheet to drive C, where an earlier
  // file would make the C cases find it.
  for (const auto& c : cases) {
    TestHost fresh;
    host::MemoryPrinter out;
    host::Host host{fresh.console, out};
    host.files = &files;
    // For drive B the sheet is on drive C only: it must not be used.
    if (c.drive == 'B') drive_c.WriteFile("KVSHEET.DOC", "on drive C\r\n");
    EXPECT_TRUE(fresh.RunScript([&] { PrintWorksheetScreen(host, c.drive, c.name); }));
    EXPECT_EQ(fresh.terminal.SleptMilliseconds(), 3000) << c.drive << ":" << c.name;
    EXPECT_EQ(out.output, "\f") << c.drive << ":" << c.name;
    // The PRINTING screen is cleared afterwards; the message was shown
    // over it during the pause.
    EXPECT_FALSE(fresh.ScreenContains("PRINTING"));
  }
}

TEST_F(WorksheetTest, MissingWorksheetMessageTextAndPlace) {
  EXPECT_TRUE(t.RunScript([&] { PrintWorksheet(h, 'C', "KVSHEET.DOC"); }));
  EXPECT_EQ(t.Row(25), std::string(29, ' ') + "KVSHEET.DOC not found" + std::string(30, ' '));
  EXPECT_TRUE(t.Screen().At(30, 25).Blink());
  EXPECT_EQ(t.terminal.SleptMilliseconds(), 3000);
  // PrintWorksheet on its own sends no form feed and leaves the message standing. The closing form
  // feed and the clearing come from PrintWorksheetScreen.
  EXPECT_EQ(printer.output, "");
}

TEST_F(WorksheetTest, ControlHeadVariantIsSilentWhenTheSheetIsMissing) {
  EXPECT_TRUE(Run('C', "KHSHEET.DOC", MissingWorksheet::Silent));
  // With the screen cleared at the end in both variants, the pause of zero is what tells the
  // silent one from the other.
  EXPECT_EQ(t.terminal.SleptMilliseconds(), 0);
  EXPECT_FALSE(t.ScreenContains("not found"));
  EXPECT_EQ(printer.output, "\f");
}

TEST_F(WorksheetTest, PrinterNotReadyPrintsNothing) {
  drive_c.WriteFile("KVSHEET.DOC", "sheet\r\n");
  printer.status = 0xD0;
  EXPECT_TRUE(Run('C', "KVSHEET.DOC"));
  // Not even the closing form feed is sent when the status is not ready, and the message stays on
  // the screen.
  EXPECT_EQ(printer.output, "");
  EXPECT_TRUE(t.ScreenContains("Printer not ready."));
  EXPECT_FALSE(t.ScreenContains("PRINTING"));
}

TEST_F(WorksheetTest, UnmappedDataDriveCountsAsMissing) {
  // Drive Q was never mapped, and the result is the same as for a missing file: three seconds of
  // message, then the form feed.
  EXPECT_TRUE(Run('Q', "KVSHEET.DOC"));
  EXPECT_EQ(t.terminal.SleptMilliseconds(), 3000);
  EXPECT_EQ(printer.output, "\f");
}

TEST_F(WorksheetTest, ShippedWorksheetHasPagesThatFitAPrinterPage) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  std::vector<uint8_t> bytes;
  if (!files.ReadInDirectory(std::string(source) + "/assets", "KVSHEET.DOC", 1 << 20, bytes).Ok()) {
    GTEST_SKIP() << "assets/KVSHEET.DOC not found";
  }
  // The sheet is printed through the normal path, so the limits are checked on the printer's
  // output and not on the file with its .PAGE lines.
  drive_c.WriteFile("KVSHEET.DOC", std::string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(Run('C', "KVSHEET.DOC"));
  // Three pages: general data, modes 1-32, modes 33-64; each fits 66 lines
  // and every line fits 80 columns.
  size_t pages = 0;
  size_t start = 0;
  // The output ends with a form feed, so cutting at each one also yields the last page and leaves
  // no rest behind.
  for (size_t ff = printer.output.find('\f'); ff != std::string::npos;
       ff = printer.output.find('\f', start)) {
    const std::string page = printer.output.substr(start, ff - start);
    size_t lines = 0;
    size_t line_start = 0;
    for (size_t end = page.find("\r\n"); end != std::string::npos;
         end = page.find("\r\n", line_start)) {
      EXPECT_LE(end - line_start, 80u);
      line_start = end + 2;
      ++lines;
    }
    EXPECT_LE(lines, 66u) << "page " << pages + 1;
    ++pages;
    start = ff + 1;
  }
  EXPECT_EQ(pages, 3u);
  EXPECT_NE(printer.output.find("RX FREQUENCY"), std::string::npos);
  EXPECT_NE(printer.output.find("  64  "), std::string::npos);
}

// A print command that exits non-zero has printed nothing: the screen says
// the printer is not ready.
TEST_F(WorksheetTest, AFailedPrintJobSaysPrinterNotReady) {
  ASSERT_TRUE(drive_c.WriteFile("KVSHEET.DOC", "ONE\r\n"));
  // The script saves its input in the file named first and exits with the code given second.
  ASSERT_TRUE(drive_b.WriteFile("capture", "#!/bin/sh\ncat > \"$1\"\nexit $2\n"));
  chmod(drive_b.FilePath("capture").c_str(), 0755);
  for (const int exit_code : {0, 1}) {
    TestHost fresh;
    host::CommandPrinter command(drive_b.FilePath("capture") + " " + drive_b.FilePath("job") +
                                 " " + std::to_string(exit_code));
    host::Host host{fresh.console, command};
    host.files = &files;
    ASSERT_TRUE(fresh.RunScript([&] { PrintWorksheetScreen(host, 'C', "KVSHEET.DOC"); }));
    // The file is the same for both exit codes, so only the code decides the message. Each run of
    // the script overwrites the file, so sheet and form feed together show that they arrive as one
    // job.
    EXPECT_EQ(drive_b.ReadFile("job"), "ONE\r\n\f");
    EXPECT_EQ(Trim(fresh.Row(25)), exit_code == 0 ? "" : "Printer not ready.") << exit_code;
  }
}

}  // namespace
