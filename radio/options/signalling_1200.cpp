/*
 * Edits the signalling board image for the 1200-series and smart status options, which share one
 * layout and differ by the kind passed along. Signalling1200Editor marks the option as installed,
 * repairs bad BCD digits and settles the PTT ID slaving flag, then runs the system screen, the
 * status screen and the page screens in that order. The screens write directly into the image,
 * while the slaved bit in the modes is reconciled just after the system screen. The report
 * function decodes the same bytes for the printout with the same masks and precedence as the
 * screens, so a change to one usually needs the other.
 */
#include "radio/options/signalling_1200.hpp"

#include <array>
#include <span>
#include <string>

#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/option_fields.hpp"
#include "radio/options/slaved_settings.hpp"

namespace {

namespace map = CodePlugMap;
using Kind = Signalling1200Kind;

// The kind marker: the section's installed bit, and bit 0 (1200-series)
// with bit 1 (smart status) of its second byte.
constexpr uint8_t kInstalled = 0x80;
constexpr uint8_t kVkd1200Marker = 0x01;
constexpr uint8_t kSmartStatusMarker = 0x03;

// Packed BCD ranges repaired on entry: first position and length.
struct BcdRange {
  int first;
  int length;
};
constexpr int kMemoryListBytes = 18;
constexpr std::array<BcdRange, 3> kBcdRanges = {{{map::BoardFleetPos, 4},
                                                 {map::BoardSpareBcdPos, 4},
                                                 {map::BoardMemoryListPos, kMemoryListBytes}}};
// Ties the list length to the image size at compile time: the last range must end exactly on the
// last byte, so the repair loop cannot run past the image.
static_assert(map::BoardMemoryListPos + kMemoryListBytes - 1 == map::BoardImageLast);

constexpr uint8_t kFleetMask = 0x7F;
constexpr uint8_t kDelayMask = 0x0F;
constexpr int kLongestDelay = 15;
// Counts use seven bits, so 127 is the largest that fits; a byte of 0x85 reads as 5.
constexpr uint8_t kCountMask = 0x7F;
constexpr int kMostStatuses = 127;
constexpr int kMostSmartStatuses = 16;
// Byte 21.
constexpr uint8_t kPttIdEnable = 0x01;
constexpr uint8_t kSideTone = 0x08;
constexpr uint8_t kPttIdSlaved = 0x10;
// Byte 22: emergency, silent emergency, emergency mode fixed (bit 2).
constexpr uint8_t kEmergency = 0x01;
constexpr uint8_t kSilent = 0x02;
constexpr int kFixedBit = 2;
constexpr uint8_t kFixed = 1 << kFixedBit;
// Byte 24: simple status, message, status/message mode fixed (bit 2).
constexpr uint8_t kSimpleStatus = 0x01;
constexpr uint8_t kMessage = 0x02;
constexpr uint8_t kSmartStatus = 0x01;  // byte 48
constexpr uint8_t kAutoSelCall = 0x08;  // byte 32

constexpr int kPttIdK = 1;
constexpr int kPttIdWidth = 1;

constexpr int kLabelColumn = 15;
// The identity values stand two columns right of the others, which puts their first digit at
// kEntryColumn, after the leading space.
constexpr int kSystemIdColumn = 56;
constexpr int kSystemValueColumn = 54;
constexpr int kEntryColumn = 57;
constexpr int kStatusValueColumn = 52;
// The system screen uses help sections 1 to 11, one for each item, and the status screen continues
// in the same file: its item 1 is section 12 and item 5 is section 16. Adding a system item shifts
// this offset.
constexpr int kStatusHelpOffset = 11;

constexpr int kRadioColumn = 33;

// These three texts share one width, and the mode text below matches the width of " SELECTED MODE
// ", so a new value fully covers the one it replaces.
constexpr std::string_view kEnabled = " ENABLED  ";
constexpr std::string_view kDisabled = " DISABLED ";
constexpr std::string_view kNotApplicable = " N/A      ";
constexpr std::string_view kModeNotApplicable = " N/A            ";

int RowOf(int item) {
  return item + 7;
}

std::string_view EnabledText(bool on) {
  return on ? kEnabled : kDisabled;
}

// A mode setting's text: " SELECTED MODE  " or the user or option mode.
std::string FixedModeText(const CodePlug& plug, bool fixed, int mode) {
  return ModeNumberText(plug, fixed, mode, ModeDigits::Two);
}

// Silent emergency by byte 22 bits 1..0: enabled, disabled, or not
// applicable (emergency off).
enum class Silent { NotApplicable, Disabled, Enabled };
// A silent bit without the emergency bit counts as not applicable: 3 gives Enabled, 1 gives
// Disabled, 0 and 2 give NotApplicable.
Silent SilentOf(uint8_t emergency) {
  switch (emergency & (kSilent | kEmergency)) {
    case kSilent | kEmergency:
      return Silent::Enabled;
    case kEmergency:
      return Silent::Disabled;
    default:
      return Silent::NotApplicable;
  }
}

// The status/message mode's bits 2..0 (fixed, message, status), smart
// status counting as status; the mode applies while either is on.
int StatusModeBits(const CodePlug& plug, Kind kind) {
  // Smart status has its flag in another byte, so it is folded into the simple status bit for the
  // callers' single test. With byte 24 at 0x04 and smart status on, the result is 0x05: fixed
  // mode, status on. The result is for testing only and must not be written back, or smart status
  // would turn into simple status.
  return (BoardByte(plug, map::BoardStatusPos) & (kFixed | kMessage | kSimpleStatus)) |
         (SmartStatusOn(plug, kind) ? kSimpleStatus : 0);
}

// VKD1200 SYSTEM CONFIGURATION: identity, system delay, access tone, side
// tone, PTT ID with its mode slaving, emergency.
class SystemScreen : public OptionScreen {
 public:
  // The counter and the slaved setting belong to Signalling1200Editor, which passes the setting on
  // to ReconcilePttIdSlaving after the screen is left.
  SystemScreen(OptionContext& context, Kind kind, SlavedBitCounter& counter, SlavedSetting& slaved)
      : OptionScreen(context), kind_(kind), counter_(counter), slaved_(slaved) {}

 private:
  enum Item {
    kFleet = 1,
    kGroup,
    kUnit,
    kDelay,
    kAccessTone,
    kSideToneItem,
    kPttIdItem,
    kSlavingItem,
    kEmergencyItem,
    kSilentItem,
    kEmergencyModeItem,
    kItems = kEmergencyModeItem
  };
  static constexpr std::array<std::string_view, kItems> kLabels = {
      " FLEET.................................  ", " GROUP.................................  ",
      " UNIT ID...............................  ", " SYSTEM DELAY............................",
      " SYSTEM ACCESS TONE......................", " SIDE TONE ..............................",
      " PTT ID ENABLE ..........................", " PTT ID MODE SLAVING.....................",
      " EMERGENCY ENABLE........................", " SILENT EMERGENCY.......................",
      " EMERGENCY MODE ........................."};
  static constexpr std::array<NumberEntry, 3> kEntries = {{
      {"Enter Fleet Number (1-9), Then Press Enter.", 1, 1, 9},
      {"Enter Group Number (1-99), Then Press Enter.", 2, 1, 99},
      {"Enter Unit ID (1-9999), Then Press Enter.", 4, 1, 9999},
  }};

  int ItemCount() const override { return kItems; }
  // With this, CanMove returns true without looking at BandIndex, so the arrows work before a band
  // is selected.
  bool MovesNeedBand() const override { return false; }
  void DrawTitle() override {
    DrawSignalling1200Title(Console(), "VKD1200 SYSTEM CONFIGURATION", "PROGRAMMING SCREEN");
  }
  OptionHelp HelpFor(int item) const override {
    return {Signalling1200HelpPrefix(kind_), item, kSignalling1200HelpReturn};
  }

  // Returns a reference into the plug's image, so edits through it take effect at once and leaving
  // the screen has nothing to save.
  uint8_t& Board(int position) { return BoardByte(Plug(), position); }

  std::span<uint8_t> Identity(int item) {
    if (item == kUnit) return {&Board(map::BoardUnitPos), 2};
    return {&Board(item == kFleet ? map::BoardFleetPos : map::BoardGroupPos), 1};
  }
  int IdentityValue(int item) {
    if (item != kFleet) return PackedBcdValue(Identity(item));
    // Bit 7 is not part of the fleet digits; it is masked in a copy so that drawing does not
    // change the image.
    const uint8_t fleet = Board(map::BoardFleetPos) & kFleetMask;
    return PackedBcdValue({&fleet, 1});
  }

  std::string ValueText(int item) {
    const uint8_t ptt = Board(map::BoardPttIdPos);
    const uint8_t emergency = Board(map::BoardEmergencyPos);
    switch (item) {
      case kFleet:
      case kGroup:
      case kUnit:
        return PadValue(" " + std::to_string(IdentityValue(item)), 6);
      case kDelay:
        return RightAligned((Board(map::BoardDelayPos) & kDelayMask) * 100, 4) + "mSec";
      case kAccessTone:
        return (Board(map::BoardAccessTonePos) & 1) ? " ENABLED " : " DISABLED";
      case kSideToneItem:
        return std::string(EnabledText(ptt & kSideTone));
      case kPttIdItem:
        return std::string(EnabledText(ptt & kPttIdEnable));
      case kSlavingItem:
        // The slaving flag may still be set at this point. Switching PTT ID off leaves it alone,
        // so switching it on again during the same visit brings the earlier choice back;
        // ReconcilePttIdSlaving drops it if PTT ID is off on leaving.
        if ((ptt & kPttIdEnable) == 0) return std::string(kNotApplicable);
        return std::string(EnabledText(ptt & kPttIdSlaved));
      case kEmergencyItem:
        return std::string(EnabledText(emergency & kEmergency));
      case kSilentItem:
        switch (SilentOf(emergency)) {
          case Silent::Enabled:
            return std::string(kEnabled);
          case Silent::Disabled:
            return std::string(kDisabled);
          default:
            return std::string(kNotApplicable);
        }
      default:
        if ((emergency & kEmergency) == 0) return std::string(kModeNotApplicable);
        return FixedModeText(Plug(), emergency & kFixed, Board(map::BoardEmergencyModePos));
    }
  }

  void DrawItem(int item) override {
    Console().WriteAt(kLabelColumn, RowOf(item), kLabels[static_cast<size_t>(item - 1)]);
    Console().WriteAt(item <= kUnit ? kSystemIdColumn : kSystemValueColumn, RowOf(item),
                      ValueText(item));
    // The rows below depend on this one for their N/A text, so they are drawn again with it. They
    // trigger no further rows themselves, which ends the chain.
    if (item == kPttIdItem) DrawNormal(kSlavingItem);
    if (item == kEmergencyItem) {
      DrawNormal(kSilentItem);
      DrawNormal(kEmergencyModeItem);
    }
  }

  void ChangeItem(int item, bool increment) override {
    uint8_t& ptt = Board(map::BoardPttIdPos);
    uint8_t& emergency = Board(map::BoardEmergencyPos);
    switch (item) {
      case kFleet:
      case kGroup:
      case kUnit: {
        const int value = EnterOptionNumber(Console(), kEntries[static_cast<size_t>(item - 1)],
                                            kEntryColumn, RowOf(item));
        StorePackedBcd(Identity(item), value);
        break;
      }
      case kDelay: {
        uint8_t& delay = Board(map::BoardDelayPos);
        // The delay runs from 0 to 15 in steps of 100 ms, and the upper four bits of its byte are
        // kept: 0xA3 stepped to 4 becomes 0xA4.
        const int next = StepWrapped(delay & kDelayMask, 0, kLongestDelay, increment);
        delay = static_cast<uint8_t>((delay & ~kDelayMask) | next);
        break;
      }
      case kAccessTone:
        Board(map::BoardAccessTonePos) ^= 1;
        break;
      case kSideToneItem:
        ptt ^= kSideTone;
        break;
      case kPttIdItem:
        // Only the enable bit changes. The slaved setting is not told, which is why the
        // reconciliation tests this bit again.
        ptt ^= kPttIdEnable;
        break;
      case kSlavingItem:
        SwitchSlaving(ptt);
        break;
      case kEmergencyItem:
        emergency ^= kEmergency;
        break;
      case kSilentItem:
        // With emergency on, the key flips silent. With it off, the key only clears a silent bit
        // left from before: switching emergency off turns 3 into 2, shown as N/A, and a key on
        // this row then makes it 0. Without that key press, the old silent choice returns when
        // emergency is switched on again.
        if (emergency & kEmergency) {
          emergency ^= kSilent;
        } else {
          emergency &= static_cast<uint8_t>(~(kSilent | kEmergency));
        }
        break;
      default:
        // The mode is shown as N/A while emergency is off, so the keys must not alter the hidden
        // number or its fixed bit.
        if (emergency & kEmergency) {
          StepFixedMode(emergency, kFixedBit, Board(map::BoardEmergencyModePos),
                        Plug().Byte(map::TotalModeCount), increment, SelectedModeNumber::Zeroed);
        }
        break;
    }
  }

  void SwitchSlaving(uint8_t& ptt) {
    // The enable test comes first, so slaving can be neither switched on nor off while PTT ID is
    // off and its row reads N/A. Past it, switching off simply returns the bit to the counter,
    // while switching on sets the flag only if the counter still has room.
    if ((ptt & kPttIdEnable) == 0) {
      ShowError(Console(), "PTT ID encode must be on to turn mode slaving.");
    } else if (ptt & kPttIdSlaved) {
      counter_.Switch(slaved_, false);
      ptt &= static_cast<uint8_t>(~kPttIdSlaved);
    } else if (counter_.Switch(Console(), slaved_, true, "Mode slaved option bit overflow.")) {
      ptt |= kPttIdSlaved;
    }
  }

  Kind kind_;
  SlavedBitCounter& counter_;
  SlavedSetting& slaved_;
};

// VKD1200 STATUS/MESSAGE: status (simple, or for the smart status kind
// smart or simple), message, their numbers and the status/message mode.
class StatusScreen : public OptionScreen {
 public:
  StatusScreen(OptionContext& context, Kind kind) : OptionScreen(context), kind_(kind) {}

 private:
  enum Item {
    kStatusItem = 1,
    kMessageItem,
    kStatusCount,
    kMessageCount,
    kModeItem,
    kItems = kModeItem
  };
  static constexpr std::array<std::string_view, kItems> kLabels = {
      " STATUS ..............................", " MESSAGE .............................",
      " NUMBER OF STATUSES...................", " NUMBER OF MESSAGES...................",
      " STS/MSG MODE ........................."};
  // The smart status kind's status setting, in Increment order.
  enum class Status { Disabled, Smart, Simple };

  int ItemCount() const override { return kItems; }
  bool MovesNeedBand() const override { return false; }
  void DrawTitle() override {
    DrawSignalling1200Title(Console(), "VKD1200 STATUS/MESSAGE", "PROGRAMMING SCREEN");
  }
  OptionHelp HelpFor(int item) const override {
    return {Signalling1200HelpPrefix(kind_), item + kStatusHelpOffset, kSignalling1200HelpReturn};
  }

  uint8_t& Board(int position) { return BoardByte(Plug(), position); }
  bool Simple() { return Board(map::BoardStatusPos) & kSimpleStatus; }
  // For the 1200-series kind this is false whatever byte 48 holds, so the shared code below needs
  // no test of the kind.
  bool Smart() { return SmartStatusOn(Plug(), kind_); }
  bool Message() { return Board(map::BoardStatusPos) & kMessage; }

  Status SmartKindStatus() {
    // Simple status wins if an image has both bits set; the value text, the count and the printout
    // use the same precedence.
    if (Simple()) return Status::Simple;
    return Smart() ? Status::Smart : Status::Disabled;
  }
  void SetSmartKindStatus(Status status) {
    uint8_t& flags = Board(map::BoardStatusPos);
    uint8_t& smart = Board(map::BoardSmartStatusPos);
    // Both bytes are written on each change, so at most one of the two bits is set afterwards. The
    // comparison yields 0 or 1, which lands in the right place only because both masks are bit 0.
    flags = static_cast<uint8_t>((flags & ~kSimpleStatus) | (status == Status::Simple));
    smart = static_cast<uint8_t>((smart & ~kSmartStatus) | (status == Status::Smart));
  }

  std::string ValueText(int item) {
    switch (item) {
      case kStatusItem:
        if (kind_ == Kind::Vkd1200) return std::string(EnabledText(Simple()));
        // The three texts are padded to one width, longer than the plain enabled text, so cycling
        // through the settings leaves no remains.
        if (Simple()) return " SIMPLE STATUS ENABLED ";
        return Smart() ? " SMART STATUS ENABLED  " : " DISABLED              ";
      case kMessageItem:
        return std::string(EnabledText(Message()));
      case kStatusCount:
        // Simple and smart status keep their counts in separate bytes, so changing between them
        // shows each one's own number again.
        if (Simple()) return " " + RightAligned(Board(map::BoardStatusCountPos) & kCountMask, 3);
        if (Smart()) return " " + RightAligned(Board(map::BoardSmartCountPos) & kCountMask, 3);
        return " N/A";
      case kMessageCount:
        if (Message()) return " " + RightAligned(Board(map::BoardMessageCountPos) & kCountMask, 3);
        return " N/A";
      default: {
        const int s = StatusModeBits(Plug(), kind_);
        if ((s & (kMessage | kSimpleStatus)) == 0) return std::string(kModeNotApplicable);
        return FixedModeText(Plug(), s & kFixed, Board(map::BoardStatusModePos));
      }
    }
  }

  void DrawItem(int item) override {
    Console().WriteAt(kLabelColumn, RowOf(item), kLabels[static_cast<size_t>(item - 1)]);
    Console().WriteAt(kStatusValueColumn, RowOf(item), ValueText(item));
    // Status and message each decide whether their count applies, and together whether the mode
    // does, so those rows are drawn again too.
    if (item == kStatusItem || item == kMessageItem) {
      DrawNormal(item == kStatusItem ? kStatusCount : kMessageCount);
      DrawNormal(kModeItem);
    }
  }

  // A count written as a whole byte, stepped over 1 .. most with wrap.
  void StepCount(int position, int most, bool increment) {
    uint8_t& count = Board(position);
    // Both ends wrap: at a limit of 16, a step up from 16 gives 1 and a step down from 1 gives 16.
    // Bit 7 is masked off before the step and is not put back.
    count = static_cast<uint8_t>(StepWrapped(count & kCountMask, 1, most, increment));
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kStatusItem:
        if (kind_ == Kind::Vkd1200) {
          Board(map::BoardStatusPos) ^= kSimpleStatus;
        } else {
          // Adding 2 modulo 3 is a step back by one. From Disabled (0) a step up gives Smart (1)
          // and a step down gives Simple (2), so the order of the enum sets the order on the
          // screen.
          const int next = (static_cast<int>(SmartKindStatus()) + (increment ? 1 : 2)) % 3;
          SetSmartKindStatus(static_cast<Status>(next));
        }
        break;
      case kMessageItem:
        Board(map::BoardStatusPos) ^= kMessage;
        break;
      case kStatusCount:
        // The byte stepped must be the one ValueText shows, hence the same order of tests. With
        // status disabled the row reads N/A and the keys do nothing.
        if (Simple()) {
          StepCount(map::BoardStatusCountPos, kMostStatuses, increment);
        } else if (Smart()) {
          StepCount(map::BoardSmartCountPos, kMostSmartStatuses, increment);
        }
        break;
      case kMessageCount:
        if (Message()) StepCount(map::BoardMessageCountPos, kMostStatuses, increment);
        break;
      default:
        // The same condition as in StatusModeBits, so the mode can be stepped exactly when it is
        // shown. The fixed bit is in byte 24 even when only smart status is on.
        if (Simple() || Smart() || Message()) {
          StepFixedMode(Board(map::BoardStatusPos), kFixedBit, Board(map::BoardStatusModePos),
                        Plug().Byte(map::TotalModeCount), increment, SelectedModeNumber::Zeroed);
        }
        break;
    }
  }

  Kind kind_;
};

// PTT ID mode slaving as the system configuration screen left it: the bit
// is given (on top of the allocation) when slaving was switched on, and
// freed when it was switched off or PTT ID itself is off, which also
// clears the slaving flag. An owner byte without the bit frees nothing.
void ReconcilePttIdSlaving(CodePlug& plug, const SlavedSetting& slaved) {
  uint8_t& ptt = BoardByte(plug, map::BoardPttIdPos);
  // Works on a copy, because slaved records only the slaving switch. If slaving was on and PTT ID
  // was then switched off, slaved.On is still true; the enable test turns it off here, and the bit
  // is freed rather than given.
  SlavedSetting leaving = slaved;
  leaving.On = slaved.On && (ptt & kPttIdEnable) != 0;
  const SlavedReconcile steps[] = {
      {&leaving, SlavedOwner::Signalling1200, kPttIdK, SlavedPlacement::AppendOnTop, 0}};
  ReconcileSlavedSettings(plug, steps);
  // Keeps the flag in step with the allocation. A flag left set without a bit would make
  // StepMode1200PttId go on to a field the option does not own.
  if (!leaving.On) ptt &= static_cast<uint8_t>(~kPttIdSlaved);
}

}  // namespace

// The position is an index from 0 to BoardImageLast and is not checked, so callers must stay
// within the image. This overload gives a reference for editing; the const one below gives a copy.
uint8_t& BoardByte(CodePlug& plug, int position) {
  return plug.SignallingBoardImage[static_cast<size_t>(position)];
}

uint8_t BoardByte(const CodePlug& plug, int position) {
  return plug.SignallingBoardImage[static_cast<size_t>(position)];
}

bool SmartStatusOn(const CodePlug& plug, Signalling1200Kind kind) {
  // The kind is tested first, so a smart status bit in the image of a 1200-series board has no
  // effect.
  return kind == Kind::SmartStatus && (BoardByte(plug, map::BoardSmartStatusPos) & kSmartStatus);
}

void RepairBoardBcd(CodePlug& plug) {
  for (const BcdRange& range : kBcdRanges) {
    for (int i = range.first; i < range.first + range.length; ++i) {
      uint8_t& byte = BoardByte(plug, i);
      // Each half is judged by itself and a bad one becomes 0 while the good one stays: 0xA5
      // becomes 0x05, 0x3C becomes 0x30 and 0xFF becomes 0x00. Valid BCD bytes pass unchanged, so
      // repeating the repair does no harm.
      if ((byte >> 4) > 9) byte &= 0x0F;
      if ((byte & 0x0F) > 9) byte &= 0xF0;
    }
  }
}

std::string_view Signalling1200HelpPrefix(Signalling1200Kind kind) {
  return kind == Kind::Vkd1200 ? "M2" : "SS";
}

void DrawSignalling1200Title(host::Console& console, std::string_view first_row,
                             std::string_view second_row) {
  DrawOptionTitle(console, first_row, kHelpHintCapital, kRadioNameSpaced, kRadioColumn);
  // DrawOptionTitle ends in light grey, so the second title row needs white set again, and light
  // grey is restored for what follows.
  console.SetForeground(kWhite);
  console.WriteAt(1, 2, second_row);
  console.SetForeground(kLightGrey);
}

void Signalling1200Editor(OptionContext& context, Signalling1200Kind kind) {
  CodePlug& plug = context.plug;
  // Written on entry, before any screen, so opening the editor is enough to mark the option as
  // installed and to set its kind, even if nothing else is changed.
  plug.Byte(map::SignallingSection) = kInstalled;
  plug.Byte(map::SignallingSection + map::SignallingKindPos) =
      kind == Kind::Vkd1200 ? kVkd1200Marker : kSmartStatusMarker;
  // Has to run before the system screen, which decodes fleet, group and unit ID as decimal digits.
  RepairBoardBcd(plug);

  uint8_t& ptt = BoardByte(plug, map::BoardPttIdPos);
  SlavedBitCounter counter(plug);
  const bool owned =
      FindOwnedBit(OwnerByte(plug, SlavedOwner::Signalling1200), kPttIdK) != kNoOwnedBit;
  // The flag in the image and the bit recorded in the owner byte may disagree, so both go into the
  // decision. The next line clears the flag if slaving does not come out as on, and the screen
  // then starts from a consistent state.
  SlavedSetting slaved = counter.Found(kPttIdWidth, (ptt & kPttIdSlaved) != 0, owned);
  if (!slaved.On) ptt &= static_cast<uint8_t>(~kPttIdSlaved);

  SystemScreen(context, kind, counter, slaved).Run();
  // Runs only after the system screen is left, when both the slaving choice and the PTT ID enable
  // bit are final.
  ReconcilePttIdSlaving(plug, slaved);
  StatusScreen(context, kind).Run();
  // Smart status brings the bit in byte 32 with it. It is set before the page screens run, so they
  // work on the updated byte; turning smart status off does not clear it here.
  if (SmartStatusOn(plug, kind)) BoardByte(plug, map::BoardCallPos) |= kAutoSelCall;
  Signalling1200PageScreens(context, kind);
}

void Vkd1200Editor(OptionContext& context) {
  Signalling1200Editor(context, Kind::Vkd1200);
}

void SmartStatusEditor(OptionContext& context) {
  Signalling1200Editor(context, Kind::SmartStatus);
}

void StepMode1200PttId(CodePlug& plug, const InstalledOptions& options, int mode,
                       bool /*increment*/) {
  // Both kinds use the same board image and the same owner, so either one installed is enough.
  if (!options.Signalling1200 && !options.SmartStatus) return;
  if ((BoardByte(plug, map::BoardPttIdPos) & kPttIdSlaved) == 0) return;
  // The field is one bit wide, so exclusive or with 1 swaps 0 and 1, and both keys do the same.
  const int bit = ReadSlavedField(plug, mode, SlavedOwner::Signalling1200, kPttIdK, kPttIdWidth);
  WriteSlavedField(plug, mode, SlavedOwner::Signalling1200, kPttIdK, kPttIdWidth, bit ^ 1);
}

Signalling1200Report Signalling1200ReportRows(const CodePlug& plug, const InstalledOptions& options,
                                              Signalling1200Kind kind) {
  Signalling1200Report report;
  // The plug is const here, so this picks the overload that returns a copy, and printing cannot
  // alter the image.
  const auto board = [&](int position) { return BoardByte(plug, position); };
  const auto yes_no = [](bool yes) { return std::string(ReportYesNo(yes)); };
  const uint8_t ptt = board(map::BoardPttIdPos);
  const uint8_t emergency = board(map::BoardEmergencyPos);
  const Silent silent = SilentOf(emergency);
  const std::span<const uint8_t> image = plug.SignallingBoardImage;
  report.system = {
      {"FLEET", std::to_string(PackedBcdAt(image, map::BoardFleetPos, 1, kFleetMask))},
      {"GROUP", std::to_string(PackedBcdAt(image, map::BoardGroupPos, 1))},
      {"UNIT ID", std::to_string(PackedBcdAt(image, map::BoardUnitPos, 2))},
      {"SYSTEM DELAY", std::to_string((board(map::BoardDelayPos) & kDelayMask) * 100) + " MS"},
      {"SYSTEM ACCESS TONE", yes_no(board(map::BoardAccessTonePos) & 1)},
      {" PTT ID SIDETONE", yes_no(ptt & kSideTone)},
      {" PTT ID ENABLE", yes_no(ptt & kPttIdEnable)},
      {" PTT ID MODE SLAVING", (ptt & kPttIdEnable) ? yes_no(ptt & kPttIdSlaved) : "N/A"},
      {" EMERGENCY", yes_no(emergency & kEmergency)},
      {" SILENT EMERGENCY",
       silent == Silent::NotApplicable ? "N/A" : yes_no(silent == Silent::Enabled)},
      {" EMERGENCY MODE",
       (emergency & kEmergency)
           ? " " + ModeNumberWords(plug, emergency & kFixed, board(map::BoardEmergencyModePos))
           : " N/A"},
  };

  const bool simple = board(map::BoardStatusPos) & kSimpleStatus;
  const bool smart = SmartStatusOn(plug, kind);
  const bool message = board(map::BoardStatusPos) & kMessage;
  std::string status = simple ? " ENABLED  " : " DISABLED";
  // The 1200-series kind keeps the plain wording chosen above. The smart status kind has three
  // states, with simple tested first as on the screen.
  if (kind == Kind::SmartStatus) {
    status = simple ? " SIMPLE STATUS ENABLED" : smart ? " SMART STATUS ENABLED" : " DISABLED ";
  }
  std::string statuses = " N/A";
  if (simple) statuses = " " + std::to_string(board(map::BoardStatusCountPos) & kCountMask);
  // The smart count is used only when simple status is off, matching the count shown on the status
  // screen; with neither on, the text stays N/A.
  if (!simple && smart)
    statuses = " " + std::to_string(board(map::BoardSmartCountPos) & kCountMask);
  // Uses the combined bits, so a mode is also printed when smart status alone is on.
  const int mode_bits = StatusModeBits(plug, kind);
  report.status = {
      {" STATUS", status},
      {" MESSAGE", message ? " ENABLED  " : " DISABLED"},
      {" NUMBER OF STATUSES", statuses},
      {" NUMBER OF MESSAGES",
       message ? " " + std::to_string(board(map::BoardMessageCountPos) & kCountMask) : " N/A"},
      {" STS/MSG MODE",
       (mode_bits & (kMessage | kSimpleStatus)) == 0
           ? " N/A"
           : " " + ModeNumberWords(plug, mode_bits & kFixed, board(map::BoardStatusModePos))},
  };
  // This is the flag as stored, without the enable test made for the PTT ID MODE SLAVING row, so
  // it can be true while that row prints N/A.
  report.ptt_id_slaved = (ptt & kPttIdSlaved) != 0;
  // Called last, with the system and status sections already filled, to add the page screens' part
  // to the same report.
  Signalling1200PageReport(plug, options, kind, report);
  return report;
}
