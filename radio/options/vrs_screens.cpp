/*
 * Runs the two repeater screens one after the other, both editing the code plug bytes directly.
 * Between them DeriveSteeringCount turns unused PL slots into ones still to be programmed and
 * finds the steering count, which the second screen then changes by reference. That screen reopens
 * until CheckVrsCodes finds no broken rule, and TidyVrsSlots then marks the slots beyond the count
 * as not in use. The printout functions only read the plug and rely on those marks instead of a
 * count.
 */
#include "radio/options/vrs_screens.hpp"

#include <array>
#include <optional>
#include <string>

#include "common/files/screen_primitives.hpp"
#include "radio/options/option_fields.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kSwitchesByte = map::RepeaterSection + map::RepeaterSwitchesPos;
constexpr int kSteeringByte = map::RepeaterSection + map::RepeaterSteeringPos;
constexpr int kTimerByte = map::RepeaterSection + map::RepeaterTimerPos;
constexpr int kTxCodeByte = map::RepeaterSection + map::RepeaterTxCodePos;
constexpr int kToneWordByte = map::RepeaterSection + map::RepeaterToneWordPos;

// The switches byte.
constexpr int kAudioRepeatBit = 5;
constexpr int kVipControlBit = 3;
constexpr int kTonesBit = 2;
constexpr int kPlDecodeBit = 1;
// A mask, while the four constants above it are bit numbers.
constexpr uint8_t kTxCodeTypePl = 0x01;
// The steering byte: base repeater, detector, VIP state, then the mode
// steering in bits 2-0.
constexpr int kBaseRepeaterBit = 6;
constexpr int kDetectorBit = 5;
constexpr int kVipStateBit = 3;
constexpr uint8_t kSteeringMask = 0x07;
// The timer byte: the in-car monitor default in bits 5-4, the time-out
// timer in bits 3-0.
constexpr uint8_t kMonitorMask = 0x30;
constexpr int kMonitorShift = 4;
constexpr uint8_t kTimerMask = 0x0F;
constexpr uint8_t kTimerCleared = 0x0E;  // bits 3-1: a timer without meaning keeps bit 0
// The highest single bit of the timer field, which stands for 2 MIN; stepping up from it wraps to
// 0.
constexpr int kLongestTimer = 8;

constexpr int kHelpReturnKind = 10;
constexpr int kRadioColumn = 33;

constexpr std::string_view kDisabled = " DISABLED";
constexpr std::string_view kEnabled = " ENABLED ";
constexpr std::string_view kUnknown = "UNKNOWN";
constexpr std::string_view kBothRefused =
    "Cannot enable both Mobile PL Decode and Mobile Audio Repeat!";
constexpr std::string_view kDuplicate = "Duplicate PL codes are not allowed!";
constexpr std::string_view kSteeringUnprogrammed =
    "Mode Steering must be programmed with a PL code!";
constexpr std::string_view kAccessUnprogrammed = "Repeater Access PL code must be programmed!";

// Slots count from 1, so slot 1 lies at the slots position itself. Destinations are a parallel run
// of bytes with the same numbering.
int SlotByte(int k) {
  return map::RepeaterSection + map::RepeaterPlSlotsPos + k - 1;
}
int DestinationByte(int k) {
  return map::RepeaterSection + map::RepeaterDestinationsPos + k - 1;
}
bool Bit(uint8_t byte, int bit) {
  return (byte >> bit) & 1;
}
bool SteeringEnabled(const CodePlug& plug) {
  // Any nonzero value counts as enabled, including 3, 5, 6 and 7, which no steering text covers.
  return (plug.Byte(kSteeringByte) & kSteeringMask) != 0;
}

// A field of one-bit values in the low bits of byte (mask): Increment
// goes from top to 0, from 0 to 1 and otherwise doubles; Decrement goes
// from 0 to top and otherwise halves. The result is kept within the mask.
void StepDoublingField(uint8_t& byte, uint8_t mask, int top, bool increment) {
  const int value = byte & mask;
  int next;
  if (increment) {
    // With mask 0x07 and top 4, the valid values go 0, 1, 2, 4, 0. A stray 3 goes to 6, then to
    // 12, which the mask cuts to 4, so it reaches a valid value.
    next = value == top ? 0 : value == 0 ? 1 : value * 2;
  } else {
    next = value == 0 ? top : value / 2;
  }
  // Only the masked bits are replaced: the timer shares its byte with the monitor default, and the
  // steering with the repeater, detector and VIP bits.
  byte = static_cast<uint8_t>((byte & ~mask) | (next & mask));
}

// VRS PROGRAMMING: ten switches and values of the repeater.
class VrsSettingsScreen : public OptionScreen {
 public:
  using OptionScreen::OptionScreen;

  // The ten settings as the data printout words them.
  static ReportRows Report(const CodePlug& plug);

 private:
  // The numbers are also screen rows, help items and positions in kSettings, so a new item needs a
  // table row in the same place.
  enum Item {
    kBaseRepeater = 1,
    kDetector,
    kPlDecode,
    kAudioRepeat,
    kVipControl,
    kVipState,
    kTones,
    kTimer,
    kToneFrequency,
    kMonitor,
    kItems = kMonitor
  };
  // Label and storage of each item; for the timer, the tone and the monitor
  // the byte their field starts in (the bit is not used).
  struct Setting {
    std::string_view label;
    int byte;
    int bit;
    std::string_view report_label;  // on the data printout
  };
  // Must follow the order of Item, because SettingOf takes entry item - 1.
  static constexpr std::array<Setting, kItems> kSettings = {{
      {" BASE REPEATER...........................", kSteeringByte, kBaseRepeaterBit,
       "BASE REPEATER"},
      {" MOBILE DETECTOR.........................", kSteeringByte, kDetectorBit, "MOBILE DETECTOR"},
      {" MOBILE PL DECODE........................", kSwitchesByte, kPlDecodeBit,
       "MOBILE PL DECODE"},
      {" MOBILE AUDIO REPEAT.....................", kSwitchesByte, kAudioRepeatBit,
       "MOBILE AUDIO REPEAT"},
      {" VIP CONTROL OF VRS......................", kSwitchesByte, kVipControlBit,
       "VIP CONTROL OF VRS"},
      {" VIP STATE...............................", kSteeringByte, kVipStateBit, "VIP STATE"},
      {" ACCESS ACK AND TOT TONES................", kSwitchesByte, kTonesBit, "ACK AND TOT TONES"},
      {" TIME OUT TIMER DURATION.................", kTimerByte, 0, "TIME OUT TIMER DURATION"},
      {" SINGLE TONE ENCODE/DECODE FREQ.........", kToneWordByte, 0,
       "SINGLE TONE ENCODE/DECODE FREQ"},
      {" IN-CAR-MONITOR DEFAULT.................", kTimerByte, 0, "IN-CAR-MONITOR DEFAULT"},
  }};
  // The screen's text and the printout's.
  struct Timer {
    int value;
    std::string_view text;
    std::string_view report;
  };
  // These five values are the only ones with a meaning; the other eleven that four bits can hold
  // are unknown.
  static constexpr std::array<Timer, 5> kTimers = {{
      {8, " 2 MIN   ", " 2 MIN"},
      {4, " 1 MIN   ", " 1 MIN"},
      {2, " 30 SEC  ", " 30 SEC"},
      {1, " 15 SEC  ", " 15 SEC"},
      {0, " DISABLED", " DISABLED"},
  }};
  // Indexed directly by the two monitor bits, so the fourth entry is needed to cover a stored 3.
  static constexpr std::array<std::string_view, 4> kMonitors = {" BASE    ", " PORT    ",
                                                                " BOTH    ", kUnknown};
  static constexpr std::array<std::string_view, 4> kMonitorReports = {" BASE", " PORT", " BOTH",
                                                                      kUnknown};
  static constexpr std::string_view kEnabledReport = " ENABLED";
  static std::string ToneFrequencyText(const CodePlug& plug) {
    const int tenths = RepeaterToneTenths(plug);
    // Puts the decimal point in by hand: 10505 tenths gives 1050 and 5, shown as 1050.5Hz.
    return RightAligned(tenths / 10, 4) + "." + std::to_string(tenths % 10) + "Hz";
  }
  // The values a key can reach; it leaves out the unknown fourth entry.
  static constexpr int kMonitorValues = 3;
  static constexpr int kLabelColumn = 15;
  static constexpr int kValueColumn = 54;

  static int RowOf(int item) { return item + 7; }
  static const Setting& SettingOf(int item) { return kSettings[static_cast<size_t>(item - 1)]; }
  bool IsSet(int item) const {
    return Bit(context_.plug.Byte(SettingOf(item).byte), SettingOf(item).bit);
  }
  // Meant for the items that are single bits. The timer, tone and monitor rows carry a placeholder
  // bit 0, and toggling it would alter their value.
  void Toggle(int item) {
    Plug().Byte(SettingOf(item).byte) ^= static_cast<uint8_t>(1 << SettingOf(item).bit);
  }

  int ItemCount() const override { return kItems; }
  bool MovesNeedBand() const override { return false; }
  OptionHelp HelpFor(int item) const override { return {"VR", item, kHelpReturnKind}; }
  void DrawTitle() override {
    DrawOptionTitle(Console(), "VRS PROGRAMMING", kHelpHintCapital, kRadioNameSpaced, kRadioColumn);
  }
  // The repeater note stands on rows 23 and 24 above the message line; a
  // key takes both away.
  void ClearMessages() override { ClearRows(Console(), 23, 25); }

  // The note comes up again whenever the cursor arrives on mobile PL decode
  // while it is enabled.
  void BeforeKey() override {
    // previous_ starts at 0, which is no item, so a first key read with the cursor already here
    // counts as an arrival.
    if (CurrentItem() == kPlDecode && previous_ != kPlDecode && IsSet(kPlDecode)) ShowNote();
    previous_ = CurrentItem();
  }

  void ShowNote() {
    Console().SetForeground(kWhite);
    Console().SetBackground(kBlack);
    Console().WriteAt(36, 23, "NOTE");
    Console().WriteAt(13, 24, "The VRS will not repeat base-to-portable on user modes");
    Console().WriteAt(21, 25, "that do not have PL or DPL programmed.");
    NormalVideo(Console());
  }

  // Not a pure read: drawing an item can correct the timer field in the plug.
  std::string ValueText(int item) {
    const uint8_t timer = Plug().Byte(kTimerByte);
    switch (item) {
      case kVipState:
        // The state has no meaning without VIP control, but its stored bit is kept and shows again
        // when control is enabled.
        if (!IsSet(kVipControl)) return " N/A          ";
        return IsSet(kVipState) ? " ACTIVE CLOSED" : " ACTIVE OPEN  ";
      case kTimer:
        for (const Timer& t : kTimers) {
          if ((timer & kTimerMask) == t.value) return std::string(t.text);
        }
        // A timer without meaning is made 15 seconds or none at once.
        Plug().Byte(kTimerByte) &= static_cast<uint8_t>(~kTimerCleared);
        return std::string(kUnknown);
      case kToneFrequency:
        return ToneFrequencyText(Plug());
      case kMonitor:
        // The mask leaves bits 5-4 and the shift makes them an index from 0 to 3: 0x20 gives 2,
        // BOTH.
        return std::string(kMonitors[static_cast<size_t>((timer & kMonitorMask) >> kMonitorShift)]);
      default:
        return std::string(IsSet(item) ? kEnabled : kDisabled);
    }
  }

  void DrawItem(int item) override {
    Console().WriteAt(kLabelColumn, RowOf(item), SettingOf(item).label);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(item));
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kDetector:
        Toggle(item);
        // The variant mirrors the detector bit: 2 with a detector, 1 without. VrsEditor compares
        // it with the saved variant after this screen closes.
        context_.options.VrsVariant = IsSet(kDetector) ? 2 : 1;
        break;
      case kPlDecode:
      case kAudioRepeat: {
        // Only switching one on is refused while the other is on, so an
        // image with both on can still have either switched off.
        const int other = item == kPlDecode ? kAudioRepeat : kPlDecode;
        if (!IsSet(item) && IsSet(other)) {
          ShowError(Console(), kBothRefused);
          break;
        }
        Toggle(item);
        // BeforeKey shows the note only on arrival, so switching the item on under the cursor has
        // to show it here.
        if (item == kPlDecode && IsSet(kPlDecode)) ShowNote();
        break;
      }
      case kVipControl:
        Toggle(item);
        // The VIP state's text changes to or from N/A with this switch, so its row is redrawn too.
        DrawNormal(kVipState);
        break;
      case kVipState:
        // While the state shows N/A a key must not change the hidden bit.
        if (IsSet(kVipControl)) Toggle(item);
        break;
      case kTimer:
        StepTimer(increment);
        break;
      case kToneFrequency:
        StepRepeaterTone(Plug(), increment);
        break;
      case kMonitor:
        StepMonitor(increment);
        break;
      default:
        Toggle(item);
        break;
    }
  }

  // 2 MIN, DISABLED, 15 SEC, 30 SEC, 1 MIN, 2 MIN going up.
  void StepTimer(bool increment) {
    // The field goes up to 8, with 0 as DISABLED between 2 MIN and 15 SEC; Decrement runs the same
    // circle backwards.
    StepDoublingField(Plug().Byte(kTimerByte), kTimerMask, kLongestTimer, increment);
  }

  // Base, portable, both, wrapping; a stored 3 stays.
  void StepMonitor(bool increment) {
    uint8_t& byte = Plug().Byte(kTimerByte);
    const int monitor = (byte & kMonitorMask) >> kMonitorShift;
    if (monitor >= kMonitorValues) return;
    // Adding 2 modulo 3 is one step down: from BASE (0) it gives 2, BOTH, and from BOTH, Increment
    // gives 0 again.
    const int next = (monitor + (increment ? 1 : kMonitorValues - 1)) % kMonitorValues;
    byte = static_cast<uint8_t>((byte & ~kMonitorMask) | (next << kMonitorShift));
  }

  // The item the cursor was on at the last BeforeKey.
  int previous_ = 0;
};

// VRS PL PROGRAMMING: the transmit code, mode steering and the PL slots
// with their destinations. Item 5 is the heading of the slot table.
class VrsPlScreen : public OptionScreen {
 public:
  // The count belongs to the caller and stays a reference, so that the checks and the tidying
  // after Run see what the user chose.
  VrsPlScreen(OptionContext& context, int& count) : OptionScreen(context), count_(count) {}

  // The codes as the data printout words them.
  static void Report(const CodePlug& plug, const CodeTables& codes, VrsReport& report);

  // A rule's message for the next opening, which shows the screen as it
  // was left.
  void ShowOnOpening(std::string_view message) { pending_ = message; }

 private:
  // The steering items follow the heading directly, so slot k is item kHeading + k, which SlotOf
  // relies on.
  enum Item {
    kTxCode = 1,
    kSteering,
    kCount,
    kAccess,
    kHeading,
    kFirstSteering,
    kLastSteering = kFirstSteering + kVrsSlots - 1,
    kItems = kLastSteering
  };
  static constexpr std::array<std::string_view, kAccess> kLabels = {
      " VRS TX CODE TYPE.................", " TX/RX MODE STEERING..............",
      " NUMBER OF MODE STEERING..........", " REPEATER ACCESS PL..............."};
  // The screen's text and the printout's.
  struct Steering {
    int value;
    std::string_view text;
    std::string_view report;
  };
  // One bit per kind of steering and 0 for none, which is the order StepDoublingField walks.
  static constexpr std::array<Steering, 4> kSteerings = {{
      {0, " DISABLED               ", " DISABLED"},
      {1, " TX ONLY STEERING       ", " TX ONLY STEERING"},
      {2, " TX STEERING/RX LATCHING", " TX STEERING/RX LATCHING"},
      {4, " TX STEERING/RX STEERING", " TX STEERING/RX STEERING"},
  }};
  static constexpr std::string_view kUnknownSteering = " UNKNOWN                ";
  static constexpr int kLabelColumn = 19;
  static constexpr int kValueColumn = 53;
  static constexpr int kEntryColumn = 54;
  static constexpr int kSlotColumn = 37;
  static constexpr int kSlotEntryColumn = 42;
  static constexpr int kDestinationColumn = 50;
  static constexpr int kLongestSteering = 4;

  // Items 1 to 4 stand on rows 8 to 11 and the heading on row 13, which leaves row 12 blank; slot
  // 1 is on row 14.
  static int RowOf(int item) { return item < kHeading ? item + 7 : item + 8; }
  static int SlotOf(int item) { return item - kHeading; }

  uint8_t& Slot(int k) { return Plug().Byte(SlotByte(k)); }
  uint8_t& Destination(int k) { return Plug().Byte(DestinationByte(k)); }
  bool Steers() const { return SteeringEnabled(context_.plug); }
  // Slots that are not shown read N/A and ignore keys, but keep their bytes until TidyVrsSlots
  // runs.
  bool SlotShown(int k) const { return Steers() && k <= count_; }

  int ItemCount() const override { return kItems; }
  // ChangeItem has no case for the heading and would take it as slot 0, so the cursor has to stay
  // off it.
  bool ItemShown(int item) const override { return item != kHeading; }
  bool MovesNeedBand() const override { return false; }
  OptionHelp HelpFor(int item) const override {
    // All the slots share one help text, that of the first.
    return {"VS", item >= kFirstSteering ? kFirstSteering : item, kHelpReturnKind};
  }
  void DrawTitle() override {
    DrawOptionTitle(Console(), "VRS PL PROGRAMMING", kHelpHintCapital, kRadioNameSpaced,
                    kRadioColumn);
  }
  void BeforeKey() override {
    // A pending message is shown once, before a key is read, and then dropped so that later keys
    // do not bring it back.
    if (pending_.empty()) return;
    ShowError(Console(), pending_);
    pending_ = {};
  }

  // The name of slot k's tone; a slot without one is to be programmed. A
  // slot that names a tone without the marker (an image from elsewhere) is
  // given it, so that the rules compare the code the screen shows.
  std::string_view SlotName(int k) {
    // The lookup takes the bare code, so the marker comes off first and goes back on when the slot
    // is stored.
    const uint8_t code = static_cast<uint8_t>(Slot(k) & ~kVrsSlotMarker);
    const std::string_view name = VrsCodeName(context_.codes, code);
    // "**" is the name of a code without a tone. Writing unprogrammed then lets CheckVrsCodes
    // catch the slot. Drawing a slot can therefore change the plug.
    Slot(k) = name == "**" ? kVrsSlotUnprogrammed : static_cast<uint8_t>(code | kVrsSlotMarker);
    return name;
  }

  // A transmit code that is CSQ or has no name reads as CSQ, and is made
  // CSQ whole: the code 3 and the type bit clear.
  std::string TxCodeText() {
    uint8_t& switches = Plug().Byte(kSwitchesByte);
    if (switches & kTxCodeTypePl) {
      // A PL code without a name falls through to the CSQ branch, which also repairs the stored
      // bytes.
      const std::string_view name = VrsCodeName(context_.codes, Plug().Byte(kTxCodeByte));
      if (name != "**") return " " + std::string(name) + " ";
    }
    switches &= static_cast<uint8_t>(~kTxCodeTypePl);
    Plug().Byte(kTxCodeByte) = kVrsSlotNotInUse;
    return " CSQ";
  }

  static std::string SteeringText(const CodePlug& plug, ValueFor where) {
    for (const Steering& s : kSteerings) {
      if ((plug.Byte(kSteeringByte) & kSteeringMask) == s.value) {
        return std::string(where == ValueFor::Screen ? s.text : s.report);
      }
    }
    return std::string(kUnknownSteering);
  }

  static std::string DestinationText(uint8_t destination) {
    if (destination == kVrsCurrentMode) return "CURRENT MODE";
    // Two digits take the place of the extra blank, so both forms are twelve characters long, as
    // are CURRENT MODE and the N/A text, and a new value covers the old one.
    if (destination >= 10) return "USR MODE " + std::to_string(destination) + " ";
    return "USR MODE  " + std::to_string(destination) + " ";
  }

  void DrawItem(int item) override {
    const int row = RowOf(item);
    if (item == kHeading) {
      Console().WriteAt(40, row, "PL CODE   DESTINATION");
      return;
    }
    if (item >= kFirstSteering) {
      const int k = SlotOf(item);
      Console().WriteAt(kLabelColumn, row, " MODE STEERING #" + std::to_string(k) + ":");
      if (!SlotShown(k)) {
        Console().WriteAt(kSlotColumn, row, "     N/A     ");
        Console().WriteAt(kDestinationColumn, row, "    N/A     ");
        return;
      }
      Console().WriteAt(kSlotColumn, row, "     " + std::string(SlotName(k)) + "      ");
      Console().WriteAt(kDestinationColumn, row, DestinationText(Destination(k)));
      return;
    }
    Console().WriteAt(kLabelColumn, row, kLabels[static_cast<size_t>(item - 1)]);
    std::string value;
    switch (item) {
      case kTxCode:
        value = TxCodeText();
        break;
      case kSteering:
        value = SteeringText(Plug(), ValueFor::Screen);
        break;
      case kCount:
        // The count is kept while steering is off, but has no meaning then.
        value = Steers() ? "  " + std::to_string(count_) + " " : " N/A";
        break;
      default:
        // Slot 1 doubles as the repeater access PL. While steering is on it is the first steering
        // slot, so it is not offered here.
        value = Steers() ? " N/A" : " " + std::string(SlotName(1)) + " ";
        break;
    }
    Console().WriteAt(kValueColumn, row, value);
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kTxCode:
        ChooseCodeType();
        break;
      case kSteering:
        StepSteering(increment);
        // Turning steering on or off swaps values and N/A in the count, the access PL and the
        // slots, so everything below is redrawn.
        for (int other = kCount; other <= kItems; ++other) DrawNormal(other);
        break;
      case kCount:
        if (!Steers()) break;
        // Keeps the count within 1 to 4, wrapping: 4 up gives 4 % 4 + 1 = 1, and 1 down gives (1 +
        // 2) % 4 + 1 = 4.
        count_ = increment ? count_ % kLongestSteering + 1
                           : (count_ + kLongestSteering - 2) % kLongestSteering + 1;
        // A new count shows or hides slots, whose rows must change at once.
        for (int other = kFirstSteering; other <= kItems; ++other) DrawNormal(other);
        break;
      case kAccess:
        // With steering on, slot 1 is edited in the table below instead.
        if (Steers()) break;
        Console().WriteAt(kValueColumn, RowOf(item), "     ");
        EnterVrsCode(Console(), context_.codes, kEntryColumn, RowOf(item), Slot(1), true);
        break;
      default:
        // Keys on a slot beyond the count, or with steering off, do nothing.
        if (SlotShown(SlotOf(item))) EnterSteering(item);
        break;
    }
  }

  // Left or Right flips CSQ and PL until Enter; a PL code is then typed.
  void ChooseCodeType() {
    uint8_t& switches = Plug().Byte(kSwitchesByte);
    const int row = RowOf(kTxCode);
    ShowMessage(Console(), "Select code type and press ENTER.");
    for (;;) {
      Console().SetForeground(kWhite);
      Console().SetBackground(kBlack);
      // The choice lives in the switches byte itself, so each flip is stored at once and Enter
      // only ends the loop.
      Console().WriteAt(kValueColumn, row, (switches & kTxCodeTypePl) ? " PL " : " CSQ");
      if (ReadCommandKey(Console(), 3) == KeyEnter) break;
      switches ^= kTxCodeTypePl;
    }
    NormalVideo(Console());
    // The old code byte stays here; TxCodeText sets it to the not-in-use code the next time the
    // item is drawn.
    if ((switches & kTxCodeTypePl) == 0) return;
    Console().WriteAt(kValueColumn, row, "     ");
    // The transmit code is stored without the slot marker, which CheckVrsCodes adds when it
    // compares it with the slots.
    EnterVrsCode(Console(), context_.codes, kEntryColumn, row, Plug().Byte(kTxCodeByte), false);
  }

  // 0 → 1 → 2 → 4 → 0 going up; a value without meaning doubles within
  // the three bits until it has one.
  void StepSteering(bool increment) {
    StepDoublingField(Plug().Byte(kSteeringByte), kSteeringMask, kLongestSteering, increment);
  }

  // The slot's code, then its destination: Left and Right through the
  // current mode and the user modes until Enter.
  void EnterSteering(int item) {
    const int k = SlotOf(item);
    const int row = RowOf(item);
    Console().WriteAt(kSlotColumn, row, "          ");
    // The code comes first and must be valid before the destination can be chosen.
    EnterVrsCode(Console(), context_.codes, kSlotEntryColumn, row, Slot(k), true);
    Console().SetForeground(kWhite);
    Console().SetBackground(kBlack);
    Console().WriteAt(18, 25, "Select mode using \x1B or \x1A keys and press ENTER.");
    // The number of user modes bounds the destinations that the keys can reach.
    const int users = Plug().Byte(map::UserModeCount);
    uint8_t& destination = Destination(k);
    for (KeyClass key; (key = ReadCommandKey(Console(), 3)) != KeyEnter;) {
      if (key == KeyRight) {
        // With three user modes, Right goes current, 1, 2, 3, current. A stored destination above
        // the last user mode also goes to the current mode.
        destination = destination == kVrsCurrentMode ? 1
                      : destination >= users         ? kVrsCurrentMode
                                                     : static_cast<uint8_t>(destination + 1);
      } else {
        // Left runs the other way: from the current mode to the last user mode, then down to 1 and
        // back to the current mode.
        destination = destination == kVrsCurrentMode ? static_cast<uint8_t>(users)
                      : destination > 1              ? static_cast<uint8_t>(destination - 1)
                                                     : kVrsCurrentMode;
      }
      ReverseVideo(Console());
      Console().WriteAt(kDestinationColumn, row, DestinationText(destination));
    }
    NormalVideo(Console());
    ShowError(Console(), " ");
  }

  int& count_;
  // A view without a copy, so the text must outlive it; the rule messages are constants.
  std::string_view pending_;
};

ReportRows VrsSettingsScreen::Report(const CodePlug& plug) {
  ReportRows rows;
  // Reads the same fields as ValueText but corrects nothing: a timer without meaning prints as
  // UNKNOWN and stays in the plug.
  const uint8_t timer = plug.Byte(kTimerByte);
  for (int item = 1; item <= kItems; ++item) {
    const Setting& setting = SettingOf(item);
    const bool set = Bit(plug.Byte(setting.byte), setting.bit);
    // Holds for the items that are single bits; the special cases below replace it, since their
    // bit is a placeholder or depends on VIP control.
    std::string value(set ? kEnabledReport : kDisabled);
    switch (item) {
      case kVipState:
        if (!Bit(plug.Byte(SettingOf(kVipControl).byte), SettingOf(kVipControl).bit)) {
          value = " N/A";
        } else {
          value = set ? " ACTIVE CLOSED" : " ACTIVE OPEN";
        }
        break;
      case kTimer:
        value = kUnknown;
        for (const Timer& t : kTimers) {
          if ((timer & kTimerMask) == t.value) value = t.report;
        }
        break;
      case kToneFrequency:
        value = ToneFrequencyText(plug);
        break;
      case kMonitor:
        value = kMonitorReports[static_cast<size_t>((timer & kMonitorMask) >> kMonitorShift)];
        break;
      default:
        break;
    }
    rows.push_back({std::string(setting.report_label), value});
  }
  return rows;
}

void VrsPlScreen::Report(const CodePlug& plug, const CodeTables& codes, VrsReport& report) {
  // Takes a bare code, so slot values must lose their marker before the call.
  const auto name = [&](uint8_t code) { return std::string(VrsCodeName(codes, code)); };
  const uint8_t tx = plug.Byte(kTxCodeByte);
  report.codes.push_back({"VRS TX CODE TYPE", (plug.Byte(kSwitchesByte) & kTxCodeTypePl)
                                                  ? "PL : " + name(tx)
                                                  : " CSQ"});
  report.codes.push_back({"TX/RX MODE STEERING", SteeringText(plug, ValueFor::Printout)});
  const bool steers = SteeringEnabled(plug);
  // The steering test in the loop condition gives no rows at all while steering is off.
  for (int k = 1; steers && k <= kVrsSlots; ++k) {
    const uint8_t slot = plug.Byte(SlotByte(k));
    // Slots beyond the chosen count were marked not in use when the editor was left, so the count
    // itself is not needed here.
    if (slot == kVrsSlotNotInUse) continue;
    report.steering.push_back(" MODE STEERING #" + std::to_string(k) + ":                  |   " +
                              name(static_cast<uint8_t>(slot & ~kVrsSlotMarker)) + "       " +
                              DestinationText(plug.Byte(DestinationByte(k))));
  }
  // Slot 1 is the repeater access PL only while mode steering is off; one
  // still to be programmed has no code yet.
  const uint8_t access = plug.Byte(SlotByte(1));
  // Stays CSQ while steering is on, since slot 1 is then listed with the steering rows.
  std::string access_text = " CSQ";
  if (!steers) {
    access_text = access == kVrsSlotUnprogrammed
                      ? "00"
                      : name(static_cast<uint8_t>(access & ~kVrsSlotMarker));
  }
  report.access = {"REPEATER ACCESS PL", access_text};
}

}  // namespace

VrsReport VrsReportRows(const CodePlug& plug, const CodeTables& codes) {
  VrsReport report;
  report.settings = VrsSettingsScreen::Report(plug);
  VrsPlScreen::Report(plug, codes, report);
  return report;
}

void EnterVrsCode(host::Console& console, const CodeTables& tables, int column, int row,
                  uint8_t& slot, bool with_marker) {
  ShowMessage(console, "Enter PL code and press ENTER.");
  // Repeats until the text names a known tone; there is no way out without one, and the slot keeps
  // its old value until then.
  for (;;) {
    std::string text;
    EnterField(console, text, 0, 1, 2, column, row);
    if (const std::optional<uint8_t> code = FindVrsTone(tables, text)) {
      // PL slots carry the marker and the transmit code does not, so the caller has to say which
      // kind it passes.
      slot = static_cast<uint8_t>(*code | (with_marker ? kVrsSlotMarker : 0));
      ShowError(console, " ");
      return;
    }
    ShowError(console, "Invalid PL Code.");
  }
}

// Gives the highest slot in use, not how many are: with slots 1 and 3 in use it returns 3 and slot
// 2 becomes one to be programmed. With none in use it returns 1. Slots above the result are
// rewritten too, so raising the count later shows them as still to be programmed.
int DeriveSteeringCount(CodePlug& plug) {
  int count = 1;
  for (int k = 1; k <= kVrsSlots; ++k) {
    uint8_t& slot = plug.Byte(SlotByte(k));
    if (slot == kVrsSlotNotInUse) {
      slot = kVrsSlotUnprogrammed;
    } else {
      count = k;
    }
  }
  return count;
}

// Returns an empty view when the codes keep the rules, otherwise one message. Several rules can be
// broken at once; the last one found is reported.
std::string_view CheckVrsCodes(const CodePlug& plug, int count) {
  auto slot = [&](int k) { return plug.Byte(SlotByte(k)); };
  // The marker is added so that the bare transmit code can be compared directly with the marked
  // slots.
  const uint8_t tx = plug.Byte(kTxCodeByte) | kVrsSlotMarker;
  std::string_view broken;
  if (!SteeringEnabled(plug)) {
    if (slot(1) == kVrsSlotUnprogrammed) {
      // With steering off only slot 1 matters, and a missing access code is reported ahead of a
      // duplicate.
      broken = kAccessUnprogrammed;
    } else if ((plug.Byte(kSwitchesByte) & kTxCodeTypePl) && slot(1) == tx) {
      broken = kDuplicate;
    }
    return broken;
  }
  for (int k = 1; k <= count; ++k) {
    if (slot(k) == tx) broken = kDuplicate;
  }
  for (int k = 1; k <= count; ++k) {
    // Two unprogrammed slots also compare equal. With count 2 and both unprogrammed, the duplicate
    // found at k = 1 is replaced at k = 2, so the user is told to program a code.
    if (slot(k) == kVrsSlotUnprogrammed) broken = kSteeringUnprogrammed;
    for (int other = k + 1; other <= count; ++other) {
      if (slot(k) == slot(other)) broken = kDuplicate;
    }
  }
  return broken;
}

// With steering on and a count of 2, slots and destinations from 3 on are reset. With steering
// off, slot 1 is kept as the access PL, but its destination is reset with the others.
void TidyVrsSlots(CodePlug& plug, int count) {
  const bool steers = SteeringEnabled(plug);
  const int in_use = steers ? count : 1;
  for (int k = in_use + 1; k <= kVrsSlots; ++k) plug.Byte(SlotByte(k)) = kVrsSlotNotInUse;
  for (int k = steers ? count + 1 : 1; k <= kVrsSlots; ++k) {
    plug.Byte(DestinationByte(k)) = kVrsCurrentMode;
  }
}

void VrsEditor(OptionContext& context) {
  VrsSettingsScreen settings(context);
  settings.Run();
  InstalledOptions& options = context.options;
  // The saved variant is only ever lowered to the current one, never raised.
  if (options.VrsVariantSaved > options.VrsVariant) options.VrsVariantSaved = options.VrsVariant;

  // Has to come before the second screen opens, which draws its slots from this count and the
  // rewritten bytes.
  int count = DeriveSteeringCount(context.plug);
  VrsPlScreen codes(context, count);
  codes.Run(1);
  // The check runs after each closing, so the user cannot leave with a broken rule; the screen
  // opens again on the item where it was left.
  for (std::string_view broken; !(broken = CheckVrsCodes(context.plug, count)).empty();) {
    codes.ShowOnOpening(broken);
    codes.Run(codes.CurrentItem());
  }
  // Waits until the rules hold, because a reopened screen may still raise the count and needs the
  // slots beyond it as they were.
  TidyVrsSlots(context.plug, count);
}
