#pragma once
// The vehicle interface port editor (System Menu item 5): the ports of the
// head, or of the DEK units, each given an input or output function with
// Right and Left; N checks the horn and duplicate rules and stores the
// ports, then warns where an emergency switch must be connected, or reminds
// of functions repeated on both DEK units. While it runs the port records
// are out of the image; unrecognised port key records come back blank.

#include "controlhead/editors/head_editor.hpp"

void RunVipEditor(HeadEditorContext& context);
