// The options file kept between runs: where it is, what its lines may say,
// and how the command line and --no-config stand to it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/command_line.hpp"
#include "tests/support/temp_drive.hpp"

namespace {

// Checks the options file in three steps: where its path comes from, what its lines may say, and
// how it ranks against the command line. The syntax tests hand text straight to
// host::ParseOptionsText, while the fixture tests put a file in a scratch folder and go through
// host::ReadProgramOptions with a built argument list. Both fill a ProgramOptions the caller owns
// and return a result whose error text is checked when ok is false. For the path, an absolute XDG
// directory wins, then .config under the home directory, and with neither the path is empty.
TEST(OptionsFile, WhereItIs) {
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/home/tech/.cfg", "/home/tech", "/home/tech/.cfg/kvedit/options"},
      {nullptr, "/home/tech", "/home/tech/.config/kvedit/options"},
      {"", "/home/tech", "/home/tech/.config/kvedit/options"},
      // A relative XDG_CONFIG_HOME counts as unset.
      {"cfg", "/home/tech", "/home/tech/.config/kvedit/options"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // A null char pointer must not be streamed, so the message puts "(unset)" in its place.
    EXPECT_EQ(host::OptionsFilePath(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(OptionsFile, TakesTheLongOptionsOneALine) {
  // The lines differ on purpose: leading blanks, no blanks around "=", a carriage return, a
  // leading "--", and a last line without a newline.
  const std::string text =
      "# kept for the bench PC\n"
      "com1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\n"
      "\n"
      "  com2=/dev/ttyS1   # the built-in port\r\n"
      "bus-latency-ms = auto\n"
      "bus-unit-us = 500\n"
      "drive = A=/media/floppy\n"
      "--drive = D=/srv/plugs#2\n"
      "bus-trace-bytes\n"
      "simulate";
  host::ProgramOptions options;
  // Cleared first, so that the check below proves the "auto" line set it and not a value it
  // already had.
  options.bus_latency_auto = false;
  const host::ParseResult result = host::ParseOptionsText(text, "options", options);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(options.com1, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  // The value stops before the blanks that lead to "#"; the carriage return goes with the comment.
  EXPECT_EQ(options.com2, "/dev/ttyS1");
  EXPECT_TRUE(options.bus_latency_auto);
  EXPECT_EQ(options.bus_unit_us, 500);
  // A "#" inside a value, not after a blank, belongs to it.
  const std::vector<std::pair<char, std::string>> drives = {{'A', "/media/floppy"},
                                                            {'D', "/srv/plugs#2"}};
  // Comparing vectors checks the order too: mappings stay in the order of their lines.
  EXPECT_EQ(options.drives, drives);
  EXPECT_TRUE(options.bus_trace_bytes);
  EXPECT_TRUE(options.simulate);
}

// Blank and comment lines count towards the number: in the second case two empty lines and a
// comment put the faulty line at 4.
TEST(OptionsFile, AWrongLineIsRefusedWithItsNumber) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"com1 = /dev/ttyUSB0\ncolour = red\n", "opts:2: unknown option 'colour'"},
      {"\n\n# c\ncom1 /dev/ttyUSB0\n",
       "opts:4: expected 'name = value' or a name alone, not 'com1 /dev/ttyUSB0'"},
      {"com1\n", "opts:1: option 'com1' needs a value ('com1 = DEVICE')"},
      {"com1 =\n", "opts:1: option 'com1': expected a device path"},
      {"simulate = yes\n", "opts:1: option 'simulate' takes no value"},
      {"bus-latency-ms = 20 ms\n",
       "opts:1: option 'bus-latency-ms': expected a number from 0 to 1000 or auto"},
      {"= /dev/ttyUSB0\n", "opts:1: expected 'name = value' or a name alone, not '= /dev/ttyUSB0'"},
      {"help\n", "opts:1: option 'help' belongs on the command line only"},
      {"no-config\n", "opts:1: option 'no-config' belongs on the command line only"},
  };
  for (const auto& c : cases) {
    // A new object for each case, so that no value from an earlier line set carries over.
    host::ProgramOptions options;
    const host::ParseResult result = host::ParseOptionsText(c.text, "opts", options);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

// The file at a path, read by the program's whole option reading.
class ProgramOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!folder_.Ok()) GTEST_SKIP() << "no scratch directory";
  }
  // The words are taken by value because the program name goes in front as argument 0. The list
  // has no closing null pointer, so only the count tells the reader where it ends.
  host::ParseResult Read(std::vector<const char*> words, host::ProgramOptions& options) {
    words.insert(words.begin(), "khedit");
    return host::ReadProgramOptions(static_cast<int>(words.size()), words.data(),
                                    folder_.FilePath("options"), options);
  }
  // A failed ASSERT here leaves only this helper; the test is marked failed but its body runs on.
  void Write(const std::string& text) { ASSERT_TRUE(folder_.WriteFile("options", text)); }
  TempDrive folder_;
};

TEST_F(ProgramOptionsTest, TheCommandLineOverridesTheFile) {
  Write("com1 = /dev/ttyUSB0\ncom2 = /dev/ttyUSB1\ndrive = A=/media/floppy\ndrive = D=/srv\n");
  host::ProgramOptions options;
  // The drive letter is in lower case here and comes out as 'A' below.
  const host::ParseResult result = Read({"--com1", "/dev/ttyACM0", "--drive", "a=/tmp"}, options);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(options.program, "khedit");
  EXPECT_EQ(options.com1, "/dev/ttyACM0");
  EXPECT_EQ(options.com2, "/dev/ttyUSB1");
  // A letter the command line maps is its mapping alone; the others stay.
  const std::vector<std::pair<char, std::string>> drives = {{'D', "/srv"}, {'A', "/tmp"}};
  // The file gives A then D; a=/tmp removes the file's A and is added at the end, which leaves D,
  // A.
  EXPECT_EQ(options.drives, drives);
}

TEST_F(ProgramOptionsTest, NoConfigLeavesTheFileUnread) {
  Write("com1 = /dev/ttyUSB0\nsimulate\n");
  host::ProgramOptions options;
  ASSERT_TRUE(Read({"--no-config"}, options).ok);
  // The built-in default, the same value as when there is no file.
  EXPECT_EQ(options.com1, "/dev/ttyS0");
  EXPECT_FALSE(options.simulate);
  EXPECT_TRUE(options.no_config);
}

TEST_F(ProgramOptionsTest, AWrongFileStopsTheProgramButNotItsHelp) {
  Write("com1 = /dev/ttyUSB0\nbus-unit-us = fast\n");
  host::ProgramOptions options;
  const host::ParseResult result = Read({}, options);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, folder_.FilePath("options") +
                              ":2: option 'bus-unit-us': expected a number from 20 to 10000");
  // --help and --version must answer whatever the file holds.
  host::ProgramOptions help;
  // The faulty file is still in place, so this passes only if its error does not reach a request
  // for help.
  EXPECT_TRUE(Read({"--help"}, help).ok);
  EXPECT_TRUE(help.show_help);
  // A wrong command line is still told first.
  EXPECT_EQ(Read({"--com3", "x"}, options).error, "unknown option '--com3'");
}

TEST_F(ProgramOptionsTest, NoFileIsNoErrorButAnUnreadableOneIs) {
  host::ProgramOptions options;
  // Nothing has been written yet, so the path names no file.
  ASSERT_TRUE(Read({}, options).ok);
  EXPECT_EQ(options.com1, "/dev/ttyS0");
  // A folder where the file should be cannot be read.
  ASSERT_EQ(mkdir(folder_.FilePath("options").c_str(), 0755), 0);
  const host::ParseResult result = Read({}, options);
  EXPECT_FALSE(result.ok);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the system's own reason may follow.
  EXPECT_EQ(result.error.rfind(folder_.FilePath("options") + ": cannot read", 0), 0u)
      << result.error;
}

TEST(OptionsFile, TheHelpSaysWhereItIs) {
  const std::string help = host::CommandLineHelp("kvedit", "/home/tech/.config/kvedit/options");
  EXPECT_NE(help.find("options file: /home/tech/.config/kvedit/options"), std::string::npos);
  EXPECT_NE(help.find("--no-config"), std::string::npos);
}

}  // namespace
