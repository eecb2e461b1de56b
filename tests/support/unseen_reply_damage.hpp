#pragma once
// Line noise the bus check byte cannot see: two bytes of one reply changed
// together, the data byte and the check byte that fits it. What the link
// does not catch, the image's own checks must.

#include <array>
#include <cstdint>

#include "common/link/bus_frame.hpp"
#include "sim/fault_plan.hpp"

// The first reply from `address` brings `data` in place of the byte held
// there, with a check byte that passes.
inline void DamageReplyUnseen(sim::FaultPlan& plan, uint16_t address, uint8_t data) {
  const std::array<uint8_t, 4> head = {static_cast<uint8_t>(address >> 8),
                                       static_cast<uint8_t>(address & 0xFF), data,
                                       BusFrame::kReplyControl};
  for (const auto& [position, byte] :
       {std::pair<int, uint8_t>{sim::kNoiseReplyFirst + BusFrame::kData, data},
        std::pair<int, uint8_t>{sim::kNoiseReplyFirst + BusFrame::kCheck, BusCheck(head)}}) {
    plan.Add(sim::FaultRule{
        .fault = sim::Fault::GarbledByte, .address = address, .value = position, .pattern = byte});
  }
}
