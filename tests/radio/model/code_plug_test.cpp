/*
 * Checks how a code plug is created, cleared and protected by its checksum. Creation writes
 * defaults into the image, after which the mode limits are set and the working copies taken; later
 * code reads sizes and addresses from those copies. The checksum depends on that order, since it
 * sums the image only up to LastAddress. Some tests start from an image filled with a known byte,
 * so that a byte written or missed by mistake can be told from a default.
 */
#include "radio/model/code_plug.hpp"

#include <gtest/gtest.h>

#include "tests/support/test_host.hpp"

namespace map = CodePlugMap;

namespace {

// The size word is the last address of the image: 0x07FF for 2K, which is 2048 - 1, and 0x1FFF for
// 8K.
struct BlankCase {
  const char* name;
  uint8_t size_class;
  uint16_t size_word;
  uint16_t code_list_base;
  int modes;
  int max_code_entries;
};

class BlankCodePlugTest : public ::testing::TestWithParam<BlankCase> {};

TEST_P(BlankCodePlugTest, WritesTheDefaultsOfItsSize) {
  const BlankCase c = GetParam();
  CodePlug plug;
  // Starts from zeros, so the later checks for 0 prove that a byte was left alone.
  ClearCodePlug(plug);
  BlankCodePlug(plug, c.size_class);
  SetModeLimits(plug, c.size_class);
  TakeWorkingCopies(plug);

  EXPECT_EQ(plug.Word(map::SizeWord), c.size_word);
  EXPECT_EQ(plug.Word(map::CodeListBase), c.code_list_base);
  EXPECT_EQ(plug.Byte(map::UserModeCount), c.modes);
  EXPECT_EQ(plug.Byte(map::TotalModeCount), c.modes);
  const std::pair<int, uint8_t> header[] = {
      {map::HeaderByte5, 0x13},   {map::HeaderByte6, 7},          {map::HeaderByte7, 1},
      {map::ModeRecordWidth, 24}, {map::AlertVolumeByte, 8},      {map::DefaultSquelch, 4},
      {map::AlertToneFlags, 9},   {map::RadioFlags, 0x14},        {map::HomeMode, 1},
      {map::HeaderBytes20, 0xC0}, {map::HeaderBytes20 + 1, 0x20}, {map::HeaderByte40, 0xC0},
  };
  for (auto [offset, value] : header) EXPECT_EQ(plug.Byte(offset), value) << "offset " << offset;

  // Modes count from 1, and each record has to carry its own defaults.
  for (int mode = 1; mode <= c.modes; ++mode) {
    EXPECT_EQ(plug.Byte(plug.ModeRecord(mode) + map::ModeScanByte), 0xE5) << "mode " << mode;
    EXPECT_EQ(plug.Byte(plug.ModeRecord(mode) + map::ModeFeatureByte), 4) << "mode " << mode;
  }
  // The record after the last mode is untouched.
  EXPECT_EQ(plug.Byte(plug.ModeRecord(c.modes + 1) + map::ModeScanByte), 0);
  // The checksum is not computed when a code plug is created.
  EXPECT_EQ(plug.Word(map::ChecksumWord), 0);

  // These fields are the working copies and limits; they must agree with what the image holds.
  EXPECT_EQ(plug.LastAddress, c.size_word);
  EXPECT_EQ(plug.RecordWidth, 24);
  EXPECT_EQ(plug.CodeListAddress, c.code_list_base);
  EXPECT_EQ(plug.MaxCodeEntries, c.max_code_entries);
  EXPECT_EQ(plug.MaxModes, c.modes);
  EXPECT_EQ(plug.MplEntries, 16);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlankCodePlugTest,
                         ::testing::Values(BlankCase{"TwoK", kSize2K, 0x07FF, 0x0700, 32, 32},
                                           BlankCase{"EightK", kSize8K, 0x1FFF, 0x1E00, 64, 64}),
                         [](const testing::TestParamInfo<BlankCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(BlankCodePlug, KeepsEveryByteItDoesNotSet) {
  CodePlug plug;
  // 0x5A differs from the defaults checked above, so a byte that still holds it was not written.
  plug.image.fill(0x5A);
  BlankCodePlug(plug, kSize2K);
  EXPECT_EQ(plug.Byte(map::ChecksumWord), 0x5A);
  EXPECT_EQ(plug.Byte(map::SirenSection), 0x5A);
  EXPECT_EQ(plug.Byte(plug.ModeRecord(1) + map::ModeRxFrequency), 0x5A);
}

TEST(ClearCodePlug, ResetsWhatAnInputFills) {
  CodePlug plug;
  plug.image.fill(1);
  plug.SignallingBoardImage.fill(2);
  plug.RadioDescription = "OLD";
  plug.BandIndex = 7;
  ClearCodePlug(plug);
  for (uint8_t b : plug.image) ASSERT_EQ(b, 0);
  for (uint8_t b : plug.SignallingBoardImage) ASSERT_EQ(b, 0);
  // The cleared description is one blank, not an empty string.
  EXPECT_EQ(plug.RadioDescription, " ");
  EXPECT_EQ(plug.BandIndex, 0);
}

struct ChecksumCase {
  const char* name;
  int last_address;
  std::vector<std::pair<int, uint8_t>> bytes;
  uint16_t expected;
};

// The image is read as two-byte words, high byte first: 0x01 at address 4 and 0x13 at address 5
// give 0x0113. The sum keeps 16 bits, so 0xFFFF + 0x0002 ends as 0x0001.
TEST(Checksum, SumsBigEndianWordsFromAddressFour) {
  const ChecksumCase cases[] = {
      {"all zero", 0x07FF, {}, 0x0000},
      {"low byte of first word", 0x07FF, {{5, 0x13}}, 0x0013},
      {"both bytes of first word", 0x07FF, {{4, 0x01}, {5, 0x13}}, 0x0113},
      {"header bytes are not summed", 0x07FF, {{0, 0xFF}, {1, 0xFF}, {2, 0x12}, {3, 0x34}}, 0},
      {"last word of a 2K image", 0x07FF, {{0x07FE, 0x01}, {0x07FF, 0x02}}, 0x0102},
      {"bytes above a 2K image", 0x07FF, {{0x0800, 0x55}, {0x1FFF, 0x66}}, 0},
      {"last word of an 8K image", 0x1FFF, {{0x1FFE, 0x01}, {0x1FFF, 0x02}}, 0x0102},
      {"wraps at 16 bits", 0x07FF, {{4, 0xFF}, {5, 0xFF}, {6, 0x00}, {7, 0x02}}, 0x0001},
      {"range below four sums nothing", 3, {{4, 0x12}}, 0},
      // A size word from outside that runs past the image sums up to its end.
      {"last address past the image", 0xFFFF, {{0x1FFE, 0x01}, {0x1FFF, 0x02}}, 0x0102},
  };
  for (const ChecksumCase& c : cases) {
    CodePlug plug;
    // Set by hand, without creating a code plug, so each case controls the summed range alone.
    plug.LastAddress = c.last_address;
    for (auto [offset, value] : c.bytes) plug.Byte(offset) = value;
    EXPECT_EQ(ComputeChecksum(plug), c.expected) << c.name;
  }
}

TEST(Checksum, StoredChecksumVerifiesAndAChangedByteDoesNot) {
  TestHost t;
  CodePlug plug;
  BlankCodePlug(plug, kSize8K);
  // Must come before the checksum is stored, because LastAddress sets the range that is summed.
  TakeWorkingCopies(plug);
  StoreChecksum(plug);
  EXPECT_TRUE(VerifyChecksum(t.console, plug));
  EXPECT_EQ(t.Row(25).find("Bad check sum"), std::string::npos);

  // A single flipped bit is enough to change the sum. The address lies inside the 8K range.
  plug.Byte(0x1234) ^= 0x01;
  // Old text that has to be gone once the failure is shown.
  t.console.WriteAt(1, 3, "OLD SCREEN");
  EXPECT_FALSE(VerifyChecksum(t.console, plug));
  EXPECT_EQ(t.Row(3), std::string(80, ' '));  // the screen is cleared first
  EXPECT_EQ(t.Text(23, 25, 34), "Bad check sum. Can not enter data.");
  EXPECT_TRUE(t.Screen().At(23, 25).Blink());
}

}  // namespace
