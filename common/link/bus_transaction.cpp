#include "common/link/bus_transaction.hpp"

#include <cstdio>
#include <optional>
#include <string>

#include "host/serial_line.hpp"

namespace {

namespace frame = BusFrame;

// Time-outs and waits, in units of about 132 us (a character at 9600 baud
// is about 8 units).
constexpr int kStartTimeout = 80;
constexpr int kReplyTimeout = 120;
constexpr int kAfterReplyByteTimeout = 24;
constexpr int kWriteQuietTimeout = 24;
constexpr int kIncompleteReplyTimeout = 40;
constexpr int kIdleUnits = 12;
constexpr int kLongIdleUnits = 78;
constexpr int kAttemptLimit = 10;
// Stray bytes after a frame wait for the line to fall quiet; a device that
// keeps sending ends the transaction after this many, or it would hold it
// for as long as it sends.
constexpr int kStrayByteLimit = 256;

// Calibration: five ticks of the 18.2 Hz PC clock, and the window the host
// actually counts over (scaled up to five ticks).
constexpr uint64_t kFiveTicksMicroseconds = 274'650;
constexpr uint32_t kCalibrationWindowMicroseconds = 20'000;

// How each transfer operation builds its frame.
struct FrameSetup {
  uint16_t operation;
  uint16_t address;  // fixed address of a command or end frame
  uint8_t data;      // the command code, or 0
  uint8_t control;
  bool from_caller;  // address and count as passed instead
};

constexpr FrameSetup kFrameSetups[] = {
    {2, frame::kCommandAddress, BusSelectCode::kFrontHead, frame::kControlCommand, false},
    {3, frame::kCommandAddress, BusSelectCode::kRadio, frame::kControlCommand, false},
    {4, 0, 0, frame::kControlWrite, true},
    {5, 0, 0, frame::kControlRead, true},
    {6, frame::kEndAddress, 0, frame::kControlCommand, false},
    {9, frame::kCommandAddress, BusSelectCode::kSignallingBoard, frame::kControlCommand, false},
    {10, frame::kCommandAddress, BusSelectCode::kRearHead, frame::kControlCommand, false},
    {11, 0, 0, frame::kControlWrite, true},
    {12, frame::kCommandAddress, BusSelectCode::kEncryptionBoard, frame::kControlCommand, false},
};

const FrameSetup* FindSetup(const BusContext& bus, uint16_t operation) {
  if (operation == static_cast<uint16_t>(BusOp::SelectEncryptionBoard) &&
      bus.program == BusProgram::ControlHead) {
    return nullptr;
  }
  for (const auto& setup : kFrameSetups) {
    if (setup.operation == operation) return &setup;
  }
  return nullptr;
}

// One transfer transaction as a state machine over the line and the clock.
// The original masks interrupts for the whole transaction so that nothing
// disturbs its counted character timing; here the timing comes from the
// monotonic clock, and nothing else touches the port while a transaction
// runs, so there is nothing to mask.
class Transfer {
 public:
  Transfer(BusContext& bus, host::SerialLine& line, host::UnitClock& clock, uint16_t address,
           uint16_t count, bool write)
      : bus_(bus),
        w_(bus.work),
        line_(line),
        clock_(clock),
        address_(address),
        count_(count & 0xFF),
        write_(write) {}

  void Run() {
    line_.SetDtr(false);
    w_.timeout_units = kStartTimeout;
    w_.attempts = 0;
    w_.state = LinkState::Restart;
    while (w_.state != LinkState::Done) {
      if (w_.state == LinkState::Restart) {
        StartFrame();
        continue;
      }
      const host::WaitFor kind =
          w_.state == LinkState::WritePending ? host::WaitFor::Quiet : host::WaitFor::Answer;
      std::optional<uint8_t> byte;
      if (clock_.WaitForByte(w_.timeout_units, kind)) byte = line_.TakeByte();
      if (byte) {
        Received(*byte);
      } else {
        TimedOut();
      }
    }
  }

 private:
  // Each way a frame ends marks it in the line's trace; a mark with no frame
  // since the last one is not written.
  void End(std::optional<uint16_t> status = std::nullopt) {
    if (status) {
      bus_.status = *status;
      line_.EndFrame(BusStatusName(*status));
    }
    line_.SetDtr(false);
    w_.state = LinkState::Done;
  }

  // Drops every byte received; true when there was one.
  bool Discard() {
    bool any = false;
    while (line_.TakeByte()) any = true;
    return any;
  }

  // A byte came between the previous frame's reply and this frame's echo:
  // that reply may have been a shifted window, so it is read again. The
  // read again costs that frame no attempt (the fault was seen on this
  // frame), but their number is bounded until an echo is whole again.
  void ReadPreviousAgain(uint16_t status) {
    bus_.status = status;
    line_.SetDtr(false);
    if (++w_.reads_again >= kAttemptLimit) return End();
    w_.previous_unconfirmed = false;
    --w_.index;
    w_.attempts = w_.previous_attempts - 1;
    SetFrameAddress(--address_);
    w_.state = LinkState::Restart;
  }

  void SetFrameAddress(uint16_t address) {
    w_.frame[frame::kAddressHigh] = static_cast<uint8_t>(address >> 8);
    w_.frame[frame::kAddressLow] = static_cast<uint8_t>(address & 0xFF);
  }

  // Steps 3 to 5: count the attempt, wait for an idle bus, claim it and send
  // the first byte of the frame.
  void StartFrame() {
    if (++w_.attempts >= kAttemptLimit) return End();
    w_.restart_count = true;
    if (Discard() && w_.previous_unconfirmed) return ReadPreviousAgain(kBusIncompleteReply);
    w_.busy_polls = 0;
    const uint64_t busy_start = clock_.Microseconds();
    const uint64_t busy_limit_us = static_cast<uint64_t>(kBusyPollLimit) *
                                   static_cast<uint64_t>(clock_.UnitNanoseconds()) / 8000;
    for (;;) {
      if (++w_.busy_polls >= kBusyPollLimit ||
          clock_.Microseconds() - busy_start >= busy_limit_us) {
        return End(kBusBusyLocked);
      }
      if (line_.RingIndicator()) {
        clock_.PauseBusyPoll();
        continue;
      }
      clock_.WaitUnits(w_.idle_units);
      if (!line_.RingIndicator()) break;
    }
    line_.SetDtr(true);
    if (Discard() && w_.previous_unconfirmed) return ReadPreviousAgain(kBusIncompleteReply);
    w_.state = LinkState::Echo;
    line_.SendByte(w_.frame[0]);
  }

  void Retry(uint16_t status) {
    bus_.status = status;
    line_.EndFrame(BusStatusName(status));
    line_.SetDtr(false);
    w_.state = LinkState::Restart;
  }

  // The frame was accepted: end, or move to the next address.
  void Accepted() {
    line_.EndFrame("accepted");
    if ((w_.index & 0xFF) == count_) return End(kBusComplete);
    ++w_.index;
    w_.previous_attempts = w_.attempts;
    w_.attempts = 0;
    SetFrameAddress(++address_);
    if (write_) w_.frame[frame::kData] = bus_.buffer[static_cast<size_t>(w_.index)];
    w_.state = LinkState::Restart;
  }

  // The reply stopped early, or its check byte failed: claim the bus again
  // and give the device 40 units before the frame is retried.
  void ReplyBroken(uint16_t status) {
    bus_.status = status;
    line_.EndFrame(BusStatusName(status));
    line_.SetDtr(true);
    w_.timeout_units = kIncompleteReplyTimeout;
    // Counted here as well, so the limit holds for a device that always
    // answers short.
    if (++w_.attempts >= kAttemptLimit) return End();
    w_.state = LinkState::ReplyPending;
    w_.restart_count = true;
  }

  void Received(uint8_t byte) {
    bus_.line_alive = true;
    if (w_.restart_count) {
      w_.restart_count = false;
      w_.reply_count = 0;
      w_.check = 0;
    }
    w_.check = UpdateBusCheck(w_.check, byte);
    // Stray bytes after a write or command frame keep counting but are
    // never stored beyond the five-byte reply area.
    if (w_.reply_count < frame::kLength) w_.reply[static_cast<size_t>(w_.reply_count)] = byte;
    const int position = w_.reply_count++;

    if (w_.state == LinkState::Echo) {
      if (byte != w_.frame[static_cast<size_t>(position)]) {
        // A stray byte in the echo fails it before the echo is whole.
        if (w_.previous_unconfirmed) return ReadPreviousAgain(kBusEchoMismatch);
        return Retry(kBusEchoMismatch);
      }
      // This frame's echo is whole: the reply before it was the whole reply.
      if (position == frame::kCheck && w_.previous_unconfirmed) {
        w_.previous_unconfirmed = false;
        w_.reads_again = 0;
      }
      if (position < frame::kControl) {
        line_.SendByte(w_.frame[static_cast<size_t>(position + 1)]);
      } else if (position == frame::kControl) {
        w_.frame[frame::kCheck] = w_.check;
        line_.SendByte(w_.frame[frame::kCheck]);
      } else if (w_.frame[frame::kControl] & frame::kReplyRequested) {
        w_.state = LinkState::ReplyPending;
        w_.timeout_units = kReplyTimeout;
        bus_.status = kBusNoReply;
        w_.restart_count = true;
      } else {
        w_.state = LinkState::WritePending;
        w_.timeout_units = kWriteQuietTimeout;
      }
      return;
    }

    // Anything after the last reply: the window it was taken from was not
    // the whole reply.
    if (w_.state == LinkState::AfterReply) return Retry(kBusIncompleteReply);

    if (position == frame::kCheck) {
      // A reply whose check does not come to 0 was damaged on the way: its
      // data byte cannot be trusted.
      if (w_.check != 0) return ReplyBroken(kBusBadReplyCheck);
      if (w_.expected_reply_control >= 0 &&
          w_.reply[frame::kControl] != static_cast<uint8_t>(w_.expected_reply_control)) {
        return Retry(kBusWrongReplyControl);
      }
      line_.SetDtr(false);
      // Only a read stores what came back; a write never changes the data
      // it is sending.
      if (w_.expected_reply_control < 0) return Accepted();
      bus_.buffer[static_cast<size_t>(w_.index)] = w_.reply[frame::kData];
      // The check and control bytes pass for a window shifted by a byte as
      // well; only a quiet line after it shows it was the whole reply. The
      // next frame's idle wait and echo watch for that; the last frame
      // waits for it here.
      if ((w_.index & 0xFF) != count_) {
        w_.previous_unconfirmed = true;
        return Accepted();
      }
      w_.state = LinkState::AfterReply;
      w_.timeout_units = kAfterReplyByteTimeout;
      return;
    }
    if (position >= frame::kLength + kStrayByteLimit) return End(kBusIncompleteReply);
    line_.SetDtr(false);
    w_.state = LinkState::ReplyInProgress;
    w_.timeout_units = kAfterReplyByteTimeout;
  }

  void TimedOut() {
    // Nothing has come back since the port was opened: no power on the bus
    // or the box, and no point in trying again. Once bytes have come back,
    // a lost echo is retried like a wrong one, and still gives status 8 if
    // it persists.
    if (w_.state == LinkState::Echo && !bus_.line_alive) return End(kBusNoEcho);
    if (w_.state == LinkState::Echo) return Retry(kBusNoEcho);
    // The line stayed quiet after the last reply: it was the whole reply.
    if (w_.state == LinkState::AfterReply) return Accepted();
    w_.timeout_units = kStartTimeout;
    switch (w_.state) {
      case LinkState::ReplyInProgress:
        return ReplyBroken(kBusIncompleteReply);
      case LinkState::WritePending:
        line_.SetDtr(false);
        clock_.WaitUnits(1);
        if (line_.RingIndicator()) return Retry(kBusWriteNotAcknowledged);
        return Accepted();
      case LinkState::ReplyPending:
        line_.EndFrame(BusStatusName(kBusNoReply));
        line_.SetDtr(false);
        w_.state = LinkState::Restart;
        return;
      default:
        return;
    }
  }

  BusContext& bus_;
  BusWorkArea& w_;
  host::SerialLine& line_;
  host::UnitClock& clock_;
  uint16_t address_;
  int count_;
  bool write_;
};

int ComOf(uint16_t port) {
  return (port & kPortWordCom2) ? 2 : 1;
}

void OpenPort(BusContext& bus, uint16_t port) {
  const int com = ComOf(port);
  if (bus.open_com == com) return;
  if (bus.open_com != 0) bus.ports->Line(bus.open_com).Close();
  bus.open_com = 0;
  bus.line_alive = false;
  bus.open_failure.clear();
  host::SerialLine& line = bus.ports->Line(com);
  switch (line.Open()) {
    case host::LineOpenResult::Opened:
      bus.open_com = com;
      bus.closed_status = kBusNoEcho;
      return;
    case host::LineOpenResult::InUse:
      bus.closed_status = kBusBusyLocked;
      break;
    case host::LineOpenResult::Unavailable:
      bus.closed_status = kBusNoEcho;
      break;
  }
  bus.open_failure = line.LastError();
  bus.status = bus.closed_status;
}

void ClosePort(BusContext& bus) {
  if (bus.open_com == 0) return;
  bus.ports->Line(bus.open_com).Close();
  bus.open_com = 0;
  bus.line_alive = false;
  bus.closed_status = kBusNoEcho;
}

void Calibrate(BusContext& bus, uint16_t& port) {
  uint8_t delay = 1;
  if (bus.ports != nullptr) {
    const host::PassCount count =
        bus.ports->Clock(ComOf(port)).CountPasses(kCalibrationWindowMicroseconds);
    delay = DelayCountFromPasses(count.passes, count.elapsed_us);
  }
  port = static_cast<uint16_t>((port & kPortWordCom2) | delay);
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

}  // namespace

uint8_t DelayCountFromPasses(uint64_t passes, uint64_t elapsed_us) {
  // The original counts passes over five ticks measured by counting tick
  // changes; the host measures the elapsed time and scales to five ticks.
  if (elapsed_us == 0) return 1;
  const uint64_t n = passes * kFiveTicksMicroseconds / elapsed_us;
  uint64_t delay = ((n / 16) * 130) / 16892;
  if (delay == 0) delay = 1;
  if (delay > 0xFF) delay = 0xFF;
  return static_cast<uint8_t>(delay);
}

void BusTransaction(BusContext& bus, uint16_t address, uint16_t count, uint16_t operation,
                    uint16_t& port) {
  switch (static_cast<BusOp>(operation)) {
    case BusOp::OpenPort:
      if (bus.ports == nullptr) {
        bus.status = kBusNoEcho;
        return;
      }
      return OpenPort(bus, port);
    case BusOp::ClosePort:
      if (bus.ports != nullptr) ClosePort(bus);
      return;
    case BusOp::Calibrate:
      return Calibrate(bus, port);
    default:
      break;
  }

  const FrameSetup* setup = FindSetup(bus, operation);
  if (setup == nullptr) {
    bus.status = kBusBadOperation;
    return;
  }
  if (bus.ports == nullptr || bus.open_com == 0) {
    bus.status = bus.closed_status;
    return;
  }

  BusWorkArea& w = bus.work;
  w = BusWorkArea{};
  const bool write = setup->control == frame::kControlWrite;
  const uint16_t frame_address = setup->from_caller ? address : setup->address;
  const uint16_t frame_count = setup->from_caller ? count : 0;
  w.frame[frame::kAddressHigh] = static_cast<uint8_t>(frame_address >> 8);
  w.frame[frame::kAddressLow] = static_cast<uint8_t>(frame_address & 0xFF);
  w.frame[frame::kData] = write ? bus.buffer[0] : setup->data;
  w.frame[frame::kControl] = setup->control;
  w.expected_reply_control = setup->control == frame::kControlRead ? frame::kReplyControl : -1;
  w.idle_units =
      operation == static_cast<uint16_t>(BusOp::WriteBytesLongIdle) ? kLongIdleUnits : kIdleUnits;

  host::SerialLine& line = bus.ports->Line(bus.open_com);
  host::UnitClock& clock = bus.ports->Clock(bus.open_com);
  Transfer(bus, line, clock, frame_address, frame_count, write).Run();

  std::string note = std::string(BusOpName(operation));
  if (setup->from_caller) note += " at " + Hex4(address) + " count " + std::to_string(count & 0xFF);
  note += ": status " + std::to_string(bus.status & 0xFF) + " (" +
          std::string(BusStatusName(bus.status)) + ")";
  line.Note(note);
}
