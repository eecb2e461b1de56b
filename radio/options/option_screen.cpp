/*
 * Runs an option screen's item loop between its entry and exit hooks, and shows the help page for
 * one of its items. The screen itself names the help file prefix, section and return kind through
 * HelpFor; the return kind and the installed options then choose the line that tells where N leads
 * back to.
 */
#include "radio/options/option_screen.hpp"

#include <iterator>
#include <string>

#include "common/files/help_viewer.hpp"
#include "common/files/screen_primitives.hpp"

namespace {

// Return lines of the help panel by return kind 1 to 9; kind 5 has a second
// form, for PTT ID / emergency.
constexpr std::string_view kReturnLines[] = {
    "                    Press  N  to return to SIREN PROGRAMMING",
    "               Press  N  to return to PUBLIC ADDRESS PROGRAMMING",
    "               Press  N  to return to BASIC VOXSHROUD PROGRAMMING",
    "                   Press  N  to return to VKD-600 PROGRAMMING",
    "      Press  N  to return to VKD-600 and MOBILE VOICE STORAGE PROGRAMMING",
    "                  Press  N  to return to VOXSHROUD PROGRAMMING",
    "       Press N to return to DTMF CALL / TELEPHONE INTERCONNECT PROGRAMMING",
    "             Press N to return to SINGLE TONE PROGRAMMING",
    "            Press N to return to VKD1200 PROGRAMMING",
};
// Return kinds count from 1, so a kind's line stands at index kind - 1; a new line belongs at the
// end, or the kinds the screens pass shift.
constexpr int kVoiceStorageKind = 5;
constexpr int kVkd600Kind = 4;

}  // namespace

std::string_view YesNoText(bool yes) {
  return yes ? " YES " : " NO  ";
}

void DrawOptionTitle(host::Console& console, std::string_view title, std::string_view help_hint,
                     std::string_view radio_name, int radio_column) {
  DrawTitleRow(console, title, help_hint, radio_name, radio_column);
}

std::string_view OptionHelpReturnLine(const InstalledOptions& options, int return_kind) {
  // A kind outside the table gives an empty view, which ShowOptionHelp takes as no return line to
  // draw.
  if (return_kind < 1 || return_kind > static_cast<int>(std::size(kReturnLines))) return {};
  if (return_kind == kVoiceStorageKind && !options.VoiceStorage) {
    return kReturnLines[kVkd600Kind - 1];
  }
  return kReturnLines[return_kind - 1];
}

void ShowOptionHelp(OptionContext& context, std::string_view prefix, int section, int return_kind) {
  host::Console& console = context.host.console;
  // The colours are set before Clear so that the page starts from them; the section's text is then
  // drawn in light grey under the white legend.
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.Clear();
  const std::string_view back = OptionHelpReturnLine(context.options, return_kind);
  if (!back.empty()) console.WriteAt(1, 1, back);
  DrawHelpKeyLegend(console);
  console.WriteAt(30, 24, "N - Go to next screen");
  console.SetForeground(kLightGrey);
  ShowHelpSection(context.host, std::string(prefix) + "INFO.HLP", section);
  ReadCommandKey(console, 6);
}

void OptionScreen::ShowHelp(int item) {
  // For item 3 of the basic encryption screen this is prefix BS, section 3 and kind 3, which opens
  // section 3 of BSINFO.HLP.
  const OptionHelp help = HelpFor(item);
  ShowOptionHelp(context_, help.prefix, help.section, help.return_kind);
}

void OptionScreen::Run(int first) {
  // Entered comes before the first item is handled and Leaving only once the loop has returned, so
  // work in Leaving sees the final settings.
  Entered();
  ItemList::Run(first);
  Leaving();
}
