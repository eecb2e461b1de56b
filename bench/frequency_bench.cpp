// Measures the frequency conversions: encodes and decodes every channel of
// every band in both directions and prints the time per conversion.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "radio/model/frequency.hpp"

namespace {

// Builds the list of channels once, untimed, then runs repeated passes over it: each pass encodes
// the whole list into a parallel array of fields, then decodes that array and compares each result
// with the channel it came from. The two loops are timed separately, and index i ties channel,
// field and result together. Encoding has to run first, because decoding reads the fields it
// stored.
struct Channel {
  int band;
  Direction direction;
  Frequency f;
};

// Every frequency on a 5 kHz or 6.25 kHz step (6.25 kHz only in band 12)
// that the band accepts.
std::vector<Channel> AllChannels() {
  // 1.25 kHz is the largest step that divides both 5 and 6.25 kHz, so the scan visits each
  // candidate once.
  constexpr int64_t kGrid = 1'250'000;  // millihertz; both steps are multiples
  constexpr int64_t kStep5 = 5'000'000;
  constexpr int64_t kStep625 = 6'250'000;
  const int64_t first = Mhz("20").millihertz;
  const int64_t last = Mhz("880").millihertz;
  std::vector<Channel> channels;
  CodePlug plug;
  for (int band = 1; band <= CodePlugMap::BandCount; ++band) {
    plug.BandIndex = static_cast<uint16_t>(band);
    for (Direction d : {Direction::Receive, Direction::Transmit}) {
      for (int64_t m = first; m <= last; m += kGrid) {
        // 20.005 MHz is a multiple of 5 kHz but not of 6.25 kHz, so band 12 skips it; 20.00625 MHz
        // passes this test in every band.
        const bool on_step = m % kStep625 == 0 || (band != 12 && m % kStep5 == 0);
        const Frequency f = Frequency::FromMillihertz(m);
        if (on_step && FrequencyInRange(plug, d, f)) channels.push_back({band, d, f});
      }
    }
  }
  return channels;
}

double NanosecondsPer(std::chrono::steady_clock::duration elapsed, size_t count) {
  return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(count);
}

}  // namespace

int main() {
  const std::vector<Channel> channels = AllChannels();
  std::vector<FrequencyField> fields(channels.size());
  CodePlug plug;
  constexpr int kPasses = 7;
  std::vector<double> encode_ns;
  std::vector<double> decode_ns;
  size_t invalid = 0;
  size_t mismatched = 0;
  int64_t checksum = 0;

  for (int pass = 0; pass < kPasses; ++pass) {
    // Reset in each pass, so the printed count covers one pass, not the sum of seven.
    invalid = 0;
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < channels.size(); ++i) {
      // The band travels in the code plug, so this store must precede each conversion and is part
      // of the measured time.
      plug.BandIndex = static_cast<uint16_t>(channels[i].band);
      const std::optional<FrequencyField> field =
          EncodeFrequency(plug, channels[i].direction, channels[i].f);
      if (field) {
        fields[i] = *field;
      } else {
        // The field keeps its earlier value here and is still decoded below.
        ++invalid;
      }
    }
    encode_ns.push_back(NanosecondsPer(std::chrono::steady_clock::now() - start, channels.size()));

    mismatched = 0;
    start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < channels.size(); ++i) {
      plug.BandIndex = static_cast<uint16_t>(channels[i].band);
      const Frequency back = DecodeFrequency(plug, fields[i], channels[i].direction);
      // Printing this sum keeps the decoded values in use, so the optimizer cannot drop the work.
      checksum += back.millihertz;
      if (back != channels[i].f) ++mismatched;
    }
    decode_ns.push_back(NanosecondsPer(std::chrono::steady_clock::now() - start, channels.size()));
  }

  // Once sorted, the front is the best pass and index 7 / 2 = 3 the middle one of seven; an even
  // pass count would have no single middle.
  std::sort(encode_ns.begin(), encode_ns.end());
  std::sort(decode_ns.begin(), decode_ns.end());
  std::printf("channels (all bands, both directions): %zu\n", channels.size());
  std::printf("encode: best %.1f ns, median %.1f ns per conversion\n", encode_ns.front(),
              encode_ns[kPasses / 2]);
  std::printf("decode: best %.1f ns, median %.1f ns per conversion\n", decode_ns.front(),
              decode_ns[kPasses / 2]);
  std::printf("invalid encodes: %zu; read back different: %zu (band 12 odd 6.25 kHz steps)\n",
              invalid, mismatched);
  std::printf("(checksum %lld)\n", static_cast<long long>(checksum));
  return 0;
}
