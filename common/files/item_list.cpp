#include "common/files/item_list.hpp"

void ClearRows(host::Console& console, int first, int last) {
  NormalVideo(console);
  for (int row = first; row <= last; ++row) {
    console.GotoXY(1, row);
    console.ClearToEndOfRow();
  }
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
  DrawHighlighted(current);
}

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

void ItemList::MoveTo(int item) {
  DrawNormal(current_);
  current_ = item;
  DrawHighlighted(current_);
}

KeyClass ItemList::Run(int first) {
  NormalVideo(console_);
  console_.Clear();
  current_ = first < 1 || first > ItemCount() || !ItemShown(first) ? NextShown(first, 1) : first;
  if (current_ < 1 || current_ > ItemCount()) current_ = 1;
  DrawScreen(current_);
  for (;;) {
    BeforeKey();
    last_key_ = ReadCommandKey(console_, KeySet());
    if (ClearsMessageLine()) ShowError(console_, " ");
    switch (last_key_) {
      case KeyUp:
        if (CanMove()) MoveTo(NextShown(current_, -1));
        break;
      case KeyDown:
      case KeyEnter:
        if (CanMove()) MoveTo(NextShown(current_, +1));
        break;
      case KeyRight:
      case KeyLeft:
        ChangeItem(current_, last_key_ == KeyRight);
        DrawHighlighted(current_);
        break;
      case KeyH:
        ShowHelp(current_);
        NormalVideo(console_);
        console_.Clear();
        DrawScreen(current_);
        break;
      default:
        if (OtherKey(last_key_)) return last_key_;
        break;
    }
  }
}
