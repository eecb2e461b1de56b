#pragma once
// The demo radio a newcomer meets under `kvedit --simulate`, in kvsim and in
// the demo data folder (DEMO.KVD): built here, at the radio programmer's
// edge, and handed to the simulator as plain device memories.

#include <cstdint>
#include <string_view>
#include <vector>

#include "radio/model/code_plug.hpp"

namespace sim {
class SimulatedBus;
}

// The demo radio as the radio programmer holds it after reading it (and
// loading DEMO.KVD): a code plug of the size class on the UHF 450-470 band
// with eight user modes and two option modes on their frequencies, some
// with a PL code; the 1200-series signalling board and the advanced
// encryption board fitted, with siren, DTMF and front/rear control units;
// the option sections and board images as the system configuration step
// writes them, the board check bytes as programming stores them, the
// radio's own tail and the checksum. The band and the description are what
// DEMO.KVD keeps beside the image (a radio read leaves them to the
// technician). False when a demo mode does not fit the band or a board
// check range its image (a fault of the demo tables, which the tests catch).
bool BuildDemoCodePlug(CodePlug& plug, uint8_t size_class = kSize8K);

// A blank code plug of 2048 or 8192 bytes, as the radio programmer creates
// it, with a radio-owned tail of serial and tuning bytes and a checksum that
// covers it: a radio memory for tests that need no content of note.
std::vector<uint8_t> BlankRadioMemory(int size);

// The memory the demo radio (of radio_size bytes) or one of its boards
// starts with, by simulated device name; empty for any other name.
std::vector<uint8_t> DemoRadioDeviceMemory(std::string_view device, int radio_size);

// The 8K demo radio and its two boards on the bus: kvedit's --simulate.
void AddDemoRadio(sim::SimulatedBus& bus);

// DEMO.KVD: the demo code plug as a data file.
std::vector<uint8_t> DemoRadioDataFile();
