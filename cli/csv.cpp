/*
 * Reads CSV text into rows of cells and writes cells back as a CSV line. ParseCsv fixes the
 * separator from the first line, then walks the text once, character by character, and stops at
 * the first error, with the rows finished before it still in the output.
 */
#include "cli/csv.hpp"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char SeparatorOf(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  return first.find(',') == std::string_view::npos && first.find(';') != std::string_view::npos
             ? ';'
             : ',';
}

// Semicolons are quoted too, because a reader may take them for the separator. Quotes inside are
// doubled: a"b becomes "a""b".
std::string QuotedCell(const std::string& cell) {
  if (cell.find_first_of(",;\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, CsvError& error) {
  rows.clear();
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  const char separator = SeparatorOf(text);
  int line = 1;
  CsvRow row{line, {}};
  std::string cell;
  bool quoted = false;      // inside a quoted cell
  bool was_quoted = false;  // the cell began with a quote
  // Set by a separator or a quote as well, so a line of just "," still gives a row of two empty
  // cells.
  bool row_has_text = false;
  const auto end_cell = [&] {
    row.cells.push_back(cell);
    cell.clear();
    was_quoted = false;
  };
  const auto end_row = [&] {
    end_cell();
    // A line holding nothing at all is no row.
    if (row_has_text) rows.push_back(std::move(row));
    row = CsvRow{line, {}};
    row_has_text = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        cell += c;
      }
      continue;
    }
    if (c == '"') {
      if (!cell.empty() || was_quoted) {
        error = {line, "a quote inside a cell that is not quoted"};
        return false;
      }
      quoted = true;
      was_quoted = true;
      row_has_text = true;
    } else if (c == separator) {
      row_has_text = true;
      end_cell();
    } else if (c == '\n') {
      // Counted before end_row, which stamps the next row with this number. A row thus carries the
      // line it starts on, even if a quoted cell spans several.
      ++line;
      end_row();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else {
      if (was_quoted) {
        error = {line, "text after a quoted cell"};
        return false;
      }
      cell += c;
      row_has_text = true;
    }
  }
  if (quoted) {
    error = {row.line, "a quoted cell is not closed"};
    return false;
  }
  // Stores a last line that has no newline; after a final newline it adds nothing.
  end_row();
  return true;
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    line += QuotedCell(cells[i]);
  }
  return line + "\n";
}
