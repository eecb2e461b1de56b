#include "common/files/install_settings.hpp"

#include <algorithm>
#include <vector>

#include "common/files/data_files.hpp"
#include "common/files/screen_primitives.hpp"
#include "host/dos_files.hpp"
#include "host/serial_line.hpp"

namespace {

constexpr size_t kInstallFileLength = 2;

std::string_view PortText(bool com2) {
  return com2 ? "COM2 ($02XX)" : "COM1 ($03XX)";
}

constexpr int kPortDeviceRow = 12;
// Where the screen's own lines start.
constexpr int kPortDeviceColumn = 12;

// Under the choice: the device the chosen port stands for on this host and
// what it is, where the host can tell ("COM1 = /dev/ttyUSB0, USB serial
// adapter"); a longer line starts further left.
void ShowPortDevice(host::Host& host, bool com2) {
  host::Console& console = host.console;
  console.GotoXY(1, kPortDeviceRow);
  console.ClearToEndOfRow();
  if (host.ports == nullptr) return;
  const std::string device = host.ports->Line(com2 ? 2 : 1).Describe();
  if (device.empty()) return;
  const std::string name = com2 ? "COM2 = " : "COM1 = ";
  const std::string line = name + KeepEnd(device, 80 - name.size());
  const int column = std::min(kPortDeviceColumn, 81 - static_cast<int>(line.size()));
  console.WriteAt(column, kPortDeviceRow, line);
}

// Writes the two warning lines until a key arrives, takes the key, then
// clears both rows. Keys pressed before the warning (during a transfer of
// a hundred seconds) are discarded first: only a key pressed while the
// warning is on the screen answers it.
void WarnUntilKey(host::Console& console, int column1, std::string_view line1, int column2,
                  std::string_view line2) {
  DiscardPendingKeys(console);
  console.SetForeground(kWhite);
  console.WriteAt(column1, 12, line1);
  console.WriteAt(column2, 14, line2);
  if (console.ReadKey() == 0) console.ReadKey();
  console.GotoXY(1, 12);
  console.ClearToEndOfRow();
  console.GotoXY(1, 14);
  console.ClearToEndOfRow();
}

}  // namespace

void ReadInstallFile(host::Host& host, uint16_t& install_word) {
  host::Console& console = host.console;
  if (!FileExists(host, kInstallFileName)) {
    ShowError(console, "Installation file not present on disk. Please install program.");
    install_word = kDefaultInstallWord;
    return;
  }
  std::vector<uint8_t> bytes;
  bool failed = false;
  ReportIoError(console, host.files->ReadExact(kInstallFileName, kInstallFileLength, bytes), failed,
                true);
  if (failed || bytes.size() < kInstallFileLength) {
    ShowError(console, "Unable to read installation file. Please reinstall program.");
    return;
  }
  install_word = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void InstallProgram(host::Host& host, uint16_t& install_word) {
  host::Console& console = host.console;
  console.Clear();
  console.SetForeground(kWhite);
  console.WriteAt(1, 1, "INSTALL PROGRAM");
  console.WriteAt(
      1, 15, std::string(11, ' ') + "\x1A - change selection             \x1B - change selection ");
  console.WriteAt(1, 17, "                             N - Go to next screen");
  console.WriteAt(1, 10, "           COMPUTER COM PORT........................");
  bool com2 = (install_word & kInstallCom2Bit) != 0;
  console.WriteAt(52, 10, PortText(com2));
  ShowPortDevice(host, com2);
  for (;;) {
    const KeyClass key = ReadCommandKey(console, 1);
    if (key == KeyN) break;
    if (key == KeyLeft || key == KeyRight) {
      com2 = !com2;
      console.WriteAt(52, 10, PortText(com2));
      ShowPortDevice(host, com2);
    }
  }
  install_word =
      static_cast<uint16_t>((install_word & kInstallKeptBits) | (com2 ? kInstallCom2Bit : 0));
  console.Clear();
  if (host.files == nullptr) return;
  // The file is replaced whole or not at all, so a failed write never leaves
  // a damaged installation file behind.
  const std::vector<uint8_t> bytes = {static_cast<uint8_t>(install_word & 0xFF),
                                      static_cast<uint8_t>(install_word >> 8)};
  bool failed = false;
  ReportIoError(console, host.files->Write(kInstallFileName, bytes), failed, true);
}

void ConfirmRadioDescription(host::Console& console, std::string& description) {
  for (;;) {
    console.Clear();
    console.SetForeground(kWhite);
    if (description != " ") {
      console.WriteAt(1, 5, "Current radio description :");
      ReverseVideo(console);
      console.WriteAt(1, 6, description);
      console.SetForeground(kWhite);
      console.SetBackground(kBlack);
      console.WriteAt(1, 10, "Is this description correct?  (Y/N) ");
      if (AskYesNo(console)) return;
      console.GotoXY(1, 10);
      console.ClearToEndOfRow();
    }
    console.SetForeground(kWhite);
    console.WriteAt(1, 10, "Enter radio description (Customer name, Date , Order #, etc...)");
    EnterField(console, description, 0, 7, 79, 1, 11);
  }
}

void WarnRadioOn(host::Console& console) {
  WarnUntilKey(console, 7, "Turn radio on before connecting the radio to the Radio Interface Box",
               8, "to prevent possible EEPROM corruption.  Press any key to continue.");
}

void WarnDisconnectRadio(host::Console& console) {
  WarnUntilKey(console, 5, "Disconnect radio from Radio Interface Box to prevent EEPROM corruption",
               15, "during radio turn off.  Press any key to continue.");
}
