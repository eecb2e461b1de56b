#pragma once
// Comma-separated values as spreadsheets write and read them: cells holding
// a comma, a quote or a line end are quoted, quotes inside doubled. Reading
// takes LF or CR LF lines, a leading byte order mark, and a semicolon as the
// separator when the first line has semicolons and no commas.

#include <string>
#include <string_view>
#include <vector>

struct CsvRow {
  int line = 0;  // where the row starts in the text, from 1
  std::vector<std::string> cells;
};

// The rows of text, empty lines left out. False with the line and the
// reason when a quoted cell is not closed or a quote stands inside an
// unquoted cell.
struct CsvError {
  int line = 0;
  std::string reason;
};
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, CsvError& error);

// One line of cells, ended by a line feed.
std::string CsvLine(const std::vector<std::string>& cells);
