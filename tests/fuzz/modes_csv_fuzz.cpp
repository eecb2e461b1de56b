// A CSV of modes of any content through kvtool's import, into a low-band 2K
// code plug with modes set and into the demo 8K code plug with its option
// modes and options: a refused table leaves the code plug as it was; an
// accepted one leaves a code plug the programs' header check accepts, with
// every stored frequency in the band's range and every mode pointing into
// its code list, and its own export imported again changes no byte.

#include <string_view>

#include "cli/mode_csv.hpp"
#include "radio/model/code_plug_check.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/shell/demo_radio.hpp"
#include "tests/fuzz/fuzz_target.hpp"
#include "tests/support/code_plugs.hpp"

namespace map = CodePlugMap;

namespace {

const CodeTables& Codes() {
  return SharedCodeTables();
}

CodePlug LowBandPlug() {
  CodePlug plug = BlankBandPlug(kSize2K, 1);
  // Basic encryption: the receive spur test applies.
  plug.Byte(map::EncryptionSection) = 0x80;
  const FrequencyField field = *EncodeFrequency(plug, Direction::Transmit, Mhz("29.7"));
  for (int mode = 1; mode <= 4; ++mode) WriteModeFrequency(plug, mode, map::ModeTxFrequency, field);
  return plug;
}

CodePlug DemoPlug() {
  CodePlug plug;
  BuildDemoCodePlug(plug);
  return plug;
}

void Check(std::string_view text, const CodePlug& before) {
  CodePlug plug = before;
  const ModesImport result = ImportModesCsv(text, plug, Codes());
  if (!result.ok) {
    FUZZ_CHECK(plug.image == before.image);
    FUZZ_CHECK(result.line >= 1);
    FUZZ_CHECK(!result.reason.empty());
    return;
  }
  FUZZ_CHECK(ValidateCodePlugHeader(plug));
  bool out_of_range = false;
  CheckModeFrequencies(plug, out_of_range);
  FUZZ_CHECK(!out_of_range);
  const int entries = plug.Byte(map::CodeListCount);
  FUZZ_CHECK(entries <= plug.MaxCodeEntries);
  for (int mode = 1; mode <= plug.Byte(map::TotalModeCount); ++mode) {
    const int ref = ReadModeByte(plug, mode, map::ModeCodeRef);
    FUZZ_CHECK(ref == 0 || (ref >= kFirstModeCodeEntry && ref < kFirstModeCodeEntry + entries));
  }
  CodePlug again = plug;
  FUZZ_CHECK(ImportModesCsv(ModesCsv(plug, Codes()), again, Codes()).ok);
  FUZZ_CHECK(again.image == plug.image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CodePlug low_band = LowBandPlug();
  static const CodePlug demo = DemoPlug();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, low_band);
  Check(text, demo);
  return 0;
}
