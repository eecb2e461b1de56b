/*
 * Shows and steps the radio-wide settings on a screen and lists the same settings as text for the
 * printout. Both work from kItemTable, whose entries give a header byte, a bit for flags and a
 * Kind; switches on the Kind choose the text and the stepping. The screen writes through a
 * reference into the plug, so a step is stored at once, while the report only reads. Item numbers
 * count from 1 and include the headings, so reordering the table also moves screen rows, help
 * sections and the split of the report.
 */
#include "radio/editors/radio_settings_editor.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/help_viewer.hpp"
#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kLabelColumn = 13;
constexpr int kHeadingColumn = 10;
constexpr int kValueColumn = 53;
constexpr int kItems = 15;
constexpr int kRadioHeading = 1;
// Item number of the SCAN heading. The report puts the settings before it under RADIO and those
// after it under SCAN, so it has to be adjusted when entries are added or removed above that
// heading.
constexpr int kScanHeading = 9;

// How an item's value is shown and stepped.
enum class Kind { Heading, HomeMode, Volume, Flag, Squelch, Ignition, HangTime };

// One line of the screen. A heading keeps the default offset of 0, which does not stand for a
// setting; the kind has to be looked at before the byte is used.
struct Item {
  std::string_view label;
  Kind kind;
  int offset = 0;                   // the header byte
  int bit = 0;                      // for flags
  std::string_view report_label{};  // on the data printout
};

// Several entries share a header byte: the flags in AlertToneFlags take bits 0 to 4, and
// RadioFlags holds flags in bits 3 and 4 beside the ignition setting in bits 2-1. A step on one
// item must therefore leave the other bits of its byte alone.
constexpr std::array<Item, kItems> kItemTable = {{
    {"RADIO                                      ", Kind::Heading},
    {" HOME MODE.............................", Kind::HomeMode, map::HomeMode, 0, "  HOME MODE"},
    {" MINIMUM ALERT TONE VOLUME LEVEL.......", Kind::Volume, map::AlertVolumeByte, 0,
     "  MINIMUM ALERT TONE VOLUME LEVEL"},
    {" ALERT TONE ON VOLUME CHANGE...........", Kind::Flag, map::AlertToneFlags, 4,
     "  ALERT TONE ON VOLUME CHANGE"},
    {" DEFAULT SQUELCH SETTING...............", Kind::Squelch, map::DefaultSquelch, 0,
     "  DEFAULT SQUELCH SETTING"},
    {" MODE CHANGE ALERT TONE................", Kind::Flag, map::AlertToneFlags, 0,
     "  MODE CHANGE ALERT TONE"},
    {" INVALID TX MODE ALERT TONE............", Kind::Flag, map::AlertToneFlags, 3,
     "  INVALID TX MODE ALERT TONE"},
    {" IGNITION SENSE FOR TRANSMITTER........", Kind::Ignition, map::RadioFlags, 0,
     "  IGNITION SENSE FOR TRANSMITTER"},
    {"SCAN                                       ", Kind::Heading},
    {" NUISANCE CHANNEL DELETE...............", Kind::Flag, map::RadioFlags, 4,
     "  NUISANCE CHANNEL DELETE"},
    {" DYNAMIC PRIORITY ASSIGNMENT...........", Kind::Flag, map::RadioFlags, 3,
     "  DYNAMIC PRIORITY ASSIGNMENT"},
    {" ALERT TONE ON ACTIVE PRIORITY 1.......", Kind::Flag, map::AlertToneFlags, 2,
     "  ALERT TONE ON ACTIVE PRIORITY 1"},
    {" ALERT TONE ON ACTIVE PRIORITY 2.......", Kind::Flag, map::AlertToneFlags, 1,
     "  ALERT TONE ON ACTIVE PRIORITY 2"},
    {" SCAN RECEIVE HANG TIME................", Kind::HangTime, map::ScanRxHangTime, 0,
     "  SCAN RECEIVE HANG TIME"},
    {" SCAN TRANSMIT HANG TIME...............", Kind::HangTime, map::ScanTxHangTime, 0,
     "  SCAN TRANSMIT HANG TIME"},
}};

// The ignition sense settings in their stepping order, as RadioFlags bits
// 2-1 hold them (6, both bits, also reads as all transmit inhibited).
constexpr int kIgnitionMask = 0x06;
// The position in this array is the index that IgnitionIndex returns and that both text arrays
// below use, so all of them have to keep the same order. Stepping up goes from 0 to 4, then to 2,
// then back to 0.
constexpr std::array<uint8_t, 3> kIgnitionOrder = {0, 4, 2};
constexpr std::array<std::string_view, 3> kIgnitionTexts = {
    " UNIHIBITED       ", " PTT INHIBIT      ", " ALL TX INHIBITED "};
constexpr std::array<std::string_view, 3> kIgnitionReportTexts = {
    "UNIHIBITED      ", "PTT INHIBIT     ", "ALL TX INHIBITED"};

// Masks first, as the byte also holds flags of other items. Both 2 and 6 give index 2, so a stored
// 6 steps up to 0 and down to 4, and is not written back as 6.
int IgnitionIndex(uint8_t flags) {
  switch (flags & kIgnitionMask) {
    case 0:
      return 0;
    case 4:
      return 1;
    default:
      return 2;
  }
}

// A whole number stepped by one and wrapped into first .. last. Computed in
// int so a stored value outside the range steps into it.
int Wrap(int value, bool increment, int first, int last) {
  // In the range 0 .. 15, 15 steps up to 0 and 0 steps down to 15. A stored 200 gives 0 in either
  // direction, because both 201 and 199 are above the last value.
  const int next = value + (increment ? 1 : -1);
  if (next > last) return first;
  if (next < first) return last;
  return next;
}

// Home mode and alert volume: a blank, the number, two blanks below 10 and
// one blank otherwise (a stored byte may have three digits).
std::string NumberText(uint8_t value) {
  // Numbers from 0 to 99 come out four characters wide, so a 9 drawn over a 10 leaves no digit
  // behind.
  return " " + std::to_string(value) + (value < 10 ? "  " : " ");
}

// A hang time byte in steps of 0.3 s, written 4 wide with one decimal:
// the tenths are value * 3, computed in integers. The printout has no
// blank before it.
std::string HangTimeText(uint8_t value, ValueFor where) {
  // A byte of 5 gives 15 tenths and reads 1.5; the largest byte, 255, gives 765 tenths and reads
  // 76.5, which just fills the four characters.
  const int tenths = value * 3;
  std::string number = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  // The size is unsigned, so the min keeps the subtraction from wrapping round to a huge number of
  // blanks if the number were ever longer than 4.
  return (where == ValueFor::Screen ? " " : "") +
         std::string(4 - std::min<size_t>(4, number.size()), ' ') + number + " seconds ";
}

// An item's value on the data printout.
std::string ReportValue(const Item& item, uint8_t value) {
  // Takes the whole header byte and picks out the item's part by kind, as ValueText does for the
  // screen. A new Kind needs a case in both, and in ChangeItem.
  switch (item.kind) {
    case Kind::HomeMode:
      return std::to_string(value);
    case Kind::Volume:
      return std::to_string(value) + "  ";
    case Kind::Flag:
      return std::string(ReportYesNo((value >> item.bit) & 1));
    case Kind::Squelch:
      return std::to_string(value & 0x07);
    case Kind::Ignition:
      return std::string(kIgnitionReportTexts[static_cast<size_t>(IgnitionIndex(value))]);
    case Kind::HangTime:
      return HangTimeText(value, ValueFor::Printout);
    case Kind::Heading:
      break;
  }
  return {};
}

class RadioSettingsScreen : public ItemList {
 public:
  explicit RadioSettingsScreen(OptionContext& context)
      : ItemList(context.host.console), context_(context) {}

 private:
  // Leaves a blank row between the two groups: items 1 to 8 stand on rows 5 to 12, and the SCAN
  // heading, item 9, on row 14.
  static int RowOf(int item) { return item <= 8 ? item + 4 : item + 5; }
  const Item& ItemAt(int item) const { return kItemTable[static_cast<size_t>(item - 1)]; }
  // A reference into the plug, not a copy: assigning to it in ChangeItem is what stores the new
  // value.
  uint8_t& Field(const Item& item) { return context_.plug.Byte(item.offset); }

  int ItemCount() const override { return kItems; }
  bool ItemShown(int item) const override { return ItemAt(item).kind != Kind::Heading; }
  bool CanMove() const override { return context_.plug.BandIndex != 0; }
  // This screen shows no messages of its own.
  bool ClearsMessageLine() const override { return false; }

  void DrawFrame() override {
    DrawTitleRow(Console(), "RADIO PROGRAMMING", kHelpHint, kRadioName, 35);
  }

  std::string ValueText(const Item& item) {
    const uint8_t value = Field(item);
    switch (item.kind) {
      case Kind::HomeMode:
      case Kind::Volume:
        return NumberText(value);
      case Kind::Flag:
        return std::string(YesNoText((value >> item.bit) & 1));
      case Kind::Squelch:
        // Shows the low three bits, whereas ChangeItem tests the whole byte: a stored 9 reads 1
        // and keeps its value when stepped.
        return " " + std::to_string(value & 0x07) + "  ";
      case Kind::Ignition:
        return std::string(kIgnitionTexts[static_cast<size_t>(IgnitionIndex(value))]);
      case Kind::HangTime:
        return HangTimeText(value, ValueFor::Screen);
      case Kind::Heading:
        break;
    }
    return {};
  }

  void DrawItem(int item) override {
    const Item& entry = ItemAt(item);
    if (entry.kind == Kind::Heading) {
      Console().WriteAt(kHeadingColumn, RowOf(item), entry.label);
      return;
    }
    Console().WriteAt(kLabelColumn, RowOf(item), entry.label);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(entry));
  }

  void ChangeItem(int item, bool increment) override {
    const Item& entry = ItemAt(item);
    uint8_t& byte = Field(entry);
    switch (entry.kind) {
      case Kind::HomeMode:
        // The upper end is read from the plug at each step, so the range follows the current
        // number of user modes.
        byte =
            static_cast<uint8_t>(Wrap(byte, increment, 1, context_.plug.Byte(map::UserModeCount)));
        break;
      case Kind::Volume:
        byte = static_cast<uint8_t>(Wrap(byte, increment, 0, 15));
        break;
      case Kind::Flag:
        // Both directions do the same: the exclusive or flips the item's own bit and keeps the
        // others. For bit 4, 0x13 becomes 0x03 and then 0x13 again.
        byte ^= static_cast<uint8_t>(1 << entry.bit);
        break;
      case Kind::Squelch:
        // A stored value above 4 is not one the screen can step.
        if (byte <= 4) byte = static_cast<uint8_t>(Wrap(byte, increment, 0, 4));
        break;
      case Kind::Ignition: {
        const int next = Wrap(IgnitionIndex(byte), increment, 0, 2);
        // Clears bits 2-1 before putting in the new setting, so the flags in the rest of the byte
        // survive: 0x18 stepped up becomes 0x1C.
        byte = static_cast<uint8_t>((byte & ~kIgnitionMask) |
                                    kIgnitionOrder[static_cast<size_t>(next)]);
        break;
      }
      case Kind::HangTime:
        byte = static_cast<uint8_t>(Wrap(byte, increment, 0, 255));
        break;
      case Kind::Heading:
        break;
    }
  }

  void ShowHelp(int item) override {
    host::Console& console = Console();
    console.SetBackground(kBlack);
    console.Clear();
    console.SetForeground(kWhite);
    console.WriteAt(21, 1, "Press  N  to return to RADIO PROGRAMMING");
    DrawHelpKeyLegend(console);
    console.WriteAt(30, 24, "N - Go to next screen");
    console.SetForeground(kLightGrey);
    // The item number doubles as the help section number. Headings are counted, so HOME MODE asks
    // for section 2.
    ShowHelpSection(context_.host, "KVRADIO.HLP", item);
    ReadCommandKey(console, 6);
  }

  OptionContext& context_;
};

}  // namespace

void RadioSettingsEditor(OptionContext& context) {
  RadioSettingsScreen screen(context);
  // Starts on item 2, because item 1 is the RADIO heading and has no value to step.
  screen.Run(2);
}

// Keeps the order of the table and drops the headings: items 2 to 8 become the RADIO rows and
// items 10 to 15 the SCAN rows.
RadioSettingsReport RadioSettingsReportRows(const CodePlug& plug) {
  RadioSettingsReport report;
  for (int n = 1; n <= kItems; ++n) {
    const Item& item = kItemTable[static_cast<size_t>(n - 1)];
    if (item.kind == Kind::Heading) continue;
    ReportRows& rows = n < kScanHeading ? report.radio : report.scan;
    rows.push_back({std::string(item.report_label), ReportValue(item, plug.Byte(item.offset))});
  }
  return report;
}
