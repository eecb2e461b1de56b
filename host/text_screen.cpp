/*
 * Turns bytes into coloured cells at a moving cursor. Write feeds WriteChar, which handles CR, LF
 * and BS itself and hands the rest to Put; Put and LF share NewLine, which scrolls on the last
 * row. Cursor and colours are shared state, and indexing relies on the cursor staying within 1-80
 * and 1-25.
 */
#include "host/text_screen.hpp"

#include <algorithm>

namespace host {

TextScreen::TextScreen() {
  Clear();
}

void TextScreen::SetForeground(int colour) {
  foreground_ = colour & 0x8F;
}

void TextScreen::SetBackground(int colour) {
  background_ = colour & 0x07;
}

uint8_t TextScreen::Attribute() const {
  return static_cast<uint8_t>((foreground_ & 0x8F) | (background_ << 4));
}

void TextScreen::GotoXY(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  column_ = column;
  row_ = row;
  ++generation_;
}

void TextScreen::Write(std::string_view text) {
  for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void TextScreen::WriteChar(uint8_t ch) {
  switch (ch) {
    case '\r':
      column_ = 1;
      break;
    case '\n':
      NewLine();
      break;
    case '\b':
      if (column_ > 1) --column_;
      break;
    default:
      Put(ch);
      break;
  }
  ++generation_;
}

void TextScreen::Put(uint8_t ch) {
  // The cursor counts from 1 and the array from 0: column 80 of row 25 is cell 24 * 80 + 79 =
  // 1999, the last one. The wrap below follows at once, so drawing there scrolls the screen.
  cells_[(row_ - 1) * kColumns + (column_ - 1)] = Cell{ch, Attribute()};
  if (++column_ > kColumns) {
    column_ = 1;
    NewLine();
  }
}

void TextScreen::NewLine() {
  if (row_ < kRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void TextScreen::ScrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', Attribute()});
}

void TextScreen::Clear() {
  cells_.fill(Cell{' ', Attribute()});
  column_ = 1;
  row_ = 1;
  ++generation_;
}

void TextScreen::ClearToEndOfRow() {
  auto first = cells_.begin() + (row_ - 1) * kColumns;
  std::fill(first + (column_ - 1), first + kColumns, Cell{' ', Attribute()});
  ++generation_;
}

const Cell& TextScreen::At(int column, int row) const {
  column = std::clamp(column, 1, kColumns);
  row = std::clamp(row, 1, kRows);
  return cells_[(row - 1) * kColumns + (column - 1)];
}

std::string TextScreen::RowText(int row) const {
  return TextAt(1, row, kColumns);
}

std::string TextScreen::TextAt(int column, int row, int length) const {
  std::string text;
  // Stops at column 80, but a start below 1 is clamped by At and repeats column 1.
  for (int c = column; c < column + length && c <= kColumns; ++c) {
    text.push_back(static_cast<char>(At(c, row).ch));
  }
  return text;
}

}  // namespace host
