/*
 * Shows and edits the settings of one mode record, and asks for the mode to jump to or copy onto.
 * A screen numbers its items from 1; the row table turns that number into a kind of setting, which
 * DrawItem formats and ChangeItem steps or prompts for. Most values go from the code plug to the
 * screen and back with no copy between, but the squelch codes pass through a working copy taken
 * when the screen opens. The prompts clear the screen and repeat until an entry is valid, and a
 * confirmed copy ends by dropping the codes left without a mode.
 */
#include "radio/editors/mode_items.hpp"

#include <algorithm>
#include <cstdio>

#include "common/files/help_viewer.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/squelch_codes.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kHintColumn = 65;
constexpr std::string_view kModeHelpHint = "H for help";
constexpr std::string_view kInvalidMode = "Invalid Mode Entry.";
// The largest value of the 7-bit timer field: 127 x 5 = 635 seconds, shown as 10.58 minutes.
constexpr int kTimerMax = 127;
constexpr int kPromptRow = 10;
constexpr int kModeDigits = 2;
// EnterField character classes: digits and ".", digits and "L".
constexpr int kDigitsAndPoint = 2;
constexpr int kDigitsAndL = 8;
constexpr int kLabelColumn = 10;
constexpr int kLegendRow = 3;

// Indexed by the stored value, so the empty text has to stay at place 1. The other texts have one
// width, so that each fully covers the one before it.
constexpr std::string_view kUnmuteTexts[] = {" STD/STD ", "", " AND/STD ", " AND/OR  "};

// The prompts call this at the start of each round. It wipes the last entry and its message, which
// is why a refusal is remembered in a flag and written again afterwards.
void ClearWithFrame(host::Console& console, const CodePlug& plug, const ModeFrame& frame) {
  NormalVideo(console);
  console.Clear();
  DrawModeFrame(console, plug, frame);
}

}  // namespace

// Clears nothing itself. The number comes from the frame, not from a record number, so a screen
// can count its modes from 1 wherever their records start.
void DrawModeFrame(host::Console& console, const CodePlug& plug, const ModeFrame& frame) {
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.WriteAt(1, 1, "RANGE : " + std::string(BandName(plug.BandIndex)));
  console.WriteAt(frame.column, 1, std::string(frame.title) + std::to_string(frame.number));
  console.WriteAt(kHintColumn, 1, kModeHelpHint);
  console.SetForeground(kLightGrey);
}

// The panel is left on the screen after the key; this function does not bring the mode screen
// back, so the caller has to redraw it.
void ShowModeHelp(OptionContext& context, std::string_view return_line, std::string_view file,
                  int section) {
  host::Console& console = context.host.console;
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.Clear();
  console.WriteAt(1, 1, return_line);
  DrawHelpKeyLegend(console);
  console.WriteAt(1, 24, "                              N - Go to next menu");
  console.SetForeground(kLightGrey);
  ShowHelpSection(context.host, file, section);
  ReadCommandKey(console, 6);
}

// The count is a stored byte and could exceed the table, so it is cut to MaxModes before it bounds
// any record number.
int UserModeLimit(const CodePlug& plug) {
  return std::clamp<int>(plug.Byte(map::UserModeCount), 0, plug.MaxModes);
}

// The user modes are the lower bound of the total, so the difference can't go negative. In a table
// of 20, 12 user modes and a stored total of 30 give 20 - 12 = 8; a stored total of 5 is raised to
// 12 and gives 0.
int OptionModeLimit(const CodePlug& plug) {
  const int users = UserModeLimit(plug);
  return std::clamp<int>(plug.Byte(map::TotalModeCount), users, plug.MaxModes) - users;
}

bool ModeScreen::OtherKey(KeyClass key) {
  return key == KeyM || key == KeyJ || key == KeyC || key == KeyN || key == KeyQ;
}

// The legend starts on row 3 and item 1 stands on row 10, so more than seven legend lines would
// run into the items.
void ModeScreen::DrawFrame() {
  DrawModeFrame(Console(), Plug(), layout_.frame);
  int row = kLegendRow;
  for (std::string_view line : layout_.legend) Console().WriteAt(1, row++, line);
}

void ModeScreen::ShowHelp(int item) {
  ShowModeHelp(context_, layout_.help_return, layout_.help_file, HelpSection(item));
}

void ModeScreen::WriteLabel(int item, std::string_view label) {
  Console().WriteAt(kLabelColumn, RowOf(item), label);
}

void ModeScreen::WriteValue(int item, std::string_view value) {
  Console().WriteAt(kValueColumn, RowOf(item), value);
}

namespace {

// One text for each value of the 2-bit field, padded to one width so that " OFF     " wipes out "
// TX & RX ".
constexpr std::array<std::string_view, 4> kMplTexts = {" OFF     ", " TX      ", " RX      ",
                                                       " TX & RX "};

// Meant for the two code items; any other item would count as receive.
Direction DirectionOf(ModeItem item) {
  return item == ModeItem::TransmitCode ? Direction::Transmit : Direction::Receive;
}

}  // namespace

// The rows and texts are kept as a view and a reference, so the caller's tables must outlive the
// screen. The codes are copied here, so a code changed elsewhere while the screen is open would
// not show.
ModeSettingsList::ModeSettingsList(OptionContext& context, int mode, const ModeScreenLayout& layout,
                                   std::span<const ModeItemRow> rows, const ModeItemTexts& texts)
    : ModeScreen(context, mode, layout),
      rows_(rows),
      texts_(texts),
      working_(ModeCodes(context.plug, mode)) {}

bool ModeSettingsList::TransmitShown() const {
  return ModeFrequencyShown(Plug(), mode_, map::ModeTxFrequency, Direction::Transmit);
}

// Items count from 1 and must not exceed ItemCount, since the row table is indexed without a
// check.
void ModeSettingsList::DrawItem(int item) {
  WriteLabel(item, rows_[static_cast<size_t>(item - 1)].label);
  const int row = RowOf(item);
  switch (const ModeItem kind = KindOf(item)) {
    case ModeItem::TransmitFrequency:
      ShowModeFrequency(Console(), Plug(), mode_, map::ModeTxFrequency, Direction::Transmit,
                        kValueColumn, row);
      break;
    case ModeItem::ReceiveFrequency:
      ShowModeFrequency(Console(), Plug(), mode_, map::ModeRxFrequency, Direction::Receive,
                        kValueColumn, row);
      break;
    case ModeItem::AlternateFrequency:
      ShowModeFrequency(Console(), Plug(), mode_, map::ModeAltTxFrequency, Direction::Transmit,
                        kValueColumn, row);
      break;
    case ModeItem::TimeOutTimer:
      WriteValue(item, TimerText(Bits(ModeFields::TimeOutTimer)));
      break;
    case ModeItem::PttAllowed:
      // The stored bit forbids transmitting while the row asks whether it is allowed, so the bit
      // is inverted: 1 shows as No.
      WriteValue(item, YesNoText(!Bits(ModeFields::TransmitInhibit)));
      break;
    case ModeItem::TransmitCode:
    case ModeItem::ReceiveCode: {
      const Direction d = DirectionOf(kind);
      const CodeWord& word = working_.For(d);
      ShowCodeText(Console(), context_.codes, word.high, word.low, d, kValueColumn, row);
      break;
    }
    case ModeItem::OperatorMpl:
      WriteValue(item, kMplTexts[static_cast<size_t>(Bits(ModeFields::OperatorMpl))]);
      break;
    case ModeItem::ReverseBurst:
      WriteValue(item, texts_.reverse_burst[static_cast<size_t>(Bits(ModeFields::ReverseBurst))]);
      break;
    case ModeItem::Extender:
      // Outside band 1 the stored bits are ignored and one fixed text is shown.
      WriteValue(item, Plug().BandIndex == 1
                           ? texts_.extender[static_cast<size_t>(Bits(ModeFields::Extender))]
                           : texts_.extender_elsewhere);
      break;
    case ModeItem::UnmuteMuteType:
      // Value 1 has no text: the row keeps what it showed.
      WriteValue(item, UnmuteText(Bits(ModeFields::UnmuteMuteType)));
      break;
  }
}

// The stepped settings are only written to the record here; their new text appears when DrawItem
// next runs. The frequency and code items ignore the direction.
void ModeSettingsList::ChangeItem(int item, bool increment) {
  const int row = RowOf(item);
  switch (const ModeItem kind = KindOf(item)) {
    case ModeItem::TransmitFrequency:
      EnterModeFrequency(context_, mode_, map::ModeTxFrequency, Direction::Transmit, kValueColumn,
                         row);
      break;
    case ModeItem::ReceiveFrequency:
      EnterModeFrequency(context_, mode_, map::ModeRxFrequency, Direction::Receive, kValueColumn,
                         row);
      break;
    case ModeItem::AlternateFrequency:
      EnterModeFrequency(context_, mode_, map::ModeAltTxFrequency, Direction::Transmit,
                         kValueColumn, row);
      break;
    case ModeItem::TimeOutTimer:
      StepTimer(Plug(), mode_, increment);
      break;
    case ModeItem::PttAllowed:
      ToggleModeBit(Plug(), mode_, ModeFields::TransmitInhibit);
      break;
    case ModeItem::TransmitCode:
    case ModeItem::ReceiveCode:
      // Takes the working copy along with the code plug, because DrawItem reads the codes from
      // that copy.
      ChangeModeCode(Console(), context_.codes, Plug(), mode_, DirectionOf(kind), kValueColumn, row,
                     working_);
      break;
    case ModeItem::OperatorMpl:
      // Adding 3 modulo 4 is a step back that never goes negative: 0 becomes 3, and 2 becomes 5 %
      // 4 = 1.
      WriteModeBits(Plug(), mode_, ModeFields::OperatorMpl,
                    (Bits(ModeFields::OperatorMpl) + (increment ? 1 : 3)) % 4);
      break;
    case ModeItem::ReverseBurst:
      ToggleModeBit(Plug(), mode_, ModeFields::ReverseBurst);
      break;
    case ModeItem::Extender:
      ChangeExtender(Console(), Plug(), mode_, increment);
      break;
    case ModeItem::UnmuteMuteType:
      StepSkippingOne(Plug(), mode_, ModeFields::UnmuteMuteType, increment);
      break;
  }
}

bool ShowModeFrequency(host::Console& console, const CodePlug& plug, int mode, int field,
                       Direction direction, int column, int row) {
  return ShowFrequency(console, plug, direction, column, row, ReadModeFrequency(plug, mode, field));
}

// Formats the value as the screen would but keeps only the verdict, so a caller can test a
// frequency without drawing it.
bool ModeFrequencyShown(const CodePlug& plug, int mode, int field, Direction direction) {
  return FrequencyText(plug, FrequencyDestination::Screen, direction,
                       ReadModeFrequency(plug, mode, field))
      .is_value;
}

// The prompt works on a local value that starts as the stored frequency; the record is written
// once, after the prompt returns.
void EnterModeFrequency(OptionContext& context, int mode, int field, Direction direction,
                        int column, int row) {
  FrequencyField value = ReadModeFrequency(context.plug, mode, field);
  EnterFrequency(context.host.console, context.plug, context.options, direction, column, row,
                 value.f0, value.f1, value.f2);
  WriteModeFrequency(context.plug, mode, field, value);
}

// Both forms are 15 characters long, so either covers the other. Timer 13 is 65 seconds: (1300 +
// 6) / 12 = 108, shown as " 1.08". Adding 6, half the divisor, makes the integer division round to
// nearest.
std::string TimerText(int timer) {
  if (timer == 0) return " OFF           ";
  // timer x 5 / 60 minutes, in hundredths, rounded (no value falls on a half).
  const int hundredths = (timer * 100 + 6) / 12;
  char text[32];
  std::snprintf(text, sizeof text, " %2d.%02d minutes ", hundredths / 100, hundredths % 100);
  return text;
}

// The ends meet: a step up from 127 gives 0, which is OFF, and a step down from OFF gives the
// longest time.
void StepTimer(CodePlug& plug, int mode, bool increment) {
  const int timer = ReadModeBits(plug, mode, ModeFields::TimeOutTimer);
  const int next =
      increment ? (timer >= kTimerMax ? 0 : timer + 1) : (timer <= 0 ? kTimerMax : timer - 1);
  WriteModeBits(plug, mode, ModeFields::TimeOutTimer, next);
}

// Each table is indexed by the present value and holds the next one: from 2, up gives 3 and down
// gives 0. Neither table contains 1, so a stored 1 is gone after the first step. The mask keeps
// the index within the four entries.
int StepSkippingOne(int value, bool increment) {
  constexpr int kIncrement[] = {2, 0, 3, 0};
  constexpr int kDecrement[] = {3, 2, 0, 2};
  const size_t v = static_cast<size_t>(value & 3);
  return increment ? kIncrement[v] : kDecrement[v];
}

void StepSkippingOne(CodePlug& plug, int mode, ModeBits bits, bool increment) {
  WriteModeBits(plug, mode, bits, StepSkippingOne(ReadModeBits(plug, mode, bits), increment));
}

// For 1-bit fields only; in a wider field this would flip just the lowest bit.
void ToggleModeBit(CodePlug& plug, int mode, ModeBits bit) {
  WriteModeBits(plug, mode, bit, ReadModeBits(plug, mode, bit) ^ 1);
}

void ChangeExtender(host::Console& console, CodePlug& plug, int mode, bool increment) {
  if (plug.BandIndex == 1) {
    StepSkippingOne(plug, mode, ModeFields::Extender, increment);
    return;
  }
  // Either direction ends here outside band 1, so a value the band can't use does not stay in the
  // record.
  WriteModeBits(plug, mode, ModeFields::Extender, 0);
  ShowError(console, "Low band radios only.");
}

std::string_view UnmuteText(int value) {
  return kUnmuteTexts[static_cast<size_t>(value & 3)];
}

std::optional<int> ParseModeNumber(std::string_view text, int lowest, int highest) {
  // Three digits at most keep the number at 999 or below, so the sum can't overflow. An empty
  // entry is refused here rather than read as 0.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int number = 0;
  for (char c : text) {
    // One character that is not a digit refuses the whole entry, including the point that the jump
    // field lets through.
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

bool IsAllModesEntry(std::string_view text) {
  return text == "L" || text == "L ";
}

// The only way out is a number in range, so count must be at least 1.
int AskJumpMode(host::Console& console, const CodePlug& plug, const ModeFrame& frame,
                std::string_view prompt, int field_column, int count) {
  bool refused = false;
  for (;;) {
    ClearWithFrame(console, plug, frame);
    console.SetForeground(kWhite);
    console.WriteAt(1, kPromptRow, prompt);
    console.SetForeground(kLightGrey);
    if (refused) ShowError(console, kInvalidMode);
    std::string text;
    EnterField(console, text, 0, kDigitsAndPoint, kModeDigits, field_column, kPromptRow);
    if (const std::optional<int> mode = ParseModeNumber(text, 1, count)) return *mode;
    refused = true;
  }
}

std::optional<int> AskCopyTarget(host::Console& console, const CodePlug& plug,
                                 const ModeFrame& frame, const CopyPrompt& prompt, int count) {
  bool refused = false;
  for (;;) {
    ClearWithFrame(console, plug, frame);
    console.SetForeground(kWhite);
    console.WriteAt(prompt.column1, kPromptRow, prompt.line1);
    console.WriteAt(prompt.column2, kPromptRow + 1, prompt.line2);
    console.SetForeground(kLightGrey);
    if (refused) ShowError(console, kInvalidMode);
    std::string text;
    EnterField(console, text, 0, kDigitsAndL, kModeDigits, prompt.field_column, kPromptRow + 1);
    // A blank message replaces the refusal of an earlier round before the question is asked.
    ShowError(console, " ");
    std::optional<int> target;
    if (IsAllModesEntry(text)) {
      target = kAllModes;
    } else {
      // Zero passes only where it means all modes. As kAllModes is 0 too, "0" and "L" then give
      // the same target without a further case.
      target = ParseModeNumber(text, prompt.zero_means_all ? 0 : 1, count);
    }
    // Tests whether there is a target, not its number: a target of 0 is present and goes on to the
    // question.
    if (!target) {
      refused = true;
      continue;
    }
    console.SetForeground(kWhite);
    console.WriteAt(30, 14, "Are you sure?  (Y/N)");
    console.SetForeground(kLightGrey);
    if (!AskYesNo(console)) return std::nullopt;
    return target;
  }
}

void CopyModeRecordPrompted(OptionContext& context, const ModeFrame& frame,
                            const CopyPrompt& prompt, int mode, ModeRange range,
                            bool with_advanced_value) {
  CodePlug& plug = context.plug;
  const std::optional<int> target =
      AskCopyTarget(context.host.console, plug, frame, prompt, range.count);
  if (target) {
    // Turns the prompt's number into a record number: with range.first 21, target 3 is record 23.
    // For all modes the loop runs from the first record to the last.
    const int first = *target == kAllModes ? range.first : range.first + *target - 1;
    const int last = *target == kAllModes ? range.first + range.count - 1 : first;
    for (int to = first; to <= last; ++to) {
      CopyModeRecord(plug, mode, to);
      if (with_advanced_value) {
        // The advanced value is kept outside the mode record, so it needs its own copy.
        WriteAdvancedModeValue(plug, to, ReadAdvancedModeValue(plug, mode));
      }
    }
    // Runs once, after the last copy, because an overwritten mode may have been the last user of a
    // code and only the final records show which codes are still in use.
    CleanCodeList(plug);
  }
  // Reached after Yes and No alike.
  NormalVideo(context.host.console);
  context.host.console.Clear();
}
