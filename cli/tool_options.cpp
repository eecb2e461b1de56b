/*
 * Turns kvtool's command line into ToolOptions and builds its help texts. ParseToolCommandLine
 * takes the command, then sorts the other words: kvtool's own options are applied at once, shared
 * ones are collected for the programs' parser, and the rest are files. The shared parser runs
 * after the last word, and CheckCommand after that, because its port checks need the device names
 * the parser fills in. The kOwnOptions table serves the lookup, the check of options against the
 * command, and the help. Errors travel as texts, where an empty one means accepted.
 */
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
enum class Own { Port, Output, Head, ChangedOnly, Format, Into, Raw, Json, Quiet, Help, Version };

// One row of the option table. The commands list refers to its values without owning them; the
// rows of the static table keep them for the whole run, while a list copied out of a temporary row
// would dangle.
struct OwnOption {
  std::string_view name;
  // Empty for an option without a value; the parser decides by this whether to take the next word.
  std::string_view argument;
  Own option;
  std::string_view help;
  // The commands that take it; empty for every command.
  std::initializer_list<ToolCommand> commands;
};

using C = ToolCommand;

// The help lists the options in this order. A new one needs a row here, a value in Own and a case
// in ApplyOwn, and also a case in Given when it is limited to certain commands. A line break
// inside a help text must be followed by the indent that OwnHelpLine gives the first line.
const OwnOption kOwnOptions[] = {
    {"port",
     "DEV",
     Own::Port,
     "the interface box's serial port: a device, a by-id name, COM1 or COM2\n"
     "                             (program and verify: several, one radio on each)",
     {C::Read, C::Program, C::Verify, C::Diff}},
    {"output",
     "FILE",
     Own::Output,
     "the data file read or import writes, the file export writes",
     {C::Read, C::Export, C::Import}},
    {"head",
     "front|rear",
     Own::Head,
     "a control head instead of the radio (show: the unit the report names)",
     {C::Read, C::Program, C::Verify, C::Show}},
    {"changed-only",
     "",
     Own::ChangedOnly,
     "program: read first, write only the bytes that differ",
     {C::Program}},
    {"format",
     "json|csv",
     Own::Format,
     "export: JSON with every field, or CSV with the modes",
     {C::Export}},
    {"into", "FILE", Own::Into, "import: the radio data file the modes go into", {C::Import}},
    {"raw", "", Own::Raw, "show: the report as the printer gets it (form feeds, CR LF)", {C::Show}},
    {"json", "", Own::Json, "print the result as one JSON object", {}},
    {"quiet", "", Own::Quiet, "no progress lines on standard error", {}},
    {"help", "", Own::Help, "show this help (or the command's) and exit", {}},
    {"version", "", Own::Version, "print the version and exit", {}},
};

bool Takes(const OwnOption& option, ToolCommand command) {
  if (option.commands.size() == 0) return true;
  return std::find(option.commands.begin(), option.commands.end(), command) !=
         option.commands.end();
}

// Matches whole names, so a shortened "--out" is not found. Null sends the parser on to the shared
// options.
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

// A command the table lacks gets the first row, so the result can be used without a check. The
// parser turns None away before CheckCommand asks for its row.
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
  // Port adds to a list, so it can be given several times; for the other options with a value the
  // last one given wins.
  switch (option.option) {
    case Own::Port:
      // An empty value comes from "--port=" or an empty word. It is refused here because the later
      // checks read an empty list or name as "not given"; the same holds for the output and into
      // files.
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
    case Own::Format:
      if (value != "json" && value != "csv") return "option '--format' takes json or csv";
      options.format = value == "json" ? ExportFormat::Json : ExportFormat::Csv;
      return {};
    case Own::Into:
      if (value.empty()) return "option '--into' needs a file name";
      options.into = value;
      return {};
    case Own::Raw:
      options.raw = true;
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
  // The cases above cover each value of Own; this return serves a value outside the enumeration.
  return {};
}

// Whether an option was given, as far as the checks below need to know.
bool Given(Own option, const ToolOptions& options) {
  // Works from the stored values, as no separate record of the given options is kept. Json, Quiet,
  // Help and Version fall to the default: their rows allow every command, so CheckCommand would
  // have nothing to refuse. Limiting one of them to certain commands takes a case here as well.
  switch (option) {
    case Own::Port:
      return !options.ports.empty();
    case Own::Output:
      return !options.output.empty();
    case Own::Head:
      return options.head;
    case Own::ChangedOnly:
      return options.changed_only;
    case Own::Format:
      return options.format != ExportFormat::None;
    case Own::Into:
      return !options.into.empty();
    case Own::Raw:
      return options.raw;
    default:
      return false;
  }
}

std::string OptionName(const OwnOption& option) {
  return option.option == Own::Output ? "-o" : "--" + std::string(option.name);
}

// Called for the commands that use a port, once the shared options have been read. With simulate
// on, a missing port is accepted.
std::string CheckPorts(const ToolOptions& options, const std::string& name) {
  if (options.ports.empty() && !options.program.simulate) return name + " needs --port DEV";
  for (size_t i = 0; i < options.ports.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Compares the devices, not the words: if com1 is set to /dev/ttyUSB0, then "--port COM1
      // --port /dev/ttyUSB0" is refused, since both jobs would run on one line. The later of the
      // two is named in the error.
      if (PortDevice(options.ports[i], options.program) ==
          PortDevice(options.ports[j], options.program)) {
        return "port " + Quoted(options.ports[i]) + " is given twice";
      }
    }
  }
  return {};
}

// What the command needs of the words given; an error text, empty when the
// command can run.
std::string CheckCommand(const ToolOptions& options, const std::vector<std::string>& files) {
  const ToolCommand command = options.command;
  const std::string name = std::string(InfoOf(command).name);
  // Comes before the checks of files, so "show --port X" without a file is told that show takes no
  // --port. Of several unfit options, the first in table order is named.
  for (const OwnOption& option : kOwnOptions) {
    if (Given(option.option, options) && !Takes(option, command)) {
      return name + " takes no " + OptionName(option);
    }
  }
  switch (command) {
    case ToolCommand::Ports:
      if (!files.empty()) return "unexpected argument " + Quoted(files.front());
      return {};
    case ToolCommand::Read:
      if (!files.empty()) return "unexpected argument " + Quoted(files.front());
      if (options.output.empty()) return "read needs -o FILE";
      // A read writes a single output file, so it works on a single port.
      if (options.ports.size() > 1) return "read takes one --port";
      return CheckPorts(options, name);
    case ToolCommand::Program:
    case ToolCommand::Verify:
      if (files.size() != 1) return name + " takes one data file";
      return CheckPorts(options, name);
    case ToolCommand::Show:
      if (files.size() != 1) return "show takes one data file";
      return {};
    case ToolCommand::Export:
      if (files.size() != 1) return "export takes one data file";
      if (options.format == ExportFormat::None) return "export needs --format json|csv";
      return {};
    case ToolCommand::Import:
      if (files.size() != 1) return "import takes one CSV file of modes";
      if (options.into.empty()) return "import needs --into FILE";
      if (options.output.empty()) return "import needs -o NEW";
      return {};
    case ToolCommand::Diff:
      // Two files need no port (--simulate from the options file aside).
      if (files.size() == 2 && options.ports.empty()) return {};
      // Two files together with a port end here, as does a wrong number of files. One file without
      // a port goes on to CheckPorts, which accepts it under simulate and otherwise asks for
      // --port.
      if (files.size() != 1) {
        return options.ports.empty() ? "diff takes two data files (or one and --port DEV)"
                                     : "diff with --port takes one data file";
      }
      if (options.ports.size() > 1) return "diff takes one --port";
      return CheckPorts(options, name);
    case ToolCommand::None:
      break;
  }
  return {};
}

}  // namespace

// Knows the two names in all capitals or all small letters; any other text, "Com1" included, is
// taken as the device itself. The result for COM1 and COM2 is right only after the shared parser
// has filled in the options.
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
  // The command is recognised only as the first word. In "kvtool --json ports" the word "ports" is
  // taken as a file, and the parse ends with "no command given".
  if (i < argc && argv[i][0] != '-') {
    options.command = FindCommand(argv[i]);
    if (options.command == ToolCommand::None) {
      return {false, "unknown command " + Quoted(argv[i])};
    }
    ++i;
  }
  for (; i < argc; ++i) {
    std::string word = argv[i];
    // Rewritten before the tests below, so "-o FILE" follows the path of "--output FILE". Joined
    // forms such as "-oFILE" do not match and are refused as unknown.
    if (word == "-o") word = "--output";
    // Words that are not long options: a lone "-" and plain words are files, while "-x" and a bare
    // "--" are unknown options.
    if (word.rfind("--", 0) != 0 || word.size() == 2) {
      if (word.size() > 1 && word[0] == '-') return {false, "unknown option " + Quoted(word)};
      files.push_back(word);
      continue;
    }
    std::string name = word.substr(2);
    std::string value;
    bool has_value = false;
    // Splits at the first equals sign, so "--output=a=b" names the file "a=b".
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    if (const OwnOption* own = FindOwn(name)) {
      const bool takes_value = !own->argument.empty();
      if (takes_value && !has_value) {
        if (i + 1 >= argc) return {false, "option '--" + name + "' needs a value"};
        // Takes the next word whatever it looks like: "--output --json" writes to a file called
        // "--json". The increment keeps the loop from reading that word again.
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
    // Both tests are needed: the list keeps out options of the programs that kvtool does not use,
    // and the lookup also tells whether the option takes a value.
    if (!IsShared(name) || !host::FindProgramOption(name, takes_value)) {
      return {false, "unknown option " + Quoted("--" + name)};
    }
    // Passes on the word as it was given, with any "=value" still attached. The pointer must be
    // the one from argv, because the local strings end with this turn of the loop while the shared
    // parser reads the list after it.
    shared.push_back(argv[i]);
    if (takes_value && !has_value) {
      if (i + 1 >= argc) return {false, "option '--" + name + "' needs a value"};
      shared.push_back(argv[++i]);
    }
  }
  // Help and version need no command, files or valid options file, so they succeed before those
  // checks, and options.program is left unread. An error in any word of the line has already ended
  // the parse by now.
  if (options.help || options.version) return {};
  if (options.command == ToolCommand::None) return {false, "no command given"};
  const host::ParseResult parsed = host::ReadProgramOptions(
      static_cast<int>(shared.size()), shared.data(), options_file, options.program);
  if (!parsed.ok) return {false, parsed.error};
  // ToolOptions has room for two files, but CheckCommand gets the whole list and so can refuse a
  // third.
  if (!files.empty()) options.file = files.front();
  if (files.size() > 1) options.second = files[1];
  if (std::string error = CheckCommand(options, files); !error.empty()) return {false, error};
  return {};
}

namespace {

// Pads the left part to 28 places and adds one blank: "  -o, --output FILE" has 19 characters and
// gets 9 blanks more. A longer left part is kept whole and pushes its help text to the right.
std::string OwnHelpLine(const OwnOption& option) {
  std::string left =
      option.option == Own::Output ? "  -o, --output" : "  --" + std::string(option.name);
  if (!option.argument.empty()) left += " " + std::string(option.argument);
  if (left.size() < 28) left.resize(28, ' ');
  return left + " " + std::string(option.help) + "\n";
}

// Passes the list of shared options along, so that the help leaves out those which kvtool refuses
// on its command line.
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
    // "  program" has 9 characters and is filled up to 12, where the summaries start. A command
    // name of ten letters or more would run into its summary.
    if (left.size() < 12) left.resize(12, ' ');
    text += left + std::string(info.summary) + "\n";
  }
  text += "\nkvtool COMMAND --help tells more of each.\n\noptions:\n";
  for (const OwnOption& option : kOwnOptions) text += OwnHelpLine(option);
  text += SharedHelp();
  text +=
      "\nexit codes: 0 done, 1 bus or device failure, 2 usage, 3 data refused\n"
      "(checksum, header, file form, an import row), 4 verification failed (diff: the\n"
      "two differ).\n\n";
  return text + host::OptionsFileHelp(options_file);
}

// The usage and summary come from the command table, the longer text from the switch. None has no
// text of its own and gets the usage of the row InfoOf falls back to.
std::string CommandHelp(ToolCommand command) {
  const ToolCommandInfo& info = InfoOf(command);
  std::string text = "usage: kvtool " + std::string(info.name);
  if (!info.usage.empty()) text += " " + std::string(info.usage);
  text += " [options]\n" + std::string(info.summary) + ".\n";
  // There is no default, so a compiler that warns of unhandled enumeration values points here when
  // a command is added without its text.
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
    case ToolCommand::Show:
      text +=
          "The printed report of the code plug (or, for a .KHD file, of the control head) on\n"
          "standard output, as the O and P commands of the programs print it, without the\n"
          "form feeds and with plain line ends; --raw gives it as the printer gets it.\n";
      break;
    case ToolCommand::Export:
      text +=
          "JSON: the code plug's size, band and description, the radio-wide settings, the\n"
          "operator-selectable MPL pairs, every mode, the installed options' sections, the\n"
          "board images and the whole image as hexadecimal. CSV: one row per user mode,\n"
          "then per option mode, the columns import reads (mode, kind, tx_mhz, rx_mhz ...).\n"
          "Values are worded as the mode editors show them. Standard output unless -o.\n";
      break;
    case ToolCommand::Import:
      text +=
          "Applies each row of the CSV (the columns export writes; mode and kind needed, the\n"
          "others as wanted, an empty cell keeps the value) to that mode of FILE through\n"
          "the user and option mode editors' rules: the band's frequency limits and\n"
          "channels, the spur test, the code list's room, the scan list rules. All or\n"
          "nothing: the first refused row is named with its line and reason (exit 3) and\n"
          "nothing is written. FILE itself is not changed; the result goes to NEW.\n";
      break;
    case ToolCommand::Diff:
      text +=
          "Lists the fields that differ, by group and name (the fields export writes), then\n"
          "the bytes that differ where no field looks, by offset with their map names.\n"
          "With --port the radio is read as read does and compared with the file.\n"
          "Exit 0 when they are the same, 4 when they differ.\n";
      break;
    case ToolCommand::None:
      break;
  }
  text += "\noptions:\n";
  for (const OwnOption& option : kOwnOptions) {
    // Uses the same test as CheckCommand, so the help of a command lists exactly the own options
    // it accepts.
    if (Takes(option, command)) text += OwnHelpLine(option);
  }
  // These four can work on a port, so their help shows the bus options too. The parser itself
  // accepts the shared options with any command.
  const bool on_ports = command == ToolCommand::Read || command == ToolCommand::Program ||
                        command == ToolCommand::Verify || command == ToolCommand::Diff;
  if (on_ports) text += SharedHelp();
  return text;
}
