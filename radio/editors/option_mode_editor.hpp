#pragma once
// The option mode editor of SYSTEM MENU line 16: one screen for the option
// (data) modes, the records after the user modes, numbered 1 .. on the
// screen (option mode n is record UserModeCount + n). N and M go to the next
// option mode, J jumps to one, C copies the current one to one or all option
// modes, Q leaves. Every change goes into the mode record at once.

#include "radio/options/option_screen.hpp"

// Runs from option mode 1 until Q; returns at once when there is none.
void OptionModeEditor(OptionContext& context);
