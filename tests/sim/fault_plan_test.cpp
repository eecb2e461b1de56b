// Fault specifications as kvsim takes them, and which frames a rule hits.

#include "sim/fault_plan.hpp"

#include <gtest/gtest.h>

namespace {

using sim::Fault;
using sim::FaultRule;

TEST(FaultPlan, ParsesSpecifications) {
  struct Case {
    const char* text;
    Fault fault;
    int first, count, value, units;
    double rate;
    int address;  // -1: none
  };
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
  }
}

TEST(FaultPlan, RefusesBadSpecifications) {
  for (const char* text : {"", "no-such", "no-reply,at", "no-reply,at=-1", "no-reply,rate=0",
                           "no-reply,rate=1.5", "no-reply,rate=x", "no-reply,address=10000",
                           "no-reply,value=256", "no-reply,colour=red", "no-reply,at=3x"}) {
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
  EXPECT_NEAR(count(1), 1000, 150);
  EXPECT_EQ(count(1), count(1));
}

}  // namespace
