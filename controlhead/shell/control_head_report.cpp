/*
 * Turns a control head image into printer text in two stages. The first function decodes the image
 * and builds the entire report in memory as sections of lines. The second sends those sections to
 * the printer in order and polls the abort key between them. Sections are smaller than pages: a
 * form feed line closes a page, and the title line opens the next one.
 */
#include "controlhead/shell/control_head_report.hpp"

#include <string_view>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/button_functions.hpp"
#include "controlhead/editors/dek_buttons.hpp"
#include "controlhead/editors/display_names.hpp"
#include "controlhead/editors/vip_ports.hpp"

namespace {

constexpr std::string_view kFormFeed = "\f";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTitle = "                     ORLIND K4400 CONTROL HEAD PROGRAMMING";

using Lines = std::vector<std::string>;

// Appends to what the list already holds; each empty string later prints as a bare line end, so
// this is the report's vertical spacing.
void Empty(Lines& lines, int count) {
  for (int i = 0; i < count; ++i) lines.emplace_back();
}

// The control head drawing, as on the editors' screens.
constexpr std::string_view kDrawTop =
    "                 .-------------------------------------------.";
constexpr std::string_view kDrawBottom =
    "                 `------------------------------------------- ";
constexpr std::string_view kDrawDivider =
    "                 |--------------------------|                |";
constexpr std::string_view kDrawing[] = {
    kDrawTop,
    "                 |  32   33   34   35   36   37   38   39    |",
    kDrawBottom,
    kDrawTop,
    "                 |  24   25   26   27   28   29   30   31    |",
    kDrawBottom,
    kDrawTop,
    "                 |                                KORVANTA   |",
    "                 |--------------------------.----------------|",
    "                 |  18  19  20  21  22  23  |   1    2    3  |",
    kDrawDivider,
    "                 |                          |   4    5    6  |",
    "                 |  _ _ _ _ _ _ _ _ _ _ _   |                |",
    "                 |                          |   7    8    9  |",
    kDrawDivider,
    "                 |  MODE  VOLUME  SEL  HOME |  RCL  SQL  DEL |",
    kDrawBottom,
};

}  // namespace

// The sections form three pages: heading to indicator buttons, DEK buttons and VIP ports, then
// name counts and categories. Moving a section across a form feed therefore also means moving the
// title.
std::vector<std::vector<std::string>> ControlHeadReportSections(const ControlHeadImage& image,
                                                                HeadUnit unit) {
  std::vector<Lines> sections;
  Lines heading;
  heading.emplace_back(kTitle);
  Empty(heading, 2);
  heading.push_back("Radio Description :  " + image.RadioDescription);
  heading.emplace_back();
  heading.emplace_back("                     ORLIND K4400 CONTROL UNIT PROGRAMMING");
  // The front unit gets an empty line here rather than none, so both units' headings have the same
  // height and the rest of the page stays in place.
  heading.emplace_back(unit == HeadUnit::Rear ? "REAR UNIT:" : "");
  heading.emplace_back();
  sections.push_back(heading);

  sections.emplace_back(std::begin(kDrawing), std::end(kDrawing));

  Lines keypad;
  Empty(keypad, 3);
  PrintKeypadSection(image, keypad);
  sections.push_back(keypad);

  Lines indicator;
  Empty(indicator, 4);
  PrintIndicatorSection(image, indicator);
  Empty(indicator, 7);
  // The form feed has to be a line of its own, because printing compares whole lines with it.
  indicator.emplace_back(kFormFeed);
  sections.push_back(indicator);

  Lines dek;
  dek.emplace_back(kTitle);
  Empty(dek, 3);
  PrintDekSection(image, dek);
  sections.push_back(dek);

  Lines vip;
  Empty(vip, 5);
  PrintVipSection(image, vip);
  Empty(vip, 5);
  vip.emplace_back(kFormFeed);
  sections.push_back(vip);

  // Decoded once, then shared by the counts and every category below.
  const DisplayNames names = ReadDisplayNames(image);
  Lines counts;
  counts.emplace_back(kTitle);
  Empty(counts, 3);
  PrintNameCounts(names, counts);
  Empty(counts, 5);
  sections.push_back(counts);

  for (int c = 0; c < kNameCategories; ++c) {
    Lines category;
    PrintNameCategory(names, c, category);
    Empty(category, 4);
    sections.push_back(category);
  }
  // Added after the loop so that only the last category ends the page.
  sections.back().emplace_back(kFormFeed);
  return sections;
}

void PrintControlHead(host::Host& host, const ControlHeadImage& image, HeadUnit unit) {
  for (const Lines& section : ControlHeadReportSections(image, unit)) {
    bool abort = false;
    // Polled once per section, so a section that has started prints to its end.
    CheckAbortKey(host.console, abort);
    if (abort) {
      host.printer.Write(kFormFeed);
      return;
    }
    for (const std::string& line : section) {
      // Written without a line end, which would push the next page down by one line.
      if (line == kFormFeed) {
        host.printer.Write(kFormFeed);
      } else {
        host.printer.Write(line + std::string(kLineEnd));
      }
    }
  }
}
