// Hostile control head images on every screen of khedit: all-0xFF images
// (2K and 8K) with the header a read or a load requires (the size's last
// address and section pointers, a DEK unit count the size allows) and a
// checksum that matches, and 50 random images made to pass the same checks
// (fixed seeds), so the tables are decoded from hostile records; each
// loaded from a data file or read from
// the simulated front or rear head, then every visit of HeadVisits: each
// System Menu item, the menu stepped both ways, its help, the output
// selection with the report printed to the memory printer, the save,
// programming and the file chores, and the input selection screens. Every
// run must end with exit code 0 through the way out of the screens; none
// may crash, read or write outside the image (the sanitizer build) or hang
// (the key script is bounded).
//
// The DEK editor and the clone are walked on the 8K images only
// (EightKVisits): a 2K image keeps the System Menu there, where the walk's
// keys would run other items.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/model/function_catalogue.hpp"
#include "controlhead/shell/control_head_programmer.hpp"
#include "sim/demo_devices.hpp"
#include "tests/support/screen_rig.hpp"
#include "tests/support/screen_walk.hpp"

namespace map = ControlHeadMap;

namespace {

struct HostileHead {
  std::string name;
  ControlHeadImage image;
};

// The size's last address (which a read takes the size from), its section
// pointers, a DEK unit count it allows (the hostile count modulo what the
// size allows) and the checksum. Every other byte keeps its hostile value.
void PassHeadChecks(ControlHeadImage& image) {
  const map::Sections& s = SectionsOf(image.SizeClass);
  image.SetWord(map::LastAddressWord, static_cast<uint16_t>(map::BusBase + s.last_address));
  WriteSectionPointer(image, map::KeyTablePointer, s.key_table);
  WriteSectionPointer(image, map::DisplayTablePointer, s.display_table);
  WriteSectionPointer(image, map::NameDirectoryPointer, s.name_directory);
  WriteSectionPointer(image, map::LampTablePointer, s.lamp_table);
  WriteSectionPointer(image, map::TextPoolPointer, s.text_pool);
  const int dek_units = image.SizeClass == HeadSize::TwoK ? 1 : 3;
  image.Byte(map::DekUnitCount) = static_cast<uint8_t>(image.Byte(map::DekUnitCount) % dek_units);
  SetSizeLayout(image, image.SizeClass);
  LoadImagePointers(image);
  ComputeImageChecksum(image);
}

HostileHead AllFF(HeadSize size) {
  HostileHead h{size == HeadSize::EightK ? "AllFF8K" : "AllFF2K", {}};
  h.image.SizeClass = size;
  h.image.bytes.fill(0xFF);
  h.image.RadioDescription.assign(kHeadDescriptionLength, '\xFF');
  PassHeadChecks(h.image);
  return h;
}

HostileHead Random(int seed) {
  HostileRng rng(static_cast<uint32_t>(seed));
  HostileHead h{"Seed" + std::to_string(seed), {}};
  ControlHeadImage& image = h.image;
  image.SizeClass = rng.Between(0, 1) == 0 ? HeadSize::EightK : HeadSize::TwoK;
  rng.Fill(image.bytes);
  image.RadioDescription.clear();
  for (int i = rng.Between(0, kHeadDescriptionLength); i > 0; --i) {
    image.RadioDescription.push_back(static_cast<char>(rng.Byte()));
  }
  // A description of one blank means none, and the save asks for one.
  if (image.RadioDescription == " ") image.RadioDescription = "\xFF";
  PassHeadChecks(image);
  return h;
}

const std::vector<HostileHead>& HostileHeads() {
  static const std::vector<HostileHead> images = [] {
    std::vector<HostileHead> all = {AllFF(HeadSize::EightK), AllFF(HeadSize::TwoK)};
    for (int seed = 1; seed <= kHostileSeeds; ++seed) all.push_back(Random(seed));
    return all;
  }();
  return images;
}

constexpr int kMenuItems = 9;
constexpr const char* kFileName = "HOSTILE";

bool IsSystemMenu(const host::TextScreen& s) {
  return s.TextAt(1, 1, 11) == "SYSTEM MENU";
}
bool IsOutputSelection(const host::TextScreen& s) {
  return s.TextAt(25, 8, 33) == " CONTROL UNIT EEPROM PROGRAMMER  ";
}
bool IsInputSelection(const host::TextScreen& s) {
  return s.TextAt(20, 4, 35) == "     CONTROL HEAD EEPROM PROGRAMMER";
}

// The highlighted System Menu item (0 when none).
int HighlightedItem(const host::TextScreen& s) {
  for (int item = 1; item <= kMenuItems; ++item) {
    if (s.At(18, item + 4).Background() == 7) return item;
  }
  return 0;
}

bool IsPortEditor(const host::TextScreen& s) {
  return s.TextAt(1, 1, 34) == "VEHICLE INTERFACE PORT PROGRAMMING" &&
         !ScreenShows(s, "Press N to continue");
}

// The port editor's way out: every line stepped to NO FUNCTION (which
// meets every rule and holds no cursor), then N. The lines are read off the
// screen: rows 6-11, and 16-21 with two DEK units.
KeyScript PortEditorWayOut(const host::TextScreen& s) {
  std::vector<int> rows;
  for (int row : {6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21}) {
    if (s.TextAt(12, row, 4) == " VIP") rows.push_back(row);
  }
  size_t current = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (s.At(12, rows[i]).Background() == 7) current = i;
  }
  KeyScript keys;
  for (size_t step = 0; step < rows.size(); ++step) {
    const int row = rows[(current + step) % rows.size()];
    const bool input = s.TextAt(12, row, 12) == " VIP INPUT  ";
    const std::string name = s.TextAt(33, row, 17);
    int place = 0;  // NO FUNCTION
    int states = 1;
    if (input) {
      states += static_cast<int>(VipInputCatalogue.entries.size());
      for (size_t f = 0; f < VipInputCatalogue.entries.size(); ++f) {
        if (VipInputCatalogue.entries[f].name == name) place = static_cast<int>(f) + 1;
      }
    } else {
      states += static_cast<int>(std::size(VipOutputCatalogue));
      for (size_t f = 0; f < std::size(VipOutputCatalogue); ++f) {
        if (VipOutputCatalogue[f].name == name) place = static_cast<int>(f) + 1;
      }
    }
    keys += Right((states - place) % states) + Down();
  }
  return keys + "N";
}

KeyScript HeadWayOut(const host::TextScreen& s) {
  if (IsSystemMenu(s)) {
    const int item = HighlightedItem(s);
    return item == 0 ? KeyScript() : Down(kMenuItems - item) + "NY";
  }
  if (IsOutputSelection(s)) return "N";
  if (IsInputSelection(s)) return "XY";
  if (ScreenShows(s, "Press  N  to return to")) return "N";
  if (ScreenShows(s, "N - Return to Previous Screen")) return "N";
  if (ScreenShows(s, "wish to program? (0,1 or 2)")) return "0";
  if (IsPortEditor(s)) return PortEditorWayOut(s);
  if (ScreenShows(s, "Press N to continue")) return "N";
  if (ScreenShows(s, "FRONT/REAR CONTROL HEAD (Q240)")) return "N";
  return SharedWayOut(s);
}

// Past the title screen, then L with the file name and Y, or R (front) or
// A (rear) with a key for each power warning: each ends on the System Menu
// with item 1 highlighted.
const KeyScript kLoad = KeyScript("x") + "L" + kFileName + "\r" + "Y";
const KeyScript kReadFront = KeyScript("x") + "R" + "  ";
const KeyScript kReadRear = KeyScript("x") + "A" + "  ";

// Runs System Menu item n.
KeyScript Item(int n) {
  return Down(n - 1) + "N";
}

// A button editor: the button cursor down and up over all buttons, the
// choice cursor right and left over all choices, then NO FUNCTION (the
// last choice) given to every button, which meets every duplicate rule, and
// N.
KeyScript ButtonEditorWalk(int buttons, int choices) {
  KeyScript keys = Down(buttons) + Up(buttons) + Right(choices) + Left(choices) + Left();
  for (int b = 0; b < buttons; ++b) keys += KeyScript::Extended(host::ext::Ins) + Down();
  return keys + "N";
}

// Display names: every count line stepped up and down, then every category
// chosen (its list opened and left, or its message shown twice), then EXIT.
KeyScript DisplayNamesWalk() {
  constexpr int kCountLines = 11;
  constexpr int kCategoryItems = 13;
  KeyScript keys;
  for (int line = 0; line < kCountLines; ++line) keys += Right() + Left() + Down();
  keys += "N";
  for (int item = 2; item <= kCategoryItems; ++item) keys += Down() + "NN";
  return keys + Down() + "N";
}

// The vehicle interface ports: each line's function stepped all the way
// round both ways (twelve lines, so that the six-line screens go round
// twice); the way out leaves the editor.
KeyScript PortsWalk() {
  constexpr int kInputStates = 13;
  KeyScript keys;
  for (int line = 0; line < 12; ++line) keys += Right(kInputStates) + Left(kInputStates) + Down();
  return keys;
}

// A DEK button screen of buttons: the cursors both ways, STS with a number
// out of range and one in it, MSG on the same button, then NO FUNCTION
// (Left twice from MSG) on every button, and N. No N or H comes before the
// last key, so while the keypad has STS or MSG (the count refused) every
// key beeps until N leaves the refusal.
KeyScript DekButtonsWalk(int buttons) {
  const KeyScript ins = KeyScript::Extended(host::ext::Ins);
  const KeyScript wrong = buttons == 8 ? "9\r" : "17\r";
  KeyScript keys = Down(buttons) + Up(buttons) + Right(3) + Left(3);
  keys += ins + wrong + "5\r" + Right() + ins + "5\r" + Left(2);
  for (int b = 0; b < buttons; ++b) keys += ins + Down();
  return keys + "N";
}

// Visits of the DEK editor and the clone on an 8K image; the keys start on
// the System Menu with item 1 highlighted.
std::vector<ScreenVisit> EightKVisits() {
  return {
      {"DekTwoUnits", kLoad, Item(3) + "2" + DekButtonsWalk(16), IsSystemMenu},
      {"DekOneUnitThenNone", kLoad, Item(3) + "1" + DekButtonsWalk(8) + "N0", IsSystemMenu},
      {"DekHelp", kLoad, Item(3) + "HN" + "2" + "HN" + "N", IsSystemMenu},
      {"CloneBothWays", kLoad,
       Item(7) + Down() + "N" + "N" + Up() + "N" + Up(2) + "N" + PortsWalk(), IsPortEditor},
  };
}

// Every visit; the keys start on the System Menu with item 1 highlighted.
std::vector<ScreenVisit> HeadVisits() {
  const KeyScript output = Item(6);
  const KeyScript file = KeyScript(kFileName) + "\r";
  // Both listing switches, the data drive, a rename there and back, and
  // the delete of a file that is not there.
  const KeyScript chores =
      KeyScript("TT") + "DC\r" + "E" + file + "RENAMED\r" + "ERENAMED\r" + file + "YNOSUCH\rY";
  return {
      // The editors behind items 1-5 and 7 (or the message for a 2K image).
      {"Item1Keypad", kLoad, Item(1) + ButtonEditorWalk(9, 14), IsSystemMenu},
      {"Item2Indicator", kLoad, Item(2) + ButtonEditorWalk(6, 20), IsSystemMenu},
      // 8K: the DEK count screen, left with 0.
      {"Item3Dek", kLoad, Item(3)},
      {"Item4DisplayNames", kLoad, Item(4) + DisplayNamesWalk(), IsSystemMenu},
      {"Item5Ports", kLoad, Item(5) + PortsWalk(), IsPortEditor},
      // 8K: the clone screen, left with N on its exit.
      {"Item7Clone", kLoad, Item(7)},
      {"MenuBothWays", kLoad, Up(kMenuItems) + Down(kMenuItems) + Up(), IsSystemMenu},
      {"MenuHelp", kLoad, KeyScript("H") + "N", IsSystemMenu},
      {"OutputReturn", kLoad, output + "N", IsSystemMenu},
      {"OutputReport", kLoad, output + "OY", IsSystemMenu, true},
      {"OutputSave", kLoad, output + "SYSAVED\r", IsSystemMenu},
      {"OutputFileChores", kLoad, output + chores, IsOutputSelection},
      {"InputAgainDeclined", kLoad, Item(8) + "N", IsSystemMenu},
      {"InputSelectionChores", kLoad,
       Item(8) + "Y" + chores + "W" + "I" + Right() + Left() + "N" + "L" + file + "Y",
       IsSystemMenu},
      {"ExitDeclined", kLoad, Item(9) + "N", IsSystemMenu},
      // The reads and programming (the bus transfers are the slow part).
      // A read brings no description: the report asks for one.
      {"ReadFrontThenReport", kReadFront, output + "OFRONT\rY", IsSystemMenu, true},
      {"ReadRearThenProgram", kReadRear, output + "P "},
  };
}

// khedit with the image as a data file on drive C and in both heads on the
// bus.
struct HostileHeadRig : ScreenRig {
  explicit HostileHeadRig(const ControlHeadImage& image) {
    const size_t size =
        image.SizeClass == HeadSize::TwoK ? BusMap::kControlHeadSize2K : BusMap::kControlHeadSize8K;
    std::vector<uint8_t> memory(size, 0xFF);
    std::copy_n(image.bytes.begin(), std::min(size, image.bytes.size()), memory.begin());
    bus.Add(sim::MakeControlHead(false, memory));
    bus.Add(sim::MakeControlHead(true, memory));
    ok = Ready(std::string(kFileName) + ".KHD", EncodeControlHeadDataFile(image));
  }
  void ExpectOrderly(const ScreenVisit& visit) {
    ExpectOrderlyVisit(t, visit, HeadWayOut, [&] { return RunControlHeadProgrammer(t.host); });
  }
  bool ok = false;
};

class HostileHeadImages : public ::testing::TestWithParam<ScreenVisit> {};

TEST_P(HostileHeadImages, EveryImageLeavesTheProgramInOrder) {
  for (const HostileHead& image : HostileHeads()) {
    SCOPED_TRACE(image.name);
    ASSERT_FALSE(CheckImageChecksum(image.image));
    HostileHeadRig rig(image.image);
    if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
    rig.ExpectOrderly(GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HostileHeadImages, ::testing::ValuesIn(HeadVisits()),
                         [](const ::testing::TestParamInfo<ScreenVisit>& info) {
                           return info.param.name;
                         });

class HostileEightKImages : public ::testing::TestWithParam<ScreenVisit> {};

TEST_P(HostileEightKImages, EveryImageLeavesTheProgramInOrder) {
  for (const HostileHead& image : HostileHeads()) {
    if (image.image.SizeClass != HeadSize::EightK) continue;
    SCOPED_TRACE(image.name);
    HostileHeadRig rig(image.image);
    if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
    rig.ExpectOrderly(GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HostileEightKImages, ::testing::ValuesIn(EightKVisits()),
                         [](const ::testing::TestParamInfo<ScreenVisit>& info) {
                           return info.param.name;
                         });

// An image whose stored checksum does not match is refused with the message
// and the input selection comes back.
TEST(HostileHeadImage, AllFFWithABadChecksumIsRefused) {
  HostileHead h = AllFF(HeadSize::EightK);
  h.image.SetWord(map::ChecksumWord, static_cast<uint16_t>(ImageChecksum(h.image) + 1));
  HostileHeadRig rig(h.image);
  if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
  const auto refused = [](const host::TextScreen& s) {
    return IsInputSelection(s) &&
           s.RowText(25).find("Bad check sum. Can not enter data.") != std::string::npos;
  };
  rig.ExpectOrderly({"Refused", kLoad, {}, refused});
}

// The demo folder's DEMO.KHD loads in khedit and its report names the
// demo's keypad functions.
TEST(DemoControlHeadFile, LoadsAndPrintsItsReport) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set: the demo folder is not known";
  ControlHeadImage image;
  HostileHeadRig rig(image);
  if (!rig.ok) GTEST_SKIP() << "no scratch drive or KV_SOURCE_DIR unset";
  ASSERT_TRUE(rig.files.MapDrive('D', std::string(source) + "/demo"));
  rig.ExpectOrderly(
      {"Demo", KeyScript("x") + "DD\r" + "LDEMO\rY", Item(6) + "OY", IsSystemMenu, true});
  for (const char* name : {"WAIL", "YELP", "HILO"}) {
    EXPECT_NE(rig.t.printer.output.find(name), std::string::npos) << name;
  }
}

}  // namespace
