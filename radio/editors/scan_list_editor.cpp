/*
 * Edits the scan plan of one user mode in up to three steps on a grid of mode numbers: priority
 * one, priority two and the nonpriority list. ScanListEditor reads the plan into a local copy;
 * RunStep repairs that copy and runs a ScanStepScreen, which changes it by reference. The order
 * matters, since the later steps test the cursor against the priorities chosen before. The plug is
 * written once, after the last step and a final repair, so until then the stored plan stays as it
 * was.
 */
#include "radio/editors/scan_list_editor.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/files/help_viewer.hpp"
#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"

namespace {

// The grid: one box of 16 cells per group of 16 modes.
constexpr int kCellsPerBox = 16;
// Each box takes four rows, and the one free row between two boxes serves both: it holds the
// arrows below the upper box and those above the lower one. The arrows below the last box fall on
// row 22, just above the prompt.
constexpr std::array<int, 4> kBoxTop = {3, 8, 13, 18};
constexpr int kBoxLeft = 8;
constexpr int kSelectLineColumn = 35;
constexpr int kPromptRow = 23;

constexpr uint8_t kArrowUp = 24;
constexpr uint8_t kArrowDown = 25;

// The values start at 1, so the prompt of a step is found at step - 1 in kPrompts.
enum Step { kPriorityOneStep = 1, kPriorityTwoStep = 2, kNpListStep = 3 };

constexpr std::array<std::string_view, 3> kPrompts = {
    "     Enter Priority One Mode",
    "     Enter Priority Two Mode",
    "     Enter Nonpriority list",
};

constexpr std::string_view kPriorityOneSelected =
    "Operator selectable P1 must be turned off. Type O to make a P1 selection.";
constexpr std::string_view kPriorityTwoSelected =
    "Operator selectable P2 must be turned off. Type O to make a P2 selection.";
constexpr std::string_view kNpListSelected =
    "Operator select NP list must be turned off. Type O to make NP list selections.";
constexpr std::string_view kMinimumRule = "A minimum of one mode must be on NP list.";

constexpr std::string_view kHelpFile = "KVPRIO.HLP";

// The top border row of the box that holds a mode, and the first column of
// its cell.
int BoxTop(int member) {
  // Modes 1 to 16 give index 0, 17 to 32 index 1, and so on up to 64. The member must lie in 1 ..
  // 64, or the index leaves the array.
  return kBoxTop[static_cast<size_t>((member - 1) / kCellsPerBox)];
}

int CellColumn(int member) {
  // Cells are four columns apart, three for the text and one for the divider: mode 1 starts at
  // column 9, mode 16 at column 69, and mode 17 at column 9 again, one box further down.
  return kBoxLeft + 1 + 4 * ((member - 1) % kCellsPerBox);
}

// One box row: left corner, 16 cells of three characters split by
// `divider`, right corner.
std::string BoxRow(char left, char fill, char divider, char right) {
  // The row is 65 characters long: the left corner, then 16 cells of four, the last of which ends
  // in the right corner instead of a divider.
  std::string row(1, left);
  for (int cell = 0; cell < kCellsPerBox; ++cell) {
    row.append(3, fill);
    row.push_back(cell + 1 < kCellsPerBox ? divider : right);
  }
  return row;
}

bool NpListEmpty(const ScanPlan& plan) {
  return std::all_of(plan.NpList.begin(), plan.NpList.end(), [](uint8_t b) { return b == 0; });
}

// One step of the editor: the mode cells are the items, the cursor is a
// pair of arrows above and below the current cell.
class ScanStepScreen final : public ItemList {
 public:
  ScanStepScreen(OptionContext& context, int mode, int users, ScanPlan& plan, Step step)
      : ItemList(context.host.console),
        context_(context),
        mode_(mode),
        users_(users),
        plan_(plan),
        step_(step) {}

 protected:
  int ItemCount() const override { return users_; }
  int KeySet() const override { return 2; }

  void DrawFrame() override {
    host::Console& console = Console();
    console.SetForeground(kWhite);
    console.WriteAt(1, 1, "RANGE : " + std::string(BandName(context_.plug.BandIndex)));
    console.WriteAt(30, 1, "USER MODE : " + std::to_string(mode_));
    console.WriteAt(50, 1, "Press H for help");
    NormalVideo(console);
    const std::string top = BoxRow('\xC9', '\xCD', '\xCB', '\xBB');
    const std::string inner = BoxRow('\xBA', ' ', '\xBA', '\xBA');
    const std::string bottom = BoxRow('\xC8', '\xCD', '\xCA', '\xBC');
    for (size_t g = 0; g < kBoxTop.size(); ++g) {
      // The first box is drawn in any case, a further one only when at least one mode falls into
      // it: 16 modes need one box, 17 need two.
      if (g > 0 && users_ <= kCellsPerBox * static_cast<int>(g)) break;
      console.WriteAt(kBoxLeft, kBoxTop[g], top);
      console.WriteAt(kBoxLeft, kBoxTop[g] + 1, inner);
      console.WriteAt(kBoxLeft, kBoxTop[g] + 2, inner);
      console.WriteAt(kBoxLeft, kBoxTop[g] + 3, bottom);
    }
    DrawMarks();
    NormalVideo(console);
    console.WriteAt(1, kPromptRow, kPrompts[static_cast<size_t>(step_ - 1)]);
  }

  // The mode number in its cell.
  void DrawItem(int item) override {
    Console().WriteAt(CellColumn(item) + 1, BoxTop(item) + 1, std::to_string(item));
  }

  // Vertically adjacent cells share an arrow position: the arrows below mode 1 and those above
  // mode 17 both stand at column 9 of row 7. When the cursor moves between them, the old cell has
  // to be turned off before the new one is turned on, or the new arrows are wiped.
  void MarkCurrent(int item, bool on) override {
    host::Console& console = Console();
    console.SetForeground(kWhite);
    console.WriteAt(CellColumn(item), BoxTop(item) - 1,
                    on ? std::string(3, static_cast<char>(kArrowDown)) : "   ");
    console.WriteAt(CellColumn(item), BoxTop(item) + 4,
                    on ? std::string(3, static_cast<char>(kArrowUp)) : "   ");
    NormalVideo(console);
  }

  // Up and down move by a whole box and stay put when there is no such cell: with 20 modes, down
  // from 3 gives 19, but 5 stays at 5. Right and left wrap round over all the user modes. Keys
  // other than arrows give 0, which is not a cell.
  int MoveTarget(KeyClass key, int from) const override {
    switch (key) {
      case KeyUp:
        return from > kCellsPerBox ? from - kCellsPerBox : from;
      case KeyDown:
        return from + kCellsPerBox <= users_ ? from + kCellsPerBox : from;
      case KeyRight:
        return from < users_ ? from + 1 : 1;
      case KeyLeft:
        return from > 1 ? from - 1 : users_;
      default:
        return 0;
    }
  }

  // Every arrow moves the cursor; there are no values to step.
  void ChangeItem(int, bool) override {}

  void ShowHelp(int) override {
    host::Console& console = Console();
    console.SetBackground(kBlack);
    console.SetForeground(kWhite);
    console.Clear();
    console.WriteAt(1, 1, "                   Press  N  to return to USER MODE PROGRAMMING");
    console.WriteAt(
        1, 21, "ENTER,INSert - Place mode on scan list      DELete - Remove mode from scan list");
    console.WriteAt(1, 22, "                      O - toggle operator select status");
    console.WriteAt(
        1, 23, "     \x1A - Move cursor right one box           \x1B - Move cursor left one box");
    console.WriteAt(
        1, 24, "     \x18 - Move cursor up one box              \x19 - Move cursor down one box ");
    console.WriteAt(1, 25, "                              N - Go to next screen");
    console.SetForeground(kLightGrey);
    ShowHelpSection(context_.host, kHelpFile, 1);
    ReadCommandKey(console, 6);
  }

  // Only N gives true, and in the list step only when MinimumMet holds. The editing keys leave the
  // switch and reach DrawMarks, because a change may affect cells other than the current one, as
  // when priority one moves to another mode. Other keys return without a redraw.
  bool OtherKey(KeyClass key) override {
    switch (key) {
      case KeyEnter:
      case KeyInsert:
        Place(CurrentItem());
        break;
      case KeyDelete:
        Remove(CurrentItem());
        break;
      case KeyO:
        ToggleOperatorSelect();
        break;
      case KeyN:
        if (step_ == kNpListStep && !MinimumMet()) {
          ShowError(Console(), kMinimumRule);
          return false;
        }
        return true;
      default:
        return false;
    }
    DrawMarks();
    return false;
  }

 private:
  // A parameter that the operator selects takes no fixed mode, so while its select flag is set the
  // plan stays unchanged and a message tells the user to press O first.
  void Place(int cursor) {
    switch (step_) {
      case kPriorityOneStep:
        if (plan_.PriorityOneSelect) {
          ShowError(Console(), kPriorityOneSelected);
        } else {
          plan_.PriorityOne = cursor;
        }
        break;
      case kPriorityTwoStep:
        // The mode that holds priority one cannot take priority two as well. This test comes
        // first, so the key then does nothing and shows no message, even when priority two is
        // operator selected.
        if (cursor == plan_.PriorityOne) break;
        if (plan_.PriorityTwoSelect) {
          ShowError(Console(), kPriorityTwoSelected);
        } else {
          plan_.PriorityTwo = cursor;
        }
        break;
      case kNpListStep:
        // Keeps both priority modes off the list. A priority that is not set is 0 and never equals
        // the cursor, as cells count from 1.
        if (cursor == plan_.PriorityOne || cursor == plan_.PriorityTwo) break;
        if (plan_.NpListSelect) {
          ShowError(Console(), kNpListSelected);
        } else {
          plan_.SetOnNpList(cursor, true);
        }
        break;
    }
  }

  // In the priority steps the choice is cleared only when the cursor stands on the chosen mode; on
  // another cell the key changes nothing. A priority of 0 means that no mode is chosen.
  void Remove(int cursor) {
    switch (step_) {
      case kPriorityOneStep:
        if (plan_.PriorityOne == cursor) plan_.PriorityOne = 0;
        break;
      case kPriorityTwoStep:
        if (plan_.PriorityTwo == cursor) plan_.PriorityTwo = 0;
        break;
      case kNpListStep:
        plan_.SetOnNpList(cursor, false);
        break;
    }
  }

  // The fixed choice is dropped in both directions, so switching operator select on and off again
  // does not bring the old mode or list back; it has to be entered anew.
  void ToggleOperatorSelect() {
    switch (step_) {
      case kPriorityOneStep:
        plan_.PriorityOneSelect = !plan_.PriorityOneSelect;
        plan_.PriorityOne = 0;
        break;
      case kPriorityTwoStep:
        plan_.PriorityTwoSelect = !plan_.PriorityTwoSelect;
        plan_.PriorityTwo = 0;
        break;
      case kNpListStep:
        plan_.NpListSelect = !plan_.NpListSelect;
        for (int member = 1; member <= users_; ++member) plan_.SetOnNpList(member, false);
        break;
    }
  }

  // The plan must scan something: a priority-one mode, an NP-list member,
  // or a list the operator fills.
  bool MinimumMet() const {
    // Priority two does not count, neither as a mode nor as operator select: without priority one,
    // ScanListEditor has already cleared both before the list step asks.
    return plan_.PriorityOne != 0 || !NpListEmpty(plan_) || plan_.NpListSelect ||
           plan_.PriorityOneSelect;
  }

  // The marks of every cell and the operator-select line.
  void DrawMarks() {
    host::Console& console = Console();
    console.SetForeground(kWhite);
    // Wipes all the cells first, since the code below only adds marks and one that was just
    // removed would otherwise stay on the screen.
    for (int member = 1; member <= kScanListModes; ++member) {
      console.WriteAt(CellColumn(member), BoxTop(member) + 2, "   ");
    }
    // Only user modes have a cell: list bits past a 2K table, which the
    // repair leaves alone, would stand on rows no box is drawn on.
    if (!plan_.NpListSelect) {
      for (int member = 1; member <= users_; ++member) {
        if (plan_.OnNpList(member)) console.WriteAt(CellColumn(member), BoxTop(member) + 2, " NP");
      }
    }
    // The priority marks go over the NP marks, and P1 is drawn last, so a cell to which several
    // apply shows the highest.
    MarkPriority(plan_.PriorityTwo, plan_.PriorityTwoSelect, " P2");
    MarkPriority(plan_.PriorityOne, plan_.PriorityOneSelect, " P1");

    std::string line = "OPERATOR SELECT PARAMETERS : ";
    if (plan_.PriorityOneSelect) line += "P1, ";
    if (plan_.PriorityTwoSelect) line += "P2, ";
    if (plan_.NpListSelect) line += "NP LIST";
    line += std::string(19, ' ');
    // Held to the row: the blanks only wipe a longer list drawn before.
    console.WriteAt(kSelectLineColumn, kPromptRow,
                    PadValue(line, host::kColumns - kSelectLineColumn + 1));
    NormalVideo(console);
  }

  void MarkPriority(int member, bool selectable, std::string_view mark) {
    // A priority of 0 draws nothing, and the upper bound keeps BoxTop inside its array. An
    // operator-selected priority has no cell and appears only in the line at the bottom.
    if (member < 1 || member > kScanListModes || selectable) return;
    Console().WriteAt(CellColumn(member), BoxTop(member) + 2, mark);
  }

  OptionContext& context_;
  int mode_;
  int users_;
  // Refers to the plan held by ScanListEditor, which outlives the screen, so what one step changes
  // is there for the next.
  ScanPlan& plan_;
  Step step_;
};

// Runs one step from a freshly repaired plan; returns the cursor it ends on.
int RunStep(OptionContext& context, int mode, int users, ScanPlan& plan, Step step, int cursor) {
  FixScanList(plan, users, context.plug.MaxModes);
  ScanStepScreen screen(context, mode, users, plan, step);
  screen.Run(cursor);
  return screen.CurrentItem();
}

// The tone that ends steps 1 and 2 (the terminal bell where no tone sounds).
void StepDone(host::Console& console) {
  console.Sound(1000, 100);
}

}  // namespace

// The number of cells is the smallest of the three limits but at least 1, so the cursor has a cell
// to stand on: 80 user modes in a table of 128 give 64 cells, and a count of 0 gives 1.
void ScanListEditor(OptionContext& context, int mode, int userCount) {
  // The grid has cells for 1 .. 64 modes, the table for 1 .. MaxModes.
  const int users = std::max(1, std::min({userCount, context.plug.MaxModes, kScanListModes}));
  ScanPlan plan = ReadScanPlan(context.plug, mode);
  int cursor = RunStep(context, mode, users, plan, kPriorityOneStep, 1);
  StepDone(context.host.console);
  // When step one leaves neither a mode nor operator select, step two is skipped and the list step
  // starts at the cell where step one ended.
  if (plan.PriorityOne == 0 && !plan.PriorityOneSelect) {
    // No priority two without priority one.
    plan.PriorityTwo = 0;
    plan.PriorityTwoSelect = false;
  } else {
    cursor = RunStep(context, mode, users, plan, kPriorityTwoStep, cursor);
    StepDone(context.host.console);
  }
  RunStep(context, mode, users, plan, kNpListStep, cursor);
  // RunStep repairs the plan before its screen, not after, so the changes of the list step have
  // not been through the repair yet.
  FixScanList(plan, users, context.plug.MaxModes);
  WriteScanPlan(context.plug, mode, plan);
}
