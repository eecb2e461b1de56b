// The EEPROM operations against the in-process simulator: block counts,
// the radio's own tail, verification, the board check bytes, the messages
// of the failure paths, and that every operation closes the port again.

#include "common/link/eeprom_transfer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "radio/model/code_plug.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/test_host.hpp"
#include "tests/support/unseen_reply_damage.hpp"

namespace {

// Drives the EEPROM operations end to end against simulated devices and checks what reached the
// device, the caller's image, the flags and message row 25. A Rig owns one test's bus, ports, code
// plug and flags; an operation gets its transfer object, an image and the flags, and reports
// failure through the flags and the screen instead of a return value. Device memory can be changed
// before or after an operation, and the device log then tells how many bytes were read or written.
// A second group of tests calls the functions that store the board check bytes directly on plain
// byte vectors, without a bus. Pattern fills the images with bytes that step by 13 modulo 256, so
// neighbouring bytes differ.
std::vector<uint8_t> Pattern(int size, int seed) {
  std::vector<uint8_t> memory(static_cast<size_t>(size));
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i * 13 + seed);
  return memory;
}

// A radio image of a size: the size word and a pattern behind it.
std::vector<uint8_t> RadioMemory(int size, int seed) {
  // The size word holds the last address, high byte first: 2048 bytes give 0x07FF, stored as 0x07
  // and 0xFF, and 8192 bytes give 0x1FFF.
  std::vector<uint8_t> memory = Pattern(size, seed);
  memory[0] = static_cast<uint8_t>((size - 1) >> 8);
  memory[1] = static_cast<uint8_t>((size - 1) & 0xFF);
  return memory;
}

// One simulated setup per test. The members are built in the order they are declared, and that
// order matters: ports needs bus, context needs ports, and transfer is made from the host, the
// context and the port word. Moving transfer above any of those would use objects that do not
// exist yet.
struct Rig {
  explicit Rig(bool connected = true, int radio_size = BusMap::kRadioSize2K)
      : ports(bus, {}, connected ? 1 : 2), context(&ports), transfer{t.host, context, port_word} {
    // The host is built before the ports exist, so it gets their address only here.
    t.host.ports = &ports;
    // Not connected: the interface box is on COM2, so nothing echoes on COM1.
    {
      bus.Add(sim::MakeRadio(RadioMemory(radio_size, 5)));
      bus.Add(sim::MakeSignallingBoard(Pattern(BusMap::kSignallingBoardSize, 9)));
      std::vector<uint8_t> crypt = sim::DemoEncryptionBoardImage();
      bus.Add(sim::MakeEncryptionBoard(crypt));
    }
  }

  // The lambda captures this, so the returned object must not be used after its Rig is gone. It
  // hands the operation a way to bring the working copies and then the checksum up to date after
  // the image has changed. The order counts, because the checksum has to be taken over the final
  // image.
  RadioEepromImage Radio() {
    return RadioEepromImage{plug.SizeClass, plug.image, [this] {
                              TakeWorkingCopies(plug);
                              StoreChecksum(plug);
                            }};
  }
  // The name must be that of a device added in the constructor, since the result of Find is
  // dereferenced without a test.
  sim::SimDevice& Device(const char* name) { return *bus.Find(name); }
  sim::VirtualPort& Com1() { return ports.Port(1); }
  // Equal counts alone would not tell an open port from a closed one if the counting went wrong,
  // so the current state is asked as well. A port for which no open was counted passes too, which
  // suits the tests where opening is refused.
  bool PortClosedAgain() { return Com1().Opens() == Com1().Closes() && !Com1().IsOpen(); }
  std::string Message() { return t.Row(25); }
  // Looks for the text anywhere in the row, so padding around a message does not matter. What
  // follows it does matter when the text sought includes its own ending.
  bool MessageIs(const std::string& text) { return t.Row(25).find(text) != std::string::npos; }

  TestHost t;
  sim::SimulatedBus bus;
  sim::SimulatedPorts ports;
  BusContext context;
  uint16_t port_word = 0;
  TransferContext transfer;
  CodePlug plug;
  TransferFlags flags;
};

TEST(ReadRadioEeprom, A2KRadioStopsAfterEightBlocks) {
  Rig rig(true, BusMap::kRadioSize2K);
  // Starts with the wrong class on purpose: the 2K result below can then only come from the size
  // word read from the radio.
  rig.plug.SizeClass = kSize8K;
  ReadRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  EXPECT_FALSE(rig.flags.TransferFailed) << rig.Message();
  EXPECT_EQ(rig.plug.SizeClass, kSize2K);
  const auto& memory = rig.Device(sim::kRadioName).Memory();
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), rig.plug.image.begin()));
  // Nothing may be left behind the 2K that was read; a reader that went on would fill this part.
  for (int i = BusMap::kRadioSize2K; i < kImageSize; ++i) ASSERT_EQ(rig.plug.image[i], 0) << i;
  EXPECT_EQ(rig.Device(sim::kRadioName).Log().reads, BusMap::kRadioSize2K);
  // The text for one-digit block numbers leaves column 28 blank, while the two-digit text of the
  // 8K test starts in that column.
  EXPECT_EQ(rig.t.Text(28, 14, 23), " Block 8 of 8 Complete.");
  EXPECT_TRUE(rig.PortClosedAgain());
}

TEST(ReadRadioEeprom, An8KRadioReadsAllThirtyTwoBlocks) {
  Rig rig(true, BusMap::kRadioSize8K);
  ReadRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  EXPECT_FALSE(rig.flags.TransferFailed) << rig.Message();
  EXPECT_EQ(rig.plug.SizeClass, kSize8K);
  const auto& memory = rig.Device(sim::kRadioName).Memory();
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), rig.plug.image.begin()));
  EXPECT_EQ(rig.t.Text(28, 14, 24), "Block 32 of 32 Complete.");
}

TEST(ReadRadioEeprom, AnUnknownSizeWordStopsAfterTheFirstBlock) {
  Rig rig;
  // Turns the size word from 0x07FF into 0x07FE, which is the last address of neither a 2K nor an
  // 8K radio.
  rig.Device(sim::kRadioName).Memory()[1] = 0xFE;
  ReadRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  EXPECT_TRUE(rig.flags.TransferFailed);
  EXPECT_TRUE(rig.MessageIs("Unknown Eeprom size.")) << rig.Message();
  // The size word lies in the first block, so exactly one block has to be read before the refusal
  // is possible.
  EXPECT_EQ(rig.Device(sim::kRadioName).Log().reads, BusMap::kBlockSize);
  EXPECT_TRUE(rig.PortClosedAgain());
}

TEST(ProgramRadioEeprom, WritesAllButTheRadiosTailAndTheChecksumCoversIt) {
  Rig rig(true, BusMap::kRadioSize2K);
  BlankCodePlug(rig.plug, kSize2K);
  TakeWorkingCopies(rig.plug);
  // A copy, not a reference: programming changes the device memory, and the tail is compared below
  // with what the radio held before.
  const std::vector<uint8_t> radio_before = rig.Device(sim::kRadioName).Memory();
  ProgramRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  ASSERT_FALSE(rig.flags.TransferFailed) << rig.Message();

  const sim::SimDevice& radio = rig.Device(sim::kRadioName);
  // A 2K radio has 8 blocks of 256 bytes. The last 16 bytes, 0x07F0 to 0x07FF, stay the radio's
  // own, so the last block sends 240 bytes and the total is 2032.
  EXPECT_EQ(radio.Log().writes, 7 * 256 + 240);
  EXPECT_EQ(radio.Log().tail_writes, 0);
  // The byte count alone would not show a write that went to the tail in place of another byte, so
  // each written offset is checked.
  for (int offset : radio.Log().written) ASSERT_LT(offset, 0x07F0);
  // The image took the radio's tail, and the stored checksum covers it.
  for (int i = 0x07F0; i <= 0x07FF; ++i) EXPECT_EQ(rig.plug.image[i], radio_before[i]) << i;
  // The checksum is recomputed on a copy whose last address is set to the end of the 2K image,
  // tail included. The copy keeps the plug itself unchanged for the verification that follows.
  CodePlug check = rig.plug;
  check.LastAddress = 0x07FF;
  EXPECT_EQ(check.Word(CodePlugMap::ChecksumWord), ComputeChecksum(check));
  // Compared in the radio's own memory, since a value brought up to date only in the image would
  // not show here.
  EXPECT_EQ(radio.Memory()[2], rig.plug.image[2]);
  EXPECT_EQ(radio.Memory()[3], rig.plug.image[3]);
  EXPECT_TRUE(rig.PortClosedAgain());

  // Verifies with the image as programming left it, including the tail taken from the radio. With
  // the tail from before programming, the image and the radio could differ there.
  VerifyRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  EXPECT_FALSE(rig.flags.TransferFailed);
  EXPECT_FALSE(rig.flags.VerifyFailed) << rig.Message();
  EXPECT_TRUE(rig.PortClosedAgain());
}

TEST(VerifyRadioEeprom, ADeviceThatChangedAByteFails) {
  Rig rig(true, BusMap::kRadioSize8K);
  BlankCodePlug(rig.plug, kSize8K);
  ProgramRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  ASSERT_FALSE(rig.flags.TransferFailed);
  // Flips one bit after programming. The offset lies beyond the first 2K and outside the last 16
  // bytes, so the verification has to get well into the 8K image to find it.
  rig.Device(sim::kRadioName).Memory()[0x1234] ^= 0x10;
  VerifyRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  EXPECT_TRUE(rig.flags.VerifyFailed);
  // A difference in the data is not a bus failure: the transfer itself worked, so only
  // VerifyFailed may be set.
  EXPECT_FALSE(rig.flags.TransferFailed);
  EXPECT_EQ(rig.t.Text(31, 25, 19), "Verification Error.");
  EXPECT_TRUE(rig.PortClosedAgain());
}

TEST(Transfers, NothingConnectedIsAPowerFault) {
  Rig rig(false);
  ReadRadioEeprom(rig.transfer, rig.Radio(), rig.flags);
  EXPECT_TRUE(rig.flags.TransferFailed);
  EXPECT_TRUE(rig.MessageIs("Serial Bus Failure. Power fault.")) << rig.Message();
  EXPECT_TRUE(rig.t.Screen().At(25, 25).Blink());
  EXPECT_TRUE(rig.PortClosedAgain());
}

// Every operation with a fault on the bus: it fails with a message and
// leaves the port closed.
TEST(Transfers, EveryOperationClosesThePortOnItsFailurePaths) {
  using Operation = std::function<void(Rig&)>;
  // Each entry takes the Rig as an argument instead of capturing one, so the loop below can give
  // every combination a fresh bus, fresh flags and fresh open and close counts.
  const std::pair<const char*, Operation> operations[] = {
      {"read radio", [](Rig& r) { ReadRadioEeprom(r.transfer, r.Radio(), r.flags); }},
      {"program radio", [](Rig& r) { ProgramRadioEeprom(r.transfer, r.Radio(), r.flags); }},
      {"verify radio", [](Rig& r) { VerifyRadioEeprom(r.transfer, r.Radio(), r.flags); }},
      {"read signalling",
       [](Rig& r) { ReadSignallingBoard(r.transfer, r.plug.SignallingBoardImage, r.flags); }},
      {"program signalling",
       [](Rig& r) {
         ProgramSignallingBoard(r.transfer, r.plug.SignallingBoardImage, true, r.flags);
       }},
      {"verify signalling",
       [](Rig& r) { VerifySignallingBoard(r.transfer, r.plug.SignallingBoardImage, r.flags); }},
      {"read encryption",
       [](Rig& r) { ReadEncryptionBoard(r.transfer, r.plug.EncryptionBoardImage, r.flags); }},
      {"program encryption",
       [](Rig& r) { ProgramEncryptionBoard(r.transfer, r.plug.EncryptionBoardImage, r.flags); }},
      {"verify encryption",
       [](Rig& r) { VerifyEncryptionBoard(r.transfer, r.plug.EncryptionBoardImage, r.flags); }},
  };
  struct Setup {
    const char* name;
    std::function<void(Rig&)> apply;
    // Null means that no fixed message is expected; the test then looks at the last frame on the
    // bus instead.
    const char* message;
  };
  const Setup setups[] = {
      {"nothing connected", [](Rig&) {}, "Serial Bus Failure. Power fault."},
      {"port in use", [](Rig& r) { r.Com1().SetOpenResult(host::LineOpenResult::InUse, "busy"); },
       "Serial Bus Failure. Busy line locked."},
      {"no reply at all",
       [](Rig& r) { r.bus.Faults().Add(sim::FaultRule{.fault = sim::Fault::NoReply, .count = 0}); },
       nullptr},
  };
  for (const Setup& setup : setups) {
    for (const auto& [name, operation] : operations) {
      // Where the interface box sits is fixed when the Rig is built, so this setup cannot be made
      // by its apply function and is picked out by name. The std::string makes it a comparison of
      // text, not of pointers.
      Rig rig(std::string(setup.name) != "nothing connected");
      BlankCodePlug(rig.plug, kSize2K);
      setup.apply(rig);
      operation(rig);
      EXPECT_TRUE(rig.PortClosedAgain()) << setup.name << ": " << name;
      // Board programming sends only writes, which need no reply.
      const bool writes_only =
          setup.message == nullptr &&
          (std::string(name) == "program signalling" || std::string(name) == "program encryption");
      // Either flag counts as a reported failure, because the board verifications report a dead
      // bus through VerifyFailed.
      EXPECT_TRUE(rig.flags.TransferFailed || rig.flags.VerifyFailed || writes_only)
          << setup.name << ": " << name;
      if (setup.message != nullptr) {
        EXPECT_TRUE(rig.MessageIs(setup.message))
            << setup.name << ": " << name << ": " << rig.Message();
      } else {
        // The select was ended on the bus before the port closed.
        ASSERT_FALSE(rig.bus.Frames().empty()) << name;
        // With position 0, rfind can match only at the start, so this asks whether the frame text
        // begins with "end". The assertion before it keeps back() from being called on an empty
        // list.
        EXPECT_EQ(rig.bus.Frames().back().text.rfind("end", 0), 0u)
            << name << ": " << rig.bus.Frames().back().text;
      }
    }
  }
}

TEST(ReadEncryptionBoard, AVersionAboveOneIsRefusedBeforeTheSecondBlock) {
  Rig rig;
  // Byte 0 holds the version, and 2 is the lowest value that is refused.
  rig.Device(sim::kEncryptionBoardName).Memory()[0] = 2;
  ReadEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, rig.flags);
  EXPECT_TRUE(rig.flags.TransferFailed);
  EXPECT_TRUE(
      rig.MessageIs("Read/Write to this Advanced Voxshroud version requires an ZRT upgrade"));
  // The version arrives with the first 256 of the board's 512 bytes; a count of 512 would mean the
  // refusal came too late.
  EXPECT_EQ(rig.Device(sim::kEncryptionBoardName).Log().reads, 256);
  EXPECT_TRUE(rig.PortClosedAgain());
}

TEST(ReadBoards, CopyTheBoardImages) {
  Rig rig;
  ReadSignallingBoard(rig.transfer, rig.plug.SignallingBoardImage, rig.flags);
  ReadEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, rig.flags);
  ASSERT_FALSE(rig.flags.TransferFailed) << rig.Message();
  const auto& sig = rig.Device(sim::kSignallingBoardName).Memory();
  const auto& crypt = rig.Device(sim::kEncryptionBoardName).Memory();
  EXPECT_TRUE(std::equal(sig.begin(), sig.end(), rig.plug.SignallingBoardImage.begin()));
  EXPECT_TRUE(std::equal(crypt.begin(), crypt.end(), rig.plug.EncryptionBoardImage.begin()));
}

// The read errors are expected where two reads of a board without valid check bytes disagree, so
// that neither can be trusted over the other.
constexpr const char* kSignallingReadError = "Serial Bus Error Reading VKD1200 Option.";
constexpr const char* kEncryptionReadError = "Serial Bus Error Reading Advanced Voxshroud Option.";
constexpr const char* kEncryptionUpgrade =
    "Read/Write to this Advanced Voxshroud version requires an ZRT upgrade";

// A board read that line noise damaged beyond what the bus check byte sees.
// The board's own check bytes, and a second read, decide what is taken.
struct BoardNoiseCase {
  // Also becomes the suffix of the test name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  bool encryption;
  bool checked;                   // the board holds the check bytes programming stores
  // An offset into the board image, not a bus address; -1 leaves the line undisturbed.
  int damaged = -1;               // the image byte the first read gets wrong
  const char* message = nullptr;  // the failure, if the read fails
  // Shows how many passes were made: 120 or 240 for the signalling board, 512 or 1024 for the
  // encryption board, and 256 when the read ends after one block.
  int reads = 0;                  // bytes read from the board
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. It must stay in
// the namespace of the struct, or failures would show the raw bytes of the case.
void PrintTo(const BoardNoiseCase& c, std::ostream* os) {
  *os << c.name;
}

class BoardReadUnderNoise : public testing::TestWithParam<BoardNoiseCase> {};

// Builds a board image with or without valid check bytes, damages one byte of the first reply if
// the case asks for it, reads the board, and compares the outcome and the number of bytes read
// with the case.
TEST_P(BoardReadUnderNoise, TakesOnlyWhatTheBoardHolds) {
  const BoardNoiseCase& c = GetParam();
  Rig rig;
  const char* name = c.encryption ? sim::kEncryptionBoardName : sim::kSignallingBoardName;
  std::vector<uint8_t>& memory = rig.Device(name).Memory();
  // Overwrites the demo image in place and keeps the device's size, which the image comparison and
  // the read counts rely on.
  memory = Pattern(static_cast<int>(memory.size()), 9);
  if (c.encryption) {
    // The bytes set here place the three checked ranges. Byte 2 = 40 puts the first check at 42.
    // Byte 11 = 60 points to byte 60, whose 9 gives a length of (27 + 1) / 2 = 14 and a check at
    // 75. Byte 511 = 100 makes the third range 411 to 510. No check lands on a byte that places a
    // range.
    memory[0] = 1;
    memory[2] = 40;
    memory[11] = 60;
    memory[60] = 9;
    memory[511] = 100;
    if (c.checked) {
      ASSERT_TRUE(StoreEncryptionBoardChecks(memory));
    }
    // Guards the case itself: a pattern whose check bytes happened to agree would turn an
    // unchecked board into a checked one and change the expected number of reads.
    ASSERT_EQ(EncryptionBoardChecksAgree(memory), c.checked);
  } else {
    // With 0x2F, which is 47, the sum covers the words from byte 6 to the one at 46, so the
    // damaged byte 10 lies inside it.
    memory[1] = 0x2F;
    if (c.checked) {
      ASSERT_TRUE(StoreSignallingBoardCheck(memory, true));
    }
    ASSERT_EQ(SignallingBoardCheckAgrees(memory), c.checked);
  }
  const uint16_t base = c.encryption ? BusMap::kEncryptionBoardBase : BusMap::kSignallingBoardBase;
  if (c.damaged >= 0) {
    // Must come after the check bytes are stored, as the wrong value is derived from the final
    // one. The XOR with a non-zero value makes sure it differs: version 1 becomes 0x20, which is
    // 32 and above the highest accepted version.
    DamageReplyUnseen(rig.bus.Faults(), static_cast<uint16_t>(base + c.damaged),
                      static_cast<uint8_t>(memory[c.damaged] ^ 0x21));
  }
  // Both arms are turned into spans because the two image arrays have no common type of their own.
  std::span<uint8_t> image = c.encryption ? std::span<uint8_t>(rig.plug.EncryptionBoardImage)
                                          : std::span<uint8_t>(rig.plug.SignallingBoardImage);
  if (c.encryption) {
    ReadEncryptionBoard(rig.transfer, image, rig.flags);
  } else {
    ReadSignallingBoard(rig.transfer, image, rig.flags);
  }
  EXPECT_EQ(rig.flags.TransferFailed, c.message != nullptr) << rig.Message();
  if (c.message != nullptr) {
    EXPECT_TRUE(rig.MessageIs(c.message)) << rig.Message();
  } else {
    // Compared with the device, not with the damaged reply: a case that recovers must end up with
    // the bytes of the second read.
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), image.begin()));
  }
  EXPECT_EQ(rig.Device(name).Log().reads, c.reads);
  // The damage must have hit exactly one reply. A rule that did not fire would make a damaged case
  // pass as a clean one, and one that fired twice would spoil the second read too. Undamaged cases
  // have no rule here.
  for (const sim::FaultRule& rule : rig.bus.Faults().Rules()) EXPECT_EQ(rule.fired, 1);
  EXPECT_TRUE(rig.PortClosedAgain());
}

// With valid check bytes one good read is enough, and a read that fails them is repeated and then
// taken. Without them the board is read twice and both reads must agree. Byte 420 lies in the
// second block and in the third checked range, 411 to 510, so the damage is noticed only after a
// full pass of 512 bytes.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardReadUnderNoise,
    testing::Values(
        BoardNoiseCase{"SignallingClean", false, true, -1, nullptr, 120},
        BoardNoiseCase{"SignallingDamaged", false, true, 10, nullptr, 240},
        BoardNoiseCase{"SignallingUncheckedReadsTwice", false, false, -1, nullptr, 240},
        BoardNoiseCase{"SignallingUncheckedDamaged", false, false, 70, kSignallingReadError, 240},
        BoardNoiseCase{"EncryptionClean", true, true, -1, nullptr, 512},
        BoardNoiseCase{"EncryptionDamagedInBlock1", true, true, 420, nullptr, 1024},
        BoardNoiseCase{"EncryptionUncheckedReadsTwice", true, false, -1, nullptr, 1024},
        BoardNoiseCase{"EncryptionUncheckedDamaged", true, false, 5, kEncryptionReadError, 1024},
        // Refused on the first read, as a board of a later version is.
        BoardNoiseCase{"EncryptionDamagedVersion", true, true, 0, kEncryptionUpgrade, 256}),
    [](const testing::TestParamInfo<BoardNoiseCase>& info) { return info.param.name; });

TEST(SignallingBoardCheck, StandardAndSmartStatusRanges) {
  std::vector<uint8_t> board = Pattern(120, 3);
  board[1] = 0x30;
  // Recomputes the check independently of the code under test: the 16-bit sum, modulo 65536, of
  // the words at 6, 8 and so on up to last, high byte first.
  auto sum_to = [&](int last) {
    uint16_t sum = 0;
    for (int i = 6; i <= last; i += 2)
      sum = static_cast<uint16_t>(sum + board[i] * 256 + board[i + 1]);
    return sum;
  };
  std::vector<uint8_t> smart = board;
  ASSERT_TRUE(StoreSignallingBoardCheck(smart, false));
  EXPECT_EQ(smart[1], 0x30);
  // Byte 1 is 0x30, or 48, so the last word added is the one at 48. The sum goes to bytes 2 and 3,
  // ahead of the range, and so does not change itself.
  EXPECT_EQ(smart[2] * 256 + smart[3], sum_to(48));

  std::vector<uint8_t> standard = board;
  ASSERT_TRUE(StoreSignallingBoardCheck(standard, true));
  // The standard form sets byte 1 to 0x2F, or 47, and the last word that fits is then the one at
  // 46.
  EXPECT_EQ(standard[1], 0x2F);
  EXPECT_EQ(standard[2] * 256 + standard[3], sum_to(46));
  // Keeps the test meaningful: the word at 48 is 115 * 256 + 128, not zero, so mixing up the two
  // ranges cannot go unnoticed.
  EXPECT_NE(sum_to(46), sum_to(48));
}

TEST(BoardChecks, RangesPastTheImageAreRefusedAndNothingChanges) {
  std::vector<uint8_t> board = Pattern(120, 3);
  board[1] = 119;  // last word at 118..119: inside
  EXPECT_TRUE(StoreSignallingBoardCheck(board, false));
  board[1] = 120;  // word at 120..121: outside
  std::vector<uint8_t> before = board;
  EXPECT_FALSE(StoreSignallingBoardCheck(board, false));
  EXPECT_EQ(board, before);

  std::vector<uint8_t> crypt(512, 0);
  crypt[2] = 255;  // first check at 257
  crypt[11] = 200;
  crypt[200] = 100;  // length 150: check byte at 351
  crypt[511] = 255;
  EXPECT_TRUE(StoreEncryptionBoardChecks(crypt));
  crypt[200] = 207;  // length 311: check byte at 512, outside
  before = crypt;
  EXPECT_FALSE(StoreEncryptionBoardChecks(crypt));
  // The first range, 3 to 257, covers byte 200, so its check would now get another value. An
  // unchanged image therefore shows that all ranges are checked before anything is stored.
  EXPECT_EQ(crypt, before);

  // The first check, stored at byte 11, points the second range outside.
  std::vector<uint8_t> moved(512, 0);
  // Byte 11 is 0 at first and would give a harmless second range with its check at byte 1. The
  // first check replaces it with 256 - 1 = 255, and byte 255 = 200 gives a length of 300 and a
  // check at 556, past the end. Testing the ranges on the unchanged image would miss this.
  moved[2] = 9;
  moved[3] = 1;  // the check at byte 11 becomes 255
  moved[255] = 200;
  before = moved;
  EXPECT_FALSE(StoreEncryptionBoardChecks(moved));
  EXPECT_EQ(moved, before);
}

TEST(EncryptionBoardChecks, EachCoveredRangeAddsUpToZero) {
  std::vector<uint8_t> crypt = Pattern(512, 11);
  crypt[2] = 20;
  crypt[11] = 40;
  crypt[40] = 7;  // length (21 + 1) / 2 = 11
  crypt[511] = 30;
  ASSERT_TRUE(StoreEncryptionBoardChecks(crypt));
  // Adds in 8 bits, so the sum wraps at 256; a correct check byte brings it to exactly 0.
  auto sum = [&](int first, int last) {
    uint8_t s = 0;
    for (int i = first; i <= last; ++i) s = static_cast<uint8_t>(s + crypt[i]);
    return s;
  };
  EXPECT_EQ(sum(3, 22), 0);   // E[3..21] and the check at E[22]
  EXPECT_EQ(sum(41, 52), 0);  // E[41..51] and the check at E[52]
  // The third range is counted back from byte 511: 511 - 30 = 481, with its check at byte 510.
  EXPECT_EQ(static_cast<uint8_t>(sum(481, 509) + crypt[510]), 0);
}

// A check byte can land on a byte a later check reads its range from: byte
// 11, or byte 511. Each check must see the image as the one before left it,
// so that every range, read from the finished image, adds up to 0.
TEST(EncryptionBoardChecks, EachCheckReadsTheImageTheCheckBeforeLeft) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint8_t>> bytes;  // on an all-zero image
    bool second_range_kept;                      // false when the third check lands inside it
  };
  const Case cases[] = {
      // n = 9: the first check is byte 11, the pointer of the second range
      // (100 afterwards, where byte 40 pointed before).
      {"first check moves the second range",
       {{2, 9}, {3, 156}, {11, 40}, {40, 7}, {100, 10}, {105, 33}, {511, 20}, {495, 77}},
       true},
      // k = 250, m = 173: the second check is byte 511, the length of the
      // third range.
      {"second check moves the third range",
       {{2, 20}, {5, 1}, {11, 250}, {250, 173}, {300, 5}, {511, 10}},
       false},
  };
  auto sum = [](const std::vector<uint8_t>& e, int first, int last) {
    uint8_t s = 0;
    for (int i = first; i <= last; ++i) s = static_cast<uint8_t>(s + e[static_cast<size_t>(i)]);
    return s;
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> e(512, 0);
    for (auto [offset, value] : c.bytes) e[static_cast<size_t>(offset)] = value;
    ASSERT_TRUE(StoreEncryptionBoardChecks(e)) << c.name;
    // The positions are read from the finished image, not from the case table, because storing the
    // checks may have changed bytes 11 and 511.
    const int n = e[2];
    EXPECT_EQ(sum(e, 3, n + 2), 0) << c.name;
    const int k = e[11];
    const int length = (3 * e[static_cast<size_t>(k)] + 1) / 2;
    // In the second case the second range is 251 to 511 and its check makes byte 511 equal to 251.
    // The third range is then 260 to 510, and its check at 510 falls inside the second range after
    // that one was summed, so the second sum no longer holds.
    if (c.second_range_kept) {
      EXPECT_EQ(sum(e, k + 1, k + length + 1), 0) << c.name;
    }
    const int x = e[511];
    EXPECT_EQ(sum(e, 511 - x, 510), 0) << c.name;
  }
}

TEST(ProgramBoards, ProgramThenVerifyPasses) {
  Rig rig;
  // Starts at 0x30 so that the 0x2F found on the board later shows that programming in the
  // standard form prepared the image before sending it.
  rig.plug.SignallingBoardImage[1] = 0x30;
  std::vector<uint8_t> crypt = sim::DemoEncryptionBoardImage();
  std::copy(crypt.begin(), crypt.end(), rig.plug.EncryptionBoardImage.begin());
  // The board already holds the demo image, so this byte sets the plug's image apart; otherwise a
  // programming run that wrote nothing could pass the comparison.
  rig.plug.EncryptionBoardImage[100] = 0x42;

  ProgramSignallingBoard(rig.transfer, rig.plug.SignallingBoardImage, true, rig.flags);
  ASSERT_FALSE(rig.flags.TransferFailed) << rig.Message();
  VerifySignallingBoard(rig.transfer, rig.plug.SignallingBoardImage, rig.flags);
  EXPECT_FALSE(rig.flags.VerifyFailed) << rig.Message();
  const auto& sig = rig.Device(sim::kSignallingBoardName).Memory();
  EXPECT_TRUE(std::equal(sig.begin(), sig.end(), rig.plug.SignallingBoardImage.begin()));
  EXPECT_EQ(sig[1], 0x2F);
  // Preparation writes at 0xFFFF and 0x0000 came first.
  const auto& prep = rig.Device(sim::kSignallingBoardName).Log().preparations;
  ASSERT_EQ(prep.size(), 2u);
  EXPECT_EQ(prep[0].first, 0xFFFF);
  EXPECT_EQ(prep[1].first, 0x0000);

  ProgramEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, rig.flags);
  ASSERT_FALSE(rig.flags.TransferFailed) << rig.Message();
  VerifyEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, rig.flags);
  EXPECT_FALSE(rig.flags.VerifyFailed) << rig.Message();
  const auto& board = rig.Device(sim::kEncryptionBoardName).Memory();
  EXPECT_TRUE(std::equal(board.begin(), board.end(), rig.plug.EncryptionBoardImage.begin()));
  EXPECT_TRUE(rig.PortClosedAgain());
  // The fixed pauses ran on the port's virtual clock, not in real time.
  EXPECT_GE(rig.ports.Now(), 1'000'000'000LL * (1 + 3 + 1 + 1 + 3));
}

TEST(VerifyBoards, ADeadBusIsAFailureEvenForAnAllZeroImage) {
  Rig rig(false);
  // Zeros are the hard case: a reply buffer left at zero would match this image, so the failure
  // has to come from the bus status and not from comparing bytes.
  rig.plug.EncryptionBoardImage.fill(0);
  rig.plug.SignallingBoardImage.fill(0);
  VerifyEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, rig.flags);
  EXPECT_TRUE(rig.flags.VerifyFailed);
  EXPECT_TRUE(rig.MessageIs("Serial Bus Failure. Power fault.")) << rig.Message();
  EXPECT_TRUE(rig.PortClosedAgain());

  // A second Rig, because VerifyFailed is already set in the first one and would hide a missing
  // failure here.
  Rig sig(false);
  VerifySignallingBoard(sig.transfer, sig.plug.SignallingBoardImage, sig.flags);
  EXPECT_TRUE(sig.flags.VerifyFailed);
  EXPECT_TRUE(sig.MessageIs("Serial Bus Failure. Power fault.")) << sig.Message();
}

TEST(VerifyEncryptionBoard, BlockZeroAndBlockOneMessagesDiffer) {
  // Offset 10 is in block 0 and 300 in block 1. The two messages differ only in their ending,
  // three spaces or a full stop, so the texts must be kept exact to the last character.
  for (auto [offset, message] :
       {std::pair{10, "Verification Error   "}, {300, "Verification Error."}}) {
    Rig rig;
    std::vector<uint8_t> crypt = rig.Device(sim::kEncryptionBoardName).Memory();
    std::copy(crypt.begin(), crypt.end(), rig.plug.EncryptionBoardImage.begin());
    // The image is an exact copy of the board up to here, so this one flipped bit is the only
    // difference to be found.
    rig.plug.EncryptionBoardImage[static_cast<size_t>(offset)] ^= 1;
    VerifyEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, rig.flags);
    EXPECT_TRUE(rig.flags.VerifyFailed);
    EXPECT_TRUE(rig.MessageIs(message)) << offset << ": " << rig.Message();
  }
}

TEST(ShowBusStatus, EachStatusHasItsMessage) {
  const std::pair<int, const char*> cases[] = {
      {1, "Serial Bus Failure. Protocol error."},   {2, "Serial Bus Failure. Protocol error."},
      {3, "Serial Bus Failure. Protocol error."},   {4, "Serial Bus Failure. Protocol error."},
      {5, "Serial Bus Failure. Bus timeout."},      {6, "Serial Bus Failure. Protocol error."},
      {7, "Serial Bus Failure. Busy line locked."}, {8, "Serial Bus Failure. Power fault."},
      {9, "Serial Bus Failure. Protocol error."},   {10, "Serial Bus Failure. Unknown error."},
  };
  for (auto [status, text] : cases) {
    // A new screen for each status, so that a message left over from the one before cannot satisfy
    // the check.
    TestHost t;
    ShowBusStatus(t.console, static_cast<uint16_t>(status));
    EXPECT_NE(t.Row(25).find(text), std::string::npos) << status;
  }
  TestHost quiet;
  ShowBusStatus(quiet.console, 0);
  // Status 0 means success and must leave the message row untouched, all 80 columns blank.
  EXPECT_EQ(quiet.Row(25), std::string(80, ' '));
}

}  // namespace
