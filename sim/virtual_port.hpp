#pragma once
// The in-process simulator's serial ports: a line and a unit clock on
// virtual time, wired to a SimulatedBus. Waiting moves the virtual clock
// straight to the next received byte or the deadline, so a whole 8K read
// takes milliseconds of real time. Each port records its opens and closes
// so a test can tell that every operation closed the port again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/serial_line.hpp"
#include "sim/simulated_bus.hpp"

namespace host {
struct ProgramOptions;
}

namespace sim {

struct VirtualPortConfig {
  SimTime unit_ns = 132'000;
  // Added to every answer wait (the driver side of --bus-latency-ms).
  SimTime latency_allowance_ns = 0;
  // How long one pass of the calibration loop takes.
  SimTime calibration_pass_ns = 8'000;
};

class VirtualPort : public host::SerialLine, public host::UnitClock {
 public:
  // bus may be null: nothing is plugged into this port.
  VirtualPort(SimulatedBus* bus, SimTime& now, const VirtualPortConfig& config)
      : bus_(bus), now_(now), config_(config) {}

  host::LineOpenResult Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  void SendByte(uint8_t byte) override;
  std::optional<uint8_t> TakeByte() override;
  void SetDtr(bool on) override;
  bool RingIndicator() override;
  std::string LastError() const override { return error_; }

  void WaitUnits(int units) override;
  bool WaitForByte(int units, host::WaitFor kind) override;
  void PauseBusyPoll() override;
  uint64_t Microseconds() override { return static_cast<uint64_t>(now_ / 1000); }
  int64_t UnitNanoseconds() const override { return config_.unit_ns; }
  host::PassCount CountPasses(uint32_t window_us) override;

  // What Open answers (to simulate a port that is missing or in use).
  void SetOpenResult(host::LineOpenResult result, std::string error = {});

  int Opens() const { return opens_; }
  int Closes() const { return closes_; }
  bool Dtr() const { return dtr_; }
  // Bytes the driver tried to send with the line closed.
  int SentWhileClosed() const { return sent_while_closed_; }
  int BytesSent() const { return bytes_sent_; }

 private:
  SimulatedBus* bus_;
  SimTime& now_;
  VirtualPortConfig config_;
  host::LineOpenResult open_result_ = host::LineOpenResult::Opened;
  std::string error_;
  bool open_ = false;
  bool dtr_ = false;
  SimTime transmitter_free_ = 0;
  int opens_ = 0;
  int closes_ = 0;
  int sent_while_closed_ = 0;
  int bytes_sent_ = 0;
};

// COM1 and COM2 on one virtual clock; the interface box with the bus is
// plugged into `box_com` (1 or 2), or answers on both for 0.
class SimulatedPorts : public host::SerialPorts {
 public:
  SimulatedPorts(SimulatedBus& bus, const VirtualPortConfig& config = {}, int box_com = 0);

  host::SerialLine& Line(int com) override { return Port(com); }
  host::UnitClock& Clock(int com) override { return Port(com); }
  VirtualPort& Port(int com) { return com == 2 ? com2_ : com1_; }
  SimTime Now() const { return now_; }
  SimulatedBus& Bus() { return bus_; }

 private:
  SimulatedBus& bus_;
  SimTime now_ = 0;
  VirtualPort com1_;
  VirtualPort com2_;
};

// The ports of a program's --simulate: the devices add_devices puts on the
// bus behind the interface box on COM1 and COM2, with the unit and latency
// allowance of the options and the bus trace when one is named. Null with
// an error text when the trace file cannot be created.
std::unique_ptr<host::SerialPorts> MakeSimulatedPorts(
    const host::ProgramOptions& options, const std::function<void(SimulatedBus&)>& add_devices,
    std::string& error);

}  // namespace sim
