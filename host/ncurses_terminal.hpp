#pragma once
// The real terminal: shows the text screen through ncursesw with code page
// 437 glyphs mapped to Unicode, 16 colours and blink, and decodes the
// terminal's keys into the PC form. Only cells that changed are sent.
// Shrunk below 80 x 25 while running, the terminal shows a one-line notice
// instead of the screen and drops the keys typed meanwhile (a wait for a
// key goes on waiting); grown again, it draws the whole screen anew.

#include <memory>
#include <string>

#include "host/console.hpp"

namespace host {

class NcursesTerminal : public Terminal {
 public:
  // Takes over the controlling terminal. Returns nullptr with a plain error
  // text, leaving the terminal untouched, when there is no terminal or it is
  // smaller than 80 x 25.
  static std::unique_ptr<NcursesTerminal> Open(std::string& error);
  // Takes over an open terminal device (a pseudo-terminal in tests and the
  // benchmark) of the given terminal type; the caller keeps its descriptor.
  static std::unique_ptr<NcursesTerminal> OpenDevice(int fd, const std::string& terminal_type,
                                                     std::string& error);
  // Ends ncurses and shows the cursor again.
  ~NcursesTerminal() override;

  void Present(const TextScreen& screen) override;
  std::optional<Key> PollKey() override;
  Key WaitKey() override;
  void Sound(int frequency_hz, int duration_ms) override;
  void Sleep(int milliseconds) override;

  // Bytes sent to the terminal so far (for the redraw benchmark).
  unsigned long long BytesWritten() const;

 private:
  NcursesTerminal() = default;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
