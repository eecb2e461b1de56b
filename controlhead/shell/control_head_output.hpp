#pragma once
// The control head's output selection: program the head (with read-back
// verification), save a data file, print the report, and the file chores.

#include "controlhead/shell/control_head_programmer.hpp"

// Stores the checksum once, then runs until an action has completed or N
// was pressed.
void SelectOutput(ControlHeadProgram& program);
void DrawHeadOutputSelection(ControlHeadProgram& program);
// The head programming and its verification address: after a load, the
// unit the image was made for (its unit type byte) when that is front or
// rear, so a rear file loaded after a front head was chosen goes to the rear
// head; otherwise the unit selected. The printout names the same unit.
HeadUnit ProgrammingUnit(const ControlHeadProgram& program);
// P: warning, programming, a pause, verification, warning. False when
// something failed (its message is on row 25).
bool ProgramAndVerifyHead(ControlHeadProgram& program);
