/*
 * Checks how key codes from curses and typed characters become the DOS style keys the programs
 * read, either a character or an extended code. KeyDecoder takes a number and a flag saying which
 * of the two kinds it is. KeySequences lists escape sequences with their keys, and SequenceCode
 * gives each entry a number that Decode turns back into that key. Codes added with Bind are looked
 * up ahead of the built-in ones.
 */
#include "host/key_decoder.hpp"

#include <gtest/gtest.h>

// Must come before curses.h, which declares its wide character part only when this is set.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <set>
#include <string>

namespace {

using host::Key;
namespace ext = host::ext;

// function_key is needed because the two kinds of number overlap: KEY_DOWN is 258, which is also
// the character U+0102. An empty expected means the input gives no key.
struct Case {
  const char* name;
  bool function_key;
  int code;
  std::optional<Key> expected;
};

// Characters arrive as Unicode and leave as code page 437, so 0x00E9 becomes 130. The up arrow
// 0x2191 is glyph 24 there, which as a key would read as Ctrl-X, so it is dropped.
const Case kCases[] = {
    {"up", true, KEY_UP, Key::Extended(ext::Up)},
    {"down", true, KEY_DOWN, Key::Extended(ext::Down)},
    {"left", true, KEY_LEFT, Key::Extended(ext::Left)},
    {"right", true, KEY_RIGHT, Key::Extended(ext::Right)},
    {"insert", true, KEY_IC, Key::Extended(ext::Ins)},
    {"delete", true, KEY_DC, Key::Extended(ext::Del)},
    {"home", true, KEY_HOME, Key::Extended(ext::Home)},
    {"find is home", true, KEY_FIND, Key::Extended(ext::Home)},
    {"end", true, KEY_END, Key::Extended(ext::End)},
    {"select is end", true, KEY_SELECT, Key::Extended(ext::End)},
    {"page up", true, KEY_PPAGE, Key::Extended(ext::PgUp)},
    {"page down", true, KEY_NPAGE, Key::Extended(ext::PgDn)},
    {"F1", true, KEY_F(1), Key::Extended(ext::F1)},
    {"F5", true, KEY_F(5), Key::Extended(ext::F5)},
    {"F10", true, KEY_F(10), Key::Extended(ext::F10)},
    {"backspace key", true, KEY_BACKSPACE, Key::Char(8)},
    {"keypad enter", true, KEY_ENTER, Key::Char('\r')},
    {"resize", true, KEY_RESIZE, std::nullopt},
    {"mouse", true, KEY_MOUSE, std::nullopt},
    {"letter kept as typed", false, 'a', Key::Char('a')},
    {"digit", false, '8', Key::Char('8')},
    {"enter", false, '\r', Key::Char('\r')},
    {"line feed is enter", false, '\n', Key::Char('\r')},
    {"DEL is backspace", false, 127, Key::Char(8)},
    {"backspace", false, 8, Key::Char(8)},
    {"escape", false, 27, Key::Char(27)},
    {"ctrl-c is a key", false, 3, Key::Char(3)},
    {"NUL is dropped", false, 0, std::nullopt},
    {"e acute", false, 0x00E9, Key::Char(130)},
    {"double corner", false, 0x2554, Key::Char(201)},
    {"no code page glyph", false, 0x20AC, std::nullopt},
    {"picture glyph typed is not a control", false, 0x2191, std::nullopt},
};

TEST(KeyDecoder, DecodesLibraryCodesAndCharacters) {
  host::KeyDecoder decoder;
  for (const Case& c : kCases) {
    EXPECT_EQ(decoder.Decode(c.function_key, c.code), c.expected) << c.name;
  }
}

TEST(KeyDecoder, OwnSequenceCodesGiveTheirKeys) {
  host::KeyDecoder decoder;
  const auto sequences = host::KeySequences();
  for (size_t i = 0; i < sequences.size(); ++i) {
    EXPECT_EQ(decoder.Decode(true, host::SequenceCode(i)), sequences[i].key) << "sequence " << i;
    // Numbers above KEY_MAX cannot collide with the key codes curses defines.
    EXPECT_GT(host::SequenceCode(i), KEY_MAX);
  }
  // One past the last entry must give no key rather than read beyond the table.
  EXPECT_EQ(decoder.Decode(true, host::SequenceCode(sequences.size())), std::nullopt);
}

TEST(KeyDecoder, BoundCodesTakePrecedence) {
  // A terminal description that names the keypad's 8 key by an extended
  // capability hands out a code of its own.
  host::KeyDecoder decoder;
  decoder.Bind(KEY_MAX + 63, Key::Char('8'));
  decoder.Bind(KEY_B2, Key::Char('5'));
  EXPECT_EQ(decoder.Decode(true, KEY_MAX + 63), Key::Char('8'));
  EXPECT_EQ(decoder.Decode(true, KEY_B2), Key::Char('5'));
  // A binding holds for function keys only; the same number as a character is U+023E, which has no
  // glyph in the code page.
  EXPECT_EQ(decoder.Decode(false, KEY_MAX + 63), std::nullopt);
}

// Compares whole sequences, so a mere prefix of an entry finds nothing.
std::optional<Key> KeyFor(const std::string& bytes) {
  for (const auto& s : host::KeySequences()) {
    if (bytes == s.bytes) return s.key;
  }
  return std::nullopt;
}

// Cursor keys are listed in two forms, ESC [ and ESC O, because terminals send one or the other
// depending on their cursor key mode.
TEST(KeyDecoder, SequenceTableCoversEveryKeyTheProgramsUse) {
  struct Row {
    const char* bytes;
    Key key;
  };
  const Row rows[] = {
      {"\033[A", Key::Extended(ext::Up)},
      {"\033OA", Key::Extended(ext::Up)},
      {"\033[B", Key::Extended(ext::Down)},
      {"\033OB", Key::Extended(ext::Down)},
      {"\033[C", Key::Extended(ext::Right)},
      {"\033OC", Key::Extended(ext::Right)},
      {"\033[D", Key::Extended(ext::Left)},
      {"\033OD", Key::Extended(ext::Left)},
      {"\033[2~", Key::Extended(ext::Ins)},
      {"\033[3~", Key::Extended(ext::Del)},
      {"\033[H", Key::Extended(ext::Home)},
      {"\033[1~", Key::Extended(ext::Home)},
      {"\033[F", Key::Extended(ext::End)},
      {"\033[4~", Key::Extended(ext::End)},
      {"\033[5~", Key::Extended(ext::PgUp)},
      {"\033[6~", Key::Extended(ext::PgDn)},
      {"\033OP", Key::Extended(ext::F1)},
      {"\033[11~", Key::Extended(ext::F1)},
      {"\033[21~", Key::Extended(ext::F10)},
      {"\033Op", Key::Char('0')},
      {"\033Or", Key::Char('2')},
      {"\033Ot", Key::Char('4')},
      {"\033Ov", Key::Char('6')},
      {"\033Ox", Key::Char('8')},
      {"\033On", Key::Char('.')},
      {"\033OM", Key::Char('\r')},
  };
  // The + 1 skips the escape character, so a failure message does not send a live sequence to the
  // terminal.
  for (const Row& r : rows) EXPECT_EQ(KeyFor(r.bytes), r.key) << r.bytes + 1;

  // Holds strings and not pointers, so equal sequences in separate entries count as duplicates;
  // one of the two keys could never be told from the other.
  std::set<std::string> seen;
  for (const auto& s : host::KeySequences()) {
    EXPECT_EQ(s.bytes[0], '\033');
    EXPECT_TRUE(seen.insert(s.bytes).second) << "duplicate " << s.bytes + 1;
  }
}

}  // namespace
