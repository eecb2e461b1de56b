// VRS PROGRAMMING and VRS PL PROGRAMMING: both screens' items as shown text
// and section bytes from the option's defaults, the two switches that
// refuse each other (an image with both on included), the repeater note,
// the variant kept for the configuration screen, the codes' rules with the
// second screen opening again until they hold, the slots tidied on leaving,
// a transmit code without a name, the destination steps and help.

#include "radio/options/vrs_screens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kSection = map::RepeaterSection;
// The timer byte 0x08 means 2 minutes with the monitor on BASE. The first slot holds 0x43, a code
// still to be given, while 0x03 in the other three means not in use. 0xFF as a destination reads
// as the current mode.
constexpr std::array<uint8_t, 16> kDefaults = {0x80, 0x00, 0x08, 0x03, 0x43, 0x03, 0x03, 0x03,
                                               0x04, 0x8F, 0x90, 0x9B, 0xFF, 0xFF, 0xFF, 0xFF};
// Section positions.
constexpr int kSwitches = 0;
// Bits 2-0 hold the mode steering. The first screen keeps three switches in the same byte: 0x40
// base repeater, 0x20 mobile detector, 0x08 VIP state.
constexpr int kSteering = 1;
// The low nibble is the time out timer as a single bit or zero, and bits 5-4 are the in-car
// monitor. A step of either must keep the other.
constexpr int kTimer = 2;
// Holds a bare tone code without the slot marker 0x40, or 0x03 for CSQ. Bit 0 of the switches byte
// says whether the type is PL.
constexpr int kTxCode = 3;
// First of four slots in bytes 4 to 7. With steering off, slot 1 is the repeater access PL. With
// steering on, the slots are the codes of mode steering #1 to #4.
constexpr int kSlot1 = 4;
// First of four destinations in bytes 12 to 15, in step with the slots: the one at kDest1 + k
// belongs to the slot at kSlot1 + k.
constexpr int kDest1 = 12;
// Slot values: XZ (0x3F), ZZ (0x37), 1A (0x0E) and 2A (0x34) with the
// slot marker.
constexpr uint8_t kXz = 0x7F;
constexpr uint8_t kZz = 0x77;
constexpr uint8_t k1a = 0x4E;
constexpr uint8_t k2a = 0x74;

constexpr std::string_view kBothRefused =
    "Cannot enable both Mobile PL Decode and Mobile Audio Repeat!";
constexpr std::string_view kDuplicate = "Duplicate PL codes are not allowed!";
constexpr std::string_view kSteeringUnprogrammed =
    "Mode Steering must be programmed with a PL code!";
constexpr std::string_view kAccessUnprogrammed = "Repeater Access PL code must be programmed!";

using Section = std::array<uint8_t, 16>;
using Bytes = std::vector<std::pair<int, uint8_t>>;  // section position, byte

// The first screen: value column 54, item k on row k + 7. The second:
// value column 53, items 1 to 4 on rows 8 to 11, mode steering #1 to #4
// on rows 14 to 17.
constexpr int kFirstValueColumn = 54;
int FirstRow(int item) {
  return item + 7;
}
int SecondRow(int item) {
  return item < 5 ? item + 7 : item + 8;
}
// Keys from the second screen's item 1 down to an item (the heading row is
// passed over).
std::string DownTo(int item) {
  // Row 13 counts as item 5 but takes no key, so item 6 needs four Downs and not five.
  return std::string(static_cast<size_t>(item < 5 ? item - 1 : item - 2), '2');
}

class VrsTest : public OptionEditorTest {
 protected:
  // The code tables must be built before a screen runs, as codes are typed and shown by name. The
  // section then starts from the defaults with the option switched on.
  VrsTest() {
    BuildCodeTables(codes);
    Use(kDefaults);
    options.Vrs.value = true;
  }

  // Rewrites the whole section before the changes, so nothing is left from an earlier case.
  // Changes apply in order and a later one for the same position wins, which the tables use to
  // override a default slot.
  void Use(const Section& bytes, const Bytes& changes = {}) {
    for (size_t i = 0; i < bytes.size(); ++i) plug.Byte(kSection + static_cast<int>(i)) = bytes[i];
    for (const auto& [pos, byte] : changes) plug.Byte(kSection + pos) = byte;
  }
  Section Now() const {
    Section bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = plug.Byte(kSection + static_cast<int>(i));
    return bytes;
  }
  // Takes the section by value, so the caller's bytes stay as they were and the result can serve
  // as the expected image.
  static Section With(Section bytes, const Bytes& changes) {
    for (const auto& [pos, byte] : changes) bytes[static_cast<size_t>(pos)] = byte;
    return bytes;
  }
};

// ---------------------------------------------------------------------------
// VRS PROGRAMMING

TEST_F(VrsTest, FirstScreenShowsTheDefaults) {
  // The access PL is programmed so that the second screen can be left.
  Use(kDefaults, {{kSlot1, kXz}});
  // The first N goes from the first screen to the second and the next leaves that one. Snapshot 0
  // is therefore the first screen as it opened.
  TestHost& t = Run(VrsEditor, "NN");
  const host::TextScreen& s = t.terminal.Snapshots().at(0);
  EXPECT_EQ(s.TextAt(1, 1, 15), "VRS PROGRAMMING");
  EXPECT_EQ(s.TextAt(65, 1, 10), "H for Help");
  EXPECT_EQ(s.TextAt(33, 1, 26), "Conventional ORLIND K 4400");
  EXPECT_EQ(s.At(1, 1).Foreground(), kWhite);
  EXPECT_EQ(s.At(33, 1).Foreground(), kLightGrey);
  // Labels from column 15, values from column 54 over the labels' ends.
  const std::pair<std::string_view, std::string_view> shown[] = {
      {" BASE REPEATER...........................", " DISABLED"},
      {" MOBILE DETECTOR.........................", " DISABLED"},
      {" MOBILE PL DECODE........................", " DISABLED"},
      {" MOBILE AUDIO REPEAT.....................", " DISABLED"},
      {" VIP CONTROL OF VRS......................", " DISABLED"},
      {" VIP STATE...............................", " N/A          "},
      {" ACCESS ACK AND TOT TONES................", " DISABLED"},
      {" TIME OUT TIMER DURATION.................", " 2 MIN   "},
      {" SINGLE TONE ENCODE/DECODE FREQ.........", " 847.5Hz"},
      {" IN-CAR-MONITOR DEFAULT.................", " BASE    "},
  };
  for (int item = 1; item <= 10; ++item) {
    const auto [label, value] = shown[item - 1];
    // The labels are 40 characters or more, but the value column is 39 to the right of column 15.
    // The value covers the end of the label, so the label is cut before comparing.
    const std::string want = std::string(label.substr(0, 39)) + std::string(value);
    EXPECT_EQ(s.TextAt(15, FirstRow(item), static_cast<int>(want.size())), want) << item;
  }
  EXPECT_TRUE(HighlightedAt(s, 15, FirstRow(1)));
  EXPECT_FALSE(HighlightedAt(s, 15, FirstRow(2)));
}

// Runs both screens for each row and compares the whole section. This also shows that passing
// through the second screen leaves the bytes of the first alone.
TEST_F(VrsTest, FirstScreenItemsStepTheirBytes) {
  struct Step {
    int item;
    std::string keys;
    Bytes before;
    Bytes after;
    std::string_view shown;
  };
  // The timer steps through 0, 1, 2, 4, 8 and back to 0, so 66 from 0x01 ends at 0x04. Item 9
  // moves by 2.5 Hz and rewrites bytes 8 to 11 as two pairs: going up to 850.0 Hz lowers the first
  // from 0x048F to 0x048E and raises the second from 0x909B to 0x9108.
  const Step steps[] = {
      {1, "6", {}, {{kSteering, 0x40}}, " ENABLED "},
      {1, "4", {{kSteering, 0x40}}, {{kSteering, 0x00}}, " DISABLED"},
      {2, "6", {}, {{kSteering, 0x20}}, " ENABLED "},
      {3, "6", {}, {{kSwitches, 0x82}}, " ENABLED "},
      {4, "4", {}, {{kSwitches, 0xA0}}, " ENABLED "},
      {5, "6", {}, {{kSwitches, 0x88}}, " ENABLED "},
      {6, "6", {}, {}, " N/A          "},  // VIP control disabled
      {6, "6", {{kSwitches, 0x88}}, {{kSteering, 0x08}}, " ACTIVE CLOSED"},
      {6, "4", {{kSwitches, 0x88}, {kSteering, 0x08}}, {{kSteering, 0x00}}, " ACTIVE OPEN  "},
      {7, "6", {}, {{kSwitches, 0x84}}, " ENABLED "},
      {8, "6", {}, {{kTimer, 0x00}}, " DISABLED"},
      {8, "4", {}, {{kTimer, 0x04}}, " 1 MIN   "},
      {8, "6", {{kTimer, 0x00}}, {{kTimer, 0x01}}, " 15 SEC  "},
      {8, "4", {{kTimer, 0x00}}, {{kTimer, 0x08}}, " 2 MIN   "},
      {8, "66", {{kTimer, 0x01}}, {{kTimer, 0x04}}, " 1 MIN   "},
      {8, "4", {{kTimer, 0x01}}, {{kTimer, 0x00}}, " DISABLED"},
      {8, "6", {{kTimer, 0x38}}, {{kTimer, 0x30}}, " DISABLED"},  // the monitor kept
      {9, "6", {}, {{8, 0x04}, {9, 0x8E}, {10, 0x91}, {11, 0x08}}, " 850.0Hz"},
      {9, "4", {}, {{8, 0x04}, {9, 0x90}, {10, 0x90}, {11, 0x2E}}, " 845.0Hz"},
      {10, "6", {}, {{kTimer, 0x18}}, " PORT    "},
      {10, "4", {}, {{kTimer, 0x28}}, " BOTH    "},
      {10, "6", {{kTimer, 0x28}}, {{kTimer, 0x08}}, " BASE    "},
      {10, "4", {{kTimer, 0x18}}, {{kTimer, 0x08}}, " BASE    "},
      {10, "64", {{kTimer, 0x38}}, {}, "UNKNOWN"},  // left as it is
  };
  for (const Step& s : steps) {
    Bytes before = s.before;
    // An access PL is needed because the second screen reopens without one, and the two closing N
    // keys would not be enough to finish. It goes in last and so wins over the default slot.
    before.emplace_back(kSlot1, kXz);
    Use(kDefaults, before);
    // Built from the image before the run, so a row with an empty after list demands that the keys
    // change nothing.
    const Section expected = With(Now(), s.after);
    const std::string keys = std::string(static_cast<size_t>(s.item - 1), '2') + s.keys;
    TestHost& t = Run(VrsEditor, keys + "NN");
    const std::string where = "item " + std::to_string(s.item) + " keys " + s.keys;
    EXPECT_EQ(Now(), expected) << where;
    // The screen after the row's own keys, before the first N. The final screen would be the
    // second one.
    const host::TextScreen& shot = t.terminal.Snapshots().at(keys.size());
    EXPECT_EQ(shot.TextAt(kFirstValueColumn, FirstRow(s.item), static_cast<int>(s.shown.size())),
              s.shown)
        << where;
    EXPECT_TRUE(HighlightedAt(shot, kFirstValueColumn, FirstRow(s.item))) << where;
  }
}

// The VIP state bit is set from the start but reads N/A until VIP control is enabled. Enabling and
// disabling item 5 must redraw item 6 at once, without the cursor going there.
TEST_F(VrsTest, VipControlRedrawsVipState) {
  Use(kDefaults, {{kSlot1, kXz}, {kSteering, 0x08}});
  TestHost& t = Run(VrsEditor,
                    "22226"
                    "4NN");
  const auto& shots = t.terminal.Snapshots();
  EXPECT_EQ(shots.at(4).TextAt(kFirstValueColumn, FirstRow(6), 14), " N/A          ");
  EXPECT_EQ(shots.at(5).TextAt(kFirstValueColumn, FirstRow(6), 14), " ACTIVE CLOSED");
  EXPECT_EQ(shots.at(6).TextAt(kFirstValueColumn, FirstRow(6), 14), " N/A          ");
  // The redraw of item 6 happens while item 5 is current, so it must use the normal colours.
  EXPECT_FALSE(HighlightedAt(shots.at(5), kFirstValueColumn, FirstRow(6)));
}

// A low nibble with more than one bit set is no timer value. It shows as UNKNOWN and in these
// cases is reduced to its bit 0: 3 and 0xF become 1, 6 and 0xA become 0. The monitor bits stay, so
// 0x3F becomes 0x31.
TEST_F(VrsTest, AStoredTimerWithoutMeaningIsMadeOneItHas) {
  struct Case {
    uint8_t stored;
    uint8_t made;
  };
  const Case cases[] = {{0x03, 0x01}, {0x06, 0x00}, {0x3F, 0x31}, {0x0A, 0x00}};
  for (const Case& c : cases) {
    Use(kDefaults, {{kSlot1, kXz}, {kTimer, c.stored}});
    TestHost& t = Run(VrsEditor, "NN");
    EXPECT_EQ(t.terminal.Snapshots().at(0).TextAt(kFirstValueColumn, FirstRow(8), 7), "UNKNOWN")
        << int(c.stored);
    EXPECT_EQ(plug.Byte(kSection + kTimer), c.made) << int(c.stored);
  }
}

// Mobile PL decode is bit 1 and mobile audio repeat bit 5 of the switches. A press is refused when
// it would set one beside the other. Clearing is allowed even with both set, or such an image
// could not be corrected from the screen.
TEST_F(VrsTest, PlDecodeAndAudioRepeatRefuseOnlyBeingSwitchedOnBesideTheOther) {
  struct Case {
    const char* name;
    uint8_t switches;
    int item;  // 3 mobile PL decode, 4 mobile audio repeat
    uint8_t after;
    bool refused;
  };
  const Case cases[] = {
      {"decode on, repeat refused", 0x82, 4, 0x82, true},
      {"repeat on, decode refused", 0xA0, 3, 0xA0, true},
      {"decode on, switched off", 0x82, 3, 0x80, false},
      {"repeat on, switched off", 0xA0, 4, 0x80, false},
      {"both on from an image, decode off", 0xA2, 3, 0xA0, false},
      {"both on from an image, repeat off", 0xA2, 4, 0x82, false},
  };
  for (const Case& c : cases) {
    Use(kDefaults, {{kSlot1, kXz}, {kSwitches, c.switches}});
    // Either step key toggles a switch, so one 6 serves for both turning on and turning off.
    const std::string keys = std::string(static_cast<size_t>(c.item - 1), '2') + "6";
    TestHost& t = Run(VrsEditor, keys + "NN");
    EXPECT_EQ(plug.Byte(kSection + kSwitches), c.after) << c.name;
    const host::TextScreen& shot = t.terminal.Snapshots().at(keys.size());
    if (c.refused) {
      EXPECT_EQ(Trim(shot.RowText(25)), kBothRefused) << c.name;
      // The message has 60 characters and is centred on the 80 columns, so it begins in column 11.
      EXPECT_TRUE(shot.At(11, 25).Blink()) << c.name;
    } else {
      // A press that is accepted must leave the message row empty.
      EXPECT_EQ(Trim(shot.RowText(25)), "") << c.name;
    }
  }
}

// The note stands while item 3 is current and enabled. It must appear on arrival by any move or on
// switching on, and go on leaving or switching off.
TEST_F(VrsTest, TheRepeaterNoteComesWithMobilePlDecode) {
  // Each case: the switches byte, the keys, and after which of them (by
  // count) the note must stand and be gone.
  struct Case {
    const char* name;
    uint8_t switches;
    std::string keys;
    std::vector<size_t> shown_after;
  };
  // A last Up takes the cursor to item 2 and the note away.
  const Case cases[] = {
      {"switched on", 0x80, "226", {3}},
      {"switched off", 0x82, "226", {2}},
      {"down onto it", 0x82, "22", {2}},
      {"enter onto it", 0x82, "2\r", {2}},
      {"down and up onto it", 0x82, "2228", {2, 4}},
      {"onto it while disabled", 0x80, "2228", {}},
  };
  for (const Case& c : cases) {
    Use(kDefaults, {{kSlot1, kXz}, {kSwitches, c.switches}});
    TestHost& t = Run(VrsEditor, c.keys + "8NN");
    const auto& shots = t.terminal.Snapshots();
    // Starts at the first key and runs one past the listed keys, to include the added Up. That
    // count is in no shown_after list, so the note is required to be gone there.
    for (size_t k = 1; k <= c.keys.size() + 1; ++k) {
      const bool note =
          std::find(c.shown_after.begin(), c.shown_after.end(), k) != c.shown_after.end();
      const host::TextScreen& s = shots.at(k);
      EXPECT_EQ(s.TextAt(36, 23, 4), note ? "NOTE" : "    ") << c.name << " key " << k;
      // Compares against blanks over the full width of the text, so a partly erased note fails.
      EXPECT_EQ(s.TextAt(13, 24, 54), note
                                          ? "The VRS will not repeat base-to-portable on user modes"
                                          : std::string(54, ' '))
          << c.name << " key " << k;
      EXPECT_EQ(s.TextAt(21, 25, 38),
                note ? "that do not have PL or DPL programmed." : std::string(38, ' '))
          << c.name << " key " << k;
      if (note) {
        EXPECT_EQ(s.At(36, 23).Foreground(), kWhite);
      }
    }
  }
}

// Toggling the detector sets the variant to 2 for on and 1 for off. On leaving, the saved copy
// becomes the lower of itself and the variant: saved 2 with variant 1 gives 1, but saved 1 with
// variant 2 stays 1.
TEST_F(VrsTest, MobileDetectorSetsTheVariantAndTheSavedCopyIsLowered) {
  struct Case {
    const char* name;
    uint8_t steering;
    int variant, saved;
    std::string keys;
    int variant_after, saved_after;
  };
  // In the untouched rows the steering bit disagrees with the variant on purpose. The variant then
  // stays as it was, so it follows the key and is not worked out from the stored bit.
  const Case cases[] = {
      {"switched on", 0x00, 1, 1, "26", 2, 1},       {"switched off", 0x20, 2, 2, "26", 1, 1},
      {"on and off again", 0x00, 1, 2, "264", 1, 1}, {"not touched", 0x20, 1, 2, "", 1, 1},
      {"saved below", 0x00, 2, 1, "", 2, 1},
  };
  for (const Case& c : cases) {
    Use(kDefaults, {{kSlot1, kXz}, {kSteering, c.steering}});
    options.VrsVariant = c.variant;
    options.VrsVariantSaved = c.saved;
    Run(VrsEditor, c.keys + "NN");
    EXPECT_EQ(options.VrsVariant, c.variant_after) << c.name;
    EXPECT_EQ(options.VrsVariantSaved, c.saved_after) << c.name;
  }
}

// A band index of 0 does not stop the cursor on these screens. Up from item 1 wraps to 10 and Down
// from 10 returns to 1.
TEST_F(VrsTest, MovesAlwaysActAndWrap) {
  plug.BandIndex = 0;
  Use(kDefaults, {{kSlot1, kXz}});
  TestHost& t = Run(VrsEditor,
                    "8"
                    "2"
                    "2"
                    "NN");
  const auto& shots = t.terminal.Snapshots();
  EXPECT_TRUE(HighlightedAt(shots.at(1), 15, FirstRow(10)));
  EXPECT_TRUE(HighlightedAt(shots.at(2), 15, FirstRow(1)));
  EXPECT_TRUE(HighlightedAt(shots.at(3), 15, FirstRow(2)));
}

// ---------------------------------------------------------------------------
// VRS PL PROGRAMMING

TEST_F(VrsTest, SecondScreenShowsTheDefaults) {
  // With the default slot the screen cannot be left, so the keys go to item 4 and enter XZ before
  // the last N. The checks read snapshot 1, taken before any of that.
  TestHost& t = Run(VrsEditor,
                    "N"
                    "2226XZ\r"
                    "N");
  const host::TextScreen& s = t.terminal.Snapshots().at(1);
  EXPECT_EQ(s.TextAt(1, 1, 18), "VRS PL PROGRAMMING");
  EXPECT_EQ(s.TextAt(65, 1, 10), "H for Help");
  EXPECT_EQ(s.TextAt(33, 1, 26), "Conventional ORLIND K 4400");
  // Labels from column 19, values from column 53.
  const std::pair<std::string_view, std::string_view> shown[] = {
      {" VRS TX CODE TYPE.................", " CSQ"},
      {" TX/RX MODE STEERING..............", " DISABLED               "},
      {" NUMBER OF MODE STEERING..........", " N/A"},
      {" REPEATER ACCESS PL...............", " ** "},
  };
  for (int item = 1; item <= 4; ++item) {
    const auto [label, value] = shown[item - 1];
    EXPECT_EQ(s.TextAt(19, SecondRow(item), 34), label) << item;
    EXPECT_EQ(s.TextAt(53, SecondRow(item), static_cast<int>(value.size())), value) << item;
  }
  EXPECT_EQ(s.TextAt(40, 13, 21), "PL CODE   DESTINATION");
  for (int j = 1; j <= 4; ++j) {
    // With steering disabled none of the four slots is a steering code, so both columns read N/A.
    EXPECT_EQ(s.TextAt(19, 13 + j, 43),
              " MODE STEERING #" + std::to_string(j) + ":     N/A         N/A     ")
        << j;
  }
  EXPECT_TRUE(HighlightedAt(s, 19, 8));
}

// The heading on row 13 must be skipped in both directions. Four Downs go from item 4 to 6, and an
// Up from there returns to 4. Enter moves like Down.
TEST_F(VrsTest, SecondScreenMovesPassTheHeading) {
  struct Case {
    std::string keys;
    int item;
  };
  const Case cases[] = {{"8", 9},       {"222", 4},      {"2222", 6},    {"22228", 4},
                        {"2222222", 9}, {"22222222", 1}, {"\r\r\r\r", 6}};
  for (const Case& c : cases) {
    Use(kDefaults, {{kSlot1, kXz}});
    TestHost& t = Run(VrsEditor, "N" + c.keys + "N");
    // The offset of 1 accounts for the N that opened this screen.
    const host::TextScreen& s = t.terminal.Snapshots().at(1 + c.keys.size());
    EXPECT_TRUE(HighlightedAt(s, 19, SecondRow(c.item))) << c.keys;
    EXPECT_FALSE(HighlightedAt(s, 40, 13)) << c.keys;
  }
}

// Covers each kind of item, including the keys that must have no effect because the item reads
// N/A.
TEST_F(VrsTest, SecondScreenItemsStepTheirBytes) {
  // From the defaults with the access PL ZZ (and, where it says so, mode
  // steering). The keys are typed on the item; the screen is read as N is
  // asked for; the bytes after leaving (slots tidied).
  struct Step {
    const char* name;
    int item;
    std::string keys;
    Bytes before;
    Bytes after;
    std::string_view shown;
    // The initializer lets rows that expect no message leave the field out.
    std::vector<std::string> messages = {};
  };
  // Steering moves like a single bit in a 3-bit field: up shifts left and drops what leaves the
  // field, down shifts right. So 3 goes to 6, 5 to 2 and 7 down to 3, while 4 up gives 0, and 0
  // enters again at 1 or at 4. On the code type the first key only opens the choice, later keys
  // flip it and Enter takes it, so 6 and Enter keeps CSQ.
  const Step steps[] = {
      {"type stays CSQ", 1, "6\r", {}, {}, " CSQ", {"Select code type and press ENTER."}},
      {"type PL, code XA",
       1,
       "66\rXA\r",
       {},
       {{kSwitches, 0x81}, {kTxCode, 0x3E}},
       " XA ",
       {"Select code type and press ENTER.", "Enter PL code and press ENTER."}},
      {"type flipped twice", 1, "664\r", {}, {}, " CSQ", {"Select code type and press ENTER."}},
      {"a name not a tone, then one",
       1,
       "66\rWZ\r1a\r",
       {},
       {{kSwitches, 0x81}, {kTxCode, 0x0E}},
       " 1A ",
       {"Select code type and press ENTER.", "Enter PL code and press ENTER.", "Invalid PL Code."}},
      {"PL back to CSQ",
       1,
       "64\r",
       {{kSwitches, 0x81}, {kTxCode, 0x3E}},
       {{kSwitches, 0x80}, {kTxCode, 0x03}},
       " CSQ",
       {"Select code type and press ENTER."}},
      {"steering up from disabled", 2, "6", {}, {{kSteering, 0x01}}, " TX ONLY STEERING       "},
      {"steering 1 up",
       2,
       "6",
       {{kSteering, 0x01}},
       {{kSteering, 0x02}},
       " TX STEERING/RX LATCHING"},
      {"steering 2 up",
       2,
       "6",
       {{kSteering, 0x02}},
       {{kSteering, 0x04}},
       " TX STEERING/RX STEERING"},
      {"steering 4 up",
       2,
       "6",
       {{kSteering, 0x04}},
       {{kSteering, 0x00}},
       " DISABLED               "},
      {"steering down from disabled", 2, "4", {}, {{kSteering, 0x04}}, " TX STEERING/RX STEERING"},
      {"steering 2 down",
       2,
       "4",
       {{kSteering, 0x02}},
       {{kSteering, 0x01}},
       " TX ONLY STEERING       "},
      {"steering 1 down",
       2,
       "4",
       {{kSteering, 0x01}},
       {{kSteering, 0x00}},
       " DISABLED               "},
      {"steering 3 up, the other bits kept",
       2,
       "6",
       {{kSteering, 0x63}},
       {{kSteering, 0x66}},
       " UNKNOWN                "},
      {"steering 5 up",
       2,
       "6",
       {{kSteering, 0x05}},
       {{kSteering, 0x02}},
       " TX STEERING/RX LATCHING"},
      {"steering 7 down",
       2,
       "4",
       {{kSteering, 0x07}},
       {{kSteering, 0x03}},
       " UNKNOWN                "},
      {"count down",
       3,
       "4",
       {{kSteering, 0x01}, {kSlot1 + 1, kXz}},
       {{kSlot1 + 1, 0x03}, {kDest1 + 1, 0xFF}},
       "  1 "},
      {"count up wraps",
       3,
       "6",
       {{kSteering, 0x01}, {kSlot1 + 1, kXz}, {kSlot1 + 2, k1a}, {kSlot1 + 3, k2a}},
       {{kSlot1 + 1, 0x03}, {kSlot1 + 2, 0x03}, {kSlot1 + 3, 0x03}},
       "  1 "},
      {"count without steering", 3, "6", {}, {}, " N/A"},
      {"access PL", 4, "6XZ\r", {}, {{kSlot1, kXz}}, " XZ ", {"Enter PL code and press ENTER."}},
      {"access PL with steering", 4, "6", {{kSteering, 0x01}}, {}, " N/A"},
      {"steering code and destination",
       6,
       "61A\r66\r",
       {{kSteering, 0x04}},
       {{kSlot1, k1a}, {kDest1, 2}},
       "     1A      USR MODE  2 ",
       {"Enter PL code and press ENTER.", "Select mode using \x1B or \x1A keys and press ENTER."}},
      {"steering entry past the count",
       7,
       "6",
       {{kSteering, 0x04}},
       {},
       "     N/A         N/A     "},
      {"steering entry without steering", 6, "6", {}, {}, "     N/A         N/A     "},
  };
  for (const Step& s : steps) {
    // ZZ comes first and the row's own bytes after it, so a row may replace the access PL or add
    // further slots.
    Bytes before = {{kSlot1, kZz}};
    before.insert(before.end(), s.before.begin(), s.before.end());
    Use(kDefaults, before);
    // Slots beyond the count are expected at 0x03 and their destinations at 0xFF, since leaving
    // tidies them. This is why the count rows list slot bytes as changed although no code was
    // typed.
    const Section expected = With(Now(), s.after);
    const std::string keys = "N" + DownTo(s.item) + s.keys;
    TestHost& t = Run(VrsEditor, keys + "N");
    EXPECT_EQ(Now(), expected) << s.name;
    const host::TextScreen& shot = t.terminal.Snapshots().at(keys.size());
    // Items 1 to 4 have a 34-column label from column 19. The steering rows have an 18-column one,
    // so their values start at 37.
    const int column = s.item < 5 ? 53 : 37;
    EXPECT_EQ(shot.TextAt(column, SecondRow(s.item), static_cast<int>(s.shown.size())), s.shown)
        << s.name;
    EXPECT_TRUE(HighlightedAt(shot, column, SecondRow(s.item))) << s.name;
    // Compares the messages in order, so an unexpected prompt or a missing refusal fails even when
    // the final bytes are right.
    EXPECT_EQ(MessageHistory(t), s.messages) << s.name;
  }
}

// Turning steering on changes what slot 1 means, and changing the count opens or closes steering
// rows. The rows affected have to be redrawn although the cursor is elsewhere.
TEST_F(VrsTest, SteeringChangesRedrawTheDependentRows) {
  // Steering switched on: the count reads 1, the access PL N/A, mode
  // steering #1 shows slot 1's code; the count raised to 2: #2 reads "**".
  Use(kDefaults, {{kSlot1, kZz}});
  TestHost& t = Run(VrsEditor,
                    "N"
                    "26"
                    "26"
                    "4"
                    "84"
                    "N");
  const auto& shots = t.terminal.Snapshots();
  const host::TextScreen& on = shots.at(3);
  // The count starts at 1 because slot 1 is the only one holding a code.
  EXPECT_EQ(on.TextAt(53, 10, 4), "  1 ");
  EXPECT_EQ(on.TextAt(53, 11, 4), " N/A");
  EXPECT_EQ(on.TextAt(37, 14, 25), "     ZZ      CURRENT MODE");
  EXPECT_EQ(on.TextAt(37, 15, 25), "     N/A         N/A     ");
  const host::TextScreen& two = shots.at(5);
  // Raising the count opens slot 2, which still has no code, so it shows two stars and its
  // destination reads the current mode.
  EXPECT_EQ(two.TextAt(37, 15, 25), "     **      CURRENT MODE");
  EXPECT_FALSE(HighlightedAt(two, 37, 15));
  EXPECT_EQ(shots.at(6).TextAt(37, 15, 25), "     N/A         N/A     ");
  // Steering off again: the access PL is slot 1's code.
  EXPECT_EQ(t.Text(53, 11, 4), " ZZ ");
}

// The destinations form a ring of 0xFF and 1 to 16: up from 16 gives 0xFF, and up again gives 1.
// Values off the ring also end at 0xFF here, as 20 does going up and 0 going down.
TEST_F(VrsTest, DestinationStepsThroughTheUserModes) {
  // 16 user modes; mode steering #1 gets code ZZ, then the keys, Enter.
  struct Case {
    uint8_t from;
    std::string keys;
    uint8_t to;
    std::string_view shown;
  };
  const Case cases[] = {
      {16, "6", 0xFF, "CURRENT MODE"}, {0xFF, "6", 1, "USR MODE  1 "},
      {16, "66", 1, "USR MODE  1 "},   {0xFF, "4", 16, "USR MODE 16 "},
      {1, "4", 0xFF, "CURRENT MODE"},  {9, "6", 10, "USR MODE 10 "},
      {10, "4", 9, "USR MODE  9 "},    {20, "6", 0xFF, "CURRENT MODE"},
      {0, "4", 0xFF, "CURRENT MODE"},  {5, "", 5, "USR MODE  5 "},
  };
  for (const Case& c : cases) {
    Use(kDefaults, {{kSteering, 0x01}, {kSlot1, kXz}, {kDest1, c.from}});
    // The destination can be chosen only after a code is accepted, so ZZ is entered first. It
    // replaces XZ, which shows below that the new code was stored.
    const std::string keys = "N" + DownTo(6) + "6ZZ\r" + c.keys;
    TestHost& t = Run(VrsEditor, keys + "\rN");
    EXPECT_EQ(plug.Byte(kSection + kDest1), c.to) << int(c.from) << " " << c.keys;
    // Taken before Enter, while the choice is still open and its prompt is on row 25.
    const host::TextScreen& shot = t.terminal.Snapshots().at(keys.size());
    EXPECT_EQ(shot.TextAt(50, 14, 12), c.shown) << int(c.from) << " " << c.keys;
    EXPECT_EQ(shot.TextAt(18, 25, 46), "Select mode using \x1B or \x1A keys and press ENTER.");
    EXPECT_EQ(shot.At(18, 25).Foreground(), kWhite);
    EXPECT_EQ(plug.Byte(kSection + kSlot1), kZz);
    // After Enter the line is drawn whole again and the prompt is gone.
    const host::TextScreen& done = t.terminal.Snapshots().at(keys.size() + 1);
    EXPECT_EQ(done.TextAt(37, 14, 25), "     ZZ      " + std::string(c.shown));
    EXPECT_EQ(Trim(done.RowText(25)), "");
  }
}

// The type bit and the code byte must agree. PL needs a code that has a name, and CSQ goes with
// 0x03. When either half does not fit, both are set to CSQ.
TEST_F(VrsTest, ATransmitCodeWithoutANameIsMadeCsqWhole) {
  struct Case {
    const char* name;
    uint8_t switches, code;
    std::string_view shown;
    uint8_t switches_after, code_after;
  };
  // 0x7F is XZ with the slot marker. It names a tone in a slot but not here, because the transmit
  // code is kept without the marker.
  const Case cases[] = {
      {"PL without a name", 0x81, 0x01, " CSQ", 0x80, 0x03},
      {"PL with the slot marker", 0x81, 0x7F, " CSQ", 0x80, 0x03},
      {"PL with a name", 0x81, 0x3F, " XZ ", 0x81, 0x3F},
      {"CSQ with a code", 0x80, 0x3F, " CSQ", 0x80, 0x03},
  };
  for (const Case& c : cases) {
    Use(kDefaults, {{kSlot1, kZz}, {kSwitches, c.switches}, {kTxCode, c.code}});
    TestHost& t = Run(VrsEditor, "NN");
    EXPECT_EQ(t.terminal.Snapshots().at(1).TextAt(53, 8, 4), c.shown) << c.name;
    EXPECT_EQ(plug.Byte(kSection + kSwitches), c.switches_after) << c.name;
    EXPECT_EQ(plug.Byte(kSection + kTxCode), c.code_after) << c.name;
  }
}

// An unreadable slot counts as not given, so the first attempt to leave is refused, and the typed
// ZZ then replaces the byte.
TEST_F(VrsTest, ASlotWithoutANameIsMadeOneToProgram) {
  // Slot 1 holds a byte no tone has: "**", and the access PL must be
  // programmed before the screen can be left.
  Use(kDefaults, {{kSlot1, 0x80}});
  TestHost& t = Run(VrsEditor,
                    "N"
                    "N"
                    "2226ZZ\r"
                    "N");
  EXPECT_EQ(t.terminal.Snapshots().at(1).TextAt(53, 11, 4), " ** ");
  EXPECT_EQ(Trim(t.terminal.Snapshots().at(2).RowText(25)), kAccessUnprogrammed);
  EXPECT_EQ(plug.Byte(kSection + kSlot1), kZz);
}

// A slot holding a tone's code without the slot marker reads as that tone;
// it is kept with the marker, and the rules compare it as the tone shown.
TEST_F(VrsTest, ASlotWithoutTheMarkerIsTheToneItShows) {
  struct Case {
    const char* name;
    Bytes before;
    int column, row;  // where the slot's code is shown
    std::string_view shown;
    std::string_view refused;  // as the second screen is first left
    std::string keys;          // then, to make the codes hold, and N
    Bytes after;
  };
  const Case cases[] = {
      {"access PL as the PL transmit code",
       {{kSwitches, 0x81}, {kTxCode, 0x3F}, {kSlot1, 0x3F}},
       53,
       11,
       " XZ ",
       kDuplicate,
       "66\rN",  // the type made CSQ
       {{kSlot1, kXz}}},
      {"two mode steering codes alike",
       {{kSteering, 0x01}, {kSlot1, 0x3F}, {kSlot1 + 1, kXz}},
       37,
       14,
       "     XZ      ",
       kDuplicate,
       "224N",  // one mode steering
       {{kSteering, 0x01}, {kSlot1, kXz}}},
      {"alone", {{kSlot1, 0x37}}, 53, 11, " ZZ ", "", "", {{kSlot1, kZz}}},
  };
  for (const Case& c : cases) {
    Use(kDefaults, c.before);
    // The second N is the attempt to leave. Where it is refused, the screen opens again on item 1
    // and the keys that follow are counted from there.
    TestHost& t = Run(VrsEditor, "NN" + c.keys);
    const host::TextScreen& second = t.terminal.Snapshots().at(1);
    EXPECT_EQ(second.TextAt(c.column, c.row, static_cast<int>(c.shown.size())), c.shown) << c.name;
    if (!c.refused.empty()) {
      // Guards the access to snapshot 2 below, which does not exist if the screen was left on the
      // second key.
      ASSERT_GT(t.terminal.Snapshots().size(), 2u) << c.name << ": left at once";
      EXPECT_EQ(Trim(t.terminal.Snapshots().at(2).RowText(25)), c.refused) << c.name;
    }
    EXPECT_EQ(Now(), With(kDefaults, c.after)) << c.name;
    // The number of keys read proves that the screen closed on the last N and not earlier, with
    // keys still waiting.
    EXPECT_EQ(t.terminal.KeysTaken(), 2 + c.keys.size()) << c.name;
  }
}

// ---------------------------------------------------------------------------
// The codes' rules, and the second screen until they hold.

TEST(CheckVrsCodes, TheLastRuleBrokenGivesTheMessage) {
  struct Case {
    const char* name;
    uint8_t switches, steering, tx;
    std::array<uint8_t, 4> slots;
    int count;
    std::string_view message;
  };
  // The slot marker together with 0x03: a slot in use that has no code yet. Two of them are
  // reported as not programmed and not as duplicates.
  constexpr uint8_t kTodo = 0x43;
  // With steering on, the transmit code is compared even if the type bit says CSQ. When both
  // faults occur the later slot decides: XZ, XZ, not given reports the missing code, while not
  // given, ZZ, ZZ reports the duplicate.
  const Case cases[] = {
      {"blank option", 0x80, 0, 0x03, {kTodo, kTodo, kTodo, kTodo}, 1, kAccessUnprogrammed},
      {"access PL given", 0x80, 0, 0x03, {kXz, kTodo, kTodo, kTodo}, 1, ""},
      {"PL transmit code equal to access", 0x81, 0, 0x3F, {kXz, 3, 3, 3}, 1, kDuplicate},
      {"CSQ type, same code byte", 0x80, 0, 0x3F, {kXz, 3, 3, 3}, 1, ""},
      {"PL transmit code different", 0x81, 0, 0x37, {kXz, 3, 3, 3}, 1, ""},
      {"steering, all given", 0x80, 1, 0x03, {kXz, kZz, k1a, kTodo}, 3, ""},
      {"steering, #2 not given", 0x80, 1, 0x03, {kXz, kTodo, kZz, kTodo}, 3, kSteeringUnprogrammed},
      {"steering, slot beyond the count ignored", 0x80, 4, 0x03, {kXz, kZz, kXz, kTodo}, 2, ""},
      {"steering, two equal codes", 0x80, 2, 0x03, {kXz, kZz, kXz, kTodo}, 3, kDuplicate},
      {"steering, transmit code equal", 0x81, 1, 0x37, {kXz, kZz, 3, 3}, 2, kDuplicate},
      {"steering, transmit code equal, CSQ type bit",
       0x80,
       1,
       0x37,
       {kXz, kZz, 3, 3},
       2,
       kDuplicate},
      {"steering, unprogrammed after a duplicate",
       0x80,
       1,
       0x03,
       {kXz, kXz, kTodo, 3},
       3,
       kSteeringUnprogrammed},
      {"steering, duplicate after an unprogrammed",
       0x80,
       1,
       0x03,
       {kTodo, kZz, kZz, 3},
       3,
       kDuplicate},
      {"steering, two unprogrammed", 0x80, 1, 0x03, {kTodo, kTodo, 3, 3}, 2, kSteeringUnprogrammed},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    plug.Byte(kSection + kSwitches) = c.switches;
    plug.Byte(kSection + kSteering) = c.steering;
    plug.Byte(kSection + kTxCode) = c.tx;
    for (int k = 0; k < 4; ++k) plug.Byte(kSection + kSlot1 + k) = c.slots[static_cast<size_t>(k)];
    // The count is passed in and not read from the slots, so XZ, ZZ, XZ passes with a count of 2
    // and is refused with 3.
    EXPECT_EQ(CheckVrsCodes(plug, c.count), c.message) << c.name;
  }
}

// The count is the position of the last slot with a code, and at least 1. XZ, 3, ZZ, 3 gives 3, so
// the gap at slot 2 is a code still to be given and not a smaller count.
TEST(DeriveSteeringCount, SlotsNotInUseAreToBeProgrammed) {
  struct Case {
    std::array<uint8_t, 4> slots;
    int count;
    std::array<uint8_t, 4> after;
  };
  const Case cases[] = {
      {{kXz, 3, kZz, 3}, 3, {kXz, 0x43, kZz, 0x43}},
      {{3, 3, 3, 3}, 1, {0x43, 0x43, 0x43, 0x43}},
      {{0x43, 3, 3, 3}, 1, {0x43, 0x43, 0x43, 0x43}},
      {{kXz, kZz, k1a, k2a}, 4, {kXz, kZz, k1a, k2a}},
      {{3, 3, 3, kXz}, 4, {0x43, 0x43, 0x43, kXz}},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    for (int k = 0; k < 4; ++k) plug.Byte(kSection + kSlot1 + k) = c.slots[static_cast<size_t>(k)];
    // The call also rewrites the slots, turning 0x03 into 0x43. It has to run before the bytes are
    // compared.
    EXPECT_EQ(DeriveSteeringCount(plug), c.count);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(plug.Byte(kSection + kSlot1 + k), c.after[static_cast<size_t>(k)]) << k;
    }
  }
}

// Leaving is refused as long as slot 1 has no code. Each refusal draws the screen anew with the
// message and keeps the cursor on the item it was left on.
TEST_F(VrsTest, ABlankOptionReopensUntilTheAccessPlIsGiven) {
  // N twice refused; the cursor taken to item 4 and N refused again (the
  // screen comes back on item 4); the code given, and N leaves.
  TestHost& t = Run(VrsEditor,
                    "N"
                    "N"
                    "N"
                    "222N"
                    "6XZ\r"
                    "N");
  const auto& shots = t.terminal.Snapshots();
  // The counts at which an N has just been refused: the second and third key, and the seventh
  // after three Downs.
  for (const size_t k : {2u, 3u, 7u}) {
    const host::TextScreen& s = shots.at(k);
    EXPECT_EQ(s.TextAt(1, 1, 18), "VRS PL PROGRAMMING") << k;
    EXPECT_EQ(Trim(s.RowText(25)), kAccessUnprogrammed) << k;
    EXPECT_TRUE(s.At(19, 25).Blink()) << k;
    EXPECT_EQ(s.TextAt(19, 8, 17), " VRS TX CODE TYPE") << "drawn whole";
  }
  EXPECT_TRUE(HighlightedAt(shots.at(3), 19, 8));
  EXPECT_TRUE(HighlightedAt(shots.at(7), 19, 11)) << "back on the item it was left on";
  // Starting the entry replaces the refusal on the message row.
  EXPECT_EQ(Trim(shots.at(8).RowText(25)), "Enter PL code and press ENTER.");
  EXPECT_EQ(Now(), With(kDefaults, {{kSlot1, kXz}}));
}

TEST_F(VrsTest, APlTransmitCodeMayNotBeTheAccessCode) {
  // Transmit code XZ with access PL XZ: refused; the type set back to CSQ,
  // the same access code is taken.
  Use(kDefaults, {{kSwitches, 0x81}, {kTxCode, 0x3F}, {kSlot1, kXz}});
  // After the refusal the first 6 opens the type choice, 4 flips it to CSQ and Enter takes it.
  // That also resets the transmit code to 0x03, so it no longer matches the access PL.
  TestHost& t = Run(VrsEditor,
                    "N"
                    "N"
                    "64\r"
                    "N");
  EXPECT_EQ(Trim(t.terminal.Snapshots().at(2).RowText(25)), kDuplicate);
  EXPECT_EQ(Now(), With(kDefaults, {{kSlot1, kXz}}));
}

// Covers a gap between two slots in use, which must not shorten the count or move the codes
// together.
TEST_F(VrsTest, SteeringReopensUntilEverySlotInUseHasACode) {
  // Slots XZ, not in use, ZZ, not in use: three mode steering, #2 to be
  // programmed. N is refused until #2 has a code; the count stays 3.
  Use(kDefaults, {{kSteering, 0x01}, {kSlot1, kXz}, {kSlot1 + 2, kZz}, {kDest1 + 2, 7}});
  // Five Downs lead from item 1 to item 7, mode steering #2, as the heading is skipped. There 1A
  // is entered, and one 6 moves its destination from the current mode to user mode 1.
  TestHost& t = Run(VrsEditor,
                    "N"
                    "N"
                    "22222N"
                    "61A\r6\r"
                    "N");
  const auto& shots = t.terminal.Snapshots();
  EXPECT_EQ(shots.at(1).TextAt(53, 10, 4), "  3 ");
  EXPECT_EQ(shots.at(1).TextAt(37, 15, 13), "     **      ");
  EXPECT_EQ(shots.at(1).TextAt(37, 17, 13), "     N/A     ");
  for (const size_t k : {2u, 8u}) {
    EXPECT_EQ(Trim(shots.at(k).RowText(25)), kSteeringUnprogrammed) << k;
    EXPECT_EQ(shots.at(k).TextAt(53, 10, 4), "  3 ") << k;
  }
  EXPECT_TRUE(HighlightedAt(shots.at(8), 19, 15));
  // #2 steers to user mode 1; slot 4 is no longer to be programmed.
  EXPECT_EQ(Now(), With(kDefaults, {{kSteering, 0x01},
                                    {kSlot1, kXz},
                                    {kSlot1 + 1, k1a},
                                    {kSlot1 + 2, kZz},
                                    {kDest1 + 1, 1},
                                    {kDest1 + 2, 7}}));
}

// The count lives on between two openings of the screen. It must still be 2 after the refusal,
// although slot 2 has no code.
TEST_F(VrsTest, ACountRaisedAndLoweredAgainIsKeptAcrossReopening) {
  // Steering with one code; the count raised to 2 (#2 to be programmed):
  // refused; the count still 2 when the screen comes back, lowered to 1,
  // and N leaves.
  Use(kDefaults, {{kSteering, 0x02}, {kSlot1, kXz}});
  TestHost& t = Run(VrsEditor,
                    "N"
                    "226N"
                    "4N");
  const host::TextScreen& reopened = t.terminal.Snapshots().at(5);
  EXPECT_EQ(Trim(reopened.RowText(25)), kSteeringUnprogrammed);
  EXPECT_EQ(reopened.TextAt(53, 10, 4), "  2 ");
  // The cursor is back on the count, so a single 4 lowers it without any move.
  EXPECT_TRUE(HighlightedAt(reopened, 19, 10));
  EXPECT_EQ(Now(), With(kDefaults, {{kSteering, 0x02}, {kSlot1, kXz}}));
}

// A slot that goes out of use loses both its code and its destination, so no old steering entry is
// left in the image.
TEST_F(VrsTest, LeavingTidiesTheSlotsNotInUse) {
  struct Case {
    const char* name;
    std::string keys;  // on the second screen
    Bytes after;
  };
  // Four different codes with destinations 1 to 4, so a slot that is cleared or moved by mistake
  // can be told from its neighbours.
  const Bytes four = {{kSteering, 0x04}, {kSlot1, kXz},     {kSlot1 + 1, kZz},
                      {kSlot1 + 2, k1a}, {kSlot1 + 3, k2a}, {kDest1, 1},
                      {kDest1 + 1, 2},   {kDest1 + 2, 3},   {kDest1 + 3, 4}};
  // Switching steering off keeps slot 1, which becomes the access PL, but resets its destination
  // to 0xFF as well. The expected bytes come from the defaults with only the listed changes.
  const Case cases[] = {
      {"all four kept", "", four},
      {"count lowered to 2",
       "2244",
       {{kSteering, 0x04}, {kSlot1, kXz}, {kSlot1 + 1, kZz}, {kDest1, 1}, {kDest1 + 1, 2}}},
      {"steering switched off", "26", {{kSlot1, kXz}}},
  };
  for (const Case& c : cases) {
    Use(kDefaults, four);
    Run(VrsEditor, "N" + c.keys + "N");
    EXPECT_EQ(Now(), With(kDefaults, c.after)) << c.name;
  }
}

TEST_F(VrsTest, HelpShowsTheItemsSectionWithoutAReturnLine) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    std::string keys;  // up to H
    std::string_view first_line;
    int column, row;  // the item highlighted after help
  };
  const Case cases[] = {
      {"H", "BASE REPEATER", 15, 8},
      {"22222222H", "SINGLE TONE ENCODE/DECODE FREQ", 15, 16},
      {"8H", "IN-CAR-MONITOR DEFAULT", 15, 17},
      {"NH", "VRS TX CODE TYPE", 19, 8},
      {"N222H", "REPEATER ACCESS PL", 19, 11},
      {"N2222H", "MODE STEERING #1 TO #4", 19, 14},
      {"N8H", "MODE STEERING #1 TO #4", 19, 17},
  };
  for (const Case& c : cases) {
    Use(kDefaults, {{kSlot1, kXz}});
    // Keys without an N stay on the first screen. One N then closes help and two more leave both
    // screens. From the second screen one N closes help and one leaves.
    const bool first = c.keys.find('N') == std::string::npos;
    TestHost& t = Run(VrsEditor, c.keys + "N" + (first ? "NN" : "N"));
    const size_t help = c.keys.size();
    const host::TextScreen& panel = t.terminal.Snapshots().at(help);
    // These help panels leave the top row empty, where those of the siren and single tone screens
    // name the screen to return to.
    EXPECT_EQ(Trim(panel.RowText(1)), "") << c.keys;
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(c.first_line.size())), c.first_line) << c.keys;
    EXPECT_EQ(panel.TextAt(30, 24, 21), "N - Go to next screen") << c.keys;
    // One key later help is closed, and the item that asked for it must be current again.
    EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(help + 1), c.column, c.row)) << c.keys;
  }
}

// Runs the entry field alone on a test host. It returns only once a tone name is given, whatever
// was refused before, so each typed string ends in a valid one.
TEST_F(VrsTest, EnterVrsCodeTakesOnlyToneNames) {
  struct Case {
    std::string typed;
    bool marker;
    uint8_t stored;
    bool refused;
  };
  // Lower case is accepted. M7 has code 0, so zero is a valid result and cannot stand for no
  // entry. In XZ the marker adds 0x40 to 0x3F, giving 0x7F.
  const Case cases[] = {
      {"XZ\r", true, 0x7F, false},         {"xz\r", false, 0x3F, false},
      {"M7\r", true, 0x40, false},         {"M7\r", false, 0x00, false},
      {"\rWA\r", true, 0x5F, false},   // an empty field is not taken
      {"X\rZZZ\r", true, 0x77, true},  // the field holds two characters
      {"WZ\r8A\r6B\r", false, 0x0A, true},
  };
  for (const Case& c : cases) {
    TestHost t;
    t.terminal.Type(c.typed);
    // Starts as a slot still to be programmed, so a call that stores nothing would leave 0x43 and
    // fail in each case.
    uint8_t slot = 0x43;
    EXPECT_TRUE(t.RunScript([&] { EnterVrsCode(t.console, codes, 42, 14, slot, c.marker); }))
        << c.typed;
    EXPECT_EQ(slot, c.stored) << c.typed;
    std::vector<std::string> messages = {"Enter PL code and press ENTER."};
    // One entry is expected even for WZ and 8A, which are refused one after the other, as the
    // history then holds the message once.
    if (c.refused) messages.emplace_back("Invalid PL Code.");
    EXPECT_EQ(MessageHistory(t), messages) << c.typed;
    // The message row has to be cleared on return, so that no prompt or refusal stays on the
    // screen behind it.
    EXPECT_EQ(Trim(t.Row(25)), "") << c.typed;
  }
}

}  // namespace
