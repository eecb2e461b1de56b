#pragma once
// Where the devices answer on the bus: the first address and size of each
// EEPROM, the radio's own tail and the board preparation address.

#include <cstdint>

namespace BusMap {
// The radio EEPROM: image offset i at 0x8000 + i, 2K or 8K.
inline constexpr uint16_t kRadioBase = 0x8000;
inline constexpr int kRadioSize2K = 2048;
inline constexpr int kRadioSize8K = 8192;
// The last 16 bytes of the radio EEPROM belong to the radio and are never
// written by the programmer.
inline constexpr int kRadioTailLength = 16;
// The 1200-series signalling board: 120 bytes.
inline constexpr uint16_t kSignallingBoardBase = 0xB600;
inline constexpr int kSignallingBoardSize = 120;
// The advanced encryption board: 512 bytes in two blocks.
inline constexpr uint16_t kEncryptionBoardBase = 0x6E00;
inline constexpr int kEncryptionBoardSize = 512;
// Board preparation writes go to this address (the signalling board takes a
// second one at the address after it, 0x0000).
inline constexpr uint16_t kBoardPreparation = 0xFFFF;
// The control heads: image byte i at 0x8000 + i.
inline constexpr uint16_t kControlHeadBase = 0x8000;
inline constexpr int kControlHeadSize2K = 2048;
inline constexpr int kControlHeadSize8K = 8192;
inline constexpr int kBlockSize = 256;
// Every EEPROM image starts with its size word: the last address, high byte
// first (0x07FF for 2K, 0x1FFF for 8K).
inline constexpr int kSizeWordOffset = 0;
}  // namespace BusMap
