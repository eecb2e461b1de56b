#pragma once
// The help viewer: shows one numbered section of a plain text help file
// below the caller's own help frame. Sections are separated by lines that
// hold exactly ".HELP"; section 1 is what comes before the first of them.
// A help file is looked up in the current directory first, then among the
// texts installed with the program (host::Host::text_folders).

#include <string>
#include <string_view>
#include <vector>

#include "host/host.hpp"

// What the viewer does when the help file is nowhere to be found.
enum class MissingHelpFile {
  AskForDiskette,  // the radio programmer: prompt until it appears or Enter
  ShowNothing,     // the control head programmer: return at once
};

// The lines of a DOS text file: lines end in CR LF or LF, a Ctrl-Z ends
// the text (as DOS text files may carry one), the last line needs no end.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// The lines of section `section` (1-based) of a help text, markers left out.
std::vector<std::string> HelpSectionLines(std::string_view text, int section);

// Writes section `section` of help file `name` from row 4 down in the
// current colours; a section longer than the screen scrolls it.
void ShowHelpSection(host::Host& host, std::string_view name, int section,
                     MissingHelpFile missing = MissingHelpFile::AskForDiskette);
