// ApplyOptionChanges: the option sections and board images when options are
// switched on or off on the system configuration screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio/model/mode_table.hpp"

namespace {

namespace map = CodePlugMap;

// Starts each test from the same 2K plug. Its user mode count is 32, so a test that passes 32 as
// the last argument of ApplyOptionChanges reports no change of modes.
CodePlug Blank() {
  CodePlug plug;
  BlankCodePlug(plug, kSize2K);
  SetModeLimits(plug, kSize2K);
  TakeWorkingCopies(plug);
  return plug;
}

// Copies the range out as a vector so that one EXPECT_EQ compares and prints it whole. Offset plus
// length must lie within the image, since nothing is checked here.
std::vector<uint8_t> Bytes(const CodePlug& plug, int offset, int length) {
  return {plug.image.begin() + offset, plug.image.begin() + offset + length};
}

// Puts a marker value in place before the call under test, so that a byte which was rewritten can
// be told from one left alone.
void Fill(CodePlug& plug, int offset, int length, uint8_t value) {
  for (int i = 0; i < length; ++i) plug.Byte(offset + i) = value;
}

// Switches one flag on (found off) and the section gets its defaults, over
// whatever it held.
TEST(ApplyOptionChanges, NewlyOnWritesTheDefaults) {
  // The flag is a pointer to member, which lets one loop drive any option. The length of expected
  // also sets how many bytes are marked beforehand and compared afterwards.
  struct Case {
    std::string what;
    OptionFlag InstalledOptions::*flag;
    int section;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {"DTMF",
       &InstalledOptions::DtmfTelephone,
       map::DtmfSection,
       {0x90, 0xB1, 0x55, 0x55, 0xA0, 0x00, 0x03, 0x00, 0x0F, 0xC0, 0x00, 0x05, 0x44}},
      {"voice storage",
       &InstalledOptions::VoiceStorage,
       map::PttIdSection,
       {0xA5, 0x28, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01}},
      {"PTT ID",
       &InstalledOptions::PttIdEmergency,
       map::PttIdSection,
       {0xA5, 0x2A, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01}},
      {"600-series",
       &InstalledOptions::Signalling600,
       map::SignallingSection,
       {0x85, 0, 0, 0, 0x01, 0x01, 0, 0x01, 0xA0, 0x04, 0x08, 0x08, 0, 0, 0x44, 0}},
      {"siren",
       &InstalledOptions::SirenPublicAddress,
       map::SirenSection,
       {0x89, 0x0B, 0, 0, 0, 0, 0, 0}},
      {"public address",
       &InstalledOptions::PublicAddress,
       map::SirenSection,
       {0x89, 0x8B, 0, 0, 0, 0, 0, 0}},
      {"basic encryption",
       &InstalledOptions::BasicEncryption,
       map::EncryptionSection,
       {0x80, 0, 0, 0}},
      {"full encryption",
       &InstalledOptions::FullEncryption,
       map::EncryptionSection,
       {0x81, 0x80, 0, 0}},
      {"single tone",
       &InstalledOptions::SingleTone,
       map::SingleToneSection,
       {0x85, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"VRS",
       &InstalledOptions::Vrs,
       map::RepeaterSection,
       {0x80, 0, 0x08, 0x03, 0x43, 0x03, 0x03, 0x03, 0x04, 0x8F, 0x90, 0x9B, 0xFF, 0xFF, 0xFF,
        0xFF}},
      // The section keeps its other bytes but byte 8, and the 600-series owner
      // byte (byte 2), which no 1200-series kind uses.
      {"1200-series",
       &InstalledOptions::Signalling1200,
       map::SignallingSection,
       {0x80, 0x01, 0x00, 0x77, 0x77, 0x77, 0x77, 0x77, 0x00, 0x77}},
      {"smart status",
       &InstalledOptions::SmartStatus,
       map::SignallingSection,
       {0x80, 0x03, 0x00, 0x77, 0x77, 0x77, 0x77, 0x77, 0x00, 0x77}},
  };
  for (const Case& c : cases) {
    CodePlug plug = Blank();
    // The marker 0x77 shows which bytes survive. The first eight rows before the VRS row, and VRS
    // itself, expect none of it, while the two 1200-series rows expect it in bytes 3 to 7 and in
    // byte 9.
    Fill(plug, c.section, static_cast<int>(c.expected.size()), 0x77);
    InstalledOptions options;
    (options.*c.flag).value = true;
    // The last argument is the user mode count from before the change. Passing the plug's own
    // count means old and new agree, so only the option flag differs.
    ApplyOptionChanges(plug, options, plug.Byte(map::UserModeCount));
    EXPECT_EQ(Bytes(plug, c.section, static_cast<int>(c.expected.size())), c.expected) << c.what;
  }
}

// Both halves of each flag are false here, so the sections are zeroed because the option is off
// now, whether or not it was on before.
TEST(ApplyOptionChanges, OptionsThatAreOffLoseTheirSections) {
  CodePlug plug = Blank();
  // The length is an end offset less the start, so the marker runs up to but not including 0xB0.
  // It takes in the byte just after the encryption section, which is checked last.
  Fill(plug, map::SirenSection, 0xB0 - map::SirenSection, 0xEE);
  InstalledOptions none;
  ApplyOptionChanges(plug, none, 32);
  EXPECT_EQ(Bytes(plug, map::DtmfSection, 13), std::vector<uint8_t>(13, 0));
  EXPECT_EQ(Bytes(plug, map::PttIdSection, 8), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(Bytes(plug, map::SignallingSection, 16), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(Bytes(plug, map::SirenSection, 8), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(Bytes(plug, map::EncryptionSection, 4), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(Bytes(plug, map::SingleToneSection, 16), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(Bytes(plug, map::RepeaterSection, 16), std::vector<uint8_t>(16, 0));
  // Bytes between the sections are not the options' own.
  EXPECT_EQ(plug.Byte(map::EncryptionSection + 4), 0xEE);
}

// With value and found both true, neither the defaults nor the clearing may run. The two sections
// hold different patterns, so settings copied from one to the other would show.
TEST(ApplyOptionChanges, OptionsKeptOnKeepTheirSettings) {
  CodePlug plug = Blank();
  Fill(plug, map::DtmfSection, 13, 0x91);
  Fill(plug, map::RepeaterSection, 16, 0x92);
  InstalledOptions options;
  options.DtmfTelephone = {true, true};
  options.Vrs = {true, true};
  ApplyOptionChanges(plug, options, 32);
  EXPECT_EQ(Bytes(plug, map::DtmfSection, 13), std::vector<uint8_t>(13, 0x91));
  EXPECT_EQ(Bytes(plug, map::RepeaterSection, 16), std::vector<uint8_t>(16, 0x92));
}

TEST(ApplyOptionChanges, The600SeriesTakesOverPttIdBits) {
  CodePlug plug = Blank();
  // Starting from all ones makes each cleared bit visible. Byte 0 goes from 0xFF to 0xCF and loses
  // bits 0x30, byte 1 keeps its low three bits, bytes 2 and 3 become zero, and byte 4 is left as
  // it was.
  Fill(plug, map::PttIdSection, 8, 0xFF);
  Fill(plug, map::SignallingSection, 16, 0xFF);
  InstalledOptions options;
  // Both options were already on, so the bits are taken over on an ordinary call and not just at
  // the moment the 600-series is switched on.
  options.Signalling600 = {true, true};
  options.VoiceStorage = {true, true};
  ApplyOptionChanges(plug, options, 32);
  EXPECT_EQ(Bytes(plug, map::PttIdSection, 5), (std::vector<uint8_t>{0xCF, 0x07, 0, 0, 0xFF}));
}

// Each flag pair reads {on now, on before}. Byte 1 differs between the two default images, so it
// alone tells which of them was written.
struct BoardCase {
  std::string what;
  OptionFlag standard;
  OptionFlag smart;
  uint8_t byte1;  // 0x2F standard, 0x36 smart, 0xCC untouched
};

// When one kind replaces the other, the kind now on picks the image. When a kind is switched off
// with nothing in its place, the image is still reset, to the defaults of the kind that went:
// smart status {false, true} gives 0x36.
TEST(ApplyOptionChanges, SignallingBoardDefaultsFollowTheKind) {
  const BoardCase cases[] = {
      {"standard switched off", {false, true}, {false, false}, 0x2F},
      {"standard switched on", {true, false}, {false, false}, 0x2F},
      {"standard to smart status", {false, true}, {true, false}, 0x36},
      {"smart status to standard", {true, false}, {false, true}, 0x2F},
      {"smart status switched off", {false, false}, {false, true}, 0x36},
      {"no change", {true, true}, {false, false}, 0xCC},
  };
  for (const BoardCase& c : cases) {
    CodePlug plug = Blank();
    plug.SignallingBoardImage.fill(0xCC);
    InstalledOptions options;
    options.Signalling1200 = c.standard;
    options.SmartStatus = c.smart;
    ApplyOptionChanges(plug, options, 32);
    EXPECT_EQ(plug.SignallingBoardImage[1], c.byte1) << c.what;
    // The remaining checks describe a default image, and the untouched row still holds 0xCC
    // everywhere.
    if (c.byte1 == 0xCC) continue;
    const bool smart = c.byte1 == 0x36;
    EXPECT_EQ(plug.SignallingBoardImage[32], smart ? 0x08 : 0x00) << c.what;
    EXPECT_EQ(plug.SignallingBoardImage[48], smart ? 0x01 : 0x00) << c.what;
    EXPECT_EQ(plug.SignallingBoardImage[50], smart ? 0x01 : 0x00) << c.what;
    // Bytes 21, 77 and 119 are the same in both default images, and 119 is the last byte of the
    // board, so the write covers its full length.
    EXPECT_EQ(plug.SignallingBoardImage[21], 0x09) << c.what;
    EXPECT_EQ(plug.SignallingBoardImage[77], 0xFF) << c.what;
    EXPECT_EQ(plug.SignallingBoardImage[119], 0x00) << c.what;
  }
}

TEST(ApplyOptionChanges, AdvancedEncryptionBoardAndModeArea) {
  CodePlug plug = Blank();
  plug.EncryptionBoardImage.fill(0x33);
  InstalledOptions options;
  // Only value is set, so the option counts as newly on and the board image gets its defaults over
  // the 0x33 marker.
  options.AdvancedEncryption.value = true;
  ApplyOptionChanges(plug, options, 32);
  const auto& board = plug.EncryptionBoardImage;
  EXPECT_EQ(plug.Byte(map::EncryptionSection), 0x82);
  EXPECT_EQ(board[0], 0x01);
  EXPECT_EQ(board[4], 0x88);
  // Byte 11 is the pointer to the mode area. It holds 0x18, which is why the count byte is looked
  // for at board[0x18] below.
  EXPECT_EQ(board[11], 0x18);
  EXPECT_EQ(board[15], 0x55);
  EXPECT_EQ(board[23], 0x52);
  EXPECT_EQ(board[0x18], 32);  // the count byte c holds the user count
  EXPECT_EQ(board[100], 0x00);

  // Fewer user modes: the area from E(new) to E(old) is cleared.
  CodePlug fewer = Blank();
  fewer.EncryptionBoardImage.fill(0x33);
  // The fill has overwritten the pointer, so it must be put back. Otherwise the area would be
  // taken to start at 0x33.
  fewer.EncryptionBoardImage[11] = 0x18;
  // The plug already holds the new count when the call is made, and the old one, 12, comes in as
  // the argument.
  fewer.Byte(map::UserModeCount) = 9;
  // On before and on now, so the defaults do not replace the marked image and only the mode area
  // is adjusted.
  options.AdvancedEncryption = {true, true};
  ApplyOptionChanges(fewer, options, 12);
  // The end is the pointer plus n, plus n / 2 rounded down, plus 2 for an odd n or 1 for an even
  // n. Nine modes give 24 + 9 + 4 + 2 = 39.
  const int from = 0x18 + 13 + 2;  // E(9): odd
  // Twelve modes give 24 + 12 + 6 + 1 = 43. Bytes 39 to 43 are therefore cleared with both ends
  // included, while 38 and 44 keep the marker.
  const int to = 0x18 + 18 + 1;    // E(12): even
  EXPECT_EQ(AdvancedModeAreaEnd(fewer, 9), from);
  EXPECT_EQ(AdvancedModeAreaEnd(fewer, 12), to);
  EXPECT_EQ(fewer.EncryptionBoardImage[0x18], 9);
  EXPECT_EQ(fewer.EncryptionBoardImage[from - 1], 0x33);
  for (int i = from; i <= to; ++i) EXPECT_EQ(fewer.EncryptionBoardImage[i], 0) << i;
  EXPECT_EQ(fewer.EncryptionBoardImage[to + 1], 0x33);

  // More user modes: only the byte at E(old) is cleared.
  CodePlug more = fewer;
  more.EncryptionBoardImage.fill(0x33);
  more.EncryptionBoardImage[11] = 0x18;
  more.Byte(map::UserModeCount) = 12;
  // The old count is now 9, so E(old) is 39, the same index as from.
  ApplyOptionChanges(more, options, 9);
  EXPECT_EQ(more.EncryptionBoardImage[from], 0);
  EXPECT_EQ(more.EncryptionBoardImage[from + 1], 0x33);
}

TEST(ApplyOptionChanges, AnAreaPointerNearTheBoardEndStaysOnTheBoard) {
  CodePlug plug = Blank();
  plug.EncryptionBoardImage.fill(0x33);
  // The pointer is a single byte, so 0xFF is the furthest start it can give. The old end is then
  // 639, which is 128 past the last board index, 511.
  plug.EncryptionBoardImage[11] = 0xFF;
  plug.Byte(map::UserModeCount) = 0;
  InstalledOptions options;
  options.AdvancedEncryption = {true, true};
  CodePlug before = plug;
  ApplyOptionChanges(plug, options, 255);  // E(255) = 255 + 382 + 2, past the board
  // The clearing is cut off at the board's last byte and not skipped altogether, so this byte must
  // have lost its 0x33.
  EXPECT_EQ(plug.EncryptionBoardImage[511], 0);
  EXPECT_EQ(plug.image[map::ModeTableStart], before.image[map::ModeTableStart]);
}

// Owner masks of an option that is gone would keep slaved bits allocated to
// nobody.
TEST(ApplyOptionChanges, OwnerMasksOfRemovedKindsAreCleared) {
  CodePlug plug = Blank();
  // Sets up a plug as full encryption and the 600-series leave it, with owner bits set in both
  // sections.
  plug.Byte(map::EncryptionSection) = 0x81;
  plug.Byte(map::EncryptionSection + map::EncryptionOwnerPos) = 0x03;
  plug.Byte(map::EncryptionSection + 3) = 0x08;
  plug.Byte(map::SignallingSection) = 0x85;
  plug.Byte(map::SignallingSection + map::SignallingOwnerPos) = 0x04;
  InstalledOptions options;
  // In each section one kind goes as another arrives in the same call. The section is never simply
  // zeroed, so the owner byte has to be cleared on its own.
  options.FullEncryption = {false, true};
  options.AdvancedEncryption = {true, false};
  options.Signalling600 = {false, true};
  options.Signalling1200 = {true, false};
  ApplyOptionChanges(plug, options, 32);
  EXPECT_EQ(plug.Byte(map::EncryptionSection), 0x82);
  EXPECT_EQ(plug.Byte(map::EncryptionSection + map::EncryptionOwnerPos), 0);
  EXPECT_EQ(plug.Byte(map::EncryptionSection + 3), 0x08);  // advanced keeps its XL bit
  EXPECT_EQ(plug.Byte(map::SignallingSection + map::SignallingOwnerPos), 0);
  // Byte 1 is 0x01 for the standard 1200-series and 0x03 for smart status, so this confirms which
  // kind took the section over.
  EXPECT_EQ(plug.Byte(map::SignallingSection + 1), 0x01);
}

}  // namespace
