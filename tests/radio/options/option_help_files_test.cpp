// The option screens' shipped help files: one section per help section the
// screen asks for, each within the rows between the return line and the key
// legend of the help panel, no line wider than the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/files/help_viewer.hpp"
#include "host/dos_files.hpp"

namespace {

// The help panel writes sections from row 4; the key legend starts at 20.
constexpr size_t kSectionRows = 16;
constexpr size_t kColumns = 80;

TEST(OptionHelpFiles, EverySectionFitsThePanel) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  const std::string assets = std::string(source) + "/assets";
  struct File {
    std::string_view name;
    int sections;
  };
  const File files[] = {
      {"SIINFO.HLP", 4},  {"PAINFO.HLP", 4},  {"VAINFO.HLP", 5},  {"VBINFO.HLP", 7},
      {"STINFO.HLP", 3},  {"BSINFO.HLP", 7},  {"FFINFO.HLP", 10}, {"DAINFO.HLP", 12},
      {"DBINFO.HLP", 6},  {"DDINFO.HLP", 7},  {"DCINFO.HLP", 3},  {"KVAENC1.HLP", 14},
      {"KVAENC2.HLP", 2}, {"VRINFO.HLP", 10}, {"VSINFO.HLP", 6},  {"M2INFO.HLP", 31},
      {"SSINFO.HLP", 25}, {"PHINFO.HLP", 3},  {"DTINFO.HLP", 13},
  };
  host::DosFiles dos;
  for (const File& f : files) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dos.ReadInDirectory(assets, f.name, 1 << 16, bytes).Ok()) << f.name;
    const std::string text(bytes.begin(), bytes.end());
    for (int section = 1; section <= f.sections; ++section) {
      const std::vector<std::string> lines = HelpSectionLines(text, section);
      EXPECT_FALSE(lines.empty()) << f.name << " section " << section;
      EXPECT_LE(lines.size(), kSectionRows) << f.name << " section " << section;
      for (const std::string& line : lines) {
        EXPECT_LE(line.size(), kColumns) << f.name << ": " << line;
      }
    }
    EXPECT_TRUE(HelpSectionLines(text, f.sections + 1).empty()) << f.name << " has extra sections";
  }
}

}  // namespace
