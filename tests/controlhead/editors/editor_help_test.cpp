// The shipped help texts of the button and display name editors: each
// screen finds its file and section, and the section stands between the
// return line and the key legend without scrolling the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/files/help_viewer.hpp"
#include "controlhead/editors/button_editors.hpp"
#include "controlhead/editors/dek_editor.hpp"
#include "controlhead/editors/display_name_editor.hpp"
#include "controlhead/editors/display_names.hpp"
#include "controlhead/editors/vip_editor.hpp"
#include "host/dos_files.hpp"
#include "tests/controlhead/head_image_fixture.hpp"
#include "tests/support/test_host.hpp"

namespace {

// Opens each editor on an 8K head that holds one mode name, types the way to a help screen and
// compares that screen with the section read straight from the assets folder. A Case gives the
// keys, the file and section that must appear, and the row where the screen's own legend starts.
// The same editor can show different sections, depending on the page or on the status flag it
// starts with.
struct Case {
  const char* name;
  const char* keys;  // up to and including H
  const char* file;  // as stored in the assets
  int section;
  // The section starts on row 4 and must end above this row: 20 leaves room for 16 lines, 25
  // without a legend for 21.
  int legend_row;      // the first row of the screen's own legend
  const char* legend;  // nullptr: none, the section may reach row 24
  // Starting value of the context's status flag. The two DEK cases with the keys 1H differ only
  // here, and that moves the help from section 2 to section 3.
  bool status_on_keypad = false;
};

const Case kCases[] = {
    {"keypad", "H", "KHKEYS.HLP", 1, 20, "Move button cursor up"},
    {"indicator", "H", "KHINDS.HLP", 1, 20, "Move button cursor up"},
    {"name counts", "H", "KHNAMES.HLP", 1, 20, "Increment selected value"},
    {"name categories", "NH", "KHNAMES.HLP", 2, 22, "Move cursor up"},
    {"name list", "N2NH", "KHNAMES.HLP", 3, 20, "Edit selected value"},
    {"dek count", "H", "KHENTRY.HLP", 1, 25, nullptr},
    {"dek buttons", "1H", "KHENTRY.HLP", 2, 19, "Move button cursor up"},
    {"dek refusal", "1H", "KHENTRY.HLP", 3, 25, nullptr, true},
    {"ports", "H", "KHPORTS.HLP", 1, 20, "Edit selected value"},
};

TEST(EditorHelpTest, EachScreenShowsItsShippedSectionAboveItsLegend) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set: the shipped texts are not known";
  for (const Case& c : kCases) {
    TestHost t;
    host::DosFiles files;
    t.host.files = &files;
    const std::string assets = std::string(source) + "/assets";
    t.host.text_folders = {assets};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files.ReadInDirectory(assets, c.file, 1 << 16, bytes).Ok()) << c.file;
    const std::vector<std::string> lines =
        HelpSectionLines(std::string(bytes.begin(), bytes.end()), c.section);
    // With no lines the row comparison further down would pass without checking a single row.
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_LE(4 + static_cast<int>(lines.size()), c.legend_row) << c.name;

    ControlHeadImage image = BlankHead(HeadSize::EightK);
    DisplayNames names = ReadDisplayNames(image);
    names.counts[ModeNames] = 1;
    PackNames(image, names);
    bool status_message = c.status_on_keypad;
    HeadEditorContext context{t.host, image, status_message};
    t.terminal.Type(c.keys).Type("N");
    const std::string name = c.name;
    t.RunScript([&] {
      if (name == "keypad") {
        RunKeypadEditor(context);
      } else if (name == "indicator") {
        RunIndicatorEditor(context);
      } else if (name.rfind("dek", 0) == 0) {
        // rfind from position 0 can match only at the start of the name, so the three dek cases
        // come here.
        RunDekEditor(context);
      } else if (name == "ports") {
        RunVipEditor(context);
      } else {
        RunDisplayNames(context);
      }
    });
    // Snapshots are taken as keys are handed over, so the last one shows the screen that was
    // waiting for N, which is the help screen.
    const host::TextScreen& help = t.terminal.Snapshots().back();
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(Trim(help.RowText(4 + static_cast<int>(i))), Trim(lines[i])) << c.name << " " << i;
    }
    if (c.legend != nullptr) {
      EXPECT_NE(help.RowText(c.legend_row).find(c.legend), std::string::npos) << c.name;
    }
    EXPECT_NE(help.RowText(1).find("Press  N  to return to"), std::string::npos) << c.name;
  }
}

}  // namespace
