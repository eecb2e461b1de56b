#include "radio/shell/output_selection.hpp"

#include <functional>
#include <string>

#include "common/files/data_files.hpp"
#include "common/files/install_settings.hpp"
#include "common/files/screen_primitives.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/printout/data_report.hpp"

namespace map = CodePlugMap;

namespace {

host::Console& ConsoleOf(RadioProgram& program) {
  return program.host.console;
}

bool SignallingBoardSelected(const RadioProgram& program) {
  return program.options.Signalling1200 || program.options.SmartStatus;
}

bool EncryptionBoardSelected(const RadioProgram& program) {
  return program.options.AdvancedEncryption;
}

// The code plug's own word on the 1200-series kind, which decides the
// board's check range: standard, not smart status.
bool Standard1200(const CodePlug& plug) {
  const uint8_t first = plug.Byte(map::SignallingSection);
  const uint8_t second = plug.Byte(map::SignallingSection + 1);
  return (first & 0x80) != 0 && (second & 0x01) != 0 && (second & 0x02) == 0;
}

TransferContext TransferOf(RadioProgram& program) {
  return TransferContext{program.host, program.bus, program.PortWord};
}

RadioEepromImage RadioImageOf(RadioProgram& program) {
  CodePlug& plug = program.plug;
  return RadioEepromImage{plug.SizeClass, plug.image, [&plug] { StoreChecksum(plug); }};
}

void Title(RadioProgram& program, int column, std::string_view text) {
  host::Console& console = ConsoleOf(program);
  console.WriteAt(column, 12, text);
  console.Present();
}

void Pause(RadioProgram& program, int milliseconds) {
  TransferContext transfer = TransferOf(program);
  PauseTransfer(transfer, milliseconds);
}

// How programming one option board and its verification ended. After a
// programming failure the disconnect warning has already been shown.
enum class BoardOutcome { Verified, ProgramFailed, VerifyFailed };

// One option board's programming and verification, with the titles shown
// above each step.
struct BoardSteps {
  int program_column;
  std::string_view program_title;
  int verify_column;
  std::string_view verify_title;
  std::function<void(TransferContext&, TransferFlags&)> program;
  std::function<void(TransferContext&, TransferFlags&)> verify;
};

BoardSteps SignallingBoardSteps(RadioProgram& program) {
  CodePlug& plug = program.plug;
  return BoardSteps{24,
                    "   PROGRAMMING VKD1200 EEPROM   ",
                    22,
                    "VERIFYING VKD1200 EEPROM PROGRAMMING ",
                    [&plug](TransferContext& t, TransferFlags& f) {
                      ProgramSignallingBoard(t, plug.SignallingBoardImage, Standard1200(plug), f);
                    },
                    [&plug](TransferContext& t, TransferFlags& f) {
                      VerifySignallingBoard(t, plug.SignallingBoardImage, f);
                    }};
}

BoardSteps EncryptionBoardSteps(RadioProgram& program) {
  CodePlug& plug = program.plug;
  return BoardSteps{21,
                    "PROGRAMMING ADVANCED VOXSHROUD EEPROM ",
                    16,
                    "VERIFYING ADVANCED VOXSHROUD EEPROM PROGRAMMING",
                    [&plug](TransferContext& t, TransferFlags& f) {
                      ProgramEncryptionBoard(t, plug.EncryptionBoardImage, f);
                    },
                    [&plug](TransferContext& t, TransferFlags& f) {
                      VerifyEncryptionBoard(t, plug.EncryptionBoardImage, f);
                    }};
}

// Programs one board and verifies it.
BoardOutcome ProgramAndVerifyBoard(RadioProgram& program, const BoardSteps& board,
                                   bool pause_first) {
  TransferContext transfer = TransferOf(program);
  TransferFlags flags;
  Title(program, board.program_column, board.program_title);
  if (pause_first) Pause(program, 1000);
  board.program(transfer, flags);
  if (flags.TransferFailed) {
    WarnDisconnectRadio(ConsoleOf(program));
    return BoardOutcome::ProgramFailed;
  }
  Pause(program, 1000);
  Title(program, board.verify_column, board.verify_title);
  board.verify(transfer, flags);
  return flags.VerifyFailed ? BoardOutcome::VerifyFailed : BoardOutcome::Verified;
}

// One board on its own (M or A): warning, program with no pause before it,
// verify, disconnect warning (shown once, also after a failed programming).
bool ProgramOneBoard(RadioProgram& program, bool signalling) {
  host::Console& console = ConsoleOf(program);
  console.Clear();
  WarnRadioOn(console);
  console.Clear();
  const BoardOutcome outcome = ProgramAndVerifyBoard(
      program, signalling ? SignallingBoardSteps(program) : EncryptionBoardSteps(program), false);
  if (outcome != BoardOutcome::ProgramFailed) WarnDisconnectRadio(console);
  return outcome == BoardOutcome::Verified;
}

bool Save(RadioProgram& program) {
  StoreChecksum(program.plug);
  ConfirmRadioDescription(ConsoleOf(program), program.plug.RadioDescription);
  DataFileContext files{program.host, program.DataDrive, program.DirectoryListing};
  RadioDataRecord record(program.plug);
  bool failed = false;
  SaveDataFile(files, record, failed, kRadioDataExtension);
  return !failed;
}

// The data printout of the whole code plug, under the PRINTING screen; A
// stops it. A print command that refused the job has printed nothing:
// that is said here, where the user can try again.
bool PrintOut(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  if (!PrinterReady(program.host.printer)) {
    ShowError(console, "Printer not ready.");
    return false;
  }
  ShowError(console, " ");
  ConfirmRadioDescription(console, program.plug.RadioDescription);
  console.Clear();
  console.SetForeground(kWhite);
  console.WriteAt(36, 12, "PRINTING");
  console.WriteAt(28, 14, "Press  A  to abort print");
  console.Present();
  PrintDataReport(program.host, program.plug, program.options, program.codes);
  NormalVideo(console);
  if (!program.host.printer.EndJob()) {
    console.Clear();
    ShowError(console, "Printer not ready.");
    return false;
  }
  return true;
}

OutputAction ChooseAction(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  for (;;) {
    const uint8_t key = ReadSelectionKey(console);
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
  lines.push_back(std::string("                        T  to Turn radio directory listing (") +
                  (program.DirectoryListing ? "Off)" : "On) "));
  lines.push_back("                        N  to return to system menu");
  int row = 11;
  for (const std::string& line : lines) console.WriteAt(1, row++, line);
  DrawBox(console, 13, 4, 67, 22);
  console.GotoXY(1, 1);
}

bool ProgramAll(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  TransferContext transfer = TransferOf(program);
  TransferFlags flags;
  console.Clear();
  WarnRadioOn(console);
  console.Clear();
  Title(program, 24, "    PROGRAMMING RADIO EEPROM   ");
  ProgramRadioEeprom(transfer, RadioImageOf(program), flags);
  if (flags.TransferFailed) {
    WarnDisconnectRadio(console);
    return false;
  }
  Pause(program, 1000);
  Title(program, 23, "VERIFYING RADIO EEPROM PROGRAMMING ");
  VerifyRadioEeprom(transfer, RadioImageOf(program), flags);
  if (flags.TransferFailed || flags.VerifyFailed) return false;
  if (SignallingBoardSelected(program)) {
    console.Clear();
    if (ProgramAndVerifyBoard(program, SignallingBoardSteps(program), true) !=
        BoardOutcome::Verified)
      return false;
  }
  if (EncryptionBoardSelected(program)) {
    console.Clear();
    if (ProgramAndVerifyBoard(program, EncryptionBoardSteps(program), true) !=
        BoardOutcome::Verified)
      return false;
  }
  WarnDisconnectRadio(console);
  return true;
}

void OutputSelection(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.Clear();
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
    if (done) return;
  }
}
