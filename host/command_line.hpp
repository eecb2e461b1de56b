#pragma once
// Command-line options of the programs. One table lists every option with
// its help text; ParseCommandLine fills ProgramOptions from argv.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct ProgramOptions {
  // The program's name, from the command line, for the bus trace.
  std::string program;
  std::string printer = "LPT1.PRN";
  // --print-command: each print job goes to this command's standard input
  // instead of the printer file.
  std::string print_command;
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
  bool no_config = false;  // --no-config: the options file is not read
};

struct ParseResult {
  bool ok = true;
  std::string error;  // one line, when !ok
};

ParseResult ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options);

// The options file shared by the programs: $XDG_CONFIG_HOME/kvedit/options
// (an absolute XDG_CONFIG_HOME only), else $HOME/.config/kvedit/options;
// empty when neither is known.
std::string OptionsFilePath(const char* xdg_config_home, const char* home);
// The same from this process's environment (and the user's home folder from
// the password database when HOME is not set).
std::string DefaultOptionsFilePath();

// The options file's text: the same long options as the command line, one a
// line, "name = value" or a name alone for an option that takes no value;
// "#" starts a comment (at the start of a line or after a blank); blank
// lines are skipped. An unknown or malformed line gives
// "FILE:LINE: what is wrong".
ParseResult ParseOptionsText(std::string_view text, const std::string& file_name,
                             ProgramOptions& options);
// The options file at path; a file that does not exist is no error, one that
// cannot be read is.
ParseResult ParseOptionsFile(const std::string& path, ProgramOptions& options);

// A program's options: the options file at options_file (none when empty),
// then the command line over it. --no-config on the command line leaves the
// file unread, and so do --help and --version, which must work whatever
// the file holds. A drive the command line maps replaces the file's
// mapping of that letter.
ParseResult ReadProgramOptions(int argc, const char* const* argv, const std::string& options_file,
                               ProgramOptions& options);

// The --help text: usage line, one line per option, and where the options
// file is.
std::string CommandLineHelp(const std::string& program, const std::string& options_file = "");

// For a program that takes some of the options (kvtool): whether name
// (without the dashes) is one of them and takes a value, and the help lines
// of the named ones in the order of the table.
bool FindProgramOption(std::string_view name, bool& takes_value);
std::string OptionHelpLines(const std::vector<std::string_view>& names);
// What CommandLineHelp says of the options file.
std::string OptionsFileHelp(const std::string& options_file);

}  // namespace host
