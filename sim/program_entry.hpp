#pragma once
// The entry both full-screen programs share: the options (command line and
// options file), the printer, the DOS drives, the serial bus (real ports or
// the simulated demo devices), the terminal, then the program itself.

#include <functional>
#include <string>

#include "host/host.hpp"
#include "sim/simulated_bus.hpp"

namespace sim {

struct ScreenProgram {
  // The program's name in messages, --help, --version and its texts folder.
  std::string name;
  std::string version;
  // What --simulate puts on the simulated bus.
  std::function<void(SimulatedBus&)> add_demo_devices;
  // Runs the program on the host built for it; returns its exit code.
  std::function<int(host::Host&)> run;
};

// Returns the process exit code: 2 for a refused option, drive or port, 1
// when the terminal cannot be used, else the program's own.
int RunScreenProgram(int argc, char** argv, const ScreenProgram& program);

}  // namespace sim
