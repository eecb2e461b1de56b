#pragma once
// The map of the control head EEPROM image: every offset the programmer uses
// has one named constant here, the header fields, the record layouts and
// the fixed place of each section in a 2K and an 8K image.

#include <cstdint>

namespace ControlHeadMap {

// The whole image as kept in memory; an 8K head uses all of it, a 2K head
// the first 2048 bytes. The head answers on the bus from this address up,
// and section pointers carry it too.
inline constexpr int ImageBytes = 6144;
inline constexpr int BusBase = 0x8000;
inline constexpr int BlockBytes = 256;

// Header fields (the same in both sizes). Words are high byte first.
inline constexpr int ChecksumWord = 2;
inline constexpr int LastAddressWord = 4;
inline constexpr int UnitType = 6;
inline constexpr int DekUnitCount = 7;
inline constexpr int DisplayTablePointer = 16;
inline constexpr int NameDirectoryPointer = 18;
inline constexpr int LampTablePointer = 20;
inline constexpr int KeyTablePointer = 22;
inline constexpr int TextPoolPointer = 24;
inline constexpr int AirHornMap = 26;
// The checksum sums from here to the last address.
inline constexpr int ChecksumFirst = 4;

// Unit type byte values.
inline constexpr uint8_t FrontUnitType = 5;
inline constexpr uint8_t RearUnitType = 6;

// Key record (one per key code, 7 bytes).
inline constexpr int KeyRecordSize = 7;
inline constexpr int KeyFunctionType = 0;
inline constexpr int KeyFunctionNumber = 3;  // STS / MSG number in bits 4-0
inline constexpr uint8_t KeyNumberMask = 0x1F;
// Byte 0 of a status (STS) or message (MSG) key or lamp record.
inline constexpr uint8_t StatusFunctionType = 10;
inline constexpr uint8_t MessageFunctionType = 11;
inline constexpr int KeyIdentityByte = 6;
inline constexpr uint8_t KeyIdentityMask = 0x3F;  // the key's own identity
inline constexpr uint8_t KeyFunctionBits = 0xC0;  // part of the function
// Key record 1 holds the unit's own key: these bytes differ front and rear.
inline constexpr int UnitKeyBytes[] = {1, 2, 5, 6};

// Display record (7 bytes): display data, then a pointer into the text pool.
inline constexpr int DisplayRecordSize = 7;
inline constexpr int DisplayTextPointer = 5;

// Name category record (7 bytes) of the name directory.
inline constexpr int NameCategoryRecordSize = 7;
inline constexpr int NameCategoryCount = 4;
inline constexpr int NameCategoryPointer = 5;

// Lamp record (5 bytes): byte 3 holds the lamp code and two flag bits; a
// record whose byte 3 is zero is free.
inline constexpr int LampRecordSize = 5;
inline constexpr int LampCodeByte = 3;
inline constexpr uint8_t LampCodeMask = 0x3F;
inline constexpr uint8_t LampFlagBits = 0xC0;

// Vehicle interface ports, in port order (input or output 1, 2, 3): the key
// codes of the input records and the lamp codes of the output records, on
// the head and on each DEK unit (unit 2 has ports 4, 5, 6).
inline constexpr int PortsPerUnit = 3;
inline constexpr int HeadInputKeys[PortsPerUnit] = {6, 7, 8};
inline constexpr int DekUnit1InputKeys[PortsPerUnit] = {59, 58, 57};
inline constexpr int DekUnit2InputKeys[PortsPerUnit] = {43, 42, 41};
inline constexpr uint8_t HeadOutputLamps[PortsPerUnit] = {15, 14, 13};
inline constexpr uint8_t DekUnit1OutputLamps[PortsPerUnit] = {25, 26, 27};
inline constexpr uint8_t DekUnit2OutputLamps[PortsPerUnit] = {41, 42, 43};
// Byte 0 of a lamp record that drives an output port.
inline constexpr uint8_t OutputPortType = 0;

// Where each section lies in an image of one size class, and how many
// records it holds.
struct Sections {
  int header_length;
  int air_horn_map_length;
  int key_table;
  int key_records;
  int display_table;
  int display_slots;
  int display_records;  // slots filled by the template
  int name_directory;
  int name_records;
  int lamp_table;
  int lamp_records;
  int name_memory;
  int name_memory_size;
  int text_pool;
  int text_pool_size;  // bytes the template fills
  int last_address;
  int blocks;
};

inline constexpr Sections Sections2K{
    .header_length = 31,
    .air_horn_map_length = 5,
    .key_table = 31,
    .key_records = 40,
    .display_table = 311,
    .display_slots = 31,
    .display_records = 31,
    .name_directory = 528,
    .name_records = 12,
    .lamp_table = 612,
    .lamp_records = 24,
    .name_memory = 732,
    .name_memory_size = 1032,
    .text_pool = 1764,
    .text_pool_size = 284,
    .last_address = 2047,
    .blocks = 8,
};

inline constexpr Sections Sections8K{
    .header_length = 35,
    .air_horn_map_length = 9,
    .key_table = 35,
    .key_records = 72,
    .display_table = 539,
    .display_slots = 53,
    .display_records = 48,
    .name_directory = 910,
    .name_records = 24,
    .lamp_table = 1078,
    .lamp_records = 102,
    .name_memory = 1588,
    .name_memory_size = 3632,
    .text_pool = 5220,
    .text_pool_size = 850,
    .last_address = 6143,
    .blocks = 24,
};

// The sections follow one another without gaps, and the image ends at the
// last address (an 8K image keeps 74 zero bytes after its text pool).
constexpr bool SectionsAbut(const Sections& s) {
  return AirHornMap + s.air_horn_map_length == s.header_length && s.header_length == s.key_table &&
         s.key_table + s.key_records * KeyRecordSize == s.display_table &&
         s.display_table + s.display_slots * DisplayRecordSize == s.name_directory &&
         s.name_directory + s.name_records * NameCategoryRecordSize == s.lamp_table &&
         s.lamp_table + s.lamp_records * LampRecordSize == s.name_memory &&
         s.name_memory + s.name_memory_size == s.text_pool &&
         s.text_pool + s.text_pool_size <= s.last_address + 1 &&
         s.blocks * BlockBytes == s.last_address + 1;
}
static_assert(SectionsAbut(Sections2K));
static_assert(SectionsAbut(Sections8K));
static_assert(Sections8K.last_address + 1 == ImageBytes);

}  // namespace ControlHeadMap
