// DEK buttons on the image: what an assignment writes into the key and
// lamp tables, the numbers read back, the duplicate rules, the report
// section, and the reorganisation when the number of DEK units changes,
// checked over every key and lamp record.

#include "controlhead/editors/dek_buttons.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;
namespace D = DekFunction;

// Port records: inputs with the head's identities, and output lamp records
// of HORN, LIGHTS and HORN TRANSFER before their lamp codes.
constexpr KeyRecord kEmergencyOnHead = {0x00, 0x90, 0x04, 0x00, 0x00, 0x40, 0x2F};
constexpr KeyRecord kHornRingOnHead = {0x00, 0x90, 0x05, 0x00, 0x00, 0x40, 0x2D};
constexpr KeyRecord kStatusOnDek = {0x0A, 0x90, 0x17, 0x00, 0x00, 0x40, 0x32};
constexpr KeyRecord kAuxOnDek = {0x08, 0x90, 0x00, 0x00, 0x00, 0x40, 0x32};

LampRecord Horn(uint8_t code) {
  return {0x00, 0x06, 0x01, code, 0x00};
}
LampRecord Lights(uint8_t code) {
  return {0x00, 0x07, 0x01, code, 0x00};
}
LampRecord Transfer(uint8_t code) {
  return {0x00, 0x05, 0x01, code, 0x00};
}
// The two lamp records of an STS (MSG) number on a DEK lamp code.
LampRecords StatusLamps(uint8_t number, uint8_t code) {
  return {{0x0A, 0x02, number, code, 0x00},
          {0x0A, 0x12, number, static_cast<uint8_t>(0x40 | code), 0x00}};
}
LampRecords MessageLamps(uint8_t number, uint8_t code) {
  return {{0x0B, 0x02, number, code, 0x00},
          {0x0B, 0x12, number, static_cast<uint8_t>(0x40 | code), 0x00}};
}
KeyRecord Sts(uint8_t number, uint8_t button) {
  return {0x0A, 0x0A, 0x02, number, 0x00, 0x00, button};
}
KeyRecord Msg(uint8_t number, uint8_t button) {
  return {0x0B, 0x0A, 0x02, number, 0x00, 0x00, button};
}

LampRecords Join(std::initializer_list<LampRecords> parts) {
  LampRecords all;
  for (const LampRecords& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Every key record, every lamp record and every other byte as expected.
void ExpectImage(const ControlHeadImage& image, const ControlHeadImage& expected,
                 const std::string& step) {
  for (int key = 1; key <= map::Sections8K.key_records; ++key) {
    EXPECT_EQ(KeyAt(image, key), KeyAt(expected, key)) << step << ": key " << key;
  }
  for (int n = 1; n <= map::Sections8K.lamp_records; ++n) {
    LampRecord got{}, want{};
    ReadLampRecord(image, n, got);
    ReadLampRecord(expected, n, want);
    EXPECT_EQ(got, want) << step << ": lamp record " << n;
  }
  EXPECT_EQ(image.bytes, expected.bytes) << step;
}

TEST(DekAssignTest, StsThenMsgThenNoFunctionOnOneButtonKeepsOneSetOfLamps) {
  ControlHeadImage image = BlankHead(HeadSize::EightK);
  image.Byte(map::DekUnitCount) = 1;
  AssignDekFunction(image, 1, D::Sts, 5);
  ExpectImage(image, HeadWith(1, {{72, Sts(5, 0x18)}}, StatusLamps(5, 0x11)), "STS 5 on 24");
  AssignDekFunction(image, 1, D::Sts, 6);
  ExpectImage(image, HeadWith(1, {{72, Sts(6, 0x18)}}, StatusLamps(6, 0x11)), "STS 6 on 24");
  AssignDekFunction(image, 1, D::Msg, 7);
  ExpectImage(image, HeadWith(1, {{72, Msg(7, 0x18)}}, MessageLamps(7, 0x11)), "MSG 7 on 24");
  AssignDekFunction(image, 1, D::NoFunction, 0);
  ExpectImage(image, HeadWith(1, {}, {}), "NO FUNCTION on 24");
  // Button 16 (39 on the drawing, key 55) lights lamp code 40.
  image.Byte(map::DekUnitCount) = 2;
  AssignDekFunction(image, 16, D::Msg, 16);
  ExpectImage(image, HeadWith(2, {{55, Msg(16, 39)}}, MessageLamps(16, 40)), "MSG 16 on 39");
}

TEST(DekAssignTest, LampCodesAndRangesFollowTheUnits) {
  EXPECT_EQ(DekLampCode(1), 17);
  EXPECT_EQ(DekLampCode(8), 24);
  EXPECT_EQ(DekLampCode(9), 33);
  EXPECT_EQ(DekLampCode(16), 40);
  EXPECT_EQ(HighestDekNumber(1), 8);
  EXPECT_EQ(HighestDekNumber(2), 16);
}

TEST(DekUnitsTest, ByteSevenCountsOnlyWhereTheSizeAllowsIt) {
  struct Case {
    HeadSize size;
    uint8_t byte7;
    int units;
  };
  const Case cases[] = {{HeadSize::EightK, 0, 0}, {HeadSize::EightK, 1, 1},
                        {HeadSize::EightK, 2, 2}, {HeadSize::EightK, 3, 0},
                        {HeadSize::TwoK, 1, 0},   {HeadSize::TwoK, 2, 0}};
  for (const Case& c : cases) {
    ControlHeadImage image = BlankHead(c.size);
    image.Byte(map::DekUnitCount) = c.byte7;
    EXPECT_EQ(DekUnits(image), c.units) << int(c.byte7);
  }
}

// Numbers come from recognised STS and MSG records only; other records,
// of any kind and byte 3, carry none.
TEST(DekNumbersTest, OnlyRecognisedStatusAndMessageRecordsCarryNumbers) {
  struct Case {
    const char* name;
    KeyRecord record;
    ButtonFunction function;
    int status, message;
  };
  const Case cases[] = {
      {"STS 5", Sts(5, 24), D::Sts, 5, 0},
      {"MSG 12", Msg(12, 24), D::Msg, 0, 12},
      {"STS 31", Sts(31, 24), D::Sts, 31, 0},
      {"blank", BlankKeyRecord, D::NoFunction, 0, 0},
      {"type 0, byte 3 = 3",
       {0x00, 0x90, 0x02, 0x03, 0x00, 0x00, 0x18},
       kUnrecognisedFunction,
       0,
       0},
      {"type 10, byte 3 = 0x23",
       {0x0A, 0x0A, 0x02, 0x23, 0x00, 0x00, 0x18},
       kUnrecognisedFunction,
       0,
       0},
      {"type 11, other data",
       {0x0B, 0x0B, 0x02, 0x04, 0x00, 0x00, 0x18},
       kUnrecognisedFunction,
       0,
       0},
  };
  for (const Case& c : cases) {
    ControlHeadImage image = HeadWith(1, {{72, c.record}}, {});
    const DekButtons buttons = ReadDekButtons(image);
    EXPECT_EQ(buttons.functions[0], c.function) << c.name;
    EXPECT_EQ(buttons.status[0], c.status) << c.name;
    EXPECT_EQ(buttons.message[0], c.message) << c.name;
  }
}

TEST(DekDuplicateTest, EqualNumbersOfOneKindAmongTheInstalledButtons) {
  struct Case {
    const char* name;
    int units;
    KeyRecords keys;
    const char* rule;
  };
  // Buttons 1 (key 72), 2 (key 68) and 9 (key 56).
  const Case cases[] = {
      {"STS 3 twice",
       1,
       {{72, Sts(3, 24)}, {68, Sts(3, 25)}},
       "Duplicate Status numbers are prohibited."},
      {"MSG 4 twice",
       1,
       {{72, Msg(4, 24)}, {68, Msg(4, 25)}},
       "Duplicate Message numbers are prohibited."},
      {"STS 3 and MSG 3", 1, {{72, Sts(3, 24)}, {68, Msg(3, 25)}}, ""},
      {"both kinds twice: status first",
       1,
       {{72, Sts(3, 24)}, {68, Sts(3, 25)}, {67, Msg(1, 26)}, {66, Msg(1, 27)}},
       "Duplicate Status numbers are prohibited."},
      {"across the units",
       2,
       {{72, Sts(9, 24)}, {56, Sts(9, 32)}},
       "Duplicate Status numbers are prohibited."},
      {"unit 2 not installed", 1, {{72, Sts(9, 24)}, {56, Sts(9, 32)}}, ""},
      {"unrecognised records with byte 3 = 3",
       1,
       {{72, {0x00, 0x90, 0x02, 0x03, 0x00, 0x00, 0x18}},
        {68, {0x00, 0x90, 0x02, 0x03, 0x00, 0x00, 0x19}}},
       ""},
  };
  for (const Case& c : cases) {
    const ControlHeadImage image = HeadWith(c.units, c.keys, {});
    EXPECT_EQ(DekDuplicateRule(ReadDekButtons(image), c.units), c.rule) << c.name;
  }
}

// 0 -> 1 -> 2 -> 1 -> 0 with ports on the head and buttons on both units:
// after each step every key and lamp record is as the step leaves it.
TEST(DekUnitCountTest, UpToTwoUnitsAndBackMovesThePortsKeyForKeyAndLeavesNoOrphanLamp) {
  ControlHeadImage image =
      HeadWith(0, {{6, kEmergencyOnHead}, {8, kHornRingOnHead}}, {Horn(15), Transfer(13)});

  // 0 -> 1: the head's inputs move key for key (6, 7, 8 to 57, 58, 59),
  // its outputs to the unit's lamp codes in place.
  MoveVipToDekUnit1(image);
  image.Byte(map::DekUnitCount) = 1;
  ExpectImage(
      image, HeadWith(1, {{57, kEmergencyOnHead}, {59, kHornRingOnHead}}, {Horn(25), Transfer(27)}),
      "0 to 1");

  // Buttons 24 (STS 5) and 31 (MSG 2) on unit 1.
  AssignDekFunction(image, 1, D::Sts, 5);
  AssignDekFunction(image, 8, D::Msg, 2);
  const KeyRecords unit1_keys = {
      {57, kEmergencyOnHead}, {59, kHornRingOnHead}, {72, Sts(5, 24)}, {71, Msg(2, 31)}};
  const LampRecords unit1_lamps =
      Join({{Horn(25), Transfer(27)}, StatusLamps(5, 17), MessageLamps(2, 24)});
  ExpectImage(image, HeadWith(1, unit1_keys, unit1_lamps), "buttons on unit 1");

  // 1 -> 2 changes nothing but the count.
  image.Byte(map::DekUnitCount) = 2;
  ExpectImage(image, HeadWith(2, unit1_keys, unit1_lamps), "1 to 2");

  // Unit 2: input 4 (key 43), output 4 (lamp code 41) just before button
  // 32's STS 12 lamps, so that removing it moves the next one into its slot.
  WriteKeyRecord(image, 43, kStatusOnDek);
  AddLampRecord(image, Lights(0), 41);
  AssignDekFunction(image, 9, D::Sts, 12);
  KeyRecords two_units = unit1_keys;
  two_units.push_back({43, kStatusOnDek});
  two_units.push_back({56, Sts(12, 32)});
  ExpectImage(image, HeadWith(2, two_units, Join({unit1_lamps, {Lights(41)}, StatusLamps(12, 33)})),
              "buttons and ports on unit 2");

  // 2 -> 1: unit 2's button and output go; unit 1 keeps its own inputs and
  // outputs, so unit 2's are dropped.
  ChangeDekUnitCount(image, 1);
  image.Byte(map::DekUnitCount) = 1;
  ExpectImage(image, HeadWith(1, unit1_keys, unit1_lamps), "2 to 1");

  // 1 -> 0: unit 1's buttons go with their lamps; its inputs move back key
  // for key and its outputs become the head's again, added at the end.
  ChangeDekUnitCount(image, 0);
  image.Byte(map::DekUnitCount) = 0;
  ExpectImage(image,
              HeadWith(0, {{6, kEmergencyOnHead}, {8, kHornRingOnHead}}, {Horn(15), Transfer(13)}),
              "1 to 0");
}

// Going down from two units: which unit's inputs and outputs survive.
TEST(DekUnitCountTest, FromTwoUnitsTheSurvivingPortsComeFromTheRightUnit) {
  struct Case {
    const char* name;
    int to;
    KeyRecords keys;
    LampRecords lamps;
    KeyRecords kept_keys;
    LampRecords kept_lamps;
  };
  const Case cases[] = {
      {"to 1, unit 1 without ports: unit 2's move to unit 1",
       1,
       {{43, kStatusOnDek}, {41, kAuxOnDek}},
       {Horn(41), Lights(43)},
       {{59, kStatusOnDek}, {57, kAuxOnDek}},
       {Horn(25), Lights(27)}},
      {"to 1, both with ports: unit 1 keeps its own",
       1,
       {{59, kStatusOnDek}, {43, kAuxOnDek}},
       {Horn(25), Lights(42)},
       {{59, kStatusOnDek}},
       {Horn(25)}},
      {"to 1, unit 1 with outputs only: its inputs come from unit 2",
       1,
       {{42, kAuxOnDek}},
       {Transfer(26), Horn(43)},
       {{58, kAuxOnDek}},
       {Transfer(26)}},
      {"to 0, both with ports: unit 1's become the head's",
       0,
       {{57, kAuxOnDek}, {43, kStatusOnDek}},
       {Lights(41), Horn(25), Transfer(27)},
       {{6, kAuxOnDek}},
       {Horn(15), Transfer(13)}},
      {"to 0, only unit 2 with ports: unit 2's become the head's",
       0,
       {{41, kStatusOnDek}},
       {Lights(42)},
       {{6, kStatusOnDek}},
       {Lights(14)}},
      {"to 0, an output with flag bits is no port and stays",
       0,
       {},
       {Lights(0x40 | 25), Horn(26)},
       {},
       {Lights(0x40 | 25), Horn(14)}},
  };
  for (const Case& c : cases) {
    ControlHeadImage image = HeadWith(2, c.keys, c.lamps);
    ChangeDekUnitCount(image, c.to);
    image.Byte(map::DekUnitCount) = static_cast<uint8_t>(c.to);
    ExpectImage(image, HeadWith(c.to, c.kept_keys, c.kept_lamps), c.name);
  }
}

TEST(DekUnitCountTest, OneToNoneDropsEveryButtonLampEvenWhenTheyFollowEachOther) {
  // Buttons 1 to 8 each STS 1 .. 8, their lamps one after another.
  ControlHeadImage image = HeadWith(1, {}, {});
  for (int b = 1; b <= kDekButtonsPerUnit; ++b) AssignDekFunction(image, b, D::Sts, b);
  EXPECT_EQ(UsedLamps(image).size(), 10u + 16u);
  ChangeDekUnitCount(image, 0);
  image.Byte(map::DekUnitCount) = 0;
  ExpectImage(image, HeadWith(0, {}, {}), "1 to 0");
}

TEST(DekUnitCountTest, AnUpwardCountOrTheSameCountIsNoChange) {
  const ControlHeadImage before =
      HeadWith(1, {{59, kStatusOnDek}, {72, Sts(4, 24)}}, Join({{Horn(25)}, StatusLamps(4, 17)}));
  for (int n : {1, 2}) {
    ControlHeadImage image = before;
    ChangeDekUnitCount(image, n);
    EXPECT_EQ(image.bytes, before.bytes) << n;
  }
}

TEST(DekReportTest, ButtonsWithTheirNumbersByUnit) {
  const ControlHeadImage image = HeadWith(2,
                                          {{72, Sts(5, 24)},
                                           {68, Msg(12, 25)},
                                           {67, {0x00, 0x90, 0x02, 0x03, 0x00, 0x00, 0x1A}},
                                           {55, Sts(16, 39)}},
                                          {});
  std::vector<std::string> lines;
  PrintDekSection(image, lines);
  const std::vector<std::string> head = {"",
                                         "DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING",
                                         "",
                                         "    2 DEK units were selected.",
                                         "",
                                         "    Button          Function",
                                         "",
                                         "      24            STS 5",
                                         "      25            MSG 12",
                                         "      26              ????",
                                         "      27            NO FUNCTION"};
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_EQ(lines.back(), "      39            STS 16");

  std::vector<std::string> none;
  PrintDekSection(HeadWith(0, {}, {}), none);
  EXPECT_EQ(none, (std::vector<std::string>{"", "DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING", "",
                                            "  No DEK units were selected."}));
}

}  // namespace
