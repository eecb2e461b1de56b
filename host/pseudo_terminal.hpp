#pragma once
// A pseudo-terminal pair held open by a serving program (kvsim): the
// programs under test open its tty as if it were a serial port, the server
// reads what they send and writes what the devices answer.

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class PseudoTerminal {
 public:
  // Opens the pair with the tty side raw both ways; null with an error text
  // when the system refuses.
  static std::unique_ptr<PseudoTerminal> Open(std::string& error);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The tty the programs open (/dev/pts/N).
  const std::string& TtyPath() const { return tty_path_; }
  // Sends one byte to the program side.
  void Write(uint8_t byte);
  // Waits up to wait_ns for bytes from the program side and reads what has
  // come, at most `size`; 0 when nothing came. `wait_mask`, when given, is
  // the signal mask during the wait, so that blocked signals can end it.
  size_t WaitAndRead(int64_t wait_ns, uint8_t* out, size_t size, const sigset_t* wait_mask);

  static int64_t MonotonicNanoseconds();

 private:
  PseudoTerminal() = default;

  int master_ = -1;
  // Held open here, so that the master does not see a hang-up each time a
  // program closes the tty.
  int slave_ = -1;
  std::string tty_path_;
};

}  // namespace host
