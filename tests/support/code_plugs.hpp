#pragma once
// Code plugs and tables for the tests that build their own: the code
// tables built once for every reader, and a blank code plug of a band as
// the system configuration leaves it, checksum stored.

#include <cstdint>

#include "radio/model/code_plug.hpp"
#include "radio/model/squelch_codes.hpp"

inline const CodeTables& SharedCodeTables() {
  static const CodeTables tables = [] {
    CodeTables t;
    BuildCodeTables(t);
    return t;
  }();
  return tables;
}

inline CodePlug BlankBandPlug(uint8_t size_class, uint16_t band) {
  CodePlug plug;
  ClearCodePlug(plug);
  BlankCodePlug(plug, size_class);
  SetModeLimits(plug, size_class);
  TakeWorkingCopies(plug);
  plug.BandIndex = band;
  StoreChecksum(plug);
  return plug;
}
