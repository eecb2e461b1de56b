// PTT ID / EMERGENCY and MOBILE VOICE STORAGE PROGRAMMING: both screens'
// items as shown text and section bytes from the option's defaults, the
// identity from packed BCD (nibbles above 9 included), the band rule, the
// 600-series taking PTT ID over, the mode-slaved bit reconciled on leaving
// (before and after: the allocation, the owner bytes, several mode records),
// help, and the per-mode PTT ID step of the user mode editor's option page.

#include "radio/options/ptt_id_screens.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

// Runs the PTT ID editor over typed keys and checks both what its two screens show and which bytes
// it leaves in the code plug. UseDefaults() lays down the eight section bytes and the matching
// installed option, a test then changes single bytes, and Run() feeds the keys. The first N leaves
// screen VA; VB follows when the emergency alert is on, and takes a second N. Snapshots are
// numbered by the keys taken before them, so key strings and snapshot indexes must be changed
// together.
constexpr int kValueColumn = 56;
constexpr int kSection = map::PttIdSection;
constexpr int kFlags = kSection + map::PttIdFlagsPos;
constexpr int kEmergencyMode = kSection + map::PttIdEmergencyModePos;
// The tests below show how these bytes read: the low half of the first is the delay in steps of
// 100 ms, here 500, and its bits 5-4 are the timing, here ON BEGIN. The last four are fleet 1,
// group 1 and unit 0001 in packed BCD.
constexpr std::array<uint8_t, 8> kQ180Defaults = {0xA5, 0x2A, 0, 0, 1, 1, 0, 1};
// Differs from the Q180 bytes in bit 1 of the second byte alone, the bit by which UseDefaults()
// picks the installed option.
constexpr std::array<uint8_t, 8> kQ192Defaults = {0xA5, 0x28, 0, 0, 1, 1, 0, 1};

// Rows of screen VA's items and of screen VB's lines.
int IdentityRow(int item) {
  // Item 1 is on row 6 and item 5, the emergency alert, on row 10.
  return item + 5;
}
// Indexed by item number, so entry 0 is a filler. Items 1 and 5 are the headings on rows 6 and 11.
constexpr std::array<int, 8> kEmergencyRows = {0, 6, 7, 8, 9, 11, 12, 13};

// The keys from VB's first stop (item 2) down to an item.
std::string DownToVbItem(int item) {
  // The cursor passes over heading 5, so item 6 is three Downs from item 2 and not four. The
  // entries for 0, 1 and 5 are empty because those are not stops.
  constexpr std::array<const char*, 8> kPaths = {"", "", "", "2", "22", "", "222", "2222"};
  return kPaths[static_cast<size_t>(item)];
}

class PttIdTest : public OptionEditorTest {
 protected:
  PttIdTest() { UseDefaults(kQ180Defaults); }

  // Also used between the cases of one test. The options are replaced as a whole, so one set by an
  // earlier case cannot linger, and exactly one of the two is switched on. The band index, the
  // slaved allocation and the mode records are not touched.
  void UseDefaults(const std::array<uint8_t, 8>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) plug.Byte(kSection + static_cast<int>(i)) = bytes[i];
    options = InstalledOptions{};
    if (bytes[1] & 0x02) {
      options.PttIdEmergency.value = true;
    } else {
      options.VoiceStorage.value = true;
    }
  }
  // A copy of all eight bytes, so a comparison also catches a change to a byte the key should have
  // left alone.
  std::array<uint8_t, 8> Section() const {
    std::array<uint8_t, 8> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = plug.Byte(kSection + static_cast<int>(i));
    return bytes;
  }
  // Returns a reference into the code plug, so the same helper serves to set a mode's slaved byte
  // and to read it back.
  uint8_t& ModeSlaved(int mode) { return plug.Byte(SlavedByteOffset(plug, mode)); }
};

// With Q180 the title takes one line and row 2 is blank; with voice storage it runs on to row 2 on
// both screens.
TEST_F(PttIdTest, TitlesFollowTheOptionInstalled) {
  TestHost& q180 = Run(PttIdEditor, "NN");
  const auto& shots = q180.terminal.Snapshots();
  EXPECT_EQ(shots.at(0).TextAt(1, 1, 30), "PTT ID / EMERGENCY PROGRAMMING");
  EXPECT_EQ(shots.at(0).TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(shots.at(0).TextAt(35, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(Trim(shots.at(0).RowText(2)), "");
  EXPECT_EQ(shots.at(1).TextAt(1, 1, 28), "PTT ID EMERGENCY PROGRAMMING");

  UseDefaults(kQ192Defaults);
  plug.Byte(kFlags) |= 0x08;  // the alert on, so that VB follows
  TestHost& q192 = Run(PttIdEditor, "NN");
  for (size_t k = 0; k < 2; ++k) {
    const host::TextScreen& shot = q192.terminal.Snapshots().at(k);
    EXPECT_EQ(shot.TextAt(1, 1, 22), "PTT ID / EMERGENCY AND") << "screen " << k;
    EXPECT_EQ(shot.TextAt(1, 2, 32), "MOBILE VOICE STORAGE PROGRAMMING") << "screen " << k;
    EXPECT_EQ(shot.At(1, 2).Foreground(), kWhite);
    EXPECT_EQ(shot.TextAt(35, 1, 25), "Conventional ORLIND K4400");
  }
  const host::TextScreen& vb = q192.terminal.Snapshots().at(1);
  EXPECT_EQ(vb.TextAt(12, 6, 6), "PTT ID");
  EXPECT_EQ(vb.TextAt(12, 11, 22), "EMERGENCY DATA CHANNEL");
  EXPECT_EQ(vb.TextAt(16, 9, 39), " MODE SLAVED PTT ID....................");
  EXPECT_TRUE(HighlightedAt(vb, 16, 7)) << "VB starts on its second line";
}

TEST_F(PttIdTest, IdentityItemsStepTheirBytes) {
  // From the Q180 defaults; keys to the item, the key, then what is typed.
  // The run leaves VA with N; its screen is read as that N was asked for.
  struct Step {
    // The item number also gives the number of Downs typed before the keys, since VA starts on
    // item 1.
    int item;
    std::string keys;
    std::vector<std::pair<int, uint8_t>> before;  // section position, byte
    std::vector<std::pair<int, uint8_t>> after;
    std::string_view shown;
    std::vector<std::string> messages;
  };
  // In "65\r" the 6 opens the entry and 5 is the digit typed. Digits beyond the field's width are
  // dropped, so fleet "678" stores 7 and group "6100" stores 10. Zero is refused and the entry
  // goes on, which is why those rows hold a second number. The delay runs against the usual
  // direction: Right takes 0xA5 to 0xA4, and only the low half of the byte changes.
  const Step steps[] = {
      {1, "65\r", {}, {{4, 0x05}}, " 5    ", {}},
      {1, "40\r7\r", {}, {{4, 0x07}}, " 7    ", {"Invalid Entry."}},
      {1, "678\r", {}, {{4, 0x07}}, " 7    ", {}},          // one digit only
      {1, "63\r", {{4, 0x89}}, {{4, 0x03}}, " 3    ", {}},  // written whole
      {2, "642\r", {}, {{5, 0x42}}, " 42   ", {}},
      {2, "400\r9\r", {}, {{5, 0x09}}, " 9    ", {"Invalid Entry."}},
      {2, "6100\r", {}, {{5, 0x10}}, " 10   ", {}},
      {3, "61234\r", {}, {{6, 0x12}, {7, 0x34}}, " 1234 ", {}},
      {3, "4999\r", {}, {{6, 0x09}, {7, 0x99}}, " 999  ", {}},
      {3, "60\r07\r", {}, {{6, 0x00}, {7, 0x07}}, " 7    ", {"Invalid Entry."}},
      {4, "6", {}, {{0, 0xA4}}, " 400 mS  ", {}},  // Right lowers the delay
      {4, "4", {}, {{0, 0xA6}}, " 600 mS  ", {}},
      {4, "6", {{0, 0xA0}}, {{0, 0xAF}}, " 1500 mS ", {}},  // 0 wraps to 1500 ms
      {4, "4", {{0, 0xAF}}, {{0, 0xA0}}, " 0 mS    ", {}},
      {4, "4", {{0, 0xA9}}, {{0, 0xAA}}, " 1000 mS ", {}},
      {4, "66", {{0, 0xA2}}, {{0, 0xA0}}, " 0 mS    ", {}},
  };
  for (const Step& s : steps) {
    UseDefaults(kQ180Defaults);
    for (const auto& [pos, byte] : s.before) plug.Byte(kSection + pos) = byte;
    // Taken after the starting bytes are written and before the run, so positions not listed in
    // the step are expected to stay as they were.
    std::array<uint8_t, 8> expected = Section();
    for (const auto& [pos, byte] : s.after) expected[static_cast<size_t>(pos)] = byte;
    // Item 3, for example, gives "22" in front of its own keys.
    const std::string keys = std::string(static_cast<size_t>(s.item - 1), '2') + s.keys;
    TestHost& t = Run(PttIdEditor, keys + "N" + "N");
    const std::string where = "item " + std::to_string(s.item) + " keys " + s.keys;
    EXPECT_EQ(Section(), expected) << where;
    // The snapshot index equals the number of keys before the first N, so this is VA as it stood
    // just before it was left.
    const host::TextScreen& va = t.terminal.Snapshots().at(keys.size());
    EXPECT_EQ(va.TextAt(kValueColumn, IdentityRow(s.item), static_cast<int>(s.shown.size())),
              s.shown)
        << where;
    std::vector<std::string> messages;
    // Gathers the texts shown on row 25 in order. A message that stays up over several keys is
    // counted once, and so is the same message shown again after a blank row.
    for (size_t k = 0; k <= keys.size(); ++k) {
      const std::string row = Trim(t.terminal.Snapshots().at(k).RowText(25));
      if (!row.empty() && (messages.empty() || messages.back() != row)) messages.push_back(row);
    }
    EXPECT_EQ(messages, s.messages) << where;
  }
}

// Each digit is weighted by its decimal place whatever its value: group 0xA5 is 10 * 10 + 5 = 105,
// and unit 0x0F 0xA0 is 15 * 100 + 10 * 10 = 1600. Fleet 0xFF loses bit 7 first and gives 7 * 10 +
// 15 = 85.
TEST_F(PttIdTest, IdentityFromAnyImageIsShownByArithmetic) {
  // Nibbles above 9 (not written by this program) are counted as they
  // stand; fleet bit 7 is not part of the number.
  struct Case {
    uint8_t fleet, group, unit_high, unit_low;
    std::string_view fleet_text, group_text, unit_text;
  };
  const Case cases[] = {
      {0x01, 0x01, 0x00, 0x01, " 1    ", " 1    ", " 1    "},
      {0x89, 0x99, 0x99, 0x99, " 9    ", " 99   ", " 9999 "},
      {0x0C, 0xA5, 0x0F, 0xA0, " 12   ", " 105  ", " 1600 "},
      {0xFF, 0xFF, 0xFF, 0xFF, " 85   ", " 165  ", " 16665"},
  };
  for (const Case& c : cases) {
    plug.Byte(kSection + 4) = c.fleet;
    plug.Byte(kSection + 5) = c.group;
    plug.Byte(kSection + 6) = c.unit_high;
    plug.Byte(kSection + 7) = c.unit_low;
    TestHost& t = Run(PttIdEditor, "NN");
    const host::TextScreen& va = t.terminal.Snapshots().at(0);
    EXPECT_EQ(va.TextAt(kValueColumn, IdentityRow(1), 6), c.fleet_text);
    EXPECT_EQ(va.TextAt(kValueColumn, IdentityRow(2), 6), c.group_text);
    EXPECT_EQ(va.TextAt(kValueColumn, IdentityRow(3), 6), c.unit_text);
    // Opening and leaving the screen must not rewrite an identity that was merely displayed.
    EXPECT_EQ(plug.Byte(kSection + 4), c.fleet) << "shown, not repaired";
  }
}

// Each step starts from the defaults, changes one item on VB and compares the whole section.
TEST_F(PttIdTest, EmergencyScreenItemsStepTheirBytes) {
  struct Step {
    int item;
    char key;
    std::vector<std::pair<int, uint8_t>> before;
    std::vector<std::pair<int, uint8_t>> after;
    std::string_view shown;
  };
  // Right cycles the timing through ON BEGIN, ON END and ON BEGIN AND END, which is 0xA5, 0x95,
  // 0xB5 and back. For the emergency mode, bit 7 of the flags says that a fixed mode is chosen.
  // From SELECTED MODE, Right goes to mode 1 and Left to the last, 20, shown as OPTION MODE 4
  // because 16 of the 20 are user modes. Stepping past either end clears the bit, and the mode
  // byte may then hold a number such as 21 that is not in use.
  const Step steps[] = {
      {2, '6', {}, {{0, 0x95}}, " ON END           "},  // from ON BEGIN
      {2, '4', {}, {{0, 0xB5}}, " ON BEGIN AND END "},
      {2, '6', {{0, 0x95}}, {{0, 0xB5}}, " ON BEGIN AND END "},
      {2, '4', {{0, 0x95}}, {{0, 0xA5}}, " ON BEGIN         "},
      {2, '6', {{0, 0xB5}}, {{0, 0xA5}}, " ON BEGIN         "},
      {2, '4', {{0, 0xB5}}, {{0, 0x95}}, " ON END           "},
      {3, '6', {}, {{1, 0x0A}}, " NO  "},  // sidetone
      {3, '4', {{1, 0x0A}}, {{1, 0x2A}}, " YES "},
      {6, '6', {}, {{1, 0xAA}, {3, 1}}, " USER MODE 1    "},
      {6, '4', {}, {{1, 0xAA}, {3, 20}}, " OPTION MODE 4  "},  // 16 users of 20
      {6, '6', {{1, 0xAA}, {3, 12}}, {{3, 13}}, " USER MODE 13   "},
      {6, '6', {{1, 0xAA}, {3, 20}}, {{1, 0x2A}, {3, 21}}, " SELECTED MODE  "},
      {6, '6', {{1, 0xAA}, {3, 255}}, {{1, 0x2A}, {3, 255}}, " SELECTED MODE  "},
      {6, '4', {{1, 0xAA}, {3, 1}}, {{1, 0x2A}, {3, 1}}, " SELECTED MODE  "},
      {6, '4', {{1, 0xAA}, {3, 17}}, {{3, 16}}, " USER MODE 16   "},
      {7, '6', {}, {{1, 0x3A}}, " YES "},  // silent alarm
      {7, '4', {{1, 0x3A}}, {{1, 0x2A}}, " NO  "},
  };
  for (const Step& s : steps) {
    UseDefaults(kQ180Defaults);
    for (const auto& [pos, byte] : s.before) plug.Byte(kSection + pos) = byte;
    std::array<uint8_t, 8> expected = Section();
    for (const auto& [pos, byte] : s.after) expected[static_cast<size_t>(pos)] = byte;
    // The first N leaves VA, the path leads to the item, and the last N leaves VB.
    TestHost& t = Run(PttIdEditor, "N" + DownToVbItem(s.item) + s.key + "N");
    const std::string where = "item " + std::to_string(s.item) + " key " + s.key;
    EXPECT_EQ(Section(), expected) << where;
    const int row = kEmergencyRows[static_cast<size_t>(s.item)];
    EXPECT_EQ(t.Text(kValueColumn, row, static_cast<int>(s.shown.size())), s.shown) << where;
  }
}

// From the first stop on row 7, Up wraps to row 13, three Downs reach row 12 past the heading on
// row 11, and five Downs come round to row 7.
TEST_F(PttIdTest, EmergencyScreenMovesOverItsHeadings) {
  struct Case {
    std::string keys;
    int row;
  };
  const Case cases[] = {{"", 7},      {"8", 13},    {"2", 8},      {"222", 12},
                        {"2222", 13}, {"22222", 7}, {"\r\r\r", 12}};
  for (const Case& c : cases) {
    TestHost& t = Run(PttIdEditor, "N" + c.keys + "N");
    EXPECT_TRUE(HighlightedAt(t.Screen(), 16, c.row)) << c.keys;
    // Headings begin at column 12, four columns left of the items, so the highlight is looked for
    // there.
    EXPECT_FALSE(HighlightedAt(t.Screen(), 12, 6));
    EXPECT_FALSE(HighlightedAt(t.Screen(), 12, 11));
  }
}

// In 0x85 both timing bits are zero, which is none of the three choices VB can show. Bit 5 is set,
// giving 0xA5, and the delay of 5 is kept.
TEST_F(PttIdTest, AStoredTimingOf0BecomesOnBeginBeforeTheSecondScreen) {
  plug.Byte(kSection) = 0x85;
  TestHost& t = Run(PttIdEditor, "NN");
  EXPECT_EQ(plug.Byte(kSection), 0xA5);
  EXPECT_EQ(t.Text(kValueColumn, 7, 18), " ON BEGIN         ");
}

// 0xE5 and 0xA5 differ in bit 6 alone; no key steps anything, so the change comes from running the
// editor.
TEST_F(PttIdTest, EnteringClearsBit6OfTheFirstByte) {
  plug.Byte(kSection) = 0xE5;
  Run(PttIdEditor, "NN");
  EXPECT_EQ(plug.Byte(kSection), 0xA5);
}

TEST_F(PttIdTest, WithoutABandOnlyTheFirstItemOfEachScreenSteps) {
  plug.BandIndex = 0;
  // With a band, "2\r8" would end on item 2 and "64\r" would then change the group. Here the
  // cursor stays put and the 4 goes to the fleet. On VB the same three keys do nothing and the 6
  // steps the timing from 0xA5 to 0x95.
  TestHost& t = Run(PttIdEditor, "2\r8" + std::string("64\r") + "N" + "2\r86N");
  EXPECT_EQ(plug.Byte(kSection + 4), 0x04) << "fleet entered";
  EXPECT_EQ(plug.Byte(kSection), 0x95) << "timing stepped on VB's first stop";
  EXPECT_EQ(plug.Byte(kFlags), 0x2A);
  EXPECT_TRUE(HighlightedAt(t.Screen(), 16, 7));
  // Three move keys have been taken by snapshot 3, and the cursor is still on the first item.
  EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(3), 16, IdentityRow(1)));
}

// Starts with the second screen's settings all in use, so that the run has something to clear. Of
// the flags, 0xFA becomes 0x02: only the bit that marks the Q180 option survives.
TEST_F(PttIdTest, The600SeriesTakesOverPttId) {
  options.Signalling600.value = true;
  plug.Byte(kSection) = 0xB5;
  plug.Byte(kFlags) = 0xFA;  // every flag, slaving included
  plug.Byte(kEmergencyMode) = 3;
  // Down to the alert line, both keys refused, then N: VB is never shown.
  TestHost& t = Run(PttIdEditor,
                    "22226"
                    "4N");
  // Four Downs, two refused steps and one N make seven keys; a second screen would have waited for
  // another.
  EXPECT_EQ(t.terminal.KeysTaken(), 7u);
  EXPECT_EQ(t.Text(kValueColumn, IdentityRow(5), 5), " N/A ");
  // Snapshot 5 follows the first refused step, the fifth key.
  const host::TextScreen& refused = t.terminal.Snapshots().at(5);
  EXPECT_EQ(Trim(refused.RowText(25)), "Inoperative with Q171, Q172 or Q173 in system.");
  EXPECT_TRUE(refused.At(20, 25).Blink());
  EXPECT_EQ(plug.Byte(kSection), 0x85) << "timing cleared";
  EXPECT_EQ(plug.Byte(kFlags), 0x02) << "sidetone, slaving, emergency, alarm, alert cleared";
  EXPECT_EQ(plug.Byte(kEmergencyMode), 0);
}

// Reaches the same end state as the 600-series takeover, but through the operator's own step on
// item 5. The first byte goes from 0xF5 to 0x85, losing bit 6 and both timing bits while the delay
// stays.
TEST_F(PttIdTest, AlertOffClearsTheSecondScreensSettings) {
  plug.Byte(kSection) = 0xF5;
  plug.Byte(kFlags) = 0xBA;
  plug.Byte(kEmergencyMode) = 5;
  TestHost& t = Run(PttIdEditor, "22226N");
  EXPECT_EQ(t.terminal.KeysTaken(), 6u) << "no second screen";
  EXPECT_EQ(plug.Byte(kSection), 0x85);
  EXPECT_EQ(plug.Byte(kFlags), 0x02);
  EXPECT_EQ(plug.Byte(kEmergencyMode), 0);
}

// The slaved bit from entry to leaving: the allocation byte, the owner
// bytes of encryption, PTT ID and DTMF, and the slaved bytes of modes 1, 2,
// 20 (the last) and slot 32 (past the modes, still moved with them).
struct SlavedState {
  // Bit 6 of the flags is the mode slaving switch: 0x6A has it on and 0x2A has it off.
  uint8_t flags;
  uint8_t allocation;
  std::array<uint8_t, 3> owners;  // encryption, PTT ID, DTMF
  std::array<uint8_t, 4> modes;
  // Compares all members, so one EXPECT_EQ covers the flags, the allocation, the owners and the
  // modes.
  bool operator==(const SlavedState&) const = default;
};

// Printed as numbers through int, because a uint8_t goes to a stream as a character. The test
// library uses this operator for the message of a failed comparison.
std::ostream& operator<<(std::ostream& out, const SlavedState& s) {
  out << "flags " << int(s.flags) << " allocation " << int(s.allocation) << " owners";
  for (uint8_t o : s.owners) out << ' ' << int(o);
  out << " modes";
  for (uint8_t m : s.modes) out << ' ' << int(m);
  return out;
}

// The order matches SlavedState::modes, just as kOwners matches SlavedState::owners; the loops
// below pair them by index.
constexpr std::array<int, 4> kModes = {1, 2, 20, 32};
constexpr std::array<SlavedOwner, 3> kOwners = {SlavedOwner::Encryption, SlavedOwner::PttId,
                                                SlavedOwner::Dtmf};

// Worked through for "off, the fields above move down": PTT ID owns bit 1 of 0x0F. Removing it
// shifts encryption from 0x0C to 0x06 and leaves DTMF at 0x01. Mode 1 holds 1011 in binary;
// without bit 1 that is 101, so 0x0B becomes 0x05. When flag and owner byte disagree on entry, the
// flag as it stands on leaving decides, as long as a bit is free.
TEST_F(PttIdTest, SlavedBitReconciledOnLeaving) {
  struct Case {
    const char* name;
    SlavedState before;
    std::string keys;
    SlavedState after;
    // Left empty, it demands that no message appeared during the whole run.
    std::string_view message = {};
  };
  // VA is left with "N" (alert on) or "22226N" (alert switched off); VB's
  // slaving line is two Downs from its first stop.
  const Case cases[] = {
      {"on, nothing allocated",
       {0x2A, 0x00, {0, 0, 0}, {0, 0, 0, 0}},
       "N226N",
       {0x6A, 0x01, {0, 0x01, 0}, {0, 0, 0, 0}}},
      {"on, appended above DTMF",
       {0x2A, 0x03, {0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       "N226N",
       {0x6A, 0x07, {0, 0x04, 0x03}, {0x01, 0x02, 0x03, 0x03}}},
      {"off, the fields above move down",
       {0x6A, 0x0F, {0x0C, 0x02, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       "N226N",
       {0x2A, 0x07, {0x06, 0, 0x01}, {0x05, 0x02, 0x07, 0x07}}},
      {"alert off frees the bit",
       {0x6A, 0x0F, {0x0C, 0x02, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       "22226N",
       {0x02, 0x07, {0x06, 0, 0x01}, {0x05, 0x02, 0x07, 0x07}}},
      {"slaved and kept",
       {0x6A, 0x0F, {0x0C, 0x02, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       "NN",
       {0x6A, 0x0F, {0x0C, 0x02, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}}},
      {"off and on again in one visit",
       {0x6A, 0x0F, {0x0C, 0x02, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}},
       "N2266N",
       {0x6A, 0x0F, {0x0C, 0x02, 0x01}, {0x0B, 0x06, 0x0D, 0x0F}}},
      {"flag without owner bit, switched off: nothing removed",
       {0x6A, 0x03, {0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       "N226N",
       {0x2A, 0x03, {0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit, alert off: nothing removed",
       {0x6A, 0x03, {0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       "22226N",
       {0x02, 0x03, {0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit, kept: the bit is given",
       {0x6A, 0x03, {0, 0, 0x03}, {0x01, 0x02, 0x03, 0x03}},
       "NN",
       {0x6A, 0x07, {0, 0x04, 0x03}, {0x01, 0x02, 0x03, 0x03}}},
      {"flag without owner bit and no bit free: switched off",
       {0x6A, 0xFF, {0xF0, 0, 0x0F}, {0x81, 0x42, 0xFF, 0x00}},
       "NN",
       {0x2A, 0xFF, {0xF0, 0, 0x0F}, {0x81, 0x42, 0xFF, 0x00}}},
      {"owner bit without the flag is freed",
       {0x2A, 0x07, {0, 0x04, 0x03}, {0x05, 0x06, 0x07, 0x04}},
       "NN",
       {0x2A, 0x03, {0, 0, 0x03}, {0x01, 0x02, 0x03, 0x00}}},
      {"all 8 bits taken: refused",
       {0x2A, 0xFF, {0xF0, 0, 0x0F}, {0x81, 0x42, 0xFF, 0x00}},
       "N226N",
       {0x2A, 0xFF, {0xF0, 0, 0x0F}, {0x81, 0x42, 0xFF, 0x00}},
       "Mode slaved option overflow."},
  };
  for (const Case& c : cases) {
    // Restores the section and options only, so the lines after it must set the flags, the
    // allocation, the owners and the modes anew, or bits from the previous case would carry over.
    UseDefaults(kQ180Defaults);
    plug.Byte(kFlags) = c.before.flags;
    plug.Byte(map::SlavedAllocation) = c.before.allocation;
    for (size_t i = 0; i < kOwners.size(); ++i) OwnerByte(plug, kOwners[i]) = c.before.owners[i];
    for (size_t i = 0; i < kModes.size(); ++i) ModeSlaved(kModes[i]) = c.before.modes[i];
    TestHost& t = Run(PttIdEditor, c.keys);
    // Filled in the same order as the starting state, with the owners and modes added by the two
    // loops.
    SlavedState after{plug.Byte(kFlags), plug.Byte(map::SlavedAllocation), {}, {}};
    for (size_t i = 0; i < kOwners.size(); ++i) after.owners[i] = OwnerByte(plug, kOwners[i]);
    for (size_t i = 0; i < kModes.size(); ++i) after.modes[i] = ModeSlaved(kModes[i]);
    EXPECT_EQ(after, c.after) << c.name;
    const std::vector<std::string> messages = MessageHistory(t);
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{std::string(c.message)}) << c.name;
    }
  }
}

// The kind of installed option picks the return line and the item picks the section, so both are
// varied over both screens.
TEST_F(PttIdTest, HelpShowsTheItemsSectionWithTheOptionsReturnLine) {
  // The texts compared here are those of the shipped help files, which are found through this
  // variable.
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    bool voice_storage;
    // From VA, one N closes help and two more leave the two screens; from VB, one N closes help
    // and one leaves.
    std::string keys;  // ending with H on the item, then N back and out
    std::string_view return_line;
    std::string_view first_line;
    int row_after;  // the item highlighted after help
  };
  const Case cases[] = {
      {false, "22HNNN", "                   Press  N  to return to VKD-600 PROGRAMMING", "UNIT ID",
       IdentityRow(3)},
      {false, "N222HNN", "                   Press  N  to return to VKD-600 PROGRAMMING",
       "EMERGENCY MODE", 12},
      {true, "2222HNNN",
       "      Press  N  to return to VKD-600 and MOBILE VOICE STORAGE PROGRAMMING",
       "PTT ID / EMERGENCY ALERT", IdentityRow(5)},
      {true, "N22HNN", "      Press  N  to return to VKD-600 and MOBILE VOICE STORAGE PROGRAMMING",
       "MODE SLAVED PTT ID", 9},
  };
  for (const Case& c : cases) {
    UseDefaults(c.voice_storage ? kQ192Defaults : kQ180Defaults);
    plug.Byte(kFlags) |= 0x08;
    TestHost& t = Run(PttIdEditor, c.keys);
    // The position of H in the string equals the number of keys before it. Snapshot help + 1 is
    // therefore the panel, and help + 2 the option screen after the N that closes it.
    const size_t help = c.keys.find('H');
    const host::TextScreen& panel = t.terminal.Snapshots().at(help + 1);
    EXPECT_EQ(panel.TextAt(1, 1, static_cast<int>(c.return_line.size())), c.return_line) << c.keys;
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(c.first_line.size())), c.first_line) << c.keys;
    EXPECT_TRUE(HighlightedAt(t.terminal.Snapshots().at(help + 2), 16, c.row_after)) << c.keys;
  }
}

// The step takes effect when the option is installed, the slaving flag is on and PTT ID owns a
// bit; each of the last three cases takes one of these away and expects no change. For mode 1,
// flipping bit 2 turns 0x1F into 0x1B and leaves the neighbouring fields alone.
TEST(StepModePttId, TogglesTheCurrentModesBitOnly) {
  // PTT ID owns bit 2, between DTMF (bits 0-1) and encryption (bits 3-4);
  // mode 1 has every field set, mode 2 only PTT ID, mode 3 none.
  constexpr std::array<uint8_t, 3> kBefore = {0x1F, 0x04, 0x00};
  struct Case {
    const char* name;
    bool installed;
    uint8_t flags;
    uint8_t ptt_owner;
    int mode;
    std::array<uint8_t, 3> after;  // modes 1, 2, 3
  };
  const Case cases[] = {
      {"mode 1 on to off", true, 0x6A, 0x04, 1, {0x1B, 0x04, 0x00}},
      {"mode 2 on to off", true, 0x6A, 0x04, 2, {0x1F, 0x00, 0x00}},
      {"mode 3 off to on", true, 0x6A, 0x04, 3, {0x1F, 0x04, 0x04}},
      {"not mode slaved", true, 0x2A, 0x04, 3, kBefore},
      {"not installed", false, 0x6A, 0x04, 3, kBefore},
      {"no owner bit", true, 0x6A, 0x00, 3, kBefore},
  };
  for (const Case& c : cases) {
    // A single bit has just two states, so both directions must give the same result.
    for (const bool increment : {true, false}) {
      // A new code plug for each direction; with a shared one the second step would undo the
      // first.
      CodePlug plug;
      BlankCodePlug(plug, kSize2K);
      SetModeLimits(plug, kSize2K);
      TakeWorkingCopies(plug);
      // Covers the three fields together: 0x03 for DTMF, 0x04 for PTT ID and 0x18 for encryption.
      plug.Byte(map::SlavedAllocation) = 0x1F;
      OwnerByte(plug, SlavedOwner::Dtmf) = 0x03;
      OwnerByte(plug, SlavedOwner::Encryption) = 0x18;
      OwnerByte(plug, SlavedOwner::PttId) = c.ptt_owner;
      plug.Byte(kFlags) = c.flags;
      InstalledOptions options;
      options.PttIdEmergency.value = c.installed;
      for (int mode = 1; mode <= 3; ++mode) {
        plug.Byte(SlavedByteOffset(plug, mode)) = kBefore[static_cast<size_t>(mode - 1)];
      }
      StepModePttId(plug, options, c.mode, increment);
      // All three modes are read back, so a step that reached a mode other than the current one
      // would be noticed.
      std::array<uint8_t, 3> after{};
      for (int mode = 1; mode <= 3; ++mode) {
        after[static_cast<size_t>(mode - 1)] = plug.Byte(SlavedByteOffset(plug, mode));
      }
      EXPECT_EQ(after, c.after) << c.name << (increment ? " Increment" : " Decrement");
    }
  }
}

}  // namespace
