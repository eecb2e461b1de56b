#pragma once
// The simulated devices with their standard addresses and select codes, and
// the demo contents a newcomer meets under `kvedit --simulate`.

#include <cstdint>
#include <vector>

#include "sim/sim_device.hpp"

namespace sim {

class SimulatedBus;

// Device names on the bus.
inline constexpr const char* kRadioName = "radio";
inline constexpr const char* kSignallingBoardName = "signalling board";
inline constexpr const char* kEncryptionBoardName = "encryption board";
inline constexpr const char* kFrontHeadName = "front head";
inline constexpr const char* kRearHeadName = "rear head";

// The radio: 2048 or 8192 bytes from 0x8000, the last 16 its own.
SimDevice MakeRadio(std::vector<uint8_t> memory);
// The 1200-series signalling board: 120 bytes from 0xB600; it takes
// preparation writes at 0xFFFF and 0x0000 and refuses memory writes until
// prepared after its select.
SimDevice MakeSignallingBoard(std::vector<uint8_t> memory);
// The advanced encryption board: 512 bytes from 0x6E00, byte 0 its version;
// it takes a preparation write at 0xFFFF and likewise needs it.
SimDevice MakeEncryptionBoard(std::vector<uint8_t> memory);
// A control head: 2048 or 8192 bytes from 0x8000, select code 5 (front) or
// 6 (rear).
SimDevice MakeControlHead(bool rear, std::vector<uint8_t> memory);

// A blank code plug of 2048 or 8192 bytes, as the radio programmer creates
// it, with a radio-owned tail of serial and tuning bytes and a checksum that
// covers it.
std::vector<uint8_t> DemoRadioImage(int size);
// A control head image of 2048 or 8192 bytes with its size word, unit type
// and checksum.
std::vector<uint8_t> DemoControlHeadImage(int size, bool rear);
// A board image: the signalling board blank, the encryption board at
// version 1.
std::vector<uint8_t> DemoSignallingBoardImage();
std::vector<uint8_t> DemoEncryptionBoardImage();

// The whole demo bus: an 8K radio, both boards and both 8K control heads.
void AddDemoDevices(SimulatedBus& bus);

}  // namespace sim
