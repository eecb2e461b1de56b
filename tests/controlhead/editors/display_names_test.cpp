// Display names on the image: decoding the directory into the working
// lists with the limits of each size, the count arithmetic and its
// warnings, packing the names back, hostile directories, and the report.

#include "controlhead/editors/display_names.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;

// This is the ordinary read; the result is empty when the directory names no known category, as in
// a blank image or one whose records are filled with 0x5A.
DisplayNames Empty(const ControlHeadImage& image) {
  return ReadDisplayNames(image);
}

// Each row makes one step on one category. Right adds a name if its entry fits and the limit
// allows it, otherwise the count becomes 0. Left at 0 jumps to the smaller of the limit and what
// the free bytes hold.
TEST(NameCountTest, StepsWrapsLimitsAndTheExclusion) {
  struct Case {
    const char* name;
    HeadSize size;
    // The std:: cannot be dropped, since map alone is the namespace alias above.
    std::map<int, int> counts;
    int category;
    bool increment;
    int expected;
    // Empty when the step was accepted, which includes a count that wrapped to 0; only the VKD
    // exclusion gives a text.
    const char* refusal;
  };
  // In a 2K image VKD-600 7 and 83 other names leave F = 14.
  const std::map<int, int> f14 = {{ModeNames, 32},   {MplNames, 16},   {MessageNames, 16},
                                  {StatusNames, 16}, {FfCodeNames, 2}, {PhoneNames, 1},
                                  {Vkd600Names, 7}};
  // VKD-600 4 and 87 others leave F = 15.
  std::map<int, int> f15 = f14;
  // Three VKD-600 names fewer free 45 bytes and four DTMF names take 44, which turns 14 free bytes
  // into 15: 4 * 15 + 87 * 11 = 1017 of 1032.
  f15[Vkd600Names] = 4;
  f15[DtmfNames] = 4;
  // With 14 bytes free, Right on the 7 VKD-600 names gives 0, while Left on DTMF gives 14 / 11 =
  // 1. With 32 mode names 680 bytes are left, room for 61 names, so Left on the single tone names
  // is held to 16. A limit of 0 keeps a category at 0 in either direction.
  const Case cases[] = {
      {"right steps", HeadSize::TwoK, {{ModeNames, 3}}, ModeNames, true, 4, ""},
      {"left steps", HeadSize::TwoK, {{ModeNames, 3}}, ModeNames, false, 2, ""},
      {"right at the limit wraps", HeadSize::TwoK, {{ModeNames, 32}}, ModeNames, true, 0, ""},
      {"left at 0 gives the 2K limit", HeadSize::TwoK, {}, ModeNames, false, 32, ""},
      {"left at 0 gives the 8K limit", HeadSize::EightK, {}, ModeNames, false, 64, ""},
      {"left at 0 gives the VKD-600 limit", HeadSize::TwoK, {}, Vkd600Names, false, 63, ""},
      {"VKD-600 needs 15 bytes", HeadSize::TwoK, f14, Vkd600Names, true, 0, ""},
      {"others need 11", HeadSize::TwoK, f14, DtmfNames, true, 1, ""},
      {"left at 0 takes what fits", HeadSize::TwoK, f14, DtmfNames, false, 1, ""},
      {"VKD-600 with 15 free", HeadSize::TwoK, f15, Vkd600Names, true, 5, ""},
      {"left at 0 is held to the limit",
       HeadSize::TwoK,
       {{Vkd600Names, 0}, {ModeNames, 32}},
       SingleToneNames,
       false,
       16,
       ""},
      {"no VKD-1200 names on 2K", HeadSize::TwoK, {}, Vkd1200Names, true, 0, ""},
      {"none on 2K by left either", HeadSize::TwoK, {}, Vkd1200Names, false, 0, ""},
      {"no advanced code names on 2K", HeadSize::TwoK, {}, AdvCodeNames, false, 0, ""},
      {"advanced code names on 8K", HeadSize::EightK, {}, AdvCodeNames, false, 16, ""},
      {"VKD-600 while VKD-1200 names",
       HeadSize::EightK,
       {{Vkd1200Names, 1}, {Vkd600Names, 4}},
       Vkd600Names,
       true,
       0,
       "VKD600 is incompatible with VKD1200."},
      {"VKD-1200 while VKD-600 names",
       HeadSize::EightK,
       {{Vkd600Names, 2}},
       Vkd1200Names,
       false,
       0,
       "VKD1200 is incompatible with VKD600."},
      {"VKD-1200 alone", HeadSize::EightK, {}, Vkd1200Names, true, 1, ""},
  };
  for (const Case& c : cases) {
    const ControlHeadImage image = BlankHead(c.size);
    DisplayNames names = Empty(image);
    // Only the counts are set and the name texts stay blank, as the arithmetic depends on counts
    // and entry sizes alone.
    for (const auto& [category, count] : c.counts)
      names.counts[static_cast<size_t>(category)] = count;
    EXPECT_EQ(ChangeNameCount(image, names, c.category, c.increment), c.refusal) << c.name;
    EXPECT_EQ(names.counts[static_cast<size_t>(c.category)], c.expected) << c.name;
    // No step, whether accepted, wrapped or refused, may promise more names than the memory holds.
    EXPECT_GE(FreeNameSpace(image, names), 0) << c.name;
  }
}

TEST(NameCountTest, FreeSpaceAndItsWarnings) {
  const ControlHeadImage image = BlankHead(HeadSize::TwoK);
  DisplayNames names = Empty(image);
  EXPECT_EQ(FreeNameSpace(image, names), 1032);
  // 32 names of 11 bytes take 352, leaving 1032 - 352 = 680.
  names.counts[ModeNames] = 32;
  EXPECT_EQ(FreeNameSpace(image, names), 680);
  names.counts[Vkd600Names] = 2;
  names.counts[RemoteName] = 1;
  // A VKD-600 name costs 15 bytes, ID included. The remote name costs 11 like the rest, although
  // it has no line on the count screen.
  EXPECT_EQ(FreeNameSpace(image, names), 680 - 30 - 11);
  EXPECT_EQ(FreeNameSpace(BlankHead(HeadSize::EightK), Empty(BlankHead(HeadSize::EightK))), 3632);

  struct Case {
    int free_space;
    const char* warning;
  };
  // The values come in pairs on either side of each change of text: 101 and 100, 16 and 15, 12 and
  // 11, so a limit moved by one shows up.
  const Case cases[] = {
      {101, ""},
      {100, "Warning : Name memory space is almost full."},
      {16, "Warning : Name memory space is almost full."},
      {15, "Name memory space is almost full. VKD unit names will not fit."},
      {12, "Name memory space is almost full. VKD unit names will not fit."},
      {11, "Name memory space is full."},
      {0, "Name memory space is full."},
  };
  for (const Case& c : cases) EXPECT_EQ(NameSpaceWarning(c.free_space), c.warning) << c.free_space;
}

// Two mode names, one VKD-600 unit, the blank remote name, and on 8K one
// advanced code/key name.
DisplayNames SomeNames(const ControlHeadImage& image) {
  DisplayNames names = Empty(image);
  names.counts[ModeNames] = 2;
  names.lists[ModeNames][0] = "ALPHA      ";
  names.lists[ModeNames][1] = "BRAVO      ";
  names.counts[Vkd600Names] = 1;
  // Four characters of ID and eleven of name, 15 in all.
  names.lists[Vkd600Names][0] = "0042UNIT ONE   ";
  // The list entry is left as it was read, so this is a counted name made of blanks.
  names.counts[RemoteName] = 1;
  // The 2K image allows no advanced code names: a count set here would not come back when the
  // image is read again.
  if (image.SizeClass == HeadSize::EightK) {
    names.counts[AdvCodeNames] = 1;
    names.lists[AdvCodeNames][0] = "KEY        ";
  }
  return names;
}

std::vector<uint8_t> Text(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Mode names fill the first three records, which differ in their first bytes but share count and
// pointer; the other categories used here take one record each. Categories without names get no
// record, so the records stand without gaps.
TEST(PackNamesTest, DirectoryAndMemoryOfEachSize) {
  struct Case {
    HeadSize size;
    std::vector<std::vector<uint8_t>> records;
    std::string memory;
  };
  // Each pointer is 0x8000 plus the place one entry before the category's first name. On 2K the
  // memory starts at 732: mode names give 732 - 11 = 721 or 0x82D1, the VKD-600 name after them
  // 732 + 22 - 15 = 739 or 0x82E3, and the remote name 732 + 37 - 11 = 758 or 0x82F6.
  const Case cases[] = {
      {HeadSize::TwoK,
       {{0x01, 0x01, 0x0B, 0x01, 0x02, 0x82, 0xD1},
        {0x02, 0x01, 0x0B, 0x01, 0x02, 0x82, 0xD1},
        {0x01, 0x0C, 0x0B, 0x01, 0x02, 0x82, 0xD1},
        {0x0C, 0x02, 0xFF, 0x04, 0x01, 0x82, 0xE3},
        {0x05, 0x02, 0x0B, 0x01, 0x01, 0x82, 0xF6}},
       "ALPHA      BRAVO      0042UNIT ONE              "},
      {HeadSize::EightK,
       {{0x01, 0x01, 0x0B, 0x01, 0x02, 0x86, 0x29},
        {0x02, 0x01, 0x0B, 0x01, 0x02, 0x86, 0x29},
        {0x01, 0x0C, 0x0B, 0x01, 0x02, 0x86, 0x29},
        {0x0C, 0x02, 0xFF, 0x04, 0x01, 0x86, 0x3B},
        {0x05, 0x02, 0x0B, 0x01, 0x01, 0x86, 0x4E},
        {0x09, 0x05, 0x0B, 0x01, 0x01, 0x86, 0x59}},
       "ALPHA      BRAVO      0042UNIT ONE              KEY        "},
  };
  for (const Case& c : cases) {
    ControlHeadImage image = BlankHead(c.size);
    // Whatever the directory and memory held is replaced.
    std::fill_n(image.bytes.begin() + image.NameDirectory,
                image.NameDirectoryRecords * map::NameCategoryRecordSize, 0x5A);
    // A nonzero filling makes leftovers visible: the checks below expect zeros in the part of
    // directory and memory that the names do not use.
    std::fill_n(image.bytes.begin() + image.NameMemoryStart, image.NameMemorySize, 0x5A);
    // Copied after the filling and before packing, so later differences come from the two calls
    // under test.
    const ControlHeadImage before = image;
    const DisplayNames names = SomeNames(image);
    ClearNameMemory(image);
    PackNames(image, names);
    const int record_bytes = map::NameCategoryRecordSize;
    for (size_t r = 0; r < c.records.size(); ++r) {
      EXPECT_EQ(
          ImageBytes(image, image.NameDirectory + record_bytes * static_cast<int>(r), record_bytes),
          c.records[r])
          << r;
    }
    // Five records of 7 bytes make 35 on 2K, so the remaining 49 of the 84 directory bytes have to
    // be zero.
    const int written = static_cast<int>(c.records.size()) * record_bytes;
    EXPECT_EQ(ImageBytes(image, image.NameDirectory + written,
                         image.NameDirectoryRecords * record_bytes - written),
              std::vector<uint8_t>(
                  static_cast<size_t>(image.NameDirectoryRecords * record_bytes - written), 0));
    const int used = static_cast<int>(c.memory.size());
    EXPECT_EQ(ImageBytes(image, image.NameMemoryStart, used), Text(c.memory));
    EXPECT_EQ(ImageBytes(image, image.NameMemoryStart + used, image.NameMemorySize - used),
              std::vector<uint8_t>(static_cast<size_t>(image.NameMemorySize - used), 0));
    // The lamp table before the memory and the text pool after it stay.
    const int pool = image.NameMemoryStart + image.NameMemorySize;
    // The name memory ends where the text pool begins, so a name written one byte too far already
    // changes this range.
    EXPECT_EQ(ImageBytes(image, pool, 64), ImageBytes(before, pool, 64));
    EXPECT_EQ(ImageBytes(image, image.LampTable, 50), ImageBytes(before, image.LampTable, 50));

    // Read back, the names are the same.
    const DisplayNames again = ReadDisplayNames(image);
    // Reading must reverse the packing, including the blank remote name, whose count of 1 survives
    // only through its record.
    EXPECT_EQ(again.counts, names.counts);
    EXPECT_EQ(again.lists, names.lists);
  }
}

// All other categories are empty, so the pointer depends on the memory start alone and not on the
// number of names.
TEST(PackNamesTest, ModeNamesStartTheMemoryAndTheirPointerIsOneEntryBefore) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK);
  DisplayNames names = Empty(image);
  names.counts[ModeNames] = 32;
  PackNames(image, names);
  NameCategoryRecord record;
  ASSERT_TRUE(ReadNameCategoryRecord(image, 1, record));
  // The pointer is stored high byte first; 0x82 and 0xD1 give 0x82D1.
  const uint16_t pointer = static_cast<uint16_t>(record[5] << 8 | record[6]);
  EXPECT_EQ(pointer, 0x8000 + 732 - 11);
  EXPECT_EQ(record[4], 32);
}

// Packing has to hold its own limit here, since the counts are set directly and never pass through
// ChangeNameCount.
TEST(PackNamesTest, CountsBeyondTheMemoryWriteNothingPastIt) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK);
  const ControlHeadImage before = image;
  DisplayNames names = Empty(image);
  // Working counts that were never checked: 128 mode names need 1408 bytes.
  names.counts[ModeNames] = 128;
  names.counts[RemoteName] = 1;
  PackNames(image, names);
  const int pool = image.NameMemoryStart + image.NameMemorySize;
  // The pool runs from 1764 to the end of the 2K image at 2048.
  EXPECT_EQ(ImageBytes(image, pool, 2048 - pool), ImageBytes(before, pool, 2048 - pool));
  NameCategoryRecord record;
  ASSERT_TRUE(ReadNameCategoryRecord(image, 1, record));
  // 93 names take 1023 bytes, so the count in the record is what was written and not the 128 asked
  // for. The 9 bytes left are too few for the remote name's 11.
  EXPECT_EQ(record[4], 1032 / 11);
  // The remote name no longer fits: no record for it.
  ASSERT_TRUE(ReadNameCategoryRecord(image, 4, record));
  EXPECT_EQ(record, NameCategoryRecord{});
}

// A directory record written straight into the image.
void PutRecord(ControlHeadImage& image, int number, std::array<uint8_t, 4> ids, int count,
               int pointer) {
  // Record layout: four identifying bytes, the count, then the pointer with 0x8000 added, high
  // byte first. Nothing is checked, so tests can build records that packing would not write.
  NameCategoryRecord record{};
  std::copy(ids.begin(), ids.end(), record.begin());
  record[4] = static_cast<uint8_t>(count);
  // The cast keeps the low 16 bits, so any pointer gives some word: 732 - 0x9000 + 0x8000 is
  // negative and is stored as 0xF2DC.
  const uint16_t word = static_cast<uint16_t>(pointer + 0x8000);
  record[5] = static_cast<uint8_t>(word >> 8);
  record[6] = static_cast<uint8_t>(word & 0xFF);
  WriteNameCategoryRecord(image, number, record);
}

// A count above the limit is cut to the limit, but a category whose names would lie partly outside
// the name memory is dropped whole.
TEST(LoadNameListsTest, HostileCountsAndPointersAreKeptInsideTheLimitsAndTheMemory) {
  struct Case {
    const char* name;
    HeadSize size;
    std::array<uint8_t, 4> ids;
    int count;
    // Minus one entry size puts the first name right at the start of the memory: -11, or -15 for
    // VKD-600 names.
    int pointer_from_memory;  // pointer - name memory start
    int category;
    int expected;
  };
  // 255 mode names would need 2805 bytes, yet 32 are kept, so the limit is applied before the
  // range is checked. For the status names, a start 44 bytes before the end cannot hold five names
  // of 11 and gives 0, not 4; a start 55 bytes before it holds them exactly.
  const Case cases[] = {
      {"255 mode names 2K", HeadSize::TwoK, {1, 1, 0x0B, 1}, 255, -11, ModeNames, 32},
      {"255 mode names 8K", HeadSize::EightK, {1, 1, 0x0B, 1}, 255, -11, ModeNames, 64},
      {"255 VKD-600 names", HeadSize::EightK, {0x0C, 2, 0xFF, 4}, 255, -15, Vkd600Names, 63},
      {"200 remote names", HeadSize::EightK, {5, 2, 0x0B, 1}, 200, -11, RemoteName, 1},
      {"pointer into the lamp table", HeadSize::TwoK, {1, 1, 0x0B, 1}, 3, -40, ModeNames, 0},
      {"pointer below the image", HeadSize::TwoK, {1, 1, 0x0B, 1}, 3, -0x9000, ModeNames, 0},
      {"names running past the memory",
       HeadSize::TwoK,
       {0x0A, 1, 0x0B, 1},
       5,
       1032 - 11 - 44,
       StatusNames,
       0},
      {"names ending at the memory's end",
       HeadSize::TwoK,
       {0x0A, 1, 0x0B, 1},
       5,
       1032 - 11 - 55,
       StatusNames,
       5},
      {"VKD-1200 names in a 2K image",
       HeadSize::TwoK,
       {0x0B, 0x15, 0x0B, 1},
       5,
       -11,
       Vkd1200Names,
       0},
      {"advanced code names in a 2K image",
       HeadSize::TwoK,
       {9, 5, 0x0B, 1},
       5,
       -11,
       AdvCodeNames,
       0},
  };
  for (const Case& c : cases) {
    ControlHeadImage image = BlankHead(c.size);
    PutRecord(image, 1, c.ids, c.count, image.NameMemoryStart + c.pointer_from_memory);
    const DisplayNames names = ReadDisplayNames(image);
    EXPECT_EQ(names.counts[static_cast<size_t>(c.category)], c.expected) << c.name;
    // Holds for the dropped categories as well as for the ones cut to their limit.
    EXPECT_GE(FreeNameSpace(image, names), 0) << c.name;
  }
}

// Each record is valid on its own, and only the sum is too large. The count arithmetic relies on
// free space never being negative, so reading has to cut the sum down.
TEST(LoadNameListsTest, CategoriesSharingTheMemoryAreCutToWhatFits) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK);
  const int start = image.NameMemoryStart;
  std::fill_n(image.bytes.begin() + start, image.NameMemorySize, 'X');
  // 32 mode names (352 bytes) and 63 VKD-600 names (945 bytes) over the
  // same bytes: 1297 of 1032.
  PutRecord(image, 1, {1, 1, 0x0B, 1}, 32, start - 11);
  PutRecord(image, 2, {0x0C, 2, 0xFF, 4}, 63, start - 15);
  const ControlHeadImage before = image;
  DisplayNames names = ReadDisplayNames(image);
  EXPECT_EQ(names.counts[ModeNames], 32);
  // Mode names come first and keep all 32. The 680 bytes left hold 45 VKD-600 names of 15 bytes,
  // 675 in all.
  EXPECT_EQ(names.counts[Vkd600Names], (1032 - 352) / 15);
  // Five bytes remain, too few for one name of 11, which is why Left on the DTMF line below stays
  // at 0.
  EXPECT_EQ(FreeNameSpace(image, names), 1032 - 352 - 45 * 15);
  // Decrement at 0 on another line stays within what is left.
  EXPECT_EQ(ChangeNameCount(image, names, DtmfNames, false), "");
  EXPECT_EQ(names.counts[DtmfNames], 0);
  ClearNameMemory(image);
  // The names overlapped in the source but are written one after the other, 352 + 675 = 1027
  // bytes, which still ends before the pool at 1764.
  PackNames(image, names);
  EXPECT_EQ(ImageBytes(image, 1764, 284), ImageBytes(before, 1764, 284));
}

TEST(LoadNameListsTest, A2KDirectoryNamingEveryCategoryPacksIntoItsTwelveRecords) {
  ControlHeadImage image = BlankHead(HeadSize::TwoK);
  const int start = image.NameMemoryStart;
  // The order matters: the position in this array is compared with Vkd600Names below, so it has to
  // follow the category numbers.
  const std::array<uint8_t, 4> ids[] = {
      {1, 1, 0x0B, 1},    {3, 1, 0x0B, 1},    {9, 1, 0x0B, 1},       {0x0B, 1, 0x0B, 1},
      {0x0A, 1, 0x0B, 1}, {0x0C, 2, 0xFF, 4}, {0x0B, 0x15, 0x0B, 1}, {0x0E, 2, 0x0B, 1},
      {0x0F, 2, 0x0B, 1}, {0x14, 1, 0x0B, 1}, {5, 2, 0x0B, 1},       {9, 5, 0x0B, 1},
  };
  for (int r = 0; r < 12; ++r) {
    // Every category claims 200 names from the start of the memory, so limits, shared space and
    // directory size are all under pressure at once.
    PutRecord(image, r + 1, ids[r], 200, start - (r == Vkd600Names ? 15 : 11));
  }
  const ControlHeadImage before = image;
  DisplayNames names = ReadDisplayNames(image);
  // These two must be dropped for the directory to suffice: mode names need three records and the
  // nine other categories of a 2K image one each, which makes exactly twelve.
  EXPECT_EQ(names.counts[Vkd1200Names], 0);
  EXPECT_EQ(names.counts[AdvCodeNames], 0);
  EXPECT_GE(FreeNameSpace(image, names), 0);
  ClearNameMemory(image);
  PackNames(image, names);
  // The lamp table right after the twelve records is as it was.
  EXPECT_EQ(ImageBytes(image, image.LampTable, 120), ImageBytes(before, before.LampTable, 120));
  EXPECT_EQ(ImageBytes(image, 1764, 284), ImageBytes(before, 1764, 284));
}

// The names are packed and read back first, so the report is tested on what an image gives.
TEST(NameReportTest, CountsAndCategorySections) {
  ControlHeadImage image = BlankHead(HeadSize::EightK);
  PackNames(image, SomeNames(image));
  const DisplayNames names = ReadDisplayNames(image);
  std::vector<std::string> counts;
  PrintNameCounts(names, counts);
  // The remote name has no line here, though its count is 1.
  EXPECT_EQ(ReportText(counts), R"(DISPLAY NAMES

NUMBER OF MODE NAMES......................2
NUMBER OF OPERATOR SELECT MPL NAMES.......0
NUMBER OF FF VOXSHROUD CODE/KEY NAMES.....0
NUMBER OF MESSAGE NAMES...................0
NUMBER OF STATUS NAMES....................0
NUMBER OF VKD-600 UNIT NAMES..............1
NUMBER OF VKD-1200 UNIT NAMES.............0
NUMBER OF TELEPHONE INTERCONNECT NAMES....0
NUMBER OF DTMF UNIT NAMES.................0
NUMBER OF SINGLE TONE NAMES...............0
NUMBER OF ADV VOXSHROUD CODE/KEY NAMES....1
)");
  struct Case {
    int category;
    const char* section;
  };
  // Trailing blanks in these texts count, because names are printed with their padding; an editor
  // that strips them breaks the test. The VKD-600 entry is split into ID and name. The remote name
  // has a count of 1 but is blank, and so reads like the status names, which have none.
  const Case cases[] = {
      {ModeNames, R"(MODE NAMES

Name #    Mode Name     
  1       ALPHA      
  2       BRAVO      
)"},
      {Vkd600Names, R"(VKD-600 UNIT NAMES AND ID

Name #     ID    Unit Name 
  1       0042   UNIT ONE   
)"},
      {RemoteName, R"(F/R REMOTE NAME

Name #    F/R Remote Name
No name assignments
)"},
      {StatusNames, R"(STATUS NAMES

Name #    Status        
No name assignments
)"},
      {AdvCodeNames, R"(ADV VOXSHROUD CODE/KEY NAMES

Name #   Code/Key Name 
  1       KEY        
)"},
  };
  for (const Case& c : cases) {
    // A new vector for each category keeps one section from running into the next.
    std::vector<std::string> lines;
    PrintNameCategory(names, c.category, lines);
    EXPECT_EQ(ReportText(lines), c.section) << c.category;
  }
}

}  // namespace
