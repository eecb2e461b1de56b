/*
 * Checks squelch codes from the tables up to the screens that edit them. Names, tones and code
 * numbers become two-byte words, CodeText turns words back into text, and EnterCode lets the user
 * pick a kind and type a code. Pairs of receive and transmit words live in a list inside the code
 * plug, and each mode record refers to a pair by number. Interning, dropping and cleaning must
 * keep list, count and references consistent, and ChangeModeCode joins entry with that
 * bookkeeping. Screen tests queue their keys first and then run the code against a scripted
 * terminal.
 */
#include "radio/model/squelch_codes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;
constexpr Direction kRx = Direction::Receive;
constexpr Direction kTx = Direction::Transmit;

// Built on the first call and then shared by the tests. It is const, so one test cannot disturb
// another, and string views taken from it stay valid after the test that took them.
const CodeTables& Tables() {
  static const CodeTables tables = [] {
    CodeTables t;
    BuildCodeTables(t);
    return t;
  }();
  return tables;
}

std::string Hex(uint8_t high, uint8_t low) {
  char text[8];
  // Two hex pairs, a space and the terminator need six bytes, so the buffer of eight is enough for
  // any input.
  std::snprintf(text, sizeof text, "%02X %02X", high, low);
  return text;
}

std::string Hex(CodeWord w) {
  return Hex(w.high, w.low);
}

// ---------------------------------------------------------------------------
// The tables.

TEST(BuildCodeTables, EveryPlWordIsThePlValueOfItsTone) {
  const CodeTables& tables = Tables();
  std::set<std::string_view> names;
  for (const PlTone& pl : tables.PlTable) {
    ASSERT_EQ(pl.name.size(), 2u);
    EXPECT_TRUE(names.insert(pl.name).second) << pl.name;
    // Nearest(tone x K) with tone in tenths of a hertz, K = 61.22667 (receive)
    // and 17.706667 (transmit), in exact integer arithmetic.
    const int64_t tenths = pl.tenths_hz;
    // Adding half the divisor before dividing rounds to the nearest integer. For 100.0 Hz, tenths
    // is 1000 and the result is 6123, or 0x17EB, stored as 97 EB. The product passes twelve
    // thousand million, so it needs 64 bits.
    const int64_t rx = (2 * tenths * 6'122'667 + 1'000'000) / 2'000'000;
    const int64_t tx = (2 * tenths * 17'706'667 + 10'000'000) / 20'000'000;
    // Bit 7 marks a word that is not carrier squelch, and bit 6 must stay clear because a set bit
    // 6 makes it DPL. That leaves 14 bits for the value; the highest receive value, 15325 for
    // 250.3 Hz, still fits.
    EXPECT_EQ(Hex(pl.receive), Hex(static_cast<uint8_t>(0x80 | (rx >> 8)), rx & 0xFF)) << pl.name;
    EXPECT_EQ(Hex(pl.transmit), Hex(static_cast<uint8_t>(0x80 | (tx >> 8)), tx & 0xFF)) << pl.name;
    EXPECT_EQ(KindOfCode(pl.receive), CodeKind::Pl);
  }
  EXPECT_EQ(tables.PlTable[0].name, "XZ");
  EXPECT_EQ(tables.PlTable[0].tenths_hz, 670);
  EXPECT_EQ(tables.PlTable[40].name, "WZ");
  EXPECT_EQ(tables.PlTable[40].tenths_hz, 693);
}

TEST(BuildCodeTables, EveryDplLowByteHoldsTheCodeBits) {
  const CodeTables& tables = Tables();
  int filled = 0;
  for (size_t slot = 0; slot < tables.DplTable.size(); ++slot) {
    const DplSlot& dpl = tables.DplTable[slot];
    // Slots are numbered from 1. Numbers 37 and 39 hold no code and must have an empty word as
    // well, so they are checked and then skipped.
    if (slot + 1 == 37 || slot + 1 == 39) {
      EXPECT_TRUE(dpl.code.empty()) << slot + 1;
      EXPECT_EQ(dpl.word, CodeWord{}) << slot + 1;
      continue;
    }
    ASSERT_EQ(dpl.code.size(), 3u) << slot + 1;
    ++filled;
    int number = 0;
    for (char c : dpl.code) {
      ASSERT_TRUE(c >= '0' && c <= '7') << dpl.code;
      // The three characters are octal digits, so "023" is the number 19 and "754" is 492.
      number = number * 8 + (c - '0');
    }
    // Bits 0-6 of the number reversed into bits 6-0, number bit 8 in bit 7.
    int expected = ((number >> 8) & 1) << 7;
    // For "023", bits 0, 1 and 4 are set and land in bits 6, 5 and 2, which gives 0x64. For "754",
    // bit 8 also sets bit 7 and the byte is 0x9B. Bit 7 of the number does not appear in the low
    // byte.
    for (int bit = 0; bit <= 6; ++bit) expected |= ((number >> bit) & 1) << (6 - bit);
    EXPECT_EQ(dpl.word.low, expected) << dpl.code;
    // Table words carry bits 7, 6 and 5. EnterCode may clear bit 5 for a band and direction, so a
    // word in a code plug can differ from its table word there.
    EXPECT_EQ(dpl.word.high & 0xE0, 0xE0) << dpl.code;
  }
  // The last slot is number 85, and two slots are empty.
  EXPECT_EQ(filled, 83);
  EXPECT_EQ(tables.DplTable[0].code, "023");
  EXPECT_EQ(tables.DplTable[84].code, "754");
}

// Both lookups depend on this: a code shared by two tones could not be turned back into one name,
// and a name missing from the PL table would be a tone the radio's own list does not know.
TEST(BuildCodeTables, RepeaterTonesAreNamedPlTonesWithSixBitCodes) {
  const CodeTables& tables = Tables();
  std::set<std::string_view> pl_names;
  for (const PlTone& pl : tables.PlTable) pl_names.insert(pl.name);
  std::set<int> codes;
  for (const VrsTone& vrs : tables.VrsToneTable) {
    EXPECT_TRUE(pl_names.count(vrs.name)) << vrs.name;
    EXPECT_LT(vrs.code, 0x40) << vrs.name;
    EXPECT_TRUE(codes.insert(vrs.code).second) << vrs.name;
  }
  EXPECT_EQ(tables.VrsToneTable[0].name, "XZ");
  EXPECT_EQ(tables.VrsToneTable[0].code, 0x3F);
  EXPECT_EQ(tables.VrsToneTable[37].name, "M7");
  EXPECT_EQ(tables.VrsToneTable[37].code, 0x00);
}

TEST(VrsTones, NamesAndCodesLookUpBothWays) {
  const CodeTables& tables = Tables();
  struct Case {
    std::string_view name;
    uint8_t code;
  };
  const Case named[] = {{"XZ", 0x3F}, {"WA", 0x1F}, {"1A", 0x0E}, {"7A", 0x32}, {"M7", 0x00}};
  for (const Case& c : named) {
    EXPECT_EQ(VrsCodeName(tables, c.code), c.name);
    EXPECT_EQ(FindVrsTone(tables, c.name), std::optional<uint8_t>(c.code)) << c.name;
  }
  // Codes no tone has: 3 (a slot not in use), codes with the slot marker
  // or bit 7 set.
  for (const uint8_t code : {0x03, 0x01, 0x40, 0x43, 0x7F, 0x80, 0xFF}) {
    EXPECT_EQ(VrsCodeName(tables, code), "**") << int(code);
  }
  // Names that are no repeater tone: PL tones outside the table, lower
  // case, part of a name, the placeholder.
  for (const std::string_view name : {"WZ", "xz", "X", "", "**", "XZ "}) {
    EXPECT_FALSE(FindVrsTone(tables, name).has_value()) << name;
  }
}

// The repeater's single tone: the word W, then bytes A and B.
struct ToneBytes {
  uint16_t word;
  uint8_t a, b;
  // Compares the word and both bytes, so a test on ToneBytes also catches a right frequency stored
  // with wrong A or B.
  bool operator==(const ToneBytes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ToneBytes& t) {
  // Without the casts the stream would print the two bytes as characters instead of numbers.
  return out << "W " << t.word << " A " << int(t.a) << " B " << int(t.b);
}

ToneBytes ToneOf(const CodePlug& plug) {
  return {plug.Word(map::RepeaterSection + map::RepeaterToneWordPos),
          plug.Byte(map::RepeaterSection + map::RepeaterToneAPos),
          plug.Byte(map::RepeaterSection + map::RepeaterToneBPos)};
}

TEST(RepeaterTone, StoredAndReadBack) {
  // f, then W = f x 43.68, A and B as the repeater's timing needs them.
  struct Case {
    int tenths;
    ToneBytes bytes;
  };
  // W is rounded to the nearest integer: 847.5 x 43.68 is 37018.8, stored as 37019 or 0x909B.
  // Reading back must undo that rounding and return the same tenth of a hertz.
  const Case cases[] = {
      {8475, {0x909B, 0x8F, 4}},   {8000, {0x8880, 0xA5, 0}}, {14000, {0xEEE0, 0x00, 52}},
      {8500, {0x9108, 0x8E, 4}},   {8450, {0x902E, 0x90, 4}}, {13975, {0xEE73, 0x01, 52}},
      {10000, {0xAAA0, 0x58, 18}},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    StoreRepeaterTone(plug, c.tenths);
    EXPECT_EQ(ToneOf(plug), c.bytes) << c.tenths;
    EXPECT_EQ(RepeaterToneTenths(plug), c.tenths);
  }
}

TEST(RepeaterTone, StepsWrapAndBringAnyStoredWordIntoTheRange) {
  // The stored word, the step, and f after it.
  struct Case {
    const char* name;
    uint16_t word;
    bool increment;
    int tenths;
  };
  // A step is 2.5 Hz and the range is 800.0 to 1400.0. A result outside it, on either side,
  // becomes 800.0 after a step up and 1400.0 after a step down. So 797.5 up lands on 800.0, while
  // 797.5 down gives 795.0 and wraps to 1400.0. A tone inside the range is not pulled onto the
  // grid: 1000.1 goes up to 1002.6.
  const Case cases[] = {
      {"default up", 0x909B, true, 8500},
      {"default down", 0x909B, false, 8450},
      {"top up wraps", 0xEEE0, true, 8000},
      {"bottom down wraps", 0x8880, false, 14000},
      {"below the top up", 0xEE73, true, 14000},
      {"above the bottom down", 0x88ED, false, 8000},
      {"stored 0 up", 0x0000, true, 8000},
      {"stored 0 down", 0x0000, false, 14000},
      {"stored FFFF (1500.3) up", 0xFFFF, true, 8000},
      {"stored FFFF (1500.3) down", 0xFFFF, false, 14000},
      {"797.5 up into the range", 0x8813, true, 8000},
      {"797.5 down", 0x8813, false, 14000},
      {"1402.5 down into the range", 0xEF4D, false, 14000},
      {"1401.0 down stays off the grid", 0xEF0C, false, 13985},
      {"off the grid up", 0xAAA5, true, 10026},
  };
  for (const Case& c : cases) {
    CodePlug plug;
    plug.SetWord(map::RepeaterSection + map::RepeaterToneWordPos, c.word);
    StepRepeaterTone(plug, c.increment);
    CodePlug expected;
    // The expected bytes come from storing the tone in a fresh plug, which checks that a step also
    // renews A and B and not just the word.
    StoreRepeaterTone(expected, c.tenths);
    EXPECT_EQ(ToneOf(plug), ToneOf(expected)) << c.name;
    EXPECT_EQ(RepeaterToneTenths(plug), c.tenths) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Code texts.

TEST(CodeText, TextsOfEveryKind) {
  struct Case {
    uint8_t high, low;
    Direction direction;
    const char* text;
  };
  // Each text is ten characters wide, so a shorter one overwrites a longer one left on the screen.
  // A PL value is looked up for its direction first and shown as a frequency when no tone matches.
  // The two words for 023 differ in bit 5 and read the same, and a DPL word without a known code
  // shows the kind alone.
  const Case cases[] = {
      {0x00, 0x00, kRx, " CSQ      "},
      {0x7F, 0x12, kTx, " CSQ      "},  // bit 7 clear is carrier squelch
      {0x97, 0xEB, kRx, " PL 1Z    "},
      {0x86, 0xEB, kTx, " PL 1Z    "},
      {0x90, 0x93, kRx, " PL WZ    "},
      // Receive value for 100.5 Hz (6153) matches no tone.
      {0x98, 0x09, kRx, " PL 100.5 "},
      // A transmit word read as receive: value 1771 / 61.22667.
      {0x86, 0xEB, kRx, " PL  28.9 "},
      {0x8F, 0xFF, kTx, " PL 231.3 "},
      // Value 14747 shows as 832.8 with the display factor 17.70667; the
      // entry factor 17.706667 would give 832.9.
      {0xB9, 0x9B, kTx, " PL 832.8 "},
      {0xD8, 0x64, kRx, " DPL 023  "},
      {0xF8, 0x64, kTx, " DPL 023  "},
      {0xFD, 0x9B, kTx, " DPL 754  "},
      {0xC0, 0x00, kRx, " DPL      "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeText(Tables(), c.high, c.low, c.direction), c.text) << Hex(c.high, c.low);
  }
}

TEST(CodeText, ShowsAtTheGivenPlace) {
  TestHost t;
  ShowCodeText(t.console, Tables(), 0xD8, 0x64, kRx, 45, 15);
  EXPECT_EQ(t.Text(45, 15, 10), " DPL 023  ");
}

// ---------------------------------------------------------------------------
// Code entry.

struct CodeRun {
  TestHost t;
  CodePlug plug;
  CodeWord word;
  bool finished = false;

  // Keys have to be queued on the terminal, and the word set, before Run is called. The band
  // matters just for DPL entry.
  explicit CodeRun(int band = 5) { plug.BandIndex = static_cast<uint16_t>(band); }
  void Run(Direction d) {
    // Becomes false when the script runs out of keys while EnterCode is still waiting, so tests
    // that expect a completed entry assert it before looking at the word.
    finished =
        t.RunScript([&] { EnterCode(t.console, Tables(), plug, d, 45, 15, word.high, word.low); });
  }
};

TEST(EnterCode, StepsThroughTheKindsBothWays) {
  CodeRun run;
  run.word = CodeWord{0x12, 0x34};  // bit 7 clear: carrier squelch to start with
  run.t.terminal.Press(host::ext::Right)
      .Press(host::ext::Right)
      .Type("6")
      .Press(host::ext::Left)
      .Type("4444\r1Z\r");
  run.Run(kRx);
  ASSERT_TRUE(run.finished);
  std::vector<std::string> kinds;
  // Snapshot 0 shows the starting kind and the next eight follow one selection key each. Right and
  // "6" step forward through CSQ, PL, DPL and back to CSQ; Left and "4" step the other way.
  for (size_t k = 0; k < 9; ++k) {
    kinds.push_back(Trim(run.t.terminal.Snapshots()[k].TextAt(45, 15, 13)));
  }
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"CSQ", "PL", "DPL", "CSQ", "DPL", "PL", "CSQ", "DPL", "PL"}));
  EXPECT_EQ(run.t.terminal.Snapshots()[0].At(46, 15).Foreground(), 15);
  EXPECT_EQ(Hex(run.word), "97 EB");
  EXPECT_EQ(MessageHistory(run.t), (std::vector<std::string>{"Select code type and press ENTER.",
                                                             "Enter code and press ENTER."}));
  // The prompt is cleared and the text colour put back on the way out, so the caller's screen is
  // not left altered.
  EXPECT_EQ(Trim(run.t.Row(25)), "");
  EXPECT_EQ(run.t.Screen().Foreground(), 7);
}

TEST(EnterCode, StartsFromTheKindOfTheWord) {
  struct Case {
    CodeWord word;
    const char* kind;
  };
  for (Case c : {Case{{0x97, 0xEB}, " PL          "}, Case{{0xD8, 0x64}, " DPL         "},
                 Case{{0x00, 0x00}, " CSQ         "}}) {
    CodeRun run;
    run.word = c.word;
    // No keys are queued, so the run stops at the kind selection. That lets the test see the
    // starting kind and shows that the word is untouched until an entry is completed.
    run.Run(kRx);
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.t.Text(45, 15, 13), c.kind);
    EXPECT_EQ(run.word, c.word);
  }
}

TEST(EnterCode, CsqClearsTheWord) {
  CodeRun run;
  run.word = CodeWord{0x97, 0xEB};
  // Choosing CSQ ends the entry at once: there is no code to type, and both bytes become zero.
  run.t.terminal.Press(host::ext::Left).Type("\r");  // PL -> CSQ
  run.Run(kTx);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.word, CodeWord{});
  EXPECT_EQ(Trim(run.t.Row(25)), "");
}

TEST(EnterCode, PlNamesAndTones) {
  struct Case {
    Direction direction;
    const char* typed;  // entries, each ended by Enter
    const char* word;
    bool refused;  // "Invalid PL code." shown before the accepted entry
  };
  // An entry is a tone name or a frequency from 67.0 to 250.3 Hz, limits included. 66.99 is
  // refused rather than rounded up to 67.0, and 100.5 is accepted although no tone in the table
  // has it. After a refusal the field asks again, so each such row ends with a valid entry.
  const Case cases[] = {
      {kRx, "1Z\r", "97 EB", false},
      {kRx, "100\r", "97 EB", false},
      {kTx, "1Z\r", "86 EB", false},
      {kTx, "100\r", "86 EB", false},
      {kTx, "100.0\r", "86 EB", false},
      {kRx, "xz\r", "90 06", false},  // letters are taken in either case
      {kRx, "67\r", "90 06", false},  // receive value 4102
      {kRx, "250.3\r", "BB DD", false},
      {kRx, "250.4\r67\r", "90 06", true},
      {kRx, "66.9\r66.99\r67\r", "90 06", true},
      {kTx, "250.3\r", "91 50", false},
      {kRx, "QQ\r.\r1.2.3\rM7\r", "BB DD", true},
      {kRx, "100.5\r", "98 09", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CodeRun run;
    run.t.terminal.Press(host::ext::Right).Type("\r").Type(c.typed);  // CSQ -> PL
    run.Run(c.direction);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(Hex(run.word), c.word);
    const std::vector<std::string> messages = MessageHistory(run.t);
    // The history is searched because the message line is already blank again once a valid entry
    // has been accepted.
    const bool refused =
        std::find(messages.begin(), messages.end(), "Invalid PL code.") != messages.end();
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(Trim(run.t.Row(25)), "");
    // The PL field opens at column + 4, five characters wide.
    EXPECT_EQ(run.t.Screen().At(49, 15).Background(), 7);
    EXPECT_EQ(run.t.Screen().At(54, 15).Background(), 0);
  }
}

TEST(EnterCode, DplBit5FollowsBandAndDirection) {
  struct Case {
    int band;
    Direction direction;
    const char* word;
  };
  // D8 and F8 differ in bit 5 alone. In these rows receive clears it on bands 1, 8, 9, 11 and 12
  // and keeps it on 0, 2 and 7; transmit clears it on band 1 and keeps it on 5, 8 and 12.
  const Case cases[] = {
      {8, kRx, "D8 64"},  {8, kTx, "F8 64"},  {1, kRx, "D8 64"}, {1, kTx, "D8 64"},
      {12, kRx, "D8 64"}, {12, kTx, "F8 64"}, {7, kRx, "F8 64"}, {2, kRx, "F8 64"},
      {5, kTx, "F8 64"},  {9, kRx, "D8 64"},  {0, kRx, "F8 64"}, {11, kRx, "D8 64"},
  };
  for (const Case& c : cases) {
    CodeRun run(c.band);
    run.t.terminal.Press(host::ext::Left).Type("\r023\r");  // CSQ -> DPL
    run.Run(c.direction);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(Hex(run.word), c.word) << "band " << c.band;
    // The bit chosen by band must not change what the user reads.
    EXPECT_EQ(CodeText(Tables(), run.word.high, run.word.low, c.direction), " DPL 023  ");
  }
}

TEST(EnterCode, UnknownDplCodesAreRefused) {
  CodeRun run(8);
  // The code must match a table entry exactly: "23" is not padded to "023". Each refusal leaves
  // the field open for another try, and 754 is then accepted with bit 5 kept, as band 8 transmit
  // requires.
  run.t.terminal.Press(host::ext::Left).Type("\r999\r23\r0.2\r754\r");
  run.Run(kTx);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(Hex(run.word), "FD 9B");
  const std::vector<std::string> messages = MessageHistory(run.t);
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[1], "Enter code and press ENTER.");
  EXPECT_EQ(messages[2], "Invalid DPL code.");
  // The DPL field opens at column + 5, three characters wide.
  EXPECT_EQ(run.t.Screen().At(50, 15).Background(), 7);
  EXPECT_EQ(run.t.Screen().At(53, 15).Background(), 0);
}

// ---------------------------------------------------------------------------
// The code list.

CodePlug ListPlug() {
  CodePlug plug;
  ClearCodePlug(plug);
  BlankCodePlug(plug, kSize2K);
  SetModeLimits(plug, kSize2K);
  TakeWorkingCopies(plug);
  // On band 5 a transmit DPL code keeps bit 5, in line with the F8 64 used in the list tests.
  plug.BandIndex = 5;
  return plug;
}

// Reference 0 means CSQ in both directions. Mode codes use entries from 17 upward; numbers 1 to 16
// belong to the MPL pairs.
int Ref(const CodePlug& plug, int mode) {
  return plug.Byte(plug.ModeRecord(mode) + map::ModeCodeRef);
}

// Writes the reference directly, without touching list or count, so tests can plant references
// that interning would never produce.
void SetRef(CodePlug& plug, int mode, int ref) {
  plug.Byte(plug.ModeRecord(mode) + map::ModeCodeRef) = static_cast<uint8_t>(ref);
}

// Counts entries from 17 on, not the MPL pairs, so the last entry in use is number 16 plus this
// count. WriteCodeListEntry does not raise it.
int Count(const CodePlug& plug) {
  return plug.Byte(map::CodeListCount);
}

CodeListEntry Pair(uint8_t rx_high, uint8_t rx_low, uint8_t tx_high, uint8_t tx_low) {
  return CodeListEntry{CodeWord{rx_high, rx_low}, CodeWord{tx_high, tx_low}};
}

const CodeListEntry kPl1Z = Pair(0x97, 0xEB, 0x86, 0xEB);
const CodeListEntry kPlXZ = Pair(0x90, 0x06, 0x84, 0xA2);
const CodeListEntry kDpl023 = Pair(0xF8, 0x64, 0xF8, 0x64);
// Shares its receive word with kPl1Z and has CSQ on transmit, so adding transmit tone 1Z to it
// yields exactly kPl1Z.
const CodeListEntry kRxOnly = Pair(0x97, 0xEB, 0x00, 0x00);

TEST(CodeList, EntriesLieFromTheBaseInTheImage) {
  CodePlug plug = ListPlug();
  EXPECT_EQ(CodeListEntryOffset(plug, 1), 0x700);
  // Entries take four bytes, the receive word first, and are numbered from 1. Entry 17 lies 16 x 4
  // = 64 bytes past the base: 0x700 + 0x40 = 0x740.
  EXPECT_EQ(CodeListEntryOffset(plug, 17), 0x740);
  EXPECT_EQ(CodeListEntryOffset(plug, 0), -1);
  EXPECT_TRUE(WriteCodeListEntry(plug, 17, kPl1Z));
  EXPECT_EQ(Hex(plug.Byte(0x740), plug.Byte(0x741)), "97 EB");
  EXPECT_EQ(Hex(plug.Byte(0x742), plug.Byte(0x743)), "86 EB");
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPl1Z);
}

TEST(InternCodeEntry, ModesWithEqualCodesShareOneEntry) {
  CodePlug plug = ListPlug();
  // The result is true when the pair found no room, so false means success here. An equal pair is
  // searched for before a new one is appended.
  EXPECT_FALSE(InternCodeEntry(plug, 1, kPl1Z));
  EXPECT_FALSE(InternCodeEntry(plug, 2, kPl1Z));
  EXPECT_FALSE(InternCodeEntry(plug, 3, kDpl023));
  EXPECT_EQ(Ref(plug, 1), 17);
  EXPECT_EQ(Ref(plug, 2), 17);
  EXPECT_EQ(Ref(plug, 3), 18);
  EXPECT_EQ(Count(plug), 2);
  EXPECT_EQ(ModeCodes(plug, 2), kPl1Z);
  // CSQ in both directions needs no entry.
  EXPECT_FALSE(InternCodeEntry(plug, 2, CodeListEntry{}));
  EXPECT_EQ(Ref(plug, 2), 0);
  // Interning never removes an entry. Giving up unused ones is left to DropCodeEntry and
  // CleanCodeList.
  EXPECT_EQ(Count(plug), 2);
}

TEST(InternCodeEntry, AFullListSetsTheModeToCsq) {
  CodePlug plug = ListPlug();
  for (int n = 0; n < plug.MaxCodeEntries; ++n) {
    // The low byte makes each pair different, so no two modes share an entry and the list fills
    // completely.
    ASSERT_FALSE(InternCodeEntry(plug, n + 1, Pair(0x90, static_cast<uint8_t>(n), 0, 0)));
  }
  EXPECT_EQ(Count(plug), 32);
  // An equal pair is still found; a new one has no room.
  EXPECT_FALSE(InternCodeEntry(plug, 1, Pair(0x90, 5, 0, 0)));
  // The pair with low byte 5 was the sixth one added, and 17 + 5 = 22.
  EXPECT_EQ(Ref(plug, 1), 22);
  EXPECT_TRUE(InternCodeEntry(plug, 1, kDpl023));
  // The mode loses its earlier reference when the list is full. A caller that wants to keep the
  // old codes has to restore them itself.
  EXPECT_EQ(Ref(plug, 1), 0);
  EXPECT_EQ(Count(plug), 32);
  EXPECT_EQ(ReadCodeListEntry(plug, 49), CodeListEntry{});  // nothing written past the list
}

TEST(DropCodeEntry, RemovesAnUnusedEntryAndRenumbers) {
  CodePlug plug = ListPlug();
  InternCodeEntry(plug, 1, kPl1Z);       // 17
  InternCodeEntry(plug, 2, kPlXZ);       // 18
  InternCodeEntry(plug, 3, kDpl023);     // 19
  InternCodeEntry(plug, 4, kDpl023);     // 19
  WriteCodeListEntry(plug, 1, kRxOnly);  // an MPL pair

  EXPECT_FALSE(DropCodeEntry(plug, 17));  // mode 1 uses it
  EXPECT_FALSE(DropCodeEntry(plug, 20));  // past the list
  EXPECT_FALSE(DropCodeEntry(plug, 5));   // MPL entries are never dropped
  // Setting mode 1 to CSQ takes away the last user of entry 17, after which the same drop
  // succeeds.
  InternCodeEntry(plug, 1, CodeListEntry{});
  EXPECT_TRUE(DropCodeEntry(plug, 17));
  EXPECT_EQ(Count(plug), 2);
  // Later entries move down one slot, references above 17 drop by one to follow them, and the
  // freed last slot is cleared.
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kPlXZ);
  EXPECT_EQ(ReadCodeListEntry(plug, 18), kDpl023);
  EXPECT_EQ(ReadCodeListEntry(plug, 19), CodeListEntry{});  // the former last slot
  EXPECT_EQ(Ref(plug, 1), 0);
  EXPECT_EQ(Ref(plug, 2), 17);
  EXPECT_EQ(Ref(plug, 3), 18);
  EXPECT_EQ(Ref(plug, 4), 18);
  EXPECT_EQ(ReadCodeListEntry(plug, 1), kRxOnly);
}

TEST(DropCodeEntry, UsersAreTheModesRenumberingReachesEveryRecord) {
  // 10 modes in use of the 32 records: a record past TotalModeCount does not
  // keep an entry alive, but its reference is renumbered like the others.
  CodePlug plug = ListPlug();
  plug.Byte(map::TotalModeCount) = 10;
  plug.Byte(map::UserModeCount) = 10;
  InternCodeEntry(plug, 1, kPl1Z);    // 17
  InternCodeEntry(plug, 2, kPlXZ);    // 18
  InternCodeEntry(plug, 3, kDpl023);  // 19
  SetRef(plug, 20, 17);
  SetRef(plug, 32, 19);
  InternCodeEntry(plug, 1, CodeListEntry{});
  EXPECT_TRUE(DropCodeEntry(plug, 17));
  EXPECT_EQ(Count(plug), 2);
  EXPECT_EQ(Ref(plug, 2), 17);
  EXPECT_EQ(Ref(plug, 3), 18);
  // Mode 20 is not in use, so its reference did not stop the drop. It now names the entry that
  // moved into slot 17.
  EXPECT_EQ(Ref(plug, 20), 17);  // equal to n: left alone
  EXPECT_EQ(Ref(plug, 32), 18);
}

TEST(CleanCodeList, DropsUnusedNeighboursToo) {
  // Entries 17 and 18 are unused, 19 is used: after dropping 17 the old 18
  // sits in slot 17 and must be tested again.
  CodePlug plug = ListPlug();
  WriteCodeListEntry(plug, 17, kPl1Z);
  WriteCodeListEntry(plug, 18, kPlXZ);
  WriteCodeListEntry(plug, 19, kDpl023);
  // Set by hand because direct writes do not count. Without it the three entries would lie outside
  // the list.
  plug.Byte(map::CodeListCount) = 3;
  SetRef(plug, 7, 19);
  CleanCodeList(plug);
  EXPECT_EQ(Count(plug), 1);
  EXPECT_EQ(Ref(plug, 7), 17);
  EXPECT_EQ(ReadCodeListEntry(plug, 17), kDpl023);
  EXPECT_EQ(ReadCodeListEntry(plug, 18), CodeListEntry{});
  EXPECT_EQ(ReadCodeListEntry(plug, 19), CodeListEntry{});
}

TEST(ModeCodes, AReferenceOutsideTheListReadsAsCsq) {
  CodePlug plug = ListPlug();
  InternCodeEntry(plug, 1, kPl1Z);       // 17; count 1
  WriteCodeListEntry(plug, 18, kPlXZ);   // beyond the count
  WriteCodeListEntry(plug, 3, kDpl023);  // an MPL pair
  struct Case {
    int ref;
    CodeListEntry codes;
  };
  // With a count of 1 the valid range is 17 to 17. Entries 3 and 18 hold real pairs, so reading
  // CSQ for them proves that the range is tested and not just the content.
  for (Case c :
       {Case{17, kPl1Z}, Case{0, {}}, Case{3, {}}, Case{16, {}}, Case{18, {}}, Case{255, {}}}) {
    SetRef(plug, 2, c.ref);
    EXPECT_EQ(ModeCodes(plug, 2), c.codes) << c.ref;
  }
}

TEST(CodeList, EntriesPastTheImageAreNeverReadOrWritten) {
  // A 2K image whose list base leaves room for two entries before 0x0800.
  CodePlug plug = ListPlug();
  plug.SetWord(map::CodeListBase, 0x07F8);
  // A marker on the first byte past the 2K image; a write that ran over the end would change it.
  plug.Byte(0x0800) = 0xAA;
  EXPECT_EQ(CodeListEntryOffset(plug, 2), 0x07FC);
  EXPECT_EQ(CodeListEntryOffset(plug, 3), -1);
  EXPECT_EQ(CodeListEntryOffset(plug, 17), -1);
  EXPECT_FALSE(WriteCodeListEntry(plug, 17, kPl1Z));
  EXPECT_EQ(ReadCodeListEntry(plug, 17), CodeListEntry{});
  // No room to append: the mode is CSQ and reported full.
  EXPECT_TRUE(InternCodeEntry(plug, 1, kPl1Z));
  EXPECT_EQ(Ref(plug, 1), 0);
  EXPECT_EQ(Count(plug), 0);
  // A count and a reference from the image that point past the end.
  plug.Byte(map::CodeListCount) = 3;
  SetRef(plug, 1, 18);
  EXPECT_EQ(ModeCodes(plug, 1), CodeListEntry{});
  // The bookkeeping still works when no entry can be reached. Nothing uses 17, so the count falls
  // to 2 and mode 1's reference goes from 18 to 17. Cleaning then drops the unused 18.
  EXPECT_TRUE(DropCodeEntry(plug, 17));
  CleanCodeList(plug);
  EXPECT_EQ(Count(plug), 1);  // entry 17, which mode 1 now points at, stays
  EXPECT_EQ(Ref(plug, 1), 17);
  for (int offset = 0x0800; offset < kImageSize; ++offset) {
    ASSERT_EQ(plug.Byte(offset), offset == 0x0800 ? 0xAA : 0) << offset;
  }

  // An 8K image whose base word points past the image.
  CodePlug big;
  ClearCodePlug(big);
  BlankCodePlug(big, kSize8K);
  SetModeLimits(big, kSize8K);
  TakeWorkingCopies(big);
  big.SetWord(map::CodeListBase, 0xFFF0);
  EXPECT_EQ(CodeListEntryOffset(big, 1), -1);
  EXPECT_TRUE(InternCodeEntry(big, 1, kPl1Z));
  // The 8K image ends at 0x2000, so an entry at 0x1FFC fits exactly and the next one does not.
  big.SetWord(map::CodeListBase, 0x1FFC);
  EXPECT_EQ(CodeListEntryOffset(big, 1), 0x1FFC);
  EXPECT_EQ(CodeListEntryOffset(big, 2), -1);
}

// ---------------------------------------------------------------------------
// Changing a mode's code.

struct ChangeRun {
  TestHost t;
  CodePlug plug = ListPlug();
  bool finished = false;

  CodeListEntry Change(int mode, Direction d,
                       const std::function<void(host::ScriptedTerminal&)>& keys) {
    // Starts from the codes the mode has now. ChangeModeCode updates this copy, and returning it
    // lets a test compare what the caller sees with what the list holds.
    CodeListEntry working = ModeCodes(plug, mode);
    keys(t.terminal);
    finished =
        t.RunScript([&] { ChangeModeCode(t.console, Tables(), plug, mode, d, 45, 15, working); });
    return working;
  }
};

// Works just when the code being changed starts as CSQ, since a single Right then reaches PL. From
// PL the same key would lead to DPL.
void TypePl(host::ScriptedTerminal& keys, const char* name) {
  // From CSQ: Right to PL, Enter, the name.
  keys.Press(host::ext::Right).Type("\r").Type(name).Type("\r");
}

TEST(ChangeModeCode, ChangingASharedPairKeepsItForTheOtherMode) {
  ChangeRun run;
  InternCodeEntry(run.plug, 1, kRxOnly);
  InternCodeEntry(run.plug, 2, kRxOnly);
  // Mode 1 gets a transmit PL too: a new entry is appended.
  const CodeListEntry working =
      run.Change(1, kTx, [](host::ScriptedTerminal& k) { TypePl(k, "1Z"); });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(working, kPl1Z);
  EXPECT_EQ(Ref(run.plug, 1), 18);
  EXPECT_EQ(Ref(run.plug, 2), 17);
  EXPECT_EQ(Count(run.plug), 2);
  EXPECT_EQ(ModeCodes(run.plug, 1), kPl1Z);
  EXPECT_EQ(ModeCodes(run.plug, 2), kRxOnly);

  // Mode 2 changes to the same pair: it reuses entry 18, entry 17 is dropped
  // and mode 1 follows its entry down.
  ChangeRun same;
  // A fresh run gives an unused terminal, and the copied plug carries on from the state the first
  // change left.
  same.plug = run.plug;
  // "100" is the frequency of tone 1Z, so the typed pair equals entry 18. The new reference has to
  // be set before entry 17 is dropped, otherwise mode 2 would still count as its user.
  same.Change(2, kTx, [](host::ScriptedTerminal& k) { TypePl(k, "100"); });
  ASSERT_TRUE(same.finished);
  EXPECT_EQ(Count(same.plug), 1);
  EXPECT_EQ(Ref(same.plug, 1), 17);
  EXPECT_EQ(Ref(same.plug, 2), 17);
  EXPECT_EQ(ReadCodeListEntry(same.plug, 17), kPl1Z);
  EXPECT_EQ(ReadCodeListEntry(same.plug, 18), CodeListEntry{});
}

TEST(ChangeModeCode, BothCodesCsqReleasesTheEntryAndRenumbers) {
  ChangeRun run;
  InternCodeEntry(run.plug, 1, kRxOnly);  // 17
  InternCodeEntry(run.plug, 2, kPlXZ);    // 18
  InternCodeEntry(run.plug, 3, kDpl023);  // 19
  // Mode 1's receive PL becomes CSQ (PL, Right to DPL, Right to CSQ, Enter).
  const CodeListEntry working = run.Change(1, kRx, [](host::ScriptedTerminal& k) {
    // The transmit code was CSQ already, so clearing the receive code makes the whole pair zero.
    // Such a pair takes no entry, and mode 1's old one loses its last user.
    k.Press(host::ext::Right).Press(host::ext::Right).Type("\r");
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(working, CodeListEntry{});
  EXPECT_EQ(Ref(run.plug, 1), 0);
  EXPECT_EQ(Ref(run.plug, 2), 17);
  EXPECT_EQ(Ref(run.plug, 3), 18);
  EXPECT_EQ(Count(run.plug), 2);
  EXPECT_EQ(ReadCodeListEntry(run.plug, 19), CodeListEntry{});
}

TEST(ChangeModeCode, AFullListKeepsTheOldCodes) {
  ChangeRun run;
  // A list with room for two pairs, both in use by other modes too.
  run.plug.MaxCodeEntries = 2;
  InternCodeEntry(run.plug, 1, kRxOnly);  // 17, shared with mode 2
  InternCodeEntry(run.plug, 2, kRxOnly);
  InternCodeEntry(run.plug, 3, kDpl023);  // 18
  const CodeListEntry working =
      run.Change(1, kTx, [](host::ScriptedTerminal& k) { TypePl(k, "XZ"); });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(Trim(run.t.Row(25)), "Code list is full.");
  EXPECT_TRUE(run.t.Screen().At(32, 25).Blink());
  // InternCodeEntry sets a mode to CSQ when there is no room, so the change has to put back both
  // the reference and the working pair. The message stays on the screen to tell the user that
  // nothing was stored.
  EXPECT_EQ(working, kRxOnly);
  EXPECT_EQ(Ref(run.plug, 1), 17);
  EXPECT_EQ(ModeCodes(run.plug, 1), kRxOnly);
  EXPECT_EQ(Count(run.plug), 2);
  EXPECT_EQ(ReadCodeListEntry(run.plug, 18), kDpl023);
}

TEST(ChangeModeCode, AModeWithABadReferenceStartsFromCsq) {
  ChangeRun run;
  InternCodeEntry(run.plug, 2, kPlXZ);  // 17; count 1
  // With a count of 1 the reference 40 reads as CSQ, which is why TypePl's single Right reaches
  // PL. The new pair is appended as 18 and the entry of mode 2 is left alone.
  SetRef(run.plug, 1, 40);              // outside 17 .. 17
  const CodeListEntry working =
      run.Change(1, kRx, [](host::ScriptedTerminal& k) { TypePl(k, "1Z"); });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(working, kRxOnly);
  EXPECT_EQ(Ref(run.plug, 1), 18);
  EXPECT_EQ(ModeCodes(run.plug, 2), kPlXZ);
}

}  // namespace
