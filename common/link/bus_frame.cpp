/*
 * Computes the bus check byte and turns operation and status codes into text. BusCheck folds a run
 * of bytes through UpdateBusCheck, starting from 0, while the two name functions search small
 * tables and fall back to a fixed text.
 */
#include "common/link/bus_frame.hpp"

#include <array>

namespace {

// Indexed by the low three bits of check ^ byte. Entry 0 must stay 0, or an intact frame would no
// longer check to 0.
constexpr std::array<uint8_t, 8> kCheckConstants = {0x00, 0x99, 0xAC, 0x35, 0xC7, 0x5E, 0x6B, 0xF2};

// Arithmetic shift right by one: bit 7 is kept.
constexpr uint8_t ShiftKeepingSign(uint8_t value) {
  return static_cast<uint8_t>((value >> 1) | (value & 0x80));
}

struct Named {
  uint16_t code;
  std::string_view name;
};

constexpr std::array<Named, 12> kOpNames = {{
    {1, "OpenPort"},
    {2, "SelectFrontHead"},
    {3, "SelectRadio"},
    {4, "WriteBytes"},
    {5, "ReadBytes"},
    {6, "EndSelect"},
    {7, "ClosePort"},
    {8, "Calibrate"},
    {9, "SelectSignallingBoard"},
    {10, "SelectRearHead"},
    {11, "WriteBytesLongIdle"},
    {12, "SelectEncryptionBoard"},
}};

constexpr std::array<Named, 10> kStatusNames = {{
    {kBusComplete, "complete"},
    {kBusEchoMismatch, "echo mismatch"},
    {kBusIncompleteReply, "incomplete reply"},
    {kBusBadReplyCheck, "bad reply check byte"},
    {kBusWrongReplyControl, "wrong reply control byte"},
    {kBusNoReply, "no reply"},
    {kBusBadOperation, "bad operation"},
    {kBusBusyLocked, "busy line locked"},
    {kBusNoEcho, "no echo"},
    {kBusWriteNotAcknowledged, "write not acknowledged"},
}};

}  // namespace

// From check 0, byte 0x80 gives t = 0x80, u = 0xE0, high = 0xC0 and low = 0x0F, so the result is
// 0xCF. A byte equal to check makes t 0 and the result 0.
uint8_t UpdateBusCheck(uint8_t check, uint8_t byte) {
  const uint8_t t = byte ^ check;
  const uint8_t u = t ^ static_cast<uint8_t>(ShiftKeepingSign(t) >> 1);
  const uint8_t high = static_cast<uint8_t>(u << 1) & 0xF0;
  uint8_t w = ShiftKeepingSign(u);
  if (u & 0x80) w ^= 0xFF;
  const uint8_t low = w & 0x0F;
  return static_cast<uint8_t>((high | low) ^ kCheckConstants[t & 7]);
}

uint8_t BusCheck(std::span<const uint8_t> bytes) {
  uint8_t check = 0;
  for (uint8_t b : bytes) check = UpdateBusCheck(check, b);
  return check;
}

std::string_view BusOpName(uint16_t operation) {
  for (const auto& op : kOpNames) {
    if (op.code == operation) return op.name;
  }
  return "(no such operation)";
}

std::string_view BusStatusName(uint16_t status) {
  for (const auto& s : kStatusNames) {
    // The high byte is ignored: 0x0105 still reads "no reply".
    if (s.code == (status & 0xFF)) return s.name;
  }
  return "(unknown status)";
}
