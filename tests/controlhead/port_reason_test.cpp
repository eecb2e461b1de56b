// Why the port did not open, on every screen of the control head programmer
// that can show a bus failure: the host's reason on a row the screen leaves
// free (row 1 over the input selection's frame, row 24 under the output
// selection), the message on row 25 as it always was; and the install
// screen's line naming the device behind COM1. Real host ports, on devices
// that fail to open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "common/files/screen_primitives.hpp"
#include "controlhead/control_head_output.hpp"
#include "controlhead/control_head_programmer.hpp"
#include "host/command_line.hpp"
#include "host/serial_line.hpp"
#include "tests/support/port_failures.hpp"
#include "tests/support/test_host.hpp"

namespace {

enum class Screen { Read, Program, Install };

struct ScreenCase {
  const char* name;
  Screen screen;
  int reason_row;  // where the reason goes; 0 for no transfer
};

constexpr ScreenCase kScreens[] = {
    {"Read", Screen::Read, 1}, {"Program", Screen::Program, 24}, {"Install", Screen::Install, 0}};

void PrintTo(const ScreenCase& screen, std::ostream* out) {
  *out << screen.name;
}

// Runs the screen with COM1 on device until it waits for a key; rows 1, 24,
// 25 and 12 of what it then shows.
std::string RunScreen(Screen screen, const std::string& device) {
  TestHost t;
  host::ProgramOptions options;
  options.com1 = device;
  std::string error;
  std::unique_ptr<host::SerialPorts> ports = host::MakeSerialPorts(options, error);
  if (!ports) return "no ports: " + error;
  t.host.ports = ports.get();
  ControlHeadProgram program(t.host);
  switch (screen) {
    case Screen::Read:
      // R and both power warnings; the input selection comes back.
      t.terminal.Type("R").Type(" ").Type(" ");
      t.RunScript([&] { AcquireImage(program); });
      break;
    case Screen::Program:
      CreateBlankImage(program.image, HeadSize::EightK, HeadUnit::Front);
      SetSizeLayout(program.image, HeadSize::EightK);
      LoadImagePointers(program.image);
      // P and both power warnings; the output selection comes back.
      t.terminal.Type("P").Type(" ").Type(" ");
      t.RunScript([&] { SelectOutput(program); });
      break;
    case Screen::Install:
      t.terminal.Type("I");
      t.RunScript([&] { AcquireImage(program); });
      break;
  }
  return JoinRows(t, {1, 24, 25, 12});
}

class HeadPortReason : public testing::TestWithParam<std::tuple<ScreenCase, PortFailureKind>> {};

TEST_P(HeadPortReason, NamesTheDeviceAndTheCause) {
  const ScreenCase screen = std::get<0>(GetParam());
  FailingPort port(std::get<1>(GetParam()));
  const std::optional<std::string> shown =
      port.Run([&] { return RunScreen(screen.screen, port.Device()); });
  if (!shown) GTEST_SKIP() << port.SkipReason();
  const std::vector<std::string> rows = SplitRows(*shown);
  ASSERT_EQ(rows.size(), 4u) << *shown;
  const std::string& row1 = rows[0];
  const std::string& row24 = rows[1];
  if (screen.screen == Screen::Install) {
    EXPECT_EQ(rows[3].substr(0, 11), std::string(11, ' ')) << *shown;
    EXPECT_EQ(Trim(rows[3]), port.InstallLine()) << *shown;
    EXPECT_EQ(Trim(rows[2]), "") << *shown;
    return;
  }
  EXPECT_EQ(Trim(screen.reason_row == 1 ? row1 : row24), KeepEnd(port.Reason(), 79)) << *shown;
  EXPECT_EQ(rows[2], kPowerFaultRow) << *shown;
  if (screen.reason_row == 1) {
    // The input selection's frame stands on row 24 whole.
    EXPECT_EQ(row24.substr(8, 62).find_first_not_of("\xCD\xBC\xC8"), std::string::npos) << row24;
  } else {
    EXPECT_EQ(Trim(row1), "") << *shown;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HeadPortReason,
                         testing::Combine(testing::ValuesIn(kScreens),
                                          testing::ValuesIn(kPortFailureKinds)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  PortFailureName(std::get<1>(info.param));
                         });

}  // namespace
