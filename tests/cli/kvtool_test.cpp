// kvtool against the in-process simulator: each --port is a simulated bus
// of its own (the demo radio with both boards and both control heads), on
// virtual time, with faults injected where a test needs them. The devices'
// memories and write counts tell what reached them.

#include "cli/kvtool.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "cli/port_job.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "radio/model/code_plug_check.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/shell/demo_radio.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

constexpr int kTail = 8192 - 16;

// Names and buses grow side by side: the bus at index i belongs to the name at index i. The lambda
// given to env holds this, so a Kvtool must stay where it was made.
struct Kvtool {
  Kvtool() {
    env.options_file.clear();
    env.open_ports = [this](const std::string& port, const ToolOptions&, std::string&) {
      sim::SimulatedBus& bus = Bus(port);
      // Only ports the tool opens itself are noted here. A test that calls Bus, Device or Radio
      // adds nothing, so an empty list proves that the run asked for no port.
      opened.push_back(port);
      return std::make_unique<sim::SimulatedPorts>(bus);
    };
  }

  // The bus behind a port name, made with the demo devices at first use.
  sim::SimulatedBus& Bus(const std::string& port) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == port) return buses[i];
    }
    names.push_back(port);
    // A deque keeps references to its elements valid when one is added at the end. The ports
    // handed to the tool and the tests' own references into device memories rely on that while
    // further buses are made.
    sim::SimulatedBus& bus = buses.emplace_back();
    AddDemoRadio(bus);
    AddDemoHeads(bus);
    return bus;
  }
  sim::SimDevice& Device(const std::string& port, const char* name) {
    // The result of Find is used unchecked, so the name has to be that of a device still on the
    // bus.
    return *Bus(port).Find(name);
  }
  // This is the device's live memory, not a copy: a change made through it is what the next run
  // reads from the radio, and it passes no bus.
  std::vector<uint8_t>& Radio(const std::string& port) {
    return Device(port, sim::kRadioName).Memory();
  }
  // Logs add up over runs, so a test that counts the writes of one run clears them just before it.
  // Buses not yet made are not touched.
  void ClearLogs() {
    for (sim::SimulatedBus& bus : buses) {
      for (sim::SimDevice& device : bus.Devices()) device.ClearLog();
    }
  }

  int Run(std::vector<std::string> words) {
    // Both streams are emptied first, so after a run they hold the text of that run alone. A test
    // that needs older text has to copy it before running again.
    out.str("");
    err.str("");
    words.insert(words.begin(), "kvtool");
    words.push_back("--no-config");
    // The pointers are taken only after both words are added, since growing the vector could move
    // the strings. An empty list still gives two arguments, kvtool and --no-config.
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    return RunKvtool(static_cast<int>(argv.size()), argv.data(), env);
  }

  std::ostringstream out;
  std::ostringstream err;
  // Members are made in the order they are declared, so out and err have to stand above env, which
  // is built from them.
  ToolEnvironment env{out, err};
  std::vector<std::string> names;
  std::deque<sim::SimulatedBus> buses;
  std::vector<std::string> opened;
};

// The demo code plug with some edits, as kvedit saves it.
CodePlug EditedPlug() {
  CodePlug plug;
  BuildDemoCodePlug(plug);
  // A transmit frequency of mode 1 and an option byte (the siren section).
  plug.Byte(plug.ModeRecord(1) + CodePlugMap::ModeTxFrequency + 2) ^= 0x05;
  // Flipping bits with a mask that is not zero makes the byte differ from the demo's whatever it
  // held, so a program run that skipped it would show.
  plug.Byte(CodePlugMap::SirenSection + 3) ^= 0x10;
  // The checksum has to come after the edits. With an old one the tool refuses the file with exit
  // code 3, as the SUM.KVD case below shows.
  StoreChecksum(plug);
  return plug;
}

bool WritePlug(const TempDrive& folder, const std::string& name, const CodePlug& plug) {
  const std::vector<uint8_t> bytes = EncodeDataFile(plug);
  return folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

// What program leaves in a radio: the file's image with the radio's own
// tail and the checksum over it.
std::vector<uint8_t> AsProgrammed(CodePlug plug, const std::vector<uint8_t>& radio) {
  // The last 16 bytes, 8176 to 8191, come from the radio and the rest from the file. The plug is
  // taken by value, so the caller's copy keeps the file's tail.
  std::copy(radio.begin() + kTail, radio.end(), plug.image.begin() + kTail);
  StoreChecksum(plug);
  return std::vector<uint8_t>(plug.image.begin(), plug.image.end());
}

// The demo radio with a tail of its own, unlike the file's.
void OwnTail(Kvtool& tool, const std::string& port, uint8_t mark) {
  std::vector<uint8_t>& radio = tool.Radio(port);
  // A mark other than zero changes each of the 16 tail bytes. A mark of zero leaves them alone,
  // and the call then serves only to store a checksum that fits the memory again.
  for (int i = kTail; i < 8192; ++i) radio[static_cast<size_t>(i)] ^= mark;
  CodePlug plug;
  plug.SizeClass = kSize8K;
  std::copy(radio.begin(), radio.end(), plug.image.begin());
  TakeWorkingCopies(plug);
  // Without a matching checksum in the radio, a later read would stop at the checksum and never
  // reach what the test is after.
  StoreChecksum(plug);
  std::copy(plug.image.begin(), plug.image.end(), radio.begin());
}

// Each test gets a scratch folder and a Kvtool of its own, so no bus, log or file carries over. A
// skip in SetUp keeps the test body from running.
class KvtoolTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  }
  std::string File(std::string_view name) const { return folder.FilePath(name); }
  TempDrive folder;
  Kvtool tool;
};

TEST_F(KvtoolTest, ReadWritesTheDevicesIntoFilesTheProgramsLoad) {
  ASSERT_EQ(tool.Run({"read", "--port", "car1", "-o", File("CAR1.KVD")}), 0) << tool.err.str();
  const std::string text = folder.ReadFile("CAR1.KVD");
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  ASSERT_EQ(bytes.size(), kDataFileLength);
  CodePlug plug;
  ASSERT_TRUE(DecodeDataFile(bytes, plug));
  TestHost t;
  EXPECT_TRUE(AcceptOutsideCodePlug(t.console, plug)) << t.Row(25);
  // The whole memory is compared, tail included: a read keeps the radio's own tail in the file,
  // and only programming leaves it out.
  EXPECT_EQ(std::vector<uint8_t>(plug.image.begin(), plug.image.end()), tool.Radio("car1"));
  EXPECT_EQ(
      std::vector<uint8_t>(plug.SignallingBoardImage.begin(), plug.SignallingBoardImage.end()),
      tool.Device("car1", sim::kSignallingBoardName).Memory());
  EXPECT_EQ(
      std::vector<uint8_t>(plug.EncryptionBoardImage.begin(), plug.EncryptionBoardImage.end()),
      tool.Device("car1", sim::kEncryptionBoardName).Memory());
  EXPECT_NE(tool.out.str().find("8K radio, VKD1200 and Adv. Voxshroud boards"), std::string::npos)
      << tool.out.str();

  // The same port name leads to the same simulated bus; --head makes the tool read that head in
  // place of the radio and its boards.
  ASSERT_EQ(tool.Run({"read", "--port", "car1", "--head", "rear", "-o", File("REAR.KHD")}), 0)
      << tool.err.str();
  const std::string head_text = folder.ReadFile("REAR.KHD");
  ControlHeadImage head;
  ASSERT_TRUE(
      DecodeControlHeadDataFile(std::vector<uint8_t>(head_text.begin(), head_text.end()), head));
  const std::vector<uint8_t>& rear = tool.Device("car1", sim::kRearHeadName).Memory();
  // The length compared is that of the decoded image, so the head's memory must be at least as
  // long.
  EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), rear.begin()));
  EXPECT_EQ(head.SizeClass, HeadSize::EightK);
}

// A read that fails a check writes no file, and its exit code tells why.
struct ReadRefusal {
  const char* name;
  // Runs on a new Kvtool before the read, and works on the simulated devices directly.
  std::function<void(Kvtool&)> damage;
  // In these tests 1 stands for a failed device, bus or file access, 2 for wrong words, 3 for data
  // that is refused and 4 for a failed verification.
  int exit;
  const char* message;
};

TEST_F(KvtoolTest, AReadThatFailsACheckWritesNothing) {
  const ReadRefusal cases[] = {
      {"BadChecksum", [](Kvtool& t) { t.Radio("p")[0x300] ^= 1; }, 3,
       "Bad check sum. Can not enter data."},
      {"HeaderOutOfRange",
       [](Kvtool& t) {
         // A count of 200 is out of range, but changing it also breaks the checksum. OwnTail with
         // mark 0 stores a fitting one, so the read gets past that check and fails on the range.
         t.Radio("p")[CodePlugMap::UserModeCount] = 200;
         OwnTail(t, "p", 0);
       },
       3, "Out of range data. Can not edit data."},
      {"UnknownSize", [](Kvtool& t) { t.Radio("p")[1] = 0x00; }, 1, "Unknown Eeprom size."},
      {"NoReply",
       [](Kvtool& t) {
         // With a count of 0 the fault does not end: from its starting point on, no reply comes,
         // so trying again cannot help.
         t.Bus("p").Faults().Add({.fault = sim::Fault::NoReply, .first = 40, .count = 0});
       },
       1, "Serial Bus Failure. Bus timeout."},
      {"BoardNotAnswering",
       [](Kvtool& t) { t.Bus("p").Devices().erase(t.Bus("p").Devices().begin() + 1); }, 1,
       "Serial Bus Error Reading VKD1200 Option."},
  };
  for (const ReadRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    // The damage stays within one case because the tool is new each time. The folder is shared, so
    // OUT.KVD must not have been left by an earlier case either.
    Kvtool fresh;
    c.damage(fresh);
    EXPECT_EQ(fresh.Run({"read", "--port", "p", "-o", File("OUT.KVD")}), c.exit);
    EXPECT_FALSE(folder.FileExists("OUT.KVD"));
    EXPECT_NE(fresh.out.str().find(c.message), std::string::npos) << fresh.out.str();
  }
}

TEST_F(KvtoolTest, ProgramThenVerifyPassesAndAChangedDeviceFailsVerification) {
  const CodePlug plug = EditedPlug();
  ASSERT_TRUE(WritePlug(folder, "FLEET.KVD", plug));
  // The radio's tail is made unlike the file's first. If the two were equal, a program run that
  // wrote over the tail would go unseen in the comparison below.
  OwnTail(tool, "car1", 0x5A);
  const std::vector<uint8_t> before = tool.Radio("car1");
  ASSERT_EQ(tool.Run({"program", File("FLEET.KVD"), "--port", "car1"}), 0) << tool.out.str();
  EXPECT_EQ(tool.Radio("car1"), AsProgrammed(plug, before));
  // The count shows more than the memory can: writing the same bytes back to the tail would leave
  // the memory equal but still count here.
  EXPECT_EQ(tool.Device("car1", sim::kRadioName).Log().tail_writes, 0);
  EXPECT_EQ(tool.Run({"verify", File("FLEET.KVD"), "--port", "car1"}), 0) << tool.out.str();

  // A byte of the radio, then one of a board, changed after programming.
  tool.ClearLogs();
  tool.Radio("car1")[0x1234] ^= 0x01;
  EXPECT_EQ(tool.Run({"verify", File("FLEET.KVD"), "--port", "car1"}), 4);
  EXPECT_NE(tool.out.str().find("Verification Error."), std::string::npos) << tool.out.str();
  // Flipping the same bit again restores the radio, so the second verification can fail only
  // because of the board.
  tool.Radio("car1")[0x1234] ^= 0x01;
  tool.Device("car1", sim::kEncryptionBoardName).Memory()[300] ^= 0x80;
  EXPECT_EQ(tool.Run({"verify", File("FLEET.KVD"), "--port", "car1", "--json"}), 4);
  EXPECT_NE(tool.out.str().find("\"result\":\"verify failed\""), std::string::npos)
      << tool.out.str();
  // The logs were cleared before both failing runs, so this covers them together: finding a
  // difference must not lead to a write on any device of the bus.
  for (const sim::SimDevice& device : tool.Bus("car1").Devices()) {
    EXPECT_EQ(device.Log().writes, 0) << device.Name() << " written by verify";
  }
}

TEST_F(KvtoolTest, ChangedOnlyWritesTheDifferingBytesAndEndsEqualToTheFile) {
  // The radio holds the demo code plug; the file differs from it in ten
  // bytes of the mode table and option sections.
  CodePlug plug;
  BuildDemoCodePlug(plug);
  // The offsets run from 0x400 to 0x400 + 873 = 0x769 and the masks from 0x11 to 0x1A. No offset
  // repeats and no mask is zero, so exactly ten bytes change.
  for (int i = 0; i < 10; ++i) plug.Byte(0x400 + 97 * i) ^= static_cast<uint8_t>(0x11 + i);
  StoreChecksum(plug);
  ASSERT_TRUE(WritePlug(folder, "TEN.KVD", plug));
  OwnTail(tool, "car1", 0x33);
  const std::vector<uint8_t> before = tool.Radio("car1");
  const std::vector<uint8_t> expected = AsProgrammed(plug, before);
  int differing = 0;
  // Each comparison adds 1 when the bytes differ. The count is taken before programming and is the
  // exact number of writes expected.
  for (size_t i = 0; i < before.size(); ++i) differing += before[i] != expected[i];
  // The checksum word adds none, one or two bytes, because either of its bytes may happen to keep
  // its value.
  ASSERT_GE(differing, 10);
  ASSERT_LE(differing, 12);  // the ten and the checksum word

  tool.ClearLogs();
  ASSERT_EQ(tool.Run({"program", File("TEN.KVD"), "--port", "car1", "--changed-only"}), 0)
      << tool.out.str();
  const sim::SimDevice& radio = tool.Device("car1", sim::kRadioName);
  // An equal count means that each differing byte was written once and no equal byte was written
  // at all.
  EXPECT_EQ(radio.Log().writes, differing);
  EXPECT_EQ(tool.Radio("car1"), expected);
  EXPECT_EQ(tool.Device("car1", sim::kSignallingBoardName).Log().writes, 0);
  EXPECT_EQ(tool.Device("car1", sim::kEncryptionBoardName).Log().writes, 0);
  // The number is looked for at the end of a line, with a space before it, so that 11 is not found
  // inside 111.
  EXPECT_NE(tool.out.str().find(" " + std::to_string(differing) + "\n"), std::string::npos)
      << tool.out.str();
  EXPECT_EQ(tool.Run({"verify", File("TEN.KVD"), "--port", "car1"}), 0) << tool.out.str();

  // Nothing differs: nothing is written.
  tool.ClearLogs();
  // The first run left the radio equal to the file, its own tail aside. That tail must not count
  // as a difference, or this run would write again.
  ASSERT_EQ(tool.Run({"program", File("TEN.KVD"), "--port", "car1", "--changed-only"}), 0);
  for (const sim::SimDevice& device : tool.Bus("car1").Devices()) {
    EXPECT_EQ(device.Log().writes, 0) << device.Name();
    EXPECT_TRUE(device.Log().preparations.empty()) << device.Name();
  }

  // A board that differs is programmed whole, as its check bytes cover it.
  tool.Device("car1", sim::kSignallingBoardName).Memory()[20] ^= 0x01;
  tool.ClearLogs();
  ASSERT_EQ(tool.Run({"program", File("TEN.KVD"), "--port", "car1", "--changed-only"}), 0);
  // One byte of the board was changed, yet all 120 are written, while the radio, which still
  // matches, gets none.
  EXPECT_EQ(tool.Device("car1", sim::kSignallingBoardName).Log().writes, 120);
  EXPECT_EQ(tool.Device("car1", sim::kRadioName).Log().writes, 0);
}

TEST_F(KvtoolTest, ChangedOnlyRefusesARadioOfAnotherSize) {
  CodePlug plug;
  BuildDemoCodePlug(plug, kSize2K);
  ASSERT_TRUE(WritePlug(folder, "SMALL.KVD", plug));
  tool.ClearLogs();
  // The sizes are compared before anything is written. The refusal counts as refused data, exit
  // code 3, and not as a bus failure.
  EXPECT_EQ(tool.Run({"program", File("SMALL.KVD"), "--port", "p", "--changed-only"}), 3);
  EXPECT_NE(tool.out.str().find("the radio is 8K, the file 2K"), std::string::npos)
      << tool.out.str();
  EXPECT_EQ(tool.Device("p", sim::kRadioName).Log().writes, 0);
}

TEST_F(KvtoolTest, SeveralPortsAtOnceOneFailingLeavesTheOthersProgrammed) {
  const CodePlug plug = EditedPlug();
  ASSERT_TRUE(WritePlug(folder, "FLEET.KVD", plug));
  const std::vector<std::string> ports = {"car1", "car2", "car3", "car4"};
  std::vector<std::vector<uint8_t>> before;
  for (size_t i = 0; i < ports.size(); ++i) {
    // The marks 0x10 to 0x13 give the four radios different tails, so a tail carried from one
    // radio to another would show. The copy in before is taken after the change.
    OwnTail(tool, ports[i], static_cast<uint8_t>(0x10 + i));
    before.push_back(tool.Radio(ports[i]));
  }
  // car3 loses its echoes for good part way through the radio.
  tool.Bus("car3").Faults().Add({.fault = sim::Fault::MissingEcho, .first = 3000, .count = 0});
  std::vector<std::string> words = {"program", File("FLEET.KVD")};
  for (const std::string& port : ports) words.insert(words.end(), {"--port", port});
  // One failed port is enough for exit code 1, though the other three are done. The table has to
  // tell which port it was.
  EXPECT_EQ(tool.Run(words), 1) << tool.out.str();
  const std::string table = tool.out.str();
  for (size_t i = 0; i < ports.size(); ++i) {
    SCOPED_TRACE(ports[i]);
    // The line break in front ties the name to the start of a row, and the space behind it ends
    // the name.
    const size_t row = table.find("\n" + ports[i] + " ");
    ASSERT_NE(row, std::string::npos) << table;
    // Cuts the row out without its line breaks. In "\ncar1 done\n" row is 0 and the next break is
    // at 10, so 9 characters are taken from position 1: "car1 done".
    const std::string line = table.substr(row + 1, table.find('\n', row + 1) - row - 1);
    if (ports[i] == "car3") {
      EXPECT_NE(line.find("bus failure"), std::string::npos) << line;
      EXPECT_NE(line.find("Serial Bus Failure. Power fault."), std::string::npos) << line;
      // The memory of car3 is not compared, as its programming broke off part way.
      continue;
    }
    EXPECT_NE(line.find("done"), std::string::npos) << line;
    EXPECT_EQ(tool.Radio(ports[i]), AsProgrammed(plug, before[i]));
  }
  // The ones that finished verify, each against its own tail.
  EXPECT_EQ(
      tool.Run({"verify", File("FLEET.KVD"), "--port", "car1", "--port", "car2", "--port", "car4"}),
      0)
      << tool.out.str();
}

TEST_F(KvtoolTest, AFileTheProgramsWouldRefuseReachesNoDevice) {
  CodePlug bad_sum = EditedPlug();
  // Changed after EditedPlug stored the checksum, which is not stored again, so the file has the
  // right length but a wrong sum.
  bad_sum.Byte(0x500) ^= 1;
  ASSERT_TRUE(WritePlug(folder, "SUM.KVD", bad_sum));
  ASSERT_TRUE(folder.WriteFile("SHORT.KVD", std::string(100, '\0')));
  for (const char* file : {"SUM.KVD", "SHORT.KVD"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(tool.Run({"program", File(file), "--port", "p"}), 3);
    // The file is checked before a port is opened. The list is not cleared between the two files,
    // so it must still be empty after the second.
    EXPECT_TRUE(tool.opened.empty());
  }
  // A file that cannot be read gives 1 and its name on standard error, whereas one that was read
  // and refused gives 3.
  EXPECT_EQ(tool.Run({"verify", File("NONE.KVD"), "--port", "p"}), 1);
  EXPECT_NE(tool.err.str().find("NONE.KVD"), std::string::npos);
}

TEST_F(KvtoolTest, ControlHeadFilesProgramAndVerifyTheHeadGiven) {
  ASSERT_EQ(tool.Run({"read", "--port", "p", "--head", "front", "-o", File("FRONT.KHD")}), 0);
  tool.Device("q", sim::kRearHeadName);
  ASSERT_EQ(tool.Run({"program", File("FRONT.KHD"), "--port", "q", "--head", "rear"}), 0)
      << tool.out.str();
  const std::vector<uint8_t>& front = tool.Device("p", sim::kFrontHeadName).Memory();
  // What was read from the front head of one bus now sits in the rear head of another: a head file
  // is not tied to the head it came from.
  EXPECT_EQ(tool.Device("q", sim::kRearHeadName).Memory(), front);
  EXPECT_EQ(tool.Run({"verify", File("FRONT.KHD"), "--port", "q", "--head", "rear"}), 0);
  tool.Device("q", sim::kRearHeadName).Memory()[100] ^= 1;
  tool.ClearLogs();
  ASSERT_EQ(
      tool.Run({"program", File("FRONT.KHD"), "--port", "q", "--head", "rear", "--changed-only"}),
      0);
  // Unlike a board, a head takes just the one byte that differs.
  EXPECT_EQ(tool.Device("q", sim::kRearHeadName).Log().writes, 1);
  EXPECT_EQ(tool.Device("q", sim::kRearHeadName).Memory(), front);
  // A head file without --head, a radio file with it.
  EXPECT_EQ(tool.Run({"verify", File("FRONT.KHD"), "--port", "q"}), 2);
}

struct UsageCase {
  const char* name;
  // The words without the program name and --no-config, which Run adds.
  std::vector<std::string> words;
};

TEST(KvtoolUsage, WordsThatMakeNoCommandExitWithTwoAndTouchNoPort) {
  const UsageCase cases[] = {
      {"NoCommand", {}},
      {"UnknownCommand", {"show", "X.KVD"}},
      {"ReadWithoutOutput", {"read", "--port", "p"}},
      {"ReadOnTwoPorts", {"read", "--port", "p", "--port", "q", "-o", "X.KVD"}},
      {"ProgramWithoutFile", {"program", "--port", "p"}},
      {"ProgramWithoutPort", {"program", "X.KVD"}},
      {"SamePortTwice", {"verify", "X.KVD", "--port", "p", "--port", "p"}},
      {"ChangedOnlyWithVerify", {"verify", "X.KVD", "--port", "p", "--changed-only"}},
      {"HeadOfNoKind", {"read", "--port", "p", "--head", "side", "-o", "X.KHD"}},
      {"ProgramsOptionThatDoesNotApply", {"verify", "X.KVD", "--port", "p", "--drive", "A=/tmp"}},
      {"UnknownOption", {"ports", "--fast"}},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Kvtool tool;
    // X.KVD is never made by these tests, and a missing file would give 1. Exit code 2 therefore
    // shows that the words are refused before the file is looked for.
    EXPECT_EQ(tool.Run(c.words), 2);
    EXPECT_NE(tool.err.str().find("kvtool: "), std::string::npos);
    EXPECT_TRUE(tool.out.str().empty()) << tool.out.str();
    EXPECT_TRUE(tool.opened.empty());
  }
}

TEST(KvtoolUsage, HelpNamesEveryCommandAndEachCommandHasItsOwn) {
  Kvtool tool;
  ASSERT_EQ(tool.Run({"--help"}), 0);
  // A copy is needed, because each run in the loop empties the stream.
  const std::string help = tool.out.str();
  for (const ToolCommandInfo& info : kToolCommands) {
    EXPECT_NE(help.find("  " + std::string(info.name) + " "), std::string::npos) << info.name;
    ASSERT_EQ(tool.Run({std::string(info.name), "--help"}), 0);
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the usage line.
    EXPECT_EQ(tool.out.str().rfind("usage: kvtool " + std::string(info.name), 0), 0u);
  }
  EXPECT_NE(help.find("4 verification failed"), std::string::npos);
}

}  // namespace
