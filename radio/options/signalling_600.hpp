#pragma once
// VKD-600 PROGRAMMING, the 600-series signalling option: the radio's fleet,
// group and unit identity and the functions switched on (selective call
// decode and encode, messages, statuses, PTT ID with emergency alert and
// their per-mode switch) on the first screen; then, each only while its
// functions are on, the PTT ID and emergency screen, the sel call screen and
// the status and message screen. Everything lives in the signalling
// section of the code plug, which the 1200-series kinds share.

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/options/option_screen.hpp"

// SYSTEM MENU line 8 (the 600-series installed).
void Signalling600Editor(OptionContext& context);

// The mode slaved PTT ID / sel call encode row of the user mode editor's
// option page: either key switches the mode's bit, found through the
// option's owner bit. Nothing changes while the option is not installed,
// the switch is not mode slaved or the option owns no bit.
void StepModeSelCallEncode(CodePlug& plug, const InstalledOptions& options, int mode,
                           bool increment);
