// The SYSTEM CONFIGURATION step in the radio programmer's input cycle: no
// code plug with counts the screen cannot work with reaches it by any input,
// stored frequencies outside the chosen band send the technician back to the
// input selection, and the options chosen open their SYSTEM MENU lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "host/dos_files.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

const std::string kRefused = "Out of range data. Can not edit data.";
const std::string kOptionMissing = "Option not selected on System Menu.";

bool IsConfiguration(const host::TextScreen& s) {
  return s.TextAt(1, 1, 20) == "SYSTEM CONFIGURATION";
}
bool IsSystemMenu(const host::TextScreen& s) {
  return s.TextAt(1, 1, 11) == "SYSTEM MENU";
}
bool IsInputSelection(const host::TextScreen& s) {
  return s.TextAt(20, 3, 39) == "         RADIO EEPROM PROGRAMMER       ";
}

// Runs the whole program; its exit code, or -1 when the keys ran out first.
int RunProgram(TestHost& host, std::string_view keys) {
  host.terminal.Type(keys);
  int code = -1;
  host.RunScript([&] { code = RunRadioProgrammer(host.host); });
  return code;
}

// The program with a data drive C.
class ConfigurationShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files.MapDrive('C', dir.Path()));
  }
  // A fresh program run's host on the data drive.
  TestHost& Fresh() {
    hosts.emplace_back(std::make_unique<TestHost>());
    hosts.back()->host.files = &files;
    return *hosts.back();
  }

  TempDrive dir;
  host::DosFiles files;
  std::vector<std::unique_ptr<TestHost>> hosts;
};

CodePlug Blank(uint8_t size) {
  CodePlug plug;
  BlankCodePlug(plug, size);
  SetModeLimits(plug, size);
  TakeWorkingCopies(plug);
  return plug;
}

// The plug as a data file, with its checksum made good.
std::string FileOf(CodePlug plug) {
  StoreChecksum(plug);
  const std::vector<uint8_t> bytes = EncodeDataFile(plug);
  return std::string(bytes.begin(), bytes.end());
}

CodePlug WithCounts(uint8_t size, int user, int total) {
  CodePlug plug = Blank(size);
  plug.Byte(map::UserModeCount) = static_cast<uint8_t>(user);
  plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(total);
  return plug;
}

struct BadCounts {
  const char* what;
  uint8_t size;
  int user, total;
};
constexpr BadCounts kBadCounts[] = {
    {"2K, more user modes than modes", kSize2K, 20, 10},
    {"2K, more modes than the table holds", kSize2K, 20, 33},
    {"8K, no user modes", kSize8K, 0, 0},
    {"8K, more modes than the table holds", kSize8K, 64, 65},
};

TEST_F(ConfigurationShellTest, ALoadedFileWithBadCountsNeverReachesTheScreen) {
  for (const BadCounts& c : kBadCounts) {
    SCOPED_TRACE(c.what);
    TestHost& host = Fresh();
    ASSERT_TRUE(dir.WriteFile("BAD.KVD", FileOf(WithCounts(c.size, c.user, c.total))));
    EXPECT_EQ(RunProgram(host,
                         "xLBAD\rY"
                         "XY"),
              0);
    const auto& snaps = host.terminal.Snapshots();
    for (const host::TextScreen& s : snaps) EXPECT_FALSE(IsConfiguration(s));
    // X was asked for on the input selection with the refusal.
    const host::TextScreen& at_x = snaps.at(snaps.size() - 2);
    EXPECT_TRUE(IsInputSelection(at_x));
    EXPECT_EQ(Trim(at_x.RowText(25)), kRefused);
  }
}

TEST_F(ConfigurationShellTest, ARadioWithBadCountsNeverReachesTheScreen) {
  for (const BadCounts& c : kBadCounts) {
    SCOPED_TRACE(c.what);
    TestHost host;
    sim::SimulatedBus bus;
    sim::SimulatedPorts ports{bus, {}, 1};
    host.host.ports = &ports;
    CodePlug plug = WithCounts(c.size, c.user, c.total);
    StoreChecksum(plug);
    const int size = c.size == kSize2K ? BusMap::kRadioSize2K : BusMap::kRadioSize8K;
    bus.Add(sim::MakeRadio(std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + size)));
    // R, a key for each of the two warnings, then X and Y.
    EXPECT_EQ(RunProgram(host, "xR  XY"), 0);
    EXPECT_GT(bus.Find(sim::kRadioName)->Log().reads, 0);
    const auto& snaps = host.terminal.Snapshots();
    for (const host::TextScreen& s : snaps) EXPECT_FALSE(IsConfiguration(s));
    const host::TextScreen& at_x = snaps.at(snaps.size() - 2);
    EXPECT_TRUE(IsInputSelection(at_x));
    EXPECT_EQ(Trim(at_x.RowText(25)), kRefused);
  }
}

TEST_F(ConfigurationShellTest, ACreatedPlugAfterARejectedBadFileHasTheBlankCounts) {
  for (const BadCounts& c : kBadCounts) {
    SCOPED_TRACE(c.what);
    TestHost& host = Fresh();
    ASSERT_TRUE(dir.WriteFile("BAD.KVD", FileOf(WithCounts(c.size, c.user, c.total))));
    // The file is loaded and rejected with N, its bytes stay in memory;
    // then 2 creates.
    EXPECT_EQ(RunProgram(host, "xLBAD\rN2"), -1);
    const host::TextScreen& s = host.Screen();
    ASSERT_TRUE(IsConfiguration(s));
    EXPECT_EQ(s.TextAt(59, 4, 5), " 32  ");
    EXPECT_EQ(s.TextAt(59, 5, 5), " 0   ");
  }
}

TEST_F(ConfigurationShellTest, FrequenciesOutsideTheChosenBandSendBackToTheInputSelection) {
  CodePlug plug = Blank(kSize2K);
  plug.BandIndex = 8;
  const std::optional<FrequencyField> rx =
      EncodeFrequency(plug, Direction::Receive, Mhz("460.0125"));
  ASSERT_TRUE(rx);
  StoreFrequencyField(plug, plug.ModeRecord(5) + map::ModeRxFrequency, *rx);
  ASSERT_TRUE(dir.WriteFile("UHF.KVD", FileOf(plug)));

  // Band 8 kept: the SYSTEM MENU.
  TestHost& kept = Fresh();
  EXPECT_EQ(RunProgram(kept,
                       "xLUHF\rY"
                       "NY"),
            -1);
  EXPECT_TRUE(IsSystemMenu(kept.Screen()));

  // Band 7: refused, and the input selection again.
  TestHost& changed = Fresh();
  EXPECT_EQ(RunProgram(changed,
                       "xLUHF\rY"
                       "4NY"
                       "XY"),
            0);
  const auto& snaps = changed.terminal.Snapshots();
  ASSERT_EQ(snaps.size(), 12u);
  EXPECT_TRUE(IsConfiguration(snaps[7]));
  EXPECT_EQ(snaps[7].TextAt(59, 3, 19), " UHF 450-470       ");
  EXPECT_TRUE(IsInputSelection(snaps[10]));
  EXPECT_EQ(Trim(snaps[10].RowText(25)), kRefused);
  EXPECT_TRUE(snaps[10].At(23, 25).Blink());
  for (const host::TextScreen& s : snaps) EXPECT_FALSE(IsSystemMenu(s));
}

TEST_F(ConfigurationShellTest, TheChosenOptionsOpenTheirMenuLines) {
  // Create 2K; band 1; user modes 31; option modes 1; siren (item 4) and
  // DTMF (item 12) on; N, Y.
  std::string keys =
      "x2"
      "6"
      "24"
      "26"
      "26"
      "22222222"
      "6"
      "NY";
  // Then every option line (3 to 14) and line 16 with N; the siren and
  // public address lines open their screens, left with N again, the DTMF
  // line its two screens (all its functions are selected), and Q leaves the
  // option mode editor that line 16 opens.
  keys += "22";
  const std::vector<int> screens = {3, 4, 10};
  std::vector<size_t> opened;  // the key request on each opened screen
  std::vector<size_t> after;   // the key request after each line's N
  size_t option_modes = 0;     // the key request on the option mode screen
  for (int line = 3; line <= 16; ++line) {
    if (line == 15) {
      keys += "2";  // the user mode line has an editor of its own
      continue;
    }
    keys += "N";
    if (std::find(screens.begin(), screens.end(), line) != screens.end()) {
      opened.push_back(keys.size());
      keys += line == 10 ? "NN" : "N";
    } else if (line == 16) {
      option_modes = keys.size();
      keys += "Q";
    }
    after.push_back(keys.size());
    keys += "2";
  }
  TestHost& host = Fresh();
  RunProgram(host, keys);
  const auto& snaps = host.terminal.Snapshots();
  ASSERT_GT(snaps.size(), after.back());
  EXPECT_EQ(snaps[opened.at(0)].TextAt(1, 1, 17), "SIREN PROGRAMMING");
  EXPECT_EQ(snaps[opened.at(1)].TextAt(1, 1, 26), "PUBLIC ADDRESS PROGRAMMING");
  EXPECT_EQ(snaps[opened.at(2)].TextAt(1, 1, 26), "DTMF UNIT CALL / TELEPHONE");
  EXPECT_EQ(snaps[opened.at(2) + 1].TextAt(15, 8, 20), " DECODER MUTING TYPE");
  EXPECT_EQ(snaps[option_modes].TextAt(30, 1, 15), "OPTION MODE : 1");
  const std::vector<int> open = {3, 4, 10, 16};
  size_t k = 0;
  for (int line = 3; line <= 16; ++line) {
    if (line == 15) continue;
    const host::TextScreen& s = snaps[after[k++]];
    EXPECT_TRUE(IsSystemMenu(s)) << line;
    const bool available = std::find(open.begin(), open.end(), line) != open.end();
    EXPECT_EQ(Trim(s.RowText(25)), available ? "" : kOptionMissing) << "line " << line;
  }
  EXPECT_EQ(snaps[option_modes].TextAt(30, 1, 15), "OPTION MODE : 1");
}

}  // namespace
