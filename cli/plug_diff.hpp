#pragma once
// The differences between two code plugs: field by field through the
// decoding export writes (DecodePlugFields), then the bytes that differ
// where no field looks, by offset with their map names. A byte inside a
// group's bytes that differs while none of that group's fields does (a bit
// no screen shows, an unused code list slot) is listed with the bytes too,
// so that no difference goes unreported.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/plug_fields.hpp"

struct FieldChange {
  std::string group;
  std::string field;
  std::string a;
  std::string b;
};

// A group one side has and the other not (a mode past the other's count,
// an option installed on one side only).
struct GroupChange {
  std::string group;
  bool in_a;
};

// Consecutive bytes of one area that differ, all of one standing: covered
// by no group, or inside groups whose fields show no difference.
struct ByteRun {
  PlugArea area;
  int first;
  std::vector<uint8_t> a;
  std::vector<uint8_t> b;
  std::string first_name;
  std::string last_name;
  bool covered;
};

struct PlugDiff {
  std::vector<FieldChange> fields;
  std::vector<GroupChange> groups;
  std::vector<ByteRun> bytes;
  bool Same() const { return fields.empty() && groups.empty() && bytes.empty(); }
};

PlugDiff DiffPlugs(const CodePlug& a, const CodePlug& b, const CodeTables& codes);

// "image", "SignallingBoardImage", "EncryptionBoardImage".
const char* AreaName(PlugArea area);
