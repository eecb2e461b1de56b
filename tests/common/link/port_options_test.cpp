// The serial port options of the command line: their defaults, accepted
// values and refusals.

#include <gtest/gtest.h>

#include <vector>

#include "host/command_line.hpp"

namespace {

// Feeds argument lists to the command line parser and checks the options it fills in, or the error
// text it returns for a refusal. Most tests build an argv with the program name first and parse it
// into a fresh options object, so no value carries over between cases. The table tests append a
// case's words to that argv; OptionCase holds such words with the expected outcome. The last test
// checks that the help text names the same options.
struct OptionCase {
  std::vector<const char*> words;
  bool ok;
  // Looked at only for refused cases, so accepted ones can leave it out.
  const char* error = "";
};

TEST(PortOptions, Defaults) {
  host::ProgramOptions options;
  const char* argv[] = {"kvedit"};
  ASSERT_TRUE(host::ParseCommandLine(1, argv, options).ok);
  EXPECT_EQ(options.com1, "/dev/ttyS0");
  EXPECT_EQ(options.com2, "/dev/ttyS1");
  EXPECT_TRUE(options.bus_latency_auto);
  EXPECT_EQ(options.bus_unit_us, 132);
  EXPECT_EQ(options.bus_trace, "");
  EXPECT_FALSE(options.bus_trace_bytes);
  EXPECT_FALSE(options.simulate);
}

TEST(PortOptions, Values) {
  host::ProgramOptions options;
  // Mixes the two ways to give a value, as the next word and after an equals sign, and ends with
  // two switches that take none.
  const char* argv[] = {
      "../build/bin/khedit", "--com1",    "/dev/ttyUSB0",      "--com2=/dev/ttyUSB1",
      "--bus-latency-ms",    "20",        "--bus-unit-us",     "500",
      "--bus-trace",         "bus.trace", "--bus-trace-bytes", "--simulate"};
  // The count must match the twelve words above; a smaller one would silently drop the last
  // options.
  ASSERT_TRUE(host::ParseCommandLine(12, argv, options).ok);
  // Only the last part of the path is kept as the program name.
  EXPECT_EQ(options.program, "khedit");
  EXPECT_EQ(options.com1, "/dev/ttyUSB0");
  EXPECT_EQ(options.com2, "/dev/ttyUSB1");
  // Giving a number is what turns the automatic allowance off; there is no separate switch for it.
  EXPECT_FALSE(options.bus_latency_auto);
  EXPECT_EQ(options.bus_latency_ms, 20);
  EXPECT_EQ(options.bus_unit_us, 500);
  EXPECT_EQ(options.bus_trace, "bus.trace");
  EXPECT_TRUE(options.bus_trace_bytes);
  EXPECT_TRUE(options.simulate);
}

// auto, the default, can be given again after a number; the last one counts.
TEST(PortOptions, LatencyAutoOrANumber) {
  struct LatencyCase {
    std::vector<const char*> words;
    bool automatic;
    int ms;
  };
  // In the third case auto must also clear the 30 given before it, so the expected number is 0
  // again.
  const LatencyCase cases[] = {
      {{"--bus-latency-ms", "auto"}, true, 0},
      {{"--bus-latency-ms=0"}, false, 0},
      {{"--bus-latency-ms", "30", "--bus-latency-ms", "auto"}, true, 0},
      {{"--bus-latency-ms=auto", "--bus-latency-ms", "7"}, false, 7},
  };
  for (const auto& c : cases) {
    host::ProgramOptions options;
    std::vector<const char*> argv = {"kvedit"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    ASSERT_TRUE(host::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options).ok);
    EXPECT_EQ(options.bus_latency_auto, c.automatic) << c.words.back();
    EXPECT_EQ(options.bus_latency_ms, c.ms) << c.words.back();
  }
}

TEST(PortOptions, Refusals) {
  // The limits are tried from both sides: 1000 passes and 1001 does not, 20 passes and 19 does
  // not. Text after the digits, an empty value, a number too large for an int and auto in capitals
  // are refused too.
  const OptionCase cases[] = {
      {{"--bus-latency-ms", "-1"}, false, "expected a number from 0 to 1000"},
      {{"--bus-latency-ms", "1001"}, false, "expected a number from 0 to 1000"},
      {{"--bus-latency-ms", "12ms"}, false, "expected a number"},
      {{"--bus-latency-ms", ""}, false, "expected a number"},
      {{"--bus-latency-ms", "99999999999999"}, false, "expected a number"},
      {{"--bus-latency-ms", "AUTO"}, false, "expected a number from 0 to 1000 or auto"},
      {{"--bus-latency-ms", "1000"}, true},
      {{"--bus-latency-ms", "0"}, true},
      {{"--bus-unit-us", "19"}, false, "expected a number from 20 to 10000"},
      {{"--bus-unit-us", "10001"}, false, "expected a number from 20 to 10000"},
      {{"--bus-unit-us", "20"}, true},
      {{"--bus-unit-us"}, false, "needs a value"},
      {{"--com1="}, false, "expected a device path"},
      {{"--bus-trace="}, false, "expected a file name"},
      {{"--simulate=yes"}, false, "takes no value"},
  };
  for (const auto& c : cases) {
    host::ProgramOptions options;
    std::vector<const char*> argv = {"kvedit"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const host::ParseResult result =
        host::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    // A case may consist of the option alone, so the second word is printed only if there is one.
    EXPECT_EQ(result.ok, c.ok) << c.words[0] << " " << (c.words.size() > 1 ? c.words[1] : "");
    if (!c.ok) {
      // A part of the message is enough, which lets a case name just the words that matter to it.
      EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
  }
}

TEST(PortOptions, HelpListsThem) {
  const std::string help = host::CommandLineHelp("kvedit");
  // The placeholders are part of the text sought, so an option whose value is described
  // differently in the help fails here too.
  for (const char* option :
       {"--com1 DEVICE", "--com2 DEVICE", "--bus-latency-ms N|auto", "--bus-unit-us N",
        "--bus-trace FILE", "--bus-trace-bytes", "--simulate"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
