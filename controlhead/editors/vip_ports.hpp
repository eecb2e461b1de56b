#pragma once
// The vehicle interface ports: three inputs and three outputs on the head,
// or on each DEK unit when units are installed (unit 2 has ports 4-6). An
// input is a key record at its port's key code, an output a lamp record
// carrying its port's lamp code. Here are the ports' places, decoding them
// (and taking them out of the image while the port editor runs), storing
// them again, the rules between inputs and outputs, the emergency switch
// warning's place and the report section.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "controlhead/model/control_head_image.hpp"
#include "controlhead/model/function_catalogue.hpp"

inline constexpr int kVipPorts = 6;
// A port without a function (unrecognised records read as none).
inline constexpr ButtonFunction kNoVipFunction = kUnrecognisedFunction;
inline constexpr int kVipInputFunctions = 12;
inline constexpr int kVipOutputFunctions = 4;

// Functions of ports 1-6 (index 0 is port 1); kNoVipFunction for none.
using VipPortFunctions = std::array<ButtonFunction, kVipPorts>;

// Ports per kind with the units installed: 3, or 6 with two DEK units.
int VipPortCount(int units);
// Where port (1-6) of each kind lies with the units installed.
int VipInputKey(int units, int port);
uint8_t VipOutputLamp(int units, int port);
// The pin texts of the port editor's lines.
std::string_view VipInputPin(int units, int port);
std::string_view VipOutputPin(int units, int port);

// Byte 0 of the SPEAKER POD output is the unit type of the companion head:
// 6 (rear) in a front image, 5 (front) in a rear one. It follows the
// image's own unit type, so a rear image read or loaded finds its speaker
// pod record as the clone that made it did.
uint8_t SpeakerPodUnitType(const ControlHeadImage& image);
// The lamp record of an output function before the port's lamp code is
// added; all zero for kNoVipFunction.
LampRecord VipOutputRecord(const ControlHeadImage& image, ButtonFunction function);

// The input functions of the ports the units in header byte 7 have; the
// others read kNoVipFunction. With clear, each port's key record is then
// the blank key record.
VipPortFunctions DecodeVipInputs(const ControlHeadImage& image);
VipPortFunctions DecodeVipInputs(ControlHeadImage& image, bool clear);
// The output functions found in the lamp table, each lamp record placed by
// its lamp code (15 or 25 output 1 ... 43 output 6). With remove, every
// record found leaves the table.
VipPortFunctions DecodeVipOutputs(const ControlHeadImage& image);
VipPortFunctions DecodeVipOutputs(ControlHeadImage& image, bool remove);

// Writes the functions of the ports the units have back into the image:
// each input's catalogue record with the port's identity at its key, each
// output's record added with its lamp code.
void StoreVipSettings(ControlHeadImage& image, const VipPortFunctions& inputs,
                      const VipPortFunctions& outputs, int units);

struct VipRuleCheck {
  // The first rule broken, or empty.
  std::string_view error;
  // Two DEK units with the same function on an input (output) of each.
  bool input_reminder = false;
  bool output_reminder = false;
};
VipRuleCheck CheckVipRules(const VipPortFunctions& inputs, const VipPortFunctions& outputs,
                           int units);

// The first input (1-6) with EMERGENCY SWITCH, or 0.
int FirstEmergencyInput(const VipPortFunctions& inputs);
// Where the emergency switch must be connected, as the warning page says.
std::string_view EmergencySwitchPlace(const VipPortFunctions& inputs, int units);

// The report's port section, appended to lines.
void PrintVipSection(const ControlHeadImage& image, std::vector<std::string>& lines);
