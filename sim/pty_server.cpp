/*
 * Couples the bus to a real tty by polling in one loop: hand over the bytes that are due, sleep
 * until the next is due or input comes, then place the input on the simulated wire. Time counts
 * from origin_, so the bus's clock starts near 0.
 */
#include "sim/pty_server.hpp"

#include <algorithm>

namespace sim {

namespace {

constexpr SimTime kStopCheckNs = 100'000'000;

}  // namespace

std::unique_ptr<PtyServer> PtyServer::Open(SimulatedBus& bus, std::string& error) {
  std::unique_ptr<PtyServer> server(new PtyServer(bus));
  server->pty_ = host::PseudoTerminal::Open(error);
  if (!server->pty_) return nullptr;
  server->origin_ = host::PseudoTerminal::MonotonicNanoseconds();
  return server;
}

SimTime PtyServer::Now() const {
  return host::PseudoTerminal::MonotonicNanoseconds() - origin_;
}

void PtyServer::Serve(const std::function<bool()>& stop, const sigset_t* wait_mask) {
  while (!stop()) {
    SimTime now = Now();
    while (std::optional<uint8_t> byte = bus_.TakeArrived(now)) pty_->Write(*byte);
    SimTime wait = kStopCheckNs;
    if (std::optional<SimTime> next = bus_.NextArrival()) {
      // A reply due in 3 ms cuts the 100 ms wait to 3 ms.
      wait = std::clamp<SimTime>(*next - now, 0, wait);
    }
    uint8_t chunk[256];
    const size_t n = pty_->WaitAndRead(wait, chunk, sizeof chunk, wait_mask);
    if (n == 0) continue;
    now = Now();
    for (size_t i = 0; i < n; ++i) {
      // Bytes that came together follow each other on the wire.
      const SimTime start = std::max(now, wire_free_);
      // With 1,000 ns per character, two bytes read at 5,000 take 5,000 to 6,000 and 6,000 to
      // 7,000.
      const SimTime end = start + bus_.Timing().char_ns;
      wire_free_ = end;
      bus_.PcByte(chunk[i], start, end);
    }
  }
}

}  // namespace sim
