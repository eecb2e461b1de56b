#pragma once
// kvtool's command line: a command, its files and its own options, with the
// port options it shares with the programs (and their options file).

#include <string>
#include <string_view>
#include <vector>

#include "controlhead/model/control_head_image.hpp"
#include "host/command_line.hpp"

// The exit codes, as the manual lists them.
enum class ToolExit : int {
  Done = 0,
  BusFailure = 1,  // the bus, a device or a file could not do what was asked
  Usage = 2,
  Refused = 3,       // data refused: checksum, header, a file of no known form
  VerifyFailed = 4,  // a device holds other bytes than it should
};

enum class ToolCommand { None, Ports, Read, Program, Verify };

struct ToolCommandInfo {
  ToolCommand command;
  std::string_view name;
  std::string_view usage;  // the arguments after the name
  std::string_view summary;
};

// The commands in the order the help lists them.
inline constexpr ToolCommandInfo kToolCommands[] = {
    {ToolCommand::Ports, "ports", "", "list the serial ports of this machine"},
    {ToolCommand::Read, "read", "--port DEV [--head front|rear] -o FILE",
     "read the radio and its boards (or a control head) into a data file"},
    {ToolCommand::Program, "program", "FILE --port DEV... [--changed-only]",
     "program a data file into the radio and its boards (or a control head), verified"},
    {ToolCommand::Verify, "verify", "FILE --port DEV...",
     "compare the devices with a data file without writing"},
};

struct ToolOptions {
  ToolCommand command = ToolCommand::None;
  // The data file a command works from (program, verify).
  std::string file;
  // -o: the data file read writes.
  std::string output;
  // --port in the order given (the simulated ports' names with --simulate).
  std::vector<std::string> ports;
  // --head: a control head instead of the radio.
  bool head = false;
  HeadUnit unit = HeadUnit::Front;
  bool changed_only = false;
  bool json = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
  // The options shared with the programs (ports, bus timing, trace).
  host::ProgramOptions program;
};

struct ToolParse {
  bool ok = true;
  std::string error;  // one line, when !ok
};

// Reads argv (argv[0] the program, argv[1] the command) and the options file
// options_file under it, as the programs read theirs. --help and --version
// are taken without reading the file.
ToolParse ParseToolCommandLine(int argc, const char* const* argv, const std::string& options_file,
                               ToolOptions& options);

// The device a --port names: COM1 and COM2 stand for the devices --com1 and
// --com2 (or the options file) give; anything else is a device path.
std::string PortDevice(const std::string& port, const host::ProgramOptions& options);

// kvtool --help, and kvtool COMMAND --help.
std::string ToolHelp(const std::string& options_file);
std::string CommandHelp(ToolCommand command);
