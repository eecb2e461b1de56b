#pragma once
// The sections of the data printout, each written to the report as it
// stands in the code plug. PrintDataReport calls them in order, with the
// abort check between them.

#include <span>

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
