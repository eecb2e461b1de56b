#pragma once
// SIREN PROGRAMMING and PUBLIC ADDRESS PROGRAMMING: the settings of the
// siren / public address option in the first two bytes of its section.

#include "radio/options/option_screen.hpp"

// SYSTEM MENU line 3 (siren / public address installed).
void SirenEditor(OptionContext& context);
// SYSTEM MENU line 4 (siren / public address or public address installed).
void PublicAddressEditor(OptionContext& context);

// The rows of the siren and the public address sections of the data
// printout.
ReportRows SirenReportRows(const CodePlug& plug);
ReportRows PublicAddressReportRows(const CodePlug& plug);
