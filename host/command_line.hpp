#pragma once
// Command-line options of the programs. One table lists every option with
// its help text; ParseCommandLine fills ProgramOptions from argv.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct ProgramOptions {
  // The program's name, from the command line, for the bus trace.
  std::string program;
  std::string printer = "LPT1.PRN";
  // --drive L=DIR, in the order given: drive letter (upper case), directory.
  std::vector<std::pair<char, std::string>> drives;
  // The serial ports and the bus timing.
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  // --bus-latency-ms: auto, the allowance each port's kind of device needs
  // (see serial_device.hpp), or a fixed number of ms.
  bool bus_latency_auto = true;
  int bus_latency_ms = 0;  // when not auto
  int bus_unit_us = 132;
  std::string bus_trace;         // empty: no trace
  bool bus_trace_bytes = false;  // the trace one line per byte, not per frame
  bool simulate = false;         // the in-process simulated devices instead of a port
  bool show_help = false;
  bool show_version = false;
};

struct ParseResult {
  bool ok = true;
  std::string error;  // one line, when !ok
};

ParseResult ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options);
// The --help text: usage line and one line per option.
std::string CommandLineHelp(const std::string& program);

}  // namespace host
