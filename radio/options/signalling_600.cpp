#include "radio/options/signalling_600.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/option_fields.hpp"
#include "radio/options/slaved_settings.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kFirstByte = map::SignallingSection;
constexpr int kFunctionsByte = map::SignallingSection + map::Vkd600FunctionsPos;
constexpr int kEmergencyModeByte = map::SignallingSection + map::Vkd600EmergencyModePos;
constexpr int kFleetByte = map::SignallingSection + map::Vkd600FleetPos;
constexpr int kGroupByte = map::SignallingSection + map::Vkd600GroupPos;
constexpr int kUnitBytes = map::SignallingSection + map::Vkd600UnitPos;
constexpr int kPttIdByte = map::SignallingSection + map::Vkd600PttIdPos;
constexpr int kSelCallByte = map::SignallingSection + map::Vkd600SelCallPos;
constexpr int kStatusCountByte = map::SignallingSection + map::Vkd600StatusCountPos;
constexpr int kMessageCountByte = map::SignallingSection + map::Vkd600MessageCountPos;
constexpr int kUnitNamesByte = map::SignallingSection + map::Vkd600UnitNamesPos;
constexpr int kStatusModeByte = map::SignallingSection + map::Vkd600StatusModePos;
constexpr int kAlarmByte = map::SignallingSection + map::Vkd600AlarmPos;
constexpr int kDtmfFirstByte = map::DtmfSection;
constexpr int kDtmfFunctionsByte = map::DtmfSection + map::DtmfFunctionsPos;

// The first byte: bit 6 is cleared whenever the option is entered, bit 5 is
// the per-mode switch, bit 4 fixes the emergency mode, bits 3-0 are the
// system delay in 100 ms.
constexpr uint8_t kEnteredBit = 0x40;
constexpr uint8_t kModeSlaved = 0x20;
constexpr int kEmergencyFixedBit = 4;
constexpr uint8_t kDelayMask = 0x0F;
// The functions byte; bit 2 fixes the status/message mode.
constexpr uint8_t kEncode = 0x80;
constexpr uint8_t kDecode = 0x40;
constexpr uint8_t kStatus = 0x20;
constexpr uint8_t kMessage = 0x10;
constexpr uint8_t kPttId = 0x08;
constexpr int kStatusModeFixedBit = 2;
// The PTT ID byte: bit 6 is cleared on entry, bits 5-4 the PTT ID timing.
constexpr uint8_t kTimingMask = 0x30;
constexpr int kTimingShift = 4;
constexpr uint8_t kStatusWithPttId = 0x08;
// The sel call byte: the decode muting type in bits 7-6.
constexpr uint8_t kMutingMask = 0xC0;
constexpr int kMutingShift = 6;
constexpr uint8_t kDisplayId = 0x10;
constexpr uint8_t kUnitEncode = 0x08;
constexpr uint8_t kSidetone = 0x04;
constexpr uint8_t kSilentAlarm = 0x02;
// The fleet is bits 6-0; bit 7 is not part of it and is kept.
constexpr uint8_t kFleetMask = 0x7F;
constexpr uint8_t kMessageCountMask = 0x7F;
constexpr uint8_t kUnitNamesMask = 0x3F;
// Sel call decode is mirrored, inverted, in bit 4 of the DTMF section's
// first byte; the DTMF functions byte tells DTMF AND muting.
constexpr uint8_t kDtmfDecodeMirror = 0x10;
constexpr uint8_t kDtmfDecodes = 0x06;
constexpr uint8_t kDtmfAndMutingOff = 0x08;

// Muting types as stored.
constexpr int kMutingAnd = 0;
constexpr int kMutingOr = 1;
constexpr int kMutingNone = 2;
constexpr int kMutingData = 3;

constexpr int kSlavedK = 1;
constexpr int kSlavedWidth = 1;

constexpr std::string_view kTitle = "VKD-600 PROGRAMMING";
constexpr int kRadioColumn = 30;
constexpr int kValueColumn = 56;
constexpr int kEntryColumn = 57;
constexpr int kHelpReturnKind = 4;
constexpr std::string_view kNotApplicable = " N/A ";

bool Has(uint8_t byte, uint8_t bits) {
  return (byte & bits) != 0;
}

void Clear(uint8_t& byte, uint8_t bits) {
  byte = static_cast<uint8_t>(byte & ~bits);
}

void SetField(uint8_t& byte, uint8_t mask, int shift, int value) {
  byte = static_cast<uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

// Screens DA and DC have item n on row n + 4.
constexpr int ItemRow(int item) {
  return item + 4;
}

// One line of a screen: its label where it stands; headings take no value
// and the cursor passes over them.
struct Line {
  std::string_view label;
  int column;
  int row;
  bool heading = false;
};

// What the four screens share: the title row, the help files by prefix
// (section = item number) and the drawing of a line's label and value.
class Vkd600Screen : public OptionScreen {
 public:
  Vkd600Screen(OptionContext& context, std::string_view help_prefix, std::span<const Line> lines)
      : OptionScreen(context), help_prefix_(help_prefix), lines_(lines) {}

 protected:
  virtual std::string ValueText(int item) = 0;

  const Line& LineOf(int item) const { return lines_[static_cast<size_t>(item - 1)]; }
  uint8_t& At(int offset) { return Plug().Byte(offset); }
  bool FunctionOn(uint8_t bits) { return Has(At(kFunctionsByte), bits); }

  int ItemCount() const override { return static_cast<int>(lines_.size()); }
  bool ItemShown(int item) const override { return !LineOf(item).heading; }
  void DrawTitle() override {
    DrawOptionTitle(Console(), kTitle, kHelpHint, kRadioName, kRadioColumn);
  }
  OptionHelp HelpFor(int item) const override { return {help_prefix_, item, kHelpReturnKind}; }
  void DrawItem(int item) override {
    const Line& line = LineOf(item);
    Console().WriteAt(line.column, line.row, line.label);
    if (!line.heading) Console().WriteAt(kValueColumn, line.row, ValueText(item));
  }

  // A white note on rows first and second, or those rows blanked.
  void DrawNote(int first, std::string_view upper, std::string_view lower, bool shown) {
    ClearRows(Console(), first, first + 1);
    if (shown) {
      Console().SetForeground(kWhite);
      Console().WriteAt(1, first, upper);
      Console().WriteAt(1, first + 1, lower);
    }
    NormalVideo(Console());
  }

 private:
  std::string_view help_prefix_;
  std::span<const Line> lines_;
};

// Screen DA: the identity, the system delay, the functions, the per-mode
// switch and the number of unit names.
class SelCallIdentityScreen : public Vkd600Screen {
 public:
  SelCallIdentityScreen(OptionContext& context, SlavedBitCounter& counter, SlavedSetting& slaved)
      : Vkd600Screen(context, "DA", kLines), counter_(counter), slaved_(slaved) {}

 private:
  enum Item {
    kFleet = 1,
    kGroup,
    kUnit,
    kDelay,
    kDecodeItem,
    kEncodeItem,
    kMessageItem,
    kStatusItem,
    kPttIdItem,
    kStatusWithPttIdItem,
    kSlavingItem,
    kUnitNames,
  };
  static constexpr int kLabelColumn = 16;
  static constexpr std::array<Line, 12> kLines = {{
      {" FLEET.................................", kLabelColumn, ItemRow(kFleet)},
      {" GROUP.................................", kLabelColumn, ItemRow(kGroup)},
      {" UNIT ID...............................", kLabelColumn, ItemRow(kUnit)},
      {" SYSTEM DELAY..........................", kLabelColumn, ItemRow(kDelay)},
      {" SEL CALL DECODE.......................", kLabelColumn, ItemRow(kDecodeItem)},
      {" SEL CALL ENCODE.......................", kLabelColumn, ItemRow(kEncodeItem)},
      {" MESSAGE...............................", kLabelColumn, ItemRow(kMessageItem)},
      {" STATUS................................", kLabelColumn, ItemRow(kStatusItem)},
      {" PTT ID / EMERGENCY ALERT..............", kLabelColumn, ItemRow(kPttIdItem)},
      {" STATUS WITH PTT ID....................", kLabelColumn, ItemRow(kStatusWithPttIdItem)},
      {" MODE SLAVED PTT ID / SEL CALL ENCODE..", kLabelColumn, ItemRow(kSlavingItem)},
      {" NUMBER OF UNIT NAMES..................", kLabelColumn, ItemRow(kUnitNames)},
  }};
  // Fleet, group and unit ID: the entry and where the number is kept. The
  // texts take as many columns as the number has digits (one counted from
  // nibbles above 9 may have more); the entry field blanks the columns
  // behind them before a new number is shown.
  struct Identity {
    NumberEntry entry;
    int offset;
    int bytes;
  };
  static constexpr std::array<Identity, 3> kIdentities = {{
      {{"", 1, 1, 9}, kFleetByte, 1},
      {{"", 2, 1, 99}, kGroupByte, 1},
      {{"", 4, 1, 9999}, kUnitBytes, 2},
  }};
  static constexpr NumberEntry kUnitNamesEntry = {"", 2, 0, 63, "Invalid Entry (0-63)."};

  const Identity& IdentityOf(int item) const { return kIdentities[static_cast<size_t>(item - 1)]; }

  int IdentityValue(int item) {
    const Identity& id = IdentityOf(item);
    if (item == kFleet) {
      const uint8_t fleet = At(kFleetByte) & kFleetMask;
      return PackedBcdValue({&fleet, 1});
    }
    return PackedBcdValue({&At(id.offset), static_cast<size_t>(id.bytes)});
  }

  std::string ValueText(int item) override {
    const uint8_t functions = At(kFunctionsByte);
    switch (item) {
      case kFleet:
      case kGroup:
        return " " + std::to_string(IdentityValue(item)) + " ";
      case kUnit: {
        // 4, 3, 2 or 1 digits and 1, 2, 3 or 4 blanks.
        const std::string digits = std::to_string(IdentityValue(item));
        return " " + digits + std::string(digits.size() < 4 ? 5 - digits.size() : 1, ' ');
      }
      case kDelay: {
        const int ms = (At(kFirstByte) & kDelayMask) * 100;
        if (ms == 0) return " 0 mS    ";
        if (ms >= 1000) return " " + std::to_string(ms) + " mS ";
        return " " + std::to_string(ms) + " mS  ";
      }
      case kDecodeItem:
        return std::string(YesNoText(Has(functions, kDecode)));
      case kEncodeItem:
        return std::string(YesNoText(Has(functions, kEncode)));
      case kMessageItem:
        return std::string(YesNoText(Has(functions, kMessage)));
      case kStatusItem:
        return std::string(YesNoText(Has(functions, kStatus)));
      case kPttIdItem:
        return std::string(YesNoText(Has(functions, kPttId)));
      case kStatusWithPttIdItem:
        return std::string(YesNoText(Has(At(kPttIdByte), kStatusWithPttId)));
      case kSlavingItem:
        return std::string(YesNoText(Has(At(kFirstByte), kModeSlaved)));
      default:
        return " " + std::to_string(At(kUnitNamesByte) & kUnitNamesMask) + " ";
    }
  }

  // Every item drawn also draws the note that encode needs PTT ID.
  void DrawItem(int item) override {
    Vkd600Screen::DrawItem(item);
    DrawNote(20, "                If SEL CALL ENCODE is enabled (YES), then",
             "                PTT ID / EMERGENCY ALERT must also be enabled.",
             FunctionOn(kEncode) && !FunctionOn(kPttId));
  }

  void ChangeItem(int item, bool increment) override {
    uint8_t& functions = At(kFunctionsByte);
    const bool slaved = Has(At(kFirstByte), kModeSlaved);
    const bool status_with_ptt_id = Has(At(kPttIdByte), kStatusWithPttId);
    switch (item) {
      case kFleet:
      case kGroup:
      case kUnit:
        EnterIdentity(item);
        break;
      case kUnitNames:
        At(kUnitNamesByte) = static_cast<uint8_t>(
            EnterOptionNumber(Console(), kUnitNamesEntry, kEntryColumn, ItemRow(item)));
        break;
      case kDelay: {
        const int delay = ((At(kFirstByte) & kDelayMask) + (increment ? 1 : 15)) % 16;
        SetField(At(kFirstByte), kDelayMask, 0, delay);
        break;
      }
      case kDecodeItem:
        functions ^= kDecode;
        if (context_.options.DtmfTelephone) {
          uint8_t& dtmf = At(kDtmfFirstByte);
          dtmf = Has(functions, kDecode) ? static_cast<uint8_t>(dtmf & ~kDtmfDecodeMirror)
                                         : static_cast<uint8_t>(dtmf | kDtmfDecodeMirror);
        }
        break;
      case kEncodeItem:
        if (Has(functions, kEncode) && slaved && !Has(functions, kPttId)) {
          ShowError(Console(),
                    "Mode Slaved Sel Call Encode must be off to turn off Sel Call Encode");
        } else {
          functions ^= kEncode;
        }
        break;
      case kMessageItem:
        functions ^= kMessage;
        break;
      case kStatusItem:
        if (Has(functions, kStatus) && status_with_ptt_id) {
          ShowError(Console(), "Status with PTT ID must be off to turn off Status.");
        } else {
          functions ^= kStatus;
        }
        break;
      case kPttIdItem:
        if (Has(functions, kPttId) && slaved && !Has(functions, kEncode)) {
          ShowError(Console(), "Mode Slaved PTT ID must be off to turn off PTT ID encode");
        } else if (status_with_ptt_id) {
          ShowError(Console(), "Status with PTT ID must be off to turn off PTT ID.");
        } else {
          functions ^= kPttId;
          if (!Has(functions, kPttId)) Clear(At(kPttIdByte), kTimingMask);
        }
        break;
      case kStatusWithPttIdItem:
        if (status_with_ptt_id) {
          Clear(At(kPttIdByte), kStatusWithPttId);
        } else if (Has(functions, kPttId) && Has(functions, kStatus)) {
          At(kPttIdByte) |= kStatusWithPttId;
        } else {
          ShowError(Console(), "PTT ID and Status must be on to turn on Status with PTT ID.");
        }
        break;
      case kSlavingItem:
        SwitchSlaving(slaved);
        break;
      default:
        break;
    }
  }

  void EnterIdentity(int item) {
    const Identity& id = IdentityOf(item);
    const int value = EnterOptionNumber(Console(), id.entry, kEntryColumn, ItemRow(item));
    if (item == kFleet) {
      uint8_t fleet = 0;
      StorePackedBcd({&fleet, 1}, value);
      SetField(At(kFleetByte), kFleetMask, 0, fleet);
      return;
    }
    StorePackedBcd({&At(id.offset), static_cast<size_t>(id.bytes)}, value);
  }

  // The per-mode switch needs PTT ID or sel call encode on (both ways: with
  // both off neither switching on nor off happens) and a free slaved bit to
  // switch on.
  void SwitchSlaving(bool slaved) {
    if (!FunctionOn(kPttId) && !FunctionOn(kEncode)) {
      ShowError(Console(), "PTT ID or SEL CALL encode must be on to turn mode slaving.");
      return;
    }
    if (slaved) {
      counter_.Switch(slaved_, false);
      Clear(At(kFirstByte), kModeSlaved);
    } else if (counter_.Switch(Console(), slaved_, true, "Mode slaved option overflow.")) {
      At(kFirstByte) |= kModeSlaved;
    }
  }

  SlavedBitCounter& counter_;
  SlavedSetting& slaved_;
};

// Screen DB: PTT ID timing and sidetone, the emergency mode and the silent
// alarm.
class PttIdEmergencyScreen : public Vkd600Screen {
 public:
  explicit PttIdEmergencyScreen(OptionContext& context) : Vkd600Screen(context, "DB", kLines) {}

 private:
  enum Item {
    kPttIdHeading = 1,
    kTiming,
    kSidetoneItem,
    kEmergencyHeading,
    kEmergencyMode,
    kAlarm
  };
  static constexpr int kHeadingColumn = 11;
  static constexpr int kLabelColumn = 15;
  static constexpr std::array<Line, 6> kLines = {{
      {" PTT ID", kHeadingColumn, 5, true},
      {" PTT ID ................................", kLabelColumn, 6},
      {" PTT ID SIDETONE .......................", kLabelColumn, 7},
      {" EMERGENCY MODE", kHeadingColumn, 9, true},
      {" EMERGENCY MODE ........................", kLabelColumn, 10},
      {" SILENT ALARM ..........................", kLabelColumn, 11},
  }};

  std::string ValueText(int item) override {
    switch (item) {
      case kTiming:
        return std::string(PttIdTimingText((At(kPttIdByte) & kTimingMask) >> kTimingShift));
      case kSidetoneItem:
        return std::string(YesNoText(Has(At(kSelCallByte), kSidetone)));
      case kEmergencyMode:
        return ModeNumberText(Plug(), (At(kFirstByte) >> kEmergencyFixedBit) & 1,
                              At(kEmergencyModeByte), ModeDigits::Two);
      default:
        return std::string(YesNoText(Has(At(kSelCallByte), kSilentAlarm)));
    }
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kTiming:
        StepTiming(increment);
        break;
      case kSidetoneItem:
        At(kSelCallByte) ^= kSidetone;
        break;
      case kEmergencyMode:
        StepFixedMode(At(kFirstByte), kEmergencyFixedBit, At(kEmergencyModeByte),
                      Plug().Byte(map::TotalModeCount), increment, SelectedModeNumber::Zeroed);
        break;
      case kAlarm:
        At(kSelCallByte) ^= kSilentAlarm;
        break;
      default:
        break;
    }
  }

  // With sel call encode on PTT ID goes out on begin: only ON BEGIN and ON
  // BEGIN AND END are offered, either key turning one into the other.
  void StepTiming(bool increment) {
    constexpr int kOnEnd = 1;
    constexpr int kOnBeginAndEnd = 3;
    const int timing = (At(kPttIdByte) & kTimingMask) >> kTimingShift;
    int next = StepPttIdTiming(timing, increment);
    if (FunctionOn(kEncode)) {
      next = timing == kOnEnd || timing == kPttIdOnBegin ? kOnBeginAndEnd : kPttIdOnBegin;
    }
    SetField(At(kPttIdByte), kTimingMask, kTimingShift, next);
  }
};

// Screen DD: the sel call decode settings (they read N/A while decode is
// off) and unit encode (N/A while encode is off).
class SelCallScreen : public Vkd600Screen {
 public:
  explicit SelCallScreen(OptionContext& context) : Vkd600Screen(context, "DD", kLines) {}

 private:
  enum Item {
    kDecodeHeading = 1,
    kMuting,
    kDisplayIdItem,
    kHorn,
    kLights,
    kEncodeHeading,
    kUnitEncodeItem
  };
  static constexpr int kHeadingColumn = 8;
  static constexpr int kLabelColumn = 17;
  static constexpr std::array<Line, 7> kLines = {{
      {" SEL CALL DECODE", kHeadingColumn, 5, true},
      {" MUTING TYPE..........................", kLabelColumn, 6},
      {" DISPLAY ID...........................", kLabelColumn, 7},
      {" HORN DURATION........................", kLabelColumn, 8},
      {" LIGHTS DURATION......................", kLabelColumn, 9},
      {" SEL CALL ENCODE", kHeadingColumn, 11, true},
      {" UNIT ENCODE..........................", kLabelColumn, 12},
  }};
  static constexpr std::array<std::string_view, 4> kMutingTexts = {" AND  ", " OR   ", " NONE ",
                                                                   " DATA "};
  static constexpr uint8_t kHornMask = 0xF0;
  static constexpr int kHornShift = 4;
  static constexpr uint8_t kLightsMask = 0x0F;
  static constexpr int kNoteRow = 18;

  // DTMF unit call or telephone decode selected with AND muting allowed
  // there: this sel call decode may then mute only by OR or NONE.
  bool DtmfAndMuting() {
    return context_.options.DtmfTelephone && Has(At(kDtmfFunctionsByte), kDtmfDecodes) &&
           !Has(At(kDtmfFunctionsByte), kDtmfAndMutingOff);
  }
  int Muting() { return (At(kSelCallByte) & kMutingMask) >> kMutingShift; }

  std::string ValueText(int item) override {
    const bool decode = FunctionOn(kDecode);
    const uint8_t alarm = At(kAlarmByte);
    switch (item) {
      case kMuting:
        if (DtmfAndMuting() && (Muting() == kMutingAnd || Muting() == kMutingData)) {
          SetField(At(kSelCallByte), kMutingMask, kMutingShift, kMutingOr);
        }
        if (!decode) return " N/A  ";
        return std::string(kMutingTexts[static_cast<size_t>(Muting())]);
      case kDisplayIdItem:
        if (!decode) return std::string(kNotApplicable);
        return std::string(YesNoText(Has(At(kSelCallByte), kDisplayId)));
      case kHorn: {
        if (!decode) return std::string(kNotApplicable);
        const int seconds = 5 * (alarm >> kHornShift);
        if (seconds == 0) return " INFINITE   ";
        return " " + RightAligned(seconds, 2) + " seconds ";
      }
      case kLights: {
        if (!decode) return std::string(kNotApplicable);
        const int seconds = 15 * (alarm & kLightsMask);
        if (seconds == 0) return " INFINITE    ";
        if (seconds > 99) return " " + std::to_string(seconds) + " seconds ";
        return " " + RightAligned(seconds, 2) + " seconds  ";
      }
      default:
        if (!FunctionOn(kEncode)) return std::string(kNotApplicable);
        return std::string(YesNoText(Has(At(kSelCallByte), kUnitEncode)));
    }
  }

  // The AND/DATA note goes with the cursor on the muting line.
  void MarkCurrent(int item, bool on) override {
    Vkd600Screen::MarkCurrent(item, on);
    DrawNote(kNoteRow, "               AND and DATA muting are prohibited when DTMF Unit Call",
             "               or Telephone Interconnect Decode is selected in Q200.",
             item == kMuting && on && DtmfAndMuting());
  }

  // The muting type steps even while it reads N/A; the other decode lines
  // and unit encode change only while they apply.
  void ChangeItem(int item, bool increment) override {
    const bool decode = FunctionOn(kDecode);
    switch (item) {
      case kMuting:
        SetField(At(kSelCallByte), kMutingMask, kMutingShift, NextMuting(increment));
        break;
      case kDisplayIdItem:
        if (decode) At(kSelCallByte) ^= kDisplayId;
        break;
      case kHorn:
        if (decode) StepNibble(kHornMask, kHornShift, increment);
        break;
      case kLights:
        if (decode) StepNibble(kLightsMask, 0, increment);
        break;
      case kUnitEncodeItem:
        if (FunctionOn(kEncode)) At(kSelCallByte) ^= kUnitEncode;
        break;
      default:
        break;
    }
  }

  // AND, OR, NONE, DATA, AND on Increment, the reverse on Decrement; with
  // DTMF AND muting only OR and NONE.
  int NextMuting(bool increment) {
    const int muting = Muting();
    if (DtmfAndMuting()) {
      if (increment) return muting == kMutingOr ? kMutingNone : kMutingOr;
      return muting == kMutingNone ? kMutingOr : kMutingNone;
    }
    return (muting + (increment ? 1 : 3)) % 4;
  }

  void StepNibble(uint8_t mask, int shift, bool increment) {
    const int value = (At(kAlarmByte) & mask) >> shift;
    SetField(At(kAlarmByte), mask, shift, (value + (increment ? 1 : 15)) % 16);
  }
};

// Screen DC: the numbers of messages and statuses and the mode they are
// sent on.
class StatusMessageScreen : public Vkd600Screen {
 public:
  explicit StatusMessageScreen(OptionContext& context) : Vkd600Screen(context, "DC", kLines) {}

 private:
  enum Item { kMessages = 1, kStatuses, kStatusMode };
  static constexpr int kLabelColumn = 16;
  static constexpr std::array<Line, 3> kLines = {{
      {" NUMBER OF MESSAGES....................", kLabelColumn, ItemRow(kMessages)},
      {" NUMBER OF STATUSES....................", kLabelColumn, ItemRow(kStatuses)},
      {" STATUS / MESSAGE MODE.................", kLabelColumn, ItemRow(kStatusMode)},
  }};
  static constexpr NumberEntry kCountEntry = {"", 3, 1, 127, "Invalid Entry (1-127)."};

  static std::string CountText(bool on, int count) {
    if (!on) return " N/A  ";
    return " " + RightAligned(count, 3) + "  ";
  }

  std::string ValueText(int item) override {
    switch (item) {
      case kMessages:
        return CountText(FunctionOn(kMessage), At(kMessageCountByte) & kMessageCountMask);
      case kStatuses:
        return CountText(FunctionOn(kStatus), At(kStatusCountByte));
      default:
        return ModeNumberText(Plug(), (At(kFunctionsByte) >> kStatusModeFixedBit) & 1,
                              At(kStatusModeByte), ModeDigits::AsMany);
    }
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kMessages:
        if (FunctionOn(kMessage)) {
          const int count = EnterOptionNumber(Console(), kCountEntry, kEntryColumn, ItemRow(item));
          SetField(At(kMessageCountByte), kMessageCountMask, 0, count);
        }
        break;
      case kStatuses:
        if (FunctionOn(kStatus)) {
          At(kStatusCountByte) = static_cast<uint8_t>(
              EnterOptionNumber(Console(), kCountEntry, kEntryColumn, ItemRow(item)));
        }
        break;
      default:
        StepFixedMode(At(kFunctionsByte), kStatusModeFixedBit, At(kStatusModeByte),
                      Plug().Byte(map::TotalModeCount), increment, SelectedModeNumber::Zeroed);
        break;
    }
  }
};

}  // namespace

void Signalling600Editor(OptionContext& context) {
  CodePlug& plug = context.plug;
  uint8_t& first = plug.Byte(kFirstByte);
  uint8_t& functions = plug.Byte(kFunctionsByte);
  uint8_t& ptt_id = plug.Byte(kPttIdByte);
  uint8_t& sel_call = plug.Byte(kSelCallByte);

  Clear(first, kEnteredBit);
  Clear(ptt_id, kEnteredBit);
  if (!Has(functions, kPttId) || !Has(functions, kStatus)) Clear(ptt_id, kStatusWithPttId);
  SlavedBitCounter counter(plug);
  const bool owned =
      FindOwnedBit(OwnerByte(plug, SlavedOwner::Signalling600), kSlavedK) != kNoOwnedBit;
  SlavedSetting slaved = counter.Found(kSlavedWidth, Has(first, kModeSlaved), owned);
  if (!slaved.On) Clear(first, kModeSlaved);

  SelCallIdentityScreen identity(context, counter, slaved);
  identity.Run();

  // The per-mode switch is for PTT ID and sel call encode; an image from
  // elsewhere may have it on with both off, and then it goes.
  if (slaved.On && !Has(functions, kPttId | kEncode)) {
    counter.Switch(slaved, false);
    Clear(first, kModeSlaved);
  }
  const SlavedReconcile steps[] = {
      {&slaved, SlavedOwner::Signalling600, kSlavedK, SlavedPlacement::AppendOnTop, 0}};
  ReconcileSlavedSettings(plug, steps);

  if (Has(functions, kPttId)) {
    if ((ptt_id & kTimingMask) == 0) SetField(ptt_id, kTimingMask, kTimingShift, kPttIdOnBegin);
    PttIdEmergencyScreen emergency(context);
    emergency.Run();
  } else {
    Clear(first, 1 << kEmergencyFixedBit);
    Clear(functions, kPttId);
    Clear(sel_call, kSidetone | kSilentAlarm);
  }
  if (Has(functions, kDecode | kEncode)) {
    SelCallScreen sel_call_screen(context);
    sel_call_screen.Run();
  }
  if (!Has(functions, kEncode)) Clear(sel_call, kUnitEncode);
  if (!Has(functions, kDecode)) Clear(sel_call, kMutingMask | kDisplayId);
  if (Has(functions, kStatus | kMessage)) {
    StatusMessageScreen status(context);
    status.Run();
  } else {
    Clear(functions, 1 << kStatusModeFixedBit);
  }
  if (!Has(functions, kPttId)) Clear(ptt_id, kTimingMask);
}

void StepModeSelCallEncode(CodePlug& plug, const InstalledOptions& options, int mode,
                           bool /*increment*/) {
  if (!options.Signalling600 || !Has(plug.Byte(kFirstByte), kModeSlaved)) return;
  const int bit = ReadSlavedField(plug, mode, SlavedOwner::Signalling600, kSlavedK, kSlavedWidth);
  WriteSlavedField(plug, mode, SlavedOwner::Signalling600, kSlavedK, kSlavedWidth, bit ^ 1);
}
