// Hostile code plugs on every screen of kvedit: an all-0xFF image whose
// header is made to pass the header check (the rest, the boards and the
// description all 0xFF) and 50 random images made to pass it (fixed seeds),
// each loaded from a data file or read from the simulated radio, then every
// visit of kRadioVisits: each SYSTEM MENU line, the menu stepped both ways,
// its help, the output selection with the printout to the memory printer,
// the save, programming and the file chores, and the input selection
// screens. Every run must end with exit code 0 through the way out of the
// screens; none may crash, read or write outside an image (the sanitizer
// build) or hang (the key script is bounded).
//
// When an editor behind a SYSTEM MENU line lands, give its row in
// RadioVisits the keys that step each of its items both ways
// (EveryItemBothWays) and leave it with N; the row's end screen stays the
// SYSTEM MENU. A screen that only the image's data brings up (as the MPL
// pairs for a count above 0) is walked by RadioWayOut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/link/bus_map.hpp"
#include "radio/model/code_plug_check.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/shell/demo_radio.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "sim/demo_devices.hpp"
#include "tests/radio/shell/shell_keys.hpp"
#include "tests/support/screen_rig.hpp"
#include "tests/support/screen_walk.hpp"

namespace map = CodePlugMap;

namespace {

// A code plug from outside, with everything that travels with it.
struct HostileRadio {
  std::string name;
  CodePlug plug;
};

// Writes the counts, limits and positions the header check asks for, as
// large as they may be (largest) or at random within their limits, then
// the checksum. Every other byte keeps its hostile value.
void PassHeaderCheck(CodePlug& plug, HostileRng* rng) {
  CodePlug limits;
  SetModeLimits(limits, plug.SizeClass);
  const int max_modes = limits.MaxModes;
  const int last = plug.SizeClass == kSize2K ? kLastAddress2K : kLastAddress8K;
  const int code_list_last = last + 1 - kRadioTailLength - 4 * (16 + limits.MaxCodeEntries);
  const int widest = (code_list_last - map::ModeTableStart) / max_modes;
  auto pick = [&](int low, int high) { return rng ? rng->Between(low, high) : high; };

  plug.SetWord(map::SizeWord, static_cast<uint16_t>(last));
  const int total = pick(1, max_modes);
  plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(total);
  plug.Byte(map::UserModeCount) = static_cast<uint8_t>(pick(1, total));
  plug.Byte(map::CodeListCount) = static_cast<uint8_t>(pick(0, limits.MaxCodeEntries));
  plug.Byte(map::OperatorMplCount) = static_cast<uint8_t>(pick(0, limits.MplEntries));
  const int width = pick(24, widest);
  plug.Byte(map::ModeRecordWidth) = static_cast<uint8_t>(width);
  plug.SetWord(map::CodeListBase, static_cast<uint16_t>(pick(
                                      map::ModeTableStart + width * max_modes, code_list_last)));
  SetModeLimits(plug, plug.SizeClass);
  TakeWorkingCopies(plug);
}

// The band every hostile image is on once kConfirmConfiguration has passed
// the SYSTEM CONFIGURATION screen: their BandIndex is 12 or a number no band
// has (none), and a step up from either gives band 1.
constexpr uint16_t kConfiguredBand = 1;

// Makes every frequency of the table's slots one the configured band takes
// (blank, or with rng mostly a random channel of the band), so that the
// configuration step accepts the image; every other byte of the records
// keeps its hostile value.
void PassFrequencyCheck(CodePlug& plug, HostileRng* rng) {
  const uint16_t band = plug.BandIndex;
  plug.BandIndex = kConfiguredBand;
  constexpr std::pair<int, Direction> kFields[] = {{map::ModeRxFrequency, Direction::Receive},
                                                   {map::ModeTxFrequency, Direction::Transmit},
                                                   {map::ModeAltTxFrequency, Direction::Transmit}};
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    for (auto [field, direction] : kFields) {
      FrequencyField value{};
      for (int tries = rng != nullptr && rng->Between(0, 3) != 0 ? 20 : 0; tries > 0; --tries) {
        const std::optional<FrequencyField> channel =
            EncodeFrequency(plug, direction, Frequency::FromKhz(rng->Between(26000, 53000)));
        if (channel &&
            FrequencyInRange(plug, direction, DecodeFrequency(plug, *channel, direction))) {
          value = *channel;
          break;
        }
      }
      WriteModeFrequency(plug, mode, field, value);
    }
  }
  plug.BandIndex = band;
}

HostileRadio AllFF(uint8_t size_class) {
  HostileRadio h{size_class == kSize8K ? "AllFF8K" : "AllFF2K", {}};
  CodePlug& plug = h.plug;
  plug.SizeClass = size_class;
  plug.image.fill(0xFF);
  plug.SignallingBoardImage.fill(0xFF);
  plug.EncryptionBoardImage.fill(0xFF);
  plug.BandIndex = 0xFFFF;
  plug.RadioDescription.assign(kDescriptionLength, '\xFF');
  plug.spare = 0xFF;
  PassHeaderCheck(plug, nullptr);
  PassFrequencyCheck(plug, nullptr);
  StoreChecksum(plug);
  return h;
}

HostileRadio Random(int seed) {
  HostileRng rng(static_cast<uint32_t>(seed));
  HostileRadio h{"Seed" + std::to_string(seed), {}};
  CodePlug& plug = h.plug;
  plug.SizeClass = rng.Between(0, 1) == 0 ? kSize8K : kSize2K;
  rng.Fill(plug.image);
  rng.Fill(plug.SignallingBoardImage);
  rng.Fill(plug.EncryptionBoardImage);
  // A version the programmer reads, so a fitted board does not stop R.
  plug.EncryptionBoardImage[0] = static_cast<uint8_t>(rng.Between(0, 1));
  plug.BandIndex = static_cast<uint16_t>(rng.Between(12, 20));
  plug.RadioDescription.clear();
  for (int i = rng.Between(0, kDescriptionLength); i > 0; --i) {
    plug.RadioDescription.push_back(static_cast<char>(rng.Byte()));
  }
  // A description of one blank means none, and the save asks for one.
  if (plug.RadioDescription == " ") plug.RadioDescription = "\xFF";
  plug.spare = rng.Byte();
  PassHeaderCheck(plug, &rng);
  PassFrequencyCheck(plug, &rng);
  StoreChecksum(plug);
  return h;
}

const std::vector<HostileRadio>& HostileRadios() {
  static const std::vector<HostileRadio> images = [] {
    std::vector<HostileRadio> all = {AllFF(kSize8K), AllFF(kSize2K)};
    for (int seed = 1; seed <= kHostileSeeds; ++seed) all.push_back(Random(seed));
    return all;
  }();
  return images;
}

constexpr int kMenuLines = 19;
constexpr const char* kFileName = "HOSTILE";

bool IsSystemMenu(const host::TextScreen& s) {
  return s.TextAt(1, 1, 11) == "SYSTEM MENU";
}
bool IsOutputSelection(const host::TextScreen& s) {
  return s.TextAt(25, 8, 30) == "      EEPROM PROGRAMMER       ";
}
bool IsInputSelection(const host::TextScreen& s) {
  return s.TextAt(20, 3, 39) == "         RADIO EEPROM PROGRAMMER       ";
}
bool IsMplPairScreen(const host::TextScreen& s) {
  return s.TextAt(1, 1, 23) == "OPERATOR SELECTABLE MPL" &&
         s.TextAt(15, 5, 18) == " TX            RX ";
}

bool IsVrsScreen(const host::TextScreen& s) {
  return s.TextAt(1, 1, 15) == "VRS PROGRAMMING";
}
bool IsVrsPlScreen(const host::TextScreen& s) {
  return s.TextAt(1, 1, 18) == "VRS PL PROGRAMMING";
}

// VRS PL PROGRAMMING opens again until its codes hold: mode steering is
// stepped until it reads DISABLED (one step a way-out step), then the
// repeater access PL is given a code other than the transmit code, and N.
KeyScript VrsPlWayOut(const host::TextScreen& s) {
  constexpr int kItemRows[] = {8, 9, 10, 11, 14, 15, 16, 17};
  constexpr int kStops = 8;
  int current = 0;
  for (int i = 0; i < kStops; ++i) {
    if (s.At(19, kItemRows[i]).Background() == 7) current = i;
  }
  auto up_to = [&](int stop) { return Up((current - stop + kStops) % kStops); };
  constexpr int kSteeringStop = 1;
  constexpr int kAccessStop = 3;
  if (s.TextAt(53, 9, 9) != " DISABLED") return up_to(kSteeringStop) + Right();
  const char* code = s.TextAt(53, 8, 4) == " XZ " ? "XA" : "XZ";
  return up_to(kAccessStop) + Right() + code + "\r" + "N";
}

// The highlighted SYSTEM MENU line (0 when none).
int HighlightedLine(const host::TextScreen& s) {
  for (int line = 1; line <= kMenuLines; ++line) {
    if (s.At(9, line + 3).Background() == 7) return line;
  }
  return 0;
}

KeyScript RadioWayOut(const host::TextScreen& s) {
  if (IsSystemMenu(s)) {
    const int line = HighlightedLine(s);
    return line == 0 ? KeyScript() : Down(kMenuLines - line) + "NY";
  }
  if (IsOutputSelection(s)) return "N";
  if (IsInputSelection(s)) return "XY";
  // Every pair passed both ways (at most 16), then N.
  if (IsMplPairScreen(s)) return Down(16) + Up(16) + "N";
  if (ScreenShows(s, "Press  N  to return to SYSTEM MENU")) return "N";
  if (IsVrsScreen(s)) return "N";
  if (IsVrsPlScreen(s)) return VrsPlWayOut(s);
  if (const KeyScript shared = SharedWayOut(s); !shared.Empty()) return shared;
  // An option screen (its help hint on row 1) or its help panel: N. A step
  // may have opened a number entry that the visit's keys did not end; Enter
  // (and, when what was typed is refused, a 1 and Enter) ends it first, and
  // on the screen itself those keys only move the cursor.
  if (s.TextAt(65, 1, 11) == "H  for help") return KeyScript("\r1\rN");
  // The screens with "H for Help" (single tone, DTMF, the 1200-series):
  // the same (a DTMF digit string entry takes the 1 too), except that the
  // VKD1200 page screen refuses N while fleet and group mode are equal and
  // then stands on fleet mode; the fleet/group call above it is stepped on
  // towards DISABLED, which frees both modes.
  if (s.TextAt(65, 1, 10) == "H for Help") {
    if (ScreenShows(s, "Fleet Mode Can Not Be the Same as the Group Mode.")) {
      return KeyScript("8") + Right() + "N";
    }
    return KeyScript("\r1\rN");
  }
  // A mode editor's screen: Q.
  if (s.TextAt(35, 1, 12) == "USER MODE : " || s.TextAt(30, 1, 14) == "OPTION MODE : ") return "Q";
  if (ScreenShows(s, "Press  N  to return") || ScreenShows(s, "Press N to return")) return "N";
  return {};
}

// Past the title screen, then L with the file name and Y, or R with a key
// for each power warning: both end on the SYSTEM CONFIGURATION screen.
const KeyScript kLoadOnly = KeyScript("x") + "L" + kFileName + "\r" + "Y";
const KeyScript kReadOnly = KeyScript("x") + "R" + "  ";
// The same, and the configuration confirmed: both end on the SYSTEM MENU
// with line 1 highlighted.
const KeyScript kLoad = kLoadOnly + kConfirmConfiguration;
const KeyScript kRead = kReadOnly + kConfirmConfiguration;

// The SYSTEM MENU lines whose option screens are built.
constexpr int kOptionScreenLines[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Runs SYSTEM MENU line n.
KeyScript Line(int n) {
  return Down(n - 1) + "N";
}

// On an editor screen: the current item stepped up, down, down and up.
KeyScript BothWays() {
  return Right() + Left(2) + Right();
}

// Each of `items` items stepped both ways, then the cursor on to the next.
KeyScript EveryItemBothWays(int items) {
  KeyScript keys;
  for (int i = 0; i < items; ++i) keys += BothWays() + Down();
  return keys;
}

// Every visit; the keys start on the SYSTEM MENU with line 1 highlighted.
std::vector<ScreenVisit> RadioVisits() {
  const char* lines[] = {"RadioProgramming",  "Mpl",           "Siren",        "PublicAddress",
                         "BasicVoxshroud",    "FfVoxshroud",   "AdvVoxshroud", "Vkd600",
                         "PttIdVoiceStorage", "DtmfTelephone", "SingleTone",   "Vkd1200",
                         "SmartStatus",       "Vrs",           "UserModes",    "OptionModes"};
  std::vector<ScreenVisit> visits;
  // SYSTEM CONFIGURATION: a band, every item stepped both ways (the counts
  // may come back other than they were, the options in the state their
  // conflicts leave), the help of item 1, then N and Y.
  visits.push_back(
      {"Configuration", kLoadOnly, Right() + EveryItemBothWays(17) + "HN" + "NY", IsSystemMenu});
  // RADIO PROGRAMMING: every item stepped both ways (the cursor stays on
  // the first while no band is chosen), then N.
  visits.push_back(
      {"Line1RadioProgramming", kLoad, Line(1) + EveryItemBothWays(14) + "N", IsSystemMenu});
  // MPL PROGRAMMING: the count stepped both ways and kept, then N; the pair
  // screen that follows for a count above 0 is walked by the way out.
  visits.push_back({"Line2Mpl", kLoad, Line(2) + Right() + Left(2) + Right() + "N"});
  // USER MODE PROGRAMMING: on mode 1's first screen the items stepped both
  // ways that step without an entry (the timer, PTT, MPL, reverse burst,
  // extender and unmute type; the frequencies and codes ask for a new
  // value), M to the next mode, J back to mode 1, N through the other
  // screens (the fourth, advanced encryption, only when installed), Q.
  visits.push_back({"Line15UserModes", kLoad,
                    Line(15) + Down(3) + BothWays() + Down() + BothWays() + Down(3) +
                        EveryItemBothWays(4) + "M" + "J1\r" + "NNN" + "Q",
                    IsSystemMenu});
  // The option screens: every item stepped both ways (an option the image
  // does not have leaves the menu with its message, and the keys then move
  // over the menu), then N; screens that follow are left by the way out.
  for (const int n : kOptionScreenLines) {
    visits.push_back(
        {"Line" + std::to_string(n) + lines[n - 1], kLoad, Line(n) + EveryItemBothWays(20) + "N"});
  }
  // OPTION MODE PROGRAMMING (when the image has option modes): the items
  // that step without an entry (the timer, reverse burst, extender and
  // unmute type), N and M to the next option mode, J back to the first, Q.
  visits.push_back(
      {"Line16OptionModes", kLoad,
       Line(16) + Down(2) + BothWays() + Down(3) + EveryItemBothWays(3) + "NM" + "J1\r" + "Q",
       IsSystemMenu});
  // The lines whose editors are not built yet (or that show the message of
  // an option not selected): the line is run and the menu comes back.
  for (int n = 3; n <= 16; ++n) {
    if (n == 15 || n == 16 ||
        std::find(std::begin(kOptionScreenLines), std::end(kOptionScreenLines), n) !=
            std::end(kOptionScreenLines)) {
      continue;
    }
    visits.push_back({"Line" + std::to_string(n) + lines[n - 1], kLoad, Line(n), IsSystemMenu});
  }
  const KeyScript output = Line(17);
  const KeyScript file = KeyScript(kFileName) + "\r";
  // Both listing switches, the data drive, a rename there and back, and
  // the delete of a file that is not there.
  const KeyScript chores =
      KeyScript("TT") + "DC\r" + "E" + file + "RENAMED\r" + "ERENAMED\r" + file + "YNOSUCH\rY";
  std::vector<ScreenVisit> more = {
      {"MenuBothWays", kLoad, Up(kMenuLines) + Down(kMenuLines) + Up() + "8" + "2", IsSystemMenu},
      {"MenuHelp", kLoad, KeyScript("H") + "N", IsSystemMenu},
      {"OutputReturn", kLoad, output + "N", IsSystemMenu},
      // O, the description confirmed, the whole report to the printer.
      {"OutputPrintout", kLoad, output + "OY", IsSystemMenu, true},
      {"OutputSave", kLoad, output + "SYSAVED\r", IsSystemMenu},
      {"OutputProgramSignallingBoard", kLoad, output + "M "},
      {"OutputProgramEncryptionBoard", kLoad, output + "A "},
      {"OutputFileChores", kLoad, output + chores, IsOutputSelection},
      {"InputAgainDeclined", kLoad, Line(18) + "N", IsSystemMenu},
      {"InputSelectionChores", kLoad,
       Line(18) + "Y" + chores + "W" + "I" + Right() + Left() + "N" + "L" + file + "Y" +
           kConfirmConfiguration,
       IsSystemMenu},
      {"ExitDeclined", kLoad, Line(19) + "N", IsSystemMenu},
      // The radio read and programmed back: the bus transfers are the
      // slow part, so the read and P have this one visit.
      {"ReadThenProgramAll", kRead, output + "P "},
  };
  visits.insert(visits.end(), more.begin(), more.end());
  return visits;
}

// kvedit with the image as a data file on drive C and in the radio and
// boards on the bus.
struct HostileRadioRig : ScreenRig {
  explicit HostileRadioRig(const CodePlug& plug) {
    const int size = plug.SizeClass == kSize2K ? BusMap::kRadioSize2K : BusMap::kRadioSize8K;
    bus.Add(sim::MakeRadio(std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + size)));
    bus.Add(sim::MakeSignallingBoard(
        std::vector<uint8_t>(plug.SignallingBoardImage.begin(), plug.SignallingBoardImage.end())));
    bus.Add(sim::MakeEncryptionBoard(
        std::vector<uint8_t>(plug.EncryptionBoardImage.begin(), plug.EncryptionBoardImage.end())));
    ok = Ready(std::string(kFileName) + ".KVD", EncodeDataFile(plug));
  }
  void ExpectOrderly(const ScreenVisit& visit) {
    ExpectOrderlyVisit(t, visit, RadioWayOut, [&] { return RunRadioProgrammer(t.host); });
  }
  bool ok = false;
};

class HostileRadioImages : public ::testing::TestWithParam<ScreenVisit> {};

TEST_P(HostileRadioImages, EveryImageLeavesTheProgramInOrder) {
  for (const HostileRadio& image : HostileRadios()) {
    SCOPED_TRACE(image.name);
    ASSERT_TRUE(ValidateCodePlugHeader(image.plug));
    HostileRadioRig rig(image.plug);
    if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
    rig.ExpectOrderly(GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HostileRadioImages, ::testing::ValuesIn(RadioVisits()),
                         [](const ::testing::TestParamInfo<ScreenVisit>& info) {
                           return info.param.name;
                         });

// Images the programs refuse, with the message and the input selection
// again: the all-0xFF image itself, checksum and all, fails the header check
// before the configuration screen; with its header made to pass, its 0xFF
// frequencies fit no band once the configuration is confirmed.
TEST(HostileRadioImage, RefusedImagesBringBackTheInputSelection) {
  CodePlug no_header;
  no_header.SizeClass = kSize8K;
  no_header.image.fill(0xFF);
  no_header.RadioDescription.assign(kDescriptionLength, '\xFF');
  TakeWorkingCopies(no_header);
  StoreChecksum(no_header);
  ASSERT_FALSE(ValidateCodePlugHeader(no_header));
  CodePlug no_band = no_header;
  PassHeaderCheck(no_band, nullptr);
  StoreChecksum(no_band);
  ASSERT_TRUE(ValidateCodePlugHeader(no_band));
  struct Case {
    const char* name;
    const CodePlug& plug;
    KeyScript keys;
  } cases[] = {{"NoHeader", no_header, kLoadOnly}, {"NoBand", no_band, kLoad}};
  const auto refused = [](const host::TextScreen& s) {
    return IsInputSelection(s) &&
           s.RowText(25).find("Out of range data. Can not edit data.") != std::string::npos;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostileRadioRig rig(c.plug);
    if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
    rig.ExpectOrderly({c.name, c.keys, {}, refused});
  }
}

// The demo radio, read over the simulator or loaded from the demo folder's
// DEMO.KVD: both boards are fitted, so R reads them, the output screen
// offers M and A, and each programs its board.
TEST(DemoRadio, ReadOrLoadedOffersBothBoardsOnTheOutputScreen) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  CodePlug demo;
  ASSERT_TRUE(BuildDemoCodePlug(demo));
  struct Case {
    const char* what;
    KeyScript acquire;
    const char* board_key;
    const char* board;
  } cases[] = {
      // A read leaves the band to the technician: the demo's is band 8; the
      // file keeps it.
      {"read", kReadOnly + Right(8) + "NY", "M", sim::kSignallingBoardName},
      {"loaded", KeyScript("x") + "DD\r" + "LDEMO\rY" + "NY", "A", sim::kEncryptionBoardName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostileRadioRig rig(demo);
    if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
    if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set: the demo folder is not known";
    ASSERT_TRUE(rig.files.MapDrive('D', std::string(source) + "/demo"));
    rig.ExpectOrderly({"Demo", c.acquire, Line(17) + c.board_key + "  ", IsSystemMenu});
    bool offered = false;
    for (const host::TextScreen& s : rig.t.terminal.Snapshots()) {
      offered = offered || (ScreenShows(s, "M  to program VKD1200 EEProm only") &&
                            ScreenShows(s, "A  to program Adv. Voxshroud EEProm only"));
    }
    EXPECT_TRUE(offered);
    const auto& log = rig.bus.Find(c.board)->Log();
    EXPECT_GT(log.writes, 0) << "the board was programmed";
    EXPECT_FALSE(rig.t.ScreenContains("Verification Error."));
  }
  // R read both boards.
  HostileRadioRig rig(demo);
  if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
  rig.ExpectOrderly({"DemoRead", kReadOnly + Right(8) + "NY", {}, IsSystemMenu});
  EXPECT_GT(rig.bus.Find(sim::kSignallingBoardName)->Log().reads, 0);
  EXPECT_GT(rig.bus.Find(sim::kEncryptionBoardName)->Log().reads, 0);
}

}  // namespace
