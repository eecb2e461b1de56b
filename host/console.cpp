/*
 * Hands keys to the programs byte by byte from a queue, splitting an extended key into two bytes,
 * and presents the screen before it polls, blocks or sleeps, so the user sees what was written.
 */
#include "host/console.hpp"

namespace host {

void Console::WriteAt(int column, int row, std::string_view text) {
  screen_.GotoXY(column, row);
  screen_.Write(text);
}

void Console::Queue(Key key) {
  if (key.IsExtended()) {
    pending_.push_back(0);
    pending_.push_back(key.code);
  } else {
    pending_.push_back(key.ch);
  }
}

bool Console::KeyPressed() {
  // The unread second byte of an extended key counts as waiting.
  if (!pending_.empty()) return true;
  Present();
  if (auto key = terminal_.PollKey()) {
    Queue(*key);
    return true;
  }
  return false;
}

void Console::WaitForKey() {
  if (!pending_.empty()) return;
  Present();
  Queue(terminal_.WaitKey());
}

uint8_t Console::ReadKey() {
  WaitForKey();
  uint8_t byte = pending_.front();
  pending_.pop_front();
  return byte;
}

void Console::Delay(int milliseconds) {
  Present();
  terminal_.Sleep(milliseconds);
}

}  // namespace host
