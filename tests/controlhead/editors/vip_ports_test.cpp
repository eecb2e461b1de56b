// Vehicle interface ports on the image: where each port lies with the DEK
// units installed, decoding them (and taking them out), storing them, the
// SPEAKER POD's unit byte, the horn and duplicate rules across units, the
// emergency switch's place and the report section.

#include "controlhead/editors/vip_ports.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;
namespace In = VipInputFunction;
namespace Out = VipOutputFunction;
// Checks the port functions without running the editor. Ports() turns a short map of port numbers
// into the full arrays these functions take and return, so a case names only the ports it uses.
// The rule tests pass such arrays straight to the checks; the store tests write them into an image
// and compare all its bytes with one built from the wanted records; the decode and report tests
// start from raw records and go the other way. Ports 1 to 3 belong to the head or to DEK unit 1,
// and ports 4 to 6 to DEK unit 2.
constexpr ButtonFunction kNone = kNoVipFunction;

// Port number -> function; the ports not named have none.
VipPortFunctions Ports(const std::map<int, ButtonFunction>& set) {
  VipPortFunctions ports;
  ports.fill(kNone);
  // Port numbers start at 1 and slots at 0, so port 4 fills slot 3. Nothing checks the range here:
  // port 0 would become a huge index.
  for (const auto& [port, function] : set) ports[static_cast<size_t>(port - 1)] = function;
  return ports;
}

// One call of CheckVipRules with its wanted result. An empty error means that the rules are met,
// and only then can a reminder be wanted.
struct RuleCase {
  const char* name;
  int units;
  std::map<int, ButtonFunction> inputs, outputs;
  const char* error;
  bool input_reminder, output_reminder;
};

// Wanted when an input in use has HORN RING and no output in use has HORN TRANSFER. The two may
// lie on different units: ring on input 1 is satisfied by transfer on output 4 when two units are
// installed.
constexpr const char* kRingRule =
    "An output VIP must be HORN TRANSFER to use HORN RING as an input VIP.";
constexpr const char* kTransferRule =
    "An input VIP must be HORN RING to use HORN TRANSFER as an output VIP.";
// Wanted for a function that appears twice among the inputs of one unit, such as 4 and 6. The same
// function on inputs 1 and 4 is allowed with two units and only sets the reminder.
constexpr const char* kDuplicate = "Duplicate input VIPs not allowed.";

// The cases also fix the order of the checks: both horn rules come before the duplicate rule, and
// a failed rule leaves the reminders off. In the last case VIP STATUS 1 on inputs 1 and 4 would
// set the input reminder, but the unmatched HORN RING on input 6 is reported instead. EMERGENCY
// SWITCH on both units sets no reminder. For outputs the position within the unit does not matter:
// LIGHTS on 1 and 6 counts as a duplicate.
const RuleCase kRuleCases[] = {
    {"blank", 0, {}, {}, "", false, false},
    {"ring 1 with transfer 3", 0, {{1, In::HornRing}}, {{3, Out::HornTransfer}}, "", false, false},
    {"ring 1 alone", 0, {{1, In::HornRing}}, {{3, Out::Horn}}, kRingRule, false, false},
    {"transfer 2 alone", 0, {}, {{2, Out::HornTransfer}}, kTransferRule, false, false},
    {"status 1 twice", 0, {{1, In::VipStatus1}, {3, In::VipStatus1}}, {}, kDuplicate, false, false},
    {"ring before duplicates",
     0,
     {{1, In::HornRing}, {2, In::DimOnLow}, {3, In::DimOnLow}},
     {},
     kRingRule,
     false,
     false},
    {"transfer before duplicates",
     1,
     {{2, In::DimOnLow}, {3, In::DimOnLow}},
     {{1, Out::HornTransfer}},
     kTransferRule,
     false,
     false},
    {"ring on unit 1, transfer on unit 2",
     2,
     {{1, In::HornRing}},
     {{4, Out::HornTransfer}},
     "",
     false,
     false},
    {"transfer on unit 1, ring on unit 2",
     2,
     {{5, In::HornRing}},
     {{1, Out::HornTransfer}},
     "",
     false,
     false},
    {"ring on unit 2 alone", 2, {{6, In::HornRing}}, {}, kRingRule, false, false},
    {"transfer on unit 2 alone", 2, {}, {{5, Out::HornTransfer}}, kTransferRule, false, false},
    {"duplicates on unit 2",
     2,
     {{4, In::AuxSwitchSiren}, {6, In::AuxSwitchSiren}},
     {},
     kDuplicate,
     false,
     false},
    {"the same input on each unit",
     2,
     {{1, In::VipStatus1}, {4, In::VipStatus1}},
     {},
     "",
     true,
     false},
    {"emergency on each unit",
     2,
     {{2, In::EmergencySwitch}, {5, In::EmergencySwitch}},
     {},
     "",
     false,
     false},
    {"the same output on each unit", 2, {}, {{1, Out::Lights}, {6, Out::Lights}}, "", false, true},
    {"both reminders",
     2,
     {{3, In::DimOnHigh}, {4, In::DimOnHigh}},
     {{2, Out::Horn}, {5, Out::Horn}},
     "",
     true,
     true},
    {"unit 2's ports without two units",
     1,
     {{4, In::HornRing}, {5, In::DimOnLow}, {6, In::DimOnLow}},
     {},
     "",
     false,
     false},
    {"no reminder when a rule fails",
     2,
     {{1, In::VipStatus1}, {4, In::VipStatus1}, {6, In::HornRing}},
     {},
     kRingRule,
     false,
     false},
};

TEST(VipRulesTest, HornRulesAreMetAcrossUnitsAndDuplicatesAreRefusedOnEachUnit) {
  for (const RuleCase& c : kRuleCases) {
    const VipRuleCheck check = CheckVipRules(Ports(c.inputs), Ports(c.outputs), c.units);
    EXPECT_EQ(check.error, c.error) << c.name;
    EXPECT_EQ(check.input_reminder, c.input_reminder) << c.name;
    EXPECT_EQ(check.output_reminder, c.output_reminder) << c.name;
  }
}

TEST(VipRulesTest, TheEmergencySwitchPlaceFollowsTheUnitsAndTheInputs) {
  struct Case {
    int units;
    std::map<int, ButtonFunction> inputs;
    int first;
    const char* place;
  };
  // The blanks belong to the wanted text: those in front indent the line on the warning page, and
  // the last one separates it from the words that follow there. With inputs 5 and 6 both set, the
  // first one is 5, the lowest port number.
  const Case cases[] = {
      {0, {{2, In::EmergencySwitch}}, 2, "              to the Control Head "},
      {1, {{1, In::EmergencySwitch}}, 1, "              to DEK Unit 1 "},
      {2, {{3, In::EmergencySwitch}}, 3, "              to DEK Unit 1 "},
      {2, {{4, In::EmergencySwitch}}, 4, "              to DEK Unit 2 "},
      {2,
       {{2, In::EmergencySwitch}, {5, In::EmergencySwitch}},
       2,
       "              to DEK Units 1 & 2 "},
      {2, {{6, In::EmergencySwitch}, {5, In::EmergencySwitch}}, 5, "              to DEK Unit 2 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstEmergencyInput(Ports(c.inputs)), c.first) << c.place;
    EXPECT_EQ(EmergencySwitchPlace(Ports(c.inputs), c.units), c.place) << c.first;
  }
  // Since ports count from 1, 0 is free to mean that no input has the emergency switch.
  EXPECT_EQ(FirstEmergencyInput(Ports({{1, In::HornRing}})), 0);
}

TEST(VipStoreTest, EachPortIsWrittenThroughItsKeyOrLampCode) {
  struct Case {
    const char* name;
    int units;
    std::map<int, ButtonFunction> inputs, outputs;
    KeyRecords keys;
    LampRecords lamps;
  };
  // The installed units decide where a port is stored. Input 1 uses key 6 on the head but key 59
  // on DEK unit 1, and the last byte of its record changes from 2F to 32. An output keeps its
  // record and gets its lamp code in the fourth byte: HORN on the head's output 2 is 00 06 01 with
  // code 14.
  const Case cases[] = {
      {"emergency on the head's input 1",
       0,
       {{1, In::EmergencySwitch}},
       {},
       {{6, {0x00, 0x90, 0x04, 0x00, 0x00, 0x40, 0x2F}}},
       {}},
      {"emergency on DEK unit 1's input 1",
       1,
       {{1, In::EmergencySwitch}},
       {},
       {{59, {0x00, 0x90, 0x04, 0x00, 0x00, 0x40, 0x32}}},
       {}},
      {"the head's inputs 2 and 3",
       0,
       {{2, In::DimOnHigh}, {3, In::VipStatus6}},
       {},
       {{7, {0x00, 0x88, 0x00, 0x01, 0x00, 0x40, 0x2E}},
        {8, {0x0A, 0x90, 0x1C, 0x00, 0x00, 0x40, 0x2D}}},
       {}},
      {"horn on the head's output 2",
       0,
       {},
       {{2, Out::Horn}},
       {},
       {{0x00, 0x06, 0x01, 0x0E, 0x00}}},
      {"unit 2's input 4 and output 6",
       2,
       {{4, In::VrsSwitch}},
       {{6, Out::HornTransfer}},
       {{43, {0x12, 0x90, 0x01, 0x00, 0x00, 0x40, 0x32}}},
       {{0x00, 0x05, 0x01, 43, 0x00}}},
      {"unit 1's outputs",
       1,
       {},
       {{1, Out::Lights}, {3, Out::SpeakerPod}},
       {},
       {{0x00, 0x07, 0x01, 25, 0x00}, {0x06, 0x01, 0x01, 27, 0x00}}},
      {"ports 4-6 without two units are not stored",
       1,
       {{4, In::HornRing}},
       {{5, Out::Horn}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    ControlHeadImage image = HeadWith(c.units, {}, {});
    // The unit count is given twice, in the image's own data and as an argument, and the two have
    // to agree. Comparing whole images afterwards also catches a byte written outside the port
    // records.
    StoreVipSettings(image, Ports(c.inputs), Ports(c.outputs), c.units);
    EXPECT_EQ(image.bytes, HeadWith(c.units, c.keys, c.lamps).bytes) << c.name;
  }
}

TEST(VipDecodeTest, DecodingWithClearAndRemoveTakesThePortsOutAndNothingElse) {
  // Lies on input 2's key, but its third byte, 07, matches none of the input functions, so it
  // decodes as no function.
  const KeyRecord odd = {0x00, 0x90, 0x07, 0x00, 0x00, 0x40, 0x2E};
  // Ports on the head: HORN RING on input 1, an unrecognised record on
  // input 2; HORN on output 1 and HORN TRANSFER on output 3, a HORN record
  // on a lamp code no port has, and LIGHTS with flag bits.
  ControlHeadImage image = HeadWith(0, {{6, {0x00, 0x90, 0x05, 0x00, 0x00, 0x40, 0x2F}}, {7, odd}},
                                    {{0x00, 0x06, 0x01, 15, 0x00},
                                     {0x00, 0x06, 0x01, 5, 0x00},
                                     {0x00, 0x05, 0x01, 13, 0x00},
                                     {0x00, 0x07, 0x01, 0x40 | 14, 0x00}});
  // The cast selects the overload for a const image, which takes no flag. The calls with a flag
  // must give the same ports.
  EXPECT_EQ(DecodeVipInputs(static_cast<const ControlHeadImage&>(image)),
            Ports({{1, In::HornRing}}));
  EXPECT_EQ(DecodeVipOutputs(static_cast<const ControlHeadImage&>(image)),
            Ports({{1, Out::Horn}, {3, Out::HornTransfer}}));
  // This copy shows that decoding with false leaves the image as it was. The calls with true have
  // to come last, because they take out the records that the earlier ones read.
  const ControlHeadImage before = image;
  EXPECT_EQ(DecodeVipInputs(image, false), Ports({{1, In::HornRing}}));
  EXPECT_EQ(DecodeVipOutputs(image, false), Ports({{1, Out::Horn}, {3, Out::HornTransfer}}));
  EXPECT_EQ(image.bytes, before.bytes);

  EXPECT_EQ(DecodeVipInputs(image, true), Ports({{1, In::HornRing}}));
  EXPECT_EQ(DecodeVipOutputs(image, true), Ports({{1, Out::Horn}, {3, Out::HornTransfer}}));
  // The unrecognised input record is blanked with the rest; the lamp
  // records that are no port records stay.
  EXPECT_EQ(
      image.bytes,
      HeadWith(0, {}, {{0x00, 0x06, 0x01, 5, 0x00}, {0x00, 0x07, 0x01, 0x40 | 14, 0x00}}).bytes);
}

TEST(VipDecodeTest, OutputLampCodesNameTheirPortsOnEveryUnit) {
  struct Case {
    uint8_t code;
    int port;
  };
  // Port 0 marks a code that belongs to no port; 16, 28 and 44 each lie just past a group of port
  // codes. The head's codes fall as the port number rises (15, 14, 13), while the DEK codes rise
  // (25 to 27, 41 to 43). The head's codes are recognised even though the image has two DEK units.
  const Case cases[] = {{15, 1}, {25, 1}, {14, 2}, {26, 2}, {13, 3}, {27, 3},
                        {41, 4}, {42, 5}, {43, 6}, {16, 0}, {28, 0}, {44, 0}};
  for (const Case& c : cases) {
    const ControlHeadImage image = HeadWith(2, {}, {{0x00, 0x07, 0x01, c.code, 0x00}});
    EXPECT_EQ(DecodeVipOutputs(image), c.port == 0 ? Ports({}) : Ports({{c.port, Out::Lights}}))
        << int(c.code);
  }
}

TEST(VipDecodeTest, TheSpeakerPodCarriesTheCompanionUnitType) {
  for (HeadUnit unit : {HeadUnit::Front, HeadUnit::Rear}) {
    ControlHeadImage image = BlankHead(HeadSize::EightK, unit);
    // Front images have unit type 5 and rear ones 6, and the pod's record starts with the type of
    // the opposite unit.
    const uint8_t companion = unit == HeadUnit::Front ? 6 : 5;
    EXPECT_EQ(SpeakerPodUnitType(image), companion);
    EXPECT_EQ(VipOutputRecord(image, Out::SpeakerPod),
              (LampRecord{companion, 0x01, 0x01, 0x00, 0x00}));
    // With no DEK units output 2 has lamp code 14, which replaces the 0 in the fourth byte of the
    // record checked above.
    StoreVipSettings(image, Ports({}), Ports({{2, Out::SpeakerPod}}), 0);
    EXPECT_EQ(UsedLamps(image).back(), (LampRecord{companion, 0x01, 0x01, 14, 0x00}));
    EXPECT_EQ(DecodeVipOutputs(image), Ports({{2, Out::SpeakerPod}}));
    // The other unit's speaker pod record is none of this image's.
    ControlHeadImage other = BlankHead(HeadSize::EightK, unit);
    // 11 minus one type gives the other: 11 - 6 = 5. The record sits on output 2's code, so only
    // its first byte keeps it from decoding as SPEAKER POD.
    AddLampRecord(other, {static_cast<uint8_t>(11 - companion), 0x01, 0x01, 0x00, 0x00}, 14);
    EXPECT_EQ(DecodeVipOutputs(other), Ports({}));
  }
}

TEST(VipReportTest, PortsOfTheHeadOrOfEachDekUnit) {
  // Key 7 is the head's input 2 and lamp code 13 its output 3. Function names are padded to 17
  // characters in the report, while NO FUNCTION is printed without padding.
  const ControlHeadImage head = HeadWith(0, {{7, {0x00, 0x88, 0x00, 0x00, 0x00, 0x40, 0x2E}}},
                                         {{0x00, 0x05, 0x01, 13, 0x00}});
  std::vector<std::string> lines;
  PrintVipSection(head, lines);
  EXPECT_EQ(ReportText(lines),
            "VEHICLE INTERFACE PORTS\n"
            "\n"
            "     Port            Function \n"
            "\n"
            "  VIP INPUT  1       NO FUNCTION\n"
            "  VIP INPUT  2       DIM ON LOW       \n"
            "  VIP INPUT  3       NO FUNCTION\n"
            "  VIP OUTPUT 1       NO FUNCTION\n"
            "  VIP OUTPUT 2       NO FUNCTION\n"
            "  VIP OUTPUT 3       HORN TRANSFER    \n");

  // Key 41 is input 6 on unit 2, and lamp code 25 is output 1 on unit 1. Each unit gets its own
  // heading, and the port numbers run on from 3 to 4 instead of starting again.
  const ControlHeadImage two = HeadWith(2, {{41, {0x0A, 0x90, 0x18, 0x00, 0x00, 0x40, 0x32}}},
                                        {{0x00, 0x07, 0x01, 25, 0x00}});
  lines.clear();
  PrintVipSection(two, lines);
  EXPECT_EQ(ReportText(lines),
            "VEHICLE INTERFACE PORTS\n"
            "\n"
            "   DEK Unit 1        Function \n"
            "\n"
            "  VIP INPUT  1       NO FUNCTION\n"
            "  VIP INPUT  2       NO FUNCTION\n"
            "  VIP INPUT  3       NO FUNCTION\n"
            "  VIP OUTPUT 1       LIGHTS           \n"
            "  VIP OUTPUT 2       NO FUNCTION\n"
            "  VIP OUTPUT 3       NO FUNCTION\n"
            "\n"
            "   DEK Unit 2        Function \n"
            "\n"
            "  VIP INPUT  4       NO FUNCTION\n"
            "  VIP INPUT  5       NO FUNCTION\n"
            "  VIP INPUT  6       VIP STATUS 2     \n"
            "  VIP OUTPUT 4       NO FUNCTION\n"
            "  VIP OUTPUT 5       NO FUNCTION\n"
            "  VIP OUTPUT 6       NO FUNCTION\n");
}

}  // namespace
