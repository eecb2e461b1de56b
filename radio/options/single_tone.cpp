/*
 * Edits a table of sixteen tone codes, a tone duration and an alert flag kept bit-packed in one
 * section of the code plug. The editor unpacks the section into a settings struct, lets a screen
 * change that struct in place, and packs it back when the screen's run returns. Loading replaces
 * out-of-range values with defaults, so the store writes those defaults back even if the user
 * changed nothing. The text functions turn the raw codes into what the screen shows.
 */
#include "radio/options/single_tone.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/files/screen_primitives.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kFirstByte = map::SingleToneSection;
constexpr int kAlertByte = map::SingleToneSection + map::SingleToneAlertPos;
// Tones 1 to 14 hold their code in bits 7-1 of byte SingleToneCodesPos +
// tone - 1; bit 0 of those bytes carries tones 15 and 16, seven bytes each,
// most significant bit first.
constexpr int kPackedTones = 14;
constexpr int kBitTones = 7;
constexpr int kEighthTone = 8;
constexpr int kFifteenthTone = 15;
constexpr int kSixteenthTone = 16;
// The eighth tone's byte keeps only code bits 4-0; bits 6-5 lie in the
// alert byte.
constexpr uint8_t kEighthLowBits = 0x1F;
constexpr uint8_t kEighthHighBits = 0x60;
// Keeps bits 5-1, the eighth tone's low five code bits, and bit 0, which belongs to tone 16.
constexpr uint8_t kEighthByteMask = 0x3F;
constexpr uint8_t kInstalledBit = 0x80;
constexpr uint8_t kDurationMask = 0x3F;
constexpr int kAlertBit = 7;

int CodeByte(int tone) {
  return map::SingleToneSection + map::SingleToneCodesPos + tone - 1;
}

// The first of the seven bytes carrying tone 15's or 16's bits.
int BitToneFirstByte(int tone) {
  // Tone 15 starts at tone 1's byte and tone 16 at tone 8's, so together they use bit 0 of all
  // fourteen packed bytes.
  return CodeByte(tone == kFifteenthTone ? 1 : 1 + kBitTones);
}

// Tones count from 1, the array from 0; tone 0 would index far outside it.
uint8_t& Code(SingleToneSettings& settings, int tone) {
  return settings.codes[static_cast<size_t>(tone - 1)];
}
uint8_t Code(const SingleToneSettings& settings, int tone) {
  return settings.codes[static_cast<size_t>(tone - 1)];
}

}  // namespace

SingleToneSettings LoadSingleTone(const CodePlug& plug) {
  SingleToneSettings settings;
  for (int tone = 1; tone <= kPackedTones; ++tone) {
    Code(settings, tone) = plug.Byte(CodeByte(tone)) >> 1;
  }
  // The shift above also brought down bits 7-6 of this byte, so they are masked off before the two
  // high bits come in from the alert byte. With 0x0A here and 0x20 there, 5 | 0x20 gives code 37.
  Code(settings, kEighthTone) = static_cast<uint8_t>(
      (Code(settings, kEighthTone) & kEighthLowBits) | (plug.Byte(kAlertByte) & kEighthHighBits));
  for (const int tone : {kFifteenthTone, kSixteenthTone}) {
    int code = 0;
    for (int i = 0; i < kBitTones; ++i)
      code = code * 2 + (plug.Byte(BitToneFirstByte(tone) + i) & 1);
    Code(settings, tone) = static_cast<uint8_t>(code);
  }
  // Runs only once all sixteen codes are assembled, since the eighth, fifteenth and sixteenth are
  // incomplete before that. A code above the maximum becomes 0, no tone.
  for (uint8_t& code : settings.codes) {
    if (code > kMaxToneCode) code = 0;
  }
  settings.duration = plug.Byte(kFirstByte) & kDurationMask;
  // 0 and 1 lie below the shortest duration the screen offers, so they become 10, which is 1.0
  // second.
  if (settings.duration <= 1) settings.duration = 10;
  settings.alert_off = (plug.Byte(kAlertByte) >> kAlertBit) & 1;
  return settings;
}

void StoreSingleTone(CodePlug& plug, const SingleToneSettings& settings) {
  // This pass must come first: it assigns whole bytes, wiping the old codes and leaving only bit
  // 0, so the OR below starts from clean upper bits. In the other order the codes of tones 1 to 14
  // would be lost. Byte i takes code bit 6 - i.
  for (const int tone : {kFifteenthTone, kSixteenthTone}) {
    for (int i = 0; i < kBitTones; ++i) {
      plug.Byte(BitToneFirstByte(tone) + i) =
          static_cast<uint8_t>((Code(settings, tone) >> (kBitTones - 1 - i)) & 1);
    }
  }
  for (int tone = 1; tone <= kPackedTones; ++tone) {
    plug.Byte(CodeByte(tone)) |= static_cast<uint8_t>(Code(settings, tone) << 1);
  }
  // The installed bit is set on every store, whatever it was before; loading ignores it.
  plug.Byte(kFirstByte) = static_cast<uint8_t>((settings.duration & kDurationMask) | kInstalledBit);
  // Drops the eighth tone's two high code bits, which go to the alert byte instead. Code 37 (0x25)
  // was written as 0x4A; the mask leaves 0x0A, and the next statement stores 0x20.
  plug.Byte(CodeByte(kEighthTone)) &= kEighthByteMask;
  plug.Byte(kAlertByte) = static_cast<uint8_t>(((settings.alert_off & 1) << kAlertBit) |
                                               (Code(settings, kEighthTone) & kEighthHighBits));
}

int ToneFrequency(int code) {
  // Steps of 25 Hz: code 1 is 900 Hz, code 37 is 1800 Hz. Code 0 means no tone, so callers test
  // for it first.
  return 875 + 25 * code;
}

std::string SingleToneDurationText(int duration) {
  // The duration counts tenths of a second: 9 reads 900 mSec, 25 reads 2.5 Sec.
  const int d = duration;
  if (d <= 9) return "  " + std::to_string(d * 100) + " mSec ";
  return "  " + std::to_string(d / 10) + "." + std::to_string(d % 10) + " Sec  ";
}

std::string SingleToneAlertText(int alert_off) {
  return alert_off ? "  OFF  " : "  ON  ";
}

std::string SingleToneText(int code) {
  if (code == 0) return " No Tone";
  return " " + std::to_string(ToneFrequency(code)) + " Hz ";
}

namespace {

constexpr int kItems = 2 + kSingleTones;
constexpr int kDurationItem = 1;
constexpr int kAlertItem = 2;
constexpr int kFirstToneItem = 3;
constexpr int kSettingLabelColumn = 15;
constexpr int kSettingValueColumn = 45;
constexpr int kToneLabelColumn = 20;
constexpr int kToneValueColumn = 26;
constexpr int kShortestDuration = 2;
constexpr int kLongestDuration = 63;

class SingleToneScreen : public OptionScreen {
 public:
  SingleToneScreen(OptionContext& context, SingleToneSettings& settings)
      : OptionScreen(context), settings_(settings) {}

 private:
  // The two settings take rows 3 and 4; the tones start at row 7, leaving a gap for the frequency
  // heading on row 6.
  static int RowOf(int item) { return item <= kAlertItem ? item + 2 : item + 4; }
  static int ToneOf(int item) { return item - kFirstToneItem + 1; }

  int ItemCount() const override { return kItems; }
  bool MovesNeedBand() const override { return false; }
  int ItemAfterHelp(int /*item*/) const override { return kDurationItem; }
  // All tone items share the third help entry.
  OptionHelp HelpFor(int item) const override { return {"ST", std::min(item, 3), 8}; }

  void DrawTitle() override {
    DrawOptionTitle(Console(), "SINGLE TONE OPTION", kHelpHintCapital, kRadioNameSpaced, 30);
    Console().WriteAt(43, 6, " FREQUENCY ");
  }

  std::string ValueText(int item) const {
    if (item == kDurationItem) return SingleToneDurationText(settings_.duration);
    if (item == kAlertItem) return SingleToneAlertText(settings_.alert_off);
    return " ................." + SingleToneText(Code(settings_, ToneOf(item)));
  }

  // The rest of the row is cleared in normal colours after every item, so a
  // shorter value leaves nothing of a longer one, highlight included.
  void DrawItem(int item) override {
    const int row = RowOf(item);
    if (item == kDurationItem) {
      Console().WriteAt(kSettingLabelColumn, row, " SINGLE TONE DURATION ........");
    } else if (item == kAlertItem) {
      Console().WriteAt(kSettingLabelColumn, row, " ALERT TONE DURING TONE TX ...");
    } else {
      Console().WriteAt(kToneLabelColumn, row, " ST " + std::to_string(ToneOf(item)) + " ");
    }
    Console().WriteAt(item <= kAlertItem ? kSettingValueColumn : kToneValueColumn, row,
                      ValueText(item));
    NormalVideo(Console());
    Console().ClearToEndOfRow();
  }

  void ChangeItem(int item, bool increment) override {
    if (item == kDurationItem) {
      int& d = settings_.duration;
      if (increment) {
        // Steps up within 2 to 63 and wraps from 63 to 2; a value outside the range also lands on
        // 2. Stepping down mirrors this, landing on 63.
        d = d >= kShortestDuration && d < kLongestDuration ? d + 1 : kShortestDuration;
      } else {
        d = d > kShortestDuration && d <= kLongestDuration ? d - 1 : kLongestDuration;
      }
    } else if (item == kAlertItem) {
      settings_.alert_off ^= 1;
    } else {
      uint8_t& code = Code(settings_, ToneOf(item));
      if (code > kMaxToneCode) {
        code = 0;
      } else if (increment) {
        // Code 0 is part of the cycle, so one step past either end passes through no tone.
        code = static_cast<uint8_t>(code == kMaxToneCode ? 0 : code + 1);
      } else {
        code = static_cast<uint8_t>(code == 0 ? kMaxToneCode : code - 1);
      }
    }
  }

  // Refers to the caller's struct, which must outlive the screen; changes land there directly and
  // reach the code plug only when the caller stores them.
  SingleToneSettings& settings_;
};

}  // namespace

void SingleToneEditor(OptionContext& context) {
  SingleToneSettings settings = LoadSingleTone(context.plug);
  SingleToneScreen screen(context, settings);
  screen.Run();
  // Storing also clears bit 6 of the first byte and bits 7-6 of the eighth
  // tone's byte.
  StoreSingleTone(context.plug, settings);
}
