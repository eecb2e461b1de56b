// A radio data file of any length and content: the length check, the
// decoding into the code plug, the header check and, for a file the header
// check accepts, every decoding the radio programmer makes of a code plug
// right after it is loaded: the installed options, the frequencies of every
// mode in both display forms, the codes of every mode and of every code
// list entry as text, the scan plans and the stored-frequency check. The
// checksum is not required: a hostile file can always carry a right one.

#include <array>
#include <string>

#include "radio/model/code_plug.hpp"
#include "radio/model/code_plug_check.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/model/squelch_codes.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace map = CodePlugMap;

namespace {

struct ModeFrequency {
  int field;
  Direction direction;
};
constexpr std::array<ModeFrequency, 3> kModeFrequencies = {{
    {map::ModeRxFrequency, Direction::Receive},
    {map::ModeTxFrequency, Direction::Transmit},
    {map::ModeAltTxFrequency, Direction::Transmit},
}};

constexpr std::array<ModeBits, 12> kModeBits = {
    ModeFields::TransmitInhibit,   ModeFields::TimeOutTimer,      ModeFields::ScanEnable,
    ModeFields::ScanSquelch,       ModeFields::TalkbackScan,      ModeFields::PriorityTwoSelect,
    ModeFields::PriorityOneSelect, ModeFields::NpListSelect,      ModeFields::OperatorMpl,
    ModeFields::Extender,          ModeFields::ReverseBurst,      ModeFields::UnmuteMuteType,
};

void DecodeFrequencies(const CodePlug& plug, const InstalledOptions& options, int mode) {
  for (const ModeFrequency& m : kModeFrequencies) {
    const FrequencyField field = ReadModeFrequency(plug, mode, m.field);
    const Frequency f = DecodeFrequency(plug, field, m.direction);
    (void)FrequencyInRange(plug, m.direction, f);
    (void)FrequencyInBand(plug, m.direction, f);
    (void)VcoRangeBits(plug, m.direction, f);
    if (m.direction == Direction::Receive) (void)SpurFrequencyTest(plug, options, f);
    for (FrequencyDestination to : {FrequencyDestination::Screen, FrequencyDestination::Printer}) {
      const FrequencyDisplay shown = FrequencyText(plug, to, m.direction, field);
      FUZZ_CHECK(!shown.text.empty());
    }
  }
}

void DecodeCodes(const CodeTables& tables, const CodeListEntry& entry) {
  for (Direction d : {Direction::Receive, Direction::Transmit}) {
    const CodeWord word = entry.For(d);
    // Every code text fills its 10-character field exactly.
    FUZZ_CHECK(CodeText(tables, word.high, word.low, d).size() == 10);
  }
}

// A file written back from the decoded state reads in as the same state.
void CheckRoundTrip(const CodePlug& plug) {
  CodePlug again;
  FUZZ_CHECK(DecodeDataFile(EncodeDataFile(plug), again));
  FUZZ_CHECK(again.SizeClass == plug.SizeClass);
  FUZZ_CHECK(again.image == plug.image);
  FUZZ_CHECK(again.BandIndex == plug.BandIndex);
  FUZZ_CHECK(again.RadioDescription == plug.RadioDescription);
  FUZZ_CHECK(again.SignallingBoardImage == plug.SignallingBoardImage);
  FUZZ_CHECK(again.EncryptionBoardImage == plug.EncryptionBoardImage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CodePlug plug;
  ClearCodePlug(plug);
  if (!DecodeDataFile(std::span<const uint8_t>(data, size), plug)) return 0;
  FUZZ_CHECK(plug.RadioDescription.size() <= static_cast<size_t>(kDescriptionLength));
  FUZZ_CHECK(plug.BandIndex <= map::BandCount);
  CheckRoundTrip(plug);

  SetModeLimits(plug, plug.SizeClass);
  TakeWorkingCopies(plug);
  (void)ComputeChecksum(plug);
  if (!ValidateCodePlugHeader(plug)) return 0;

  InstalledOptions options;
  LoadInstalledOptions(plug, options);
  CodeTables tables;
  BuildCodeTables(tables);
  (void)BandName(plug.BandIndex);
  const int user_modes = plug.Byte(map::UserModeCount);
  const int total_modes = plug.Byte(map::TotalModeCount);
  for (int mode = 1; mode <= total_modes; ++mode) {
    DecodeFrequencies(plug, options, mode);
    DecodeCodes(tables, ModeCodes(plug, mode));
    for (const ModeBits& bits : kModeBits) (void)ReadModeBits(plug, mode, bits);
    if (mode <= user_modes) {
      ScanPlan plan = ReadScanPlan(plug, mode);
      FixScanList(plan, user_modes, plug.MaxModes);
    }
  }
  const int entries = kFirstModeCodeEntry - 1 + plug.Byte(map::CodeListCount);
  for (int n = 1; n <= entries; ++n) DecodeCodes(tables, ReadCodeListEntry(plug, n));
  bool out_of_range = false;
  CheckModeFrequencies(plug, out_of_range);
  (void)AdvancedModeAreaEnd(plug, user_modes);
  return 0;
}
