// --bus-trace: what a technician sees of a transaction. A header tells the
// program, the start and each port's settings; by default one line per
// frame shows its bytes and outcome; --bus-trace-bytes gives every byte a
// line; a stuck busy line is one line rather than forty thousand.

#include "host/bus_trace.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "common/link/bus_map.hpp"
#include "common/link/bus_transaction.hpp"
#include "host/command_line.hpp"
#include "sim/demo_devices.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/temp_drive.hpp"

namespace {

// A file that cannot be opened gives an empty string, so the checks that follow fail on missing
// text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A radio of plain memory behind the box: all a trace needs.
void AddRadio(sim::SimulatedBus& bus) {
  // The select, read and end frames of these tests need a device that answers, and the radio is
  // the only one on the bus.
  bus.Add(sim::MakeRadio(sim::PlainRadioMemory(BusMap::kRadioSize8K)));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The line breaks are dropped, and the one that ends the file does not add an empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// kvedit --simulate --bus-trace FILE, one read of a byte.
std::string TraceOfARead(TempDrive& folder, bool bytes) {
  host::ProgramOptions options;
  options.program = "kvedit";
  options.simulate = true;
  options.bus_trace = folder.FilePath("bus.trace");
  options.bus_trace_bytes = bytes;
  std::string error;
  std::unique_ptr<host::SerialPorts> ports = sim::MakeSimulatedPorts(options, AddRadio, error);
  EXPECT_TRUE(ports) << error;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed setup is recorded
  // above and left here before ports is used.
  if (!ports) return {};
  BusContext bus(ports.get());
  uint16_t port = 0;
  for (BusOp op : {BusOp::OpenPort, BusOp::SelectRadio}) BusTransaction(bus, 0, 0, op, port);
  // The count is one less than the number of bytes: 1 reads 8000 and 8001, which the trace shows
  // as two frames, and 0 reads a single byte.
  BusTransaction(bus, 0x8000, 1, BusOp::ReadBytes, port);
  BusTransaction(bus, 0, 0, BusOp::EndSelect, port);
  BusTransaction(bus, 0, 0, BusOp::ClosePort, port);
  EXPECT_EQ(bus.status, kBusComplete);
  // The ports are destroyed first so that the trace is finished before it is read. bus still holds
  // the plain pointer, so no transaction may follow this line.
  ports.reset();
  return ReadAll(options.bus_trace);
}

void ExpectHeader(const std::vector<std::string>& lines, const std::string& form) {
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex("# kvedit [0-9.]+ bus trace, started "
                           "20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
                           "[-+][0-9]{4}")))
      << lines[0];
  // Both ports have a settings line, although only COM1 is opened.
  for (const std::string com : {"COM1", "COM2"}) {
    const std::string line = com == "COM1" ? lines[1] : lines[2];
    EXPECT_EQ(line, "# " + com +
                        " simulated devices on virtual time, unit 132 us, latency allowance 0 ms");
  }
  EXPECT_NE(lines[3].find(form), std::string::npos) << lines[3];
}

TEST(BusTrace, OneLinePerFrameByDefault) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  const std::string trace = TraceOfARead(folder, false);
  const std::vector<std::string> lines = Lines(trace);
  ExpectHeader(lines, "one line per frame");
  // In a read, the bytes before the bar are the echo of what was sent and those after it are the
  // reply. In 80 00 1F 07 D3 the address is 8000, the data 1F, the control byte 07 and the check
  // byte D3.
  const std::vector<std::string> events = {
      "     0.000000 COM1 open",
      "COM1 TX 00 01 01 08 0C  RX 00 01 01 08 0C  accepted",
      "COM1 SelectRadio: status 0 (complete)",
      "COM1 TX 80 00 00 87 06  RX 80 00 00 87 06 | 80 00 1F 07 D3  accepted",
      "COM1 TX 80 01 00 87 76  RX 80 01 00 87 76 | 80 01 FF 07 E9  accepted",
      "COM1 ReadBytes at 8000 count 1: status 0 (complete)",
      "COM1 TX 00 00 00 08 15  RX 00 00 00 08 15  accepted",
      "COM1 EndSelect: status 0 (complete)",
      "COM1 close",
  };
  ASSERT_EQ(lines.size(), 4 + events.size()) << trace;
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string& line = lines[4 + i];
    // Only the end of a line is compared, so the time in front may vary; the first event includes
    // its time and must be at zero. The min keeps the unsigned subtraction from wrapping when a
    // line is shorter than expected.
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), events[i].size())), events[i])
        << trace;
  }
}

TEST(BusTrace, EveryByteWithBusTraceBytes) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  const std::string trace = TraceOfARead(folder, true);
  ExpectHeader(Lines(trace), "one line per byte");
  // The line break in each text matters: "TX 80" followed directly by the end of the line can only
  // be a line for one byte, never the start of a whole frame.
  for (const char* expected :
       {" COM1 open\n", " COM1 busy line idle\n", " COM1 DTR on\n", " COM1 TX 80\n",
        " COM1 RX 80\n", " COM1 TX 87\n", " COM1 DTR off\n",
        " COM1 SelectRadio: status 0 (complete)\n",
        " COM1 ReadBytes at 8000 count 1: status 0 (complete)\n", " COM1 close\n"}) {
    EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
  }
  // The outcome word belongs to the lines for whole frames, so it must not appear in this form.
  EXPECT_EQ(trace.find("accepted"), std::string::npos) << trace;
}

// A failed frame says why on its own line, and the retry that follows is a
// line of its own; a busy line held for good is one line, not one per
// reading.
struct FailedFrameCase {
  // expected lists pieces that must all appear somewhere in the trace, in no fixed order.
  // max_lines catches a trace that grows with every reading of a stuck line.
  const char* name;
  sim::FaultRule rule;
  BusOp op;
  std::vector<const char*> expected;
  size_t max_lines = 20;
};

// GoogleTest finds this function by the type of its argument and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const FailedFrameCase& c, std::ostream* out) {
  *out << c.name;
}

class BusTraceFailedFrame : public testing::TestWithParam<FailedFrameCase> {};

TEST_P(BusTraceFailedFrame, SaysWhy) {
  const FailedFrameCase& c = GetParam();
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  sim::SimulatedBus devices;
  AddRadio(devices);
  // The rule is in place before the first transaction, since a fault on frame 0 has to hit the
  // select.
  devices.Faults().Add(c.rule);
  host::ProgramOptions options;
  options.bus_trace = folder.FilePath("fault.trace");
  std::string error;
  std::unique_ptr<host::SerialPorts> ports =
      host::TraceSerialPorts(std::make_unique<sim::SimulatedPorts>(devices), options, error);
  ASSERT_TRUE(ports) << error;
  BusContext bus(ports.get());
  uint16_t port = 0;
  for (BusOp op : {BusOp::OpenPort, BusOp::SelectRadio}) BusTransaction(bus, 0, 0, op, port);
  // The transaction runs even when the select has failed: with the busy line stuck, the trace must
  // show status 7 for both. The bus status is not checked here because some cases end in failure.
  BusTransaction(bus, 0x8000, 0, c.op, port);
  BusTransaction(bus, 0, 0, BusOp::ClosePort, port);
  ports.reset();
  const std::string trace = ReadAll(options.bus_trace);
  for (const char* expected : c.expected) {
    EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
  }
  EXPECT_LE(Lines(trace).size(), c.max_lines) << trace;
}

// first is the number of the frame the fault hits. Where a case also expects an accepted line, the
// same frame is sent again after the fault and goes through.
sim::FaultRule Rule(sim::Fault fault, int first) {
  sim::FaultRule rule;
  rule.fault = fault;
  rule.first = first;
  rule.units = 0;
  return rule;
}

// Frame 0 is the select, frame 1 the read or write of the byte.
const FailedFrameCase kFailedFrames[] = {
    {"WrongEcho",
     Rule(sim::Fault::WrongEcho, 0),
     BusOp::ReadBytes,
     {"COM1 TX 00  RX 40  echo mismatch\n",
      "COM1 TX 00 01 01 08 0C  RX 00 01 01 08 0C  accepted\n"}},
    {"MissingEcho",
     Rule(sim::Fault::MissingEcho, 0),
     BusOp::ReadBytes,
     {"COM1 TX 00  RX none  no echo\n", "SelectRadio: status 8 (no echo)\n"}},
    {"NoReply",
     Rule(sim::Fault::NoReply, 1),
     BusOp::ReadBytes,
     {"COM1 TX 80 00 00 87 06  RX 80 00 00 87 06  no reply\n",
      "COM1 TX 80 00 00 87 06  RX 80 00 00 87 06 | 80 00 1F 07 D3  accepted\n"}},
    {"BadReplyCheck",
     Rule(sim::Fault::BadReplyCheck, 1),
     BusOp::ReadBytes,
     {"COM1 TX 80 00 00 87 06  RX 80 00 00 87 06 | 80 00 0F 07 D3  bad reply check byte\n",
      "COM1 TX 80 00 00 87 06  RX 80 00 00 87 06 | 80 00 1F 07 D3  accepted\n"}},
    {"ShortReply",
     Rule(sim::Fault::ShortReply, 1),
     BusOp::ReadBytes,
     {"COM1 TX 80 00 00 87 06  RX 80 00 00 87 06 | 80 00 1F  incomplete reply\n"}},
    {"WrongReplyControl",
     Rule(sim::Fault::WrongReplyControl, 1),
     BusOp::ReadBytes,
     {"wrong reply control byte\n"}},
    {"WriteRefused",
     Rule(sim::Fault::WriteRefused, 1),
     BusOp::WriteBytes,
     {"write not acknowledged\n", "WriteBytes at 8000 count 0: status 0 (complete)\n"}},
    {"BusyStuck",
     Rule(sim::Fault::BusyStuck, 0),
     BusOp::ReadBytes,
     {" COM1 busy line asserted (40958 readings)\n", "SelectRadio: status 7 (busy line locked)\n",
      "ReadBytes at 8000 count 0: status 7 (busy line locked)\n"},
     10},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, BusTraceFailedFrame, testing::ValuesIn(kFailedFrames),
                         [](const testing::TestParamInfo<FailedFrameCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(BusTrace, AnUnwritableTraceIsAnError) {
  host::ProgramOptions options;
  options.bus_trace = "/nonexistent-folder/bus.trace";
  std::string error;
  EXPECT_EQ(sim::MakeSimulatedPorts(options, AddRadio, error), nullptr);
  EXPECT_NE(error.find("/nonexistent-folder/bus.trace"), std::string::npos);
  // The text is emptied so that the second check can only pass on an error reported by the second
  // call.
  error.clear();
  EXPECT_EQ(host::MakeSerialPorts(options, error), nullptr);
  EXPECT_FALSE(error.empty());
}

// kvtool's ports share one trace from threads of their own: every line
// comes whole, names its port, and each port's frames are all there.
TEST(BusTrace, PortsOnThreadsShareOneFileLineByLine) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  host::ProgramOptions options;
  options.program = "kvtool";
  options.bus_trace = folder.FilePath("fleet.trace");
  std::string error;
  std::shared_ptr<host::BusTraceFile> trace = host::StartSharedBusTrace(options, error);
  ASSERT_TRUE(trace) << error;
  constexpr int kReads = 40;
  const std::vector<std::string> names = {"car1", "car2", "car3"};
  std::vector<std::thread> threads;
  for (const std::string& name : names) {
    // The name is copied into the thread, while trace and options are used by reference and must
    // outlive it; the joins below see to that. Devices, ports and bus belong to one thread, and
    // only the trace file is shared.
    threads.emplace_back([&, name] {
      sim::SimulatedBus devices;
      AddRadio(devices);
      std::unique_ptr<host::SerialPorts> ports = host::TraceSharedPorts(
          std::make_unique<sim::SimulatedPorts>(devices), trace, options, name);
      BusContext bus(ports.get());
      uint16_t port = 0;
      for (BusOp op : {BusOp::OpenPort, BusOp::SelectRadio}) BusTransaction(bus, 0, 0, op, port);
      // A count of 0 reads one byte, so each pass sends one frame and a port should show 40 of
      // them.
      for (int i = 0; i < kReads; ++i) BusTransaction(bus, 0x8000, 0, BusOp::ReadBytes, port);
      BusTransaction(bus, 0, 0, BusOp::EndSelect, port);
      BusTransaction(bus, 0, 0, BusOp::ClosePort, port);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The threads' ports are gone after the joins, so this gives up the last hold on the trace
  // before the file is read.
  trace.reset();
  const std::vector<std::string> lines = Lines(ReadAll(options.bus_trace));
  const std::regex event("^ *[0-9]+\\.[0-9]{6} (car[123]) (.*)$");
  std::map<std::string, int> reads;
  int headers = 0;
  for (const std::string& line : lines) {
    // Searching backwards from position 0 can match only at the start, so this tests whether the
    // line begins with the header mark.
    if (line.rfind("# ", 0) == 0) {
      ++headers;
      continue;
    }
    std::smatch match;
    // The whole line has to fit the pattern of time, port name and event. Text from two ports run
    // together or a line cut short at the front fails here.
    ASSERT_TRUE(std::regex_match(line, match, event)) << line;
    // Select and end frames start with 00, so this prefix counts the reads alone. A repeated frame
    // would push a port's count above 40.
    if (match[2].str().rfind("TX 80 00 00 87", 0) == 0) ++reads[match[1].str()];
  }
  // Two lines belong to the file as a whole and one to each port, so three ports give five.
  EXPECT_EQ(headers, 2 + static_cast<int>(names.size()));
  for (const std::string& name : names) EXPECT_EQ(reads[name], kReads) << name;
}

}  // namespace
