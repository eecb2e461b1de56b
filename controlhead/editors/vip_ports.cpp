/*
 * Translates between the port functions the editor works with and the records in the image: inputs
 * are key records at fixed keys, outputs are lamp records found by content. Decoding can also take
 * the records out, which the editor and the clone use; StoreVipSettings then writes into the
 * cleared image. VipOutputRecord supplies the pattern for both finding and storing outputs, so the
 * two agree as long as the unit type is unchanged. Rule checks and the report work on the decoded
 * arrays, where port n is at index n - 1.
 */
#include "controlhead/editors/vip_ports.hpp"

#include <algorithm>

#include "controlhead/editors/dek_buttons.hpp"

namespace map = ControlHeadMap;
namespace In = VipInputFunction;
namespace Out = VipOutputFunction;

namespace {

constexpr int kPortsPerUnit = map::PortsPerUnit;

// The identity in bits 5-0 of byte 6 of each input record: the head's
// inputs have one each, a DEK unit's all the same.
constexpr uint8_t kHeadInputIdentity[kPortsPerUnit] = {0x2F, 0x2E, 0x2D};
constexpr uint8_t kDekInputIdentity = 0x32;

constexpr std::string_view kHeadInputPins[kPortsPerUnit] = {"       PIN 4 ", "       PIN 3 ",
                                                            "       PIN 37 "};
constexpr std::string_view kHeadOutputPins[kPortsPerUnit] = {"       PIN 2 ", "       PIN 1 ",
                                                             "       PIN 34 "};
// Each DEK unit has the same pins.
constexpr std::string_view kDekInputPins[kPortsPerUnit] = {"       PIN 15 ", "       PIN 16 ",
                                                           "       PIN 17 "};
constexpr std::string_view kDekOutputPins[kPortsPerUnit] = {"       PIN 43 ", "       PIN 44 ",
                                                            "       PIN 45 "};

constexpr std::string_view kNoFunctionName = "NO FUNCTION";

// Port 1-6 as the place (0-2) on its unit.
size_t PlaceOf(int port) {
  return static_cast<size_t>((port - 1) % kPortsPerUnit);
}

bool OnUnit2(int port) {
  return port > kPortsPerUnit;
}

// The output port (1-6) a lamp code names, 0 for none.
int OutputPortOfLamp(uint8_t code) {
  for (int i = 0; i < kPortsPerUnit; ++i) {
    if (code == map::HeadOutputLamps[i] || code == map::DekUnit1OutputLamps[i]) return i + 1;
    if (code == map::DekUnit2OutputLamps[i]) return i + 1 + kPortsPerUnit;
  }
  return 0;
}

// The port (1-6) a lamp record of the output function drives, or 0.
int OutputPortOf(const LampRecord& lamp, const LampRecord& function) {
  if (!LampDataMatches(lamp, function)) return 0;
  // The lamp's flag bits are compared with the catalogue's whole code byte, so a catalogue record
  // must carry its flags there and no lamp code. The code itself is judged separately, as it tells
  // the port and not the function.
  if ((lamp[map::LampCodeByte] & map::LampFlagBits) != function[map::LampCodeByte]) return 0;
  return OutputPortOfLamp(lamp[map::LampCodeByte] & map::LampCodeMask);
}

VipPortFunctions NoFunctions() {
  VipPortFunctions none;
  none.fill(kNoVipFunction);
  return none;
}

// Decodes the inputs, and clears their records when image is given.
VipPortFunctions Inputs(const ControlHeadImage& image, ControlHeadImage* clear) {
  // When clearing, image and clear are the same object, so each record is read before it is
  // blanked. Blanking does not depend on the function being recognised. Only the keys of ports the
  // current units have are touched.
  VipPortFunctions inputs = NoFunctions();
  const int units = DekUnits(image);
  for (int port = 1; port <= VipPortCount(units); ++port) {
    const int key = VipInputKey(units, port);
    KeyRecord record;
    ReadKeyRecord(image, key, record);
    inputs[static_cast<size_t>(port - 1)] = RecogniseFunction(VipInputCatalogue, record);
    if (clear != nullptr) WriteKeyRecord(*clear, key, BlankKeyRecord);
  }
  return inputs;
}

// Both ends are included, and a range with first above last holds nothing. Repeats relies on that
// when it reaches its last port and asks from a + 1.
bool Carries(const VipPortFunctions& functions, int first, int last, ButtonFunction function) {
  for (int port = first; port <= last; ++port) {
    if (functions[static_cast<size_t>(port - 1)] == function) return true;
  }
  return false;
}

bool Repeats(const VipPortFunctions& functions, int first, int last) {
  for (int a = first; a <= last; ++a) {
    const ButtonFunction f = functions[static_cast<size_t>(a - 1)];
    // Unused ports are skipped, since having several of them is no duplicate.
    if (f == kNoVipFunction) continue;
    if (Carries(functions, a + 1, last, f)) return true;
  }
  return false;
}

// A function, other than none and except, on a port of each unit.
bool OnBothUnits(const VipPortFunctions& functions, ButtonFunction except) {
  for (int port = 1; port <= kPortsPerUnit; ++port) {
    const ButtonFunction f = functions[static_cast<size_t>(port - 1)];
    if (f == kNoVipFunction || f == except) continue;
    if (Carries(functions, kPortsPerUnit + 1, kVipPorts, f)) return true;
  }
  return false;
}

constexpr std::string_view kHornRingRule =
    "An output VIP must be HORN TRANSFER to use HORN RING as an input VIP.";
constexpr std::string_view kHornTransferRule =
    "An input VIP must be HORN RING to use HORN TRANSFER as an output VIP.";
constexpr std::string_view kDuplicateInputRule = "Duplicate input VIPs not allowed.";

// A function without a catalogue entry, none included, is reported as NO FUNCTION.
std::string_view InputName(ButtonFunction function) {
  const CatalogueEntry* entry = FindCatalogueEntry(VipInputCatalogue, function);
  return entry != nullptr ? entry->name : kNoFunctionName;
}

std::string_view OutputName(ButtonFunction function) {
  return function >= 1 && function <= kVipOutputFunctions ? VipOutputCatalogue[function - 1].name
                                                          : kNoFunctionName;
}

// The report's port lines, in port order on each unit.
constexpr std::string_view kInputLines[kVipPorts] = {
    "  VIP INPUT  1       ", "  VIP INPUT  2       ", "  VIP INPUT  3       ",
    "  VIP INPUT  4       ", "  VIP INPUT  5       ", "  VIP INPUT  6       ",
};
constexpr std::string_view kOutputLines[kVipPorts] = {
    "  VIP OUTPUT 1       ", "  VIP OUTPUT 2       ", "  VIP OUTPUT 3       ",
    "  VIP OUTPUT 4       ", "  VIP OUTPUT 5       ", "  VIP OUTPUT 6       ",
};

}  // namespace

// No DEK unit means the head's own three ports, and one DEK unit also has three, so only the full
// number of units gives six.
int VipPortCount(int units) {
  return units == kMostDekUnits ? kVipPorts : kPortsPerUnit;
}

// With two units, port 5 has place 1 and lies above 3, so it gets the second key of unit 2. With
// no units the head's keys are used and the unit side of the port is not looked at.
int VipInputKey(int units, int port) {
  const size_t place = PlaceOf(port);
  if (units == 0) return map::HeadInputKeys[place];
  return OnUnit2(port) ? map::DekUnit2InputKeys[place] : map::DekUnit1InputKeys[place];
}

uint8_t VipOutputLamp(int units, int port) {
  const size_t place = PlaceOf(port);
  if (units == 0) return map::HeadOutputLamps[place];
  return OnUnit2(port) ? map::DekUnit2OutputLamps[place] : map::DekUnit1OutputLamps[place];
}

std::string_view VipInputPin(int units, int port) {
  return units == 0 ? kHeadInputPins[PlaceOf(port)] : kDekInputPins[PlaceOf(port)];
}

std::string_view VipOutputPin(int units, int port) {
  return units == 0 ? kHeadOutputPins[PlaceOf(port)] : kDekOutputPins[PlaceOf(port)];
}

// Gives the type of the opposite unit; an image type that is neither front nor rear gets the rear
// type.
uint8_t SpeakerPodUnitType(const ControlHeadImage& image) {
  return image.Byte(map::UnitType) == map::RearUnitType ? map::FrontUnitType : map::RearUnitType;
}

LampRecord VipOutputRecord(const ControlHeadImage& image, ButtonFunction function) {
  if (function < 1 || function > kVipOutputFunctions) return LampRecord{};
  LampRecord record = VipOutputCatalogue[function - 1].record;
  // Filled in per image, because the pod's byte depends on which head this is. A pod record made
  // for the other head therefore does not match here.
  if (function == Out::SpeakerPod) record[0] = SpeakerPodUnitType(image);
  return record;
}

VipPortFunctions DecodeVipInputs(const ControlHeadImage& image) {
  return Inputs(image, nullptr);
}

VipPortFunctions DecodeVipInputs(ControlHeadImage& image, bool clear) {
  return Inputs(image, clear ? &image : nullptr);
}

// Goes through the lamp records once per function. If records of two functions name the same port,
// the higher function number stays. Ports 4-6 can be filled even when the image has fewer units,
// so a caller that edits must drop them.
VipPortFunctions DecodeVipOutputs(const ControlHeadImage& image) {
  VipPortFunctions outputs = NoFunctions();
  for (ButtonFunction f = 1; f <= kVipOutputFunctions; ++f) {
    const LampRecord function = VipOutputRecord(image, f);
    for (int n = 1; n <= LampRecordsInImage(image); ++n) {
      LampRecord lamp;
      ReadLampRecord(image, n, lamp);
      if (const int port = OutputPortOf(lamp, function); port != 0) {
        outputs[static_cast<size_t>(port - 1)] = f;
      }
    }
  }
  return outputs;
}

VipPortFunctions DecodeVipOutputs(ControlHeadImage& image, bool remove) {
  if (!remove) return DecodeVipOutputs(static_cast<const ControlHeadImage&>(image));
  VipPortFunctions outputs = NoFunctions();
  for (ButtonFunction f = 1; f <= kVipOutputFunctions; ++f) {
    const LampRecord function = VipOutputRecord(image, f);
    // The test notes the port as it approves the removal, since the record is gone afterwards.
    // Matches on ports the units lack are removed as well.
    RemoveLampRecordsIf(image, [&](const LampRecord& lamp) {
      const int port = OutputPortOf(lamp, function);
      if (port != 0) outputs[static_cast<size_t>(port - 1)] = f;
      return port != 0;
    });
  }
  return outputs;
}

// Writes only ports that have a function and blanks nothing, so the old records must have been
// cleared first.
void StoreVipSettings(ControlHeadImage& image, const VipPortFunctions& inputs,
                      const VipPortFunctions& outputs, int units) {
  for (int port = 1; port <= VipPortCount(units); ++port) {
    const size_t i = static_cast<size_t>(port - 1);
    if (const CatalogueEntry* entry = FindCatalogueEntry(VipInputCatalogue, inputs[i])) {
      KeyRecord record = entry->record;
      const uint8_t identity = units == 0 ? kHeadInputIdentity[PlaceOf(port)] : kDekInputIdentity;
      // The identity is merged in with OR, which keeps the catalogue's upper two bits; its lower
      // six must be zero for the result to be exact. Head port 2 adds 0x2E, while any DEK port
      // adds 0x32.
      record[map::KeyIdentityByte] = static_cast<uint8_t>(record[map::KeyIdentityByte] | identity);
      WriteKeyRecord(image, VipInputKey(units, port), record);
    }
  }
  for (int port = 1; port <= VipPortCount(units); ++port) {
    const ButtonFunction f = outputs[static_cast<size_t>(port - 1)];
    if (f == kNoVipFunction) continue;
    AddLampRecord(image, VipOutputRecord(image, f), VipOutputLamp(units, port));
  }
}

// A horn ring input needs a horn transfer output and the reverse, but the partner may be on either
// unit. Ring on input 2 with transfer on output 5 sets a and d, and no horn rule fires. The first
// broken rule is the one reported. Ports beyond the units must be none, because c and d are worked
// out whatever units says.
VipRuleCheck CheckVipRules(const VipPortFunctions& inputs, const VipPortFunctions& outputs,
                           int units) {
  constexpr int kUnit1 = 1;
  constexpr int kUnit1Last = kPortsPerUnit;
  constexpr int kUnit2 = kPortsPerUnit + 1;
  const bool a = Carries(inputs, kUnit1, kUnit1Last, In::HornRing);
  const bool b = Carries(outputs, kUnit1, kUnit1Last, Out::HornTransfer);
  const bool c = Carries(inputs, kUnit2, kVipPorts, In::HornRing);
  const bool d = Carries(outputs, kUnit2, kVipPorts, Out::HornTransfer);
  VipRuleCheck check;
  if (a && !b && !d) {
    check.error = kHornRingRule;
  } else if (b && !a && !c) {
    // Duplicates are refused among the inputs of one unit; the same input on both units leads to a
    // reminder, and repeated outputs on one unit raise no error.
    check.error = kHornTransferRule;
  } else if (Repeats(inputs, kUnit1, kUnit1Last)) {
    check.error = kDuplicateInputRule;
  } else if (units == kMostDekUnits) {
    if (c && !d && !b) {
      check.error = kHornRingRule;
    } else if (d && !c && !a) {
      check.error = kHornTransferRule;
    } else if (Repeats(inputs, kUnit2, kVipPorts)) {
      check.error = kDuplicateInputRule;
    }
  }
  if (check.error.empty() && units == kMostDekUnits) {
    // Reminders are worked out only for a setting that passed. The emergency switch is left out
    // because EmergencySwitchPlace already names both units for it.
    check.input_reminder = OnBothUnits(inputs, In::EmergencySwitch);
    check.output_reminder = OnBothUnits(outputs, kNoVipFunction);
  }
  return check;
}

// Returns the lowest port with the switch, or 0 for none.
int FirstEmergencyInput(const VipPortFunctions& inputs) {
  const auto at = std::find(inputs.begin(), inputs.end(), In::EmergencySwitch);
  return at == inputs.end() ? 0 : static_cast<int>(at - inputs.begin()) + 1;
}

std::string_view EmergencySwitchPlace(const VipPortFunctions& inputs, int units) {
  if (units == 0) return "              to the Control Head ";
  if (units == kMostDekUnits) {
    const int first = FirstEmergencyInput(inputs);
    // The search starts at port 1, so a first hit on unit 2 proves unit 1 has none. A first hit at
    // 2 with another at 4 gives both units; a hit on unit 1 alone falls through to the last line.
    if (OnUnit2(first)) return "              to DEK Unit 2 ";
    if (first != 0 && Carries(inputs, kPortsPerUnit + 1, kVipPorts, In::EmergencySwitch)) {
      return "              to DEK Units 1 & 2 ";
    }
  }
  return "              to DEK Unit 1 ";
}

void PrintVipSection(const ControlHeadImage& image, std::vector<std::string>& lines) {
  const int units = DekUnits(image);
  // The const overloads decode without clearing, so printing leaves the image as it was.
  const VipPortFunctions inputs = DecodeVipInputs(image);
  const VipPortFunctions outputs = DecodeVipOutputs(image);
  lines.emplace_back("VEHICLE INTERFACE PORTS");
  lines.emplace_back();
  lines.emplace_back(units == 0 ? "     Port            Function "
                                : "   DEK Unit 1        Function ");
  lines.emplace_back();
  // Runs with first = 1 and, for two units, first = 4; the second pass adds its own heading before
  // listing three inputs and then three outputs.
  for (int first = 1; first <= VipPortCount(units); first += kPortsPerUnit) {
    if (OnUnit2(first)) {
      lines.emplace_back();
      lines.emplace_back("   DEK Unit 2        Function ");
      lines.emplace_back();
    }
    for (int port = first; port < first + kPortsPerUnit; ++port) {
      const size_t i = static_cast<size_t>(port - 1);
      lines.push_back(std::string(kInputLines[i]) + std::string(InputName(inputs[i])));
    }
    for (int port = first; port < first + kPortsPerUnit; ++port) {
      const size_t i = static_cast<size_t>(port - 1);
      lines.push_back(std::string(kOutputLines[i]) + std::string(OutputName(outputs[i])));
    }
  }
}
