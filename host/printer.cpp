/*
 * Appends text to a file that is opened and closed again on each call, so no handle is kept
 * between writes, and picks the printer a program uses.
 */
#include "host/printer.hpp"

#include <cstdio>

namespace host {

uint8_t FilePrinter::Status() {
  std::FILE* f = std::fopen(path_.c_str(), "ab");
  if (f == nullptr) return kPrinterOfflineStatus;
  std::fclose(f);
  return kPrinterReadyStatus;
}

bool FilePrinter::Write(std::string_view text) {
  std::FILE* f = std::fopen(path_.c_str(), "ab");
  if (f == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose() comes first in the expression so that it runs even after a short fwrite(); it also
  // reports errors in flushing buffered text.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

std::unique_ptr<Printer> MakePrinter(const std::string& file, const std::string& command) {
  if (!command.empty()) return std::make_unique<CommandPrinter>(command);
  return std::make_unique<FilePrinter>(file);
}

bool MemoryPrinter::Write(std::string_view text) {
  if (status != kPrinterReadyStatus) return false;
  output.append(text);
  return true;
}

}  // namespace host
