/*
 * Prints the shared blocks of the report: a titled section of rows between rules, and a table with
 * one entry per user mode. PrintSlavedTable asks a callback for each mode's text, and
 * PrintSlavedRowTable supplies one that reads a single slaved row and strips its outer blanks.
 */
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/editors/mode_slaved_rows.hpp"
#include "radio/printout/report_sections.hpp"

void PrintItemSection(ReportWriter& out, std::string_view title, const ReportRows& rows, int rule) {
  out.Line(title);
  out.Rule('=', rule);
  out.Rows(rows);
  out.Rule('-', rule);
}

void PrintSlavedTable(ReportWriter& out, const ReportSource& source, std::string_view title,
                      std::string_view table_title, const SlavedTableValue& value,
                      const SlavedTableStyle& style) {
  constexpr int kLeftModes = 32;
  out.Line(title);
  out.Rule('=', style.rule);
  out.Line(table_title);
  out.Rule('-', style.rule);
  out.Line(style.heading);
  out.Rule('-', style.rule);
  const int users = UserModeLimit(source.plug);
  // Mode i shares its line with mode i + 32. With 40 user modes there are 32 lines: the first 8
  // also carry modes 33 to 40, the other 24 end in empty_right. With 8 modes there are just 8
  // lines.
  for (int i = 1; i <= kLeftModes && i <= users; ++i) {
    std::string line = RightAligned(i, style.number_width) + std::string(style.left_separator) +
                       PadValue(value(i, false), style.value_width) + "|";
    if (i + kLeftModes <= users) {
      line += RightAligned(i + kLeftModes, style.number_width) +
              std::string(style.right_separator) + value(i + kLeftModes, true);
    } else {
      line += style.empty_right;
    }
    out.Line(line);
  }
  out.Rule('-', style.rule);
}

std::string SlavedRowReportValue(const ReportSource& source, int row, int mode) {
  return WithoutOuterBlanks(SlavedRowValue(source.plug, source.options, row, mode));
}

std::string WithoutOuterBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or all-blank text must leave here, since substr throws when its start is npos.
  if (first == std::string::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void PrintSlavedRowTable(ReportWriter& out, const ReportSource& source, std::string_view title,
                         std::string_view table_title, int row, const SlavedTableStyle& style) {
  PrintSlavedTable(
      out, source, title, table_title,
      [&](int mode, bool /*right*/) { return SlavedRowReportValue(source, row, mode); }, style);
}
