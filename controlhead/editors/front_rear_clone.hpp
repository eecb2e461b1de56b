#pragma once
// The front/rear clone (System Menu item 7, 8K images): turns the image of
// one control head into the companion image for the other in place. Every
// key, button and name assignment stays; the ports are erased, and the unit
// type, key record 1 and the SPEAKER POD output's unit byte change sides.

#include "controlhead/editors/head_editor.hpp"

// Erases the ports (input records blanked, output records removed), then
// gives the image the identity of the other unit and selects that unit.
void CloneFrontRear(ControlHeadImage& image, HeadUnit& UnitSelection);

// The clone screen: the selection follows the image's unit type first (a
// type other than front or rear is reported and leaves it as it was); N on
// the second option clones, on the first leaves without a change.
void RunCloneScreen(HeadEditorContext& context, HeadUnit& UnitSelection);
