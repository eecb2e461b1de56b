/*
 * Turns fault specifications into rules and decides, frame by frame, which of them strike.
 * ParseFaultRule fills a FaultRule from text; once such rules are in a plan, Pick and Noise put
 * each frame to them through the shared test Hits. Hits advances a per-address counter in the rule
 * itself, so asking a rule twice about one frame would shift its window. Rate rolls and noise
 * draws share one generator, so a run repeats only with the same seed and the same order of calls.
 */
#include "sim/fault_plan.hpp"

#include <array>
#include <charconv>
#include <cstdlib>

namespace sim {

namespace {

struct FaultNameRow {
  Fault fault;
  std::string_view name;
  int default_value;
};

// A new fault needs a row here and a larger array size. With the size raised but the row left out,
// the spare row would have an empty name and the first enumerator, so an empty kind would parse as
// wrong-echo. A default of -1 passes through ValueOf and leaves Noise to draw the byte.
constexpr std::array<FaultNameRow, 13> kFaults = {{
    {Fault::WrongEcho, "wrong-echo", 0},
    {Fault::MissingEcho, "missing-echo", 0},
    {Fault::WrongReplyControl, "wrong-control", 0x05},
    {Fault::ShortReply, "short-reply", 3},
    {Fault::NoReply, "no-reply", 0},
    {Fault::BadReplyCheck, "bad-check", 0},
    {Fault::BytesAfterWrite, "bytes-after-write", 1},
    {Fault::WriteRefused, "write-refused", 0},
    {Fault::BusyStuck, "busy-stuck", 0},
    {Fault::BitFlip, "bit-flip", -1},
    {Fault::DoubledByte, "doubled-byte", -1},
    {Fault::DroppedByte, "dropped-byte", -1},
    {Fault::GarbledByte, "garbled-byte", -1},
}};

// Decimal, or hexadecimal with a 0x prefix (always hexadecimal for base 16).
bool ParseInt(std::string_view text, int& value, int base = 10) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be used up: "12a" stops at the letter and is refused, as is a number too
  // large for int.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool IsNoise(Fault fault) {
  return fault == Fault::BitFlip || fault == Fault::DoubledByte || fault == Fault::DroppedByte ||
         fault == Fault::GarbledByte;
}

std::string_view FaultName(Fault fault) {
  for (const auto& row : kFaults) {
    if (row.fault == fault) return row.name;
  }
  return "?";
}

int FaultPlan::ValueOf(const FaultRule& rule) {
  if (rule.value >= 0) return rule.value;
  for (const auto& row : kFaults) {
    if (row.fault == rule.fault) return row.default_value;
  }
  return 0;
}

// For a rule with an address, its own count replaces the frame number. With first 1 and count 2,
// the first matching frame (0) is spared, the next two are hit and the fourth (3) is spared again.
bool FaultPlan::Hits(FaultRule& rule, int frame, std::optional<uint16_t> address) {
  int number = frame;
  if (rule.address) {
    if (!address || *address != *rule.address) return false;
    number = rule.matched++;
  }
  // A rate overrides first and count, and each such question uses up one random draw.
  if (rule.rate > 0) return Roll(rule.rate);
  return number >= rule.first && (rule.count == 0 || number < rule.first + rule.count);
}

// The pointer returned leads into rules_, so adding or clearing rules invalidates it.
FaultRule* FaultPlan::Pick(std::initializer_list<Fault> kinds, int frame,
                           std::optional<uint16_t> address, std::optional<int> value_filter) {
  FaultRule* picked = nullptr;
  for (FaultRule& rule : rules_) {
    bool wanted = false;
    for (Fault kind : kinds) wanted = wanted || rule.fault == kind;
    if (!wanted) continue;
    // The filter comes before Hits, so a rule with another value does not count this frame and can
    // still be asked about it with its own value.
    if (value_filter && ValueOf(rule) != *value_filter) continue;
    // Every eligible rule counts the frame, even when an earlier one fires.
    if (Hits(rule, frame, address) && picked == nullptr) picked = &rule;
  }
  if (picked) ++picked->fired;
  return picked;
}

std::vector<NoiseHit> FaultPlan::Noise(int frame, std::optional<uint16_t> address) {
  std::vector<NoiseHit> hits;
  for (size_t i = 0; i < rules_.size(); ++i) {
    FaultRule& rule = rules_[i];
    // Rules with and without an address are asked in separate calls, so both calls can be made for
    // one frame without counting it twice.
    if (!IsNoise(rule.fault) || rule.address.has_value() != address.has_value()) continue;
    if (!Hits(rule, frame, address)) continue;
    NoiseHit hit;
    hit.fault = rule.fault;
    hit.rule = i;
    hit.position = rule.value >= 0
                       ? rule.value
                       : std::uniform_int_distribution<int>(0, kNoisePositions - 1)(random_);
    if (rule.fault == Fault::BitFlip) {
      // One random bit, for instance 1 << 3 = 0x08. Below, a garbled byte takes pattern 0 as a
      // real replacement, hence the different comparison.
      hit.flip = rule.pattern > 0
                     ? static_cast<uint8_t>(rule.pattern)
                     : static_cast<uint8_t>(1 << std::uniform_int_distribution<int>(0, 7)(random_));
    } else if (rule.fault == Fault::GarbledByte) {
      if (rule.pattern >= 0) {
        hit.replacement = static_cast<uint8_t>(rule.pattern);
      } else {
        // Any byte but the one sent: the original with a non-zero mask.
        hit.flip = static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 0xFF)(random_));
      }
    }
    hits.push_back(hit);
  }
  return hits;
}

// "short-reply,at=3,count=2,value=1" gives first 3, count 2 and value 1. On an error the rule may
// be left partly filled.
std::string ParseFaultRule(std::string_view text, FaultRule& rule) {
  rule = FaultRule{};
  const size_t comma = text.find(',');
  const std::string_view kind = text.substr(0, comma);
  bool known = false;
  for (const auto& row : kFaults) {
    if (row.name == kind) {
      rule.fault = row.fault;
      known = true;
    }
  }
  if (!known) return "unknown fault '" + std::string(kind) + "'";
  std::string_view rest = comma == std::string_view::npos ? "" : text.substr(comma + 1);
  while (!rest.empty()) {
    const size_t next = rest.find(',');
    const std::string_view item = rest.substr(0, next);
    rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) return "expected NAME=VALUE, not '" + std::string(item) + "'";
    const std::string_view name = item.substr(0, eq);
    const std::string_view value = item.substr(eq + 1);
    int number = 0;
    if (name == "at" && ParseInt(value, number) && number >= 0) {
      rule.first = number;
    } else if (name == "count" && ParseInt(value, number) && number >= 0) {
      rule.count = number;
    } else if (name == "value" && ParseInt(value, number) && number >= 0 && number <= 0xFF) {
      rule.value = number;
    } else if (name == "pattern" && ParseInt(value, number) && number >= 0 && number <= 0xFF) {
      rule.pattern = number;
    } else if (name == "units" && ParseInt(value, number) && number >= 0) {
      rule.units = number;
    } else if (name == "address" && ParseInt(value, number, 16) && number >= 0 &&
               number <= 0xFFFF) {
      // Base 16 holds even without a prefix, so address=8000 means 0x8000.
      rule.address = static_cast<uint16_t>(number);
    } else if (name == "rate") {
      // strtod needs a terminated string, which a string_view does not promise.
      const std::string copy(value);
      char* end = nullptr;
      const double rate = std::strtod(copy.c_str(), &end);
      if (copy.empty() || *end != '\0' || rate <= 0 || rate > 1) {
        return "rate must be a number above 0 and at most 1";
      }
      rule.rate = rate;
    } else {
      return "bad item '" + std::string(item) + "'";
    }
  }
  // Checked after the loop, since a repeated item overwrites the earlier one and only the final
  // value counts.
  if (IsNoise(rule.fault) && rule.value >= kNoisePositions) {
    return "the value of a noise fault is a byte of the exchange, 0 to 14";
  }
  if (rule.pattern >= 0 && rule.fault != Fault::BitFlip && rule.fault != Fault::GarbledByte) {
    return "pattern is for bit-flip and garbled-byte";
  }
  if (rule.fault == Fault::BitFlip && rule.pattern == 0)
    return "a bit flip needs a pattern above 0";
  return {};
}

}  // namespace sim
