/*
 * Runs a screen of name counts and then a category page that opens the name list of one category,
 * all on a single DisplayNames object held by RunDisplayNames. The screens derive from ItemList
 * and supply its hooks for drawing, moving and changing items. They edit only the counts and lists
 * in that object, so nothing typed reaches the image until PackNames runs after the last screen.
 * The count screen leaves the limits and the shared memory to ChangeNameCount, and the list screen
 * relies on the resulting counts to stay inside its list.
 */
#include "controlhead/editors/display_name_editor.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "controlhead/editors/display_names.hpp"

namespace {

constexpr std::string_view kTitle = "DISPLAY NAME PROGRAMMING";
constexpr std::string_view kHelpFile = "KHNames.hlp";
constexpr char kBar = '\xB3';
constexpr int kRadioColumn = 35;

// What the screens show of each category.
struct CategoryTexts {
  std::string_view count_label;  // empty: no count line
  std::string_view item;         // on the category selection
  std::string_view zero;         // chosen without names
  std::string_view list_title;
  std::string_view column_title;
  std::string_view prompt;
};

// TextsOf indexes this table by category number, so its rows must keep the order of the category
// constants, the same order that kCategories follows in display_names.cpp.
constexpr CategoryTexts kTexts[kNameCategories] = {
    {" NUMBER OF MODE NAMES.....................", "          MODE NAMES          ",
     "Zero mode names.", "MODE NAME ENTRY", " Mode Name ", "Enter new mode name........... "},
    {" NUMBER OF OPERATOR SELECT MPL NAMES......", "  OPERATOR SELECT MPL NAMES   ",
     "Zero operator select MPL names.", "OPERATOR SELECT MPL NAME ENTRY", "  MPL Name ",
     "Enter new op. select MPL name. "},
    {" NUMBER OF FF VOXSHROUD CODE/KEY NAMES....", " FF VOXSHROUD CODE/KEY NAMES  ",
     "Zero code/key names.", "FF VOXSHROUD CODE/KEY ENTRY", " Code Name ",
     "Enter new code/key name....... "},
    {" NUMBER OF MESSAGE NAMES..................", "        MESSAGE  NAMES        ",
     "Zero message names.", "MESSAGE NAME ENTRY", "  Message  ", "Enter new message name........ "},
    {" NUMBER OF STATUS NAMES...................", "         STATUS NAMES         ",
     "Zero status names.", "STATUS NAME ENTRY", "  Status   ", "Enter new status name......... "},
    {" NUMBER OF VKD-600 UNIT NAMES.............", "      VKD-600 UNIT NAMES      ",
     "Zero VKD-600 unit names.", "VKD-600 UNIT NAME AND ID ENTRY", "VKD-600 Unit Name ",
     "Enter new unit name........... "},
    {" NUMBER OF VKD-1200 UNIT NAMES............", "     VKD-1200 UNIT NAMES      ",
     "Zero VKD-1200 unit names.", "VKD-1200 UNIT NAME ENTRY", "VKD1200 Unit Name",
     "Enter new unit name........... "},
    {" NUMBER OF TELEPHONE INTERCONNECT NAMES...", " TELEPHONE INTERCONNECT NAMES ",
     "Zero Telephone names.", "TELEPHONE INTERCONNECT NAME ENTRY", "Phone Name ",
     "Enter new telephone name...... "},
    {" NUMBER OF DTMF UNIT NAMES................", "       DTMF  UNIT  NAMES      ",
     "Zero DTMF unit names.", "DTMF UNIT NAME ENTRY", " DTMF Name ",
     "Enter new DTMF unit name...... "},
    {" NUMBER OF SINGLE TONE FREQUENCY NAMES....", "      SINGLE  TONE  NAMES     ",
     "Zero Single Tone names.", "SINGLE TONE NAME ENTRY", "Single Tone",
     "Enter new Single Tone name.... "},
    {"", "    F/R CONTROL REMOTE NAME   ", "", "F/R REMOTE NAME ENTRY", "F/R Remote ",
     "Enter new F/R Remote name..... "},
    {" NUMBER OF ADV VOXSHROUD CODE/KEY NAMES...", " ADV VOXSHROUD CODE/KEY NAMES ",
     "Zero Code/Key names.", "ADV VOXSHROUD CODE/KEY ENTRY", " Code Name ",
     "Enter new code/key name........"},
};

constexpr std::string_view kExitItem = " EXIT  DISPLAY NAME SELECTION ";

const CategoryTexts& TextsOf(int category) {
  return kTexts[category];
}

// The count lines: categories 1-10 and 12 (the remote name has none).
int CategoryOfCountLine(int line) {
  return line <= SingleToneNames + 1 ? line - 1 : AdvCodeNames;
}

// Name bytes from a file or a head may be anything; those the screen takes
// as cursor moves (carriage return, line feed, backspace) are shown as
// blanks, so that a name keeps to its line. The name itself is not changed.
std::string Shown(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\b'; }, ' ');
  return text;
}

std::string MoveLegend() {
  return ArrowLegend('\x18', " - Move cursor up                         ", '\x19',
                     " - move cursor down");
}

// Eleven count lines; Right and Left step the count, the free space warning
// stands on the message line before each key.
class NameCountScreen final : public ItemList {
 public:
  NameCountScreen(HeadEditorContext& context, DisplayNames& names)
      : ItemList(context.host.console), context_(context), names_(names) {}

 private:
  // One fewer than kNameCategories, because the remote name has no count line. CategoryOfCountLine
  // depends on this number.
  int ItemCount() const override { return 11; }
  void DrawFrame() override {
    DrawTitleRow(Console(), kTitle, kHelpHint, kRadioName, kRadioColumn);
  }
  void DrawItem(int line) override {
    const int category = CategoryOfCountLine(line);
    Console().WriteAt(17, line + 5, TextsOf(category).count_label);
    // Four columns hold a blank and the longest count, 128, and the padding wipes the digit left
    // over when 10 steps down to 9.
    Console().WriteAt(
        60, line + 5,
        PadValue(" " + std::to_string(names_.counts[static_cast<size_t>(category)]), 4));
  }
  // Only the count changes here. Names beyond a lowered count stay in the working list, so raising
  // the count again brings them back, until PackNames leaves them out.
  void ChangeItem(int line, bool increment) override {
    const std::string_view refusal =
        ChangeNameCount(context_.image, names_, CategoryOfCountLine(line), increment);
    if (!refusal.empty()) {
      ShowError(Console(), refusal);
      Beep(Console());
    }
  }
  void ShowHelp(int /*line*/) override {
    ShowHeadEditorHelp(context_, "                 Press  N  to return to Display Name Programming",
                       {{20, ArrowLegend('\x1A', " - Increment selected value               ",
                                         '\x1B', " - Decrement selected value")},
                        {22, MoveLegend()}},
                       kHelpFile, 1);
  }
  // The free space is worked out from the counts each time, so the warning follows the step just
  // made. An empty warning leaves the message line as it is.
  void BeforeKey() override {
    const std::string_view warning = NameSpaceWarning(FreeNameSpace(context_.image, names_));
    if (!warning.empty()) ShowError(Console(), warning);
  }

  HeadEditorContext& context_;
  DisplayNames& names_;
};

// The names of one category in a window of rows 4 to 24 that scrolls under
// the current entry, which stays on row 14.
class NameListScreen final : public ItemList {
 public:
  NameListScreen(HeadEditorContext& context, DisplayNames& names, int category)
      : ItemList(context.host.console), context_(context), names_(names), category_(category) {}

 private:
  static constexpr int kFirstRow = 4;
  static constexpr int kCurrentRow = 14;
  static constexpr int kLastRow = 24;

  bool WithId() const { return category_ == Vkd600Names; }
  // Entries count from 1. The reference leads into the working list itself, so ChangeItem edits
  // the name in place. There is no range test: entry must lie between 1 and ItemCount().
  std::string& Entry(int entry) {
    return names_.lists[static_cast<size_t>(category_)][static_cast<size_t>(entry - 1)];
  }

  // The bars and blanks of a line; the entry's number and text when given.
  std::string Line(int entry) {
    const std::string bar(1, kBar);
    const std::string number = entry > 0 ? RightAligned(entry, 3) : "   ";
    std::string line = " " + number + " " + bar;
    // The blank has the full entry size, so the split at kUnitIdLength below works for an empty
    // line too, and the line wipes whatever stood on its row.
    const std::string blank(static_cast<size_t>(NameEntrySize(category_)), ' ');
    const std::string text = Shown(entry > 0 ? Entry(entry) : blank);
    if (WithId()) {
      // A VKD-600 entry is one string, the ID first and the name after it; the bar between them
      // exists only on the screen. This makes the widest line, 24 columns from 4 to 27, which
      // still ends left of the prompts at column 30.
      line += text.substr(0, kUnitIdLength) + bar + text.substr(kUnitIdLength);
    } else {
      line += text;
    }
    return line + bar + " ";
  }

  // With entry 5 current, entry 3 falls on row 12 and entry 15 on row 24, the last row of the
  // window.
  int RowOf(int entry) const { return kCurrentRow + entry - CurrentItem(); }

  void DrawWindow() {
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      // The inverse of RowOf. With entry 5 current, row 10 gives entry 1, and rows 4 to 9 give 0
      // or less and are drawn as empty lines.
      const int entry = CurrentItem() + row - kCurrentRow;
      Console().WriteAt(4, row, Line(entry >= 1 && entry <= ItemCount() ? entry : 0));
    }
  }

  // At least 1 while this screen runs, since NameCategoryScreen opens no list without names, and
  // nothing on this screen changes the count.
  int ItemCount() const override { return names_.counts[static_cast<size_t>(category_)]; }
  // Up and Down stop at the first and the last entry.
  int MoveTarget(KeyClass key, int from) const override {
    switch (key) {
      case KeyUp:
        return std::max(from - 1, 1);
      case KeyDown:
      case KeyEnter:
        return std::min(from + 1, ItemCount());
      default:
        return 0;
    }
  }
  void DrawFrame() override {
    const CategoryTexts& texts = TextsOf(category_);
    DrawTitleRow(Console(), texts.list_title, kHelpHint, kRadioName, kRadioColumn);
    const std::string bar(1, kBar);
    Console().SetForeground(kWhite);
    Console().WriteAt(1, 3,
                      "Name #  " + bar + (WithId() ? " ID " + bar : std::string()) +
                          std::string(texts.column_title) + bar);
    NormalVideo(Console());
    DrawWindow();
  }
  void DrawItem(int entry) override {
    const int row = RowOf(entry);
    // An entry more than ten away from the current one has no row in the window; without this test
    // it would be written over the title rows or below row 24.
    if (row >= kFirstRow && row <= kLastRow) Console().WriteAt(4, row, Line(entry));
  }
  // The current entry is always on row 14: the window is drawn again
  // around it.
  void MarkCurrent(int entry, bool on) override {
    // Taking the mark off needs no drawing, because the next call with on set redraws the whole
    // window, the old entry included. That call needs CurrentItem() to be the new entry already,
    // as DrawWindow places the rows by it.
    if (!on) return;
    NormalVideo(Console());
    DrawWindow();
    DrawHighlighted(entry);
  }
  // Right or Left: a new name, and for a VKD-600 unit its ID.
  void ChangeItem(int entry, bool /*increment*/) override {
    host::Console& console = Console();
    console.SetForeground(kWhite);
    console.SetBackground(kBlack);
    console.WriteAt(30, 10, TextsOf(category_).prompt);
    std::string typed;
    EnterField(console, typed, 9, 5, kNameLength, 62, 10);
    const int name_at = WithId() ? kUnitIdLength : 0;
    // The text put in must be exactly kNameLength long: PackNames copies a fixed number of bytes
    // from each entry and would read past the end of a shorter one. Empty input keeps the old
    // name.
    if (!typed.empty()) Entry(entry).replace(name_at, kNameLength, PadValue(typed, kNameLength));
    if (WithId()) {
      console.SetForeground(kWhite);
      console.SetBackground(kBlack);
      console.WriteAt(30, 12, "Enter unit ID number.......... ");
      std::string id;
      EnterField(console, id, 9, 4, kUnitIdLength, 62, 12);
      // Zeros on the left bring the ID to kUnitIdLength, so the entry keeps its size and the name
      // its place. Empty input keeps the old ID. The subtraction is unsigned, so id must not be
      // longer than kUnitIdLength.
      if (!id.empty()) {
        Entry(entry).replace(0, kUnitIdLength,
                             std::string(static_cast<size_t>(kUnitIdLength) - id.size(), '0') + id);
      }
    }
    NormalVideo(console);
    // Blanks columns 30 to 75, the prompt and its input field. Row 12 is wiped as well when no ID
    // was asked for, which does no harm as the list ends before column 30.
    console.WriteAt(30, 10, std::string(46, ' '));
    console.WriteAt(30, 12, std::string(46, ' '));
  }
  void ShowHelp(int /*entry*/) override {
    ShowHeadEditorHelp(context_, "                      Press  N  to return to Name Entry",
                       {{20, ArrowLegend('\x1A', " - Edit selected value                    ",
                                         '\x1B', " - Edit selected value")},
                        {22, ArrowLegend('\x18', " - Scroll names up                        ",
                                         '\x19', " - Scroll names down")}},
                       kHelpFile, 3);
  }
  // After help the list starts again from its first entry.
  int ItemAfterHelp(int /*entry*/) const override { return 1; }

  HeadEditorContext& context_;
  DisplayNames& names_;
  int category_;
};

// EXIT and the twelve categories; N opens the current one's name list.
class NameCategoryScreen final : public ItemList {
 public:
  NameCategoryScreen(HeadEditorContext& context, DisplayNames& names)
      : ItemList(context.host.console), context_(context), names_(names) {}

 private:
  int ItemCount() const override { return kNameCategories + 1; }
  void DrawFrame() override {
    DrawTitleRow(Console(), kTitle, kHelpHint, kRadioName, kRadioColumn);
  }
  void DrawItem(int item) override {
    // EXIT is item 1, so item n stands for category n - 2: item 2 is category 0 and item 13 is
    // category 11.
    Console().WriteAt(25, item + 5, item == 1 ? kExitItem : TextsOf(item - 2).item);
  }
  // There is no value to step on this page; a category is opened through OtherKey.
  void ChangeItem(int /*item*/, bool /*increment*/) override {}
  void ShowHelp(int /*item*/) override {
    // This page has the key at the start of row 24.
    ShowHeadEditorHelp(context_, "                Press  N  to return to Display Name Programming",
                       {{22, MoveLegend()}}, kHelpFile, 2, "N - Go to next screen");
  }
  // Returns true only for N on EXIT, which ends the page. Other paths return false, also after a
  // list has been shown, so that several categories can be edited in one visit.
  bool OtherKey(KeyClass key) override {
    if (key != KeyN) return false;
    if (CurrentItem() == 1) return true;
    const int category = CurrentItem() - 2;
    int& count = names_.counts[static_cast<size_t>(category)];
    if (category == RemoteName && count == 0) {
      // The remote name opens with one entry, when its 11 bytes still fit.
      if (FreeNameSpace(context_.image, names_) < NameEntrySize(RemoteName)) {
        ShowError(Console(), "Name memory space is full.");
        return false;
      }
      // From now on the entry takes its 11 bytes of name memory even if nothing is typed, though
      // the report treats an all-blank remote name as no assignment.
      count = 1;
    }
    if (count == 0) {
      ShowError(Console(), TextsOf(category).zero);
      return false;
    }
    NameListScreen list(context_, names_, category);
    list.Run(1);
    // The list has drawn over this page, so it is cleared and drawn again with the same category
    // current.
    NormalVideo(Console());
    Console().Clear();
    DrawScreen(CurrentItem());
    return false;
  }

  HeadEditorContext& context_;
  DisplayNames& names_;
};

}  // namespace

// The order matters. The names must be copied out before ClearNameMemory zeroes their bytes, and
// PackNames must follow on every path, because until then the directory still describes names that
// are no longer in the image. Since PackNames writes only the names in use, the clearing is also
// what leaves zeros after the last one.
void RunDisplayNames(HeadEditorContext& context) {
  DisplayNames names = ReadDisplayNames(context.image);
  ClearNameMemory(context.image);
  NameCountScreen counts(context, names);
  counts.Run(1);
  NameCategoryScreen categories(context, names);
  categories.Run(1);
  PackNames(context.image, names);
}
