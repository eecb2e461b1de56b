// The user mode editor's option page with the 600-series signalling
// installed: the PTT ID / SEL CALL ENCODE row steps the current mode's own
// bit and no other bit of any mode; with mode slaving off it reads N/A and
// nothing changes.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "radio/model/slaved_bits.hpp"
#include "tests/radio/editors/user_mode_fixture.hpp"

namespace {

using namespace user_mode_test;

class Vkd600RowTest : public UserModeEditorTest {
 protected:
  // DTMF owns bits 0-1, the 600-series bit 2, encryption bits 3-4. Mode 1
  // has every bit set, mode 2 all but the 600-series one, mode 3 none.
  Vkd600RowTest() {
    options.Signalling600.value = true;
    plug.Byte(map::SignallingSection) = 0xA5;  // mode slaved
    plug.Byte(map::SlavedAllocation) = 0x1F;
    OwnerByte(plug, SlavedOwner::Dtmf) = 0x03;
    OwnerByte(plug, SlavedOwner::Signalling600) = 0x04;
    OwnerByte(plug, SlavedOwner::Encryption) = 0x18;
    plug.Byte(map::UserModeCount) = 3;
    plug.Byte(map::TotalModeCount) = 3;
    for (int mode = 1; mode <= 3; ++mode) ModeSlaved(mode) = kBefore[static_cast<size_t>(mode - 1)];
  }
  uint8_t& ModeSlaved(int mode) { return plug.Byte(SlavedByteOffset(plug, mode)); }

  static constexpr std::array<uint8_t, 3> kBefore = {0x1F, 0x1B, 0x00};
};

TEST_F(Vkd600RowTest, StepsTheCurrentModesBitOnly) {
  struct Case {
    const char* name;
    uint8_t first;  // SignallingSection byte
    uint8_t owner;  // the 600-series owner byte
    std::string keys;
    std::array<uint8_t, 3> modes;
    std::string_view shown;
  };
  // The row is three Downs from the page's first stop.
  const std::string row = "NN" + Times(3, kDown);
  const Case cases[] = {
      {"mode 1 on to off", 0xA5, 0x04, row + kIncrement, {0x1B, 0x1B, 0x00}, " OFF "},
      {"mode 1 twice", 0xA5, 0x04, row + kIncrement + kDecrement, {0x1F, 0x1B, 0x00}, " ON  "},
      {"mode 2 off to on", 0xA5, 0x04, "M" + row + kDecrement, {0x1F, 0x1F, 0x00}, " ON  "},
      {"mode 3 off to on", 0xA5, 0x04, "MM" + row + kIncrement, {0x1F, 0x1B, 0x04}, " ON  "},
      {"not mode slaved", 0x85, 0x04, row + kIncrement + kDecrement + kIncrement, kBefore, " N/A "},
      // Slaved by the flag, but the option owns no bit: every bit belongs
      // to some other option and stays.
      {"no owner bit", 0xA5, 0x00, row + kIncrement, kBefore, " OFF "},
  };
  for (const Case& c : cases) {
    plug.Byte(map::SignallingSection) = c.first;
    OwnerByte(plug, SlavedOwner::Signalling600) = c.owner;
    for (int mode = 1; mode <= 3; ++mode) ModeSlaved(mode) = kBefore[static_cast<size_t>(mode - 1)];
    TestHost host;
    OptionContext ctx{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(c.keys + "Q");
    ASSERT_TRUE(host.RunScript([&] { UserModeEditor(ctx); })) << c.name;
    std::array<uint8_t, 3> modes{};
    for (int mode = 1; mode <= 3; ++mode) modes[static_cast<size_t>(mode - 1)] = ModeSlaved(mode);
    EXPECT_EQ(modes, c.modes) << c.name;
    const host::TextScreen& last = host.terminal.Snapshots().back();
    EXPECT_EQ(last.TextAt(kLabelColumn, RowOf(7), 44),
              " MODE SLAVED PTT ID / SEL CALL ENCODE.......")
        << c.name;
    EXPECT_EQ(last.TextAt(kSlavedValueColumn, RowOf(7), 5), c.shown) << c.name;
    EXPECT_EQ(host.terminal.BeepCount(), 0u) << c.name;
  }
}

}  // namespace
