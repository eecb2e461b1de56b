#include "controlhead/shell/control_head_programmer.hpp"

#include <array>
#include <string>
#include <string_view>

#include "common/files/data_files.hpp"
#include "common/files/help_viewer.hpp"
#include "common/files/install_settings.hpp"
#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "common/files/worksheet.hpp"
#include "controlhead/editors/button_editors.hpp"
#include "controlhead/editors/button_functions.hpp"
#include "controlhead/editors/dek_editor.hpp"
#include "controlhead/editors/display_name_editor.hpp"
#include "controlhead/editors/front_rear_clone.hpp"
#include "controlhead/editors/vip_editor.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/shell/control_head_output.hpp"
#include "controlhead/shell/control_head_transfer.hpp"
#include "host/dos_files.hpp"

namespace {

constexpr int kMenuItems = 9;
enum MenuItem : int {
  KeypadItem = 1,
  IndicatorItem,
  DekItem,
  DisplayNameItem,
  VipItem,
  OutputItem,
  CloneItem,
  InputItem,
  ExitItem,
};

constexpr std::array<std::string_view, kMenuItems> kMenu = {
    "KEYPAD BUTTON PROGRAMMING",
    "INDICATOR BUTTON PROGRAMMING",
    "DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING",
    "DISPLAY NAME PROGRAMMING",
    "VEHICLE INTERFACE PORT PROGRAMMING",
    "OUTPUT SELECTION",
    "CLONE FRONT/REAR",
    "INPUT SELECTION",
    "EXIT PROGRAM",
};

struct TitleRow {
  int row;
  std::string_view text;
};

// Five lines with a blank line between each, in the middle of the screen.
constexpr TitleRow kTitleRows[] = {
    {8, "                                 KORVANTA INC."},
    {10, "                           O R L I N D   K   4 4 0 0"},
    {12, "               C O N T R O L     H E A D     P R O G R A M M E R"},
    {14, "               Version  6.00.00                       06-Sept-89"},
    {16, "                           Press Any Key To Continue"},
};

constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';

host::Console& ConsoleOf(ControlHeadProgram& program) {
  return program.host.console;
}

DataFileContext FilesOf(ControlHeadProgram& program) {
  return DataFileContext{program.host, program.DataDrive, program.DirectoryListing};
}

void Calibrate(ControlHeadProgram& program) {
  program.PortWord = program.InstallWord;
  program.bus.status = 0;
  BusTransaction(program.bus, 0, 0, BusOp::Calibrate, program.PortWord);
}

// Main cycle step 3 up to the input: the installation file and the bus
// timing, every time a new input is asked for.
void StartMainCycle(ControlHeadProgram& program) {
  ConsoleOf(program).Clear();
  // A missing file leaves its message on row 25 of the input selection.
  ReadInstallFile(program.host, program.InstallWord);
  Calibrate(program);
  NormalVideo(ConsoleOf(program));
}

bool ConfirmQuestion(host::Console& console, int column, std::string_view question) {
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.Clear();
  console.WriteAt(column, 10, question);
  const bool yes = AskYesNo(console);
  console.Clear();
  return yes;
}

std::string ListingSwitch(const ControlHeadProgram& program) {
  return program.DirectoryListing ? "Off)" : "On) ";
}

// The drawing of the arrow keys' line on row 22 of the menu and its help.
void DrawArrowLine(host::Console& console) {
  console.WriteAt(10, 22,
                  std::string(1, kUpArrow) + " - Move cursor up                         " +
                      kDownArrow + " - move cursor down");
}

void DrawMenuItem(ControlHeadProgram& program, int item) {
  ConsoleOf(program).WriteAt(18, item + 4, kMenu[static_cast<size_t>(item - 1)]);
}

// Load: the data file, then its description and size for the user to
// confirm. False when the load failed or the answer was no; size_known
// tells whether the file's size flag was one of the two.
bool LoadFromFile(ControlHeadProgram& program, bool& size_known) {
  host::Console& console = ConsoleOf(program);
  DataFileContext files = FilesOf(program);
  ControlHeadDataFile record(program.image);
  bool failed = false;
  LoadDataFile(files, record, failed, kControlHeadDataExtension);
  if (failed) return false;
  size_known = record.SizeFlagKnown();
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.Clear();
  console.WriteAt(1, 5, "File Description :");
  console.WriteAt(1, 8, "Control head EEPROM size :");
  ReverseVideo(console);
  console.WriteAt(1, 6, program.image.RadioDescription);
  console.WriteAt(
      28, 8, program.image.SizeClass == HeadSize::TwoK ? "TWO K (Standard)" : "EIGHT K (Q250)");
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.WriteAt(1, 11, "Is this the correct file?  (Y/N)");
  if (AskYesNo(console)) return true;
  console.Clear();
  return false;
}

// Read: the front or rear head over the bus, between the two power
// warnings. False on any failure (its message is on row 25).
bool ReadFromHead(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  // The input selection's frame reaches down to row 24: a port's reason
  // for not opening goes on row 1.
  TransferContext transfer{program.host, program.bus, program.PortWord, 1};
  TransferFlags flags;
  console.Clear();
  WarnRadioOn(console);
  console.Clear();
  console.SetForeground(kWhite);
  console.WriteAt(24, 12,
                  program.UnitSelection == HeadUnit::Rear ? "READING REAR CONTROL HEAD EEPROM"
                                                          : "  READING CONTROL HEAD EEPROM");
  console.Present();
  ReadControlHead(transfer, program.UnitSelection, program.image, flags);
  // The head was powered for the read whatever its outcome; the warning
  // keeps row 25, so a failure's message stays in view.
  WarnDisconnectRadio(console);
  return !flags.TransferFailed;
}

bool Acquire(ControlHeadProgram& program, bool& size_known) {
  switch (program.InputMode) {
    case HeadInputMode::Create:
      CreateBlankImage(program.image, program.CreateSize, program.UnitSelection);
      return true;
    case HeadInputMode::Read:
      return ReadFromHead(program);
    case HeadInputMode::Load:
      return LoadFromFile(program, size_known);
  }
  return false;
}

// A read or loaded image is taken only when its size, header and checksum
// agree; the editors rely on the tables standing where the size puts them.
bool AcceptableImage(const ControlHeadImage& image, bool size_known) {
  return size_known && ImageHeaderMatchesLayout(image) && !CheckImageChecksum(image);
}

void ShowMenuHelp(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.Clear();
  console.WriteAt(1, 1, "                          Press  N  to return to System Menu");
  DrawArrowLine(console);
  console.WriteAt(31, 24, "N - Go to next screen");
  console.SetForeground(kLightGrey);
  ShowHelpSection(program.host, "KHMENU.HLP", 1, MissingHelpFile::ShowNothing);
  ReadCommandKey(console, 6);
  console.Clear();
}

// Performs menu item `item`. True when it ended the menu with result.
bool RunMenuItem(ControlHeadProgram& program, int item, HeadMenuResult& result) {
  host::Console& console = ConsoleOf(program);
  const bool eight_k = program.image.SizeClass == HeadSize::EightK;
  HeadEditorContext editor{program.host, program.image, program.StatusMessageOnKeypad};
  switch (item) {
    case KeypadItem:
      RunKeypadEditor(editor);
      break;
    case IndicatorItem:
      RunIndicatorEditor(editor);
      break;
    case DisplayNameItem:
      RunDisplayNames(editor);
      break;
    case DekItem:
      if (!eight_k) {
        ShowError(console, "The DEK option is only available with Q250 (8K Control Head Eeprom)");
        return false;
      }
      RunDekEditor(editor);
      break;
    case VipItem:
      RunVipEditor(editor);
      break;
    case CloneItem:
      if (!eight_k) {
        ShowError(console,
                  "The Front/Rear control option is only available with 8K Control Head Eeprom");
        return false;
      }
      RunCloneScreen(editor, program.UnitSelection);
      break;
    case OutputItem:
      SelectOutput(program);
      break;
    case InputItem:
      if (ConfirmQuestion(console, 10,
                          "Are you sure you would like input a new data file?  (Y/N)")) {
        result = HeadMenuResult::InputAgain;
        return true;
      }
      break;
    case ExitItem:
      if (ConfirmQuestion(console, 12, "Are you sure you would like to exit the program?  (Y/N)")) {
        result = HeadMenuResult::Exit;
        return true;
      }
      break;
    default:
      break;
  }
  SystemMenu(program, program.SystemMenuItem);
  return false;
}

void ExitProgram(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  NormalVideo(console);
  console.Clear();
  ShowCursor(console);
  console.Present();
}

}  // namespace

bool RunHeadFileChore(ControlHeadProgram& program, uint8_t key) {
  DataFileContext files = FilesOf(program);
  return RunFileChore(files, key, kControlHeadDataExtension);
}

void ShowHeadTitleScreen(ControlHeadProgram& program) {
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

// Drawn over what the screen holds, so a message on row 25 (the
// installation file, a failed acquisition, the printer) stays visible.
void DrawHeadInputSelection(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.WriteAt(20, 3, "       CONVENTIONAL ORLIND K 4400  ");
  console.WriteAt(20, 4, "     CONTROL HEAD EEPROM PROGRAMMER");
  console.WriteAt(20, 8, "              Version 6.00 ");
  const std::string lines[] = {
      "           Press  2  to create a 2K control head eeprom",
      "                        with less than 33 modes",
      "                  8  to create an 8K control head eeprom",
      "                        with 33 to 64 modes (Q250)",
      "                  R  to Read a control head eeprom",
      "                  L  to Load a file from a disk",
      std::string("                  D  to change data file default Drive (") + program.DataDrive +
          ":)",
      "                  E  to rEname a data file",
      "                  Y  to delete a data file",
      "                  W  to print a Worksheet",
      "                  I  to Install the program",
      "                  A  to read reAr control head eeprom (Q240)",
      "                  9  to create an 8K Rear Control Head EEprom (Q240)",
      "                  T  to Turn control head directory (" + ListingSwitch(program),
      "                  X  to eXit from the program",
  };
  int row = 9;
  for (const std::string& line : lines) console.WriteAt(1, row++, line);
  DrawBox(console, 9, 2, 70, 24);
  console.GotoXY(1, 1);
}

bool SelectInput(ControlHeadProgram& program) {
  host::Console& console = ConsoleOf(program);
  DrawHeadInputSelection(program);
  for (;;) {
    const uint8_t key = ReadSelectionKey(console);
    if (RunHeadFileChore(program, key)) {
      DrawHeadInputSelection(program);
      continue;
    }
    switch (key) {
      case '2':
      case '8':
      case '9':
        program.InputMode = HeadInputMode::Create;
        program.CreateSize = key == '2' ? HeadSize::TwoK : HeadSize::EightK;
        program.UnitSelection = key == '9' ? HeadUnit::Rear : HeadUnit::Front;
        return true;
      case 'R':
      case 'A':
        program.InputMode = HeadInputMode::Read;
        program.UnitSelection = key == 'A' ? HeadUnit::Rear : HeadUnit::Front;
        return true;
      case 'L':
        program.InputMode = HeadInputMode::Load;
        return true;
      case 'I':
        console.Clear();
        InstallProgram(program.host, program.InstallWord);
        Calibrate(program);
        NormalVideo(console);
        console.Clear();
        DrawHeadInputSelection(program);
        break;
      case 'W':
        PrintWorksheetScreen(program.host, program.DataDrive, "KHSHEET.DOC",
                             MissingWorksheet::Silent);
        DrawHeadInputSelection(program);
        break;
      case 'X':
        if (ConfirmQuestion(console, 12,
                            " Are you sure you would like to exit this program? (Y/N)")) {
          return false;
        }
        DrawHeadInputSelection(program);
        break;
      default:
        // Any other key is ignored.
        break;
    }
  }
}

bool AcquireImage(ControlHeadProgram& program) {
  for (;;) {
    // Every choice starts from a zero image and a blank description, so a
    // rejected file or a failed read leaves nothing behind.
    ClearControlHeadImage(program.image);
    if (!SelectInput(program)) return false;
    bool size_known = true;
    if (!Acquire(program, size_known)) continue;
    ControlHeadImage& image = program.image;
    SetSizeLayout(image, image.SizeClass);
    LoadImagePointers(image);
    if (program.InputMode != HeadInputMode::Create && !AcceptableImage(image, size_known)) {
      ClearControlHeadImage(image);
      ConsoleOf(program).Clear();
      ShowError(ConsoleOf(program), "Bad check sum. Can not enter data.");
      continue;
    }
    program.StatusMessageOnKeypad = KeypadHasStatusOrMessage(image);
    return true;
  }
}

namespace {

// The System Menu on the item-list loop: N performs the highlighted item,
// Left and Right do nothing.
class HeadMenuScreen : public ItemList {
 public:
  explicit HeadMenuScreen(ControlHeadProgram& program)
      : ItemList(ConsoleOf(program)), program_(program) {}

  // How the item that ended the menu ended it.
  HeadMenuResult result = HeadMenuResult::Exit;

 protected:
  int ItemCount() const override { return kMenuItems; }
  void DrawFrame() override {
    host::Console& console = Console();
    console.SetBackground(kBlack);
    console.Clear();
    DrawTitleRow(console, "SYSTEM MENU", "H  for help", "Conventional ORLIND K4400", 30);
    console.SetForeground(kWhite);
    DrawArrowLine(console);
    console.WriteAt(31, 24, "N - Go to next screen");
    console.SetForeground(kLightGrey);
  }
  void DrawItem(int item) override { DrawMenuItem(program_, item); }
  void ChangeItem(int /*item*/, bool /*increment*/) override {}
  void ShowHelp(int /*item*/) override { ShowMenuHelp(program_); }
  int KeySet() const override { return 1; }
  void BeforeKey() override {
    program_.SystemMenuItem = CurrentItem();
    Console().GotoXY(1, 1);
  }
  bool OtherKey(KeyClass key) override {
    return key == KeyN && RunMenuItem(program_, CurrentItem(), result);
  }

 private:
  ControlHeadProgram& program_;
};

}  // namespace

void SystemMenu(ControlHeadProgram& program, int current) {
  HeadMenuScreen(program).DrawScreen(current);
  ConsoleOf(program).GotoXY(1, 1);
}

HeadMenuResult RunSystemMenu(ControlHeadProgram& program) {
  HeadMenuScreen screen(program);
  screen.Run(1);
  return screen.result;
}

int RunControlHeadProgrammer(host::Host& host) {
  ControlHeadProgram program(host);
  host::Console& console = host.console;
  HideCursor(console);
  ShowHeadTitleScreen(program);
  if (host.files != nullptr) program.DataDrive = host.files->CurrentDrive();
  program.DirectoryListing = true;
  for (;;) {
    StartMainCycle(program);
    if (!AcquireImage(program)) break;
    if (RunSystemMenu(program) == HeadMenuResult::Exit) break;
  }
  ExitProgram(program);
  return 0;
}
