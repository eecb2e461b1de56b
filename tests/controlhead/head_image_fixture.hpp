#pragma once
// Images for the control head tests: a blank image of each size as every
// input leaves it, the bytes of its tables, and report lines as one text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controlhead/model/control_head_image.hpp"

inline ControlHeadImage BlankHead(HeadSize size, HeadUnit unit = HeadUnit::Front) {
  ControlHeadImage image;
  ClearControlHeadImage(image);
  CreateBlankImage(image, size, unit);
  SetSizeLayout(image, size);
  LoadImagePointers(image);
  return image;
}

inline std::vector<uint8_t> ImageBytes(const ControlHeadImage& image, int offset, int length) {
  return std::vector<uint8_t>(image.bytes.begin() + offset, image.bytes.begin() + offset + length);
}

inline KeyRecord KeyAt(const ControlHeadImage& image, int key_code) {
  KeyRecord record{};
  ReadKeyRecord(image, key_code, record);
  return record;
}

// The used lamp records, up to the first free one.
inline std::vector<LampRecord> UsedLamps(const ControlHeadImage& image) {
  std::vector<LampRecord> used;
  for (int n = 1; n <= LampRecordsInImage(image); ++n) {
    LampRecord lamp{};
    ReadLampRecord(image, n, lamp);
    if (lamp[ControlHeadMap::LampCodeByte] == 0) break;
    used.push_back(lamp);
  }
  return used;
}

// Key records to write (key code, record) and lamp records to add.
using KeyRecords = std::vector<std::pair<int, KeyRecord>>;
using LampRecords = std::vector<LampRecord>;

// A blank 8K front image with header byte 7 set to units, the key records
// written and the lamp records put after the template's.
inline ControlHeadImage HeadWith(int units, const KeyRecords& keys, const LampRecords& lamps) {
  ControlHeadImage image = BlankHead(HeadSize::EightK);
  image.Byte(ControlHeadMap::DekUnitCount) = static_cast<uint8_t>(units);
  for (const auto& [key, record] : keys) WriteKeyRecord(image, key, record);
  int n = static_cast<int>(UsedLamps(image).size());
  for (const LampRecord& lamp : lamps) WriteLampRecord(image, ++n, lamp);
  return image;
}

// Report lines joined, each ended by a newline, to compare with a fixture.
inline std::string ReportText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}
