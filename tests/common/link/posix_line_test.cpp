// The host serial line on real ttys (pseudo-terminals, with the test as the
// far end): every way a port can fail must end in a clear bus status, never
// a hang, and the line's settings come back on close.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/link/bus_transaction.hpp"
#include "host/command_line.hpp"
#include "host/ncurses_terminal.hpp"
#include "host/posix_serial.hpp"
#include "tests/support/temp_drive.hpp"

namespace {

// A pty pair: the test holds the master, the line under test opens the tty.
class PtyPair {
 public:
  PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) return;
    path_ = name;
    // Keep the tty open from this side too, so closing the line under test
    // does not hang the master up, and so its settings can be read.
    slave_ = open(name, O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }
  ~PtyPair() {
    if (slave_ >= 0) close(slave_);
    CloseMaster();
  }
  bool Ok() const { return !path_.empty() && slave_ >= 0; }
  const std::string& Path() const { return path_; }
  int Master() const { return master_; }
  int Slave() const { return slave_; }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  // Everything the line sent so far.
  std::vector<uint8_t> Drain() {
    std::vector<uint8_t> bytes;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) return bytes;
      uint8_t chunk[256];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n <= 0) return bytes;
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

struct PortOnTty {
  // Without latency_ms, the allowance is the automatic one.
  explicit PortOnTty(const std::string& device, std::optional<int> latency_ms = std::nullopt) {
    options.com1 = device;
    options.bus_latency_auto = !latency_ms;
    options.bus_latency_ms = latency_ms.value_or(0);
    std::string error;
    ports = host::MakeSerialPorts(options, error);
  }
  uint16_t Run(BusOp op, uint16_t address = 0, uint16_t count = 0) {
    bus.status = 0;
    BusTransaction(bus, address, count, op, port_word);
    return bus.status;
  }
  host::ProgramOptions options;
  std::unique_ptr<host::SerialPorts> ports;
  BusContext bus{nullptr};
  uint16_t port_word = 0;
  void Attach() { bus.ports = ports.get(); }
};

// Gives the tty settings nothing else uses (2400 baud, parity, canonical
// input with echo), so that a test can tell whose settings it finds later.
termios SetOwnSettings(int fd, speed_t speed = B2400) {
  termios settings{};
  tcgetattr(fd, &settings);
  settings.c_lflag |= ICANON | ECHO;
  settings.c_cflag |= PARENB;
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  tcsetattr(fd, TCSANOW, &settings);
  tcgetattr(fd, &settings);
  return settings;
}

void ExpectSameSettings(int fd, const termios& expected, const std::string& what) {
  termios now{};
  tcgetattr(fd, &now);
  EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&expected)) << what;
  EXPECT_EQ(now.c_lflag, expected.c_lflag) << what;
  EXPECT_EQ(now.c_cflag, expected.c_cflag) << what;
  EXPECT_EQ(now.c_iflag, expected.c_iflag) << what;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(PosixSerialLine, NothingAnsweringIsAPowerFaultAtOnce) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  PortOnTty port(pty.Path());
  port.Attach();
  ASSERT_EQ(port.Run(BusOp::OpenPort), kBusComplete);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Run(BusOp::SelectRadio), kBusNoEcho);
  EXPECT_LT(SecondsSince(start), 0.5);
  // One byte went out, and there was no retry.
  EXPECT_EQ(pty.Drain(), std::vector<uint8_t>{0x00});
  port.Run(BusOp::ClosePort);
}

TEST(PosixSerialLine, GarbageIsAProtocolErrorAfterNineAttempts) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  std::atomic<bool> stop{false};
  std::atomic<int> received{0};
  // The far end answers every byte with its complement.
  std::thread garbage([&] {
    while (!stop) {
      pollfd p{pty.Master(), POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      uint8_t byte;
      if (read(pty.Master(), &byte, 1) != 1) continue;
      ++received;
      byte = static_cast<uint8_t>(~byte);
      (void)!write(pty.Master(), &byte, 1);
    }
  });
  PortOnTty port(pty.Path(), 50);
  port.Attach();
  port.Run(BusOp::OpenPort);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Run(BusOp::ReadBytes, 0x8000, 255), kBusEchoMismatch);
  EXPECT_LT(SecondsSince(start), 2.0);
  port.Run(BusOp::ClosePort);
  stop = true;
  garbage.join();
  EXPECT_EQ(received.load(), 9);
}

TEST(PosixSerialLine, ASecondProgramOnThePortIsRefused) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  host::PosixSerialLine first(pty.Path(), 132, 0);
  ASSERT_EQ(first.Open(), host::LineOpenResult::Opened);
  PortOnTty second(pty.Path());
  second.Attach();
  EXPECT_EQ(second.Run(BusOp::OpenPort), kBusBusyLocked);
  EXPECT_EQ(second.Run(BusOp::SelectRadio), kBusBusyLocked);
  EXPECT_NE(second.ports->Line(1).LastError().find("in use"), std::string::npos);
  // Nothing of the second program reached the line.
  EXPECT_TRUE(pty.Drain().empty());
  first.Close();
  EXPECT_EQ(second.Run(BusOp::OpenPort), kBusComplete);
  second.Run(BusOp::ClosePort);
}

TEST(PosixSerialLine, MissingOrWrongDevicesArePowerFaults) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  folder.WriteFile("plain", "x");
  for (const std::string& device : {folder.FilePath("absent"), folder.FilePath("plain")}) {
    PortOnTty port(device);
    port.Attach();
    EXPECT_EQ(port.Run(BusOp::OpenPort), kBusNoEcho) << device;
    EXPECT_EQ(port.Run(BusOp::SelectRadio), kBusNoEcho) << device;
    EXPECT_FALSE(port.ports->Line(1).IsOpen());
    EXPECT_NE(port.ports->Line(1).LastError().find(device), std::string::npos);
    EXPECT_EQ(port.Run(BusOp::ClosePort), kBusComplete);
  }
}

TEST(PosixSerialLine, APseudoTerminalHasNoModemLines) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  host::PosixSerialLine line(pty.Path(), 132, 0);
  ASSERT_EQ(line.Open(), host::LineOpenResult::Opened);
  EXPECT_FALSE(line.HasModemLines());
  line.SetDtr(true);
  EXPECT_FALSE(line.RingIndicator());
  line.Close();
}

// By default a pseudo-terminal gets a margin for the kernel's work queue
// (kvsim answers through it); a number given overrides it.
TEST(PosixSerialLine, TheAllowanceFitsTheDevice) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  PortOnTty automatic(pty.Path());
  PortOnTty given(pty.Path(), 3);
  for (PortOnTty* port : {&automatic, &given}) {
    host::SerialLine& line = port->ports->Line(1);
    ASSERT_EQ(line.Open(), host::LineOpenResult::Opened);
    const std::string settings = line.Settings();
    EXPECT_EQ(settings.rfind(pty.Path() + ": 9600 8N1 raw, unit 132 us, latency allowance ", 0), 0u)
        << settings;
    if (port == &automatic) {
      EXPECT_NE(settings.find("allowance 10 ms (auto: pseudo-terminal"), std::string::npos)
          << settings;
    } else {
      EXPECT_NE(settings.find("allowance 3 ms (given)"), std::string::npos) << settings;
    }
    line.Close();
  }
}

// A /dev/serial/by-id/ style name opens the device it leads to, and the
// settings the trace shows name both.
TEST(PosixSerialLine, AByIdNameOpensItsDevice) {
  PtyPair pty;
  TempDrive folder;
  if (!pty.Ok() || !folder.Ok()) GTEST_SKIP() << "no pseudo-terminals or scratch directory";
  const std::string link = folder.FilePath("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  ASSERT_EQ(symlink(pty.Path().c_str(), link.c_str()), 0);
  host::PosixSerialLine line(link, 132, 0);
  ASSERT_EQ(line.Open(), host::LineOpenResult::Opened) << line.LastError();
  EXPECT_EQ(line.Settings().rfind(link + " (" + pty.Path() + "): 9600 8N1 raw", 0), 0u)
      << line.Settings();
  line.Close();
}

// The bus trace names the device and its allowance in its header, and again
// at each open, where an automatic allowance is taken anew.
TEST(PosixSerialLine, TheTraceTellsTheDeviceAndItsAllowance) {
  PtyPair pty;
  TempDrive folder;
  if (!pty.Ok() || !folder.Ok()) GTEST_SKIP() << "no pseudo-terminals or scratch directory";
  host::ProgramOptions options;
  options.com1 = pty.Path();
  options.com2 = folder.FilePath("absent");
  options.bus_trace = folder.FilePath("bus.trace");
  std::string error;
  std::unique_ptr<host::SerialPorts> ports = host::MakeSerialPorts(options, error);
  ASSERT_TRUE(ports) << error;
  ASSERT_EQ(ports->Line(1).Open(), host::LineOpenResult::Opened);
  ports->Line(1).Close();
  ports.reset();
  const std::string settings = pty.Path() +
                               ": 9600 8N1 raw, unit 132 us, latency allowance 10 ms (auto: "
                               "pseudo-terminal: 10 ms margin)";
  const std::string trace = folder.ReadFile("bus.trace");
  EXPECT_NE(trace.find("\n# COM1 " + settings + "\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("\n# COM2 " + options.com2 +
                       ": 9600 8N1 raw, unit 132 us, latency "
                       "allowance 26 ms (auto: unknown device"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find(" COM1 open " + settings + "\n"), std::string::npos) << trace;
}

TEST(PosixSerialLine, CloseRestoresTheLineSettings) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  const termios before = SetOwnSettings(pty.Slave());

  host::PosixSerialLine line(pty.Path(), 132, 0);
  ASSERT_EQ(line.Open(), host::LineOpenResult::Opened);
  termios open_settings{};
  tcgetattr(pty.Slave(), &open_settings);
  EXPECT_EQ(cfgetospeed(&open_settings), B9600);
  EXPECT_EQ(open_settings.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(open_settings.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  line.Close();
  ExpectSameSettings(pty.Slave(), before, "after close");
}

// A program killed during a transfer: the signal path that gives the
// terminal back gives the port its own settings back too, and a port closed
// before the signal is left alone (its descriptor may serve something else
// by then). The child is forked before any thread of this test starts.
TEST(PosixSerialLine, AFatalSignalGivesAnOpenPortItsSettingsBack) {
  struct KillCase {
    int sig;
    bool closed_first;
  };
  for (const KillCase& c : {KillCase{SIGTERM, false}, KillCase{SIGHUP, false},
                            KillCase{SIGINT, false}, KillCase{SIGTERM, true}}) {
    const std::string what =
        std::string(strsignal(c.sig)) + (c.closed_first ? ", port closed first" : ", port open");
    PtyPair port;
    PtyPair screen;
    if (!port.Ok() || !screen.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ioctl(screen.Master(), TIOCSWINSZ, &size);
    const termios before = SetOwnSettings(port.Slave());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      std::string error;
      auto terminal = host::NcursesTerminal::OpenDevice(screen.Slave(), "xterm-256color", error);
      if (!terminal) _exit(3);
      host::PosixSerialLine line(port.Path(), 132, 0);
      if (line.Open() != host::LineOpenResult::Opened) _exit(4);
      if (c.closed_first) {
        line.Close();
        // Most likely the descriptor the port had, now in other hands.
        const int again = open(port.Path().c_str(), O_RDWR | O_NOCTTY);
        SetOwnSettings(again, B4800);
      }
      (void)!write(ready[1], "r", 1);
      for (;;) pause();
    }
    close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    const bool started = poll(&p, 1, 10'000) > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!started) kill(child, SIGKILL);
    int status = 0;
    if (started) kill(child, c.sig);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot open a terminal";
    ASSERT_TRUE(started) << what << ": the child did not get the port open, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << what << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), c.sig) << what;
    if (c.closed_first) {
      termios marked{};
      tcgetattr(port.Slave(), &marked);
      EXPECT_EQ(cfgetospeed(&marked), B4800) << what;
    } else {
      ExpectSameSettings(port.Slave(), before, what);
    }
  }
}

TEST(PosixSerialLine, ALineThatGoesAwayEndsClearly) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  PortOnTty port(pty.Path());
  port.Attach();
  ASSERT_EQ(port.Run(BusOp::OpenPort), kBusComplete);
  pty.CloseMaster();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Run(BusOp::ReadBytes, 0x8000, 255), kBusNoEcho);
  EXPECT_EQ(port.Run(BusOp::EndSelect), kBusNoEcho);
  EXPECT_LT(SecondsSince(start), 0.5);
  port.Run(BusOp::ClosePort);
  EXPECT_FALSE(port.ports->Line(1).IsOpen());
}

TEST(PosixSerialLine, WaitsSleepInsteadOfSpinning) {
  PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "no pseudo-terminals on this host";
  host::PosixSerialLine line(pty.Path(), 132, 0);
  ASSERT_EQ(line.Open(), host::LineOpenResult::Opened);
  const std::clock_t cpu = std::clock();
  const auto start = std::chrono::steady_clock::now();
  // 200 ms of waiting for a byte that never comes, then 100 ms of units.
  EXPECT_FALSE(line.WaitForByte(1515, host::WaitFor::Answer));
  line.WaitUnits(758);
  const double wall = SecondsSince(start);
  const double used = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
  EXPECT_GE(wall, 0.29);
  EXPECT_LT(used, 0.05);
  // A byte that is there ends the wait at once.
  const uint8_t byte = 0x42;
  ASSERT_EQ(write(pty.Master(), &byte, 1), 1);
  EXPECT_TRUE(line.WaitForByte(1515, host::WaitFor::Answer));
  EXPECT_EQ(line.TakeByte(), std::optional<uint8_t>(0x42));
  line.Close();
}

}  // namespace
