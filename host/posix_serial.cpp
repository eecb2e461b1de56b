#include "host/posix_serial.hpp"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "host/bus_trace.hpp"
#include "host/command_line.hpp"
#include "host/fatal_signal.hpp"

namespace host {

namespace {

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

timespec ToTimespec(int64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  t.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return t;
}

// What the fatal-signal path needs to give an open port back: its
// descriptor, the settings it had, whether it has a DTR to drop and the
// serial flags to put back. A slot is filled when a port opens, before any
// setting changes, and emptied before the descriptor is closed, so a handler
// never acts on a descriptor that was reused.
struct PortRestoreSlot {
  std::atomic<bool> claimed{false};
  std::atomic<int> fd{-1};
  termios saved{};
  bool modem_lines = false;
  std::atomic<bool> restore_serial{false};
  serial_struct serial{};
};

// COM1 and COM2, and the ports kvtool opens at once (one thread each), with
// room to spare. Slots are claimed and released with atomic operations, so
// ports on several threads can open and close at any moment.
constexpr int kPortRestoreSlots = 64;
std::array<PortRestoreSlot, kPortRestoreSlots> g_port_restore;

// Async-signal-safe: DTR off, the serial flags and the line settings back,
// exclusive use ended.
void RestoreOpenPortsOnFatalSignal() {
  for (PortRestoreSlot& slot : g_port_restore) {
    const int fd = slot.fd.load();
    if (fd < 0) continue;
    if (slot.modem_lines) {
      int dtr = TIOCM_DTR;
      ioctl(fd, TIOCMBIC, &dtr);
    }
    if (slot.restore_serial.load()) ioctl(fd, TIOCSSERIAL, &slot.serial);
    tcsetattr(fd, TCSANOW, &slot.saved);
    ioctl(fd, TIOCNXCL);
  }
}

// A free slot holding fd and its settings, or -1 when all are taken (the
// port then relies on HUPCL alone to drop DTR).
int ClaimRestoreSlot(int fd, const termios& saved, bool modem_lines) {
  AddFatalSignalRestorer(RestoreOpenPortsOnFatalSignal);
  for (int i = 0; i < kPortRestoreSlots; ++i) {
    PortRestoreSlot& slot = g_port_restore[static_cast<size_t>(i)];
    if (slot.claimed.exchange(true)) continue;
    slot.saved = saved;
    slot.modem_lines = modem_lines;
    slot.restore_serial = false;
    slot.fd = fd;
    return i;
  }
  return -1;
}

void ReleaseRestoreSlot(int& index) {
  if (index < 0) return;
  PortRestoreSlot& slot = g_port_restore[static_cast<size_t>(index)];
  slot.fd = -1;
  slot.restore_serial = false;
  slot.claimed = false;
  index = -1;
}

// The allowance a device of this kind gets; a file that is no character
// device is of no known kind.
LatencyAllowance AutoAllowance(const struct stat& device, const std::string& sysfs_root) {
  SerialDeviceClass kind;
  if (S_ISCHR(device.st_mode)) {
    kind = ClassifySerialDevice(sysfs_root, major(device.st_rdev), minor(device.st_rdev));
  }
  return AutoLatencyAllowance(kind);
}

std::optional<int> FixedLatency(const ProgramOptions& options) {
  if (options.bus_latency_auto) return std::nullopt;
  return options.bus_latency_ms;
}

class PosixSerialPorts : public SerialPorts {
 public:
  PosixSerialPorts(const ProgramOptions& options)
      : com1_(options.com1, options.bus_unit_us, FixedLatency(options)),
        com2_(options.com2, options.bus_unit_us, FixedLatency(options)) {}
  SerialLine& Line(int com) override { return com == 2 ? com2_ : com1_; }
  UnitClock& Clock(int com) override { return com == 2 ? com2_ : com1_; }

 private:
  PosixSerialLine com1_;
  PosixSerialLine com2_;
};

}  // namespace

PosixSerialLine::PosixSerialLine(std::string device, int unit_us, std::optional<int> latency_ms,
                                 std::string sysfs_root)
    : device_(std::move(device)),
      unit_ns_(static_cast<int64_t>(unit_us) * 1000),
      fixed_latency_ms_(latency_ms),
      sysfs_root_(std::move(sysfs_root)) {}

PosixSerialLine::~PosixSerialLine() {
  Close();
}

void PosixSerialLine::Fail(const std::string& what) {
  error_ = ResolvedDeviceName(device_) + ": " + what;
}

LineOpenResult PosixSerialLine::Open() {
  if (fd_ >= 0) return LineOpenResult::Opened;
  error_.clear();
  dead_ = false;
  received_.clear();
  // Non-blocking so that neither the open (no carrier) nor a write can hang.
  const int fd = open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    error_ = OpenFailureReason(device_, err);
    return err == EBUSY ? LineOpenResult::InUse : LineOpenResult::Unavailable;
  }
  if (!isatty(fd)) {
    close(fd);
    error_ = OpenFailureReason(device_, ENOTTY);
    return LineOpenResult::Unavailable;
  }
  // Exclusive use: a second program on the same port must fail clearly, not
  // garble a transfer. flock holds against every program that also locks
  // (and against root, whom TIOCEXCL does not stop); TIOCEXCL against the
  // rest.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    error_ = OpenFailureReason(device_, EBUSY);
    return LineOpenResult::InUse;
  }
  ioctl(fd, TIOCEXCL);

  // Linux raises DTR on open, and DTR on claims the bus: drop it at once.
  int lines = 0;
  modem_lines_ = ioctl(fd, TIOCMGET, &lines) == 0;
  if (modem_lines_) {
    int dtr = TIOCM_DTR;
    ioctl(fd, TIOCMBIC, &dtr);
  }

  if (tcgetattr(fd, &saved_) != 0) {
    const int err = errno;
    close(fd);
    Fail(std::string("cannot read the line settings: ") + std::generic_category().message(err));
    return LineOpenResult::Unavailable;
  }
  restore_slot_ = ClaimRestoreSlot(fd, saved_, modem_lines_);
  termios raw = saved_;
  cfmakeraw(&raw);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  // HUPCL: should this program die with the port open, the last close still
  // drops DTR, so the bus is never left claimed.
  raw.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  cfsetispeed(&raw, B9600);
  cfsetospeed(&raw, B9600);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    const int err = errno;
    ReleaseRestoreSlot(restore_slot_);
    close(fd);
    Fail(std::string("cannot set 9600 8N1: ") + std::generic_category().message(err));
    return LineOpenResult::Unavailable;
  }
  tcflush(fd, TCIOFLUSH);

  // USB adapters hold received bytes and modem status up to 16 ms unless in
  // low-latency mode; ask for it and go on without it if refused.
  low_latency_set_ = false;
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) == 0) {
    saved_serial_flags_ = serial.flags;
    if ((serial.flags & ASYNC_LOW_LATENCY) == 0) {
      if (restore_slot_ >= 0) {
        PortRestoreSlot& slot = g_port_restore[static_cast<size_t>(restore_slot_)];
        slot.serial = serial;
        slot.restore_serial = true;
      }
      serial.flags |= ASYNC_LOW_LATENCY;
      low_latency_set_ = ioctl(fd, TIOCSSERIAL, &serial) == 0;
      if (restore_slot_ >= 0) {
        g_port_restore[static_cast<size_t>(restore_slot_)].restore_serial = low_latency_set_;
      }
    }
  }
  // Taken after the low-latency request, which shortens an FTDI adapter's
  // latency timer.
  struct stat status {};
  if (fixed_latency_ms_) {
    allowance_ = {*fixed_latency_ms_, "given"};
  } else if (fstat(fd, &status) == 0) {
    allowance_ = AutoAllowance(status, sysfs_root_);
  } else {
    allowance_ = AutoLatencyAllowance(SerialDeviceClass{});
  }
  latency_ns_ = static_cast<int64_t>(allowance_.ms) * 1'000'000;
  fd_ = fd;
  return LineOpenResult::Opened;
}

LatencyAllowance PosixSerialLine::Allowance() const {
  if (fd_ >= 0) return allowance_;
  if (fixed_latency_ms_) return {*fixed_latency_ms_, "given"};
  struct stat status {};
  if (stat(device_.c_str(), &status) != 0) status = {};
  return AutoAllowance(status, sysfs_root_);
}

std::string PosixSerialLine::Describe() const {
  return DescribeSerialDevice(device_, sysfs_root_);
}

std::string PosixSerialLine::Settings() const {
  const LatencyAllowance allowance = Allowance();
  // A /dev/serial/by-id/ name with the device it stands for now.
  const std::string resolved = ResolvedDeviceName(device_);
  const std::string name = resolved == device_ ? device_ : device_ + " (" + resolved + ")";
  std::string text = name + ": 9600 8N1 raw, unit " + std::to_string(unit_ns_ / 1000) +
                     " us, latency allowance " + std::to_string(allowance.ms) + " ms";
  if (fixed_latency_ms_) return text + " (given)";
  return text + " (auto: " + allowance.reason + ")";
}

void PosixSerialLine::Close() {
  if (fd_ < 0) return;
  SetDtr(false);
  // Nothing should be left to send; drop it rather than wait on a stuck line.
  tcflush(fd_, TCIOFLUSH);
  if (low_latency_set_) {
    serial_struct serial{};
    if (ioctl(fd_, TIOCGSERIAL, &serial) == 0) {
      serial.flags = saved_serial_flags_;
      ioctl(fd_, TIOCSSERIAL, &serial);
    }
    low_latency_set_ = false;
  }
  tcsetattr(fd_, TCSANOW, &saved_);
  ioctl(fd_, TIOCNXCL);
  flock(fd_, LOCK_UN);
  ReleaseRestoreSlot(restore_slot_);
  close(fd_);
  fd_ = -1;
  received_.clear();
}

void PosixSerialLine::SendByte(uint8_t byte) {
  if (fd_ < 0 || dead_) return;
  for (int tries = 0; tries < 3; ++tries) {
    const ssize_t n = write(fd_, &byte, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The output queue is full: give it a character time or two.
      pollfd p{fd_, POLLOUT, 0};
      const timespec wait = ToTimespec(4'000'000);
      ppoll(&p, 1, &wait, nullptr);
      continue;
    }
    // The device went away: no echo will come and the driver reports it.
    dead_ = true;
    return;
  }
}

bool PosixSerialLine::Drain() {
  if (fd_ < 0 || dead_) return false;
  uint8_t chunk[64];
  for (;;) {
    const ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      received_.insert(received_.end(), chunk, chunk + n);
      continue;
    }
    // A raw line with VMIN 0 reads 0 bytes when nothing is waiting.
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return true;
    // The device or the other end of a pseudo-terminal is gone.
    if (errno == EIO || errno == ENXIO || errno == ENODEV) dead_ = true;
    return !dead_;
  }
}

std::optional<uint8_t> PosixSerialLine::TakeByte() {
  if (received_.empty()) Drain();
  if (received_.empty()) return std::nullopt;
  const uint8_t byte = received_.front();
  received_.pop_front();
  return byte;
}

void PosixSerialLine::SetDtr(bool on) {
  if (fd_ < 0 || !modem_lines_) return;
  int dtr = TIOCM_DTR;
  ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &dtr);
}

bool PosixSerialLine::RingIndicator() {
  if (fd_ < 0 || !modem_lines_) return false;
  int lines = 0;
  if (ioctl(fd_, TIOCMGET, &lines) != 0) return false;
  return (lines & TIOCM_RI) != 0;
}

void PosixSerialLine::SleepUntil(int64_t deadline_ns) {
  const timespec deadline = ToTimespec(deadline_ns);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

void PosixSerialLine::WaitUnits(int units) {
  if (units <= 0) return;
  SleepUntil(MonotonicNanoseconds() + units * unit_ns_);
}

bool PosixSerialLine::WaitForByte(int units, WaitFor kind) {
  if (!received_.empty()) return true;
  int64_t deadline = MonotonicNanoseconds() + units * unit_ns_;
  if (kind == WaitFor::Answer) deadline += latency_ns_;
  if (fd_ < 0 || dead_) {
    // Nothing can arrive; a closed or dead line ends the wait at once.
    return false;
  }
  for (;;) {
    const int64_t left = deadline - MonotonicNanoseconds();
    // A byte that came in time but found this program not running (the
    // deadline passed while it was scheduled out) still counts.
    if (left <= 0) return Drain() && !received_.empty();
    pollfd p{fd_, POLLIN, 0};
    const timespec wait = ToTimespec(left);
    const int r = ppoll(&p, 1, &wait, nullptr);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return Drain() && !received_.empty();
    if (p.revents & POLLIN) {
      Drain();
      if (!received_.empty()) return true;
    }
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      dead_ = true;
      return false;
    }
  }
}

void PosixSerialLine::PauseBusyPoll() {
  SleepUntil(MonotonicNanoseconds() + unit_ns_ / 8);
}

uint64_t PosixSerialLine::Microseconds() {
  return static_cast<uint64_t>(MonotonicNanoseconds() / 1000);
}

PassCount PosixSerialLine::CountPasses(uint32_t window_us) {
  // The counterpart of the original calibration loop: count readings of the
  // clock until the window has passed, and report the time honestly measured.
  const int64_t start = MonotonicNanoseconds();
  const int64_t end = start + static_cast<int64_t>(window_us) * 1000;
  uint64_t passes = 0;
  int64_t now = start;
  while (now < end) {
    ++passes;
    now = MonotonicNanoseconds();
  }
  return PassCount{passes, static_cast<uint64_t>((now - start) / 1000)};
}

std::unique_ptr<SerialPorts> MakeSerialPorts(const ProgramOptions& options, std::string& error) {
  std::unique_ptr<SerialPorts> ports = std::make_unique<PosixSerialPorts>(options);
  if (options.bus_trace.empty()) return ports;
  return TraceSerialPorts(std::move(ports), options, error);
}

}  // namespace host
