// VKD1200 PAGE, SELCALL AND ALARMS and the memory list: both kinds' page
// items as shown text and board bytes from the defaults, the drawing
// repairs, the muting step with and without the DTMF decoder on AND muting,
// the horn and lights interlocks with the DTMF option, the fleet/group call
// and the rule that fleet and group mode differ, the memory list of unit
// numbers (add, change, remove, its bounds in the board image), and the
// tidying of the board image when the page screens are left.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "radio/options/signalling_1200.hpp"
#include "tests/radio/options/signalling_1200_fixture.hpp"

namespace {

namespace map = CodePlugMap;
using Kind = Signalling1200Kind;

int PageRow(int item) {
  return item + 7;
}
int PageValueColumn(int /*item*/) {
  return 52;
}
int MemoryRow(int entry) {
  return entry + 6;
}
constexpr int kMemoryValueColumn = 37;

// With neither status nor message the status/message mode number goes to
// 0 on leaving; VKD1200's page screen clears the fleet and group modes of a
// fleet/group call that is not mode strapped.
const BoardBytes kVkd1200Tidied = {{25, 0}, {42, 0}, {43, 0}};
const BoardBytes kSmartTidied = {};

class PageTest : public Signalling1200Test {
 protected:
  // The DTMF option installed with the given first and functions bytes.
  void UseDtmf(uint8_t first, uint8_t functions) {
    options.DtmfTelephone.value = true;
    plug.Byte(map::DtmfSection) = first;
    plug.Byte(map::DtmfSection + map::DtmfFunctionsPos) = functions;
  }
};

TEST_F(PageTest, Vkd1200PageItems) {
  const std::vector<BoardStep> steps = {
      {1,
       "",
       {},
       {},
       {{1, " DISABLED       "},
        {2, " DISABLED       "},
        {3, " UNLIMITED       "},
        {4, " ENHANCED SEL CALL"},
        {5, " 0"},
        {6, " AND "},
        {7, " DISABLED              "},
        {8, " N/A            "},
        {9, " N/A            "},
        {10, " DISABLED "},
        {11, " N/A "},
        {12, " N/A      "},
        {13, " N/A       "},
        {14, " N/A       "}}},
      {1, "6", {}, {{33, 0x02}}, {{1, " DECODE ONLY    "}}},
      {1, "66", {}, {{33, 0x02}, {32, 0x02}}, {{1, " ENCODE & DECODE"}}},
      {1, "666", {}, {}, {{1, " DISABLED       "}}},
      {1, "4", {}, {{33, 0x02}, {32, 0x02}}, {{1, " ENCODE & DECODE"}}},
      {1, "44", {}, {{33, 0x02}}, {{1, " DECODE ONLY    "}}},
      // Encode without decode reads DISABLED; the step clears it.
      {1, "", {{32, 0x02}}, {}, {{1, " DISABLED       "}}},
      {1, "6", {{32, 0x02}}, {{33, 0x02}, {32, 0x00}}, {{1, " DECODE ONLY    "}}},
      {2, "66", {}, {{33, 0x01}, {32, 0x01}}, {{2, " ENCODE & DECODE"}}},
      {2, "4", {{33, 0x03}, {32, 0x03}}, {{33, 0x03}, {32, 0x02}}, {{2, " DECODE ONLY    "}}},
      {3, "6", {}, {{32, 0x04}}, {{3, " MEMORY LIST ONLY"}}},
      {4, "6", {}, {{32, 0x08}}, {{4, " AUTO SEL CALL    "}}},
      {4, "66", {}, {}, {{4, " ENHANCED SEL CALL"}}},
      {5, "6", {}, {{37, 1}}, {{5, " 1"}}},
      {5, "4", {}, {{37, 9}}, {{5, " 9"}}},
      {5, "6", {{37, 9}}, {{37, 0}}, {{5, " 0"}}},
      {5, "", {{37, 200}}, {{37, 0}}, {{5, " 0"}}},  // above 9: 0 when shown
      {6, "6", {}, {{34, 0x40}}, {{6, " OR  "}}},
      {6, "66", {}, {{34, 0x80}}, {{6, " DATA"}}},
      {6, "4", {}, {{34, 0xC0}}, {{6, " NONE"}}},
      {6, "6", {{34, 0xC5}}, {{34, 0x05}}, {{6, " AND "}}},  // bits 5..0 kept
      {7, "6", {}, {{32, 0xA0}}, {{7, " OPERATOR SELECTABLE   "}, {8, " N/A            "}}},
      // Newly mode strapped: fleet mode 1, group mode 2.
      {7,
       "66",
       {},
       {{32, 0xC0}, {42, 1}, {43, 2}},
       {{7, " MODE STRAPPED ONLY    "}, {8, " USER MODE  1   "}, {9, " USER MODE  2   "}}},
      {7, "666", {}, {{32, 0xE0}, {42, 1}, {43, 2}}, {{7, " OP SEL & MODE STRAPPED"}}},
      {7, "6666", {}, {}, {{7, " DISABLED              "}, {8, " N/A            "}}},
      // Decrement: OP SEL & MODE STRAPPED with both modes 1 (group mode
      // stepped on so that the screen can be left), MODE STRAPPED ONLY,
      // OPERATOR SELECTABLE, DISABLED.
      {7,
       "4226",
       {},
       {{32, 0xE0}, {42, 1}, {43, 2}},
       {{7, " OP SEL & MODE STRAPPED"}, {8, " USER MODE  1   "}, {9, " USER MODE  2   "}}},
      {7, "44226", {}, {{32, 0xC0}, {42, 1}, {43, 2}}, {{7, " MODE STRAPPED ONLY    "}}},
      {7, "444", {}, {{32, 0xA0}}, {{7, " OPERATOR SELECTABLE   "}, {9, " N/A            "}}},
      {7, "4444", {{42, 3}, {43, 5}}, {}, {{7, " DISABLED              "}}},
      // Patterns the screens never write read DISABLED and are written back
      // as 0, the other bits of the byte kept.
      {7, "", {{32, 0x4B}}, {{32, 0x0B}}, {{7, " DISABLED              "}}},
      {7, "", {{32, 0x27}}, {{32, 0x07}}, {{7, " DISABLED              "}}},
      {7, "", {{32, 0x60}}, {{32, 0x00}}, {{7, " DISABLED              "}}},
      {7, "6", {{32, 0x80}}, {{32, 0xA0}}, {{7, " OPERATOR SELECTABLE   "}}},
      {8,
       "6",
       {{32, 0xC0}, {42, 1}, {43, 3}},
       {{32, 0xC0}, {42, 2}, {43, 3}},
       {{8, " USER MODE  2   "}}},
      {8,
       "4",
       {{32, 0xC0}, {42, 1}, {43, 3}},
       {{32, 0xC0}, {42, 16}, {43, 3}},
       {{8, " USER MODE 16   "}}},
      {8,
       "6",
       {{32, 0xC0}, {42, 16}, {43, 3}},
       {{32, 0xC0}, {42, 1}, {43, 3}},
       {{8, " USER MODE  1   "}}},
      // Outside 1 .. the user modes: a wrap either way.
      {8,
       "6",
       {{32, 0xC0}, {42, 200}, {43, 3}},
       {{32, 0xC0}, {42, 1}, {43, 3}},
       {{8, " USER MODE  1   "}}},
      {8,
       "4",
       {{32, 0xC0}, {42, 200}, {43, 3}},
       {{32, 0xC0}, {42, 16}, {43, 3}},
       {{8, " USER MODE 16   "}}},
      {8, "6", {{32, 0xA0}, {42, 4}}, {}, {{8, " N/A            "}}},  // not strapped
      {9,
       "6",
       {{32, 0xE0}, {42, 1}, {43, 3}},
       {{32, 0xE0}, {42, 1}, {43, 4}},
       {{9, " USER MODE  4   "}}},
      {9,
       "",
       {{32, 0xC0}, {42, 0}, {43, 0}},
       {{32, 0xC0}, {42, 1}, {43, 2}},
       {{8, " USER MODE  1   "}, {9, " USER MODE  2   "}}},
      {10,
       "6",
       {},
       {{33, 0x08}},
       {{10, " ENABLED  "},
        {11, " NO  "},
        {12, " H&L OFF  "},
        {13, "  Infinite "},
        {14, "  Infinite "}}},
      {11, "6", {{33, 0x08}}, {{33, 0x18}}, {{11, " YES "}}},
      // Alarms off: retained still toggles, but leaving clears it again.
      {11, "6", {}, {}, {{11, " N/A "}}},
      {12, "6", {{33, 0x08}}, {{33, 0x28}}, {{12, " HORN ON  "}}},
      {12, "66", {{33, 0x08}}, {{33, 0x48}}, {{12, " LIGHTS ON"}}},
      {12, "4", {{33, 0x08}}, {{33, 0x68}}, {{12, " H&L ON   "}}},
      {12, "6", {{33, 0x68}}, {{33, 0x08}}, {{12, " H&L OFF  "}}},
      {13, "6", {{33, 0x08}}, {{33, 0x08}, {35, 1}}, {{13, "  1 Second "}}},
      {13, "66", {{33, 0x08}}, {{33, 0x08}, {35, 2}}, {{13, "  2 Seconds"}}},
      {13, "4", {{33, 0x08}}, {{33, 0x08}, {35, 255}}, {{13, "255 Seconds"}}},
      {13, "6", {{33, 0x08}, {35, 255}}, {{33, 0x08}, {35, 0}}, {{13, "  Infinite "}}},
      {13, "6", {}, {}, {{13, " N/A       "}}},  // alarms off: 0 on leaving
      {14, "4", {{33, 0x08}, {36, 10}}, {{33, 0x08}, {36, 9}}, {{14, "  9 Seconds"}}},
  };
  // The page screen is the third; then N leaves it (and the memory list).
  CheckSteps(steps, "NN", "NN", kVkd1200Tidied, PageValueColumn, PageRow);
}

TEST_F(PageTest, SmartStatusPageItems) {
  UseKind(Kind::SmartStatus);
  const std::vector<BoardStep> steps = {
      {1,
       "",
       {},
       {},
       {{1, " DISABLED       "},
        {2, " DISABLED       "},
        {3, " AUTO SEL CALL    "},
        {4, " AND "},
        {5, " DISABLED "},
        {6, " N/A "},
        {7, " N/A      "},
        {8, " N/A       "},
        {9, " N/A       "}}},
      {1, "6", {}, {{33, 0x02}}, {{1, " DECODE ONLY    "}}},
      {1, "66", {}, {}, {{1, " DISABLED       "}}},
      // Either way the unit page encode is cleared.
      {1, "6", {{32, 0x0A}, {33, 0x02}}, {{32, 0x08}, {33, 0x00}}, {{1, " DISABLED       "}}},
      {1, "4", {{32, 0x0A}}, {{32, 0x08}, {33, 0x02}}, {{1, " DECODE ONLY    "}}},
      {2, "6", {{32, 0x09}}, {{32, 0x08}, {33, 0x01}}, {{2, " DECODE ONLY    "}}},
      // Smart status on: auto sel call is forced.
      {3, "6", {}, {}, {{3, " AUTO SEL CALL    "}}},
      {3, "4", {{32, 0x00}}, {{32, 0x08}}, {{3, " AUTO SEL CALL    "}}},
      // Smart status off: a toggle.
      {3, "6", {{48, 0x00}}, {{32, 0x00}, {25, 0}}, {{3, " ENHANCED SEL CALL"}}},
      {3, "66", {{48, 0x00}}, {{25, 0}}, {{3, " AUTO SEL CALL    "}}},
      {4, "6", {}, {{34, 0x40}}, {{4, " OR  "}}},
      {4, "444", {}, {{34, 0x40}}, {{4, " OR  "}}},
      {5,
       "6",
       {},
       {{33, 0x08}},
       {{5, " ENABLED  "},
        {6, " NO  "},
        {7, " H&L OFF  "},
        {8, "  Infinite "},
        {9, "  Infinite "}}},
      {6, "6", {{33, 0x08}}, {{33, 0x18}}, {{6, " YES "}}},
      {7, "6", {{33, 0x08}}, {{33, 0x28}}, {{7, " HORN ON  "}}},
      {8, "6", {{33, 0x08}}, {{35, 1}}, {{8, "  1 Second "}}},
      {9, "4", {{33, 0x08}}, {{36, 255}}, {{9, "255 Seconds"}}},
  };
  CheckSteps(steps, "NN", "N", kSmartTidied, PageValueColumn, PageRow);
}

TEST(StepMuting, OrAndNoneOnlyWithDtmfAndMuting) {
  // 0 AND, 1 OR, 2 DATA, 3 NONE.
  struct Case {
    int from;
    bool dtmf_and;
    int increment, decrement;
  };
  const Case cases[] = {
      {0, false, 1, 3}, {1, false, 2, 0}, {2, false, 3, 1}, {3, false, 0, 2},
      {0, true, 1, 3},  {1, true, 3, 3},  {2, true, 3, 1},  {3, true, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepMuting(c.from, true, c.dtmf_and), c.increment) << c.from << " " << c.dtmf_and;
    EXPECT_EQ(StepMuting(c.from, false, c.dtmf_and), c.decrement) << c.from << " " << c.dtmf_and;
  }
}

TEST_F(PageTest, DtmfAndMutingAllowsOnlyOrAndNone) {
  // The DTMF decoder on AND muting: a decode selected, bit 3 clear. From a
  // stored AND the step is made from AND (Increment gives OR); from there
  // the item alternates between OR and NONE, with the steady prompt.
  struct Case {
    uint8_t functions;
    std::string keys;
    std::vector<std::string> shown;  // after each key
    bool prompt;
  };
  const Case cases[] = {
      {0x06, "6666", {" OR  ", " NONE", " OR  ", " NONE"}, true},
      {0x02, "4444", {" NONE", " OR  ", " NONE", " OR  "}, true},
      {0x04, "64", {" OR  ", " NONE"}, true},
      {0x0E, "666", {" OR  ", " DATA", " NONE"}, false},  // no muting: free
      {0x01, "666", {" OR  ", " DATA", " NONE"}, false},  // encode only: free
  };
  for (const Case& c : cases) {
    UseKind(Kind::Vkd1200);
    UseDtmf(0x90, c.functions);
    const std::string keys = "NN" + std::string(5, '2') + c.keys;
    TestHost& t = RunKind(keys + "NN");
    for (size_t i = 0; i < c.keys.size(); ++i) {
      const host::TextScreen& s = t.terminal.Snapshots().at(keys.size() - c.keys.size() + i + 1);
      EXPECT_EQ(s.TextAt(52, PageRow(6), 5), c.shown[i]) << c.keys << " key " << i;
      const std::string message = Trim(s.RowText(25));
      EXPECT_EQ(message,
                c.prompt ? "Data and And Muting are not compatible with DTMF/Phone Decode." : "")
          << c.keys;
      if (c.prompt) {
        EXPECT_FALSE(s.At(20, 25).Blink()) << "a steady prompt";
      }
    }
  }
  // Without the DTMF option installed its bytes do not count.
  UseKind(Kind::Vkd1200);
  plug.Byte(map::DtmfSection + map::DtmfFunctionsPos) = 0x06;
  TestHost& t = RunKind(
      "NN22222"
      "66"
      "NN");
  EXPECT_EQ(t.Text(52, PageRow(6), 5), " DATA");
}

TEST_F(PageTest, DtmfHornAndLightsInterlocks) {
  // DTMF horn and lights on (byte 0x70 bit 5 with the option installed):
  // retained and the default read N/A and refuse, with blinking messages;
  // leaving clears byte 33 bits 7..4 even with the alarms on.
  for (const Kind kind : {Kind::SmartStatus, Kind::Vkd1200}) {
    UseKind(kind);
    UseDtmf(0xB0, 0x0F);
    plug.SignallingBoardImage[33] = 0x78;
    const int first = kind == Kind::Vkd1200 ? 10 : 5;  // external alarms
    const std::string keys = "NN" + std::string(static_cast<size_t>(first), '2') + "6" + "2" + "4";
    TestHost& t = RunKind(keys + "NN");
    const auto& shots = t.terminal.Snapshots();
    EXPECT_EQ(shots.at(keys.size() - 2).TextAt(52, PageRow(first + 1), 5), " N/A ");
    EXPECT_EQ(shots.at(keys.size() - 2).TextAt(52, PageRow(first + 2), 10), " N/A      ");
    EXPECT_EQ(Trim(shots.at(keys.size() - 2).RowText(25)),
              "HORN & LIGHTS state can't be retained if DTMF/Phone HORN & LIGHTS is ON");
    EXPECT_TRUE(shots.at(keys.size() - 2).At(20, 25).Blink());
    EXPECT_EQ(Trim(shots.at(keys.size()).RowText(25)),
              "HORN & LIGHTS must default to OFF if DTMF/Phone HORN & LIGHTS is ON");
    EXPECT_TRUE(shots.at(keys.size()).At(20, 25).Blink());
    EXPECT_EQ(plug.SignallingBoardImage[33], 0x08);
    // The durations still read while the alarms are on.
    EXPECT_EQ(shots.at(keys.size()).TextAt(52, PageRow(first + 3), 11), "  Infinite ");
  }
  // DTMF installed but its horn and lights off: no interlock.
  UseKind(Kind::SmartStatus);
  UseDtmf(0x90, 0x0F);
  plug.SignallingBoardImage[33] = 0x08;
  RunKind(
      "NN222226"
      "26"
      "N");
  EXPECT_EQ(plug.SignallingBoardImage[33], 0x38);
  // The horn and lights bit of a DTMF option not installed does not count.
  UseKind(Kind::SmartStatus);
  plug.Byte(map::DtmfSection) = 0x20;
  plug.SignallingBoardImage[33] = 0x08;
  RunKind(
      "NN222226"
      "N");
  EXPECT_EQ(plug.SignallingBoardImage[33], 0x18);
}

TEST_F(PageTest, ExternalAlarmsMirrorIntoTheDtmfSection) {
  // Byte 0x70 bit 4 is set when the alarms are switched off with the DTMF
  // option installed, and cleared when they are switched on.
  struct Case {
    bool dtmf;
    uint8_t first_before;
    uint8_t alarms_before;  // byte 33, switched by the key
    uint8_t first_after;
  };
  const Case cases[] = {
      {true, 0x80, 0x08, 0x90},   // switched off: set
      {true, 0x90, 0x00, 0x80},   // switched on: cleared
      {false, 0x00, 0x08, 0x00},  // switched off without DTMF: not set
      {false, 0x10, 0x00, 0x00},  // switched on: cleared
  };
  for (const Case& c : cases) {
    UseKind(Kind::SmartStatus);
    if (c.dtmf) UseDtmf(c.first_before, 0x0F);
    plug.Byte(map::DtmfSection) = c.first_before;
    plug.SignallingBoardImage[33] = c.alarms_before;
    RunKind("NN22226N");
    EXPECT_EQ(plug.Byte(map::DtmfSection), c.first_after)
        << c.dtmf << " alarms before " << int(c.alarms_before);
  }
}

TEST_F(PageTest, FleetModeMustDifferFromGroupMode) {
  // Leaving with fleet mode 3 and group mode 3 keeps the screen open with
  // fleet mode highlighted; a fleet mode of 0 leaves.
  plug.SignallingBoardImage[32] = 0xC0;
  plug.SignallingBoardImage[42] = 3;
  plug.SignallingBoardImage[43] = 3;
  TestHost& t = RunKind(
      "NN"
      "N"
      "26"
      "N");
  const auto& shots = t.terminal.Snapshots();
  const host::TextScreen& refused = shots.at(3);
  EXPECT_EQ(refused.TextAt(1, 1, 21), "VKD1200 PAGE, SELCALL");
  EXPECT_EQ(Trim(refused.RowText(25)), "Fleet Mode Can Not Be the Same as the Group Mode.");
  EXPECT_TRUE(refused.At(20, 25).Blink());
  EXPECT_TRUE(HighlightedAt(refused, 15, PageRow(8)));
  EXPECT_FALSE(HighlightedAt(refused, 15, PageRow(1)));
  // From fleet mode, Down to group mode and a step: N leaves.
  EXPECT_EQ(t.terminal.KeysTaken(), 6u);
  EXPECT_EQ(plug.SignallingBoardImage[42], 3);
  EXPECT_EQ(plug.SignallingBoardImage[43], 4);

  // From DISABLED, Decrement gives OP SEL & MODE STRAPPED with both modes
  // 1: refused until group mode changes.
  UseKind(Kind::Vkd1200);
  TestHost& d = RunKind(
      "NN222222"
      "4"
      "N"
      "26"
      "N");
  EXPECT_EQ(Trim(d.terminal.Snapshots().at(10).RowText(25)),
            "Fleet Mode Can Not Be the Same as the Group Mode.");
  EXPECT_EQ(d.terminal.KeysTaken(), 13u);
  EXPECT_EQ(plug.SignallingBoardImage[32], 0xE0);
  EXPECT_EQ(plug.SignallingBoardImage[42], 1);
  EXPECT_EQ(plug.SignallingBoardImage[43], 2);

  // Smart status has no fleet modes: equal bytes do not hold it.
  UseKind(Kind::SmartStatus);
  plug.SignallingBoardImage[42] = 1;
  plug.SignallingBoardImage[43] = 1;
  TestHost& s = RunKind("NNN");
  EXPECT_EQ(s.terminal.KeysTaken(), 3u);
}

TEST_F(PageTest, MemoryListAddChangeRemove) {
  // Two unit names: entries 1 and 2 hold unit numbers, 3 to 9 read N/A and
  // refuse input with a beep.
  plug.SignallingBoardImage[37] = 2;
  plug.SignallingBoardImage[102] = 0x12;
  plug.SignallingBoardImage[103] = 0x34;
  plug.SignallingBoardImage[104] = 0x00;
  plug.SignallingBoardImage[105] = 0x07;
  plug.SignallingBoardImage[106] = 0x43;  // entry 3, not in use
  plug.SignallingBoardImage[107] = 0x21;
  TestHost& t = RunKind(
      "NNN"
      "226"
      "N");
  const host::TextScreen& list = t.terminal.Snapshots().at(3);
  // The label's last dot lies under the value's leading blank.
  EXPECT_EQ(list.TextAt(15, MemoryRow(1), 22), " UNIT ID # 1..........");
  EXPECT_EQ(list.TextAt(kMemoryValueColumn, MemoryRow(1), 6), " 1234 ");
  EXPECT_EQ(list.TextAt(kMemoryValueColumn, MemoryRow(2), 6), " 7    ");
  for (int entry = 3; entry <= 9; ++entry) {
    EXPECT_EQ(list.TextAt(kMemoryValueColumn, MemoryRow(entry), 6), " N/A  ") << entry;
  }
  EXPECT_EQ(t.terminal.BeepCount(), 1u);
  EXPECT_EQ(Trim(t.terminal.Snapshots().at(6).RowText(25)),
            "Unit Name number Selected on Previous Screen.");
  EXPECT_FALSE(t.terminal.Snapshots().at(6).At(20, 25).Blink());

  // Add: three unit names, entry 3 entered.
  BoardImage expected = plug.SignallingBoardImage;
  expected[37] = 3;
  expected[106] = 0x98;
  expected[107] = 0x76;
  RunKind(
      "NN22226"
      "N"
      "226"
      "9876\r"
      "N");
  EXPECT_EQ(Differences(plug.SignallingBoardImage, expected), "");

  // Change: entry 1 to 0, then entry 2 to 55, with a number refused.
  expected[102] = 0x00;
  expected[103] = 0x00;
  expected[104] = 0x00;
  expected[105] = 0x55;
  TestHost& c = RunKind(
      "NNN"
      "4"
      "0\r"
      "2"
      "6"
      "x\r"
      "55\r"
      "N");
  EXPECT_EQ(Differences(plug.SignallingBoardImage, expected), "");
  EXPECT_EQ(c.Text(kMemoryValueColumn, MemoryRow(1), 6), " 0    ");
  EXPECT_EQ(c.Text(kMemoryValueColumn, MemoryRow(2), 6), " 55   ");
  const std::vector<std::string> messages = MessageHistory(c);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Enter Unit Number (0-9999), Then Press Enter.");

  // Remove: back to two unit names; entry 3's number stays in the image
  // but reads N/A and refuses input.
  expected[37] = 2;
  TestHost& r = RunKind(
      "NN22224"
      "N"
      "224"
      "N");
  EXPECT_EQ(Differences(plug.SignallingBoardImage, expected), "");
  EXPECT_EQ(r.Text(kMemoryValueColumn, MemoryRow(3), 6), " N/A  ");
  EXPECT_EQ(r.Text(kMemoryValueColumn, MemoryRow(2), 6), " 55   ");
  EXPECT_EQ(r.terminal.BeepCount(), 1u);

  // None: the memory list is skipped.
  TestHost& none = RunKind(
      "NN222244"
      "N");
  EXPECT_EQ(plug.SignallingBoardImage[37], 0);
  EXPECT_EQ(none.terminal.KeysTaken(), 9u);
}

TEST_F(PageTest, MemoryListBoundsInTheBoardImage) {
  // Nine unit names: entry i lies in bytes 102 + 2(i-1) and 103 + 2(i-1);
  // entry 9 is the image's last two bytes. The cursor wraps between
  // entries 1 and 9.
  plug.SignallingBoardImage[37] = 9;
  BoardImage expected = plug.SignallingBoardImage;
  Write(expected, kVkd1200Tidied);
  for (int entry = 1; entry <= 9; ++entry) {
    const int value = entry * 1111;
    expected[static_cast<size_t>(100 + 2 * entry)] =
        static_cast<uint8_t>(value / 100 / 10 * 16 + value / 100 % 10);
    expected[static_cast<size_t>(101 + 2 * entry)] =
        static_cast<uint8_t>(value % 100 / 10 * 16 + value % 10);
  }
  ASSERT_EQ(expected[118], 0x99);
  ASSERT_EQ(expected[119], 0x99);
  // Entry 9 first (Up from entry 1), then Down wraps to 1 and on to 8.
  std::string keys =
      "NNN"
      "8"
      "6"
      "9999\r"
      "2";
  for (int entry = 1; entry <= 8; ++entry) {
    keys += "6" + std::to_string(entry * 1111) + "\r";
    if (entry < 8) keys += "2";
  }
  TestHost& t = RunKind(keys + "N");
  EXPECT_EQ(Differences(plug.SignallingBoardImage, expected), "");
  EXPECT_TRUE(HighlightedAt(t.Screen(), 15, MemoryRow(8)));
  for (int entry = 1; entry <= 9; ++entry) {
    EXPECT_EQ(t.Text(kMemoryValueColumn, MemoryRow(entry), 6),
              " " + std::to_string(entry * 1111) + " ")
        << entry;
  }
  // A number of unit names above 9 from an image reads 0: no memory list,
  // and nothing past the nine entries is ever addressed.
  UseKind(Kind::Vkd1200);
  plug.SignallingBoardImage[37] = 0xFF;
  TestHost& big = RunKind("NNN");
  EXPECT_EQ(big.terminal.KeysTaken(), 3u);
  EXPECT_EQ(plug.SignallingBoardImage[37], 0);
}

TEST_F(PageTest, LeavingTidiesTheBoardImage) {
  struct Case {
    const char* name;
    Kind kind;
    bool dtmf_horn_lights;
    BoardBytes before;
    BoardBytes after;
  };
  const Case cases[] = {
      {"alarms off: alarm settings and durations cleared",
       Kind::SmartStatus,
       false,
       {{33, 0x73}, {35, 10}, {36, 20}},
       {{33, 0x03}, {35, 0}, {36, 0}}},
      {"alarms on: kept",
       Kind::SmartStatus,
       false,
       {{33, 0x78}, {35, 10}, {36, 20}},
       {{33, 0x78}, {35, 10}, {36, 20}}},
      {"alarms on, DTMF horn and lights: alarm settings cleared",
       Kind::Vkd1200,
       true,
       {{33, 0x7B}, {35, 10}, {36, 20}},
       {{33, 0x0B}, {35, 10}, {36, 20}, {25, 0}, {42, 0}, {43, 0}}},
      {"emergency off: its bytes cleared",
       Kind::SmartStatus,
       false,
       {{22, 0x06}, {23, 5}},
       {{22, 0}, {23, 0}}},
      {"emergency on: kept",
       Kind::SmartStatus,
       false,
       {{22, 0x07}, {23, 5}},
       {{22, 0x07}, {23, 5}}},
      {"status and message off: their counts 1, the mode 0",
       Kind::Vkd1200,
       false,
       {{24, 0x04}, {25, 7}, {26, 50}, {27, 60}},
       {{24, 0x04}, {25, 0}, {26, 1}, {27, 1}, {42, 0}, {43, 0}}},
      {"message on: the mode kept",
       Kind::Vkd1200,
       false,
       {{24, 0x06}, {25, 7}, {26, 50}, {27, 60}},
       {{24, 0x06}, {25, 7}, {26, 1}, {27, 60}, {42, 0}, {43, 0}}},
      {"smart status on: the mode and smart count kept",
       Kind::SmartStatus,
       false,
       {{25, 7}, {50, 12}},
       {{25, 7}, {50, 12}}},
      {"smart status off: the smart count 1",
       Kind::SmartStatus,
       false,
       {{48, 0}, {25, 7}, {50, 12}},
       {{48, 0}, {25, 0}, {50, 1}}},
      {"VKD1200 keeps byte 50 and ignores byte 48",
       Kind::Vkd1200,
       false,
       {{48, 1}, {25, 7}, {50, 12}},
       {{48, 1}, {25, 0}, {50, 12}, {42, 0}, {43, 0}}},
  };
  for (const Case& c : cases) {
    UseKind(c.kind);
    if (c.dtmf_horn_lights) UseDtmf(0xB0, 0x0F);
    Write(plug.SignallingBoardImage, c.before);
    BoardImage expected = plug.SignallingBoardImage;
    Write(expected, c.after);
    RunKind("NNNN");
    EXPECT_EQ(Differences(plug.SignallingBoardImage, expected), "") << c.name;
  }
}

}  // namespace
