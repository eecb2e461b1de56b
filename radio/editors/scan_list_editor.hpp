#pragma once
// The scan plan of one user mode: priority one, priority two and the
// nonpriority list, each of which may be left to the operator.

#include "radio/options/option_screen.hpp"

// Edits the scan plan of user mode `mode` (1 .. userCount) in three steps
// and writes it back into the mode record when the last step ends. The
// caller clears and redraws its own screen afterwards.
void ScanListEditor(OptionContext& context, int mode, int userCount);
