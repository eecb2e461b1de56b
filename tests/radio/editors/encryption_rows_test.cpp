// The encryption rows of the user mode editor's option page: the dual code
// and on/off values of the current mode stepped through the encryption's
// owner bits, basic on/off in both of its fields, with a field of another
// option between them left alone; the steps of every stored value.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "radio/model/slaved_bits.hpp"
#include "radio/options/encryption_screens.hpp"
#include "tests/radio/editors/user_mode_fixture.hpp"

namespace {

using namespace user_mode_test;

constexpr int kDualCodeRow = 2;
constexpr int kOnOffRow = 3;

// Basic encryption with dual code and on/off slaved and a DTMF telephone
// field between: from the top on/off upper (bits 7-6), dual code (5-4),
// telephone (3-2), on/off lower (1-0). Modes 1 to 3.
class EncryptionRowsTest : public UserModeEditorTest {
 protected:
  EncryptionRowsTest() {
    options.BasicEncryption.value = true;
    plug.Byte(map::EncryptionSection) = 0xA0;
    plug.Byte(map::EncryptionSection + map::EncryptionControlPos) = 0x59;
    OwnerByte(plug, SlavedOwner::Encryption) = 0xF3;
    OwnerByte(plug, SlavedOwner::Dtmf) = 0x0C;
    plug.Byte(map::SlavedAllocation) = 0xFF;
    plug.Byte(map::UserModeCount) = 3;
    plug.Byte(map::TotalModeCount) = 3;
  }
  std::array<uint8_t, 3> Modes() const {
    std::array<uint8_t, 3> modes{};
    for (int mode = 1; mode <= 3; ++mode) {
      modes[static_cast<size_t>(mode - 1)] = plug.Byte(SlavedByteOffset(plug, mode));
    }
    return modes;
  }
  void SetModes(const std::array<uint8_t, 3>& modes) {
    for (int mode = 1; mode <= 3; ++mode) {
      plug.Byte(SlavedByteOffset(plug, mode)) = modes[static_cast<size_t>(mode - 1)];
    }
  }
};

TEST_F(EncryptionRowsTest, StepTheCurrentModesFieldOnly) {
  // Mode 1 all 0, mode 2 all 3, mode 3 telephone 3 only.
  constexpr std::array<uint8_t, 3> kBefore = {0x00, 0xFF, 0x0C};
  struct Case {
    std::string keys;  // from mode 1's first screen
    std::array<uint8_t, 3> after;
    int row;
    std::string_view shown;
  };
  const std::string dual = "NN";
  const std::string on_off = "NN" + kDown;
  const Case cases[] = {
      {dual + kIncrement, {0x20, 0xFF, 0x0C}, kDualCodeRow, " CODE 1          "},
      {dual + kDecrement, {0x30, 0xFF, 0x0C}, kDualCodeRow, " CODE 2          "},
      {"M" + dual + kIncrement, {0x00, 0xCF, 0x0C}, kDualCodeRow, " OPERATOR SELECT "},
      {"M" + dual + kDecrement, {0x00, 0xEF, 0x0C}, kDualCodeRow, " CODE 1          "},
      {"MM" + on_off + kIncrement, {0x00, 0xFF, 0x8E}, kOnOffRow, " OFF             "},
      {"M" + on_off + kDecrement, {0x00, 0xBE, 0x0C}, kOnOffRow, " OFF             "},
      {"M" + on_off + kIncrement, {0x00, 0x3C, 0x0C}, kOnOffRow, " OPERATOR SELECT "},
      {on_off + kIncrement + kIncrement, {0xC3, 0xFF, 0x0C}, kOnOffRow, " ON              "},
  };
  for (const Case& c : cases) {
    SetModes(kBefore);
    TestHost host;
    OptionContext ctx{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(c.keys + "Q");
    ASSERT_TRUE(host.RunScript([&] { UserModeEditor(ctx); })) << c.keys;
    EXPECT_EQ(Modes(), c.after) << c.keys;
    const host::TextScreen& last = host.terminal.Snapshots().back();
    EXPECT_EQ(last.TextAt(kSlavedValueColumn, RowOf(c.row), static_cast<int>(c.shown.size())),
              c.shown)
        << c.keys;
    EXPECT_EQ(host.terminal.BeepCount(), 0u) << c.keys;
  }
}

TEST(StepModeEncryption, EveryStoredValueBothWays) {
  // Full-featured on/off (bits 3-2) above dual code (bits 1-0), PTT ID on
  // bit 4; the value stepped in mode 1, whose other bits are all set.
  struct Case {
    int value;
    int after_increment;
    int after_decrement;
  };
  const Case cases[] = {{0, 2, 3}, {1, 2, 3}, {2, 3, 0}, {3, 0, 2}};
  using Step = void (*)(CodePlug&, const InstalledOptions&, int, bool);
  struct Field {
    const char* name;
    Step step;
    int shift;
  };
  const Field fields[] = {{"dual code", StepModeDualCode, 0}, {"on/off", StepModeOnOff, 2}};
  for (const Field& f : fields) {
    for (const Case& c : cases) {
      for (const bool increment : {true, false}) {
        CodePlug plug;
        BlankCodePlug(plug, kSize2K);
        SetModeLimits(plug, kSize2K);
        TakeWorkingCopies(plug);
        InstalledOptions options;
        options.FullEncryption.value = true;
        plug.Byte(map::EncryptionSection) = 0xA1;
        plug.Byte(map::EncryptionSection + map::EncryptionControlPos) = 0xC9;
        plug.Byte(map::SlavedAllocation) = 0x1F;
        OwnerByte(plug, SlavedOwner::Encryption) = 0x0F;
        OwnerByte(plug, SlavedOwner::PttId) = 0x10;
        const int others = 0xFF & ~(3 << f.shift);
        plug.Byte(SlavedByteOffset(plug, 1)) = static_cast<uint8_t>(others | c.value << f.shift);
        plug.Byte(SlavedByteOffset(plug, 2)) = 0x00;
        f.step(plug, options, 1, increment);
        const int want = increment ? c.after_increment : c.after_decrement;
        EXPECT_EQ(plug.Byte(SlavedByteOffset(plug, 1)), others | want << f.shift)
            << f.name << " from " << c.value << (increment ? " Increment" : " Decrement");
        EXPECT_EQ(plug.Byte(SlavedByteOffset(plug, 2)), 0x00);
      }
    }
  }
}

TEST(StepModeEncryption, NothingChangesUnlessModeSlaved) {
  struct Case {
    const char* name;
    bool installed;
    uint8_t flags, control;
  };
  const Case cases[] = {
      {"not installed", false, 0xA1, 0xC9},
      {"dual code off, on/off operator select", true, 0x81, 0xC1},
      {"dual code operator select, on/off operator select", true, 0xA1, 0x81},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    BlankCodePlug(plug, kSize2K);
    SetModeLimits(plug, kSize2K);
    TakeWorkingCopies(plug);
    InstalledOptions options;
    options.FullEncryption.value = c.installed;
    plug.Byte(map::EncryptionSection) = c.flags;
    plug.Byte(map::EncryptionSection + map::EncryptionControlPos) = c.control;
    plug.Byte(map::SlavedAllocation) = 0x0F;
    OwnerByte(plug, SlavedOwner::Encryption) = 0x0F;
    plug.Byte(SlavedByteOffset(plug, 1)) = 0x05;
    StepModeDualCode(plug, options, 1, true);
    StepModeOnOff(plug, options, 1, true);
    EXPECT_EQ(plug.Byte(SlavedByteOffset(plug, 1)), 0x05) << c.name;
  }
}

}  // namespace
