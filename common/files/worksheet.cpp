/*
 * Sends output to the printer and reports trouble on the console. PrintWorksheetScreen checks the
 * printer, draws its screen and hands over to PrintWorksheet, which copies the file line by line;
 * PrintReportScreen wraps the same readiness check and job end around a print callback. EndJob
 * comes after the output, and its result decides whether the user sees an error.
 */
#include "common/files/worksheet.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "common/files/data_files.hpp"
#include "common/files/help_viewer.hpp"
#include "common/files/install_settings.hpp"
#include "common/files/screen_primitives.hpp"
#include "host/dos_files.hpp"

namespace {

constexpr std::string_view kPageMarker = ".PAGE";
constexpr std::string_view kFormFeed = "\f";
// The printer gets DOS line ends.
constexpr std::string_view kLineEnd = "\r\n";
// A worksheet is a few pages; a larger file is printed up to here.
constexpr size_t kWorksheetLimit = 1 << 20;

}  // namespace

void PrintWorksheet(host::Host& host, char data_drive, std::string_view name,
                    MissingWorksheet missing) {
  // Drive 'B' and name "SHEET.TXT" give "B:SHEET.TXT".
  const std::string path = std::string(1, data_drive) + ":" + std::string(name);
  if (!FileExists(host, path)) {
    if (missing == MissingWorksheet::ShowMessage) {
      // The same words whatever file was asked for.
      ShowError(host.console, "KVSHEET.DOC not found");
      host.console.Delay(3000);
    }
    return;
  }
  std::vector<uint8_t> bytes;
  // A failed read returns without a message, whatever missing says.
  if (!host.files->Read(path, kWorksheetLimit, bytes).Ok()) return;
  const std::string text(bytes.begin(), bytes.end());
  bool abort = false;
  for (std::string_view line : SplitTextLines(text)) {
    // Polled before each line, so an abort leaves the lines already sent with the printer.
    CheckAbortKey(host.console, abort);
    if (abort) break;
    // A printer that stopped taking output gets nothing more.
    const bool sent = line == kPageMarker
                          ? host.printer.Write(kFormFeed)
                          : host.printer.Write(std::string(line) + std::string(kLineEnd));
    if (!sent) break;
  }
}

void PrintWorksheetScreen(host::Host& host, char data_drive, std::string_view name,
                          MissingWorksheet missing) {
  host::Console& console = host.console;
  if (!PrinterReady(host.printer)) {
    ShowError(console, "Printer not ready.");
    return;
  }
  console.Clear();
  console.WriteAt(36, 12, "PRINTING");
  console.WriteAt(28, 14, "Press  A  to abort print");
  PrintWorksheet(host, data_drive, name, missing);
  // PrintWorksheet returns no result, so this form feed follows an abort or a missing file as
  // well.
  host.printer.Write(kFormFeed);
  console.Clear();
  // Comes after the clear, which would otherwise wipe the message.
  if (!host.printer.EndJob()) ShowError(console, "Printer not ready.");
}

bool PrintReportScreen(host::Host& host, std::string& description,
                       const std::function<void()>& print) {
  host::Console& console = host.console;
  if (!PrinterReady(host.printer)) {
    ShowError(console, "Printer not ready.");
    return false;
  }
  ShowError(console, " ");
  ConfirmRadioDescription(console, description);
  ShowPrintingScreen(console);
  print();
  // Runs before the job's result is looked at, so both outcomes leave the console in normal video.
  NormalVideo(console);
  if (!host.printer.EndJob()) {
    console.Clear();
    ShowError(console, "Printer not ready.");
    return false;
  }
  return true;
}
