#include "radio/editors/mode_items.hpp"

#include <algorithm>
#include <cstdio>

#include "common/files/help_viewer.hpp"
#include "common/files/screen_primitives.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kHintColumn = 65;
constexpr std::string_view kModeHelpHint = "H for help";
constexpr std::string_view kInvalidMode = "Invalid Mode Entry.";
constexpr int kTimerMax = 127;
constexpr int kPromptRow = 10;
constexpr int kModeDigits = 2;
// EnterField character classes: digits and ".", digits and "L".
constexpr int kDigitsAndPoint = 2;
constexpr int kDigitsAndL = 8;

constexpr std::string_view kUnmuteTexts[] = {" STD/STD ", "", " AND/STD ", " AND/OR  "};

void ClearWithFrame(host::Console& console, const CodePlug& plug, const ModeFrame& frame) {
  NormalVideo(console);
  console.Clear();
  DrawModeFrame(console, plug, frame);
}

}  // namespace

void DrawModeFrame(host::Console& console, const CodePlug& plug, const ModeFrame& frame) {
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.WriteAt(1, 1, "RANGE : " + std::string(BandName(plug.BandIndex)));
  console.WriteAt(frame.column, 1, std::string(frame.title) + std::to_string(frame.number));
  console.WriteAt(kHintColumn, 1, kModeHelpHint);
  console.SetForeground(kLightGrey);
}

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

int UserModeLimit(const CodePlug& plug) {
  return std::clamp<int>(plug.Byte(map::UserModeCount), 0, plug.MaxModes);
}

bool ShowModeFrequency(host::Console& console, const CodePlug& plug, int mode, int field,
                       Direction direction, int column, int row) {
  return ShowFrequency(console, plug, direction, column, row, ReadModeFrequency(plug, mode, field));
}

bool ModeFrequencyShown(const CodePlug& plug, int mode, int field, Direction direction) {
  return FrequencyText(plug, FrequencyDestination::Screen, direction,
                       ReadModeFrequency(plug, mode, field))
      .is_value;
}

void EnterModeFrequency(OptionContext& context, int mode, int field, Direction direction,
                        int column, int row) {
  FrequencyField value = ReadModeFrequency(context.plug, mode, field);
  EnterFrequency(context.host.console, context.plug, context.options, direction, column, row,
                 value.f0, value.f1, value.f2);
  WriteModeFrequency(context.plug, mode, field, value);
}

std::string TimerText(int timer) {
  if (timer == 0) return " OFF           ";
  // timer x 5 / 60 minutes, in hundredths, rounded (no value falls on a half).
  const int hundredths = (timer * 100 + 6) / 12;
  char text[32];
  std::snprintf(text, sizeof text, " %2d.%02d minutes ", hundredths / 100, hundredths % 100);
  return text;
}

void StepTimer(CodePlug& plug, int mode, bool increment) {
  const int timer = ReadModeBits(plug, mode, ModeFields::TimeOutTimer);
  const int next =
      increment ? (timer >= kTimerMax ? 0 : timer + 1) : (timer <= 0 ? kTimerMax : timer - 1);
  WriteModeBits(plug, mode, ModeFields::TimeOutTimer, next);
}

int StepSkippingOne(int value, bool increment) {
  constexpr int kIncrement[] = {2, 0, 3, 0};
  constexpr int kDecrement[] = {3, 2, 0, 2};
  const size_t v = static_cast<size_t>(value & 3);
  return increment ? kIncrement[v] : kDecrement[v];
}

void StepSkippingOne(CodePlug& plug, int mode, ModeBits bits, bool increment) {
  WriteModeBits(plug, mode, bits, StepSkippingOne(ReadModeBits(plug, mode, bits), increment));
}

void ToggleModeBit(CodePlug& plug, int mode, ModeBits bit) {
  WriteModeBits(plug, mode, bit, ReadModeBits(plug, mode, bit) ^ 1);
}

void ChangeExtender(host::Console& console, CodePlug& plug, int mode, bool increment) {
  if (plug.BandIndex == 1) {
    StepSkippingOne(plug, mode, ModeFields::Extender, increment);
    return;
  }
  WriteModeBits(plug, mode, ModeFields::Extender, 0);
  ShowError(console, "Low band radios only.");
}

std::string_view UnmuteText(int value) {
  return kUnmuteTexts[static_cast<size_t>(value & 3)];
}

std::optional<int> ParseModeNumber(std::string_view text, int lowest, int highest) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

bool IsAllModesEntry(std::string_view text) {
  return text == "L" || text == "L ";
}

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
    ShowError(console, " ");
    std::optional<int> target;
    if (IsAllModesEntry(text)) {
      target = kAllModes;
    } else {
      target = ParseModeNumber(text, prompt.zero_means_all ? 0 : 1, count);
    }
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
