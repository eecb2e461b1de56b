/*
 * Gives a byte of a code plug a readable name from its area and offset. PlugByteName sends board
 * bytes to their own tables and tries an image byte against the layout in a fixed order: past the
 * end, the tail, the header, the sections, the code list, the mode records. The first range that
 * holds the byte names it. Offsets in the tables count from their own base, be it the image, a
 * section, a mode record or a board. The EEPROM's end, the code list and the record width depend
 * on the plug, so one offset can have different names in two plugs.
 */
#include "cli/plug_map_names.hpp"

#include <string_view>

#include "radio/model/mode_table.hpp"
#include "radio/model/squelch_codes.hpp"

namespace map = CodePlugMap;

namespace {

// A named field of width bytes at offset (of the image, of a section, of a
// mode record or of a board image).
struct MapEntry {
  std::string_view name;
  int offset;
  // In bytes: an entry at offset 4 with width 3 covers 4, 5 and 6.
  int width;
};

// Offsets here count from the start of the image. A header byte without an entry is not an error;
// it goes on to the later ranges and may end as "unnamed".
constexpr MapEntry kHeader[] = {
    {"SizeWord", map::SizeWord, 2},
    {"ChecksumWord", map::ChecksumWord, 2},
    {"SlavedAllocation", map::SlavedAllocation, 1},
    {"HeaderByte5", map::HeaderByte5, 1},
    {"HeaderByte6", map::HeaderByte6, 1},
    {"HeaderByte7", map::HeaderByte7, 1},
    {"UserModeCount", map::UserModeCount, 1},
    {"ModeRecordWidth", map::ModeRecordWidth, 1},
    {"AlertVolumeByte", map::AlertVolumeByte, 1},
    {"DefaultSquelch", map::DefaultSquelch, 1},
    {"AlertToneFlags", map::AlertToneFlags, 1},
    {"RadioFlags", map::RadioFlags, 1},
    {"HomeMode", map::HomeMode, 1},
    {"TotalModeCount", map::TotalModeCount, 1},
    {"ScanRxHangTime", map::ScanRxHangTime, 1},
    {"ScanTxHangTime", map::ScanTxHangTime, 1},
    {"HeaderBytes20", map::HeaderBytes20, 2},
    {"CodeListBase", map::CodeListBase, 2},
    {"OperatorMplCount", map::OperatorMplCount, 1},
    {"CodeListCount", map::CodeListCount, 1},
    {"HeaderByte40", map::HeaderByte40, 1},
    {"FrontRearByte", map::FrontRearByte, 1},
};

// The named positions inside the sections, by section offset.
struct SectionPosition {
  // The section's start offset in the image, not an index; SectionByteName compares it with
  // MapSection::offset.
  int section;
  MapEntry entry;
};

// Positions may overlap here, since SectionByteName collects every match and not just the first.
// Names that share a byte are joined in the order of this table.
constexpr SectionPosition kSectionPositions[] = {
    {map::SirenSection, {"SirenSettingsPos", map::SirenSettingsPos, 1}},
    {map::EncryptionSection, {"EncryptionControlPos", map::EncryptionControlPos, 1}},
    {map::EncryptionSection, {"EncryptionOwnerPos", map::EncryptionOwnerPos, 1}},
    {map::EncryptionSection, {"EncryptionAlertPos", map::EncryptionAlertPos, 1}},
    {map::EncryptionSection, {"EncryptionLevelPos", map::EncryptionLevelPos, 1}},
    {map::EncryptionSection, {"EncryptionEchoDelayPos", map::EncryptionEchoDelayPos, 1}},
    {map::SignallingSection, {"Vkd600FunctionsPos", map::Vkd600FunctionsPos, 1}},
    {map::SignallingSection, {"SignallingOwnerPos", map::SignallingOwnerPos, 1}},
    {map::SignallingSection, {"Vkd600EmergencyModePos", map::Vkd600EmergencyModePos, 1}},
    {map::SignallingSection, {"Vkd600FleetPos", map::Vkd600FleetPos, 1}},
    {map::SignallingSection, {"Vkd600GroupPos", map::Vkd600GroupPos, 1}},
    {map::SignallingSection, {"Vkd600UnitPos", map::Vkd600UnitPos, 2}},
    {map::SignallingSection, {"Vkd600PttIdPos", map::Vkd600PttIdPos, 1}},
    {map::SignallingSection, {"Vkd600SelCallPos", map::Vkd600SelCallPos, 1}},
    {map::SignallingSection, {"Vkd600StatusCountPos", map::Vkd600StatusCountPos, 1}},
    {map::SignallingSection, {"Vkd600MessageCountPos", map::Vkd600MessageCountPos, 1}},
    {map::SignallingSection, {"Vkd600UnitNamesPos", map::Vkd600UnitNamesPos, 1}},
    {map::SignallingSection, {"Vkd600StatusModePos", map::Vkd600StatusModePos, 1}},
    {map::SignallingSection, {"Vkd600AlarmPos", map::Vkd600AlarmPos, 1}},
    {map::PttIdSection, {"PttIdFlagsPos", map::PttIdFlagsPos, 1}},
    {map::PttIdSection, {"PttIdOwnerPos", map::PttIdOwnerPos, 1}},
    {map::PttIdSection, {"PttIdEmergencyModePos", map::PttIdEmergencyModePos, 1}},
    {map::PttIdSection, {"PttIdFleetPos", map::PttIdFleetPos, 1}},
    {map::PttIdSection, {"PttIdGroupPos", map::PttIdGroupPos, 1}},
    {map::PttIdSection, {"PttIdUnitPos", map::PttIdUnitPos, 2}},
    {map::SignallingSection, {"SignallingKindPos", map::SignallingKindPos, 1}},
    {map::DtmfSection, {"DtmfGroupPos", map::DtmfGroupPos, 1}},
    {map::DtmfSection, {"DtmfUnitPos", map::DtmfUnitPos, 2}},
    {map::DtmfSection, {"DtmfConnectPos", map::DtmfConnectPos, 2}},
    {map::DtmfSection, {"DtmfDigitTimePos", map::DtmfDigitTimePos, 1}},
    {map::DtmfSection, {"DtmfOwnerPos", map::DtmfOwnerPos, 1}},
    {map::DtmfSection, {"DtmfFunctionsPos", map::DtmfFunctionsPos, 1}},
    {map::DtmfSection, {"DtmfDisconnectPos", map::DtmfDisconnectPos, 2}},
    {map::DtmfSection, {"DtmfDelayPos", map::DtmfDelayPos, 1}},
    {map::DtmfSection, {"DtmfAlarmPos", map::DtmfAlarmPos, 1}},
    {map::RepeaterSection, {"RepeaterSwitchesPos", map::RepeaterSwitchesPos, 1}},
    {map::RepeaterSection, {"RepeaterSteeringPos", map::RepeaterSteeringPos, 1}},
    {map::RepeaterSection, {"RepeaterTimerPos", map::RepeaterTimerPos, 1}},
    {map::RepeaterSection, {"RepeaterTxCodePos", map::RepeaterTxCodePos, 1}},
    {map::RepeaterSection, {"RepeaterPlSlotsPos", map::RepeaterPlSlotsPos, 4}},
    {map::RepeaterSection, {"RepeaterToneBPos", map::RepeaterToneBPos, 1}},
    {map::RepeaterSection, {"RepeaterToneAPos", map::RepeaterToneAPos, 1}},
    {map::RepeaterSection, {"RepeaterToneWordPos", map::RepeaterToneWordPos, 2}},
    {map::RepeaterSection, {"RepeaterDestinationsPos", map::RepeaterDestinationsPos, 4}},
    {map::SingleToneSection, {"SingleToneCodesPos", map::SingleToneCodesPos, 14}},
    {map::SingleToneSection, {"SingleToneAlertPos", map::SingleToneAlertPos, 1}},
};

// Offsets count from the start of a record. Lookups stay below the plug's record width, so entries
// past the end of a narrower record are not reached. The fourth byte of the scan list reads
// "ModeScanList+3".
constexpr MapEntry kModeRecord[] = {
    {"ModeRxFrequency", map::ModeRxFrequency, 3},
    {"ModeTxFrequency", map::ModeTxFrequency, 3},
    {"ModeCodeRef", map::ModeCodeRef, 1},
    {"ModeTimerByte", map::ModeTimerByte, 1},
    {"ModeScanByte", map::ModeScanByte, 1},
    {"ModeFeatureByte", map::ModeFeatureByte, 1},
    {"ModeSlavedByte", map::ModeSlavedByte, 1},
    {"ModePriorityOne", map::ModePriorityOne, 1},
    {"ModePriorityTwo", map::ModePriorityTwo, 1},
    {"ModeAltTxFrequency", map::ModeAltTxFrequency, 3},
    {"ModeScanList", map::ModeScanList, 8},
};

// The last entry takes all bytes from BoardMemoryListPos to the end of the board, its width
// following from the board size. Bytes that no entry covers are named by their board offset alone.
constexpr MapEntry kSignallingBoard[] = {
    {"BoardFleetPos", map::BoardFleetPos, 1},
    {"BoardGroupPos", map::BoardGroupPos, 1},
    {"BoardUnitPos", map::BoardUnitPos, 2},
    {"BoardOwnerPos", map::BoardOwnerPos, 1},
    {"BoardDelayPos", map::BoardDelayPos, 1},
    {"BoardSpareBcdPos", map::BoardSpareBcdPos, 4},
    {"BoardAccessTonePos", map::BoardAccessTonePos, 1},
    {"BoardPttIdPos", map::BoardPttIdPos, 1},
    {"BoardEmergencyPos", map::BoardEmergencyPos, 1},
    {"BoardEmergencyModePos", map::BoardEmergencyModePos, 1},
    {"BoardStatusPos", map::BoardStatusPos, 1},
    {"BoardStatusModePos", map::BoardStatusModePos, 1},
    {"BoardStatusCountPos", map::BoardStatusCountPos, 1},
    {"BoardMessageCountPos", map::BoardMessageCountPos, 1},
    {"BoardCallPos", map::BoardCallPos, 1},
    {"BoardDecodePos", map::BoardDecodePos, 1},
    {"BoardMutingPos", map::BoardMutingPos, 1},
    {"BoardHornTimePos", map::BoardHornTimePos, 1},
    {"BoardLightsTimePos", map::BoardLightsTimePos, 1},
    {"BoardUnitNamesPos", map::BoardUnitNamesPos, 1},
    {"BoardFleetModePos", map::BoardFleetModePos, 1},
    {"BoardGroupModePos", map::BoardGroupModePos, 1},
    {"BoardSmartStatusPos", map::BoardSmartStatusPos, 1},
    {"BoardSmartCountPos", map::BoardSmartCountPos, 1},
    {"BoardMemoryListPos", map::BoardMemoryListPos, kSignallingBoardSize - map::BoardMemoryListPos},
};

constexpr MapEntry kEncryptionBoard[] = {
    {"AdvancedKeyCountByte", map::AdvancedKeyCountByte, 1},
    {"AdvancedScanSquelchByte", map::AdvancedScanSquelchByte, 1},
    {"AdvancedAlertByte", map::AdvancedAlertByte, 1},
    {"AdvancedSwitchByte", map::AdvancedSwitchByte, 1},
    {"AdvancedModeAreaPointer", map::AdvancedModeAreaPointer, 1},
    {"AdvancedIndexingBitmap", map::AdvancedIndexingBitmap, 2},
};

// name+k for byte k of a field; the name alone for its first byte.
std::string Within(std::string_view name, int k) {
  // Within("ModeRxFrequency", 2) gives "ModeRxFrequency+2".
  return std::string(name) + (k == 0 ? "" : "+" + std::to_string(k));
}

// Taking the table by reference keeps its length N, so one function serves tables of any size. The
// first entry that covers the offset wins, which means overlapping entries would hide one another.
// The result points into the table, or is null when no entry covers the offset.
template <size_t N>
const MapEntry* EntryAt(const MapEntry (&entries)[N], int offset) {
  for (const MapEntry& entry : entries) {
    if (offset >= entry.offset && offset < entry.offset + entry.width) return &entry;
  }
  return nullptr;
}

// The board offset is always part of the name, the field only when there is one: byte 7 in a field
// F that starts at 6 reads as the board's name, then "+7 (F+1)".
std::string BoardName(std::string_view board, const MapEntry* entry, int offset) {
  std::string name = std::string(board) + "+" + std::to_string(offset);
  if (entry != nullptr) name += " (" + Within(entry->name, offset - entry->offset) + ")";
  return name;
}

// A section byte with every name its position has (the 600-series and
// the 1200-series read the signalling section's second byte each in their
// own way).
std::string SectionByteName(const MapSection& section, int offset) {
  const int k = offset - section.offset;
  std::string names;
  for (const SectionPosition& position : kSectionPositions) {
    const MapEntry& entry = position.entry;
    // Both tests are needed, because position offsets are relative and the same k occurs in
    // several sections. For a section S at 100, byte 101 with positions A and B at 1 becomes "S+1
    // (A / B)".
    if (position.section == section.offset && k >= entry.offset && k < entry.offset + entry.width) {
      names += (names.empty() ? "" : " / ") + Within(entry.name, k - entry.offset);
    }
  }
  const std::string name = Within(section.name, k);
  return names.empty() ? name : name + " (" + names + ")";
}

}  // namespace

// The name must match exactly. Null means there is no such section; the option groups use the
// result without testing it, so their names have to be present in kMapSections.
const MapSection* FindMapSection(std::string_view name) {
  for (const MapSection& section : kMapSections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

// The offset counts from the start of the given area. Board names do not depend on the plug; image
// names do.
std::string PlugByteName(const CodePlug& plug, PlugArea area, int offset) {
  if (area == PlugArea::SignallingBoard) {
    return BoardName("SignallingBoardImage", EntryAt(kSignallingBoard, offset), offset);
  }
  if (area == PlugArea::EncryptionBoard) {
    return BoardName("EncryptionBoardImage", EntryAt(kEncryptionBoard, offset), offset);
  }
  const int end = EepromEnd(plug);
  if (offset >= end) return "past the EEPROM+" + std::to_string(offset - end);
  // The tail is counted back from the end and tested before the other ranges, so a code list or
  // mode table that reaches into it does not take its bytes. With an end of 2048 and a tail of 4,
  // byte 2044 would have the bare name and 2047 the suffix "+3".
  if (offset >= end - kRadioTailLength) {
    return Within("radio-owned tail", offset - (end - kRadioTailLength));
  }
  if (const MapEntry* entry = EntryAt(kHeader, offset)) {
    return Within(entry->name, offset - entry->offset);
  }
  for (const MapSection& section : kMapSections) {
    if (offset >= section.offset && offset < section.offset + section.width) {
      return SectionByteName(section, offset);
    }
  }
  // The code list before the mode table: it lies after the table in every
  // layout the programs make.
  const int list = plug.CodeListAddress;
  // The operator pairs and the mode codes lie in one list, so its length is the sum of both
  // capacities, used or not; an unused slot still gets an entry name.
  const int entries = plug.MplEntries + plug.MaxCodeEntries;
  if (offset >= list && offset < list + entries * kCodeEntryBytes) {
    // Entries are numbered from 1 through the whole list. With entries of 4 bytes, byte 9 of the
    // list would be entry 3, byte 1: 9 / 4 + 1 and 9 % 4.
    const int n = (offset - list) / kCodeEntryBytes + 1;
    return Within("CodeList entry " + std::to_string(n), (offset - list) % kCodeEntryBytes);
  }
  // The width test comes before the divisions below, which a record width of 0 would break; such a
  // plug gets "unnamed" here.
  if (offset >= map::ModeTableStart && offset < ModeTableEnd(plug) && plug.RecordWidth > 0) {
    // With records 20 bytes wide, byte 45 of the table is in mode 3 at k = 5. The number is the
    // record's place in the table, whatever kind of mode it holds.
    const int mode = (offset - map::ModeTableStart) / plug.RecordWidth + 1;
    const int k = (offset - map::ModeTableStart) % plug.RecordWidth;
    const MapEntry* entry = EntryAt(kModeRecord, k);
    return "mode " + std::to_string(mode) + " " +
           (entry != nullptr ? Within(entry->name, k - entry->offset)
                             : "record+" + std::to_string(k));
  }
  // A gap in the map. The caller keeps the offset beside the name, so the byte can still be found.
  return "unnamed";
}
