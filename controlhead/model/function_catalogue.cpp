/*
 * Recognises which catalogued function a key record carries by comparing it with each entry's
 * template record, and turns the resulting number back into an entry or a name. Function numbers
 * are catalogue positions counted from 1, so reordering entries renumbers them.
 */
#include "controlhead/model/function_catalogue.hpp"

namespace map = ControlHeadMap;

namespace {

bool Matches(const KeyRecord& entry, const KeyRecord& record, uint8_t number_mask) {
  for (int i = 0; i < map::KeyIdentityByte; ++i) {
    const uint8_t mask = i == map::KeyFunctionNumber ? number_mask : 0xFF;
    if ((record[i] & mask) != (entry[i] & mask)) return false;
  }
  // Drops the record's own identity bits but compares the entry's whole byte: 0xC5 in a record
  // matches 0xC0 in an entry, whereas an entry holding 0xC5 could never match.
  return (record[map::KeyIdentityByte] & map::KeyFunctionBits) == entry[map::KeyIdentityByte];
}

}  // namespace

ButtonFunction RecogniseFunction(const FunctionCatalogue& catalogue, const KeyRecord& record) {
  ButtonFunction found = kUnrecognisedFunction;
  for (size_t n = 0; n < catalogue.entries.size(); ++n) {
    if (Matches(catalogue.entries[n].record, record, catalogue.number_mask)) {
      // No early exit, so the last matching entry wins.
      found = static_cast<ButtonFunction>(n + 1);
    }
  }
  return found;
}

const CatalogueEntry* FindCatalogueEntry(const FunctionCatalogue& catalogue,
                                         ButtonFunction function) {
  if (function < 1 || function > catalogue.entries.size()) return nullptr;
  return &catalogue.entries[function - 1];
}

std::string_view FunctionName(const FunctionCatalogue& catalogue, ButtonFunction function) {
  const CatalogueEntry* entry = FindCatalogueEntry(catalogue, function);
  return entry ? entry->name : kUnrecognisedName;
}

// Byte 3, the lamp code and flags, is left out of the comparison.
bool LampDataMatches(const LampRecord& lamp, const LampRecord& templ, bool with_byte_two) {
  return lamp[0] == templ[0] && lamp[1] == templ[1] && (!with_byte_two || lamp[2] == templ[2]) &&
         lamp[4] == templ[4];
}
