// Copying a mode record and the advanced encryption per-mode values: whole
// records only inside the table, and the 12-bit values of two modes that
// share a board byte kept apart.

#include <gtest/gtest.h>

#include "radio/model/mode_table.hpp"

namespace {

namespace map = CodePlugMap;

CodePlug Blank(uint8_t size_class) {
  CodePlug plug;
  BlankCodePlug(plug, size_class);
  SetModeLimits(plug, size_class);
  TakeWorkingCopies(plug);
  return plug;
}

TEST(CopyModeRecord, CopiesTheWholeRecordAndNothingElse) {
  CodePlug plug = Blank(kSize2K);
  plug.Byte(map::ModeRecordWidth) = 26;
  TakeWorkingCopies(plug);
  for (int b = 0; b < 26; ++b) plug.Byte(plug.ModeRecord(3) + b) = static_cast<uint8_t>(0xA0 + b);
  CodePlug before = plug;
  ASSERT_TRUE(CopyModeRecord(plug, 3, 7));
  for (int i = 0; i < kImageSize; ++i) {
    const int in7 = i - plug.ModeRecord(7);
    const uint8_t want = in7 >= 0 && in7 < 26 ? static_cast<uint8_t>(0xA0 + in7) : before.Byte(i);
    ASSERT_EQ(plug.Byte(i), want) << "offset " << i;
  }
}

TEST(CopyModeRecord, RecordsOutsideTheTableAreRefused) {
  CodePlug plug = Blank(kSize2K);
  const CodePlug before = plug;
  EXPECT_FALSE(CopyModeRecord(plug, 1, 33));
  EXPECT_FALSE(CopyModeRecord(plug, 0, 2));
  EXPECT_FALSE(CopyModeRecord(plug, 33, 2));
  EXPECT_EQ(plug.image, before.image);
}

TEST(AdvancedModeValue, LayoutAndSharedKeyByte) {
  CodePlug plug = Blank(kSize2K);
  plug.EncryptionBoardImage[11] = 0x18;  // count byte at 24
  WriteAdvancedModeValue(plug, 1, {0x11, 0x0A});
  WriteAdvancedModeValue(plug, 2, {0x22, 0x0B});
  WriteAdvancedModeValue(plug, 3, {0x33, 0x0C});
  WriteAdvancedModeValue(plug, 4, {0x44, 0x0D});
  const auto& board = plug.EncryptionBoardImage;
  // Modes 1 and 2: flags at c + 1 and c + 3, keys in the low and high
  // nibble of c + 2; modes 3 and 4 likewise from c + 4.
  EXPECT_EQ(board[25], 0x11);
  EXPECT_EQ(board[26], 0xBA);
  EXPECT_EQ(board[27], 0x22);
  EXPECT_EQ(board[28], 0x33);
  EXPECT_EQ(board[29], 0xDC);
  EXPECT_EQ(board[30], 0x44);
  WriteAdvancedModeValue(plug, 2, {0x20, 0x01});
  EXPECT_EQ(ReadAdvancedModeValue(plug, 1), (AdvancedModeValue{0x11, 0x0A}));
  EXPECT_EQ(ReadAdvancedModeValue(plug, 2), (AdvancedModeValue{0x20, 0x01}));
  EXPECT_EQ(board[24], 0x00) << "the count byte stays";
}

TEST(AdvancedModeValue, PositionsPastTheBoardAreNotWritten) {
  CodePlug plug = Blank(kSize8K);
  plug.EncryptionBoardImage[11] = 0xFF;
  // Mode 255 would sit at 255 + 255 + 127 = 637, past the 512 bytes.
  const auto board = plug.EncryptionBoardImage;
  WriteAdvancedModeValue(plug, 255, {0x55, 0x05});
  EXPECT_EQ(plug.EncryptionBoardImage, board);
  EXPECT_EQ(ReadAdvancedModeValue(plug, 255), AdvancedModeValue{});
}

}  // namespace
