#include "sim/demo_devices.hpp"

#include <iterator>
#include <optional>

#include "common/link/bus_frame.hpp"
#include "common/link/bus_map.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/model/function_catalogue.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/model/squelch_codes.hpp"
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

// The demo radio's band (BandTable index), its mode counts and modes.
constexpr uint16_t kDemoBand = 8;  // "UHF 450-470      "
constexpr int kDemoUserModes = 8;
constexpr int kDemoOptionModes = 2;
constexpr const char* kDemoRadioDescription =
    "DEMO K4400 UHF 450-470: VKD1200, ADV. VOXSHROUD, SIREN, DTMF, FRONT/REAR HEADS";

struct DemoMode {
  Frequency receive;
  Frequency transmit;
  // PL tone on both directions in ten-thousandths of a hertz; 0 for
  // carrier squelch.
  int64_t pl_tone;
};

// Modes 1 to 8 are the user modes, 9 and 10 the option modes.
constexpr DemoMode kDemoModes[kDemoUserModes + kDemoOptionModes] = {
    {Mhz("453.0250"), Mhz("458.0250"), 1'000'000},  // 100.0 Hz
    {Mhz("453.0500"), Mhz("458.0500"), 1'000'000},
    {Mhz("453.1000"), Mhz("458.1000"), 1'318'000},  // 131.8 Hz
    {Mhz("453.1250"), Mhz("458.1250"), 0},
    {Mhz("460.0250"), Mhz("465.0250"), 1'622'000},  // 162.2 Hz
    {Mhz("460.0500"), Mhz("465.0500"), 0},
    {Mhz("462.5500"), Mhz("462.5500"), 0},
    {Mhz("469.5000"), Mhz("469.5000"), 1'000'000},
    {Mhz("451.2500"), Mhz("456.2500"), 0},
    {Mhz("451.2750"), Mhz("456.2750"), 0},
};

constexpr const char* kDemoHeadDescription[] = {
    "DEMO FRONT CONTROL HEAD: WAIL, YELP, HILO ON KEYPAD BUTTONS 1-3",
    "DEMO REAR CONTROL HEAD: WAIL, YELP, HILO ON KEYPAD BUTTONS 1-3",
};
// The keypad functions of buttons 1, 2 and 3.
constexpr ButtonFunction kDemoKeypad[] = {KeypadFunction::Wail, KeypadFunction::Yelp,
                                          KeypadFunction::Hilo};

// The options of the demo radio, as the technician switches them on in the
// system configuration step.
void SelectDemoOptions(InstalledOptions& options) {
  options.Signalling1200.value = true;
  options.AdvancedEncryption.value = true;
  options.SirenPublicAddress.value = true;
  options.DtmfTelephone.value = true;
  options.FrontRearUnits.value = true;
}

// Writes one mode's frequencies and codes; false when the band cannot hold
// a frequency or the code list is full.
bool WriteDemoMode(CodePlug& plug, int mode, const DemoMode& demo) {
  const std::optional<FrequencyField> rx = EncodeFrequency(plug, Direction::Receive, demo.receive);
  const std::optional<FrequencyField> tx =
      EncodeFrequency(plug, Direction::Transmit, demo.transmit);
  if (!rx || !tx) return false;
  if (!WriteModeFrequency(plug, mode, CodePlugMap::ModeRxFrequency, *rx) ||
      !WriteModeFrequency(plug, mode, CodePlugMap::ModeTxFrequency, *tx)) {
    return false;
  }
  if (demo.pl_tone == 0) return true;
  const std::optional<CodeWord> receive = PlCodeWord(demo.pl_tone, Direction::Receive);
  const std::optional<CodeWord> transmit = PlCodeWord(demo.pl_tone, Direction::Transmit);
  if (!receive || !transmit) return false;
  return !InternCodeEntry(plug, mode, CodeListEntry{*receive, *transmit});
}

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

bool BuildDemoCodePlug(CodePlug& plug, uint8_t size_class) {
  namespace map = CodePlugMap;
  ClearCodePlug(plug);
  BlankCodePlug(plug, size_class);
  SetModeLimits(plug, size_class);
  TakeWorkingCopies(plug);
  plug.BandIndex = kDemoBand;
  plug.RadioDescription = kDemoRadioDescription;

  // The system configuration step as confirmed by the technician: the new
  // mode counts, the options switched on, the slaved bits rebuilt.
  const int old_user = plug.Byte(map::UserModeCount);
  const int old_option = plug.Byte(map::TotalModeCount) - old_user;
  plug.Byte(map::UserModeCount) = kDemoUserModes;
  plug.Byte(map::TotalModeCount) = kDemoUserModes + kDemoOptionModes;
  ApplyModeCounts(plug, old_user, old_option, kDemoOptionModes);
  InstalledOptions options;
  LoadInstalledOptions(plug, options);
  SelectDemoOptions(options);
  plug.Byte(map::FrontRearByte) = 0x80;
  ApplyOptionChanges(plug, options, old_user);
  RebuildSlavedBits(plug);

  bool written = true;
  for (int mode = 1; mode <= kDemoUserModes + kDemoOptionModes; ++mode) {
    written = WriteDemoMode(plug, mode, kDemoModes[mode - 1]) && written;
  }

  const int tail = plug.LastAddress + 1 - BusMap::kRadioTailLength;
  for (int i = 0; i < BusMap::kRadioTailLength; ++i) plug.Byte(tail + i) = kDemoRadioTail[i];
  StoreChecksum(plug);
  return StoreSignallingBoardCheck(plug.SignallingBoardImage, true) &&
         StoreEncryptionBoardChecks(plug.EncryptionBoardImage) && written;
}

void BuildDemoControlHead(ControlHeadImage& image, HeadUnit unit) {
  ClearControlHeadImage(image);
  CreateBlankImage(image, HeadSize::EightK, unit);
  SetSizeLayout(image, HeadSize::EightK);
  LoadImagePointers(image);
  image.RadioDescription = kDemoHeadDescription[unit == HeadUnit::Rear ? 1 : 0];
  for (int button = 1; button <= static_cast<int>(std::size(kDemoKeypad)); ++button) {
    const CatalogueEntry* entry = FindCatalogueEntry(KeypadCatalogue, kDemoKeypad[button - 1]);
    KeyRecord record;
    const int key_code = KeyCodeOfButton(button);
    if (entry == nullptr || !ReadKeyRecord(image, key_code, record)) continue;
    // The function takes bytes 0-5 and the top bits of byte 6; the low bits
    // of byte 6 are the key's own identity.
    const int identity = ControlHeadMap::KeyIdentityByte;
    for (int i = 0; i < identity; ++i) record[i] = entry->record[i];
    record[identity] =
        static_cast<uint8_t>((entry->record[identity] & ControlHeadMap::KeyFunctionBits) |
                             (record[identity] & ControlHeadMap::KeyIdentityMask));
    WriteKeyRecord(image, key_code, record);
  }
  ComputeImageChecksum(image);
}

std::vector<uint8_t> DemoDeviceMemory(std::string_view device, int radio_size) {
  const bool rear = device == kRearHeadName;
  if (rear || device == kFrontHeadName) {
    ControlHeadImage head;
    BuildDemoControlHead(head, rear ? HeadUnit::Rear : HeadUnit::Front);
    std::vector<uint8_t> memory(BusMap::kControlHeadSize8K, 0);
    std::copy(head.bytes.begin(), head.bytes.end(), memory.begin());
    return memory;
  }
  CodePlug plug;
  BuildDemoCodePlug(plug, radio_size == BusMap::kRadioSize2K ? kSize2K : kSize8K);
  if (device == kRadioName) {
    return std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + plug.LastAddress + 1);
  }
  if (device == kSignallingBoardName) {
    return std::vector<uint8_t>(plug.SignallingBoardImage.begin(), plug.SignallingBoardImage.end());
  }
  if (device == kEncryptionBoardName) {
    return std::vector<uint8_t>(plug.EncryptionBoardImage.begin(), plug.EncryptionBoardImage.end());
  }
  return {};
}

std::vector<DemoFile> DemoDataFiles() {
  CodePlug plug;
  BuildDemoCodePlug(plug);
  ControlHeadImage head;
  BuildDemoControlHead(head, HeadUnit::Front);
  return {{"DEMO.KVD", EncodeDataFile(plug)}, {"DEMO.KHD", EncodeControlHeadDataFile(head)}};
}

void AddDemoDevices(SimulatedBus& bus) {
  constexpr int size = BusMap::kRadioSize8K;
  bus.Add(MakeRadio(DemoDeviceMemory(kRadioName, size)));
  bus.Add(MakeSignallingBoard(DemoDeviceMemory(kSignallingBoardName, size)));
  bus.Add(MakeEncryptionBoard(DemoDeviceMemory(kEncryptionBoardName, size)));
  bus.Add(MakeControlHead(false, DemoDeviceMemory(kFrontHeadName, size)));
  bus.Add(MakeControlHead(true, DemoDeviceMemory(kRearHeadName, size)));
}

}  // namespace sim
