#pragma once
// The picture of the control head the button editors draw beside their
// lists: the two DEK rows, the display with the indicator row under it, the
// keypad, and the group being edited in white.

#include "host/console.hpp"

enum class HeadHighlight : int {
  Keypad = 1,
  IndicatorRow = 2,
  LowerDekRow = 3,
  BothDekRows = 4,
};

// Draws the control head with its top left corner at column 35, row 2.
void DrawControlHead(host::Console& console, HeadHighlight highlight);
