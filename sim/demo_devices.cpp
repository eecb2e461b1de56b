/*
 * Builds the simulated devices that sit on the bus and the memory images they can start with. The
 * Make functions take ownership of the bytes they are given and pair them with a select code and a
 * base address, adding tail or preparation settings where a device has them. The image functions
 * return zeroed memory with a few header fields filled in.
 */
#include "sim/demo_devices.hpp"

#include "common/link/bus_frame.hpp"
#include "common/link/bus_map.hpp"

namespace sim {

namespace {

// The control head image header (the control head programmer's map).
constexpr int kHeadChecksumWord = 2;
constexpr int kHeadLastAddressWord = 4;
constexpr int kHeadUnitType = 6;
// Summing starts just past the checksum word in bytes 2 and 3, so storing the sum does not alter
// what was summed.
constexpr int kHeadChecksumFirst = 4;
constexpr int kHeadUsed2K = 2048;
constexpr int kHeadUsed8K = 6144;
// The encryption board keeps its version in its first byte.
constexpr int kEncryptionVersionByte = 0;

// Needs room for two bytes at offset; 0x07FF is stored as 07, then FF.
void SetWordBigEndian(std::vector<uint8_t>& image, int offset, uint16_t value) {
  image[static_cast<size_t>(offset)] = static_cast<uint8_t>(value >> 8);
  image[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

SimDevice MakeRadio(std::vector<uint8_t> memory) {
  SimDevice radio(kRadioName, BusSelectCode::kRadio, BusMap::kRadioBase, std::move(memory));
  radio.SetOwnedTail(BusMap::kRadioTailLength);
  return radio;
}

SimDevice MakeSignallingBoard(std::vector<uint8_t> memory) {
  SimDevice board(kSignallingBoardName, BusSelectCode::kSignallingBoard,
                  BusMap::kSignallingBoardBase, std::move(memory));
  board.SetPreparation(
      {BusMap::kBoardPreparation, static_cast<uint16_t>(BusMap::kBoardPreparation + 1)}, true);
  return board;
}

SimDevice MakeEncryptionBoard(std::vector<uint8_t> memory) {
  SimDevice board(kEncryptionBoardName, BusSelectCode::kEncryptionBoard,
                  BusMap::kEncryptionBoardBase, std::move(memory));
  board.SetPreparation({BusMap::kBoardPreparation}, true);
  return board;
}

SimDevice MakeControlHead(bool rear, std::vector<uint8_t> memory) {
  return SimDevice(rear ? kRearHeadName : kFrontHeadName,
                   rear ? BusSelectCode::kRearHead : BusSelectCode::kFrontHead,
                   BusMap::kControlHeadBase, std::move(memory));
}

std::vector<uint8_t> PlainRadioMemory(int size) {
  std::vector<uint8_t> memory(static_cast<size_t>(size), 0);
  // The word holds the last offset, not the length: 2048 bytes give 0x07FF.
  SetWordBigEndian(memory, BusMap::kSizeWordOffset, static_cast<uint16_t>(size - 1));
  return memory;
}

std::vector<uint8_t> DemoControlHeadImage(int size, bool rear) {
  std::vector<uint8_t> image(static_cast<size_t>(size), 0);
  // Any size but the 2K one takes the 8K figure, so such an image must hold at least 6144 bytes.
  const int used = size == BusMap::kControlHeadSize2K ? kHeadUsed2K : kHeadUsed8K;
  SetWordBigEndian(image, kHeadLastAddressWord,
                   static_cast<uint16_t>(BusMap::kControlHeadBase + used - 1));
  image[kHeadUnitType] = rear ? BusSelectCode::kRearHead : BusSelectCode::kFrontHead;
  uint16_t sum = 0;
  for (int i = kHeadChecksumFirst; i < used; ++i) {
    const uint8_t byte = image[static_cast<size_t>(i)];
    // Adds big-endian words modulo 65536: 0x12 at an even offset and 0x34 after it add 0x1234. The
    // address and unit type must already be in place.
    sum = static_cast<uint16_t>(sum + (i % 2 == 0 ? byte * 256 : byte));
  }
  SetWordBigEndian(image, kHeadChecksumWord, sum);
  return image;
}

std::vector<uint8_t> DemoSignallingBoardImage() {
  return std::vector<uint8_t>(BusMap::kSignallingBoardSize, 0);
}

std::vector<uint8_t> DemoEncryptionBoardImage() {
  std::vector<uint8_t> image(BusMap::kEncryptionBoardSize, 0);
  image[kEncryptionVersionByte] = 1;  // a version the programmer can handle
  return image;
}

}  // namespace sim
