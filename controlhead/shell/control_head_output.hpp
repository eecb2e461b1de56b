#pragma once
// The control head's output selection: program the head (with read-back
// verification), save a data file, print the report, and the file chores.

#include "controlhead/shell/control_head_programmer.hpp"

// Stores the checksum once, then runs until an action has completed or N
// was pressed.
void SelectOutput(ControlHeadProgram& program);
void DrawHeadOutputSelection(ControlHeadProgram& program);
// P: warning, programming, a pause, verification, warning. False when
// something failed (its message is on row 25).
bool ProgramAndVerifyHead(ControlHeadProgram& program);
