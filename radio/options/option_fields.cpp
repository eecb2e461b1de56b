/*
 * Turns stored mode numbers, PTT ID timings and packed BCD fields into the text or number a screen
 * shows, and works out the value the next key press gives. Only StepFixedMode and StorePackedBcd
 * change stored data, through the references or span the caller passes in. Nothing is kept between
 * calls, so the steps may be used in any order.
 */
#include "radio/options/option_fields.hpp"

#include <algorithm>
#include <iterator>

#include "common/files/screen_primitives.hpp"

namespace map = CodePlugMap;

std::string ModeNumberText(const CodePlug& plug, bool fixed, int mode, ModeDigits digits) {
  if (!fixed) return " SELECTED MODE  ";
  const int users = plug.Byte(map::UserModeCount);
  if (mode <= users) {
    if (digits == ModeDigits::Two) return " USER MODE " + RightAligned(mode, 2) + "   ";
    return " USER MODE " + std::to_string(mode) + (mode > 9 ? "   " : "    ");
  }
  // Option modes are numbered on after the user modes: with 12 user modes, mode 15 reads OPTION
  // MODE 3. One trailing blank fewer from 10 on keeps the width at 16.
  const int option_mode = mode - users;
  return " OPTION MODE " + std::to_string(option_mode) + (option_mode > 9 ? " " : "  ");
}

void StepFixedMode(uint8_t& flags, int fixed_bit, uint8_t& number, int total, bool increment,
                   SelectedModeNumber rule) {
  const uint8_t mask = static_cast<uint8_t>(1 << fixed_bit);
  if ((flags & mask) == 0) {
    flags |= mask;
    // The number is one byte, so a larger total is capped; a plain cast would turn 300 into 44.
    number = static_cast<uint8_t>(increment ? 1 : std::clamp(total, 0, 255));
    return;
  }
  if (increment) {
    const int next = number + 1;
    if (next > total) {
      flags &= static_cast<uint8_t>(~mask);
      number = rule == SelectedModeNumber::Zeroed ? 0 : static_cast<uint8_t>(std::min(next, 255));
    } else {
      number = static_cast<uint8_t>(next);
    }
    return;
  }
  // With 12 modes a stored 200 becomes 12. The test of total keeps 0 from being stored as a fixed
  // mode.
  if (number > total && total >= 1) {
    number = static_cast<uint8_t>(std::min(total, 255));
  } else if (number > 1) {
    --number;
  } else {
    flags &= static_cast<uint8_t>(~mask);
    if (rule == SelectedModeNumber::Zeroed) number = 0;
  }
}

int StepWrapped(int value, int low, int high, bool increment) {
  if (increment) return value < low || value >= high ? low : value + 1;
  return value <= low || value > high ? high : value - 1;
}

namespace {
constexpr std::string_view kPttIdTimingTexts[] = {"", " ON END           ", " ON BEGIN         ",
                                                  " ON BEGIN AND END "};
// The Increment order.
constexpr int kPttIdTimingOrder[] = {kPttIdOnBegin, 1, 3};
}  // namespace

std::string_view PttIdTimingText(int timing) {
  return timing >= 0 && timing <= 3 ? kPttIdTimingTexts[timing] : "";
}

int StepPttIdTiming(int timing, bool increment) {
  constexpr int count = static_cast<int>(std::size(kPttIdTimingOrder));
  for (int i = 0; i < count; ++i) {
    if (kPttIdTimingOrder[i] == timing) {
      // Adding count - 1 steps back without a negative index: ON BEGIN at index 0 gives (0 + 2) %
      // 3 = 2, ON BEGIN AND END.
      return kPttIdTimingOrder[(i + (increment ? 1 : count - 1)) % count];
    }
  }
  return kPttIdOnBegin;
}

int PackedBcdValue(std::span<const uint8_t> bytes) {
  int value = 0;
  for (uint8_t byte : bytes) value = value * 100 + (byte >> 4) * 10 + (byte & 0x0F);
  return value;
}

void StorePackedBcd(std::span<uint8_t> bytes, int value) {
  // Fills from the last byte up: 1234 in two bytes stores 0x34, then 0x12. A short value leaves
  // leading zeros, and digits beyond the field are dropped.
  for (size_t i = bytes.size(); i-- > 0;) {
    const int pair = value % 100;
    bytes[i] = static_cast<uint8_t>((pair / 10) * 16 + pair % 10);
    value /= 100;
  }
}

int EnterOptionNumber(host::Console& console, const NumberEntry& entry, int column, int row) {
  if (!entry.prompt.empty()) ShowMessage(console, entry.prompt);
  return EnterNumberInRange(console, entry.max_length, entry.low, entry.high, entry.message, column,
                            row);
}
