#pragma once
// The control heads khedit's --simulate serves, kvsim's heads and the demo
// data folder's DEMO.KHD: built here, at the control head programmer's
// edge, and handed to the simulator as plain device memories.

#include <cstdint>
#include <vector>

#include "controlhead/model/control_head_image.hpp"

namespace sim {
class SimulatedBus;
}

// The demo control head of either unit (DEMO.KHD is the front one): the
// blank 8K image with the siren tones WAIL, YELP and HILO on keypad buttons
// 1 to 3, a description and its checksum.
void BuildDemoControlHead(ControlHeadImage& image, HeadUnit unit);

// The 2048 or 8192 bytes of a head holding the image.
std::vector<uint8_t> HeadMemory(const ControlHeadImage& image);
// A head holding the blank image of the size and unit, checksum stored.
std::vector<uint8_t> BlankHeadMemory(HeadSize size, HeadUnit unit);
// A head holding the demo control head of the unit.
std::vector<uint8_t> DemoHeadMemory(HeadUnit unit);

// Both demo heads on the bus: khedit's --simulate.
void AddDemoHeads(sim::SimulatedBus& bus);

// DEMO.KHD: the demo front control head as a data file.
std::vector<uint8_t> DemoHeadDataFile();
