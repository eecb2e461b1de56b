// A control head data file of any length and content: the length check,
// the decoding into the image, the size layout and section pointers taken
// from it, the header and checksum tests, the display names loaded and
// packed back (never past the name memory or the directory), the DEK
// reorganisations, the ports and the clone (never past the key and lamp
// tables and the unit's own bytes) and the printed
// report of both units to the memory printer. The report is printed
// whatever the checks say: a hostile file can always carry a right header
// and checksum.

#include <string>

#include "controlhead/editors/button_functions.hpp"
#include "controlhead/editors/dek_buttons.hpp"
#include "controlhead/editors/display_names.hpp"
#include "controlhead/editors/front_rear_clone.hpp"
#include "controlhead/editors/vip_ports.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/model/control_head_image.hpp"
#include "controlhead/shell/control_head_programmer.hpp"
#include "controlhead/shell/control_head_report.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

// A file written back from the decoded image reads in as the same image.
void CheckRoundTrip(const ControlHeadImage& image) {
  ControlHeadImage again;
  FUZZ_CHECK(DecodeControlHeadDataFile(EncodeControlHeadDataFile(image), again));
  FUZZ_CHECK(again.bytes == image.bytes);
  FUZZ_CHECK(again.SizeClass == image.SizeClass);
  FUZZ_CHECK(again.RadioDescription == image.RadioDescription);
}

// The names as loaded fit the memory, and packing them changes nothing
// outside the name directory and the name memory.
void CheckNames(const ControlHeadImage& image) {
  const DisplayNames names = ReadDisplayNames(image);
  FUZZ_CHECK(FreeNameSpace(image, names) >= 0);
  ControlHeadImage packed = image;
  ClearNameMemory(packed);
  PackNames(packed, names);
  const int directory_end =
      image.NameDirectory + image.NameDirectoryRecords * ControlHeadMap::NameCategoryRecordSize;
  const int memory_end = image.NameMemoryStart + image.NameMemorySize;
  for (int i = 0; i < static_cast<int>(image.bytes.size()); ++i) {
    const bool directory = i >= image.NameDirectory && i < directory_end;
    const bool memory = i >= image.NameMemoryStart && i < memory_end;
    if (!directory && !memory) FUZZ_CHECK(packed.bytes[i] == image.bytes[i]);
  }
}

// Every DEK and port routine and the clone, one after another: what they
// change lies in the key table, the lamp table, or the unit type and key
// record 1 that the clone sets at their fixed places.
void CheckDekPortsAndClone(const ControlHeadImage& image) {
  namespace map = ControlHeadMap;
  ControlHeadImage changed = image;
  (void)ReadDekButtons(changed);
  (void)DekDuplicateRule(ReadDekButtons(changed), DekUnits(changed));
  ChangeDekUnitCount(changed, 1);
  ChangeDekUnitCount(changed, 0);
  MoveVipToDekUnit1(changed);
  changed.Byte(map::DekUnitCount) = 2;
  AssignDekFunction(changed, 1, DekFunction::Sts, 5);
  AssignDekFunction(changed, 9, DekFunction::Msg, 16);
  const VipPortFunctions inputs = DecodeVipInputs(changed, true);
  const VipPortFunctions outputs = DecodeVipOutputs(changed, true);
  (void)CheckVipRules(inputs, outputs, DekUnits(changed));
  StoreVipSettings(changed, inputs, outputs, DekUnits(changed));
  ChangeDekUnitCount(changed, 1);
  ChangeDekUnitCount(changed, 0);
  changed.Byte(map::DekUnitCount) = image.Byte(map::DekUnitCount);
  HeadUnit unit = HeadUnit::Front;
  CloneFrontRear(changed, unit);
  const int keys_end = changed.KeyTable + KeyRecordsInImage(changed) * map::KeyRecordSize;
  const int lamps_end = changed.LampTable + LampRecordsInImage(changed) * map::LampRecordSize;
  const int key_one = SectionsOf(changed.SizeClass).key_table;
  for (int i = 0; i < static_cast<int>(image.bytes.size()); ++i) {
    const bool keys = i >= changed.KeyTable && i < keys_end;
    const bool lamps = i >= changed.LampTable && i < lamps_end;
    const bool unit_bytes =
        i == map::UnitType || (i >= key_one && i < key_one + map::KeyRecordSize);
    if (!keys && !lamps && !unit_bytes) FUZZ_CHECK(changed.bytes[i] == image.bytes[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHost fuzz;
  ControlHeadImage image;
  ClearControlHeadImage(image);
  if (!DecodeControlHeadDataFile(std::span<const uint8_t>(data, size), image)) return 0;
  FUZZ_CHECK(image.RadioDescription.size() <= static_cast<size_t>(kHeadDescriptionLength));
  CheckRoundTrip(image);

  SetSizeLayout(image, image.SizeClass);
  LoadImagePointers(image);
  (void)CheckImageChecksum(image);
  (void)ImageHeaderMatchesLayout(image);
  (void)KeypadHasStatusOrMessage(image);
  CheckNames(image);
  CheckDekPortsAndClone(image);
  for (HeadUnit unit : {HeadUnit::Front, HeadUnit::Rear}) {
    host::Host& host = fuzz.Reset();
    PrintControlHead(host, image, unit);
    FUZZ_CHECK(!fuzz.test.printer.output.empty());
  }
  return 0;
}
