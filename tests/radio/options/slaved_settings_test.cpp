// A mode-slaved setting as a screen finds it on entry, flag and owned field
// agreeing or not (an image from elsewhere), and the working count it leaves;
// the removal of a field that takes only the option's own bits.

#include "radio/options/slaved_settings.hpp"

#include <gtest/gtest.h>

namespace {

namespace map = CodePlugMap;

TEST(SlavedBitCounterFound, FlagAndFieldAgreeingOrNot) {
  struct Case {
    const char* name;
    uint8_t allocation;
    bool flag;
    bool owned;
    bool allocated_on_entry;
    bool on;
    int count;
  };
  const Case cases[] = {
      {"neither", 0x07, false, false, false, false, 3},
      {"both", 0x07, true, true, true, true, 3},
      {"field without flag is freed", 0x07, false, true, true, false, 1},
      {"flag without field is allocated", 0x07, true, false, false, true, 5},
      {"flag without field, no room", 0x7F, true, false, false, false, 7},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    plug.Byte(map::SlavedAllocation) = c.allocation;
    SlavedBitCounter counter(plug);
    const SlavedSetting setting = counter.Found(2, c.flag, c.owned);
    EXPECT_EQ(setting.width, 2) << c.name;
    EXPECT_EQ(setting.AllocatedOnEntry, c.allocated_on_entry) << c.name;
    EXPECT_EQ(setting.On, c.on) << c.name;
    EXPECT_EQ(counter.Count(), c.count) << c.name;
  }
}

TEST(RemoveOwnedField, TakesOnlyTheOptionsOwnBits) {
  // Encryption owns bits 3-2 (a 2-bit field) and bit 0; DTMF owns bit 1.
  // Mode 1 holds 1 in each bit.
  struct Case {
    const char* name;
    int k;
    int width;
    uint8_t allocation, encryption, dtmf, mode;
  };
  const Case cases[] = {
      {"the field at k = 2", 2, 2, 0x03, 0x01, 0x02, 0x03},
      // Bit 0 with a width of 2 would reach DTMF's bit 1: only bit 0 goes.
      {"a field running into another option's bit", 3, 2, 0x07, 0x06, 0x01, 0x07},
      {"no such owner bit", 4, 2, 0x0F, 0x0D, 0x02, 0x0F},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    BlankCodePlug(plug, kSize2K);
    SetModeLimits(plug, kSize2K);
    TakeWorkingCopies(plug);
    plug.Byte(map::SlavedAllocation) = 0x0F;
    OwnerByte(plug, SlavedOwner::Encryption) = 0x0D;
    OwnerByte(plug, SlavedOwner::Dtmf) = 0x02;
    plug.Byte(SlavedByteOffset(plug, 1)) = 0x0F;
    RemoveOwnedField(plug, SlavedOwner::Encryption, c.k, c.width);
    EXPECT_EQ(plug.Byte(map::SlavedAllocation), c.allocation) << c.name;
    EXPECT_EQ(OwnerByte(plug, SlavedOwner::Encryption), c.encryption) << c.name;
    EXPECT_EQ(OwnerByte(plug, SlavedOwner::Dtmf), c.dtmf) << c.name;
    EXPECT_EQ(plug.Byte(SlavedByteOffset(plug, 1)), c.mode) << c.name;
  }
}

}  // namespace
