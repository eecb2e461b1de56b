// DTMF UNIT CALL / TELEPHONE INTERCONNECT PROGRAMMING: both screens' items
// as shown text and section bytes from the option's defaults, the digit
// strings (typed, packed, and read from any image, codes 13 to 15
// included), the items that appear and disappear, the muting and horn and
// lights interlocks with the 600-series and 1200-series options in both
// directions, the decoder mirror, the mode-slaved fields reconciled on
// leaving (before and after: the allocation, the owner bytes, several mode
// slots, beside the encryption fields), help and the band rule.

#include "radio/options/dtmf_screens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/signalling_600.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kSection = map::DtmfSection;
constexpr int kFunctions = 8;  // section position of the functions byte
constexpr std::array<uint8_t, 13> kDefaults = {0x90, 0xB1, 0x55, 0x55, 0xA0, 0x00, 0x03,
                                               0x00, 0x0F, 0xC0, 0x00, 0x05, 0x44};
constexpr int kValueColumn = 52;
constexpr int kFunctionValueColumn = 56;
constexpr int kBoardDecode = 33;
constexpr int kBoardMuting = 34;

int ItemRow(int item) {
  return item <= 11 ? item + 7 : item + 8;
}
constexpr std::array<int, 3> kFunctionRows = {9, 12, 13};

std::string Down(int n) {
  return std::string(static_cast<size_t>(n), '2');
}

using Bytes = std::vector<std::pair<int, uint8_t>>;

// The signalling option installed beside DTMF. The 600-series: a is its
// functions byte, b its sel call byte (muting in bits 7-6: AND 0, DATA 3).
// The 1200-series kinds: a is the board's decode byte, b its muting byte
// (bits 7-6: AND 0, DATA 2). BoardOnly: the board bytes with no 1200-series
// kind installed.
enum class OtherKind { None, Vkd600, Vkd1200, SmartStatus, BoardOnly };
struct Other {
  OtherKind kind = OtherKind::None;
  uint8_t a = 0;
  uint8_t b = 0;
};

class DtmfTest : public OptionEditorTest {
 protected:
  DtmfTest() { UseDefaults(); }

  void UseDefaults() {
    for (size_t i = 0; i < kDefaults.size(); ++i) {
      plug.Byte(kSection + static_cast<int>(i)) = kDefaults[i];
    }
    options = InstalledOptions{};
    options.DtmfTelephone.value = true;
  }
  void Set(const Bytes& bytes) {
    for (const auto& [pos, byte] : bytes) plug.Byte(kSection + pos) = byte;
  }
  std::array<uint8_t, 13> Section() const {
    std::array<uint8_t, 13> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = plug.Byte(kSection + static_cast<int>(i));
    return bytes;
  }
  // The signalling option beside DTMF, as an image may hold it.
  void Install(const Other& other) {
    switch (other.kind) {
      case OtherKind::None:
        break;
      case OtherKind::Vkd600:
        plug.Byte(map::SignallingSection) = 0x85;
        plug.Byte(map::SignallingSection + 1) = other.a;
        plug.Byte(map::SignallingSection + 9) = other.b;
        options.Signalling600.value = true;
        break;
      case OtherKind::Vkd1200:
      case OtherKind::SmartStatus: {
        const bool smart = other.kind == OtherKind::SmartStatus;
        plug.Byte(map::SignallingSection) = 0x80;
        plug.Byte(map::SignallingSection + 1) = smart ? 3 : 1;
        (smart ? options.SmartStatus : options.Signalling1200).value = true;
        [[fallthrough]];
      }
      case OtherKind::BoardOnly:
        plug.SignallingBoardImage[kBoardDecode] = other.a;
        plug.SignallingBoardImage[kBoardMuting] = other.b;
        break;
    }
  }
  // The editor over keys on the settings screen (Ph left with N first),
  // left with N.
  TestHost& RunSettings(const std::string& keys) { return Run(DtmfEditor, "N" + keys + "N"); }
};

TEST_F(DtmfTest, BothScreensFromTheDefaults) {
  TestHost& t = Run(DtmfEditor, "NN");
  const auto& shots = t.terminal.Snapshots();
  ASSERT_EQ(shots.size(), 2u);
  for (const host::TextScreen& s : shots) {
    EXPECT_EQ(s.TextAt(1, 1, 26), "DTMF UNIT CALL / TELEPHONE");
    EXPECT_EQ(s.TextAt(1, 2, 24), "INTERCONNECT PROGRAMMING");
    EXPECT_EQ(s.At(1, 2).Foreground(), kWhite);
    EXPECT_EQ(s.TextAt(65, 1, 10), "H for Help");
    EXPECT_EQ(s.TextAt(33, 1, 26), "Conventional ORLIND K 4400");
    EXPECT_EQ(s.At(33, 1).Foreground(), kLightGrey);
  }
  const host::TextScreen& ph = shots[0];
  EXPECT_EQ(ph.TextAt(11, 8, 16), "  DTMF UNIT CALL");
  EXPECT_EQ(ph.TextAt(11, 11, 24), "  TELEPHONE INTERCONNECT");
  EXPECT_EQ(ph.TextAt(22, 9, 38), " ENCODE & DECODE................. YES ");
  EXPECT_EQ(ph.TextAt(22, 12, 38), " ENCODE ......................... YES ");
  EXPECT_EQ(ph.TextAt(22, 13, 38), " DECODE ......................... YES ");
  EXPECT_TRUE(HighlightedAt(ph, 22, 9));
  EXPECT_FALSE(HighlightedAt(ph, 22, 12));

  struct Line {
    std::string_view label;
    std::string_view value;
  };
  const Line lines[] = {
      {" DECODER MUTING TYPE................", "  NO MUTING "},
      {" GROUP..............................", " N/A   "},
      {" UNIT ID............................", " 5555 "},
      {" SYSTEM DELAY.......................", " 950 mS    "},
      {" DIGIT / INTERDIGIT TIME............", " 120 mS "},
      {" MODE SLAVED DTMF UNIT CALL.........", " NO  "},
      {" MODE SLAVED TELEPHONE..............", " NO                     "},
      {" AUTO CONNECT CODE..................", " *     "},
      {" AUTO DISCONNECT CODE...............", " #     "},
      {" KEYPAD ENABLED.....................", " YES "},
      {" HORN AND LIGHTS....................", " OFF "},
  };
  const host::TextScreen& dt = shots[1];
  for (int item = 1; item <= 11; ++item) {
    const Line& line = lines[item - 1];
    EXPECT_EQ(dt.TextAt(15, ItemRow(item), 36), line.label) << "item " << item;
    EXPECT_EQ(dt.TextAt(kValueColumn, ItemRow(item), static_cast<int>(line.value.size())),
              line.value)
        << "item " << item;
  }
  EXPECT_TRUE(HighlightedAt(dt, 15, 8));
  EXPECT_EQ(Trim(dt.RowText(20)), "") << "horn and lights off: no durations";
  EXPECT_EQ(Trim(dt.RowText(21)), "");
  EXPECT_EQ(Section(), kDefaults) << "a visit without keys changes nothing";
}

TEST_F(DtmfTest, FunctionItemsToggleTheirBits) {
  struct Case {
    int item;
    char key;
    uint8_t before, after;
    std::string_view shown;
    bool unit_call, encode, decode;  // the selection flags afterwards
  };
  const Case cases[] = {
      {1, '6', 0x0F, 0x0B, "NO  ", false, true, true},
      {1, '4', 0x0B, 0x0F, "YES ", true, true, true},
      {2, '6', 0x0F, 0x0E, "NO  ", true, false, true},
      {2, '4', 0x0E, 0x0F, "YES ", true, true, true},
      {3, '6', 0x0F, 0x0D, "NO  ", true, true, false},
      {3, '4', 0x0D, 0x0F, "YES ", true, true, true},
      {3, '6', 0x02, 0x00, "NO  ", false, false, false},  // the settings screen is skipped
  };
  for (const Case& c : cases) {
    UseDefaults();
    Set({{kFunctions, c.before}});
    const std::string keys = Down(c.item - 1) + c.key;
    const bool settings = (c.after & 0x07) != 0;
    TestHost& t = Run(DtmfEditor, keys + (settings ? "NN" : "N"));
    const std::string where =
        "item " + std::to_string(c.item) + " from " + std::to_string(c.before);
    EXPECT_EQ(plug.Byte(kSection + kFunctions), c.after) << where;
    const host::TextScreen& ph = t.terminal.Snapshots().at(keys.size());
    EXPECT_EQ(ph.TextAt(kFunctionValueColumn, kFunctionRows[static_cast<size_t>(c.item - 1)], 4),
              c.shown)
        << where;
    EXPECT_EQ(t.terminal.Snapshots().size(), keys.size() + (settings ? 2 : 1)) << where;
    EXPECT_EQ(options.DtmfSubFlag1.value, c.unit_call) << where;
    EXPECT_EQ(options.DtmfSubFlag2.value, c.encode) << where;
    EXPECT_EQ(options.DtmfSubFlag3.value, c.decode) << where;
  }
}

TEST_F(DtmfTest, SettingsItemsStepTheirBytes) {
  // From the defaults; `before` and `after` are section positions and
  // bytes; the value is read as the N that leaves the screen was asked for.
  struct Step {
    const char* name;
    Bytes before;
    int item;
    std::string keys;
    Bytes after;
    std::string_view shown;
  };
  const Step steps[] = {
      {"muting to AND", {}, 1, "6", {{8, 0x07}}, " AND MUTING "},
      {"muting back", {{8, 0x07}}, 1, "4", {{8, 0x0F}}, "  NO MUTING "},
      {"AND without a decode reads NO MUTING", {{8, 0x09}}, 1, "6", {{8, 0x01}}, "  NO MUTING "},
      {"group needs AND muting", {}, 2, "6", {}, " N/A   "},
      {"group 0", {{8, 0x07}}, 2, "60\r", {{1, 0xB0}, {8, 0x07}}, " 0     "},
      {"group of two", {{8, 0x07}}, 2, "442\r", {{1, 0x42}, {8, 0x07}}, " 42    "},
      {"group takes digits only", {{8, 0x07}}, 2, "6*#9\r", {{1, 0x90}, {8, 0x07}}, " 9     "},
      {"group empty not taken", {{8, 0x07}}, 2, "6\r\r7\r", {{1, 0x70}, {8, 0x07}}, " 7     "},
      {"unit ID", {}, 3, "61234\r", {{2, 0x12}, {3, 0x34}}, " 1234 "},
      {"unit ID short", {}, 3, "407\r", {{2, 0xB7}, {3, 0x00}}, " 07   "},
      {"unit ID backspace", {}, 3, "612\b3\r", {{2, 0x13}, {3, 0x00}}, " 13   "},
      {"unit ID without a decode", {{8, 0x09}}, 3, "6", {}, " N/A  "},
      {"delay up", {}, 4, "6", {{11, 0x06}}, " 1.11 sec. "},
      {"delay down", {}, 4, "4", {{11, 0x04}}, " 790 mS    "},
      {"delay wraps up", {{11, 0x0F}}, 4, "6", {{11, 0x00}}, " 150 mS    "},
      {"delay wraps down", {{11, 0x00}}, 4, "4", {{11, 0x0F}}, " 2.55 sec. "},
      {"delay keeps the fifth digit", {{11, 0xC5}}, 4, "6", {{11, 0xC6}}, " 1.11 sec. "},
      {"delay without an encode", {{8, 0x0A}}, 4, "6", {}, " N/A     "},
      {"digit time up", {}, 5, "6", {{6, 0x04}}, " 140 mS "},
      {"digit time shortest", {{6, 0x01}}, 5, "4", {{6, 0x00}}, " 60 mS  "},
      {"digit time wraps", {{6, 0x00}}, 5, "4", {{6, 0x0F}}, " 360 mS "},
      {"digit time keeps the fifth digit", {{6, 0x93}}, 5, "6", {{6, 0x94}}, " 140 mS "},
      {"digit time without an encode", {{8, 0x0A}}, 5, "4", {}, " N/A   "},
      {"unit call slaved", {}, 6, "6", {{0, 0x91}, {7, 0x01}}, " YES "},
      {"unit call not selected", {{8, 0x0B}}, 6, "6", {}, " N/A "},
      {"telephone slaved", {}, 7, "4", {{0, 0x92}, {7, 0x03}}, " YES  (Encode & Decode) "},
      {"telephone encode only",
       {{8, 0x09}},
       7,
       "6",
       {{0, 0x92}, {7, 0x03}},
       " YES  (Encode Only)     "},
      {"telephone decode only",
       {{8, 0x0A}},
       7,
       "6",
       {{0, 0x92}, {7, 0x03}},
       " YES  (Decode Only)     "},
      {"telephone on and off", {}, 7, "66", {}, " NO                     "},
      {"telephone not selected", {{8, 0x0C}}, 7, "6", {}, " N/A "},
      {"connect 12*", {}, 8, "612*\r", {{4, 0x12}, {5, 0xA0}, {6, 0x03}}, " 12*   "},
      {"connect of five", {}, 8, "4#0*98\r", {{4, 0xCB}, {5, 0xA9}, {6, 0x83}}, " #0*98 "},
      {"connect without an encode", {{8, 0x0A}}, 8, "6", {}, " N/A   "},
      {"disconnect", {}, 9, "65\r", {{9, 0x50}, {10, 0x00}, {11, 0x05}}, " 5     "},
      {"disconnect refuses letters", {}, 9, "6A1B\r", {{9, 0x10}}, " 1     "},
      {"keypad off", {}, 10, "6", {{0, 0x98}}, " NO  "},
      {"keypad on", {{0, 0x98}}, 10, "4", {{0, 0x90}}, " YES "},
      {"keypad without an encode", {{8, 0x0A}}, 10, "6", {}, " N/A   "},
      {"horn and lights on", {}, 11, "6", {{0, 0xB0}}, " ON  "},
      {"horn and lights off", {{0, 0xB0}}, 11, "4", {{0, 0x90}}, " OFF "},
      {"horn and lights without a decode", {{8, 0x09}}, 11, "6", {}, " N/A  "},
      {"horn duration up", {{0, 0xB0}}, 12, "6", {{12, 0x54}}, " 18 seconds  "},
      {"horn duration wraps", {{0, 0xB0}, {12, 0x04}}, 12, "4", {{12, 0xF4}}, " 58 seconds  "},
      {"horn infinite", {{0, 0xB0}, {12, 0x14}}, 12, "4", {{12, 0x04}}, " INFINITE    "},
      {"lights up", {{0, 0xB0}, {12, 0x46}}, 13, "6", {{12, 0x47}}, " 112 seconds "},
      {"lights two digits", {{0, 0xB0}}, 13, "6", {{12, 0x45}}, " 80 seconds  "},
      {"lights wrap", {{0, 0xB0}, {12, 0x4F}}, 13, "6", {{12, 0x40}}, " INFINITE    "},
  };
  for (const Step& s : steps) {
    UseDefaults();
    Set(s.before);
    std::array<uint8_t, 13> expected = Section();
    for (const auto& [pos, byte] : s.after) expected[static_cast<size_t>(pos)] = byte;
    TestHost& t = RunSettings(Down(s.item - 1) + s.keys);
    EXPECT_EQ(Section(), expected) << s.name;
    const host::TextScreen& last = t.terminal.Snapshots().back();
    EXPECT_EQ(last.TextAt(kValueColumn, ItemRow(s.item), static_cast<int>(s.shown.size())), s.shown)
        << s.name;
    EXPECT_TRUE(HighlightedAt(last, s.item <= 11 ? 15 : 20, ItemRow(s.item))) << s.name;
  }
}

TEST_F(DtmfTest, DependentItemsAreRedrawn) {
  // Muting to AND brings the group in; horn and lights ON brings the two
  // durations in (the cursor then reaches them), OFF takes them away.
  TestHost& t = RunSettings("6" + Down(10) + "6" + "2" + "8" + "4" + "2");
  const auto& shots = t.terminal.Snapshots();
  const host::TextScreen& and_muting = shots.at(2);
  EXPECT_EQ(and_muting.TextAt(kValueColumn, ItemRow(2), 7), " 01    ");
  EXPECT_FALSE(HighlightedAt(and_muting, 15, ItemRow(2)));
  const host::TextScreen& on = shots.at(13);
  EXPECT_EQ(on.TextAt(20, 20, 31), " HORN DURATION.................");
  EXPECT_EQ(on.TextAt(kValueColumn, 20, 13), " 14 seconds  ");
  EXPECT_EQ(on.TextAt(20, 21, 31), " LIGHTS DURATION...............");
  EXPECT_EQ(on.TextAt(kValueColumn, 21, 13), " 64 seconds  ");
  EXPECT_FALSE(HighlightedAt(on, 20, 20));
  EXPECT_TRUE(HighlightedAt(shots.at(14), 20, 20)) << "Down from horn and lights";
  const host::TextScreen& off = shots.at(16);
  EXPECT_EQ(Trim(off.RowText(20)), "");
  EXPECT_EQ(Trim(off.RowText(21)), "");
  EXPECT_TRUE(HighlightedAt(shots.at(17), 15, ItemRow(1))) << "Down wraps over 1 to 11";
}

TEST_F(DtmfTest, DigitCodesFromAnyImage) {
  // Codes 13 to 15 are never written by the screens; they read "?" and the
  // string goes on. A full field has no end code.
  const std::string expected = "E123456789*0#???";
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(DtmfDigitChar(code), expected[static_cast<size_t>(code)]) << code;
  }
  struct Case {
    Bytes bytes;
    std::string_view unit, connect, disconnect;
  };
  const Case cases[] = {
      {{{2, 0xD1}, {3, 0xEF}, {4, 0xFD}, {5, 0xE0}, {9, 0x00}}, " ?1?? ", " ???   ", "       "},
      {{{2, 0x12}, {3, 0x03}, {4, 0x1C}, {5, 0xB9}, {6, 0xE3}, {9, 0x10}, {10, 0xFF}},
       " 12   ",
       " 1#09? ",
       " 1     "},
      {{{2, 0x05}, {4, 0xAB}, {5, 0xC1}, {6, 0x03}, {9, 0xF0}}, "      ", " *0#1  ", " ?     "},
  };
  for (const Case& c : cases) {
    UseDefaults();
    Set(c.bytes);
    const std::array<uint8_t, 13> before = Section();
    TestHost& t = RunSettings("");
    const host::TextScreen& dt = t.terminal.Snapshots().back();
    EXPECT_EQ(dt.TextAt(kValueColumn, ItemRow(3), 6), c.unit);
    EXPECT_EQ(dt.TextAt(kValueColumn, ItemRow(8), 7), c.connect);
    EXPECT_EQ(dt.TextAt(kValueColumn, ItemRow(9), 7), c.disconnect);
    EXPECT_EQ(Section(), before) << "shown, not repaired";
  }
}

TEST_F(DtmfTest, MutingInterlockWithTheSignallingOptions) {
  // The other option's decoder muting is AND or DATA: on entry the DTMF
  // muting becomes NO MUTING, and switching it to AND is refused.
  struct Case {
    const char* name;
    Other other;
    bool holds;
  };
  const Case cases[] = {
      {"600 decode AND", Other{OtherKind::Vkd600, 0x40, 0x00}, true},
      {"600 decode DATA", Other{OtherKind::Vkd600, 0x40, 0xC0}, true},
      {"600 decode OR", Other{OtherKind::Vkd600, 0x40, 0x40}, false},
      {"600 decode NONE", Other{OtherKind::Vkd600, 0x40, 0x80}, false},
      {"600 AND, decode off", Other{OtherKind::Vkd600, 0x80, 0x00}, false},
      {"1200 AND", Other{OtherKind::Vkd1200, 0, 0x00}, true},
      {"1200 DATA", Other{OtherKind::Vkd1200, 0, 0x80}, true},
      {"smart status DATA", Other{OtherKind::SmartStatus, 0, 0xBF}, true},
      {"1200 OR", Other{OtherKind::Vkd1200, 0, 0x40}, false},
      {"1200 NONE", Other{OtherKind::Vkd1200, 0, 0xC0}, false},
      {"board AND, no 1200 installed", Other{OtherKind::BoardOnly, 0, 0x00}, false},
  };
  const std::string refusal =
      "AND Muting is not allowed with VKD-600 or VKD1200 Decoder AND or DATA Muting";
  for (const Case& c : cases) {
    UseDefaults();
    Set({{kFunctions, 0x07}});  // AND muting
    Install(c.other);
    TestHost& t = RunSettings("4" + std::string("6"));
    const auto& shots = t.terminal.Snapshots();
    EXPECT_EQ(plug.Byte(kSection + kFunctions), c.holds ? 0x0F : 0x07) << c.name;
    EXPECT_EQ(shots.at(1).TextAt(kValueColumn, ItemRow(1), 12),
              c.holds ? "  NO MUTING " : " AND MUTING ")
        << c.name;
    EXPECT_EQ(Trim(shots.at(2).RowText(25)), c.holds ? refusal : "") << c.name;
    if (c.holds) {
      EXPECT_TRUE(shots.at(2).At(3, 25).Blink()) << c.name;
    }
    EXPECT_EQ(shots.back().TextAt(kValueColumn, ItemRow(2), 7), c.holds ? " N/A   " : " 01    ")
        << c.name;
  }
}

TEST_F(DtmfTest, AndMutingFirstRestrictsThe600SeriesMuting) {
  // DTMF AND muting switched on on the DTMF screen (the 600-series decode
  // mutes by OR, so nothing holds it off): the 600-series sel call screen
  // then turns a stored AND into OR and steps only OR and NONE. Without it
  // AND steps to OR.
  for (const bool dtmf_and : {true, false}) {
    UseDefaults();
    Install({OtherKind::Vkd600, 0x40, 0x40});
    RunSettings(dtmf_and ? "6" : "");
    EXPECT_EQ(plug.Byte(kSection + kFunctions), dtmf_and ? 0x07 : 0x0F);
    plug.Byte(map::SignallingSection + 9) = 0x00;  // AND
    Run(Signalling600Editor, "N6N");
    EXPECT_EQ(plug.Byte(map::SignallingSection + 9) >> 6, dtmf_and ? 2 : 1) << dtmf_and;
  }
}

TEST_F(DtmfTest, HornAndLightsInterlockWithThe1200Series) {
  // The 1200-series retains the alarm state or defaults to a horn or light
  // on: DTMF horn and lights is switched off on entry and cannot be
  // switched on, with the message that names the reason.
  struct Case {
    const char* name;
    uint8_t board_decode;  // board byte 33
    bool installed;
    std::string_view message;  // empty: no interlock
  };
  const std::string_view retained =
      "DTMF HORN & LIGHT alarms can't be active if VKD1200 retains HORN & LIGHT state";
  const std::string_view not_off =
      "DTMF HORN & LIGHTS can't be ON unless VKD1200 HORN AND LIGHT DEFAULT is OFF";
  const Case cases[] = {
      {"state retained", 0x18, true, retained}, {"horn on", 0x28, true, not_off},
      {"lights on", 0x48, true, not_off},       {"retained and H&L on", 0x78, true, not_off},
      {"external alarms only", 0x08, true, ""}, {"bits 3, 1 and 0 only", 0x0B, true, ""},
      {"not installed", 0x78, false, ""},
  };
  for (const Case& c : cases) {
    for (const uint8_t first : {uint8_t{0x90}, uint8_t{0xB0}}) {
      UseDefaults();
      Set({{0, first}});
      Install({c.installed ? OtherKind::Vkd1200 : OtherKind::BoardOnly, c.board_decode, 0x40});
      TestHost& t = RunSettings(Down(10) + "6");
      const auto& shots = t.terminal.Snapshots();
      const std::string where = std::string(c.name) + (first == 0xB0 ? " from ON" : " from OFF");
      const bool holds = !c.message.empty();
      EXPECT_EQ(shots.at(1).TextAt(kValueColumn, ItemRow(11), 5),
                !holds && first == 0xB0 ? " ON  " : " OFF ")
          << where;
      const bool on_after = holds ? false : first != 0xB0;
      EXPECT_EQ(plug.Byte(kSection), on_after ? 0xB0 : 0x90) << where;
      EXPECT_EQ(shots.back().TextAt(kValueColumn, ItemRow(11), 5), on_after ? " ON  " : " OFF ")
          << where;
      EXPECT_EQ(Trim(shots.back().RowText(25)), c.message) << where;
    }
  }
}

TEST_F(DtmfTest, DecoderMirrorOnEntry) {
  // Bit 4 of the first byte is clear while a signalling decoder is on: the
  // 600-series sel call decode, or bit 2 of the 1200-series board's decode
  // byte (not the external alarms bit 3).
  struct Case {
    const char* name;
    Other other;
    uint8_t first_after;
  };
  const Case cases[] = {
      {"none", Other{}, 0x90},
      {"600 decode", Other{OtherKind::Vkd600, 0x40, 0x40}, 0x80},
      {"600 encode only", Other{OtherKind::Vkd600, 0x80, 0x40}, 0x90},
      {"1200 board bit 2", Other{OtherKind::Vkd1200, 0x04, 0x40}, 0x80},
      {"1200 external alarms", Other{OtherKind::Vkd1200, 0x08, 0x40}, 0x90},
      {"board bit 2, no 1200", Other{OtherKind::BoardOnly, 0x04, 0x40}, 0x90},
  };
  for (const Case& c : cases) {
    for (const uint8_t first : {uint8_t{0x80}, uint8_t{0x90}, uint8_t{0xD0}}) {
      UseDefaults();
      Set({{0, first}});
      Install(c.other);
      RunSettings("");
      EXPECT_EQ(plug.Byte(kSection), c.first_after) << c.name << " from " << int(first);
    }
  }
}

TEST_F(DtmfTest, NotInstalledOrNoBand) {
  // Not installed: the message and no screen.
  UseDefaults();
  Set({{0, 0x10}});
  TestHost& t = Run(DtmfEditor, "");
  EXPECT_TRUE(t.terminal.Snapshots().empty());
  EXPECT_EQ(Trim(t.Row(25)), "Option was not selected on the System menu.");

  // No band: Up, Down and Enter stay on item 1, which still steps.
  UseDefaults();
  plug.BandIndex = 0;
  TestHost& b = Run(DtmfEditor, "28\r6N" + std::string("2\r4N"));
  const auto& shots = b.terminal.Snapshots();
  for (size_t k = 0; k < shots.size(); ++k) {
    EXPECT_TRUE(HighlightedAt(shots[k], k < 5 ? 22 : 15, k < 5 ? 9 : 8)) << "key " << k;
  }
  EXPECT_EQ(plug.Byte(kSection + kFunctions), 0x03);  // unit call off, then AND muting
}

TEST_F(DtmfTest, HelpShowsTheItemsSection) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  // H on Ph item 3 and on DT item 11: the return line, the item's section,
  // then the same screen with the same item.
  TestHost& t = Run(DtmfEditor, "22HNN" + Down(10) + "HNN");
  const auto& shots = t.terminal.Snapshots();
  const std::string back =
      "       Press N to return to DTMF CALL / TELEPHONE INTERCONNECT PROGRAMMING";
  const host::TextScreen& ph_help = shots.at(3);
  EXPECT_EQ(ph_help.RowText(1).substr(0, back.size()), back);
  EXPECT_EQ(ph_help.TextAt(1, 4, 31), "TELEPHONE INTERCONNECT - DECODE");
  EXPECT_TRUE(HighlightedAt(shots.at(4), 22, 13));
  const host::TextScreen& dt_help = shots.at(16);
  EXPECT_EQ(dt_help.RowText(1).substr(0, back.size()), back);
  EXPECT_EQ(dt_help.TextAt(1, 4, 16), "HORN AND LIGHTS ");
  EXPECT_TRUE(HighlightedAt(shots.at(17), 15, ItemRow(11)));
}

// The slaved fields from entry to leaving: the first byte, the functions,
// the allocation, the owner bytes of encryption and DTMF, and the slaved
// bytes of modes 1, 2, 20 (the last) and slot 32 (past the modes, moved
// with them).
struct SlavedState {
  uint8_t first;
  uint8_t allocation;
  uint8_t encryption_owner;
  uint8_t dtmf_owner;
  std::array<uint8_t, 4> modes;
  bool operator==(const SlavedState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SlavedState& s) {
  return out << "first " << int(s.first) << " allocation " << int(s.allocation) << " owners "
             << int(s.encryption_owner) << ' ' << int(s.dtmf_owner) << " modes " << int(s.modes[0])
             << ' ' << int(s.modes[1]) << ' ' << int(s.modes[2]) << ' ' << int(s.modes[3]);
}

constexpr std::array<int, 4> kModes = {1, 2, 20, 32};

class DtmfSlavedTest : public DtmfTest {
 protected:
  void Load(const SlavedState& s) {
    plug.Byte(kSection) = s.first;
    plug.Byte(map::SlavedAllocation) = s.allocation;
    OwnerByte(plug, SlavedOwner::Encryption) = s.encryption_owner;
    OwnerByte(plug, SlavedOwner::Dtmf) = s.dtmf_owner;
    for (size_t i = 0; i < kModes.size(); ++i) {
      plug.Byte(SlavedByteOffset(plug, kModes[i])) = s.modes[i];
    }
  }
  SlavedState Now() const {
    SlavedState s{plug.Byte(kSection),
                  plug.Byte(map::SlavedAllocation),
                  OwnerByte(plug, SlavedOwner::Encryption),
                  OwnerByte(plug, SlavedOwner::Dtmf),
                  {}};
    for (size_t i = 0; i < kModes.size(); ++i) {
      s.modes[i] = plug.Byte(SlavedByteOffset(plug, kModes[i]));
    }
    return s;
  }
};

TEST_F(DtmfSlavedTest, FieldsReconciledOnLeaving) {
  // Unit call (1 bit) lies above telephone (2 bits); in the modes below,
  // u is the unit call bit, tt the telephone field and ee an encryption
  // field (basic dual code or on/off control, 2 bits).
  struct Case {
    const char* name;
    uint8_t functions;
    SlavedState before;
    std::string keys;  // on the settings screen
    SlavedState after;
    std::string_view message = {};
  };
  const std::string unit_call = Down(5) + "6";
  const std::string telephone = Down(6) + "6";
  const Case cases[] = {
      {"unit call on, nothing allocated",
       0x0F,
       {0x90, 0x00, 0, 0, {0, 0, 0, 0}},
       unit_call,
       {0x91, 0x01, 0, 0x01, {0, 0, 0, 0}}},
      {"telephone on, nothing allocated",
       0x0F,
       {0x90, 0x00, 0, 0, {0, 0, 0, 0}},
       telephone,
       {0x92, 0x03, 0, 0x03, {0, 0, 0, 0}}},
      {"both on: telephone at 0, unit call above it",
       0x0F,
       {0x90, 0x00, 0, 0, {0, 0, 0, 0}},
       unit_call + "2" + "6",
       {0x93, 0x07, 0, 0x07, {0, 0, 0, 0}}},
      // Modes: ee = 2, 1, 3, 3 at bits 1-0.
      {"unit call on below the encryption field",
       0x0F,
       {0x90, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}},
       unit_call,
       {0x91, 0x07, 0x06, 0x01, {0x04, 0x02, 0x06, 0x06}}},
      // ee at bits 1-0, u at bit 2: modes u ee = 1 10, 0 01, 1 11, 0 11.
      {"telephone on beside unit call and encryption",
       0x0F,
       {0x91, 0x07, 0x03, 0x04, {0x06, 0x01, 0x07, 0x03}},
       telephone,
       {0x93, 0x1F, 0x0C, 0x13, {0x18, 0x04, 0x1C, 0x0C}}},
      // ee at bits 4-3, u at bit 2, tt at bits 1-0: modes ee u tt = 11 1 10,
      // 01 0 01, 10 1 11, 00 0 00.
      {"telephone off: unit call and encryption move down",
       0x0F,
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}},
       telephone,
       {0x91, 0x07, 0x06, 0x01, {0x07, 0x02, 0x05, 0x00}}},
      {"unit call off: encryption moves down over it",
       0x0F,
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}},
       unit_call,
       {0x92, 0x0F, 0x0C, 0x03, {0x0E, 0x05, 0x0B, 0x00}}},
      {"both off",
       0x0F,
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}},
       unit_call + "2" + "6",
       {0x90, 0x03, 0x03, 0, {0x03, 0x01, 0x02, 0x00}}},
      {"unit call off, telephone on in one visit",
       0x0F,
       {0x91, 0x07, 0x03, 0x04, {0x06, 0x01, 0x07, 0x03}},
       unit_call + "2" + "6",
       {0x92, 0x0F, 0x0C, 0x03, {0x08, 0x04, 0x0C, 0x0C}}},
      {"both kept",
       0x0F,
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}},
       "",
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}}},
      {"off and on again in one visit",
       0x0F,
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}},
       unit_call + "4" + "2" + "66",
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}}},
      {"unit call deselected keeps its field",
       0x03,
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}},
       unit_call,
       {0x93, 0x1F, 0x18, 0x07, {0x1E, 0x09, 0x17, 0x00}}},
      // An image from elsewhere: the flag set and the owner byte empty.
      {"unit call flag without a field, switched off: nothing removed",
       0x0F,
       {0x91, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}},
       unit_call,
       {0x90, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}}},
      {"telephone flag without a field, switched off: nothing removed",
       0x0F,
       {0x92, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}},
       telephone,
       {0x90, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}}},
      {"both flags without fields, switched off: nothing removed",
       0x0F,
       {0x93, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}},
       unit_call + "2" + "6",
       {0x90, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}}},
      {"flag without a field, kept: the field is given",
       0x0F,
       {0x91, 0x03, 0x03, 0, {0x02, 0x01, 0x03, 0x03}},
       "",
       {0x91, 0x07, 0x06, 0x01, {0x04, 0x02, 0x06, 0x06}}},
      {"flag without a field and no bit free: switched off",
       0x0F,
       {0x91, 0xFF, 0xFF, 0, {0x81, 0x42, 0xFF, 0x00}},
       "",
       {0x90, 0xFF, 0xFF, 0, {0x81, 0x42, 0xFF, 0x00}}},
      {"telephone flag with unit call's bit only: the telephone field is given",
       0x0F,
       {0x93, 0x07, 0x03, 0x04, {0x06, 0x01, 0x07, 0x03}},
       "",
       {0x93, 0x1F, 0x0C, 0x13, {0x18, 0x04, 0x1C, 0x0C}}},
      // Owner bits without their flag: by their number, one is unit call's
      // field, two telephone's, three both (unit call on top); a field
      // without its flag is freed rather than left owned by nobody.
      {"three owner bits, telephone flag only: unit call's top bit freed",
       0x0F,
       {0x92, 0x07, 0, 0x07, {0x06, 0x01, 0x07, 0x03}},
       "",
       {0x92, 0x03, 0, 0x03, {0x02, 0x01, 0x03, 0x03}}},
      {"three owner bits, unit call flag only: the telephone field freed",
       0x0F,
       {0x91, 0x07, 0, 0x07, {0x06, 0x01, 0x07, 0x03}},
       "",
       {0x91, 0x01, 0, 0x01, {0x01, 0x00, 0x01, 0x00}}},
      {"two owner bits, unit call flag only: telephone's field freed, unit call given one",
       0x0F,
       {0x91, 0x07, 0x04, 0x03, {0x06, 0x01, 0x07, 0x03}},
       "",
       {0x91, 0x03, 0x02, 0x01, {0x02, 0x00, 0x02, 0x00}}},
      {"one owner bit, telephone flag only: unit call's bit freed, telephone given two",
       0x0F,
       {0x92, 0x03, 0x02, 0x01, {0x02, 0x01, 0x03, 0x03}},
       "",
       {0x92, 0x07, 0x04, 0x03, {0x04, 0x00, 0x04, 0x04}}},
      {"seven allocated: telephone refused",
       0x0F,
       {0x90, 0x7F, 0x7F, 0, {0x7F, 0, 0, 0}},
       telephone,
       {0x90, 0x7F, 0x7F, 0, {0x7F, 0, 0, 0}},
       "Mode Slaved Option Overflow."},
      {"seven allocated: unit call given the last bit",
       0x0F,
       {0x90, 0x7F, 0x7F, 0, {0x7F, 0, 0, 0}},
       unit_call,
       {0x91, 0xFF, 0xFE, 0x01, {0xFE, 0, 0, 0}}},
      {"all eight allocated: off and on again",
       0x0F,
       {0x93, 0xFF, 0xF8, 0x07, {0xA5, 0x5A, 0xFF, 0x00}},
       telephone + "4",
       {0x93, 0xFF, 0xF8, 0x07, {0xA5, 0x5A, 0xFF, 0x00}}},
  };
  for (const Case& c : cases) {
    UseDefaults();
    Set({{kFunctions, c.functions}});
    Load(c.before);
    TestHost& t = RunSettings(c.keys);
    EXPECT_EQ(Now(), c.after) << c.name;
    const std::vector<std::string> messages = MessageHistory(t);
    const bool shown =
        std::find(messages.begin(), messages.end(), std::string(c.message)) != messages.end();
    if (!c.message.empty()) {
      EXPECT_TRUE(shown) << c.name;
    }
  }
}

}  // namespace
