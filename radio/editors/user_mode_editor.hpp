#pragma once
// The user mode editor of SYSTEM MENU line 15: for one user mode at a time
// four screens in a cycle (mode settings, scan settings, mode-slaved option
// settings, advanced encryption), and from each of them M for the next mode,
// J to jump to a mode, C to copy the mode to one or all user modes, N for the
// next screen and Q to leave. Every change goes into the mode record at once.

#include "radio/options/option_screen.hpp"

// Runs from mode 1, screen 1, until Q.
void UserModeEditor(OptionContext& context);

// The copy prompt for user mode `mode`: on Yes its record goes over the
// chosen user mode or over every user mode, with its advanced encryption
// per-mode value when that option is installed; then every code list entry
// that no mode uses any more is dropped.
void CopyMode(OptionContext& context, int mode);

// The scan rows of the data printout's user mode block, label ("|"
// included) and value: scan, scan squelch, talkback scan and the two
// priority modes. (The nonpriority list follows them in the block.)
ReportRows UserModeScanReportRows(const CodePlug& plug, int mode);
