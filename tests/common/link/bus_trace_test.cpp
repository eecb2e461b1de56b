// --bus-trace: what a technician sees of a transaction, and that a stuck
// busy line is one folded line rather than forty thousand.

#include "host/bus_trace.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/link/bus_transaction.hpp"
#include "host/command_line.hpp"
#include "sim/demo_devices.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/temp_drive.hpp"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(BusTrace, ATransactionInTheTrace) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  host::ProgramOptions options;
  options.bus_trace = folder.FilePath("bus.trace");
  std::string error;
  std::unique_ptr<host::SerialPorts> ports = sim::MakeDemoPorts(options, error);
  ASSERT_TRUE(ports) << error;
  BusContext bus(ports.get());
  uint16_t port = 0;
  for (BusOp op : {BusOp::OpenPort, BusOp::SelectRadio}) BusTransaction(bus, 0, 0, op, port);
  BusTransaction(bus, 0x8000, 1, BusOp::ReadBytes, port);
  BusTransaction(bus, 0, 0, BusOp::EndSelect, port);
  BusTransaction(bus, 0, 0, BusOp::ClosePort, port);
  ASSERT_EQ(bus.status, kBusComplete);
  ports.reset();

  const std::string trace = ReadAll(options.bus_trace);
  for (const char* expected :
       {" COM1 open\n", " COM1 busy line idle\n", " COM1 DTR on\n", " COM1 TX 80\n",
        " COM1 RX 80\n", " COM1 TX 87\n", " COM1 DTR off\n",
        " COM1 SelectRadio: status 0 (complete)\n",
        " COM1 ReadBytes at 8000 count 1: status 0 (complete)\n", " COM1 close\n"}) {
    EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
  }
  // Lines start with the time in seconds.
  EXPECT_EQ(trace.rfind("     0.000000 COM1 open", 0), 0u) << trace.substr(0, 80);
}

TEST(BusTrace, AStuckBusyLineIsOneLine) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  sim::SimulatedBus bus_devices;
  sim::AddDemoDevices(bus_devices);
  bus_devices.Faults().Add(sim::FaultRule{.fault = sim::Fault::BusyStuck, .first = 0, .units = 0});
  std::string error;
  std::unique_ptr<host::SerialPorts> ports = host::TraceSerialPorts(
      std::make_unique<sim::SimulatedPorts>(bus_devices), folder.FilePath("stuck.trace"), error);
  ASSERT_TRUE(ports) << error;
  BusContext bus(ports.get());
  uint16_t port = 0;
  BusTransaction(bus, 0, 0, BusOp::OpenPort, port);
  BusTransaction(bus, 0, 0, BusOp::SelectRadio, port);
  EXPECT_EQ(bus.status, kBusBusyLocked);
  BusTransaction(bus, 0, 0, BusOp::ClosePort, port);
  ports.reset();

  const std::string trace = ReadAll(folder.FilePath("stuck.trace"));
  EXPECT_NE(trace.find(" COM1 busy line asserted (40958 readings)\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("SelectRadio: status 7 (busy line locked)"), std::string::npos) << trace;
  EXPECT_LT(Lines(trace), 10) << trace;
}

TEST(BusTrace, AnUnwritableTraceIsAnError) {
  host::ProgramOptions options;
  options.bus_trace = "/nonexistent-folder/bus.trace";
  std::string error;
  EXPECT_EQ(sim::MakeDemoPorts(options, error), nullptr);
  EXPECT_NE(error.find("/nonexistent-folder/bus.trace"), std::string::npos);
  error.clear();
  EXPECT_EQ(host::MakeSerialPorts(options, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
