#pragma once
// The settings of a mode as kvtool's export and import name them: one
// column per setting, its value as the model decodes it and the mode
// editors word it (frequencies in MHz exactly, squelch codes as the screens
// name them, the stepped settings in the editors' words), and the applying
// of a value to a mode through the editors' own rules: the frequency entry
// checks, the code list with its capacity, the editors' stepping of each
// setting, the scan list repair rule.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"

enum class ModeKind { User, Option };

// A mode as the editors number it: user mode n is record n, option mode n
// record UserModeCount + n.
struct ModeRef {
  ModeKind kind = ModeKind::User;
  int number = 1;
  int record = 1;
};

// The plug's user modes, then its option modes, as far as the table holds
// them.
std::vector<ModeRef> PlugModes(const CodePlug& plug);
// Option mode n or user mode n; none when the plug has no such mode.
std::optional<ModeRef> FindMode(const CodePlug& plug, ModeKind kind, int number);
std::string_view KindName(ModeKind kind);

enum class ModeColumnId {
  Mode,
  Kind,
  TxMhz,
  RxMhz,
  AltTxMhz,
  TimeOutTimer,
  PttAllowed,
  TxSquelch,
  RxSquelch,
  OperatorMpl,
  ReverseBurst,
  Extender,
  UnmuteMute,
  ScanEnable,
  ScanSquelch,
  TalkbackScan,
  PriorityOne,
  PriorityTwo,
  NpList,
  SlavedDualCode,
  SlavedOperation,
  SlavedPttId,
  SlavedSignalling,
  SlavedDtmfUnitCall,
  SlavedTelephone,
};

struct ModeColumn {
  ModeColumnId id;
  std::string_view name;
  // Option modes have the setting too (the option mode editor shows it).
  bool option_modes;
};

// The columns in the order export writes them.
std::span<const ModeColumn> ModeColumns();
const ModeColumn* FindModeColumn(std::string_view name);

// What the decoding reads.
struct ModeSource {
  const CodePlug& plug;
  const InstalledOptions& options;
  const CodeTables& codes;
};

// The column's value for the mode; empty for a column the kind of mode
// does not have.
std::string ModeColumnText(const ModeSource& source, const ModeRef& mode, ModeColumnId column);

// What applying works on.
struct ModeTarget {
  CodePlug& plug;
  const InstalledOptions& options;
  const CodeTables& codes;
};

struct ModeCell {
  ModeColumnId column;
  std::string text;
};

struct CellRefusal {
  std::string column;
  std::string reason;
};

// Applies the cells to the mode, in the order of the columns whatever
// their order in cells: an empty cell keeps what the mode has. The first
// cell the editors' rules refuse stops the row; the mode may then be left
// part changed (the caller applies to a copy). Warnings the editors show
// and keep the entry with (a frequency outside the band's nominal range)
// are appended to warnings as "column: text".
std::optional<CellRefusal> ApplyModeCells(ModeTarget& target, const ModeRef& mode,
                                          const std::vector<ModeCell>& cells,
                                          std::vector<std::string>& warnings);

// A frequency in MHz as export writes it: every decimal the value has,
// and at least four.
std::string ExactMhz(int64_t millihertz);
