#pragma once
// The loop every editor screen of both programs runs: a list of items with
// one highlighted line, wrap-around moves that pass over the rows a screen
// marks as skipped, values stepped with the arrows, H for the screen's help
// and a leaving key. A screen supplies its frame, its items, what a step
// does and where help leads; ItemList::Run is the loop they all share.

#include <string>
#include <string_view>

#include "common/files/screen_primitives.hpp"
#include "host/console.hpp"

inline constexpr std::string_view kRadioName = "Conventional ORLIND K4400";
inline constexpr std::string_view kHelpHint = "H  for help";

// text cut or padded with blanks to width, so a shorter value overwrites a
// longer one.
std::string PadValue(std::string_view text, int width);
// value right-aligned in `columns` columns, blanks on the left; a wider
// number takes the room it needs.
std::string RightAligned(int value, int columns);

// The arrow-key legend of the editors' help screens, on rows 20 and 22.
void DrawHelpKeyLegend(host::Console& console);

// Row 1 of a menu or editor screen: title at column 1 and the help hint at
// help_column in white on black, the radio name at radio_column in light
// grey.
void DrawTitleRow(host::Console& console, std::string_view title, std::string_view help_hint,
                  std::string_view radio_name, int radio_column, int help_column = 65);

class ItemList {
 public:
  explicit ItemList(host::Console& console) : console_(console) {}
  virtual ~ItemList() = default;
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  // Clears the screen, draws it with `first` current (or the next item the
  // cursor may stop on) and acts on keys until a leaving key; returns it.
  KeyClass Run(int first = 1);
  // Writes the frame, every item in normal colours, then the cursor on the
  // current one; clears nothing.
  void DrawScreen(int current);

  int CurrentItem() const { return current_; }
  KeyClass LastKey() const { return last_key_; }

 protected:
  virtual int ItemCount() const = 0;
  // Title, legends and whatever else the screen shows around its items.
  virtual void DrawFrame() = 0;
  // One item's label and value in the colours already set.
  virtual void DrawItem(int item) = 0;
  // Increment (true) or Decrement (false) on the item; may show a rule's
  // message and leave the value, and may redraw dependent items with
  // DrawNormal. The loop draws the item with the cursor afterwards.
  virtual void ChangeItem(int item, bool increment) = 0;
  // The help screen of the item; the loop clears the screen and draws it
  // again with the same item current afterwards.
  virtual void ShowHelp(int item) = 0;
  // Items the cursor passes over with Up, Down and Enter (headings, rows that
  // read N/A, rows that do not exist at the moment). DrawScreen still draws
  // them: DrawItem writes what such a row shows.
  virtual bool ItemShown(int /*item*/) const { return true; }
  // The item current when the screen is drawn again after help (by default
  // the one help was asked on).
  virtual int ItemAfterHelp(int item) const { return item; }
  // The ReadCommandKey key set of the screen.
  virtual int KeySet() const { return 4; }
  // False while the cursor must stay where it is (no band chosen yet).
  virtual bool CanMove() const { return true; }
  // Asked before a move takes the cursor off item; false keeps it there (the
  // screen may say why).
  virtual bool MayLeaveItem(int /*item*/) { return true; }
  // Whether a key clears the message line before it acts.
  virtual bool ClearsMessageLine() const { return true; }
  // What that clearing blanks: the message line, or more rows on a screen
  // that shows notes above it.
  virtual void ClearMessages();
  // Runs at the top of every round, before a key is read.
  virtual void BeforeKey() {}
  // Runs for every key once it is read (and the message line cleared),
  // before it acts; and once it has acted, the leaving key included.
  virtual void KeyRead(KeyClass /*key*/) {}
  virtual void KeyHandled(KeyClass /*key*/) {}
  // Any key but the moves, the steps and H. True leaves the loop with it;
  // by default N leaves and every other key is ignored.
  virtual bool OtherKey(KeyClass key) { return key == KeyN; }
  // Where a key takes the cursor from `from`: the item to make current
  // (`from` itself for a move that goes nowhere), or 0 when the key is no
  // move. By default Up goes to the previous item the cursor may stop on,
  // Down and Enter to the next, wrapping; Right and Left step the value.
  virtual int MoveTarget(KeyClass key, int from) const;
  // Shows (on) or takes away (off) the cursor on an item; by default the
  // item is drawn highlighted or in normal colours.
  virtual void MarkCurrent(int item, bool on);

  void DrawNormal(int item);
  void DrawHighlighted(int item);
  // Makes item current, taking the cursor off the old one.
  void MoveTo(int item);
  host::Console& Console() { return console_; }

 private:
  // The next item the cursor may stop on from `from` in direction step (+1
  // or -1), wrapping; `from` itself when there is none.
  int NextShown(int from, int step) const;
  // What one key does; true when it leaves the loop.
  bool Act(KeyClass key);

  host::Console& console_;
  int current_ = 1;
  KeyClass last_key_ = KeyN;
};

// Blanks rows first .. last in normal video (a question or legend area of a
// screen being replaced).
void ClearRows(host::Console& console, int first, int last);
