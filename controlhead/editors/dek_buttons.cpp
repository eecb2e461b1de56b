/*
 * Reads, assigns, checks and prints the DEK buttons, and rehouses port inputs and outputs when the
 * number of DEK units changes. A button is a key record plus, for STS and MSG, a number and lamp
 * records, and these are kept in step by removing the old function's lamps before adding the new
 * one's. Inputs are key records and outputs are lamp records, so a move between the head and a
 * unit treats them separately. When units are removed, their outputs are copied first, because
 * removing the buttons deletes them.
 */
#include "controlhead/editors/dek_buttons.hpp"

#include <algorithm>
#include <span>

namespace map = ControlHeadMap;
namespace D = DekFunction;

namespace {

using PortKeys = std::array<int, map::PortsPerUnit>;
using PortLamps = std::span<const uint8_t>;

// Port records move key for key, lowest with lowest: 6, 7, 8 with 57, 58,
// 59 and with 41, 42, 43. The port editor numbers a DEK unit's inputs from
// its highest key (input 1 is key 59), so a move between the head and a DEK
// unit exchanges inputs 1 and 3.
constexpr PortKeys LowestFirst(const int (&keys)[map::PortsPerUnit]) {
  PortKeys sorted{keys[0], keys[1], keys[2]};
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}
// MoveKeyRecords pairs keys by index, so the three lists must be sorted the same way.
constexpr PortKeys kHeadKeys = LowestFirst(map::HeadInputKeys);
constexpr PortKeys kUnit1Keys = LowestFirst(map::DekUnit1InputKeys);
constexpr PortKeys kUnit2Keys = LowestFirst(map::DekUnit2InputKeys);

// The lamp lists keep the map's order, unlike the keys: the index is the output's place, and a
// move keeps that place.
constexpr PortLamps kHeadLamps = map::HeadOutputLamps;
constexpr PortLamps kUnit1Lamps = map::DekUnit1OutputLamps;
constexpr PortLamps kUnit2Lamps = map::DekUnit2OutputLamps;

int KeyOfDekButton(int b) {
  return KeyCodeOfButton(b + kDekButtonBase);
}

// A port key record without a function.
bool IsBlankPortRecord(const KeyRecord& record) {
  // Either byte matching the blank record is enough, so a record counts as an input only when both
  // differ.
  return record[1] == BlankKeyRecord[1] ||
         record[map::KeyIdentityByte] == BlankKeyRecord[map::KeyIdentityByte];
}

bool HasInputs(const ControlHeadImage& image, const PortKeys& keys) {
  for (int key : keys) {
    KeyRecord record;
    ReadKeyRecord(image, key, record);
    if (!IsBlankPortRecord(record)) return true;
  }
  return false;
}

// Copies and leaves the source as it was, so callers blank it afterwards. The two key sets must
// not overlap, or a later read could return a record already replaced.
void MoveKeyRecords(ControlHeadImage& image, const PortKeys& from, const PortKeys& to) {
  for (size_t i = 0; i < from.size(); ++i) {
    KeyRecord record;
    ReadKeyRecord(image, from[i], record);
    WriteKeyRecord(image, to[i], record);
  }
}

void BlankKeyRecords(ControlHeadImage& image, const PortKeys& keys) {
  for (int key : keys) WriteKeyRecord(image, key, BlankKeyRecord);
}

// The place (0-2) of an output record's lamp code among lamps, or -1: the
// whole byte 3 must be the code, so records with flag bits are none.
int OutputPlace(const LampRecord& lamp, PortLamps lamps) {
  if (lamp[0] != map::OutputPortType) return -1;
  const auto at = std::find(lamps.begin(), lamps.end(), lamp[map::LampCodeByte]);
  return at == lamps.end() ? -1 : static_cast<int>(at - lamps.begin());
}

// The output records of a unit, copied as they stand.
std::vector<LampRecord> OutputsOf(const ControlHeadImage& image, PortLamps lamps) {
  std::vector<LampRecord> kept;
  for (int n = 1; n <= LampRecordsInImage(image); ++n) {
    LampRecord lamp;
    ReadLampRecord(image, n, lamp);
    if (OutputPlace(lamp, lamps) >= 0) kept.push_back(lamp);
  }
  return kept;
}

// Adds kept output copies of one unit as the outputs of another, port for
// port.
void AddOutputsAs(ControlHeadImage& image, const std::vector<LampRecord>& kept, PortLamps from,
                  PortLamps to) {
  for (LampRecord copy : kept) {
    const int place = OutputPlace(copy, from);
    if (place < 0) continue;
    // The new code is handed over separately, so the old one is cleared first to keep the two from
    // mixing. The record's other bytes go along unchanged.
    copy[map::LampCodeByte] = 0;
    AddLampRecord(image, copy, to[static_cast<size_t>(place)]);
  }
}

bool IsStatusOrMessageLamp(const LampRecord& lamp, uint8_t lamp_code) {
  // Flag bits are masked off here, unlike in OutputPlace, and the number is not looked at, so a
  // button's STS or MSG lamp is found whatever number it carries.
  return (lamp[0] == map::StatusFunctionType || lamp[0] == map::MessageFunctionType) &&
         (lamp[map::LampCodeByte] & map::LampCodeMask) == lamp_code;
}

// Buttons first .. last leave with their unit: their STS and MSG lamps go,
// and so do the output records of the unit each belongs to; the key record
// is blanked.
void RemoveDekButtons(ControlHeadImage& image, int first, int last) {
  for (int b = first; b <= last; ++b) {
    const PortLamps unit_lamps = b <= kDekButtonsPerUnit ? kUnit1Lamps : kUnit2Lamps;
    const uint8_t code = DekLampCode(b);
    RemoveLampRecordsIf(image, [&](const LampRecord& lamp) {
      // The output test is the same for all buttons of a unit, so its first button already clears
      // the unit's outputs. Anyone who still needs them must copy them before this call.
      return OutputPlace(lamp, unit_lamps) >= 0 || IsStatusOrMessageLamp(lamp, code);
    });
    WriteKeyRecord(image, KeyOfDekButton(b), BlankKeyRecord);
  }
}

}  // namespace

// A count byte outside 1 to kMostDekUnits is read as no units, as is any count on a 2K head.
int DekUnits(const ControlHeadImage& image) {
  const int units = image.Byte(map::DekUnitCount);
  if (image.SizeClass == HeadSize::TwoK) return 0;
  return units >= 1 && units <= kMostDekUnits ? units : 0;
}

std::array<ButtonFunction, kDekButtons> DecodeDekButtons(const ControlHeadImage& image) {
  std::array<ButtonFunction, kDekButtons> functions{};
  for (int b = 1; b <= kDekButtons; ++b) {
    KeyRecord record;
    ReadKeyRecord(image, KeyOfDekButton(b), record);
    functions[static_cast<size_t>(b - 1)] = RecogniseFunction(DekCatalogue, record);
  }
  return functions;
}

DekButtons ReadDekButtons(const ControlHeadImage& image) {
  DekButtons buttons;
  buttons.functions = DecodeDekButtons(image);
  for (size_t i = 0; i < kDekButtons; ++i) {
    KeyRecord record;
    ReadKeyRecord(image, KeyOfDekButton(static_cast<int>(i) + 1), record);
    // The number is kept just for STS and MSG; for other functions the byte is ignored and the
    // entries stay at their initial value.
    const int number = record[map::KeyFunctionNumber] & map::KeyNumberMask;
    if (buttons.functions[i] == D::Sts) buttons.status[i] = number;
    if (buttons.functions[i] == D::Msg) buttons.message[i] = number;
  }
  return buttons;
}

uint8_t DekLampCode(int b) {
  // Unit 1 starts at code 17. Unit 2 skips eight codes beyond where straight counting would
  // continue.
  return static_cast<uint8_t>(b <= kDekButtonsPerUnit ? b + 16 : b + 24);
}

int HighestDekNumber(int units) {
  return kDekButtonsPerUnit * units;
}

// An unknown choice or a button out of range changes nothing. The old function is decoded before
// the write, since its lamps can no longer be worked out afterwards.
void AssignDekFunction(ControlHeadImage& image, int b, ButtonFunction choice, int number) {
  const CatalogueEntry* entry = FindCatalogueEntry(DekCatalogue, choice);
  if (entry == nullptr || b < 1 || b > kDekButtons) return;
  const ButtonFunction old = DecodeDekButtons(image)[static_cast<size_t>(b - 1)];
  const bool numbered = choice == D::Sts || choice == D::Msg;
  KeyRecord record = entry->record;
  if (numbered) {
    record[map::KeyFunctionNumber] = static_cast<uint8_t>(number & map::KeyNumberMask);
    record[map::KeyIdentityByte] =
        static_cast<uint8_t>(record[map::KeyIdentityByte] | (b + kDekButtonBase));
  } else {
    // A function without a number gets the blank record's identity byte, not its button's number.
    record[map::KeyIdentityByte] = BlankKeyRecord[map::KeyIdentityByte];
  }
  WriteKeyRecord(image, KeyOfDekButton(b), record);
  UpdateDekLamps(image, old, choice, b, numbered ? number : 0);
}

// Does not stop when both functions are the same, as UpdateIndicatorLamps does, because the number
// may differ: going from STS 3 to STS 5 must replace the lamps.
void UpdateDekLamps(ControlHeadImage& image, ButtonFunction old_function,
                    ButtonFunction new_function, int b, int number) {
  const uint8_t code = DekLampCode(b);
  if (const CatalogueEntry* old = FindCatalogueEntry(DekCatalogue, old_function)) {
    for (uint8_t t : old->lamps) {
      if (t == 0) continue;
      const LampRecord& templ = DekCatalogue.lamp_templates[t - 1];
      // Stored lamps carry the button's number in byte 2, set further down, so a full comparison
      // with the template could miss them.
      RemoveLampRecordsIf(image, [&](const LampRecord& lamp) {
        return LampDataMatches(lamp, templ, false) &&
               lamp[map::LampCodeByte] == (templ[map::LampCodeByte] | code);
      });
    }
  }
  if (const CatalogueEntry* added = FindCatalogueEntry(DekCatalogue, new_function)) {
    for (uint8_t t : added->lamps) {
      if (t == 0) continue;
      LampRecord lamp = DekCatalogue.lamp_templates[t - 1];
      lamp[2] = static_cast<uint8_t>(number);
      AddLampRecord(image, lamp, code);
    }
  }
}

void MoveVipToDekUnit1(ControlHeadImage& image) {
  // Unit 1's input records are replaced, and the head's are blanked only after they have been
  // copied.
  MoveKeyRecords(image, kHeadKeys, kUnit1Keys);
  BlankKeyRecords(image, kHeadKeys);
  for (int n = 1; n <= LampRecordsInImage(image); ++n) {
    LampRecord lamp;
    ReadLampRecord(image, n, lamp);
    const int place = OutputPlace(lamp, kHeadLamps);
    if (place < 0) continue;
    // OutputPlace accepted the record only because the whole byte was the code, so replacing the
    // byte loses no flags. Rewriting in place also keeps the record numbers steady during the
    // loop.
    lamp[map::LampCodeByte] = kUnit1Lamps[static_cast<size_t>(place)];
    WriteLampRecord(image, n, lamp);
  }
}

// Handles reductions alone; an equal or higher n, or a negative one, changes nothing. The count
// byte is read but not written here.
void ChangeDekUnitCount(ControlHeadImage& image, int n) {
  const int from = DekUnits(image);
  if (n < 0 || n >= from) return;
  // Inputs and outputs of both units are noted before anything is removed, as the choices below
  // depend on what was there at the start.
  const bool unit1_inputs = HasInputs(image, kUnit1Keys);
  const bool unit2_inputs = HasInputs(image, kUnit2Keys);
  const std::vector<LampRecord> unit1_outputs = OutputsOf(image, kUnit1Lamps);
  const std::vector<LampRecord> unit2_outputs = OutputsOf(image, kUnit2Lamps);

  if (from == 2) {
    // Going to one unit removes unit 2's buttons; going to none removes both units' buttons.
    RemoveDekButtons(image, n == 1 ? kDekButtonsPerUnit + 1 : 1, kDekButtons);
    if (n == 1) {
      // Unit 1 keeps its own inputs if it has any, and unit 2's are then dropped. Outputs are
      // decided on their own, so unit 1 may keep its inputs and still take over unit 2's outputs.
      if (!unit1_inputs) MoveKeyRecords(image, kUnit2Keys, kUnit1Keys);
      BlankKeyRecords(image, kUnit2Keys);
      if (unit1_outputs.empty()) AddOutputsAs(image, unit2_outputs, kUnit2Lamps, kUnit1Lamps);
      return;
    }
    // Unit 1 goes before unit 2, and if neither has inputs the head's key records stay untouched.
    if (unit1_inputs) {
      MoveKeyRecords(image, kUnit1Keys, kHeadKeys);
    } else if (unit2_inputs) {
      MoveKeyRecords(image, kUnit2Keys, kHeadKeys);
    }
    BlankKeyRecords(image, kUnit1Keys);
    BlankKeyRecords(image, kUnit2Keys);
    // Chosen apart from the inputs, so the head can receive unit 1's inputs together with unit 2's
    // outputs.
    if (!unit1_outputs.empty()) {
      AddOutputsAs(image, unit1_outputs, kUnit1Lamps, kHeadLamps);
    } else {
      AddOutputsAs(image, unit2_outputs, kUnit2Lamps, kHeadLamps);
    }
    return;
  }
  // From one unit to none.
  RemoveDekButtons(image, 1, kDekButtonsPerUnit);
  MoveKeyRecords(image, kUnit1Keys, kHeadKeys);
  BlankKeyRecords(image, kUnit1Keys);
  // Works from the copies, since RemoveDekButtons has already taken the originals out of the
  // image.
  AddOutputsAs(image, unit1_outputs, kUnit1Lamps, kHeadLamps);
}

// Looks only at the buttons of the selected units, with units held to 0 to 2. A number of 0 counts
// as none. Status and message numbers are compared separately, so STS 3 and MSG 3 may stand side
// by side, while two buttons with STS 3 break the rule.
std::string_view DekDuplicateRule(const DekButtons& buttons, int units) {
  const size_t count = static_cast<size_t>(kDekButtonsPerUnit * std::clamp(units, 0, 2));
  auto repeats = [count](const std::array<int, kDekButtons>& numbers) {
    for (size_t i = 0; i < count; ++i) {
      if (numbers[i] == 0) continue;
      for (size_t j = i + 1; j < count; ++j) {
        if (numbers[j] == numbers[i]) return true;
      }
    }
    return false;
  };
  if (repeats(buttons.status)) return "Duplicate Status numbers are prohibited.";
  if (repeats(buttons.message)) return "Duplicate Message numbers are prohibited.";
  return {};
}

void PrintDekSection(const ControlHeadImage& image, std::vector<std::string>& lines) {
  lines.emplace_back();
  lines.emplace_back("DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING");
  lines.emplace_back();
  const int units = DekUnits(image);
  if (units == 0) {
    lines.emplace_back("  No DEK units were selected.");
    return;
  }
  lines.emplace_back(units == 1 ? "    1 DEK unit was selected."
                                : "    2 DEK units were selected.");
  lines.emplace_back();
  lines.emplace_back("    Button          Function");
  lines.emplace_back();
  const DekButtons buttons = ReadDekButtons(image);
  // Stops at the last selected unit, so records of an unselected unit are not printed.
  for (int b = 1; b <= kDekButtonsPerUnit * units; ++b) {
    const size_t i = static_cast<size_t>(b - 1);
    const ButtonFunction function = buttons.functions[i];
    std::string line = "      " + std::to_string(b + kDekButtonBase);
    switch (function) {
      case D::Sts:
      case D::Msg:
        line += function == D::Sts ? "            STS " + std::to_string(buttons.status[i])
                                   : "            MSG " + std::to_string(buttons.message[i]);
        break;
      case D::NoFunction:
        line += "            NO FUNCTION";
        break;
      default:
        line += "              ????";
        break;
    }
    lines.push_back(line);
    // Unit 1's buttons end with an empty line, whether unit 2 follows or not.
    if (b == kDekButtonsPerUnit) lines.emplace_back();
  }
}
