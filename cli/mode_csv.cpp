/*
 * Writes the modes of a code plug as CSV, a header and one row for each mode, and reads such a
 * table back. Import first settles the header, then finds each row's mode by kind and number and
 * hands its cells to ApplyModeCells. All rows work on one copy of the code plug, which replaces
 * the caller's only after the last row is accepted. One refused row therefore discards the whole
 * import and reports its line.
 */
#include "cli/mode_csv.hpp"

#include <optional>

#include "cli/csv.hpp"
#include "cli/mode_columns.hpp"
#include "cli/unpadded.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/model/installed_options.hpp"

namespace {

std::optional<ModeKind> ReadKind(const std::string& text) {
  const std::string kind = Unpadded(text);
  for (const ModeKind k : {ModeKind::User, ModeKind::Option}) {
    std::string name(KindName(k));
    // The sizes are compared first because std::equal reads as many characters of the name as kind
    // has. Only the cell is lowered, so KindName has to return lower case.
    if (kind.size() == name.size() &&
        std::equal(kind.begin(), kind.end(), name.begin(),
                   [](char a, char b) { return std::tolower(a) == b; })) {
      return k;
    }
  }
  return std::nullopt;
}

// Starts from a new result, so the warnings and row count of earlier rows are dropped along with
// their changes.
ModesImport Refused(int line, std::string reason) {
  ModesImport result;
  result.line = line;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

std::string ModesCsv(const CodePlug& plug, const CodeTables& codes) {
  InstalledOptions options;
  LoadInstalledOptions(plug, options);
  const ModeSource source{plug, options, codes};
  std::vector<std::string> header;
  for (const ModeColumn& column : ModeColumns()) header.emplace_back(column.name);
  std::string text = CsvLine(header);
  for (const ModeRef& mode : PlugModes(plug)) {
    std::vector<std::string> cells;
    // A column the mode does not have still adds an empty cell, which keeps later cells under
    // their headers.
    for (const ModeColumn& column : ModeColumns()) {
      cells.push_back(ModeColumnText(source, mode, column.id));
    }
    text += CsvLine(cells);
  }
  return text;
}

ModesImport ImportModesCsv(std::string_view text, CodePlug& plug, const CodeTables& codes) {
  std::vector<CsvRow> rows;
  CsvError error;
  if (!ParseCsv(text, rows, error)) return Refused(error.line, error.reason);
  if (rows.empty()) return Refused(1, "no header line");

  // The header: every column known, none twice, mode and kind present.
  const CsvRow& header = rows.front();
  // Entry i describes cell i of every row. The header may therefore leave columns out or order
  // them freely.
  std::vector<const ModeColumn*> columns;
  for (const std::string& name : header.cells) {
    const ModeColumn* column = FindModeColumn(name);
    if (column == nullptr) return Refused(header.line, "unknown column '" + Unpadded(name) + "'");
    for (const ModeColumn* before : columns) {
      // Both pointers come from the same table, so "Mode" and "MODE" count as the same column.
      if (before == column) return Refused(header.line, "column '" + Unpadded(name) + "' twice");
    }
    columns.push_back(column);
  }
  int mode_at = -1;
  int kind_at = -1;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i]->id == ModeColumnId::Mode) mode_at = static_cast<int>(i);
    if (columns[i]->id == ModeColumnId::Kind) kind_at = static_cast<int>(i);
  }
  if (mode_at < 0 || kind_at < 0)
    return Refused(header.line, "the columns mode and kind are needed");

  CodePlug work = plug;
  InstalledOptions options;
  LoadInstalledOptions(work, options);
  ModeTarget target{work, options, codes};
  ModesImport result;
  std::vector<std::pair<int, int>> seen;  // record, line
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    // Only a longer row is refused. A shorter one reads as empty at its end, and those settings
    // keep their values.
    if (row.cells.size() > columns.size()) {
      return Refused(row.line, std::to_string(row.cells.size()) + " cells, the header has " +
                                   std::to_string(columns.size()));
    }
    const auto at = [&](int i) {
      return static_cast<size_t>(i) < row.cells.size() ? row.cells[static_cast<size_t>(i)]
                                                       : std::string();
    };
    const std::optional<ModeKind> kind = ReadKind(at(kind_at));
    if (!kind)
      return Refused(row.line, "kind: '" + Unpadded(at(kind_at)) + "' is neither user nor option");
    // 999 is just the limit for reading the number; FindMode checks it against the modes the plug
    // has.
    const std::optional<int> number = ParseModeNumber(Unpadded(at(mode_at)), 1, 999);
    const std::optional<ModeRef> mode =
        number ? FindMode(work, *kind, *number) : std::optional<ModeRef>{};
    if (!mode) {
      const int count = *kind == ModeKind::User ? UserModeLimit(work) : OptionModeLimit(work);
      return Refused(row.line, "mode: no " + std::string(KindName(*kind)) + " mode '" +
                                   Unpadded(at(mode_at)) + "' (the code plug has " +
                                   std::to_string(count) + ")");
    }
    for (const auto& [record, line] : seen) {
      // Records are compared, not numbers, so user mode 3 and option mode 3 may both be given.
      if (record == mode->record) {
        return Refused(row.line, std::string(KindName(*kind)) + " mode " + std::to_string(*number) +
                                     " is given on line " + std::to_string(line) + " already");
      }
    }
    seen.emplace_back(mode->record, row.line);
    std::vector<ModeCell> cells;
    for (size_t i = 0; i < columns.size(); ++i) {
      cells.push_back({columns[i]->id, at(static_cast<int>(i))});
    }
    std::vector<std::string> warnings;
    if (const std::optional<CellRefusal> refusal = ApplyModeCells(target, *mode, cells, warnings)) {
      return Refused(row.line, refusal->column + ": " + refusal->reason);
    }
    for (const std::string& warning : warnings) {
      result.warnings.push_back("line " + std::to_string(row.line) + ": " + warning);
    }
    ++result.rows;
  }
  // Reached only when no row was refused; every earlier return leaves the caller's plug as it was.
  plug = work;
  result.ok = true;
  return result;
}
