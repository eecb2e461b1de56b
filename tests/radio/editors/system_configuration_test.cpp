// The SYSTEM CONFIGURATION screen driven by scripted keys: what it shows,
// the band and the count wraps, the option conflicts, the hold while no band
// is chosen, the question on N, help, and the code plug after Y.

#include "radio/editors/system_configuration.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/files/help_viewer.hpp"
#include "host/dos_files.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/model/squelch_codes.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

// Items are numbered from 1, so loops run from 1 to 17 and a table indexed by item needs item - 1.
constexpr int kItems = 17;
constexpr std::string_view kNoBand = "The frequency range must be selected in order to continue.";

// Item 1 stands on screen row 3 and item 17 on row 19, which leaves row 20 free above the legend.
int RowOf(int item) {
  return item + 2;
}

// Keys for the screen, following the cursor so that a test names the item
// it acts on. Down is "2", Up "8", Increment "6", Decrement "4".
struct Keys {
  std::string text;
  // The item the cursor will stand on once text has been played. It starts at 1 because the screen
  // opens there, so one Keys object must describe a run from its very beginning.
  int item = 1;

  // One of the two loops runs, or neither when the cursor is already there. From a fresh object,
  // To(5).To(4) gives "2222" and then "8".
  Keys& To(int target) {
    for (; item < target; ++item) text += '2';
    for (; item > target; --item) text += '8';
    return *this;
  }
  // Zero times adds nothing, which lets a table-driven test chain Inc and Dec and leave one of
  // them idle.
  Keys& Inc(int times = 1) {
    text.append(static_cast<size_t>(times), '6');
    return *this;
  }
  Keys& Dec(int times = 1) {
    text.append(static_cast<size_t>(times), '4');
    return *this;
  }
  // On a YES/NO item Increment flips the value, so the same call switches an option on and, the
  // second time, off again.
  Keys& Toggle(int target) { return To(target).Inc(); }
  // The added keys do not change item. If they move the cursor, a later To would count from the
  // wrong row, so keys of that kind belong at the end of a chain.
  Keys& Then(std::string_view more) {
    text += more;
    return *this;
  }
};

class SystemConfigurationTest : public ::testing::Test {
 protected:
  SystemConfigurationTest() { Make(kSize2K); }

  // Gives a fresh code plug of the given size with band 8, UHF 450-470, already chosen, so that
  // the cursor is free to move. It assigns to the existing plug, which keeps the references held
  // by context valid. The options, codes and flags of the fixture are left as they are.
  void Make(uint8_t size) {
    plug = CodePlug{};
    BlankCodePlug(plug, size);
    SetModeLimits(plug, size);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
  }
  // The code plug stores the total, not the number of option modes: 9 user and 10 option modes are
  // written as 9 and 19. A test that changes the user count must therefore expect the total to
  // change as well.
  void SetCounts(int user, int option) {
    plug.Byte(map::UserModeCount) = static_cast<uint8_t>(user);
    plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(user + option);
  }
  // Runs the step over the keys; true when it returned (after Y).
  bool Run(const Keys& keys) {
    t.terminal.Type(keys.text);
    // A false result means that the keys ran out while the step was still waiting for one. Tests
    // that look at the screen in mid-step expect false, and those that end in Y expect true.
    return t.RunScript([&] { RunSystemConfiguration(context, out_of_range); });
  }
  // Five cells hold " YES ", " NO  " or a count with its padding. The band needs 19 cells and is
  // read separately.
  std::string Value(int item, int length = 5) const { return t.Text(59, RowOf(item), length); }
  // Snapshot k is the screen after k keys, so 0 is the screen before the first key. The screen
  // after the last key is not among the snapshots and is read through t.Screen(). Inserting a key
  // into a script shifts the indexes after it.
  const host::TextScreen& Snapshot(size_t k) const { return t.terminal.Snapshots().at(k); }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
  // Declared after the members it is built from, since members are initialised in order of
  // declaration. The step changes plug and options through it, which is how the tests see the
  // results. It is tied to the terminal of t, so a test with its own TestHost builds its own
  // context.
  OptionContext context{t.host, plug, options, codes, mode_edit_started};
  bool out_of_range = false;
};

// Looks at the first cell of the label and the first cell of the value. Both must be black on
// light grey, so a row highlighted in one part alone does not count.
bool Highlighted(const host::TextScreen& s, int item) {
  const host::Cell& label = s.At(8, RowOf(item));
  const host::Cell& value = s.At(59, RowOf(item));
  return label.Foreground() == kBlack && label.Background() == kLightGrey &&
         value.Foreground() == kBlack && value.Background() == kLightGrey;
}

// Returns every highlighted item, so that comparing with {5} also proves that the cursor left no
// highlight behind on another row.
std::vector<int> HighlightedItems(const host::TextScreen& s) {
  std::vector<int> items;
  for (int item = 1; item <= kItems; ++item) {
    if (Highlighted(s, item)) items.push_back(item);
  }
  return items;
}

// In item order, so the label of item k is at index k - 1. The leading blank is part of the text
// and fills column 8, the cell that Highlighted examines.
const std::string kLabels[kItems] = {
    " BAND / FREQUENCY RANGE...........................",
    " NUMBER OF USER MODES.............................",
    " NUMBER OF OPTION MODES...........................",
    " SIREN / PUBLIC ADDRESS (Q110)....................",
    " PUBLIC ADDRESS (Q120)............................",
    " BASIC VOXSHROUD (Q130)...........................",
    " F. F. VOXSHROUD (Q140,Q151,Q152,Q153 or Q154)....",
    " ADVANCED VOXSHROUD (Q161 or Q162)................",
    " PTT ID / EMERGENCY (Q180)........................",
    " VKD-600 (Q171, Q172 or Q173).....................",
    " MOBILE VOICE STORAGE (Q192)......................",
    " DTMF UNIT CALL / TELEPHONE INTERCONNECT (Q200)...",
    " SINGLE TONE (Q210)...............................",
    " VKD-1200 (Q221, Q222, Q223, or Q224).............",
    " VKD-1200 Smart Status (Q231 or Q232).............",
    " FRONT/REAR CONTROL UNITS (Q240)..................",
    " VRS..............................................",
};

// \x1A and \x1B are the right and left arrows of the PC character set, \x18 and \x19 below are up
// and down. The blank after each code matters: a hex escape takes in all hex digits that follow
// it.
const std::string kStepLegend =
    "     \x1A - Increment selected value           \x1B - Decrement selected value";
const std::string kMoveLegend =
    "     \x18 - Move cursor up one line            \x19 - Move cursor down one line";

TEST_F(SystemConfigurationTest, DrawsEveryItemAtItsColumnsWithTheLegend) {
  SetCounts(9, 10);
  // Public address (Q120) and single tone found in the code plug.
  plug.Byte(map::SirenSection) = 0x89;
  // The options are not set by hand. The screen has to work them out from these section bytes, and
  // the expected YES values at items 5 and 13 depend on that.
  plug.Byte(map::SirenSection + 1) = 0x8B;
  plug.Byte(map::SingleToneSection) = 0x85;
  // With no keys at all the step stops at its first wait, so the screen examined is exactly the
  // one first drawn.
  EXPECT_FALSE(Run(Keys{}));
  const host::TextScreen& s = t.Screen();
  EXPECT_EQ(s.TextAt(1, 1, 20), "SYSTEM CONFIGURATION");
  EXPECT_EQ(s.TextAt(65, 1, 11), "H  for help");
  EXPECT_EQ(s.TextAt(32, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(s.At(1, 1).Foreground(), kWhite);
  EXPECT_EQ(s.At(65, 1).Foreground(), kWhite);
  EXPECT_EQ(s.At(32, 1).Foreground(), kLightGrey);
  for (int item = 1; item <= kItems; ++item) {
    const std::string& label = kLabels[item - 1];
    EXPECT_EQ(s.TextAt(8, RowOf(item), static_cast<int>(label.size())), label) << item;
    EXPECT_EQ(s.TextAt(1, RowOf(item), 7), std::string(7, ' ')) << item;
  }
  EXPECT_EQ(s.TextAt(59, 3, 19), " UHF 450-470       ");
  EXPECT_EQ(Value(2), " 9   ");
  EXPECT_EQ(Value(3), " 10  ");
  // Starts at item 4, the first YES/NO item, hence the index item - 4 in the loop below.
  const std::string shown[] = {" NO  ", " YES ", " NO  ", " NO  ", " NO  ", " NO  ", " NO  ",
                               " NO  ", " NO  ", " YES ", " NO  ", " NO  ", " NO  ", " NO  "};
  for (int item = 4; item <= kItems; ++item) EXPECT_EQ(Value(item), shown[item - 4]) << item;
  EXPECT_EQ(s.RowText(21).substr(0, kStepLegend.size()), kStepLegend);
  EXPECT_EQ(s.RowText(22).substr(0, kMoveLegend.size()), kMoveLegend);
  EXPECT_EQ(s.TextAt(30, 24, 21), "N - Go to next screen");
  EXPECT_EQ(Trim(s.RowText(20)), "");
  EXPECT_EQ(Trim(s.RowText(23)), "");
  EXPECT_EQ(Trim(s.RowText(25)), "");
  EXPECT_EQ(HighlightedItems(s), std::vector<int>{1});
  // Column 8 of row 4 is the label of item 2, which shows the normal colours of a row without the
  // cursor.
  EXPECT_EQ(s.At(8, 4).Foreground(), kLightGrey);
  EXPECT_EQ(s.At(8, 4).Background(), kBlack);
}

// User modes run from 1 to the capacity less the option modes, and option modes from 0 to the
// capacity less the user modes. The capacity is 32 modes for 2K and 64 for 8K. With 20 user and 10
// option modes, a third Increment on item 2 goes 21, 22 and then 1, which makes the total 1 + 10 =
// 11.
TEST_F(SystemConfigurationTest, CountsWrapAtTheCapacityOfTheTable) {
  struct Case {
    const char* what;
    uint8_t size;
    int user, option;
    int item;
    int increments, decrements;
    // option_after is checked on the screen alone, since the code plug holds just the total.
    int user_after, total_after, option_after;
  };
  const Case cases[] = {
      {"2K full: one more user mode wraps to 1", kSize2K, 32, 0, 2, 1, 0, 1, 1, 0},
      {"2K full: fewer option modes than 0 leaves 0", kSize2K, 32, 0, 3, 0, 1, 32, 32, 0},
      {"2K option modes up to the top", kSize2K, 20, 10, 3, 2, 0, 20, 32, 12},
      {"2K option modes past the top wrap to 0", kSize2K, 20, 10, 3, 3, 0, 20, 20, 0},
      {"2K option modes below 0 fill the table", kSize2K, 20, 0, 3, 0, 1, 20, 32, 12},
      {"2K user modes past the top wrap to 1", kSize2K, 20, 10, 2, 3, 0, 1, 11, 10},
      {"2K user modes below 1 take the room left", kSize2K, 1, 5, 2, 0, 1, 27, 32, 5},
      {"8K full: one more user mode wraps to 1", kSize8K, 64, 0, 2, 1, 0, 1, 1, 0},
      {"8K one user mode fewer", kSize8K, 64, 0, 2, 0, 1, 63, 63, 0},
      {"8K user modes below 1 fill the table", kSize8K, 1, 0, 2, 0, 1, 64, 64, 0},
      {"8K option modes past the top wrap to 0", kSize8K, 40, 24, 3, 1, 0, 40, 40, 0},
      {"8K one option mode fewer", kSize8K, 40, 24, 3, 0, 1, 40, 63, 23},
      {"8K option modes below 0 fill the table", kSize8K, 33, 0, 3, 0, 1, 33, 64, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host per case starts with no keys left over and a blank screen. The local context
    // below ties the fixture's plug to it.
    TestHost host;
    Make(c.size);
    SetCounts(c.user, c.option);
    OptionContext local{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(Keys{}.To(c.item).Inc(c.increments).Dec(c.decrements).text);
    EXPECT_FALSE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
    EXPECT_EQ(plug.Byte(map::UserModeCount), c.user_after);
    EXPECT_EQ(plug.Byte(map::TotalModeCount), c.total_after);
    EXPECT_EQ(Trim(host.Text(59, RowOf(2), 5)), std::to_string(c.user_after));
    EXPECT_EQ(Trim(host.Text(59, RowOf(3), 5)), std::to_string(c.option_after));
  }
}

// The twelve bands form a ring, 12 to 1 and 1 to 12. Band 0 and a number past the end such as 13
// both count as no band: Increment then gives 1 and Decrement gives 12.
TEST_F(SystemConfigurationTest, BandStepsWrapAndTheLowBandFlagFollows) {
  struct Case {
    int band;
    const char* keys;
    int band_after;
    const char* shown;
  };
  const Case cases[] = {
      {1, "4", 12, " 806-870           "}, {12, "6", 1, " LOWBAND 29.7-50.0 "},
      {2, "4", 1, " LOWBAND 29.7-50.0 "},  {1, "6", 2, " VHF 136-154       "},
      {0, "6", 1, " LOWBAND 29.7-50.0 "},  {0, "4", 12, " 806-870           "},
      {13, "6", 1, " LOWBAND 29.7-50.0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band);
    TestHost host;
    Make(kSize2K);
    plug.BandIndex = static_cast<uint16_t>(c.band);
    // Bit 0 is the low band flag and must follow band 1. The bits in 0x14 have nothing to do with
    // the band and must survive, so 0x14 becomes 0x15 on the way from band 2 to 1, and 0x15
    // becomes 0x14 from 1 to 2.
    plug.Byte(map::RadioFlags) = static_cast<uint8_t>(0x14 | (c.band == 1 ? 1 : 0));
    OptionContext local{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(c.keys);
    EXPECT_FALSE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
    EXPECT_EQ(plug.BandIndex, c.band_after);
    EXPECT_EQ(plug.Byte(map::RadioFlags), c.band_after == 1 ? 0x15 : 0x14);
    EXPECT_EQ(host.Text(59, 3, 19), c.shown);
    // Choosing the band takes the message away.
    EXPECT_EQ(Trim(host.Row(25)), "");
  }
}

TEST_F(SystemConfigurationTest, WithoutABandTheCursorStaysOnItemOneAndNIsRefused) {
  // 0 is the plain empty choice and 13 lies just past the last band. Both must behave alike.
  for (int band : {0, 13}) {
    SCOPED_TRACE(band);
    TestHost host;
    Make(kSize2K);
    plug.BandIndex = static_cast<uint16_t>(band);
    OptionContext local{host.host, plug, options, codes, mode_edit_started};
    // Covers both ways of moving, digits and arrow keys, together with Enter and N in either case.
    // None of these keys chooses a band, so the screen must look the same before each of them.
    host.terminal.Type("28\rN").Press(host::ext::Down).Press(host::ext::Up).Type("n");
    EXPECT_FALSE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
    const auto& snaps = host.terminal.Snapshots();
    // One snapshot for each of the seven keys. Fewer would mean that the step returned early or
    // skipped a key, and the loop below would then prove less than it seems to.
    ASSERT_EQ(snaps.size(), 7u);
    for (const host::TextScreen& s : snaps) {
      EXPECT_EQ(s.TextAt(1, 1, 20), "SYSTEM CONFIGURATION");
      EXPECT_EQ(s.TextAt(59, 3, 19), " ***********       ");
      EXPECT_EQ(HighlightedItems(s), std::vector<int>{1});
      EXPECT_EQ(s.TextAt(11, 25, static_cast<int>(kNoBand.size())), kNoBand);
      EXPECT_TRUE(s.At(11, 25).Blink());
      // N did not ask the question.
      EXPECT_EQ(s.RowText(21).substr(0, kStepLegend.size()), kStepLegend);
    }
    // For 13 this shows that the stored band number is itself brought back to 0, and not merely
    // displayed as asterisks.
    EXPECT_EQ(plug.BandIndex, 0);
  }

  // Once a band is chosen the message goes and the cursor moves.
  TestHost host;
  Make(kSize2K);
  plug.BandIndex = 0;
  OptionContext local{host.host, plug, options, codes, mode_edit_started};
  // "6" takes band 1, after which "2" is accepted and moves the cursor to item 2.
  host.terminal.Type("62");
  EXPECT_FALSE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
  EXPECT_EQ(HighlightedItems(host.Screen()), std::vector<int>{2});
  EXPECT_EQ(Trim(host.Row(25)), "");
}

// The message depends on the option being switched on and on the first rule that applies to it,
// not on the order in which the others were set. That is why items 10 and 11 in either order give
// the same refusal for item 9.
TEST_F(SystemConfigurationTest, ConflictingOptionsAreRefusedByTheFirstRuleThatHolds) {
  const std::string q110 = "Q110 is incompatible with Q120.";
  const std::string q120 = "Q120 is incompatible with Q110.";
  const std::string q130_ff = "Q130 is incompatible with Q152 and Q140";
  const std::string q130_adv = "Q130 is incompatible with Q161 or Q162";
  const std::string ff_basic = "Q152 and Q140 are incompatible with Q130";
  const std::string ff_adv = "Q152 and Q140 are incompatible with Q161 or Q162";
  const std::string adv_basic = "Q161 and Q162 are incompatible with Q130";
  const std::string adv_ff = "Q161 and Q162 are incompatible with Q152 or Q140";
  const std::string q180_vkd = " Q180 is incompatible with VKD-600, VKD1200 and Smart Status     ";
  const std::string q180_q192 = "Q180 is incompatible with Q192.";
  const std::string vkd600 =
      "Q171, Q172 and Q173 are incompatible with PTT/ID, VKD1200 and Smart Status";
  const std::string q192 = "Q192 IS incompatible with PTT/ID, VKD1200 and Smart Status     ";
  const std::string vkd1200 =
      " Q221, Q222, Q223, Q224 are incompatible with  PTT/ID, VKD-600 and Smart Status";
  const std::string smart =
      "Q231 and Q232 are incompatible with Standard VKD1200, VKD600 and PTT/ID";
  struct Case {
    // Each item here must itself be allowed after those before it, or the test fails on its YES
    // value before the real check.
    std::vector<int> on_first;  // items switched on beforehand, in order
    int item;
    std::string message;  // empty: the option goes on
  };
  // The rules are not symmetric. With item 11 on, item 14 goes on, but with item 14 on, item 11 is
  // refused. Items 10 and 11 can be on together in either order, while items 12, 13, 16 and 17 are
  // tried with several others on and go on without a message.
  const Case cases[] = {
      {{5}, 4, q110},
      {{4}, 5, q120},
      {{7}, 6, q130_ff},
      {{8}, 6, q130_adv},
      {{6}, 7, ff_basic},
      {{8}, 7, ff_adv},
      {{6}, 8, adv_basic},
      {{7}, 8, adv_ff},
      {{10}, 9, q180_vkd},
      {{14}, 9, q180_vkd},
      {{15}, 9, q180_vkd},
      {{11}, 9, q180_q192},
      {{10, 11}, 9, q180_vkd},
      {{11, 10}, 9, q180_vkd},
      {{9}, 10, vkd600},
      {{14}, 10, vkd600},
      {{15}, 10, vkd600},
      {{11}, 10, ""},
      {{9}, 11, q192},
      {{14}, 11, q192},
      {{15}, 11, q192},
      {{10}, 11, ""},
      {{11}, 14, ""},
      {{9}, 14, vkd1200},
      {{10}, 14, vkd1200},
      {{15}, 14, vkd1200},
      {{14}, 15, smart},
      {{9}, 15, smart},
      {{10}, 15, smart},
      {{11}, 15, smart},
      {{4, 6, 9}, 12, ""},
      {{4, 6, 9}, 13, ""},
      {{5, 8, 10, 11, 12}, 16, ""},
      {{5, 8, 11, 12, 13, 14}, 17, ""},
      {{}, 15, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " after " << c.on_first.size());
    TestHost host;
    Make(kSize2K);
    // Make leaves options alone, so they are cleared here to keep one case from leaking into the
    // next.
    options = InstalledOptions{};
    OptionContext local{host.host, plug, options, codes, mode_edit_started};
    Keys keys;
    for (int item : c.on_first) keys.Toggle(item);
    // The toggle under test must be the last key, because the next key would clear a refusal from
    // row 25. For {10, 11} and item 9 the script is nine Downs and Increment, one Down and
    // Increment, then two Ups and Increment.
    keys.Toggle(c.item);
    host.terminal.Type(keys.text);
    EXPECT_FALSE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
    // A refusal must not switch off the options that caused it.
    for (int item : c.on_first) EXPECT_EQ(host.Text(59, RowOf(item), 5), " YES ") << item;
    if (c.message.empty()) {
      EXPECT_EQ(host.Text(59, RowOf(c.item), 5), " YES ");
      EXPECT_EQ(Trim(host.Row(25)), "");
    } else {
      EXPECT_EQ(host.Text(59, RowOf(c.item), 5), " NO  ");
      // Compared without outer blanks, since some of the texts carry their own padding.
      EXPECT_EQ(Trim(host.Row(25)), Trim(c.message));
      EXPECT_TRUE(host.Screen().At(40, 25).Blink());
    }
  }
}

TEST_F(SystemConfigurationTest, SwitchingOffIsAlwaysAllowedAndTheNextKeyClearsTheMessage) {
  // Q120 on, Q110 refused, Q120 off, Q110 on: two steps from one to the
  // other. The move to item 5 clears the refusal's message.
  EXPECT_FALSE(Run(Keys{}.Toggle(5).Toggle(4).To(5).Inc().Toggle(4)));
  EXPECT_TRUE(options.SirenPublicAddress);
  EXPECT_FALSE(options.PublicAddress);
  // Four Downs, Increment, Up and Increment make seven keys, so snapshot 7 shows the refusal and
  // snapshot 8 the screen after the Down that follows.
  EXPECT_EQ(Trim(Snapshot(7).RowText(25)), "Q110 is incompatible with Q120.");
  EXPECT_EQ(Trim(Snapshot(8).RowText(25)), "");
}

// The scripts stop without N and Y, so whatever is found in plug and options was written by the
// keypress itself.
TEST_F(SystemConfigurationTest, FrontRearAndVrsWriteAtOnce) {
  struct Case {
    int item;
    int presses;
    uint8_t front_rear;
    bool vrs;
    int variant;
  };
  // Switching VRS off sets the variant to 1, and switching it on again brings back 2. The fourth
  // case also starts with the options left by the third, where VRS is off. Two presses end at YES
  // only because the screen reads VRS from the code plug again on entry.
  const Case cases[] = {
      {16, 1, 0x80, true, 2},
      {16, 2, 0x00, true, 2},
      {17, 1, 0x00, false, 1},
      {17, 2, 0x00, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << " x" << c.presses);
    TestHost host;
    Make(kSize2K);
    // VRS found with the second variant.
    plug.Byte(map::RepeaterSection) = 0x80;
    plug.Byte(map::RepeaterSection + 1) = 0x20;
    OptionContext local{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(Keys{}.To(c.item).Inc(c.presses).text);
    EXPECT_FALSE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
    EXPECT_EQ(plug.Byte(map::FrontRearByte), c.front_rear);
    EXPECT_EQ(options.Vrs.value, c.vrs);
    EXPECT_EQ(options.VrsVariant, c.variant);
  }
  // A front/rear byte with other bits: switched off it is 0.
  Make(kSize2K);
  // Bit 7 makes the item show YES. Switching it off must clear the whole byte: 0x85 becomes 0x00
  // and not 0x05.
  plug.Byte(map::FrontRearByte) = 0x85;
  EXPECT_FALSE(Run(Keys{}.To(16).Inc()));
  EXPECT_EQ(plug.Byte(map::FrontRearByte), 0x00);
}

TEST_F(SystemConfigurationTest, NToTheQuestionAnsweredNoKeepsEveryValueAndTheItem) {
  // User modes 32 -> 31, Q120 on, N, n, then Increment on the item still
  // current (Q120 off again), N, y.
  EXPECT_TRUE(Run(Keys{}.To(2).Dec().Toggle(5).Then("Nn6Ny")));
  // Seven keys come before this screen: Down, Decrement, three Downs, Increment and N. Snapshot 8
  // is then the screen after n, and 9 the one after the second Increment.
  const host::TextScreen& question = Snapshot(7);
  EXPECT_EQ(question.RowText(21).substr(0, 62),
            "        Are you sure that the information entered is correct ?");
  EXPECT_EQ(question.RowText(22).substr(0, 61),
            "        Once this screen is exited, its selections may not be");
  EXPECT_EQ(question.RowText(23).substr(0, 61),
            "        changed unless the program is reinitialized.         ");
  EXPECT_EQ(question.RowText(24).substr(0, 62),
            "                     Press - Y (yes) or N (no)                ");
  EXPECT_EQ(question.At(9, 21).Foreground(), kWhite);
  EXPECT_EQ(question.At(9, 22).Foreground(), kLightGrey);
  EXPECT_EQ(question.At(9, 23).Foreground(), kLightGrey);
  EXPECT_EQ(question.At(22, 24).Foreground(), kWhite);

  const host::TextScreen& after_no = Snapshot(8);
  EXPECT_EQ(HighlightedItems(after_no), std::vector<int>{5});
  EXPECT_EQ(after_no.TextAt(59, RowOf(2), 5), " 31  ");
  EXPECT_EQ(after_no.TextAt(59, RowOf(5), 5), " YES ");
  EXPECT_EQ(after_no.RowText(21).substr(0, kStepLegend.size()), kStepLegend);
  EXPECT_EQ(after_no.RowText(22).substr(0, kMoveLegend.size()), kMoveLegend);
  // The question used rows 21 to 24 while the legend leaves row 23 empty, so text left over from
  // the question would show here.
  EXPECT_EQ(Trim(after_no.RowText(23)), "");
  EXPECT_EQ(Trim(after_no.RowText(24)), "N - Go to next screen");

  EXPECT_EQ(Snapshot(9).TextAt(59, RowOf(5), 5), " NO  ");
  EXPECT_EQ(plug.Byte(map::UserModeCount), 31);
  EXPECT_FALSE(options.PublicAddress);
  EXPECT_FALSE(out_of_range);
}

TEST_F(SystemConfigurationTest, HelpShowsTheSectionOfTheItemAndReturnsToIt) {
  TempDrive dir;
  if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
  host::DosFiles files;
  ASSERT_TRUE(files.MapDrive('C', dir.Path()));
  // The host holds a plain pointer, so files has to live until Run is finished.
  t.host.files = &files;
  std::string text;
  for (int k = 1; k <= kItems; ++k) {
    // The marker line separates sections and does not introduce them. Section 1 starts at the top
    // of the file, and 17 sections need 16 markers.
    if (k > 1) text += ".HELP\r\n";
    text += "SECTION " + std::to_string(k) + "\r\n";
  }
  ASSERT_TRUE(dir.WriteFile("KVCONFIG.HLP", text));
  // H opens the help at item 5. On the help screen N means return, so it must not bring up the
  // question.
  EXPECT_FALSE(Run(Keys{}.To(5).Then("HN")));
  const host::TextScreen& help = Snapshot(5);
  EXPECT_EQ(help.TextAt(18, 1, 43), "Press  N  to return to SYSTEM CONFIGURATION");
  EXPECT_EQ(help.At(18, 1).Foreground(), kWhite);
  // The step legend stands on row 20 here, one row higher than on the main screen, while the move
  // legend stays on row 22.
  EXPECT_EQ(help.RowText(20).substr(0, kStepLegend.size()), kStepLegend);
  EXPECT_EQ(help.RowText(22).substr(0, kMoveLegend.size()), kMoveLegend);
  EXPECT_EQ(Trim(help.RowText(21)), "");
  EXPECT_EQ(help.TextAt(30, 24, 21), "N - Go to next screen");
  EXPECT_EQ(Trim(help.RowText(4)), "SECTION 5");
  EXPECT_EQ(help.At(1, 4).Foreground(), kLightGrey);
  EXPECT_EQ(Trim(help.RowText(5)), "");
  const host::TextScreen& back = t.Screen();
  EXPECT_EQ(back.TextAt(1, 1, 20), "SYSTEM CONFIGURATION");
  EXPECT_EQ(HighlightedItems(back), std::vector<int>{5});
  EXPECT_EQ(back.RowText(21).substr(0, kStepLegend.size()), kStepLegend);
}

TEST(SystemConfigurationHelp, ShippedHelpHasASectionPerItemThatFitsAboveTheLegend) {
  // The shipped text is found through the environment, so that the test is skipped and does not
  // fail where the source tree is not available.
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set: the shipped texts are not known";
  host::DosFiles files;
  std::vector<uint8_t> bytes;
  if (!files.ReadInDirectory(std::string(source) + "/assets", "KVCONFIG.HLP", 1 << 20, bytes)
           .Ok()) {
    GTEST_SKIP() << "assets/KVCONFIG.HLP not found";
  }
  const std::string text(bytes.begin(), bytes.end());
  for (int k = 1; k <= kItems; ++k) {
    const std::vector<std::string> lines = HelpSectionLines(text, k);
    EXPECT_FALSE(lines.empty()) << "section " << k;
    // Rows 4 to 19: row 20 carries the first legend line.
    EXPECT_LE(lines.size(), 16u) << "section " << k;
    for (const std::string& line : lines) EXPECT_LT(line.size(), 80u) << line;
  }
  // A further section would mean a surplus marker, after which the sections may no longer line up
  // with the items.
  EXPECT_TRUE(HelpSectionLines(text, kItems + 1).empty());
}

// A code plug as a data file may bring it: user and option modes with
// their own bytes in every field, codes, scan plans, mode-slaved bits and
// the mode numbers of the option sections.
class ReshapeTest : public SystemConfigurationTest {
 protected:
  static constexpr int kWidth = 24;

  // User modes take records 1 to user and option modes the records right after them. The ASSERT
  // inside ends just this function, so the calling test would go on after a failure here.
  void Fill(int user, int option) {
    Make(kSize2K);
    SetCounts(user, option);
    const std::optional<FrequencyField> rx =
        EncodeFrequency(plug, Direction::Receive, Mhz("460.0125"));
    const std::optional<FrequencyField> tx =
        EncodeFrequency(plug, Direction::Transmit, Mhz("465.0125"));
    ASSERT_TRUE(rx && tx);
    for (int k = 1; k <= plug.MaxModes; ++k) {
      std::array<uint8_t, kWidth> r{rx->f0, rx->f1, rx->f2, tx->f0, tx->f1, tx->f2};
      // The mode number in the low bits makes the records distinguishable after a move, and the
      // high bits are those an option mode must lose. Record 11 has timer byte 0x8B and feature
      // byte 0xEB, and both become 0x0B once it is kept as an option mode.
      r[map::ModeTimerByte] = static_cast<uint8_t>(0x80 | k);
      r[map::ModeScanByte] = 0x02;
      r[map::ModeFeatureByte] = static_cast<uint8_t>(0xE0 | k);
      r[map::ModeSlavedByte] = 0x07;
      for (int b = map::ModeScanList; b < kWidth; ++b) r[static_cast<size_t>(b)] = 0;
      // Past the last mode a data file may carry anything.
      if (k > user + option) r.fill(0x5A);
      Set(k, r);
    }
    // The last user mode, so reducing the user modes by even one loses the home mode.
    plug.Byte(map::HomeMode) = static_cast<uint8_t>(user);
    // The low band bit is set on purpose although Make chose band 8, so that the step has
    // something to correct.
    plug.Byte(map::RadioFlags) = 0x15;
    plug.Byte(map::HeaderByte6) = 3;
    // Mobile voice storage and standard 1200-series signalling, which keep
    // their sections; the PTT ID section owns slaved bit 2, the board bit 0,
    // bit 1 is allocated to nobody.
    const uint8_t ptt[] = {0xA5, 0x28, 0x04, 0x00, 0x01, 0x01, 0x00, 0x01};
    for (int i = 0; i < 8; ++i) plug.Byte(map::PttIdSection + i) = ptt[i];
    plug.Byte(map::SignallingSection) = 0x80;
    plug.Byte(map::SignallingSection + 1) = 0x01;
    plug.SignallingBoardImage[map::BoardOwnerPos] = 0x01;
    // Bits 0, 1 and 2 are allocated, but the owner bytes above claim just 0x01 and 0x04. Bit 1 has
    // to be dropped and bit 2 moved down, which turns 0x07 into 0x03 here and in the user modes.
    plug.Byte(map::SlavedAllocation) = 0x07;
  }
  void Set(int k, const std::array<uint8_t, kWidth>& r) {
    for (int b = 0; b < kWidth; ++b) plug.Byte(plug.ModeRecord(k) + b) = r[static_cast<size_t>(b)];
  }
  std::array<uint8_t, kWidth> Get(int k) const {
    std::array<uint8_t, kWidth> r{};
    for (int b = 0; b < kWidth; ++b) r[static_cast<size_t>(b)] = plug.Byte(plug.ModeRecord(k) + b);
    return r;
  }
  // Record k as an option mode keeps it: frequencies, code, timer bits 6-0
  // and feature bits 4-0.
  static std::array<uint8_t, kWidth> AsOptionMode(std::array<uint8_t, kWidth> r) {
    // What is cleared follows from what an option mode keeps. The code reference survives, so a
    // test that expects code entries to move has to correct it afterwards.
    r[map::ModeTimerByte] &= 0x7F;
    r[map::ModeScanByte] = 0;
    r[map::ModeFeatureByte] &= 0x1F;
    for (int b = map::ModeSlavedByte; b < kWidth; ++b) r[static_cast<size_t>(b)] = 0;
    return r;
  }
  void SetCode(int k, int entry) {
    plug.Byte(plug.ModeRecord(k) + map::ModeCodeRef) = static_cast<uint8_t>(entry);
  }
  // The tag goes into both halves, so entries with different tags compare unequal and a moved
  // entry can be recognised.
  static CodeListEntry Code(uint8_t tag) { return CodeListEntry{{0x80, tag}, {0x81, tag}}; }
};

TEST_F(ReshapeTest, FewerUserModesAndMoreOptionModesThanTheFileHeld) {
  Fill(10, 2);
  // Codes: entry 17 only for user mode 9, entry 18 for option mode 11,
  // entry 19 for user mode 3.
  plug.Byte(map::CodeListCount) = 3;
  WriteCodeListEntry(plug, 17, Code(0x17));
  WriteCodeListEntry(plug, 18, Code(0x18));
  WriteCodeListEntry(plug, 19, Code(0x19));
  SetCode(9, 17);
  SetCode(11, 18);
  SetCode(3, 19);
  // Scan plans: mode 1 scans modes 2, 9 and 10; mode 2 has priorities 10
  // and 3.
  plug.Byte(plug.ModeRecord(1) + map::ModeScanList) = 0x40;
  plug.Byte(plug.ModeRecord(1) + map::ModeScanList + 1) = 0xC0;
  plug.Byte(plug.ModeRecord(2) + map::ModePriorityOne) = 10;
  plug.Byte(plug.ModeRecord(2) + map::ModePriorityTwo) = 3;
  // The option sections name user mode 9, option modes 11 and 12.
  plug.Byte(map::PttIdSection + 3) = 9;
  plug.Byte(map::SignallingSection + 3) = 11;
  plug.Byte(map::SignallingSection + 13) = 12;
  // Taken after all the set-up and before the run. Index k - 1 holds record k, so the old option
  // modes 11 and 12 are before[10] and before[11].
  std::vector<std::array<uint8_t, kWidth>> before;
  for (int k = 1; k <= plug.MaxModes; ++k) before.push_back(Get(k));

  // User modes 10 -> 8, option modes 2 -> 3.
  ASSERT_TRUE(Run(Keys{}.To(2).Dec(2).To(3).Inc().Then("Ny")));
  EXPECT_FALSE(out_of_range);
  EXPECT_EQ(plug.Byte(map::UserModeCount), 8);
  EXPECT_EQ(plug.Byte(map::TotalModeCount), 11);

  // Slaved bits: bit 1 (nobody's) is gone and bit 2 moved down to bit 1.
  EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0x03);
  EXPECT_EQ(plug.Byte(map::PttIdSection + map::PttIdOwnerPos), 0x02);
  EXPECT_EQ(plug.SignallingBoardImage[map::BoardOwnerPos], 0x01);
  for (int k = 1; k <= 8; ++k) {
    std::array<uint8_t, kWidth> want = before[static_cast<size_t>(k - 1)];
    want[map::ModeSlavedByte] = 0x03;
    if (k == 1) want[map::ModeScanList + 1] = 0x00;  // modes 9 and 10 left the list
    // Priority 10 is gone, so the remaining mode 3 moves up to first place and the second becomes
    // 0.
    if (k == 2) {
      want[map::ModePriorityOne] = 3;
      want[map::ModePriorityTwo] = 0;
    }
    if (k == 3) want[map::ModeCodeRef] = 18;  // entry 19 moved down
    EXPECT_EQ(Get(k), want) << "user mode " << k;
  }
  // With eight user modes the option modes start at record 9, so old 11 becomes 9 and old 12
  // becomes 10. Record 11 is the added option mode and must be blank, like the filler records
  // after it.
  std::array<uint8_t, kWidth> want9 = AsOptionMode(before[10]);
  want9[map::ModeCodeRef] = 17;  // entry 18 moved down
  EXPECT_EQ(Get(9), want9);
  EXPECT_EQ(Get(10), AsOptionMode(before[11]));
  for (int k = 11; k <= plug.MaxModes; ++k) {
    EXPECT_EQ(Get(k), (std::array<uint8_t, kWidth>{})) << "record " << k;
  }
  // Entry 17 went with user mode 9.
  EXPECT_EQ(plug.Byte(map::CodeListCount), 2);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), Code(0x18));
  EXPECT_EQ(ReadCodeListEntry(plug, 18), Code(0x19));
  EXPECT_EQ(ReadCodeListEntry(plug, 19), CodeListEntry{});
  // The lost user mode becomes mode 1, the option modes follow theirs.
  EXPECT_EQ(plug.Byte(map::PttIdSection + 3), 1);
  EXPECT_EQ(plug.Byte(map::SignallingSection + 3), 9);
  EXPECT_EQ(plug.Byte(map::SignallingSection + 13), 10);
  // Home mode 10 is gone; the band is not the low band; byte 6 at least 7.
  EXPECT_EQ(plug.Byte(map::HomeMode), 1);
  // 0x15 loses its low band bit, and the other bits stay.
  EXPECT_EQ(plug.Byte(map::RadioFlags), 0x14);
  EXPECT_EQ(plug.Byte(map::HeaderByte6), 7);
  EXPECT_EQ(t.Row(1), std::string(80, ' ')) << "the screen is cleared";
}

TEST_F(ReshapeTest, MoreUserModesAndFewerOptionModesThanTheFileHeld) {
  Fill(8, 4);
  plug.Byte(map::CodeListCount) = 2;
  WriteCodeListEntry(plug, 17, Code(0x17));
  WriteCodeListEntry(plug, 18, Code(0x18));
  SetCode(11, 17);  // an option mode that will be dropped
  SetCode(9, 18);
  plug.Byte(map::PttIdSection + 3) = 9;
  plug.Byte(map::SignallingSection + 3) = 10;
  plug.Byte(map::SignallingSection + 13) = 11;
  plug.Byte(map::HeaderByte6) = 9;
  std::vector<std::array<uint8_t, kWidth>> before;
  for (int k = 1; k <= plug.MaxModes; ++k) before.push_back(Get(k));

  // User modes 8 -> 10, option modes 4 -> 2.
  ASSERT_TRUE(Run(Keys{}.To(2).Inc(2).To(3).Dec(2).Then("Ny")));
  EXPECT_FALSE(out_of_range);
  EXPECT_EQ(plug.Byte(map::UserModeCount), 10);
  EXPECT_EQ(plug.Byte(map::TotalModeCount), 12);
  for (int k = 1; k <= 8; ++k) {
    std::array<uint8_t, kWidth> want = before[static_cast<size_t>(k - 1)];
    want[map::ModeSlavedByte] = 0x03;
    EXPECT_EQ(Get(k), want) << "user mode " << k;
  }
  // The new user modes are blank; the first two option modes moved up.
  EXPECT_EQ(Get(9), (std::array<uint8_t, kWidth>{}));
  EXPECT_EQ(Get(10), (std::array<uint8_t, kWidth>{}));
  std::array<uint8_t, kWidth> want11 = AsOptionMode(before[8]);
  // Entry 17 was used by the dropped mode 11 alone, so it goes and entry 18 takes its place.
  want11[map::ModeCodeRef] = 17;
  EXPECT_EQ(Get(11), want11);
  EXPECT_EQ(Get(12), AsOptionMode(before[9]));
  for (int k = 13; k <= plug.MaxModes; ++k) {
    EXPECT_EQ(Get(k), (std::array<uint8_t, kWidth>{})) << "record " << k;
  }
  EXPECT_EQ(plug.Byte(map::CodeListCount), 1);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), Code(0x18));
  EXPECT_EQ(ReadCodeListEntry(plug, 18), CodeListEntry{});
  // 9 and 10 moved with their option modes; 11 named a dropped one.
  EXPECT_EQ(plug.Byte(map::PttIdSection + 3), 11);
  EXPECT_EQ(plug.Byte(map::SignallingSection + 3), 12);
  EXPECT_EQ(plug.Byte(map::SignallingSection + 13), 1);
  // Home mode 8 is still a user mode; byte 6 above 7 stays.
  EXPECT_EQ(plug.Byte(map::HomeMode), 8);
  EXPECT_EQ(plug.Byte(map::HeaderByte6), 9);
}

TEST_F(ReshapeTest, StoredFrequenciesOutsideTheChosenBandAreReported) {
  struct Case {
    const char* keys;
    bool out_of_range;
  };
  // Band 8 as the file has it; 7 (UHF 420-430) and 1 (low band) do not
  // hold 460 MHz.
  for (Case c : {Case{"Ny", false}, Case{"4Ny", true}, Case{"4444444Ny", true}}) {
    SCOPED_TRACE(c.keys);
    TestHost host;
    Fill(4, 2);
    OptionContext local{host.host, plug, options, codes, mode_edit_started};
    host.terminal.Type(c.keys);
    ASSERT_TRUE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
    EXPECT_EQ(out_of_range, c.out_of_range);
    // Fill sets the low band bit beforehand, so it must be cleared for bands 8 and 7 and kept for
    // band 1.
    EXPECT_EQ(plug.Byte(map::RadioFlags) & 1, plug.BandIndex == 1 ? 1 : 0);
  }
}

TEST_F(SystemConfigurationTest, CountsTheScreenCannotWorkWithRefuseThePlugAtOnce) {
  struct Case {
    const char* what;
    int user, total;
  };
  for (Case c : {Case{"no user modes", 0, 0}, Case{"more user modes than modes", 20, 10},
                 Case{"more modes than the table holds", 20, 33}}) {
    SCOPED_TRACE(c.what);
    TestHost host;
    Make(kSize2K);
    // Written directly because the total is the value under test: 10 is less than the 20 user
    // modes, and 33 is one more than the 2K table holds.
    plug.Byte(map::UserModeCount) = static_cast<uint8_t>(c.user);
    plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(c.total);
    const CodePlug kept = plug;
    OptionContext local{host.host, plug, options, codes, mode_edit_started};
    // True here does not stand for a Y. The step returns by itself before it draws anything or
    // reads a key, and out_of_range tells the caller that the code plug was refused.
    EXPECT_TRUE(host.RunScript([&] { RunSystemConfiguration(local, out_of_range); }));
    EXPECT_TRUE(out_of_range);
    EXPECT_EQ(host.terminal.KeysTaken(), 0u);
    EXPECT_FALSE(host.ScreenContains("SYSTEM CONFIGURATION"));
    // The whole image must be unchanged, so the counts have to be checked before the first write.
    EXPECT_EQ(plug.image, kept.image);
  }
}

}  // namespace
