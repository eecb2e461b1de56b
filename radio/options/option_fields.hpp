#pragma once
// Value texts and entries several option screens share: numbers in a fixed
// number of columns, the texts a mode setting reads as, the step through
// "selected mode" and the fixed modes, packed BCD fields and the typed
// number entry. (" YES " / " NO  " is YesNoText, beside the option screen
// loop; the blank padding of a value and a number right-aligned are
// PadValue and RightAligned, beside the item-list loop.)

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "host/console.hpp"
#include "radio/model/code_plug.hpp"

// How a fixed user mode's number is written: in as many digits as it has,
// or right-aligned in 2 columns.
enum class ModeDigits { AsMany, Two };

// What a mode setting reads as, 16 columns wide for modes up to 99: " SELECTED
// MODE  " when not fixed; else " USER MODE " and the number for modes up to
// the user mode count, " OPTION MODE " and the number among the option modes
// for the others.
std::string ModeNumberText(const CodePlug& plug, bool fixed, int mode, ModeDigits digits);

// What happens to the stored number when a step returns to the selected
// mode: it keeps what it had, or it becomes 0.
enum class SelectedModeNumber { Kept, Zeroed };

// A mode setting made of a "fixed" bit and a mode number byte, stepped
// through the selected mode and modes 1 to total. From the selected mode
// Increment fixes mode 1 and Decrement the last mode; from a fixed mode the
// number moves by one, and passing the total (Increment) or going below 1
// (Decrement) returns to the selected mode. The passing test is made in int,
// so a stored 255 passes the total as any other number above it does; a
// stored number above the total (an image from elsewhere, or fewer modes
// since) steps down to the last mode at once, not through modes that do not
// exist.
void StepFixedMode(uint8_t& flags, int fixed_bit, uint8_t& number, int total, bool increment,
                   SelectedModeNumber rule);

// A number stepped by one over low .. high, wrapping at both ends. A value
// found outside the range (from an image this program did not write) steps
// as a wrap too: Increment gives low, Decrement high.
int StepWrapped(int value, int low, int high, bool increment);

// PTT ID timing, a two-bit value: 1 on end, 2 on begin, 3 on begin and
// end. Its text (18 columns; empty for 0), and the step Increment ON BEGIN,
// ON END, ON BEGIN AND END, ON BEGIN and Decrement the reverse, which turns
// a stored 0 into ON BEGIN.
inline constexpr int kPttIdOnBegin = 2;
std::string_view PttIdTimingText(int timing);
int StepPttIdTiming(int timing, bool increment);

// The number a packed BCD field holds, high byte first, two decimal digits
// per byte. Each nibble counts by arithmetic, so a nibble above 9 from an
// image this program did not write still gives a number (0x1A is 20).
int PackedBcdValue(std::span<const uint8_t> bytes);
// Writes value (0 up to all nines of the field) in packed BCD, whole bytes.
void StorePackedBcd(std::span<uint8_t> bytes, int value);

// A typed number: prompt (none when empty) in steady white on the message
// line, then a field of max_length digits until the number lies in low ..
// high; message is shown for any other.
struct NumberEntry {
  std::string_view prompt;
  int max_length = 1;
  int low = 1;
  int high = 9;
  std::string_view message = "Invalid Entry.";
};
// The number accepted; the message line is cleared afterwards.
int EnterOptionNumber(host::Console& console, const NumberEntry& entry, int column, int row);
