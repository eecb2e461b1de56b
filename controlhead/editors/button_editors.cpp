/*
 * Runs the keypad and indicator programming screens on top of the shared ButtonEditor loop. A
 * ButtonScreen table gives each screen its texts, layout and catalogue, and a small subclass
 * supplies its assignment, messages and rules. Assignments go straight into the context's image,
 * and both button groups are then decoded from it again, because the duplicate rules compare one
 * group with the other. Work that depends on the finished layout, the status flag for the keypad
 * and the air horn map for the indicators, waits for Leaving.
 */
#include "controlhead/editors/button_editors.hpp"

#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "controlhead/editors/button_editor.hpp"
#include "controlhead/editors/button_functions.hpp"

namespace K = KeypadFunction;
namespace I = IndicatorFunction;

namespace {

constexpr std::string_view kFrontRearText = "F/R is Front/Rear Transfer for Dual Control Heads.";

// ButtonEditor keeps a reference to its screen, so these tables must outlive the editors; at
// namespace scope they do.
constexpr ButtonScreen kKeypadScreen{
    .title = "KEYPAD BUTTON PROGRAMMING",
    .title_second_line = "",
    .help_hint = "H  for help",
    .choices_title = "Keypad Button Choices",
    .choices_title_column = 30,
    .choices_title_row = 20,
    .first_choice_column = 4,
    .first_choice_row = 22,
    .choice_width = 16,
    .choices_per_row = 5,
    .highlight = HeadHighlight::Keypad,
    .help_return = "               Press  N  to return to Keypad Button Programming",
    .help_legend_row = 20,
    .help_file = "KHKeys.hlp",
    .help_section = 1,
    .catalogue = KeypadCatalogue,
};

constexpr ButtonScreen kIndicatorScreen{
    .title = "INDICATOR BUTTON PROGRAMMING",
    .title_second_line = "",
    .help_hint = "H  for Help",
    .choices_title = "Indicator Button Choices",
    .choices_title_column = 5,
    .choices_title_row = 19,
    .first_choice_column = 4,
    .first_choice_row = 21,
    .choice_width = 16,
    .choices_per_row = 5,
    .highlight = HeadHighlight::IndicatorRow,
    .help_return = "              Press  N  to return to Indicator Button Programming",
    .help_legend_row = 20,
    .help_file = "KHInds.hlp",
    .help_section = 1,
    .catalogue = IndicatorCatalogue,
};

// The keypad and indicator editors check their rules against both groups,
// decoded again after every assignment.
class KeypadIndicatorEditor : public ButtonEditor {
 public:
  KeypadIndicatorEditor(HeadEditorContext& context, const ButtonScreen& screen)
      : ButtonEditor(context, screen) {
    // The base loop reads functions through FunctionOf and BrokenRule, so both arrays must be
    // filled before Run draws the first button.
    Decode();
  }

 protected:
  void Decode() {
    keypad_ = DecodeKeypadButtons(context_.image);
    indicator_ = DecodeIndicatorButtons(context_.image);
  }

  KeypadFunctions keypad_{};
  IndicatorFunctions indicator_{};
};

class KeypadEditor final : public KeypadIndicatorEditor {
 public:
  explicit KeypadEditor(HeadEditorContext& context)
      : KeypadIndicatorEditor(context, kKeypadScreen) {}

 private:
  int ItemCount() const override { return kKeypadButtons; }
  static int ButtonNumber(int item) { return item; }
  // Items count from 1 and the decoded array from 0, so item 9 reads index 8.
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
    // A refused choice left the image alone, so the decoded functions still hold and Decode is
    // skipped.
    if (!refusal.empty()) {
      ShowError(Console(), refusal);
      Beep(Console());
      return;
    }
    // Without this the redrawn line and the duplicate check would still use the function the
    // button had before.
    Decode();
  }
  std::string_view BrokenRule() const override { return KeypadDuplicateRule(keypad_, indicator_); }
  void Leaving() override {
    // Assigning can set the flag but not clear it, so a button that had STS and was then given
    // another function would leave it set. Decoding the final image settles the value.
    context_.StatusMessageOnKeypad = KeypadHasStatusOrMessage(context_.image);
  }
};

class IndicatorEditor final : public KeypadIndicatorEditor {
 public:
  explicit IndicatorEditor(HeadEditorContext& context)
      : KeypadIndicatorEditor(context, kIndicatorScreen) {}

 private:
  int ItemCount() const override { return kIndicatorButtons; }
  // Item 1 is button 18 and item 6 is button 23.
  static int ButtonNumber(int item) { return item + kIndicatorButtonBase; }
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
      // The whole screen is drawn again here, whereas the keypad editor writes the refusal over
      // the screen as it stands.
      RedrawWithError(refusal);
      return;
    }
    Decode();
  }
  std::string_view BrokenRule() const override {
    return IndicatorDuplicateRule(keypad_, indicator_);
  }
  // The map depends on where the air horn ended up, so it is built once the rules are met, not
  // after every assignment.
  void Leaving() override { WriteAirHornMap(context_.image); }
};

}  // namespace

void RunKeypadEditor(HeadEditorContext& context) {
  // Starts from false so that a value left by an earlier run does not carry over;
  // AssignKeypadFunction may raise it during the run.
  context.StatusMessageOnKeypad = false;
  KeypadEditor editor(context);
  editor.Run(1);
}

void RunIndicatorEditor(HeadEditorContext& context) {
  IndicatorEditor editor(context);
  editor.Run(1);
}
