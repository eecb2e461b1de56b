#pragma once
// The terminal kvtool's consoles draw on: nothing is shown and nothing
// waits, so that the programs' routines run without a screen; a routine's
// message is read back from the console's message row.

#include <optional>

#include "host/console.hpp"

class QuietTerminal : public host::Terminal {
 public:
  void Present(const host::TextScreen&) override {}
  // No key is ever pressed: a print is never aborted.
  std::optional<host::Key> PollKey() override { return std::nullopt; }
  // The routines kvtool runs never wait for a key; should one, it is told
  // to go on.
  host::Key WaitKey() override { return host::Key::Char('N'); }
  void Sound(int, int) override {}
  void Sleep(int) override {}
};
