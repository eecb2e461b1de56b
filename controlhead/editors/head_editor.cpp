/*
 * Builds the two-key legend lines and draws the full-screen help that the editors share, ending
 * with a wait for a command key.
 */
#include "controlhead/editors/head_editor.hpp"

#include "common/files/help_viewer.hpp"
#include "common/files/screen_primitives.hpp"

std::string ArrowLegend(char first, std::string_view first_text, char second,
                        std::string_view second_text) {
  return "      " + std::string(1, first) + std::string(first_text) + std::string(1, second) +
         std::string(second_text);
}

void ShowHeadEditorHelp(HeadEditorContext& context, std::string_view return_line,
                        std::initializer_list<HelpLegendRow> legend, std::string_view help_file,
                        int section, std::string_view next_line) {
  host::Console& console = context.host.console;
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.Clear();
  console.WriteAt(1, 1, return_line);
  for (const HelpLegendRow& line : legend) console.WriteAt(1, line.row, line.text);
  console.WriteAt(1, 24, next_line);
  console.SetForeground(kLightGrey);
  // The legend rows are already drawn in white, so the section's text follows in grey. Without the
  // help file they stay readable and the key is still awaited.
  ShowHelpSection(context.host, help_file, section, MissingHelpFile::ShowNothing);
  ReadCommandKey(console, 6);
}
