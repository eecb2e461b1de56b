#pragma once
// Squelch codes: the CodeWord of a receive or transmit squelch (carrier, PL
// tone or DPL digital code), the PL, DPL and repeater tone tables, the
// interactive choice of a code and its 10-character text, and the shared code
// list in the image that the modes point into.
//
// The code list lives at CodeListBase in the image; entries 1 to 16 belong to
// the operator-selectable MPL pairs, entries 17 up to 16 + CodeListCount to the
// modes, each different from the others. Every access checks that the entry
// lies inside the code plug's EEPROM; one that would not is never read
// (it reads as carrier squelch) nor written.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/frequency.hpp"

// Two bytes, high first: CSQ 00 00; PL: bit 7 set, bit 6 clear, 14-bit
// value; DPL: bits 7 and 6 set, the rest from the DplTable.
struct CodeWord {
  uint8_t high = 0;
  uint8_t low = 0;
  bool operator==(const CodeWord&) const = default;
};

enum class CodeKind { Csq = 0, Pl = 1, Dpl = 2 };
CodeKind KindOfCode(CodeWord word);

// One code list entry: receive word, then transmit word.
struct CodeListEntry {
  CodeWord receive;
  CodeWord transmit;
  bool operator==(const CodeListEntry&) const = default;
  bool IsCsq() const { return *this == CodeListEntry{}; }
  CodeWord& For(Direction d) { return d == Direction::Receive ? receive : transmit; }
  const CodeWord& For(Direction d) const { return d == Direction::Receive ? receive : transmit; }
};

struct PlTone {
  std::string_view name;
  int tenths_hz = 0;
  CodeWord receive;
  CodeWord transmit;
  const CodeWord& For(Direction d) const { return d == Direction::Receive ? receive : transmit; }
};

// An empty slot has no code text and never matches.
struct DplSlot {
  std::string_view code;
  CodeWord word;
};

struct VrsTone {
  std::string_view name;
  uint8_t code = 0;
};

inline constexpr int kPlToneCount = 41;
inline constexpr int kDplSlotCount = 85;
inline constexpr int kVrsToneCount = 38;

// The code tables, filled once at program start by BuildCodeTables and owned
// by the program shell.
struct CodeTables {
  std::array<PlTone, kPlToneCount> PlTable{};
  std::array<DplSlot, kDplSlotCount> DplTable{};
  std::array<VrsTone, kVrsToneCount> VrsToneTable{};
};

void BuildCodeTables(CodeTables& tables);

// The name of the repeater tone with 6-bit code `code` (the first of the
// table's entries that has it), or "**" when none has it.
std::string_view VrsCodeName(const CodeTables& tables, uint8_t code);
// The code of the repeater tone called name; none for a name not in the
// table.
std::optional<uint8_t> FindVrsTone(const CodeTables& tables, std::string_view name);

// The repeater's single tone encode/decode frequency f, 800.0 to 1400.0 Hz,
// in tenths of a hertz. The section keeps the word W = f x 43.68 and the
// timing bytes A and B the repeater derives from f.
inline constexpr int kRepeaterToneLowest = 8000;
inline constexpr int kRepeaterToneHighest = 14000;
inline constexpr int kRepeaterToneStep = 25;
// f as read back: W / 43.68 to the nearest tenth, halves up.
int RepeaterToneTenths(const CodePlug& plug);
// Writes W, A and B for f, which must lie within the range.
void StoreRepeaterTone(CodePlug& plug, int tenths);
// One step of 2.5 Hz up (increment) or down from the frequency read back.
// A result outside the range, as from a word no frequency of the range
// gives (0 or 0xFFFF in an image from elsewhere), becomes 800.0 Hz going
// up and 1400.0 Hz going down, so the bytes stored always fit.
void StepRepeaterTone(CodePlug& plug, bool increment);

// The PL word of a tone given in ten-thousandths of a hertz: value
// Nearest(tone x 61.22667) for receive, Nearest(tone x 17.706667) for
// transmit. Tones from 66.999 to 250.301 Hz only; others give no word.
std::optional<CodeWord> PlCodeWord(int64_t tone_ten_thousandths, Direction direction);

// The DPL word of a table slot as it is stored for the plug's band: bit 5 of
// the high byte is cleared for receive in bands 1 and 8 to 12 and for
// transmit in band 1.
CodeWord DplCodeWord(const CodePlug& plug, const DplSlot& slot, Direction direction);

// Asks for a code kind (Left/Right, Enter) at (column, row), then for the PL
// name or tone at column + 4 or the DPL code at column + 5, until a valid
// one is given, and stores it in high and low. Messages "Invalid PL code."
// and "Invalid DPL code.".
void EnterCode(host::Console& console, const CodeTables& tables, const CodePlug& plug,
               Direction direction, int column, int row, uint8_t& high, uint8_t& low);

// " CSQ      ", " PL " + name + "    ", " PL " + tone + " ", " DPL " + code +
// "  " or " DPL      ": always 10 characters.
std::string CodeText(const CodeTables& tables, uint8_t high, uint8_t low, Direction direction);
void ShowCodeText(host::Console& console, const CodeTables& tables, uint8_t high, uint8_t low,
                  Direction direction, int column, int row);

inline constexpr int kCodeEntryBytes = 4;
inline constexpr int kFirstModeCodeEntry = 17;

// Image offset of code list entry n (from 1), or -1 when the entry would lie
// outside the code plug's EEPROM or n is below 1.
int CodeListEntryOffset(const CodePlug& plug, int n);
// Entry n; an entry outside the EEPROM reads as all zero.
CodeListEntry ReadCodeListEntry(const CodePlug& plug, int n);
// False (and nothing written) when the entry lies outside the EEPROM.
bool WriteCodeListEntry(CodePlug& plug, int n, const CodeListEntry& entry);

// The codes of a mode: its code list entry, or all CSQ when ModeCodeRef is 0
// or points anywhere but entries 17 .. 16 + CodeListCount.
CodeListEntry ModeCodes(const CodePlug& plug, int mode);

// Points the mode at an entry equal to entry, appending one when there is
// none. Returns the full flag: true when the list had no room (the mode is
// then set to CSQ).
bool InternCodeEntry(CodePlug& plug, int mode, const CodeListEntry& entry);

// Removes per-mode entry n when no mode uses it, moving the entries above it
// down and renumbering the modes that point above it. True when it was
// removed.
bool DropCodeEntry(CodePlug& plug, int n);

// Removes every per-mode entry no mode uses. After a drop the same number is
// tested again, since the next entry has moved into it.
void CleanCodeList(CodePlug& plug);

// Changes one code of a mode: EnterCode on that word of working (the
// editor's copy of the mode's codes) at (column, row), then the mode is
// pointed at an entry for the new pair and unused entries are dropped. With
// no room, "Code list is full." is shown and the mode and working keep the
// old codes.
void ChangeModeCode(host::Console& console, const CodeTables& tables, CodePlug& plug, int mode,
                    Direction direction, int column, int row, CodeListEntry& working);
