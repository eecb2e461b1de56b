/*
 * Checks how a seven-byte key record is recognised as a catalogue function, and how that function
 * leads to a name and to lamp records. RecogniseFunction answers with the entry's position counted
 * from 1, and FunctionName and FindCatalogueEntry take that same number. The low six bits of byte
 * 6 are the key's own identity and play no part in the comparison.
 */
#include "controlhead/model/function_catalogue.hpp"

#include <gtest/gtest.h>

namespace {

// The order of the calls matters: CreateBlankImage writes the header, and LoadImagePointers takes
// from it the table addresses that ReadKeyRecord needs.
ControlHeadImage Blank(HeadSize size, HeadUnit unit) {
  ControlHeadImage image;
  CreateBlankImage(image, size, unit);
  SetSizeLayout(image, size);
  LoadImagePointers(image);
  return image;
}

ButtonFunction FunctionOfButton(const ControlHeadImage& image, const FunctionCatalogue& catalogue,
                                int button) {
  KeyRecord record{};
  EXPECT_TRUE(ReadKeyRecord(image, KeyCodeOfButton(button), record)) << button;
  return RecogniseFunction(catalogue, record);
}

struct NamedCatalogue {
  const char* name;
  const FunctionCatalogue* catalogue;
  size_t entries;
};
const NamedCatalogue kCatalogues[] = {
    {"keypad", &KeypadCatalogue, 14},
    {"indicator", &IndicatorCatalogue, 20},
    {"DEK", &DekCatalogue, 3},
    {"VIP input", &VipInputCatalogue, 12},
};

TEST(FunctionCatalogueTest, EveryEntryIsKnownWhateverTheKeysOwnIdentity) {
  for (const NamedCatalogue& c : kCatalogues) {
    ASSERT_EQ(c.catalogue->entries.size(), c.entries) << c.name;
    for (size_t n = 0; n < c.entries; ++n) {
      for (uint8_t identity : {0x00, 0x15, 0x37, 0x3F}) {
        KeyRecord record = c.catalogue->entries[n].record;
        // The entry's bits 7 and 6 stay while the identity goes into the lower six: 0x40 with 0x15
        // gives 0x55.
        record[6] |= identity;
        // As the last match counts, this also shows that no later entry of the same catalogue
        // matches the record.
        EXPECT_EQ(RecogniseFunction(*c.catalogue, record), n + 1)
            << c.name << " entry " << n + 1 << " identity " << int(identity);
      }
    }
  }
}

TEST(FunctionCatalogueTest, BitsSevenAndSixOfByteSixAndBytesZeroToFiveMustMatch) {
  KeyRecord sts = CatalogueLists::Keypad[KeypadFunction::Sts - 1].record;  // byte 6 = 0x40
  sts[6] = 0x01;
  EXPECT_EQ(RecogniseFunction(KeypadCatalogue, sts), kUnrecognisedFunction);
  sts[6] = 0xC1;
  EXPECT_EQ(RecogniseFunction(KeypadCatalogue, sts), kUnrecognisedFunction);
  for (int byte = 0; byte < 6; ++byte) {
    KeyRecord record = CatalogueLists::Keypad[KeypadFunction::Wail - 1].record;
    record[static_cast<size_t>(byte)] ^= 0x20;
    EXPECT_NE(RecogniseFunction(KeypadCatalogue, record), KeypadFunction::Wail) << byte;
  }
  EXPECT_EQ(FunctionName(KeypadCatalogue, kUnrecognisedFunction), "????");
  // The keypad has 14 entries, so 0 and 15 are the nearest numbers on either side of the valid
  // range.
  EXPECT_EQ(FunctionName(KeypadCatalogue, 0), "????");
  EXPECT_EQ(FunctionName(KeypadCatalogue, 15), "????");
  EXPECT_EQ(FunctionName(KeypadCatalogue, KeypadFunction::NoFunction), "NO FUNCTION");
  EXPECT_EQ(FunctionName(IndicatorCatalogue, IndicatorFunction::AdvSec), "0 (ADV SEC)");
}

TEST(FunctionCatalogueTest, TheLastMatchingEntryCounts) {
  const CatalogueEntry twice[] = {
      {"A", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x40}},
      {"B", {0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x00}},
      {"C", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x40}},
  };
  const FunctionCatalogue catalogue{twice, {}};
  // Without its identity bits 0x7F is 0x40, so A and C both match and the later one, entry 3, is
  // the answer.
  EXPECT_EQ(RecogniseFunction(catalogue, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x7F}), 3);
}

TEST(FunctionCatalogueTest, TheDekNumberInByteThreeIsIgnoredButItsTopBitsAreNot) {
  // Only the low five bits of byte 3 are ignored for a DEK key: 0x1F lies wholly inside them, 0x20
  // is the first bit outside, and 0x85 has bit 7 set beside the number 5.
  const struct {
    uint8_t byte3;
    ButtonFunction function;
  } rows[] = {{0x00, DekFunction::Sts},
              {0x05, DekFunction::Sts},
              {0x1F, DekFunction::Sts},
              {0x20, kUnrecognisedFunction},
              {0x85, kUnrecognisedFunction}};
  for (const auto& row : rows) {
    KeyRecord record = {0x0A, 0x0A, 0x02, row.byte3, 0x00, 0x00, 0x18};
    EXPECT_EQ(RecogniseFunction(DekCatalogue, record), row.function) << int(row.byte3);
  }
  // The keypad compares the whole byte.
  KeyRecord yelp = CatalogueLists::Keypad[KeypadFunction::Yelp - 1].record;
  yelp[3] = 0x05;
  EXPECT_EQ(RecogniseFunction(KeypadCatalogue, yelp), kUnrecognisedFunction);
}

TEST(FunctionCatalogueTest, ABlankImageHasNoFunctionOnAnyButton) {
  for (HeadUnit unit : {HeadUnit::Front, HeadUnit::Rear}) {
    for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
      const ControlHeadImage image = Blank(size, unit);
      for (int button = 1; button <= 9; ++button) {
        EXPECT_EQ(FunctionOfButton(image, KeypadCatalogue, button), KeypadFunction::NoFunction)
            << button;
      }
      for (int button = 18; button <= 23; ++button) {
        EXPECT_EQ(FunctionOfButton(image, IndicatorCatalogue, button),
                  IndicatorFunction::NoFunction)
            << button;
      }
      // Buttons 24 to 39 have key codes above 40, which a 2K table does not hold, so reading them
      // there would fail.
      if (size == HeadSize::EightK) {
        for (int button = 24; button <= 39; ++button) {
          EXPECT_EQ(FunctionOfButton(image, DekCatalogue, button), DekFunction::NoFunction)
              << button;
        }
      }
      // The input ports hold blank key records, which no input function is.
      for (int key : {6, 7, 8}) {
        KeyRecord record{};
        ASSERT_TRUE(ReadKeyRecord(image, key, record));
        EXPECT_EQ(RecogniseFunction(VipInputCatalogue, record), kUnrecognisedFunction) << key;
      }
    }
  }
}

// A button the head does not have reads as seven zero bytes; the editors
// must show it as "????", so no catalogue may take zeros for a function.
TEST(FunctionCatalogueTest, AButtonWithoutAKeyCodeIsUnrecognised) {
  const ControlHeadImage image = Blank(HeadSize::EightK, HeadUnit::Front);
  KeyRecord record;
  // The refused read replaces the 0x55 filling with zeros, so the catalogues below are given seven
  // zero bytes.
  record.fill(0x55);
  EXPECT_FALSE(ReadKeyRecord(image, KeyCodeOfButton(12), record));
  for (const NamedCatalogue& c : kCatalogues) {
    EXPECT_EQ(RecogniseFunction(*c.catalogue, record), kUnrecognisedFunction) << c.name;
  }
}

TEST(FunctionCatalogueTest, LampTemplatesOfEachFunction) {
  for (const NamedCatalogue& c : kCatalogues) {
    for (const CatalogueEntry& entry : c.catalogue->entries) {
      for (uint8_t lamp : entry.lamps) {
        // Lamp numbers count from 1 into lamp_templates, so a number equal to the size is still
        // valid.
        EXPECT_LE(lamp, c.catalogue->lamp_templates.size()) << c.name << " " << entry.name;
      }
    }
  }
  // EMER on the first indicator (lamp code 6) lights these two records.
  const CatalogueEntry* emer = FindCatalogueEntry(IndicatorCatalogue, IndicatorFunction::Emer);
  ASSERT_NE(emer, nullptr);
  ControlHeadImage image = Blank(HeadSize::EightK, HeadUnit::Front);
  for (uint8_t lamp : emer->lamps) {
    // A lamp number of 0 would wrap in lamp - 1u, so this loop relies on EMER's list holding no
    // zero.
    AddLampRecord(image, IndicatorCatalogue.lamp_templates[lamp - 1u], 6);
  }
  LampRecord record{};
  // The blank image already uses lamp records 1 to 10, so the two new ones land in 11 and 12.
  ASSERT_TRUE(ReadLampRecord(image, 11, record));
  EXPECT_EQ(record, (LampRecord{0x0A, 0x13, 0x01, 0xC6, 0x00}));
  ASSERT_TRUE(ReadLampRecord(image, 12, record));
  EXPECT_EQ(record, (LampRecord{0x0A, 0x13, 0x02, 0x46, 0x00}));
  const CatalogueEntry* sts = FindCatalogueEntry(DekCatalogue, DekFunction::Sts);
  ASSERT_NE(sts, nullptr);
  EXPECT_EQ(DekCatalogue.lamp_templates[sts->lamps[1] - 1u],
            (LampRecord{0x0A, 0x12, 0x00, 0x40, 0x00}));
  EXPECT_EQ(FindCatalogueEntry(DekCatalogue, 4), nullptr);
}

}  // namespace
