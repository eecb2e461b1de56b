#pragma once
// A code plug decoded into named fields, in groups: the code plug itself
// (size, band, description, counts), the radio-wide settings, the
// operator-selectable MPL pairs, every mode, every installed option's
// section. Each group knows the bytes it decodes, so that a comparison can
// tell the bytes no field covers. kvtool export writes the groups, kvtool
// diff compares them.

#include <string>
#include <vector>

#include "cli/mode_columns.hpp"
#include "cli/plug_map_names.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"

struct PlugField {
  std::string name;
  std::string value;
};

struct ByteSpan {
  PlugArea area;
  int first;
  int count;
};

enum class GroupKind { CodePlug, Radio, OperatorMpl, Mode, Option };

struct FieldGroup {
  GroupKind kind;
  // "code plug", "radio", "operator MPL", "user mode 3", "option mode 1",
  // or the option's name ("siren", "VKD-600" ...).
  std::string name;
  std::vector<PlugField> fields;
  std::vector<ByteSpan> bytes;
  // Mode groups: the mode.
  ModeRef mode;
};

std::vector<FieldGroup> DecodePlugFields(const CodePlug& plug, const CodeTables& codes);

// The installed options by their InstalledOptions names.
std::vector<std::string> InstalledOptionNames(const InstalledOptions& options);
