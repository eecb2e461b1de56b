#pragma once
// PTT ID / EMERGENCY and MOBILE VOICE STORAGE PROGRAMMING: the radio's
// identity, the system delay and the alert switch on the first screen; PTT
// ID timing, sidetone, mode slaving, the emergency mode and the silent alarm
// on the second, shown only while the alert switch is on. With the 600-series
// signalling option installed that option sends PTT ID and the switch here
// stays off.

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/options/option_screen.hpp"

// SYSTEM MENU line 9 (PTT ID / emergency or mobile voice storage installed).
void PttIdEditor(OptionContext& context);

// The mode slaved PTT ID row of the user mode editor's option page: either
// key switches the mode's PTT ID bit, found through the option's owner bit.
// Nothing changes while neither option is installed, PTT ID is not mode
// slaved or the option owns no bit.
void StepModePttId(CodePlug& plug, const InstalledOptions& options, int mode, bool increment);

// The item rows of the PTT ID / emergency section of the data printout.
ReportRows PttIdReportRows(const CodePlug& plug, const InstalledOptions& options);
