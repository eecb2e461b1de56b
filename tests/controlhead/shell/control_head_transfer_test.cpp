// Reading, programming and verifying a control head against the simulated
// bus, through the input and output selections and the block loops.

#include "controlhead/shell/control_head_transfer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "controlhead/shell/control_head_output.hpp"
#include "controlhead/shell/control_head_programmer.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/power_warning_cases.hpp"
#include "tests/support/test_host.hpp"
#include "tests/support/unseen_reply_damage.hpp"

namespace map = ControlHeadMap;

namespace {

// Both control heads behind the interface box (on COM1 unless the head is
// to be unreachable, when the box sits on COM2 and COM1 reaches nothing).
struct HeadRig {
  HeadRig(std::vector<uint8_t> front, std::vector<uint8_t> rear, bool reachable = true)
      : ports(bus, {}, reachable ? 1 : 2) {
    t.host.ports = &ports;
    bus.Add(sim::MakeControlHead(false, std::move(front)));
    bus.Add(sim::MakeControlHead(true, std::move(rear)));
    program = std::make_unique<ControlHeadProgram>(t.host);
    program->bus.ports = &ports;
    program->PortWord = 0x0101;
  }
  sim::SimDevice& Front() { return *bus.Find(sim::kFrontHeadName); }
  sim::SimDevice& Rear() { return *bus.Find(sim::kRearHeadName); }
  bool PortsClosed() { return ports.Port(1).Opens() == ports.Port(1).Closes(); }
  TransferContext Transfer() { return TransferContext{t.host, program->bus, program->PortWord}; }

  TestHost t;
  sim::SimulatedBus bus;
  sim::SimulatedPorts ports;
  std::unique_ptr<ControlHeadProgram> program;
};

// A head's memory of 2048 or 8192 bytes holding a blank image of its unit.
std::vector<uint8_t> Head(int size, bool rear) {
  return BlankHeadMemory(size == BusMap::kControlHeadSize2K ? HeadSize::TwoK : HeadSize::EightK,
                         rear ? HeadUnit::Rear : HeadUnit::Front);
}

TEST(HeadRead, ReadsTheChosenUnitWithItsSize) {
  struct Case {
    const char* key;
    int front_size, rear_size;
    HeadSize size;
    HeadUnit unit;
    int blocks;
  };
  const Case cases[] = {
      {"R", 2048, 8192, HeadSize::TwoK, HeadUnit::Front, 8},
      {"R", 8192, 2048, HeadSize::EightK, HeadUnit::Front, 24},
      {"A", 2048, 8192, HeadSize::EightK, HeadUnit::Rear, 24},
      {"A", 8192, 2048, HeadSize::TwoK, HeadUnit::Rear, 8},
  };
  for (const Case& c : cases) {
    HeadRig rig(Head(c.front_size, false), Head(c.rear_size, true));
    // The key, then a key for each of the two warnings.
    rig.t.terminal.Type(c.key).Type(" ").Type(" ");
    bool acquired = false;
    rig.t.RunScript([&] { acquired = AcquireImage(*rig.program); });
    ASSERT_TRUE(acquired) << c.key << " " << rig.t.Row(25);
    const ControlHeadImage& image = rig.program->image;
    EXPECT_EQ(image.SizeClass, c.size);
    EXPECT_EQ(rig.program->UnitSelection, c.unit);
    sim::SimDevice& read = c.unit == HeadUnit::Rear ? rig.Rear() : rig.Front();
    sim::SimDevice& other = c.unit == HeadUnit::Rear ? rig.Front() : rig.Rear();
    const int bytes = c.blocks * 256;
    EXPECT_TRUE(
        std::equal(image.bytes.begin(), image.bytes.begin() + bytes, read.Memory().begin()));
    EXPECT_EQ(read.Log().reads, bytes) << c.key;
    EXPECT_EQ(other.Log().reads, 0);
    EXPECT_TRUE(rig.PortsClosed());
    // The loop alone leaves its last progress line on the screen.
    ControlHeadImage again;
    TransferContext transfer = rig.Transfer();
    TransferFlags flags;
    ReadControlHead(transfer, c.unit, again, flags);
    const std::string last =
        c.blocks == 8 ? "   Block 8 of 8 Complete." : "  Block 24 of 24 Complete.";
    EXPECT_EQ(rig.t.Text(26, 14, static_cast<int>(last.size())), last);
    EXPECT_EQ(again.bytes, image.bytes);
  }
}

// Keys already waiting when a power warning comes up answer neither warning.
TEST(HeadRead, OnlyAKeyPressedWhileAPowerWarningShowsAnswersIt) {
  for (const WaitingKeyCase& c : kWaitingKeyCases) {
    HeadRig rig(Head(8192, false), Head(8192, true));
    rig.t.terminal.Type(c.typed_first).TypeAhead(" ");
    bool acquired = false;
    EXPECT_FALSE(rig.t.RunScript([&] { acquired = AcquireImage(*rig.program); })) << c.when;
    EXPECT_FALSE(acquired) << c.when;
    EXPECT_TRUE(rig.t.terminal.ScriptEmpty()) << c.when;
    EXPECT_TRUE(rig.t.ScreenContains(c.warning)) << c.when;
    EXPECT_EQ(rig.Front().Log().reads > 0, c.device_read) << c.when;
  }
}

TEST(HeadRead, FailuresReturnToTheInputSelectionWithTheirMessage) {
  std::vector<uint8_t> odd = Head(2048, false);
  odd[map::LastAddressWord] = 0x88;
  odd[map::LastAddressWord + 1] = 0x00;
  std::vector<uint8_t> bad_sum = Head(2048, false);
  bad_sum[100] ^= 0x01;
  // Three DEK units and a lamp table pointer off its place, each with a
  // checksum that fits: the header is refused as a bad sum is.
  auto with_good_sum = [](std::vector<uint8_t> head) {
    ControlHeadImage image;
    image.SizeClass = head.size() == BusMap::kControlHeadSize2K ? HeadSize::TwoK : HeadSize::EightK;
    std::copy_n(head.begin(), BytesInUse(image), image.bytes.begin());
    LoadImagePointers(image);
    ComputeImageChecksum(image);
    std::copy_n(image.bytes.begin(), BytesInUse(image), head.begin());
    return head;
  };
  std::vector<uint8_t> dek_units = Head(8192, false);
  dek_units[map::DekUnitCount] = 3;
  // A 2K head has no DEK units: its key table ends before their ports.
  std::vector<uint8_t> dek_unit_2k = Head(2048, false);
  dek_unit_2k[map::DekUnitCount] = 1;
  std::vector<uint8_t> lamp_pointer = Head(8192, false);
  lamp_pointer[map::LampTablePointer] = 0x9F;
  lamp_pointer[map::LampTablePointer + 1] = 0xFF;
  struct Case {
    std::vector<uint8_t> front;
    bool reachable;
    const char* message;
    int damaged = -1;  // a byte line noise changes past the bus check byte
  };
  const Case cases[] = {
      {odd, true, "Unknown Eeprom size."},
      {Head(2048, false), false, "Serial Bus Failure. Power fault."},
      {bad_sum, true, "Bad check sum. Can not enter data."},
      {with_good_sum(dek_units), true, "Bad check sum. Can not enter data."},
      {with_good_sum(dek_unit_2k), true, "Bad check sum. Can not enter data."},
      {with_good_sum(lamp_pointer), true, "Bad check sum. Can not enter data."},
      {Head(2048, false), true, "Bad check sum. Can not enter data.", 0x300},
  };
  for (const Case& c : cases) {
    HeadRig rig(c.front, Head(2048, true), c.reachable);
    if (c.damaged >= 0) {
      DamageReplyUnseen(rig.bus.Faults(),
                        static_cast<uint16_t>(BusMap::kControlHeadBase + c.damaged),
                        static_cast<uint8_t>(c.front[c.damaged] ^ 0x04));
    }
    rig.t.terminal.Type("R").Type(" ").Type(" ");
    // The script runs out on the input selection, which is shown again.
    EXPECT_FALSE(rig.t.RunScript([&] { AcquireImage(*rig.program); })) << c.message;
    EXPECT_NE(rig.t.Row(25).find(c.message), std::string::npos) << rig.t.Row(25);
    EXPECT_TRUE(rig.t.ScreenContains("CONTROL HEAD EEPROM PROGRAMMER")) << c.message;
    EXPECT_TRUE(rig.PortsClosed()) << c.message;
    // Nothing of a refused image stays.
    EXPECT_EQ(rig.program->image.bytes, ControlHeadImage{}.bytes) << c.message;
  }
}

TEST(HeadRead, ACreateAfterAFailedReadIsBlank) {
  std::vector<uint8_t> odd = Head(8192, false);
  odd[map::LastAddressWord] = 0x88;
  std::fill(odd.begin() + 256, odd.end(), 0xEE);
  HeadRig rig(odd, Head(2048, true));
  rig.t.terminal.Type("R").Type(" ").Type(" ").Type("2");
  bool acquired = false;
  rig.t.RunScript([&] { acquired = AcquireImage(*rig.program); });
  ASSERT_TRUE(acquired);
  ControlHeadImage blank;
  CreateBlankImage(blank, HeadSize::TwoK, HeadUnit::Front);
  EXPECT_EQ(rig.program->image.bytes, blank.bytes);
}

TEST(HeadProgram, ProgramsEveryBlockAndVerifiesIt) {
  struct Case {
    HeadSize size;
    HeadUnit unit;
    int blocks;
  };
  const Case cases[] = {
      {HeadSize::TwoK, HeadUnit::Front, 8},
      {HeadSize::EightK, HeadUnit::Rear, 24},
  };
  for (const Case& c : cases) {
    HeadRig rig(std::vector<uint8_t>(8192, 0xFF), std::vector<uint8_t>(8192, 0xFF));
    ControlHeadProgram& program = *rig.program;
    CreateBlankImage(program.image, c.size, c.unit);
    SetSizeLayout(program.image, c.size);
    LoadImagePointers(program.image);
    program.UnitSelection = c.unit;
    // P and the two warnings; success returns to the menu at once.
    rig.t.terminal.Type("P").Type(" ").Type(" ");
    ASSERT_TRUE(rig.t.RunScript([&] { SelectOutput(program); })) << rig.t.Row(25);
    sim::SimDevice& head = c.unit == HeadUnit::Rear ? rig.Rear() : rig.Front();
    const int bytes = c.blocks * 256;
    EXPECT_TRUE(std::equal(program.image.bytes.begin(), program.image.bytes.begin() + bytes,
                           head.Memory().begin()));
    // Past the size in use the head keeps its own bytes.
    EXPECT_EQ(head.Memory()[static_cast<size_t>(bytes)], 0xFF);
    EXPECT_EQ(head.Log().writes, bytes);
    EXPECT_EQ(head.Log().reads, bytes);
    EXPECT_FALSE(CheckImageChecksum(program.image));
    EXPECT_TRUE(rig.PortsClosed());
  }
}

TEST(HeadProgram, TheLoopsCountTheirBlocksToTheLast) {
  struct Case {
    HeadSize size;
    HeadUnit unit;
    const char* last;
  };
  const Case cases[] = {
      {HeadSize::TwoK, HeadUnit::Front, "        Block 8 of 8 Complete."},
      {HeadSize::EightK, HeadUnit::Rear, "       Block 24 of 24 Complete."},
  };
  for (const Case& c : cases) {
    HeadRig rig(std::vector<uint8_t>(8192, 0), std::vector<uint8_t>(8192, 0));
    ControlHeadImage image;
    CreateBlankImage(image, c.size, c.unit);
    TransferContext transfer = rig.Transfer();
    TransferFlags flags;
    const std::string last = c.last;
    ProgramControlHead(transfer, c.unit, image, flags);
    EXPECT_EQ(rig.t.Text(21, 14, static_cast<int>(last.size())), last);
    rig.t.console.Clear();
    VerifyControlHead(transfer, c.unit, image, flags);
    EXPECT_EQ(rig.t.Text(21, 14, static_cast<int>(last.size())), last);
    EXPECT_FALSE(flags.TransferFailed || flags.VerifyFailed);
    EXPECT_EQ(Trim(rig.t.Row(25)), "");  // success shows no message
  }
}

TEST(HeadProgram, WriteProgressCountsEachBlockInItsColumns) {
  TestHost t;
  ShowHeadWriteProgress(t.console, HeadSize::TwoK, 3);
  EXPECT_EQ(t.Text(21, 14, 30), "        Block 3 of 8 Complete.");
  ShowHeadWriteProgress(t.console, HeadSize::EightK, 7);
  EXPECT_EQ(t.Text(21, 14, 31), "       Block  7 of 24 Complete.");
  ShowHeadReadProgress(t.console, HeadSize::EightK, 12);
  EXPECT_EQ(t.Text(26, 14, 26), "  Block 12 of 24 Complete.");
}

TEST(HeadProgram, AVerificationErrorStopsAtTheFirstDifference) {
  HeadRig rig(BlankHeadMemory(HeadSize::TwoK, HeadUnit::Front), Head(2048, true));
  ControlHeadImage image;
  CreateBlankImage(image, HeadSize::TwoK, HeadUnit::Front);
  ComputeImageChecksum(image);
  rig.Front().Memory()[3 * 256 + 17] ^= 0x40;
  TransferContext transfer = rig.Transfer();
  TransferFlags flags;
  VerifyControlHead(transfer, HeadUnit::Front, image, flags);
  EXPECT_TRUE(flags.VerifyFailed);
  EXPECT_FALSE(flags.TransferFailed);
  EXPECT_EQ(Trim(rig.t.Row(25)), "Verification Error.");
  EXPECT_EQ(rig.Front().Log().reads, 4 * 256);  // blocks 0 to 3, then stop
  EXPECT_TRUE(rig.PortsClosed());
}

TEST(HeadProgram, FailuresBringTheOutputSelectionBack) {
  struct Case {
    bool reachable;
    bool refuse_writes;
    const char* message;
  };
  const Case cases[] = {
      {false, false, "Serial Bus Failure. Power fault."},
      {true, true, "Serial Bus Failure. Protocol error."},
  };
  for (const Case& c : cases) {
    HeadRig rig(std::vector<uint8_t>(2048, 0), Head(2048, true), c.reachable);
    if (c.refuse_writes) {
      rig.bus.Faults().Add(
          sim::FaultRule{.fault = sim::Fault::WriteRefused, .first = 0, .count = 0});
    }
    ControlHeadProgram& program = *rig.program;
    CreateBlankImage(program.image, HeadSize::TwoK, HeadUnit::Front);
    rig.t.terminal.Type("P").Type(" ").Type(" ");
    EXPECT_FALSE(rig.t.RunScript([&] { SelectOutput(program); })) << c.message;
    EXPECT_NE(rig.t.Row(25).find(c.message), std::string::npos) << rig.t.Row(25);
    EXPECT_TRUE(rig.t.ScreenContains(" CONTROL UNIT EEPROM PROGRAMMER  "));
    EXPECT_TRUE(rig.PortsClosed());
  }
}

// A load keeps the unit selected, but the programming goes to the head the
// loaded image was made for.
TEST(HeadProgram, AfterALoadTheImagesUnitTypeChoosesTheHead) {
  struct Case {
    const char* name;
    HeadInputMode input;
    HeadUnit selected;
    uint8_t unit_type;
    HeadUnit programmed;
  };
  const Case cases[] = {
      {"rear file after front", HeadInputMode::Load, HeadUnit::Front, 6, HeadUnit::Rear},
      {"front file after rear", HeadInputMode::Load, HeadUnit::Rear, 5, HeadUnit::Front},
      {"front file after front", HeadInputMode::Load, HeadUnit::Front, 5, HeadUnit::Front},
      {"file of neither type", HeadInputMode::Load, HeadUnit::Rear, 9, HeadUnit::Rear},
      {"rear image read from the front head", HeadInputMode::Read, HeadUnit::Front, 6,
       HeadUnit::Front},
      {"created", HeadInputMode::Create, HeadUnit::Rear, 6, HeadUnit::Rear},
  };
  for (const Case& c : cases) {
    HeadRig rig(Head(8192, false), Head(8192, true));
    ControlHeadProgram& program = *rig.program;
    CreateBlankImage(program.image, HeadSize::EightK, HeadUnit::Front);
    SetSizeLayout(program.image, HeadSize::EightK);
    LoadImagePointers(program.image);
    program.image.Byte(map::UnitType) = c.unit_type;
    program.InputMode = c.input;
    program.UnitSelection = c.selected;
    EXPECT_EQ(ProgrammingUnit(program), c.programmed) << c.name;
    rig.t.terminal.RecordPresented(true);
    rig.t.terminal.Type("P").Type(" ").Type(" ");
    ASSERT_TRUE(rig.t.RunScript([&] { SelectOutput(program); })) << c.name;
    const bool rear = c.programmed == HeadUnit::Rear;
    EXPECT_EQ(rig.Rear().Log().writes > 0, rear) << c.name;
    EXPECT_EQ(rig.Front().Log().writes > 0, !rear) << c.name;
    EXPECT_EQ(program.UnitSelection, c.selected) << c.name;
    // The titles name the unit.
    const auto& shown = rig.t.terminal.Presented();
    const std::string title =
        rear ? " PROGRAMMING REAR CONTROL HEAD EEPROM" : "   PROGRAMMING CONTROL HEAD EEPROM";
    const bool titled = std::any_of(shown.begin(), shown.end(), [&](const auto& s) {
      return s.TextAt(21, 12, static_cast<int>(title.size())) == title;
    });
    EXPECT_TRUE(titled) << c.name;
  }
}

}  // namespace
