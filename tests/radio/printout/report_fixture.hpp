#pragma once
// What the data printout tests share: a blank code plug of a chosen size and
// band with the installed options, the report printed to the memory printer
// and read back as lines, and the lines of one section.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/squelch_codes.hpp"
#include "radio/printout/data_report.hpp"
#include "tests/support/test_host.hpp"

// The printer output cut at each CR LF; a form feed stays at the start of
// the line it precedes. Every line must end with CR LF, so a bare LF or CR
// fails the test.
std::vector<std::string> ReportLines(const std::string& output);

// The lines from the first one equal to title up to the `rules`-th rule of
// "-" of at least `rule` characters after it, both included, and never
// past the next form feed; empty when title is not printed.
std::vector<std::string> SectionLines(const std::vector<std::string>& lines,
                                      const std::string& title, size_t rule = 54, int rules = 1);

// A text fixture of tests/radio/printout: one line per line, "<FF>" for a
// form feed; nothing when the source folder is not known.
std::vector<std::string> ReadFixture(const std::string& name, bool& found);

class DataReportTest : public ::testing::Test {
 protected:
  DataReportTest() { BuildCodeTables(codes); }

  // A blank plug of the size with band, user modes and total modes.
  void Blank(uint8_t size_class, uint16_t band, int users, int total) {
    BlankCodePlug(plug, size_class);
    SetModeLimits(plug, size_class);
    TakeWorkingCopies(plug);
    plug.BandIndex = band;
    plug.Byte(CodePlugMap::UserModeCount) = static_cast<uint8_t>(users);
    plug.Byte(CodePlugMap::TotalModeCount) = static_cast<uint8_t>(total);
  }
  // Switches the options marked in options on with their defaults, as the
  // system configuration step does.
  void ApplyOptions() {
    ApplyOptionChanges(plug, options, plug.Byte(CodePlugMap::UserModeCount));
    // The configuration screen keeps this one itself.
    if (options.FrontRearUnits) plug.Byte(CodePlugMap::FrontRearByte) = 0x80;
    LoadInstalledOptions(plug, options);
  }
  // Prints the report; true when it was printed whole.
  bool Print() {
    t.printer.output.clear();
    return PrintDataReport(t.host, plug, options, codes);
  }
  std::vector<std::string> Lines() const { return ReportLines(t.printer.output); }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
};
