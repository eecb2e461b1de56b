#pragma once
// Turns what a terminal delivers (characters, and the key codes the terminal
// library reports for recognised escape sequences) into keys in the PC form.
//
// The terminal description does not always list every sequence a terminal
// sends (cursor keys in both cursor modes, the keypad's application-mode
// digits, the vt220 and console function keys), so the decoder carries its
// own table of sequences. The backend asks the terminal library which code
// each of them has: a sequence it already knows is bound with Bind(code, key);
// one it does not know is registered under SequenceCode(index).

#include <cstddef>
#include <map>
#include <optional>
#include <span>

#include "host/console.hpp"

namespace host {

struct KeySequence {
  const char* bytes;
  Key key;
};

// Every escape sequence the decoder understands and the key it stands for.
// The keypad's application-mode sequences give the keypad's own characters,
// so keypad digits reach the program as digits.
std::span<const KeySequence> KeySequences();

// The key code under which sequence `index` of KeySequences() is registered
// when the terminal description lacks it (above every code the library uses).
int SequenceCode(size_t index);

class KeyDecoder {
 public:
  // Binds a key code the terminal library already assigned to a sequence.
  void Bind(int code, Key key) { bound_[code] = key; }

  // function_key: the terminal library reported a key code (code is that
  // code); otherwise code is a character's Unicode code point. Returns
  // nothing for input with no PC key (an unknown key, a resize, NUL, a
  // character outside code page 437).
  std::optional<Key> Decode(bool function_key, int code) const;

 private:
  std::map<int, Key> bound_;
};

}  // namespace host
