#include "sim/pty_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace sim {

namespace {

SimTime Monotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<SimTime>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

constexpr SimTime kStopCheckNs = 100'000'000;

}  // namespace

std::unique_ptr<PtyServer> PtyServer::Open(SimulatedBus& bus, std::string& error) {
  std::unique_ptr<PtyServer> server(new PtyServer(bus));
  server->master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (server->master_ < 0 || grantpt(server->master_) != 0 || unlockpt(server->master_) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  char name[128];
  if (ptsname_r(server->master_, name, sizeof name) != 0) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  server->tty_path_ = name;
  server->slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (server->slave_ < 0) {
    error = "cannot open " + server->tty_path_ + ": " + std::strerror(errno);
    return nullptr;
  }
  // Raw both ways, so that between programs the tty neither echoes nor
  // translates, and a program restores raw settings on close.
  termios raw{};
  tcgetattr(server->slave_, &raw);
  cfmakeraw(&raw);
  tcsetattr(server->slave_, TCSANOW, &raw);
  const int flags = fcntl(server->master_, F_GETFL);
  fcntl(server->master_, F_SETFL, flags | O_NONBLOCK);
  server->origin_ = Monotonic();
  return server;
}

PtyServer::~PtyServer() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

SimTime PtyServer::Now() const {
  return Monotonic() - origin_;
}

void PtyServer::Serve(const std::function<bool()>& stop, const sigset_t* wait_mask) {
  while (!stop()) {
    SimTime now = Now();
    while (std::optional<uint8_t> byte = bus_.TakeArrived(now)) {
      const uint8_t out = *byte;
      while (write(master_, &out, 1) < 0 && errno == EINTR) {
      }
    }
    SimTime wait = kStopCheckNs;
    if (std::optional<SimTime> next = bus_.NextArrival())
      wait = std::clamp<SimTime>(*next - now, 0, wait);
    pollfd p{master_, POLLIN, 0};
    const timespec timeout{static_cast<time_t>(wait / 1'000'000'000),
                           static_cast<long>(wait % 1'000'000'000)};
    const int ready = ppoll(&p, 1, &timeout, wait_mask);
    if (ready <= 0) continue;
    if ((p.revents & POLLIN) == 0) {
      // No program has the tty open and nothing to read: do not spin.
      const timespec pause{0, 10'000'000};
      nanosleep(&pause, nullptr);
      continue;
    }
    uint8_t chunk[256];
    const ssize_t n = read(master_, chunk, sizeof chunk);
    if (n <= 0) continue;
    now = Now();
    for (ssize_t i = 0; i < n; ++i) {
      // Bytes that came together follow each other on the wire.
      const SimTime start = std::max(now, wire_free_);
      const SimTime end = start + bus_.Timing().char_ns;
      wire_free_ = end;
      bus_.PcByte(chunk[i], start, end);
    }
  }
}

}  // namespace sim
