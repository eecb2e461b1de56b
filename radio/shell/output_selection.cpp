/*
 * Runs the menu on which the finished code plug is programmed, saved or printed. OutputSelection
 * stores the checksum, then loops: it draws the menu, ChooseAction turns keys into an action, and
 * the action reports success or failure. Success leaves the menu, failure draws it again. The two
 * programming paths hand a transfer chain a callback that shows each step's title. Which boards
 * count as fitted comes from the installed options throughout, so menu lines, keys and the full
 * chain agree.
 */
#include "radio/shell/output_selection.hpp"

#include <functional>
#include <string>

#include "common/files/data_files.hpp"
#include "common/files/install_settings.hpp"
#include "common/files/screen_primitives.hpp"
#include "common/files/worksheet.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/printout/data_report.hpp"
#include "radio/shell/radio_transfers.hpp"

namespace map = CodePlugMap;

namespace {

host::Console& ConsoleOf(RadioProgram& program) {
  return program.host.console;
}

bool SignallingBoardSelected(const RadioProgram& program) {
  return SelectedBoards(program.options).signalling;
}

bool EncryptionBoardSelected(const RadioProgram& program) {
  return SelectedBoards(program.options).encryption;
}

TransferContext TransferOf(RadioProgram& program) {
  return TransferContext{program.host, program.bus, program.PortWord};
}

// The title each step of a transfer chain shows at row 12; a board's
// programming or reading starts on a cleared screen.
struct StepTitle {
  RadioStep step;
  bool clear_first;
  int column;
  std::string_view text;
};

// A verify title does not clear the screen, so it must cover the programming title before it. For
// the radio, the programming title fills columns 24 to 54 and the verify title 23 to 57, counting
// the blanks in the text. Keep those blanks and columns in step when a title changes.
constexpr StepTitle kStepTitles[] = {
    {RadioStep::ReadRadio, false, 27, "   READING RADIO EEPROM    "},
    {RadioStep::ReadSignallingBoard, true, 26, "   READING VKD1200 EEPROM   "},
    {RadioStep::ReadEncryptionBoard, true, 23, "READING ADVANCED VOXSHROUD EEPROM"},
    {RadioStep::ProgramRadio, false, 24, "    PROGRAMMING RADIO EEPROM   "},
    {RadioStep::VerifyRadio, false, 23, "VERIFYING RADIO EEPROM PROGRAMMING "},
    {RadioStep::ProgramSignallingBoard, true, 24, "   PROGRAMMING VKD1200 EEPROM   "},
    {RadioStep::VerifySignallingBoard, false, 22, "VERIFYING VKD1200 EEPROM PROGRAMMING "},
    {RadioStep::ProgramEncryptionBoard, true, 21, "PROGRAMMING ADVANCED VOXSHROUD EEPROM "},
    {RadioStep::VerifyEncryptionBoard, false, 16,
     "VERIFYING ADVANCED VOXSHROUD EEPROM PROGRAMMING"},
};

// ProgramAll uses this to tell a failed write from a failed verification, as only the former ends
// with the disconnect warning.
bool IsProgrammingStep(RadioStep step) {
  return step == RadioStep::ProgramRadio || step == RadioStep::ProgramSignallingBoard ||
         step == RadioStep::ProgramEncryptionBoard;
}

// M or A: warning, the board programmed with no pause before it and
// verified, then the disconnect warning (once, also after a failed
// programming).
bool ProgramOneBoard(RadioProgram& program, bool signalling) {
  host::Console& console = ConsoleOf(program);
  console.Clear();
  WarnRadioOn(console);
  console.Clear();
  TransferContext transfer = TransferOf(program);
  const RadioChainResult result =
      ProgramBoardChain(transfer, program.plug, signalling,
                        [&](RadioStep step) { ShowRadioStepTitle(console, step); });
  WarnDisconnectRadio(console);
  return result.done;
}

bool Save(RadioProgram& program) {
  // The checksum and the description are settled before the save, because the record works on this
  // same code plug and the file takes what it holds at that point.
  StoreChecksum(program.plug);
  ConfirmRadioDescription(ConsoleOf(program), program.plug.RadioDescription);
  DataFileContext files{program.host, program.DataDrive, program.DirectoryListing};
  RadioDataRecord record(program.plug);
  bool failed = false;
  SaveDataFile(files, record, failed, kRadioDataExtension);
  return !failed;
}

// O: the data printout of the whole code plug; A stops it.
bool PrintOut(RadioProgram& program) {
  // The report runs as a callback inside the print screen, whose own result decides whether the
  // menu is left.
  return PrintReportScreen(program.host, program.plug.RadioDescription, [&] {
    PrintDataReport(program.host, program.plug, program.options, program.codes);
  });
}

OutputAction ChooseAction(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  for (;;) {
    const uint8_t key = ReadSelectionKey(console);
    // File chores come first, so a key they handle never reaches the switch. The menu is redrawn
    // because a chore may have used the screen or changed the drive or listing shown in it.
    if (RunFileChore(program, key)) {
      DrawOutputSelection(program);
      continue;
    }
    switch (key) {
      case 'P':
        return OutputAction::ProgramAll;
      case 'S':
        return OutputAction::Save;
      case 'O':
        return OutputAction::PrintOut;
      case 'N':
        return OutputAction::Return;
      case 'M':
        // The same test decides whether DrawOutputSelection shows the M line. Without the board
        // the key is ignored, with no beep; A below works alike.
        if (SignallingBoardSelected(program)) return OutputAction::ProgramBoard;
        break;
      case 'A':
        if (EncryptionBoardSelected(program)) return OutputAction::ProgramEncryption;
        break;
      default:
        Beep(console);
        break;
    }
  }
}

}  // namespace

void DrawOutputSelection(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  NormalVideo(console);
  console.WriteAt(25, 6, "  CONVENTIONAL ORLIND K4400   ");
  console.WriteAt(25, 8, "      EEPROM PROGRAMMER       ");
  // Eight lines are always present and each fitted board adds one, so the list ends at row 18, 19
  // or 20, inside the box that reaches down to row 22.
  std::vector<std::string> lines = {
      "                 Press  P  to Program RADIO EEProm",
      "                        S  to Save a data file on disk",
      std::string("                        D  to change data file default Drive (") +
          program.DataDrive + ":)",
      "                        E  to rEname a data file",
      "                        Y  to delete a data file",
      "                        O  for a printOut",
  };
  if (SignallingBoardSelected(program)) {
    lines.push_back("                        M  to program VKD1200 EEProm only");
  }
  if (EncryptionBoardSelected(program)) {
    lines.push_back("                        A  to program Adv. Voxshroud EEProm only");
  }
  // The word names what the key would switch to, so it reads Off while the listing is on. Both
  // words take four characters, as the menu is redrawn without clearing and a shorter one would
  // leave a stray bracket.
  lines.push_back(std::string("                        T  to Turn radio directory listing (") +
                  (program.DirectoryListing ? "Off)" : "On) "));
  lines.push_back("                        N  to return to system menu");
  int row = 11;
  for (const std::string& line : lines) console.WriteAt(1, row++, line);
  // The box comes after the lines: they start at column 1 with leading blanks, which would wipe
  // out its left edge at column 13.
  DrawBox(console, 13, 4, 67, 22);
  console.GotoXY(1, 1);
}

void ShowRadioStepTitle(host::Console& console, RadioStep step) {
  for (const StepTitle& title : kStepTitles) {
    if (title.step != step) continue;
    // Clearing has to come before the title is written, or it would erase it.
    if (title.clear_first) console.Clear();
    console.WriteAt(title.column, 12, title.text);
    console.Present();
  }
}

bool ProgramAll(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  TransferContext transfer = TransferOf(program);
  console.Clear();
  WarnRadioOn(console);
  // Takes the warning off the screen, since the radio's programming title does not clear it.
  console.Clear();
  const RadioChainResult result =
      ProgramRadioChain(transfer, program.plug, SelectedBoards(program.options),
                        [&](RadioStep step) { ShowRadioStepTitle(console, step); });
  // A failed programming step warns to disconnect; a failed verification
  // returns without the warning.
  if (!result.done) {
    // The failed step is looked at only when the chain did not finish.
    if (IsProgrammingStep(result.failed)) WarnDisconnectRadio(console);
    return false;
  }
  WarnDisconnectRadio(console);
  return true;
}

void OutputSelection(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.Clear();
  // Programming and printing store no checksum of their own here, so it is brought up to date with
  // the edits before the first action can be chosen.
  StoreChecksum(program.plug);
  for (;;) {
    // Drawn over what a failed action left, so its message stays on row 25.
    DrawOutputSelection(program);
    bool done = false;
    switch (ChooseAction(program)) {
      case OutputAction::Return:
        return;
      case OutputAction::Save:
        done = Save(program);
        break;
      case OutputAction::PrintOut:
        done = PrintOut(program);
        break;
      case OutputAction::ProgramAll:
        done = ProgramAll(program);
        break;
      case OutputAction::ProgramBoard:
        done = ProgramOneBoard(program, true);
        break;
      case OutputAction::ProgramEncryption:
        done = ProgramOneBoard(program, false);
        break;
    }
    // A completed action goes back to the caller; after a failed one the loop offers the menu
    // again, so the user can retry or choose another output.
    if (done) return;
  }
}
