/*
 * Runs the key loop shared by item screens, with the screen's own behaviour supplied through
 * virtual hooks. Run settles the first item, draws the screen, then repeats one round: read a key,
 * clear old messages, let Act handle it, and stop once Act returns true. Act asks MoveTarget
 * first, so a key that counts as a move never reaches the value steps, help or OtherKey. current_
 * is the one record of the cursor, and MarkCurrent keeps the picture in step with it.
 */
#include "common/files/item_list.hpp"

#include <algorithm>

std::string PadValue(std::string_view text, int width) {
  // A negative width is taken as 0, since cast to size_t it would become a huge length.
  std::string padded(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  padded.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return padded;
}

std::string RightAligned(int value, int columns) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < columns) {
    text.insert(0, static_cast<size_t>(columns) - text.size(), ' ');
  }
  return text;
}

void ClearRows(host::Console& console, int first, int last) {
  NormalVideo(console);
  for (int row = first; row <= last; ++row) {
    console.GotoXY(1, row);
    console.ClearToEndOfRow();
  }
}

void DrawHelpKeyLegend(host::Console& console) {
  console.WriteAt(
      1, 20, "     \x1A - Increment selected value            \x1B - Decrement selected value");
  console.WriteAt(
      1, 22, "     \x18 - Move cursor up one line             \x19 - Move cursor down one line");
}

void DrawTitleRow(host::Console& console, std::string_view title, std::string_view help_hint,
                  std::string_view radio_name, int radio_column, int help_column) {
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.WriteAt(1, 1, title);
  console.WriteAt(help_column, 1, help_hint);
  console.SetForeground(kLightGrey);
  console.WriteAt(radio_column, 1, radio_name);
}

void ItemList::DrawNormal(int item) {
  NormalVideo(console_);
  DrawItem(item);
}

void ItemList::DrawHighlighted(int item) {
  ReverseVideo(console_);
  DrawItem(item);
  NormalVideo(console_);
}

void ItemList::DrawScreen(int current) {
  NormalVideo(console_);
  DrawFrame();
  for (int item = 1; item <= ItemCount(); ++item) DrawNormal(item);
  MarkCurrent(current, true);
}

// Tries at most one full round, so it ends even when no item may hold the cursor. With 5 items, a
// step of +1 from 5 gives 6, which wraps to 1.
int ItemList::NextShown(int from, int step) const {
  const int count = ItemCount();
  int item = from;
  for (int tried = 0; tried < count; ++tried) {
    item += step;
    if (item < 1) item = count;
    if (item > count) item = 1;
    if (ItemShown(item)) return item;
  }
  return from;
}

int ItemList::MoveTarget(KeyClass key, int from) const {
  switch (key) {
    case KeyUp:
      return NextShown(from, -1);
    case KeyDown:
    case KeyEnter:
      return NextShown(from, +1);
    default:
      return 0;
  }
}

void ItemList::MarkCurrent(int item, bool on) {
  if (on) {
    DrawHighlighted(item);
  } else {
    DrawNormal(item);
  }
}

void ItemList::ClearMessages() {
  // A single blank centred on row 25 wipes the message, and ShowError also removes its note row.
  ShowError(console_, " ");
}

void ItemList::MoveTo(int item) {
  // The old item is redrawn while current_ still names it.
  MarkCurrent(current_, false);
  current_ = item;
  MarkCurrent(current_, true);
}

bool ItemList::Act(KeyClass key) {
  if (const int target = MoveTarget(key, current_); target != 0) {
    // A refused move is still used up here and does not fall through to OtherKey.
    if (CanMove() && MayLeaveItem(current_)) MoveTo(target);
    return false;
  }
  switch (key) {
    case KeyRight:
    case KeyLeft:
      ChangeItem(current_, key == KeyRight);
      // ChangeItem may have redrawn items in normal colours, so the cursor is put back last.
      MarkCurrent(current_, true);
      return false;
    case KeyH:
      ShowHelp(current_);
      current_ = ItemAfterHelp(current_);
      NormalVideo(console_);
      console_.Clear();
      DrawScreen(current_);
      return false;
    default:
      return OtherKey(key);
  }
}

KeyClass ItemList::Run(int first) {
  NormalVideo(console_);
  console_.Clear();
  // A first of 0 makes the search begin at item 1. If no item is shown, NextShown hands back first
  // itself, which the next line brings into range.
  current_ = first < 1 || first > ItemCount() || !ItemShown(first) ? NextShown(first, 1) : first;
  if (current_ < 1 || current_ > ItemCount()) current_ = 1;
  DrawScreen(current_);
  for (;;) {
    BeforeKey();
    last_key_ = ReadCommandKey(console_, KeySet());
    // Clearing comes before Act, so a message raised by this key stays up until the next one.
    if (ClearsMessageLine()) ClearMessages();
    KeyRead(last_key_);
    const bool leave = Act(last_key_);
    KeyHandled(last_key_);
    if (leave) return last_key_;
  }
}
