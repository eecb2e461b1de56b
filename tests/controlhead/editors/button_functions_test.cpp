// Keypad and indicator functions on the image: the key record every
// catalogue entry writes, the lamp records an indicator function brings and
// takes away, the refusals, the air horn map, the duplicate rules and the
// report sections.

#include "controlhead/editors/button_functions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;
namespace K = KeypadFunction;
namespace I = IndicatorFunction;

// What decoding gives for a key record that matches no catalogue entry. The duplicate rules treat
// it like a function: two on one side count as a repeat.
constexpr ButtonFunction kUnknown = kUnrecognisedFunction;

TEST(ButtonDecodeTest, ABlankImageHasNoFunctionOnAnyButtonOfEitherSizeOrUnit) {
  for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
    for (HeadUnit unit : {HeadUnit::Front, HeadUnit::Rear}) {
      const ControlHeadImage image = BlankHead(size, unit);
      KeypadFunctions keypad;
      keypad.fill(K::NoFunction);
      IndicatorFunctions indicator;
      indicator.fill(I::NoFunction);
      EXPECT_EQ(DecodeKeypadButtons(image), keypad);
      EXPECT_EQ(DecodeIndicatorButtons(image), indicator);
      EXPECT_FALSE(KeypadHasStatusOrMessage(image));
    }
  }
}

// Keypad button 5 (key code 39) keeps its identity 05 in bits 5-0 of byte 6.
struct KeypadCase {
  ButtonFunction choice;
  KeyRecord record;
  const char* refusal_2k;  // nullptr: a 2K head takes it too
};

// One row for each keypad choice, in the order of the screen. WAIL, YELP, HILO, MAN and EXRD
// differ only in byte 3, which runs from 0 to 4. The top two bits of byte 6 belong to the
// function: STS and MSG give 0x45 = 0x40 + 05, CALL and PAGE give 0x85 = 0x80 + 05, so a write
// must merge them with the identity.
const KeypadCase kKeypadCases[] = {
    {K::Wail, {0x08, 0x0A, 0x01, 0x00, 0x00, 0x00, 0x05}, nullptr},
    {K::Yelp, {0x08, 0x0A, 0x01, 0x01, 0x00, 0x00, 0x05}, nullptr},
    {K::Hilo, {0x08, 0x0A, 0x01, 0x02, 0x00, 0x00, 0x05}, nullptr},
    {K::Man, {0x08, 0x0A, 0x01, 0x03, 0x00, 0x00, 0x05}, nullptr},
    {K::HighLow, {0x0C, 0x09, 0x03, 0xC0, 0x03, 0x03, 0x05}, nullptr},
    {K::Exrd, {0x08, 0x0A, 0x01, 0x04, 0x00, 0x00, 0x05}, nullptr},
    {K::Mvs, {0x0D, 0x09, 0x01, 0xC0, 0x01, 0x03, 0x05}, nullptr},
    {K::Sts, {0x0A, 0x09, 0x01, 0xC0, 0x01, 0x03, 0x45}, nullptr},
    {K::Call, {0x0C, 0x09, 0x01, 0xC0, 0x01, 0x03, 0x85}, nullptr},
    {K::Msg, {0x0B, 0x09, 0x01, 0xC0, 0x01, 0x03, 0x45}, nullptr},
    {K::Page,
     {0x0B, 0xC0, 0x13, 0x80, 0x00, 0x00, 0x85},
     "VKD1200 Page Requires an Eight K EEprom (Q250)."},
    {K::FrontRear,
     {0x00, 0x82, 0x09, 0x00, 0x00, 0x40, 0x05},
     "Front/Rear Control Operation requires Eight K EEprom (Q250)."},
    {K::Vrs, {0x12, 0x0B, 0x01, 0xC0, 0x02, 0x03, 0x05}, "VRS requires an Eight K EEProm (Q250)."},
    {K::NoFunction, {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x05}, nullptr},
};

// Runs each choice on both sizes. A refused one must leave the image byte for byte as it was; an
// accepted one must read back as the same function and touch nothing but its own record.
TEST(KeypadAssignTest, EveryChoiceWritesItsRecordWithTheButtonsIdentityOrIsRefusedOn2K) {
  for (const KeypadCase& c : kKeypadCases) {
    for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
      SCOPED_TRACE(std::string(FunctionName(KeypadCatalogue, c.choice)) +
                   (size == HeadSize::TwoK ? " 2K" : " 8K"));
      ControlHeadImage image = BlankHead(size);
      const ControlHeadImage before = image;
      bool status_message = false;
      const std::string_view refusal = AssignKeypadFunction(image, 5, c.choice, status_message);
      const bool refused = size == HeadSize::TwoK && c.refusal_2k != nullptr;
      if (refused) {
        EXPECT_EQ(refusal, c.refusal_2k);
        EXPECT_EQ(image.bytes, before.bytes);
        continue;
      }
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(KeyAt(image, 39), c.record);
      EXPECT_EQ(DecodeKeypadButtons(image)[4], c.choice);
      // The flag begins false for each case, so true can only come from this assignment; STS and
      // MSG are the two choices that raise it.
      EXPECT_EQ(status_message, c.choice == K::Sts || c.choice == K::Msg);
      // Only the button's key record changed.
      ControlHeadImage expected = before;
      // Building the expected image from the old one and a single record also catches a write that
      // strays elsewhere, which reading back key 39 would miss.
      WriteKeyRecord(expected, 39, c.record);
      EXPECT_EQ(image.bytes, expected.bytes);
    }
  }
}

TEST(KeypadAssignTest, WailOnButtonOneOfABlankImage) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK);
  bool status_message = false;
  EXPECT_EQ(AssignKeypadFunction(image, 1, K::Wail, status_message), "");
  EXPECT_EQ(KeyAt(image, 23), (KeyRecord{0x08, 0x0A, 0x01, 0x00, 0x00, 0x00, 0x01}));
}

TEST(KeypadAssignTest, StatusAndMessageAreRefusedWhileDekUnitsAreInstalled) {
  for (int units : {1, 2}) {
    for (ButtonFunction choice : {K::Sts, K::Msg}) {
      ControlHeadImage image = BlankHead(HeadSize::EightK);
      image.Byte(map::DekUnitCount) = static_cast<uint8_t>(units);
      const ControlHeadImage before = image;
      bool status_message = false;
      EXPECT_EQ(AssignKeypadFunction(image, 3, choice, status_message),
                "Status and Message are only programmable on the DEK box(es)");
      EXPECT_EQ(image.bytes, before.bytes);
      EXPECT_FALSE(status_message);
      // Other functions still go on the keypad.
      EXPECT_EQ(AssignKeypadFunction(image, 3, K::Yelp, status_message), "");
    }
  }
}

// Indicator 3 of the row (button 20, key code 36, lamp code 8) from a blank
// 8K image: the key record and the lamp records added after the template's
// ten.
struct IndicatorCase {
  ButtonFunction choice;
  // Byte 6 holds the button number 20 (0x14) in its low six bits, with function bits above it: MPL
  // has 0x54, CALL 0x94 and PHONE 0xD4. NO FUNCTION is the exception with 0x37, where the keypad's
  // keeps the button number.
  KeyRecord record;
  // Expected in this order after the template's records; empty for a function that brings no lamp
  // record, such as AIRHN, F/R and VRS. Byte 3 carries the lamp code, 8 here, and the two EMER
  // records add high bits to it: 0xC8 and 0x48.
  std::vector<LampRecord> lamps;
  const char* refusal_2k;
};

// SIRN and EXRD bring the very same lamp record, so the lamp table cannot tell them apart; byte 2
// of the key record does, 0x00 against 0x04. FF SEC and ADV SEC share key bytes 0 to 3 and part at
// byte 4, 0x01 against 0x05.
const IndicatorCase kIndicatorCases[] = {
    {I::Emer,
     {0x00, 0x0A, 0x04, 0x01, 0x00, 0x00, 0x14},
     {{0x0A, 0x13, 0x01, 0xC8, 0x00}, {0x0A, 0x13, 0x02, 0x48, 0x00}},
     nullptr},
    {I::Dir, {0x01, 0x0B, 0x04, 0x00, 0x00, 0x00, 0x14}, {{0x01, 0x04, 0x01, 0x08, 0x00}}, nullptr},
    {I::Mpl, {0x03, 0x0B, 0x00, 0xC0, 0x01, 0x03, 0x54}, {{0x03, 0x00, 0x01, 0x08, 0x01}}, nullptr},
    {I::Scan,
     {0x02, 0x0B, 0x00, 0xC0, 0x01, 0x03, 0x54},
     {{0x02, 0x00, 0x01, 0x08, 0x01}},
     nullptr},
    {I::FfSec,
     {0x09, 0x0B, 0x00, 0xC0, 0x01, 0x03, 0x54},
     {{0x09, 0x00, 0x01, 0x08, 0x01}},
     nullptr},
    {I::Pa, {0x08, 0x0B, 0x02, 0x00, 0x00, 0x00, 0x14}, {{0x08, 0x02, 0x01, 0x08, 0x00}}, nullptr},
    {I::Sirn,
     {0x08, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x14},
     {{0x08, 0x00, 0x01, 0x08, 0x01}},
     nullptr},
    {I::Exrd,
     {0x08, 0x0B, 0x04, 0x00, 0x00, 0x00, 0x14},
     {{0x08, 0x00, 0x01, 0x08, 0x01}},
     nullptr},
    {I::HighLow,
     {0x0C, 0x0B, 0x05, 0xC0, 0x06, 0x03, 0x14},
     {{0x0C, 0x05, 0x01, 0x08, 0x06}},
     nullptr},
    {I::Phone,
     {0x0E, 0xC0, 0x01, 0x00, 0x00, 0x00, 0xD4},
     {{0x0E, 0x00, 0x01, 0x08, 0x01}},
     nullptr},
    {I::Dtmf,
     {0x0F, 0xC0, 0x01, 0x00, 0x00, 0x00, 0xD4},
     {{0x0F, 0x00, 0x01, 0x08, 0x01}},
     nullptr},
    {I::Tbscn,
     {0x02, 0x0B, 0x03, 0x00, 0x00, 0x00, 0x14},
     {{0x02, 0x03, 0x01, 0x08, 0x00}},
     nullptr},
    {I::Airhn, {0x00, 0x90, 0x05, 0x00, 0x00, 0x00, 0x14}, {}, nullptr},
    {I::Ext, {0x01, 0x0B, 0x06, 0x00, 0x00, 0x00, 0x14}, {{0x01, 0x06, 0x01, 0x08, 0x00}}, nullptr},
    {I::St, {0x14, 0x0B, 0x00, 0xC0, 0x01, 0x03, 0x54}, {{0x14, 0x00, 0x01, 0x08, 0x01}}, nullptr},
    {I::Call,
     {0x0B, 0xC0, 0x14, 0x80, 0x00, 0x00, 0x94},
     {{0x0B, 0x17, 0x01, 0x08, 0x14}},
     "VKD1200 requires an Eight K EEProm (Q250)."},
    {I::FrontRear,
     {0x00, 0x82, 0x09, 0x00, 0x00, 0x40, 0x14},
     {},
     "Front/Rear Control requires an Eight K EEProm (Q250)."},
    {I::AdvSec,
     {0x09, 0x0B, 0x00, 0xC0, 0x05, 0x03, 0x94},
     {{0x09, 0x00, 0x01, 0x08, 0x05}},
     "Advanced Voxshroud requires an Eight K EEProm (Q250)."},
    {I::Vrs,
     {0x12, 0x0B, 0x01, 0xC0, 0x02, 0x03, 0x14},
     {},
     "VRS requires an Eight K EEProm (Q250)."},
    {I::NoFunction, {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x37}, {}, nullptr},
};

// Assigns each choice to indicator 3 and then takes it off again. The second step matters because
// lamp records have no fixed place for a button: they are appended and must be found again to be
// removed.
TEST(IndicatorAssignTest, EveryChoiceWritesItsRecordAndLampsAndNoFunctionTakesTheLampsAway) {
  for (const IndicatorCase& c : kIndicatorCases) {
    for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
      SCOPED_TRACE(std::string(FunctionName(IndicatorCatalogue, c.choice)) +
                   (size == HeadSize::TwoK ? " 2K" : " 8K"));
      ControlHeadImage image = BlankHead(size);
      const ControlHeadImage blank = image;
      const std::vector<LampRecord> template_lamps = UsedLamps(blank);
      const std::string_view refusal = AssignIndicatorFunction(image, 3, c.choice);
      if (size == HeadSize::TwoK && c.refusal_2k != nullptr) {
        EXPECT_EQ(refusal, c.refusal_2k);
        EXPECT_EQ(image.bytes, blank.bytes);
        continue;
      }
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(KeyAt(image, 36), c.record);
      EXPECT_EQ(DecodeIndicatorButtons(image)[2], c.choice);
      std::vector<LampRecord> lamps = template_lamps;
      lamps.insert(lamps.end(), c.lamps.begin(), c.lamps.end());
      EXPECT_EQ(UsedLamps(image), lamps);
      // Back to NO FUNCTION: the lamp table is the blank one again.
      EXPECT_EQ(AssignIndicatorFunction(image, 3, I::NoFunction), "");
      EXPECT_EQ(UsedLamps(image), template_lamps);
      // UsedLamps gives only the records in use. Comparing the whole table also shows that no
      // bytes of removed records are left beyond the last used one.
      EXPECT_EQ(ImageBytes(image, image.LampTable, image.LampRecords * map::LampRecordSize),
                ImageBytes(blank, blank.LampTable, blank.LampRecords * map::LampRecordSize));
    }
  }
}

TEST(IndicatorAssignTest, EmergencyOnButton18ThenDirection) {
  ControlHeadImage image = BlankHead(HeadSize::EightK);
  const std::vector<LampRecord> template_lamps = UsedLamps(image);
  ASSERT_EQ(AssignIndicatorFunction(image, 1, I::Emer), "");
  // The first indicator in place of the third: key code 20, button number 0x12 (18) and, in the
  // lamps below, lamp code 6.
  EXPECT_EQ(KeyAt(image, 20), (KeyRecord{0x00, 0x0A, 0x04, 0x01, 0x00, 0x00, 0x12}));
  std::vector<LampRecord> lamps = template_lamps;
  lamps.push_back({0x0A, 0x13, 0x01, 0xC6, 0x00});
  lamps.push_back({0x0A, 0x13, 0x02, 0x46, 0x00});
  EXPECT_EQ(UsedLamps(image), lamps);

  // Assigning straight over EMER, without NO FUNCTION in between, must drop both EMER lamps as
  // well as add the one for DIR.
  ASSERT_EQ(AssignIndicatorFunction(image, 1, I::Dir), "");
  lamps = template_lamps;
  lamps.push_back({0x01, 0x04, 0x01, 0x06, 0x00});
  EXPECT_EQ(UsedLamps(image), lamps);

  // The same function again leaves the lamp table as it is.
  const ControlHeadImage before = image;
  // A lamp appended again at each repeat would fill the table, so the whole image must stay the
  // same.
  ASSERT_EQ(AssignIndicatorFunction(image, 1, I::Dir), "");
  EXPECT_EQ(image.bytes, before.bytes);
}

TEST(IndicatorLampTest, RecordsOfTheOldFunctionGoEvenWhenTheyFollowEachOther) {
  // Two copies of each EMER record for indicator 2 (lamp code 7), one after
  // the other, between records of another button: every copy goes.
  ControlHeadImage image = BlankHead(HeadSize::EightK);
  // Assigned first so that the key record says EMER: the later change goes by the old function to
  // know which lamp records to take away.
  ASSERT_EQ(AssignIndicatorFunction(image, 2, I::Emer), "");
  const LampRecord first = {0x0A, 0x13, 0x01, 0xC7, 0x00};
  const LampRecord second = {0x0A, 0x13, 0x02, 0x47, 0x00};
  const LampRecord other = {0x01, 0x04, 0x01, 0x09, 0x00};
  const std::vector<LampRecord> template_lamps(UsedLamps(BlankHead(HeadSize::EightK)));
  // Lamp records are numbered from 1. With the ten template records n starts at 11, the place of
  // EMER's own first record, so the writes below replace both of its records and run on to 16.
  int n = static_cast<int>(template_lamps.size()) + 1;
  // Equal records stand side by side on purpose: a removal that closes the gap and then steps on
  // would skip the record moved into the gap.
  for (const LampRecord& lamp : {first, first, other, second, second, first}) {
    WriteLampRecord(image, n++, lamp);
  }
  WriteLampRecord(image, n, LampRecord{});
  ASSERT_EQ(AssignIndicatorFunction(image, 2, I::Pa), "");
  std::vector<LampRecord> lamps = template_lamps;
  lamps.push_back(other);
  lamps.push_back({0x08, 0x02, 0x01, 0x07, 0x00});
  EXPECT_EQ(UsedLamps(image), lamps);
}

TEST(IndicatorLampTest, AFullLampTableDropsTheNewRecordsSilently) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK);
  // Fills each place, first to last, with a record that is not one of EXT's, so neither a free
  // place nor a removal can make room.
  for (int n = 1; n <= image.LampRecords; ++n) {
    WriteLampRecord(image, n, LampRecord{0x30, 0x00, 0x00, 0x3F, 0x00});
  }
  const ControlHeadImage before = image;
  // Success is reported all the same: the empty text speaks for the key assignment and does not
  // promise that the lamp record fitted.
  ASSERT_EQ(AssignIndicatorFunction(image, 6, I::Ext), "");
  EXPECT_EQ(ImageBytes(image, image.LampTable, image.LampRecords * map::LampRecordSize),
            ImageBytes(before, before.LampTable, before.LampRecords * map::LampRecordSize));
  // Watches for a write past the table that lands on the first byte of name memory.
  EXPECT_EQ(image.Byte(image.NameMemoryStart), before.Byte(image.NameMemoryStart));
}

// Indicators 1 to 3 put 0x10 in bytes 2 to 4, and indicators 4 to 6 put 0x04 in the same bytes. So
// for k the byte is 2 + (k - 1) % 3: k = 5 gives byte 3 and 0x04. The other bytes are the same in
// each row.
TEST(AirHornMapTest, EachIndicatorSetsItsByteAndA2KMapIsFiveBytes) {
  struct Case {
    int k;
    // Given in its 8K length of nine bytes; a 2K head is compared with the first five.
    std::vector<uint8_t> map;
  };
  const Case cases[] = {
      {0, {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}},
      {1, {0xFF, 0x00, 0x10, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}},
      {2, {0xFF, 0x00, 0x00, 0x10, 0x00, 0xFF, 0x00, 0xFF, 0x00}},
      {3, {0xFF, 0x00, 0x00, 0x00, 0x10, 0xFF, 0x00, 0xFF, 0x00}},
      {4, {0xFF, 0x00, 0x04, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}},
      {5, {0xFF, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x00, 0xFF, 0x00}},
      {6, {0xFF, 0x00, 0x00, 0x00, 0x04, 0xFF, 0x00, 0xFF, 0x00}},
  };
  for (const Case& c : cases) {
    for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
      ControlHeadImage image = BlankHead(size);
      // Whatever the map held before is rebuilt.
      for (int i = 0; i < SectionsOf(size).air_horn_map_length; ++i) {
        image.Byte(map::AirHornMap + i) = 0x55;
      }
      if (c.k != 0) {
        ASSERT_EQ(AssignIndicatorFunction(image, c.k, I::Airhn), "");
      }
      // Taken after the assignment, which changes the key table itself, so that only the rebuild
      // is judged below.
      const ControlHeadImage before = image;
      WriteAirHornMap(image);
      const int length = SectionsOf(size).air_horn_map_length;
      EXPECT_EQ(ImageBytes(image, map::AirHornMap, length),
                std::vector<uint8_t>(c.map.begin(), c.map.begin() + length))
          << c.k << (size == HeadSize::TwoK ? " 2K" : " 8K");
      // The key table right after the map is untouched.
      EXPECT_EQ(ImageBytes(image, image.KeyTable, 7), ImageBytes(before, before.KeyTable, 7));
    }
  }
}

TEST(DuplicateRuleTest, TheFirstBrokenRuleOfEachEditor) {
  struct Case {
    const char* name;
    std::vector<ButtonFunction> keypad;     // on buttons 1, 2, ...; the rest NO FUNCTION
    std::vector<ButtonFunction> indicator;  // on 18, 19, ...
    // Text of the first rule the keypad side breaks, empty for none. The two sides are judged
    // separately: a repeat on the keypad leaves indicator_rule empty, and a function found on both
    // sides gives each editor its own wording.
    const char* keypad_rule;
    const char* indicator_rule;
  };
  // Rows that break two rules at once fix the order: a repeat comes before a clash between the
  // sides, H/L before CALL, and EXRD with SIRN before CALL. Unrecognised functions count as equal
  // to each other within one side, yet one on each side is no clash.
  const Case cases[] = {
      {"none", {K::Wail, K::Yelp}, {I::Emer, I::Dir}, "", ""},
      {"keypad twice", {K::Wail, K::Wail}, {}, "Duplicate Keypad button functions prohibited.", ""},
      {"unknown keypad twice",
       {kUnknown, kUnknown},
       {},
       "Duplicate Keypad button functions prohibited.",
       ""},
      {"one unknown", {kUnknown, K::Wail}, {kUnknown, I::Dir}, "", ""},
      {"indicator twice",
       {},
       {I::Pa, I::Pa},
       "",
       "Duplicate Indicator button functions are prohibited."},
      {"unknown indicator twice",
       {},
       {kUnknown, I::Dir, kUnknown},
       "",
       "Duplicate Indicator button functions are prohibited."},
      {"EXRD both",
       {K::Exrd},
       {I::Exrd},
       "EXRD programmed as an indicator button. Duplicate button functions prohibited.",
       "EXRD is programmed as a keypad button. Duplicate button functions prohibited."},
      {"H/L both",
       {K::HighLow},
       {I::HighLow},
       "H/L programmed as an indicator button. Duplicate button functions prohibited.",
       "H/L programmed as a keypad button. Duplicate button functions prohibited."},
      {"CALL both",
       {K::Call},
       {I::Call},
       "CALL selected as indicator button (FOR VKD1200). Duplicates Not Allowed. ",
       "CALL selected as keypad button (FOR VKD600). Duplicates Not Allowed. "},
      {"CALL and PAGE on the keypad",
       {K::Page, K::Call},
       {},
       "CALL selected for VKD600 and PAGE selected for VKD1200, this is not allowed.",
       ""},
      {"F/R both",
       {K::FrontRear},
       {I::FrontRear},
       "F/R programmed as an indicator button. Duplicate button functions prohibited.",
       "F/R programmed as a keypad button. Duplicate button functions prohibited."},
      {"VRS both",
       {K::Vrs},
       {I::Vrs},
       "VRS programmed as an indicator button. Duplicate button functions prohibited.",
       "VRS programmed as a keypad button. Duplicate button functions prohibited."},
      {"VRS one side", {K::Vrs}, {I::Dir}, "", ""},
      {"EXRD and SIRN indicators",
       {},
       {I::Sirn, I::Exrd},
       "",
       "EXRD may not be a indicator button if SIRN is a indicator button."},
      {"both voxshrouds",
       {},
       {I::AdvSec, I::FfSec},
       "",
       "Cannot select both Full Featured and Advanced Voxshroud."},
      // The first rule of the list wins.
      {"repeat before cross",
       {K::Exrd, K::Exrd},
       {I::Exrd, I::Exrd},
       "Duplicate Keypad button functions prohibited.",
       "Duplicate Indicator button functions are prohibited."},
      {"H/L before CALL",
       {K::Call, K::HighLow},
       {I::Call, I::HighLow},
       "H/L programmed as an indicator button. Duplicate button functions prohibited.",
       "H/L programmed as a keypad button. Duplicate button functions prohibited."},
      {"EXRD and SIRN before CALL",
       {K::Call},
       {I::Call, I::Sirn, I::Exrd},
       "CALL selected as indicator button (FOR VKD1200). Duplicates Not Allowed. ",
       "EXRD may not be a indicator button if SIRN is a indicator button."},
  };
  for (const Case& c : cases) {
    KeypadFunctions keypad;
    // NO FUNCTION on the remaining buttons is also a test in itself: it repeats in each case and
    // must not count as a duplicate.
    keypad.fill(K::NoFunction);
    IndicatorFunctions indicator;
    indicator.fill(I::NoFunction);
    // The lists must not be longer than the rows, nine and six; std::copy does not check and would
    // write past the arrays.
    std::copy(c.keypad.begin(), c.keypad.end(), keypad.begin());
    std::copy(c.indicator.begin(), c.indicator.end(), indicator.begin());
    EXPECT_EQ(KeypadDuplicateRule(keypad, indicator), c.keypad_rule) << c.name;
    EXPECT_EQ(IndicatorDuplicateRule(keypad, indicator), c.indicator_rule) << c.name;
  }
}

TEST(ButtonReportTest, KeypadAndIndicatorSections) {
  ControlHeadImage image = BlankHead(HeadSize::EightK);
  bool status_message = false;
  ASSERT_EQ(AssignKeypadFunction(image, 1, K::Wail, status_message), "");
  ASSERT_EQ(AssignKeypadFunction(image, 9, K::Page, status_message), "");
  ASSERT_EQ(AssignIndicatorFunction(image, 1, I::FfSec), "");
  // FF SEC and ADV SEC together break a duplicate rule, yet both assignments succeed: assigning
  // does not apply those rules, and the report prints what the image holds.
  ASSERT_EQ(AssignIndicatorFunction(image, 6, I::AdvSec), "");
  // A record no catalogue entry knows.
  WriteKeyRecord(image, KeyCodeOfButton(4), KeyRecord{0x7F, 0x7F, 0, 0, 0, 0, 0x04});
  WriteKeyRecord(image, KeyCodeOfButton(20), KeyRecord{0x7F, 0x7F, 0, 0, 0, 0, 0x14});
  std::vector<std::string> keypad;
  PrintKeypadSection(image, keypad);
  // The raw string is compared as it stands: the blank lines and the run of spaces before each
  // number are part of the report's layout, so re-indenting it breaks the test.
  EXPECT_EQ(ReportText(keypad), R"(KEYPAD BUTTON PROGRAMMING

    Button            Function

       1              WAIL
       2              NO FUNCTION
       3              NO FUNCTION
       4              ????
       5              NO FUNCTION
       6              NO FUNCTION
       7              NO FUNCTION
       8              NO FUNCTION
       9              PAGE
)");
  std::vector<std::string> indicator;
  PrintIndicatorSection(image, indicator);
  EXPECT_EQ(ReportText(indicator), R"(INDICATOR BUTTON PROGRAMMING

    Button            Function

      18              0 (FF SEC)
      19              NO FUNCTION
      20              ????
      21              NO FUNCTION
      22              NO FUNCTION
      23              0 (ADV SEC)
)");
}

}  // namespace
