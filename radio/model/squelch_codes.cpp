/*
 * Converts squelch codes between the operator's text and two-byte words, and keeps the shared list
 * of receive and transmit pairs that mode records refer to by number. EnterCode yields the word
 * for one direction, ChangeModeCode puts it into the mode's working pair, and InternCodeEntry
 * finds or appends that pair and stores its number in the record. Reference 0 stands for CSQ,
 * which takes no list entry. Removing an entry renumbers those behind it, so an entry number must
 * not be held across CleanCodeList. The repeater's tone bytes are also worked out here.
 */
#include "radio/model/squelch_codes.hpp"

#include "common/files/screen_primitives.hpp"

namespace map = CodePlugMap;

namespace {

// The named PL tones: name, tone in tenths of a hertz, receive word,
// transmit word.
constexpr std::array<PlTone, kPlToneCount> kPlTones = {{
    {"XZ", 670, {0x90, 0x06}, {0x84, 0xA2}},   // 1
    {"XA", 719, {0x91, 0x32}, {0x84, 0xF9}},   // 2
    {"XB", 770, {0x92, 0x6A}, {0x85, 0x53}},   // 3
    {"YZ", 825, {0x93, 0xBB}, {0x85, 0xB5}},   // 4
    {"YA", 854, {0x94, 0x6D}, {0x85, 0xE8}},   // 5
    {"YB", 885, {0x95, 0x2B}, {0x86, 0x1F}},   // 6
    {"ZZ", 915, {0x95, 0xE2}, {0x86, 0x54}},   // 7
    {"ZA", 948, {0x96, 0xAC}, {0x86, 0x8F}},   // 8
    {"ZB", 974, {0x97, 0x4B}, {0x86, 0xBD}},   // 9
    {"1Z", 1000, {0x97, 0xEB}, {0x86, 0xEB}},  // 10
    {"1A", 1035, {0x98, 0xC1}, {0x87, 0x29}},  // 11
    {"1B", 1072, {0x99, 0xA3}, {0x87, 0x6A}},  // 12
    {"2Z", 1109, {0x9A, 0x86}, {0x87, 0xAC}},  // 13
    {"2A", 1148, {0x9B, 0x75}, {0x87, 0xF1}},  // 14
    {"2B", 1188, {0x9C, 0x6A}, {0x88, 0x38}},  // 15
    {"3Z", 1230, {0x9D, 0x6B}, {0x88, 0x82}},  // 16
    {"3A", 1273, {0x9E, 0x72}, {0x88, 0xCE}},  // 17
    {"3B", 1318, {0x9F, 0x86}, {0x89, 0x1E}},  // 18
    {"4Z", 1365, {0xA0, 0xA5}, {0x89, 0x71}},  // 19
    {"4A", 1413, {0xA1, 0xCB}, {0x89, 0xC6}},  // 20
    {"4B", 1462, {0xA2, 0xF7}, {0x8A, 0x1D}},  // 21
    {"5Z", 1514, {0xA4, 0x36}, {0x8A, 0x79}},  // 22
    {"5A", 1567, {0xA5, 0x7A}, {0x8A, 0xD7}},  // 23
    {"5B", 1622, {0xA6, 0xCB}, {0x8B, 0x38}},  // 24
    {"6Z", 1679, {0xA8, 0x28}, {0x8B, 0x9D}},  // 25
    {"6A", 1738, {0xA9, 0x91}, {0x8C, 0x05}},  // 26
    {"6B", 1799, {0xAB, 0x07}, {0x8C, 0x71}},  // 27
    {"7Z", 1862, {0xAC, 0x88}, {0x8C, 0xE1}},  // 28
    {"7A", 1928, {0xAE, 0x1D}, {0x8D, 0x56}},  // 29
    {"M1", 2035, {0xB0, 0xAC}, {0x8E, 0x13}},  // 30
    {"8Z", 2065, {0xB1, 0x63}, {0x8E, 0x48}},  // 31
    {"M2", 2107, {0xB2, 0x64}, {0x8E, 0x93}},  // 32
    {"M3", 2181, {0xB4, 0x2A}, {0x8F, 0x16}},  // 33
    {"M4", 2257, {0xB5, 0xFB}, {0x8F, 0x9C}},  // 34
    {"9Z", 2291, {0xB6, 0xCB}, {0x8F, 0xD9}},  // 35
    {"M5", 2336, {0xB7, 0xDF}, {0x90, 0x28}},  // 36
    {"M6", 2418, {0xB9, 0xD5}, {0x90, 0xB9}},  // 37
    {"M7", 2503, {0xBB, 0xDD}, {0x91, 0x50}},  // 38
    {"WA", 744, {0x91, 0xCB}, {0x85, 0x25}},   // 39
    {"WB", 797, {0x93, 0x10}, {0x85, 0x83}},   // 40
    {"WZ", 693, {0x90, 0x93}, {0x84, 0xCB}},   // 41
}};

// The DPL codes in search order (slot numbers on the right), stored with
// bit 5 of the high byte set; slots 37 and 39 are empty.
constexpr std::array<DplSlot, kDplSlotCount> kDplSlots = {{
    {"023", {0xF8, 0x64}},  // 1
    {"025", {0xFC, 0x54}},  // 2
    {"026", {0xF4, 0x34}},  // 3
    {"031", {0xFC, 0x4C}},  // 4
    {"032", {0xF4, 0x2C}},  // 5
    {"043", {0xEC, 0x62}},  // 6
    {"047", {0xF4, 0x72}},  // 7
    {"051", {0xE8, 0x4A}},  // 8
    {"054", {0xE4, 0x1A}},  // 9
    {"065", {0xF0, 0x56}},  // 10
    {"071", {0xF0, 0x4E}},  // 11
    {"072", {0xF8, 0x2E}},  // 12
    {"073", {0xEC, 0x6E}},  // 13
    {"074", {0xFC, 0x1E}},  // 14
    {"114", {0xEC, 0x19}},  // 15
    {"115", {0xF8, 0x59}},  // 16
    {"116", {0xF0, 0x39}},  // 17
    {"125", {0xF8, 0x55}},  // 18
    {"131", {0xF8, 0x4D}},  // 19
    {"132", {0xF0, 0x2D}},  // 20
    {"134", {0xF4, 0x1D}},  // 21
    {"143", {0xE8, 0x63}},  // 22
    {"152", {0xE4, 0x2B}},  // 23
    {"155", {0xF4, 0x5B}},  // 24
    {"156", {0xFC, 0x3B}},  // 25
    {"162", {0xE4, 0x27}},  // 26
    {"165", {0xF4, 0x57}},  // 27
    {"172", {0xFC, 0x2F}},  // 28
    {"174", {0xF8, 0x1F}},  // 29
    {"205", {0xF1, 0x50}},  // 30
    {"223", {0xED, 0x64}},  // 31
    {"226", {0xE1, 0x34}},  // 32
    {"243", {0xF9, 0x62}},  // 33
    {"244", {0xE9, 0x12}},  // 34
    {"245", {0xFD, 0x52}},  // 35
    {"251", {0xFD, 0x4A}},  // 36
    {"", {0x00, 0x00}},     // 37
    {"261", {0xFD, 0x46}},  // 38
    {"", {0x00, 0x00}},     // 39
    {"263", {0xE1, 0x66}},  // 40
    {"265", {0xE5, 0x56}},  // 41
    {"271", {0xE5, 0x4E}},  // 42
    {"306", {0xED, 0x31}},  // 43
    {"311", {0xF5, 0x49}},  // 44
    {"315", {0xED, 0x59}},  // 45
    {"331", {0xED, 0x4D}},  // 46
    {"343", {0xFD, 0x63}},  // 47
    {"346", {0xF1, 0x33}},  // 48
    {"351", {0xF9, 0x4B}},  // 49
    {"364", {0xF5, 0x17}},  // 50
    {"365", {0xE1, 0x57}},  // 51
    {"371", {0xE1, 0x4F}},  // 52
    {"411", {0xEC, 0xC8}},  // 53
    {"412", {0xE4, 0xA8}},  // 54
    {"413", {0xF0, 0xE8}},  // 55
    {"423", {0xF0, 0xE4}},  // 56
    {"431", {0xF4, 0xCC}},  // 57
    {"432", {0xFC, 0xAC}},  // 58
    {"445", {0xE0, 0xD2}},  // 59
    {"464", {0xEC, 0x96}},  // 60
    {"465", {0xF8, 0xD6}},  // 61
    {"466", {0xF0, 0xB6}},  // 62
    {"503", {0xEC, 0xE1}},  // 63
    {"506", {0xE0, 0xB1}},  // 64
    {"516", {0xF8, 0xB9}},  // 65
    {"532", {0xF8, 0xAD}},  // 66
    {"546", {0xEC, 0xB3}},  // 67
    {"565", {0xFC, 0xD7}},  // 68
    {"606", {0xF1, 0xB0}},  // 69
    {"612", {0xF1, 0xA8}},  // 70
    {"624", {0xF5, 0x94}},  // 71
    {"627", {0xFD, 0xF4}},  // 72
    {"631", {0xE1, 0xCC}},  // 73
    {"632", {0xE9, 0xAC}},  // 74
    {"654", {0xF9, 0x9A}},  // 75
    {"662", {0xFD, 0xA6}},  // 76
    {"664", {0xF9, 0x96}},  // 77
    {"703", {0xF9, 0xE1}},  // 78
    {"712", {0xF5, 0xA9}},  // 79
    {"723", {0xE1, 0xE5}},  // 80
    {"731", {0xE5, 0xCD}},  // 81
    {"732", {0xED, 0xAD}},  // 82
    {"734", {0xE9, 0x9D}},  // 83
    {"743", {0xF5, 0xE3}},  // 84
    {"754", {0xFD, 0x9B}},  // 85
}};

// The repeater's tone codes (6 bits each).
constexpr std::array<VrsTone, kVrsToneCount> kVrsTones = {{
    {"XZ", 0x3F},  // 1
    {"XA", 0x3E},  // 2
    {"WA", 0x1F},  // 3
    {"XB", 0x3C},  // 4
    {"WB", 0x2F},  // 5
    {"YZ", 0x1E},  // 6
    {"YA", 0x0F},  // 7
    {"YB", 0x1C},  // 8
    {"ZZ", 0x37},  // 9
    {"ZA", 0x2E},  // 10
    {"ZB", 0x17},  // 11
    {"1Z", 0x2C},  // 12
    {"1A", 0x0E},  // 13
    {"1B", 0x0C},  // 14
    {"2Z", 0x36},  // 15
    {"2A", 0x34},  // 16
    {"2B", 0x16},  // 17
    {"3Z", 0x14},  // 18
    {"3A", 0x26},  // 19
    {"3B", 0x24},  // 20
    {"4Z", 0x06},  // 21
    {"4A", 0x04},  // 22
    {"4B", 0x3A},  // 23
    {"5Z", 0x38},  // 24
    {"5A", 0x1A},  // 25
    {"5B", 0x18},  // 26
    {"6Z", 0x2A},  // 27
    {"6A", 0x28},  // 28
    {"6B", 0x0A},  // 29
    {"7Z", 0x08},  // 30
    {"7A", 0x32},  // 31
    {"M1", 0x30},  // 32
    {"M2", 0x12},  // 33
    {"M3", 0x10},  // 34
    {"M4", 0x22},  // 35
    {"M5", 0x20},  // 36
    {"M6", 0x02},  // 37
    {"M7", 0x00},  // 38
}};

// Two bits of the high byte give the kind: 0x80 clear is CSQ, 0x80 alone is PL, and 0x80 with 0x40
// is DPL.
constexpr uint8_t kCodedBit = 0x80;
constexpr uint8_t kDplBit = 0x40;
// Set in the stored DPL words. DplCodeWord clears it for some bands, and CodeText sets it again
// before searching, so a code shows the same text either way.
constexpr uint8_t kDplBandBit = 0x20;

// PL value factors as exact fractions: receive 61.22667, transmit
// 17.706667; the text of an unnamed word divides by 17.70667 for transmit.
struct Factor {
  int64_t numerator;
  int64_t denominator;
};
// Indexed by Index(direction), receive first. For 67.0 Hz the receive value is 4102 (0x1006) and
// the transmit value 1186 (0x04A2), which with the coded bit are the table's words for XZ.
constexpr Factor kPlEncodeFactor[2] = {{6'122'667, 100'000}, {17'706'667, 1'000'000}};
constexpr Factor kPlShowFactor[2] = {{6'122'667, 100'000}, {1'770'667, 100'000}};

// Accepted tones, in ten-thousandths of a hertz.
constexpr int64_t kLowestTone = 669'990;
// The limits are 66.999 and 250.301 Hz, a thousandth of a hertz outside the lowest and highest
// named tones.
constexpr int64_t kHighestTone = 2'503'010;

// Nearest integer of a non-negative fraction, halves up.
int64_t NearestOf(int64_t numerator, int64_t denominator) {
  // Adding half the denominator before dividing does the rounding: 5 / 2 becomes (10 + 2) / 4 = 3.
  // Division truncates toward zero, so a negative numerator would round wrongly.
  return (2 * numerator + denominator) / (2 * denominator);
}

// A tone typed as digits with at most one point, in ten-thousandths of a
// hertz; no value for anything else (names, "." alone, 5 or more decimals).
std::optional<int64_t> ParseTone(std::string_view text) {
  int64_t value = 0;
  // Stays -1 until a point is seen, then counts the digits after it.
  int decimals = -1;
  int digits = 0;
  for (char c : text) {
    if (c == '.') {
      if (decimals >= 0) return std::nullopt;
      decimals = 0;
    } else if (c >= '0' && c <= '9') {
      if (decimals >= 0 && ++decimals > 4) return std::nullopt;
      // Twelve digits scaled by 10,000 still fit in 64 bits, so value cannot overflow before
      // PlCodeWord checks its range.
      if (++digits > 12) return std::nullopt;
      value = value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  // Scales up by the decimals that were not typed: "67.5" is 675 with one decimal, and three more
  // factors of ten make 675,000.
  for (int i = decimals < 0 ? 0 : decimals; i < 4; ++i) value *= 10;
  return value;
}

// Indexed by the numeric value of CodeKind, so the order must follow that enumeration. The equal
// widths let each text fully cover the one shown before it.
constexpr std::string_view kKindText[] = {" CSQ         ", " PL          ", " DPL         "};

int Index(Direction d) {
  return d == Direction::Receive ? 0 : 1;
}

// One past the last image byte of the code plug's EEPROM.
int EepromEnd(const CodePlug& plug) {
  return plug.SizeClass == kSize2K ? kLastAddress2K + 1 : kImageSize;
}

// Offset of a mode's ModeCodeRef byte, or -1 when the record lies outside
// the EEPROM.
int CodeRefOffset(const CodePlug& plug, int mode) {
  if (mode < 1 || plug.RecordWidth < 0) return -1;
  // Only the EEPROM end limits the slot here, not MaxModes, because ModesToRenumber may give a
  // count above MaxModes.
  const int offset = plug.ModeRecord(mode) + map::ModeCodeRef;
  return offset < EepromEnd(plug) ? offset : -1;
}

// A record out of reach reads as reference 0, the same as a mode without a code entry.
int CodeRef(const CodePlug& plug, int mode) {
  const int offset = CodeRefOffset(plug, mode);
  return offset < 0 ? 0 : plug.Byte(offset);
}

void SetCodeRef(CodePlug& plug, int mode, int ref) {
  const int offset = CodeRefOffset(plug, mode);
  if (offset >= 0) plug.Byte(offset) = static_cast<uint8_t>(ref);
}

// Entries 1 to 16 hold the operator-selectable MPL pairs.
constexpr int kMplEntryCount = kFirstModeCodeEntry - 1;

int ListCount(const CodePlug& plug) {
  return plug.Byte(map::CodeListCount);
}

// Number of the last per-mode entry that exists: 16 + CodeListCount, less
// any entries that would lie beyond the EEPROM.
int LastModeEntry(const CodePlug& plug) {
  // With a count of 5 the search starts at entry 21 and steps back past entries that do not fit.
  // It stops at 16 at the latest, which means there is no per-mode entry.
  int last = kMplEntryCount + ListCount(plug);
  while (last > kMplEntryCount && CodeListEntryOffset(plug, last) < 0) --last;
  return last;
}

// Modes whose references are kept: every record that can be in use.
int ModesToRenumber(const CodePlug& plug) {
  // Takes the larger of the two counts, so that references held in records beyond the modes in use
  // also follow when entries move.
  const int total = plug.Byte(map::TotalModeCount);
  return total > plug.MaxModes ? total : plug.MaxModes;
}

}  // namespace

// The DPL bit has a meaning only when the coded bit is set, so the coded bit is tested first. A
// high byte of 0x90 is PL, 0xF8 is DPL and 0x00 is CSQ.
CodeKind KindOfCode(CodeWord word) {
  if ((word.high & kCodedBit) == 0) return CodeKind::Csq;
  if ((word.high & kDplBit) == 0) return CodeKind::Pl;
  return CodeKind::Dpl;
}

// The lookups read the tables through this structure and not from the constants, so it must be
// filled before codes are entered or shown.
void BuildCodeTables(CodeTables& tables) {
  tables.PlTable = kPlTones;
  tables.DplTable = kDplSlots;
  tables.VrsToneTable = kVrsTones;
}

std::string_view VrsCodeName(const CodeTables& tables, uint8_t code) {
  for (const VrsTone& tone : tables.VrsToneTable) {
    if (tone.code == code) return tone.name;
  }
  return "**";
}

// Code 0 belongs to M7, so a name that is not found has to be reported as no value and not as 0.
std::optional<uint8_t> FindVrsTone(const CodeTables& tables, std::string_view name) {
  for (const VrsTone& tone : tables.VrsToneTable) {
    if (tone.name == name) return tone.code;
  }
  return std::nullopt;
}

namespace {

constexpr int kToneWordByte = map::RepeaterSection + map::RepeaterToneWordPos;
// W = f x 43.68; T = 614402.0 / f; A = (T - 439) / 2; B = (860162.0 / T -
// 1120) / 16, each to the nearest whole number. With f in tenths of a hertz
// every step is a fraction of whole numbers, worked exactly.
constexpr int64_t kWordPerTenth = 4368;  // 43.68 / 10, in thousandths
// Ten times 614402.0, so that dividing by a tone in tenths of a hertz gives T directly.
constexpr int64_t kPeriodTenths = 6'144'020;
constexpr int64_t kPeriodOffset = 439;
constexpr int64_t kTimingNumerator = 860'162;
constexpr int64_t kTimingOffset = 1120;
constexpr int64_t kTimingDivisor = 16;

}  // namespace

// Inverts the word stored by StoreRepeaterTone. One tenth of a hertz is 4.368 steps of the word,
// so rounding the word does not change the tenth that is read back.
int RepeaterToneTenths(const CodePlug& plug) {
  return static_cast<int>(NearestOf(int64_t{plug.Word(kToneWordByte)} * 1000, kWordPerTenth));
}

// The tone must not be 0, as it is a divisor. For 10,000 tenths (1000 Hz) the word is 43,680, the
// period 614, A is 175 / 2 rounded to 88, and B is 172,482 / 9,824 rounded to 18. The period has
// to lie in 439 .. 768, or a numerator given to NearestOf turns negative.
void StoreRepeaterTone(CodePlug& plug, int tenths) {
  const int64_t f = tenths;
  plug.SetWord(kToneWordByte, static_cast<uint16_t>(NearestOf(f * kWordPerTenth, 1000)));
  // The period is rounded to a whole number first, and both timing bytes are derived from that
  // rounded value.
  const int64_t period = NearestOf(kPeriodTenths, f);
  plug.Byte(map::RepeaterSection + map::RepeaterToneAPos) =
      static_cast<uint8_t>(NearestOf(period - kPeriodOffset, 2));
  plug.Byte(map::RepeaterSection + map::RepeaterToneBPos) = static_cast<uint8_t>(
      NearestOf(kTimingNumerator - kTimingOffset * period, kTimingDivisor * period));
}

void StepRepeaterTone(CodePlug& plug, bool increment) {
  int f = RepeaterToneTenths(plug) + (increment ? kRepeaterToneStep : -kRepeaterToneStep);
  // A step past either end wraps to the other end. A stored tone far outside the range lands on an
  // end too, chosen by the direction of the step and not by which end is nearer.
  if (f < kRepeaterToneLowest || f > kRepeaterToneHighest) {
    f = increment ? kRepeaterToneLowest : kRepeaterToneHighest;
  }
  StoreRepeaterTone(plug, f);
}

// Within the accepted range the value is at most 15,325 (0x3BDD), which leaves the top two bits of
// the high byte free. Setting the coded bit therefore cannot produce a word that reads as DPL.
std::optional<CodeWord> PlCodeWord(int64_t tone_ten_thousandths, Direction direction) {
  if (tone_ten_thousandths < kLowestTone || tone_ten_thousandths > kHighestTone) {
    return std::nullopt;
  }
  const Factor k = kPlEncodeFactor[Index(direction)];
  // The tone is in ten-thousandths of a hertz, hence the extra 10,000 in the denominator.
  // Multiplying before dividing keeps the fraction exact until the single rounding.
  const int64_t value = NearestOf(tone_ten_thousandths * k.numerator, 10'000 * k.denominator);
  return CodeWord{static_cast<uint8_t>((value / 256) | kCodedBit),
                  static_cast<uint8_t>(value & 0xFF)};
}

CodeWord DplCodeWord(const CodePlug& plug, const DplSlot& slot, Direction direction) {
  const int band = plug.BandIndex;
  // Band 1 clears the bit in both directions, bands 8 to 12 for receive only. Code 023 is stored
  // as 0xF864 and becomes 0xD864 where the bit is cleared.
  const bool clear = band == 1 || (direction == Direction::Receive && band >= 8 && band <= 12);
  CodeWord word = slot.word;
  if (clear) word.high = static_cast<uint8_t>(word.high & ~kDplBandBit);
  return word;
}

// Lets the operator pick a kind and then a code, starting from the kind of the word passed in.
// There is no way to cancel: the PL and DPL loops repeat until a valid code is entered, and high
// and low are written only after that. CSQ asks for no code and gives the default word.
void EnterCode(host::Console& console, const CodeTables& tables, const CodePlug& plug,
               Direction direction, int column, int row, uint8_t& high, uint8_t& low) {
  int kind = static_cast<int>(KindOfCode(CodeWord{high, low}));
  ShowMessage(console, "Select code type and press ENTER.");
  for (;;) {
    console.SetForeground(kWhite);
    console.WriteAt(column, row, kKindText[kind]);
    console.SetForeground(kLightGrey);
    const KeyClass key = ReadCommandKey(console, 3);
    if (key == KeyEnter) break;
    if (key == KeyRight) kind = (kind + 1) % 3;
    // Adding 2 modulo 3 steps back by one without going negative, so CSQ wraps to DPL.
    if (key == KeyLeft) kind = (kind + 2) % 3;
  }
  ShowMessage(console, "Enter code and press ENTER.");

  CodeWord word;
  if (kind == static_cast<int>(CodeKind::Pl)) {
    for (;;) {
      std::string text;
      EnterField(console, text, 0, 3, 5, column + 4, row);
      std::optional<CodeWord> found;
      // Numeric text is settled by the range check alone. The names all contain a letter, so they
      // fail to parse and go to the table search.
      if (const std::optional<int64_t> tone = ParseTone(text)) {
        found = PlCodeWord(*tone, direction);
      } else {
        for (const PlTone& pl : tables.PlTable) {
          if (!pl.name.empty() && pl.name == text) {
            found = pl.For(direction);
            break;
          }
        }
      }
      if (found) {
        word = *found;
        break;
      }
      ShowError(console, "Invalid PL code.");
    }
  } else if (kind == static_cast<int>(CodeKind::Dpl)) {
    for (;;) {
      std::string text;
      EnterField(console, text, 0, 2, 3, column + 5, row);
      const DplSlot* match = nullptr;
      for (const DplSlot& slot : tables.DplTable) {
        // The empty slots must be skipped, or pressing ENTER on an empty field would match slot 37
        // and store its zero word as a DPL code.
        if (!slot.code.empty() && slot.code == text) {
          match = &slot;
          break;
        }
      }
      if (match != nullptr) {
        word = DplCodeWord(plug, *match, direction);
        break;
      }
      ShowError(console, "Invalid DPL code.");
    }
  }
  high = word.high;
  low = word.low;
  ShowError(console, " ");
}

// Gives a text of exactly 10 characters, so that writing it over an older one leaves nothing
// behind. The direction matters for PL, because the same tone has different receive and transmit
// words.
std::string CodeText(const CodeTables& tables, uint8_t high, uint8_t low, Direction direction) {
  const CodeWord word{high, low};
  std::string text;
  switch (KindOfCode(word)) {
    case CodeKind::Csq:
      text = " CSQ      ";
      break;
    case CodeKind::Pl: {
      for (const PlTone& pl : tables.PlTable) {
        if (!pl.name.empty() && pl.For(direction) == word) {
          text = " PL " + std::string(pl.name) + "    ";
          break;
        }
      }
      // No named tone has this word, so the frequency is computed from it. Receive word 0x9809
      // holds 6153, which gives 1005 tenths and the text "100.5".
      if (text.empty()) {
        const int64_t value = (high & 0x3F) * 256 + low;
        const Factor k = kPlShowFactor[Index(direction)];
        const int64_t tenths = NearestOf(value * 10 * k.denominator, k.numerator);
        std::string tone = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        // Pads tones below 100 Hz on the left, so that the decimal points line up.
        if (tone.size() < 5) tone.insert(0, 5 - tone.size(), ' ');
        text = " PL " + tone + " ";
      }
      break;
    }
    case CodeKind::Dpl: {
      const CodeWord stored{static_cast<uint8_t>(high | kDplBandBit), low};
      for (const DplSlot& slot : tables.DplTable) {
        if (!slot.code.empty() && slot.word == stored) {
          text = " DPL " + std::string(slot.code) + "  ";
          break;
        }
      }
      // A DPL word that is not in the table still shows its kind, with the code left blank.
      if (text.empty()) text = " DPL      ";
      break;
    }
  }
  text.resize(10, ' ');
  return text;
}

void ShowCodeText(host::Console& console, const CodeTables& tables, uint8_t high, uint8_t low,
                  Direction direction, int column, int row) {
  console.WriteAt(column, row, CodeText(tables, high, low, direction));
}

// Entries are numbered from 1, so entry 17 starts 16 entry widths after the base. The base comes
// from the image, so the whole entry is checked against the EEPROM end before the offset is handed
// out.
int CodeListEntryOffset(const CodePlug& plug, int n) {
  if (n < 1) return -1;
  const int offset = plug.Word(map::CodeListBase) + kCodeEntryBytes * (n - 1);
  return offset + kCodeEntryBytes <= EepromEnd(plug) ? offset : -1;
}

CodeListEntry ReadCodeListEntry(const CodePlug& plug, int n) {
  const int offset = CodeListEntryOffset(plug, n);
  if (offset < 0) return CodeListEntry{};
  return CodeListEntry{CodeWord{plug.Byte(offset), plug.Byte(offset + 1)},
                       CodeWord{plug.Byte(offset + 2), plug.Byte(offset + 3)}};
}

bool WriteCodeListEntry(CodePlug& plug, int n, const CodeListEntry& entry) {
  const int offset = CodeListEntryOffset(plug, n);
  if (offset < 0) return false;
  plug.Byte(offset) = entry.receive.high;
  plug.Byte(offset + 1) = entry.receive.low;
  plug.Byte(offset + 2) = entry.transmit.high;
  plug.Byte(offset + 3) = entry.transmit.low;
  return true;
}

// Gives an empty pair for reference 0, for references 1 to 16, which belong to the
// operator-selectable entries, and for those above the counted list.
CodeListEntry ModeCodes(const CodePlug& plug, int mode) {
  const int ref = CodeRef(plug, mode);
  if (ref < kFirstModeCodeEntry || ref > kMplEntryCount + ListCount(plug)) return CodeListEntry{};
  return ReadCodeListEntry(plug, ref);
}

// Points the mode at an entry equal to the given pair, sharing an existing one where possible.
// True means the pair could not be stored and the mode now has reference 0; false also covers a
// record out of reach, where nothing is written. The entry the mode used before stays in the list
// until CleanCodeList runs.
bool InternCodeEntry(CodePlug& plug, int mode, const CodeListEntry& entry) {
  if (CodeRefOffset(plug, mode) < 0) return false;
  if (entry.IsCsq()) {
    SetCodeRef(plug, mode, 0);
    return false;
  }
  const int last = LastModeEntry(plug);
  for (int n = kFirstModeCodeEntry; n <= last; ++n) {
    if (ReadCodeListEntry(plug, n) == entry) {
      SetCodeRef(plug, mode, n);
      return false;
    }
  }
  const int count = ListCount(plug);
  // The slot directly after the counted entries: with a count of 3 it is entry 20.
  const int slot = kMplEntryCount + count + 1;
  // The capacity test comes first, so nothing is written when the list is full. The write itself
  // fails when the slot would pass the EEPROM end.
  if (count + 1 > plug.MaxCodeEntries || !WriteCodeListEntry(plug, slot, entry)) {
    SetCodeRef(plug, mode, 0);
    return true;
  }
  SetCodeRef(plug, mode, slot);
  plug.Byte(map::CodeListCount) = static_cast<uint8_t>(count + 1);
  return false;
}

// Removes entry n if no mode in use refers to it. Dropping 18 from a list ending at 20 moves 19 to
// 18 and 20 to 19, clears 20, and lowers references 19 and 20 by one. False means nothing was
// changed.
bool DropCodeEntry(CodePlug& plug, int n) {
  const int count = ListCount(plug);
  // Passing this test also means that count is at least 1, so the decrement below cannot wrap.
  if (n < kFirstModeCodeEntry || n > kMplEntryCount + count) return false;
  const int total = plug.Byte(map::TotalModeCount);
  for (int mode = 1; mode <= total; ++mode) {
    if (CodeRef(plug, mode) == n) return false;
  }
  // Entries beyond the EEPROM are neither moved nor cleared.
  const int last = LastModeEntry(plug);
  if (n <= last) {
    // Goes upward because each step overwrites an entry that has already been copied down.
    for (int k = n + 1; k <= last; ++k) WriteCodeListEntry(plug, k - 1, ReadCodeListEntry(plug, k));
    WriteCodeListEntry(plug, last, CodeListEntry{});
  }
  plug.Byte(map::CodeListCount) = static_cast<uint8_t>(count - 1);
  const int modes = ModesToRenumber(plug);
  for (int mode = 1; mode <= modes; ++mode) {
    const int ref = CodeRef(plug, mode);
    // Since n is at least 17, references to the operator-selectable entries are never touched.
    if (ref > n) SetCodeRef(plug, mode, ref - 1);
  }
  return true;
}

void CleanCodeList(CodePlug& plug) {
  int n = kFirstModeCodeEntry;
  while (n <= kMplEntryCount + plug.MaxCodeEntries) {
    // After a removal the next entry has moved into position n, so n advances only when nothing
    // was dropped. Each removal lowers the count, and numbers past the list are refused, so the
    // loop ends.
    if (!DropCodeEntry(plug, n)) ++n;
  }
}

void ChangeModeCode(host::Console& console, const CodeTables& tables, CodePlug& plug, int mode,
                    Direction direction, int column, int row, CodeListEntry& working) {
  // Must be read before the reference is cleared below, because afterwards ModeCodes would return
  // an empty pair.
  const CodeListEntry saved = ModeCodes(plug, mode);
  // Refers into working, so EnterCode changes the chosen direction in place and the other
  // direction keeps its word.
  CodeWord& word = working.For(direction);
  EnterCode(console, tables, plug, direction, column, row, word.high, word.low);
  // Detaching the mode and cleaning first frees the old entry if no other mode uses it. Without
  // this, a full list would refuse a change even when this mode was the only user of its entry.
  InternCodeEntry(plug, mode, CodeListEntry{});
  CleanCodeList(plug);
  if (InternCodeEntry(plug, mode, working)) {
    ShowError(console, "Code list is full.");
    // If the list was within its limits before, a failure means that cleaning freed no slot. The
    // old pair is then either CSQ or still listed for another mode, so this call finds it again
    // without needing space.
    InternCodeEntry(plug, mode, saved);
    working = saved;
  }
}
