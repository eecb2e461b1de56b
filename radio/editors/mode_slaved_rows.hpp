#pragma once
// The rows of the user mode editor's option page: one heading per option
// family and the per-mode values of the option settings that are mode
// slaved. A value row reads " N/A " and does not change while its option is
// not installed or the setting is not mode slaved; otherwise it shows the
// mode's value from the option's field of ModeSlavedByte. Each option adds
// the stepping of its own rows to the table in mode_slaved_rows.cpp; a row
// without stepping keeps its value (the caller beeps).

#include <optional>
#include <string>
#include <string_view>

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/slaved_bits.hpp"

inline constexpr int kSlavedRowCount = 10;

// Rows 1, 4, 6 and 8 are headings; the cursor passes over them.
bool SlavedRowIsHeading(int row);

// The row's label (headings included), which for some rows depends on the
// options installed.
std::string_view SlavedRowLabel(const InstalledOptions& options, int row);

// Where a value row's per-mode field lies: the k-th owner bit (from the
// top) of the option's owner byte is the field's lowest bit.
struct SlavedRowField {
  SlavedOwner owner;
  int k;
  int width;
};

// The field of a value row, or none when the row reads " N/A " (option not
// installed, setting not mode slaved, or a heading).
std::optional<SlavedRowField> SlavedRowFieldOf(const CodePlug& plug,
                                               const InstalledOptions& options, int row);

// What the row shows for the mode: " N/A " or the text of the stored value.
std::string SlavedRowValue(const CodePlug& plug, const InstalledOptions& options, int row,
                           int mode);

// The text a value row shows for a stored value (0 to 3), whether or not
// the row applies now; empty for a heading.
std::string_view SlavedRowText(int row, int value);

enum class SlavedRowChange {
  NotApplicable,  // the row reads " N/A ": nothing changes
  Changed,
  NotBuilt,  // the option's stepping is not part of the program yet
};

// Increment or Decrement on a value row for the mode.
SlavedRowChange ChangeSlavedRow(CodePlug& plug, const InstalledOptions& options, int row, int mode,
                                bool increment);
