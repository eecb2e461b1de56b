/*
 * Runs the output screen for a finished control head image: one key press selects programming,
 * saving or printing, and the chosen action reports back whether it completed. SelectOutput stores
 * the checksum, then loops over drawing, key choice and action until one succeeds or the user
 * leaves. The actions share the program's image, and both programming and printing take their
 * target unit from ProgrammingUnit. File chores are handled inside the key loop and never end the
 * screen.
 */
#include "controlhead/shell/control_head_output.hpp"

#include <string>
#include <string_view>

#include "common/files/data_files.hpp"
#include "common/files/install_settings.hpp"
#include "common/files/screen_primitives.hpp"
#include "common/files/worksheet.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/shell/control_head_report.hpp"
#include "controlhead/shell/control_head_transfer.hpp"

namespace {

enum class HeadOutputAction { Program, Save, PrintOut, Return };

host::Console& ConsoleOf(ControlHeadProgram& program) {
  return program.host.console;
}

void Title(ControlHeadProgram& program, int column, std::string_view text) {
  host::Console& console = ConsoleOf(program);
  console.SetForeground(kWhite);
  console.WriteAt(column, 12, text);
  // Shown at once, because the caller goes straight on to a bus transfer without reading a key.
  console.Present();
}

// S: the description, then the data file. False when nothing was stored.
bool Save(ControlHeadProgram& program) {
  // The description is confirmed before the record is written, so the file is saved after any
  // change to it.
  ConfirmRadioDescription(ConsoleOf(program), program.image.RadioDescription);
  DataFileContext files{program.host, program.DataDrive, program.DirectoryListing};
  ControlHeadDataFile record(program.image);
  bool failed = false;
  SaveDataFile(files, record, failed, kControlHeadDataExtension);
  return !failed;
}

// O: the report on a ready printer.
bool PrintOut(ControlHeadProgram& program) {
  return PrintReportScreen(program.host, program.image.RadioDescription, [&] {
    PrintControlHead(program.host, program.image, ProgrammingUnit(program));
  });
}

HeadOutputAction ChooseAction(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  for (;;) {
    const uint8_t key = ReadSelectionKey(console);
    // Chore keys are tried before the action keys. The screen is then redrawn because its lines
    // show the current drive and listing state, which a chore can change.
    if (RunHeadFileChore(program, key)) {
      DrawHeadOutputSelection(program);
      continue;
    }
    switch (key) {
      case 'P':
        return HeadOutputAction::Program;
      case 'S':
        return HeadOutputAction::Save;
      case 'O':
        return HeadOutputAction::PrintOut;
      case 'N':
        return HeadOutputAction::Return;
      default:
        Beep(console);
        break;
    }
  }
}

}  // namespace

void DrawHeadOutputSelection(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.WriteAt(25, 6, "  CONVENTIONAL ORLIND K4400      ");
  console.WriteAt(25, 8, " CONTROL UNIT EEPROM PROGRAMMER  ");
  const std::string lines[] = {
      "               Press  P  to Program control head EEPROM",
      "                      S  to Save a data file on disk",
      std::string("                      D  to change data file default Drive (") +
          program.DataDrive + ":)",
      "                      E  to rEname a data file",
      "                      Y  to delete a data file",
      "                      O  for a printOut",
      std::string("                      T  to Turn control head directory listing (") +
          (program.DirectoryListing ? "Off)" : "On) "),
      "                      N  to return to system menu",
  };
  int row = 11;
  for (const std::string& line : lines) console.WriteAt(1, row++, line);
  DrawBox(console, 13, 4, 70, 21);
  console.GotoXY(1, 1);
}

HeadUnit ProgrammingUnit(const ControlHeadProgram& program) {
  if (program.InputMode == HeadInputMode::Load) {
    switch (program.image.Byte(ControlHeadMap::UnitType)) {
      case ControlHeadMap::FrontUnitType:
        return HeadUnit::Front;
      case ControlHeadMap::RearUnitType:
        return HeadUnit::Rear;
      default:
        // An unknown type byte falls through to the unit selected by the user.
        break;
    }
  }
  return program.UnitSelection;
}

bool ProgramAndVerifyHead(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  TransferContext transfer{program.host, program.bus, program.PortWord};
  TransferFlags flags;
  // Fixed once, so programming and verification address the same unit and both titles agree with
  // it.
  const HeadUnit unit = ProgrammingUnit(program);
  const bool rear = unit == HeadUnit::Rear;
  console.Clear();
  WarnRadioOn(console);
  console.Clear();
  Title(program, 21,
        rear ? " PROGRAMMING REAR CONTROL HEAD EEPROM" : "   PROGRAMMING CONTROL HEAD EEPROM");
  ProgramControlHead(transfer, unit, program.image, flags);
  // Verification is skipped after a failed transfer, but the disconnect warning is still given, as
  // on the normal path.
  if (flags.TransferFailed) {
    WarnDisconnectRadio(console);
    return false;
  }
  PauseTransfer(transfer, 1000);
  Title(program, 17,
        rear ? "VERIFYING REAR CONTROL HEAD EEPROM PROGRAMMING"
             : "  VERIFYING CONTROL HEAD EEPROM PROGRAMMING");
  // Reuses the same flags; TransferFailed is still false here, so afterwards it can only report a
  // failure while reading back. Success needs both flags clear.
  VerifyControlHead(transfer, unit, program.image, flags);
  WarnDisconnectRadio(console);
  return !flags.TransferFailed && !flags.VerifyFailed;
}

void SelectOutput(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.Clear();
  // Has to come before any action: the editors may have changed the image, and a saved file or
  // programmed head with a stale checksum would be refused by AcquireImage when loaded or read
  // again.
  ComputeImageChecksum(program.image);
  for (;;) {
    // Drawn over what a failed action left, so its message stays on row 25.
    DrawHeadOutputSelection(program);
    bool done = false;
    switch (ChooseAction(program)) {
      case HeadOutputAction::Return:
        return;
      case HeadOutputAction::Save:
        done = Save(program);
        break;
      case HeadOutputAction::PrintOut:
        done = PrintOut(program);
        break;
      case HeadOutputAction::Program:
        done = ProgramAndVerifyHead(program);
        break;
    }
    // A failed or abandoned action leaves done false, so the selection is offered again with the
    // image still in memory.
    if (done) return;
  }
}
