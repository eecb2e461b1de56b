#pragma once
// OUTPUT SELECTION: where the edited code plug leaves the program. It is
// programmed into the radio (with read-back verification and the fitted
// option boards), saved to a data file or printed; the file chores of the
// input screen are repeated here.

#include "radio/shell/radio_programmer.hpp"
#include "radio/shell/radio_transfers.hpp"

enum class OutputAction { Save, PrintOut, ProgramAll, ProgramBoard, ProgramEncryption, Return };

// Runs from SYSTEM MENU line 17; returns when an action has completed or N
// was pressed.
void OutputSelection(RadioProgram& program);
void DrawOutputSelection(RadioProgram& program);
// Radio, its verification, then the boards selected, each verified; the
// first failure stops the chain. False when something failed.
bool ProgramAll(RadioProgram& program);
// The title of a transfer chain's step at row 12 (a board's on a cleared
// screen).
void ShowRadioStepTitle(host::Console& console, RadioStep step);
