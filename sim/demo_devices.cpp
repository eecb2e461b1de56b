#include "sim/demo_devices.hpp"

#include "common/link/bus_frame.hpp"
#include "common/link/bus_map.hpp"
#include "radio/model/code_plug.hpp"
#include "sim/simulated_bus.hpp"

namespace sim {

namespace {

// The control head image header (the control head programmer's map).
constexpr int kHeadChecksumWord = 2;
constexpr int kHeadLastAddressWord = 4;
constexpr int kHeadUnitType = 6;
constexpr int kHeadChecksumFirst = 4;
constexpr int kHeadUsed2K = 2048;
constexpr int kHeadUsed8K = 6144;
// The encryption board keeps its version in its first byte.
constexpr int kEncryptionVersionByte = 0;

// The demo radio's own bytes at the end of its EEPROM (serial number and
// tuning values), which the programmer reads but never writes.
constexpr uint8_t kDemoRadioTail[BusMap::kRadioTailLength] = {
    0x4B, 0x34, 0x34, 0x30, 0x30, 0x2D, 0x30, 0x37, 0x31, 0x35, 0x12, 0x9C, 0x3E, 0x81, 0x07, 0x5D};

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

std::vector<uint8_t> DemoRadioImage(int size) {
  CodePlug plug;
  const uint8_t size_class = size == BusMap::kRadioSize2K ? kSize2K : kSize8K;
  BlankCodePlug(plug, size_class);
  TakeWorkingCopies(plug);
  const int tail = plug.LastAddress + 1 - BusMap::kRadioTailLength;
  for (int i = 0; i < BusMap::kRadioTailLength; ++i) plug.Byte(tail + i) = kDemoRadioTail[i];
  StoreChecksum(plug);
  return std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + plug.LastAddress + 1);
}

std::vector<uint8_t> DemoControlHeadImage(int size, bool rear) {
  std::vector<uint8_t> image(static_cast<size_t>(size), 0);
  const int used = size == BusMap::kControlHeadSize2K ? kHeadUsed2K : kHeadUsed8K;
  SetWordBigEndian(image, kHeadLastAddressWord,
                   static_cast<uint16_t>(BusMap::kControlHeadBase + used - 1));
  image[kHeadUnitType] = rear ? BusSelectCode::kRearHead : BusSelectCode::kFrontHead;
  uint16_t sum = 0;
  for (int i = kHeadChecksumFirst; i < used; ++i) {
    const uint8_t byte = image[static_cast<size_t>(i)];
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

void AddDemoDevices(SimulatedBus& bus) {
  bus.Add(MakeRadio(DemoRadioImage(BusMap::kRadioSize8K)));
  bus.Add(MakeSignallingBoard(DemoSignallingBoardImage()));
  bus.Add(MakeEncryptionBoard(DemoEncryptionBoardImage()));
  bus.Add(MakeControlHead(false, DemoControlHeadImage(BusMap::kControlHeadSize8K, false)));
  bus.Add(MakeControlHead(true, DemoControlHeadImage(BusMap::kControlHeadSize8K, true)));
}

}  // namespace sim
