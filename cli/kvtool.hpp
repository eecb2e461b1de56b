#pragma once
// kvtool: the jobs of the two programs without their screens, for scripts
// and for several radios at once. RunKvtool takes the command line and what
// it needs of the machine through ToolEnvironment, so that the tests run it
// against the in-process simulator.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/tool_options.hpp"
#include "host/serial_device.hpp"
#include "host/serial_line.hpp"

struct ToolEnvironment {
  ToolEnvironment(std::ostream& standard_output, std::ostream& standard_error)
      : out(standard_output), err(standard_error) {}

  std::ostream& out;
  std::ostream& err;
  // Progress lines go to err only when it is a terminal.
  bool err_is_terminal = false;
  // The options file shared with the programs; empty for none.
  std::string options_file;
  // The serial ports of one --port, its device on COM1 (each port its own
  // set, so that every job has its own lines and clock); null with an
  // error text when they cannot be made. Called for every port before any
  // job starts.
  std::function<std::unique_ptr<host::SerialPorts>(const std::string& port,
                                                   const ToolOptions& options, std::string& error)>
      open_ports;
  // The machine's serial ports (kvtool ports).
  std::function<std::vector<host::SerialPortEntry>()> list_ports;
};

// Runs kvtool with argv; returns the exit code (ToolExit).
int RunKvtool(int argc, const char* const* argv, ToolEnvironment& env);
