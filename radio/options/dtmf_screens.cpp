/*
 * Lets the user edit a radio's DTMF unit call and telephone interconnect settings, which live as
 * packed bits and nibbles in the code plug. DtmfEditor settles the interlocks with other
 * signalling decoders, runs the screen that picks the functions and, if one is picked, the screen
 * for their settings, then brings the per-mode slaved bits into line. DtmfVisit carries the
 * interlocks and the slaving state from the editor to the settings screen and back. The StepMode
 * functions change one mode's slaved value and find it through the same flag bits, so flags and
 * allocated bits have to agree.
 */
#include "radio/options/dtmf_screens.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/slaved_settings.hpp"

namespace {

namespace map = CodePlugMap;

// Offsets into the code plug, all within the DTMF section. The delay and digit time steps use the
// low nibble of their bytes; the alarm byte holds two values, horn in the high nibble and lights
// in the low.
constexpr int kFirstByte = map::DtmfSection;
constexpr int kFunctionsByte = map::DtmfSection + map::DtmfFunctionsPos;
constexpr int kDigitTimeByte = map::DtmfSection + map::DtmfDigitTimePos;
constexpr int kDelayByte = map::DtmfSection + map::DtmfDelayPos;
constexpr int kAlarmByte = map::DtmfSection + map::DtmfAlarmPos;

// The first byte. Bit 6 is cleared whenever the option is entered; bit 4
// mirrors whether a signalling decoder (600-series sel call decode, the
// 1200-series board) is on.
constexpr uint8_t kInstalled = 0x80;
constexpr uint8_t kEnteredBit = 0x40;
constexpr uint8_t kHornLights = 0x20;
constexpr uint8_t kDecoderMirror = 0x10;
// Inverted sense: a set bit means the keypad is off, so the screen shows YES while it is clear.
constexpr uint8_t kKeypadDisabled = 0x08;
// The two slaving flags say that a per-mode field is wanted. They take effect together with the
// matching function bit; see DtmfUnitCallSlaved and DtmfTelephoneSlaved.
constexpr uint8_t kTelephoneSlaved = 0x02;
constexpr uint8_t kUnitCallSlaved = 0x01;
// The functions byte: bit 3 set is no muting, clear AND muting.
constexpr uint8_t kNoMuting = 0x08;
// Unit call both encodes and decodes, which is why its bit appears in kEncodes as well as in
// kDecodes.
constexpr uint8_t kUnitCall = 0x04;
constexpr uint8_t kTelephoneDecode = 0x02;
constexpr uint8_t kTelephoneEncode = 0x01;
constexpr uint8_t kTelephone = kTelephoneDecode | kTelephoneEncode;
constexpr uint8_t kEncodes = kUnitCall | kTelephoneEncode;
constexpr uint8_t kDecodes = kUnitCall | kTelephoneDecode;
constexpr uint8_t kFunctions = kUnitCall | kTelephone;
constexpr uint8_t kLowNibble = 0x0F;

// The 600-series: sel call decode in the functions byte, its muting type in
// bits 7-6 of the sel call byte (AND 0, DATA 3).
constexpr int k600FunctionsByte = map::SignallingSection + map::Vkd600FunctionsPos;
constexpr int k600SelCallByte = map::SignallingSection + map::Vkd600SelCallPos;
constexpr uint8_t k600Decode = 0x40;
constexpr int k600MutingShift = 6;
constexpr int k600MutingAnd = 0;
constexpr int k600MutingData = 3;
// The 1200-series board: bit 2 of the decode byte, which the mirror
// follows; alarm state retained (bit 4) and the horn and light default
// (bits 6-5, 0 H&L OFF) of the same byte; the select call muting type in
// bits 7-6 of the muting byte (AND 0, DATA 2).
constexpr uint8_t kBoardMirrored = 0x04;
constexpr uint8_t kBoardRetained = 0x10;
// Two bits taken as one value: anything but 0 means the horn, the lights or both come on by
// default.
constexpr uint8_t kBoardHornLightDefault = 0x60;
constexpr int kBoardMutingShift = 6;
constexpr int kBoardMutingAnd = 0;
constexpr int kBoardMutingData = 2;

// Bits a slaved setting takes in each mode. DtmfEditor tells from the sum of owned bits which
// fields are present, which works because 1, 2 and 1 + 2 all differ.
constexpr int kUnitCallWidth = 1;
constexpr int kTelephoneWidth = 2;

constexpr int kRadioColumn = 33;
constexpr int kHelpReturnKind = 7;
constexpr std::string_view kNotApplicable = " N/A ";

constexpr std::string_view kOverflow = "Mode Slaved Option Overflow.";
constexpr std::string_view kMutingRefused =
    "AND Muting is not allowed with VKD-600 or VKD1200 Decoder AND or DATA Muting";
constexpr std::string_view kRetainedRefusal =
    "DTMF HORN & LIGHT alarms can't be active if VKD1200 retains HORN & LIGHT state";
constexpr std::string_view kDefaultRefusal =
    "DTMF HORN & LIGHTS can't be ON unless VKD1200 HORN AND LIGHT DEFAULT is OFF";

// Digit codes 0 to 12 as they read; 0 ends a string.
constexpr std::string_view kDigitChars = "E123456789*0#";
// These codes are also positions in kDigitChars, so DigitCodeOf and DtmfDigitChar stay inverse to
// each other only if both are changed together. The digit 0 needs code 11 because code 0 marks the
// end.
constexpr int kStarCode = 10;
constexpr int kZeroCode = 11;
constexpr int kHashCode = 12;

// True if at least one of the bits is set, not necessarily all; the tests with kEncodes, kDecodes
// and kFunctions rely on this.
bool Has(uint8_t byte, uint8_t bits) {
  return (byte & bits) != 0;
}

void Clear(uint8_t& byte, uint8_t bits) {
  byte = static_cast<uint8_t>(byte & ~bits);
}

// Adding 15 modulo 16 is a step down by one, so the value wraps both ways without going negative:
// 15 goes up to 0, and 0 goes down to (0 + 15) % 16 = 15. The high nibble is kept.
void StepLowNibble(uint8_t& byte, bool increment) {
  const int n = ((byte & kLowNibble) + (increment ? 1 : 15)) % 16;
  byte = static_cast<uint8_t>((byte & ~kLowNibble) | n);
}

// The same wrap for the high nibble, with the low one kept; the alarm byte needs this because its
// other half is a separate duration.
void StepHighNibble(uint8_t& byte, bool increment) {
  const int n = ((byte >> 4) + (increment ? 1 : 15)) % 16;
  byte = static_cast<uint8_t>((byte & kLowNibble) | (n << 4));
}

// Any character that is not a DTMF digit gives 0, the end code, so a string stored with one in it
// would read back cut off at that point.
int DigitCodeOf(char ch) {
  switch (ch) {
    case '*':
      return kStarCode;
    case '0':
      return kZeroCode;
    case '#':
      return kHashCode;
    default:
      return ch >= '1' && ch <= '9' ? ch - '0' : 0;
  }
}

// Packs typed characters into the field: the first in the high nibble of
// the first byte, the rest of the field 0 (a string that fills it has no
// end code). A fifth code takes only the high nibble of its byte.
void StoreDtmfDigits(CodePlug& plug, const DtmfDigitField& field, std::string_view text) {
  // Runs over the field, not the text, so that digits of a longer old code are wiped. "12" in a
  // five-digit field gives 0x12, 0x00 and a high nibble of 0 in the third byte, whose low nibble
  // is left as it was. Text beyond the field's length is dropped.
  for (int i = 0; i < field.length; ++i) {
    const int code =
        i < static_cast<int>(text.size()) ? DigitCodeOf(text[static_cast<size_t>(i)]) : 0;
    uint8_t& byte = plug.Byte(field.offset + i / 2);
    if (i % 2 == 0) {
      byte = static_cast<uint8_t>((byte & kLowNibble) | (code << 4));
    } else {
      byte = static_cast<uint8_t>((byte & ~kLowNibble) | code);
    }
  }
}

bool Either1200(const InstalledOptions& o) {
  return o.Signalling1200 || o.SmartStatus;
}

bool Vkd600DecodeOn(const CodePlug& plug, const InstalledOptions& o) {
  return o.Signalling600 && Has(plug.Byte(k600FunctionsByte), k600Decode);
}

// The board's bytes count only while a 1200-series kind is installed: an
// image keeps the board's last contents after the option was removed.
uint8_t BoardDecodeByte(const CodePlug& plug, const InstalledOptions& o) {
  return Either1200(o) ? plug.SignallingBoardImage[map::BoardDecodePos] : 0;
}

// The 600-series sel call decode muting AND or DATA, or the 1200-series
// select call muting AND or DATA: no DTMF AND muting then.
bool MutingInterlock(const CodePlug& plug, const InstalledOptions& o) {
  // The top two bits are the type, so a sel call byte of 0xC0 shifts down to 3, DATA. With decode
  // off the byte is ignored, since a leftover 0 would otherwise read as AND.
  if (Vkd600DecodeOn(plug, o)) {
    const int muting = plug.Byte(k600SelCallByte) >> k600MutingShift;
    if (muting == k600MutingAnd || muting == k600MutingData) return true;
  }
  // Checked independently of the 600-series. The installed test matters here too: an image byte of
  // 0 would count as AND muting.
  if (Either1200(o)) {
    const int muting = plug.SignallingBoardImage[map::BoardMutingPos] >> kBoardMutingShift;
    if (muting == kBoardMutingAnd || muting == kBoardMutingData) return true;
  }
  return false;
}

// The 1200-series retains the alarm state or defaults to a horn or lights
// on: the DTMF horn and lights stay off.
bool HornLightsInterlock(const CodePlug& plug, const InstalledOptions& o) {
  // Without a 1200-series kind BoardDecodeByte gives 0, so there is no interlock.
  return Has(BoardDecodeByte(plug, o), kBoardRetained | kBoardHornLightDefault);
}

// The two title rows of both screens.
void DrawDtmfTitle(host::Console& console) {
  DrawOptionTitle(console, "DTMF UNIT CALL / TELEPHONE", kHelpHintCapital, kRadioNameSpaced,
                  kRadioColumn);
  console.SetForeground(kWhite);
  console.WriteAt(1, 2, "INTERCONNECT PROGRAMMING");
  NormalVideo(console);
}

// " YES " / " NO  " without the leading blank.
std::string_view ShortYesNo(bool yes) {
  // The function screen's labels already end in a blank, so the value's own leading one would
  // leave a double gap.
  return YesNoText(yes).substr(1);
}

// Screen Ph: the functions used.
class FunctionScreen : public OptionScreen {
 public:
  using OptionScreen::OptionScreen;

 private:
  // One selectable function: its label, its screen row and its bit in the functions byte.
  struct Line {
    std::string_view label;
    int row;
    uint8_t bit;
  };
  static constexpr int kLabelColumn = 22;
  static constexpr int kHeadingColumn = 11;
  static constexpr std::array<Line, 3> kLines = {{
      {" ENCODE & DECODE................. ", 9, kUnitCall},
      {" ENCODE ......................... ", 12, kTelephoneEncode},
      {" DECODE ......................... ", 13, kTelephoneDecode},
  }};
  // Items count from 1, the array from 0.
  const Line& LineOf(int item) const { return kLines[static_cast<size_t>(item - 1)]; }

  int ItemCount() const override { return static_cast<int>(kLines.size()); }
  void DrawTitle() override {
    DrawDtmfTitle(Console());
    Console().WriteAt(kHeadingColumn, 8, "  DTMF UNIT CALL");
    Console().WriteAt(kHeadingColumn, 11, "  TELEPHONE INTERCONNECT");
  }
  OptionHelp HelpFor(int item) const override { return {"Ph", item, kHelpReturnKind}; }

  void DrawItem(int item) override {
    const Line& line = LineOf(item);
    const int value_column = kLabelColumn + static_cast<int>(line.label.size());
    Console().WriteAt(kLabelColumn, line.row, line.label);
    Console().WriteAt(value_column, line.row,
                      ShortYesNo(Has(Plug().Byte(kFunctionsByte), line.bit)));
    // Called from the drawing code and not from ChangeItem, so it runs whenever a line is drawn,
    // also when nothing was changed.
    TakeDtmfSubFlags(Plug(), context_.options);
  }

  // The direction is ignored because a function has two states. The three bits are independent and
  // may all end up clear, in which case DtmfEditor skips the settings screen.
  void ChangeItem(int item, bool /*increment*/) override {
    Plug().Byte(kFunctionsByte) ^= LineOf(item).bit;
  }
};

// What the entry found and holds for the visit of screen DT.
struct DtmfVisit {
  // Found before the function screen runs; while true, ChangeItem refuses AND muting.
  bool muting_interlock = false;
  bool horn_lights_interlock = false;
  // Shared by both slaved settings below, so that bits taken or given up by one count for the
  // other. The settings come from its Found call and are changed through its Switch.
  SlavedBitCounter counter;
  SlavedSetting unit_call;
  SlavedSetting telephone;
};

// Screen DT: identity, timing, codes, keypad, horn and lights, slaving.
class SettingsScreen : public OptionScreen {
 public:
  // Keeps a reference to the visit, which must outlive the screen: DtmfEditor reads the slaving
  // results from it after Run returns.
  SettingsScreen(OptionContext& context, DtmfVisit& visit) : OptionScreen(context), visit_(visit) {}

 private:
  // Numbered from 1 in screen order. kLabels is indexed by item - 1, and RowOf, ItemShown and
  // DrawItem rely on the two durations coming last, so a new item needs its label at the same
  // place.
  enum Item {
    kMuting = 1,
    kGroupItem,
    kUnitItem,
    kDelay,
    kDigitTime,
    kUnitCallSlaving,
    kTelephoneSlaving,
    kConnect,
    kDisconnect,
    kKeypad,
    kHornLightsItem,
    kHornTime,
    kLightsTime,
    kItems = kLightsTime
  };
  static constexpr std::array<std::string_view, kItems> kLabels = {
      " DECODER MUTING TYPE................", " GROUP..............................",
      " UNIT ID............................", " SYSTEM DELAY.......................",
      " DIGIT / INTERDIGIT TIME............", " MODE SLAVED DTMF UNIT CALL.........",
      " MODE SLAVED TELEPHONE..............", " AUTO CONNECT CODE..................",
      " AUTO DISCONNECT CODE...............", " KEYPAD ENABLED.....................",
      " HORN AND LIGHTS....................", " HORN DURATION.................",
      " LIGHTS DURATION...............",
  };
  static constexpr int kLabelColumn = 15;
  static constexpr int kDurationColumn = 20;
  static constexpr int kValueColumn = 52;
  // Typed digit strings: the field, where it is typed and what it accepts.
  struct DigitEntry {
    DtmfDigitField field;
    int column;
    int char_class;
  };
  static constexpr int kDigitsOnly = 4;
  static constexpr int kDialDigits = 9;

  // Items 1 to 11 take rows 8 to 18 and the durations rows 20 and 21, which leaves row 19 empty
  // between them.
  static int RowOf(int item) { return item <= kHornLightsItem ? item + 7 : item + 8; }
  static int LabelColumnOf(int item) {
    return item <= kHornLightsItem ? kLabelColumn : kDurationColumn;
  }

  uint8_t& First() { return Plug().Byte(kFirstByte); }
  uint8_t Functions() const { return context_.plug.Byte(kFunctionsByte); }
  bool EncodeSelected() const { return Has(Functions(), kEncodes); }
  bool DecodeSelected() const { return Has(Functions(), kDecodes); }
  // The stored bit means no muting, so AND muting needs it clear, and a function that decodes as
  // well.
  bool AndMuting() const { return DecodeSelected() && !Has(Functions(), kNoMuting); }
  // Decides whether the duration items are shown, drawn and labelled ON, so all three agree. The
  // flag alone is not enough: without a decode function or under the interlock the result is off.
  bool HornLightsOn() const {
    return DecodeSelected() && Has(context_.plug.Byte(kFirstByte), kHornLights) &&
           !visit_.horn_lights_interlock;
  }

  int ItemCount() const override { return kItems; }
  bool ItemShown(int item) const override { return item < kHornTime || HornLightsOn(); }
  void DrawTitle() override { DrawDtmfTitle(Console()); }
  OptionHelp HelpFor(int item) const override { return {"DT", item, kHelpReturnKind}; }

  std::string DigitsValue(const DtmfDigitField& field, int width) {
    return " " + PadValue(DtmfDigitText(Plug(), field), width);
  }

  std::string DelayText() {
    // The nibble gives 150 to 2550 ms in steps of 160. A value of 5 reads " 950 mS", while 6 gives
    // 1110 ms, or 111 hundredths, and reads " 1.11 sec.". All values are multiples of 10, so the
    // division loses nothing.
    const int ms = 150 + 160 * (Plug().Byte(kDelayByte) & kLowNibble);
    if (ms <= 999) return " " + std::to_string(ms) + " mS    ";
    const int hundredths = ms / 10;
    return " " + std::to_string(hundredths / 100) + "." + std::to_string(hundredths / 10 % 10) +
           std::to_string(hundredths % 10) + " sec. ";
  }

  std::string DigitTimeText() {
    // From 60 to 360 ms in steps of 20. The two-digit values 60 and 80 get one more trailing
    // blank, so that the text keeps its width and covers the previous one.
    const int ms = 60 + 20 * (Plug().Byte(kDigitTimeByte) & kLowNibble);
    if (ms > 99) return " " + std::to_string(ms) + " mS ";
    return " " + std::to_string(ms) + " mS  ";
  }

  // The flag gives only YES or NO; the part in brackets comes from the functions byte. The default
  // case means both directions, as ValueText has already answered N/A when neither is selected.
  std::string TelephoneSlavingText() {
    if (!Has(First(), kTelephoneSlaved)) return " NO                     ";
    switch (Functions() & kTelephone) {
      case kTelephoneEncode:
        return " YES  (Encode Only)     ";
      case kTelephoneDecode:
        return " YES  (Decode Only)     ";
      default:
        return " YES  (Encode & Decode) ";
    }
  }

  static std::string DurationText(int seconds) {
    if (seconds == 0) return " INFINITE    ";
    if (seconds > 99) return " " + std::to_string(seconds) + " seconds ";
    return " " + RightAligned(seconds, 2) + " seconds  ";
  }
  // Nibbles 1 to 15 give 2 to 58 seconds in steps of 4. Zero is kept apart, as the formula would
  // make it -2, and DurationText shows it as INFINITE.
  int HornSeconds() {
    const int n = Plug().Byte(kAlarmByte) >> 4;
    return n == 0 ? 0 : 4 * n - 2;
  }
  // Steps of 16 seconds up to 240, so it is the lights that reach the three-digit form of
  // DurationText, from 7 (112 seconds) on.
  int LightsSeconds() { return 16 * (Plug().Byte(kAlarmByte) & kLowNibble); }

  std::string ValueText(int item) {
    const bool encode = EncodeSelected();
    switch (item) {
      case kMuting:
        return AndMuting() ? " AND MUTING " : "  NO MUTING ";
      case kGroupItem:
        // As wide as a blank plus six digits, so it wipes the old group when muting is switched to
        // NO MUTING during the visit.
        return AndMuting() ? DigitsValue(kDtmfGroup, 6) : " N/A   ";
      case kUnitItem:
        return DecodeSelected() ? DigitsValue(kDtmfUnitId, 5) : " N/A  ";
      case kDelay:
        return encode ? DelayText() : " N/A     ";
      case kDigitTime:
        return encode ? DigitTimeText() : " N/A   ";
      case kUnitCallSlaving:
        if (!Has(Functions(), kUnitCall)) return std::string(kNotApplicable);
        return std::string(YesNoText(Has(First(), kUnitCallSlaved)));
      case kTelephoneSlaving:
        if (!Has(Functions(), kTelephone)) return std::string(kNotApplicable);
        return TelephoneSlavingText();
      case kConnect:
        return encode ? DigitsValue(kDtmfConnectCode, 5) + " " : " N/A   ";
      case kDisconnect:
        return encode ? DigitsValue(kDtmfDisconnectCode, 5) + " " : " N/A   ";
      case kKeypad:
        return encode ? std::string(YesNoText(!Has(First(), kKeypadDisabled))) : " N/A   ";
      case kHornLightsItem:
        if (!DecodeSelected()) return " N/A  ";
        return HornLightsOn() ? " ON  " : " OFF ";
      case kHornTime:
        return DurationText(HornSeconds());
      default:
        return DurationText(LightsSeconds());
    }
  }

  // The two duration rows are blank while horn and lights is not ON.
  void DrawItem(int item) override {
    // The rows have to be cleared and not just skipped, because switching horn and lights off
    // leaves the old durations on screen.
    if (item >= kHornTime && !HornLightsOn()) {
      Console().GotoXY(1, RowOf(item));
      Console().ClearToEndOfRow();
      return;
    }
    Console().WriteAt(LabelColumnOf(item), RowOf(item), kLabels[static_cast<size_t>(item - 1)]);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(item));
  }

  // An item whose function is not selected shows N/A, and a change to it does nothing. Rows that
  // depend on the changed item are redrawn here.
  void ChangeItem(int item, bool increment) override {
    uint8_t& functions = Plug().Byte(kFunctionsByte);
    const bool encode = EncodeSelected();
    switch (item) {
      case kMuting:
        // Under the interlock the bit is set rather than toggled, so no number of attempts can
        // bring AND muting back.
        if (visit_.muting_interlock) {
          functions |= kNoMuting;
          ShowError(Console(), kMutingRefused);
        } else {
          functions ^= kNoMuting;
        }
        // The group applies to AND muting alone, so its row switches between the digits and N/A.
        DrawNormal(kGroupItem);
        break;
      case kGroupItem:
        if (AndMuting()) EnterDigits({kDtmfGroup, 53, kDigitsOnly}, item);
        break;
      case kUnitItem:
        if (DecodeSelected()) EnterDigits({kDtmfUnitId, 53, kDigitsOnly}, item);
        break;
      case kDelay:
        if (encode) StepLowNibble(Plug().Byte(kDelayByte), increment);
        break;
      case kDigitTime:
        if (encode) StepLowNibble(Plug().Byte(kDigitTimeByte), increment);
        break;
      case kUnitCallSlaving:
        if (Has(functions, kUnitCall)) SwitchSlaving(visit_.unit_call, kUnitCallSlaved);
        break;
      case kTelephoneSlaving:
        if (Has(functions, kTelephone)) SwitchSlaving(visit_.telephone, kTelephoneSlaved);
        break;
      case kConnect:
        if (encode) EnterDigits({kDtmfConnectCode, kValueColumn, kDialDigits}, item);
        break;
      case kDisconnect:
        if (encode) EnterDigits({kDtmfDisconnectCode, kValueColumn, kDialDigits}, item);
        break;
      case kKeypad:
        if (encode) First() ^= kKeypadDisabled;
        break;
      case kHornLightsItem:
        SwitchHornLights();
        DrawNormal(kHornTime);
        DrawNormal(kLightsTime);
        break;
      case kHornTime:
        StepHighNibble(Plug().Byte(kAlarmByte), increment);
        break;
      default:
        StepLowNibble(Plug().Byte(kAlarmByte), increment);
        break;
    }
  }

  // Entry starts from an empty string, not from the stored code. If the text comes back empty,
  // StoreDtmfDigits fills the field with 0 and the code is gone.
  void EnterDigits(const DigitEntry& entry, int item) {
    std::string text;
    EnterField(Console(), text, 0, entry.char_class, entry.field.length, entry.column, RowOf(item));
    StoreDtmfDigits(Plug(), entry.field, text);
  }

  // The flag follows the counter. Switching off gives the bits back and clears the flag; switching
  // on may be refused, with the overflow message, and the flag then stays clear. The modes' own
  // bits are not moved here but in ReconcileSlavedSettings on leaving.
  void SwitchSlaving(SlavedSetting& setting, uint8_t flag) {
    if (Has(First(), flag)) {
      visit_.counter.Switch(setting, false);
      Clear(First(), flag);
    } else if (visit_.counter.Switch(Console(), setting, true, kOverflow)) {
      First() |= flag;
    }
  }

  void SwitchHornLights() {
    if (visit_.horn_lights_interlock) {
      Clear(First(), kHornLights);
      // The interlock has two possible causes. If the default is OFF, the retained alarm state
      // must be the reason; if both apply, the message about the default is shown.
      const bool default_off =
          !Has(BoardDecodeByte(Plug(), context_.options), kBoardHornLightDefault);
      ShowError(Console(), default_off ? kRetainedRefusal : kDefaultRefusal);
      return;
    }
    if (DecodeSelected()) First() ^= kHornLights;
  }

  DtmfVisit& visit_;
};

}  // namespace

// Two digits to a byte, the even index in the high nibble: index 3 is the low nibble of the
// field's second byte. The index is not checked against the field's length.
int DtmfDigitCode(const CodePlug& plug, const DtmfDigitField& field, int index) {
  const uint8_t byte = plug.Byte(field.offset + index / 2);
  return index % 2 == 0 ? byte >> 4 : byte & kLowNibble;
}

// A nibble can hold 13 to 15, which stand for no digit and read as '?'. The 'E' of code 0 does not
// appear in DtmfDigitText, which stops before it.
char DtmfDigitChar(int code) {
  if (code < 0 || code >= static_cast<int>(kDigitChars.size())) return '?';
  return kDigitChars[static_cast<size_t>(code)];
}

// Ends at the first 0 or at the field's full length, since a full field has no end code. The bytes
// 0x1B 0x00 read as "10", B being code 11.
std::string DtmfDigitText(const CodePlug& plug, const DtmfDigitField& field) {
  std::string text;
  for (int i = 0; i < field.length; ++i) {
    const int code = DtmfDigitCode(plug, field, i);
    if (code == 0) break;
    text.push_back(DtmfDigitChar(code));
  }
  return text;
}

// Both bits are required: a flag still set while unit call is not selected does not count as
// slaved.
bool DtmfUnitCallSlaved(const CodePlug& plug) {
  return Has(plug.Byte(kFunctionsByte), kUnitCall) && Has(plug.Byte(kFirstByte), kUnitCallSlaved);
}

bool DtmfTelephoneSlaved(const CodePlug& plug) {
  return Has(plug.Byte(kFunctionsByte), kTelephone) && Has(plug.Byte(kFirstByte), kTelephoneSlaved);
}

// Telephone's place among the option's slaved bits: unit call, when slaved, comes first and moves
// it from 2 to 3. This goes by the flag alone, because the allocation follows the flag.
int DtmfTelephoneFieldK(const CodePlug& plug) {
  return Has(plug.Byte(kFirstByte), kUnitCallSlaved) ? 3 : 2;
}

// The field is a single bit, so either direction flips it. The early return matters, since without
// slaving the mode has no such bit to write.
void StepModeUnitCall(CodePlug& plug, const InstalledOptions& options, int mode,
                      bool /*increment*/) {
  if (!options.DtmfTelephone || !DtmfUnitCallSlaved(plug)) return;
  const int bit = ReadSlavedField(plug, mode, SlavedOwner::Dtmf, 1, kUnitCallWidth);
  WriteSlavedField(plug, mode, SlavedOwner::Dtmf, 1, kUnitCallWidth, bit ^ 1);
}

// Bit 0 of the value stands for encode and bit 1 for decode, so the choices depend on the
// functions selected: 0 and 1 for encode only, 0 and 2 for decode only, and a cycle through 0 to 3
// for both, where adding 3 modulo 4 steps down. A value that no longer fits, such as 3 with encode
// only, goes to 0 first.
void StepModeTelephone(CodePlug& plug, const InstalledOptions& options, int mode, bool increment) {
  if (!options.DtmfTelephone || !DtmfTelephoneSlaved(plug)) return;
  const int k = DtmfTelephoneFieldK(plug);
  const int value = ReadSlavedField(plug, mode, SlavedOwner::Dtmf, k, kTelephoneWidth);
  int next = 0;
  switch (plug.Byte(kFunctionsByte) & kTelephone) {
    case kTelephoneEncode:
      next = value == 0 ? 1 : 0;
      break;
    case kTelephoneDecode:
      next = value == 0 ? 2 : 0;
      break;
    default:
      next = (value + (increment ? 1 : 3)) % 4;
      break;
  }
  WriteSlavedField(plug, mode, SlavedOwner::Dtmf, k, kTelephoneWidth, next);
}

void DtmfEditor(OptionContext& context) {
  CodePlug& plug = context.plug;
  const InstalledOptions& options = context.options;
  // References into the plug, not copies: the tests after each screen see what the user changed
  // there.
  uint8_t& first = plug.Byte(kFirstByte);
  uint8_t& functions = plug.Byte(kFunctionsByte);
  if (!Has(first, kInstalled)) {
    ShowError(context.host.console, "Option was not selected on the System menu.");
    return;
  }

  Clear(first, kEnteredBit);
  const bool muting_interlock = MutingInterlock(plug, options);
  if (muting_interlock) functions |= kNoMuting;
  // The mirror bit is inverted: clear while a decoder is on, set while none is.
  if (Vkd600DecodeOn(plug, options) || Has(BoardDecodeByte(plug, options), kBoardMirrored)) {
    Clear(first, kDecoderMirror);
  } else {
    first |= kDecoderMirror;
  }

  // Has to come first, as the functions chosen here decide whether the settings screen runs and
  // which of its items apply.
  FunctionScreen(context).Run();

  // A slaving flag and the field it stands for may disagree in an image
  // from elsewhere (SlavedBitCounter::Found). The fields go by the number of
  // owner bits, unit call's one above telephone's two: one bit is unit
  // call's, two telephone's, three both. A field without its flag is then
  // freed on leaving instead of staying owned by neither setting.
  const int owned = std::popcount(OwnerByte(plug, SlavedOwner::Dtmf));
  const bool unit_flag = Has(first, kUnitCallSlaved);
  const bool telephone_flag = Has(first, kTelephoneSlaved);
  const bool telephone_owned = owned >= kTelephoneWidth;
  // With one owned bit this is true and telephone_owned false, with two the reverse, and with
  // three both are true.
  const bool unit_owned = owned == kUnitCallWidth || owned >= kUnitCallWidth + kTelephoneWidth;
  DtmfVisit visit{false, false, SlavedBitCounter(plug), {}, {}};
  visit.muting_interlock = muting_interlock;
  visit.unit_call = visit.counter.Found(kUnitCallWidth, unit_flag, unit_owned);
  visit.telephone = visit.counter.Found(kTelephoneWidth, telephone_flag, telephone_owned);
  // A setting that did not come out as on loses its flag, so that flag and setting start the visit
  // in the same state, as SwitchSlaving expects.
  if (!visit.unit_call.On) Clear(first, kUnitCallSlaved);
  if (!visit.telephone.On) Clear(first, kTelephoneSlaved);

  visit.horn_lights_interlock = HornLightsInterlock(plug, options);
  // Done outside the settings screen, so the flag is cleared even if no function is selected and
  // that screen never opens.
  if (visit.horn_lights_interlock) Clear(first, kHornLights);

  if (Has(functions, kFunctions)) SettingsScreen(context, visit).Run();

  // Telephone first, its lower bit below unit call's; then the insertions,
  // telephone above the option's own fields, unit call above telephone.
  const bool unit_allocated = visit.unit_call.AllocatedOnEntry;
  // The order matters. Telephone's position of 3 or 2 assumes unit call's bit is still where it
  // was on entry, so unit call may be added or removed only afterwards. The entries point into the
  // visit, which has to live until the call returns.
  const SlavedReconcile steps[] = {
      {&visit.telephone, SlavedOwner::Dtmf, unit_allocated ? 3 : 2, SlavedPlacement::AfterOwnField,
       unit_allocated ? 2 : 1},
      {&visit.unit_call, SlavedOwner::Dtmf, 1, SlavedPlacement::AfterOwnField, 1},
  };
  ReconcileSlavedSettings(plug, steps);
}
