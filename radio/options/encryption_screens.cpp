#include "radio/options/encryption_screens.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/slaved_settings.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kFlagsByte = map::EncryptionSection;
constexpr int kControlByte = map::EncryptionSection + map::EncryptionControlPos;
constexpr int kAlertByte = map::EncryptionSection + map::EncryptionAlertPos;
constexpr int kLevelByte = map::EncryptionSection + map::EncryptionLevelPos;
constexpr int kEchoDelayByte = map::EncryptionSection + map::EncryptionEchoDelayPos;
constexpr SlavedOwner kOwner = SlavedOwner::Encryption;

// The first byte.
constexpr uint8_t kSecurityMonitor = 0x40;
constexpr uint8_t kDualCode = 0x20;
constexpr uint8_t kMultiKey = 0x10;
constexpr uint8_t kKeyFailTone = 0x08;
constexpr uint8_t kClearTransmitTone = 0x04;
// The control byte. Bits 2-0 hold 1 while dual code is on.
constexpr uint8_t kProperCode = 0x80;
constexpr uint8_t kDualCodeType = 0x40;
constexpr uint8_t kOnOffBits = 0x18;
constexpr uint8_t kOnOffFullBit = 0x08;
constexpr uint8_t kDualCodeNumber = 0x07;
// The alert byte.
constexpr uint8_t kXlScan = 0x10;
constexpr uint8_t kXlEncryption = 0x08;
constexpr uint8_t kXlBoth = kXlScan | kXlEncryption;
constexpr uint8_t kAlertTone = 0x04;
// The scan squelch level code of levels 1 to 4. It reads through bits 4-0;
// a level written here replaces those bits (see WriteLevel).
constexpr std::array<uint8_t, 4> kLevelCodes = {1, 4, 8, 12};
constexpr uint8_t kLevelCodeMask = 0x1F;
constexpr uint8_t kLevelNibble = 0x0F;
constexpr int kRepairedLevel = 3;
// The echo cancel delay, in steps of 25 ms.
constexpr uint8_t kEchoDelayMask = 0x1F;
constexpr int kDelayStep = 25;
constexpr int kLongestDelay = 775;

constexpr int kLabelColumn = 13;
constexpr int kValueColumn = 53;
constexpr int kValueWidth = 17;
constexpr int kLevelWidth = 5;

constexpr std::string_view kModeSlaved = " MODE SLAVED     ";
constexpr std::string_view kOperatorSelect = " OPERATOR SELECT ";
constexpr std::string_view kNotApplicable = " N/A ";

constexpr std::string_view kMultiKeyOn = "Multi-key must be turned off to turn on Dual Code.";
constexpr std::string_view kTypeNeedsDualCode =
    "DUAL CODE TYPE SELECTION is not operational if Dual Code if off.";
constexpr std::string_view kDualCodeOverflow = "Mode Slaved option overflow.";
constexpr std::string_view kTypeOverflow = "Mode slaved option overflow";
constexpr std::string_view kOnOffOverflow = "Mode Slaved Option OverFlow";

enum class Value { Flag, DualCode, DualCodeType, OnOff, XlEncryption, XlScan, Level, EchoDelay };

struct Item {
  std::string_view label;
  Value value;
  int byte = 0;     // for flags
  uint8_t bit = 0;  // for flags
};

enum class Kind { Basic, FullFeatured };

struct Screen {
  Kind kind;
  std::string_view title;
  int radio_column;
  std::string_view help_prefix;
  int return_kind;
  int on_off_width;
  uint8_t on_off_set;  // the control bits switching on/off slaving on sets
  std::span<const Item> items;
};

constexpr Item kBasicItems[] = {
    {" SYSTEM SECURITY MONITOR...............", Value::Flag, kFlagsByte, kSecurityMonitor},
    {" DUAL CODE.............................", Value::DualCode},
    {" DUAL CODE TYPE SELECTION..............", Value::DualCodeType},
    {" ON / OFF OPERATION CONTROL............", Value::OnOff},
    {" KEY FAIL ALERT TONE...................", Value::Flag, kFlagsByte, kKeyFailTone},
    {" CLEAR TRANSMIT ALERT TONE.............", Value::Flag, kFlagsByte, kClearTransmitTone},
    {" PL OVERRIDE ALERT TONE................", Value::Flag, kAlertByte, kAlertTone},
};

constexpr Item kFullItems[] = {
    {" SYSTEM SECURITY MONITOR...............", Value::Flag, kFlagsByte, kSecurityMonitor},
    {" DUAL CODE ENABLE......................", Value::DualCode},
    {" DUAL CODE TYPE SELECTION..............", Value::DualCodeType},
    {" ON / OFF OPERATION CONTROL............", Value::OnOff},
    {" RECEIVE CLEAR ALERT TONE..............", Value::Flag, kAlertByte, kAlertTone},
    {" PROPER CODE...........................", Value::Flag, kControlByte, kProperCode},
    {" XL ENCRY. (either Q151, Q153 or Q154).", Value::XlEncryption, kAlertByte, kXlEncryption},
    {" XL SCAN SQ.(either Q151,Q153 or Q154).", Value::XlScan},
    {" SCAN SQUELCH SETTING LEVEL............", Value::Level},
    {" ECHO CANCEL DELAY......................", Value::EchoDelay},
};

constexpr Screen kBasic = {Kind::Basic, "BASIC VOXSHROUD PROGAMMING", 35, "BS", 3, 4, kOnOffBits,
                           kBasicItems};
constexpr Screen kFull = {
    Kind::FullFeatured, "FULL FEATURED VOXSHROUD PROGAMMING", 38, "FF", 6, 2, kOnOffFullBit,
    kFullItems};

bool OnOffFlag(const CodePlug& plug, Kind kind) {
  const uint8_t control = plug.Byte(kControlByte);
  return (control & (kind == Kind::Basic ? kOnOffBits : kOnOffFullBit)) != 0;
}

// The slaving state of an open screen: the working count and the two
// settings, plus owner bits that match no flag of the section (an image from
// elsewhere), which are freed on leaving.
struct EncryptionSlaving {
  SlavedBitCounter counter;
  SlavedSetting dual_code;
  SlavedSetting on_off;
  SlavedSetting unmatched;
};

// The settings as the screen finds them. When the owner byte holds exactly
// the bits the flags ask for, each flagged setting owns its field. Otherwise
// (an empty owner byte under a mode slaved flag, or bits no flag accounts
// for) the owned bits are counted as freed and each flagged setting as
// switched on, to get a fresh field on leaving; one that finds no room is
// switched off here, its flag cleared.
EncryptionSlaving FindSlaving(CodePlug& plug, const Screen& screen) {
  EncryptionSlaving s{SlavedBitCounter(plug), {}, {}, {}};
  const bool dual_flag = DualCodeSlaved(plug);
  const bool on_off_flag = OnOffFlag(plug, screen.kind);
  const int owned = std::popcount(OwnerByte(plug, kOwner));
  const int wanted =
      (dual_flag ? kEncryptionFieldWidth : 0) + (on_off_flag ? screen.on_off_width : 0);
  const bool agree = owned == wanted;
  s.unmatched = s.counter.Found(owned, false, !agree && owned > 0);
  s.dual_code = s.counter.Found(kEncryptionFieldWidth, dual_flag, agree && dual_flag);
  s.on_off = s.counter.Found(screen.on_off_width, on_off_flag, agree && on_off_flag);
  uint8_t& control = plug.Byte(kControlByte);
  if (dual_flag && !s.dual_code.On) control &= static_cast<uint8_t>(~kDualCodeType);
  if (on_off_flag && !s.on_off.On) control &= static_cast<uint8_t>(~kOnOffBits);
  return s;
}

// Frees the fields switched off and allocates those switched on. The owner
// bits lie, from the top: basic on/off upper, dual code, on/off lower;
// full-featured on/off, dual code. Other options' fields may lie between
// them, so each field is found again by its own owner bits.
void ReconcileSlaving(CodePlug& plug, const Screen& screen, const EncryptionSlaving& s) {
  constexpr int w = kEncryptionFieldWidth;
  const bool basic = screen.kind == Kind::Basic;
  if (s.unmatched.AllocatedOnEntry) {
    for (int bit = 0; bit < 8 && OwnerByte(plug, kOwner) != 0; ++bit) {
      RemoveOwnedField(plug, kOwner, 1, 1);
    }
  }
  bool dual_code = s.dual_code.AllocatedOnEntry;
  bool on_off = s.on_off.AllocatedOnEntry;
  if (dual_code && !s.dual_code.On) {
    RemoveOwnedField(plug, kOwner, on_off ? 4 : 2, w);
    dual_code = false;
  }
  if (on_off && !s.on_off.On) {
    // Basic's two fields one at a time, the lower one first.
    if (basic) RemoveOwnedField(plug, kOwner, dual_code ? 6 : 4, w);
    RemoveOwnedField(plug, kOwner, 2, w);
    on_off = false;
  }
  if (!s.dual_code.AllocatedOnEntry && s.dual_code.On) {
    InsertOwnedField(plug, kOwner, w, PositionAfterOwnField(plug, kOwner, on_off ? 3 : 1));
    dual_code = true;
  }
  if (!s.on_off.AllocatedOnEntry && s.on_off.On) {
    if (basic && dual_code) {
      InsertOwnedField(plug, kOwner, w, PositionAfterOwnField(plug, kOwner, 1));
      InsertOwnedField(plug, kOwner, w, PositionAfterOwnField(plug, kOwner, 5));
    } else {
      InsertOwnedField(plug, kOwner, screen.on_off_width, PositionAfterOwnField(plug, kOwner, 1));
    }
  }
}

// With XL encryption off, XL scan squelch is cleared and the level nibble
// set to `level_nibble`.
void ClearXlWhenOff(CodePlug& plug, uint8_t level_nibble) {
  uint8_t& alert = plug.Byte(kAlertByte);
  if (alert & kXlEncryption) return;
  alert &= static_cast<uint8_t>(~kXlBoth);
  uint8_t& level = plug.Byte(kLevelByte);
  level = static_cast<uint8_t>((level & ~kLevelNibble) | level_nibble);
}

class EncryptionScreen : public OptionScreen {
 public:
  EncryptionScreen(OptionContext& context, const Screen& screen, EncryptionSlaving& slaving)
      : OptionScreen(context), screen_(screen), slaving_(slaving) {}

 private:
  static int RowOf(int item) { return item + 7; }
  const Item& ItemAt(int item) const { return screen_.items[static_cast<size_t>(item - 1)]; }
  uint8_t& Flags() { return Plug().Byte(kFlagsByte); }
  uint8_t& Control() { return Plug().Byte(kControlByte); }
  uint8_t& Alert() { return Plug().Byte(kAlertByte); }
  bool XlScanOn() { return (Alert() & kXlBoth) == kXlBoth; }

  int ItemCount() const override { return static_cast<int>(screen_.items.size()); }
  void DrawTitle() override {
    DrawOptionTitle(Console(), screen_.title, kHelpHint, kRadioName, screen_.radio_column);
  }
  OptionHelp HelpFor(int item) const override {
    return {screen_.help_prefix, item, screen_.return_kind};
  }

  void DrawItem(int item) override {
    const Item& entry = ItemAt(item);
    Console().WriteAt(kLabelColumn, RowOf(item), entry.label);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(entry));
  }

  // Drawing the level and the delay also takes them as the working values
  // the steps start from; a level code that is none of the four is set to
  // level 3 as it is drawn.
  std::string ValueText(const Item& entry) {
    switch (entry.value) {
      case Value::Flag:
      case Value::XlEncryption:
        return std::string(YesNoText(Plug().Byte(entry.byte) & entry.bit));
      case Value::DualCode:
        return std::string(YesNoText(Flags() & kDualCode));
      case Value::DualCodeType:
        return std::string(Control() & kDualCodeType ? kModeSlaved : kOperatorSelect);
      case Value::OnOff:
        return std::string(Control() & kOnOffBits ? kModeSlaved : kOperatorSelect);
      case Value::XlScan:
        return std::string(YesNoText(XlScanOn()));
      case Value::Level:
        if (!XlScanOn()) return std::string(kNotApplicable);
        working_level_ = StoredLevel();
        return PadValue(" " + std::to_string(working_level_), kLevelWidth);
      case Value::EchoDelay:
        working_delay_ = (Plug().Byte(kEchoDelayByte) & kEchoDelayMask) * kDelayStep;
        return DelayText(working_delay_);
    }
    return {};
  }

  int StoredLevel() {
    const int code = Plug().Byte(kLevelByte) & kLevelCodeMask;
    for (size_t i = 0; i < kLevelCodes.size(); ++i) {
      if (code == kLevelCodes[i]) return static_cast<int>(i) + 1;
    }
    WriteLevel(kRepairedLevel);
    return kRepairedLevel;
  }

  // The level's code replaces the low bits the code is read through; bits
  // 7-5 stay. (Keeping a stray bit 4 would make every level read back as
  // no level at all.)
  void WriteLevel(int level) {
    uint8_t& byte = Plug().Byte(kLevelByte);
    byte = static_cast<uint8_t>((byte & ~kLevelCodeMask) |
                                kLevelCodes[static_cast<size_t>(level - 1)]);
  }

  static std::string DelayText(int ms) {
    if (ms == 0) return std::string(" OFF             ");
    if (ms < 100) return " " + std::to_string(ms) + " milliSeconds ";
    return " " + std::to_string(ms) + " milliSeconds";
  }

  void ChangeItem(int item, bool increment) override {
    const Item& entry = ItemAt(item);
    switch (entry.value) {
      case Value::Flag:
        Plug().Byte(entry.byte) ^= entry.bit;
        break;
      case Value::DualCode:
        SwitchDualCode();
        break;
      case Value::DualCodeType:
        SwitchDualCodeType();
        break;
      case Value::OnOff:
        SwitchOnOff();
        break;
      case Value::XlEncryption:
        // XL scan squelch and the level below it read through XL encryption.
        Alert() ^= kXlEncryption;
        DrawNormal(item + 1);
        DrawNormal(item + 2);
        break;
      case Value::XlScan:
        Alert() ^= kXlScan;
        DrawNormal(item + 1);
        break;
      case Value::Level:
        // Taken even while the level reads N/A, from the last level shown.
        working_level_ = increment ? working_level_ % 4 + 1 : (working_level_ + 2) % 4 + 1;
        WriteLevel(working_level_);
        break;
      case Value::EchoDelay:
        if (increment) {
          working_delay_ = working_delay_ >= kLongestDelay ? 0 : working_delay_ + kDelayStep;
        } else {
          working_delay_ = working_delay_ <= 0 ? kLongestDelay : working_delay_ - kDelayStep;
        }
        Plug().Byte(kEchoDelayByte) = static_cast<uint8_t>(working_delay_ / kDelayStep);
        break;
    }
  }

  // Dual code on or off; with the mode slaved type, on needs two free
  // slaved bits. Multi-key keeps it from being switched on.
  void SwitchDualCode() {
    const bool slaved_type = Control() & kDualCodeType;
    if (Flags() & kDualCode) {
      if (slaved_type) slaving_.counter.Switch(slaving_.dual_code, false);
      Flags() &= static_cast<uint8_t>(~kDualCode);
      Control() &= static_cast<uint8_t>(~kDualCodeNumber);
      return;
    }
    if (Flags() & kMultiKey) {
      ShowError(Console(), kMultiKeyOn);
      return;
    }
    if (slaved_type &&
        !slaving_.counter.Switch(Console(), slaving_.dual_code, true, kDualCodeOverflow)) {
      return;
    }
    Flags() |= kDualCode;
    Control() = static_cast<uint8_t>((Control() & ~kDualCodeNumber) | 1);
  }

  void SwitchDualCodeType() {
    if ((Flags() & kDualCode) == 0) {
      ShowError(Console(), kTypeNeedsDualCode);
    } else if (slaving_.dual_code.On) {
      slaving_.counter.Switch(slaving_.dual_code, false);
      Control() &= static_cast<uint8_t>(~kDualCodeType);
    } else if (slaving_.counter.Switch(Console(), slaving_.dual_code, true, kTypeOverflow)) {
      Control() |= kDualCodeType;
    }
  }

  void SwitchOnOff() {
    if (slaving_.on_off.On) {
      slaving_.counter.Switch(slaving_.on_off, false);
      Control() &= static_cast<uint8_t>(~kOnOffBits);
    } else if (slaving_.counter.Switch(Console(), slaving_.on_off, true, kOnOffOverflow)) {
      Control() |= screen_.on_off_set;
    }
  }

  const Screen& screen_;
  EncryptionSlaving& slaving_;
  int working_level_ = kRepairedLevel;
  int working_delay_ = 0;
};

void RunEncryptionEditor(OptionContext& context, const Screen& screen) {
  CodePlug& plug = context.plug;
  const bool full = screen.kind == Kind::FullFeatured;
  // With XL encryption off, a later switch-on of both XL items shows level 3.
  if (full) ClearXlWhenOff(plug, kLevelCodes[kRepairedLevel - 1]);
  EncryptionSlaving slaving = FindSlaving(plug, screen);
  EncryptionScreen editor(context, screen, slaving);
  editor.Run();
  ReconcileSlaving(plug, screen, slaving);
  if (full) ClearXlWhenOff(plug, 0);
}

// The option page's next value of a 2-bit field.
int NextModeValue(int value, bool increment) {
  constexpr std::array<int, 4> kIncrement = {2, 2, 3, 0};
  constexpr std::array<int, 4> kDecrement = {3, 3, 0, 2};
  return (increment ? kIncrement : kDecrement)[static_cast<size_t>(value & 3)];
}

bool EitherKind(const InstalledOptions& options) {
  return options.BasicEncryption || options.FullEncryption;
}

}  // namespace

void BasicEncryptionEditor(OptionContext& context) {
  RunEncryptionEditor(context, kBasic);
}

void FullEncryptionEditor(OptionContext& context) {
  RunEncryptionEditor(context, kFull);
}

bool DualCodeSlaved(const CodePlug& plug) {
  return (plug.Byte(kFlagsByte) & kDualCode) && (plug.Byte(kControlByte) & kDualCodeType);
}

bool OnOffSlaved(const CodePlug& plug, const InstalledOptions& options) {
  return OnOffFlag(plug, options.BasicEncryption ? Kind::Basic : Kind::FullFeatured);
}

int DualCodeFieldK(const CodePlug& plug, const InstalledOptions& options) {
  return OnOffSlaved(plug, options) ? 4 : 2;
}

void StepModeDualCode(CodePlug& plug, const InstalledOptions& options, int mode, bool increment) {
  if (!EitherKind(options) || !DualCodeSlaved(plug)) return;
  const int k = DualCodeFieldK(plug, options);
  const int value = ReadSlavedField(plug, mode, kOwner, k, kEncryptionFieldWidth);
  WriteSlavedField(plug, mode, kOwner, k, kEncryptionFieldWidth, NextModeValue(value, increment));
}

void StepModeOnOff(CodePlug& plug, const InstalledOptions& options, int mode, bool increment) {
  if (!EitherKind(options) || !OnOffSlaved(plug, options)) return;
  const int value = ReadSlavedField(plug, mode, kOwner, kOnOffFieldK, kEncryptionFieldWidth);
  const int next = NextModeValue(value, increment);
  WriteSlavedField(plug, mode, kOwner, kOnOffFieldK, kEncryptionFieldWidth, next);
  if (options.BasicEncryption) {
    const int lower_k = DualCodeSlaved(plug) ? 6 : 4;
    WriteSlavedField(plug, mode, kOwner, lower_k, kEncryptionFieldWidth, next);
  }
}
