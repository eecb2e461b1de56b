#include "common/files/item_list.hpp"

#include <algorithm>

namespace {

constexpr int kHintColumn = 65;

}  // namespace

std::string PadValue(std::string_view text, int width) {
  std::string padded(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  padded.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return padded;
}

std::string RightAligned(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

void DrawOptionTitle(host::Console& console, std::string_view title, std::string_view help_hint,
                     std::string_view radio_name, int radio_column) {
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.WriteAt(1, 1, title);
  console.WriteAt(kHintColumn, 1, help_hint);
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
  DrawHighlighted(current);
}

int ItemList::NextShown(int from, int step) const {
  const int count = ItemCount();
  int item = from;
  for (int tried = 0; tried < count; ++tried) {
    item += step;
    if ((item < 1 || item > count) && !WrapsAround()) return from;
    if (item < 1) item = count;
    if (item > count) item = 1;
    if (ItemShown(item)) return item;
  }
  return from;
}

void ItemList::MoveTo(int item) {
  DrawNormal(current_);
  current_ = item;
  CurrentMoved();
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
