#include "radio/shell/demo_radio.hpp"

#include <optional>

#include "common/link/bus_map.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/model/squelch_codes.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"

namespace {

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

}  // namespace

std::vector<uint8_t> BlankRadioMemory(int size) {
  CodePlug plug;
  const uint8_t size_class = size == BusMap::kRadioSize2K ? kSize2K : kSize8K;
  BlankCodePlug(plug, size_class);
  TakeWorkingCopies(plug);
  const int tail = plug.LastAddress + 1 - BusMap::kRadioTailLength;
  for (int i = 0; i < BusMap::kRadioTailLength; ++i) plug.Byte(tail + i) = kDemoRadioTail[i];
  StoreChecksum(plug);
  return std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + plug.LastAddress + 1);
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

std::vector<uint8_t> DemoRadioDeviceMemory(std::string_view device, int radio_size) {
  CodePlug plug;
  BuildDemoCodePlug(plug, radio_size == BusMap::kRadioSize2K ? kSize2K : kSize8K);
  if (device == sim::kRadioName) {
    return std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + plug.LastAddress + 1);
  }
  if (device == sim::kSignallingBoardName) {
    return std::vector<uint8_t>(plug.SignallingBoardImage.begin(), plug.SignallingBoardImage.end());
  }
  if (device == sim::kEncryptionBoardName) {
    return std::vector<uint8_t>(plug.EncryptionBoardImage.begin(), plug.EncryptionBoardImage.end());
  }
  return {};
}

void AddDemoRadio(sim::SimulatedBus& bus) {
  constexpr int size = BusMap::kRadioSize8K;
  bus.Add(sim::MakeRadio(DemoRadioDeviceMemory(sim::kRadioName, size)));
  bus.Add(sim::MakeSignallingBoard(DemoRadioDeviceMemory(sim::kSignallingBoardName, size)));
  bus.Add(sim::MakeEncryptionBoard(DemoRadioDeviceMemory(sim::kEncryptionBoardName, size)));
}

std::vector<uint8_t> DemoRadioDataFile() {
  CodePlug plug;
  BuildDemoCodePlug(plug);
  return EncodeDataFile(plug);
}
