#pragma once
// The editing loop the button editors share (keypad, indicator, DEK): the
// control head drawing, the buttons with their functions as the items, the
// catalogue's choices under them with a cursor of their own moved by Right
// and Left, Ins or Del to give the current choice to the current button,
// help, and N only once the screen's rules are met.

#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "controlhead/editors/control_head_drawing.hpp"
#include "controlhead/editors/head_editor.hpp"
#include "controlhead/model/function_catalogue.hpp"

// What tells the button screens apart.
struct ButtonScreen {
  std::string_view title;
  std::string_view title_second_line;  // on row 2; empty for none
  std::string_view help_hint;
  std::string_view choices_title;
  int choices_title_column;
  int choices_title_row;
  int first_choice_column;
  int first_choice_row;
  int choice_width;
  int choices_per_row;
  HeadHighlight highlight;
  std::string_view help_return;
  int help_legend_row;  // the two arrow legends; INSert stays on row 22
  std::string_view help_file;
  int help_section;
  const FunctionCatalogue& catalogue;
};

class ButtonEditor : public ItemList {
 public:
  ButtonEditor(HeadEditorContext& context, const ButtonScreen& screen)
      : ItemList(context.host.console), context_(context), screen_(screen) {}

 protected:
  static constexpr int kFunctionColumn = 15;

  virtual ButtonFunction FunctionOf(int item) const = 0;
  virtual void DrawButtonNumber(int item) = 0;
  // The message Right and Left show for a choice (empty for most).
  virtual std::string_view ChoiceMessage(ButtonFunction choice) const = 0;
  // Ins or Del on the current item; the button line is redrawn afterwards.
  virtual void Assign(int item, ButtonFunction choice) = 0;
  // The text of the first rule that keeps N from leaving, or empty.
  virtual std::string_view BrokenRule() const = 0;
  // N with every rule met.
  virtual void Leaving() = 0;
  // N with a rule broken: by default the whole screen again with the text.
  virtual void RefuseLeaving(std::string_view text) { RedrawWithError(text); }
  // The row of a button's line.
  virtual int RowOf(int item) const { return item + 6; }
  // What the line shows of a recognised function (by default its name).
  virtual std::string FunctionLabel(int item) const;
  virtual HeadHighlight Highlight() const { return screen_.highlight; }

  // A function's text on a button line: a blank and the label in twelve
  // columns, or " ????" and blanks for an unrecognised function.
  static std::string FunctionText(ButtonFunction function, std::string_view label);
  // The whole screen again, then the message, so the message stays.
  void RedrawWithError(std::string_view text);

  HeadEditorContext& context_;

 private:
  int ChoiceCount() const { return static_cast<int>(screen_.catalogue.entries.size()); }
  void DrawChoice(int n);

  void DrawFrame() override;
  void DrawItem(int item) override;
  // Right and Left move the choice cursor, wrapping over the catalogue.
  void ChangeItem(int item, bool increment) override;
  void ShowHelp(int item) override;
  int KeySet() const override { return 2; }
  bool OtherKey(KeyClass key) override;

  const ButtonScreen& screen_;
  int choice_ = 1;
};
