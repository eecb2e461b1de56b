#pragma once
// The modes of a code plug as a CSV table, one row per mode in the columns
// of ModeColumns, and the reading of such a table back into a code plug:
// every row through the mode editors' rules, all or nothing.

#include <string>
#include <string_view>
#include <vector>

#include "radio/model/code_plug.hpp"
#include "radio/model/squelch_codes.hpp"

// The header line and one line per user mode, then per option mode.
std::string ModesCsv(const CodePlug& plug, const CodeTables& codes);

struct ModesImport {
  bool ok = false;
  // When refused: the line of the CSV text and why.
  int line = 0;
  std::string reason;
  // Kept entries the editors warn about, each with its line.
  std::vector<std::string> warnings;
  int rows = 0;
};

// Applies the table to plug. The header names the columns (mode and kind
// required, any others in any order); each row names an existing user or
// option mode of plug, at most once. The rows are applied to a copy, and
// plug takes the copy only when every row passed; the first refused row
// gives its line and reason.
ModesImport ImportModesCsv(std::string_view text, CodePlug& plug, const CodeTables& codes);
