/*
 * Draws a screen that assigns functions to buttons and handles its editing keys. The function
 * cursor, choice_, moves over a grid of numbered choices apart from the current button, and moving
 * it alters no assignment. Insert or Delete then gives the chosen function to the current button.
 * Positions, titles and function names come from screen_, and leaving is refused while BrokenRule
 * returns a text.
 */
#include "controlhead/editors/button_editor.hpp"

namespace {

constexpr std::string_view kUnrecognisedLine = " ????          ";

}  // namespace

std::string ButtonEditor::FunctionText(ButtonFunction function, std::string_view label) {
  if (function == kUnrecognisedFunction) return std::string(kUnrecognisedLine);
  return " " + PadValue(label, 12);
}

std::string ButtonEditor::FunctionLabel(int item) const {
  return std::string(FunctionName(screen_.catalogue, FunctionOf(item)));
}

// The error goes on last, because the clear and the redraw before it would wipe or overwrite it.
void ButtonEditor::RedrawWithError(std::string_view text) {
  NormalVideo(Console());
  Console().Clear();
  DrawScreen(CurrentItem());
  ShowError(Console(), text);
}

// Choices count from 1 and fill the grid row by row, hence n - 1: with 4 choices per row, n = 6
// lands in the second column of the second row.
void ButtonEditor::DrawChoice(int n) {
  const int column =
      screen_.first_choice_column + screen_.choice_width * ((n - 1) % screen_.choices_per_row);
  const int row = screen_.first_choice_row + (n - 1) / screen_.choices_per_row;
  Console().WriteAt(column, row, " " + std::string(FunctionName(screen_.catalogue, n)) + " ");
}

void ButtonEditor::DrawFrame() {
  host::Console& console = Console();
  DrawTitleRow(console, screen_.title, screen_.help_hint, kRadioName, 35);
  console.SetForeground(kWhite);
  if (!screen_.title_second_line.empty()) console.WriteAt(1, 2, screen_.title_second_line);
  console.WriteAt(1, 5, "Button         Function");
  console.WriteAt(screen_.choices_title_column, screen_.choices_title_row, screen_.choices_title);
  DrawControlHead(console, Highlight());
  for (int n = 1; n <= ChoiceCount(); ++n) DrawChoice(n);
  ReverseVideo(console);
  DrawChoice(choice_);
  NormalVideo(console);
}

void ButtonEditor::DrawItem(int item) {
  DrawButtonNumber(item);
  Console().WriteAt(kFunctionColumn, RowOf(item),
                    FunctionText(FunctionOf(item), FunctionLabel(item)));
}

// The item is ignored because only choice_ moves, wrapping at both ends of 1 to ChoiceCount().
void ButtonEditor::ChangeItem(int /*item*/, bool increment) {
  const int old = choice_;
  if (increment) {
    choice_ = choice_ == ChoiceCount() ? 1 : choice_ + 1;
  } else {
    choice_ = choice_ == 1 ? ChoiceCount() : choice_ - 1;
  }
  NormalVideo(Console());
  // The old choice is repainted first, so that with a single choice, where old equals choice_, the
  // highlight still ends up on top.
  DrawChoice(old);
  ReverseVideo(Console());
  DrawChoice(choice_);
  NormalVideo(Console());
  ShowMessage(Console(), ChoiceMessage(static_cast<ButtonFunction>(choice_)));
}

void ButtonEditor::ShowHelp(int /*item*/) {
  const int row = screen_.help_legend_row;
  ShowHeadEditorHelp(context_, screen_.help_return,
                     {{row, ArrowLegend('\x18', " - Move button cursor up                  ",
                                        '\x19', " - Move button cursor down")},
                      {row + 1, ArrowLegend('\x1A', " - Move function cursor right             ",
                                            '\x1B', " - Move function cursor left")},
                      {22, "                         INSert - Change button function "}},
                     screen_.help_file, screen_.help_section);
}

// True is returned only for KeyN with no broken rule, after Leaving has run; an assignment stays
// on the screen and redraws the button's line.
bool ButtonEditor::OtherKey(KeyClass key) {
  switch (key) {
    case KeyInsert:
    case KeyDelete:
      Assign(CurrentItem(), static_cast<ButtonFunction>(choice_));
      DrawHighlighted(CurrentItem());
      return false;
    case KeyN: {
      const std::string_view rule = BrokenRule();
      if (rule.empty()) {
        Leaving();
        return true;
      }
      RefuseLeaving(rule);
      return false;
    }
    default:
      return false;
  }
}
