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

#include "controlhead/shell/control_head_output.hpp"
#include "controlhead/shell/control_head_programmer.hpp"
#include "tests/support/port_failures.hpp"
#include "tests/support/test_host.hpp"

namespace {

constexpr PortScreenCase kScreens[] = {{"Read", PortScreen::Read, 1},
                                       {"Program", PortScreen::Program, 24},
                                       {"Install", PortScreen::Install, 0}};

// Runs the screen with COM1 on device until it waits for a key; the rows
// of what it then shows that ExpectPortReason checks.
std::string RunScreen(PortScreen screen, const std::string& device) {
  HostOnPort on_port(device);
  if (!on_port.ports) return "no ports";
  TestHost& t = on_port.t;
  ControlHeadProgram program(t.host);
  switch (screen) {
    case PortScreen::Read:
      // R and both power warnings; the input selection comes back.
      t.terminal.Type("R").Type(" ").Type(" ");
      t.RunScript([&] { AcquireImage(program); });
      break;
    case PortScreen::Program:
      CreateBlankImage(program.image, HeadSize::EightK, HeadUnit::Front);
      SetSizeLayout(program.image, HeadSize::EightK);
      LoadImagePointers(program.image);
      // P and both power warnings; the output selection comes back.
      t.terminal.Type("P").Type(" ").Type(" ");
      t.RunScript([&] { SelectOutput(program); });
      break;
    case PortScreen::Install:
      t.terminal.Type("I");
      t.RunScript([&] { AcquireImage(program); });
      break;
  }
  return ShownRows(t);
}

using PortReasonParam = std::tuple<PortScreenCase, PortFailureKind>;

class HeadPortReason : public testing::TestWithParam<PortReasonParam> {};

TEST_P(HeadPortReason, NamesTheDeviceAndTheCause) {
  const PortScreen screen = std::get<0>(GetParam()).screen;
  FailingPort port(std::get<1>(GetParam()));
  const std::optional<std::string> shown =
      port.Run([&] { return RunScreen(screen, port.Device()); });
  if (!shown) GTEST_SKIP() << port.SkipReason();
  ExpectPortReason(std::get<0>(GetParam()), port, *shown);
}

INSTANTIATE_TEST_SUITE_P(Screens, HeadPortReason,
                         testing::Combine(testing::ValuesIn(kScreens),
                                          testing::ValuesIn(kPortFailureKinds)),
                         PortReasonTestName<testing::TestParamInfo<PortReasonParam>>);

}  // namespace
