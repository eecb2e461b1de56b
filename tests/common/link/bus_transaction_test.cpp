// The driver's transactions against the simulated devices: the frames it
// sends, what it stores, how each fault ends, and that the port is left
// closed with DTR off.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "tests/common/link/link_fixture.hpp"

namespace {

using sim::Fault;
using sim::FaultRule;

std::vector<const sim::FrameRecord*> FramesTo(const sim::SimulatedBus& bus, uint16_t address,
                                              uint8_t control) {
  std::vector<const sim::FrameRecord*> found;
  for (const auto& f : bus.Frames()) {
    if (((f.bytes[0] << 8) | f.bytes[1]) == address && f.bytes[3] == control) found.push_back(&f);
  }
  return found;
}

TEST(BusTransaction, ReadOneByteAt8000) {
  SimulatedLink link;
  link.Radio().Memory()[0] = 0x5A;
  ASSERT_EQ(link.Run(BusOp::OpenPort), kBusComplete);
  ASSERT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 0), kBusComplete);
  EXPECT_EQ(link.context.buffer[0], 0x5A);
  ASSERT_EQ(link.bus.Frames().size(), 2u);
  const std::array<uint8_t, 5> sent = {0x80, 0x00, 0x00, 0x87, 0x06};
  EXPECT_EQ(link.bus.Frames()[1].bytes, sent);
  const std::array<uint8_t, 5> select = {0x00, 0x01, 0x01, 0x08, 0x0C};
  EXPECT_EQ(link.bus.Frames()[0].bytes, select);
  // The reply as the driver received it.
  const std::array<uint8_t, 4> head = {0x80, 0x00, 0x5A, 0x07};
  const std::array<uint8_t, 5> reply = {0x80, 0x00, 0x5A, 0x07, BusCheck(head)};
  EXPECT_EQ(link.context.work.reply, reply);
}

TEST(BusTransaction, ReplyControl05FailsAfterNineAttemptsLeavingTheBuffer) {
  SimulatedLink link;
  link.bus.Faults().Add(FaultRule{.fault = Fault::WrongReplyControl, .first = 0, .count = 0});
  link.Run(BusOp::OpenPort);
  link.context.buffer[0] = 0xEE;
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 0), kBusWrongReplyControl);
  EXPECT_EQ(link.context.buffer[0], 0xEE);
  EXPECT_EQ(FramesTo(link.bus, 0x8000, 0x87).size(), 9u);
}

TEST(BusTransaction, WriteOfThreeBytesSendsThreeFrames) {
  SimulatedLink link;
  link.Run(BusOp::OpenPort);
  link.Run(BusOp::SelectRadio);
  link.context.buffer[0] = 0x11;
  link.context.buffer[1] = 0x22;
  link.context.buffer[2] = 0x33;
  link.context.buffer[3] = 0x44;
  EXPECT_EQ(link.Run(BusOp::WriteBytes, 0x8123, 2), kBusComplete);
  std::vector<std::array<uint8_t, 3>> writes;
  for (const auto& f : link.bus.Frames()) {
    if (f.bytes[3] == 0x07) writes.push_back({f.bytes[0], f.bytes[1], f.bytes[2]});
  }
  const std::vector<std::array<uint8_t, 3>> expected = {
      {0x81, 0x23, 0x11}, {0x81, 0x24, 0x22}, {0x81, 0x25, 0x33}};
  EXPECT_EQ(writes, expected);
  EXPECT_EQ(link.Radio().Memory()[0x123], 0x11);
  EXPECT_EQ(link.Radio().Memory()[0x125], 0x33);
  EXPECT_NE(link.Radio().Memory()[0x126], 0x44);
}

TEST(BusTransaction, CountZeroTransfersOneByteAndSelectIgnoresTheCount) {
  SimulatedLink link;
  link.Run(BusOp::OpenPort);
  EXPECT_EQ(link.Run(BusOp::SelectRadio, 0x8000, 200), kBusComplete);
  EXPECT_EQ(link.bus.Frames().size(), 1u);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8010, 0), kBusComplete);
  EXPECT_EQ(link.bus.Frames().size(), 2u);
  // Only the low byte of the count ends a transfer: 0x0100 is one byte too.
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8010, 0x0100), kBusComplete);
  EXPECT_EQ(link.bus.Frames().size(), 3u);
}

TEST(BusTransaction, OperationsOutsideTheTableTouchNothing) {
  for (uint16_t op : {uint16_t{0}, uint16_t{13}, uint16_t{0xFFFF}}) {
    SimulatedLink link;
    EXPECT_EQ(link.Run(op), kBusBadOperation) << op;
    EXPECT_EQ(link.Com1().Opens(), 0);
    EXPECT_EQ(link.Com1().BytesSent() + link.Com1().SentWhileClosed(), 0);
    link.Run(BusOp::OpenPort);
    EXPECT_EQ(link.Run(op), kBusBadOperation) << op;
    EXPECT_EQ(link.Com1().BytesSent(), 0);
  }
}

TEST(BusTransaction, ControlHeadDriverRefusesTheEncryptionBoardSelect) {
  SimulatedLink radio;
  radio.Run(BusOp::OpenPort);
  EXPECT_EQ(radio.Run(BusOp::SelectEncryptionBoard), kBusComplete);
  EXPECT_EQ(radio.bus.Selected()->Name(), sim::kEncryptionBoardName);

  SimulatedLink head(BusMap::kRadioSize8K, 0, {}, BusProgram::ControlHead);
  head.Run(BusOp::OpenPort);
  EXPECT_EQ(head.Run(BusOp::SelectEncryptionBoard), kBusBadOperation);
  EXPECT_EQ(head.Com1().BytesSent(), 0);
}

TEST(BusTransaction, BusyLineStuckSendsNothing) {
  SimulatedLink link;
  link.bus.Faults().Add(FaultRule{.fault = Fault::BusyStuck, .first = 0, .units = 0});
  link.Run(BusOp::OpenPort);
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusBusyLocked);
  EXPECT_EQ(link.Com1().BytesSent(), 0);
  EXPECT_FALSE(link.Com1().Dtr());
  // The wait is bounded: 40958 polls of an eighth of a unit.
  EXPECT_LT(link.ports.Now(), 1'000'000'000);
}

TEST(BusTransaction, NothingEchoingEndsAtTheFirstTimeOut) {
  // The box is on COM2; COM1 has nothing on it.
  SimulatedLink link(BusMap::kRadioSize8K, 2);
  link.Run(BusOp::OpenPort);
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusNoEcho);
  EXPECT_EQ(link.Com1().BytesSent(), 1);
  EXPECT_FALSE(link.Com1().Dtr());
  link.port_word = kPortWordCom2;
  link.Run(BusOp::ClosePort);
  link.Run(BusOp::OpenPort);
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  EXPECT_FALSE(link.Com1().IsOpen());
  EXPECT_TRUE(link.ports.Port(2).IsOpen());
}

TEST(BusTransaction, ALostEchoIsAPowerFaultOnlyUntilTheLineHasAnswered) {
  // Nothing back since the port was opened: status 8 at once, no retry.
  SimulatedLink link;
  link.bus.Faults().Add(FaultRule{.fault = Fault::MissingEcho, .count = 1, .value = 0});
  link.Run(BusOp::OpenPort);
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusNoEcho);
  EXPECT_EQ(link.bus.FramesStarted(), 1);
  // The next select is answered; then the same loss is retried.
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  link.bus.Faults().Add(FaultRule{.fault = Fault::MissingEcho, .first = 2, .count = 1});
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  EXPECT_EQ(link.bus.FramesStarted(), 4);
  // Opening the port again starts from nothing heard.
  link.Run(BusOp::ClosePort);
  link.Run(BusOp::OpenPort);
  link.bus.Faults().Add(FaultRule{.fault = Fault::MissingEcho, .first = 4, .count = 1});
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusNoEcho);
  EXPECT_EQ(link.bus.FramesStarted(), 5);
}

TEST(BusTransaction, CalibrateKeepsBit15AndWritesTheDelayCount) {
  struct Case {
    uint16_t before;
    uint16_t bit15;
  };
  for (const Case c : {Case{0x0000, 0}, Case{0x8000, 0x8000}, Case{0xFFFF, 0x8000}, Case{0x7FFF, 0},
                       Case{0x8101, 0x8000}}) {
    SimulatedLink link;
    link.port_word = c.before;
    EXPECT_EQ(link.Run(BusOp::Calibrate), kBusComplete);
    // Passes of 8 us over five ticks: the count of an original 4.77 MHz PC.
    EXPECT_EQ(link.port_word, c.bit15 | 16) << std::hex << c.before;
    EXPECT_EQ(link.Com1().Opens() + link.ports.Port(2).Opens(), 0);
  }
}

TEST(BusTransaction, DelayCountFromPasses) {
  struct Case {
    uint64_t passes;
    uint64_t elapsed_us;
    uint8_t delay;
  };
  const Case cases[] = {
      {0, 20'000, 1},                  // nothing counted: never 0
      {1000, 0, 1},                    // no time measured
      {34'331, 274'650, 16},           // the original's count on a slow PC
      {2'500, 20'000, 16},             // the same rate over a shorter window
      {1'000'000, 20'000, 0xFF},       // a fast host: kept to 8 bits, not wrapped to 0
      {16'000'000, 20'000, 0xFF},      // far beyond 8 bits
      {~0ull / 300'000, 1'000, 0xFF},  // no overflow in the scaling
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DelayCountFromPasses(c.passes, c.elapsed_us), c.delay) << c.passes;
  }
}

// One row per injected fault: the status it gives for good, and that the
// same fault on fewer frames than the attempts leaves the transfer whole.
struct FaultCase {
  const char* name;
  Fault fault;
  bool write;
  uint16_t status;
  int value = -1;
  int passing_frames = 3;
};

class FaultTable : public testing::TestWithParam<FaultCase> {};

uint16_t RunOneTransfer(SimulatedLink& link, bool write) {
  link.Run(BusOp::OpenPort);
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  link.context.buffer.fill(0);
  link.context.buffer[0] = 0xC3;
  link.context.buffer[1] = 0x3C;
  const uint16_t status =
      write ? link.Run(BusOp::WriteBytes, 0x8040, 1) : link.Run(BusOp::ReadBytes, 0x8040, 1);
  link.Run(BusOp::EndSelect);
  link.Run(BusOp::ClosePort);
  return status;
}

TEST_P(FaultTable, ForGoodGivesItsStatus) {
  const FaultCase& c = GetParam();
  SimulatedLink link;
  // Frame 0 is the select; the transfer's frames follow.
  FaultRule rule{.fault = c.fault, .first = 1, .count = 0, .value = c.value};
  if (c.fault == Fault::BusyStuck) rule.units = 0;
  link.bus.Faults().Add(rule);
  EXPECT_EQ(RunOneTransfer(link, c.write), c.status);
  EXPECT_FALSE(link.Com1().IsOpen());
  EXPECT_FALSE(link.Com1().Dtr());
  EXPECT_EQ(link.Com1().SentWhileClosed(), 0);
  // A write never changes the data it sends; a refused one is not stored.
  if (c.write) {
    EXPECT_EQ(link.context.buffer[0], 0xC3);
  }
  if (c.fault == Fault::WriteRefused || c.fault == Fault::BusyStuck) {
    EXPECT_NE(link.Radio().Memory()[0x40], 0xC3);
  }
}

TEST_P(FaultTable, PassingIsRetriedToSuccess) {
  const FaultCase& c = GetParam();
  SimulatedLink link;
  FaultRule rule{.fault = c.fault, .first = 1, .count = c.passing_frames, .value = c.value};
  if (c.fault == Fault::BusyStuck) {
    rule.count = 1;
    rule.units = 2000;
  }
  link.bus.Faults().Add(rule);
  const std::vector<uint8_t> before = link.Radio().Memory();
  EXPECT_EQ(RunOneTransfer(link, c.write), kBusComplete);
  EXPECT_GT(link.bus.Faults().Rules()[0].fired, 0);
  if (c.write) {
    EXPECT_EQ(link.Radio().Memory()[0x40], 0xC3);
    EXPECT_EQ(link.Radio().Memory()[0x41], 0x3C);
  } else {
    EXPECT_EQ(link.context.buffer[0], before[0x40]);
    EXPECT_EQ(link.context.buffer[1], before[0x41]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTable,
    testing::Values(
        FaultCase{"WrongEchoByte0", Fault::WrongEcho, false, kBusEchoMismatch, 0},
        FaultCase{"WrongEchoCheckByte", Fault::WrongEcho, true, kBusEchoMismatch, 4},
        // The select has come back, so a lost echo is line noise.
        FaultCase{"MissingFirstEcho", Fault::MissingEcho, false, kBusNoEcho, 0},
        FaultCase{"MissingEchoOfByte2", Fault::MissingEcho, true, kBusNoEcho, 2},
        FaultCase{"WrongReplyControl", Fault::WrongReplyControl, false, kBusWrongReplyControl},
        FaultCase{"ShortReply", Fault::ShortReply, false, kBusIncompleteReply, 3},
        FaultCase{"OneByteReply", Fault::ShortReply, false, kBusIncompleteReply, 1},
        FaultCase{"NoReply", Fault::NoReply, false, kBusNoReply},
        FaultCase{"DamagedReply", Fault::BadReplyCheck, false, kBusBadReplyCheck},
        FaultCase{"BytesAfterWrite", Fault::BytesAfterWrite, true, kBusIncompleteReply, 1},
        FaultCase{"ManyBytesAfterWrite", Fault::BytesAfterWrite, true, kBusIncompleteReply, 40},
        FaultCase{"WriteRefused", Fault::WriteRefused, true, kBusWriteNotAcknowledged},
        FaultCase{"BusyStuckBeforeRead", Fault::BusyStuck, false, kBusBusyLocked},
        FaultCase{"BusyStuckBeforeWrite", Fault::BusyStuck, true, kBusBusyLocked}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(BusTransaction, ADeviceThatAlwaysAnswersShortStillEnds) {
  // Each short reply costs two attempts (the frame start and the incomplete
  // reply), so the limit is met after five frames.
  SimulatedLink link;
  link.bus.Faults().Add(FaultRule{.fault = Fault::ShortReply, .first = 1, .count = 0, .value = 4});
  link.Run(BusOp::OpenPort);
  link.Run(BusOp::SelectRadio);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 0), kBusIncompleteReply);
  EXPECT_EQ(FramesTo(link.bus, 0x8000, 0x87).size(), 5u);
}

TEST(BusTransaction, ALineThatNeverFallsQuietAfterAWriteStillEnds) {
  // Stray bytes after a write frame keep the frame waiting for quiet; a
  // device that keeps sending (here for minutes) must not hold the
  // transaction that long.
  SimulatedLink link;
  link.bus.Faults().Add(
      FaultRule{.fault = Fault::BytesAfterWrite, .first = 1, .count = 0, .value = 200'000});
  link.Run(BusOp::OpenPort);
  link.Run(BusOp::SelectRadio);
  const sim::SimTime start = link.ports.Now();
  EXPECT_EQ(link.Run(BusOp::WriteBytes, 0x8040, 0), kBusIncompleteReply);
  EXPECT_LT(link.ports.Now() - start, 1'000'000'000);
  EXPECT_FALSE(link.Com1().Dtr());
  EXPECT_EQ(link.Radio().Log().writes, 1);
}

TEST(BusTransaction, ADamagedReplyIsNeverStored) {
  SimulatedLink link;
  link.bus.Faults().Add(FaultRule{.fault = Fault::BadReplyCheck, .first = 1, .count = 2});
  link.Run(BusOp::OpenPort);
  link.Run(BusOp::SelectRadio);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 0), kBusComplete);
  EXPECT_EQ(link.context.buffer[0], link.Radio().Memory()[0]);
  EXPECT_EQ(FramesTo(link.bus, 0x8000, 0x87).size(), 3u);
}

TEST(BusTransaction, PortThatCannotBeOpened) {
  struct Case {
    host::LineOpenResult result;
    uint16_t status;
  };
  for (const Case c : {Case{host::LineOpenResult::InUse, kBusBusyLocked},
                       Case{host::LineOpenResult::Unavailable, kBusNoEcho}}) {
    SimulatedLink link;
    link.Com1().SetOpenResult(c.result, "test");
    EXPECT_EQ(link.Run(BusOp::OpenPort), c.status);
    EXPECT_EQ(link.Run(BusOp::SelectRadio), c.status);
    EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 255), c.status);
    EXPECT_EQ(link.Run(BusOp::EndSelect), c.status);
    EXPECT_EQ(link.Run(BusOp::ClosePort), kBusComplete);
    EXPECT_EQ(link.Com1().SentWhileClosed(), 0);
  }
  // No ports service at all.
  BusContext none(nullptr);
  uint16_t port = 0x8000;
  BusTransaction(none, 0, 0, BusOp::OpenPort, port);
  EXPECT_EQ(none.status, kBusNoEcho);
  none.status = 0;
  BusTransaction(none, 0x8000, 0, BusOp::ReadBytes, port);
  EXPECT_EQ(none.status, kBusNoEcho);
  BusTransaction(none, 0, 0, BusOp::Calibrate, port);
  EXPECT_EQ(port, 0x8001);
}

TEST(BusTransaction, TransactionWithoutOpenPortSendsNothing) {
  SimulatedLink link;
  EXPECT_EQ(link.Run(BusOp::SelectRadio), kBusNoEcho);
  EXPECT_EQ(link.Com1().SentWhileClosed(), 0);
  EXPECT_EQ(link.Com1().BytesSent(), 0);
}

TEST(BusTransaction, AdapterLatencyNeedsTheAllowance) {
  // A USB adapter that hands bytes over 16 ms late: the echo misses the
  // 10 ms first time-out unless the allowance covers it.
  for (int allowance_ms : {0, 20}) {
    sim::VirtualPortConfig config;
    config.latency_allowance_ns = allowance_ms * 1'000'000LL;
    SimulatedLink link(BusMap::kRadioSize8K, 0, config);
    link.bus.Timing().delivery_delay_ns = 16'000'000;
    link.Run(BusOp::OpenPort);
    EXPECT_EQ(link.Run(BusOp::SelectRadio), allowance_ms ? kBusComplete : kBusNoEcho);
    if (allowance_ms) {
      EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 255), kBusComplete);
      EXPECT_TRUE(std::equal(link.context.buffer.begin(), link.context.buffer.end(),
                             link.Radio().Memory().begin()));
      for (int i = 0; i < 16; ++i) link.context.buffer[i] = static_cast<uint8_t>(0xF0 + i);
      EXPECT_EQ(link.Run(BusOp::WriteBytes, 0x8100, 15), kBusComplete);
      EXPECT_EQ(link.Radio().Memory()[0x10F], 0xFF);
    }
  }
}

TEST(BusTransaction, WholeRadioRoundTripWithRandomFaults) {
  SimulatedLink link;
  link.bus.Faults().Seed(7);
  link.bus.Faults().Add(FaultRule{.fault = Fault::NoReply, .rate = 0.03});
  link.bus.Faults().Add(FaultRule{.fault = Fault::WrongEcho, .rate = 0.01, .value = 1});
  link.bus.Faults().Add(FaultRule{.fault = Fault::BadReplyCheck, .rate = 0.01});
  link.bus.Faults().Add(FaultRule{.fault = Fault::ShortReply, .rate = 0.01});
  link.bus.Faults().Add(FaultRule{.fault = Fault::WriteRefused, .rate = 0.02});
  link.bus.Faults().Add(FaultRule{.fault = Fault::BytesAfterWrite, .rate = 0.01});
  const std::vector<uint8_t> original = link.Radio().Memory();
  std::vector<uint8_t> read(original.size());

  link.Run(BusOp::OpenPort);
  ASSERT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  for (int block = 0; block < 32; ++block) {
    link.context.buffer.fill(0);
    ASSERT_EQ(link.Run(BusOp::ReadBytes, static_cast<uint16_t>(0x8000 + block * 256), 255),
              kBusComplete)
        << block;
    std::copy(link.context.buffer.begin(), link.context.buffer.end(), read.begin() + block * 256);
  }
  EXPECT_EQ(read, original);

  // Write two blocks back inverted, then read them again.
  for (int block = 3; block < 5; ++block) {
    for (int i = 0; i < 256; ++i)
      link.context.buffer[i] = static_cast<uint8_t>(~read[block * 256 + i]);
    ASSERT_EQ(link.Run(BusOp::WriteBytes, static_cast<uint16_t>(0x8000 + block * 256), 255),
              kBusComplete);
  }
  for (int i = 3 * 256; i < 5 * 256; ++i)
    ASSERT_EQ(link.Radio().Memory()[i], uint8_t(~original[i]));
  EXPECT_EQ(link.Radio().Log().tail_writes, 0);
  link.Run(BusOp::EndSelect);
  link.Run(BusOp::ClosePort);
  EXPECT_FALSE(link.Com1().IsOpen());
  int fired = 0;
  for (const auto& rule : link.bus.Faults().Rules()) fired += rule.fired;
  EXPECT_GT(fired, 100);
}

// Line noise that shifts the reply window by a byte. The replayed case: the
// read frame 8B 2A 00 87 28 has the echo of its check byte doubled and the
// reply 8B 2A 07 07 67 bit 1 of its control byte flipped, so the PC
// receives 28 | 28 8B 2A 07 05 | 67, a window whose check byte and control
// byte both pass with 2A in the data position. Only the byte left over after
// it tells that it was not the reply.
struct ShiftedWindowCase {
  const char* name;
  uint16_t first;  // the read starts here; the noise hits 0x8B2A
  uint16_t count;
};

void PrintTo(const ShiftedWindowCase& c, std::ostream* os) {
  *os << c.name;
}

class ShiftedReplyWindow : public testing::TestWithParam<ShiftedWindowCase> {};

TEST_P(ShiftedReplyWindow, IsNeverTakenForTheReply) {
  const ShiftedWindowCase& c = GetParam();
  SimulatedLink link;
  link.Radio().Memory()[0x0B2A] = 0x07;
  link.bus.Faults().Add(FaultRule{.fault = Fault::DoubledByte, .address = 0x8B2A, .value = 9});
  link.bus.Faults().Add(
      FaultRule{.fault = Fault::BitFlip, .address = 0x8B2A, .value = 13, .pattern = 0x02});
  link.Run(BusOp::OpenPort);
  ASSERT_EQ(link.Run(BusOp::SelectRadio), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, c.first, c.count), kBusComplete);
  for (int i = 0; i <= c.count; ++i) {
    EXPECT_EQ(link.context.buffer[i], link.Radio().Memory()[c.first - 0x8000 + i]) << i;
  }
  // Both faults hit the first read of 0x8B2A, which had to be read again.
  for (const FaultRule& rule : link.bus.Faults().Rules()) EXPECT_EQ(rule.fired, 1);
  EXPECT_EQ(FramesTo(link.bus, 0x8B2A, 0x87).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Noise, ShiftedReplyWindow,
                         testing::Values(ShiftedWindowCase{"LastFrameOfTheRead", 0x8B2A, 0},
                                         ShiftedWindowCase{"FrameWithOneAfterIt", 0x8B2A, 1},
                                         ShiftedWindowCase{"FrameWithOneBeforeIt", 0x8B29, 1}),
                         [](const testing::TestParamInfo<ShiftedWindowCase>& info) {
                           return info.param.name;
                         });

TEST(BusTransaction, ALineThatAlwaysDoublesTheLastReplyByteStillEnds) {
  // Every reply (or every reply from one address) is followed by a byte too
  // many: no such reply can be trusted, and the read still ends.
  struct Case {
    uint16_t count;
    std::optional<uint16_t> address;
  };
  for (const Case c : {Case{0, std::nullopt}, Case{3, std::nullopt}, Case{3, uint16_t{0x8001}}}) {
    SimulatedLink link;
    FaultRule rule{.fault = Fault::DoubledByte, .first = 1, .count = 0, .value = 14};
    if (c.address)
      rule = FaultRule{.fault = Fault::DoubledByte, .count = 0, .address = c.address, .value = 14};
    link.bus.Faults().Add(rule);
    link.Run(BusOp::OpenPort);
    link.Run(BusOp::SelectRadio);
    EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, c.count), kBusIncompleteReply) << c.count;
    EXPECT_LE(link.bus.FramesStarted(), 1 + 2 * 10 + c.count) << c.count;
    EXPECT_FALSE(link.Com1().Dtr());
  }
}

TEST(BusTransaction, ReadingAFrameAgainForItsSuccessorCostsItNoAttempt) {
  // 0x8000 needs five attempts; then the echo of 0x8001 fails five times,
  // and each time 0x8000 is read again. Those reads are not its attempts.
  SimulatedLink link;
  link.bus.Faults().Add(FaultRule{.fault = Fault::NoReply, .count = 4, .address = 0x8000});
  link.bus.Faults().Add(
      FaultRule{.fault = Fault::WrongEcho, .count = 5, .address = 0x8001, .value = 2});
  link.Run(BusOp::OpenPort);
  link.Run(BusOp::SelectRadio);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 1), kBusComplete);
  EXPECT_EQ(link.context.buffer[0], link.Radio().Memory()[0]);
  EXPECT_EQ(link.context.buffer[1], link.Radio().Memory()[1]);
  EXPECT_EQ(FramesTo(link.bus, 0x8000, 0x87).size(), 5u + 5u);
}

TEST(BusTransaction, ReadingPastA2KRadioGetsNoReply) {
  SimulatedLink link(BusMap::kRadioSize2K);
  link.Run(BusOp::OpenPort);
  link.Run(BusOp::SelectRadio);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8700, 255), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8800, 0), kBusNoReply);
}

TEST(BusTransaction, BoardsAndControlHeads) {
  SimulatedLink link;
  link.Run(BusOp::OpenPort);

  // The signalling board refuses its memory until prepared after a select.
  ASSERT_EQ(link.Run(BusOp::SelectSignallingBoard), kBusComplete);
  link.context.buffer[0] = 0x12;
  EXPECT_EQ(link.Run(BusOp::WriteBytesLongIdle, 0xB600, 0), kBusWriteNotAcknowledged);
  EXPECT_EQ(link.Run(BusOp::WriteBytes, 0xFFFF, 1), kBusComplete);
  sim::SimDevice& board = *link.bus.Find(sim::kSignallingBoardName);
  ASSERT_EQ(board.Log().preparations.size(), 2u);
  EXPECT_EQ(board.Log().preparations[0].first, 0xFFFF);
  EXPECT_EQ(board.Log().preparations[1].first, 0x0000);
  for (int i = 0; i < 120; ++i) link.context.buffer[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(link.Run(BusOp::WriteBytesLongIdle, 0xB600, 119), kBusComplete);
  EXPECT_EQ(board.Memory()[119], 120);
  link.context.buffer.fill(0);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0xB600, 119), kBusComplete);
  EXPECT_EQ(link.context.buffer[0], 1);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0xB678, 0), kBusNoReply);

  // The encryption board: version byte at 0x6E00, last byte at 0x6FFF.
  ASSERT_EQ(link.Run(BusOp::SelectEncryptionBoard), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x6E00, 0), kBusComplete);
  EXPECT_EQ(link.context.buffer[0], 1);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x6FFF, 0), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::WriteBytes, 0xFFFF, 0), kBusComplete);
  link.context.buffer[0] = 0x99;
  EXPECT_EQ(link.Run(BusOp::WriteBytesLongIdle, 0x6FFF, 0), kBusComplete);
  EXPECT_EQ(link.bus.Find(sim::kEncryptionBoardName)->Memory()[511], 0x99);

  // The control heads answer their own select codes; bytes 4-5 are the size
  // word (2K front, 8K rear here).
  ASSERT_EQ(link.Run(BusOp::SelectFrontHead), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8004, 1), kBusComplete);
  EXPECT_EQ(link.context.buffer[0] << 8 | link.context.buffer[1], 0x87FF);
  ASSERT_EQ(link.Run(BusOp::SelectRearHead), kBusComplete);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8004, 1), kBusComplete);
  EXPECT_EQ(link.context.buffer[0] << 8 | link.context.buffer[1], 0x97FF);

  // After the end frame nothing answers.
  EXPECT_EQ(link.Run(BusOp::EndSelect), kBusComplete);
  EXPECT_EQ(link.bus.Selected(), nullptr);
  EXPECT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 0), kBusNoReply);
  link.Run(BusOp::ClosePort);
  EXPECT_EQ(link.Com1().Opens(), 1);
  EXPECT_EQ(link.Com1().Closes(), 1);
}

TEST(BusTransaction, BlockReadTimeIsNearTheProtocolFloor) {
  // Each read frame: the 12-unit idle wait, five echoed characters and a
  // five-character reply.
  SimulatedLink link;
  link.Run(BusOp::OpenPort);
  link.Run(BusOp::SelectRadio);
  const sim::SimTime start = link.ports.Now();
  ASSERT_EQ(link.Run(BusOp::ReadBytes, 0x8000, 255), kBusComplete);
  const double per_frame_us = (link.ports.Now() - start) / 256.0 / 1000.0;
  const double floor_us = 12 * 132 + 10 * 1041.667;
  EXPECT_GE(per_frame_us, floor_us);
  EXPECT_LT(per_frame_us, floor_us * 1.05);
}

}  // namespace
