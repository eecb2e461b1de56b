// R on the input selection screen: the radio and its fitted boards over the
// simulated bus, then the checks every acquired code plug must pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "radio/shell/demo_radio.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/power_warning_cases.hpp"
#include "tests/support/test_host.hpp"
#include "tests/support/unseen_reply_damage.hpp"

namespace map = CodePlugMap;

namespace {

// A radio, a signalling board and an encryption board on one simulated bus, with a program wired
// to it. Member order matters: ports is built on bus, and program on t.host, so both are declared
// after what they use and are destroyed before it. With plugged_in false the ports get 2 in place
// of 1, which the failed read test relies on for its power fault.
struct ReadRig {
  explicit ReadRig(std::vector<uint8_t> radio, bool plugged_in = true)
      : ports(bus, {}, plugged_in ? 1 : 2) {
    t.host.ports = &ports;
    bus.Add(sim::MakeRadio(std::move(radio)));
    signalling = Pattern(BusMap::kSignallingBoardSize, 3);
    bus.Add(sim::MakeSignallingBoard(signalling));
    bus.Add(sim::MakeEncryptionBoard(sim::DemoEncryptionBoardImage()));
    // Made last, once the host has its ports and the devices are on the bus. The program's own bus
    // is then given the same ports, so that the counts the tests read belong to the ports it uses.
    program = std::make_unique<RadioProgram>(t.host);
    program->bus.ports = &ports;
  }
  static std::vector<uint8_t> Pattern(int size, int seed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Values wrap at 256: seed 3 gives 3, 8, 13 and so on, and index 51 gives 258, stored as 2.
    // Varied bytes make a board image that was never read easy to tell from one that was.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 5 + seed);
    return bytes;
  }
  // R, then any key for each of the two warnings.
  bool ReadOnce() {
    t.terminal.Type("R").Type(" ").Type(" ");
    // True when InputSelection returns, as it does after an accepted read. False when it still
    // wants a key, which is how a refused read shows: the program is back on the input selection.
    return t.RunScript([&] { InputSelection(*program); });
  }

  TestHost t;
  sim::SimulatedBus bus;
  sim::SimulatedPorts ports;
  std::vector<uint8_t> signalling;
  std::unique_ptr<RadioProgram> program;
};

// A demo code plug with the signalling section set to given bytes and its
// checksum made good again.
std::vector<uint8_t> RadioWithSignalling(uint8_t first, uint8_t second) {
  // The checksum is stored last, after both signalling bytes are set. With the old sum the radio
  // would be refused on reading, before a test could learn anything about the board.
  CodePlug plug;
  std::vector<uint8_t> image = BlankRadioMemory(BusMap::kRadioSize8K);
  std::copy(image.begin(), image.end(), plug.image.begin());
  plug.Byte(map::SignallingSection) = first;
  plug.Byte(map::SignallingSection + 1) = second;
  TakeWorkingCopies(plug);
  StoreChecksum(plug);
  return std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + BusMap::kRadioSize8K);
}

TEST(ReadRadio, TakesTheRadioAndPassesItsChecks) {
  ReadRig rig(BlankRadioMemory(BusMap::kRadioSize8K));
  ASSERT_TRUE(rig.ReadOnce());
  const CodePlug& plug = rig.program->plug;
  EXPECT_TRUE(rig.program->KeepRunning);
  EXPECT_EQ(plug.SizeClass, kSize8K);
  EXPECT_EQ(plug.LastAddress, 0x1FFF);
  const auto& memory = rig.bus.Find(sim::kRadioName)->Memory();
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), plug.image.begin()));
  // Equal counts mean that the port was closed again each time it was opened.
  EXPECT_EQ(rig.ports.Port(1).Opens(), rig.ports.Port(1).Closes());
}

// Keys already waiting when a power warning comes up answer neither warning.
TEST(ReadRadio, OnlyAKeyPressedWhileAPowerWarningShowsAnswersIt) {
  for (const WaitingKeyCase& c : kWaitingKeyCases) {
    ReadRig rig(BlankRadioMemory(BusMap::kRadioSize8K));
    // The typed keys bring up the warning in question, and the blank is already waiting by then.
    // The run must end still asking for a key, with the script used up and the warning on screen:
    // the early blank was taken but did not count as an answer.
    rig.t.terminal.Type(c.typed_first).TypeAhead(" ");
    EXPECT_FALSE(rig.t.RunScript([&] { InputSelection(*rig.program); })) << c.when;
    EXPECT_TRUE(rig.t.terminal.ScriptEmpty()) << c.when;
    EXPECT_TRUE(rig.t.ScreenContains(c.warning)) << c.when;
    EXPECT_FALSE(rig.t.ScreenContains("SYSTEM MENU")) << c.when;
    // Tells the cases apart by whether the radio had been read by the time the warning showed.
    EXPECT_EQ(rig.bus.Find(sim::kRadioName)->Log().reads > 0, c.device_read) << c.when;
  }
}

TEST(ReadRadio, ReadsTheSignallingBoardWheneverTheOptionCountsAsFitted) {
  struct Case {
    uint8_t first, second;
    bool board_read;
  };
  // Both bytes count: 0x80 with 0x00 and 0x00 with 0x01 leave the board unread. Further bits do
  // not get in the way, as 0x81 with 0x01 and 0xC0 with 0x03 show.
  for (Case c : {Case{0x80, 0x01, true}, Case{0x81, 0x01, true}, Case{0xC0, 0x03, true},
                 Case{0x80, 0x00, false}, Case{0x00, 0x01, false}}) {
    // A new rig for each case, so the board's read count starts afresh and cannot carry over from
    // the case before.
    ReadRig rig(RadioWithSignalling(c.first, c.second));
    ASSERT_TRUE(rig.ReadOnce()) << int(c.first);
    const auto& board = rig.program->plug.SignallingBoardImage;
    const bool same = std::equal(rig.signalling.begin(), rig.signalling.end(), board.begin());
    EXPECT_EQ(same, c.board_read) << std::hex << int(c.first) << " " << int(c.second);
    EXPECT_EQ(rig.bus.Find(sim::kSignallingBoardName)->Log().reads > 0, c.board_read);
  }
}

TEST(ReadRadio, AFailedReadReturnsToTheInputScreenWithItsMessage) {
  // Its size bytes are changed without storing a new checksum, yet the message expected is the one
  // about the size.
  std::vector<uint8_t> odd_size = BlankRadioMemory(BusMap::kRadioSize8K);
  // A size word of neither 0x07FF nor 0x1FFF.
  odd_size[map::SizeWord] = 0x0F;
  odd_size[map::SizeWord + 1] = 0xFF;
  struct Case {
    std::vector<uint8_t> radio;
    bool plugged_in;
    const char* message;
  };
  const Case cases[] = {
      {BlankRadioMemory(BusMap::kRadioSize8K), false, "Serial Bus Failure. Power fault."},
      {odd_size, true, "Unknown Eeprom size."},
  };
  for (const Case& c : cases) {
    ReadRig rig(c.radio, c.plugged_in);
    // R and the power warning; no disconnect warning follows a failed read.
    rig.t.terminal.Type("R").Type(" ");
    // False because the input selection is waiting for a key again.
    EXPECT_FALSE(rig.t.RunScript([&] { InputSelection(*rig.program); })) << c.message;
    EXPECT_NE(rig.t.Row(25).find(c.message), std::string::npos) << rig.t.Row(25);
    EXPECT_TRUE(rig.t.ScreenContains("RADIO EEPROM PROGRAMMER")) << c.message;
    EXPECT_EQ(rig.ports.Port(1).Opens(), rig.ports.Port(1).Closes()) << c.message;
  }
}

TEST(ReadRadio, ABadChecksumOrAForgedHeaderIsRefused) {
  std::vector<uint8_t> bad_sum = BlankRadioMemory(BusMap::kRadioSize8K);
  // Flips one bit and leaves the stored checksum as it was, so the two no longer agree.
  bad_sum[0x100] ^= 1;
  {
    ReadRig rig(bad_sum);
    EXPECT_FALSE(rig.ReadOnce());
    EXPECT_NE(rig.t.Row(25).find("Bad check sum. Can not enter data."), std::string::npos);
  }
  // A good radio whose read line noise damaged past the bus check byte.
  {
    const std::vector<uint8_t> good = BlankRadioMemory(BusMap::kRadioSize8K);
    ReadRig rig(good);
    // Flips the top bit of the byte at 0x1234 in the reply only; the radio's own memory stays
    // good.
    DamageReplyUnseen(rig.bus.Faults(), BusMap::kRadioBase + 0x1234,
                      static_cast<uint8_t>(good[0x1234] ^ 0x80));
    EXPECT_FALSE(rig.ReadOnce());
    EXPECT_NE(rig.t.Row(25).find("Bad check sum. Can not enter data."), std::string::npos);
    // Ties the refusal to the damaged reply: the fault was met, and met once.
    EXPECT_EQ(rig.bus.Faults().Rules()[0].fired, 1);
  }
  // A record width that puts the mode table over the code list, with a
  // checksum that matches.
  CodePlug forged;
  std::vector<uint8_t> image = BlankRadioMemory(BusMap::kRadioSize8K);
  std::copy(image.begin(), image.end(), forged.image.begin());
  // Set before the checksum is stored, so the sum agrees with the forged width and cannot be what
  // gets this radio refused.
  forged.Byte(map::ModeRecordWidth) = 200;
  TakeWorkingCopies(forged);
  StoreChecksum(forged);
  {
    ReadRig rig(std::vector<uint8_t>(forged.image.begin(), forged.image.begin() + 8192));
    EXPECT_FALSE(rig.ReadOnce());
    EXPECT_TRUE(rig.t.ScreenContains("RADIO EEPROM PROGRAMMER"));
    EXPECT_FALSE(rig.t.ScreenContains("SYSTEM MENU"));
  }
}

}  // namespace
