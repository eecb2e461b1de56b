/*
 * Checks how --drive arguments turn into letter and directory pairs in ProgramOptions, and which
 * values are refused with an error naming the option.
 */
#include <gtest/gtest.h>

#include "host/command_line.hpp"

namespace {

// The callers list only the options, so a program name goes in front to fill argv[0].
host::ParseResult Parse(std::vector<const char*> args, host::ProgramOptions& options) {
  args.insert(args.begin(), "kvedit");
  return host::ParseCommandLine(static_cast<int>(args.size()), args.data(), options);
}

TEST(DriveOptionTest, IsRepeatableAndUpperCasesTheLetter) {
  host::ProgramOptions options;
  ASSERT_TRUE(Parse({"--drive", "a=/tmp/floppy", "--drive=D=/srv/plugs=x"}, options).ok);
  ASSERT_EQ(options.drives.size(), 2u);
  EXPECT_EQ(options.drives[0], (std::pair<char, std::string>{'A', "/tmp/floppy"}));
  // Only the first '=' splits the value: D=/srv/plugs=x keeps "=x" in its directory.
  EXPECT_EQ(options.drives[1], (std::pair<char, std::string>{'D', "/srv/plugs=x"}));
}

TEST(DriveOptionTest, RefusesValuesThatAreNoDriveMapping) {
  for (const char* value : {"", "C", "C=", "1=/tmp", "CD=/tmp", "/tmp"}) {
    host::ProgramOptions options;
    host::ParseResult result = Parse({"--drive", value}, options);
    EXPECT_FALSE(result.ok) << value;
    EXPECT_NE(result.error.find("--drive"), std::string::npos) << value;
  }
  // As the last argument, --drive has no value to take.
  host::ProgramOptions options;
  EXPECT_FALSE(Parse({"--drive"}, options).ok);
}

TEST(DriveOptionTest, IsInTheHelpText) {
  EXPECT_NE(host::CommandLineHelp("kvedit").find("--drive L=DIR"), std::string::npos);
}

}  // namespace
