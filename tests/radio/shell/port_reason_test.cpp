// Why the port did not open, on every screen of the radio programmer that
// can show a bus failure: the host's reason on the row above the message,
// which stays as it always was; and the install screen's line naming the
// device behind COM1. Real host ports, on devices that fail to open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "common/files/screen_primitives.hpp"
#include "host/command_line.hpp"
#include "host/serial_line.hpp"
#include "radio/shell/output_selection.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "tests/support/port_failures.hpp"
#include "tests/support/test_host.hpp"

namespace {

enum class Screen { Read, Program, Install };

struct ScreenCase {
  const char* name;
  Screen screen;
};

constexpr ScreenCase kScreens[] = {
    {"Read", Screen::Read}, {"Program", Screen::Program}, {"Install", Screen::Install}};

void PrintTo(const ScreenCase& screen, std::ostream* out) {
  *out << screen.name;
}

// Runs the screen with COM1 on device until it waits for a key; rows 24,
// 25 and 12 of what it then shows.
std::string RunScreen(Screen screen, const std::string& device) {
  TestHost t;
  host::ProgramOptions options;
  options.com1 = device;
  std::string error;
  std::unique_ptr<host::SerialPorts> ports = host::MakeSerialPorts(options, error);
  if (!ports) return "no ports: " + error;
  t.host.ports = ports.get();
  RadioProgram program(t.host);
  switch (screen) {
    case Screen::Read:
      // R, then a key for the power warning; the failed read returns to the
      // input selection.
      t.terminal.Type("R").Type(" ");
      t.RunScript([&] { InputSelection(program); });
      break;
    case Screen::Program:
      BlankCodePlug(program.plug, kSize8K);
      SetModeLimits(program.plug, kSize8K);
      TakeWorkingCopies(program.plug);
      // P and both power warnings; the output selection comes back.
      t.terminal.Type("P").Type(" ").Type(" ");
      t.RunScript([&] { OutputSelection(program); });
      break;
    case Screen::Install:
      t.terminal.Type("I");
      t.RunScript([&] { InputSelection(program); });
      break;
  }
  return JoinRows(t, {24, 25, 12});
}

class RadioPortReason : public testing::TestWithParam<std::tuple<ScreenCase, PortFailureKind>> {};

TEST_P(RadioPortReason, NamesTheDeviceAndTheCause) {
  const Screen screen = std::get<0>(GetParam()).screen;
  FailingPort port(std::get<1>(GetParam()));
  const std::optional<std::string> shown =
      port.Run([&] { return RunScreen(screen, port.Device()); });
  if (!shown) GTEST_SKIP() << port.SkipReason();
  const std::vector<std::string> rows = SplitRows(*shown);
  ASSERT_EQ(rows.size(), 3u) << *shown;
  if (screen == Screen::Install) {
    // Under the COM port choice, where the screen's own lines start; no
    // transfer ran, so there is no message.
    EXPECT_EQ(rows[2].substr(0, 11), std::string(11, ' ')) << *shown;
    EXPECT_EQ(Trim(rows[2]), port.InstallLine()) << *shown;
    EXPECT_EQ(Trim(rows[0] + rows[1]), "") << *shown;
  } else {
    EXPECT_EQ(Trim(rows[0]), KeepEnd(port.Reason(), 79)) << *shown;
    EXPECT_EQ(rows[1], kPowerFaultRow) << *shown;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RadioPortReason,
                         testing::Combine(testing::ValuesIn(kScreens),
                                          testing::ValuesIn(kPortFailureKinds)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  PortFailureName(std::get<1>(info.param));
                         });

}  // namespace
