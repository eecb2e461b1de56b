#pragma once
// OPERATOR SELECTABLE MPL: the number of operator-selectable code pairs and
// the pairs themselves, the first entries of the code list.

#include "radio/options/option_screen.hpp"

// The count screen, the clearing of the pairs above the count, then (with at
// least one pair) the pair screen. A stored count above the number of MPL
// entries is taken as that number, so no pair past them is ever shown or
// written: those entries belong to the modes.
void OperatorMplEditor(OptionContext& context);
