#include "cli/tool_options.hpp"

#include <algorithm>
#include <array>

namespace {

// The options of the programs that apply to kvtool; the options file may
// hold the others (printer, drives), which kvtool leaves alone.
constexpr std::array<std::string_view, 8> kSharedOptions = {
    "com1",     "com2",     "bus-latency-ms", "bus-unit-us", "bus-trace", "bus-trace-bytes",
    "simulate", "no-config"};

// kvtool's own options and the commands that take them.
enum class Own { Port, Output, Head, ChangedOnly, Json, Quiet, Help, Version };

struct OwnOption {
  std::string_view name;
  std::string_view argument;
  Own option;
  std::string_view help;
};

constexpr OwnOption kOwnOptions[] = {
    {"port", "DEV", Own::Port,
     "the interface box's serial port: a device, a by-id name, COM1 or COM2\n"
     "                             (program and verify: several, one radio on each)"},
    {"output", "FILE", Own::Output, "the data file read writes"},
    {"head", "front|rear", Own::Head, "a control head instead of the radio"},
    {"changed-only", "", Own::ChangedOnly, "program: read first, write only the bytes that differ"},
    {"json", "", Own::Json, "print the result as one JSON object"},
    {"quiet", "", Own::Quiet, "no progress lines on standard error"},
    {"help", "", Own::Help, "show this help (or the command's) and exit"},
    {"version", "", Own::Version, "print the version and exit"},
};

const OwnOption* FindOwn(std::string_view name) {
  for (const OwnOption& option : kOwnOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool IsShared(std::string_view name) {
  return std::find(kSharedOptions.begin(), kSharedOptions.end(), name) != kSharedOptions.end();
}

ToolCommand FindCommand(std::string_view name) {
  for (const ToolCommandInfo& info : kToolCommands) {
    if (info.name == name) return info.command;
  }
  return ToolCommand::None;
}

const ToolCommandInfo& InfoOf(ToolCommand command) {
  for (const ToolCommandInfo& info : kToolCommands) {
    if (info.command == command) return info;
  }
  return kToolCommands[0];
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Takes one of kvtool's own options; an error text, empty when accepted.
std::string ApplyOwn(const OwnOption& option, const std::string& value, ToolOptions& options) {
  switch (option.option) {
    case Own::Port:
      if (value.empty()) return "option '--port' needs a device";
      options.ports.push_back(value);
      return {};
    case Own::Output:
      if (value.empty()) return "option '-o' needs a file name";
      options.output = value;
      return {};
    case Own::Head:
      if (value != "front" && value != "rear") return "option '--head' takes front or rear";
      options.head = true;
      options.unit = value == "rear" ? HeadUnit::Rear : HeadUnit::Front;
      return {};
    case Own::ChangedOnly:
      options.changed_only = true;
      return {};
    case Own::Json:
      options.json = true;
      return {};
    case Own::Quiet:
      options.quiet = true;
      return {};
    case Own::Help:
      options.help = true;
      return {};
    case Own::Version:
      options.version = true;
      return {};
  }
  return {};
}

// What the command needs of the words given; an error text, empty when the
// command can run.
std::string CheckCommand(const ToolOptions& options, const std::vector<std::string>& files) {
  const ToolCommand command = options.command;
  const bool takes_file = command == ToolCommand::Program || command == ToolCommand::Verify;
  const std::string name = std::string(InfoOf(command).name);
  if (takes_file && files.size() != 1) return name + " takes one data file";
  if (!takes_file && !files.empty()) return "unexpected argument " + Quoted(files.front());
  if (command == ToolCommand::Ports) {
    if (!options.ports.empty() || options.head || !options.output.empty() || options.changed_only) {
      return "ports takes no --port, --head, -o or --changed-only";
    }
    return {};
  }
  if (options.ports.empty() && !options.program.simulate) return name + " needs --port DEV";
  for (size_t i = 0; i < options.ports.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (PortDevice(options.ports[i], options.program) ==
          PortDevice(options.ports[j], options.program)) {
        return "port " + Quoted(options.ports[i]) + " is given twice";
      }
    }
  }
  if (command == ToolCommand::Read) {
    if (options.output.empty()) return "read needs -o FILE";
    if (options.ports.size() > 1) return "read takes one --port";
  } else if (!options.output.empty()) {
    return name + " takes no -o";
  }
  if (options.changed_only && command != ToolCommand::Program) {
    return "--changed-only goes with program only";
  }
  return {};
}

}  // namespace

std::string PortDevice(const std::string& port, const host::ProgramOptions& options) {
  if (port == "COM1" || port == "com1") return options.com1;
  if (port == "COM2" || port == "com2") return options.com2;
  return port;
}

ToolParse ParseToolCommandLine(int argc, const char* const* argv, const std::string& options_file,
                               ToolOptions& options) {
  // The program's own name leads the words handed to the shared parser.
  std::vector<const char*> shared = {argc > 0 ? argv[0] : "kvtool"};
  std::vector<std::string> files;
  int i = 1;
  if (i < argc && argv[i][0] != '-') {
    options.command = FindCommand(argv[i]);
    if (options.command == ToolCommand::None) {
      return {false, "unknown command " + Quoted(argv[i])};
    }
    ++i;
  }
  for (; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "-o") word = "--output";
    if (word.rfind("--", 0) != 0 || word.size() == 2) {
      if (word.size() > 1 && word[0] == '-') return {false, "unknown option " + Quoted(word)};
      files.push_back(word);
      continue;
    }
    std::string name = word.substr(2);
    std::string value;
    bool has_value = false;
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    if (const OwnOption* own = FindOwn(name)) {
      const bool takes_value = !own->argument.empty();
      if (takes_value && !has_value) {
        if (i + 1 >= argc) return {false, "option '--" + name + "' needs a value"};
        value = argv[++i];
      } else if (!takes_value && has_value) {
        return {false, "option '--" + name + "' takes no value"};
      }
      if (std::string error = ApplyOwn(*own, value, options); !error.empty()) {
        return {false, error};
      }
      continue;
    }
    bool takes_value = false;
    if (!IsShared(name) || !host::FindProgramOption(name, takes_value)) {
      return {false, "unknown option " + Quoted("--" + name)};
    }
    shared.push_back(argv[i]);
    if (takes_value && !has_value) {
      if (i + 1 >= argc) return {false, "option '--" + name + "' needs a value"};
      shared.push_back(argv[++i]);
    }
  }
  if (options.help || options.version) return {};
  if (options.command == ToolCommand::None) return {false, "no command given"};
  const host::ParseResult parsed = host::ReadProgramOptions(
      static_cast<int>(shared.size()), shared.data(), options_file, options.program);
  if (!parsed.ok) return {false, parsed.error};
  if (files.size() == 1) options.file = files.front();
  if (std::string error = CheckCommand(options, files); !error.empty()) return {false, error};
  return {};
}

namespace {

std::string OwnHelpLine(const OwnOption& option) {
  std::string left =
      option.option == Own::Output ? "  -o, --output" : "  --" + std::string(option.name);
  if (!option.argument.empty()) left += " " + std::string(option.argument);
  if (left.size() < 28) left.resize(28, ' ');
  return left + " " + std::string(option.help) + "\n";
}

std::string SharedHelp() {
  return host::OptionHelpLines(
      std::vector<std::string_view>(kSharedOptions.begin(), kSharedOptions.end()));
}

}  // namespace

std::string ToolHelp(const std::string& options_file) {
  std::string text =
      "usage: kvtool COMMAND [arguments] [options]\n"
      "The jobs of kvedit and khedit without the screens, for scripts and for several\n"
      "radios at once (one on each serial port).\n\ncommands:\n";
  for (const ToolCommandInfo& info : kToolCommands) {
    std::string left = "  " + std::string(info.name);
    if (left.size() < 12) left.resize(12, ' ');
    text += left + std::string(info.summary) + "\n";
  }
  text += "\nkvtool COMMAND --help tells more of each.\n\noptions:\n";
  for (const OwnOption& option : kOwnOptions) text += OwnHelpLine(option);
  text += SharedHelp();
  text +=
      "\nexit codes: 0 done, 1 bus or device failure, 2 usage, 3 data refused\n"
      "(checksum, header, file form), 4 verification failed.\n\n";
  return text + host::OptionsFileHelp(options_file);
}

std::string CommandHelp(ToolCommand command) {
  const ToolCommandInfo& info = InfoOf(command);
  std::string text = "usage: kvtool " + std::string(info.name);
  if (!info.usage.empty()) text += " " + std::string(info.usage);
  text += " [options]\n" + std::string(info.summary) + ".\n";
  switch (command) {
    case ToolCommand::Ports:
      text +=
          "The /dev/serial/by-id/ names of USB adapters first (with their driver and USB ids),\n"
          "then the ttyUSB, ttyACM and ttyS devices. No port is opened.\n";
      break;
    case ToolCommand::Read:
      text +=
          "Reads the radio and every option board its code plug says is fitted (with --head,\n"
          "the front or rear control head), checks the checksum and the header as the\n"
          "programs do, and writes a data file they load (.KVD, .KHD for a head). Nothing\n"
          "is written when a check fails.\n";
      break;
    case ToolCommand::Program:
      text +=
          "As P on the OUTPUT SELECTION: the radio with its own last 16 bytes kept, then the\n"
          "option boards the code plug selects, each verified (a .KHD file: the control head\n"
          "--head names). --changed-only reads each device first, writes only the bytes that\n"
          "differ (an option board whole, when it differs) and reads them back; nothing\n"
          "differs, nothing is written. Several --port: one radio on each, at once.\n";
      break;
    case ToolCommand::Verify:
      text +=
          "Reads the devices back and compares them with what program would leave in them\n"
          "(the radio's own last 16 bytes and the checksum over them, the boards' check\n"
          "bytes). Nothing is written.\n";
      break;
    case ToolCommand::None:
      break;
  }
  text += "\noptions:\n";
  for (const OwnOption& option : kOwnOptions) {
    const bool applies = option.option == Own::Json || option.option == Own::Quiet ||
                         option.option == Own::Help ||
                         (command != ToolCommand::Ports &&
                          (option.option == Own::Port || option.option == Own::Head)) ||
                         (command == ToolCommand::Read && option.option == Own::Output) ||
                         (command == ToolCommand::Program && option.option == Own::ChangedOnly);
    if (applies) text += OwnHelpLine(option);
  }
  if (command != ToolCommand::Ports) text += SharedHelp();
  return text;
}
