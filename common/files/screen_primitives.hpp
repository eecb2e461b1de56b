#pragma once
// Message line, command keys, yes/no questions and field entry: the small set
// of screen routines every screen of both programs uses, so they look and
// behave the same everywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.hpp"

// Colours of the PC text screen.
inline constexpr int kBlack = 0;
inline constexpr int kLightGrey = 7;
inline constexpr int kWhite = 15;
inline constexpr int kBlink = 128;

// Classes returned by ReadCommandKey.
enum KeyClass : int {
  KeyUp = 0,
  KeyDown = 1,
  KeyRight = 2,
  KeyLeft = 3,
  KeyInsert = 4,
  KeyDelete = 5,
  KeyQ = 6,
  KeyEnter = 7,
  KeyO = 8,
  KeyN = 9,
  KeyC = 10,
  KeyJ = 11,
  KeyH = 12,
  KeyM = 13,
};

// Two BCD bytes: high = thousands * 16 + hundreds, low = tens * 16 + units.
struct BcdNumber {
  uint8_t high = 0;
  uint8_t low = 0;
  bool operator==(const BcdNumber&) const = default;
};

// Row 25, centred: blinking white for errors, steady white for messages.
void ShowError(host::Console& console, std::string_view text);
void ShowMessage(host::Console& console, std::string_view text);
// A note to the message on row 25 (why a port did not open), centred in
// steady white on a row the screen leaves free; the next message or a
// cleared screen takes it away. A note too long for the row loses its
// beginning, so that the end (the cause and what to do) stays.
void ShowMessageNote(host::Console& console, int row, std::string_view text);
// text cut to width from the left, "..." marking the cut.
std::string KeepEnd(std::string_view text, size_t width);

// Waits for a key of the given set (1-6) and returns its class; other keys
// beep.
KeyClass ReadCommandKey(host::Console& console, int key_set);

// A selection screen's key: discards pending keys, then waits for a
// character key (an extended key beeps and is ignored) and upper-cases it.
uint8_t ReadSelectionKey(host::Console& console);

// Waits for Y or N (either case); every other key is ignored silently.
bool AskYesNo(host::Console& console);

// Reads a field of at most max_length characters of char_class at
// (column, row). empty_rule 0: an empty entry is not accepted; 1: empty gives
// "0"; any other value gives the empty text (9 also draws a blank each side).
void EnterField(host::Console& console, std::string& text, int empty_rule, int char_class,
                int max_length, int column, int row);
// True when ch (already upper-cased) belongs to character class char_class.
bool InCharClass(int char_class, uint8_t ch);

// Reads a whole number of at most max_length digits at (column, row) until
// it lies in low .. high; a number out of range shows message and the field
// is entered again. A valid number clears the message line and leaves the
// foreground white.
int EnterNumberInRange(host::Console& console, int max_length, int low, int high,
                       std::string_view message, int column, int row);
// Reads a number of 1, 2 or 4 digits, at least 1 and at most all nines.
BcdNumber EnterNumber(host::Console& console, int digits, int column, int row);
// The value a BCD pair stands for (0x12, 0x34 is 1234).
int BcdValue(BcdNumber bcd);

void ShowYesNo(host::Console& console, bool flag, int column, int row);
void ShowNoYes(host::Console& console, bool flag, int column, int row);

void DrawBox(host::Console& console, int left, int top, int right, int bottom);

// Discards at most 15 waiting keys, as many as the PC's keyboard buffer held.
void FlushKeyboard(host::Console& console);
// Discards every waiting key, however many a terminal has queued meanwhile.
void DiscardPendingKeys(host::Console& console);
void Beep(host::Console& console);
// Sets abort when A was pressed; never waits.
void CheckAbortKey(host::Console& console, bool& abort);
bool PrinterReady(host::Printer& printer);
// The screen a printed report runs under: a cleared screen with "PRINTING"
// and the abort hint in white.
void ShowPrintingScreen(host::Console& console);

void HideCursor(host::Console& console);
void ShowCursor(host::Console& console);

// Normal video (7 on 0) and reverse video (0 on 7).
void NormalVideo(host::Console& console);
void ReverseVideo(host::Console& console);
