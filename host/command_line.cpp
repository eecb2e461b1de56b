#include "host/command_line.hpp"

#include <cctype>
#include <functional>
#include <string_view>

namespace host {

namespace {

// A whole decimal number in [low, high]; returns an error text, empty when
// accepted.
std::string ParseBounded(const std::string& text, int low, int high, int& value) {
  const std::string refusal =
      "expected a number from " + std::to_string(low) + " to " + std::to_string(high);
  if (text.empty() || text.size() > 9) return refusal;
  long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return refusal;
    number = number * 10 + (c - '0');
  }
  if (number < low || number > high) return refusal;
  value = static_cast<int>(number);
  return {};
}

struct OptionSpec {
  std::string_view name;      // without the leading "--"
  std::string_view argument;  // empty when the option takes none
  std::string_view help;
  // Stores the value; returns an error text, empty when accepted.
  std::function<std::string(ProgramOptions&, const std::string&)> apply;
};

const std::vector<OptionSpec>& Specs() {
  static const std::vector<OptionSpec> specs = {
      {"help", "", "show this help and exit",
       [](ProgramOptions& o, const std::string&) {
         o.show_help = true;
         return std::string();
       }},
      {"version", "", "print the version and exit",
       [](ProgramOptions& o, const std::string&) {
         o.show_version = true;
         return std::string();
       }},
      {"printer", "FILE", "printer LPT1 output file (default LPT1.PRN in the current directory)",
       [](ProgramOptions& o, const std::string& v) {
         o.printer = v;
         return std::string();
       }},
      {"drive", "L=DIR", "DOS drive L is the host directory DIR (repeatable; C is . unless given)",
       [](ProgramOptions& o, const std::string& v) {
         const char letter =
             v.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
         if (v.size() < 3 || v[1] != '=' || letter < 'A' || letter > 'Z') {
           return std::string("expected L=DIR with a drive letter A-Z");
         }
         o.drives.emplace_back(letter, v.substr(2));
         return std::string();
       }},
      {"com1", "DEVICE", "serial device of COM1 (default /dev/ttyS0)",
       [](ProgramOptions& o, const std::string& v) {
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
           o.bus_latency_ms = 0;
           return std::string();
         }
         std::string refusal = ParseBounded(v, 0, 1000, o.bus_latency_ms);
         if (!refusal.empty()) return refusal + " or auto";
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

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options) {
  if (argc > 0 && argv[0] != nullptr) {
    const std::string_view path = argv[0];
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
    const OptionSpec* found = nullptr;
    for (const auto& s : Specs()) {
      if (s.name == name) found = &s;
    }
    if (found == nullptr) return {false, "unknown option '--" + name + "'"};
    if (!found->argument.empty() && !has_inline_value) {
      if (i + 1 >= argc) return {false, "option '--" + name + "' needs a value"};
      value = argv[++i];
    } else if (found->argument.empty() && has_inline_value) {
      return {false, "option '--" + name + "' takes no value"};
    }
    if (std::string err = found->apply(options, value); !err.empty()) {
      return {false, "option '--" + name + "': " + err};
    }
  }
  return {};
}

std::string CommandLineHelp(const std::string& program) {
  std::string text = "usage: " + program + " [options]\n\noptions:\n";
  for (const auto& s : Specs()) {
    std::string left = "  --" + std::string(s.name);
    if (!s.argument.empty()) left += " " + std::string(s.argument);
    if (left.size() < 28) left.resize(28, ' ');
    text += left + " " + std::string(s.help) + "\n";
  }
  return text;
}

}  // namespace host
