// The simulated bus as the far end of a real tty sees it: frames found in a
// byte stream with noise and abandoned frames in it, echoes and replies on
// the 9600-baud timing.

#include "sim/simulated_bus.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/link/bus_frame.hpp"
#include "sim/demo_devices.hpp"

namespace {

// Feeds bytes to a SimulatedBus at explicit times instead of by a real clock, then compares the
// frames it logged and the bytes that came back. Frame builds a five-byte frame, Feeder sends it
// and keeps the time, and Received drains what has arrived by a given moment. Times are in
// nanoseconds: one character is ten bits at 9600 baud, or 1'041'667 ns. The parameterized test at
// the end hits one read exchange with a single noise fault per case and compares the exact bytes
// received.
constexpr sim::SimTime kChar = 1'041'667;

std::array<uint8_t, 5> Frame(uint16_t address, uint8_t data, uint8_t control) {
  std::array<uint8_t, 4> head = {static_cast<uint8_t>(address >> 8),
                                 static_cast<uint8_t>(address & 0xFF), data, control};
  return {head[0], head[1], head[2], head[3], BusCheck(head)};
}

struct Feeder {
  sim::SimulatedBus& bus;
  sim::SimTime now = 0;
  void Send(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) {
      bus.PcByte(b, now, now + kChar);
      // now is the end of the last byte sent, so bytes follow each other without a gap unless a
      // test moves it.
      now += kChar;
    }
  }
  void Send(const std::array<uint8_t, 5>& frame) {
    for (uint8_t b : frame) Send({b});
  }
  // Arrived bytes are taken off the bus, so a second call returns only those that came later.
  std::vector<uint8_t> Received(sim::SimTime until) {
    std::vector<uint8_t> bytes;
    while (auto b = bus.TakeArrived(until)) bytes.push_back(*b);
    return bytes;
  }
};

TEST(SimulatedBus, FindsFramesBehindNoise) {
  sim::SimulatedBus bus;
  std::vector<uint8_t> memory(2048, 0);
  memory[0x10] = 0x77;
  bus.Add(sim::MakeRadio(memory));
  Feeder pc{bus};
  pc.Send({0x13, 0x99, 0x00});  // noise
  pc.Send(Frame(0x0001, BusSelectCode::kRadio, BusFrame::kControlCommand));
  pc.Send({0x80, 0x10});  // a read frame abandoned after two bytes
  // No pause follows the two stray bytes, so the frame must be found by its content, not by
  // timing.
  pc.Send(Frame(0x8010, 0, BusFrame::kControlRead));
  ASSERT_EQ(bus.Frames().size(), 2u);
  EXPECT_EQ(bus.Frames()[0].text, "select 01 (radio)");
  EXPECT_EQ(bus.Frames()[1].text, "read 8010 -> 77 (radio)");

  // Every byte echoed as it ends, then the reply after the turnaround.
  std::vector<uint8_t> got = pc.Received(pc.now);
  // The 3 noise bytes, 5 of the select, 2 abandoned and 5 of the read are all echoed; the select
  // gets no reply.
  EXPECT_EQ(got.size(), 15u);
  const sim::SimTime reply_end = pc.now + bus.Timing().turnaround_ns + 5 * kChar;
  // One nanosecond before the fifth character ends, only four bytes of the reply are in.
  EXPECT_EQ(pc.Received(reply_end - 1).size(), 4u);
  got = pc.Received(reply_end);
  ASSERT_EQ(got.size(), 1u);
  std::array<uint8_t, 4> head = {0x80, 0x10, 0x77, 0x07};
  EXPECT_EQ(got[0], BusCheck(head));
}

TEST(SimulatedBus, APauseDropsAPartialFrame) {
  sim::SimulatedBus bus;
  bus.Add(sim::MakeRadio(std::vector<uint8_t>(2048, 0)));
  Feeder pc{bus};
  const auto select = Frame(0x0001, BusSelectCode::kRadio, BusFrame::kControlCommand);
  pc.Send({select[0], select[1], select[2]});
  // Just past the gap; without it the three bytes and the two would join into a valid select.
  pc.now += bus.Timing().frame_gap_ns + 1;
  pc.Send({select[3], select[4]});
  EXPECT_TRUE(bus.Frames().empty());
  pc.Send(select);
  ASSERT_EQ(bus.Frames().size(), 1u);
  EXPECT_EQ(bus.Selected()->Name(), sim::kRadioName);
}

TEST(SimulatedBus, TheRadioTailAndUnknownSelects) {
  sim::SimulatedBus bus;
  bus.Add(sim::MakeRadio(std::vector<uint8_t>(2048, 0)));
  Feeder pc{bus};
  pc.Send(Frame(0x0001, 0x33, BusFrame::kControlCommand));
  EXPECT_EQ(bus.Selected(), nullptr);
  EXPECT_EQ(bus.Frames().back().text, "select 33 (no such device)");
  pc.Send(Frame(0x0001, BusSelectCode::kRadio, BusFrame::kControlCommand));
  // A 2048-byte memory runs from 0x8000 to 0x87FF. 0x87EF lies just below the tail while 0x87F0
  // and 0x87FF lie in it, which gives 3 writes and 2 tail writes.
  pc.Send(Frame(0x87EF, 0x01, BusFrame::kControlWrite));
  pc.Send(Frame(0x87F0, 0x02, BusFrame::kControlWrite));
  pc.Send(Frame(0x87FF, 0x03, BusFrame::kControlWrite));
  const sim::SimDevice& radio = *bus.Find(sim::kRadioName);
  EXPECT_EQ(radio.Log().writes, 3);
  EXPECT_EQ(radio.Log().tail_writes, 2);
  pc.Send(Frame(0x0000, 0, BusFrame::kControlCommand));
  EXPECT_EQ(bus.Selected(), nullptr);
  EXPECT_EQ(bus.Frames().back().text, "end (radio)");
}

TEST(SimulatedBus, PlainMemoriesCarryTheirSizeWords) {
  const std::vector<uint8_t> radio = sim::PlainRadioMemory(8192);
  ASSERT_EQ(radio.size(), 8192u);
  // The size word is the size less one: 8192 gives 0x1FFF and 2048 gives 0x07FF. The control head
  // image below holds its last bus address instead, 0x8000 + 0x7FF.
  EXPECT_EQ(radio[0] << 8 | radio[1], 0x1FFF);
  EXPECT_EQ(sim::PlainRadioMemory(2048)[1], 0xFF);
  EXPECT_EQ(sim::PlainRadioMemory(2048)[0], 0x07);
  const std::vector<uint8_t> head = sim::DemoControlHeadImage(2048, true);
  EXPECT_EQ(head[4] << 8 | head[5], 0x87FF);
  EXPECT_EQ(head[6], BusSelectCode::kRearHead);
  EXPECT_EQ(sim::DemoEncryptionBoardImage()[0], 1);
}

// What the PC receives for one read frame when noise hits one byte of its
// exchange: bytes 0-4 on their way to the bus (the devices and the echo see
// the same), 5-9 their echoes, 10-14 the reply.
struct NoiseCase {
  const char* name;
  sim::Fault fault;
  int position;
  int pattern;
  bool decoded;  // the radio saw the read frame
  std::vector<uint8_t> received;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of its
// raw bytes.
void PrintTo(const NoiseCase& c, std::ostream* os) {
  *os << c.name;
}

class NoiseOnAReadFrame : public testing::TestWithParam<NoiseCase> {};

TEST_P(NoiseOnAReadFrame, ChangesWhatItHits) {
  const NoiseCase& c = GetParam();
  sim::SimulatedBus bus;
  std::vector<uint8_t> memory(2048, 0);
  memory[0x10] = 0x77;
  bus.Add(sim::MakeRadio(memory));
  // Frame 0 is the select, so a first of 1 puts the noise on the read.
  bus.Faults().Add(
      sim::FaultRule{.fault = c.fault, .first = 1, .value = c.position, .pattern = c.pattern});
  Feeder pc{bus};
  pc.Send(Frame(0x0001, BusSelectCode::kRadio, BusFrame::kControlCommand));
  // Throws away the echo of the select, so that the comparison covers the read exchange alone.
  pc.Received(pc.now);
  pc.Send(Frame(0x8010, 0, BusFrame::kControlRead));
  EXPECT_EQ(pc.Received(pc.now + 100 * kChar), c.received);
  EXPECT_EQ(bus.Frames().size(), c.decoded ? 2u : 1u);
  EXPECT_EQ(bus.Faults().Rules()[0].fired, 1);
  // A read that was not decoded is not logged, and the last entry is then the select.
  if (c.decoded) EXPECT_NE(bus.Frames().back().text.find("(noise: "), std::string::npos);
}

// Position 12 is the reply's data byte: 0x77 with bit 0x01 flipped is 0x76, while the check byte
// 0x8F stays the one made for 0x77. Position 2 is the data byte on its way out: it is echoed as
// 0x01, but the check byte 0xE5 was made for 0x00, so the radio sees no frame and sends no reply.
INSTANTIATE_TEST_SUITE_P(
    Noise, NoiseOnAReadFrame,
    testing::Values(
        NoiseCase{"FlippedReplyData",
                  sim::Fault::BitFlip,
                  12,
                  0x01,
                  true,
                  {0x80, 0x10, 0x00, 0x87, 0xE5, 0x80, 0x10, 0x76, 0x07, 0x8F}},
        NoiseCase{"DoubledCheckByteEcho",
                  sim::Fault::DoubledByte,
                  9,
                  -1,
                  true,
                  {0x80, 0x10, 0x00, 0x87, 0xE5, 0xE5, 0x80, 0x10, 0x77, 0x07, 0x8F}},
        NoiseCase{"DroppedFirstReplyByte",
                  sim::Fault::DroppedByte,
                  10,
                  -1,
                  true,
                  {0x80, 0x10, 0x00, 0x87, 0xE5, 0x10, 0x77, 0x07, 0x8F}},
        NoiseCase{"GarbledFirstEcho",
                  sim::Fault::GarbledByte,
                  5,
                  0x55,
                  true,
                  {0x55, 0x10, 0x00, 0x87, 0xE5, 0x80, 0x10, 0x77, 0x07, 0x8F}},
        // Lost or changed on the way to the bus: the radio sees no frame.
        NoiseCase{
            "DroppedControlByte", sim::Fault::DroppedByte, 3, -1, false, {0x80, 0x10, 0x00, 0xE5}},
        NoiseCase{"FlippedDataByte",
                  sim::Fault::BitFlip,
                  2,
                  0x01,
                  false,
                  {0x80, 0x10, 0x01, 0x87, 0xE5}}),
    [](const testing::TestParamInfo<NoiseCase>& info) { return info.param.name; });

}  // namespace
