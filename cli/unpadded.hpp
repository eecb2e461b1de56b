#pragma once
// The programs' texts are padded with blanks to their fields; kvtool
// writes and reads them without.

#include <string>
#include <string_view>

inline std::string Unpadded(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}
