// The user mode editor's option page with the DTMF option installed: the
// unit call and telephone rows step the current mode's own field, found
// through the DTMF owner bits (telephone below unit call while unit call is
// mode slaved), and no other bit of any mode; a setting that is not
// selected or not mode slaved reads N/A and nothing changes.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "radio/model/slaved_bits.hpp"
#include "tests/radio/editors/user_mode_fixture.hpp"

namespace {

using namespace user_mode_test;

constexpr int kUnitCallRow = 9;
constexpr int kTelephoneRow = 10;

class DtmfRowsTest : public UserModeEditorTest {
 protected:
  // Unit call u at bit 4, telephone tt at bits 3-2, a basic encryption
  // field ee at bits 1-0. Mode 1: u 1, tt 3, ee 3; mode 2: u 0, tt 1, ee 2;
  // mode 3: all 0.
  static constexpr std::array<uint8_t, 3> kBefore = {0x1F, 0x06, 0x00};

  DtmfRowsTest() {
    options.DtmfTelephone.value = true;
    options.BasicEncryption.value = true;
    plug.Byte(map::EncryptionSection) = 0x80;
    plug.Byte(map::UserModeCount) = 3;
    plug.Byte(map::TotalModeCount) = 3;
  }
  uint8_t& ModeSlaved(int mode) { return plug.Byte(SlavedByteOffset(plug, mode)); }
};

TEST_F(DtmfRowsTest, RowsStepTheCurrentModesFieldOnly) {
  struct Case {
    const char* name;
    uint8_t first;      // DtmfSection byte 0: the slaving flags
    uint8_t functions;  // DtmfSection byte 8
    uint8_t owner;      // the DTMF owner byte
    std::string keys;
    int row;
    std::array<uint8_t, 3> modes;
    std::string_view shown;
  };
  const std::string unit_call = "NN" + Times(4, kDown);
  const std::string telephone = "NN" + Times(5, kDown);
  const Case cases[] = {
      {"unit call on to off",
       0x83,
       0x0F,
       0x1C,
       unit_call + kIncrement,
       kUnitCallRow,
       {0x0F, 0x06, 0x00},
       " OFF "},
      {"unit call off to on",
       0x83,
       0x0F,
       0x1C,
       "MM" + unit_call + kDecrement,
       kUnitCallRow,
       {0x1F, 0x06, 0x10},
       " ON  "},
      {"telephone 3 to 0",
       0x83,
       0x0F,
       0x1C,
       telephone + kIncrement,
       kTelephoneRow,
       {0x13, 0x06, 0x00},
       " OFF       "},
      {"telephone 1 to 2",
       0x83,
       0x0F,
       0x1C,
       "M" + telephone + kIncrement,
       kTelephoneRow,
       {0x1F, 0x0A, 0x00},
       " RX        "},
      {"telephone 1 down to 0",
       0x83,
       0x0F,
       0x1C,
       "M" + telephone + kDecrement,
       kTelephoneRow,
       {0x1F, 0x02, 0x00},
       " OFF       "},
      {"telephone 0 down to 3",
       0x83,
       0x0F,
       0x1C,
       "MM" + telephone + kDecrement,
       kTelephoneRow,
       {0x1F, 0x06, 0x0C},
       " RX and TX "},
      {"encode only: 0 to 1",
       0x83,
       0x0D,
       0x1C,
       "MM" + telephone + kDecrement,
       kTelephoneRow,
       {0x1F, 0x06, 0x04},
       " TX        "},
      {"encode only: 1 to 0",
       0x83,
       0x0D,
       0x1C,
       "M" + telephone + kIncrement,
       kTelephoneRow,
       {0x1F, 0x02, 0x00},
       " OFF       "},
      {"encode only: a stored 3 to 0",
       0x83,
       0x0D,
       0x1C,
       telephone + kIncrement,
       kTelephoneRow,
       {0x13, 0x06, 0x00},
       " OFF       "},
      {"decode only: 0 to 2",
       0x83,
       0x0E,
       0x1C,
       "MM" + telephone + kIncrement,
       kTelephoneRow,
       {0x1F, 0x06, 0x08},
       " RX        "},
      {"decode only: a stored 1 to 0",
       0x83,
       0x0E,
       0x1C,
       "M" + telephone + kDecrement,
       kTelephoneRow,
       {0x1F, 0x02, 0x00},
       " OFF       "},
      // Telephone alone owns bits 3-2; the unused bit 4 is nobody's.
      {"telephone alone",
       0x82,
       0x0F,
       0x0C,
       telephone + kIncrement,
       kTelephoneRow,
       {0x13, 0x06, 0x00},
       " OFF       "},
      {"unit call not slaved", 0x82, 0x0F, 0x0C, unit_call + kIncrement, kUnitCallRow, kBefore,
       " N/A "},
      {"telephone not slaved", 0x81, 0x0F, 0x10, telephone + kIncrement, kTelephoneRow, kBefore,
       " N/A "},
      // Unit call deselected keeps its field: telephone stays below it.
      {"unit call not selected",
       0x83,
       0x0B,
       0x1C,
       unit_call + kIncrement + kDown + kDecrement,
       kTelephoneRow,
       {0x1B, 0x06, 0x00},
       " RX        "},
      {"no telephone selected", 0x83, 0x0C, 0x1C, telephone + kIncrement, kTelephoneRow, kBefore,
       " N/A "},
  };
  for (const Case& c : cases) {
    plug.Byte(map::DtmfSection) = c.first;
    plug.Byte(map::DtmfSection + map::DtmfFunctionsPos) = c.functions;
    OwnerByte(plug, SlavedOwner::Dtmf) = c.owner;
    OwnerByte(plug, SlavedOwner::Encryption) = 0x03;
    plug.Byte(map::SlavedAllocation) = static_cast<uint8_t>(c.owner | 0x03);
    for (int mode = 1; mode <= 3; ++mode) ModeSlaved(mode) = kBefore[static_cast<size_t>(mode - 1)];
    TestHost host;
    OptionContext ctx{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(c.keys + "Q");
    ASSERT_TRUE(host.RunScript([&] { UserModeEditor(ctx); })) << c.name;
    std::array<uint8_t, 3> modes{};
    for (int mode = 1; mode <= 3; ++mode) modes[static_cast<size_t>(mode - 1)] = ModeSlaved(mode);
    EXPECT_EQ(modes, c.modes) << c.name;
    const host::TextScreen& last = host.terminal.Snapshots().back();
    EXPECT_EQ(last.TextAt(kSlavedValueColumn, RowOf(c.row), static_cast<int>(c.shown.size())),
              c.shown)
        << c.name;
    EXPECT_EQ(host.terminal.BeepCount(), 0u) << c.name;
  }
}

}  // namespace
