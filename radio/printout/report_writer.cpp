/*
 * Builds each line, rule, row and page start as a string and passes it down to Text, the one place
 * that writes to the printer. The two stop flags are never reset, so after an abort or a failed
 * write the callers may go on calling without harm.
 */
#include "radio/printout/report_writer.hpp"

#include "common/files/screen_primitives.hpp"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\f";

}  // namespace

bool ReportWriter::Stopped() {
  // Once stopped, the keyboard is not polled again.
  if (!abort_ && !failed_) CheckAbortKey(host_.console, abort_);
  return abort_ || failed_;
}

void ReportWriter::Text(std::string_view text) {
  if (abort_ || failed_ || text.empty()) return;
  if (!host_.printer.Write(text)) failed_ = true;
}

void ReportWriter::Line(std::string_view text) {
  Text(std::string(text) + std::string(kLineEnd));
}

void ReportWriter::Empty(int count) {
  for (int i = 0; i < count; ++i) Line();
}

void ReportWriter::Rule(char c, int length) {
  Line(std::string(static_cast<size_t>(length), c));
}

void ReportWriter::FormFeed() {
  Text(kFormFeed);
}

void ReportWriter::NewPage(bool line_end) {
  FormFeed();
  if (line_end) Line();
  Line(kReportTitle);
  Empty(2);
}

void ReportWriter::Row(std::string_view label, std::string_view value, RowFormat format) {
  std::string line(label);
  // Only short labels are padded; one longer than the width is kept whole and pushes the separator
  // to the right.
  if (static_cast<int>(line.size()) < format.width)
    line.resize(static_cast<size_t>(format.width), ' ');
  Line(line + std::string(format.separator) + std::string(value));
}

void ReportWriter::Rows(const ReportRows& rows, RowFormat format) {
  for (const ReportRow& row : rows) Row(row.label, row.value, format);
}
