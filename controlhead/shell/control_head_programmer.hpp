#pragma once
// The control head programmer's main program: title, main cycle, input
// selection, System Menu and exit. ControlHeadProgram is the program-wide
// state the shell owns and passes by reference to every routine.

#include <cstdint>

#include "common/link/bus_transaction.hpp"
#include "controlhead/model/control_head_image.hpp"
#include "host/host.hpp"

enum class HeadInputMode { Create, Read, Load };
enum class HeadMenuResult { InputAgain, Exit };

struct ControlHeadProgram {
  explicit ControlHeadProgram(host::Host& h) : host(h), bus(h.ports, BusProgram::ControlHead) {}

  host::Host& host;
  ControlHeadImage image;
  // The size a create makes; a read and a load take theirs from the image.
  HeadSize CreateSize = HeadSize::TwoK;
  // Which control head reads and programming address. A load keeps it.
  HeadUnit UnitSelection = HeadUnit::Front;
  HeadInputMode InputMode = HeadInputMode::Create;
  int SystemMenuItem = 1;
  bool DirectoryListing = true;
  char DataDrive = 'C';
  // The word of "INSTALL.DTA" (bit 15 set for COM2), the source of PortWord.
  uint16_t InstallWord = 0;
  // Bit 15 set for COM2; low byte the calibrated delay count.
  uint16_t PortWord = 0;
  BusContext bus;
  // A keypad button carries STS or MSG (the DEK editor consults it).
  bool StatusMessageOnKeypad = false;
};

// Runs the whole program; returns the process exit code (0).
int RunControlHeadProgrammer(host::Host& host);

void ShowHeadTitleScreen(ControlHeadProgram& program);
void DrawHeadInputSelection(ControlHeadProgram& program);
// The input selection keys; false when the user confirmed the exit.
bool SelectInput(ControlHeadProgram& program);
// Fills the image from a create, read or load that passes its checks;
// false when the user chose to exit.
bool AcquireImage(ControlHeadProgram& program);
// Draws the System Menu with `current` highlighted.
void SystemMenu(ControlHeadProgram& program, int current);
// The menu loop, from item 1, until a new input or the exit is confirmed.
HeadMenuResult RunSystemMenu(ControlHeadProgram& program);
// D, E, Y and T of both selection screens. True when key was one of them;
// the caller then redraws its screen.
bool RunHeadFileChore(ControlHeadProgram& program, uint8_t key);
