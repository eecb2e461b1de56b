#pragma once
// Where a program finds the texts installed with it (help files,
// worksheets): <exe dir>/../share/<program> for an installed program, and
// the source tree's assets folder for a program run from its build tree.
// The files themselves are read through DosFiles::ReadInDirectory.

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The folders that exist, in the order they are searched.
std::vector<std::string> InstalledTextFolders(std::string_view program);

}  // namespace host
