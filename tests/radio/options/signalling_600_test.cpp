// VKD-600 PROGRAMMING: the four screens' items as shown text and section
// bytes from the option's defaults, the screen sequence that follows the
// functions switched on, the rules between the first screen's items, the
// cleaning after each screen, the sel call decode mirror and the DTMF AND
// muting, the per-mode switch reconciled on leaving (before and after: the
// allocation, the owner bytes, several mode records), help, the switch of
// the shared section between the 600 and 1200 kinds. (The per-mode step of
// the user mode editor's option page is tested with that editor.)

#include "radio/options/signalling_600.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "radio/model/mode_table.hpp"
#include "radio/model/slaved_bits.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kValueColumn = 56;
constexpr int kSection = map::SignallingSection;
constexpr int kFirst = kSection;
constexpr int kFunctions = kSection + map::Vkd600FunctionsPos;
constexpr int kSectionSize = 16;
using Section = std::array<uint8_t, kSectionSize>;
constexpr Section kDefaults = {0x85, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01,
                               0xA0, 0x04, 0x08, 0x08, 0x00, 0x00, 0x44, 0x00};

// Section positions and bytes.
using Bytes = std::vector<std::pair<int, uint8_t>>;

std::string Down(int n) {
  return std::string(static_cast<size_t>(n), '2');
}

// Enough N to leave every screen that may follow.
const std::string kLeave = "NNNN";

// The screen a snapshot shows, by a line only it has.
enum class Shown { DA, DB, DD, DC, Other };
Shown ScreenOf(const host::TextScreen& s) {
  if (s.TextAt(16, 5, 6) == " FLEET") return Shown::DA;
  if (s.TextAt(11, 5, 7) == " PTT ID") return Shown::DB;
  if (s.TextAt(8, 5, 16) == " SEL CALL DECODE") return Shown::DD;
  if (s.TextAt(16, 5, 19) == " NUMBER OF MESSAGES") return Shown::DC;
  return Shown::Other;
}

class Vkd600Test : public OptionEditorTest {
 protected:
  Vkd600Test() : blank_(plug) { SelectOption(); }

  // The option as the system configuration step leaves it when it is first
  // selected on the fixture's blank code plug.
  void SelectOption() {
    plug = blank_;
    options = InstalledOptions{};
    options.Signalling600.value = true;
    ApplyOptionChanges(plug, options, 16);
    LoadInstalledOptions(plug, options);
  }

  Section SectionBytes() const {
    Section bytes{};
    for (int i = 0; i < kSectionSize; ++i) bytes[static_cast<size_t>(i)] = plug.Byte(kSection + i);
    return bytes;
  }
  void Set(const Bytes& bytes) {
    for (const auto& [pos, byte] : bytes) plug.Byte(kSection + pos) = byte;
  }
  uint8_t& ModeSlaved(int mode) { return plug.Byte(SlavedByteOffset(plug, mode)); }

  const CodePlug blank_;

  // The screens shown, one entry per key request on each.
  static std::vector<Shown> Sequence(const TestHost& t) {
    std::vector<Shown> seen;
    for (const host::TextScreen& s : t.terminal.Snapshots()) {
      const Shown shown = ScreenOf(s);
      if (shown != Shown::Other && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
    }
    return seen;
  }
};

TEST_F(Vkd600Test, EveryScreenHasTheTitleRow) {
  Set({{1, 0xF8}});  // every function on: all four screens
  TestHost& t = Run(Signalling600Editor, "NNNN");
  ASSERT_EQ(Sequence(t), (std::vector<Shown>{Shown::DA, Shown::DB, Shown::DD, Shown::DC}));
  for (size_t k = 0; k < 4; ++k) {
    const host::TextScreen& s = t.terminal.Snapshots().at(k);
    EXPECT_EQ(s.TextAt(1, 1, 19), "VKD-600 PROGRAMMING") << k;
    EXPECT_EQ(s.At(1, 1).Foreground(), kWhite);
    EXPECT_EQ(s.TextAt(65, 1, 11), "H  for help") << k;
    EXPECT_EQ(s.TextAt(30, 1, 25), "Conventional ORLIND K4400") << k;
    EXPECT_EQ(s.At(30, 1).Foreground(), kLightGrey);
  }
}

TEST_F(Vkd600Test, ScreensFollowTheFunctionsOn) {
  struct Case {
    const char* name;
    uint8_t functions;
    std::string keys;  // on the first screen
    std::vector<Shown> screens;
  };
  using enum Shown;
  const Case cases[] = {
      {"defaults", 0x00, "", {DA}},
      {"PTT ID", 0x08, "", {DA, DB}},
      {"decode", 0x40, "", {DA, DD}},
      {"encode and PTT ID", 0x88, "", {DA, DB, DD}},
      {"message", 0x10, "", {DA, DC}},
      {"status", 0x20, "", {DA, DC}},
      {"all", 0xF8, "", {DA, DB, DD, DC}},
      {"PTT ID switched on", 0x00, Down(8) + "6", {DA, DB}},
      {"decode switched off", 0x40, Down(4) + "6", {DA}},
      {"status switched on", 0x00, Down(7) + "6", {DA, DC}},
  };
  for (const Case& c : cases) {
    SelectOption();
    Set({{1, c.functions}});
    TestHost& t = Run(Signalling600Editor, c.keys + kLeave);
    EXPECT_EQ(Sequence(t), c.screens) << c.name;
    EXPECT_EQ(t.terminal.KeysTaken(), c.keys.size() + c.screens.size()) << c.name;
  }
}

// Labels and values as each screen shows them from the defaults, with the
// functions that open the screen switched on.
TEST_F(Vkd600Test, FormsFromTheDefaults) {
  struct Line {
    int column, row;
    std::string_view label;
    std::string_view value;  // at column 56; empty for a heading
  };
  struct Form {
    Shown screen;
    uint8_t functions;
    std::string keys;  // to the screen
    std::vector<Line> lines;
  };
  const Form forms[] = {
      {Shown::DA,
       0x00,
       "",
       {{16, 5, " FLEET.................................", " 1 "},
        {16, 6, " GROUP.................................", " 1 "},
        {16, 7, " UNIT ID...............................", " 1    "},
        {16, 8, " SYSTEM DELAY..........................", " 500 mS  "},
        {16, 9, " SEL CALL DECODE.......................", " NO  "},
        {16, 10, " SEL CALL ENCODE.......................", " NO  "},
        {16, 11, " MESSAGE...............................", " NO  "},
        {16, 12, " STATUS................................", " NO  "},
        {16, 13, " PTT ID / EMERGENCY ALERT..............", " NO  "},
        {16, 14, " STATUS WITH PTT ID....................", " NO  "},
        {16, 15, " MODE SLAVED PTT ID / SEL CALL ENCODE..", " NO  "},
        {16, 16, " NUMBER OF UNIT NAMES..................", " 0 "}}},
      {Shown::DB,
       0x08,
       "N",
       {{11, 5, " PTT ID", ""},
        {15, 6, " PTT ID ................................", " ON BEGIN         "},
        {15, 7, " PTT ID SIDETONE .......................", " YES "},
        {11, 9, " EMERGENCY MODE", ""},
        {15, 10, " EMERGENCY MODE ........................", " SELECTED MODE  "},
        {15, 11, " SILENT ALARM ..........................", " NO  "}}},
      {Shown::DD,
       0xC0,
       "N",
       {{8, 5, " SEL CALL DECODE", ""},
        {17, 6, " MUTING TYPE..........................", " AND  "},
        {17, 7, " DISPLAY ID...........................", " NO  "},
        {17, 8, " HORN DURATION........................", " 20 seconds "},
        {17, 9, " LIGHTS DURATION......................", " 60 seconds  "},
        {8, 11, " SEL CALL ENCODE", ""},
        {17, 12, " UNIT ENCODE..........................", " NO  "}}},
      {Shown::DC,
       0x30,
       "N",
       {{16, 5, " NUMBER OF MESSAGES....................", "   8  "},
        {16, 6, " NUMBER OF STATUSES....................", "   8  "},
        {16, 7, " STATUS / MESSAGE MODE.................", " SELECTED MODE  "}}},
  };
  for (const Form& f : forms) {
    SelectOption();
    EXPECT_EQ(SectionBytes(), kDefaults);
    Set({{1, f.functions}});
    TestHost& t = Run(Signalling600Editor, f.keys + kLeave);
    const host::TextScreen& s = t.terminal.Snapshots().at(f.keys.size());
    ASSERT_EQ(ScreenOf(s), f.screen);
    for (const Line& line : f.lines) {
      const std::string where = std::string(line.label);
      EXPECT_EQ(s.TextAt(line.column, line.row, static_cast<int>(line.label.size())), line.label);
      if (!line.value.empty()) {
        EXPECT_EQ(s.TextAt(kValueColumn, line.row, static_cast<int>(line.value.size())), line.value)
            << where;
      }
    }
    // The first line the cursor may stop on is highlighted; headings never.
    const Line& first = f.lines[f.lines.front().value.empty() ? 1 : 0];
    EXPECT_TRUE(HighlightedAt(s, first.column, first.row)) << first.label;
    EXPECT_TRUE(Trim(s.RowText(20)).empty());
  }
}

// One step on a screen: the item, the keys on it, the section bytes before
// (over the defaults) and the ones that differ after the whole run, the
// value shown as the screen is left, and the messages shown meanwhile.
struct Step {
  int item;
  std::string keys;
  Bytes before;
  Bytes after;
  std::string_view shown;
  std::vector<std::string> messages = {};
};

// A screen's steps: the keys that reach it, how the cursor reaches an item
// from the first stop, the row of each item, and the bytes under every
// case's own (over the defaults).
struct StepScreen {
  std::string to_screen;
  std::function<std::string(int)> path;
  std::function<int(int)> row;
  Bytes base = {};
};

// What every visit with PTT ID / emergency alert off leaves of the
// defaults: no PTT ID timing, no sidetone.
const Bytes kPttIdOff = {{8, 0x80}, {9, 0x00}};

class Vkd600StepTest : public Vkd600Test {
 protected:
  void RunSteps(const StepScreen& screen, std::span<const Step> steps) {
    for (const Step& s : steps) {
      SelectOption();
      Set(screen.base);
      Set(s.before);
      // The owner bits the case gives the option are allocated.
      plug.Byte(map::SlavedAllocation) = OwnerByte(plug, SlavedOwner::Signalling600);
      Section expected = SectionBytes();
      for (const auto& [pos, byte] : s.after) expected[static_cast<size_t>(pos)] = byte;
      const std::string keys = screen.to_screen + screen.path(s.item) + s.keys;
      TestHost& t = Run(Signalling600Editor, keys + kLeave);
      const std::string where = "item " + std::to_string(s.item) + " keys " + s.keys;
      EXPECT_EQ(SectionBytes(), expected) << where;
      const host::TextScreen& left = t.terminal.Snapshots().at(keys.size());
      EXPECT_EQ(left.TextAt(kValueColumn, screen.row(s.item), static_cast<int>(s.shown.size())),
                s.shown)
          << where;
      std::vector<std::string> messages;
      for (size_t k = screen.to_screen.size(); k <= keys.size(); ++k) {
        const std::string row = Trim(t.terminal.Snapshots().at(k).RowText(25));
        if (!row.empty() && (messages.empty() || messages.back() != row)) messages.push_back(row);
      }
      EXPECT_EQ(messages, s.messages) << where;
    }
  }
};

int RowOfItem(int item) {
  return item + 4;
}

TEST_F(Vkd600StepTest, SelCallAndIdentityItems) {
  const StepScreen screen{"", [](int item) { return Down(item - 1); }, RowOfItem, kPttIdOff};
  const Step steps[] = {
      // Fleet, group and unit ID in packed BCD; fleet bit 7 is kept.
      {1, "65\r", {}, {{4, 0x05}}, " 5  "},
      {1, "60\r3\r", {}, {{4, 0x03}}, " 3  ", {"Invalid Entry."}},
      {1, "67\r", {{4, 0x81}}, {{4, 0x87}}, " 7  "},
      {2, "40\r42\r", {}, {{5, 0x42}}, " 42  ", {"Invalid Entry."}},
      {3, "69999\r", {}, {{6, 0x99}, {7, 0x99}}, " 9999 "},
      {3, "60\r12\r", {}, {{6, 0x00}, {7, 0x12}}, " 12   ", {"Invalid Entry."}},
      {3, "61234\r", {}, {{6, 0x12}, {7, 0x34}}, " 1234 "},
      // System delay: Right adds 100 ms, both ends wrap.
      {4, "6", {}, {{0, 0x86}}, " 600 mS  "},
      {4, "4", {}, {{0, 0x84}}, " 400 mS  "},
      {4, "6", {{0, 0x8F}}, {{0, 0x80}}, " 0 mS    "},
      {4, "4", {{0, 0x80}}, {{0, 0x8F}}, " 1500 mS "},
      {4, "6", {{0, 0x89}}, {{0, 0x8A}}, " 1000 mS "},
      // Sel call decode; off clears muting and display ID after the screen.
      {5, "6", {}, {{1, 0x40}}, " YES "},
      {5, "4", {{1, 0x40}, {9, 0xD0}}, {{1, 0x00}, {9, 0x00}}, " NO  "},
      // Sel call encode; off clears unit encode.
      {6, "6", {}, {{1, 0x80}}, " YES "},
      {6, "4", {{1, 0x80}, {9, 0x08}}, {{1, 0x00}, {9, 0x00}}, " NO  "},
      {6,
       "6",
       {{0, 0xA5}, {1, 0x80}, {2, 0x01}},
       {},
       " YES ",
       {"Mode Slaved Sel Call Encode must be off to turn off Sel Call Encode"}},
      {6, "6", {{0, 0xA5}, {1, 0x88}, {2, 0x01}, {8, 0xA0}}, {{1, 0x08}}, " NO  "},
      // Message and status; with both off the status/message mode is freed.
      {7, "6", {}, {{1, 0x10}}, " YES "},
      {7, "4", {{1, 0x14}}, {{1, 0x00}}, " NO  "},
      {8, "6", {}, {{1, 0x20}}, " YES "},
      {8, "4", {{1, 0x34}}, {{1, 0x14}}, " NO  "},
      {8,
       "4",
       {{1, 0x28}, {8, 0xA8}},
       {},
       " YES ",
       {"Status with PTT ID must be off to turn off Status."}},
      // PTT ID / emergency alert; off clears timing, the emergency mode,
      // sidetone and the silent alarm.
      {9, "6", {}, {{1, 0x08}, {8, 0xA0}}, " YES "},  // timing ON BEGIN,
      {9,
       "4",
       {{0, 0x95}, {1, 0x08}, {8, 0xB0}, {9, 0x06}},
       {{0, 0x85}, {1, 0x00}, {8, 0x80}, {9, 0x00}},
       " NO  "},
      {9,
       "4",
       {{0, 0xA5}, {1, 0x08}, {2, 0x01}, {8, 0xA0}},
       {},
       " YES ",
       {"Mode Slaved PTT ID must be off to turn off PTT ID encode"}},
      {9,
       "4",
       {{1, 0x28}, {8, 0xA8}},
       {},
       " YES ",
       {"Status with PTT ID must be off to turn off PTT ID."}},
      // Status with PTT ID.
      {10, "6", {{1, 0x28}, {8, 0xA0}}, {{8, 0xA8}}, " YES "},
      {10, "4", {{1, 0x28}, {8, 0xA8}}, {{8, 0xA0}}, " NO  "},
      {10,
       "6",
       {{1, 0x08}, {8, 0xA0}},
       {},
       " NO  ",
       {"PTT ID and Status must be on to turn on Status with PTT ID."}},
      // The per-mode switch: a bit is given to the option on leaving.
      {11, "6", {{1, 0x08}, {8, 0xA0}}, {{0, 0xA5}, {2, 0x01}}, " YES "},
      {11, "6", {{1, 0x80}}, {{0, 0xA5}, {2, 0x01}}, " YES "},
      {11, "6", {}, {}, " NO  ", {"PTT ID or SEL CALL encode must be on to turn mode slaving."}},
      // Unit names, a plain number.
      {12, "663\r", {}, {{12, 63}}, " 63 "},
      {12, "664\r0\r", {}, {{12, 0}}, " 0  ", {"Invalid Entry (0-63)."}},
      {12, "69\r", {{12, 0x3F}}, {{12, 9}}, " 9  "},
  };
  RunSteps(screen, steps);
}

TEST_F(Vkd600StepTest, PttIdAndEmergencyItems) {
  // PTT ID on (with encode too where the case says so); the cursor starts
  // on item 2.
  const StepScreen screen{
      "N",
      [](int item) {
        constexpr std::array<const char*, 7> kPaths = {"", "", "", "2", "", "22", "222"};
        return std::string(kPaths[static_cast<size_t>(item)]);
      },
      [](int item) { return std::array{0, 5, 6, 7, 9, 10, 11}[static_cast<size_t>(item)]; }};
  const uint8_t ptt = 0x08;
  const uint8_t encode = 0x88;
  const Step steps[] = {
      {2, "6", {{1, ptt}}, {{8, 0x90}}, " ON END           "},
      {2, "4", {{1, ptt}}, {{8, 0xB0}}, " ON BEGIN AND END "},
      {2, "6", {{1, ptt}, {8, 0x90}}, {{8, 0xB0}}, " ON BEGIN AND END "},
      {2, "6", {{1, ptt}, {8, 0xB0}}, {{8, 0xA0}}, " ON BEGIN         "},
      {2, "4", {{1, ptt}, {8, 0xB0}}, {{8, 0x90}}, " ON END           "},
      // With sel call encode only ON BEGIN and ON BEGIN AND END.
      {2, "6", {{1, encode}, {8, 0x90}}, {{8, 0xB0}}, " ON BEGIN AND END "},
      {2, "4", {{1, encode}}, {{8, 0xB0}}, " ON BEGIN AND END "},
      {2, "6", {{1, encode}, {8, 0xB0}}, {{8, 0xA0}}, " ON BEGIN         "},
      {2, "4", {{1, encode}, {8, 0xB0}}, {{8, 0xA0}}, " ON BEGIN         "},
      {3, "6", {{1, ptt}}, {{9, 0x00}}, " NO  "},
      {3, "4", {{1, ptt}, {9, 0x00}}, {{9, 0x04}}, " YES "},
      // Emergency mode: 16 user modes of 20; leaving the fixed modes sets
      // the number to 0.
      {5, "6", {{1, ptt}}, {{0, 0x95}, {3, 1}}, " USER MODE  1   "},
      {5, "4", {{1, ptt}}, {{0, 0x95}, {3, 20}}, " OPTION MODE 4  "},
      {5, "6", {{0, 0x95}, {1, ptt}, {3, 9}}, {{3, 10}}, " USER MODE 10   "},
      {5, "6", {{0, 0x95}, {1, ptt}, {3, 20}}, {{0, 0x85}, {3, 0}}, " SELECTED MODE  "},
      {5, "6", {{0, 0x95}, {1, ptt}, {3, 255}}, {{0, 0x85}, {3, 0}}, " SELECTED MODE  "},
      {5, "4", {{0, 0x95}, {1, ptt}, {3, 1}}, {{0, 0x85}, {3, 0}}, " SELECTED MODE  "},
      {5, "4", {{0, 0x95}, {1, ptt}, {3, 200}}, {{3, 20}}, " OPTION MODE 4  "},
      {6, "6", {{1, ptt}}, {{9, 0x06}}, " YES "},
      {6, "4", {{1, ptt}, {9, 0x06}}, {{9, 0x04}}, " NO  "},
  };
  RunSteps(screen, steps);
}

TEST_F(Vkd600StepTest, SelCallItems) {
  // Decode on (0x40), encode only (0x80) or both (0xC0).
  const StepScreen screen{
      "N",
      [](int item) {
        constexpr std::array<const char*, 8> kPaths = {"", "", "", "2", "22", "222", "", "2222"};
        return std::string(kPaths[static_cast<size_t>(item)]);
      },
      [](int item) { return std::array{0, 5, 6, 7, 8, 9, 11, 12}[static_cast<size_t>(item)]; },
      kPttIdOff};
  const uint8_t decode = 0x40;
  const uint8_t encode = 0x80;
  const uint8_t both = 0xC0;
  const Step steps[] = {
      // Muting: AND, OR, NONE, DATA stored as 0, 1, 2, 3 in bits 7-6.
      {2, "6", {{1, decode}}, {{9, 0x40}}, " OR   "},
      {2, "4", {{1, decode}}, {{9, 0xC0}}, " DATA "},
      {2, "6", {{1, decode}, {9, 0x80}}, {{9, 0xC0}}, " DATA "},
      {2, "6", {{1, decode}, {9, 0xC0}}, {{9, 0x00}}, " AND  "},
      {2, "4", {{1, decode}, {9, 0x80}}, {{9, 0x40}}, " OR   "},
      // Stepped while N/A, then cleared with decode off.
      {2, "6", {{1, encode}}, {}, " N/A  "},
      {3, "6", {{1, decode}}, {{9, 0x10}}, " YES "},
      {3, "6", {{1, encode}}, {}, " N/A "},
      // Horn in 5 s, lights in 15 s, 0 infinite; both nibbles wrap.
      {4, "6", {{1, decode}}, {{14, 0x54}}, " 25 seconds "},
      {4, "6", {{1, decode}, {14, 0x24}}, {{14, 0x34}}, " 15 seconds "},
      {4, "4", {{1, decode}, {14, 0x24}}, {{14, 0x14}}, "  5 seconds "},
      {4, "4", {{1, decode}, {14, 0x14}}, {{14, 0x04}}, " INFINITE   "},
      {4, "4", {{1, decode}, {14, 0x04}}, {{14, 0xF4}}, " 75 seconds "},
      {4, "6", {{1, decode}, {14, 0xF4}}, {{14, 0x04}}, " INFINITE   "},
      {4, "6", {{1, encode}}, {}, " N/A "},
      {5, "6", {{1, decode}}, {{14, 0x45}}, " 75 seconds  "},
      {5, "6", {{1, decode}, {14, 0x46}}, {{14, 0x47}}, " 105 seconds "},
      {5, "6", {{1, decode}, {14, 0x4E}}, {{14, 0x4F}}, " 225 seconds "},
      {5, "6", {{1, decode}, {14, 0x4F}}, {{14, 0x40}}, " INFINITE    "},
      {5, "4", {{1, decode}, {14, 0x40}}, {{14, 0x4F}}, " 225 seconds "},
      {5, "4", {{1, decode}, {14, 0x42}}, {{14, 0x41}}, " 15 seconds  "},
      {5, "4", {{1, encode}}, {}, " N/A "},
      {7, "6", {{1, both}}, {{9, 0x08}}, " YES "},
      {7, "4", {{1, both}, {9, 0x08}}, {{9, 0x00}}, " NO  "},
      {7, "6", {{1, decode}}, {}, " N/A "},
  };
  RunSteps(screen, steps);
}

TEST_F(Vkd600StepTest, StatusAndMessageItems) {
  const StepScreen screen{"N", [](int item) { return Down(item - 1); }, RowOfItem, kPttIdOff};
  const uint8_t both = 0x30;
  const Step steps[] = {
      {1, "6127\r", {{1, both}}, {{11, 127}}, " 127  "},
      {1, "60\r128\r5\r", {{1, both}}, {{11, 5}}, "   5  ", {"Invalid Entry (1-127)."}},
      {1, "612\r", {{1, both}, {11, 0x88}}, {{11, 0x8C}}, "  12  "},  // bit 7 kept
      {1, "6", {{1, 0x20}}, {}, " N/A  "},
      {2, "699\r", {{1, both}}, {{10, 99}}, "  99  "},
      {2, "6", {{1, 0x10}}, {}, " N/A  "},
      {3, "6", {{1, both}}, {{1, 0x34}, {13, 1}}, " USER MODE 1    "},
      {3, "4", {{1, both}}, {{1, 0x34}, {13, 20}}, " OPTION MODE 4  "},
      {3, "6", {{1, 0x34}, {13, 12}}, {{13, 13}}, " USER MODE 13   "},
      {3, "4", {{1, 0x34}, {13, 1}}, {{1, 0x30}, {13, 0}}, " SELECTED MODE  "},
      {3, "6", {{1, 0x34}, {13, 20}}, {{1, 0x30}, {13, 0}}, " SELECTED MODE  "},
  };
  RunSteps(screen, steps);
}

TEST_F(Vkd600Test, EnteringClearsTheEnteredBitsAndAnOrphanStatusWithPttId) {
  struct Case {
    uint8_t functions, first, ptt_id;
    uint8_t first_after, ptt_id_after;
  };
  const Case cases[] = {
      // PTT ID and status on: status with PTT ID stays.
      {0x28, 0xC5, 0xE8, 0x85, 0xA8},
      // Status off: it goes; PTT ID on keeps the timing.
      {0x08, 0xC5, 0xE8, 0x85, 0xA0},
      // PTT ID off: it goes, and the timing with it; bit 7 is kept.
      {0x20, 0xC5, 0xE8, 0x85, 0x80},
  };
  for (const Case& c : cases) {
    SelectOption();
    Set({{0, c.first}, {1, c.functions}, {8, c.ptt_id}});
    Run(Signalling600Editor, kLeave);
    EXPECT_EQ(plug.Byte(kFirst), c.first_after) << int(c.functions);
    EXPECT_EQ(plug.Byte(kSection + 8), c.ptt_id_after) << int(c.functions);
  }
}

TEST_F(Vkd600Test, AStoredTimingOf0BecomesOnBeginBeforeThePttIdScreen) {
  Set({{1, 0x08}, {8, 0x80}});
  TestHost& t = Run(Signalling600Editor, kLeave);
  EXPECT_EQ(t.terminal.Snapshots().at(1).TextAt(kValueColumn, 6, 18), " ON BEGIN         ");
  EXPECT_EQ(plug.Byte(kSection + 8), 0xA0);
}

TEST_F(Vkd600Test, EncodeWithoutPttIdShowsTheNote) {
  struct Case {
    uint8_t functions;
    std::string keys;
    bool note;
  };
  const Case cases[] = {
      {0x00, "", false},
      {0x80, "", true},
      {0x88, "", false},
      {0x00, Down(5) + "6", true},        // encode switched on
      {0x80, Down(8) + "6", false},       // PTT ID switched on
      {0x80, Down(6) + "6" + "2", true},  // another item drawn
  };
  for (const Case& c : cases) {
    SelectOption();
    Set({{1, c.functions}});
    TestHost& t = Run(Signalling600Editor, c.keys + kLeave);
    const host::TextScreen& s = t.terminal.Snapshots().at(c.keys.size());
    if (c.note) {
      EXPECT_EQ(s.RowText(20).substr(0, 57),
                "                If SEL CALL ENCODE is enabled (YES), then");
      EXPECT_EQ(s.RowText(21).substr(0, 62),
                "                PTT ID / EMERGENCY ALERT must also be enabled.");
      EXPECT_EQ(s.At(20, 20).Foreground(), kWhite);
      EXPECT_EQ(s.At(20, 20).Background(), kBlack);
    } else {
      EXPECT_EQ(Trim(s.RowText(20)), "") << c.keys;
      EXPECT_EQ(Trim(s.RowText(21)), "") << c.keys;
    }
  }
}

TEST_F(Vkd600Test, SelCallDecodeIsMirroredForDtmf) {
  struct Case {
    bool dtmf;
    uint8_t functions, dtmf_byte;
    uint8_t dtmf_after;
  };
  const Case cases[] = {
      {true, 0x00, 0x90, 0x80},  // decode on clears the bit
      {true, 0x40, 0x80, 0x90},  // decode off sets it
      {false, 0x00, 0x90, 0x90},
  };
  for (const Case& c : cases) {
    SelectOption();
    options.DtmfTelephone.value = c.dtmf;
    Set({{1, c.functions}});
    plug.Byte(map::DtmfSection) = c.dtmf_byte;
    Run(Signalling600Editor, Down(4) + "6" + kLeave);
    EXPECT_EQ(plug.Byte(map::DtmfSection), c.dtmf_after) << c.dtmf << int(c.functions);
  }
}

TEST_F(Vkd600Test, DtmfAndMutingAllowsOnlyOrAndNone) {
  struct Case {
    const char* name;
    uint8_t dtmf_functions;  // DtmfSection + 8
    uint8_t muting;          // sel call byte before (no sidetone: PTT ID is off)
    std::string keys;        // on the muting line
    uint8_t after;
    std::string_view shown;
    bool note;
  };
  const Case cases[] = {
      {"DATA becomes OR when drawn", 0x02, 0xC0, "", 0x40, " OR   ", true},
      {"AND becomes OR when drawn", 0x04, 0x00, "", 0x40, " OR   ", true},
      {"NONE stays", 0x02, 0x80, "", 0x80, " NONE ", true},
      {"OR Increment", 0x02, 0x40, "6", 0x80, " NONE ", true},
      {"NONE Increment", 0x02, 0x80, "6", 0x40, " OR   ", true},
      {"OR Decrement", 0x02, 0x40, "4", 0x80, " NONE ", true},
      {"NONE Decrement", 0x02, 0x80, "4", 0x40, " OR   ", true},
      {"the note goes with the cursor", 0x02, 0x40, "2", 0x40, " OR   ", false},
      {"DTMF AND muting off", 0x0A, 0xC0, "6", 0x00, " AND  ", false},
      {"no DTMF decode", 0x01, 0xC0, "", 0xC0, " DATA ", false},
  };
  for (const Case& c : cases) {
    SelectOption();
    options.DtmfTelephone.value = true;
    plug.Byte(map::DtmfSection + map::DtmfFunctionsPos) = c.dtmf_functions;
    Set({{1, 0x40}, {9, c.muting}});
    const std::string keys = "N" + c.keys;
    TestHost& t = Run(Signalling600Editor, keys + kLeave);
    const host::TextScreen& s = t.terminal.Snapshots().at(keys.size());
    EXPECT_EQ(plug.Byte(kSection + 9), c.after) << c.name;
    EXPECT_EQ(s.TextAt(kValueColumn, 6, 6), c.shown) << c.name;
    if (c.note) {
      EXPECT_EQ(s.RowText(18).substr(0, 69),
                "               AND and DATA muting are prohibited when DTMF Unit Call")
          << c.name;
      EXPECT_EQ(s.RowText(19).substr(0, 68),
                "               or Telephone Interconnect Decode is selected in Q200.")
          << c.name;
      EXPECT_EQ(s.At(20, 18).Foreground(), kWhite);
    } else {
      EXPECT_EQ(Trim(s.RowText(18)), "") << c.name;
      EXPECT_EQ(Trim(s.RowText(19)), "") << c.name;
    }
  }
}

TEST_F(Vkd600Test, IdentityFromAnyImageIsShownByArithmetic) {
  // Nibbles above 9 count as they stand; fleet bit 7 is not part of it.
  struct Case {
    uint8_t fleet, group, unit_high, unit_low;
    std::string_view fleet_text, group_text, unit_text;
  };
  const Case cases[] = {
      {0x89, 0x99, 0x99, 0x99, " 9  ", " 99  ", " 9999 "},
      {0x0C, 0xA5, 0x0F, 0xA0, " 12 ", " 105 ", " 1600 "},
      {0xFF, 0xFF, 0xFF, 0xFF, " 85 ", " 165 ", " 16665"},
  };
  for (const Case& c : cases) {
    SelectOption();
    Set({{4, c.fleet}, {5, c.group}, {6, c.unit_high}, {7, c.unit_low}});
    // Shown, then the fleet and group typed over: no digit of the wider
    // text stays behind.
    TestHost& t = Run(Signalling600Editor,
                      "63\r"
                      "2"
                      "64\r" +
                          kLeave);
    const host::TextScreen& da = t.terminal.Snapshots().at(0);
    EXPECT_EQ(da.TextAt(kValueColumn, 5, 4), c.fleet_text);
    EXPECT_EQ(da.TextAt(kValueColumn, 6, 5), c.group_text);
    EXPECT_EQ(da.TextAt(kValueColumn, 7, 6), c.unit_text);
    EXPECT_EQ(t.Text(kValueColumn, 5, 4), " 3  ");
    EXPECT_EQ(t.Text(kValueColumn, 6, 5), " 4   ");
    EXPECT_EQ(plug.Byte(kSection + 4), (c.fleet & 0x80) | 0x03);
    EXPECT_EQ(plug.Byte(kSection + 6), c.unit_high) << "shown, not repaired";
  }
}

// The identity and the number of unit names take as many columns as their
// digits: the highlight covers the text and no blank beyond it, also once
// a wider number from an image has been typed over.
TEST_F(Vkd600Test, IdentityValuesAreHighlightedToTheirTextsWidth) {
  struct Case {
    const char* name;
    Bytes before;
    int item;
    std::string keys;  // on the item
    std::string_view shown;
  };
  const Case cases[] = {
      {"fleet 1", {}, 1, "", " 1 "},
      {"group 1", {}, 2, "", " 1 "},
      {"group 42", {{5, 0x42}}, 2, "", " 42 "},
      {"unit ID 1", {}, 3, "", " 1    "},
      {"unit ID 1234", {{6, 0x12}, {7, 0x34}}, 3, "", " 1234 "},
      {"unit ID from nibbles", {{6, 0xFF}, {7, 0xFF}}, 3, "", " 16665 "},
      {"unit names 0", {}, 12, "", " 0 "},
      {"unit names 63", {{12, 63}}, 12, "", " 63 "},
      {"fleet typed over 85", {{4, 0xFF}}, 1, "63\r", " 3 "},
      {"group typed over 165", {{5, 0xFF}}, 2, "64\r", " 4 "},
      {"unit ID typed over 16665", {{6, 0xFF}, {7, 0xFF}}, 3, "67\r", " 7    "},
      {"unit names typed over 12", {{12, 12}}, 12, "65\r", " 5 "},
  };
  for (const Case& c : cases) {
    SelectOption();
    Set(c.before);
    const std::string keys = Down(c.item - 1) + c.keys;
    TestHost& t = Run(Signalling600Editor, keys + kLeave);
    const host::TextScreen& s = t.terminal.Snapshots().at(keys.size());
    const int row = c.item + 4;
    const int width = static_cast<int>(c.shown.size());
    EXPECT_EQ(s.TextAt(kValueColumn, row, width + 2), std::string(c.shown) + "  ") << c.name;
    for (int column = kValueColumn; column < kValueColumn + width; ++column) {
      EXPECT_TRUE(HighlightedAt(s, column, row)) << c.name << " column " << column;
    }
    for (int column = kValueColumn + width; column < kValueColumn + width + 2; ++column) {
      EXPECT_FALSE(HighlightedAt(s, column, row)) << c.name << " column " << column;
    }
  }
}

TEST_F(Vkd600Test, WithoutABandOnlyTheFirstStopOfEachScreenSteps) {
  plug.BandIndex = 0;
  Set({{1, 0x08}});
  TestHost& t = Run(Signalling600Editor,
                    "2\r8"
                    "64\r"
                    "N"
                    "2\r8"
                    "6"
                    "N");
  EXPECT_EQ(plug.Byte(kSection + 4), 0x04) << "fleet entered";
  EXPECT_EQ(plug.Byte(kSection + 8), 0x90) << "timing stepped on DB's first stop";
  EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(3), 16, 5));
  EXPECT_TRUE(HighlightedAt(t.Screen(), 15, 6));
}

TEST_F(Vkd600Test, CursorPassesOverTheHeadings) {
  struct Case {
    uint8_t functions;
    std::string keys;  // after the N that leaves DA
    int row;
  };
  const Case cases[] = {
      {0x08, "", 6}, {0x08, "8", 11}, {0x08, "22", 10},   {0x08, "222", 11},  {0x08, "2222", 6},
      {0x40, "", 6}, {0x40, "8", 12}, {0x40, "2222", 12}, {0x40, "22222", 6}, {0x40, "\r\r\r", 9},
  };
  for (const Case& c : cases) {
    SelectOption();
    Set({{1, c.functions}});
    TestHost& t = Run(Signalling600Editor, "N" + c.keys + kLeave);
    const host::TextScreen& s = t.terminal.Snapshots().at(1 + c.keys.size());
    const int label_column = c.functions == 0x08 ? 15 : 17;
    EXPECT_TRUE(HighlightedAt(s, label_column, c.row)) << int(c.functions) << " " << c.keys;
  }
}

// The per-mode switch from entry to leaving: the first byte, the
// allocation, the owner bytes of encryption, the 600-series, PTT ID and
// DTMF, and the slaved bytes of modes 1, 2, 20 (the last) and slot 32 (past
// the modes, still moved with them).
struct SlavedState {
  uint8_t first;
  uint8_t allocation;
  std::array<uint8_t, 4> owners;
  std::array<uint8_t, 4> modes;
  bool operator==(const SlavedState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SlavedState& s) {
  out << "first " << int(s.first) << " allocation " << int(s.allocation) << " owners";
  for (uint8_t o : s.owners) out << ' ' << int(o);
  out << " modes";
  for (uint8_t m : s.modes) out << ' ' << int(m);
  return out;
}

constexpr std::array<int, 4> kModes = {1, 2, 20, 32};
constexpr std::array<SlavedOwner, 4> kOwners = {SlavedOwner::Encryption, SlavedOwner::Signalling600,
                                                SlavedOwner::PttId, SlavedOwner::Dtmf};

TEST_F(Vkd600Test, SlavedBitReconciledOnLeaving) {
  struct Case {
    const char* name;
    uint8_t functions;
    SlavedState before;
    std::string keys;  // on the first screen
    SlavedState after;
    std::vector<std::string> messages = {};
  };
  const std::string slaving = Down(10) + "6";
  const std::string ptt_id_off = Down(8) + "4";
  const Case cases[] = {
      {"on, nothing allocated",
       0x08,
       {0x85, 0x00, {0, 0, 0, 0}, {0, 0, 0, 0}},
       slaving,
       {0xA5, 0x01, {0, 0x01, 0, 0}, {0, 0, 0, 0}}},
      {"on with encode alone, appended above DTMF",
       0x80,
       {0x85, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       slaving,
       {0xA5, 0x07, {0, 0x04, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}}},
      {"off, the fields above move down",
       0x08,
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       slaving,
       {0x85, 0x07, {0x06, 0, 0, 0x01}, {0x05, 0x02, 0x07, 0x07}}},
      {"slaved and kept",
       0x08,
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       "",
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}}},
      {"off and on again in one visit",
       0x08,
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       slaving + "6",
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}}},
      {"PTT ID off refused while slaved",
       0x08,
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       ptt_id_off,
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       {"Mode Slaved PTT ID must be off to turn off PTT ID encode"}},
      {"PTT ID off with encode on keeps the bit",
       0x88,
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       ptt_id_off,
       {0xA5, 0x0F, {0x0C, 0x02, 0, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}}},
      {"flag without owner bit, switched off: nothing removed",
       0x08,
       {0xA5, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       slaving,
       {0x85, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit, kept: the bit is given",
       0x08,
       {0xA5, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       "",
       {0xA5, 0x07, {0, 0x04, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit and no bit free: switched off",
       0x08,
       {0xA5, 0xFF, {0xF0, 0, 0, 0x0F}, {0x81, 0x42, 0xFF, 0x00}},
       "",
       {0x85, 0xFF, {0xF0, 0, 0, 0x0F}, {0x81, 0x42, 0xFF, 0x00}}},
      {"slaving on with PTT ID and encode off: freed",
       0x00,
       {0xA5, 0x07, {0, 0x04, 0, 0x03}, {0x05, 0x06, 0x07, 0x04}},
       "",
       {0x85, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x00}}},
      {"slaving on with PTT ID and encode off, no owner bit: nothing removed",
       0x00,
       {0xA5, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       slaving,
       {0x85, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       {"PTT ID or SEL CALL encode must be on to turn mode slaving."}},
      {"owner bit without the flag is freed",
       0x08,
       {0x85, 0x07, {0, 0x04, 0, 0x03}, {0x05, 0x06, 0x07, 0x04}},
       "",
       {0x85, 0x03, {0, 0, 0, 0x03}, {0x01, 0x02, 0x03, 0x00}}},
      {"all 8 bits taken: refused",
       0x08,
       {0x85, 0xFF, {0xF0, 0, 0x01, 0x0E}, {0x81, 0x42, 0xFF, 0x00}},
       slaving,
       {0x85, 0xFF, {0xF0, 0, 0x01, 0x0E}, {0x81, 0x42, 0xFF, 0x00}},
       {"Mode slaved option overflow."}},
  };
  for (const Case& c : cases) {
    SelectOption();
    plug.Byte(kFunctions) = c.functions;
    plug.Byte(kFirst) = c.before.first;
    plug.Byte(map::SlavedAllocation) = c.before.allocation;
    for (size_t i = 0; i < kOwners.size(); ++i) OwnerByte(plug, kOwners[i]) = c.before.owners[i];
    for (size_t i = 0; i < kModes.size(); ++i) ModeSlaved(kModes[i]) = c.before.modes[i];
    TestHost& t = Run(Signalling600Editor, c.keys + kLeave);
    SlavedState after{plug.Byte(kFirst), plug.Byte(map::SlavedAllocation), {}, {}};
    for (size_t i = 0; i < kOwners.size(); ++i) after.owners[i] = OwnerByte(plug, kOwners[i]);
    for (size_t i = 0; i < kModes.size(); ++i) after.modes[i] = ModeSlaved(kModes[i]);
    EXPECT_EQ(after, c.after) << c.name;
    EXPECT_EQ(MessageHistory(t), c.messages) << c.name;
  }
}

TEST_F(Vkd600Test, HelpShowsTheItemsSectionOfTheScreensFile) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    uint8_t functions;
    std::string keys;  // ending with H on the item
    std::string_view first_line;
    int column, row;  // of the item highlighted after help
  };
  const Case cases[] = {
      {0x00, Down(2) + "H", "UNIT ID", 16, 7},
      {0x00, Down(10) + "H", "MODE SLAVED PTT ID / SEL CALL ENCODE", 16, 15},
      {0x08, "N22H", "EMERGENCY MODE", 15, 10},
      {0x40, "N22H", "HORN DURATION", 17, 8},
      {0x10, "N22H", "STATUS / MESSAGE MODE", 16, 7},
  };
  for (const Case& c : cases) {
    SelectOption();
    Set({{1, c.functions}});
    TestHost& t = Run(Signalling600Editor, c.keys + "N" + kLeave);
    const host::TextScreen& panel = t.terminal.Snapshots().at(c.keys.size());
    EXPECT_EQ(Trim(panel.RowText(1)), "Press  N  to return to VKD-600 PROGRAMMING");
    EXPECT_EQ(panel.TextAt(1, 1, 20), std::string(19, ' ') + "P") << c.keys;
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(c.first_line.size())), c.first_line) << c.keys;
    const host::TextScreen& back = t.terminal.Snapshots().at(c.keys.size() + 1);
    EXPECT_TRUE(HighlightedAt(back, c.column, c.row)) << c.keys;
  }
}

// The section belongs to whichever signalling kind the system configuration
// step chose; switching kinds rewrites it and frees the 600-series bits.
TEST_F(Vkd600Test, TheSharedSectionFollowsTheKind) {
  // From VKD1200 to the 600-series: the 600 defaults, and line 8's screens.
  BlankCodePlug(plug, kSize2K);
  plug.BandIndex = 8;
  options = InstalledOptions{};
  options.Signalling1200.value = true;
  ApplyOptionChanges(plug, options, 16);
  EXPECT_EQ(plug.Byte(kSection + 1), 0x01);
  options.Signalling1200 = {false, true};
  options.Signalling600 = {true, false};
  ApplyOptionChanges(plug, options, 16);
  RebuildSlavedBits(plug);
  EXPECT_EQ(SectionBytes(), kDefaults);
  LoadInstalledOptions(plug, options);
  EXPECT_TRUE(options.Signalling600);
  EXPECT_FALSE(options.Signalling1200);
  TestHost& t = Run(Signalling600Editor, kLeave);
  EXPECT_EQ(ScreenOf(t.terminal.Snapshots().at(0)), Shown::DA);
  // Leaving with PTT ID off clears its timing and sidetone; the rest stays.
  Section left = kDefaults;
  left[8] = 0x80;
  left[9] = 0x00;
  EXPECT_EQ(SectionBytes(), left);

  // A slaved 600-series, then VKD1200 smart status: the kind byte, the
  // owner byte and the per-mode bits all go.
  Set({{0, 0xA5}, {1, 0x08}, {2, 0x01}});
  plug.Byte(map::SlavedAllocation) = 0x01;
  ModeSlaved(1) = 0x01;
  options.Signalling600 = {false, true};
  options.SmartStatus = {true, false};
  ApplyOptionChanges(plug, options, 16);
  RebuildSlavedBits(plug);
  EXPECT_EQ(plug.Byte(kSection), 0x80);
  EXPECT_EQ(plug.Byte(kSection + 1), 0x03);
  EXPECT_EQ(plug.Byte(kSection + 2), 0x00);
  EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0x00);
  EXPECT_EQ(ModeSlaved(1), 0x00);
  LoadInstalledOptions(plug, options);
  EXPECT_FALSE(options.Signalling600);
  EXPECT_TRUE(options.SmartStatus);

  // And with no signalling at all the section is empty.
  options.SmartStatus = {false, true};
  ApplyOptionChanges(plug, options, 16);
  EXPECT_EQ(SectionBytes(), Section{});
}

}  // namespace
