#pragma once
// Frequencies and bands: the 3-byte synthesizer field of a mode, its decoding
// and encoding for each band and direction, the acceptance and nominal
// ranges, the VCO range selector, the low-band spur test, the keyboard entry
// of a frequency and its display on the screen and the printer.
//
// Every frequency is held exactly (a whole number of millihertz) and every
// step of the conversions is done in exact arithmetic, so a value sitting on
// a band limit or a VCO threshold is never pushed to the wrong side by
// rounding, and an accepted entry always reads back inside its own limits.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"

// Receive fields are offset by the receiver's intermediate frequency;
// transmit fields hold the carrier (mirrored in the low band).
enum class Direction { Receive = 0, Transmit = 1 };

// A frequency in MHz, held exactly as a whole number of millihertz. Every
// text the 8-character entry field can hold (at most 7 decimals) and every
// value a field decodes to fits without rounding.
struct Frequency {
  int64_t millihertz = 0;

  static constexpr int64_t kPerMhz = 1'000'000'000;
  static constexpr int64_t kPerKhz = 1'000'000;

  static constexpr Frequency FromMillihertz(int64_t value) { return Frequency{value}; }
  static constexpr Frequency FromKhz(int64_t khz) { return Frequency{khz * kPerKhz}; }
  constexpr bool IsZero() const { return millihertz == 0; }

  friend constexpr Frequency operator+(Frequency a, Frequency b) {
    return Frequency{a.millihertz + b.millihertz};
  }
  friend constexpr Frequency operator-(Frequency a, Frequency b) {
    return Frequency{a.millihertz - b.millihertz};
  }
  friend constexpr auto operator<=>(Frequency, Frequency) = default;
  friend constexpr bool operator==(Frequency, Frequency) = default;
};

// Reads a frequency in MHz written with digits and at most one decimal point
// ("851.0125", "26", ".5", "5."). Empty text, a lone point, a second point,
// any other character, more than 9 decimals or more than 9 whole digits give
// no value.
constexpr std::optional<Frequency> ParseFrequency(std::string_view text) {
  int64_t whole = 0;
  int64_t fraction = 0;
  int whole_digits = 0;
  int decimals = 0;
  bool point = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (point) {
        if (++decimals > 9) return std::nullopt;
        fraction = fraction * 10 + (c - '0');
      } else {
        if (++whole_digits > 9) return std::nullopt;
        whole = whole * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (whole_digits + decimals == 0) return std::nullopt;
  for (int i = decimals; i < 9; ++i) fraction *= 10;
  return Frequency{whole * Frequency::kPerMhz + fraction};
}

namespace frequency_detail {
// Deliberately not constexpr: reaching it while building a constant stops
// the compile, so a mistyped frequency constant can never slip through.
Frequency MalformedFrequencyConstant();
}  // namespace frequency_detail

// A frequency constant written as its MHz text, e.g. Mhz("144.00001").
consteval Frequency Mhz(std::string_view text) {
  const std::optional<Frequency> value = ParseFrequency(text);
  return value ? *value : frequency_detail::MalformedFrequencyConstant();
}

// The value in MHz with the given number of decimals (0 to 9), rounded half
// away from zero: FormatMhz(Mhz("29.7"), 4) is "29.7000".
std::string FormatMhz(Frequency f, int decimals);

// The 3 bytes of a frequency field in code plug order; all zero is blank.
struct FrequencyField {
  uint8_t f0 = 0;
  uint8_t f1 = 0;
  uint8_t f2 = 0;
  bool operator==(const FrequencyField&) const = default;
};

inline constexpr uint8_t kFieldPresent = 0x80;
inline constexpr uint8_t kFieldSpur = 0x40;

// The field at a code plug offset (ModeRecord(m) + ModeRxFrequency, ...).
// A field that would reach past the image reads as blank and is not written.
FrequencyField ReadFrequencyField(const CodePlug& plug, int offset);
bool StoreFrequencyField(CodePlug& plug, int offset, FrequencyField field);

// The BandTable names, 17 characters each, index 0 for "no band"; BandName
// gives the index-0 text for any index outside 1..BandCount.
inline constexpr std::array<std::string_view, CodePlugMap::BandCount + 1> BandTable = {
    "***********      ", "LOWBAND 29.7-50.0", "VHF 136-154      ", "VHF 148-172      ",
    "VHF 148-174      ", "VHF 150-174      ", "UHF 406-420      ", "UHF 420-430      ",
    "UHF 450-470      ", "UHF 470-488      ", "UHF 482-500      ", "UHF 494-512      ",
    "806-870          ",
};
std::string_view BandName(int band);

// Frequency of the field for the plug's band; 0 for a blank field and for a
// band index outside 1..12 (there is nothing to decode against). In bands 2
// to 12 fine-step bits 00, which the encoder never writes, decode as fine
// step 0 (units = 3 x D), the inverse of the encoder's "0 -> 00" code.
Frequency DecodeFrequency(const CodePlug& plug, FrequencyField field, Direction direction);

// The field for f in the plug's band, or no value when f lies on no channel
// of the band's steps, when its division values do not fit the field, or
// when the band index is outside 1..12. A value below 1 Hz gives the blank
// field. Every field returned decodes to f, except that band 12 stores an
// odd multiple of 6.25 kHz (in synthesizer terms) at the 12.5 kHz step
// below it.
std::optional<FrequencyField> EncodeFrequency(const CodePlug& plug, Direction direction,
                                              Frequency f);

// Acceptance range of the band (entry and stored-data checks) and its
// nominal range (outside it only a warning is shown). Both inclusive; 0 and
// a band index outside 1..12 pass.
bool FrequencyInRange(const CodePlug& plug, Direction direction, Frequency f);
bool FrequencyInBand(const CodePlug& plug, Direction direction, Frequency f);

// True when f must be refused: low band with basic or full-featured
// encryption installed, and f within 0.00999 MHz of one of the encryption
// clock spurs. 0 is never refused. Meant for receive frequencies.
bool SpurFrequencyTest(const CodePlug& plug, const InstalledOptions& options, Frequency f);

// The VCO range selector for f: 0, 4, 8 or 12 (bits 3-2 of f2); 0 for a band
// index outside 1..12.
uint8_t VcoRangeBits(const CodePlug& plug, Direction direction, Frequency f);

// What an entered text comes to under the entry rules, in their order:
// "Invalid Entry." (not a number), "Out of Range." (outside the acceptance
// range), "Invalid Frequency." (no channel of the band), "Frequency Not
// Allowed." (a receive spur). An accepted entry has its field, with the
// out-of-band warning as the message when it lies outside the nominal
// range, else no message.
struct FrequencyEntry {
  std::optional<FrequencyField> field;
  std::string_view message;
};
FrequencyEntry CheckFrequencyEntry(const CodePlug& plug, const InstalledOptions& options,
                                   Direction direction, std::string_view text);

// Asks for a frequency at (column, row) until one is accepted and stores its
// field in f0, f1, f2. Messages: "Invalid Entry.", "Out of Range.",
// "Invalid Frequency.", "Frequency Not Allowed." (receive spurs) and the
// out-of-band warning, which keeps the entry. An empty entry blanks the field.
// The field is written only once the entry has passed every test.
void EnterFrequency(host::Console& console, const CodePlug& plug, const InstalledOptions& options,
                    Direction direction, int column, int row, uint8_t& f0, uint8_t& f1,
                    uint8_t& f2);

enum class FrequencyDestination { Screen, Printer };

// What ShowFrequency writes for a field: " Out of Range. ", " BLANK    "
// (printer " BLANK  "), or the value with 4 decimals right-aligned in 8
// characters (followed by two blanks on the screen). is_value is false for
// the first two.
struct FrequencyDisplay {
  std::string text;
  bool is_value = false;
};
FrequencyDisplay FrequencyText(const CodePlug& plug, FrequencyDestination destination,
                               Direction direction, FrequencyField field);

// Writes the field's text at (column, row) on the screen, or to the printer
// stream; true when a value (not blank, not out of range) was shown.
bool ShowFrequency(host::Console& console, const CodePlug& plug, Direction direction, int column,
                   int row, FrequencyField field);
bool ShowFrequency(host::Printer& printer, const CodePlug& plug, Direction direction,
                   FrequencyField field);
