/*
 * Translates terminal input into PC keys, each either a character or an extended code. Characters
 * have line feed and delete replaced, then pass as ASCII or go through code page 437. Key codes
 * are looked up first among those bound at run time, then in the range reserved for the sequence
 * table, and last in the table of curses codes. An entry's position in the sequence table is also
 * its offset in the reserved range, which ties SequenceCode and Decode together.
 */
#include "host/key_decoder.hpp"

// Must come before curses.h, which reads it to decide whether to declare the wide-character
// interface.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>

#include "host/cp437.hpp"

namespace host {
namespace {

// Extended codes the PC gives that the programs have no name for.
constexpr uint8_t kShiftTab = 15, kF11 = 133, kF12 = 134;

constexpr uint8_t kBackspace = 8, kEnter = '\r', kDelete = 127;

// An extended key has a zero character, which is what tells it from a character key.
constexpr Key X(uint8_t code) {
  return Key{0, code};
}
constexpr Key C(uint8_t ch) {
  return Key{ch, 0};
}

// Several sequences may stand for one key. An entry's index becomes its key code through
// SequenceCode: the first, cursor up, is 0x4000 and the second, cursor down, 0x4001. Entries can
// be added or moved freely as long as registration and decoding both use this table.
constexpr std::array kSequences = {
    // Cursor keys in normal and in application cursor mode.
    KeySequence{"\033[A", X(ext::Up)},
    KeySequence{"\033[B", X(ext::Down)},
    KeySequence{"\033[C", X(ext::Right)},
    KeySequence{"\033[D", X(ext::Left)},
    KeySequence{"\033OA", X(ext::Up)},
    KeySequence{"\033OB", X(ext::Down)},
    KeySequence{"\033OC", X(ext::Right)},
    KeySequence{"\033OD", X(ext::Left)},
    // Home and End as xterm, vt220 and rxvt send them.
    KeySequence{"\033[H", X(ext::Home)},
    KeySequence{"\033[F", X(ext::End)},
    KeySequence{"\033OH", X(ext::Home)},
    KeySequence{"\033OF", X(ext::End)},
    KeySequence{"\033[1~", X(ext::Home)},
    KeySequence{"\033[4~", X(ext::End)},
    KeySequence{"\033[7~", X(ext::Home)},
    KeySequence{"\033[8~", X(ext::End)},
    // The editing block.
    KeySequence{"\033[2~", X(ext::Ins)},
    KeySequence{"\033[3~", X(ext::Del)},
    KeySequence{"\033[5~", X(ext::PgUp)},
    KeySequence{"\033[6~", X(ext::PgDn)},
    // Function keys: xterm, vt220 and the Linux console.
    KeySequence{"\033OP", X(ext::F1)},
    KeySequence{"\033OQ", X(ext::F2)},
    KeySequence{"\033OR", X(ext::F3)},
    KeySequence{"\033OS", X(ext::F4)},
    KeySequence{"\033[11~", X(ext::F1)},
    KeySequence{"\033[12~", X(ext::F2)},
    KeySequence{"\033[13~", X(ext::F3)},
    KeySequence{"\033[14~", X(ext::F4)},
    KeySequence{"\033[[A", X(ext::F1)},
    KeySequence{"\033[[B", X(ext::F2)},
    KeySequence{"\033[[C", X(ext::F3)},
    KeySequence{"\033[[D", X(ext::F4)},
    KeySequence{"\033[[E", X(ext::F5)},
    KeySequence{"\033[15~", X(ext::F5)},
    KeySequence{"\033[17~", X(ext::F6)},
    KeySequence{"\033[18~", X(ext::F7)},
    KeySequence{"\033[19~", X(ext::F8)},
    KeySequence{"\033[20~", X(ext::F9)},
    KeySequence{"\033[21~", X(ext::F10)},
    KeySequence{"\033[23~", X(kF11)},
    KeySequence{"\033[24~", X(kF12)},
    KeySequence{"\033[Z", X(kShiftTab)},
    // The keypad in application mode (Num Lock on): its own characters.
    KeySequence{"\033Op", C('0')},
    KeySequence{"\033Oq", C('1')},
    KeySequence{"\033Or", C('2')},
    KeySequence{"\033Os", C('3')},
    KeySequence{"\033Ot", C('4')},
    KeySequence{"\033Ou", C('5')},
    KeySequence{"\033Ov", C('6')},
    KeySequence{"\033Ow", C('7')},
    KeySequence{"\033Ox", C('8')},
    KeySequence{"\033Oy", C('9')},
    KeySequence{"\033On", C('.')},
    KeySequence{"\033Ol", C(',')},
    KeySequence{"\033OM", C(kEnter)},
    KeySequence{"\033Oj", C('*')},
    KeySequence{"\033Ok", C('+')},
    KeySequence{"\033Om", C('-')},
    KeySequence{"\033Oo", C('/')},
    KeySequence{"\033OX", C('=')},
};

// Codes of our own sequences start well above the library's key codes and
// the codes it hands out for extended terminal capabilities.
constexpr int kSequenceCodeBase = 0x4000;
static_assert(kSequenceCodeBase > KEY_MAX);

struct CodeKey {
  int code;
  Key key;
};

// The library's own key codes.
constexpr std::array kLibraryKeys = {
    CodeKey{KEY_UP, X(ext::Up)},      CodeKey{KEY_DOWN, X(ext::Down)},
    CodeKey{KEY_LEFT, X(ext::Left)},  CodeKey{KEY_RIGHT, X(ext::Right)},
    CodeKey{KEY_HOME, X(ext::Home)},  CodeKey{KEY_END, X(ext::End)},
    CodeKey{KEY_FIND, X(ext::Home)},  CodeKey{KEY_SELECT, X(ext::End)},
    CodeKey{KEY_PPAGE, X(ext::PgUp)}, CodeKey{KEY_NPAGE, X(ext::PgDn)},
    CodeKey{KEY_IC, X(ext::Ins)},     CodeKey{KEY_DC, X(ext::Del)},
    CodeKey{KEY_F(1), X(ext::F1)},    CodeKey{KEY_F(2), X(ext::F2)},
    CodeKey{KEY_F(3), X(ext::F3)},    CodeKey{KEY_F(4), X(ext::F4)},
    CodeKey{KEY_F(5), X(ext::F5)},    CodeKey{KEY_F(6), X(ext::F6)},
    CodeKey{KEY_F(7), X(ext::F7)},    CodeKey{KEY_F(8), X(ext::F8)},
    CodeKey{KEY_F(9), X(ext::F9)},    CodeKey{KEY_F(10), X(ext::F10)},
    CodeKey{KEY_F(11), X(kF11)},      CodeKey{KEY_F(12), X(kF12)},
    CodeKey{KEY_BTAB, X(kShiftTab)},  CodeKey{KEY_BACKSPACE, C(kBackspace)},
    CodeKey{KEY_ENTER, C(kEnter)},
};

// Handles input that is a Unicode code point rather than a key code.
std::optional<Key> DecodeCharacter(int code) {
  switch (code) {
    case 0:
      // A NUL would read as the first byte of an extended key.
      return std::nullopt;
    // Carriage return passes through the ASCII test below, so both line endings arrive as 13.
    case '\n':
      return C(kEnter);
    // Many terminals send 127 for the Backspace key; the Delete key is recognised by its escape
    // sequence or curses code instead.
    case kDelete:
      return C(kBackspace);
    default:
      break;
  }
  // Control characters pass unchanged too, so Ctrl-C arrives as 3.
  if (code > 0 && code < 0x80) return C(static_cast<uint8_t>(code));
  if (code < 0) return std::nullopt;
  // Only the upper half of the code page is accepted. A symbol that the code page keeps at 1 would
  // otherwise read as Ctrl-A.
  if (auto ch = UnicodeToCp437(static_cast<char32_t>(code)); ch && *ch >= 0x80) return C(*ch);
  return std::nullopt;
}

}  // namespace

// The span views a static table, so it stays valid for the life of the program.
std::span<const KeySequence> KeySequences() {
  return kSequences;
}

int SequenceCode(size_t index) {
  return kSequenceCodeBase + static_cast<int>(index);
}

std::optional<Key> KeyDecoder::Decode(bool function_key, int code) const {
  if (!function_key) return DecodeCharacter(code);
  // Bindings come first, so a code the library had already given to one of our sequences yields
  // our key even where kLibraryKeys lists another.
  if (auto it = bound_.find(code); it != bound_.end()) return it->second;
  // The upper bound is one past the last entry, which keeps the index inside the table; 0x4002
  // gives index 2, cursor right.
  if (code >= kSequenceCodeBase && code < SequenceCode(kSequences.size())) {
    return kSequences[code - kSequenceCodeBase].key;
  }
  for (const CodeKey& entry : kLibraryKeys) {
    if (entry.code == code) return entry.key;
  }
  // Codes that are no key at all, such as KEY_RESIZE, end here.
  return std::nullopt;
}

}  // namespace host
