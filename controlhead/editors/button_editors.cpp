#include "controlhead/editors/button_editors.hpp"

#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "controlhead/editors/button_functions.hpp"
#include "controlhead/editors/control_head_drawing.hpp"

namespace K = KeypadFunction;
namespace I = IndicatorFunction;

namespace {

constexpr int kFunctionColumn = 15;
constexpr int kChoicesPerRow = 5;
constexpr int kChoiceWidth = 16;
constexpr std::string_view kUnrecognisedLine = " ????          ";
constexpr std::string_view kFrontRearText = "F/R is Front/Rear Transfer for Dual Control Heads.";

// What tells the two editors apart on screen.
struct ButtonScreen {
  std::string_view title;
  std::string_view help_hint;
  std::string_view choices_title;
  int choices_title_column;
  int choices_title_row;
  int first_choice_row;
  HeadHighlight highlight;
  std::string_view help_return;
  std::string_view help_file;
  const FunctionCatalogue& catalogue;
};

constexpr ButtonScreen kKeypadScreen{
    "KEYPAD BUTTON PROGRAMMING",
    "H  for help",
    "Keypad Button Choices",
    30,
    20,
    22,
    HeadHighlight::Keypad,
    "               Press  N  to return to Keypad Button Programming",
    "KHKeys.hlp",
    KeypadCatalogue,
};

constexpr ButtonScreen kIndicatorScreen{
    "INDICATOR BUTTON PROGRAMMING",
    "H  for Help",
    "Indicator Button Choices",
    5,
    19,
    21,
    HeadHighlight::IndicatorRow,
    "              Press  N  to return to Indicator Button Programming",
    "KHInds.hlp",
    IndicatorCatalogue,
};

// The editing loop both editors share: the buttons are the items, Right and
// Left move the choice cursor, Ins or Del assigns, N checks the duplicate
// rules.
class ButtonEditor : public ItemList {
 public:
  ButtonEditor(HeadEditorContext& context, const ButtonScreen& screen)
      : ItemList(context.host.console), context_(context), screen_(screen) {
    Decode();
  }

 protected:
  // The button number on the drawing of item (1 .. ItemCount).
  virtual int ButtonNumber(int item) const = 0;
  virtual ButtonFunction FunctionOf(int item) const = 0;
  virtual void DrawButtonNumber(int item) = 0;
  // The message Right and Left show for a choice (empty for most).
  virtual std::string_view ChoiceMessage(ButtonFunction choice) const = 0;
  // Ins or Del on the current item; the button line is redrawn afterwards.
  virtual void Assign(int item, ButtonFunction choice) = 0;
  // The text of the first broken duplicate rule, or empty.
  virtual std::string_view BrokenRule() const = 0;
  // N with every rule met.
  virtual void Leaving() = 0;

  void Decode() {
    keypad_ = DecodeKeypadButtons(context_.image);
    indicator_ = DecodeIndicatorButtons(context_.image);
  }

  // The whole screen again, then the message, so the message stays.
  void RedrawWithError(std::string_view text) {
    NormalVideo(Console());
    Console().Clear();
    DrawScreen(CurrentItem());
    ShowError(Console(), text);
  }

  HeadEditorContext& context_;
  KeypadFunctions keypad_{};
  IndicatorFunctions indicator_{};

 private:
  int ChoiceCount() const { return static_cast<int>(screen_.catalogue.entries.size()); }

  void DrawChoice(int n) {
    const int column = 4 + kChoiceWidth * ((n - 1) % kChoicesPerRow);
    const int row = screen_.first_choice_row + (n - 1) / kChoicesPerRow;
    Console().WriteAt(column, row, " " + std::string(FunctionName(screen_.catalogue, n)) + " ");
  }

  void DrawFrame() override {
    host::Console& console = Console();
    DrawTitleRow(console, screen_.title, screen_.help_hint, kRadioName, 35);
    console.SetForeground(kWhite);
    console.WriteAt(1, 5, "Button         Function");
    console.WriteAt(screen_.choices_title_column, screen_.choices_title_row, screen_.choices_title);
    DrawControlHead(console, screen_.highlight);
    for (int n = 1; n <= ChoiceCount(); ++n) DrawChoice(n);
    ReverseVideo(console);
    DrawChoice(choice_);
    NormalVideo(console);
  }

  void DrawItem(int item) override {
    DrawButtonNumber(item);
    const ButtonFunction function = FunctionOf(item);
    Console().WriteAt(kFunctionColumn, item + 6,
                      function == kUnrecognisedFunction
                          ? std::string(kUnrecognisedLine)
                          : " " + PadValue(FunctionName(screen_.catalogue, function), 12));
  }

  // Right and Left move the choice cursor, wrapping over the catalogue.
  void ChangeItem(int /*item*/, bool increment) override {
    const int old = choice_;
    if (increment) {
      choice_ = choice_ == ChoiceCount() ? 1 : choice_ + 1;
    } else {
      choice_ = choice_ == 1 ? ChoiceCount() : choice_ - 1;
    }
    NormalVideo(Console());
    DrawChoice(old);
    ReverseVideo(Console());
    DrawChoice(choice_);
    NormalVideo(Console());
    ShowMessage(Console(), ChoiceMessage(static_cast<ButtonFunction>(choice_)));
  }

  void ShowHelp(int /*item*/) override {
    ShowHeadEditorHelp(context_, screen_.help_return,
                       {{20, ArrowLegend('\x18', " - Move button cursor up                  ",
                                         '\x19', " - Move button cursor down")},
                        {21, ArrowLegend('\x1A', " - Move function cursor right             ",
                                         '\x1B', " - Move function cursor left")},
                        {22, "                         INSert - Change button function "}},
                       screen_.help_file, 1);
  }

  int KeySet() const override { return 2; }

  bool OtherKey(KeyClass key) override {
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
        RedrawWithError(rule);
        return false;
      }
      default:
        return false;
    }
  }

  const ButtonScreen& screen_;
  int choice_ = 1;
};

class KeypadEditor final : public ButtonEditor {
 public:
  explicit KeypadEditor(HeadEditorContext& context) : ButtonEditor(context, kKeypadScreen) {}

 private:
  int ItemCount() const override { return kKeypadButtons; }
  int ButtonNumber(int item) const override { return item; }
  ButtonFunction FunctionOf(int item) const override {
    return keypad_[static_cast<size_t>(item - 1)];
  }
  void DrawButtonNumber(int item) override {
    Console().WriteAt(3, item + 6, RightAligned(ButtonNumber(item), 2) + " ");
  }
  std::string_view ChoiceMessage(ButtonFunction choice) const override {
    if (choice == K::Call) return "Call Button for VKD-600.";
    if (choice == K::FrontRear) return kFrontRearText;
    return {};
  }
  void Assign(int item, ButtonFunction choice) override {
    const std::string_view refusal =
        AssignKeypadFunction(context_.image, item, choice, context_.StatusMessageOnKeypad);
    if (!refusal.empty()) {
      ShowError(Console(), refusal);
      Beep(Console());
      return;
    }
    Decode();
  }
  std::string_view BrokenRule() const override { return KeypadDuplicateRule(keypad_, indicator_); }
  void Leaving() override {
    context_.StatusMessageOnKeypad = KeypadHasStatusOrMessage(context_.image);
  }
};

class IndicatorEditor final : public ButtonEditor {
 public:
  explicit IndicatorEditor(HeadEditorContext& context) : ButtonEditor(context, kIndicatorScreen) {}

 private:
  int ItemCount() const override { return kIndicatorButtons; }
  int ButtonNumber(int item) const override { return item + kIndicatorButtonBase; }
  ButtonFunction FunctionOf(int item) const override {
    return indicator_[static_cast<size_t>(item - 1)];
  }
  void DrawButtonNumber(int item) override {
    Console().WriteAt(2, item + 6, " " + RightAligned(ButtonNumber(item), 2) + " ");
  }
  std::string_view ChoiceMessage(ButtonFunction choice) const override {
    if (choice == I::Call) return "Call Button for VKD-1200.";
    if (choice == I::FrontRear) return kFrontRearText;
    return {};
  }
  void Assign(int item, ButtonFunction choice) override {
    const std::string_view refusal = AssignIndicatorFunction(context_.image, item, choice);
    if (!refusal.empty()) {
      Beep(Console());
      RedrawWithError(refusal);
      return;
    }
    Decode();
  }
  std::string_view BrokenRule() const override {
    return IndicatorDuplicateRule(keypad_, indicator_);
  }
  void Leaving() override { WriteAirHornMap(context_.image); }
};

}  // namespace

void RunKeypadEditor(HeadEditorContext& context) {
  context.StatusMessageOnKeypad = false;
  KeypadEditor editor(context);
  editor.Run(1);
}

void RunIndicatorEditor(HeadEditorContext& context) {
  IndicatorEditor editor(context);
  editor.Run(1);
}
