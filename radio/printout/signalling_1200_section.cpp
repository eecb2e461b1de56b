// The two 1200-series sections of the data printout, VKD1200 and VKD1200
// with smart status, from the rows the 1200-series screens' code decodes.

#include <string_view>

#include "radio/options/signalling_1200.hpp"
#include "radio/printout/report_sections.hpp"

namespace {

constexpr int kWideRule = 78;

// The system and status blocks, the page block, the memory list (VKD1200),
// then the per-mode PTT ID table straight after when PTT ID is mode
// slaved.
void PrintSignalling1200(ReportWriter& out, const ReportSource& source, std::string_view title,
                         Signalling1200Kind kind) {
  const Signalling1200Report report = Signalling1200ReportRows(source.plug, source.options, kind);
  out.Line(title);
  out.Rule('=', kSectionRule);
  out.Rows(report.system);
  out.Rule('-', kWideRule);
  out.Rows(report.status);
  out.Rule('-', kWideRule);
  out.Rows(report.page);
  if (kind == Signalling1200Kind::Vkd1200) {
    out.Line("    VKD1200 CALL/PAGE MEMORY LIST");
    out.Rule('-', kWideRule);
    out.Rows(report.memory_list);
  }
  out.Rule('-', kWideRule);
  if (report.ptt_id_slaved) {
    PrintSlavedRowTable(out, source, title, "MODE SLAVED PTT ID ", kSignallingSlavedRow);
  }
}

}  // namespace

void PrintSignalling1200Section(ReportWriter& out, const ReportSource& source) {
  PrintSignalling1200(out, source, "VKD-1200 (Q221, Q222, Q223, or Q224)",
                      Signalling1200Kind::Vkd1200);
}

void PrintSmartStatusSection(ReportWriter& out, const ReportSource& source) {
  PrintSignalling1200(out, source, "VKD-1200 Smart Status (Q231 or Q232)",
                      Signalling1200Kind::SmartStatus);
}
