#pragma once
// Serves a SimulatedBus on a pseudo-terminal in real time, so that the real
// programs can be driven over a real tty: bytes written to the tty are the
// PC's, echoes and replies come back when the bus has them due. A pty has no
// modem-control lines: DTR and the busy line do not pass, so faults that
// work through the busy line have no effect here.

#include <signal.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/pseudo_terminal.hpp"
#include "sim/simulated_bus.hpp"

namespace sim {

class PtyServer {
 public:
  // Opens a pty pair. Bytes take the bus timing's character time on the
  // simulated wire (0 makes the devices answer at once).
  static std::unique_ptr<PtyServer> Open(SimulatedBus& bus, std::string& error);
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // The tty the programs open (/dev/pts/N).
  const std::string& TtyPath() const { return pty_->TtyPath(); }

  // Serves until `stop` answers true; it is asked at least every 100 ms and
  // whenever a signal interrupts the wait. `wait_mask`, when given, is the
  // signal mask during waits (so that blocked signals can end them).
  void Serve(const std::function<bool()>& stop, const sigset_t* wait_mask = nullptr);

  // Time since the server started, in nanoseconds: the bus's time base.
  SimTime Now() const;

 private:
  explicit PtyServer(SimulatedBus& bus) : bus_(bus) {}

  SimulatedBus& bus_;
  std::unique_ptr<host::PseudoTerminal> pty_;
  SimTime origin_ = 0;
  SimTime wire_free_ = 0;
};

}  // namespace sim
