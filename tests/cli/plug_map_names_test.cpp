// The names kvtool diff gives the bytes it lists: the map's names, the
// named positions inside the sections and the boards, the mode records and
// code list entries by number, the radio's own tail and what lies past a
// 2K EEPROM.

#include "cli/plug_map_names.hpp"

#include <gtest/gtest.h>

namespace map = CodePlugMap;

namespace {

struct NameCase {
  PlugArea area;
  int offset;
  const char* name;
};

TEST(PlugByteName, EveryByteOfABlank2KPlugByTheMap) {
  CodePlug plug;
  BlankCodePlug(plug, kSize2K);
  SetModeLimits(plug, kSize2K);
  TakeWorkingCopies(plug);
  const NameCase cases[] = {
      {PlugArea::Image, map::SizeWord + 1, "SizeWord+1"},
      {PlugArea::Image, map::RadioFlags, "RadioFlags"},
      {PlugArea::Image, 18, "unnamed"},
      {PlugArea::Image, map::SirenSection + 1, "SirenSection+1 (SirenSettingsPos)"},
      {PlugArea::Image, map::EncryptionSection + 5, "EncryptionSection+5 (EncryptionEchoDelayPos)"},
      {PlugArea::Image, map::SignallingSection + 1,
       "SignallingSection+1 (Vkd600FunctionsPos / SignallingKindPos)"},
      {PlugArea::Image, map::PttIdSection + 7, "PttIdSection+7 (PttIdUnitPos+1)"},
      {PlugArea::Image, map::DtmfSection + 12, "DtmfSection+12 (DtmfAlarmPos)"},
      {PlugArea::Image, map::RepeaterSection + 14,
       "RepeaterSection+14 (RepeaterDestinationsPos+2)"},
      {PlugArea::Image, map::SingleToneSection + 3, "SingleToneSection+3 (SingleToneCodesPos+2)"},
      {PlugArea::Image, map::ModeTableStart + 24 + 4, "mode 2 ModeTxFrequency+1"},
      {PlugArea::Image, map::ModeTableStart + 31 * 24 + 23, "mode 32 ModeScanList+7"},
      {PlugArea::Image, 0x0700 + 16 * 4 + 2, "CodeList entry 17+2"},
      {PlugArea::Image, 0x07F3, "radio-owned tail+3"},
      {PlugArea::Image, 0x0800, "past the EEPROM+0"},
      {PlugArea::SignallingBoard, 9, "SignallingBoardImage+9 (BoardUnitPos+1)"},
      {PlugArea::SignallingBoard, 119, "SignallingBoardImage+119 (BoardMemoryListPos+17)"},
      {PlugArea::EncryptionBoard, 22, "EncryptionBoardImage+22 (AdvancedIndexingBitmap+1)"},
      {PlugArea::EncryptionBoard, 300, "EncryptionBoardImage+300"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(PlugByteName(plug, c.area, c.offset), c.name) << c.offset;
  }
}

}  // namespace
