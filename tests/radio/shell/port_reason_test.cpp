// Why the port did not open, on every screen of the radio programmer that
// can show a bus failure: the host's reason on the row above the message,
// which stays as it always was; and the install screen's line naming the
// device behind COM1. Real host ports, on devices that fail to open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "radio/shell/output_selection.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "tests/support/port_failures.hpp"
#include "tests/support/test_host.hpp"

namespace {

constexpr PortScreenCase kScreens[] = {{"Read", PortScreen::Read, 24},
                                       {"Program", PortScreen::Program, 24},
                                       {"Install", PortScreen::Install, 0}};

// Runs the screen with COM1 on device until it waits for a key; the rows
// of what it then shows that ExpectPortReason checks.
std::string RunScreen(PortScreen screen, const std::string& device) {
  HostOnPort on_port(device);
  if (!on_port.ports) return "no ports";
  TestHost& t = on_port.t;
  RadioProgram program(t.host);
  switch (screen) {
    case PortScreen::Read:
      // R, then a key for the power warning; the failed read returns to the
      // input selection.
      t.terminal.Type("R").Type(" ");
      t.RunScript([&] { InputSelection(program); });
      break;
    case PortScreen::Program:
      BlankCodePlug(program.plug, kSize8K);
      SetModeLimits(program.plug, kSize8K);
      TakeWorkingCopies(program.plug);
      // P and both power warnings; the output selection comes back.
      t.terminal.Type("P").Type(" ").Type(" ");
      t.RunScript([&] { OutputSelection(program); });
      break;
    case PortScreen::Install:
      t.terminal.Type("I");
      t.RunScript([&] { InputSelection(program); });
      break;
  }
  return ShownRows(t);
}

using PortReasonParam = std::tuple<PortScreenCase, PortFailureKind>;

class RadioPortReason : public testing::TestWithParam<PortReasonParam> {};

TEST_P(RadioPortReason, NamesTheDeviceAndTheCause) {
  const PortScreen screen = std::get<0>(GetParam()).screen;
  FailingPort port(std::get<1>(GetParam()));
  const std::optional<std::string> shown =
      port.Run([&] { return RunScreen(screen, port.Device()); });
  if (!shown) GTEST_SKIP() << port.SkipReason();
  ExpectPortReason(std::get<0>(GetParam()), port, *shown);
}

INSTANTIATE_TEST_SUITE_P(Screens, RadioPortReason,
                         testing::Combine(testing::ValuesIn(kScreens),
                                          testing::ValuesIn(kPortFailureKinds)),
                         PortReasonTestName<testing::TestParamInfo<PortReasonParam>>);

}  // namespace
