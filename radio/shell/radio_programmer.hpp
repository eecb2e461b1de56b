#pragma once
// The radio programmer's main program: title, input cycle, input selection,
// SYSTEM MENU and exit. RadioProgram is the program-wide state the shell owns
// and passes by reference to every routine.

#include <cstdint>

#include "common/link/bus_transaction.hpp"
#include "host/host.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"
#include "radio/options/option_screen.hpp"

enum class InputChoice { Create, Read, Load };
enum class MenuResult { InputAgain, Exit };

struct RadioProgram {
  explicit RadioProgram(host::Host& h) : host(h), bus(h.ports) {}

  host::Host& host;
  CodePlug plug;
  InstalledOptions options;
  // The PL, DPL and repeater tone tables, built once at start-up.
  CodeTables codes;
  InputChoice choice = InputChoice::Create;
  bool KeepRunning = true;
  int SystemMenuItem = 1;
  bool DirectoryListing = true;
  char DataDrive = 'C';
  // The word of "INSTALL.DTA" (bit 15 set for COM2), the source of PortWord.
  uint16_t InstallWord = 0;
  // Bit 15 set for COM2; low byte the calibrated delay count.
  uint16_t PortWord = 0;
  // The bus status word, transfer buffer and driver work area every bus
  // transaction is handed.
  BusContext bus;
  bool ModeEditStarted = false;
};

// What the editors and option screens work on, taken from the program.
inline OptionContext EditorContext(RadioProgram& program) {
  return {program.host, program.plug, program.options, program.codes, program.ModeEditStarted};
}

// Runs the whole program; returns the process exit code (0).
int RunRadioProgrammer(host::Host& host);

void ShowTitleScreen(RadioProgram& program);
void InputSelection(RadioProgram& program);
MenuResult SystemMenu(RadioProgram& program);
void DrawSystemMenu(RadioProgram& program, int highlighted);
void DrawMenuLine(RadioProgram& program, int line);
// The file chores both selection screens offer: D (data drive), E (rename),
// Y (delete), T (directory listing). True when key was one of them; the
// caller then redraws its screen.
bool RunFileChore(RadioProgram& program, uint8_t key);
