// BASIC VOXSHROUD PROGAMMING and FULL FEATURED VOXSHROUD PROGAMMING: every
// item's steps as shown text and section bytes from the option's defaults,
// the XL items that follow XL encryption, the band rule, the refusals and
// overflows, the dual code and on/off fields reconciled on leaving (before
// and after: the allocation, the owner bytes, several mode records),
// including fields of another option lying between basic's two on/off
// fields and mode slaved flags whose owner byte is empty; help.

#include "radio/options/encryption_screens.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/slaved_settings.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kLabelColumn = 13;
constexpr int kValueColumn = 53;
constexpr int kSection = map::EncryptionSection;

int RowOf(int item) {
  return item + 7;
}

// Bytes 0x48 to 0x4D.
using Section = std::array<uint8_t, 6>;
constexpr Section kBasicDefaults = {0x80, 0, 0, 0, 0, 0};
constexpr Section kFullDefaults = {0x81, 0x80, 0, 0, 0, 0};

enum class Which { Basic, Full };

OptionEditor EditorOf(Which which) {
  return which == Which::Basic ? OptionEditor(BasicEncryptionEditor)
                               : OptionEditor(FullEncryptionEditor);
}

// Down to the item, then the key.
std::string OnItem(int item, const std::string& key) {
  return std::string(static_cast<size_t>(item - 1), '2') + key;
}

class EncryptionTest : public OptionEditorTest {
 protected:
  void Use(Which which, const Section& bytes) {
    options = InstalledOptions{};
    (which == Which::Basic ? options.BasicEncryption : options.FullEncryption).value = true;
    for (size_t i = 0; i < bytes.size(); ++i) plug.Byte(kSection + static_cast<int>(i)) = bytes[i];
  }
  Section Bytes() const {
    Section bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = plug.Byte(kSection + static_cast<int>(i));
    return bytes;
  }
  uint8_t& ModeSlaved(int mode) { return plug.Byte(SlavedByteOffset(plug, mode)); }
};

std::string Hex(const Section& bytes) {
  std::string text;
  for (uint8_t b : bytes) text += " " + std::to_string(b);
  return text;
}

TEST_F(EncryptionTest, TitlesLabelsAndDefaults) {
  Use(Which::Basic, kBasicDefaults);
  TestHost& basic = Run(BasicEncryptionEditor, "N");
  EXPECT_EQ(basic.Text(1, 1, 26), "BASIC VOXSHROUD PROGAMMING");
  EXPECT_EQ(basic.Text(65, 1, 11), "H  for help");
  EXPECT_EQ(basic.Text(35, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(basic.Screen().At(35, 1).Foreground(), kLightGrey);
  EXPECT_EQ(basic.Screen().At(1, 1).Foreground(), kWhite);
  const std::array<std::string_view, 7> basic_values = {
      " NO  ", " NO  ", " OPERATOR SELECT ", " OPERATOR SELECT ", " NO  ", " NO  ", " NO  "};
  for (int item = 1; item <= 7; ++item) {
    const std::string_view want = basic_values[static_cast<size_t>(item - 1)];
    EXPECT_EQ(basic.Text(kValueColumn, RowOf(item), static_cast<int>(want.size())), want) << item;
  }
  EXPECT_EQ(basic.Text(kLabelColumn, RowOf(2), 39), " DUAL CODE.............................");
  EXPECT_EQ(basic.Text(kLabelColumn, RowOf(7), 39), " PL OVERRIDE ALERT TONE................");
  EXPECT_TRUE(HighlightedAt(basic.Screen(), kLabelColumn, RowOf(1)));
  EXPECT_EQ(Trim(basic.Row(RowOf(8))), "");

  Use(Which::Full, kFullDefaults);
  TestHost& full = Run(FullEncryptionEditor, "N");
  EXPECT_EQ(full.Text(1, 1, 34), "FULL FEATURED VOXSHROUD PROGAMMING");
  EXPECT_EQ(full.Text(38, 1, 25), "Conventional ORLIND K4400");
  const std::array<std::string_view, 10> full_values = {
      " NO  ", " NO  ", " OPERATOR SELECT ", " OPERATOR SELECT ", " NO  ", " YES ", " NO  ",
      " NO  ", " N/A ", " OFF             "};
  for (int item = 1; item <= 10; ++item) {
    const std::string_view want = full_values[static_cast<size_t>(item - 1)];
    EXPECT_EQ(full.Text(kValueColumn, RowOf(item), static_cast<int>(want.size())), want) << item;
  }
  EXPECT_EQ(full.Text(kLabelColumn, RowOf(7), 39), " XL ENCRY. (either Q151, Q153 or Q154).");
  EXPECT_EQ(full.Text(kLabelColumn, RowOf(10), 40), " ECHO CANCEL DELAY......................");
}

TEST_F(EncryptionTest, EachItemStepsItsBitsAndShowsThem) {
  constexpr auto kB = Which::Basic;
  constexpr auto kF = Which::Full;
  constexpr std::string_view kSlaved = " MODE SLAVED     ";
  constexpr std::string_view kOperator = " OPERATOR SELECT ";
  constexpr std::string_view kMultiKey = "Multi-key must be turned off to turn on Dual Code.";
  constexpr std::string_view kNoDualCode =
      "DUAL CODE TYPE SELECTION is not operational if Dual Code if off.";
  // The section before and after (the screen left with N, so the slaved
  // fields are reconciled and full-featured's XL cleanup has run), the
  // allocation byte before and after, and the value the step showed.
  struct Step {
    Which which;
    int item;
    Section before;
    uint8_t allocation;
    char key;
    Section after;
    uint8_t allocation_after;
    std::string_view shown;
    std::string_view message = {};
  };
  const Step steps[] = {
      {kB, 1, kBasicDefaults, 0, '6', {0xC0, 0, 0, 0, 0, 0}, 0, " YES "},
      {kB, 1, {0xC0, 0, 0, 0, 0, 0}, 0, '4', kBasicDefaults, 0, " NO  "},
      {kB, 2, kBasicDefaults, 0, '6', {0xA0, 0x01, 0, 0, 0, 0}, 0, " YES "},
      {kB, 2, {0xA0, 0x01, 0, 0, 0, 0}, 0, '4', kBasicDefaults, 0, " NO  "},
      {kB, 2, {0x90, 0, 0, 0, 0, 0}, 0, '6', {0x90, 0, 0, 0, 0, 0}, 0, " NO  ", kMultiKey},
      // The type mode slaved: dual code on takes a field, off frees it and
      // keeps the type.
      {kB, 2, {0x80, 0x40, 0, 0, 0, 0}, 0, '6', {0xA0, 0x41, 0x03, 0, 0, 0}, 0x03, " YES "},
      {kB, 2, {0xA0, 0x41, 0x03, 0, 0, 0}, 0x03, '4', {0x80, 0x40, 0, 0, 0, 0}, 0, " NO  "},
      {kB, 3, kBasicDefaults, 0, '6', kBasicDefaults, 0, kOperator, kNoDualCode},
      {kB, 3, {0x80, 0x40, 0, 0, 0, 0}, 0, '4', {0x80, 0x40, 0, 0, 0, 0}, 0, kSlaved, kNoDualCode},
      {kB, 3, {0xA0, 0x01, 0, 0, 0, 0}, 0, '6', {0xA0, 0x41, 0x03, 0, 0, 0}, 0x03, kSlaved},
      {kB, 3, {0xA0, 0x41, 0x03, 0, 0, 0}, 0x03, '4', {0xA0, 0x01, 0, 0, 0, 0}, 0, kOperator},
      {kB, 4, kBasicDefaults, 0, '6', {0x80, 0x18, 0x0F, 0, 0, 0}, 0x0F, kSlaved},
      {kB, 4, {0x80, 0x18, 0x0F, 0, 0, 0}, 0x0F, '4', kBasicDefaults, 0, kOperator},
      {kB, 4, {0x80, 0x08, 0x0F, 0, 0, 0}, 0x0F, '6', kBasicDefaults, 0, kOperator},  // either bit
      {kB, 5, kBasicDefaults, 0, '6', {0x88, 0, 0, 0, 0, 0}, 0, " YES "},
      {kB, 6, kBasicDefaults, 0, '4', {0x84, 0, 0, 0, 0, 0}, 0, " YES "},
      {kB, 7, kBasicDefaults, 0, '6', {0x80, 0, 0, 0x04, 0, 0}, 0, " YES "},
      {kB, 7, {0x80, 0, 0, 0x1C, 0, 0}, 0, '4', {0x80, 0, 0, 0x18, 0, 0}, 0, " NO  "},
      // Full-featured. Entering with XL encryption off sets the level nibble
      // to 8, leaving with it off clears the nibble; bits 7-4 stay.
      {kF, 1, {0x81, 0x80, 0, 0, 0xA3, 0}, 0, '6', {0xC1, 0x80, 0, 0, 0xA0, 0}, 0, " YES "},
      {kF, 2, kFullDefaults, 0, '6', {0xA1, 0x81, 0, 0, 0, 0}, 0, " YES "},
      {kF, 2, {0x91, 0x80, 0, 0, 0, 0}, 0, '6', {0x91, 0x80, 0, 0, 0, 0}, 0, " NO  ", kMultiKey},
      {kF, 2, {0xA1, 0xC1, 0x03, 0, 0, 0}, 0x03, '4', {0x81, 0xC0, 0, 0, 0, 0}, 0, " NO  "},
      {kF, 3, kFullDefaults, 0, '4', kFullDefaults, 0, kOperator, kNoDualCode},
      {kF, 3, {0xA1, 0x81, 0, 0, 0, 0}, 0, '6', {0xA1, 0xC1, 0x03, 0, 0, 0}, 0x03, kSlaved},
      {kF, 4, kFullDefaults, 0, '6', {0x81, 0x88, 0x03, 0, 0, 0}, 0x03, kSlaved},  // 2 bits
      {kF, 4, {0x81, 0x88, 0x03, 0, 0, 0}, 0x03, '4', kFullDefaults, 0, kOperator},
      // Bit 4 alone reads mode slaved but is not: the step sets bit 3.
      {kF, 4, {0x81, 0x90, 0, 0, 0, 0}, 0, '6', {0x81, 0x98, 0x03, 0, 0, 0}, 0x03, kSlaved},
      {kF, 5, kFullDefaults, 0, '6', {0x81, 0x80, 0, 0x04, 0, 0}, 0, " YES "},
      {kF, 6, kFullDefaults, 0, '4', {0x81, 0, 0, 0, 0, 0}, 0, " NO  "},
      {kF, 7, kFullDefaults, 0, '6', {0x81, 0x80, 0, 0x08, 0x08, 0}, 0, " YES "},
      {kF, 7, {0x81, 0x80, 0, 0x18, 0x04, 0}, 0, '4', kFullDefaults, 0, " NO  "},
      {kF, 8, {0x81, 0x80, 0, 0x08, 0x04, 0}, 0, '6', {0x81, 0x80, 0, 0x18, 0x04, 0}, 0, " YES "},
      {kF, 8, {0x81, 0x80, 0, 0x18, 0x04, 0}, 0, '4', {0x81, 0x80, 0, 0x08, 0x04, 0}, 0, " NO  "},
      {kF, 8, kFullDefaults, 0, '6', kFullDefaults, 0, " NO  "},  // needs XL encryption
      {kF, 9, {0x81, 0x80, 0, 0x18, 0x04, 0}, 0, '6', {0x81, 0x80, 0, 0x18, 0x08, 0}, 0, " 3   "},
      {kF, 9, {0x81, 0x80, 0, 0x18, 0x01, 0}, 0, '4', {0x81, 0x80, 0, 0x18, 0x0C, 0}, 0, " 4   "},
      {kF, 9, {0x81, 0x80, 0, 0x18, 0x0C, 0}, 0, '6', {0x81, 0x80, 0, 0x18, 0x01, 0}, 0, " 1   "},
      {kF, 9, {0x81, 0x80, 0, 0x18, 0x0C, 0}, 0, '4', {0x81, 0x80, 0, 0x18, 0x08, 0}, 0, " 3   "},
      // A code that is no level reads as level 3 (written back) and steps
      // from there; bits 7-5 stay, a stray bit 4 goes.
      {kF, 9, {0x81, 0x80, 0, 0x18, 0xA5, 0}, 0, '4', {0x81, 0x80, 0, 0x18, 0xA4, 0}, 0, " 2   "},
      {kF, 9, {0x81, 0x80, 0, 0x18, 0x14, 0}, 0, '6', {0x81, 0x80, 0, 0x18, 0x0C, 0}, 0, " 4   "},
      // N/A still steps, from level 3.
      {kF, 9, {0x81, 0x80, 0, 0x08, 0x04, 0}, 0, '6', {0x81, 0x80, 0, 0x08, 0x0C, 0}, 0, " N/A "},
      {kF, 10, kFullDefaults, 0, '6', {0x81, 0x80, 0, 0, 0, 1}, 0, " 25 milliSeconds "},
      {kF, 10, kFullDefaults, 0, '4', {0x81, 0x80, 0, 0, 0, 31}, 0, " 775 milliSeconds"},
      {kF, 10, {0x81, 0x80, 0, 0, 0, 31}, 0, '6', kFullDefaults, 0, " OFF             "},
      {kF, 10, {0x81, 0x80, 0, 0, 0, 2}, 0, '6', {0x81, 0x80, 0, 0, 0, 3}, 0, " 75 milliSeconds "},
      {kF, 10, {0x81, 0x80, 0, 0, 0, 3}, 0, '6', {0x81, 0x80, 0, 0, 0, 4}, 0, " 100 milliSeconds"},
      {kF,
       10,
       {0x81, 0x80, 0, 0, 0, 0xE4},
       0,
       '4',
       {0x81, 0x80, 0, 0, 0, 3},
       0,
       " 75 milliSeconds "},  // read through 0x1F, written whole
  };
  for (const Step& s : steps) {
    Use(s.which, s.before);
    plug.Byte(map::SlavedAllocation) = s.allocation;
    const std::string keys = OnItem(s.item, std::string(1, s.key));
    TestHost& t = Run(EditorOf(s.which), keys + "N");
    const std::string where = std::string(s.which == kB ? "basic" : "full") + " item " +
                              std::to_string(s.item) + " key " + s.key + " from" + Hex(s.before);
    EXPECT_EQ(Bytes(), s.after) << where << ": got" << Hex(Bytes());
    EXPECT_EQ(plug.Byte(map::SlavedAllocation), s.allocation_after) << where;
    const host::TextScreen& stepped = t.terminal.Snapshots().at(keys.size());
    EXPECT_EQ(stepped.TextAt(kValueColumn, RowOf(s.item), static_cast<int>(s.shown.size())),
              s.shown)
        << where;
    const std::vector<std::string> messages = MessageHistory(t);
    if (s.message.empty()) {
      EXPECT_TRUE(messages.empty()) << where << ": " << messages.front();
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{std::string(s.message)}) << where;
    }
  }
}

TEST_F(EncryptionTest, XlScanAndLevelFollowXlEncryption) {
  // XL both on at level 2; item 7 off, on again, then item 8 off.
  Use(Which::Full, {0x81, 0x80, 0, 0x18, 0x04, 0});
  const std::string keys = OnItem(7, "6") + "6" + "2" + "6";
  TestHost& t = Run(FullEncryptionEditor, keys + "N");
  struct Seen {
    size_t after_keys;
    std::string_view scan, level;
  };
  const Seen seen[] = {{6, " NO  ", " N/A "}, {7, " YES ", " 2   "}, {9, " NO  ", " N/A "}};
  for (const Seen& s : seen) {
    const host::TextScreen& shot = t.terminal.Snapshots().at(s.after_keys + 1);
    EXPECT_EQ(shot.TextAt(kValueColumn, RowOf(8), 5), s.scan) << s.after_keys;
    EXPECT_EQ(shot.TextAt(kValueColumn, RowOf(9), 5), s.level) << s.after_keys;
    EXPECT_FALSE(HighlightedAt(shot, kValueColumn, RowOf(9)));
  }
  EXPECT_EQ(Bytes(), (Section{0x81, 0x80, 0, 0x08, 0x04, 0}));
}

TEST_F(EncryptionTest, XlEncryptionOffClearsScanSquelchAndLevelUntilSetAgain) {
  Use(Which::Full, {0x81, 0x80, 0, 0x18, 0xA4, 0});
  Run(FullEncryptionEditor, OnItem(7, "4") + "N");
  EXPECT_EQ(Bytes(), (Section{0x81, 0x80, 0, 0, 0xA0, 0}));
  // Later: XL encryption on shows XL scan squelch NO and no level; XL scan
  // squelch on then shows level 3.
  TestHost& t = Run(FullEncryptionEditor, OnItem(7, "6") + "26N");
  const host::TextScreen& xl_on = t.terminal.Snapshots().at(7);
  EXPECT_EQ(xl_on.TextAt(kValueColumn, RowOf(8), 5), " NO  ");
  EXPECT_EQ(xl_on.TextAt(kValueColumn, RowOf(9), 5), " N/A ");
  EXPECT_EQ(t.Text(kValueColumn, RowOf(9), 5), " 3   ");
  EXPECT_EQ(Bytes(), (Section{0x81, 0x80, 0, 0x18, 0xA8, 0}));
}

TEST_F(EncryptionTest, WithoutABandOnlyTheFirstItemSteps) {
  plug.BandIndex = 0;
  for (const Which which : {Which::Basic, Which::Full}) {
    Use(which, which == Which::Basic ? kBasicDefaults : kFullDefaults);
    TestHost& t = Run(EditorOf(which), "2\r86N");
    EXPECT_TRUE(HighlightedAt(t.Screen(), kLabelColumn, RowOf(1)));
    EXPECT_EQ(plug.Byte(kSection), which == Which::Basic ? 0xC0 : 0xC1);
    EXPECT_EQ(plug.Byte(kSection + 1), which == Which::Basic ? 0x00 : 0x80);
  }
}

TEST_F(EncryptionTest, SlavedBitOverflow) {
  struct Case {
    const char* name;
    Which which;
    Section before;
    uint8_t allocation;
    uint8_t dtmf_owner;
    std::string keys;
    Section after;
    uint8_t allocation_after;
    std::string_view message;
  };
  const Case cases[] = {
      {"dual code, 8 taken",
       Which::Basic,
       {0x80, 0x40, 0, 0, 0, 0},
       0xFF,
       0xFF,
       OnItem(2, "6"),
       {0x80, 0x40, 0, 0, 0, 0},
       0xFF,
       "Mode Slaved option overflow."},
      {"type, 8 taken",
       Which::Basic,
       {0xA0, 0x01, 0, 0, 0, 0},
       0xFF,
       0xFF,
       OnItem(3, "6"),
       {0xA0, 0x01, 0, 0, 0, 0},
       0xFF,
       "Mode slaved option overflow"},
      {"full-featured type, 7 taken",
       Which::Full,
       {0xA1, 0x81, 0, 0, 0, 0},
       0x7F,
       0x7F,
       OnItem(3, "6"),
       {0xA1, 0x81, 0, 0, 0, 0},
       0x7F,
       "Mode slaved option overflow"},
      {"basic on/off needs 4, 5 taken", Which::Basic, kBasicDefaults, 0x1F, 0x1F, OnItem(4, "6"),
       kBasicDefaults, 0x1F, "Mode Slaved Option OverFlow"},
      {"full-featured on/off needs 2, 5 taken",
       Which::Full,
       kFullDefaults,
       0x1F,
       0x1F,
       OnItem(4, "6"),
       {0x81, 0x88, 0x03, 0, 0, 0},
       0x7F,
       ""},
      {"full-featured on/off, 7 taken", Which::Full, kFullDefaults, 0x7F, 0x7F, OnItem(4, "6"),
       kFullDefaults, 0x7F, "Mode Slaved Option OverFlow"},
      // With all 8 taken, one setting off and on again in the same visit.
      {"off and on again, 8 taken",
       Which::Basic,
       {0xA0, 0x41, 0x03, 0, 0, 0},
       0xFF,
       0xFC,
       OnItem(2, "6") + "6",
       {0xA0, 0x41, 0x03, 0, 0, 0},
       0xFF,
       ""},
  };
  for (const Case& c : cases) {
    Use(c.which, c.before);
    plug.Byte(map::SlavedAllocation) = c.allocation;
    OwnerByte(plug, SlavedOwner::Dtmf) = c.dtmf_owner;
    TestHost& t = Run(EditorOf(c.which), c.keys + "N");
    EXPECT_EQ(Bytes(), c.after) << c.name << ": got" << Hex(Bytes());
    EXPECT_EQ(plug.Byte(map::SlavedAllocation), c.allocation_after) << c.name;
    const std::vector<std::string> messages = MessageHistory(t);
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{std::string(c.message)}) << c.name;
      EXPECT_TRUE(t.terminal.Snapshots().back().At(40, 25).Blink()) << c.name;
    }
  }
}

// The slaved fields from entry to leaving: the first two section bytes,
// the allocation byte, the owner bytes of encryption, PTT ID and DTMF, and
// the slaved bytes of modes 1, 2, 20 (the last) and slot 32 (past the
// modes, still moved with them).
struct SlavedState {
  uint8_t flags, control;
  uint8_t allocation;
  std::array<uint8_t, 3> owners;  // encryption, PTT ID, DTMF
  std::array<uint8_t, 4> modes;
  bool operator==(const SlavedState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SlavedState& s) {
  out << "flags " << int(s.flags) << " control " << int(s.control) << " allocation "
      << int(s.allocation) << " owners";
  for (uint8_t o : s.owners) out << ' ' << int(o);
  out << " modes";
  for (uint8_t m : s.modes) out << ' ' << int(m);
  return out;
}

constexpr std::array<int, 4> kModes = {1, 2, 20, 32};
constexpr std::array<SlavedOwner, 3> kOwners = {SlavedOwner::Encryption, SlavedOwner::PttId,
                                                SlavedOwner::Dtmf};

class EncryptionSlavedTest : public EncryptionTest {
 protected:
  void Set(Which which, const SlavedState& s) {
    Use(which, which == Which::Basic ? kBasicDefaults : kFullDefaults);
    plug.Byte(kSection) = s.flags;
    plug.Byte(kSection + 1) = s.control;
    plug.Byte(map::SlavedAllocation) = s.allocation;
    for (size_t i = 0; i < kOwners.size(); ++i) OwnerByte(plug, kOwners[i]) = s.owners[i];
    for (size_t i = 0; i < kModes.size(); ++i) ModeSlaved(kModes[i]) = s.modes[i];
  }
  SlavedState State() {
    SlavedState s{
        plug.Byte(kSection), plug.Byte(kSection + 1), plug.Byte(map::SlavedAllocation), {}, {}};
    for (size_t i = 0; i < kOwners.size(); ++i) s.owners[i] = OwnerByte(plug, kOwners[i]);
    for (size_t i = 0; i < kModes.size(); ++i) s.modes[i] = ModeSlaved(kModes[i]);
    return s;
  }
};

// The keys that switch each slaved setting, from item 1.
const std::string kDualCodeKey = OnItem(2, "6");
const std::string kTypeKey = OnItem(3, "6");
const std::string kOnOffKey = OnItem(4, "6");
// Dual code off, then (two lines down) on/off off.
const std::string kBothOffKeys = OnItem(2, "6") + "226";

TEST_F(EncryptionSlavedTest, FieldsReconciledOnLeaving) {
  struct Case {
    const char* name;
    Which which;
    SlavedState before;
    std::string keys;
    SlavedState after;
  };
  const Case cases[] = {
      {"basic dual code, nothing allocated",
       Which::Basic,
       {0xA0, 0x01, 0x00, {0, 0, 0}, {0, 0, 0, 0}},
       kTypeKey,
       {0xA0, 0x41, 0x03, {0x03, 0, 0}, {0, 0, 0, 0}}},
      {"basic dual code alone goes below PTT ID",
       Which::Basic,
       {0xA0, 0x01, 0x01, {0, 0x01, 0}, {0x01, 0, 0x01, 0x01}},
       kTypeKey,
       {0xA0, 0x41, 0x07, {0x03, 0x04, 0}, {0x04, 0, 0x04, 0x04}}},
      {"basic on/off alone: 4 bits at the bottom",
       Which::Basic,
       {0x80, 0x00, 0x01, {0, 0x01, 0}, {0x01, 0, 0x01, 0x01}},
       kOnOffKey,
       {0x80, 0x18, 0x1F, {0x0F, 0x10, 0}, {0x10, 0, 0x10, 0x10}}},
      // Upper field above dual code, lower field at the bottom, below PTT ID.
      {"basic on/off around dual code",
       Which::Basic,
       {0xA0, 0x41, 0x07, {0x03, 0x04, 0}, {0x06, 0x03, 0x05, 0x07}},
       kOnOffKey,
       {0xA0, 0x59, 0x7F, {0x3F, 0x40, 0}, {0x48, 0x0C, 0x44, 0x4C}}},
      {"basic dual code between the on/off fields",
       Which::Basic,
       {0x80, 0x58, 0x1F, {0x0F, 0x10, 0}, {0x1D, 0x00, 0x0A, 0x1F}},
       kDualCodeKey,
       {0xA0, 0x59, 0x7F, {0x3F, 0x40, 0}, {0x71, 0x00, 0x22, 0x73}}},
      {"basic both off: PTT ID keeps its values",
       Which::Basic,
       {0xA0, 0x59, 0x7F, {0x3F, 0x40, 0}, {0x7B, 0x0C, 0x44, 0x4C}},
       kBothOffKeys,
       {0x80, 0x40, 0x01, {0, 0x01, 0}, {0x01, 0x00, 0x01, 0x01}}},
      {"basic on/off off, dual code stays",
       Which::Basic,
       {0xA0, 0x59, 0x7F, {0x3F, 0x40, 0}, {0x7B, 0x0C, 0x44, 0x4C}},
       kOnOffKey,
       {0xA0, 0x41, 0x07, {0x03, 0x04, 0}, {0x06, 0x03, 0x05, 0x07}}},
      {"basic off and on again: nothing moves",
       Which::Basic,
       {0xA0, 0x59, 0x7F, {0x3F, 0x40, 0}, {0x7B, 0x0C, 0x44, 0x4C}},
       kOnOffKey + "6",
       {0xA0, 0x59, 0x7F, {0x3F, 0x40, 0}, {0x7B, 0x0C, 0x44, 0x4C}}},
      {"full-featured on/off on top of dual code",
       Which::Full,
       {0xA1, 0xC1, 0x07, {0x03, 0x04, 0}, {0x06, 0x03, 0x05, 0x07}},
       kOnOffKey,
       {0xA1, 0xC9, 0x1F, {0x0F, 0x10, 0}, {0x12, 0x03, 0x11, 0x13}}},
      {"full-featured dual code below on/off",
       Which::Full,
       {0xA1, 0x89, 0x07, {0x03, 0x04, 0}, {0x06, 0x03, 0x05, 0x07}},
       kTypeKey,
       {0xA1, 0xC9, 0x1F, {0x0F, 0x10, 0}, {0x18, 0x0C, 0x14, 0x1C}}},
      {"full-featured both off",
       Which::Full,
       {0xA1, 0xC9, 0x1F, {0x0F, 0x10, 0}, {0x1B, 0x0C, 0x14, 0x1C}},
       kBothOffKeys,
       {0x81, 0xC0, 0x01, {0, 0x01, 0}, {0x01, 0x00, 0x01, 0x01}}},
      // An image from elsewhere: owner bits no flag accounts for are freed;
      // with too few for the flags, the flagged settings get fresh fields.
      {"owner bits without a flag are freed",
       Which::Basic,
       {0x80, 0x00, 0x07, {0x03, 0x04, 0}, {0x07, 0x03, 0x04, 0x00}},
       "",
       {0x80, 0x00, 0x01, {0, 0x01, 0}, {0x01, 0x00, 0x01, 0x00}}},
      {"too few owner bits for the flags: fields given again",
       Which::Basic,
       {0xA0, 0x59, 0x07, {0x03, 0x04, 0}, {0x07, 0x03, 0x04, 0x00}},
       "",
       {0xA0, 0x59, 0x7F, {0x3F, 0x40, 0}, {0x40, 0x00, 0x40, 0x00}}},
  };
  for (const Case& c : cases) {
    Set(c.which, c.before);
    TestHost& t = Run(EditorOf(c.which), c.keys + "N");
    EXPECT_EQ(State(), c.after) << c.name;
    EXPECT_TRUE(MessageHistory(t).empty()) << c.name;
  }
}

TEST_F(EncryptionSlavedTest, AModeSlavedFlagWithAnEmptyOwnerByteRemovesNothing) {
  // PTT ID owns bit 2 and DTMF bits 1-0; encryption owns nothing although
  // its flags say mode slaved. Switched off, nothing is removed and only the
  // flag goes; kept, the setting gets a field; kept without room, the flag
  // is cleared.
  constexpr std::array<uint8_t, 4> kModesBefore = {0x07, 0x03, 0x04, 0x01};
  const SlavedState others = {0, 0, 0x07, {0, 0x04, 0x03}, kModesBefore};
  struct Case {
    const char* name;
    Which which;
    uint8_t flags, control;
    std::string keys;
    uint8_t flags_after, control_after;
  };
  const Case off[] = {
      {"basic dual code off", Which::Basic, 0xA0, 0x41, kDualCodeKey, 0x80, 0x40},
      {"basic type off", Which::Basic, 0xA0, 0x41, kTypeKey, 0xA0, 0x01},
      {"basic on/off off", Which::Basic, 0x80, 0x18, kOnOffKey, 0x80, 0x00},
      {"full-featured dual code off", Which::Full, 0xA1, 0xC1, kDualCodeKey, 0x81, 0xC0},
      {"full-featured on/off off", Which::Full, 0x81, 0x88, kOnOffKey, 0x81, 0x80},
      {"full-featured both off", Which::Full, 0xA1, 0xC9, kBothOffKeys, 0x81, 0xC0},
  };
  for (const Case& c : off) {
    SlavedState before = others;
    before.flags = c.flags;
    before.control = c.control;
    Set(c.which, before);
    Run(EditorOf(c.which), c.keys + "N");
    SlavedState after = others;
    after.flags = c.flags_after;
    after.control = c.control_after;
    EXPECT_EQ(State(), after) << c.name;
  }

  // Kept: dual code at the bottom, the others move up by 2.
  Set(Which::Basic, {0xA0, 0x41, 0x07, {0, 0x04, 0x03}, kModesBefore});
  Run(BasicEncryptionEditor, "N");
  EXPECT_EQ(State(), (SlavedState{0xA0, 0x41, 0x1F, {0x03, 0x10, 0x0C}, {0x1C, 0x0C, 0x10, 0x04}}));
  // Kept with no room, none free for full-featured on/off and 1 of the 4
  // basic on/off needs: the flag goes.
  Set(Which::Full, {0x81, 0x88, 0xFF, {0, 0x04, 0xFB}, kModesBefore});
  TestHost& t = Run(FullEncryptionEditor, "N");
  EXPECT_EQ(t.Text(kValueColumn, RowOf(4), 17), " OPERATOR SELECT ");
  EXPECT_EQ(State(), (SlavedState{0x81, 0x80, 0xFF, {0, 0x04, 0xFB}, kModesBefore}));
  Set(Which::Basic, {0x80, 0x18, 0x7F, {0, 0x04, 0x7B}, kModesBefore});
  Run(BasicEncryptionEditor, "N");
  EXPECT_EQ(State(), (SlavedState{0x80, 0x00, 0x7F, {0, 0x04, 0x7B}, kModesBefore}));
}

TEST_F(EncryptionSlavedTest, ATelephoneFieldBetweenTheOnOffFieldsSurvives) {
  // Dual code on and mode slaved; then DTMF telephone interconnect takes a
  // 2-bit field as its own screen would (at the bottom); then basic on/off
  // is slaved, its upper field above dual code and its lower field below
  // the telephone field; then both are switched off. Every stage: the
  // allocation, the owner bytes and the modes; the telephone values of
  // every mode must come through.
  Set(Which::Basic, {0x80, 0x00, 0x00, {0, 0, 0}, {0, 0, 0, 0}});
  Run(BasicEncryptionEditor, kDualCodeKey + "26N");
  EXPECT_EQ(State(), (SlavedState{0xA0, 0x41, 0x03, {0x03, 0, 0}, {0, 0, 0, 0}}));
  ModeSlaved(1) = 0x02;  // dual code CODE 1
  ModeSlaved(2) = 0x03;  // CODE 2

  InsertOwnedField(plug, SlavedOwner::Dtmf, 2, PositionAfterOwnField(plug, SlavedOwner::Dtmf, 1));
  EXPECT_EQ(State(), (SlavedState{0xA0, 0x41, 0x0F, {0x0C, 0, 0x03}, {0x08, 0x0C, 0, 0}}));
  // Telephone 3, 1, 2, 3 in modes 1, 2, 20 and slot 32.
  ModeSlaved(1) |= 0x03;
  ModeSlaved(2) |= 0x01;
  ModeSlaved(20) |= 0x02;
  ModeSlaved(32) |= 0x03;

  Run(BasicEncryptionEditor, kOnOffKey + "N");
  // From the top: on/off upper, dual code, telephone, on/off lower.
  EXPECT_EQ(State(), (SlavedState{0xA0, 0x59, 0xFF, {0xF3, 0, 0x0C}, {0x2C, 0x34, 0x08, 0x0C}}));
  ModeSlaved(1) |= 0xC3;  // on/off ON in both fields
  ModeSlaved(2) |= 0x82;  // OFF

  Run(BasicEncryptionEditor, kBothOffKeys + "N");
  EXPECT_EQ(State(), (SlavedState{0x80, 0x40, 0x03, {0, 0, 0x03}, {0x03, 0x01, 0x02, 0x03}}));
}

TEST_F(EncryptionTest, HelpShowsTheItemsSectionWithTheOptionsReturnLine) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    Which which;
    int item;
    std::string_view return_line;
    std::string_view first_line;
  };
  const Case cases[] = {
      {Which::Basic, 2, "               Press  N  to return to BASIC VOXSHROUD PROGRAMMING",
       "DUAL CODE"},
      {Which::Basic, 7, "               Press  N  to return to BASIC VOXSHROUD PROGRAMMING",
       "PL OVERRIDE ALERT TONE"},
      {Which::Full, 4, "                  Press  N  to return to VOXSHROUD PROGRAMMING",
       "ON / OFF OPERATION CONTROL"},
      {Which::Full, 10, "                  Press  N  to return to VOXSHROUD PROGRAMMING",
       "ECHO CANCEL DELAY"},
  };
  for (const Case& c : cases) {
    Use(c.which, c.which == Which::Basic ? kBasicDefaults : kFullDefaults);
    const std::string keys = OnItem(c.item, "H");
    TestHost& t = Run(EditorOf(c.which), keys + "NN");
    const host::TextScreen& panel = t.terminal.Snapshots().at(keys.size());
    EXPECT_EQ(panel.TextAt(1, 1, static_cast<int>(c.return_line.size())), c.return_line);
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(c.first_line.size())), c.first_line);
    EXPECT_TRUE(HighlightedAt(t.Screen(), kLabelColumn, RowOf(c.item)));
  }
}

}  // namespace
