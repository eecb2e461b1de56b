#pragma once
// The printer side of the data printout: lines ended by CR LF, form feeds,
// rules, the item rows with their padded labels, the page start with the
// title, and the abort check made before every section. Once A has been
// pressed, or the printer has stopped taking output, nothing more is sent.

#include <string>
#include <string_view>

#include "host/host.hpp"
#include "radio/options/option_screen.hpp"

inline constexpr std::string_view kReportTitle = "ORLIND K4400 RADIO PROGRAMMING";

// How an item row is laid out: the label padded with blanks to `width`,
// then `separator`, then the value.
struct RowFormat {
  int width;
  std::string_view separator;
};
// The option sections' rows, the system information's and the DTMF page's.
inline constexpr RowFormat kOptionRow = {36, "|     "};
inline constexpr RowFormat kSystemRow = {36, "|    "};
inline constexpr RowFormat kDtmfRow = {29, "|  "};

class ReportWriter {
 public:
  explicit ReportWriter(host::Host& host) : host_(host) {}

  // The abort check: polls the keyboard for A. True once A has been
  // pressed or a write failed; the report then stops at once.
  bool Stopped();
  // Nothing stopped the report so far (the keyboard is not polled).
  bool Complete() const { return !abort_ && !failed_; }

  // Text without a line end, and a whole line with its CR LF.
  void Text(std::string_view text);
  void Line(std::string_view text = {});
  void Empty(int count);
  // A line of `length` copies of c.
  void Rule(char c, int length);
  void FormFeed();
  // A new page: the form feed, CR LF when asked for, the title line and two
  // empty lines.
  void NewPage(bool line_end);
  void Row(std::string_view label, std::string_view value, RowFormat format = kOptionRow);
  void Rows(const ReportRows& rows, RowFormat format = kOptionRow);

 private:
  host::Host& host_;
  bool abort_ = false;
  bool failed_ = false;
};
