#pragma once
// The serial port as the bus driver needs it: a line (open and close with
// the settings saved and restored, one byte out, one received byte in, DTR,
// the ring indicator that carries the bus busy line) and a clock that counts
// the driver's time units and waits for received bytes. The real ones sit on
// a POSIX tty; the simulator's run on virtual time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct ProgramOptions;

enum class LineOpenResult {
  Opened,
  // Another program holds the port.
  InUse,
  // No such device, no permission, or not a serial line.
  Unavailable,
};

class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // Opens the line and sets it up for the bus: 9600 baud, 8 data bits, no
  // parity, 1 stop bit, raw, with DTR off. Keeps the settings it replaces
  // for Close. Opening a line that is open already changes nothing.
  virtual LineOpenResult Open() = 0;
  // DTR off, the saved settings back, the device released.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void SendByte(uint8_t byte) = 0;
  // A received byte if one is waiting; never blocks.
  virtual std::optional<uint8_t> TakeByte() = 0;
  // DTR on claims the bus.
  virtual void SetDtr(bool on) = 0;
  // The ring indicator: true while the bus busy line is asserted. A line
  // without modem-control lines reads idle.
  virtual bool RingIndicator() = 0;
  // Why the last Open failed, for the screen and the trace: one line in
  // words for the user that names the device and, where it is known, what
  // to do ("/dev/ttyUSB0: permission denied (add your user to the dialout
  // group)"). Empty when the line has no reason to give.
  virtual std::string LastError() const { return {}; }
  // What the line's device is, for the install screen ("/dev/ttyUSB0, USB
  // serial adapter", "/dev/ttyS1, not present"); empty when the line has
  // nothing to tell.
  virtual std::string Describe() const { return {}; }
  // The device and its settings, latency allowance included, for the bus
  // trace; empty when the line has none to tell.
  virtual std::string Settings() const { return {}; }
  // Records a driver event (a transaction's outcome) in the line's trace.
  virtual void Note(std::string_view /*event*/) {}
  // Marks the end of a frame in the line's trace, with what became of it
  // ("accepted", or why it failed).
  virtual void EndFrame(std::string_view /*outcome*/) {}
};

// What an answer wait may add: a wait for an echo or a reply gets the
// host-latency allowance of slow adapters; a quiet wait the devices rely on
// (after a write frame) does not.
enum class WaitFor { Answer, Quiet };

// The result of a calibration count: passes of a tight polling loop and the
// monotonic time they took.
struct PassCount {
  uint64_t passes = 0;
  uint64_t elapsed_us = 0;
};

class UnitClock {
 public:
  virtual ~UnitClock() = default;
  // Waits a number of time units (about 132 us each).
  virtual void WaitUnits(int units) = 0;
  // Waits until a received byte is waiting on the line, for at most `units`
  // units; true when one is waiting.
  virtual bool WaitForByte(int units, WaitFor kind) = 0;
  // The pause between two readings of the busy line: an eighth of a unit.
  virtual void PauseBusyPoll() = 0;
  // Monotonic time in microseconds from an arbitrary origin.
  virtual uint64_t Microseconds() = 0;
  virtual int64_t UnitNanoseconds() const = 0;
  // Counts passes of a tight loop that reads the clock, for about window_us.
  virtual PassCount CountPasses(uint32_t window_us) = 0;
};

// The COM ports a program can open: 1 is COM1, 2 is COM2.
class SerialPorts {
 public:
  virtual ~SerialPorts() = default;
  virtual SerialLine& Line(int com) = 0;
  virtual UnitClock& Clock(int com) = 0;
};

// The real ports from the options: COM1 and COM2 as tty devices (--com1,
// --com2), with the unit and latency allowance given, traced to --bus-trace
// when one is named. Nothing is opened until the driver opens a line. Null
// with an error text when the trace file cannot be created.
std::unique_ptr<SerialPorts> MakeSerialPorts(const ProgramOptions& options, std::string& error);

}  // namespace host
