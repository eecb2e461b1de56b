#pragma once
// The console the programs talk to: the text screen, the keyboard in the PC
// form, the speaker and a millisecond wait. A Terminal backend shows the
// screen and delivers keys; the real one drives a terminal through ncursesw,
// the scripted one serves tests.

#include <cstdint>
#include <deque>
#include <optional>

#include "host/text_screen.hpp"

namespace host {

// Second codes of the PC's extended keys (the key arrives as 0, then this).
namespace ext {
inline constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                         F9 = 67, F10 = 68;
inline constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                         PgDn = 81, Ins = 82, Del = 83;
}  // namespace ext

// One key as the PC keyboard gives it: a character (ch != 0), or an extended
// key (ch == 0) named by its second code.
struct Key {
  uint8_t ch = 0;
  uint8_t code = 0;
  static Key Char(uint8_t c) { return Key{c, 0}; }
  static Key Extended(uint8_t code) { return Key{0, code}; }
  bool IsExtended() const { return ch == 0; }
  bool operator==(const Key&) const = default;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes what the screen holds visible (a real terminal sends only changes).
  virtual void Present(const TextScreen& screen) = 0;
  // A key if one is waiting; never blocks.
  virtual std::optional<Key> PollKey() = 0;
  // Blocks until a key arrives.
  virtual Key WaitKey() = 0;
  virtual void Sound(int frequency_hz, int duration_ms) = 0;
  virtual void Sleep(int milliseconds) = 0;
};

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }
  Terminal& Backend() { return terminal_; }

  // Screen shorthands.
  void GotoXY(int column, int row) { screen_.GotoXY(column, row); }
  void SetForeground(int colour) { screen_.SetForeground(colour); }
  void SetBackground(int colour) { screen_.SetBackground(colour); }
  void Write(std::string_view text) { screen_.Write(text); }
  void WriteAt(int column, int row, std::string_view text);
  void Clear() {
    screen_.Clear();
    message_note_row_ = 0;
  }
  void ClearToEndOfRow() { screen_.ClearToEndOfRow(); }
  void SetCursorVisible(bool visible) { screen_.SetCursorVisible(visible); }
  // The row of a note that belongs to the message on row 25 (such as why a
  // port did not open), 0 for none: the message routines clear it with the
  // message, and clearing the screen forgets it.
  int MessageNoteRow() const { return message_note_row_; }
  void SetMessageNoteRow(int row) { message_note_row_ = row; }

  // Keyboard in the PC form: KeyPressed tells whether a key is waiting;
  // ReadKey takes one byte, the character or 0 followed (on the next call)
  // by the extended key's second code.
  bool KeyPressed();
  uint8_t ReadKey();
  // Blocks until a key is waiting, without taking it.
  void WaitForKey();

  void Sound(int frequency_hz, int duration_ms) { terminal_.Sound(frequency_hz, duration_ms); }
  void Delay(int milliseconds);
  void Present() { terminal_.Present(screen_); }

 private:
  void Queue(Key key);

  Terminal& terminal_;
  TextScreen screen_;
  std::deque<uint8_t> pending_;
  int message_note_row_ = 0;
};

}  // namespace host
