#include "controlhead/editors/dek_editor.hpp"

#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "controlhead/editors/button_editor.hpp"
#include "controlhead/editors/dek_buttons.hpp"

namespace map = ControlHeadMap;
namespace D = DekFunction;

namespace {

constexpr std::string_view kTitle = "DIRECT ENTRY KEYBOARD";
constexpr std::string_view kTitleSecondLine = "BUTTON PROGRAMMING";
constexpr std::string_view kHelpFile = "KHEntry.hlp";
constexpr std::string_view kHelpReturn =
    "        Press  N  to return to Direct Entry Keyboard Button Programming";

constexpr std::string_view kPresentlySelected[] = {
    "                                ",
    "(1 DEK Unit presently selected) ",
    "(2 DEK Units presently selected)",
};

// The number prompts by function and units.
constexpr std::string_view kStatusPrompts[] = {
    "Select Status Number (1-8) Then Press Enter.",
    "Select Status Number (1-16) Then Press Enter.",
};
constexpr std::string_view kMessagePrompts[] = {
    "Select Message Number (1-8) Then Press Enter.",
    "Select Message Number (1-16) Then Press Enter.",
};

// What a button line shows of the choice while its number is asked for.
constexpr std::string_view kChoiceLines[] = {" STS         ", " MSG         ", " NO FUNCTION "};

constexpr ButtonScreen kDekScreen{
    .title = kTitle,
    .title_second_line = kTitleSecondLine,
    .help_hint = kHelpHint,
    .choices_title = "Direct Entry Keyboard Button Choices",
    .choices_title_column = 40,
    .choices_title_row = 20,
    .first_choice_column = 39,
    .first_choice_row = 22,
    .choice_width = 12,
    .choices_per_row = 4,
    .highlight = HeadHighlight::BothDekRows,
    .help_return = kHelpReturn,
    .help_legend_row = 19,
    .help_file = kHelpFile,
    .help_section = 2,
    .catalogue = DekCatalogue,
};

// The title rows and the drawing, as the count screen and the button
// screen show them.
void DrawDekTitle(host::Console& console, HeadHighlight highlight) {
  DrawTitleRow(console, kTitle, kHelpHint, kRadioName, 35);
  console.SetForeground(kWhite);
  console.WriteAt(1, 2, kTitleSecondLine);
  DrawControlHead(console, highlight);
}

// The count screen; the question is left out once the refusal was shown.
void DrawCountScreen(HeadEditorContext& context, bool question) {
  host::Console& console = context.host.console;
  NormalVideo(console);
  console.Clear();
  DrawDekTitle(console, HeadHighlight::BothDekRows);
  if (!question) return;
  console.SetForeground(kWhite);
  console.WriteAt(1, 7, "How many DEK units do you");
  console.WriteAt(1, 8, "wish to program? (0,1 or 2)");
  console.SetForeground(kLightGrey);
  console.WriteAt(1, 11, kPresentlySelected[DekUnits(context.image)]);
  NormalVideo(console);
}

// The count screen's help has only its return line.
void ShowCountHelp(HeadEditorContext& context, std::string_view return_line, int section) {
  ShowHeadEditorHelp(context, return_line, {}, kHelpFile, section, "");
}

void ShowRefusal(host::Console& console) {
  console.SetForeground(kWhite);
  console.WriteAt(26, 21, "N - Return to Previous Screen");
  NormalVideo(console);
  ShowError(console,
            "To program DEKs, delete Status and/or Message from Keypad Button Programming");
  Beep(console);
}

// The refusal to add units: N leaves the editor, H shows its help.
void RunRefusal(HeadEditorContext& context) {
  host::Console& console = context.host.console;
  ShowRefusal(console);
  for (;;) {
    switch (ReadSelectionKey(console)) {
      case 'N':
        return;
      case 'H':
        ShowCountHelp(context,
                      "     Press  N  to return to Direct Entry Keyboard Button Programming", 3);
        DrawCountScreen(context, false);
        ShowRefusal(console);
        break;
      default:
        Beep(console);
        break;
    }
  }
}

// The buttons of the units chosen; the current choice goes to the current
// button with Ins or Del, STS and MSG with a number asked for.
class DekButtonScreen final : public ButtonEditor {
 public:
  DekButtonScreen(HeadEditorContext& context, int units)
      : ButtonEditor(context, kDekScreen), units_(units), buttons_(ReadDekButtons(context.image)) {}

 private:
  int ItemCount() const override { return kDekButtonsPerUnit * units_; }
  int RowOf(int item) const override {
    // A blank row separates the two units.
    return item <= kDekButtonsPerUnit ? item + 6 : item + 7;
  }
  HeadHighlight Highlight() const override {
    return units_ == 1 ? HeadHighlight::LowerDekRow : HeadHighlight::BothDekRows;
  }
  ButtonFunction FunctionOf(int item) const override {
    return buttons_.functions[static_cast<size_t>(item - 1)];
  }
  std::string FunctionLabel(int item) const override {
    const size_t i = static_cast<size_t>(item - 1);
    switch (FunctionOf(item)) {
      case D::Sts:
        return "STS " + std::to_string(buttons_.status[i]);
      case D::Msg:
        return "MSG " + std::to_string(buttons_.message[i]);
      default:
        return ButtonEditor::FunctionLabel(item);
    }
  }
  void DrawButtonNumber(int item) override {
    Console().WriteAt(2, RowOf(item), " " + RightAligned(item + kDekButtonBase, 2) + " ");
  }
  std::string_view ChoiceMessage(ButtonFunction /*choice*/) const override { return {}; }

  // The number of an STS or MSG choice, asked for until it lies in the
  // range of the units installed.
  int AskNumber(int item, ButtonFunction choice) {
    host::Console& console = Console();
    const size_t prompt = units_ == 1 ? 0 : 1;
    for (;;) {
      ShowError(console, choice == D::Sts ? kStatusPrompts[prompt] : kMessagePrompts[prompt]);
      std::string typed;
      EnterField(console, typed, 0, 4, 2, 20, RowOf(item));
      ShowError(console, " ");
      int number = 0;
      for (char digit : typed) number = number * 10 + (digit - '0');
      if (number >= 1 && number <= HighestDekNumber(units_)) return number;
      Beep(console);
    }
  }

  void Assign(int item, ButtonFunction choice) override {
    ReverseVideo(Console());
    Console().WriteAt(kFunctionColumn, RowOf(item), kChoiceLines[choice - 1]);
    NormalVideo(Console());
    const int number = choice == D::NoFunction ? 0 : AskNumber(item, choice);
    AssignDekFunction(context_.image, item, choice, number);
    buttons_ = ReadDekButtons(context_.image);
  }
  std::string_view BrokenRule() const override { return DekDuplicateRule(buttons_, units_); }
  // The numbers must be mended on this screen as it stands.
  void RefuseLeaving(std::string_view text) override {
    Beep(Console());
    ShowError(Console(), text);
  }
  void Leaving() override {}

  int units_;
  DekButtons buttons_;
};

}  // namespace

void RunDekEditor(HeadEditorContext& context) {
  host::Console& console = context.host.console;
  ControlHeadImage& image = context.image;
  DrawCountScreen(context, true);
  for (;;) {
    const uint8_t key = ReadSelectionKey(console);
    switch (key) {
      case '0':
        if (DekUnits(image) != 0) ChangeDekUnitCount(image, 0);
        image.Byte(map::DekUnitCount) = 0;
        return;
      case '1':
      case '2': {
        if (context.StatusMessageOnKeypad) {
          RunRefusal(context);
          return;
        }
        const int units = key - '0';
        if (DekUnits(image) > units) ChangeDekUnitCount(image, units);
        if (DekUnits(image) == 0) MoveVipToDekUnit1(image);
        image.Byte(map::DekUnitCount) = static_cast<uint8_t>(units);
        DekButtonScreen(context, units).Run(1);
        return;
      }
      case 'H':
        ShowCountHelp(context, kHelpReturn, 1);
        DrawCountScreen(context, true);
        break;
      default:
        Beep(console);
        break;
    }
  }
}
