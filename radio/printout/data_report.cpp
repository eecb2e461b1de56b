/*
 * Writes the whole code plug as one plain-text report, from the title to the closing form feed.
 * PrintDataReport makes one ReportWriter and one ReportSource of references and passes both down,
 * so the blocks share no other state and their order is set there alone. Rows common to both kinds
 * of mode come from a table here, and their values from the editors' own decoding. Option sections
 * come from OptionSections(), each entry carrying its own condition. Between blocks the writer is
 * asked whether the report was stopped, and a stop returns false before another page is begun.
 */
#include "radio/printout/data_report.hpp"

#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/editors/radio_settings_editor.hpp"
#include "radio/editors/user_mode_editor.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/printout/report_sections.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kModeRule = 46;
// A label column of 23 characters and four cells of 14, bars included, make 79. A change to
// kMplPairsPerBlock or to a cell's width has to be carried over here.
constexpr int kMplRule = 79;
constexpr int kBlankLinesAfterBlock = 3;
constexpr int kUserModesPerPage = 2;
constexpr int kOptionModesPerPage = 4;
constexpr int kMplPairsPerBlock = 4;
constexpr int kNpMembersPerLine = 8;
// As wide as the row labels, 22 blanks and the bar, so that continued members stay in the value
// column.
constexpr std::string_view kNpContinuation = "                      |";

// The rows both kinds of mode block share, in their order; the user mode
// block has them all, the option mode block those marked.
struct ModeBlockRow {
  std::string_view label;
  ModeItem item;
  // False for the alternate transmit frequency, PTT allowed and operator select MPL, which option
  // mode blocks leave out.
  bool option_mode;
};
// The order here is the order on paper. Each label fills 22 characters before its bar, so a new
// label has to be padded to the same width or the values no longer line up.
constexpr ModeBlockRow kModeBlockRows[] = {
    {"TX FREQUENCY (MHz)    |", ModeItem::TransmitFrequency, true},
    {"RX FREQUENCY (MHz)    |", ModeItem::ReceiveFrequency, true},
    {"ALT. TX FREQUENCY(MHz)|", ModeItem::AlternateFrequency, false},
    {"TIME OUT TIMER (min.) |", ModeItem::TimeOutTimer, true},
    {"PTT ALLOWED           |", ModeItem::PttAllowed, false},
    {"TX SQUELCH            |", ModeItem::TransmitCode, true},
    {"RX SQUELCH            |", ModeItem::ReceiveCode, true},
    {"OPERATOR SELECT MPL   |", ModeItem::OperatorMpl, false},
    {"REVERSE BURST         |", ModeItem::ReverseBurst, true},
    {"EXTENDER              |", ModeItem::Extender, true},
    {"UNMUTE / MUTE TYPE    |", ModeItem::UnmuteMuteType, true},
};

// The record number indexes user and option modes alike. A user mode's record is its own number,
// while an option mode's comes after all the user modes, so callers pass users + n for it.
void PrintModeRows(ReportWriter& out, const ReportSource& source, int record, bool option_mode) {
  for (const ModeBlockRow& row : kModeBlockRows) {
    if (option_mode && !row.option_mode) continue;
    out.Line(std::string(row.label) +
             ModeItemReportValue(source.plug, source.codes, record, row.item));
  }
}

// The nonpriority list: eight members to a line, continued under the
// label's "|".
void PrintNonpriorityModes(ReportWriter& out, const CodePlug& plug, int mode) {
  const ScanPlan plan = ReadScanPlan(plug, mode);
  out.Text("  NONPRIORITY MODES   |");
  // An operator-selected list has no fixed members to print, so the words take their place. Line
  // ends the row that Text began, which is why returning early leaves no open line behind.
  if (plan.NpListSelect) {
    out.Line("    OPERATOR SELECT");
    return;
  }
  int k = 0;
  for (int member = 1; member <= kScanListModes; ++member) {
    if (!plan.OnNpList(member)) continue;
    // Counts the members on the current line, not in the list. It returns to 0 after the eighth,
    // so the next member is again laid out as the first of a line: ten members give a line of
    // eight and a continued line of two.
    ++k;
    if (k == 1) {
      out.Text("    " + RightAligned(member, 2) + "  ");
    } else {
      out.Text(RightAligned(member, 2) + ", ");
    }
    if (k == kNpMembersPerLine) {
      out.Line();
      out.Text(kNpContinuation);
      k = 0;
    }
  }
  // Ends the row left open by Text. With no members at all this leaves the label alone on its
  // line.
  out.Line();
}

std::string PairNumber(int pair) {
  return RightAligned(pair, 2);
}

// One squelch row of an MPL block: the pairs first .. first + 3, those
// above the count left empty.
void PrintMplCodes(ReportWriter& out, const ReportSource& source, std::string_view label,
                   Direction direction, int first, int count) {
  std::string line(label);
  for (int pair = first; pair < first + kMplPairsPerBlock; ++pair) {
    // An empty cell keeps the 13 characters and bar of a heading cell. It also keeps list entries
    // above the count from being read.
    if (pair > count) {
      line += "             |";
      continue;
    }
    const CodeWord word = ReadCodeListEntry(source.plug, pair).For(direction);
    line += "  " + CodeText(source.codes, word.high, word.low, direction) + " |";
  }
  out.Line(line);
}

}  // namespace

void PrintSystemInformation(ReportWriter& out, const ReportSource& source) {
  const CodePlug& plug = source.plug;
  const RadioSettingsReport settings = RadioSettingsReportRows(plug);
  // The system page shows the stored counts as they stand, so a total of 40 with 32 user modes
  // prints 8 option modes. The mode pages use the limited counts instead and can therefore show
  // fewer modes than are stated here.
  const int users = plug.Byte(map::UserModeCount);
  out.Line("SYSTEM INFORMATION");
  out.Rule('=', kSectionRule);
  out.Line("RADIO");
  out.Rule('-', kSectionRule);
  out.Row("  BAND / FREQUENCY RANGE", BandName(plug.BandIndex), kSystemRow);
  out.Row("  NUMBER OF USER MODES", std::to_string(users) + " ", kSystemRow);
  out.Row("  NUMBER OF OPTION MODES", std::to_string(plug.Byte(map::TotalModeCount) - users),
          kSystemRow);
  out.Rows(settings.radio, kSystemRow);
  out.Rule('-', kSectionRule);
  out.Line("SCAN");
  out.Rule('-', kSectionRule);
  out.Rows(settings.scan, kSystemRow);
  out.Rule('-', kSectionRule);
}

void PrintOperatorMpl(ReportWriter& out, const ReportSource& source) {
  const CodePlug& plug = source.plug;
  // Blocks are printed for the 16 pairs at most, whatever the count says.
  const int count = plug.Byte(map::OperatorMplCount);
  out.Line("NUMBER OF OPERATOR SELECT MPL CODES - " + std::to_string(count));
  // A count of 6 gives blocks starting at pairs 1 and 5, the second with two empty cells; a count
  // of 0 gives only the line above. Only the first pair is held against the table size, which is
  // enough because 16 entries divide evenly into blocks of four.
  for (int first = 1; first <= count && first <= plug.MplEntries; first += kMplPairsPerBlock) {
    out.Empty(2);
    std::string heading = "OPERATOR SELECT MPL   |   MPL " + PairNumber(first);
    for (int pair = first + 1; pair < first + kMplPairsPerBlock; ++pair) {
      heading += "    |   MPL " + PairNumber(pair);
    }
    out.Line(heading + "    |");
    out.Rule('=', kMplRule);
    PrintMplCodes(out, source, "      TX SQUELCH      |", Direction::Transmit, first, count);
    out.Rule('-', kMplRule);
    PrintMplCodes(out, source, "      RX SQUELCH      |", Direction::Receive, first, count);
    out.Rule('-', kMplRule);
  }
}

void PrintUserModeBlock(ReportWriter& out, const ReportSource& source, int mode) {
  out.Line("USER MODE INFORMATION |    MODE " + std::to_string(mode));
  out.Rule('=', kModeRule);
  PrintModeRows(out, source, mode, false);
  for (const ReportRow& row : UserModeScanReportRows(source.plug, mode)) {
    out.Line(row.label + row.value);
  }
  PrintNonpriorityModes(out, source.plug, mode);
  out.Rule('-', kModeRule);
}

void PrintOptionModeBlock(ReportWriter& out, const ReportSource& source, int record) {
  // Turns the record back into the number within the option modes: with 32 user modes, record 35
  // prints as MODE 3. The caller adds the same UserModeLimit, so both must keep using it.
  const int number = record - UserModeLimit(source.plug);
  out.Line("OPTION MODE INFO.     |    MODE " + std::to_string(number));
  out.Rule('=', kModeRule);
  PrintModeRows(out, source, record, true);
  out.Rule('-', kModeRule);
}

bool PrintDataReport(host::Host& host, const CodePlug& plug, const InstalledOptions& options,
                     const CodeTables& codes) {
  ReportWriter out(host);
  // Holds references only, so it must not outlive the arguments of this call.
  const ReportSource source{plug, options, codes};
  out.Line(kReportTitle);
  out.Empty(2);
  out.Line("Radio Description :");
  // The description has 79 positions, whatever length came with it.
  out.Line(std::string_view(plug.RadioDescription).substr(0, kDescriptionLength));
  out.Empty(2);
  PrintSystemInformation(out, source);
  if (out.Stopped()) return false;
  out.Empty(2);
  PrintOperatorMpl(out, source);
  if (out.Stopped()) return false;

  // The mode counts as the editors take them: never past the table.
  const int users = UserModeLimit(plug);
  for (int mode = 1; mode <= users; ++mode) {
    if (out.Stopped()) return false;
    // Modes 1, 3, 5 and so on open a page. The stop is tested first, so a stopped report does not
    // start one.
    if (mode % kUserModesPerPage == 1) out.NewPage(true);
    PrintUserModeBlock(out, source, mode);
    out.Empty(kBlankLinesAfterBlock);
  }
  const int option_modes = OptionModeLimit(plug);
  for (int n = 1; n <= option_modes; ++n) {
    if (out.Stopped()) return false;
    if (n % kOptionModesPerPage == 1) out.NewPage(true);
    PrintOptionModeBlock(out, source, users + n);
    out.Empty(kBlankLinesAfterBlock);
  }

  // The siren option brings public address with it: either option prints the public address
  // section, and the siren settings come before it on the same page only when that option is
  // installed.
  if (options.SirenPublicAddress || options.PublicAddress) {
    out.NewPage(true);
    if (options.SirenPublicAddress) {
      if (out.Stopped()) return false;
      PrintSirenSection(out, source);
      out.Empty(kBlankLinesAfterBlock);
    }
    if (out.Stopped()) return false;
    PrintPublicAddressSection(out, source);
  }
  for (const OptionSection& section : OptionSections()) {
    // Tested before the stop and the new page, so an option that is not installed leaves no empty
    // page.
    if (!section.applies(options)) continue;
    if (out.Stopped()) return false;
    out.NewPage(false);
    section.print(out, source);
  }
  out.FormFeed();
  // Asked last, after the form feed, so that the answer covers the whole output.
  return out.Complete();
}
