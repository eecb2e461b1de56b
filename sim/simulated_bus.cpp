/*
 * Carries the PC's bytes to the devices and their answers back, on the caller's clock. PcByte
 * splits the stream into frames and applies noise, OnBus echoes each byte and looks for a valid
 * frame, and Decode applies it to the selected device. Echoes and replies wait in arrivals_,
 * sorted by time, until TakeArrived collects them; busy_ holds the spans in which the busy line is
 * held. Faults are drawn along the way by frame number and, where it is known, address, so the
 * order of the draws is part of the behaviour.
 */
#include "sim/simulated_bus.hpp"

#include <algorithm>
#include <cstdio>
#include <span>

#include "common/link/bus_frame.hpp"

namespace sim {

namespace {

namespace frame = BusFrame;

// The mask keeps the text to two digits, which the buffer is sized for: 0x1A5 gives "A5".
std::string Hex2(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

// A frame without a reply is seen through 24 quiet units and a 1-unit
// pause after its end; the next frame starts no sooner than 12 idle units
// after that. A stuck line that begins in between hits the next frame.
constexpr int kQuietFrameUnits = 29;
constexpr int kAfterReplyUnits = 4;

bool KnownControl(uint8_t control) {
  return control == frame::kControlWrite || control == frame::kControlRead ||
         control == frame::kControlCommand;
}

}  // namespace

// Growing a deque at its end leaves references to its elements valid. selected_ and the returned
// reference depend on that, so a vector would not do here.
SimDevice& SimulatedBus::Add(SimDevice device) {
  devices_.push_back(std::move(device));
  return devices_.back();
}

// When two devices share a name, the one added first is found.
SimDevice* SimulatedBus::Find(std::string_view name) {
  for (SimDevice& device : devices_) {
    if (device.Name() == name) return &device;
  }
  return nullptr;
}

// Bytes with the same arrival time keep the order in which they were delivered, as a multimap
// inserts equal keys at the end of their range.
void SimulatedBus::Deliver(uint8_t byte, SimTime at) {
  arrivals_.emplace(at + timing_.delivery_delay_ns, byte);
}

std::optional<SimTime> SimulatedBus::NextArrival() const {
  if (arrivals_.empty()) return std::nullopt;
  return arrivals_.begin()->first;
}

// Gives one byte per call, so a caller empties the line by calling until nothing comes back.
std::optional<uint8_t> SimulatedBus::TakeArrived(SimTime now) {
  if (arrivals_.empty() || arrivals_.begin()->first > now) return std::nullopt;
  const uint8_t byte = arrivals_.begin()->second;
  arrivals_.erase(arrivals_.begin());
  return byte;
}

// Hits are applied in the order of noise_, each to what the one before left. Doubling and then
// flipping changes both copies; dropping and then doubling leaves nothing. A hit counts as fired
// even when no byte is left for it to change.
std::vector<uint8_t> SimulatedBus::Noisy(int position, uint8_t byte) {
  std::vector<uint8_t> bytes{byte};
  for (const NoiseHit& hit : noise_) {
    if (hit.position != position) continue;
    ++faults_.Rules()[hit.rule].fired;
    noise_note_ += " " + std::string(FaultName(hit.fault)) + " at " + std::to_string(position);
    switch (hit.fault) {
      case Fault::BitFlip:
        for (uint8_t& b : bytes) b ^= hit.flip;
        break;
      case Fault::GarbledByte:
        for (uint8_t& b : bytes) b = hit.replacement ? *hit.replacement : b ^ hit.flip;
        break;
      case Fault::DoubledByte:
        // back() on an empty vector is undefined, and an earlier drop may have emptied it.
        if (!bytes.empty()) bytes.push_back(bytes.back());
        break;
      case Fault::DroppedByte:
        bytes.clear();
        break;
      default:
        break;
    }
  }
  return bytes;
}

void SimulatedBus::DeliverNoisy(int position, uint8_t byte, SimTime at) {
  for (uint8_t b : Noisy(position, byte)) {
    Deliver(b, at);
    at += timing_.char_ns;
  }
}

void SimulatedBus::StartFrame() {
  frame_open_ = true;
  // Frames are numbered from 0 as they start, so one that is never decoded uses up a number too.
  current_frame_ = frames_started_++;
  sent_in_frame_ = 0;
  on_bus_in_frame_ = 0;
  address_noise_drawn_ = false;
  noise_note_.clear();
  // The address is not known yet; OnBus makes a second draw with it and appends those hits.
  noise_ = faults_.Noise(current_frame_, std::nullopt);
}

void SimulatedBus::PcDtr(bool on, SimTime /*at*/) {
  // The PC claims the bus before every frame: whatever came before is not
  // part of the frame that follows.
  if (on && !pc_dtr_) {
    pending_.clear();
    frame_open_ = false;
  }
  pc_dtr_ = on;
}

// A rule with a rate is rolled on every call, while one without a rate hits only when its `first`
// equals next_frame. A hold of 10 units of 132,000 ns lasts 1.32 ms; 0 units holds the line for
// good.
void SimulatedBus::StartStuckLines(int next_frame, SimTime at) {
  for (FaultRule& rule : faults_.Rules()) {
    if (rule.fault != Fault::BusyStuck) continue;
    const bool hit = rule.rate > 0 ? faults_.Roll(rule.rate) : rule.first == next_frame;
    if (!hit) continue;
    ++rule.fired;
    HoldBusy(at, rule.units == 0 ? kForever : at + rule.units * timing_.unit_ns);
  }
}

bool SimulatedBus::Busy(SimTime at) {
  if (!stuck_checked_at_start_) {
    // Whichever of Busy and PcByte is called first makes the check for frame 0. The flag keeps the
    // other from drawing again.
    stuck_checked_at_start_ = true;
    StartStuckLines(0, at);
  }
  if (pc_dtr_) return true;
  // The end is exclusive: a line held from 1,000 to 4,000 is busy at 3,999 and free at 4,000.
  for (const auto& [from, to] : busy_) {
    if (at >= from && at < to) return true;
  }
  return false;
}

void SimulatedBus::PcByte(uint8_t byte, SimTime start, SimTime end) {
  if (!stuck_checked_at_start_) {
    stuck_checked_at_start_ = true;
    StartStuckLines(0, start);
  }
  // The pause runs from the end of one character to the start of the next. Exactly 200 ms, the
  // default limit, still keeps the partial frame.
  if (start - last_pc_end_ > timing_.frame_gap_ns) {
    pending_.clear();
    frame_open_ = false;
  }
  last_pc_end_ = end;
  if (!frame_open_) StartFrame();
  // Noise on the way to the bus: the devices and the echo see the same.
  const int sent = sent_in_frame_++;
  // A frame runs past its normal length only when no valid one was found in it. The noise
  // positions cover just the normal length, so later bytes pass unchanged.
  if (sent >= frame::kLength) return OnBus(byte, end);
  SimTime on_bus_end = end;
  // A dropped byte never reaches OnBus, so it is neither echoed nor seen by the devices, yet it
  // still uses up its position. A doubled one goes on the bus again one character later.
  for (uint8_t b : Noisy(kNoiseSentFirst + sent, byte)) {
    OnBus(b, on_bus_end);
    on_bus_end += timing_.char_ns;
  }
}

void SimulatedBus::OnBus(uint8_t byte, SimTime end) {
  const int position = static_cast<int>(pending_.size());
  pending_.push_back(byte);

  // The box echoes the byte as it finishes on the wire.
  std::optional<uint16_t> address;
  // The first two pending bytes make the address, high byte first: 80 and 12 give 0x8012. Earlier
  // bytes of a frame have no address to match a rule with.
  if (position >= frame::kData) address = static_cast<uint16_t>((pending_[0] << 8) | pending_[1]);
  if (address && !address_noise_drawn_) {
    // Set before the draw so that it happens once per frame, even if the window slides on and the
    // address changes.
    address_noise_drawn_ = true;
    for (const NoiseHit& hit : faults_.Noise(current_frame_, address)) noise_.push_back(hit);
  }
  // An echo fault takes the place of echo noise for this byte. It changes only what the PC hears:
  // the devices still get the byte as it is in pending_.
  FaultRule* echo_fault =
      faults_.Pick({Fault::WrongEcho, Fault::MissingEcho}, current_frame_, address, position);
  // Counts bytes on the bus, not bytes sent; the two differ once noise has dropped or doubled one.
  const int echo = on_bus_in_frame_++;
  if (echo_fault == nullptr) {
    if (echo < frame::kLength) {
      DeliverNoisy(kNoiseEchoFirst + echo, byte, end);
    } else {
      Deliver(byte, end);
    }
  } else if (echo_fault->fault == Fault::WrongEcho) {
    // One bit is turned over, so 0x80 comes back as 0xC0.
    Deliver(static_cast<uint8_t>(byte ^ 0x40), end);
  }

  if (pending_.size() < frame::kLength) return;
  std::array<uint8_t, 5> candidate{};
  std::copy(pending_.end() - frame::kLength, pending_.end(), candidate.begin());
  // Both tests must pass: the check over the whole frame, check byte included, comes to 0, and the
  // control byte is one the PC may send.
  if (BusCheck(candidate) == 0 && KnownControl(candidate[frame::kControl])) {
    pending_.clear();
    // The next byte now starts a new frame. current_frame_ keeps its number until then, and Decode
    // relies on it.
    frame_open_ = false;
    Decode(candidate, end);
  } else {
    // Not a frame (noise, or the tail of an abandoned one): slide on.
    pending_.erase(pending_.begin());
  }
}

void SimulatedBus::Decode(const std::array<uint8_t, 5>& bytes, SimTime end) {
  FrameRecord record;
  record.at = end;
  record.number = current_frame_;
  record.bytes = bytes;
  const uint16_t address =
      static_cast<uint16_t>((bytes[frame::kAddressHigh] << 8) | bytes[frame::kAddressLow]);
  // When the PC has seen this frame through: after the last reply byte, or
  // after the quiet wait and the busy-line check that follow a frame that
  // asks no reply. A line that sticks before the next frame sticks then.
  SimTime answered = end + kQuietFrameUnits * timing_.unit_ns;
  // OnBus lets only three control bytes through, so the default case is a read.
  switch (bytes[frame::kControl]) {
    case frame::kControlCommand:
      DecodeCommand(address, bytes[frame::kData], end, record);
      break;
    case frame::kControlWrite:
      DecodeWrite(address, bytes[frame::kData], end, record);
      break;
    default:
      if (std::optional<SimTime> last = DecodeRead(address, end, record)) {
        // With units of 132,000 ns this is 528,000 ns after the last reply byte. A read that gets
        // no reply keeps the longer quiet wait.
        answered = *last + kAfterReplyUnits * timing_.unit_ns;
      }
      break;
  }
  // Appended after the device has answered, so that noise on the reply is in the note as well.
  if (!noise_note_.empty()) {
    record.text += " (noise:" + noise_note_ + ")";
    noise_note_.clear();
  }
  ++frames_decoded_;
  // Runs after this frame's own faults, with the number the next frame will get, so a line can
  // stick before that frame begins.
  StartStuckLines(current_frame_ + 1, answered);
  frames_.push_back(record);
  if (on_frame_) on_frame_(frames_.back());
}

// At most one rule is picked. A refusal makes the caller return before the device or the selection
// is touched; stray bytes return false, so the frame still takes effect.
bool SimulatedBus::QuietFaults(uint16_t address, SimTime end, FrameRecord& record) {
  FaultRule* fault =
      faults_.Pick({Fault::WriteRefused, Fault::BytesAfterWrite}, current_frame_, address);
  if (fault == nullptr) return false;
  if (fault->fault == Fault::WriteRefused) {
    HoldBusy(end, end + timing_.refuse_units * timing_.unit_ns);
    record.text += " refused (fault)";
    return true;
  }
  const int count = FaultPlan::ValueOf(*fault);
  for (int i = 0; i < count; ++i) {
    // A count of 2 sends A5 and A6. With the default timing A5 arrives 264,000 + 1,041,667 =
    // 1,305,667 ns after the frame, plus any delivery delay.
    Deliver(static_cast<uint8_t>(0xA5 + i),
            end + timing_.turnaround_ns + (i + 1) * timing_.char_ns);
  }
  record.text += " then " + std::to_string(count) + " stray byte(s) (fault)";
  return false;
}

void SimulatedBus::DecodeCommand(uint16_t address, uint8_t data, SimTime end, FrameRecord& record) {
  if (address == frame::kEndAddress) {
    record.text = "end";
  } else if (address == frame::kCommandAddress) {
    record.text = "select " + Hex2(data);
  } else {
    // Returns before the faults are drawn and leaves the selection alone.
    record.text = "command " + Hex2(data) + " to " + Hex4(address) + " (ignored)";
    return;
  }
  if (QuietFaults(address, end, record)) return;
  if (address == frame::kEndAddress) {
    if (selected_) record.text += " (" + selected_->Name() + ")";
    selected_ = nullptr;
    return;
  }
  // Cleared first, so a select code that no device has leaves nothing selected.
  selected_ = nullptr;
  for (SimDevice& device : devices_) {
    // The loop runs to the end: if devices share a code, the last one added is selected.
    if (device.SelectCode() == data) selected_ = &device;
  }
  if (selected_) {
    selected_->Select();
    record.text += " (" + selected_->Name() + ")";
  } else {
    record.text += " (no such device)";
  }
}

void SimulatedBus::DecodeWrite(uint16_t address, uint8_t data, SimTime end, FrameRecord& record) {
  record.text = "write " + Hex4(address) + " <- " + Hex2(data);
  if (selected_ == nullptr) {
    record.text += " (nothing selected)";
    // The result does not matter with no device to write to, but the fault may still hold the busy
    // line or send stray bytes.
    QuietFaults(address, end, record);
    return;
  }
  record.text += " (" + selected_->Name() + ")";
  // A refusal by fault never reaches the device, so it is missing from the device's own log.
  if (QuietFaults(address, end, record)) return;
  switch (selected_->Write(address, data)) {
    case WriteOutcome::Stored:
      break;
    case WriteOutcome::Preparation:
      record.text += " preparation";
      break;
    case WriteOutcome::Refused:
      HoldBusy(end, end + timing_.refuse_units * timing_.unit_ns);
      record.text += " refused";
      break;
  }
}

std::optional<SimTime> SimulatedBus::DecodeRead(uint16_t address, SimTime end,
                                                FrameRecord& record) {
  record.text = "read " + Hex4(address);
  std::optional<uint8_t> value;
  if (selected_ != nullptr) value = selected_->Read(address);
  if (!value) {
    record.text +=
        selected_ ? " (" + selected_->Name() + ": no such address)" : " (nothing selected)";
    return std::nullopt;
  }
  record.text += " -> " + Hex2(*value) + " (" + selected_->Name() + ")";
  std::array<uint8_t, 5> reply = {static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address & 0xFF), *value,
                                  frame::kReplyControl, 0};
  int length = frame::kLength;
  // Picked after the device was read, so a read whose reply is then lost still counts in the
  // device's log.
  FaultRule* fault = faults_.Pick(
      {Fault::NoReply, Fault::ShortReply, Fault::WrongReplyControl, Fault::BadReplyCheck},
      current_frame_, address);
  if (fault != nullptr && fault->fault == Fault::NoReply) {
    record.text += " no reply (fault)";
    return std::nullopt;
  }
  if (fault != nullptr && fault->fault == Fault::WrongReplyControl) {
    reply[frame::kControl] = static_cast<uint8_t>(FaultPlan::ValueOf(*fault));
    record.text += " control " + Hex2(reply[frame::kControl]) + " (fault)";
  }
  // Computed after the control byte may have been replaced, so such a reply still carries a
  // matching check and is wrong in its control alone.
  reply[frame::kCheck] = BusCheck(std::span<const uint8_t>(reply.data(), frame::kCheck));
  if (fault != nullptr && fault->fault == Fault::BadReplyCheck) {
    // Changed after the check was computed, so that the two no longer agree.
    reply[frame::kData] ^= 0x10;
    record.text += " damaged (fault)";
  }
  if (fault != nullptr && fault->fault == Fault::ShortReply) {
    // Kept between 1 and 4: a value of 0 sends one byte and 9 sends four, so something comes but
    // never the whole reply.
    length = std::max(1, std::min(4, FaultPlan::ValueOf(*fault)));
    record.text += " cut to " + std::to_string(length) + " byte(s) (fault)";
  }
  const SimTime first = end + timing_.turnaround_ns;
  for (int i = 0; i < length; ++i) {
    DeliverNoisy(kNoiseReplyFirst + i, reply[static_cast<size_t>(i)],
                 first + (i + 1) * timing_.char_ns);
  }
  // By default a full reply ends 264,000 + 5 * 1,041,667 = 5,472,335 ns after the read frame.
  // Noise and the delivery delay do not move this time.
  return first + length * timing_.char_ns;
}

}  // namespace sim
