#pragma once
// The control head image: a byte-for-byte copy of the head's EEPROM with the
// radio description that travels with it, the offsets of its tables, the
// blank image of each size and unit, the checksum and the record operations
// every editor uses. Offsets read from the image (section pointers, the last
// address) may come from any file or head; every record access checks that
// the record lies inside the bytes the image's size uses.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "controlhead/model/control_head_map.hpp"

// Size class; the value is the size flag of the data file.
enum class HeadSize : uint8_t { EightK = 0, TwoK = 1 };
// Which of the two control heads an image is made for or sent to.
enum class HeadUnit : uint8_t { Front, Rear };

using KeyRecord = std::array<uint8_t, ControlHeadMap::KeyRecordSize>;
using LampRecord = std::array<uint8_t, ControlHeadMap::LampRecordSize>;
using NameCategoryRecord = std::array<uint8_t, ControlHeadMap::NameCategoryRecordSize>;

// No function; bits 5-0 of byte 6 read 0x37.
inline constexpr KeyRecord BlankKeyRecord = {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x37};

inline constexpr int kHeadDescriptionLength = 79;
inline constexpr int kNameCategories = 12;
// What KeyCodeOfButton gives for a button the head does not have.
inline constexpr int kNoKeyCode = 0;

struct ControlHeadImage {
  std::array<uint8_t, ControlHeadMap::ImageBytes> bytes{};
  HeadSize SizeClass = HeadSize::TwoK;
  std::string RadioDescription = " ";

  // Image offsets taken from the header by LoadImagePointers.
  int KeyTable = ControlHeadMap::Sections2K.key_table;
  int LampTable = ControlHeadMap::Sections2K.lamp_table;
  int NameDirectory = ControlHeadMap::Sections2K.name_directory;
  int LastAddress = ControlHeadMap::Sections2K.last_address;

  // Table sizes and name limits set by SetSizeLayout.
  int KeyRecords = ControlHeadMap::Sections2K.key_records;
  int LampRecords = ControlHeadMap::Sections2K.lamp_records;
  int NameDirectoryRecords = ControlHeadMap::Sections2K.name_records;
  int NameMemoryStart = ControlHeadMap::Sections2K.name_memory;
  int NameMemorySize = ControlHeadMap::Sections2K.name_memory_size;
  // Most names of each category (1 mode names ... 12 advanced encryption
  // code/key names), index 0 for category 1.
  std::array<int, kNameCategories> NameLimits{};

  // Header bytes and words at the fixed offsets of ControlHeadMap.
  uint8_t& Byte(int offset) { return bytes[static_cast<size_t>(offset)]; }
  uint8_t Byte(int offset) const { return bytes[static_cast<size_t>(offset)]; }
  uint16_t Word(int offset) const;
  void SetWord(int offset, uint16_t value);
};

// The sections of an image of the size class.
const ControlHeadMap::Sections& SectionsOf(HeadSize size);
// Bytes 0 up to this are the head's; the rest stay zero.
int BytesInUse(const ControlHeadImage& image);
// True when offset .. offset + length - 1 all lie within BytesInUse.
bool ImageRangeInUse(const ControlHeadImage& image, int offset, int length);

// Section pointers: 0x8000 plus an image offset, high byte first. Reading
// one that is below 0x8000 gives a negative offset, which no record access
// accepts.
uint16_t SectionPointerWord(int offset);
int SectionPointerOffset(uint8_t high, uint8_t low);
int ReadSectionPointer(const ControlHeadImage& image, int at);
void WriteSectionPointer(ControlHeadImage& image, int at, int offset);

// Zeroes all 6144 bytes and sets the description to one blank, as before
// every input.
void ClearControlHeadImage(ControlHeadImage& image);

// Fills the image from the blank template of the size and unit. Everything
// the template does not cover is zero; the checksum is left for the output.
void CreateBlankImage(ControlHeadImage& image, HeadSize size, HeadUnit unit);
// Writes what makes an image front or rear: the unit type byte and bytes 1,
// 2, 5 and 6 of key record 1 (at its fixed place for the size class).
void SetUnitIdentity(ControlHeadImage& image, HeadUnit unit);

// Table sizes, name memory and name limits of the size class.
void SetSizeLayout(ControlHeadImage& image, HeadSize size);
// Takes the key table, lamp table and name directory offsets and the last
// address from the header, after every create, read and load.
void LoadImagePointers(ControlHeadImage& image);

// True when the header fits the image's size class: the last address of
// that size, the display, name, lamp, key and text pointers at their places
// in its layout, and a DEK unit count it allows (none on 2K, up to 2 on
// 8K). An image from a file or a head that fails this is not taken.
bool ImageHeaderMatchesLayout(const ControlHeadImage& image);

// The 16-bit sum from byte 4 to the last address (capped at the image's
// end): even offsets count as high bytes, odd ones as low bytes.
uint16_t ImageChecksum(const ControlHeadImage& image);
// Stores the checksum in bytes 2 (high) and 3 (low).
void ComputeImageChecksum(ControlHeadImage& image);
// True when the stored checksum is bad.
bool CheckImageChecksum(const ControlHeadImage& image);

// The number of key records (lamp records, directory records) that lie
// wholly inside the bytes in use, at most the size's table size.
int KeyRecordsInImage(const ControlHeadImage& image);
int LampRecordsInImage(const ControlHeadImage& image);
int NameRecordsInImage(const ControlHeadImage& image);

// Key record k (k = key code, from 1) at key table + 7 x (k - 1). A key
// code outside the table reads as all zero (which no catalogue entry
// matches) and returns false; writing one changes nothing.
bool ReadKeyRecord(const ControlHeadImage& image, int key_code, KeyRecord& record);
bool WriteKeyRecord(ControlHeadImage& image, int key_code, const KeyRecord& record);

// Lamp record n (from 1) at lamp table + 5 x (n - 1); outside the table as
// the key records.
bool ReadLampRecord(const ControlHeadImage& image, int number, LampRecord& record);
bool WriteLampRecord(ControlHeadImage& image, int number, const LampRecord& record);
// Stores the record in the first free lamp record with byte 3 := record's
// byte 3 OR code and zeroes the record after it, if the table has one. A
// full table stores nothing.
void AddLampRecord(ControlHeadImage& image, const LampRecord& record, uint8_t lamp_code);
// Moves every record after n one place down, up to and including the first
// free one, and zeroes the slot that falls free at the end of the used
// records (the last record of a full table).
void RemoveLampRecord(ControlHeadImage& image, int number);

// Removes every record of the lamp table that picked chooses, from record 1
// to the last; after a removal the record that moved into the slot is
// looked at again, so none that follows is passed over.
void RemoveLampRecordsIf(ControlHeadImage& image,
                         const std::function<bool(const LampRecord&)>& picked);

// Name directory record n (from 1).
bool ReadNameCategoryRecord(const ControlHeadImage& image, int number, NameCategoryRecord& record);
bool WriteNameCategoryRecord(ControlHeadImage& image, int number, const NameCategoryRecord& record);

// The key code of a button as numbered on the control head drawing (1-9
// keypad, 18-23 indicators, 24-39 DEK); kNoKeyCode for any other number.
int KeyCodeOfButton(int button);
