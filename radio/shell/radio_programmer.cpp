#include "radio/shell/radio_programmer.hpp"

#include <array>
#include <string>

#include "common/files/data_files.hpp"
#include "common/files/help_viewer.hpp"
#include "common/files/install_settings.hpp"
#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "common/files/worksheet.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "host/dos_files.hpp"
#include "radio/editors/operator_mpl_editor.hpp"
#include "radio/editors/option_mode_editor.hpp"
#include "radio/editors/radio_settings_editor.hpp"
#include "radio/editors/system_configuration.hpp"
#include "radio/editors/user_mode_editor.hpp"
#include "radio/model/code_plug_check.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/options/advanced_encryption.hpp"
#include "radio/options/dtmf_screens.hpp"
#include "radio/options/encryption_screens.hpp"
#include "radio/options/ptt_id_screens.hpp"
#include "radio/options/signalling_1200.hpp"
#include "radio/options/signalling_600.hpp"
#include "radio/options/single_tone.hpp"
#include "radio/options/siren_screens.hpp"
#include "radio/options/vrs_screens.hpp"
#include "radio/shell/output_selection.hpp"

namespace {

// Which installed options make a SYSTEM MENU line available.
enum class Availability {
  Always,
  Siren,
  PublicAddressOrSiren,
  BasicEncryption,
  FullEncryption,
  AdvancedEncryption,
  Signalling600,
  PttIdOrVoiceStorage,
  Dtmf,
  SingleTone,
  Signalling1200,
  SmartStatus,
  Vrs,
  OptionModes,
};

struct MenuLine {
  const char* text;
  Availability availability;
};

constexpr int kMenuLines = 19;
constexpr int kRadioLine = 1;
constexpr int kMplLine = 2;
constexpr int kSirenLine = 3;
constexpr int kPublicAddressLine = 4;
constexpr int kBasicEncryptionLine = 5;
constexpr int kFullEncryptionLine = 6;
constexpr int kAdvancedEncryptionLine = 7;
constexpr int kVkd600Line = 8;
constexpr int kPttIdLine = 9;
constexpr int kDtmfLine = 10;
constexpr int kSingleToneLine = 11;
constexpr int kVkd1200Line = 12;
constexpr int kSmartStatusLine = 13;
constexpr int kVrsLine = 14;
constexpr int kUserModeLine = 15;
constexpr int kOptionModeLine = 16;
constexpr int kOutputSelectionLine = 17;
constexpr int kInputSelectionLine = 18;
constexpr int kExitLine = 19;

constexpr std::array<MenuLine, kMenuLines> kMenu = {{
    {" RADIO PROGRAMMING ", Availability::Always},
    {" MPL PROGRAMMING ", Availability::Always},
    {" SIREN PROGRAMMING (Q110) ", Availability::Siren},
    {" PUBLIC ADDRESS  PROGRAMMING (Q110 or Q120) ", Availability::PublicAddressOrSiren},
    {" BASIC VOXSHROUD PROGRAMMING (Q130) ", Availability::BasicEncryption},
    {" F. F. VOXSHROUD PROGRAMMING (Q140, Q151, Q152, Q153 or Q154) ",
     Availability::FullEncryption},
    {" ADVANCED VOXSHROUD PROGRAMMING (Q161 or Q162) ", Availability::AdvancedEncryption},
    {" VKD-600 PROGRAMMING (Q171, Q172 or Q173) ", Availability::Signalling600},
    {" PTT ID / EMERGENCY and MOBILE VOICE STORAGE PROGRAMMING (Q180, Q192) ",
     Availability::PttIdOrVoiceStorage},
    {" DTMF UNIT CALL / TELEPHONE INTERCONNECT PROGRAMMING (Q200) ", Availability::Dtmf},
    {" SINGLE TONE FREQUENCY PROGRAMMING (Q210) ", Availability::SingleTone},
    {" VKD1200 PROGRAMMING (Q221, Q222, Q223, or Q224) ", Availability::Signalling1200},
    {" VKD1200 SMART STATUS PROGRAMMING (Q231, Q232) ", Availability::SmartStatus},
    {" VRS PROGRAMMING ", Availability::Vrs},
    {" USER MODE PROGRAMMING ", Availability::Always},
    {" OPTION MODE PROGRAMMING ", Availability::OptionModes},
    {" OUTPUT SELECTION ", Availability::Always},
    {" INPUT SELECTION ", Availability::Always},
    {" EXIT PROGRAM ", Availability::Always},
}};

bool OptionAvailable(const RadioProgram& program, Availability availability) {
  const InstalledOptions& o = program.options;
  switch (availability) {
    case Availability::Always:
      return true;
    case Availability::Siren:
      return o.SirenPublicAddress;
    case Availability::PublicAddressOrSiren:
      return o.PublicAddress || o.SirenPublicAddress;
    case Availability::BasicEncryption:
      return o.BasicEncryption;
    case Availability::FullEncryption:
      return o.FullEncryption;
    case Availability::AdvancedEncryption:
      return o.AdvancedEncryption;
    case Availability::Signalling600:
      return o.Signalling600;
    case Availability::PttIdOrVoiceStorage:
      return o.PttIdEmergency || o.VoiceStorage;
    case Availability::Dtmf:
      return o.DtmfTelephone;
    case Availability::SingleTone:
      return o.SingleTone;
    case Availability::Signalling1200:
      return o.Signalling1200;
    case Availability::SmartStatus:
      return o.SmartStatus;
    case Availability::Vrs:
      return o.Vrs;
    case Availability::OptionModes:
      return true;
  }
  return false;
}

struct TitleRow {
  int row;
  const char* text;
};

constexpr TitleRow kTitleRows[] = {
    {9, "                                 KORVANTA INC."},
    {17, "                           O R L I N D   K   4 4 0 0"},
    {19, "                       R A D I O     P R O G R A M M E R"},
    {21, "                 Version    6.00.00                  15-Nov-89"},
    {23, "                           Press Any Key To Continue"},
};

host::Console& ConsoleOf(RadioProgram& program) {
  return program.host.console;
}

// Input cycle step 1: everything that happens before the input selection
// screen each time a new input is asked for.
void StartInputCycle(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.Clear();
  program.ModeEditStarted = false;
  // A missing or unreadable file leaves its message on the error line of
  // the input selection screen.
  ReadInstallFile(program.host, program.InstallWord);
  program.PortWord = program.InstallWord;
  BusTransaction(program.bus, 0, 0, BusOp::Calibrate, program.PortWord);
  NormalVideo(console);
}

// Draws over what the screen holds, so a message on the error line (the
// installation file, a failed acquisition, the printer) stays visible.
void DrawInputSelection(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.WriteAt(20, 2, "       CONVENTIONAL  ORLIND K 4400   ");
  console.WriteAt(20, 3, "         RADIO EEPROM PROGRAMMER       ");
  console.WriteAt(20, 7, "             Version 6.00");
  const std::string lines[] = {
      "                Press  2  to create a 2K radio EEPROM",
      "                             with less than 33 modes",
      "                       8  to create an 8K radio EEPROM",
      "                             with 33 to 64 modes (Q250)",
      "                       R  to Read a radio EEProm  ",
      "                       L  to Load a file from disk",
      std::string("                       D  to change the data file default Drive (") +
          program.DataDrive + ":)",
      "                       E  to rEname a data file",
      "                       Y  to delete a data file",
      "                       W  to print a Work sheet",
      "                       I  to Install program",
      std::string("                       T  to Turn radio directory listing (") +
          (program.DirectoryListing ? "Off)" : "On) "),
      "                       X  to eXit from the program",
  };
  int row = 9;
  for (const std::string& line : lines) console.WriteAt(1, row++, line);
  DrawBox(console, 13, 1, 70, program.options.AdvancedEncryption ? 23 : 22);
  console.GotoXY(1, 1);
}

// Asks whether to leave the program; true when the answer is yes.
bool ConfirmExit(host::Console& console, int column, std::string_view question) {
  console.Clear();
  console.SetForeground(kWhite);
  console.WriteAt(column, 10, question);
  return AskYesNo(console);
}

// Step 7 of the input selection, for every acquisition: limits, working
// copies and (for a load or read) the checksum test and the header check: a
// code plug from outside must not make any editor index past the image.
bool CompleteAcquisition(RadioProgram& program) {
  CodePlug& plug = program.plug;
  if (program.choice == InputChoice::Create) {
    SetModeLimits(plug, plug.SizeClass);
    TakeWorkingCopies(plug);
  } else if (!AcceptOutsideCodePlug(ConsoleOf(program), plug)) {
    return false;
  }
  ConsoleOf(program).SetForeground(kLightGrey);
  return true;
}

// The data file screens' view of the program state.
DataFileContext FilesOf(RadioProgram& program) {
  return DataFileContext{program.host, program.DataDrive, program.DirectoryListing};
}

}  // namespace

bool RunFileChore(RadioProgram& program, uint8_t key) {
  DataFileContext files = FilesOf(program);
  return RunFileChore(files, key, kRadioDataExtension);
}

namespace {

// Reads keys until one of 2, 8, R, L or a confirmed X. Returns false when
// the user confirmed the exit.
bool ChooseInput(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  for (;;) {
    const uint8_t key = ReadSelectionKey(console);
    if (RunFileChore(program, key)) {
      DrawInputSelection(program);
      continue;
    }
    switch (key) {
      case '2':
        program.choice = InputChoice::Create;
        program.plug.SizeClass = kSize2K;
        return true;
      case '8':
        program.choice = InputChoice::Create;
        program.plug.SizeClass = kSize8K;
        return true;
      case 'L':
        program.choice = InputChoice::Load;
        return true;
      case 'W':
        PrintWorksheetScreen(program.host, program.DataDrive, "KVSHEET.DOC");
        DrawInputSelection(program);
        break;
      case 'I':
        console.Clear();
        InstallProgram(program.host, program.InstallWord);
        program.PortWord = program.InstallWord;
        BusTransaction(program.bus, 0, 0, BusOp::Calibrate, program.PortWord);
        DrawInputSelection(program);
        break;
      case 'R':
        program.choice = InputChoice::Read;
        return true;
      case 'X':
        if (ConfirmExit(console, 12, "Are you sure you would like to exit the program ?  (Y/N)")) {
          return false;
        }
        console.Clear();
        DrawInputSelection(program);
        break;
      default:
        Beep(console);
        break;
    }
  }
}

// Load: the LOAD FILE screen, then the file's description and size for the
// user to confirm. False when the load failed or the user said no.
bool LoadFromFile(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  DataFileContext files = FilesOf(program);
  RadioDataRecord record(program.plug);
  bool failed = false;
  LoadDataFile(files, record, failed, kRadioDataExtension);
  if (failed) return false;
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.Clear();
  console.WriteAt(1, 5, "File Description :");
  console.WriteAt(1, 8, "Radio EEPROM size        :");
  ReverseVideo(console);
  console.WriteAt(1, 6, program.plug.RadioDescription);
  console.WriteAt(28, 8, program.plug.SizeClass == kSize2K ? "TWO K (Standard)" : "EIGHT K (Q250)");
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.WriteAt(1, 10, "Is this the correct file?  (Y/N)");
  if (AskYesNo(console)) return true;
  console.Clear();
  return false;
}

// R: the radio EEPROM, then the option boards its code plug says are
// fitted. Each failure has shown its own message.
bool ReadFromRadio(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  TransferContext transfer{program.host, program.bus, program.PortWord};
  console.Clear();
  WarnRadioOn(console);
  console.Clear();
  const RadioChainResult result = ReadRadioChain(
      transfer, program.plug, [&](RadioStep step) { ShowRadioStepTitle(console, step); });
  if (!result.done) return false;
  WarnDisconnectRadio(console);
  return true;
}

// Carries out the chosen acquisition; false when it failed (its message is
// already on the screen).
bool Acquire(RadioProgram& program) {
  switch (program.choice) {
    case InputChoice::Create:
      // A rejected file or a failed read may have left its bytes in the
      // image; a created code plug is blank whatever came before it.
      ClearCodePlug(program.plug);
      BlankCodePlug(program.plug, program.plug.SizeClass);
      return true;
    case InputChoice::Load:
      return LoadFromFile(program);
    case InputChoice::Read:
      return ReadFromRadio(program);
  }
  return false;
}

void ShowMenuHelp(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.Clear();
  console.WriteAt(24, 1, "Press  N  to return to SYSTEM MENU");
  console.WriteAt(5, 22,
                  "\x18 - Move cursor up one line             \x19 - Move cursor down one line");
  console.WriteAt(30, 24, "N - Go to next screen");
  console.SetForeground(kLightGrey);
  ShowHelpSection(program.host, "KVMENU.HLP", 1);
  ReadCommandKey(console, 6);
  console.Clear();
}

// Runs SYSTEM MENU line n. Returns true when the line ended the menu with
// result.
bool RunMenuLine(RadioProgram& program, int line, MenuResult& result) {
  host::Console& console = ConsoleOf(program);
  const MenuLine& entry = kMenu[static_cast<size_t>(line - 1)];
  if (entry.availability == Availability::OptionModes) {
    const CodePlug& plug = program.plug;
    if (plug.Byte(CodePlugMap::TotalModeCount) - plug.Byte(CodePlugMap::UserModeCount) < 1) {
      ShowError(console, "Zero data modes selected.");
      return false;
    }
  } else if (!OptionAvailable(program, entry.availability)) {
    ShowError(console, "Option not selected on System Menu.");
    return false;
  }
  OptionContext context = EditorContext(program);
  switch (line) {
    case kRadioLine:
      RadioSettingsEditor(context);
      break;
    case kMplLine:
      OperatorMplEditor(context);
      break;
    case kSirenLine:
      SirenEditor(context);
      break;
    case kPublicAddressLine:
      PublicAddressEditor(context);
      break;
    case kBasicEncryptionLine:
      BasicEncryptionEditor(context);
      break;
    case kFullEncryptionLine:
      FullEncryptionEditor(context);
      break;
    case kAdvancedEncryptionLine:
      AdvancedEncryptionEditor(context);
      break;
    case kVkd600Line:
      Signalling600Editor(context);
      break;
    case kPttIdLine:
      PttIdEditor(context);
      break;
    case kDtmfLine:
      DtmfEditor(context);
      break;
    case kSingleToneLine:
      SingleToneEditor(context);
      break;
    case kVkd1200Line:
      Vkd1200Editor(context);
      break;
    case kSmartStatusLine:
      SmartStatusEditor(context);
      break;
    case kVrsLine:
      VrsEditor(context);
      break;
    case kInputSelectionLine:
      if (ConfirmExit(console, 1,
                      "         Are you sure you would like input a new data file?  (Y/N)")) {
        result = MenuResult::InputAgain;
        return true;
      }
      break;
    case kExitLine:
      if (ConfirmExit(console, 12, "Are you sure you would like to exit the program?  (Y/N)")) {
        result = MenuResult::Exit;
        return true;
      }
      break;
    case kUserModeLine:
      UserModeEditor(context);
      break;
    case kOptionModeLine:
      OptionModeEditor(context);
      break;
    case kOutputSelectionLine:
      OutputSelection(program);
      break;
    default:
      // The editor behind this line is not part of the program yet.
      Beep(console);
      break;
  }
  DrawSystemMenu(program, program.SystemMenuItem);
  return false;
}

// The system configuration step after every acquisition: the SYSTEM
// CONFIGURATION screen, then the code plug reshaped to its choices; the
// option flags it leaves are what the menu and the editors read. False when
// the code plug holds data out of range.
bool ConfigureSystem(RadioProgram& program) {
  OptionContext context = EditorContext(program);
  bool out_of_range = false;
  RunSystemConfiguration(context, out_of_range);
  return !out_of_range;
}

// The SYSTEM MENU on the item-list loop: its nineteen lines, N runs the
// highlighted one, the arrows beside the moves do nothing.
class SystemMenuScreen : public ItemList {
 public:
  explicit SystemMenuScreen(RadioProgram& program)
      : ItemList(ConsoleOf(program)), program_(program) {}

  // How the line that ended the menu ended it.
  MenuResult result = MenuResult::Exit;

 protected:
  int ItemCount() const override { return kMenuLines; }
  void DrawFrame() override {
    Console().SetBackground(kBlack);
    Console().Clear();
    DrawTitleRow(Console(), "SYSTEM MENU", kHelpHint, kRadioName, 30);
  }
  void DrawItem(int line) override { DrawMenuLine(program_, line); }
  void ChangeItem(int /*line*/, bool /*increment*/) override {}
  void ShowHelp(int /*line*/) override { ShowMenuHelp(program_); }
  void BeforeKey() override { program_.SystemMenuItem = CurrentItem(); }
  bool OtherKey(KeyClass key) override {
    if (key != KeyN) return false;
    Console().SetForeground(kWhite);
    return RunMenuLine(program_, CurrentItem(), result);
  }

 private:
  RadioProgram& program_;
};

void ExitProgram(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  NormalVideo(console);
  console.Clear();
  ShowCursor(console);
  console.Present();
}

}  // namespace

void ShowTitleScreen(RadioProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.Clear();
  for (const TitleRow& row : kTitleRows) console.WriteAt(1, row.row, row.text);
  console.GotoXY(1, 1);
  console.WaitForKey();
  FlushKeyboard(console);
  console.Clear();
}

void InputSelection(RadioProgram& program) {
  program.KeepRunning = true;
  ClearCodePlug(program.plug);
  for (;;) {
    DrawInputSelection(program);
    if (!ChooseInput(program)) {
      program.KeepRunning = false;
      return;
    }
    if (Acquire(program) && CompleteAcquisition(program)) return;
  }
}

void DrawMenuLine(RadioProgram& program, int line) {
  ConsoleOf(program).WriteAt(9, line + 3, kMenu[static_cast<size_t>(line - 1)].text);
}

void DrawSystemMenu(RadioProgram& program, int highlighted) {
  SystemMenuScreen(program).DrawScreen(highlighted);
}

MenuResult SystemMenu(RadioProgram& program) {
  SystemMenuScreen screen(program);
  screen.Run(1);
  return screen.result;
}

int RunRadioProgrammer(host::Host& host) {
  RadioProgram program(host);
  host::Console& console = host.console;
  HideCursor(console);
  if (host.files != nullptr) program.DataDrive = host.files->CurrentDrive();
  program.DirectoryListing = true;
  program.options.AdvancedEncryption = OptionFlag{};
  ShowTitleScreen(program);
  BuildCodeTables(program.codes);
  for (;;) {
    StartInputCycle(program);
    for (;;) {
      InputSelection(program);
      if (!program.KeepRunning) {
        ExitProgram(program);
        return 0;
      }
      if (ConfigureSystem(program)) break;
      console.Clear();
      ShowError(console, "Out of range data. Can not edit data.");
    }
    if (SystemMenu(program) == MenuResult::Exit) {
      ExitProgram(program);
      return 0;
    }
  }
}
