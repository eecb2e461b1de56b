/*
 * Supplies the text screen routines that the editors build on: centred messages, filtered command
 * keys, field entry and small drawing helpers. Keys arrive from the console as one byte, or as 0
 * followed by a second byte for an extended key, and the routines here that read keys take both
 * bytes together. Number entry is layered: EnterNumber calls EnterNumberInRange, which calls
 * EnterField, which redraws through DrawField after each accepted change. Colours are console
 * state that these routines change and often leave changed, so a caller sets its own before
 * writing.
 */
#include "common/files/screen_primitives.hpp"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint8_t kEnter = '\r';
constexpr uint8_t kBackspace = 8;

// Writes text centred on row, the row cleared first, in colour on black.
void WriteCentred(host::Console& console, int row, std::string_view text, int colour) {
  // At 79 characters the column works out as 1; at 80 it would be 0, left of the screen.
  text = text.substr(0, std::min<size_t>(text.size(), 79));
  console.SetForeground(colour);
  console.SetBackground(kBlack);
  // 40 - length / 2, halves rounded up: (80 - length + 1) / 2.
  const int column = (80 - static_cast<int>(text.size()) + 1) / 2;
  console.GotoXY(1, row);
  console.ClearToEndOfRow();
  console.GotoXY(column, row);
  console.Write(text);
  // Messages leave light grey on black and the cursor at the top left, whatever was set before.
  console.SetForeground(kLightGrey);
  console.GotoXY(1, 1);
}

// A new message on row 25 takes the note of the old one with it.
void ShowLine(host::Console& console, std::string_view text, int colour) {
  // Row 0 stands for no note. The row is blanked before its number is forgotten, as nothing else
  // records where the note was.
  if (const int note_row = console.MessageNoteRow(); note_row != 0) {
    console.SetBackground(kBlack);
    console.GotoXY(1, note_row);
    console.ClearToEndOfRow();
    console.SetMessageNoteRow(0);
  }
  WriteCentred(console, 25, text, colour);
}

// characters holds capitals only, because ReadCommandKey upper-cases a key before looking it up.
struct KeySet {
  uint8_t up, down, right, left, ins, del;  // extended keys accepted (1 = yes)
  std::string_view characters;
};

// Extended keys and characters each key set accepts.
constexpr KeySet kKeySets[] = {
    {1, 1, 1, 1, 0, 0, "8246NH"},   {1, 1, 1, 1, 1, 1, "8246N\r0.HO"},  {0, 0, 1, 1, 0, 0, "46\r"},
    {1, 1, 1, 1, 0, 0, "82N46H\r"}, {1, 1, 1, 1, 0, 0, "8246MJQNCH\r"}, {0, 0, 0, 0, 0, 0, "N"},
};

// The class of an extended key, or -1 when the set refuses it.
int ExtendedClass(const KeySet& set, uint8_t code) {
  switch (code) {
    case host::ext::Up:
      return set.up ? KeyUp : -1;
    case host::ext::Down:
      return set.down ? KeyDown : -1;
    case host::ext::Right:
      return set.right ? KeyRight : -1;
    case host::ext::Left:
      return set.left ? KeyLeft : -1;
    case host::ext::Ins:
      return set.ins ? KeyInsert : -1;
    case host::ext::Del:
      return set.del ? KeyDelete : -1;
    default:
      return -1;
  }
}

// Digits double as cursor keys: 8, 2, 6 and 4 are the arrows, 0 is insert and the point is delete.
// A new character needs both a place in a set and a case here. Refusal is -1 because KeyUp is 0.
int CharacterClass(const KeySet& set, uint8_t ch) {
  if (set.characters.find(static_cast<char>(ch)) == std::string_view::npos) return -1;
  switch (ch) {
    case '8':
      return KeyUp;
    case '2':
      return KeyDown;
    case '6':
      return KeyRight;
    case '4':
      return KeyLeft;
    case '0':
      return KeyInsert;
    case '.':
      return KeyDelete;
    case 'Q':
      return KeyQ;
    case '\r':
      return KeyEnter;
    case 'O':
      return KeyO;
    case 'N':
      return KeyN;
    case 'C':
      return KeyC;
    case 'J':
      return KeyJ;
    case 'H':
      return KeyH;
    case 'M':
      return KeyM;
    default:
      return -1;
  }
}

uint8_t Upper(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

void DrawField(host::Console& console, const std::string& text, int empty_rule, int max_length,
               int column, int row) {
  ReverseVideo(console);
  // The side blanks lie outside the field: column 10 with length 4 fills 10 to 13 and puts them at
  // 9 and 14. Such a field must therefore start at column 2 or later.
  if (empty_rule == 9) {
    console.WriteAt(column - 1, row, " ");
    console.WriteAt(column + max_length, row, " ");
  }
  console.GotoXY(column, row);
  std::string shown = text;
  // Padding to full length wipes a character just removed with Backspace.
  shown.resize(static_cast<size_t>(std::max(max_length, 0)), ' ');
  console.Write(shown);
  NormalVideo(console);
  // Under these two rules the six columns after the field are overwritten as well, so nothing else
  // should stand there.
  if (empty_rule == 0 || empty_rule == 1) console.Write("      ");
  console.GotoXY(column + static_cast<int>(text.size()), row);
}

}  // namespace

void ShowError(host::Console& console, std::string_view text) {
  ShowLine(console, text, kWhite + kBlink);
}

void ShowMessage(host::Console& console, std::string_view text) {
  ShowLine(console, text, kWhite);
}

// Call this after the message it belongs to, since ShowLine erases an existing note. Row 25 is
// refused because the message itself is there.
void ShowMessageNote(host::Console& console, int row, std::string_view text) {
  if (row < 1 || row > 24 || text.empty()) return;
  WriteCentred(console, row, KeepEnd(text, 79), kWhite);
  console.SetMessageNoteRow(row);
}

// For example, "abcdefgh" cut to 6 gives "...fgh". At a width of 3 or less there is no room for
// text after the dots, so the bare end is returned.
std::string KeepEnd(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width <= 3) return std::string(text.substr(text.size() - width));
  return "..." + std::string(text.substr(text.size() - (width - 3)));
}

KeyClass ReadCommandKey(host::Console& console, int key_set) {
  // Typed-ahead keys are dropped once, before the first read; after a refused key the loop reads
  // on without flushing again.
  FlushKeyboard(console);
  // An out-of-range set number uses the nearest set: 0 acts as 1 and 9 as 6.
  const KeySet& set = kKeySets[std::clamp(key_set, 1, 6) - 1];
  for (;;) {
    uint8_t ch = console.ReadKey();
    int found;
    if (ch == 0) {
      // The second byte is read even if the set refuses the key; left waiting, it would be taken
      // for a character.
      found = ExtendedClass(set, console.ReadKey());
    } else {
      found = CharacterClass(set, Upper(ch));
    }
    if (found >= 0) return static_cast<KeyClass>(found);
    Beep(console);
  }
}

uint8_t ReadSelectionKey(host::Console& console) {
  for (;;) {
    FlushKeyboard(console);
    const uint8_t key = console.ReadKey();
    if (key != 0) return Upper(key);
    console.ReadKey();
    Beep(console);
  }
}

// Waiting keys are not discarded here, so a Y typed ahead answers the question.
bool AskYesNo(host::Console& console) {
  for (;;) {
    uint8_t ch = console.ReadKey();
    if (ch == 0) {
      console.ReadKey();
      continue;
    }
    ch = Upper(ch);
    if (ch == 'Y') return true;
    if (ch == 'N') return false;
  }
}

// Letters count only as capitals, so callers upper-case first. A class outside 1 to 9 accepts
// every byte; EnterField has already taken out Enter and Backspace by then.
bool InCharClass(int char_class, uint8_t ch) {
  const bool digit = ch >= '0' && ch <= '9';
  const bool letter = ch >= 'A' && ch <= 'Z';
  switch (char_class) {
    case 1:
      return letter || digit;
    case 2:
      return digit || ch == '.';
    case 3:
      return digit || letter || ch == '.';
    case 4:
      return digit;
    case 5:
      return ch >= 32 && ch <= 95 && ch != ',' && ch != '.';
    case 6:
      return letter;
    case 7:
      return ch >= 32 && ch <= 125;
    case 8:
      return digit || ch == 'L';
    case 9:
      return digit || ch == '#' || ch == '*';
    default:
      return true;
  }
}

void EnterField(host::Console& console, std::string& text, int empty_rule, int char_class,
                int max_length, int column, int row) {
  ShowCursor(console);
  for (;;) {
    // The caller's old text is dropped, not offered for editing. Under rule 0, Enter on an empty
    // field comes back here.
    text.clear();
    DrawField(console, text, empty_rule, max_length, column, row);
    for (;;) {
      uint8_t ch = console.ReadKey();
      if (ch == 0) {
        console.ReadKey();
        Beep(console);
        continue;
      }
      ch = Upper(ch);
      if (ch == kEnter) break;
      if (ch == kBackspace) {
        if (!text.empty()) text.pop_back();
      } else if (!InCharClass(char_class, ch)) {
        Beep(console);
        continue;
      } else if (static_cast<int>(text.size()) < max_length) {
        text.push_back(static_cast<char>(ch));
      } else {
        // A valid character beyond the full length is dropped without a beep.
        continue;
      }
      DrawField(console, text, empty_rule, max_length, column, row);
    }
    if (!text.empty() || empty_rule != 0) break;
  }
  if (text.empty() && empty_rule == 1) text.assign(1, '0');
  HideCursor(console);
}

int EnterNumberInRange(host::Console& console, int max_length, int low, int high,
                       std::string_view message, int column, int row) {
  // The cap stops a long entry from overflowing: ten times 2^40 still fits a long long, and the
  // capped value lies above any int, so it fails the range test.
  constexpr long long kTooLarge = 1LL << 40;
  for (;;) {
    std::string text;
    EnterField(console, text, 0, 4, max_length, column, row);
    long long value = 0;
    // Class 4 admits digits only and rule 0 refuses an empty entry, so each step adds 0 to 9.
    for (char c : text) value = std::min(value * 10 + (c - '0'), kTooLarge);
    if (value >= low && value <= high) {
      ShowError(console, " ");
      // ShowError has just left the foreground light grey.
      console.SetForeground(kWhite);
      return static_cast<int>(value);
    }
    ShowError(console, message);
  }
}

BcdNumber EnterNumber(host::Console& console, int digits, int column, int row) {
  // Any count other than 1 or 2 gets the limit 9999, which keeps the thousands digit within one
  // BCD nibble.
  const int limit = digits == 1 ? 9 : digits == 2 ? 99 : 9999;
  const int value = EnterNumberInRange(console, digits, 1, limit, "Invalid Entry.", column, row);
  // For 1234 the high byte is 1 * 16 + 2 = 0x12 and the low byte 3 * 16 + 4 = 0x34.
  return BcdNumber{static_cast<uint8_t>((value / 1000) * 16 + (value / 100) % 10),
                   static_cast<uint8_t>(((value / 10) % 10) * 16 + value % 10)};
}

int BcdValue(BcdNumber bcd) {
  return (bcd.high >> 4) * 1000 + (bcd.high & 0x0F) * 100 + (bcd.low >> 4) * 10 + (bcd.low & 0x0F);
}

void ShowYesNo(host::Console& console, bool flag, int column, int row) {
  // Both words are padded to five characters, so either one fully covers the other.
  console.WriteAt(column, row, flag ? " YES " : " NO  ");
}

void ShowNoYes(host::Console& console, bool flag, int column, int row) {
  console.WriteAt(column, row, flag ? " NO  " : " YES ");
}

void DrawBox(host::Console& console, int left, int top, int right, int bottom) {
  // The corners take the two end columns: left 10 and right 20 leave 9 characters between them.
  // The side loop also covers the bottom row, whose ends the last line then replaces with corners.
  const std::string across(static_cast<size_t>(std::max(right - left - 1, 0)), '\xCD');
  console.WriteAt(left, top, "\xC9" + across + "\xBB");
  for (int row = top + 1; row <= bottom; ++row) {
    console.WriteAt(left, row, "\xBA");
    console.WriteAt(right, row, "\xBA");
  }
  console.WriteAt(left, bottom, "\xC8" + across + "\xBC");
}

namespace {

constexpr int kKeyboardBufferKeys = 15;

// Takes up to limit waiting keys (an extended key whole), or all of them
// when limit is negative.
void DiscardKeys(host::Console& console, int limit) {
  // The limit counts keys, not bytes, and KeyPressed is asked before each read so that this never
  // waits for a new key.
  for (int i = 0; (limit < 0 || i < limit) && console.KeyPressed(); ++i) {
    if (console.ReadKey() == 0) console.ReadKey();
  }
}

}  // namespace

void FlushKeyboard(host::Console& console) {
  DiscardKeys(console, kKeyboardBufferKeys);
}

void DiscardPendingKeys(host::Console& console) {
  DiscardKeys(console, -1);
}

void Beep(host::Console& console) {
  console.Sound(200, 100);
}

// Takes at most one key per call, and a key other than A is lost. abort is never reset to false,
// so the caller clears it before starting and calls this repeatedly during the work.
void CheckAbortKey(host::Console& console, bool& abort) {
  if (!console.KeyPressed()) return;
  uint8_t ch = console.ReadKey();
  if (ch == 0) {
    console.ReadKey();
    return;
  }
  if (ch == 'A' || ch == 'a') abort = true;
}

bool PrinterReady(host::Printer& printer) {
  // The whole status must match; one differing bit counts as not ready.
  return printer.Status() == host::kPrinterReadyStatus;
}

// Only displays the hint; the A key takes effect when the printing code calls CheckAbortKey.
void ShowPrintingScreen(host::Console& console) {
  console.Clear();
  console.SetForeground(kWhite);
  console.WriteAt(36, 12, "PRINTING");
  console.WriteAt(28, 14, "Press  A  to abort print");
  console.Present();
}

void HideCursor(host::Console& console) {
  console.SetCursorVisible(false);
}

void ShowCursor(host::Console& console) {
  console.SetCursorVisible(true);
}

void NormalVideo(host::Console& console) {
  console.SetForeground(kLightGrey);
  console.SetBackground(kBlack);
}

void ReverseVideo(host::Console& console) {
  console.SetForeground(kBlack);
  console.SetBackground(kLightGrey);
}
