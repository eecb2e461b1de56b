// The check byte: the worked examples, and the property every intact frame
// and reply relies on.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "common/link/bus_frame.hpp"

namespace {

struct CheckCase {
  const char* name;
  std::vector<uint8_t> bytes;
  uint8_t check;
};

TEST(BusCheck, WorkedExamples) {
  const CheckCase cases[] = {
      {"command frame", {0x00, 0x01, 0x01, 0x08}, 0x0C},
      {"end frame", {0x00, 0x00, 0x00, 0x08}, 0x15},
      {"read frame at 0x8000", {0x80, 0x00, 0x00, 0x87}, 0x06},
      {"read frame at 0xB600", {0xB6, 0x00, 0x00, 0x87}, 0x5A},
      {"digits 1 to 9", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x2F},
      {"nothing", {}, 0x00},
  };
  for (const auto& c : cases) EXPECT_EQ(BusCheck(c.bytes), c.check) << c.name;
}

TEST(BusCheck, EveryFrameWithItsCheckByteComesToZero) {
  std::mt19937 random(1);
  std::vector<std::array<uint8_t, 4>> heads = {
      {0x00, 0x01, BusSelectCode::kRadio, 0x08},
      {0x00, 0x01, BusSelectCode::kFrontHead, 0x08},
      {0x00, 0x01, BusSelectCode::kRearHead, 0x08},
      {0x00, 0x01, BusSelectCode::kEncryptionBoard, 0x08},
      {0x00, 0x01, BusSelectCode::kSignallingBoard, 0x08},
      {0x00, 0x00, 0x00, 0x08},
      {0xFF, 0xFF, 0x00, 0x07},
  };
  // Every read frame of the radio's 8K and every write of every data value
  // at one address, plus random frames.
  for (int address = 0x8000; address <= 0x9FFF; ++address) {
    heads.push_back({static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address), 0, 0x87});
  }
  for (int data = 0; data <= 0xFF; ++data)
    heads.push_back({0x80, 0x10, static_cast<uint8_t>(data), 0x07});
  for (int i = 0; i < 5000; ++i) {
    heads.push_back({static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                     static_cast<uint8_t>(random()), static_cast<uint8_t>(random())});
  }
  for (const auto& head : heads) {
    const std::array<uint8_t, 5> frame = {head[0], head[1], head[2], head[3], BusCheck(head)};
    ASSERT_EQ(BusCheck(frame), 0) << std::hex << int(head[0]) << " " << int(head[1]) << " "
                                  << int(head[2]) << " " << int(head[3]);
  }
}

TEST(BusCheck, ADamagedByteIsCaught) {
  // A single flipped bit anywhere in a frame never leaves the check at 0.
  const std::array<uint8_t, 4> head = {0x80, 0x00, 0x5A, 0x07};
  std::array<uint8_t, 5> reply = {head[0], head[1], head[2], head[3], BusCheck(head)};
  for (size_t i = 0; i < reply.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::array<uint8_t, 5> damaged = reply;
      damaged[i] ^= static_cast<uint8_t>(1 << bit);
      EXPECT_NE(BusCheck(damaged), 0) << "byte " << i << " bit " << bit;
    }
  }
}

}  // namespace
