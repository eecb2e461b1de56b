// Fault specifications as kvsim takes them, and which frames a rule hits.

#include "sim/fault_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using sim::Fault;
using sim::FaultRule;

// Checks fault injection without a bus: how a text such as no-reply,at=1 becomes a FaultRule, and
// how a FaultPlan decides which frames its rules hit. The parser fills the rule and answers with
// an empty string, or with some other text when it refuses. Pick is asked about given kinds of
// fault and returns the rule that fires or null, while Noise returns a list of hits. Both take the
// frame number and, where it is known, the address. The plan keeps the fired counts and the seeded
// random sequence between calls.
TEST(FaultPlan, ParsesSpecifications) {
  struct Case {
    const char* text;
    Fault fault;
    int first, count, value, units;
    double rate;
    int address;  // -1: none
    // Left out by rows that give no pattern; -1 means not given, since 0 is a real pattern for
    // garbled-byte.
    int pattern = -1;
  };
  // Addresses are read as hexadecimal with or without 0x, so 8000 gives 0x8000, but value=12 is
  // decimal and value=0x05 gives 5. A bare name gives first 0, count 1 and no value.
  const Case cases[] = {
      {"no-reply", Fault::NoReply, 0, 1, -1, 0, 0, -1},
      {"wrong-echo,at=12,count=3,value=4", Fault::WrongEcho, 12, 3, 4, 0, 0, -1},
      {"short-reply,rate=0.25", Fault::ShortReply, 0, 1, -1, 0, 0.25, -1},
      {"busy-stuck,at=2,units=500", Fault::BusyStuck, 2, 1, -1, 500, 0, -1},
      {"wrong-control,value=0x05,address=8000,count=0", Fault::WrongReplyControl, 0, 0, 5, 0, 0,
       0x8000},
      {"bytes-after-write,value=12,address=0xB600", Fault::BytesAfterWrite, 0, 1, 12, 0, 0, 0xB600},
      {"missing-echo", Fault::MissingEcho, 0, 1, -1, 0, 0, -1},
      {"bad-check", Fault::BadReplyCheck, 0, 1, -1, 0, 0, -1},
      {"write-refused,rate=1", Fault::WriteRefused, 0, 1, -1, 0, 1.0, -1},
      {"bit-flip,at=7,value=13,pattern=0x02", Fault::BitFlip, 7, 1, 13, 0, 0, -1, 2},
      {"doubled-byte,rate=0.05", Fault::DoubledByte, 0, 1, -1, 0, 0.05, -1},
      {"dropped-byte,address=8B2A,value=9", Fault::DroppedByte, 0, 1, 9, 0, 0, 0x8B2A},
      {"garbled-byte,count=0,pattern=0", Fault::GarbledByte, 0, 0, -1, 0, 0, -1, 0},
  };
  for (const auto& c : cases) {
    FaultRule rule;
    ASSERT_EQ(sim::ParseFaultRule(c.text, rule), "") << c.text;
    EXPECT_EQ(rule.fault, c.fault) << c.text;
    EXPECT_EQ(rule.first, c.first) << c.text;
    EXPECT_EQ(rule.count, c.count) << c.text;
    EXPECT_EQ(rule.value, c.value) << c.text;
    EXPECT_EQ(rule.units, c.units) << c.text;
    EXPECT_DOUBLE_EQ(rule.rate, c.rate) << c.text;
    EXPECT_EQ(rule.address ? int(*rule.address) : -1, c.address) << c.text;
    EXPECT_EQ(rule.pattern, c.pattern) << c.text;
  }
}

// Several cases sit just past a limit: address=10000 is hexadecimal and needs 17 bits, value=256
// does not fit a byte, and position 15 is one past the last of the 15 bytes. A zero pattern is
// refused for bit-flip, where it would change nothing, but accepted for garbled-byte above.
TEST(FaultPlan, RefusesBadSpecifications) {
  for (const char* text :
       {"", "no-such", "no-reply,at", "no-reply,at=-1", "no-reply,rate=0", "no-reply,rate=1.5",
        "no-reply,rate=x", "no-reply,address=10000", "no-reply,value=256", "no-reply,colour=red",
        "no-reply,at=3x", "bit-flip,pattern=0", "dropped-byte,value=15", "no-reply,pattern=1",
        "garbled-byte,pattern=256"}) {
    FaultRule rule;
    EXPECT_NE(sim::ParseFaultRule(text, rule), "") << text;
  }
}

TEST(FaultPlan, FramesHit) {
  sim::FaultPlan plan;
  plan.Add(FaultRule{.fault = Fault::NoReply, .first = 2, .count = 3});
  std::vector<int> hit;
  for (int frame = 0; frame < 10; ++frame) {
    if (plan.Pick({Fault::NoReply}, frame, std::nullopt)) hit.push_back(frame);
  }
  EXPECT_EQ(hit, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(plan.Rules()[0].fired, 3);
  // Other kinds are not asked.
  EXPECT_EQ(plan.Pick({Fault::ShortReply}, 3, std::nullopt), nullptr);
}

TEST(FaultPlan, AddressRulesCountTheirOwnFrames) {
  sim::FaultPlan plan;
  // A count of 0 sets no limit, and with an address given, first counts only the frames to that
  // address.
  plan.Add(FaultRule{.fault = Fault::NoReply, .first = 1, .count = 0, .address = 0x8100});
  std::vector<int> hit;
  for (int frame = 0; frame < 8; ++frame) {
    const uint16_t address = frame % 2 ? 0x8100 : 0x8000;
    if (plan.Pick({Fault::NoReply}, frame, address)) hit.push_back(frame);
  }
  // Frames 1, 3, 5, 7 go to 0x8100; its first one (frame 1) is spared.
  EXPECT_EQ(hit, (std::vector<int>{3, 5, 7}));
}

TEST(FaultPlan, RatesAreRoughlyKeptAndRepeatable) {
  auto count = [](uint32_t seed) {
    sim::FaultPlan plan;
    plan.Seed(seed);
    plan.Add(FaultRule{.fault = Fault::NoReply, .rate = 0.1});
    int hits = 0;
    for (int frame = 0; frame < 10000; ++frame)
      hits += plan.Pick({Fault::NoReply}, frame, 0) != nullptr;
    return hits;
  };
  // 10000 frames at a rate of 0.1 give 1000 hits on average with a standard deviation of 30, so
  // the margin is five deviations.
  EXPECT_NEAR(count(1), 1000, 150);
  EXPECT_EQ(count(1), count(1));
}

TEST(FaultPlan, NoiseDrawsItsByteAndPatternOnlyWhenNotGiven) {
  sim::FaultPlan plan;
  plan.Seed(3);
  plan.Add(FaultRule{.fault = Fault::BitFlip, .count = 0, .rate = 1});
  plan.Add(FaultRule{.fault = Fault::GarbledByte, .count = 0, .value = 12, .pattern = 0x5A});
  plan.Add(FaultRule{.fault = Fault::DroppedByte, .count = 0, .address = 0x8000, .value = 3});
  plan.Add(FaultRule{.fault = Fault::NoReply, .count = 0});
  std::vector<int> positions;
  for (int frame = 0; frame < 200; ++frame) {
    // No address is given, so the rule for 0x8000 is passed over, and NoReply is not noise: two
    // hits from four rules.
    const std::vector<sim::NoiseHit> hits = plan.Noise(frame, std::nullopt);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].fault, Fault::BitFlip);
    // One bit of one of the 15 bytes of the exchange.
    EXPECT_TRUE(hits[0].flip != 0 && (hits[0].flip & (hits[0].flip - 1)) == 0);
    positions.push_back(hits[0].position);
    EXPECT_EQ(hits[1].position, 12);
    EXPECT_EQ(hits[1].replacement, std::optional<uint8_t>(0x5A));
  }
  EXPECT_EQ(*std::min_element(positions.begin(), positions.end()), 0);
  EXPECT_EQ(*std::max_element(positions.begin(), positions.end()), sim::kNoisePositions - 1);
  // The address rule is asked once the address is known, and only then.
  const std::vector<sim::NoiseHit> at = plan.Noise(7, 0x8000);
  // The rules without an address stay silent here, so a frame asked about both before and after
  // its address is known does not get their noise twice.
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].fault, Fault::DroppedByte);
  EXPECT_EQ(at[0].rule, 2u);
  EXPECT_TRUE(plan.Noise(8, 0x8001).empty());
}

}  // namespace
