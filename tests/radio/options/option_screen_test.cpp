// The option screen loop driven through a small fake option screen: moving
// and wrapping, hidden items, the band rule, stepping values, the help panel
// and the mode-slaved settings reconciled when the screen is left.

#include "radio/options/option_screen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "host/dos_files.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/slaved_settings.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

// Drives the option screen loop with a four-item fake, so the loop's own rules can be tested apart
// from a real option. A test sets fields on the fake or bytes in the code plug, queues keys that
// end with N, and calls Run. The base class then calls back into the fake to draw, step and
// reconcile. Results are read from the code plug and from numbered snapshots: snapshot 0 is the
// screen at the first wait for a key, and snapshot k the screen after k keys.
constexpr int kLabelColumn = 10;
constexpr int kValueColumn = 50;
constexpr std::string_view kOverflow = "Too many mode slaved options.";
constexpr std::string_view kRule = "Not with the tone on.";

// Item 1 is on row 5 and item 4 on row 8, so rows 1 to 4 stay free for the title and row 25 for
// messages.
int RowOf(int item) {
  return item + 4;
}

// Four items: 1 a list of three texts of different lengths, 2 yes/no, 3 a
// number 0..2 that may be hidden and is refused while item 2 is YES, 4 a
// 2-bit mode-slaved setting owned by DTMF and placed on top.
class FakeScreen : public OptionScreen {
 public:
  // The counter made here sees the code plug as it is at construction. The tests change the
  // allocation bytes after that, so Entered() builds the counter again.
  FakeScreen(OptionContext& context) : OptionScreen(context), counter_(context.plug) {}

  // Takes item 3 out of the cursor's path through ItemShown(); DrawItem() still draws it.
  bool hide_three = false;
  bool needs_band = true;
  int list = 0;
  bool tone = false;
  int number = 0;
  // Two bits wide, the same width that Leaving() passes on. Both flags are set again from the
  // owner byte in Entered(), so the values given here do not last into a run.
  SlavedSetting slaved{2, false, false};
  // Counts calls of Leaving(), which lets a test tell an N that closes the help panel from one
  // that leaves the screen.
  int leaves = 0;

 protected:
  int ItemCount() const override { return 4; }
  void DrawTitle() override {
    DrawOptionTitle(Console(), "FAKE PROGRAMMING", kHelpHint, kRadioName, 30);
  }
  // Writes label and value without choosing colours; the highlight has to come from the caller.
  // Values are padded to a fixed width, because a shorter text written over a longer one would
  // leave the old tail on the screen.
  void DrawItem(int item) override {
    static constexpr std::array<std::string_view, 4> kLabels = {
        " LIST ITEM.......", " TONE............", " NUMBER..........", " MODE SLAVED....."};
    static constexpr std::array<std::string_view, 3> kList = {" LONGEST VALUE ", " SHORT ",
                                                              " MID "};
    std::string value;
    switch (item) {
      case 1:
        // 15 is the length of " LONGEST VALUE ", so " MID " is written with ten blanks after it.
        value = PadValue(kList[static_cast<size_t>(list)], 15);
        break;
      case 2:
        value = YesNoText(tone);
        break;
      case 3:
        value = PadValue(" " + std::to_string(number), 4);
        break;
      default:
        value = PadValue(slaved.On ? " MODE SLAVED " : " OPERATOR SELECT ", 17);
    }
    // Items count from 1 and the label array from 0.
    Console().WriteAt(kLabelColumn, RowOf(item), kLabels[static_cast<size_t>(item - 1)]);
    Console().WriteAt(kValueColumn, RowOf(item), value);
  }
  // Stepping down is done by adding 2 modulo 3, which keeps the operand from going negative: from
  // 0, (0 + 2) % 3 gives 2, the last value. Items with two states ignore the direction.
  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case 1:
        list = (list + (increment ? 1 : 2)) % 3;
        break;
      case 2:
        tone = !tone;
        break;
      case 3:
        // The refusal leaves the number as it was and only shows the rule; taking the message away
        // at the next key is left to the screen loop.
        if (tone) {
          ShowError(Console(), kRule);
        } else {
          number = (number + (increment ? 1 : 2)) % 3;
        }
        break;
      default:
        // Both directions ask for the opposite state. The counter may refuse when no bits are
        // free, and then the setting stays off and the overflow text is shown.
        counter_.Switch(Console(), slaved, !slaved.On, kOverflow);
    }
  }
  // Leads to SIINFO.HLP, with the item number as the section and 1 as the kind of return line, the
  // one that names SIREN PROGRAMMING.
  OptionHelp HelpFor(int item) const override { return {"SI", item, 1}; }
  bool ItemShown(int item) const override { return !(hide_three && item == 3); }
  bool MovesNeedBand() const override { return needs_band; }
  // A nonzero DTMF owner byte means the field is already allocated, so the setting starts switched
  // on. What is remembered here is later weighed against the state on leaving, so it must be read
  // before any key is handled.
  void Entered() override {
    slaved.AllocatedOnEntry = OwnerByte(context_.plug, SlavedOwner::Dtmf) != 0;
    slaved.On = slaved.AllocatedOnEntry;
    counter_ = SlavedBitCounter(context_.plug);
  }
  // The bits are allocated or freed here and not in ChangeItem(), so switching off and on again
  // within one visit need not disturb the mode records.
  void Leaving() override {
    ++leaves;
    const SlavedReconcile steps[] = {
        {&slaved, SlavedOwner::Dtmf, 2, SlavedPlacement::AppendOnTop, 0}};
    ReconcileSlavedSettings(context_.plug, steps);
  }

 private:
  SlavedBitCounter counter_;
};

// Looks at the first cell of the label alone; a test that cares about the value column checks it
// separately.
bool Highlighted(const host::TextScreen& screen, int item) {
  const host::Cell& cell = screen.At(kLabelColumn, RowOf(item));
  return cell.Foreground() == kBlack && cell.Background() == kLightGrey;
}

// The items drawn highlighted on a screen.
std::vector<int> HighlightedItems(const host::TextScreen& screen) {
  // Collected in rising order. Comparing the whole list with one item also proves that no other
  // item was left highlighted.
  std::vector<int> items;
  for (int item = 1; item <= 4; ++item) {
    if (Highlighted(screen, item)) items.push_back(item);
  }
  return items;
}

class OptionScreenTest : public ::testing::Test {
 protected:
  // The default member initialisers have already built the screen when this body runs, so the code
  // plug is filled in after the screen exists. The nonzero band index is what lets the cursor
  // leave item 1.
  OptionScreenTest() {
    BlankCodePlug(plug, kSize2K);
    SetModeLimits(plug, kSize2K);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
  }

  // Runs the screen over the typed keys; the script must end with N.
  void Run() {
    ASSERT_TRUE(t.RunScript([&] { screen.Run(); }));
  }
  // Index k is the number of keys taken before that screen; at() throws when the run waited for
  // fewer keys.
  const host::TextScreen& Snapshot(size_t k) { return t.terminal.Snapshots().at(k); }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
  // Members are initialised in the order they are declared, so the context must come after the
  // host, code plug and options it is built from, and the screen after the context.
  OptionContext context{t.host, plug, options, codes, mode_edit_started};
  FakeScreen screen{context};
};

// Six keys give snapshots 0 to 5. The cursor goes 1, 4, 1, 2, 1, 2, which shows the digit keys and
// Enter acting like the arrows.
TEST_F(OptionScreenTest, MovesWrapAtBothEnds) {
  t.terminal.Press(host::ext::Up).Press(host::ext::Down).Type("\r").Type("8").Type("2");
  t.terminal.Type("N");
  Run();
  using Items = std::vector<int>;
  EXPECT_EQ(HighlightedItems(Snapshot(0)), Items{1});
  EXPECT_EQ(HighlightedItems(Snapshot(1)), Items{4}) << "Up on item 1";
  EXPECT_EQ(HighlightedItems(Snapshot(2)), Items{1}) << "Down on the last item";
  EXPECT_EQ(HighlightedItems(Snapshot(3)), Items{2}) << "Enter";
  EXPECT_EQ(HighlightedItems(Snapshot(4)), Items{1}) << "8 is Up";
  EXPECT_EQ(HighlightedItems(Snapshot(5)), Items{2}) << "2 is Down";
  EXPECT_EQ(screen.leaves, 1);
  EXPECT_EQ(screen.LastKey(), KeyN);
}

// The title line has three parts: the name at column 1, the radio name at column 30 and the help
// hint at column 65, with the hint brighter than the radio name.
TEST_F(OptionScreenTest, DrawsTitleLineAndEveryItem) {
  t.terminal.Type("N");
  Run();
  EXPECT_EQ(t.Text(1, 1, 16), "FAKE PROGRAMMING");
  EXPECT_EQ(t.Text(65, 1, 11), "H  for help");
  EXPECT_EQ(t.Screen().At(65, 1).Foreground(), kWhite);
  EXPECT_EQ(t.Text(30, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(t.Screen().At(30, 1).Foreground(), kLightGrey);
  EXPECT_EQ(t.Text(kValueColumn, RowOf(2), 5), " NO  ");
  EXPECT_EQ(t.Text(kValueColumn, RowOf(4), 17), " OPERATOR SELECT ");
}

// A skipped item (a heading, a row that reads N/A) is never highlighted but
// is drawn like every other item, on the first draw and after help.
TEST_F(OptionScreenTest, SkippedItemsAreDrawnButNeverCurrent) {
  // With item 3 skipped, two Downs lead 1, 2, 4 and one Up leads back to 2, so the skip is tested
  // in both directions.
  screen.hide_three = true;
  t.terminal.Press(host::ext::Down).Press(host::ext::Down).Press(host::ext::Up).Type("N");
  Run();
  EXPECT_EQ(HighlightedItems(Snapshot(2)), std::vector<int>{4});
  EXPECT_EQ(HighlightedItems(Snapshot(3)), std::vector<int>{2});
  for (size_t k = 0; k < 4; ++k) {
    const host::TextScreen& s = Snapshot(k);
    EXPECT_EQ(s.TextAt(kLabelColumn, RowOf(3), 17), " NUMBER..........") << "snapshot " << k;
    EXPECT_EQ(s.TextAt(kValueColumn, RowOf(3), 4), " 0  ") << "snapshot " << k;
    EXPECT_EQ(s.At(kLabelColumn, RowOf(3)).Foreground(), kLightGrey) << "snapshot " << k;
    EXPECT_EQ(s.At(kLabelColumn, RowOf(3)).Background(), kBlack) << "snapshot " << k;
  }
}

// Uses its own host and code plug, since the fixture's has a band index set. Right steps item 1 in
// both cases; the Down after it stays on item 1 when moves need a band and reaches item 2 when
// they do not.
TEST_F(OptionScreenTest, WithoutABandOnlyTheFirstItemCanBeStepped) {
  struct Case {
    bool needs_band;
    int highlighted;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    TestHost host;
    CodePlug blank;
    BlankCodePlug(blank, kSize2K);
    SetModeLimits(blank, kSize2K);
    OptionContext ctx{host.host, blank, options, codes, mode_edit_started};
    FakeScreen fake{ctx};
    fake.needs_band = c.needs_band;
    host.terminal.Press(host::ext::Right).Press(host::ext::Down).Type("N");
    ASSERT_TRUE(host.RunScript([&] { fake.Run(); }));
    EXPECT_EQ(fake.list, 1) << "the first item steps either way";
    // Snapshot 2 is the screen after Right and Down, before N is taken.
    EXPECT_EQ(HighlightedItems(host.terminal.Snapshots().at(2)), std::vector<int>{c.highlighted})
        << "needs band " << c.needs_band;
  }
}

// The list index goes 0, 2, 0, 1, 0. Comparing all 15 columns is what would reveal a tail of "
// LONGEST VALUE " left behind a shorter text.
TEST_F(OptionScreenTest, SteppingWrapsAndAShorterValueOverwritesALongerOne) {
  t.terminal.Press(host::ext::Left).Press(host::ext::Right).Type("6").Type("4").Type("N");
  Run();
  EXPECT_EQ(Snapshot(1).TextAt(kValueColumn, RowOf(1), 15), " MID           ")
      << "Left from the first";
  EXPECT_EQ(Snapshot(2).TextAt(kValueColumn, RowOf(1), 15), " LONGEST VALUE ") << "Right wraps";
  EXPECT_EQ(Snapshot(3).TextAt(kValueColumn, RowOf(1), 15), " SHORT         ");
  EXPECT_EQ(Snapshot(4).TextAt(kValueColumn, RowOf(1), 15), " LONGEST VALUE ");
  EXPECT_TRUE(Highlighted(Snapshot(4), 1));
  // Column 53 lies inside the value, so the highlight has to cover the value as well as the label.
  EXPECT_EQ(Snapshot(4).At(kValueColumn + 3, RowOf(1)).Background(), kLightGrey);
}

// Snapshot 4 follows the refused Right and must show the blinking rule on row 25; snapshot 5
// follows Up and must show the row blank again.
TEST_F(OptionScreenTest, ARefusedChangeShowsTheRuleUntilTheNextKey) {
  t.terminal.Press(host::ext::Down).Press(host::ext::Right);  // tone YES
  t.terminal.Press(host::ext::Down).Press(host::ext::Right);  // refused
  t.terminal.Press(host::ext::Up).Type("N");
  Run();
  EXPECT_EQ(screen.number, 0);
  EXPECT_EQ(Trim(Snapshot(4).RowText(25)), kRule);
  EXPECT_TRUE(Snapshot(4).At(40, 25).Blink());
  EXPECT_EQ(Trim(Snapshot(5).RowText(25)), "");
}

// A letter with no meaning here and an extended key each give one tone, and neither moves the
// cursor nor steps the list.
TEST_F(OptionScreenTest, OtherKeysBeepAndDoNothing) {
  t.terminal.Type("X").Press(host::ext::Ins).Type("N");
  Run();
  ASSERT_EQ(t.terminal.Tones().size(), 2u);
  EXPECT_EQ(t.terminal.Tones()[0].frequency_hz, 200);
  EXPECT_EQ(screen.list, 0);
  EXPECT_EQ(HighlightedItems(t.Screen()), std::vector<int>{1});
}

// Kind 5 depends on the installed options: with voice storage the line also names MOBILE VOICE
// STORAGE. Kinds 0, 10 and 11 give an empty line.
TEST(OptionHelpReturnLine, EachKind) {
  InstalledOptions ptt;
  ptt.PttIdEmergency.value = true;
  InstalledOptions voice;
  voice.VoiceStorage.value = true;
  struct Case {
    const InstalledOptions* options;
    int kind;
    std::string_view line;
  };
  const Case cases[] = {
      {&ptt, 1, "                    Press  N  to return to SIREN PROGRAMMING"},
      {&ptt, 3, "               Press  N  to return to BASIC VOXSHROUD PROGRAMMING"},
      {&voice, 5, "      Press  N  to return to VKD-600 and MOBILE VOICE STORAGE PROGRAMMING"},
      {&ptt, 5, "                   Press  N  to return to VKD-600 PROGRAMMING"},
      {&ptt, 7, "       Press N to return to DTMF CALL / TELEPHONE INTERCONNECT PROGRAMMING"},
      {&ptt, 9, "            Press N to return to VKD1200 PROGRAMMING"},
      {&ptt, 10, ""},
      {&ptt, 0, ""},
      {&ptt, 11, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OptionHelpReturnLine(*c.options, c.kind), c.line) << c.kind;
}

// Adds a temporary directory mapped as drive C with a small help file. The .HELP lines divide it
// into three sections, so item 2 must show "second section".
class OptionHelpTest : public OptionScreenTest {
 protected:
  void SetUp() override {
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files.MapDrive('C', dir.Path()));
    t.host.files = &files;
    dir.WriteFile("SIINFO.HLP", "one\r\n.HELP\r\nsecond section\r\n.HELP\r\nthird\r\n");
  }
  TempDrive dir;
  host::DosFiles files;
};

// Snapshot 2 is the panel after H, snapshot 3 follows the refused X, and snapshot 4 is the option
// screen after the first N.
TEST_F(OptionHelpTest, HelpShowsThePanelAndNRedrawsTheSameItem) {
  // Item 2, help, a refused key, N back, then N leaves.
  t.terminal.Press(host::ext::Down).Type("H").Type("X").Type("N").Type("N");
  Run();
  const host::TextScreen& panel = Snapshot(2);
  EXPECT_EQ(panel.RowText(1).substr(0, 60),
            "                    Press  N  to return to SIREN PROGRAMMING");
  EXPECT_EQ(panel.At(21, 1).Foreground(), kWhite);
  EXPECT_EQ(panel.TextAt(1, 4, 14), "second section");
  EXPECT_EQ(panel.TextAt(1, 20, 73),
            "     \x1A - Increment selected value            \x1B - Decrement selected value");
  EXPECT_EQ(panel.TextAt(1, 22, 74),
            "     \x18 - Move cursor up one line             \x19 - Move cursor down one line");
  EXPECT_EQ(panel.TextAt(30, 24, 21), "N - Go to next screen");
  // The panel must replace the item rows entirely, highlight included.
  EXPECT_EQ(HighlightedItems(panel), std::vector<int>{});
  EXPECT_EQ(t.terminal.Tones().size(), 1u) << "X beeps in the panel";

  const host::TextScreen& back = Snapshot(4);
  EXPECT_EQ(HighlightedItems(back), std::vector<int>{2});
  EXPECT_EQ(back.TextAt(1, 1, 16), "FAKE PROGRAMMING");
  EXPECT_FALSE(back.RowText(4).find("second") != std::string::npos);
  EXPECT_EQ(screen.leaves, 1) << "the N that ends help does not leave the screen";
}

// One bit is taken, so the 2-bit field lands on bits 1 and 2: DTMF gets 0x06 and the allocation
// becomes 0x01 | 0x06 = 0x07. Up from item 1 wraps to item 4, the slaved setting.
TEST_F(OptionScreenTest, SlavedSettingSwitchedOnIsAllocatedOnLeaving) {
  // 600-series owns bit 0 already; the new 2-bit field goes on top of it.
  plug.Byte(map::SlavedAllocation) = 0x01;
  OwnerByte(plug, SlavedOwner::Signalling600) = 0x01;
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    plug.Byte(SlavedByteOffset(plug, mode)) = static_cast<uint8_t>(mode & 1);
  }
  t.terminal.Press(host::ext::Up).Press(host::ext::Right).Type("N");
  Run();
  EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0x07);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Dtmf), 0x06);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Signalling600), 0x01);
  // Bit 0 keeps its old value in each mode and the two new bits start as zero.
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    EXPECT_EQ(plug.Byte(SlavedByteOffset(plug, mode)), mode & 1) << "mode " << mode;
  }
}

// Right and Left both ask for the setting to be switched on and both are refused. Comparing whole
// images shows that leaving afterwards writes nothing.
TEST_F(OptionScreenTest, WithAllBitsTakenSwitchingOnIsRefused) {
  plug.Byte(map::SlavedAllocation) = 0xFF;
  OwnerByte(plug, SlavedOwner::Encryption) = 0xFF;
  const CodePlug before = plug;
  t.terminal.Press(host::ext::Up).Press(host::ext::Right).Press(host::ext::Left).Type("N");
  Run();
  EXPECT_FALSE(screen.slaved.On);
  EXPECT_EQ(Trim(Snapshot(2).RowText(25)), kOverflow);
  EXPECT_EQ(Snapshot(2).TextAt(kValueColumn, RowOf(4), 17), " OPERATOR SELECT ");
  EXPECT_EQ(plug.image, before.image);
}

// All eight bits are taken, so switching on again works only if the counter gave back the two bits
// when the setting went off. Multiplying by 29 gives the modes differing patterns, so a field
// removed and added again would show up in the image.
TEST_F(OptionScreenTest, SwitchedOffAndOnAgainInOneVisitKeepsTheField) {
  // DTMF owns the top two of eight allocated bits.
  plug.Byte(map::SlavedAllocation) = 0xFF;
  OwnerByte(plug, SlavedOwner::Encryption) = 0x3F;
  OwnerByte(plug, SlavedOwner::Dtmf) = 0xC0;
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    plug.Byte(SlavedByteOffset(plug, mode)) = static_cast<uint8_t>(mode * 29);
  }
  const CodePlug before = plug;
  t.terminal.Press(host::ext::Up).Press(host::ext::Right).Press(host::ext::Right).Type("N");
  Run();
  EXPECT_TRUE(screen.slaved.On);
  EXPECT_EQ(Trim(t.Row(25)), "");
  EXPECT_EQ(plug.image, before.image);
}

// Taking out bits 3-2 moves the 600-series bit from 4 to 2, so its owner byte goes from 0x10 to
// 0x04. Mode 3 goes from 0x13 to 0x07: its encryption bits stay and its 600-series bit moves down
// with the owner.
TEST_F(OptionScreenTest, SlavedSettingSwitchedOffFreesItsBits) {
  // Encryption bits 1-0, DTMF bits 3-2, 600-series bit 4.
  plug.Byte(map::SlavedAllocation) = 0x1F;
  OwnerByte(plug, SlavedOwner::Encryption) = 0x03;
  OwnerByte(plug, SlavedOwner::Dtmf) = 0x0C;
  OwnerByte(plug, SlavedOwner::Signalling600) = 0x10;
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    plug.Byte(SlavedByteOffset(plug, mode)) = static_cast<uint8_t>(0x10 | (mode & 3));
  }
  t.terminal.Press(host::ext::Up).Press(host::ext::Right).Type("N");
  Run();
  EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0x07);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Dtmf), 0x00);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Signalling600), 0x04);
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    EXPECT_EQ(plug.Byte(SlavedByteOffset(plug, mode)), 0x04 | (mode & 3)) << "mode " << mode;
  }
}

// With 0x07 allocated the next free position is 3. DTMF owns bits 1 and 2; the expected 3, 2 and 0
// match counting its bits down from the top and adding one, with 0 when there is no third bit.
TEST(SlavedPositions, AppendOnTopAndAfterOwnField) {
  CodePlug plug;
  BlankCodePlug(plug, kSize2K);
  SetModeLimits(plug, kSize2K);
  EXPECT_EQ(AppendOnTopPosition(plug), 0);
  plug.Byte(map::SlavedAllocation) = 0x07;
  EXPECT_EQ(AppendOnTopPosition(plug), 3);
  OwnerByte(plug, SlavedOwner::Dtmf) = 0x06;
  EXPECT_EQ(PositionAfterOwnField(plug, SlavedOwner::Dtmf, 1), 3);
  EXPECT_EQ(PositionAfterOwnField(plug, SlavedOwner::Dtmf, 2), 2);
  EXPECT_EQ(PositionAfterOwnField(plug, SlavedOwner::Dtmf, 3), 0);
  // A field the option does not own is not removed: bit 0 is someone else's.
  OwnerByte(plug, SlavedOwner::Encryption) = 0x01;
  const CodePlug before = plug;
  RemoveOwnedField(plug, SlavedOwner::Dtmf, 3, 1);
  EXPECT_EQ(plug.image, before.image);
}

}  // namespace
