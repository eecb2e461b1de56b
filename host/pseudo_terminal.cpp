/*
 * Creates a pseudo-terminal pair and carries bytes over its master side, while programs use the
 * tty by its path. Open() is the way to get an object: it sets up both descriptors, which the
 * destructor closes. Write() and WaitAndRead() then work on the non-blocking master.
 */
#include "host/pseudo_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace host {

int64_t PseudoTerminal::MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::unique_ptr<PseudoTerminal> PseudoTerminal::Open(std::string& error) {
  std::unique_ptr<PseudoTerminal> pty(new PseudoTerminal());
  pty->master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // On this and the later failures the returning unique_ptr destroys the half-built object, whose
  // destructor skips descriptors that are still -1.
  if (pty->master_ < 0 || grantpt(pty->master_) != 0 || unlockpt(pty->master_) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  char name[128];
  if (ptsname_r(pty->master_, name, sizeof name) != 0) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  pty->tty_path_ = name;
  pty->slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty->slave_ < 0) {
    error = "cannot open " + pty->tty_path_ + ": " + std::strerror(errno);
    return nullptr;
  }
  // Raw both ways, so that between programs the tty neither echoes nor
  // translates, and a program restores raw settings on close.
  termios raw{};
  tcgetattr(pty->slave_, &raw);
  cfmakeraw(&raw);
  tcsetattr(pty->slave_, TCSANOW, &raw);
  const int flags = fcntl(pty->master_, F_GETFL);
  fcntl(pty->master_, F_SETFL, flags | O_NONBLOCK);
  return pty;
}

PseudoTerminal::~PseudoTerminal() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void PseudoTerminal::Write(uint8_t byte) {
  // Only a write interrupted by a signal is repeated; another error ends the loop without a
  // report.
  while (write(master_, &byte, 1) < 0 && errno == EINTR) {
  }
}

size_t PseudoTerminal::WaitAndRead(int64_t wait_ns, uint8_t* out, size_t size,
                                   const sigset_t* wait_mask) {
  pollfd p{master_, POLLIN, 0};
  // timespec needs whole seconds and a rest below one second: 1,500,000,000 ns becomes 1 s and
  // 500,000,000 ns.
  const timespec timeout{static_cast<time_t>(wait_ns / 1'000'000'000),
                         static_cast<long>(wait_ns % 1'000'000'000)};
  // ppoll() swaps in wait_mask and starts waiting as one step, so a signal cannot slip in between;
  // null leaves the mask alone. A timeout and an interrupting signal both return 0 below.
  const int ready = ppoll(&p, 1, &timeout, wait_mask);
  if (ready <= 0) return 0;
  if ((p.revents & POLLIN) == 0) {
    // No program has the tty open and nothing to read: do not spin.
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
    return 0;
  }
  const ssize_t n = read(master_, out, size);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace host
