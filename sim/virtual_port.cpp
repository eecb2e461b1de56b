/*
 * Plays a serial line and its clock in virtual time: nothing sleeps, the waiting methods just move
 * now_ forward. Sent bytes go to the bus with their times on the wire, and answers can be read
 * once now_ has reached their arrival. A caller that polls must therefore also wait, or time
 * stands still. A port without a bus opens and sends but hears nothing.
 */
#include "sim/virtual_port.hpp"

#include <algorithm>

#include "host/bus_trace.hpp"
#include "host/command_line.hpp"

namespace sim {

host::LineOpenResult VirtualPort::Open() {
  if (open_) return host::LineOpenResult::Opened;
  if (open_result_ != host::LineOpenResult::Opened) return open_result_;
  open_ = true;
  dtr_ = false;
  ++opens_;
  return host::LineOpenResult::Opened;
}

void VirtualPort::Close() {
  if (!open_) return;
  // Must come before open_ is cleared, since SetDtr ignores a closed port.
  SetDtr(false);
  open_ = false;
  ++closes_;
  if (bus_) bus_->DropArrivals();
}

void VirtualPort::SetOpenResult(host::LineOpenResult result, std::string error) {
  open_result_ = result;
  error_ = std::move(error);
}

void VirtualPort::SendByte(uint8_t byte) {
  if (!open_) {
    ++sent_while_closed_;
    return;
  }
  ++bytes_sent_;
  // Sending does not move now_; bytes queue behind the transmitter. Two sent at 0 end at 1,041,667
  // and 2,083,334 with the default character time.
  const SimTime start = std::max(now_, transmitter_free_);
  const SimTime end = start + (bus_ ? bus_->Timing().char_ns : 1'041'667);
  transmitter_free_ = end;
  if (bus_) bus_->PcByte(byte, start, end);
}

std::optional<uint8_t> VirtualPort::TakeByte() {
  if (!open_ || !bus_) return std::nullopt;
  return bus_->TakeArrived(now_);
}

void VirtualPort::SetDtr(bool on) {
  if (!open_ || dtr_ == on) return;
  dtr_ = on;
  if (bus_) bus_->PcDtr(on, now_);
}

bool VirtualPort::RingIndicator() {
  if (!open_ || !bus_) return false;
  return bus_->Busy(now_);
}

void VirtualPort::WaitUnits(int units) {
  if (units > 0) now_ += units * config_.unit_ns;
}

bool VirtualPort::WaitForByte(int units, host::WaitFor kind) {
  SimTime deadline = now_ + units * config_.unit_ns;
  if (kind == host::WaitFor::Answer) deadline += config_.latency_allowance_ns;
  if (open_ && bus_) {
    const std::optional<SimTime> next = bus_->NextArrival();
    if (next && *next <= deadline) {
      // Time stops at the arrival, not at the deadline, and a byte that is already waiting does
      // not turn the clock back.
      now_ = std::max(now_, *next);
      return true;
    }
  }
  now_ = std::max(now_, deadline);
  return false;
}

void VirtualPort::PauseBusyPoll() {
  // Lets a loop that polls the busy line get on: 16,500 ns a turn for a unit of 132,000.
  now_ += config_.unit_ns / 8;
}

host::PassCount VirtualPort::CountPasses(uint32_t window_us) {
  const SimTime window_ns = static_cast<SimTime>(window_us) * 1000;
  now_ += window_ns;
  // Computed, not measured: a 1,000 us window with passes of 500 ns gives 2,000.
  return host::PassCount{static_cast<uint64_t>(window_ns / config_.calibration_pass_ns), window_us};
}

// A box_com of 1 or 2 puts the bus on that port alone; other values put it on both.
SimulatedPorts::SimulatedPorts(SimulatedBus& bus, const VirtualPortConfig& config, int box_com)
    : bus_(bus),
      com1_(box_com == 2 ? nullptr : &bus, now_, config),
      com2_(box_com == 1 ? nullptr : &bus, now_, config) {}

namespace {

// A bus with its devices and its ports, owned together.
class OwnedPorts : public host::SerialPorts {
 public:
  OwnedPorts(const VirtualPortConfig& config, const std::function<void(SimulatedBus&)>& add_devices)
      : ports_(bus_, config) {
    add_devices(bus_);
  }
  host::SerialLine& Line(int com) override { return ports_.Line(com); }
  host::UnitClock& Clock(int com) override { return ports_.Clock(com); }

 private:
  // Declared before ports_, which uses it: members are built in this order and destroyed in
  // reverse.
  SimulatedBus bus_;
  SimulatedPorts ports_;
};

}  // namespace

std::unique_ptr<host::SerialPorts> MakeSimulatedPorts(
    const host::ProgramOptions& options, const std::function<void(SimulatedBus&)>& add_devices,
    std::string& error) {
  VirtualPortConfig config;
  config.unit_ns = static_cast<SimTime>(options.bus_unit_us) * 1000;
  config.latency_allowance_ns = static_cast<SimTime>(options.bus_latency_ms) * 1'000'000;
  std::unique_ptr<host::SerialPorts> ports = std::make_unique<OwnedPorts>(config, add_devices);
  // Without a trace the ports go out as they are; otherwise the tracing wrapper takes ownership of
  // them.
  if (options.bus_trace.empty()) return ports;
  return host::TraceSerialPorts(std::move(ports), options, error);
}

}  // namespace sim
