/*
 * Checks the conversion between a frequency and its three-byte field, together with the range
 * tests, texts and keyboard entry built on it. The encoder turns an exact millihertz value into a
 * field for one band and direction, or refuses; the decoder must give that value back. The tests
 * go from worked examples to sweeps over whole bands, then to the thresholds that choose flag
 * bits, and end with typed entries that pass through parsing, range check, encoding and storing.
 * The band in the code plug steers all of this, because the same bytes mean different frequencies
 * in different bands.
 */
#include "radio/model/frequency.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_host.hpp"

// Frequencies in failure messages as their MHz text.
void PrintTo(const Frequency& f, std::ostream* os) {
  *os << FormatMhz(f, 9) << " MHz";
}

namespace {

constexpr Direction kRx = Direction::Receive;
constexpr Direction kTx = Direction::Transmit;

// Sets the band and nothing else. Numbers outside 1 to 12 are allowed and stand for a code plug
// without a usable band.
CodePlug PlugOfBand(int band) {
  CodePlug plug;
  plug.BandIndex = static_cast<uint16_t>(band);
  return plug;
}

std::string Hex(FrequencyField f) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X", f.f0, f.f1, f.f2);
  return text;
}

// ---------------------------------------------------------------------------
// The worked examples.

TEST(EncodeFrequency, WorkedExamples) {
  // The text in reads_back may differ from mhz: in band 12 the encoder rounds an odd multiple of
  // 6.25 kHz down.
  struct Case {
    int band;
    Direction direction;
    const char* mhz;
    const char* bytes;  // nullptr: invalid
    const char* reads_back;
  };
  // In the last byte bit 7 marks a field in use, and bits 1-0 give the step: 3 for 5 kHz and 1 for
  // 6.25 kHz. So 155.475, a multiple of 5 kHz, ends in A3, and 851.0125 ends in 99.
  const Case cases[] = {
      {5, kTx, "155.475", "20 21 A3", "155.475"},
      {5, kRx, "155.475", "A3 2E 9F", "155.475"},
      {1, kRx, "29.7", "2B 38 8D", "29.7"},
      {1, kTx, "29.7", "1B 54 81", "29.7"},
      {1, kRx, "50.0", "0F 4C 89", "50"},
      {8, kRx, "460.0125", "72 49 9D", "460.0125"},
      {8, kTx, "465.0125", "29 58 B9", "465.0125"},
      {12, kRx, "851.0125", "19 4E 99", "851.0125"},
      {12, kTx, "806.0125", "CA 52 B9", "806.0125"},
      // An odd multiple of 6.25 kHz in band 12 keeps the 12.5 kHz step below.
      {12, kRx, "851.00625", "58 4E A9", "851"},
      // Not a multiple of 5 kHz: the 6.25 kHz step (step code 1) is used.
      {2, kTx, "136.00625", "C8 1A B1", "136.00625"},
      {2, kTx, "136.003", nullptr, nullptr},
      {2, kRx, "136.003", nullptr, nullptr},
      {3, kTx, "0", "00 00 00", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("band ") + std::to_string(c.band) + " " + c.mhz);
    const CodePlug plug = PlugOfBand(c.band);
    const Frequency f = *ParseFrequency(c.mhz);
    const std::optional<FrequencyField> field = EncodeFrequency(plug, c.direction, f);
    // Rows without bytes have no text to read back either, so they must leave the loop here.
    if (c.bytes == nullptr) {
      EXPECT_FALSE(field.has_value());
      continue;
    }
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(Hex(*field), c.bytes);
    // Compared as parsed values, so 50 and 50.0 count as equal.
    EXPECT_EQ(DecodeFrequency(plug, *field, c.direction), *ParseFrequency(c.reads_back));
  }
}

TEST(DecodeFrequency, IgnoresSpurAndVcoBitsInBands2To12) {
  for (int band = 2; band <= 12; ++band) {
    const CodePlug plug = PlugOfBand(band);
    for (Direction d : {kRx, kTx}) {
      const FrequencyField base{0x72, 0x49, 0x9D};
      const Frequency expected = DecodeFrequency(plug, base, d);
      // The mask 0x4C covers the spur flag (0x40) and the VCO bits (0x0C). With those cleared the
      // base byte 0x9D becomes 0x91, and the listed patterns are then put in. The decoder must
      // give the same frequency for each.
      for (uint8_t bits : {0x00, 0x40, 0x04, 0x08, 0x0C, 0x4C}) {
        FrequencyField field = base;
        field.f2 = static_cast<uint8_t>((base.f2 & ~0x4C) | bits);
        EXPECT_EQ(DecodeFrequency(plug, field, d), expected) << band << " bits " << int(bits);
      }
    }
  }
}

TEST(DecodeFrequency, BlankAndBandlessFieldsReadAsZero) {
  const CodePlug plug = PlugOfBand(5);
  // Bit 7 of f2 clear: blank whatever the other bits hold.
  EXPECT_TRUE(DecodeFrequency(plug, FrequencyField{0xFF, 0xFF, 0x7F}, kTx).IsZero());
  // The same bytes read as 155.475 in band 5, so the zero comes from the missing band and not from
  // the field.
  for (int band : {0, 13, 200}) {
    EXPECT_TRUE(DecodeFrequency(PlugOfBand(band), FrequencyField{0x20, 0x21, 0xA3}, kTx).IsZero());
  }
}

TEST(DecodeFrequency, FineStepBits00ReadAsFineStepZero) {
  // 155.475 in band 5 uses fine step 3; with bits 5-4 cleared the field reads
  // three 5 kHz units lower, a plain value of the band's grid.
  const CodePlug plug = PlugOfBand(5);
  // 0x83 is 0xA3 with bits 5-4 cleared, and 155.475 less 3 x 5 kHz is 155.46.
  EXPECT_EQ(DecodeFrequency(plug, FrequencyField{0x20, 0x21, 0x83}, kTx), Mhz("155.46"));
  // Whatever the other bits hold, such a field shows as a value inside the
  // band's range, as blank or as out of range; never anything else.
  for (int band = 2; band <= 12; ++band) {
    const CodePlug p = PlugOfBand(band);
    for (Direction d : {kRx, kTx}) {
      for (FrequencyField field :
           {FrequencyField{0x00, 0x00, 0x80}, FrequencyField{0xFF, 0xFF, 0x83},
            FrequencyField{0x72, 0x49, 0x8D}, FrequencyField{0x19, 0x4E, 0x89}}) {
        SCOPED_TRACE(std::to_string(band) + " " + Hex(field));
        const FrequencyDisplay shown = FrequencyText(p, FrequencyDestination::Screen, d, field);
        // A shown value is parsed back from its text, so the range is checked on what the user
        // would read. Anything else must be one of the two fixed texts.
        if (shown.is_value) {
          ASSERT_EQ(shown.text.size(), 10u);
          const std::optional<Frequency> f = ParseFrequency(Trim(shown.text));
          ASSERT_TRUE(f.has_value());
          EXPECT_TRUE(FrequencyInRange(p, d, *f));
        } else {
          EXPECT_TRUE(shown.text == " Out of Range. " || shown.text == " BLANK    ");
        }
      }
    }
  }
  // A band 12 receive field with fine step 00 that lands inside the range.
  const CodePlug top = PlugOfBand(12);
  // 0x89 is 0x99 with bits 5-4 cleared. That takes 12.5 kHz off 851.0125 and leaves 851.0.
  EXPECT_EQ(DecodeFrequency(top, FrequencyField{0x19, 0x4E, 0x89}, kRx), Mhz("851.0"));
}

TEST(EncodeFrequency, SetsTheSpurFlagNearClockMultiples) {
  struct Case {
    int band;
    const char* mhz;
    bool spur;
  };
  // The distance decides: 0.0065 MHz from a clock multiple still sets the flag, and 0.009 MHz no
  // longer does. The limit is tested from both sides.
  const Case cases[] = {
      {1, "49.14", true},    // 40 x 1.2286 = 49.144
      {5, "158.965", true},  // 80 x 1.98705 = 158.964
      {5, "158.95", false},  // 0.014 away from 158.964
      {1, "49.135", false},  // 0.009 away from 49.144
      {1, "49.1375", true},  // 0.0065 away
  };
  for (const Case& c : cases) {
    const CodePlug plug = PlugOfBand(c.band);
    const std::optional<FrequencyField> field = EncodeFrequency(plug, kTx, *ParseFrequency(c.mhz));
    ASSERT_TRUE(field.has_value()) << c.mhz;
    // The flag does not take part in the decoded frequency outside the low band, so it is checked
    // in the byte itself.
    EXPECT_EQ((field->f2 & kFieldSpur) != 0, c.spur) << c.mhz;
  }
}

TEST(EncodeFrequency, RefusesWhatTheFieldCannotHold) {
  // No band, or a frequency whose division values do not fit 10 + 6 bits.
  EXPECT_FALSE(EncodeFrequency(PlugOfBand(0), kTx, Mhz("150")).has_value());
  EXPECT_FALSE(EncodeFrequency(PlugOfBand(13), kTx, Mhz("150")).has_value());
  EXPECT_FALSE(EncodeFrequency(PlugOfBand(5), kTx, Mhz("5000")).has_value());
  EXPECT_FALSE(EncodeFrequency(PlugOfBand(5), kTx, Mhz("0.1")).has_value());
  // The low band mirrors transmit frequencies about 172.8 MHz.
  EXPECT_FALSE(EncodeFrequency(PlugOfBand(1), kTx, Mhz("172.8")).has_value());
  EXPECT_FALSE(EncodeFrequency(PlugOfBand(1), kTx, Mhz("200")).has_value());
  // About 1e17 millihertz, which still fits in 64 bits. It must be refused, not cut down to a
  // field that looks valid.
  EXPECT_FALSE(EncodeFrequency(PlugOfBand(5), kTx, Mhz("99999999")).has_value());
}

TEST(EncodeFrequency, RefusesWhatWouldDecodeToAnotherFrequency) {
  // Far below band 2 the prescaler count would have to be negative; values
  // a hair off a channel (more decimals than the entry field takes) would be
  // stored as the channel.
  struct Case {
    int band;
    Direction direction;
    const char* mhz;
  };
  // The last decimal place is one millihertz, so 155.475000001 is a single unit beside its
  // channel. The encoder has to compare the decoded value exactly to notice this.
  for (Case c :
       {Case{2, kTx, "30.75"}, Case{5, kTx, "155.475000001"}, Case{8, kRx, "460.012500004"},
        Case{1, kRx, "29.700000002"}, Case{12, kTx, "806.012500001"}}) {
    SCOPED_TRACE(std::to_string(c.band) + " " + c.mhz);
    EXPECT_FALSE(EncodeFrequency(PlugOfBand(c.band), c.direction, *ParseFrequency(c.mhz)));
  }
  // The field that would have been stored for 30.75 reads as 31.695; the
  // field that holds 30.75 needs fine step 00, which the encoder never writes.
  const CodePlug band2 = PlugOfBand(2);
  EXPECT_EQ(DecodeFrequency(band2, FrequencyField{0x21, 0x00, 0xA3}, kTx), Mhz("31.695"));
  EXPECT_EQ(DecodeFrequency(band2, FrequencyField{0x02, 0x06, 0x81}, kTx), Mhz("30.75"));
}

TEST(EncodeFrequency, EveryFieldItGivesDecodesToTheValueGiven) {
  // Every band and direction, from far below to far above the bands, on a
  // grid that meets both steps (1.25 kHz times 37), and a millihertz beside
  // it. Band 12 stores an odd multiple of 6.25 kHz at the 12.5 kHz step
  // below it, the one rounding the encoder makes.
  constexpr int64_t kStride = 37 * 1'250'000;  // millihertz
  constexpr int64_t kStep625 = 6'250'000;
  long encoded = 0;
  for (int band = 1; band <= 12; ++band) {
    const CodePlug plug = PlugOfBand(band);
    for (Direction d : {kRx, kTx}) {
      for (int64_t m = kStride; m <= Mhz("1200").millihertz; m += kStride) {
        for (int64_t off : {int64_t{0}, int64_t{1}}) {
          const Frequency f = Frequency::FromMillihertz(m + off);
          const std::optional<FrequencyField> field = EncodeFrequency(plug, d, f);
          // A refusal is fine here. The rule under test is that a field, once given, holds the
          // right frequency.
          if (!field) continue;
          ++encoded;
          Frequency expected = f;
          // Only band 12 may differ, and then by exactly one 6.25 kHz step downwards; any other
          // difference fails below.
          if (band == 12 && DecodeFrequency(plug, *field, d) != f) {
            expected = f - Frequency::FromMillihertz(kStep625);
          }
          ASSERT_EQ(DecodeFrequency(plug, *field, d), expected)
              << band << (d == kRx ? " rx " : " tx ") << FormatMhz(f, 9) << " " << Hex(*field);
        }
      }
    }
  }
  // Guards against a sweep that passes because the encoder refused nearly everything.
  EXPECT_GT(encoded, 100000);
}

// ---------------------------------------------------------------------------
// Every channel of every band, both directions.

struct Window {
  // Limits in MHz as text, both inclusive. Parsing them gives exact values with no binary
  // rounding.
  const char* low;
  const char* high;
};

// Each direction has a list of windows because band 12 transmits in two separate ranges.
struct BandRanges {
  int band;
  std::vector<Window> receive;
  std::vector<Window> transmit;
};

// The acceptance ranges as the band table gives them.
const std::vector<BandRanges>& AcceptanceRanges() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<BandRanges> ranges = {
      {1, {{"26", "53"}}, {{"26", "53"}}},
      {2, {{"133", "157"}}, {{"133", "157"}}},
      {3, {{"145", "175"}}, {{"145", "175"}}},
      {4, {{"145", "177"}}, {{"145", "177"}}},
      {5, {{"147", "177"}}, {{"147", "177"}}},
      {6, {{"403", "423"}}, {{"403", "423"}}},
      {7, {{"417", "433"}}, {{"417", "433"}}},
      {8, {{"447", "473"}}, {{"447", "473"}}},
      {9, {{"467", "491"}}, {{"467", "491"}}},
      {10, {{"479", "503"}}, {{"479", "503"}}},
      {11, {{"491", "515"}}, {{"491", "515"}}},
      {12, {{"848.0125", "872.9875"}}, {{"803.0125", "827.9875"}, {"848.0125", "872.9875"}}},
  };
  return ranges;
}

// Walks each window on both channel grids and checks three things per channel: that it can be
// encoded, which step was chosen and what it reads back as.
TEST(EncodeFrequency, EveryChannelOfEveryBandReadsBack) {
  constexpr int64_t kStep5 = 5'000'000;  // millihertz
  constexpr int64_t kStep625 = 6'250'000;
  long checked = 0;
  for (const BandRanges& r : AcceptanceRanges()) {
    const CodePlug plug = PlugOfBand(r.band);
    // Decides which step wins for a frequency on both grids. 150.025 is a multiple of 5 and of
    // 6.25 kHz, and in band 3 it uses the 5 kHz step; such a channel in band 8 would use 6.25.
    const bool five_first = r.band >= 2 && r.band <= 5;
    for (Direction d : {kRx, kTx}) {
      for (const Window& w : d == kRx ? r.receive : r.transmit) {
        const int64_t low = ParseFrequency(w.low)->millihertz;
        const int64_t high = ParseFrequency(w.high)->millihertz;
        for (int64_t step : {kStep5, kStep625}) {
          if (r.band == 12 && step == kStep5) continue;
          // Whole-number division rounds the lower limit up to the next channel. A limit that is
          // already on the grid stays as it is.
          for (int64_t m = (low + step - 1) / step * step; m <= high; m += step) {
            const Frequency f = Frequency::FromMillihertz(m);
            const std::optional<FrequencyField> field = EncodeFrequency(plug, d, f);
            ASSERT_TRUE(field.has_value()) << r.band << " " << FormatMhz(f, 5);
            // The step actually used: 5 kHz in bands 2 to 5 whenever it fits,
            // 6.25 kHz elsewhere whenever it fits; band 12 always 6.25.
            const bool on625 = m % kStep625 == 0;
            const bool on5 = m % kStep5 == 0;
            const int code = field->f2 & 3;
            if (r.band != 12) {
              // Each value comes from one of the two grids, so at least one step fits. When the
              // preferred one does not fit, the other must have been used.
              const bool uses5 = five_first ? on5 : !on625;
              EXPECT_EQ(code, uses5 ? 3 : 1) << r.band << " " << FormatMhz(f, 5);
            }
            // Band 12 stores an odd multiple of 6.25 kHz one 6.25 kHz step
            // lower; everything else reads back exactly.
            Frequency expected = f;
            // 851.00625 is 136161 steps of 6.25 kHz, an odd count, so it is stored as step 136160,
            // which is 851.0.
            if (r.band == 12 && (m / kStep625) % 2 != 0) {
              expected = Frequency::FromMillihertz(m - kStep625);
            }
            const Frequency back = DecodeFrequency(plug, *field, d);
            ASSERT_EQ(back, expected) << r.band << " " << FormatMhz(f, 5);
            // Rounding down cannot leave the window: the lower limits of band 12 are even counts
            // of 6.25 kHz, such as 135682 for 848.0125, so the first odd channel falls back onto
            // the limit.
            ASSERT_TRUE(FrequencyInRange(plug, d, back)) << r.band << " " << FormatMhz(f, 5);
            ++checked;
          }
        }
      }
    }
  }
  // Makes sure that the loops really ran. Channels on both grids are counted twice.
  EXPECT_GT(checked, 190000);
}

TEST(EncodeFrequency, EntriesOnTheLimitsStayInsideThemAfterARoundTrip) {
  // In plain double arithmetic these decode a hair outside their own limits.
  struct Case {
    int band;
    Direction direction;
    const char* mhz;
  };
  // These sit on the edge of an acceptance range, where the smallest error in the decoded value
  // would turn an accepted entry into Out of Range on the screen.
  for (Case c : {Case{1, kRx, "26"}, Case{1, kTx, "26"}, Case{1, kRx, "53"}, Case{1, kTx, "53"},
                 Case{12, kTx, "848.0125"}, Case{12, kTx, "827.9875"}, Case{12, kTx, "803.0125"},
                 Case{12, kRx, "848.0125"}, Case{12, kRx, "872.9875"}, Case{2, kRx, "133"},
                 Case{11, kRx, "515"}, Case{8, kTx, "447"}}) {
    const CodePlug plug = PlugOfBand(c.band);
    const Frequency f = *ParseFrequency(c.mhz);
    const std::optional<FrequencyField> field = EncodeFrequency(plug, c.direction, f);
    ASSERT_TRUE(field.has_value()) << c.mhz;
    EXPECT_EQ(DecodeFrequency(plug, *field, c.direction), f) << c.mhz;
    EXPECT_EQ(FrequencyText(plug, FrequencyDestination::Screen, c.direction, *field).is_value, true)
        << c.mhz;
  }
}

// ---------------------------------------------------------------------------
// Ranges and thresholds.

TEST(FrequencyInRange, LimitsAreInclusiveAndExact) {
  // Two separate questions are asked: in_range is whether an entry is accepted at all, and in_band
  // whether it lies in the normal operating range.
  struct Case {
    int band;
    Direction direction;
    const char* mhz;
    bool in_range;
    bool in_band;
  };
  // The acceptance limits are exact: 26 passes and 25.99999 does not. The operating limits have
  // 0.0001 MHz of slack, so 50.0001 is still in band 1 and 50.00011 is not. Band 12 has a gap
  // between its transmit windows, which is why 840 is refused.
  const Case cases[] = {
      {1, kRx, "26", true, false},
      {1, kRx, "25.99999", false, false},
      {1, kTx, "53", true, false},
      {1, kTx, "53.00001", false, false},
      {1, kRx, "29.6999", true, true},
      {1, kRx, "29.69989", true, false},
      {1, kRx, "50.0001", true, true},
      {1, kRx, "50.00011", true, false},
      {3, kTx, "147.5", true, false},
      {3, kTx, "145", true, false},
      {3, kTx, "144.99999", false, false},
      {3, kTx, "175", true, false},
      {3, kTx, "172.0001", true, true},
      {3, kTx, "147.9999", true, true},
      {12, kTx, "803.0125", true, false},
      {12, kTx, "803.01249", false, false},
      {12, kTx, "806.0124", true, true},
      {12, kTx, "824.9876", true, true},
      {12, kTx, "824.98761", true, false},
      {12, kTx, "827.9875", true, false},
      {12, kTx, "827.98751", false, false},
      {12, kTx, "840", false, false},
      {12, kTx, "848.0125", true, false},
      {12, kTx, "851.0124", true, true},
      {12, kTx, "872.9875", true, false},
      {12, kTx, "872.98751", false, false},
      {12, kRx, "827.9875", false, false},
      {12, kRx, "848.01249", false, false},
      {12, kRx, "848.0125", true, false},
      {12, kRx, "869.9876", true, true},
      {8, kRx, "0", true, true},  // blank passes
      {0, kRx, "5", true, true},  // no band passes
      {13, kTx, "5", true, true},
  };
  for (const Case& c : cases) {
    const CodePlug plug = PlugOfBand(c.band);
    const Frequency f = *ParseFrequency(c.mhz);
    EXPECT_EQ(FrequencyInRange(plug, c.direction, f), c.in_range) << c.band << " " << c.mhz;
    EXPECT_EQ(FrequencyInBand(plug, c.direction, f), c.in_band) << c.band << " " << c.mhz;
  }
}

// The result is a value for bits 3-2 of the last field byte, so it is 0, 4, 8 or 12.
TEST(VcoRangeBits, ThresholdsAreExact) {
  struct Case {
    int band;
    Direction direction;
    const char* mhz;
    int bits;
  };
  // The rows come mostly in pairs 0.00001 MHz apart, one on each side of a threshold. In bands 2
  // to 11 the threshold itself belongs to the lower side: 144.00001 gives 0 and 144.00002 gives 8.
  // At the low band's transmit threshold it belongs to the upper side, so 40.19999 already gives
  // 8. Without a band the result is 0.
  const Case cases[] = {
      // Low band transmit: 0 below 40.19999, else 8.
      {1, kTx, "40.19998", 0},
      {1, kTx, "40.19999", 8},
      {1, kTx, "53", 8},
      // Low band receive: 12 below 38.09999, 8 above 47.10001, else 4.
      {1, kRx, "38.09998", 12},
      {1, kRx, "38.09999", 4},
      {1, kRx, "47.10001", 4},
      {1, kRx, "47.10002", 8},
      {2, kTx, "144.00001", 0},
      {2, kTx, "144.00002", 8},
      {2, kRx, "144.60001", 12},
      {2, kRx, "144.60002", 4},
      {3, kTx, "160.40001", 0},
      {3, kTx, "160.40002", 8},
      {3, kRx, "159.90001", 12},
      {3, kRx, "159.90002", 4},
      {4, kTx, "161.80001", 0},
      {4, kTx, "161.80002", 8},
      {4, kRx, "160.10001", 12},
      {4, kRx, "160.10002", 4},
      {5, kTx, "161.80001", 0},
      {5, kTx, "161.80002", 8},
      {5, kRx, "161.60001", 12},
      {5, kRx, "161.60002", 4},
      {6, kTx, "412.80001", 4},
      {6, kTx, "412.80002", 12},
      {6, kRx, "412.80001", 0},
      {6, kRx, "412.80002", 8},
      {7, kTx, "424.75001", 4},
      {7, kTx, "424.75002", 12},
      {7, kRx, "424.75001", 0},
      {7, kRx, "424.75002", 8},
      {8, kTx, "459.60001", 0},
      {8, kTx, "459.60002", 8},
      {8, kRx, "459.50001", 4},
      {8, kRx, "459.50002", 12},
      {9, kTx, "478.70001", 0},
      {9, kTx, "478.70002", 8},
      {9, kRx, "478.60001", 4},
      {9, kRx, "478.60002", 12},
      {10, kTx, "490.70001", 0},
      {10, kTx, "490.70002", 8},
      {10, kRx, "490.70001", 4},
      {10, kRx, "490.70002", 12},
      {11, kTx, "502.70001", 0},
      {11, kTx, "502.70002", 8},
      {11, kRx, "502.70001", 4},
      {11, kRx, "502.70002", 12},
      {12, kTx, "848.01249", 8},
      {12, kTx, "848.0125", 0},
      {12, kRx, "851.0125", 8},
      {12, kRx, "872.9875", 8},
      {0, kTx, "150", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VcoRangeBits(PlugOfBand(c.band), c.direction, *ParseFrequency(c.mhz)), c.bits)
        << c.band << " " << c.mhz;
  }
}

TEST(VcoRangeBits, IsWhatTheEncoderStores) {
  const CodePlug plug = PlugOfBand(2);
  // 144 lies just below the 144.00001 threshold and 144.005 just above. Both are multiples of 5
  // kHz, so the encoder accepts them and the results can be used directly.
  EXPECT_EQ(EncodeFrequency(plug, kTx, Mhz("144"))->f2 & 0x0C, 0);
  EXPECT_EQ(EncodeFrequency(plug, kTx, Mhz("144.005"))->f2 & 0x0C, 8);
}

// A receive frequency is refused only when the band is the low band and basic or full encryption
// is installed. Advanced encryption does not count.
TEST(SpurFrequencyTest, RefusesLowBandReceiveSpursWithEncryption) {
  InstalledOptions basic;
  basic.BasicEncryption.value = true;
  InstalledOptions full;
  full.FullEncryption.value = true;
  InstalledOptions advanced;
  advanced.AdvancedEncryption.value = true;
  const InstalledOptions none;
  const CodePlug low = PlugOfBand(1);
  struct Case {
    const CodePlug* plug;
    const InstalledOptions* options;
    const char* mhz;
    bool refused;
  };
  const CodePlug vhf = PlugOfBand(2);
  // The refused zone around 38.4 MHz is just under 0.01 MHz wide on each side: 38.39002 and
  // 38.40998 are refused, 38.39001 and 38.40999 pass. A blank frequency passes too.
  const Case cases[] = {
      {&low, &basic, "38.405", true},   {&low, &full, "38.405", true},
      {&low, &basic, "38.40998", true}, {&low, &basic, "38.40999", false},
      {&low, &basic, "38.39002", true}, {&low, &basic, "38.39001", false},
      {&low, &basic, "32.26", true},    {&low, &basic, "49.92", true},
      {&low, &basic, "38.5", false},    {&low, &basic, "0", false},
      {&low, &none, "38.405", false},   {&low, &advanced, "38.405", false},
      {&vhf, &basic, "38.405", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpurFrequencyTest(*c.plug, *c.options, *ParseFrequency(c.mhz)), c.refused) << c.mhz;
  }
}

// ---------------------------------------------------------------------------
// Text conversions and display.

TEST(ParseFrequency, ReadsDecimalTextExactly) {
  struct Case {
    const char* text;
    int64_t millihertz;  // -1: no value
  };
  // One millihertz is the ninth decimal of a MHz value, so .0000001 gives 100. Digits on one side
  // of the point are enough, but a lone point, a second point, a letter or a sign gives no value.
  const Case cases[] = {
      {"851.0125", 851'012'500'000},
      {"26", 26'000'000'000},
      {".5", 500'000'000},
      {"5.", 5'000'000'000},
      {"0", 0},
      {".0000001", 100},
      {"", -1},
      {".", -1},
      {"1.2.3", -1},
      {"1..", -1},
      {"12a", -1},
      {"-5", -1},
  };
  for (const Case& c : cases) {
    const std::optional<Frequency> f = ParseFrequency(c.text);
    if (c.millihertz < 0) {
      EXPECT_FALSE(f.has_value()) << c.text;
    } else {
      ASSERT_TRUE(f.has_value()) << c.text;
      EXPECT_EQ(f->millihertz, c.millihertz) << c.text;
    }
  }
}

// The fifth decimal decides: 136.00625 becomes 136.0063 and 136.00624 becomes 136.0062. Negative
// values round by size, so -1.00005 becomes -1.0001. With no decimals the point is left out.
TEST(FormatMhz, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(FormatMhz(Mhz("29.7"), 4), "29.7000");
  EXPECT_EQ(FormatMhz(Mhz("136.00625"), 4), "136.0063");
  EXPECT_EQ(FormatMhz(Mhz("136.00624"), 4), "136.0062");
  EXPECT_EQ(FormatMhz(Mhz("0"), 4), "0.0000");
  EXPECT_EQ(FormatMhz(Frequency::FromMillihertz(-Mhz("1.00005").millihertz), 4), "-1.0001");
  EXPECT_EQ(FormatMhz(Mhz("851.0125"), 0), "851");
}

TEST(ShowFrequency, ScreenAndPrinterTexts) {
  CodePlug plug = PlugOfBand(1);
  // Encoded for band 1 and later read in band 8 as well, where the same bytes give a frequency
  // outside the range.
  const FrequencyField low = *EncodeFrequency(plug, kRx, Mhz("29.7"));
  struct Case {
    int band;
    FrequencyField field;
    const char* screen;
    const char* printer;
    bool is_value;
  };
  const Case cases[] = {
      {1, low, " 29.7000  ", " 29.7000", true},
      {1, FrequencyField{}, " BLANK    ", " BLANK  ", false},
      // The same bytes read against the wrong band.
      {8, low, " Out of Range. ", " Out of Range. ", false},
      {12, FrequencyField{0x19, 0x4E, 0x99}, "851.0125  ", "851.0125", true},
  };
  for (const Case& c : cases) {
    plug.BandIndex = static_cast<uint16_t>(c.band);
    // The printer collects its output, so a new host per case keeps earlier texts out of the
    // comparison.
    TestHost t;
    // Filled with marks so that the blanks around a text have to be written, not just found there.
    t.console.WriteAt(20, 7, std::string(20, '#'));
    EXPECT_EQ(ShowFrequency(t.console, plug, kRx, 20, 7, c.field), c.is_value);
    EXPECT_EQ(t.Text(20, 7, static_cast<int>(std::string(c.screen).size())), c.screen);
    // The printed forms drop the last two blanks of values and of BLANK, while Out of Range is the
    // same in both places.
    EXPECT_EQ(ShowFrequency(t.printer, plug, kRx, c.field), c.is_value);
    EXPECT_EQ(t.printer.output, c.printer);
  }
}

TEST(BandName, NamesEveryBandAndNoBand) {
  EXPECT_EQ(BandName(1), "LOWBAND 29.7-50.0");
  EXPECT_EQ(BandName(12), "806-870          ");
  EXPECT_EQ(BandName(0), "***********      ");
  EXPECT_EQ(BandName(13), "***********      ");
  EXPECT_EQ(BandName(-1), "***********      ");
  // The names are padded to one width, so a shorter name covers a longer one when it is drawn over
  // it.
  for (std::string_view name : BandTable) EXPECT_EQ(name.size(), 17u);
}

// A field takes three bytes. At kImageSize - 2 the third would lie behind the end of the image, so
// storing is refused as a whole and reading gives a blank field.
TEST(FrequencyField, ReadAndStoreStayInsideTheImage) {
  CodePlug plug;
  EXPECT_TRUE(StoreFrequencyField(plug, 0x100, FrequencyField{1, 2, 0x83}));
  EXPECT_EQ(ReadFrequencyField(plug, 0x100), (FrequencyField{1, 2, 0x83}));
  EXPECT_FALSE(StoreFrequencyField(plug, kImageSize - 2, FrequencyField{1, 2, 3}));
  EXPECT_EQ(ReadFrequencyField(plug, kImageSize - 2), FrequencyField{});
  EXPECT_EQ(ReadFrequencyField(plug, -1), FrequencyField{});
}

// ---------------------------------------------------------------------------
// Keyboard entry.

struct EntryRun {
  // Runs the keyboard entry with typed keys. The field starts with bytes that are not blank, so a
  // test can tell whether a refused entry left it alone.
  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  FrequencyField field{0x11, 0x22, 0x83};
  bool finished = false;

  void Run(Direction d, const std::string& keys) {
    t.terminal.Type(keys);
    // The result is false when the keys run out while the entry is still asking. The three bytes
    // are passed separately and written in place.
    finished = t.RunScript(
        [&] { EnterFrequency(t.console, plug, options, d, 45, 10, field.f0, field.f1, field.f2); });
  }
};

TEST(EnterFrequency, MessagesInOrderThenTheAcceptedEntry) {
  EntryRun run;
  run.plug.BandIndex = 3;
  // Each entry fails one check later than the one before: 1.2.3 is no number, 200 is out of range,
  // 150.003 is on neither grid, and 147.5 is accepted but lies outside the operating range.
  run.Run(kTx, "1.2.3\r200\r150.003\r147.5\r");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(MessageHistory(run.t),
            (std::vector<std::string>{"Invalid Entry.", "Out of Range.", "Invalid Frequency.",
                                      "Warning: Frequency out of normal operating range."}));
  EXPECT_EQ(run.field, *EncodeFrequency(run.plug, kTx, Mhz("147.5")));
  const size_t warning = run.t.Row(25).find("Warning");
  ASSERT_NE(warning, std::string::npos);
  // A position in the row text counts from 0 and screen columns count from 1, hence the added one.
  EXPECT_TRUE(run.t.Screen().At(static_cast<int>(warning) + 1, 25).Blink());
}

TEST(EnterFrequency, AcceptedEntryInsideTheBandClearsTheMessageLine) {
  EntryRun run;
  run.plug.BandIndex = 5;
  run.Run(kRx, "999\r155.475\r");
  ASSERT_TRUE(run.finished);
  // The message of the refused entry did appear; the next check shows that the accepted entry
  // removed it.
  EXPECT_EQ(MessageHistory(run.t), std::vector<std::string>{"Out of Range."});
  EXPECT_EQ(Trim(run.t.Row(25)), "");
  EXPECT_EQ(Hex(run.field), "A3 2E 9F");
}

TEST(EnterFrequency, EmptyEntryBlanksTheField) {
  EntryRun run;
  run.plug.BandIndex = 8;
  run.Run(kTx, "\r");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.field, FrequencyField{});
  // The entry field: 8 characters at (45, 10), then the six blanks of an
  // empty-gives-zero field.
  const host::TextScreen& asked = run.t.terminal.Snapshots().at(0);
  // The entry field covers columns 45 to 52, which is 8 cells with background 7. The blanks up to
  // column 58 keep the normal background, and column 44 to the left is not touched.
  for (int column = 45; column <= 58; ++column) {
    EXPECT_EQ(asked.At(column, 10).ch, ' ') << column;
    EXPECT_EQ(asked.At(column, 10).Background(), column <= 52 ? 7 : 0) << column;
  }
  EXPECT_EQ(asked.At(44, 10).Background(), 0);
  EXPECT_EQ(ShowFrequency(run.t.console, run.plug, kTx, 45, 10, run.field), false);
  EXPECT_EQ(run.t.Text(45, 10, 10), " BLANK    ");
}

TEST(EnterFrequency, RefusedSpurIsNotStoredAndAsksAgain) {
  EntryRun run;
  run.plug.BandIndex = 1;
  run.options.BasicEncryption.value = true;
  // No second entry follows, so the run stops while the field is still open.
  run.Run(kRx, "38.405\r");
  EXPECT_FALSE(run.finished);  // still asking
  EXPECT_EQ(MessageHistory(run.t), std::vector<std::string>{"Frequency Not Allowed."});
  EXPECT_EQ(Hex(run.field), "11 22 83");  // the old field is untouched

  EntryRun again;
  again.plug.BandIndex = 1;
  again.options.BasicEncryption.value = true;
  // After the refusal, 38.5 is taken from the same field without starting again.
  again.Run(kRx, "38.405\r38.5\r");
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.field, *EncodeFrequency(again.plug, kRx, Mhz("38.5")));
}

TEST(EnterFrequency, SpurTestIsForReceiveOnly) {
  EntryRun run;
  run.plug.BandIndex = 1;
  run.options.BasicEncryption.value = true;
  // The same frequency and options that are refused for receive are stored for transmit, with no
  // message.
  run.Run(kTx, "38.405\r");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.field, *EncodeFrequency(run.plug, kTx, Mhz("38.405")));
  EXPECT_TRUE(MessageHistory(run.t).empty());
}

TEST(EnterFrequency, FieldHoldsEightCharacters) {
  // The ninth character is ignored: "851.01259" is entered as 851.0125.
  EntryRun run;
  run.plug.BandIndex = 12;
  run.Run(kRx, "851.01259\r");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(Hex(run.field), "19 4E 99");
}

TEST(EnterFrequency, WithoutABandNothingCanBeEncoded) {
  EntryRun run;
  run.plug.BandIndex = 0;
  // Without a band the range check lets each value through, so the refusal comes from the encoder
  // and the message is Invalid Frequency, not Out of Range.
  run.Run(kTx, "150\r");
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(MessageHistory(run.t), std::vector<std::string>{"Invalid Frequency."});
}

}  // namespace
