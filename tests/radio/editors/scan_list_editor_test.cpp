// The scan list editor driven with scripted keys: the grid of boxes, the
// cursor moves, each step's keys and messages, the step-2 skip, the minimum
// rule, the tones, help, and the plan written back when the editor ends.

#include "radio/editors/scan_list_editor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "host/dos_files.hpp"
#include "radio/model/mode_table.hpp"
#include "tests/support/scan_plans.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;
using host::ext::Del;
using host::ext::Down;
using host::ext::Ins;
using host::ext::Left;
using host::ext::Right;
using host::ext::Up;

// The tops are five rows apart and a box is four rows high, so one arrow row lies between
// neighbours. Row 7 serves both as the up-arrow row under box 1 (3 + 4) and as the down-arrow row
// over box 2 (8 - 1).
constexpr std::array<int, 4> kBoxTops = {3, 8, 13, 18};
constexpr int kEditedMode = 7;
// Bit 2 is the one clear bit of the low five, so a write-back that sets all five or clears all
// five would show.
constexpr uint8_t kOtherScanBits = 0x1B;  // scan enable, squelch, talkback

constexpr std::string_view kP1Refused =
    "Operator selectable P1 must be turned off. Type O to make a P1 selection.";
constexpr std::string_view kP2Refused =
    "Operator selectable P2 must be turned off. Type O to make a P2 selection.";
constexpr std::string_view kNpRefused =
    "Operator select NP list must be turned off. Type O to make NP list selections.";
constexpr std::string_view kMinimum = "A minimum of one mode must be on NP list.";

// Holds for modes 1 to 64 only, since the quotient indexes four tops: mode 16 gives index 0 and
// row 3, mode 17 gives index 1 and row 8.
int BoxTop(int mode) {
  return kBoxTops[static_cast<size_t>((mode - 1) / 16)];
}
// A cell is three characters and a divider, hence the step of 4. Mode 1 stands at column 9 and
// mode 16 at column 69; mode 17 is back at 9, one box down.
int CellColumn(int mode) {
  return 9 + 4 * ((mode - 1) % 16);
}
// The mark row is the second inside the box; the number row is the one above it, at the box top +
// 1.
std::string MarkAt(const host::TextScreen& s, int mode) {
  return s.TextAt(CellColumn(mode), BoxTop(mode) + 2, 3);
}

// The modes the cursor arrows stand above and below.
std::vector<int> CursorModes(const host::TextScreen& s) {
  // Collects every match instead of stopping at the first, so a comparison with a one-element list
  // also fails when old arrows were left behind.
  std::vector<int> found;
  for (int mode = 1; mode <= 64; ++mode) {
    // Both arrow rows must match. With the cursor on 3, row 7 holds up arrows right above mode
    // 19's cell, and only the test for down arrows there keeps 19 from being reported.
    if (s.TextAt(CellColumn(mode), BoxTop(mode) - 1, 3) == "\x19\x19\x19" &&
        s.TextAt(CellColumn(mode), BoxTop(mode) + 4, 3) == "\x18\x18\x18") {
      found.push_back(mode);
    }
  }
  return found;
}

class ScanListEditorTest : public ::testing::Test {
 protected:
  // Band 8 is the one the title test expects to read as UHF 450-470. The blank plan goes in last
  // so that the edited mode also has its low scan bits set before a test runs.
  ScanListEditorTest() {
    BlankCodePlug(plug, kSize8K);
    SetModeLimits(plug, kSize8K);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
    Store(ScanPlan{});
  }

  // Puts a plan in the edited mode's record. The low five bits are laid over the scan byte after
  // WriteScanPlan, and the mask 0xE0 keeps the top three as that call left them.
  void Store(const ScanPlan& plan) {
    WriteScanPlan(plug, kEditedMode, plan);
    uint8_t& scan = plug.Byte(plug.ModeRecord(kEditedMode) + map::ModeScanByte);
    scan = static_cast<uint8_t>((scan & 0xE0) | kOtherScanBits);
  }
  // Runs the editor; true when it ended before the script ran out.
  bool Run(int users) {
    // A false result means the editor was still waiting for a key, which many tests want: their
    // script stops in the middle of a step to look at the screen.
    return t.RunScript([&] { ScanListEditor(context, kEditedMode, users); });
  }
  // Reads the code plug, not the editor's working plan, so changes show here only after the
  // write-back.
  ScanPlan Stored() const { return ReadScanPlan(plug, kEditedMode); }
  // The screen as it stood when the editor asked for key k; the screen it
  // ended on when it asked for one more key than the script holds.
  const host::TextScreen& AtKey(size_t k) const {
    // Keys count from 0, so AtKey(0) is the first screen drawn and the effect of script key k is
    // seen at AtKey(k + 1). An index past the snapshots gives the final screen without any error.
    const auto& shots = t.terminal.Snapshots();
    return k < shots.size() ? shots[k] : t.console.Screen();
  }
  int StepTones() const {
    // Counts only the 1000 Hz tone that ends a step; the 200 Hz beep for a refused key adds
    // nothing.
    int n = 0;
    for (const auto& tone : t.terminal.Tones()) n += tone.frequency_hz == 1000;
    return n;
  }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
  // Has to stay below the members it is built from, because members are initialised in the order
  // of their declaration.
  OptionContext context{t.host, plug, options, codes, mode_edit_started};
};

// --- The grid -------------------------------------------------------------

struct GridCase {
  const char* name;
  int users;
  // Written out by hand rather than worked out from users, so the test does not repeat the
  // rounding it checks.
  int boxes;
};

class ScanGridTest : public ScanListEditorTest, public ::testing::WithParamInterface<GridCase> {};

// The character a box shows at a column of one of its four rows.
char BoxChar(int row_in_box, int column) {
  // Dividers stand at columns 8, 12, 16 and so on to 72: 17 of them around 16 cells of three
  // characters.
  const bool divider = (column - 8) % 4 == 0;
  const bool left = column == 8;
  const bool right = column == 72;
  // The codes are the double-line frame characters of the DOS character set. The top and bottom
  // rows need corners and tees; the two rows between share one pattern.
  switch (row_in_box) {
    case 0:
      return !divider ? '\xCD' : left ? '\xC9' : right ? '\xBB' : '\xCB';
    case 3:
      return !divider ? '\xCD' : left ? '\xC8' : right ? '\xBC' : '\xCA';
    default:
      return divider ? '\xBA' : ' ';
  }
}

TEST_P(ScanGridTest, BoxesNumbersAndTitle) {
  const GridCase& c = GetParam();
  // Row 15 lies below the boxes in the small cases and on box 3's mark row in the large ones, so
  // this text survives if the editor draws without clearing first.
  t.console.WriteAt(1, 15, "left over from the caller");
  // The script is empty, so the run stops at the first request for a key and the result is of no
  // interest.
  Run(c.users);
  const host::TextScreen& s = AtKey(0);

  EXPECT_EQ(s.TextAt(1, 1, 25), "RANGE : UHF 450-470      ");
  EXPECT_EQ(s.TextAt(30, 1, 13), "USER MODE : 7");
  EXPECT_EQ(s.TextAt(50, 1, 16), "Press H for help");
  EXPECT_EQ(s.At(1, 1).Foreground(), kWhite);
  EXPECT_EQ(s.At(50, 1).Foreground(), kWhite);

  for (int g = 0; g < 4; ++g) {
    const int top = kBoxTops[static_cast<size_t>(g)];
    for (int r = 0; r < 4; ++r) {
      const std::string row = s.TextAt(8, top + r, 65);
      // Where no box belongs, the whole row must be blank, not just columns 8 to 72.
      if (g >= c.boxes) {
        EXPECT_EQ(Trim(s.RowText(top + r)), "") << "box " << g + 1 << " row " << r;
        continue;
      }
      for (int col = 8; col <= 72; ++col) {
        // Only the cells of the number row are left out here; its dividers are still compared.
        if (r == 1 && (col - 8) % 4 != 0) continue;  // the numbers, below
        EXPECT_EQ(row[static_cast<size_t>(col - 8)], BoxChar(r, col))
            << "box " << g + 1 << " row " << r << " column " << col;
      }
      EXPECT_EQ(s.TextAt(7, top + r, 1), " ");
      EXPECT_EQ(s.TextAt(73, top + r, 1), " ");
    }
  }
  for (int mode = 1; mode <= 16 * c.boxes; ++mode) {
    const std::string number = mode <= c.users ? std::to_string(mode) : "";
    // Cutting to three characters gives the cell's layout: 7 becomes \" 7 \", 12 becomes \" 12\",
    // and a mode above the user count becomes three blanks. With 17 users, box 2 is drawn whole
    // but only its first cell has a number.
    const std::string want = (" " + number + "  ").substr(0, 3);
    EXPECT_EQ(s.TextAt(CellColumn(mode), BoxTop(mode) + 1, 3), want) << "mode " << mode;
    EXPECT_EQ(MarkAt(s, mode), "   ") << "mode " << mode;
  }
  EXPECT_EQ(s.At(10, 4).Foreground(), kLightGrey);
  EXPECT_EQ(CursorModes(s), std::vector<int>{1});
  EXPECT_EQ(s.At(9, 2).Foreground(), kWhite);
  EXPECT_EQ(s.TextAt(1, 23, 28), "     Enter Priority One Mode");
  EXPECT_EQ(s.At(1, 23).Foreground(), kLightGrey);
  // The label is 29 characters, so 17 blanks carry the line to column 80. The full width matters
  // because a shorter list must wipe the longer one it replaces.
  EXPECT_EQ(s.TextAt(35, 23, 46), "OPERATOR SELECT PARAMETERS : " + std::string(17, ' '));
  EXPECT_EQ(s.At(35, 23).Foreground(), kWhite);
  EXPECT_FALSE(s.RowText(15).find("left over") != std::string::npos);
}

// The counts sit on the box edges: 16 just fills one box, 17 opens the second and 49 opens the
// fourth with a single mode.
INSTANTIATE_TEST_SUITE_P(Users, ScanGridTest,
                         ::testing::Values(GridCase{"One", 1, 1}, GridCase{"Sixteen", 16, 1},
                                           GridCase{"Seventeen", 17, 2}, GridCase{"Twenty", 20, 2},
                                           GridCase{"FortyNine", 49, 4},
                                           GridCase{"SixtyFour", 64, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Cursor moves ---------------------------------------------------------

TEST_F(ScanListEditorTest, CursorMovesBetweenBoxesAndWraps) {
  struct Move {
    uint8_t key;
    int to;
  };
  // 20 user modes: two boxes, the second holding 17 .. 20.
  const Move moves[] = {
      {Left, 20},                          // below 1 wraps to the user count
      {Right, 1},                          // past the user count back to 1
      {Right, 2}, {Right, 3}, {Down, 19},  // 3 + 16
      {Up, 3},                             // 19 - 16
      {Up, 3},                             // nothing above the first box
      {Right, 4}, {Down, 20},              // the last user mode itself
      {Up, 4},    {Right, 5}, {Down, 5},   // 21 is above 20
      {Down, 5},
  };
  for (const Move& m : moves) t.terminal.Press(m.key);
  Run(20);
  for (size_t k = 0; k < std::size(moves); ++k) {
    // Move k shows at snapshot k + 1, since snapshot 0 is the screen before any key.
    EXPECT_EQ(CursorModes(AtKey(k + 1)), std::vector<int>{moves[k].to}) << "move " << k;
  }
  // Leaving 19 blanks its arrows; row 7, shared with the box above, then
  // holds mode 3's up arrows in place of 19's down arrows.
  EXPECT_EQ(AtKey(6).TextAt(CellColumn(19), 7, 3), "\x18\x18\x18");
  // Row 12 is under box 2 and shared with no drawn box, so here the old arrows must give way to
  // plain blanks.
  EXPECT_EQ(AtKey(6).TextAt(CellColumn(19), 12, 3), "   ");
  EXPECT_EQ(AtKey(5).TextAt(CellColumn(3), 2, 3), "   ");
}

TEST_F(ScanListEditorTest, SixteenModesWrapInsideOneBoxAndDigitsMove) {
  // 4, 6, 2 and 8 act as Left, Right, Down and Up. From mode 2, Down would reach 18 and Up would
  // reach -14; both lie outside 1 to 16, so the cursor stays.
  t.terminal.Press(Left).Press(Right).Type("4").Type("6").Type("6").Type("2").Type("8");
  Run(16);
  const std::vector<int> expected = {1, 16, 1, 16, 1, 2, 2, 2};
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(CursorModes(AtKey(k)), std::vector<int>{expected[k]}) << "key " << k;
  }
}

TEST_F(ScanListEditorTest, CursorKeepsItsModeFromStepToStep) {
  Store(MakePlan(0, 0, {}));
  // Step 1 on mode 18, step 2 starts there; step 3 too.
  t.terminal.Press(Down).Press(Right).Type("\r").Type("N").Press(Left).Type("\r").Type("N");
  // Keys 0 to 3 are step 1 and keys 4 to 6 are step 2, so screens 4 and 7 are the first of steps 2
  // and 3. Enter on 18 is needed as well: without a priority one, step 2 would be skipped.
  Run(20);
  EXPECT_EQ(CursorModes(AtKey(4)), std::vector<int>{18}) << "step 2";
  EXPECT_EQ(CursorModes(AtKey(7)), std::vector<int>{17}) << "step 3";
  EXPECT_EQ(AtKey(7).TextAt(1, 23, 27), "     Enter Nonpriority list");
}

// --- Each step's keys -----------------------------------------------------

struct KeyCase {
  std::string what;
  ScanPlan stored;
  // The keys, a blank between steps: R Right, L Left, E Enter, I Ins, D Del,
  // 0 the 0 key, O, N.
  std::string keys;
  ScanPlan written;
  // Compared in full, so a case that leaves this empty also asserts that no message appeared.
  std::vector<std::string> messages = {};
};

void Script(host::ScriptedTerminal& terminal, const std::string& keys) {
  for (char k : keys) {
    switch (k) {
      case ' ':
        break;
      case 'R':
        terminal.Press(Right);
        break;
      case 'L':
        terminal.Press(Left);
        break;
      case 'E':
        terminal.Type("\r");
        break;
      case 'I':
        terminal.Press(Ins);
        break;
      case 'D':
        terminal.Press(Del);
        break;
      // Digits, O and N are typed as they stand; a letter without a case of its own goes to the
      // editor unchanged.
      default:
        terminal.Type(std::string(1, k));
    }
  }
}

// MakePlan takes priority one, priority two, the NP members, then the operator-select flags for
// P1, P2 and the NP list; 0 means no priority. In the first case R moves to 2 and Enter makes it
// P1, R and Ins make 3 P2, then 0 adds 4 and Enter adds 6. A script with just two N's is one where
// step 2 is skipped for want of a priority one.
TEST_F(ScanListEditorTest, StepKeysBuildThePlan) {
  const std::string p1_refused(kP1Refused);
  const std::string p2_refused(kP2Refused);
  const std::string np_refused(kNpRefused);
  // clang-format off
  const KeyCase cases[] = {
      {"Enter, Ins and 0 place a mode in each step",
       MakePlan(0, 0, {}), "REN RIN R0RREN", MakePlan(2, 3, {4, 6})},
      {"a later Enter moves priority one",
       MakePlan(0, 0, {}), "EREN N RRRREN", MakePlan(2, 0, {6})},
      {"Del takes priority one off only on its cell",
       MakePlan(3, 0, {9}), "RDRDN N", MakePlan(0, 0, {9})},
      {"Del off priority one leaves it",
       MakePlan(3, 0, {9}), "DN N N", MakePlan(3, 0, {9})},
      {"Del in step 2 and step 3",
       MakePlan(1, 2, {3, 4}), "N RDN RDN", MakePlan(1, 0, {4})},
      {"O hands priority one to the operator",
       MakePlan(4, 5, {6}), "ON N N", MakePlan(0, 5, {6}, true)},
      {"Enter with priority one operator-selectable is refused",
       MakePlan(0, 0, {}, true), "EN N REN", MakePlan(0, 0, {2}, true), {p1_refused}},
      {"O twice gives priority one back empty",
       MakePlan(4, 0, {6}), "OON REN", MakePlan(0, 0, {2, 6})},
      {"priority one's cell is not a priority two",
       MakePlan(1, 0, {}), "N EN RRRREN", MakePlan(1, 0, {5})},
      {"Enter with priority two operator-selectable is refused",
       MakePlan(1, 0, {}, false, true), "N REN N", MakePlan(1, 0, {}, false, true), {p2_refused}},
      {"O in step 2",
       MakePlan(1, 3, {}), "N ON N", MakePlan(1, 0, {}, false, true)},
      {"priority cells are not NP members",
       MakePlan(1, 2, {}), "N N EREN", MakePlan(1, 2, {})},
      {"Enter with the NP list operator-selectable is refused",
       MakePlan(1, 0, {}, false, false, true), "N N RREN", MakePlan(1, 0, {}, false, false, true),
       {np_refused}},
      {"O in step 3 empties the list both ways",
       MakePlan(1, 0, {2, 3}), "N N OON", MakePlan(1, 0, {})},
      {"O in step 3 hands the list to the operator",
       MakePlan(0, 0, {2, 3}), "N ON", MakePlan(0, 0, {}, false, false, true)},
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    // A new terminal drops the last case's keys and snapshots. The code plug is not rebuilt, so
    // Store must replace the whole plan.
    t.terminal = host::ScriptedTerminal{};
    Store(c.stored);
    Script(t.terminal, c.keys);
    EXPECT_TRUE(Run(20)) << c.what;
    EXPECT_EQ(Stored(), c.written) << c.what;
    EXPECT_EQ(MessageHistory(t), c.messages) << c.what;
  }
}

TEST_F(ScanListEditorTest, MarksAndOperatorSelectLineFollowEveryChange) {
  Store(MakePlan(0, 3, {2, 5}, false, false, false));
  // The stored priority two moves up to priority one when the editor starts.
  // Step 1: Right, Enter on 2 (P1 now 2, P2 none); Right, Right, Enter on 4;
  // O; N. Step 2 is run: priority one is operator-selectable.
  t.terminal.Press(Right).Type("\r").Press(Right).Press(Right).Type("\r").Type("O").Type("N");
  t.terminal.Type("O").Type("N");
  Run(20);
  EXPECT_EQ(MarkAt(AtKey(0), 3), " P1");
  EXPECT_EQ(MarkAt(AtKey(0), 2), " NP");
  EXPECT_EQ(MarkAt(AtKey(0), 5), " NP");
  // Row 5 is the mark row of box 1. Marks are white, unlike the light grey numbers above them.
  EXPECT_EQ(AtKey(0).At(CellColumn(2), 5).Foreground(), kWhite);
  EXPECT_EQ(MarkAt(AtKey(2), 2), " P1") << "priority one over an NP member";
  EXPECT_EQ(MarkAt(AtKey(2), 3), "   ");
  EXPECT_EQ(MarkAt(AtKey(5), 4), " P1");
  // Enter on 2 only covered its NP mark. Once priority one moves to 4, the membership shows again.
  EXPECT_EQ(MarkAt(AtKey(5), 2), " NP") << "the list is repaired only at the next step";
  EXPECT_EQ(AtKey(6).TextAt(35, 23, 46),
            "OPERATOR SELECT PARAMETERS : P1, " + std::string(13, ' '));
  EXPECT_EQ(MarkAt(AtKey(6), 4), "   ");
  // Step 2 starts repaired: 2 and 5 on the list, no priority marks.
  EXPECT_EQ(AtKey(7).TextAt(1, 23, 28), "     Enter Priority Two Mode");
  // Mode 2 stays a member because O had already cleared priority one when the repair ran, leaving
  // no priority cell to take off the list.
  EXPECT_EQ(MarkAt(AtKey(7), 2), " NP");
  EXPECT_EQ(MarkAt(AtKey(7), 4), "   ");
  EXPECT_EQ(AtKey(8).TextAt(35, 23, 46),
            "OPERATOR SELECT PARAMETERS : P1, P2, " + std::string(9, ' '));
}

TEST_F(ScanListEditorTest, PriorityMarksWinOverTheListAndTheListHidesWhenOperatorSelect) {
  // Priority one on priority two's cell: " P1" is drawn last.
  Store(MakePlan(2, 4, {6}));
  // Three moves reach 4, the priority two cell. There is no N, so the screen is still step 1's and
  // both priorities hold 4.
  t.terminal.Press(Right).Press(Right).Press(Right).Type("\r");
  Run(20);
  EXPECT_EQ(MarkAt(t.Screen(), 4), " P1");
  EXPECT_EQ(MarkAt(t.Screen(), 2), "   ");

  // A list marked operator select shows no member, whatever its bits say.
  t.terminal = host::ScriptedTerminal{};
  Store(MakePlan(1, 0, {6, 7}, false, false, true));
  Run(20);
  EXPECT_EQ(MarkAt(t.Screen(), 6), "   ");
  EXPECT_EQ(MarkAt(t.Screen(), 1), " P1");
  EXPECT_EQ(t.Text(35, 23, 46), "OPERATOR SELECT PARAMETERS : NP LIST" + std::string(10, ' '));
}

TEST_F(ScanListEditorTest, ListBitsPastA2KTableMarkNoCell) {
  // A 2K code plug from a file with list bits for modes 33 .. 64, which the
  // repair leaves alone (they are past the table): no box holds them, so no
  // mark stands on the empty rows where boxes 3 and 4 would be.
  plug = CodePlug{};
  // Same build-up as in the fixture, on a new CodePlug so that nothing of the 8K image remains.
  BlankCodePlug(plug, kSize2K);
  SetModeLimits(plug, kSize2K);
  TakeWorkingCopies(plug);
  plug.BandIndex = 8;
  Store(MakePlan(1, 0, {2, 33, 40, 64}));
  // Mode 1 is priority one, so step 2 opens and the two N's lead to step 3, where the script ends
  // and Run returns false.
  t.terminal.Type("N").Type("N");
  EXPECT_FALSE(Run(20));
  const host::TextScreen& s = t.Screen();
  EXPECT_EQ(MarkAt(s, 2), " NP");
  // Rows 13 to 22 cover boxes 3 and 4 with their arrow rows. Drawn without a limit, the mark of 33
  // would land on row 15 and that of 64 on row 20.
  for (int row = 13; row <= 22; ++row) EXPECT_EQ(Trim(s.RowText(row)), "") << "row " << row;
}

TEST_F(ScanListEditorTest, AMessageStaysUntilTheNextKey) {
  Store(MakePlan(0, 0, {}, true));
  t.terminal.Type("\r").Press(Right);
  Run(20);
  EXPECT_EQ(Trim(AtKey(1).RowText(25)), kP1Refused);
  EXPECT_TRUE(AtKey(1).At(5, 25).Blink());
  EXPECT_EQ(Trim(AtKey(2).RowText(25)), "");
}

// --- Step 2 skip, minimum rule, tones ------------------------------------

TEST_F(ScanListEditorTest, NoPriorityOneSkipsStepTwoAndDropsPriorityTwo) {
  // Del takes priority one off; step 2 is skipped, priority two and its
  // operator-select flag go.
  Store(MakePlan(1, 0, {}, false, true));
  // The cursor starts on 1, the stored priority one, so Del works without a move. The N after it
  // leads straight to step 3, which is why screen 2 already shows the NP prompt.
  t.terminal.Press(Del).Type("N").Press(Right).Type("\r").Type("N");
  ASSERT_TRUE(Run(20));
  EXPECT_EQ(AtKey(2).TextAt(1, 23, 27), "     Enter Nonpriority list");
  EXPECT_EQ(AtKey(2).TextAt(35, 23, 46), "OPERATOR SELECT PARAMETERS : " + std::string(17, ' '));
  EXPECT_EQ(Stored(), MakePlan(0, 0, {2})) << "step 2 skipped";
  // Only leaving step 1 sounds; the skipped step 2 adds no tone.
  EXPECT_EQ(StepTones(), 1);
}

TEST_F(ScanListEditorTest, OperatorSelectPriorityOneStillOpensStepTwo) {
  Store(MakePlan(0, 0, {}, true));
  // Right and Enter make 2 the priority two in step 2. The last N is accepted with an empty list
  // because an operator-selectable priority one meets the minimum.
  t.terminal.Type("N").Press(Right).Type("\r").Type("N").Type("N");
  ASSERT_TRUE(Run(20));
  EXPECT_EQ(AtKey(1).TextAt(1, 23, 28), "     Enter Priority Two Mode");
  EXPECT_EQ(Stored(), MakePlan(0, 2, {}, true)) << "priority two without a fixed priority one";
  EXPECT_EQ(StepTones(), 2);
}

TEST_F(ScanListEditorTest, PriorityOneOnPriorityTwoClearsItAtStepTwo) {
  Store(MakePlan(1, 3, {}));
  t.terminal.Press(Right).Press(Right).Type("\r").Type("N").Type("N").Type("N");
  ASSERT_TRUE(Run(20));
  // Screen 4 is the first of step 2, after four keys. The mark has left 1 because a new priority
  // one replaces the old.
  EXPECT_EQ(MarkAt(AtKey(4), 3), " P1");
  EXPECT_EQ(MarkAt(AtKey(4), 1), "   ");
  EXPECT_EQ(Stored(), MakePlan(3, 0, {})) << "priority two equal to priority one";
}

TEST_F(ScanListEditorTest, TonesAfterStepsOneAndTwoOnly) {
  Store(MakePlan(1, 0, {2}));
  t.terminal.Type("N").Type("N").Type("N");
  ASSERT_TRUE(Run(20));
  // Three N's leave three steps, but the last one ends the editor without a tone.
  ASSERT_EQ(t.terminal.Tones().size(), 2u);
  for (const auto& tone : t.terminal.Tones()) {
    EXPECT_EQ(tone.frequency_hz, 1000);
    EXPECT_EQ(tone.duration_ms, 100);
  }
}

TEST_F(ScanListEditorTest, MinimumRuleOnLeavingTheList) {
  struct Case {
    std::string what;
    ScanPlan stored;
    bool refused;
  };
  const Case cases[] = {
      {"nothing to scan", MakePlan(0, 0, {}), true},
      {"priority one alone", MakePlan(5, 0, {}), false},
      {"one NP member alone", MakePlan(0, 0, {9}), false},
      {"the operator fills the list", MakePlan(0, 0, {}, false, false, true), false},
      {"the operator chooses priority one", MakePlan(0, 0, {}, true), false},
      {"priority two alone is no priority one", MakePlan(0, 0, {}, false, true), true},
  };
  for (const Case& c : cases) {
    t.terminal = host::ScriptedTerminal{};
    Store(c.stored);
    // N on every step; a refused N keeps step 3 until the script runs out.
    t.terminal.Type("N").Type("N").Type("N");
    // Plans without a priority one of either kind skip step 2, so their second N already answers
    // step 3. When that N is accepted, the third is never read.
    const bool ended = Run(20);
    EXPECT_EQ(ended, !c.refused) << c.what;
    if (!c.refused) continue;
    EXPECT_EQ(Trim(t.Row(25)), kMinimum) << c.what;
    EXPECT_EQ(t.Text(1, 23, 27), "     Enter Nonpriority list") << c.what;
    // In the last case the skip has dropped the P2 operator-select flag from the working plan, yet
    // the stored plan still has it because the editor never reached its write-back.
    EXPECT_EQ(Stored(), c.stored) << c.what + ": nothing stored";
  }
}

TEST_F(ScanListEditorTest, RefusedMinimumThenAMemberLeaves) {
  // The second N is refused on an empty plan and stays in step 3, where Right and Enter then make
  // 2 a member.
  t.terminal.Type("N").Type("N").Press(Right).Type("\r").Type("N");
  ASSERT_TRUE(Run(20));
  EXPECT_EQ(MessageHistory(t), std::vector<std::string>{std::string(kMinimum)});
  EXPECT_EQ(Stored(), MakePlan(0, 0, {2})) << "after the refusal";
}

// --- Write-back -----------------------------------------------------------

TEST_F(ScanListEditorTest, NothingIsStoredBeforeTheLastStepEnds) {
  Store(MakePlan(2, 0, {3}));
  const CodePlug before = plug;
  // Step 1 and step 2 change the working copy; the script ends in step 3.
  t.terminal.Press(Right).Press(Right).Type("\r").Type("N").Press(Right).Type("\r").Type("N");
  t.terminal.Type("O");
  EXPECT_FALSE(Run(20));
  // Compares the whole image, so even a partial write from steps 1 and 2 would fail.
  EXPECT_EQ(plug.image, before.image);
}

TEST_F(ScanListEditorTest, TheRepairedPlanReplacesTheStoredOneAndNothingElse) {
  // From a file: members above the user count, priority two above it, a
  // priority one also on the list.
  Store(MakePlan(4, 30, {4, 5, 12, 25, 40}));
  const int record = plug.ModeRecord(kEditedMode);
  // Takes an offset from the start of the mode record. The last loop passes offsets from the whole
  // image, including negative ones, and those match no field.
  auto plan_byte = [](int field) {
    return field == map::ModeScanByte || field == map::ModePriorityOne ||
           field == map::ModePriorityTwo ||
           (field >= map::ModeScanList && field < map::ModeScanList + kScanListBytes);
  };
  for (int b = 0; b < plug.RecordWidth; ++b) {
    // Gives the record's other bytes a running pattern, so that a byte overwritten or shifted by
    // the write-back is noticed; zeros could hide it.
    if (!plan_byte(b)) plug.Byte(record + b) = static_cast<uint8_t>(0xA0 + b);
  }
  const CodePlug before = plug;
  t.terminal.Type("N").Type("N").Type("N");
  ASSERT_TRUE(Run(20));
  // With 20 users, priority two 30 becomes 0 and members 25 and 40 go; 4 leaves the list because
  // it is priority one. That leaves 5 and 12.
  EXPECT_EQ(Stored(), MakePlan(4, 0, {5, 12})) << "repaired";
  // The loop below passes over this byte as part of the plan, so its low five bits need a check of
  // their own.
  EXPECT_EQ(plug.Byte(record + map::ModeScanByte) & 0x1F, kOtherScanBits);
  for (int i = 0; i < kImageSize; ++i) {
    if (plan_byte(i - record)) continue;
    ASSERT_EQ(plug.Byte(i), before.Byte(i)) << "offset " << i;
  }
}

// --- Help -----------------------------------------------------------------

class ScanListHelpTest : public ScanListEditorTest {
 protected:
  // The skips stand in SetUp because a skip there also keeps the test body from running. The
  // folder list is read only after UseShippedTexts has succeeded.
  void SetUp() override {
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files.MapDrive('C', dir.Path()));
    if (!UseShippedTexts(t, files)) GTEST_SKIP() << "KV_SOURCE_DIR not set";
    if (!files.ExistsInDirectory(t.host.text_folders[0], "KVPRIO.HLP")) {
      GTEST_SKIP() << "assets/KVPRIO.HLP not found";
    }
  }
  // Declared before files and so destroyed after it: the directory object outlives the drive
  // mapping made from its path.
  TempDrive dir;
  host::DosFiles files;
};

TEST_F(ScanListHelpTest, HelpShowsTheLegendAndTheStepGoesOn) {
  Store(MakePlan(0, 0, {}));
  // Step 1 on mode 3, help, a refused key, N back, Enter, N; then two N.
  t.terminal.Press(Right).Press(Right).Type("H").Type("X").Type("N").Type("\r").Type("N");
  t.terminal.Type("N").Type("N");
  ASSERT_TRUE(Run(20));
  // Key 2 is H, so screen 3 is help; X leaves it standing at screen 4, and N brings the step back
  // at screen 5. That N closes help only and does not end step 1.
  const host::TextScreen& help = AtKey(3);
  EXPECT_EQ(help.TextAt(1, 1, 64),
            "                   Press  N  to return to USER MODE PROGRAMMING ");
  EXPECT_EQ(AtKey(4).RowText(1), help.RowText(1)) << "a refused key stays in help";
  EXPECT_EQ(help.RowText(21),
            "ENTER,INSert - Place mode on scan list      DELete - Remove mode from scan list ");
  EXPECT_EQ(help.TextAt(1, 22, 55), "                      O - toggle operator select status");
  EXPECT_EQ(help.TextAt(1, 23, 73),
            "     \x1A - Move cursor right one box           \x1B - Move cursor left one box");
  EXPECT_EQ(help.TextAt(1, 24, 74),
            "     \x18 - Move cursor up one box              \x19 - Move cursor down one box ");
  EXPECT_EQ(help.TextAt(1, 25, 51), "                              N - Go to next screen");
  EXPECT_EQ(help.At(20, 1).Foreground(), kWhite);
  EXPECT_EQ(help.At(6, 24).Foreground(), kWhite);
  EXPECT_NE(Trim(help.RowText(4)), "") << "section 1 from row 4";
  EXPECT_EQ(help.At(2, 4).Foreground(), kLightGrey);
  EXPECT_EQ(Trim(help.RowText(2)), "");
  ASSERT_GE(t.terminal.Tones().size(), 1u);
  // The beep comes first in the list because no step has ended by then.
  EXPECT_EQ(t.terminal.Tones()[0].frequency_hz, 200) << "X beeps in help";

  const host::TextScreen& back = AtKey(5);
  EXPECT_EQ(back.TextAt(1, 23, 28), "     Enter Priority One Mode");
  EXPECT_EQ(CursorModes(back), std::vector<int>{3});
  EXPECT_EQ(back.TextAt(CellColumn(16), 4, 3), " 16");
  // Row 21 held help's key legend. With 20 users no box reaches it, so any text here would be left
  // from help.
  EXPECT_EQ(Trim(back.RowText(21)), "");
  EXPECT_EQ(Stored(), MakePlan(3, 0, {})) << "Enter after help still sets priority one";
}

}  // namespace
