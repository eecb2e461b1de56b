/*
 * Edits the number of code pairs and then the pairs themselves, working straight on the code plug.
 * OperatorMplEditor caps the stored count, runs the count screen, writes empty entries over the
 * pairs above the chosen count and, unless the count is 0, runs the pair screen over the rest.
 * Both screens derive from ItemList and reach the plug through the shared OptionContext. Neither
 * keeps a buffer: a step or an entered code goes into the plug at once, so the clearing has to
 * wait until the count screen has ended.
 */
#include "radio/editors/operator_mpl_editor.hpp"

#include <string>

#include "common/files/help_viewer.hpp"
#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/squelch_codes.hpp"

namespace {

namespace map = CodePlugMap;

void DrawTitle(host::Console& console) {
  DrawTitleRow(console, "OPERATOR SELECTABLE MPL", kHelpHint, kRadioName, 35);
}

void DrawHelpTitle(host::Console& console) {
  console.SetBackground(kBlack);
  console.Clear();
  console.SetForeground(kWhite);
  console.WriteAt(19, 1, "Press  N  to return to MPL PROGRAMMING");
}

// The pair number right-aligned in two characters.
std::string PairNumber(int pair) {
  std::string number = std::to_string(pair);
  return number.size() < 2 ? " " + number : number;
}

// The count screen: one line, stepped with the arrows and wrapped over
// 0 .. MplEntries.
class MplCountScreen : public ItemList {
 public:
  explicit MplCountScreen(OptionContext& context)
      : ItemList(context.host.console), context_(context) {}

 private:
  // Gives a reference into the plug, so the assignment in ChangeItem is already the stored change
  // and DrawItem reads the same byte back.
  uint8_t& Count() { return context_.plug.Byte(map::OperatorMplCount); }

  int ItemCount() const override { return 1; }
  int KeySet() const override { return 1; }
  bool ClearsMessageLine() const override { return false; }
  void DrawFrame() override { DrawTitle(Console()); }
  void DrawItem(int /*item*/) override {
    Console().SetForeground(kWhite);
    Console().SetBackground(kBlack);
    // The blank at the end wipes the second digit when the count drops from 10 to 9.
    Console().WriteAt(1, 10,
                      "                NUMBER OF OPERATOR SELECT MPL CODES..... " +
                          std::to_string(Count()) + " ");
  }
  void ChangeItem(int /*item*/, bool increment) override {
    const int last = context_.plug.MplEntries;
    // Kept in int until the wrap is done: in a uint8_t, 0 - 1 would become 255 and miss the test
    // for values below 0.
    int count = Count() + (increment ? 1 : -1);
    if (count > last) count = 0;
    if (count < 0) count = last;
    Count() = static_cast<uint8_t>(count);
  }
  void ShowHelp(int /*item*/) override {
    host::Console& console = Console();
    DrawHelpTitle(console);
    console.WriteAt(6, 22,
                    "\x1A - Increment number of codes           \x1B - Decrement number of codes");
    console.WriteAt(30, 24, "N - Go to next screen");
    console.SetForeground(kLightGrey);
    ShowHelpSection(context_.host, "KVMPL.HLP", 1);
    ReadCommandKey(console, 6);
  }

  OptionContext& context_;
};

// The pair screen: one line per pair; a step on a line asks for its
// transmit and then its receive code.
class MplPairScreen : public ItemList {
 public:
  MplPairScreen(OptionContext& context, int count)
      : ItemList(context.host.console), context_(context), count_(count) {}

 private:
  int ItemCount() const override { return count_; }
  bool ClearsMessageLine() const override { return false; }
  void DrawFrame() override {
    DrawTitle(Console());
    Console().WriteAt(15, 5, " TX            RX ");
  }
  // Reads the entry from the plug on each draw, so a redraw after ChangeItem shows the new codes.
  // Pair 1 stands on row 6, below the column headings on row 5.
  void DrawItem(int pair) override {
    const CodeListEntry entry = ReadCodeListEntry(context_.plug, pair);
    host::Console& console = Console();
    console.WriteAt(5, pair + 5, " MPL " + PairNumber(pair) + " ");
    console.WriteAt(
        15, pair + 5,
        CodeText(context_.codes, entry.transmit.high, entry.transmit.low, Direction::Transmit));
    console.WriteAt(
        29, pair + 5,
        CodeText(context_.codes, entry.receive.high, entry.receive.low, Direction::Receive));
  }
  // Either direction opens the same two prompts. The entry is a local copy, so what EnterCode
  // leaves in it reaches the plug only through WriteCodeListEntry.
  void ChangeItem(int pair, bool /*increment*/) override {
    host::Console& console = Console();
    CodeListEntry entry = ReadCodeListEntry(context_.plug, pair);
    console.SetForeground(kWhite);
    console.SetBackground(kBlack);
    console.WriteAt(45, 10, "Enter new TX MPL " + PairNumber(pair) + ".....");
    EnterCode(console, context_.codes, context_.plug, Direction::Transmit, 71, 10,
              entry.transmit.high, entry.transmit.low);
    // Stored before the receive prompt, so the new transmit code is already in the plug while the
    // receive code is entered.
    WriteCodeListEntry(context_.plug, pair, entry);
    console.SetForeground(kWhite);
    console.SetBackground(kBlack);
    console.WriteAt(45, 12, "Enter new RX MPL " + PairNumber(pair) + ".....");
    EnterCode(console, context_.codes, context_.plug, Direction::Receive, 71, 12,
              entry.receive.high, entry.receive.low);
    WriteCodeListEntry(context_.plug, pair, entry);
    NormalVideo(console);
    // Blanks columns 45 to 80 of both prompt rows, which also covers the codes entered at column
    // 71.
    for (const int row : {10, 12}) console.WriteAt(45, row, std::string(80 - 45 + 1, ' '));
  }
  void ShowHelp(int /*item*/) override {
    host::Console& console = Console();
    DrawHelpTitle(console);
    console.WriteAt(
        1, 22, "               \x19 - Cursor down                    \x18 - Cursor up         ");
    console.WriteAt(30, 24, "N - Go to next screen");
    console.SetForeground(kLightGrey);
    ShowHelpSection(context_.host, "KVMPL.HLP", 2);
    ReadCommandKey(console, 6);
  }

  OptionContext& context_;
  int count_;
};

}  // namespace

void OperatorMplEditor(OptionContext& context) {
  CodePlug& plug = context.plug;
  uint8_t& count = plug.Byte(map::OperatorMplCount);
  // The variable is a reference, so this corrects the stored byte itself, and the reads of it
  // further down see what the count screen left there.
  if (count > plug.MplEntries) count = static_cast<uint8_t>(plug.MplEntries);
  MplCountScreen count_screen(context);
  count_screen.Run();
  // With a count of 3, pairs 4 up to MplEntries are overwritten; at the full count the loop does
  // not run. Lowering the count thus discards the codes of the dropped pairs, and raising it again
  // later brings up empty ones.
  for (int pair = count + 1; pair <= plug.MplEntries; ++pair) {
    WriteCodeListEntry(plug, pair, CodeListEntry{});
  }
  if (count == 0) return;
  MplPairScreen pair_screen(context, count);
  pair_screen.Run();
}
