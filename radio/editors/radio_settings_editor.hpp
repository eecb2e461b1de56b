#pragma once
// RADIO PROGRAMMING: the header bytes of the code plug that belong to no mode
// and no option (home mode, alert tones, default squelch, ignition sense and
// the scan behaviour shared by all modes).

#include "radio/options/option_screen.hpp"

// Runs the screen until N; every change is written into the image at once.
void RadioSettingsEditor(OptionContext& context);

// The screen's settings as the data printout's system information lists
// them: the RADIO rows (home mode .. ignition sense) and the SCAN rows.
struct RadioSettingsReport {
  ReportRows radio;
  ReportRows scan;
};
RadioSettingsReport RadioSettingsReportRows(const CodePlug& plug);
