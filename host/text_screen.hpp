#pragma once
// The PC colour text screen as a cell buffer: 80 x 25 cells, each a code
// page 437 character and an attribute byte (foreground 0-15 in the low
// nibble, background 0-7 in bits 4-6, blink in bit 7). Every write stays
// inside the buffer: positions outside the screen are ignored, text wraps at
// column 80 and scrolls at row 25 as the PC text screen does.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
  int Foreground() const { return attr & 0x0F; }
  int Background() const { return (attr >> 4) & 0x07; }
  bool Blink() const { return (attr & 0x80) != 0; }
};

class TextScreen {
 public:
  TextScreen();

  // Colours as the programs set them: foreground 0-15, plus 128 for blink;
  // background 0-7.
  void SetForeground(int colour);
  void SetBackground(int colour);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  uint8_t Attribute() const;

  // 1-based (column, row). A position outside the screen is ignored.
  void GotoXY(int column, int row);
  int Column() const { return column_; }
  int Row() const { return row_; }

  // Writes code page 437 bytes at the cursor in the current colours.
  // CR returns to column 1, LF moves down a row (scrolling at the bottom),
  // BS moves left; every other byte is drawn as its glyph.
  void Write(std::string_view text);
  void WriteChar(uint8_t ch);
  // Clears the screen in the current colours and homes the cursor.
  void Clear();
  // Clears from the cursor to the end of its row in the current colours.
  void ClearToEndOfRow();

  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }

  // Readback for rendering and tests.
  const Cell& At(int column, int row) const;
  std::string RowText(int row) const;
  std::string TextAt(int column, int row, int length) const;
  // Rises with every change, so a renderer can tell whether to redraw.
  uint64_t Generation() const { return generation_; }

 private:
  void Put(uint8_t ch);
  void NewLine();
  void ScrollUp();

  std::array<Cell, kColumns * kRows> cells_{};
  int foreground_ = 7;
  int background_ = 0;
  int column_ = 1;
  int row_ = 1;
  bool cursor_visible_ = true;
  uint64_t generation_ = 0;
};

}  // namespace host
