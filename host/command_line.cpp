/*
 * Turns the command line and the options file into one ProgramOptions, and builds the help text,
 * all from a single table of options. Both parsers look a name up in that table, check whether a
 * value belongs with it, and hand the text to the entry's apply function, which checks and stores
 * it. Errors travel upwards as texts, empty for success, and each level adds its context: the
 * option, then the file and line. ReadProgramOptions joins the two sources by parsing the command
 * line twice, before and after the file.
 */
#include "host/command_line.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "host/printer.hpp"

namespace host {

namespace {

// A whole decimal number in [low, high]; returns an error text, empty when
// accepted.
std::string ParseBounded(const std::string& text, int low, int high, int& value) {
  const std::string refusal =
      "expected a number from " + std::to_string(low) + " to " + std::to_string(high);
  // Nine digits reach at most 999999999, which fits even a 32-bit long, so the sum below cannot
  // overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return refusal;
  long number = 0;
  for (char c : text) {
    // Signs and blanks are refused too: "+5" fails at its first character.
    if (c < '0' || c > '9') return refusal;
    number = number * 10 + (c - '0');
  }
  if (number < low || number > high) return refusal;
  // Written on success alone, so a refused text leaves the caller's earlier setting in place.
  value = static_cast<int>(number);
  return {};
}

// Where an option may be given.
enum class Where { Anywhere, CommandLineOnly };

// One row of the table. The argument text has two uses: it is the placeholder shown in the help,
// and being non-empty is what makes the parsers demand a value.
struct OptionSpec {
  std::string_view name;      // without the leading "--"
  std::string_view argument;  // empty when the option takes none
  std::string_view help;
  // Stores the value; returns an error text, empty when accepted.
  std::function<std::string(ProgramOptions&, const std::string&)> apply;
  Where where = Where::Anywhere;
};

// Built on the first call and kept until the program ends, so the pointers FindSpec hands out stay
// valid. The order of the rows is the order of the help lines.
const std::vector<OptionSpec>& Specs() {
  static const std::vector<OptionSpec> specs = {
      {"help", "", "show this help and exit",
       [](ProgramOptions& o, const std::string&) {
         o.show_help = true;
         return std::string();
       },
       Where::CommandLineOnly},
      {"version", "", "print the version and exit",
       [](ProgramOptions& o, const std::string&) {
         o.show_version = true;
         return std::string();
       },
       Where::CommandLineOnly},
      {"no-config", "", "do not read the options file",
       [](ProgramOptions& o, const std::string&) {
         o.no_config = true;
         return std::string();
       },
       Where::CommandLineOnly},
      {"printer", "FILE", "printer LPT1 output file (default LPT1.PRN in the current directory)",
       [](ProgramOptions& o, const std::string& v) {
         o.printer = v;
         return std::string();
       }},
      {"print-command", "\"CMD ARGS\"",
       "send each print job to the standard input of CMD (no shell; e.g. \"lp -d workshop\") "
       "instead of the --printer file",
       [](ProgramOptions& o, const std::string& v) {
         // The split here is just a test that there is a command at all; the text is stored
         // unsplit.
         if (SplitCommandWords(v).empty()) return std::string("expected a command");
         o.print_command = v;
         return std::string();
       }},
      {"drive", "L=DIR", "DOS drive L is the host directory DIR (repeatable; C is . unless given)",
       [](ProgramOptions& o, const std::string& v) {
         // The cast to unsigned char matters: toupper is undefined for a negative char, which a
         // non-ASCII byte can be.
         const char letter =
             v.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
         // The size test comes first, so v[1] is not read from a shorter text. It also demands a
         // directory: "A=" has two characters and is refused, "a=." passes as drive A.
         if (v.size() < 3 || v[1] != '=' || letter < 'A' || letter > 'Z') {
           return std::string("expected L=DIR with a drive letter A-Z");
         }
         // Appends without looking for the letter, so giving a drive twice keeps both entries in
         // order. Whether the directory exists is not checked here.
         o.drives.emplace_back(letter, v.substr(2));
         return std::string();
       }},
      {"com1", "DEVICE",
       "serial device of COM1 (default /dev/ttyS0); a /dev/serial/by-id/ name stays with its "
       "adapter",
       [](ProgramOptions& o, const std::string& v) {
         // An empty value gets this far when written as "--com1=" or, in the file, "com1 =".
         if (v.empty()) return std::string("expected a device path");
         o.com1 = v;
         return std::string();
       }},
      {"com2", "DEVICE", "serial device of COM2 (default /dev/ttyS1)",
       [](ProgramOptions& o, const std::string& v) {
         if (v.empty()) return std::string("expected a device path");
         o.com2 = v;
         return std::string();
       }},
      {"bus-latency-ms", "N|auto",
       "add N ms (0-1000) to every wait for an echo or a reply; auto (default): what the device "
       "needs (0 on a built-in UART, more on a USB adapter or a pseudo-terminal)",
       [](ProgramOptions& o, const std::string& v) {
         if (v == "auto") {
           o.bus_latency_auto = true;
           // Drops a number set earlier, for example by the options file, when a later "auto"
           // overrides it.
           o.bus_latency_ms = 0;
           return std::string();
         }
         std::string refusal = ParseBounded(v, 0, 1000, o.bus_latency_ms);
         // For "1001" the user reads "expected a number from 0 to 1000 or auto".
         if (!refusal.empty()) return refusal + " or auto";
         // A number must switch auto off, or an earlier "auto" and the default would still hold
         // beside it.
         o.bus_latency_auto = false;
         return refusal;
       }},
      {"bus-unit-us", "N", "length of the bus time unit in microseconds (20-10000, default 132)",
       [](ProgramOptions& o, const std::string& v) {
         return ParseBounded(v, 20, 10000, o.bus_unit_us);
       }},
      {"bus-trace", "FILE",
       "write a timestamped trace of the serial bus to FILE, one line per frame",
       [](ProgramOptions& o, const std::string& v) {
         if (v.empty()) return std::string("expected a file name");
         o.bus_trace = v;
         return std::string();
       }},
      {"bus-trace-bytes", "",
       "with --bus-trace: a line for every byte, DTR change and busy-line reading instead of "
       "one per frame",
       [](ProgramOptions& o, const std::string&) {
         o.bus_trace_bytes = true;
         return std::string();
       }},
      {"simulate", "",
       "use simulated bus devices instead of a serial port (kvedit: the demo 8K radio and its "
       "option boards; khedit: the demo front and rear control heads)",
       [](ProgramOptions& o, const std::string&) {
         o.simulate = true;
         return std::string();
       }},
  };
  return specs;
}

// Names match exactly, with case and without abbreviations; an unknown name gives null.
const OptionSpec* FindSpec(std::string_view name) {
  for (const auto& s : Specs()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Applies an option given as `shown` (how the user wrote its name); returns
// an error text, empty when accepted.
std::string Apply(const OptionSpec& option, const std::string& shown, const std::string& value,
                  ProgramOptions& options) {
  // The apply functions don't know how the option was written, so the name is put in front here.
  if (std::string err = option.apply(options, value); !err.empty()) {
    return "option '" + shown + "': " + err;
  }
  return {};
}

// The carriage return is here because lines are split at "\n" alone: a file with CRLF line ends
// would otherwise keep a "\r" at the end of each value.
constexpr std::string_view kBlanks = " \t\r";

// The result is a view into the caller's text and must not outlive it. For "  a b " first is 2 and
// the last non-blank is 4, which gives the 3 characters "a b".
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// One line of the options file; returns an error text, empty when the line
// was taken (or is blank or a comment).
std::string ParseOptionsLine(std::string_view line, ProgramOptions& options) {
  // A comment is a line starting with "#", or the rest of a line from a "#"
  // that follows a blank.
  for (size_t hash = line.find('#'); hash != std::string_view::npos;
       hash = line.find('#', hash + 1)) {
    // In "com1 = /dev/a#1 # left" the first "#" follows a letter and stays in the value; the
    // second follows a blank and cuts the line there.
    if (hash == 0 || kBlanks.find(line[hash - 1]) != std::string_view::npos) {
      line = line.substr(0, hash);
      break;
    }
  }
  line = Trimmed(line);
  if (line.empty()) return {};
  const size_t eq = line.find('=');
  // The first "=" divides the line, so "drive = A=/media" keeps "A=/media" as its value. Without a
  // "=", eq is npos and the whole line is the name.
  std::string_view name = Trimmed(line.substr(0, eq));
  if (name.rfind("--", 0) == 0) name.remove_prefix(2);
  // Kept apart from the value, since "com1" and "com1 =" both give an empty text but are different
  // mistakes.
  const bool has_value = eq != std::string_view::npos;
  const std::string value = has_value ? std::string(Trimmed(line.substr(eq + 1))) : "";
  // A blank inside the name usually means a forgotten "=", as in "com1 /dev/ttyS0".
  if (name.empty() || name.find_first_of(kBlanks) != std::string_view::npos) {
    return "expected 'name = value' or a name alone, not '" + std::string(line) + "'";
  }
  const std::string shown(name);
  const OptionSpec* option = FindSpec(name);
  if (option == nullptr) return "unknown option '" + shown + "'";
  if (option->where == Where::CommandLineOnly) {
    return "option '" + shown + "' belongs on the command line only";
  }
  if (!option->argument.empty() && !has_value) {
    return "option '" + shown + "' needs a value ('" + shown + " = " + std::string(option->argument) +
           "')";
  }
  if (option->argument.empty() && has_value) return "option '" + shown + "' takes no value";
  return Apply(*option, shown, value, options);
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options) {
  if (argc > 0 && argv[0] != nullptr) {
    const std::string_view path = argv[0];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the name.
    options.program = std::string(path.substr(path.find_last_of('/') + 1));
  }
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    std::string value;
    bool has_inline_value = false;
    if (word.rfind("--", 0) != 0) return {false, "unexpected argument '" + word + "'"};
    std::string name = word.substr(2);
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_inline_value = true;
    }
    const OptionSpec* found = FindSpec(name);
    if (found == nullptr) return {false, "unknown option '--" + name + "'"};
    if (!found->argument.empty() && !has_inline_value) {
      if (i + 1 >= argc) return {false, "option '--" + name + "' needs a value"};
      // The next word is taken whatever it looks like, even with leading dashes, and the increment
      // keeps the loop from reading it as an option.
      value = argv[++i];
    } else if (found->argument.empty() && has_inline_value) {
      return {false, "option '--" + name + "' takes no value"};
    }
    if (std::string err = Apply(*found, "--" + name, value, options); !err.empty()) {
      // Words before the bad one have already been stored in options.
      return {false, err};
    }
  }
  return {};
}

std::string OptionsFilePath(const char* xdg_config_home, const char* home) {
  // A relative XDG_CONFIG_HOME is not to be used, as if it were unset.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    return std::string(xdg_config_home) + "/kvedit/options";
  }
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/kvedit/options";
  return {};
}

std::string DefaultOptionsFilePath() {
  const char* home = std::getenv("HOME");
  // Declared outside the block because home may point into it until the return.
  std::string home_from_passwd;
  if (home == nullptr || home[0] == '\0') {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A user without an entry gives 0 with found left null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
      // The entry's strings lie in buffer, which ends with this block, hence the copy.
      home_from_passwd = entry.pw_dir;
      home = home_from_passwd.c_str();
    }
  }
  return OptionsFilePath(std::getenv("XDG_CONFIG_HOME"), home);
}

ParseResult ParseOptionsText(std::string_view text, const std::string& file_name,
                             ProgramOptions& options) {
  int number = 0;
  while (!text.empty()) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a further newline the rest becomes empty and ends the loop, after the last line has
    // been parsed below.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (std::string err = ParseOptionsLine(line, options); !err.empty()) {
      return {false, file_name + ":" + std::to_string(number) + ": " + err};
    }
  }
  return {};
}

ParseResult ParseOptionsFile(const std::string& path, ProgramOptions& options) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // No file is no error: nothing is kept yet.
  if (fd < 0 && errno == ENOENT) return {};
  const auto refusal = [&](int error) {
    return ParseResult{false, path + ": cannot read: " + std::strerror(error)};
  };
  if (fd < 0) return refusal(errno);
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      text.append(chunk, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Saved before close, which may change errno.
    const int error = errno;
    close(fd);
    if (n < 0) return refusal(error);
    break;
  }
  return ParseOptionsText(text, path, options);
}

ParseResult ReadProgramOptions(int argc, const char* const* argv, const std::string& options_file,
                               ProgramOptions& options) {
  // The first pass works on a copy: it finds mistakes and --no-config before the file is touched,
  // and leaves options unchanged on failure.
  ProgramOptions command_line = options;
  if (ParseResult parsed = ParseCommandLine(argc, argv, command_line); !parsed.ok) return parsed;
  if (command_line.no_config || command_line.show_help || command_line.show_version ||
      options_file.empty()) {
    options = command_line;
    return {};
  }
  // Starts from the caller's values, not from command_line, so that the file is laid over the
  // defaults and the command line over both.
  ProgramOptions merged = options;
  if (ParseResult file = ParseOptionsFile(options_file, merged); !file.ok) return file;
  // A drive the command line maps is its mapping alone.
  std::erase_if(merged.drives, [&](const std::pair<char, std::string>& drive) {
    // With A=/x in the file and A=/y on the command line, A=/x goes here and the second parse
    // appends A=/y. Without this step both would remain, as drives are appended.
    for (const auto& given : command_line.drives) {
      if (given.first == drive.first) return true;
    }
    return false;
  });
  // The same words again, over the file's values; they parsed once already.
  ParseCommandLine(argc, argv, merged);
  options = merged;
  return {};
}

namespace {

std::string HelpLine(const OptionSpec& option) {
  std::string left = "  --" + std::string(option.name);
  if (!option.argument.empty()) left += " " + std::string(option.argument);
  // Pads the left part to 28 characters so the help texts line up; a longer one is not cut and
  // just pushes its help text to the right.
  if (left.size() < 28) left.resize(28, ' ');
  return left + " " + std::string(option.help) + "\n";
}

}  // namespace

std::string OptionsFileHelp(const std::string& options_file) {
  return "options file: " +
         (options_file.empty() ? std::string("none (neither XDG_CONFIG_HOME nor HOME is set)")
                               : options_file) +
         "\n"
         "  shared by kvedit, khedit and kvtool, read before the command line, which overrides\n"
         "  it; --no-config skips it.\n"
         "  The same long options, one a line without the dashes, # for comments:\n"
         "    com1 = /dev/serial/by-id/usb-...\n"
         "    bus-latency-ms = auto\n"
         "    drive = A=/media/floppy\n";
}

std::string CommandLineHelp(const std::string& program, const std::string& options_file) {
  std::string text = "usage: " + program + " [options]\n\noptions:\n";
  for (const auto& s : Specs()) text += HelpLine(s);
  return text + "\n" + OptionsFileHelp(options_file);
}

// For an unknown name takes_value is left as it was.
bool FindProgramOption(std::string_view name, bool& takes_value) {
  const OptionSpec* option = FindSpec(name);
  if (option == nullptr) return false;
  takes_value = !option->argument.empty();
  return true;
}

// The table is the outer loop, which gives its order whatever the order of names; a name not in
// the table adds nothing.
std::string OptionHelpLines(const std::vector<std::string_view>& names) {
  std::string text;
  for (const auto& s : Specs()) {
    for (std::string_view name : names) {
      if (s.name == name) text += HelpLine(s);
    }
  }
  return text;
}

}  // namespace host
