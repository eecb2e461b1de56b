// A help file and a worksheet of any content through their readers: every
// section of the help text shown on the screen (and the one past the last),
// and the worksheet printed to the memory printer, both read from drive C
// as the programs read them.

#include <algorithm>
#include <string_view>

#include "common/files/help_viewer.hpp"
#include "common/files/worksheet.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

constexpr std::string_view kHelpFile = "KVMENU.HLP";
constexpr std::string_view kWorksheet = "KVSHEET.DOC";
// More sections than any help file has; the rest read the same way.
constexpr int kMostSections = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHost fuzz;
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz.PutFile(kHelpFile, bytes);
  fuzz.PutFile(kWorksheet, bytes);

  int sections = 1;
  for (std::string_view line : SplitTextLines(text)) {
    if (line == ".HELP") ++sections;
  }
  for (int section = 1; section <= std::min(sections + 1, kMostSections); ++section) {
    for (const std::string& line : HelpSectionLines(text, section)) FUZZ_CHECK(line.size() <= 80);
    host::Host& host = fuzz.Reset();
    ShowHelpSection(host, kHelpFile, section, MissingHelpFile::ShowNothing);
  }

  host::Host& host = fuzz.Reset();
  PrintWorksheet(host, 'C', kWorksheet, MissingWorksheet::Silent);
  return 0;
}
