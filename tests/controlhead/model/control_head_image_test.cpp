/*
 * Checks how a control head memory image is built, addressed, edited and summed, for 2K and 8K
 * sizes and for front and rear units. The header stores section pointers as offset plus 0x8000,
 * and LoadImagePointers turns them into the table addresses the record functions use, so a test
 * that rewrites a pointer word calls it again before touching a record. SizeClass separately
 * bounds which bytes count as in use. CheckImageChecksum returns true when the stored sum is
 * wrong, not when it is right.
 */
#include "controlhead/model/control_head_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controlhead/model/blank_image_template.hpp"
#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;

// The range is half-open, from first up to but not including end, so the start of the next section
// can be passed as the end of this one.
bool AllZero(const ControlHeadImage& image, int first, int end) {
  return std::all_of(image.bytes.begin() + first, image.bytes.begin() + end,
                     [](uint8_t b) { return b == 0; });
}

// One expected blank image per size and unit. The section fields are offsets with the bus base
// already taken off, while header_start and display_one hold raw bytes in which pointers still
// include it: 0x87FF there is last_address 2047.
struct BlankCase {
  const char* name;
  HeadSize size;
  HeadUnit unit;
  std::vector<uint8_t> header_start;  // bytes 0-7
  std::vector<uint8_t> key_record_one;
  std::vector<uint8_t> display_one;
  int key_table, lamp_table, name_directory, text_pool, last_address, key_records;
};

class BlankImageTest : public ::testing::TestWithParam<BlankCase> {};

TEST_P(BlankImageTest, HeaderPointersAndUnitRecord) {
  const BlankCase& c = GetParam();
  const ControlHeadImage image = BlankHead(c.size, c.unit);
  EXPECT_EQ(ImageBytes(image, 0, 8), c.header_start);
  EXPECT_TRUE(AllZero(image, 8, 16));
  EXPECT_EQ(image.KeyTable, c.key_table);
  EXPECT_EQ(image.LampTable, c.lamp_table);
  EXPECT_EQ(image.NameDirectory, c.name_directory);
  EXPECT_EQ(image.LastAddress, c.last_address);
  EXPECT_EQ(ReadSectionPointer(image, map::TextPoolPointer), c.text_pool);
  EXPECT_EQ(ImageBytes(image, c.key_table, 7), c.key_record_one);
  const int display_table = ReadSectionPointer(image, map::DisplayTablePointer);
  EXPECT_EQ(ImageBytes(image, display_table, 7), c.display_one);
  // No air horn on a blank image.
  const std::vector<uint8_t> horn = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};
  const int horn_length = SectionsOf(c.size).air_horn_map_length;
  EXPECT_EQ(ImageBytes(image, map::AirHornMap, horn_length),
            std::vector<uint8_t>(horn.begin(), horn.begin() + horn_length));
  EXPECT_EQ(image.KeyRecords, c.key_records);
  // The checksum is left for the output selection.
  EXPECT_EQ(image.Word(map::ChecksumWord), 0);
}

TEST_P(BlankImageTest, TablesHoldTheTemplateAndTheRestIsZero) {
  const BlankCase& c = GetParam();
  const map::Sections& s = SectionsOf(c.size);
  ControlHeadImage image;
  // 0xEE is nonzero, so the AllZero checks further down pass only if CreateBlankImage clears the
  // bytes it does not fill.
  image.bytes.fill(0xEE);  // whatever the last input left
  // LoadImagePointers has to come after this call, because it reads the pointers that
  // CreateBlankImage writes into the header.
  CreateBlankImage(image, c.size, c.unit);
  SetSizeLayout(image, c.size);
  LoadImagePointers(image);

  // Key records of the template, every other one blank up to the table's end.
  const std::pair<int, KeyRecord> keys[] = {
      {2, {0x00, 0x90, 0x01, 0x00, 0x00, 0x00, 0x29}},
      {3, BlankKeyRecord},
      {10, {0x01, 0x0A, 0x08, 0xC0, 0x01, 0x03, 0x4F}},
      {23, {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {35, {0x01, 0x0B, 0x05, 0xC0, 0x03, 0x03, 0x00}},
      {38, BlankKeyRecord},
      {40, {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x02}},
  };
  for (const auto& [code, expected] : keys) {
    KeyRecord record{};
    ASSERT_TRUE(ReadKeyRecord(image, code, record)) << code;
    EXPECT_EQ(record, expected) << "key record " << code;
  }
  // Past the template's own records every key of the table is blank.
  for (int code = 41; code <= s.key_records; ++code) {
    // A 2K table ends at record 40, so this loop runs only for 8K, over 41 to 72.
    KeyRecord record{};
    ASSERT_TRUE(ReadKeyRecord(image, code, record)) << code;
    EXPECT_EQ(record, BlankKeyRecord) << "key record " << code;
  }
  KeyRecord past{};
  EXPECT_FALSE(ReadKeyRecord(image, s.key_records + 1, past));

  // Every display record points into the pool at its template offset.
  const int display_table = ReadSectionPointer(image, map::DisplayTablePointer);
  for (int d = 0; d < s.display_records; ++d) {
    const auto& want = BlankImageTemplate::Displays[static_cast<size_t>(d)];
    const int at = display_table + 7 * d;
    EXPECT_EQ(ImageBytes(image, at, 5), std::vector<uint8_t>(want.begin(), want.begin() + 5)) << d;
    // The template stores a text's offset within the pool, high byte first, while the image stores
    // a full pointer. Subtracting the pool's start makes the two comparable for either size,
    // although the pool lies at 1764 on 2K and at 5220 on 8K.
    EXPECT_EQ(ReadSectionPointer(image, at + 5) - s.text_pool, (want[5] << 8) | want[6]) << d;
  }
  EXPECT_TRUE(AllZero(image, display_table + 7 * s.display_records, s.name_directory));

  // Ten lamp records, then zero to the end of the table; no names.
  LampRecord lamp{};
  ASSERT_TRUE(ReadLampRecord(image, 3, lamp));
  EXPECT_EQ(lamp, (LampRecord{0x01, 0x09, 0x01, 0xC4, 0x00}));
  ASSERT_TRUE(ReadLampRecord(image, 10, lamp));
  EXPECT_EQ(lamp, (LampRecord{0x09, 0x03, 0x01, 0x41, 0x00}));
  // Ten records of five bytes take 50 bytes, so on 2K the zeros run from 612 + 50 = 662 up to the
  // name memory at 732.
  EXPECT_TRUE(AllZero(image, s.lamp_table + 5 * 10, s.name_memory));
  EXPECT_TRUE(AllZero(image, s.name_directory, s.lamp_table));
  EXPECT_TRUE(AllZero(image, s.name_memory, s.text_pool));

  // The pool up to the size's length; nothing after it.
  const auto& pool = BlankImageTemplate::TextPool;
  EXPECT_EQ(ImageBytes(image, s.text_pool, s.text_pool_size),
            std::vector<uint8_t>(pool.begin(), pool.begin() + s.text_pool_size));
  EXPECT_TRUE(AllZero(image, s.text_pool + s.text_pool_size, map::ImageBytes));
}

// Front and rear rows of one size differ in header byte 6 and in key record one, while the two
// sizes differ in pointers and table limits. The name becomes the test's suffix, so GoogleTest
// needs it to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Heads, BlankImageTest,
    ::testing::Values(BlankCase{"TwoKFront",
                                HeadSize::TwoK,
                                HeadUnit::Front,
                                {0x00, 0x00, 0x00, 0x00, 0x87, 0xFF, 0x05, 0x00},
                                {0x00, 0x90, 0x02, 0x00, 0x00, 0x40, 0x31},
                                {0x01, 0x01, 0x25, 0x00, 0x00, 0x86, 0xE4},
                                31,
                                612,
                                528,
                                1764,
                                2047,
                                40},
                      BlankCase{"TwoKRear",
                                HeadSize::TwoK,
                                HeadUnit::Rear,
                                {0x00, 0x00, 0x00, 0x00, 0x87, 0xFF, 0x06, 0x00},
                                {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x37},
                                {0x01, 0x01, 0x25, 0x00, 0x00, 0x86, 0xE4},
                                31,
                                612,
                                528,
                                1764,
                                2047,
                                40},
                      BlankCase{"EightKFront",
                                HeadSize::EightK,
                                HeadUnit::Front,
                                {0x00, 0x00, 0x00, 0x00, 0x97, 0xFF, 0x05, 0x00},
                                {0x00, 0x90, 0x02, 0x00, 0x00, 0x40, 0x31},
                                {0x01, 0x01, 0x25, 0x00, 0x00, 0x94, 0x64},
                                35,
                                1078,
                                910,
                                5220,
                                6143,
                                72},
                      BlankCase{"EightKRear",
                                HeadSize::EightK,
                                HeadUnit::Rear,
                                {0x00, 0x00, 0x00, 0x00, 0x97, 0xFF, 0x06, 0x00},
                                {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x37},
                                {0x01, 0x01, 0x25, 0x00, 0x00, 0x94, 0x64},
                                35,
                                1078,
                                910,
                                5220,
                                6143,
                                72}),
    [](const auto& info) { return std::string(info.param.name); });

// The checksum a blank image is programmed with. The sums were worked out
// apart from this code, from the published header, key, display, lamp and
// text pool tables, so a wrong byte anywhere in the template changes them.
TEST(BlankImageChecksumTest, EveryTemplateByteCountsTowardsTheKnownSum) {
  // Front and rear sums can be checked against each other. Going to rear adds 0x0100 for header
  // byte 6 and 6 for the last byte of key record one, and takes off 0x1000, 2 and 0x4000 for that
  // record's bytes 1, 2 and 5: 0xBBCA - 0x4EFC = 0x6CCE. The 8K pair differs by the same amount
  // because its key table also starts at an odd offset.
  const struct {
    HeadSize size;
    HeadUnit unit;
    uint16_t sum;
  } rows[] = {
      {HeadSize::TwoK, HeadUnit::Front, 0xBBCA},
      {HeadSize::TwoK, HeadUnit::Rear, 0x6CCE},
      {HeadSize::EightK, HeadUnit::Front, 0xADC8},
      {HeadSize::EightK, HeadUnit::Rear, 0x5ECC},
  };
  for (const auto& row : rows) {
    ControlHeadImage image = BlankHead(row.size, row.unit);
    ComputeImageChecksum(image);
    EXPECT_EQ(image.Word(map::ChecksumWord), row.sum)
        << (row.size == HeadSize::TwoK ? "2K " : "8K ")
        << (row.unit == HeadUnit::Front ? "front" : "rear");
    EXPECT_FALSE(CheckImageChecksum(image));
  }
}

TEST(TextPoolTest, MarkedWordsHaveBitSevenAndOverlappingTextsShareLetters) {
  const auto& pool = BlankImageTemplate::TextPool;
  auto text = [&](size_t at, size_t length) {
    return std::string(pool.begin() + at, pool.begin() + at + length);
  };
  EXPECT_EQ(text(4, 6), "PA VOL");
  // Starts three bytes into the text before it: offsets 7 to 9 are both the end of PA VOL and the
  // start of VOLUME, so changing one text there also changes the other.
  EXPECT_EQ(text(7, 6), "VOLUME");
  EXPECT_EQ(text(276, 9), "REMOTE   ");
  // Marked words are compared as raw bytes because each letter has bit 7 set: 0xC5 is 0x45 plus
  // 0x80. The unmarked texts around them go through the string helper.
  const std::vector<uint8_t> emergency = {0xC5, 0xCD, 0xC5, 0xD2, 0xC7, 0xC5, 0xCE, 0xC3, 0xD9};
  EXPECT_EQ(std::vector<uint8_t>(pool.begin() + 285, pool.begin() + 294), emergency);
  EXPECT_EQ(text(294, 10), "  NO EMERG");
  EXPECT_EQ(std::vector<uint8_t>(pool.begin() + 462, pool.begin() + 466),
            (std::vector<uint8_t>{0xD0, 0xC1, 0xC7, 0xC5}));
  EXPECT_EQ(text(466, 7), "     ID");
  EXPECT_EQ(std::vector<uint8_t>(pool.begin() + 539, pool.begin() + 543),
            (std::vector<uint8_t>{0xC3, 0xC1, 0xCC, 0xCC}));
  EXPECT_EQ(text(801, 7), "REKEYED");
  EXPECT_EQ(text(808, 42), std::string(42, ' '));
}

TEST(UnitIdentityTest, FrontAndRearChangeOnlyTheUnitBytes) {
  ControlHeadImage front = BlankHead(HeadSize::EightK, HeadUnit::Front);
  ControlHeadImage image = front;
  SetUnitIdentity(image, HeadUnit::Rear);
  EXPECT_EQ(image.Byte(map::UnitType), 6);
  // The 8K key table starts at 35, so offset 36 is byte 1 of key record one. Byte 0 is 0x00 for
  // both units and is left out.
  EXPECT_EQ(ImageBytes(image, 36, 6), (std::vector<uint8_t>{0x80, 0x00, 0x00, 0x00, 0x00, 0x37}));
  SetUnitIdentity(image, HeadUnit::Front);
  EXPECT_EQ(image.bytes, front.bytes);
}

TEST(SizeLayoutTest, TableSizesAndNameLimitsOfEachSize) {
  // The figures fit together: the name memory's start plus its size is where the text pool begins,
  // 732 + 1032 = 1764 and 1588 + 3632 = 5220. The limits differ between the sizes only in entries
  // 0, 6 and 11, counted from 0.
  struct Row {
    HeadSize size;
    int keys, lamps, directory, memory_start, memory_size;
    std::array<int, 12> limits;
  } rows[] = {
      {HeadSize::TwoK, 40, 24, 12, 732, 1032, {32, 16, 2, 16, 16, 63, 0, 9, 9, 16, 1, 0}},
      {HeadSize::EightK, 72, 102, 24, 1588, 3632, {64, 16, 2, 16, 16, 63, 9, 9, 9, 16, 1, 16}},
  };
  for (const Row& row : rows) {
    ControlHeadImage image;
    SetSizeLayout(image, row.size);
    EXPECT_EQ(image.KeyRecords, row.keys);
    EXPECT_EQ(image.LampRecords, row.lamps);
    EXPECT_EQ(image.NameDirectoryRecords, row.directory);
    EXPECT_EQ(image.NameMemoryStart, row.memory_start);
    EXPECT_EQ(image.NameMemorySize, row.memory_size);
    EXPECT_EQ(image.NameLimits, row.limits);
  }
}

TEST(SectionPointerTest, StoresOffsetPlusBusBaseHighByteFirst) {
  ControlHeadImage image;
  // 1764 is 0x06E4, and adding the bus base 0x8000 gives 0x86E4, stored with 0x86 at the lower
  // offset.
  WriteSectionPointer(image, 18, 1764);
  EXPECT_EQ(image.Byte(18), 0x86);
  EXPECT_EQ(image.Byte(19), 0xE4);
  EXPECT_EQ(ReadSectionPointer(image, 18), 1764);
  // One entry before the first mode name of an 8K name memory.
  EXPECT_EQ(SectionPointerWord(1588 - 11), 0x8629);
  EXPECT_EQ(SectionPointerOffset(0x7F, 0xFF), -1);
}

// Checksum: from byte 4 to the last address, even offsets high.
TEST(ChecksumTest, SumsFromByteFourToTheLastAddress) {
  // Each change works on a freshly constructed image whose bytes are expected to be zero, so the
  // sum comes from the changed bytes alone.
  struct Row {
    const char* what;
    HeadSize size;
    std::function<void(ControlHeadImage&)> change;
    uint16_t sum;
  } rows[] = {
      {"zero from byte 4", HeadSize::TwoK,
       [](ControlHeadImage& i) { i.Byte(0) = i.Byte(1) = i.Byte(2) = i.Byte(3) = 0x5A; }, 0},
      {"even byte is high", HeadSize::TwoK, [](ControlHeadImage& i) { i.Byte(4) = 1; }, 0x0100},
      {"odd byte is low", HeadSize::TwoK, [](ControlHeadImage& i) { i.Byte(2047) = 7; }, 7},
      {"past the 2K end", HeadSize::TwoK, [](ControlHeadImage& i) { i.Byte(2048) = 7; }, 0},
      {"8K end", HeadSize::EightK, [](ControlHeadImage& i) { i.Byte(6142) = 2; }, 0x0200},
      // 1022 even and 1022 odd bytes of 0xFF: 1022 x 0xFFFF, wrapped.
      {"wraps", HeadSize::TwoK,
       [](ControlHeadImage& i) { std::fill(i.bytes.begin() + 4, i.bytes.begin() + 2048, 0xFF); },
       static_cast<uint16_t>(65536 - 1022)},
  };
  for (const Row& row : rows) {
    ControlHeadImage image;
    image.SizeClass = row.size;
    image.LastAddress = SectionsOf(row.size).last_address;
    row.change(image);
    EXPECT_EQ(ImageChecksum(image), row.sum) << row.what;
  }
}

TEST(ChecksumTest, StoredSumChecksAndAnyChangeMakesItBad) {
  ControlHeadImage image = BlankHead(HeadSize::EightK, HeadUnit::Front);
  EXPECT_TRUE(CheckImageChecksum(image));
  ComputeImageChecksum(image);
  EXPECT_NE(image.Word(map::ChecksumWord), 0);
  EXPECT_FALSE(CheckImageChecksum(image));
  ControlHeadImage edited = image;
  // Offset 5000 lies in the zeroed 8K name memory. It is even, so setting its low bit raises the
  // sum by 0x0100.
  edited.Byte(5000) ^= 0x01;
  EXPECT_TRUE(CheckImageChecksum(edited));
  edited = image;
  edited.Byte(map::ChecksumWord + 1) ^= 0x01;
  EXPECT_TRUE(CheckImageChecksum(edited));
}

TEST(ChecksumTest, ALastAddressFromABadHeaderStaysInsideTheImage) {
  ControlHeadImage image = BlankHead(HeadSize::EightK, HeadUnit::Front);
  image.SetWord(map::LastAddressWord, 0xFFFF);
  LoadImagePointers(image);
  EXPECT_EQ(image.LastAddress, 0x7FFF);
  // ImageChecksum does the limiting itself, as LastAddress keeps the bad value: the sum for 0x7FFF
  // must equal the one for 6143, the last address of an 8K image.
  const uint16_t capped = ImageChecksum(image);
  image.LastAddress = 6143;
  EXPECT_EQ(capped, ImageChecksum(image));
  image.SetWord(map::LastAddressWord, 0x0000);
  LoadImagePointers(image);
  EXPECT_EQ(ImageChecksum(image), 0);
}

TEST(KeyRecordTest, RecordKLiesSevenBytesPerKeyFromTheTable) {
  ControlHeadImage image = BlankHead(HeadSize::EightK, HeadUnit::Front);
  const KeyRecord record = {0x0A, 0x0A, 0x02, 0x05, 0x00, 0x00, 0x18};
  ASSERT_TRUE(WriteKeyRecord(image, 72, record));
  // Key codes count from 1, so record 72 starts at 35 + 7 x 71 = 532 and ends at 538. The next
  // byte, 539, opens the display table.
  EXPECT_EQ(ImageBytes(image, 35 + 7 * 71, 7), std::vector<uint8_t>(record.begin(), record.end()));
  KeyRecord back{};
  ASSERT_TRUE(ReadKeyRecord(image, 72, back));
  EXPECT_EQ(back, record);
  // The display table after it is untouched.
  EXPECT_EQ(image.Byte(539), 0x01);
}

TEST(KeyRecordTest, KeyCodesOutsideTheTableAreRefused) {
  struct Row {
    const char* what;
    HeadSize size;
    uint16_t key_pointer;  // 0: as the template has it
    int key_code;
  } rows[] = {
      {"key 0", HeadSize::TwoK, 0, 0},
      {"negative", HeadSize::TwoK, 0, -3},
      {"DEK key in 2K", HeadSize::TwoK, 0, 41},
      {"past 8K table", HeadSize::EightK, 0, 73},
      // A table that starts 8 bytes before the 2K end holds only record 1.
      {"table runs past 2K end", HeadSize::TwoK, 0x8000 + 2040, 2},
      {"table past 8K end", HeadSize::EightK, 0xFFFF, 1},
      {"pointer below bus base", HeadSize::EightK, 0x0010, 1},
  };
  for (const Row& row : rows) {
    ControlHeadImage image = BlankHead(row.size, HeadUnit::Front);
    if (row.key_pointer != 0) {
      image.SetWord(map::KeyTablePointer, row.key_pointer);
      LoadImagePointers(image);
    }
    const ControlHeadImage before = image;
    KeyRecord record;
    // Filled with 0x55 to show that a refused read zeroes the caller's record instead of leaving
    // old bytes in it.
    record.fill(0x55);
    EXPECT_FALSE(ReadKeyRecord(image, row.key_code, record)) << row.what;
    EXPECT_EQ(record, KeyRecord{}) << row.what;
    EXPECT_FALSE(WriteKeyRecord(image, row.key_code, BlankKeyRecord)) << row.what;
    EXPECT_EQ(image.bytes, before.bytes) << row.what;
  }
  ControlHeadImage image = BlankHead(HeadSize::TwoK, HeadUnit::Front);
  image.SetWord(map::KeyTablePointer, 0x8000 + 2040);
  LoadImagePointers(image);
  // Record 1 takes offsets 2040 to 2046 and still fits below 2048, while record 2 would begin at
  // 2047 and run past the end. The limit is the size in use, not the larger byte array behind it.
  EXPECT_EQ(KeyRecordsInImage(image), 1);
  EXPECT_TRUE(WriteKeyRecord(image, 1, BlankKeyRecord));
}

// Lamp tables for the add and remove cases: record n used with byte 3 = n.
LampRecord Used(int n) {
  // A lamp record counts as used while byte 3 is nonzero, so n has to be 1 or more.
  return {static_cast<uint8_t>(0x10 + n), 0x01, 0x02, static_cast<uint8_t>(n), 0x04};
}

// Builds a 2K lamp table with records 1 to used filled and the rest zero. The template's ten
// records are cleared first, over 24 x 5 = 120 bytes from 612 to 731, or some would remain behind
// a shorter list.
ControlHeadImage LampTable(int used) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK, HeadUnit::Front);
  std::fill(image.bytes.begin() + 612, image.bytes.begin() + 732, 0);
  for (int n = 1; n <= used; ++n) WriteLampRecord(image, n, Used(n));
  return image;
}

// Reads the whole table, free records too, so element i is record i + 1. The count comes from
// LampRecordsInImage, which is lower than the size's own count when the table sits too near the
// end of the image.
std::vector<LampRecord> Lamps(const ControlHeadImage& image) {
  std::vector<LampRecord> records;
  for (int n = 1; n <= LampRecordsInImage(image); ++n) {
    LampRecord r{};
    ReadLampRecord(image, n, r);
    records.push_back(r);
  }
  return records;
}

TEST(LampTableTest, RemovingMovesTheLaterRecordsDown) {
  ControlHeadImage image = LampTable(3);
  // Removal closes the gap by moving the later records one place down and zeroing the place left
  // over, so the used records stay in one run from record 1.
  RemoveLampRecord(image, 1);
  const auto lamps = Lamps(image);
  EXPECT_EQ(lamps[0], Used(2));
  EXPECT_EQ(lamps[1], Used(3));
  EXPECT_EQ(lamps[2], LampRecord{});
}

TEST(LampTableTest, RemovingStopsAfterTheFirstFreeRecord) {
  ControlHeadImage image = LampTable(3);
  // A free record with stray bytes, then a stray used record behind it.
  WriteLampRecord(image, 4, {0x09, 0x09, 0x09, 0x00, 0x09});
  WriteLampRecord(image, 5, Used(5));
  // Only record 3 moves. Record 4 has byte 3 at zero and ends the list, so neither its stray bytes
  // nor the used record 5 behind it are shifted.
  RemoveLampRecord(image, 2);
  const auto lamps = Lamps(image);
  EXPECT_EQ(lamps[0], Used(1));
  EXPECT_EQ(lamps[1], Used(3));
  EXPECT_EQ(lamps[2], LampRecord{});  // the slot that fell free is zeroed
  EXPECT_EQ(lamps[3], (LampRecord{0x09, 0x09, 0x09, 0x00, 0x09}));
  EXPECT_EQ(lamps[4], Used(5));
}

TEST(LampTableTest, RemovingFromAFullTableZeroesItsLastRecord) {
  ControlHeadImage image = LampTable(24);
  // The marker lies where a record 25 would begin, 612 + 24 x 5 = 732. If removal copied one
  // record too many, 0xAB would turn up in record 24.
  image.Byte(732) = 0xAB;  // first byte of the name memory
  RemoveLampRecord(image, 24);
  EXPECT_EQ(Lamps(image)[23], LampRecord{});
  image = LampTable(24);
  image.Byte(732) = 0xAB;
  RemoveLampRecord(image, 1);
  const auto lamps = Lamps(image);
  EXPECT_EQ(lamps[0], Used(2));
  EXPECT_EQ(lamps[22], Used(24));
  EXPECT_EQ(lamps[23], LampRecord{});
  EXPECT_EQ(image.Byte(732), 0xAB);
}

TEST(LampTableTest, RemovingARecordOutsideTheTableChangesNothing) {
  for (int n : {0, -1, 25}) {
    ControlHeadImage image = LampTable(24);
    const ControlHeadImage before = image;
    RemoveLampRecord(image, n);
    EXPECT_EQ(image.bytes, before.bytes) << n;
  }
}

TEST(LampTableTest, AddingFillsTheFirstFreeRecordAndZeroesTheNext) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK, HeadUnit::Front);
  // The blank image uses records 1 to 10, so the new one goes to 11, with the lamp code merged
  // into byte 3: 0xC0 and 6 give 0xC6. Record 12 holds 0x07 bytes to show that adding clears the
  // record that follows.
  WriteLampRecord(image, 12, {0x07, 0x07, 0x07, 0x00, 0x07});  // free but not zero
  AddLampRecord(image, {0x0A, 0x13, 0x01, 0xC0, 0x00}, 6);
  const auto lamps = Lamps(image);
  EXPECT_EQ(lamps[10], (LampRecord{0x0A, 0x13, 0x01, 0xC6, 0x00}));
  EXPECT_EQ(lamps[11], LampRecord{});
  EXPECT_EQ(lamps[9], (LampRecord{0x09, 0x03, 0x01, 0x41, 0x00}));
}

TEST(LampTableTest, TheLastFreeRecordFillsAndNothingAfterTheTableChanges) {
  ControlHeadImage image = LampTable(23);
  image.Byte(732) = 0xAB;
  AddLampRecord(image, {0x01, 0x04, 0x01, 0x00, 0x00}, 6);
  EXPECT_EQ(Lamps(image)[23], (LampRecord{0x01, 0x04, 0x01, 0x06, 0x00}));
  // Record 24 has no successor in the table, so the step that zeroes the next record must not
  // happen here; it would wipe the first bytes of the name memory.
  EXPECT_EQ(image.Byte(732), 0xAB);
  EXPECT_EQ(image.Byte(733), 0x00);
  // Now full: a further record is dropped.
  const ControlHeadImage full = image;
  AddLampRecord(image, {0x02, 0x03, 0x01, 0x00, 0x00}, 7);
  EXPECT_EQ(image.bytes, full.bytes);
}

TEST(LampTableTest, ATablePointerNearTheEndKeepsRecordsInsideTheImage) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK, HeadUnit::Front);
  image.SetWord(map::LampTablePointer, 0x8000 + 2038);  // room for two records
  LoadImagePointers(image);
  EXPECT_EQ(LampRecordsInImage(image), 2);
  // Clears both slots first, since a nonzero byte 3 left over from the blank image would make a
  // slot count as used.
  std::fill(image.bytes.begin() + 2038, image.bytes.begin() + 2048, 0);
  for (int n = 0; n < 3; ++n) AddLampRecord(image, {0x01, 0x01, 0x01, 0x01, 0x01}, 0);
  EXPECT_EQ(ImageBytes(image, 2038, 10), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(AllZero(image, 2048, map::ImageBytes));
  RemoveLampRecord(image, 1);
  EXPECT_TRUE(AllZero(image, 2043, map::ImageBytes));

  image.SetWord(map::LampTablePointer, 0x0000);
  LoadImagePointers(image);
  EXPECT_EQ(LampRecordsInImage(image), 0);
  LampRecord record{};
  EXPECT_FALSE(ReadLampRecord(image, 1, record));
}

TEST(NameDirectoryTest, RecordsOfTheDirectoryAndNoneBeyond) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK, HeadUnit::Front);
  const NameCategoryRecord record = {0x01, 0x01, 0x0B, 0x01, 32, 0x82, 0xD1};
  ASSERT_TRUE(WriteNameCategoryRecord(image, 12, record));
  // Record 12 is the last of the 2K directory, from 528 + 77 = 605 to 611. A record 13 would begin
  // at 612 and overwrite the first lamp record.
  EXPECT_EQ(ImageBytes(image, 528 + 7 * 11, 7), std::vector<uint8_t>(record.begin(), record.end()));
  EXPECT_FALSE(WriteNameCategoryRecord(image, 13, record));
  EXPECT_EQ(image.Byte(612), 0x01);  // the lamp table after it
  NameCategoryRecord back{};
  ASSERT_TRUE(ReadNameCategoryRecord(image, 12, back));
  EXPECT_EQ(back, record);
}

TEST(ImageRangeTest, OnlyBytesOfTheSizeInUse) {
  ControlHeadImage image;
  image.SizeClass = HeadSize::TwoK;
  EXPECT_TRUE(ImageRangeInUse(image, 0, 2048));
  EXPECT_TRUE(ImageRangeInUse(image, 2047, 1));
  EXPECT_FALSE(ImageRangeInUse(image, 2047, 2));
  EXPECT_FALSE(ImageRangeInUse(image, -1, 1));
  EXPECT_FALSE(ImageRangeInUse(image, 100, -1));
  // 0x7FFFFFF0 + 0x20 does not fit a 32-bit int, so a check that simply added start and length
  // could overflow and accept the range.
  EXPECT_FALSE(ImageRangeInUse(image, 0x7FFFFFF0, 0x20));
  image.SizeClass = HeadSize::EightK;
  EXPECT_TRUE(ImageRangeInUse(image, 2047, 2));
  EXPECT_FALSE(ImageRangeInUse(image, 6143, 2));
}

TEST(KeyCodeOfButtonTest, EveryButtonOfTheDrawing) {
  // The list has no buttons 10 to 17. Buttons 24 to 39 map to key codes between 49 and 72, which
  // exist only in the 8K table, as the 2K one ends at 40.
  const std::pair<int, int> buttons[] = {
      {1, 23},  {2, 40},  {3, 16},  {4, 24},  {5, 39},  {6, 15},  {7, 21},  {8, 19},
      {9, 13},  {18, 20}, {19, 28}, {20, 36}, {21, 22}, {22, 30}, {23, 38}, {24, 72},
      {25, 68}, {26, 67}, {27, 66}, {28, 65}, {29, 69}, {30, 70}, {31, 71}, {32, 56},
      {33, 52}, {34, 51}, {35, 50}, {36, 49}, {37, 53}, {38, 54}, {39, 55},
  };
  for (auto [button, key] : buttons) EXPECT_EQ(KeyCodeOfButton(button), key) << button;
  for (int none : {-1, 0, 10, 13, 17, 40, 255}) {
    EXPECT_EQ(KeyCodeOfButton(none), kNoKeyCode) << none;
  }
}

TEST(HeaderCheckTest, TheHeaderMustFitTheSizeClass) {
  struct Case {
    const char* name;
    HeadSize size;   // of the blank image the case starts from
    HeadSize taken;  // the size class the image is taken as
    int offset;      // a header byte to change, or -1
    uint8_t value;
    bool accepted;
  };
  // Pointers have to match exactly. The 2K last address 0x87FF with 0x88 as its high byte becomes
  // 0x88FF, offset 2303 instead of 2047, and the 8K text pool pointer 0x9464 with 0x65 as its low
  // byte is just one byte off. Both are refused.
  const Case cases[] = {
      {"blank 2K", HeadSize::TwoK, HeadSize::TwoK, -1, 0, true},
      {"blank 8K", HeadSize::EightK, HeadSize::EightK, -1, 0, true},
      {"8K taken as 2K", HeadSize::EightK, HeadSize::TwoK, -1, 0, false},
      {"2K taken as 8K", HeadSize::TwoK, HeadSize::EightK, -1, 0, false},
      {"last address FF FF", HeadSize::EightK, HeadSize::EightK, map::LastAddressWord, 0xFF, false},
      {"last address 88 FF", HeadSize::TwoK, HeadSize::TwoK, map::LastAddressWord, 0x88, false},
      {"key table 00 1F", HeadSize::TwoK, HeadSize::TwoK, map::KeyTablePointer, 0x00, false},
      {"lamp table 9F 36", HeadSize::EightK, HeadSize::EightK, map::LampTablePointer, 0x9F, false},
      {"name directory moved", HeadSize::EightK, HeadSize::EightK, map::NameDirectoryPointer + 1,
       0x8F, false},
      {"display table moved", HeadSize::TwoK, HeadSize::TwoK, map::DisplayTablePointer, 0x80,
       false},
      {"text pool moved", HeadSize::EightK, HeadSize::EightK, map::TextPoolPointer + 1, 0x65,
       false},
      {"one DEK unit on 2K", HeadSize::TwoK, HeadSize::TwoK, map::DekUnitCount, 1, false},
      {"one DEK unit on 8K", HeadSize::EightK, HeadSize::EightK, map::DekUnitCount, 1, true},
      {"two DEK units on 8K", HeadSize::EightK, HeadSize::EightK, map::DekUnitCount, 2, true},
      {"five DEK units on 8K", HeadSize::EightK, HeadSize::EightK, map::DekUnitCount, 5, false},
      {"rear unit type", HeadSize::EightK, HeadSize::EightK, map::UnitType, 6, true},
  };
  for (const Case& c : cases) {
    ControlHeadImage image = BlankHead(c.size);
    if (c.offset >= 0) image.Byte(c.offset) = c.value;
    image.SizeClass = c.taken;
    EXPECT_EQ(ImageHeaderMatchesLayout(image), c.accepted) << c.name;
  }
}

}  // namespace
