#pragma once
// The serial bus driver: one call, one bus transaction (a device select, the
// end command, or a transfer of up to 256 bytes frame by frame with echo
// checking, check byte, busy-line arbitration, time-outs and retries), plus
// opening, closing and calibrating the port. It runs over the host's serial
// line and unit clock, so the same code drives a real port, a pseudo-terminal
// and the simulated devices on virtual time.

#include <array>
#include <cstdint>
#include <string>

#include "common/link/bus_frame.hpp"

namespace host {
class SerialLine;
class SerialPorts;
class UnitClock;
}  // namespace host

inline constexpr int kBusBufferSize = 256;

// Bit 15 of the port word: COM2 when set.
inline constexpr uint16_t kPortWordCom2 = 0x8000;

// The busy-line wait before a frame gives up at this many polls or, for
// lines whose modem status is slow to read, after the time those polls take
// at an eighth of a unit each (about 0.68 s).
inline constexpr int kBusyPollLimit = 0x9FFF;

// Which program's driver this is: the control head programmer's does not
// know SelectEncryptionBoard and answers it with status 6.
enum class BusProgram { Radio, ControlHead };

// AfterReply: the last reply of a read is in, and the line must stay quiet
// for as long as a device may pause inside a reply before it is believed.
enum class LinkState {
  Echo,
  ReplyPending,
  WritePending,
  ReplyInProgress,
  AfterReply,
  Restart,
  Done
};

// The driver's work area, kept with the buffer for the length of a call.
struct BusWorkArea {
  std::array<uint8_t, BusFrame::kLength> frame{};
  std::array<uint8_t, BusFrame::kLength> reply{};
  // Bytes received since the count last restarted; only the first five are
  // stored.
  int reply_count = 0;
  bool restart_count = true;
  uint8_t check = 0;
  int attempts = 0;
  int index = 0;
  int timeout_units = 0;
  LinkState state = LinkState::Done;
  int busy_polls = 0;
  int idle_units = 0;
  // The reply control byte a read frame expects; -1 for none.
  int expected_reply_control = -1;
  // The byte read by the frame before this one is stored but not yet
  // believed: a byte arriving before this frame's echo is whole means that
  // reply window was shifted (a byte of noise ahead of it, the reply's own
  // last byte left over), and that frame is read again with the attempts it
  // had. Reads again are counted until a reply is believed, so a line that
  // always adds a byte still ends the read.
  bool previous_unconfirmed = false;
  int previous_attempts = 0;
  int reads_again = 0;
};

// The program-wide bus objects the shell owns and hands to every transaction:
// the status word, the 256-byte transfer buffer and the driver's work area,
// with the port that OpenPort opened. The PortWord stays with the shell and
// is passed beside it.
struct BusContext {
  explicit BusContext(host::SerialPorts* serial_ports, BusProgram kind = BusProgram::Radio)
      : ports(serial_ports), program(kind) {}

  host::SerialPorts* ports;
  BusProgram program;
  // BusStatus in the low byte. The caller sets it to 0 before each call; the
  // driver writes it only when something happens.
  uint16_t status = 0;
  std::array<uint8_t, kBusBufferSize> buffer{};
  BusWorkArea work;
  // The line OpenPort opened (1 or 2), 0 when none is open.
  int open_com = 0;
  // The status a transaction gets while no line is open: 8 (nothing can
  // reach the bus), or 7 when the port is held by another program.
  uint16_t closed_status = kBusNoEcho;
  // A byte has come back since OpenPort, so the box and the bus have
  // power: a missing echo is then a byte lost on the line and is retried.
  bool line_alive = false;
  // Why the last OpenPort found no line to open, as the host tells it (the
  // device and the cause); empty once a line opens, and when the host has no
  // reason to give.
  std::string open_failure;
};

// The one entry point: runs operation (a BusOp code) with the context's
// status and buffer. address and count (bytes minus one; only the low byte
// ends the transfer) are used by WriteBytes, WriteBytesLongIdle and
// ReadBytes. port is the PortWord: OpenPort takes the COM port from bit 15,
// Calibrate writes the delay count into the low byte.
void BusTransaction(BusContext& bus, uint16_t address, uint16_t count, uint16_t operation,
                    uint16_t& port);
inline void BusTransaction(BusContext& bus, uint16_t address, uint16_t count, BusOp operation,
                           uint16_t& port) {
  BusTransaction(bus, address, count, static_cast<uint16_t>(operation), port);
}

// The delay count Calibrate derives from a pass count: passes over five
// clock ticks scaled the way the original loop's count was, never 0, and
// kept to 8 bits (255 on hosts far faster than the loop assumed).
uint8_t DelayCountFromPasses(uint64_t passes, uint64_t elapsed_us);
