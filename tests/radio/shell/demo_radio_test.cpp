// The demo radio: a code plug with both option boards and a few options
// that the radio programmer accepts, the bus of `kvedit --simulate` and
// kvsim serving exactly it, the demo folder shipping it as DEMO.KVD, and the
// blank radio memory the tests use.

#include "radio/shell/demo_radio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/link/bus_map.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "radio/model/code_plug_check.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/model/squelch_codes.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"

namespace map = CodePlugMap;

namespace {

TEST(DemoRadio, PassesEveryCheckAnAcquiredCodePlugMeets) {
  for (uint8_t size_class : {kSize8K, kSize2K}) {
    SCOPED_TRACE(size_class == kSize8K ? "8K" : "2K");
    CodePlug plug;
    ASSERT_TRUE(BuildDemoCodePlug(plug, size_class));
    EXPECT_EQ(plug.SizeClass, size_class);
    EXPECT_EQ(ComputeChecksum(plug), plug.Word(map::ChecksumWord));
    EXPECT_TRUE(ValidateCodePlugHeader(plug));
    bool out_of_range = true;
    CheckModeFrequencies(plug, out_of_range);
    EXPECT_FALSE(out_of_range);
    EXPECT_EQ(plug.BandIndex, 8);
    EXPECT_EQ(plug.Byte(map::RadioFlags) & 1, 0) << "not the low band";
    EXPECT_LE(plug.RadioDescription.size(), 79u);
  }
}

TEST(DemoRadio, HasBothBoardsAndAFewOtherOptions) {
  CodePlug plug;
  ASSERT_TRUE(BuildDemoCodePlug(plug));
  InstalledOptions o;
  LoadInstalledOptions(plug, o);
  // Both boards (M and A on the output screen), siren, DTMF and the
  // front/rear heads; nothing else.
  const std::pair<const OptionFlag InstalledOptions::*, bool> flags[] = {
      {&InstalledOptions::SirenPublicAddress, true}, {&InstalledOptions::PublicAddress, false},
      {&InstalledOptions::BasicEncryption, false},   {&InstalledOptions::FullEncryption, false},
      {&InstalledOptions::AdvancedEncryption, true}, {&InstalledOptions::PttIdEmergency, false},
      {&InstalledOptions::Signalling600, false},     {&InstalledOptions::VoiceStorage, false},
      {&InstalledOptions::DtmfTelephone, true},      {&InstalledOptions::SingleTone, false},
      {&InstalledOptions::Signalling1200, true},     {&InstalledOptions::SmartStatus, false},
      {&InstalledOptions::FrontRearUnits, true},     {&InstalledOptions::Vrs, false}};
  for (size_t i = 0; i < std::size(flags); ++i) {
    EXPECT_EQ(bool(o.*flags[i].first), flags[i].second) << "flag " << i;
  }
  // The boards hold the check bytes programming would store: storing them
  // again changes nothing, and the encryption board's version is readable.
  auto signalling = plug.SignallingBoardImage;
  auto encryption = plug.EncryptionBoardImage;
  ASSERT_TRUE(StoreSignallingBoardCheck(signalling, true));
  ASSERT_TRUE(StoreEncryptionBoardChecks(encryption));
  EXPECT_EQ(signalling, plug.SignallingBoardImage);
  EXPECT_EQ(encryption, plug.EncryptionBoardImage);
  EXPECT_LE(encryption[0], 1);
  // Neither board is left blank.
  EXPECT_NE(signalling, decltype(signalling){});
}

TEST(DemoRadio, ItsModesHoldFrequenciesOfTheBandAndSomeCodes) {
  CodePlug plug;
  ASSERT_TRUE(BuildDemoCodePlug(plug));
  const int users = plug.Byte(map::UserModeCount);
  const int total = plug.Byte(map::TotalModeCount);
  EXPECT_GE(users, 4);
  EXPECT_GE(total - users, 1) << "option mode programming has something to show";
  int coded = 0;
  for (int mode = 1; mode <= total; ++mode) {
    for (auto [field, direction] : {std::pair{map::ModeRxFrequency, Direction::Receive},
                                    std::pair{map::ModeTxFrequency, Direction::Transmit}}) {
      const FrequencyField stored = ReadModeFrequency(plug, mode, field);
      const Frequency f = DecodeFrequency(plug, stored, direction);
      EXPECT_FALSE(f.IsZero()) << "mode " << mode;
      EXPECT_TRUE(FrequencyInBand(plug, direction, f)) << "mode " << mode;
      EXPECT_EQ(EncodeFrequency(plug, direction, f), stored) << "mode " << mode;
    }
    if (!ModeCodes(plug, mode).IsCsq()) ++coded;
  }
  EXPECT_GE(coded, 2);
  EXPECT_LT(coded, total) << "some modes stay on carrier squelch";
}

TEST(DemoRadio, TheBusServesTheDemoRadioAndItsBoards) {
  sim::SimulatedBus bus;
  AddDemoRadio(bus);
  CodePlug plug;
  ASSERT_TRUE(BuildDemoCodePlug(plug));
  const auto& radio = bus.Find(sim::kRadioName)->Memory();
  ASSERT_EQ(radio.size(), 8192u);
  EXPECT_TRUE(std::equal(radio.begin(), radio.end(), plug.image.begin()));
  const auto& signalling = bus.Find(sim::kSignallingBoardName)->Memory();
  EXPECT_TRUE(std::equal(signalling.begin(), signalling.end(), plug.SignallingBoardImage.begin(),
                         plug.SignallingBoardImage.end()));
  const auto& encryption = bus.Find(sim::kEncryptionBoardName)->Memory();
  EXPECT_TRUE(std::equal(encryption.begin(), encryption.end(), plug.EncryptionBoardImage.begin(),
                         plug.EncryptionBoardImage.end()));
  // The radio programmer's bus carries no control heads.
  EXPECT_EQ(bus.Find(sim::kFrontHeadName), nullptr);
  EXPECT_EQ(bus.Find(sim::kRearHeadName), nullptr);
  // kvsim's small demo radio is the same radio in 2K.
  const std::vector<uint8_t> small = DemoRadioDeviceMemory(sim::kRadioName, 2048);
  CodePlug small_plug;
  ASSERT_TRUE(BuildDemoCodePlug(small_plug, kSize2K));
  ASSERT_EQ(small.size(), 2048u);
  EXPECT_TRUE(std::equal(small.begin(), small.end(), small_plug.image.begin()));
  EXPECT_TRUE(DemoRadioDeviceMemory("no such device", 8192).empty());
  EXPECT_TRUE(DemoRadioDeviceMemory(sim::kFrontHeadName, 8192).empty());
}

TEST(BlankRadioMemory, CarriesItsSizeWordTailAndChecksum) {
  const std::vector<uint8_t> radio = BlankRadioMemory(8192);
  ASSERT_EQ(radio.size(), 8192u);
  EXPECT_EQ(radio[0] << 8 | radio[1], 0x1FFF);
  // The stored checksum covers bytes 4 to the end, tail included.
  uint16_t sum = 0;
  for (int i = 4; i < 8192; ++i) {
    sum = static_cast<uint16_t>(sum + (i % 2 ? radio[i] : radio[i] * 256));
  }
  EXPECT_EQ(radio[2] << 8 | radio[3], sum);
  EXPECT_NE(radio[8191], 0);
  const std::vector<uint8_t> small = BlankRadioMemory(2048);
  ASSERT_EQ(small.size(), 2048u);
  EXPECT_EQ(small[0] << 8 | small[1], 0x07FF);
}

// The shipped DEMO.KVD is the demo radio; after a change to the demo,
// `build/bin/make_demo_files demo` writes it again.
TEST(DemoFolder, ShipsTheDemoRadioAsDemoKvd) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set: the demo folder is not known";
  std::ifstream in(std::string(source) + "/demo/DEMO.KVD", std::ios::binary);
  ASSERT_TRUE(in) << "demo/DEMO.KVD is missing";
  const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  EXPECT_EQ(shipped, DemoRadioDataFile())
      << "demo/DEMO.KVD differs from the demo radio: run build/bin/make_demo_files demo";
  CodePlug plug;
  ASSERT_TRUE(DecodeDataFile(DemoRadioDataFile(), plug));
  EXPECT_EQ(plug.BandIndex, 8);
}

}  // namespace
