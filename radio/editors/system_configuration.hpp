#pragma once
// The system configuration step that every acquired code plug passes before
// the SYSTEM MENU: band, mode counts and installed options, then the reshape
// of the code plug to the choices.

#include "radio/options/option_screen.hpp"

// Runs the SYSTEM CONFIGURATION screen until the technician confirms, then
// reshapes the code plug. OutOfRangeFlag is set when stored frequencies do
// not fit the chosen band; the shell then refuses the code plug.
void RunSystemConfiguration(OptionContext& context, bool& OutOfRangeFlag);
