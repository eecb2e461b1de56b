// VKD1200 PAGE, SELCALL AND ALARMS PROGRAMMING SCREEN of both kinds (nine
// items for smart status, fourteen for VKD1200), the VKD1200 MEMORY LIST of
// unit numbers, and the tidying of the board image when they are left.
// Several items interlock with the DTMF unit call / telephone option, which
// keeps its own horn and lights and its own decoder muting.

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "common/files/screen_primitives.hpp"
#include "radio/options/option_fields.hpp"
#include "radio/options/signalling_1200.hpp"

namespace {

namespace map = CodePlugMap;
using Kind = Signalling1200Kind;

// Byte 32: encodes, page/call restriction, select call type, fleet/group.
constexpr uint8_t kRestriction = 0x04;
constexpr uint8_t kAutoSelCall = 0x08;
constexpr uint8_t kFleetGroupMask = 0xE0;
constexpr uint8_t kModeStrapped = 0xC0;
// Byte 33: decodes, external alarms, alarm state retained, horn and light
// default (bits 6..5), and what the tidying clears (bits 7..4).
constexpr uint8_t kAlarms = 0x08;
constexpr uint8_t kRetained = 0x10;
constexpr int kHornLightShift = 5;
constexpr uint8_t kHornLightMask = 0x60;
constexpr uint8_t kAlarmSettings = 0xF0;
// Byte 34: muting in bits 7..6.
constexpr int kMutingShift = 6;
constexpr uint8_t kMutingMask = 0xC0;
constexpr int kMutingNone = 3;
// Bytes 22 and 24 (emergency, status and message) and 48 (smart status).
constexpr uint8_t kEmergency = 0x01;
constexpr uint8_t kSimpleStatus = 0x01;
constexpr uint8_t kMessage = 0x02;
// The DTMF section's first byte: horn and lights on, and the mirror of the
// 1200-series external alarms being off; its functions byte: the decodes
// and the decoder muting (set: no muting).
constexpr uint8_t kDtmfHornLights = 0x20;
constexpr uint8_t kDtmfAlarmsOffMirror = 0x10;
constexpr uint8_t kDtmfDecodes = 0x06;
constexpr uint8_t kDtmfNoMuting = 0x08;

constexpr int kMostUnitNames = 9;
constexpr int kMemoryEntries = 9;
constexpr int kLongestDuration = 255;
constexpr int kFleetDefault = 1;
constexpr int kGroupDefault = 2;

constexpr int kLabelColumn = 15;
constexpr int kValueColumn = 52;
constexpr int kPageHelpOffset = 16;
constexpr int kMemoryValueColumn = 37;
constexpr int kMemoryEntryColumn = 38;
constexpr int kMemoryHelpSection = 31;

constexpr std::string_view kEnabled = " ENABLED  ";
constexpr std::string_view kDisabled = " DISABLED ";

// What an item of a page screen edits.
enum class Field {
  Decode,        // smart status: decode on or off (bit of bytes 33 and 32)
  EncodeDecode,  // VKD1200: off, decode only, encode and decode
  Restriction,
  CallType,
  UnitNames,
  Muting,
  FleetGroup,
  StrappedMode,  // fleet or group mode (position, repair default)
  Alarms,
  Retained,
  HornLight,
  Duration,  // horn or lights (position)
};

struct PageItem {
  std::string_view label;
  Field field;
  int arg = 0;     // the bit of a decode, the position of a mode or duration
  int repair = 0;  // a strapped mode's value instead of 0
};

constexpr PageItem kAlarmItems[] = {
    {" EXTERNAL ALARMS.....................", Field::Alarms},
    {" ALARM STATE RETAINED AT POWER OFF...", Field::Retained},
    {" HORN AND LIGHT DEFAULT..............", Field::HornLight},
    {" HORN DURATION.......................", Field::Duration, map::BoardHornTimePos},
    {" LIGHTS DURATION.....................", Field::Duration, map::BoardLightsTimePos},
};
constexpr PageItem kMutingItem = {" SELECT CALL MUTING TYPE.............", Field::Muting};

constexpr std::array<PageItem, 9> kSmartItems = {{
    {" UNIT PAGE DECODER...................", Field::Decode, 1},
    {" SELECTIVE CALL DECODER..............", Field::Decode, 0},
    {" SELECT CALL TYPE....................", Field::CallType},
    kMutingItem,
    kAlarmItems[0],
    kAlarmItems[1],
    kAlarmItems[2],
    kAlarmItems[3],
    kAlarmItems[4],
}};

constexpr std::array<PageItem, 14> kVkd1200Items = {{
    {" UNIT PAGE...........................", Field::EncodeDecode, 1},
    {" SELECTIVE CALL......................", Field::EncodeDecode, 0},
    {" PAGE/CALL RESTRICTION...............", Field::Restriction},
    {" SELECT SEL CALL TYPE................", Field::CallType},
    {" NUMBER OF UNIT NAMES................", Field::UnitNames},
    kMutingItem,
    {" FLEET/GROUP CALL....................", Field::FleetGroup},
    {" FLEET MODE..........................", Field::StrappedMode, map::BoardFleetModePos,
     kFleetDefault},
    {" GROUP MODE..........................", Field::StrappedMode, map::BoardGroupModePos,
     kGroupDefault},
    kAlarmItems[0],
    kAlarmItems[1],
    kAlarmItems[2],
    kAlarmItems[3],
    kAlarmItems[4],
}};
// Items redrawn with the external alarms (the four after it) and with the
// fleet/group call (fleet mode and group mode).
constexpr int kAlarmDependents = 4;
constexpr int kFleetGroupDependents = 2;

constexpr std::array<std::string_view, 4> kMutingTexts = {" AND ", " OR  ", " DATA", " NONE"};
constexpr std::array<std::string_view, 4> kHornLightTexts = {" H&L OFF  ", " HORN ON  ",
                                                             " LIGHTS ON", " H&L ON   "};
constexpr std::array<std::string_view, 3> kEncodeDecodeTexts = {
    " DISABLED       ", " DECODE ONLY    ", " ENCODE & DECODE"};
// The fleet/group call patterns of byte 32 bits 7..5, in Increment order.
constexpr std::array<uint8_t, 4> kFleetGroupPatterns = {0x00, 0xA0, 0xC0, 0xE0};
constexpr std::array<std::string_view, 4> kFleetGroupTexts = {
    " DISABLED              ", " OPERATOR SELECTABLE   ", " MODE STRAPPED ONLY    ",
    " OP SEL & MODE STRAPPED"};

// The unit ID form: " " and the number, blanks after it to 6 columns.
std::string UnitNumberText(int value) {
  return PadValue(" " + std::to_string(value), 6);
}

class PageScreen : public OptionScreen {
 public:
  PageScreen(OptionContext& context, Kind kind, bool dtmf_horn_lights)
      : OptionScreen(context), kind_(kind), dtmf_horn_lights_(dtmf_horn_lights) {}

 private:
  std::span<const PageItem> Items() const {
    if (kind_ == Kind::Vkd1200) return kVkd1200Items;
    return kSmartItems;
  }
  const PageItem& ItemAt(int item) const { return Items()[static_cast<size_t>(item - 1)]; }
  int ItemNumber(Field field) const {
    const auto items = Items();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [field](const PageItem& i) { return i.field == field; });
    return static_cast<int>(it - items.begin()) + 1;
  }
  static int RowOf(int item) { return item + 7; }

  int ItemCount() const override { return static_cast<int>(Items().size()); }
  bool MovesNeedBand() const override { return false; }
  void DrawTitle() override {
    DrawSignalling1200Title(Console(), "VKD1200 PAGE, SELCALL", "AND ALARMS PROGRAMMING SCREEN");
  }
  OptionHelp HelpFor(int item) const override {
    return {Signalling1200HelpPrefix(kind_), item + kPageHelpOffset, kSignalling1200HelpReturn};
  }

  uint8_t& Board(int position) { return BoardByte(Plug(), position); }
  bool AlarmsOn() { return Board(map::BoardDecodePos) & kAlarms; }
  bool ModeStrapped() { return (Board(map::BoardCallPos) & kModeStrapped) == kModeStrapped; }
  // DTMF AND muting: the DTMF option installed, a DTMF decode selected and
  // its decoder muting AND.
  bool DtmfAndMuting() {
    const uint8_t functions = Plug().Byte(map::DtmfSection + map::DtmfFunctionsPos);
    return context_.options.DtmfTelephone && (functions & kDtmfDecodes) != 0 &&
           (functions & kDtmfNoMuting) == 0;
  }

  // The value shown; stray values are repaired first (fleet/group call
  // patterns the screens never write, the modes of a setting that is not
  // mode strapped, a number of unit names above 9).
  std::string ValueText(const PageItem& item) {
    uint8_t& call = Board(map::BoardCallPos);
    const uint8_t decode = Board(map::BoardDecodePos);
    const bool alarms_shown = AlarmsOn() && !dtmf_horn_lights_;
    switch (item.field) {
      case Field::Decode:
        return (decode >> item.arg) & 1 ? " DECODE ONLY    " : " DISABLED       ";
      case Field::EncodeDecode:
        return std::string(kEncodeDecodeTexts[static_cast<size_t>(EncodeDecode(item.arg))]);
      case Field::Restriction:
        return call & kRestriction ? " MEMORY LIST ONLY" : " UNLIMITED       ";
      case Field::CallType:
        return call & kAutoSelCall ? " AUTO SEL CALL    " : " ENHANCED SEL CALL";
      case Field::UnitNames: {
        uint8_t& names = Board(map::BoardUnitNamesPos);
        if (names > kMostUnitNames) names = 0;
        return " " + std::to_string(names);
      }
      case Field::Muting:
        return std::string(
            kMutingTexts[(Board(map::BoardMutingPos) & kMutingMask) >> kMutingShift]);
      case Field::FleetGroup: {
        const auto* found = std::find(kFleetGroupPatterns.begin(), kFleetGroupPatterns.end(),
                                      call & kFleetGroupMask);
        if (found == kFleetGroupPatterns.end()) {
          call &= static_cast<uint8_t>(~kFleetGroupMask);
          found = kFleetGroupPatterns.begin();
        }
        return std::string(
            kFleetGroupTexts[static_cast<size_t>(found - kFleetGroupPatterns.begin())]);
      }
      case Field::StrappedMode: {
        uint8_t& mode = Board(item.arg);
        if (!ModeStrapped()) {
          mode = 0;
          return " N/A            ";
        }
        if (mode == 0) mode = static_cast<uint8_t>(item.repair);
        return " USER MODE " + RightAligned(mode, 2) + "   ";
      }
      case Field::Alarms:
        return std::string(AlarmsOn() ? kEnabled : kDisabled);
      case Field::Retained:
        if (!alarms_shown) return " N/A ";
        return std::string(YesNoText(decode & kRetained));
      case Field::HornLight:
        if (!alarms_shown) return " N/A      ";
        return std::string(kHornLightTexts[(decode & kHornLightMask) >> kHornLightShift]);
      case Field::Duration: {
        if (!AlarmsOn()) return " N/A       ";
        const int seconds = Board(item.arg);
        if (seconds == 0) return "  Infinite ";
        return RightAligned(seconds, 3) + (seconds == 1 ? " Second " : " Seconds");
      }
    }
    return {};
  }

  void DrawItem(int item) override {
    const PageItem& entry = ItemAt(item);
    Console().WriteAt(kLabelColumn, RowOf(item), entry.label);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(entry));
    int dependents = 0;
    if (entry.field == Field::Alarms) dependents = kAlarmDependents;
    if (entry.field == Field::FleetGroup) dependents = kFleetGroupDependents;
    for (int d = 1; d <= dependents; ++d) DrawNormal(item + d);
  }

  // 0 off, 1 decode only, 2 encode and decode; encode without decode
  // reads off.
  int EncodeDecode(int bit) {
    const bool decode = (Board(map::BoardDecodePos) >> bit) & 1;
    const bool encode = (Board(map::BoardCallPos) >> bit) & 1;
    return decode ? (encode ? 2 : 1) : 0;
  }
  void SetBit(int position, int bit, bool on) {
    uint8_t& byte = Board(position);
    byte = static_cast<uint8_t>((byte & ~(1 << bit)) | (on ? 1 << bit : 0));
  }

  void ChangeItem(int item, bool increment) override {
    const PageItem& entry = ItemAt(item);
    uint8_t& call = Board(map::BoardCallPos);
    uint8_t& decode = Board(map::BoardDecodePos);
    switch (entry.field) {
      case Field::Decode:
        decode ^= static_cast<uint8_t>(1 << entry.arg);
        SetBit(map::BoardCallPos, entry.arg, false);
        break;
      case Field::EncodeDecode: {
        const int next = (EncodeDecode(entry.arg) + (increment ? 1 : 2)) % 3;
        SetBit(map::BoardDecodePos, entry.arg, next >= 1);
        SetBit(map::BoardCallPos, entry.arg, next == 2);
        break;
      }
      case Field::Restriction:
        call ^= kRestriction;
        break;
      case Field::CallType:
        // Smart status needs auto sel call.
        if (SmartStatusOn(Plug(), kind_)) {
          call |= kAutoSelCall;
        } else {
          call ^= kAutoSelCall;
        }
        break;
      case Field::UnitNames: {
        uint8_t& names = Board(map::BoardUnitNamesPos);
        names = static_cast<uint8_t>(StepWrapped(names, 0, kMostUnitNames, increment));
        break;
      }
      case Field::Muting:
        StepMutingItem(increment);
        break;
      case Field::FleetGroup:
        StepFleetGroup(increment);
        break;
      case Field::StrappedMode:
        if (ModeStrapped()) {
          uint8_t& mode = Board(entry.arg);
          const int users = std::max<int>(Plug().Byte(map::UserModeCount), 1);
          mode = static_cast<uint8_t>(StepWrapped(mode, 1, users, increment));
        }
        break;
      case Field::Alarms:
        decode ^= kAlarms;
        if (!AlarmsOn() && context_.options.DtmfTelephone) {
          Plug().Byte(map::DtmfSection) |= kDtmfAlarmsOffMirror;
        } else if (AlarmsOn()) {
          Plug().Byte(map::DtmfSection) &= static_cast<uint8_t>(~kDtmfAlarmsOffMirror);
        }
        break;
      case Field::Retained:
        if (dtmf_horn_lights_) {
          ShowError(Console(),
                    "HORN & LIGHTS state can't be retained if DTMF/Phone HORN & LIGHTS is ON");
        } else {
          decode ^= kRetained;
        }
        break;
      case Field::HornLight:
        if (dtmf_horn_lights_) {
          ShowError(Console(),
                    "HORN & LIGHTS must default to OFF if DTMF/Phone HORN & LIGHTS is ON");
        } else {
          const int next =
              StepWrapped((decode & kHornLightMask) >> kHornLightShift, 0, 3, increment);
          decode = static_cast<uint8_t>((decode & ~kHornLightMask) | (next << kHornLightShift));
        }
        break;
      case Field::Duration: {
        uint8_t& seconds = Board(entry.arg);
        seconds = static_cast<uint8_t>(StepWrapped(seconds, 0, kLongestDuration, increment));
        break;
      }
    }
  }

  void StepMutingItem(bool increment) {
    uint8_t& byte = Board(map::BoardMutingPos);
    const int before = (byte & kMutingMask) >> kMutingShift;
    const bool restricted = DtmfAndMuting();
    if (restricted) {
      byte = static_cast<uint8_t>((byte & ~kMutingMask) | (kMutingNone << kMutingShift));
      ShowMessage(Console(), "Data and And Muting are not compatible with DTMF/Phone Decode.");
    }
    const int next = StepMuting(before, increment, restricted);
    byte = static_cast<uint8_t>((byte & ~kMutingMask) | (next << kMutingShift));
  }

  // DISABLED, OPERATOR SELECTABLE, MODE STRAPPED ONLY, OP SEL & MODE
  // STRAPPED and round; a pattern the screens never write steps as
  // DISABLED would. Leaving DISABLED gives both modes 1, reaching it gives
  // them 0; the redraw then repairs them for the new pattern.
  void StepFleetGroup(bool increment) {
    uint8_t& call = Board(map::BoardCallPos);
    const auto* found =
        std::find(kFleetGroupPatterns.begin(), kFleetGroupPatterns.end(), call & kFleetGroupMask);
    const int count = static_cast<int>(kFleetGroupPatterns.size());
    const int index = found == kFleetGroupPatterns.end()
                          ? -1
                          : static_cast<int>(found - kFleetGroupPatterns.begin());
    int next = 0;
    if (increment) {
      next = index >= 0 && index < count - 1 ? index + 1 : 0;
    } else {
      next = index > 0 ? index - 1 : count - 1;
    }
    const bool left_disabled = index <= 0 && next != 0;
    if (left_disabled) SetModes(1);
    if (next == 0) SetModes(0);
    call = static_cast<uint8_t>((call & ~kFleetGroupMask) |
                                kFleetGroupPatterns[static_cast<size_t>(next)]);
  }
  void SetModes(int mode) {
    Board(map::BoardFleetModePos) = static_cast<uint8_t>(mode);
    Board(map::BoardGroupModePos) = static_cast<uint8_t>(mode);
  }

  // VKD1200 leaves only with fleet mode 0 or a group mode of its own.
  bool OtherKey(KeyClass key) override {
    if (key != KeyN) return false;
    if (kind_ != Kind::Vkd1200) return true;
    const int fleet = Board(map::BoardFleetModePos);
    if (fleet == 0 || fleet != Board(map::BoardGroupModePos)) return true;
    ShowError(Console(), "Fleet Mode Can Not Be the Same as the Group Mode.");
    MoveTo(ItemNumber(Field::StrappedMode));
    return false;
  }

  Kind kind_;
  bool dtmf_horn_lights_;
};

// VKD1200 MEMORY LIST: the unit numbers of entries 1 to the number of unit
// names, in the board image's nine two-byte entries.
class MemoryListScreen : public OptionScreen {
 public:
  using OptionScreen::OptionScreen;

 private:
  static int RowOf(int entry) { return entry + 6; }
  std::span<uint8_t> Entry(int entry) {
    return {&BoardByte(Plug(), map::BoardMemoryListPos + 2 * (entry - 1)), 2};
  }
  bool InUse(int entry) const {
    return entry <= std::min<int>(BoardByte(context_.plug, map::BoardUnitNamesPos), kMemoryEntries);
  }

  int ItemCount() const override { return kMemoryEntries; }
  bool MovesNeedBand() const override { return false; }
  void DrawTitle() override {
    DrawSignalling1200Title(Console(), "VKD1200 MEMORY LIST", "PROGRAMMING SCREEN");
  }
  OptionHelp HelpFor(int /*item*/) const override {
    return {"M2", kMemoryHelpSection, kSignalling1200HelpReturn};
  }

  void DrawItem(int entry) override {
    Console().WriteAt(kLabelColumn, RowOf(entry),
                      " UNIT ID # " + std::to_string(entry) + "...........");
    Console().WriteAt(kMemoryValueColumn, RowOf(entry),
                      InUse(entry) ? UnitNumberText(PackedBcdValue(Entry(entry))) : " N/A  ");
  }

  void ChangeItem(int entry, bool /*increment*/) override {
    if (!InUse(entry)) {
      Beep(Console());
      ShowMessage(Console(), "Unit Name number Selected on Previous Screen.");
      return;
    }
    constexpr NumberEntry kUnitNumber = {"Enter Unit Number (0-9999), Then Press Enter.", 4, 0,
                                         9999};
    StorePackedBcd(Entry(entry),
                   EnterOptionNumber(Console(), kUnitNumber, kMemoryEntryColumn, RowOf(entry)));
  }
};

// The board image as the page screens leave it: settings that no longer
// apply go back to their neutral values.
void TidyBoardImage(CodePlug& plug, Kind kind, bool dtmf_horn_lights) {
  auto board = [&plug](int position) -> uint8_t& { return BoardByte(plug, position); };
  const bool alarms = board(map::BoardDecodePos) & kAlarms;
  if (dtmf_horn_lights || !alarms) {
    board(map::BoardDecodePos) &= static_cast<uint8_t>(~kAlarmSettings);
  }
  if ((board(map::BoardEmergencyPos) & kEmergency) == 0) {
    board(map::BoardEmergencyPos) = 0;
    board(map::BoardEmergencyModePos) = 0;
  }
  if (!alarms) {
    board(map::BoardHornTimePos) = 0;
    board(map::BoardLightsTimePos) = 0;
  }
  const uint8_t status = board(map::BoardStatusPos);
  if ((status & kSimpleStatus) == 0) board(map::BoardStatusCountPos) = 1;
  if ((status & kMessage) == 0) board(map::BoardMessageCountPos) = 1;
  const bool smart = SmartStatusOn(plug, kind);
  if ((status & (kSimpleStatus | kMessage)) == 0 && !smart) board(map::BoardStatusModePos) = 0;
  if (kind == Kind::SmartStatus && !smart) board(map::BoardSmartCountPos) = 1;
}

}  // namespace

int StepMuting(int muting, bool increment, bool dtmf_and_muting) {
  if (!dtmf_and_muting) return StepWrapped(muting, 0, kMutingNone, increment);
  // By the value before the step: Decrement, Increment.
  constexpr int kOr = 1;
  constexpr std::array<std::array<int, 2>, 4> kRestricted = {{
      {kMutingNone, kOr},          // AND
      {kMutingNone, kMutingNone},  // OR
      {kOr, kMutingNone},          // DATA
      {kOr, kOr},                  // NONE
  }};
  return kRestricted[static_cast<size_t>(muting & 3)][increment ? 1 : 0];
}

void Signalling1200PageScreens(OptionContext& context, Signalling1200Kind kind) {
  CodePlug& plug = context.plug;
  // Taken once: the DTMF option's own screens are the only ones to change it.
  const bool dtmf_horn_lights =
      context.options.DtmfTelephone && (plug.Byte(map::DtmfSection) & kDtmfHornLights) != 0;
  PageScreen(context, kind, dtmf_horn_lights).Run();
  if (kind == Kind::Vkd1200 && BoardByte(plug, map::BoardUnitNamesPos) != 0) {
    MemoryListScreen(context).Run();
  }
  TidyBoardImage(plug, kind, dtmf_horn_lights);
}
