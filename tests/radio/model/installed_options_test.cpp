/*
 * Checks how LoadInstalledOptions turns section bytes of a code plug image into option flags. One
 * table drives the test: each row puts its bytes into a fresh CodePlug, loads the options and
 * names the flags that must come out set. The pointer-to-member list from Flags() lets the same
 * loops preset and compare the flags, so a row needs no code of its own.
 */
#include "radio/model/installed_options.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace map = CodePlugMap;

// Every flag by name, so a row can list the ones it expects set.
const std::vector<std::pair<std::string, OptionFlag InstalledOptions::*>>& Flags() {
  // Built once and shared by later calls. A flag missing from this list is neither preset nor
  // compared, so a new member of InstalledOptions needs an entry here as well as its rows below.
  static const std::vector<std::pair<std::string, OptionFlag InstalledOptions::*>> flags = {
      {"SirenPublicAddress", &InstalledOptions::SirenPublicAddress},
      {"PublicAddress", &InstalledOptions::PublicAddress},
      {"BasicEncryption", &InstalledOptions::BasicEncryption},
      {"FullEncryption", &InstalledOptions::FullEncryption},
      {"AdvancedEncryption", &InstalledOptions::AdvancedEncryption},
      {"PttIdEmergency", &InstalledOptions::PttIdEmergency},
      {"Signalling600", &InstalledOptions::Signalling600},
      {"VoiceStorage", &InstalledOptions::VoiceStorage},
      {"DtmfTelephone", &InstalledOptions::DtmfTelephone},
      {"SingleTone", &InstalledOptions::SingleTone},
      {"Signalling1200", &InstalledOptions::Signalling1200},
      {"SmartStatus", &InstalledOptions::SmartStatus},
      {"FrontRearUnits", &InstalledOptions::FrontRearUnits},
      {"Vrs", &InstalledOptions::Vrs},
      {"DtmfSubFlag1", &InstalledOptions::DtmfSubFlag1},
      {"DtmfSubFlag2", &InstalledOptions::DtmfSubFlag2},
      {"DtmfSubFlag3", &InstalledOptions::DtmfSubFlag3},
  };
  return flags;
}

// Rows with 0x7F in a section's first byte set each bit but the top one and expect no flag: bit 7
// gates whatever the later bits or bytes choose.
TEST(LoadInstalledOptions, EachFlagFromItsSectionBits) {
  struct Case {
    std::vector<std::pair<int, uint8_t>> bytes;
    // Names not listed here must come out clear, which is how a row shows that one choice excludes
    // its neighbours.
    std::set<std::string> set;
    // Expected in both VrsVariant and VrsVariantSaved; it is 1 also where the Vrs flag is clear.
    int vrs_variant;
  };
  // Complementary values show which bit counts: PttIdSection + 1 gives PttIdEmergency for 0x02 and
  // VoiceStorage for 0xFD, which is each bit but that one. In SignallingSection + 1 the low two
  // bits choose: 1 is Signalling1200, 3 is SmartStatus and 2 is still Signalling600.
  const Case cases[] = {
      {{}, {}, 1},
      {{{map::SirenSection, 0x80}}, {"SirenPublicAddress"}, 1},
      {{{map::SirenSection, 0x80}, {map::SirenSection + 1, 0x80}}, {"PublicAddress"}, 1},
      {{{map::SirenSection, 0x7F}, {map::SirenSection + 1, 0x80}}, {}, 1},
      {{{map::EncryptionSection, 0x80}}, {"BasicEncryption"}, 1},
      {{{map::EncryptionSection, 0xFC}}, {"BasicEncryption"}, 1},  // AND 0x83 = 0x80
      {{{map::EncryptionSection, 0x81}}, {"FullEncryption"}, 1},
      {{{map::EncryptionSection, 0x82}}, {"AdvancedEncryption"}, 1},
      {{{map::EncryptionSection, 0x83}}, {}, 1},
      {{{map::EncryptionSection, 0x02}}, {}, 1},
      {{{map::PttIdSection, 0x80}, {map::PttIdSection + 1, 0x02}}, {"PttIdEmergency"}, 1},
      {{{map::PttIdSection, 0x80}, {map::PttIdSection + 1, 0xFD}}, {"VoiceStorage"}, 1},
      {{{map::PttIdSection, 0x7F}, {map::PttIdSection + 1, 0x02}}, {}, 1},
      {{{map::SignallingSection, 0x80}}, {"Signalling600"}, 1},
      {{{map::SignallingSection, 0x80}, {map::SignallingSection + 1, 0x02}}, {"Signalling600"}, 1},
      {{{map::SignallingSection, 0x80}, {map::SignallingSection + 1, 0x01}}, {"Signalling1200"}, 1},
      {{{map::SignallingSection, 0x80}, {map::SignallingSection + 1, 0x03}}, {"SmartStatus"}, 1},
      {{{map::SignallingSection, 0x7F}, {map::SignallingSection + 1, 0x03}}, {}, 1},
      {{{map::DtmfSection, 0x80}}, {"DtmfTelephone"}, 1},
      // DtmfSection byte 8: bit 2 the first sub-flag; bits 1-0: 1 the second,
      // 2 the third, 3 both.
      {{{map::DtmfSection, 0x80}, {map::DtmfSection + 8, 0x01}},
       {"DtmfTelephone", "DtmfSubFlag2"},
       1},
      {{{map::DtmfSection, 0x80}, {map::DtmfSection + 8, 0x02}},
       {"DtmfTelephone", "DtmfSubFlag3"},
       1},
      {{{map::DtmfSection, 0x80}, {map::DtmfSection + 8, 0x03}},
       {"DtmfTelephone", "DtmfSubFlag2", "DtmfSubFlag3"},
       1},
      {{{map::DtmfSection, 0x80}, {map::DtmfSection + 8, 0xFC}},
       {"DtmfTelephone", "DtmfSubFlag1"},
       1},
      {{{map::DtmfSection, 0x7F}, {map::DtmfSection + 8, 0x07}}, {}, 1},
      {{{map::SingleToneSection, 0x80}}, {"SingleTone"}, 1},
      {{{map::FrontRearByte, 0x80}}, {"FrontRearUnits"}, 1},
      {{{map::FrontRearByte, 0x7F}}, {}, 1},
      {{{map::RepeaterSection, 0x80}}, {"Vrs"}, 1},
      {{{map::RepeaterSection, 0x80}, {map::RepeaterSection + 1, 0x20}}, {"Vrs"}, 2},
      {{{map::RepeaterSection, 0x80}, {map::RepeaterSection + 1, 0xDF}}, {"Vrs"}, 1},
      {{{map::RepeaterSection, 0x7F}, {map::RepeaterSection + 1, 0x20}}, {}, 1},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    std::string trace;
    for (auto [offset, value] : c.bytes) {
      plug.Byte(offset) = value;
      // to_string takes the byte as an int, so 0x80 appears as 128 and not as a character.
      trace += std::to_string(offset) + "=" + std::to_string(value) + " ";
    }
    SCOPED_TRACE(trace);
    // Loaded over flags of an earlier code plug: every flag is set afresh.
    InstalledOptions options;
    for (const auto& [name, flag] : Flags()) options.*flag = OptionFlag{true, true};
    // Starts at 2 so that the rows expecting 1 fail if the load leaves the variant untouched.
    options.VrsVariant = options.VrsVariantSaved = 2;
    LoadInstalledOptions(plug, options);
    for (const auto& [name, flag] : Flags()) {
      const bool expected = c.set.count(name) != 0;
      // The parentheses are needed because plain member access binds tighter than the
      // pointer-to-member operator.
      EXPECT_EQ((options.*flag).value, expected) << name;
      EXPECT_EQ((options.*flag).FoundCopy, expected) << name;
    }
    EXPECT_EQ(options.VrsVariant, c.vrs_variant);
    EXPECT_EQ(options.VrsVariantSaved, c.vrs_variant);
  }
}

}  // namespace
