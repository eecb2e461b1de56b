// kvtool: the command line for fleets. Builds what kvtool needs of the
// machine (its serial ports or the simulated devices, the bus trace, the
// standard streams) and runs the command.

#include <iostream>
#include <memory>
#include <string>

#include "cli/kvtool.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "host/bus_trace.hpp"
#include "host/command_line.hpp"
#include "host/fatal_signal.hpp"
#include "host/host_files.hpp"
#include "host/serial_device.hpp"
#include "radio/shell/demo_radio.hpp"
#include "sim/virtual_port.hpp"

int main(int argc, char** argv) {
  // A port a signal finds open is given back as it was found.
  host::InstallFatalSignalHandlers();
  std::shared_ptr<host::BusTraceFile> trace;
  ToolEnvironment env{std::cout, std::cerr};
  env.err_is_terminal = host::StandardErrorIsTerminal();
  env.options_file = host::DefaultOptionsFilePath();
  env.list_ports = [] { return host::ListSerialPorts(); };
  env.open_ports = [&trace](const std::string& port, const ToolOptions& options,
                            std::string& error) -> std::unique_ptr<host::SerialPorts> {
    // The port's device on COM1, without a trace of its own: all ports
    // share one.
    host::ProgramOptions own = options.program;
    own.program = "kvtool";
    own.com1 = PortDevice(port, options.program);
    own.bus_trace.clear();
    // Simulated, each port has the demo radio, its boards and both heads.
    std::unique_ptr<host::SerialPorts> ports = own.simulate ? sim::MakeSimulatedPorts(
                                                                  own,
                                                                  [](sim::SimulatedBus& bus) {
                                                                    AddDemoRadio(bus);
                                                                    AddDemoHeads(bus);
                                                                  },
                                                                  error)
                                                            : host::MakeSerialPorts(own, error);
    if (!ports || options.program.bus_trace.empty()) return ports;
    if (!trace) {
      own.bus_trace = options.program.bus_trace;
      trace = host::StartSharedBusTrace(own, error);
      if (!trace) return nullptr;
    }
    return host::TraceSharedPorts(std::move(ports), trace, own, port);
  };
  return RunKvtool(argc, argv, env);
}
