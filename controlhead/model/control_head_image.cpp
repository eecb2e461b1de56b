/*
 * Builds blank control head images, checks their header and checksum, and reads, writes, adds and
 * removes table records in their byte array. SetSizeLayout fills an image's record counts and
 * LoadImagePointers its table offsets; both must have run for the current size and bytes before
 * the record functions are used. Those functions get a checked offset, or -1, from RecordOffset
 * and pass it to ReadRecord or WriteRecord. The lamp table is kept as a packed list, ended by a
 * record whose lamp code byte is zero unless the table is full.
 */
#include "controlhead/model/control_head_image.hpp"

#include <algorithm>

#include "controlhead/model/blank_image_template.hpp"

namespace map = ControlHeadMap;
namespace blank = BlankImageTemplate;

namespace {

// Name limits by category, 2K and 8K: the 2K head has no VKD-1200 names
// and no advanced encryption code/key names.
constexpr std::array<int, kNameCategories> kNameLimits2K = {32, 16, 2, 16, 16, 63,
                                                            0,  9,  9, 16, 1,  0};
// The two size tables differ in three places: category 1 (32 against 64), category 7 (0 against 9)
// and category 12 (0 against 16).
constexpr std::array<int, kNameCategories> kNameLimits8K = {64, 16, 2, 16, 16, 63,
                                                            9,  9,  9, 16, 1,  16};

// Key record 1 bytes 1, 2, 5, 6 of each unit; the rear one makes the record
// the blank key record.
constexpr uint8_t kFrontKeyBytes[] = {0x90, 0x02, 0x40, 0x31};
// SetUnitIdentity pairs these values with map::UnitKeyBytes by index, so both arrays and that list
// must keep the same order and length.
constexpr uint8_t kRearKeyBytes[] = {0x80, 0x00, 0x00, 0x37};

// Offset of record number (from 1) of a table, or -1 when that record is
// not wholly inside the bytes in use.
int RecordOffset(const ControlHeadImage& image, int table, int number, int size, int count) {
  if (number < 1 || number > count) return -1;
  const int offset = table + size * (number - 1);
  return ImageRangeInUse(image, offset, size) ? offset : -1;
}

// How many of count records from table lie inside the bytes in use; the
// records are taken in order, so this is the first that does not fit.
int RecordsInImage(const ControlHeadImage& image, int table, int size, int count) {
  if (table < 0) return 0;
  // The division drops a record that fits only in part: with 20 bytes left from table and 7-byte
  // records, fit is 2. A table that starts past the bytes in use gives zero or less, which the
  // clamp makes 0.
  const int fit = (BytesInUse(image) - table) / size;
  return std::clamp(fit, 0, count);
}

template <size_t N>
bool ReadRecord(const ControlHeadImage& image, int offset, std::array<uint8_t, N>& record) {
  // Zero filling keeps a caller that ignores the result from working on what the record held
  // before.
  if (offset < 0) {
    record.fill(0);
    return false;
  }
  std::copy_n(image.bytes.begin() + offset, N, record.begin());
  return true;
}

template <size_t N>
bool WriteRecord(ControlHeadImage& image, int offset, const std::array<uint8_t, N>& record) {
  if (offset < 0) return false;
  std::copy(record.begin(), record.end(), image.bytes.begin() + offset);
  return true;
}

int LampOffset(const ControlHeadImage& image, int number) {
  return RecordOffset(image, image.LampTable, number, map::LampRecordSize,
                      LampRecordsInImage(image));
}

}  // namespace

// Neither this nor SetWord checks its offset, and both touch offset + 1, so offset may be at most
// ImageBytes - 2.
uint16_t ControlHeadImage::Word(int offset) const {
  return static_cast<uint16_t>((Byte(offset) << 8) | Byte(offset + 1));
}

void ControlHeadImage::SetWord(int offset, uint16_t value) {
  Byte(offset) = static_cast<uint8_t>(value >> 8);
  Byte(offset + 1) = static_cast<uint8_t>(value & 0xFF);
}

const map::Sections& SectionsOf(HeadSize size) {
  return size == HeadSize::TwoK ? map::Sections2K : map::Sections8K;
}

int BytesInUse(const ControlHeadImage& image) {
  return SectionsOf(image.SizeClass).last_address + 1;
}

bool ImageRangeInUse(const ControlHeadImage& image, int offset, int length) {
  // Subtracting offset, rather than adding length to it, keeps a very large offset from
  // overflowing; by this point offset is known not to be negative.
  return offset >= 0 && length >= 0 && length <= BytesInUse(image) - offset;
}

uint16_t SectionPointerWord(int offset) {
  // Offset 300 is 1 x 256 + 44, so the high byte is 0x81 and the low byte 0x2C: 0x812C.
  // SectionPointerOffset takes 0x8000 off again and gives 300.
  return static_cast<uint16_t>(((offset / 256 + 0x80) << 8) | (offset % 256));
}

int SectionPointerOffset(uint8_t high, uint8_t low) {
  return ((high << 8) | low) - map::BusBase;
}

int ReadSectionPointer(const ControlHeadImage& image, int at) {
  return SectionPointerOffset(image.Byte(at), image.Byte(at + 1));
}

void WriteSectionPointer(ControlHeadImage& image, int at, int offset) {
  image.SetWord(at, SectionPointerWord(offset));
}

void ClearControlHeadImage(ControlHeadImage& image) {
  image.bytes.fill(0);
  image.RadioDescription.assign(1, ' ');
}

// Works from the fixed layout of the size, not from the offsets held in the image, and leaves
// those offsets, the table sizes and the description as they were. SetSizeLayout and
// LoadImagePointers have to follow.
void CreateBlankImage(ControlHeadImage& image, HeadSize size, HeadUnit unit) {
  const map::Sections& s = SectionsOf(size);
  const bool small = size == HeadSize::TwoK;
  image.bytes.fill(0);
  image.SizeClass = size;

  auto at = [&](int offset) { return image.bytes.begin() + offset; };
  if (small) {
    std::copy(blank::Header2K.begin(), blank::Header2K.end(), at(0));
  } else {
    std::copy(blank::Header8K.begin(), blank::Header8K.end(), at(0));
  }

  // Every key record starts blank; the template's own records go on top.
  // A 2K image takes records 1-40, an 8K one 1-64 and keeps 65-72 blank.
  const int template_keys = std::min(s.key_records, blank::KeyRecords);
  for (int k = 1; k <= s.key_records; ++k) {
    std::copy(BlankKeyRecord.begin(), BlankKeyRecord.end(),
              at(s.key_table + map::KeyRecordSize * (k - 1)));
  }
  for (const blank::KeyTemplate& key : blank::Keys) {
    // A template record numbered above the size's table would otherwise be written over whatever
    // section follows the key table.
    if (key.record > template_keys) continue;
    std::copy(key.bytes.begin(), key.bytes.end(),
              at(s.key_table + map::KeyRecordSize * (key.record - 1)));
  }

  // Display records point into the pool through section pointers.
  for (int d = 0; d < s.display_records; ++d) {
    const auto& record = blank::Displays[static_cast<size_t>(d)];
    const int offset = s.display_table + map::DisplayRecordSize * d;
    std::copy(record.begin(), record.end(), at(offset));
    // The template holds the text's place relative to the start of the pool. Adding s.text_pool
    // makes it an image offset, so one template serves both sizes although their pools may start
    // at different places.
    const int pool_offset =
        (record[map::DisplayTextPointer] << 8) | record[map::DisplayTextPointer + 1];
    WriteSectionPointer(image, offset + map::DisplayTextPointer, s.text_pool + pool_offset);
  }

  for (size_t n = 0; n < blank::Lamps.size(); ++n) {
    std::copy(blank::Lamps[n].begin(), blank::Lamps[n].end(),
              at(s.lamp_table + map::LampRecordSize * static_cast<int>(n)));
  }

  std::copy_n(blank::TextPool.begin(), s.text_pool_size, at(s.text_pool));

  // This has to come after the template's header and key records, which would otherwise overwrite
  // the unit type and the bytes of key record 1.
  SetUnitIdentity(image, unit);
}

void SetUnitIdentity(ControlHeadImage& image, HeadUnit unit) {
  const bool front = unit == HeadUnit::Front;
  image.Byte(map::UnitType) = front ? map::FrontUnitType : map::RearUnitType;
  const uint8_t* values = front ? kFrontKeyBytes : kRearKeyBytes;
  // Taken from the size's layout because KeyTable may not be loaded yet when CreateBlankImage
  // calls this. SizeClass must already be right.
  const int record_one = SectionsOf(image.SizeClass).key_table;
  for (size_t i = 0; i < std::size(map::UnitKeyBytes); ++i) {
    image.Byte(record_one + map::UnitKeyBytes[i]) = values[i];
  }
}

// Leaves SizeClass alone, so the caller must pass the same size the image carries: the counts set
// here are later limited by BytesInUse, which goes by SizeClass.
void SetSizeLayout(ControlHeadImage& image, HeadSize size) {
  const map::Sections& s = SectionsOf(size);
  image.KeyRecords = s.key_records;
  image.LampRecords = s.lamp_records;
  image.NameDirectoryRecords = s.name_records;
  image.NameMemoryStart = s.name_memory;
  image.NameMemorySize = s.name_memory_size;
  image.NameLimits = size == HeadSize::TwoK ? kNameLimits2K : kNameLimits8K;
}

// The offsets are stored unchecked and may be negative or too large; the record counts and
// RecordOffset deal with that at each access.
void LoadImagePointers(ControlHeadImage& image) {
  image.KeyTable = ReadSectionPointer(image, map::KeyTablePointer);
  image.LampTable = ReadSectionPointer(image, map::LampTablePointer);
  image.NameDirectory = ReadSectionPointer(image, map::NameDirectoryPointer);
  image.LastAddress = image.Word(map::LastAddressWord) - map::BusBase;
}

// Reads the header bytes directly, so it can run before LoadImagePointers, but SizeClass must be
// set first because it selects the layout compared with.
bool ImageHeaderMatchesLayout(const ControlHeadImage& image) {
  const map::Sections& s = SectionsOf(image.SizeClass);
  const struct {
    int at;
    int offset;
  } pointers[] = {
      {map::DisplayTablePointer, s.display_table}, {map::NameDirectoryPointer, s.name_directory},
      {map::LampTablePointer, s.lamp_table},       {map::KeyTablePointer, s.key_table},
      {map::TextPoolPointer, s.text_pool},
  };
  if (image.Word(map::LastAddressWord) != map::BusBase + s.last_address) return false;
  for (const auto& p : pointers) {
    if (ReadSectionPointer(image, p.at) != p.offset) return false;
  }
  const int most_dek_units = image.SizeClass == HeadSize::TwoK ? 0 : 2;
  return image.Byte(map::DekUnitCount) <= most_dek_units;
}

uint16_t ImageChecksum(const ControlHeadImage& image) {
  // The last address comes from the header; a bad one must not run the
  // sum past the image.
  const int last = std::min(image.LastAddress, map::ImageBytes - 1);
  // The sum wraps at 16 bits: bytes 4 to 7 holding 12 34 F0 01 (hex) add up as 0x1234 + 0xF001 =
  // 0x10235, kept as 0x0235. A negative last address leaves the loop unentered and the sum 0.
  uint16_t sum = 0;
  for (int i = map::ChecksumFirst; i <= last; ++i) {
    const int value = (i % 2 == 0) ? image.Byte(i) * 256 : image.Byte(i);
    sum = static_cast<uint16_t>(sum + value);
  }
  return sum;
}

void ComputeImageChecksum(ControlHeadImage& image) {
  // The checksum word lies before the first byte summed, so storing it does not change the sum.
  // Any later change to the summed bytes calls for a new one.
  image.SetWord(map::ChecksumWord, ImageChecksum(image));
}

bool CheckImageChecksum(const ControlHeadImage& image) {
  return image.Word(map::ChecksumWord) != ImageChecksum(image);
}

int KeyRecordsInImage(const ControlHeadImage& image) {
  return RecordsInImage(image, image.KeyTable, map::KeyRecordSize, image.KeyRecords);
}

int LampRecordsInImage(const ControlHeadImage& image) {
  return RecordsInImage(image, image.LampTable, map::LampRecordSize, image.LampRecords);
}

int NameRecordsInImage(const ControlHeadImage& image) {
  return RecordsInImage(image, image.NameDirectory, map::NameCategoryRecordSize,
                        image.NameDirectoryRecords);
}

bool ReadKeyRecord(const ControlHeadImage& image, int key_code, KeyRecord& record) {
  return ReadRecord(
      image,
      RecordOffset(image, image.KeyTable, key_code, map::KeyRecordSize, KeyRecordsInImage(image)),
      record);
}

bool WriteKeyRecord(ControlHeadImage& image, int key_code, const KeyRecord& record) {
  return WriteRecord(
      image,
      RecordOffset(image, image.KeyTable, key_code, map::KeyRecordSize, KeyRecordsInImage(image)),
      record);
}

bool ReadLampRecord(const ControlHeadImage& image, int number, LampRecord& record) {
  return ReadRecord(image, LampOffset(image, number), record);
}

bool WriteLampRecord(ControlHeadImage& image, int number, const LampRecord& record) {
  return WriteRecord(image, LampOffset(image, number), record);
}

void AddLampRecord(ControlHeadImage& image, const LampRecord& record, uint8_t lamp_code) {
  const int count = LampRecordsInImage(image);
  for (int n = 1; n <= count; ++n) {
    const int offset = LampOffset(image, n);
    if (image.Byte(offset + map::LampCodeByte) != 0) continue;
    LampRecord stored = record;
    // The OR keeps the bits the record already has in this byte: 0x40 with lamp code 0x05 is
    // stored as 0x45. If the result were zero, the slot would still count as free.
    stored[map::LampCodeByte] = static_cast<uint8_t>(stored[map::LampCodeByte] | lamp_code);
    WriteRecord(image, offset, stored);
    // The slot after the new record may hold old bytes; clearing it keeps a free record at the end
    // of the used ones.
    if (n < count) WriteRecord(image, LampOffset(image, n + 1), LampRecord{});
    return;
  }
}

void RemoveLampRecord(ControlHeadImage& image, int number) {
  const int count = LampRecordsInImage(image);
  if (number < 1 || number > count) return;
  LampRecord next{};
  // With records 1 to 4 used and 5 free, removing 2 moves 3 to 2 and 4 to 3; then free record 5
  // reaches slot 4, which is zeroed, and the loop ends. Order is kept, and slots beyond the free
  // one are not touched.
  for (int n = number; n < count; ++n) {
    ReadRecord(image, LampOffset(image, n + 1), next);
    WriteRecord(image, LampOffset(image, n), next);
    if (next[map::LampCodeByte] == 0) {
      // The free record has moved into slot n: that slot ends the used ones.
      WriteRecord(image, LampOffset(image, n), LampRecord{});
      return;
    }
  }
  // No free record followed: the table's last slot falls free.
  WriteRecord(image, LampOffset(image, count), LampRecord{});
}

void RemoveLampRecordsIf(ControlHeadImage& image,
                         const std::function<bool(const LampRecord&)>& picked) {
  // The bound is the number of slots in the table, not of used records, so picked also sees free
  // ones and removals do not lower it. picked must refuse an all-zero record: a cleared slot it
  // chose would be cleared again with n unchanged.
  for (int n = 1; n <= LampRecordsInImage(image);) {
    LampRecord lamp;
    ReadLampRecord(image, n, lamp);
    if (picked(lamp)) {
      RemoveLampRecord(image, n);
    } else {
      ++n;
    }
  }
}

bool ReadNameCategoryRecord(const ControlHeadImage& image, int number, NameCategoryRecord& record) {
  return ReadRecord(image,
                    RecordOffset(image, image.NameDirectory, number, map::NameCategoryRecordSize,
                                 NameRecordsInImage(image)),
                    record);
}

bool WriteNameCategoryRecord(ControlHeadImage& image, int number,
                             const NameCategoryRecord& record) {
  return WriteRecord(image,
                     RecordOffset(image, image.NameDirectory, number, map::NameCategoryRecordSize,
                                  NameRecordsInImage(image)),
                     record);
}

int KeyCodeOfButton(int button) {
  // Buttons 1-9, then 18-39; 10 to 17 do not exist.
  constexpr int kKeypad[] = {23, 40, 16, 24, 39, 15, 21, 19, 13};
  // The index is the button number less 18, so button 24 takes entry 6, key code 72. The 22
  // entries must match the range 18-39 tested below.
  constexpr int kUpper[] = {20, 28, 36, 22, 30, 38,           // 18-23
                            72, 68, 67, 66, 65, 69, 70, 71,   // 24-31
                            56, 52, 51, 50, 49, 53, 54, 55};  // 32-39
  if (button >= 1 && button <= 9) return kKeypad[button - 1];
  if (button >= 18 && button <= 39) return kUpper[button - 18];
  return kNoKeyCode;
}
