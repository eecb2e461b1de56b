/*
 * Edits the PTT ID and emergency section of the code plug in place, through two item-list screens
 * run in turn. PttIdEditor first brings the mode slaving flag into line with the bit the option
 * owns, then runs the identity screen, and the alert bit left by that screen decides what follows.
 * With it on, the second screen runs and the slaved bit is reconciled afterwards; with it off, the
 * second screen's settings are wiped and the owned bit is freed. Both screens write straight into
 * the plug's bytes, so the editor's references see each change at once. StepModePttId is a
 * separate entry that flips one mode's bit.
 */
#include "radio/options/ptt_id_screens.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/option_fields.hpp"
#include "radio/options/slaved_settings.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kTimingByte = map::PttIdSection;
constexpr int kFlagsByte = map::PttIdSection + map::PttIdFlagsPos;
constexpr int kEmergencyModeByte = map::PttIdSection + map::PttIdEmergencyModePos;
constexpr int kFleetByte = map::PttIdSection + map::PttIdFleetPos;
constexpr int kGroupByte = map::PttIdSection + map::PttIdGroupPos;
constexpr int kUnitBytes = map::PttIdSection + map::PttIdUnitPos;

// The first byte: bit 6 is cleared whenever the option is entered, bits 5-4
// are the PTT ID timing, bits 3-0 the system delay in 100 ms.
constexpr uint8_t kEnteredBit = 0x40;
// A first byte of 0x25 holds timing 2 and a delay of 5, which the screen shows as 500 mS.
constexpr uint8_t kTimingMask = 0x30;
constexpr int kTimingShift = 4;
constexpr uint8_t kDelayMask = 0x0F;
// The flags byte.
constexpr int kEmergencyFixedBit = 7;
constexpr uint8_t kModeSlaved = 0x40;
constexpr uint8_t kSidetone = 0x20;
constexpr uint8_t kSilentAlarm = 0x10;
constexpr uint8_t kAlert = 0x08;
// What switching the alert off clears: bits 6-4 of the first byte, bits
// 7-3 of the flags.
constexpr uint8_t kTimingAndEntered = 0x70;
// The union of the five flags above (0x80, 0x40, 0x20, 0x10 and 0x08), so bits 2-0 of the flags
// byte survive the wipe. A new setting that depends on the alert switch must be added here too.
constexpr uint8_t kAlertSettings = 0xF8;
constexpr uint8_t kFleetMask = 0x7F;

constexpr int kPttIdK = 1;
// One bit per mode, which is why StepModePttId can flip the field with an exclusive or of 1.
constexpr int kPttIdWidth = 1;

constexpr int kLabelColumn = 16;
constexpr int kHeadingColumn = 12;
constexpr int kValueColumn = 56;
// One column right of the value, because the value text starts with a space; typing thus begins
// where the first digit stands.
constexpr int kEntryColumn = 57;
constexpr int kRadioColumn = 35;
constexpr int kHelpReturnKind = 5;

constexpr std::string_view kNotApplicable = " N/A ";
constexpr std::string_view kInoperative = "Inoperative with Q171, Q172 or Q173 in system.";
constexpr std::string_view kOverflow = "Mode slaved option overflow.";

// Row 1 (and with mobile voice storage row 2) of both screens.
void DrawPttIdTitle(host::Console& console, const InstalledOptions& options,
                    std::string_view ptt_id_title) {
  // The first row ends in "AND" and row 2 completes it, so with voice storage both screens carry
  // the same title and ptt_id_title goes unused.
  if (options.VoiceStorage) {
    DrawOptionTitle(console, "PTT ID / EMERGENCY AND", kHelpHint, kRadioName, kRadioColumn);
    // DrawOptionTitle writes the radio name last in light grey, so white has to be set again for
    // row 2, and light grey restored for what is drawn after the title.
    console.SetForeground(kWhite);
    console.WriteAt(1, 2, "MOBILE VOICE STORAGE PROGRAMMING");
    console.SetForeground(kLightGrey);
  } else {
    DrawOptionTitle(console, ptt_id_title, kHelpHint, kRadioName, kRadioColumn);
  }
}

// Screen VA: fleet, group, unit ID, system delay, the alert switch.
class IdentityScreen : public OptionScreen {
 public:
  using OptionScreen::OptionScreen;

 private:
  // Items count from 1: kLabels and the number entries are indexed with item - 1, and HelpFor
  // passes the item as the section of the help file. Reordering the items means reordering all
  // three.
  enum Item { kFleet = 1, kGroup, kUnit, kDelay, kAlertItem, kItems = kAlertItem };
  static constexpr std::array<std::string_view, kItems> kLabels = {
      " FLEET.................................", " GROUP.................................",
      " UNIT ID...............................", " SYSTEM DELAY..........................",
      " PTT ID / EMERGENCY ALERT.............."};

  static int RowOf(int item) { return item + 5; }
  int ItemCount() const override { return kItems; }
  void DrawTitle() override {
    DrawPttIdTitle(Console(), context_.options, "PTT ID / EMERGENCY PROGRAMMING");
  }
  OptionHelp HelpFor(int item) const override { return {"VA", item, kHelpReturnKind}; }

  std::span<uint8_t> Identity(int item) {
    switch (item) {
      case kFleet:
        return {&Plug().Byte(kFleetByte), 1};
      case kGroup:
        return {&Plug().Byte(kGroupByte), 1};
      default:
        return {&Plug().Byte(kUnitBytes), 2};
    }
  }
  int IdentityValue(int item) {
    if (item != kFleet) return PackedBcdValue(Identity(item));
    // Bit 7 is masked off in a local copy, so reading leaves the plug's byte as it was. A byte of
    // 0x85 reads as fleet 5.
    const uint8_t fleet = Plug().Byte(kFleetByte) & kFleetMask;
    return PackedBcdValue({&fleet, 1});
  }

  std::string ValueText(int item) {
    const uint8_t first = Plug().Byte(kTimingByte);
    switch (item) {
      case kFleet:
      case kGroup:
      case kUnit:
        return PadValue(" " + std::to_string(IdentityValue(item)), 6);
      case kDelay: {
        const int ms = (first & kDelayMask) * 100;
        // The three forms are padded to nine characters, so stepping from 1000 mS to 900 mS or
        // from 100 mS to 0 leaves no stray characters on the row.
        if (ms == 0) return " 0 mS    ";
        return " " + std::to_string(ms) + (ms >= 1000 ? " mS " : " mS  ");
      }
      default:
        if (context_.options.Signalling600) return std::string(kNotApplicable);
        return std::string(YesNoText(Plug().Byte(kFlagsByte) & kAlert));
    }
  }

  void DrawItem(int item) override {
    Console().WriteAt(kLabelColumn, RowOf(item), kLabels[static_cast<size_t>(item - 1)]);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(item));
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kFleet:
      case kGroup:
      case kUnit: {
        constexpr std::array<NumberEntry, 3> kEntries = {
            {{"", 1, 1, 9}, {"", 2, 1, 99}, {"", 4, 1, 9999}}};
        const int value = EnterOptionNumber(Console(), kEntries[static_cast<size_t>(item - 1)],
                                            kEntryColumn, RowOf(item));
        StorePackedBcd(Identity(item), value);
        break;
      }
      case kDelay: {
        // Right lowers the delay, Left raises it.
        uint8_t& first = Plug().Byte(kTimingByte);
        // Adding 15 modulo 16 is a step down by one, so no negative value arises: 5 becomes 20 %
        // 16 = 4, and 0 wraps to 15 (1500 mS). The upper four bits of the byte are kept by the
        // next line.
        const int delay = ((first & kDelayMask) + (increment ? 15 : 1)) % 16;
        first = static_cast<uint8_t>((first & ~kDelayMask) | delay);
        break;
      }
      default:
        // PttIdEditor cleared the alert bit before this screen opened. Refusing the switch here
        // keeps it clear, so with the 600-series option the second screen is not reached.
        if (context_.options.Signalling600) {
          ShowError(Console(), kInoperative);
        } else {
          Plug().Byte(kFlagsByte) ^= kAlert;
        }
    }
  }
};

// Screen VB: PTT ID timing, sidetone and mode slaving under the heading
// "PTT ID"; the emergency mode and the silent alarm under "EMERGENCY DATA
// CHANNEL".
class PttIdEmergencyScreen : public OptionScreen {
 public:
  // Both references are to locals of PttIdEditor, which must outlive the screen; the editor hands
  // the same slaved setting to the reconciliation once Run returns.
  PttIdEmergencyScreen(OptionContext& context, SlavedBitCounter& counter, SlavedSetting& slaved)
      : OptionScreen(context), counter_(counter), slaved_(slaved) {}

 private:
  // The two headings are items so that their text is drawn from kLines like the rest, but they
  // have no value and ChangeItem ignores them. They still take up numbers, so the timing is help
  // section 2, not 1.
  enum Item {
    kPttIdHeading = 1,
    kTiming,
    kSidetoneItem,
    kSlavedItem,
    kEmergencyHeading,
    kEmergencyMode,
    kSilentAlarmItem,
    kItems = kSilentAlarmItem
  };
  struct Line {
    std::string_view label;
    int column;
    int row;
  };
  static constexpr std::array<Line, kItems> kLines = {{
      {"PTT ID", kHeadingColumn, 6},
      {" PTT ID................................", kLabelColumn, 7},
      {" PTT ID SIDETONE.......................", kLabelColumn, 8},
      {" MODE SLAVED PTT ID....................", kLabelColumn, 9},
      {"EMERGENCY DATA CHANNEL", kHeadingColumn, 11},
      {" EMERGENCY MODE........................", kLabelColumn, 12},
      {" SILENT ALARM..........................", kLabelColumn, 13},
  }};
  const Line& LineAt(int item) const { return kLines[static_cast<size_t>(item - 1)]; }
  uint8_t& Flags() { return Plug().Byte(kFlagsByte); }

  int ItemCount() const override { return kItems; }
  bool ItemShown(int item) const override {
    return item != kPttIdHeading && item != kEmergencyHeading;
  }
  void DrawTitle() override {
    DrawPttIdTitle(Console(), context_.options, "PTT ID EMERGENCY PROGRAMMING");
  }
  OptionHelp HelpFor(int item) const override { return {"VB", item, kHelpReturnKind}; }

  void DrawItem(int item) override {
    const Line& line = LineAt(item);
    Console().WriteAt(line.column, line.row, line.label);
    const uint8_t flags = Flags();
    switch (item) {
      case kTiming: {
        const int timing = (Plug().Byte(kTimingByte) & kTimingMask) >> kTimingShift;
        Console().WriteAt(kValueColumn, line.row, PttIdTimingText(timing));
        break;
      }
      case kSidetoneItem:
        Console().WriteAt(kValueColumn, line.row, YesNoText(flags & kSidetone));
        break;
      case kSlavedItem:
        Console().WriteAt(kValueColumn, line.row, YesNoText(flags & kModeSlaved));
        break;
      case kEmergencyMode:
        Console().WriteAt(kValueColumn, line.row,
                          ModeNumberText(Plug(), (flags >> kEmergencyFixedBit) & 1,
                                         Plug().Byte(kEmergencyModeByte), ModeDigits::AsMany));
        break;
      case kSilentAlarmItem:
        Console().WriteAt(kValueColumn, line.row, YesNoText(flags & kSilentAlarm));
        break;
      default:
        break;
    }
  }

  void ChangeItem(int item, bool increment) override {
    uint8_t& flags = Flags();
    switch (item) {
      case kTiming:
        StepTiming(increment);
        break;
      case kSidetoneItem:
        flags ^= kSidetone;
        break;
      case kSlavedItem:
        // Switching off needs no room and is done at once. Switching on can fail when the mode
        // slaved bits run out, so the flag is set only if the counter accepts it; otherwise flag
        // and counter would disagree.
        if (flags & kModeSlaved) {
          counter_.Switch(slaved_, false);
          flags &= static_cast<uint8_t>(~kModeSlaved);
        } else if (counter_.Switch(Console(), slaved_, true, kOverflow)) {
          flags |= kModeSlaved;
        }
        break;
      case kEmergencyMode:
        // The fixed bit shares the flags byte with the other switches while the mode number has
        // its own byte, so the step is given both.
        StepFixedMode(flags, kEmergencyFixedBit, Plug().Byte(kEmergencyModeByte),
                      Plug().Byte(map::TotalModeCount), increment, SelectedModeNumber::Kept);
        break;
      case kSilentAlarmItem:
        flags ^= kSilentAlarm;
        break;
      default:
        break;
    }
  }

  void StepTiming(bool increment) {
    uint8_t& first = Plug().Byte(kTimingByte);
    // Only bits 5-4 are replaced: a first byte of 0x15 whose timing steps from 1 to 2 becomes
    // 0x25, with the delay of 5 intact.
    const int next = StepPttIdTiming((first & kTimingMask) >> kTimingShift, increment);
    first = static_cast<uint8_t>((first & ~kTimingMask) | (next << kTimingShift));
  }

  SlavedBitCounter& counter_;
  SlavedSetting& slaved_;
};

}  // namespace

void PttIdEditor(OptionContext& context) {
  CodePlug& plug = context.plug;
  uint8_t& first = plug.Byte(kTimingByte);
  uint8_t& flags = plug.Byte(kFlagsByte);

  first &= static_cast<uint8_t>(~kEnteredBit);
  // This must come before the identity screen runs, because that screen then refuses to set the
  // bit. The editor therefore ends in the wipe at the bottom, which also frees any PTT ID bit
  // still owned.
  if (context.options.Signalling600) flags &= static_cast<uint8_t>(~kAlert);
  SlavedBitCounter counter(plug);
  const bool owned = FindOwnedBit(OwnerByte(plug, SlavedOwner::PttId), kPttIdK) != kNoOwnedBit;
  // The flag and the owned bit are two records of the same thing and can disagree in a loaded
  // image. Found weighs both, and the flag is cleared below if the setting does not come out as
  // on.
  SlavedSetting slaved = counter.Found(kPttIdWidth, (flags & kModeSlaved) != 0, owned);
  if (!slaved.On) flags &= static_cast<uint8_t>(~kModeSlaved);

  IdentityScreen identity(context);
  identity.Run();

  if (flags & kAlert) {
    // The wipe below leaves timing 0, so an alert switched on again after being off would open the
    // second screen without a timing. It is given kPttIdOnBegin instead.
    if ((first & kTimingMask) == 0) {
      first = static_cast<uint8_t>((first & ~kTimingMask) | (kPttIdOnBegin << kTimingShift));
    }
    PttIdEmergencyScreen emergency(context, counter, slaved);
    emergency.Run();
    // Built after Run, when slaved holds the final choice; the screen itself changes only the flag
    // and the counter, not the modes' bits.
    const SlavedReconcile steps[] = {
        {&slaved, SlavedOwner::PttId, kPttIdK, SlavedPlacement::AppendOnTop, 0}};
    ReconcileSlavedSettings(plug, steps);
    return;
  }
  // The system delay belongs to the first screen and stays: 0x25 becomes 0x05, still 500 mS.
  first &= static_cast<uint8_t>(~kTimingAndEntered);
  flags &= static_cast<uint8_t>(~kAlertSettings);
  plug.Byte(kEmergencyModeByte) = 0;
  // An owner byte left empty by an image from elsewhere frees nothing.
  RemoveOwnedField(plug, SlavedOwner::PttId, kPttIdK, kPttIdWidth);
  // Cleared last, because RemoveOwnedField needs the owner byte to find the bit it is to free.
  OwnerByte(plug, SlavedOwner::PttId) = 0;
}

void StepModePttId(CodePlug& plug, const InstalledOptions& options, int mode, bool /*increment*/) {
  if (!options.PttIdEmergency && !options.VoiceStorage) return;
  // Without slaving the setting holds for the whole radio, and there is no bit per mode to flip.
  if ((plug.Byte(kFlagsByte) & kModeSlaved) == 0) return;
  const int bit = ReadSlavedField(plug, mode, SlavedOwner::PttId, kPttIdK, kPttIdWidth);
  WriteSlavedField(plug, mode, SlavedOwner::PttId, kPttIdK, kPttIdWidth, bit ^ 1);
}
