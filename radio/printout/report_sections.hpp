#pragma once
// The sections of the data printout, each written to the report as it
// stands in the code plug. PrintDataReport calls them in order, with the
// abort check between them.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"
#include "radio/printout/report_writer.hpp"

// What every section reads.
struct ReportSource {
  const CodePlug& plug;
  const InstalledOptions& options;
  const CodeTables& codes;
};

inline constexpr int kSectionRule = 59;

// A section's title, its rule of "=", the item rows and the closing rule.
void PrintItemSection(ReportWriter& out, std::string_view title, const ReportRows& rows,
                      int rule = kSectionRule);

// How a mode-slaved table is laid out: its rules, the heading, and each
// row's mode numbers, separators and value width (the right-hand value is
// not padded).
struct SlavedTableStyle {
  int rule;
  std::string_view heading;
  int number_width;
  std::string_view left_separator;
  int value_width;
  std::string_view right_separator;
  std::string_view empty_right;
};
inline constexpr SlavedTableStyle kSlavedTable = {
    78, "  MODE |                               | MODE |", 4, "   |    ", 27, "  |    ", "      |"};
inline constexpr SlavedTableStyle kDtmfSlavedTable = {
    56,         "  MODE  |                                |  MODE  |",
    5,          "   |    ",
    28,         "   |    ",
    "        |"};

// The mode-slaved table of one setting: the section title and the table
// title, then the user modes 1 to 32 on the left and 33 to 64 beside them,
// each with the value for the mode (right: in the right-hand column).
using SlavedTableValue = std::function<std::string(int mode, bool right)>;
void PrintSlavedTable(ReportWriter& out, const ReportSource& source, std::string_view title,
                      std::string_view table_title, const SlavedTableValue& value,
                      const SlavedTableStyle& style = kSlavedTable);

// The option page row of the signalling options' PTT ID (1200-series, or
// the 600-series PTT ID / sel call encode).
inline constexpr int kSignallingSlavedRow = 7;

// The user mode editor's option page row `row` for the mode, as the page
// decodes it, without the blanks around it on the screen.
std::string SlavedRowReportValue(const ReportSource& source, int row, int mode);
// The text without its leading and trailing blanks.
std::string WithoutOuterBlanks(std::string_view text);
// The table of an option page row's values.
void PrintSlavedRowTable(ReportWriter& out, const ReportSource& source, std::string_view title,
                         std::string_view table_title, int row,
                         const SlavedTableStyle& style = kSlavedTable);

// DTMF unit call / telephone interconnect, from the option's bytes as its
// screens show them.
void PrintDtmfSection(ReportWriter& out, const ReportSource& source);
// The two 1200-series kinds.
void PrintSignalling1200Section(ReportWriter& out, const ReportSource& source);
void PrintSmartStatusSection(ReportWriter& out, const ReportSource& source);

void PrintSystemInformation(ReportWriter& out, const ReportSource& source);
void PrintOperatorMpl(ReportWriter& out, const ReportSource& source);
void PrintUserModeBlock(ReportWriter& out, const ReportSource& source, int mode);
// record: the mode's record number (user modes first).
void PrintOptionModeBlock(ReportWriter& out, const ReportSource& source, int record);

// The option sections after the mode pages, in the report's order; each
// with its condition on the installed options, and each printed after the
// abort check and a new page.
struct OptionSection {
  bool (*applies)(const InstalledOptions& options);
  void (*print)(ReportWriter& out, const ReportSource& source);
};
void PrintSirenSection(ReportWriter& out, const ReportSource& source);
void PrintPublicAddressSection(ReportWriter& out, const ReportSource& source);
// The sections in order: basic, full-featured and advanced encryption, PTT
// ID, 600-series, DTMF, single tone, 1200-series, smart status, front/rear
// units, vehicular repeater.
std::span<const OptionSection> OptionSections();
