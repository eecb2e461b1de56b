#include "radio/model/frequency.hpp"

#include "common/files/screen_primitives.hpp"

namespace {

// ---------------------------------------------------------------------------
// Exact arithmetic for the conversion steps.

using Wide = __int128;

constexpr Wide Magnitude(Wide v) {
  return v < 0 ? -v : v;
}

constexpr Wide Gcd(Wide a, Wide b) {
  a = Magnitude(a);
  b = Magnitude(b);
  while (b != 0) {
    const Wide t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// A rational number num / den in lowest terms with den > 0. The encoder's
// steps are written with it exactly as they read, tolerances included;
// nothing is ever rounded except by the explicit Int, Trunc and Nearest.
class Exact {
 public:
  constexpr Exact(int64_t whole = 0) : num_(whole), den_(1) {}
  constexpr Exact(Wide num, Wide den) : num_(num), den_(den) {
    if (den_ < 0) {
      num_ = -num_;
      den_ = -den_;
    }
    const Wide g = Gcd(num_, den_);
    if (g > 1) {
      num_ /= g;
      den_ /= g;
    }
  }
  // A frequency in MHz.
  static constexpr Exact Of(Frequency f) { return Exact(f.millihertz, Frequency::kPerMhz); }

  friend constexpr Exact operator+(Exact a, Exact b) {
    return Exact(a.num_ * b.den_ + b.num_ * a.den_, a.den_ * b.den_);
  }
  friend constexpr Exact operator-(Exact a, Exact b) {
    return Exact(a.num_ * b.den_ - b.num_ * a.den_, a.den_ * b.den_);
  }
  friend constexpr Exact operator*(Exact a, Exact b) {
    return Exact(a.num_ * b.num_, a.den_ * b.den_);
  }
  friend constexpr Exact operator/(Exact a, Exact b) {
    return Exact(a.num_ * b.den_, a.den_ * b.num_);
  }
  friend constexpr bool operator<(Exact a, Exact b) { return a.num_ * b.den_ < b.num_ * a.den_; }
  friend constexpr bool operator<=(Exact a, Exact b) { return !(b < a); }

  // The integer part, truncated towards zero.
  constexpr Wide Trunc() const { return num_ / den_; }
  // Nearest integer, halves away from zero.
  constexpr Wide Nearest() const {
    const Wide twice = (2 * Magnitude(num_) + den_) / (2 * den_);
    return num_ < 0 ? -twice : twice;
  }
  constexpr Exact Abs() const { return Exact(Magnitude(num_), den_); }

 private:
  Wide num_;
  Wide den_;
};

// Int(x): the integer part of x as a real number.
constexpr Exact Int(Exact x) {
  return Exact(x.Trunc(), 1);
}

// A decimal constant written as it reads.
consteval Exact Dec(std::string_view text) {
  return Exact::Of(Mhz(text));
}

// ---------------------------------------------------------------------------
// The band table.

// An inclusive frequency window; an unused window has low > high.
struct Window {
  Frequency low;
  Frequency high;
  constexpr bool Contains(Frequency f) const { return low <= f && f <= high; }
};
inline constexpr Window kNoWindow{Mhz("1"), Mhz("0")};

// VCO range selector: below_bits when f < below, above_bits when f > above,
// otherwise between_bits. An unused limit sits beyond every frequency.
struct VcoRule {
  Frequency below;
  uint8_t below_bits;
  Frequency above;
  uint8_t above_bits;
  uint8_t between_bits;
  constexpr uint8_t Bits(Frequency f) const {
    if (f < below) return below_bits;
    if (f > above) return above_bits;
    return between_bits;
  }
};
inline constexpr Frequency kNever = Frequency::FromMillihertz(INT64_MAX);
inline constexpr Frequency kAlways = Frequency::FromMillihertz(INT64_MIN);

// "t: low, above t high": low up to and including t, high above it.
constexpr VcoRule Split(Frequency t, uint8_t low, uint8_t high) {
  return VcoRule{kAlways, low, t, high, low};
}

// How the synthesizer counts: the low band divides directly, the others
// carry a fine step k, and band 12 counts in 12.5 kHz units.
enum class Synth { Direct, Fine, Fine12 };

// The frequency seen from the synthesizer: S = offset + sign x f.
struct Side {
  int sign;
  Frequency offset;
  std::array<Window, 2> range;
  std::array<Window, 2> nominal;
  VcoRule vco;
};

struct Band {
  Synth synth;
  bool five_first;  // bands 2 to 5 try the 5 kHz step first
  Side receive;
  Side transmit;
  const Side& For(Direction d) const { return d == Direction::Receive ? receive : transmit; }
};

inline constexpr Frequency kLowBandIf = Mhz("75.7");
inline constexpr Frequency kLowBandMirror = Mhz("172.8");
inline constexpr Frequency kIf = Mhz("53.9");
inline constexpr Frequency kMinusIf = Frequency::FromMillihertz(-Mhz("53.9").millihertz);

constexpr Window W(Frequency low, Frequency high) {
  return Window{low, high};
}

// A band with one window for both directions.
constexpr Band Uniform(bool five_first, Frequency rx_offset, Frequency low, Frequency high,
                       Frequency nominal_low, Frequency nominal_high, VcoRule tx, VcoRule rx) {
  const std::array<Window, 2> range{W(low, high), kNoWindow};
  const std::array<Window, 2> nominal{W(nominal_low, nominal_high), kNoWindow};
  return Band{Synth::Fine, five_first, Side{1, rx_offset, range, nominal, rx},
              Side{1, Frequency{}, range, nominal, tx}};
}

constexpr std::array<Band, CodePlugMap::BandCount> MakeBands() {
  const std::array<Window, 2> low_range{W(Mhz("26"), Mhz("53")), kNoWindow};
  const std::array<Window, 2> low_nominal{W(Mhz("29.6999"), Mhz("50.0001")), kNoWindow};
  const Band low{
      Synth::Direct, false,
      Side{1, kLowBandIf, low_range, low_nominal,
           VcoRule{Mhz("38.09999"), 12, Mhz("47.10001"), 8, 4}},
      Side{-1, kLowBandMirror, low_range, low_nominal, VcoRule{Mhz("40.19999"), 0, kNever, 8, 8}}};
  const Band top{Synth::Fine12, false,
                 Side{1,
                      kMinusIf,
                      {W(Mhz("848.0125"), Mhz("872.9875")), kNoWindow},
                      {W(Mhz("851.0124"), Mhz("869.9876")), kNoWindow},
                      VcoRule{kAlways, 8, kNever, 8, 8}},
                 Side{1,
                      Frequency{},
                      {W(Mhz("803.0125"), Mhz("827.9875")), W(Mhz("848.0125"), Mhz("872.9875"))},
                      {W(Mhz("806.0124"), Mhz("824.9876")), W(Mhz("851.0124"), Mhz("869.9876"))},
                      Split(Mhz("848.01249"), 8, 0)}};
  // Bands 2 to 11: 5 kHz step first, receive offset, acceptance range, nominal
  // range, transmit VCO split, receive VCO split.
  return {
      low,
      Uniform(true, kIf, Mhz("133"), Mhz("157"), Mhz("135.9999"), Mhz("154.0001"),
              Split(Mhz("144.00001"), 0, 8), Split(Mhz("144.60001"), 12, 4)),
      Uniform(true, kIf, Mhz("145"), Mhz("175"), Mhz("147.9999"), Mhz("172.0001"),
              Split(Mhz("160.40001"), 0, 8), Split(Mhz("159.90001"), 12, 4)),
      Uniform(true, kIf, Mhz("145"), Mhz("177"), Mhz("147.9999"), Mhz("174.0001"),
              Split(Mhz("161.80001"), 0, 8), Split(Mhz("160.10001"), 12, 4)),
      Uniform(true, kIf, Mhz("147"), Mhz("177"), Mhz("149.9999"), Mhz("174.0001"),
              Split(Mhz("161.80001"), 0, 8), Split(Mhz("161.60001"), 12, 4)),
      Uniform(false, kIf, Mhz("403"), Mhz("423"), Mhz("405.9999"), Mhz("420.0001"),
              Split(Mhz("412.80001"), 4, 12), Split(Mhz("412.80001"), 0, 8)),
      Uniform(false, kIf, Mhz("417"), Mhz("433"), Mhz("419.9999"), Mhz("430.0001"),
              Split(Mhz("424.75001"), 4, 12), Split(Mhz("424.75001"), 0, 8)),
      Uniform(false, kMinusIf, Mhz("447"), Mhz("473"), Mhz("449.9999"), Mhz("470.0001"),
              Split(Mhz("459.60001"), 0, 8), Split(Mhz("459.50001"), 4, 12)),
      Uniform(false, kMinusIf, Mhz("467"), Mhz("491"), Mhz("469.9999"), Mhz("488.0001"),
              Split(Mhz("478.70001"), 0, 8), Split(Mhz("478.60001"), 4, 12)),
      Uniform(false, kMinusIf, Mhz("479"), Mhz("503"), Mhz("481.9999"), Mhz("500.0001"),
              Split(Mhz("490.70001"), 0, 8), Split(Mhz("490.70001"), 4, 12)),
      Uniform(false, kMinusIf, Mhz("491"), Mhz("515"), Mhz("493.9999"), Mhz("512.0001"),
              Split(Mhz("502.70001"), 0, 8), Split(Mhz("502.70001"), 4, 12)),
      top,
  };
}

inline constexpr std::array<Band, CodePlugMap::BandCount> kBands = MakeBands();

const Band* FindBand(const CodePlug& plug) {
  const int index = plug.BandIndex;
  if (index < 1 || index > CodePlugMap::BandCount) return nullptr;
  return &kBands[static_cast<size_t>(index - 1)];
}

bool InWindows(const std::array<Window, 2>& windows, Frequency f) {
  return windows[0].Contains(f) || windows[1].Contains(f);
}

// Step sizes in kHz with their step codes (f2 bits 1-0).
struct Step {
  Exact khz;
  uint8_t code;
};
inline constexpr uint8_t kStepCode625 = 1;
inline constexpr uint8_t kStepCode5 = 3;
inline constexpr int64_t kStep625 = 6'250'000;  // millihertz
inline constexpr int64_t kStep5 = 5'000'000;
inline constexpr int64_t kStep125 = 12'500'000;

// Fine step k and its code in f2 bits 5-4.
inline constexpr uint8_t kFineMask = 0x30;
inline constexpr std::array<uint8_t, 4> kFineCode = {0x00, 0x10, 0x30, 0x20};

int FineStep(uint8_t f2) {
  switch (f2 & kFineMask) {
    case 0x10:
      return 1;
    case 0x30:
      return 2;
    case 0x20:
      return 3;
    default:
      return 0;  // never written by the encoder; read as no fine step
  }
}

// The encryption clock spurs of the low-band receiver.
inline constexpr std::array<Frequency, 10> kSpurFrequencies = {
    Mhz("32.26"), Mhz("34.56"), Mhz("38.4"),  Mhz("39.94"), Mhz("40.7"),
    Mhz("43.78"), Mhz("44.54"), Mhz("46.08"), Mhz("47.62"), Mhz("49.92"),
};

// Tolerances and constants of the encoder steps.
inline constexpr Exact kWholeNudge = Dec("0.0001");
inline constexpr Exact kWholeTolerance = Dec("0.000001");
inline constexpr Exact kSplitNudge = Dec("0.00001");
inline constexpr Exact kSpurDistance = Dec("0.008");
inline constexpr Exact kSpurClockA = Dec("1.2286");
inline constexpr Exact kSpurClockB = Dec("1.98705");
inline constexpr Frequency kBlankBelow = Mhz("0.000001");

// Division values beyond the field: 10-bit prescaler count, 6-bit swallow.
inline constexpr Wide kMaxPrescaler = 1023;
inline constexpr Wide kMaxSwallow = 63;
// Far beyond anything the field can hold; keeps the exact numbers small.
inline constexpr Frequency kEncodeCeiling = Mhz("100000");

}  // namespace

std::string FormatMhz(Frequency f, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  int64_t unit = 1;
  for (int i = decimals; i < 9; ++i) unit *= 10;
  const int64_t units = static_cast<int64_t>(Exact(f.millihertz, unit).Nearest());
  const uint64_t magnitude =
      units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string text = units < 0 ? "-" : "";
  text += std::to_string(magnitude / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % scale);
    text += '.';
    text.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    text += fraction;
  }
  return text;
}

FrequencyField ReadFrequencyField(const CodePlug& plug, int offset) {
  if (offset < 0 || offset + 2 >= kImageSize) return FrequencyField{};
  return FrequencyField{plug.Byte(offset), plug.Byte(offset + 1), plug.Byte(offset + 2)};
}

bool StoreFrequencyField(CodePlug& plug, int offset, FrequencyField field) {
  if (offset < 0 || offset + 2 >= kImageSize) return false;
  plug.Byte(offset) = field.f0;
  plug.Byte(offset + 1) = field.f1;
  plug.Byte(offset + 2) = field.f2;
  return true;
}

std::string_view BandName(int band) {
  if (band < 1 || band > CodePlugMap::BandCount) return BandTable[0];
  return BandTable[static_cast<size_t>(band)];
}

Frequency DecodeFrequency(const CodePlug& plug, FrequencyField field, Direction direction) {
  const Band* band = FindBand(plug);
  if ((field.f2 & kFieldPresent) == 0 || band == nullptr) return Frequency{};
  const int64_t a = field.f0 & 0x3F;
  const int64_t p = field.f1 * 4 + (field.f0 >> 6);
  const int64_t d = 63 * p + 64 * a;
  const int64_t units = band->synth == Synth::Direct ? d : 3 * d + FineStep(field.f2);
  const int64_t step = band->synth == Synth::Fine12     ? kStep125
                       : (field.f2 & 3) == kStepCode625 ? kStep625
                                                        : kStep5;
  const Side& side = band->For(direction);
  const Frequency s = Frequency::FromMillihertz(units * step);
  return Frequency::FromMillihertz(side.sign * (s - side.offset).millihertz);
}

std::optional<FrequencyField> EncodeFrequency(const CodePlug& plug, Direction direction,
                                              Frequency f) {
  if (f < kBlankBelow) return FrequencyField{};
  const Band* band = FindBand(plug);
  if (band == nullptr || f > kEncodeCeiling) return std::nullopt;
  const Side& side = band->For(direction);
  const uint8_t vco = side.vco.Bits(f);

  // Synthesizer frequency in kHz.
  const Exact khz = (Exact::Of(side.offset) + Exact(side.sign) * Exact::Of(f)) * Exact(1000);

  // Channel count N and step code: N must be whole to 1e-6.
  constexpr Step step625{Dec("6.25"), kStepCode625};
  constexpr Step step5{Dec("5"), kStepCode5};
  std::array<Step, 2> tries{step625, step5};
  int try_count = 2;
  if (band->five_first) tries = {step5, step625};
  if (band->synth == Synth::Fine12) try_count = 1;
  const auto whole = [](Exact n) { return (n - Int(n + kWholeNudge)).Abs() <= kWholeTolerance; };
  Exact n;
  uint8_t step_code = 0;
  for (int i = 0; i < try_count && step_code == 0; ++i) {
    n = khz / tries[static_cast<size_t>(i)].khz;
    if (whole(n)) step_code = tries[static_cast<size_t>(i)].code;
  }
  if (step_code == 0) return std::nullopt;

  // Split off the fine step.
  const Exact tol = kSplitNudge;
  Wide k = 0;
  Exact d = n;
  if (band->synth == Synth::Fine) {
    k = (n - Exact(3) * Int((n - Exact(1)) / Exact(3) + tol) + tol).Trunc();
    d = (n - Exact(k, 1)) / Exact(3);
  } else if (band->synth == Synth::Fine12) {
    k = (n / Exact(2) - Exact(3) * Int((n - Exact(2)) / Exact(6) + tol) + tol).Trunc();
    d = (n - Exact(2 * k, 1)) / Exact(6);
  }
  if (k < 0 || k > 3) return std::nullopt;

  // Swallow count A (1 to 63) and prescaler count P.
  const Wide a = (d - Exact(63) * Int((d - Exact(1)) / Exact(63) + tol) + tol).Trunc();
  if (a < 1 || a > kMaxSwallow) return std::nullopt;
  const Wide p = ((d - Exact(64) * Exact(a, 1)) / Exact(63) + tol).Trunc();
  if (p < 0 || p > kMaxPrescaler) return std::nullopt;

  // Spur flag from the frequency as entered.
  const Exact mhz = Exact::Of(f);
  const auto near_multiple = [&mhz](Exact clock) {
    return (Exact((mhz / clock).Nearest(), 1) * clock - mhz).Abs() < kSpurDistance;
  };
  const uint8_t spur = near_multiple(kSpurClockA) || near_multiple(kSpurClockB) ? kFieldSpur : 0;

  const int pi = static_cast<int>(p);
  const int ai = static_cast<int>(a);
  FrequencyField field;
  field.f2 = static_cast<uint8_t>(vco | step_code | kFineCode[static_cast<size_t>(k)] |
                                  kFieldPresent | spur);
  field.f1 = static_cast<uint8_t>((pi & 0x3FC) / 4);
  field.f0 = static_cast<uint8_t>((pi & 3) * 64 + ai);

  // The steps above truncate, so a value the field cannot hold (one so far
  // below the band that the prescaler count would be negative, or one a
  // hair off a channel) would come out as another frequency. Only a field
  // that decodes to the value given is returned; band 12 keeps its one
  // rounding, an odd multiple of 6.25 kHz to the 12.5 kHz step below it.
  Frequency expected = f;
  if (band->synth == Synth::Fine12 && (n + kWholeNudge).Trunc() % 2 != 0) {
    expected = f - Frequency::FromMillihertz(side.sign * kStep625);
  }
  if (DecodeFrequency(plug, field, direction) != expected) return std::nullopt;
  return field;
}

bool FrequencyInRange(const CodePlug& plug, Direction direction, Frequency f) {
  const Band* band = FindBand(plug);
  if (band == nullptr || f.IsZero()) return true;
  return InWindows(band->For(direction).range, f);
}

bool FrequencyInBand(const CodePlug& plug, Direction direction, Frequency f) {
  const Band* band = FindBand(plug);
  if (band == nullptr || f.IsZero()) return true;
  return InWindows(band->For(direction).nominal, f);
}

bool SpurFrequencyTest(const CodePlug& plug, const InstalledOptions& options, Frequency f) {
  if (plug.BandIndex != 1 || f.IsZero()) return false;
  if (!options.BasicEncryption && !options.FullEncryption) return false;
  const Frequency tolerance = Mhz("0.00999");
  for (Frequency spur : kSpurFrequencies) {
    const Frequency distance = f < spur ? spur - f : f - spur;
    if (distance < tolerance) return true;
  }
  return false;
}

uint8_t VcoRangeBits(const CodePlug& plug, Direction direction, Frequency f) {
  const Band* band = FindBand(plug);
  if (band == nullptr) return 0;
  return band->For(direction).vco.Bits(f);
}

FrequencyEntry CheckFrequencyEntry(const CodePlug& plug, const InstalledOptions& options,
                                   Direction direction, std::string_view text) {
  const std::optional<Frequency> f = ParseFrequency(text);
  if (!f) return {std::nullopt, "Invalid Entry."};
  if (!FrequencyInRange(plug, direction, *f)) return {std::nullopt, "Out of Range."};
  const std::optional<FrequencyField> field = EncodeFrequency(plug, direction, *f);
  if (!field) return {std::nullopt, "Invalid Frequency."};
  if (direction == Direction::Receive && SpurFrequencyTest(plug, options, *f)) {
    return {std::nullopt, "Frequency Not Allowed."};
  }
  if (!FrequencyInBand(plug, direction, *f)) {
    return {field, "Warning: Frequency out of normal operating range."};
  }
  return {field, {}};
}

void EnterFrequency(host::Console& console, const CodePlug& plug, const InstalledOptions& options,
                    Direction direction, int column, int row, uint8_t& f0, uint8_t& f1,
                    uint8_t& f2) {
  for (;;) {
    std::string text;
    EnterField(console, text, 1, 2, 8, column, row);
    const FrequencyEntry entry = CheckFrequencyEntry(plug, options, direction, text);
    if (!entry.field) {
      ShowError(console, entry.message);
      continue;
    }
    f0 = entry.field->f0;
    f1 = entry.field->f1;
    f2 = entry.field->f2;
    ShowError(console, " ");
    if (!entry.message.empty()) ShowError(console, entry.message);
    return;
  }
}

FrequencyDisplay FrequencyText(const CodePlug& plug, FrequencyDestination destination,
                               Direction direction, FrequencyField field) {
  const Frequency f = DecodeFrequency(plug, field, direction);
  if (!FrequencyInRange(plug, direction, f)) return {" Out of Range. ", false};
  if (f < kBlankBelow) {
    return {destination == FrequencyDestination::Screen ? " BLANK    " : " BLANK  ", false};
  }
  std::string text = FormatMhz(f, 4);
  if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
  if (destination == FrequencyDestination::Screen) text += "  ";
  return {text, true};
}

bool ShowFrequency(host::Console& console, const CodePlug& plug, Direction direction, int column,
                   int row, FrequencyField field) {
  const FrequencyDisplay shown =
      FrequencyText(plug, FrequencyDestination::Screen, direction, field);
  console.WriteAt(column, row, shown.text);
  return shown.is_value;
}

bool ShowFrequency(host::Printer& printer, const CodePlug& plug, Direction direction,
                   FrequencyField field) {
  const FrequencyDisplay shown =
      FrequencyText(plug, FrequencyDestination::Printer, direction, field);
  printer.Write(shown.text);
  return shown.is_value;
}
