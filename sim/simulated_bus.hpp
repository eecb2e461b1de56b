#pragma once
// The simulated serial bus: the interface box, which echoes every byte the
// PC sends and joins the PC's DTR and the devices' busy signals into the
// busy line, and the devices behind it, which decode the PC's frames and
// answer select, end, read and write frames. Time is given by the caller in
// nanoseconds: virtual time in the in-process simulator, the monotonic
// clock in kvsim.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fault_plan.hpp"
#include "sim/sim_device.hpp"

namespace sim {

using SimTime = int64_t;  // nanoseconds
inline constexpr SimTime kForever = std::numeric_limits<SimTime>::max();

struct BusTiming {
  SimTime unit_ns = 132'000;
  // One character at 9600 baud: a start bit, 8 data bits, a stop bit.
  SimTime char_ns = 1'041'667;
  // How long a device waits after a read frame before it replies.
  SimTime turnaround_ns = 264'000;
  // An adapter's delay in handing received bytes to the host (a USB-serial
  // chip without low-latency mode holds them up to 16 ms).
  SimTime delivery_delay_ns = 0;
  // A pause this long between two bytes from the PC drops a partial frame.
  SimTime frame_gap_ns = 200'000'000;
  // How long a device that refuses a write holds the busy line, in units.
  int refuse_units = 30;
};

// One frame the devices decoded, for tests and the kvsim log.
struct FrameRecord {
  SimTime at = 0;  // end of the frame's last byte
  int number = 0;
  std::array<uint8_t, 5> bytes{};
  std::string text;  // "read 8000 -> 5A (radio)" ...
};

class SimulatedBus {
 public:
  explicit SimulatedBus(BusTiming timing = {}) : timing_(timing) {}

  // Devices; the bus keeps them for its lifetime (references stay valid).
  SimDevice& Add(SimDevice device);
  SimDevice* Find(std::string_view name);
  SimDevice* Selected() { return selected_; }
  std::deque<SimDevice>& Devices() { return devices_; }

  FaultPlan& Faults() { return faults_; }
  BusTiming& Timing() { return timing_; }

  // The PC side. Bytes come in time order: `start` and `end` are when the
  // character starts and finishes on the wire.
  void PcByte(uint8_t byte, SimTime start, SimTime end);
  void PcDtr(bool on, SimTime at);
  // The busy line at a time: the PC's own DTR, a refusing device, a stuck
  // line.
  bool Busy(SimTime at);
  // Bytes for the PC: when the next one arrives, and the next one that has
  // arrived by `now`.
  std::optional<SimTime> NextArrival() const;
  std::optional<uint8_t> TakeArrived(SimTime now);
  // Drops every byte not yet taken (the line was closed).
  void DropArrivals() { arrivals_.clear(); }

  const std::vector<FrameRecord>& Frames() const { return frames_; }
  void ClearFrames() { frames_.clear(); }
  // Called for every decoded frame (kvsim --log).
  void OnFrame(std::function<void(const FrameRecord&)> callback) {
    on_frame_ = std::move(callback);
  }
  int FramesStarted() const { return frames_started_; }

 private:
  void Deliver(uint8_t byte, SimTime at);
  // The byte at `position` of the current frame's exchange as the noise of
  // the frame leaves it: gone, changed, or twice.
  std::vector<uint8_t> Noisy(int position, uint8_t byte);
  // Delivers what the noise leaves of a byte for the PC; a doubled byte
  // follows one character later.
  void DeliverNoisy(int position, uint8_t byte, SimTime at);
  void StartFrame();
  // A byte on the bus, as the box echoes it and the devices see it.
  void OnBus(uint8_t byte, SimTime end);
  void Decode(const std::array<uint8_t, 5>& frame, SimTime end);
  void DecodeCommand(uint16_t address, uint8_t data, SimTime end, FrameRecord& record);
  void DecodeWrite(uint16_t address, uint8_t data, SimTime end, FrameRecord& record);
  // Returns when the device's answer is over (the last reply byte).
  std::optional<SimTime> DecodeRead(uint16_t address, SimTime end, FrameRecord& record);
  // Faults that follow a frame that asks no reply; true when it was refused.
  bool QuietFaults(uint16_t address, SimTime end, FrameRecord& record);
  void HoldBusy(SimTime from, SimTime to) { busy_.emplace_back(from, to); }
  void StartStuckLines(int next_frame, SimTime at);

  BusTiming timing_;
  std::deque<SimDevice> devices_;
  SimDevice* selected_ = nullptr;
  FaultPlan faults_;
  std::vector<uint8_t> pending_;
  // A frame has begun and not yet been decoded, dropped or cut off by DTR.
  bool frame_open_ = false;
  // Bytes of the current frame the PC sent, and that went on the bus.
  int sent_in_frame_ = 0;
  int on_bus_in_frame_ = 0;
  bool address_noise_drawn_ = false;
  std::vector<NoiseHit> noise_;
  std::string noise_note_;
  SimTime last_pc_end_ = 0;
  int frames_started_ = 0;
  int frames_decoded_ = 0;
  int current_frame_ = 0;
  bool pc_dtr_ = false;
  bool stuck_checked_at_start_ = false;
  std::vector<std::pair<SimTime, SimTime>> busy_;
  std::multimap<SimTime, uint8_t> arrivals_;
  std::vector<FrameRecord> frames_;
  std::function<void(const FrameRecord&)> on_frame_;
};

}  // namespace sim
