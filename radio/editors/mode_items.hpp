#pragma once
// What the user mode and option mode editors share: the frame line and the
// help panel of a mode screen, the screen loop around a mode's items, the
// items both kinds of mode have (each works on the record of the mode it is
// given), and the jump and copy prompts with the copy itself.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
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
// The number of option modes: TotalModeCount less the user modes, never
// below 0 and never past the table's end.
int OptionModeLimit(const CodePlug& plug);

// What a mode screen shows around its items and where H leads.
struct ModeScreenLayout {
  ModeFrame frame;
  std::span<const std::string_view> legend;  // rows 3 onwards, column 1
  std::string_view help_return;              // row 1 of the help panel
  std::string_view help_file;                // section: HelpSection
};

// A screen of one mode: the frame line and the legend, key set 5, help at
// the current item, and M, J, C, N and Q as the keys that leave it. Item k
// stands on row k + 9 with its label at column 10.
class ModeScreen : public ItemList {
 public:
  ModeScreen(OptionContext& context, int mode, const ModeScreenLayout& layout)
      : ItemList(context.host.console), context_(context), mode_(mode), layout_(layout) {}

  static int RowOf(int item) { return item + 9; }
  static constexpr int kValueColumn = 45;

 protected:
  int KeySet() const override { return 5; }
  bool OtherKey(KeyClass key) override;
  void DrawFrame() override;
  void ShowHelp(int item) override;

  // The section of the help file H on the item shows.
  virtual int HelpSection(int item) const { return item; }

  void WriteLabel(int item, std::string_view label);
  // At the value column of the item's row.
  void WriteValue(int item, std::string_view value);
  CodePlug& Plug() { return context_.plug; }
  const CodePlug& Plug() const { return context_.plug; }
  // A bit field of the mode's record.
  int Bits(ModeBits bits) const { return ReadModeBits(Plug(), mode_, bits); }

  OptionContext& context_;
  const int mode_;  // record number

 private:
  ModeScreenLayout layout_;
};

// The settings of a mode record that the mode settings screens show.
enum class ModeItem {
  TransmitFrequency,
  ReceiveFrequency,
  AlternateFrequency,
  TimeOutTimer,
  PttAllowed,
  TransmitCode,
  ReceiveCode,
  OperatorMpl,
  ReverseBurst,
  Extender,
  UnmuteMuteType,
};

struct ModeItemRow {
  std::string_view label;
  ModeItem item;
};

// How a screen words the values the two editors show differently.
struct ModeItemTexts {
  std::array<std::string_view, 2> reverse_burst;  // bit 2 clear, set
  std::array<std::string_view, 4> extender;       // by bits 4-3, low band
  std::string_view extender_elsewhere;            // any other band
};

// A mode settings screen: one row per item of `rows`, values at column 45,
// each change written into the record at once. The squelch rows show and
// change a working copy of the mode's codes, taken when the screen opens.
class ModeSettingsList : public ModeScreen {
 public:
  ModeSettingsList(OptionContext& context, int mode, const ModeScreenLayout& layout,
                   std::span<const ModeItemRow> rows, const ModeItemTexts& texts);

 protected:
  int ItemCount() const override { return static_cast<int>(rows_.size()); }
  void DrawItem(int item) override;
  void ChangeItem(int item, bool increment) override;

  // Whether the transmit frequency shows a value (not blank, in range).
  bool TransmitShown() const;

 private:
  ModeItem KindOf(int item) const { return rows_[static_cast<size_t>(item - 1)].item; }

  std::span<const ModeItemRow> rows_;
  const ModeItemTexts& texts_;
  CodeListEntry working_;
};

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

// The modes a copy can reach: records first .. first + count - 1, numbered
// 1 .. count at the prompt.
struct ModeRange {
  int first;
  int count;
};

// The copy prompt for record `mode`: on Yes its record goes over the chosen
// mode of range, or over every mode of it (mode itself included), with its
// advanced encryption per-mode value where with_advanced_value; then every
// code list entry that no mode uses any more is dropped. Ends on a cleared
// screen.
void CopyModeRecordPrompted(OptionContext& context, const ModeFrame& frame,
                            const CopyPrompt& prompt, int mode, ModeRange range,
                            bool with_advanced_value);
