#pragma once
// A serial line on a POSIX tty, with its unit clock on the monotonic clock.
// Waits for bytes sleep in ppoll() until a deadline, so a transfer costs
// almost no CPU. Devices without modem-control lines (a pseudo-terminal) are
// allowed: the busy line then reads idle and DTR is a no-op.

#include <termios.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "host/serial_device.hpp"
#include "host/serial_line.hpp"

namespace host {

inline constexpr int kDefaultBusUnitMicroseconds = 132;

class PosixSerialLine : public SerialLine, public UnitClock {
 public:
  // device: the tty path; unit_us: the length of a time unit; latency_ms:
  // the host-latency allowance added to every answer wait, or none for the
  // one the device's kind needs, found at each open from the device tree
  // under sysfs_root.
  PosixSerialLine(std::string device, int unit_us, std::optional<int> latency_ms,
                  std::string sysfs_root = "/sys");
  ~PosixSerialLine() override;
  PosixSerialLine(const PosixSerialLine&) = delete;
  PosixSerialLine& operator=(const PosixSerialLine&) = delete;

  LineOpenResult Open() override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  void SendByte(uint8_t byte) override;
  std::optional<uint8_t> TakeByte() override;
  void SetDtr(bool on) override;
  bool RingIndicator() override;
  std::string LastError() const override { return error_; }
  std::string Describe() const override;
  std::string Settings() const override;

  void WaitUnits(int units) override;
  bool WaitForByte(int units, WaitFor kind) override;
  void PauseBusyPoll() override;
  uint64_t Microseconds() override;
  int64_t UnitNanoseconds() const override { return unit_ns_; }
  PassCount CountPasses(uint32_t window_us) override;

  const std::string& Device() const { return device_; }
  // True when the open line has modem-control lines (DTR, ring indicator).
  bool HasModemLines() const { return modem_lines_; }
  // True when the adapter took the low-latency request.
  bool LowLatency() const { return low_latency_set_; }
  // The allowance of the open line, or the one it would get now.
  LatencyAllowance Allowance() const;

 private:
  void Fail(const std::string& what);
  // Reads whatever is waiting into received_; false when the line is dead.
  bool Drain();
  void SleepUntil(int64_t deadline_ns);

  std::string device_;
  int64_t unit_ns_;
  std::optional<int> fixed_latency_ms_;
  std::string sysfs_root_;
  LatencyAllowance allowance_;
  int64_t latency_ns_ = 0;
  int fd_ = -1;
  bool dead_ = false;
  bool modem_lines_ = false;
  bool low_latency_set_ = false;
  int saved_serial_flags_ = 0;
  termios saved_{};
  // This port's entry in the table the fatal-signal path restores from.
  int restore_slot_ = -1;
  std::deque<uint8_t> received_;
  std::string error_;
};

}  // namespace host
