#pragma once
// The driver against the in-process simulator: a bus with the standard
// devices, its ports on virtual time, and the program-wide bus objects.

#include <gtest/gtest.h>

#include <vector>

#include "common/link/bus_map.hpp"
#include "common/link/bus_transaction.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"

struct SimulatedLink {
  explicit SimulatedLink(int radio_size = BusMap::kRadioSize8K, int box_com = 0,
                         sim::VirtualPortConfig config = {}, BusProgram program = BusProgram::Radio)
      : ports(bus, config, box_com), context(&ports, program) {
    std::vector<uint8_t> memory(static_cast<size_t>(radio_size));
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i * 7 + i / 256);
    bus.Add(sim::MakeRadio(memory));
    bus.Add(sim::MakeSignallingBoard(sim::DemoSignallingBoardImage()));
    bus.Add(sim::MakeEncryptionBoard(sim::DemoEncryptionBoardImage()));
    bus.Add(
        sim::MakeControlHead(false, sim::DemoControlHeadImage(BusMap::kControlHeadSize2K, false)));
    bus.Add(
        sim::MakeControlHead(true, sim::DemoControlHeadImage(BusMap::kControlHeadSize8K, true)));
  }

  // One command step: status to 0, then the transaction; returns the status.
  uint16_t Run(BusOp op, uint16_t address = 0, uint16_t count = 0) {
    context.status = 0;
    BusTransaction(context, address, count, op, port_word);
    return context.status;
  }
  uint16_t Run(uint16_t op) {
    context.status = 0;
    BusTransaction(context, 0, 0, op, port_word);
    return context.status;
  }
  sim::SimDevice& Radio() { return *bus.Find(sim::kRadioName); }
  sim::VirtualPort& Com1() { return ports.Port(1); }

  sim::SimulatedBus bus;
  sim::SimulatedPorts ports;
  BusContext context;
  uint16_t port_word = 0;
};
