#pragma once
// The simulated devices with their standard addresses and select codes, and
// plain memories for devices whose content is of no note. The devices know
// nothing of the radio or the control head: each program builds the demo
// contents it serves (radio/shell/demo_radio.hpp,
// controlhead/shell/demo_heads.hpp) and hands them over as memories.

#include <cstdint>
#include <vector>

#include "sim/sim_device.hpp"

namespace sim {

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

// Plain device memories for tests that need a device without content of
// note. A radio memory of 2048 or 8192 bytes with its size word, zero
// elsewhere.
std::vector<uint8_t> PlainRadioMemory(int size);
// A control head memory of 2048 or 8192 bytes with its size word,
// unit type and checksum, zero elsewhere.
std::vector<uint8_t> DemoControlHeadImage(int size, bool rear);
// A board image: the signalling board blank, the encryption board at
// version 1.
std::vector<uint8_t> DemoSignallingBoardImage();
std::vector<uint8_t> DemoEncryptionBoardImage();

}  // namespace sim
