#pragma once
// The direct entry keyboard editor (System Menu item 3, 8K images): how
// many DEK units the head has, with the image reorganised when the number
// changes, then the DEK buttons of those units given STS, MSG or NO
// FUNCTION with their numbers; N only once the numbers are unique. Units
// cannot be added while a keypad button carries STS or MSG.

#include "controlhead/editors/head_editor.hpp"

void RunDekEditor(HeadEditorContext& context);
