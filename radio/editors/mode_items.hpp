#pragma once
// What the user mode and option mode editors share: the frame line and the
// help panel of a mode screen, the items both kinds of mode have (each works
// on the record of the mode it is given), and the jump and copy prompts.

#include <optional>
#include <string>
#include <string_view>

#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/options/option_screen.hpp"

// Row 1 of a mode screen: "RANGE : " and the band name at column 1, then
// the title ("USER MODE : ") and the mode number as the screen numbers it.
struct ModeFrame {
  std::string_view title;
  int column;
  int number;
};

// Writes row 1 in white with "H for help" at column 65; light grey after.
void DrawModeFrame(host::Console& console, const CodePlug& plug, const ModeFrame& frame);

// The mode editors' help panel: return_line on row 1 and the key legend in
// white, then section `section` of help file `file`; waits for N.
void ShowModeHelp(OptionContext& context, std::string_view return_line, std::string_view file,
                  int section);

// The number of user modes the editors work with: UserModeCount, never more
// than the table holds.
int UserModeLimit(const CodePlug& plug);

// A frequency field of a mode (ModeRxFrequency, ModeTxFrequency,
// ModeAltTxFrequency): written at (column, row); true when it showed a
// value (not blank, not out of range).
bool ShowModeFrequency(host::Console& console, const CodePlug& plug, int mode, int field,
                       Direction direction, int column, int row);
bool ModeFrequencyShown(const CodePlug& plug, int mode, int field, Direction direction);
// Asks for the frequency at (column, row) until one is accepted and stores it.
void EnterModeFrequency(OptionContext& context, int mode, int field, Direction direction,
                        int column, int row);

// The time-out timer (ModeTimerByte bits 6-0, units of 5 seconds):
// " OFF           " for 0, else the minutes with 2 decimals in 5
// characters between a blank and " minutes ".
std::string TimerText(int timer);
// Increment and Decrement wrap between 0 and 127; bit 7 stays.
void StepTimer(CodePlug& plug, int mode, bool increment);

// The stepping of the 2-bit settings where 0, 2 and 3 are the values and 1
// is a stored alternative form: Increment 0, 2, 3, 0 (1 goes to 0);
// Decrement 0 to 3, 2 to 0, 3 or 1 to 2.
int StepSkippingOne(int value, bool increment);
void StepSkippingOne(CodePlug& plug, int mode, ModeBits bits, bool increment);

// Flips a 1-bit field of the mode.
void ToggleModeBit(CodePlug& plug, int mode, ModeBits bit);

// Extender: stepped in the low band (band 1); in any other band its bits are
// cleared and "Low band radios only." is shown.
void ChangeExtender(host::Console& console, CodePlug& plug, int mode, bool increment);

// Unmute / mute type: " STD/STD ", " AND/STD ", " AND/OR  "; value 1 has no
// text (nothing is written).
std::string_view UnmuteText(int value);

// A mode number typed at a prompt: only digits, from lowest to highest.
std::optional<int> ParseModeNumber(std::string_view text, int lowest, int highest);
// "L" (or "L ") at the copy prompt: every mode.
bool IsAllModesEntry(std::string_view text);

// The jump prompt: on a cleared screen the frame line and, in white, prompt
// at (1, 10); the field of 2 digits at (field_column, 10) over the prompt's
// last dots. Until a number from 1 to count is typed, "Invalid Mode Entry."
// and the prompt again. Returns the number.
int AskJumpMode(host::Console& console, const CodePlug& plug, const ModeFrame& frame,
                std::string_view prompt, int field_column, int count);

// The copy prompt's two lines and field.
struct CopyPrompt {
  int column1;
  std::string_view line1;  // row 10
  int column2;
  std::string_view line2;  // row 11
  int field_column;        // row 11
  bool zero_means_all;
};

inline constexpr int kAllModes = 0;

// The copy prompt: a target from 1 to count, or kAllModes for "L" (and for
// "0" where zero_means_all), then "Are you sure?  (Y/N)". Anything else is
// "Invalid Mode Entry." and the prompt again. No target on No.
std::optional<int> AskCopyTarget(host::Console& console, const CodePlug& plug,
                                 const ModeFrame& frame, const CopyPrompt& prompt, int count);
