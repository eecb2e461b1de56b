// A mode-slaved setting as a screen finds it on entry, flag and owned field
// agreeing or not (an image from elsewhere), and the working count it leaves.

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

}  // namespace
