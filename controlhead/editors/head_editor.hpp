#pragma once
// What the control head editors work on, handed down from the program's
// state, and the help screen they all show.

#include <initializer_list>
#include <string>
#include <string_view>

#include "controlhead/model/control_head_image.hpp"
#include "host/host.hpp"

struct HeadEditorContext {
  host::Host& host;
  ControlHeadImage& image;
  // A keypad button carries STS or MSG; DEK units cannot be added then.
  bool& StatusMessageOnKeypad;
};

// A legend line of two keys: six blanks, the first key's character and
// text, then the second key's.
std::string ArrowLegend(char first, std::string_view first_text, char second,
                        std::string_view second_text);

struct HelpLegendRow {
  int row;
  std::string text;
};

inline constexpr std::string_view kHeadHelpNextLine =
    "                              N - Go to next screen";

// The help screen of an editor: the return line on row 1, the legend rows,
// next_line from column 1 of row 24, then the section of the help file
// (nothing when the file is missing); waits for N.
void ShowHeadEditorHelp(HeadEditorContext& context, std::string_view return_line,
                        std::initializer_list<HelpLegendRow> legend, std::string_view help_file,
                        int section, std::string_view next_line = kHeadHelpNextLine);
