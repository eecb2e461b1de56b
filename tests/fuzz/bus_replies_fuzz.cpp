// The serial bus driver fed from the device side: a port whose line plays
// the fuzz input back as what the interface box and the devices send, and
// a run of bus transactions (chosen by the input too) over it. Whatever
// comes back, every transaction ends within its attempt limit with a
// status of the table, leaves DTR off and stores nothing outside its
// buffer.
//
// Input: one set-up byte (bit 0: the control head programmer's driver;
// bits 1-2: 2 the port is in use, 3 it is missing, else it opens), then
// for each transaction an operation byte, two address bytes (high first)
// and a count byte, then the line's answers as the driver sends, one
// action byte for each byte sent:
//   bits 0-1  0 echo the byte, 1 echo it changed by the next input byte,
//             2 no echo, 3 the extra bytes first, then the echo;
//   bits 2-4  how many input bytes follow the echo onto the line (the
//             device's reply, or noise);
//   bit 5     a pause longer than a character before those bytes;
//   bits 6-7  how often the busy line then reads busy: 0, 1, 9 or 30
//             times; an action byte of 0xFF: until the transaction ends.
// Once the input is used up, the line echoes and stays quiet, so every run
// ends.

#include <deque>
#include <optional>

#include "common/link/bus_frame.hpp"
#include "common/link/bus_transaction.hpp"
#include "host/serial_line.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

constexpr int64_t kUnitNs = 132'000;
// One character at 9600 baud, about 8 units.
constexpr int64_t kCharNs = 1'041'667;
constexpr int kBusyForEver = 1 << 20;
constexpr int kMostTransactions = 16;
constexpr int kAttemptLimit = 10;

class InputReader {
 public:
  explicit InputReader(std::span<const uint8_t> input) : input_(input) {}
  bool Empty() const { return next_ >= input_.size(); }
  std::optional<uint8_t> Take() {
    if (Empty()) return std::nullopt;
    return input_[next_++];
  }

 private:
  std::span<const uint8_t> input_;
  size_t next_ = 0;
};

// The line and its clock on virtual time, answering from the input.
class InputLine : public host::SerialLine, public host::UnitClock, public host::SerialPorts {
 public:
  InputLine(InputReader& input, host::LineOpenResult open_result)
      : input_(input), open_result_(open_result) {}

  host::LineOpenResult Open() override {
    if (open_result_ == host::LineOpenResult::Opened) open_ = true;
    return open_result_;
  }
  void Close() override {
    dtr_ = false;
    open_ = false;
    arrivals_.clear();
  }
  bool IsOpen() const override { return open_; }
  void SendByte(uint8_t byte) override {
    FUZZ_CHECK(open_);
    ++sent_;
    const uint8_t action = input_.Take().value_or(0);
    int64_t at = std::max(now_, last_arrival_) + kCharNs;
    std::deque<uint8_t> extra;
    for (int n = (action >> 2) & 7; n > 0; --n) {
      if (auto b = input_.Take()) extra.push_back(*b);
    }
    std::optional<uint8_t> echo = byte;
    switch (action & 3) {
      case 1:
        echo = static_cast<uint8_t>(byte ^ input_.Take().value_or(0xFF));
        break;
      case 2:
        echo.reset();
        break;
      default:
        break;
    }
    if ((action & 3) != 3 && echo) Arrive(*echo, at);
    if (action & 0x20) at += 4 * kCharNs;
    for (uint8_t b : extra) Arrive(b, at);
    if ((action & 3) == 3) Arrive(*echo, at);
    constexpr int kBusyReadings[] = {0, 1, 9, 30};
    busy_readings_ = action == 0xFF ? kBusyForEver : kBusyReadings[action >> 6];
  }
  std::optional<uint8_t> TakeByte() override {
    if (!open_ || arrivals_.empty() || arrivals_.front().at > now_) return std::nullopt;
    const uint8_t byte = arrivals_.front().byte;
    arrivals_.pop_front();
    return byte;
  }
  void SetDtr(bool on) override {
    if (open_) dtr_ = on;
  }
  bool RingIndicator() override {
    if (!open_ || busy_readings_ == 0) return false;
    if (busy_readings_ != kBusyForEver) --busy_readings_;
    return true;
  }

  void WaitUnits(int units) override { now_ += units * kUnitNs; }
  bool WaitForByte(int units, host::WaitFor) override {
    const int64_t deadline = now_ + units * kUnitNs;
    if (open_ && !arrivals_.empty() && arrivals_.front().at <= deadline) {
      now_ = std::max(now_, arrivals_.front().at);
      return true;
    }
    now_ = deadline;
    return false;
  }
  void PauseBusyPoll() override { now_ += kUnitNs / 8; }
  uint64_t Microseconds() override { return static_cast<uint64_t>(now_ / 1000); }
  int64_t UnitNanoseconds() const override { return kUnitNs; }
  host::PassCount CountPasses(uint32_t window_us) override {
    now_ += static_cast<int64_t>(window_us) * 1000;
    return host::PassCount{window_us / 8u, window_us};
  }

  host::SerialLine& Line(int) override { return *this; }
  host::UnitClock& Clock(int) override { return *this; }

  // Between transactions: a busy line held for ever lets go.
  void ReleaseBusyLine() { busy_readings_ = 0; }
  bool Dtr() const { return dtr_; }
  int Sent() const { return sent_; }

 private:
  struct Arrival {
    uint8_t byte;
    int64_t at;
  };
  void Arrive(uint8_t byte, int64_t at) {
    at = std::max(at, last_arrival_ + kCharNs);
    arrivals_.push_back({byte, at});
    last_arrival_ = at;
  }

  InputReader& input_;
  host::LineOpenResult open_result_;
  bool open_ = false;
  bool dtr_ = false;
  int64_t now_ = 0;
  int64_t last_arrival_ = 0;
  std::deque<Arrival> arrivals_;
  int busy_readings_ = 0;
  int sent_ = 0;
};

constexpr bool KnownStatus(uint16_t status) {
  return (status & 0xFF) <= kBusWriteNotAcknowledged;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader input(std::span<const uint8_t>(data, size));
  const uint8_t setup = input.Take().value_or(0);
  constexpr host::LineOpenResult kOpen[] = {
      host::LineOpenResult::Opened, host::LineOpenResult::Opened, host::LineOpenResult::InUse,
      host::LineOpenResult::Unavailable};
  InputLine line(input, kOpen[(setup >> 1) & 3]);
  BusContext bus(&line, (setup & 1) ? BusProgram::ControlHead : BusProgram::Radio);
  for (size_t i = 0; i < bus.buffer.size(); ++i) bus.buffer[i] = static_cast<uint8_t>(i * 37 + 5);
  uint16_t port_word = 0;
  bus.status = 0;
  BusTransaction(bus, 0, 0, BusOp::OpenPort, port_word);

  for (int t = 0; t < kMostTransactions && !input.Empty(); ++t) {
    const uint16_t operation = input.Take().value_or(0) % 14;
    const uint16_t address = static_cast<uint16_t>(input.Take().value_or(0x80) << 8 |
                                                   input.Take().value_or(0));
    const uint16_t count = input.Take().value_or(0);
    const int sent_before = line.Sent();
    bus.status = 0;
    BusTransaction(bus, address, count, operation, port_word);
    FUZZ_CHECK(KnownStatus(bus.status));
    FUZZ_CHECK(!line.Dtr());
    // Each frame of the transfer gets at most its attempts, each sending the
    // frame's five bytes at most.
    const int frames = (count & 0xFF) + 1;
    FUZZ_CHECK(line.Sent() - sent_before <= frames * kAttemptLimit * BusFrame::kLength);
    FUZZ_CHECK(bus.work.reply_count >= 0);
    line.ReleaseBusyLine();
  }
  BusTransaction(bus, 0, 0, BusOp::ClosePort, port_word);
  FUZZ_CHECK(!line.IsOpen());
  return 0;
}
