#pragma once
// The keypad editor (System Menu item 1) and the indicator editor (item 2):
// the control head drawing, the buttons with their functions and the
// choices, assignment with Ins or Del, and N only once the duplicate rules
// are met.

#include "controlhead/editors/head_editor.hpp"

// Leaves StatusMessageOnKeypad telling whether a keypad button now carries
// STS or MSG.
void RunKeypadEditor(HeadEditorContext& context);
// Rebuilds the air horn map on leaving.
void RunIndicatorEditor(HeadEditorContext& context);
