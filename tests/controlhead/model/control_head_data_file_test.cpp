/*
 * Checks the record that a control head image is saved as, first in memory and then through the
 * file screens on a scratch drive. The in-memory tests encode an image into bytes and decode bytes
 * back, covering byte positions, the round trip, refused lengths and out-of-range header values.
 * The screen tests queue typed keys, run a save or load inside a script, and then look at the
 * file, the screen and the failure flag. A refused record must leave the target image as it was,
 * so those tests compare it with a copy taken beforehand.
 */
#include "controlhead/model/control_head_data_file.hpp"

#include <gtest/gtest.h>

#include "host/dos_files.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace layout = ControlHeadDataFileLayout;

// Every byte of the image and the description differ, so a byte landing
// in the wrong place shows.
void Fill(ControlHeadImage& image, HeadSize size, uint8_t seed) {
  image.SizeClass = size;
  for (size_t i = 0; i < image.bytes.size(); ++i) {
    // 13 is odd, so the pattern runs through all 256 values before it repeats. Seeds 3 and 9
    // therefore differ at every index, and a shift by one byte shows as well.
    image.bytes[i] = static_cast<uint8_t>(i * 13 + seed);
  }
  image.RadioDescription = std::string(kHeadDescriptionLength, 'D');
  // The first letter follows the seed, 'd' for 3 and 'j' for 9, so two fills also differ in their
  // descriptions.
  image.RadioDescription[0] = static_cast<char>('a' + seed % 26);
}

// The 6225 bytes are 1 size flag, 6144 image bytes, 1 length byte and 79 bytes of text. The flag
// moves each image byte up by one, so image byte 6143 lands at 6144.
TEST(ControlHeadDataFileTest, TheRecordHasTheFixedLayout) {
  for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
    ControlHeadImage image;
    Fill(image, size, 1);
    image.RadioDescription = "UNIT 40 FRONT";
    const std::vector<uint8_t> file = EncodeControlHeadDataFile(image);
    ASSERT_EQ(file.size(), 6225u);
    EXPECT_EQ(file[0], size == HeadSize::TwoK ? 1 : 0);
    EXPECT_EQ(file[1], image.bytes[0]);
    EXPECT_EQ(file[7], image.bytes[6]);
    EXPECT_EQ(file[6144], image.bytes[6143]);
    // The text is 13 characters long and fills 6146 to 6158; from 6159 to the end the field is
    // padded with zeros.
    EXPECT_EQ(file[6145], 13);
    EXPECT_EQ(std::string(file.begin() + 6146, file.begin() + 6159), "UNIT 40 FRONT");
    EXPECT_EQ(file[6159], 0);
    EXPECT_EQ(file[6224], 0);
  }
}

TEST(ControlHeadDataFileTest, DecodingGivesBackTheImageSizeAndDescription) {
  for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
    ControlHeadImage saved;
    Fill(saved, size, 3);
    ControlHeadImage loaded;
    // The target starts with the opposite size and another seed, so a field that decoding failed
    // to set would not match.
    Fill(loaded, size == HeadSize::TwoK ? HeadSize::EightK : HeadSize::TwoK, 9);
    ASSERT_TRUE(DecodeControlHeadDataFile(EncodeControlHeadDataFile(saved), loaded));
    EXPECT_EQ(loaded.SizeClass, saved.SizeClass);
    EXPECT_EQ(loaded.bytes, saved.bytes);
    EXPECT_EQ(loaded.RadioDescription, saved.RadioDescription);
  }
}

TEST(ControlHeadDataFileTest, OtherLengthsAreRefusedAndTouchNothing) {
  // 6224 and 6226 sit one byte either side of the right length. A leading 0x01 stands for TwoK, so
  // taking the flag before checking the length would change this EightK image.
  for (size_t length : {size_t{0}, size_t{6224}, size_t{6226}, size_t{8908}}) {
    ControlHeadImage image;
    Fill(image, HeadSize::EightK, 2);
    const ControlHeadImage before = image;
    EXPECT_FALSE(DecodeControlHeadDataFile(std::vector<uint8_t>(length, 0x01), image)) << length;
    EXPECT_EQ(image.bytes, before.bytes);
    EXPECT_EQ(image.SizeClass, before.SizeClass);
    EXPECT_EQ(image.RadioDescription, before.RadioDescription);
  }
}

// Only flag 1 gives TwoK; 0, 2 and 0xFF all give EightK. Length bytes above 79 are held to 79, the
// room left in the record.
TEST(ControlHeadDataFileTest, DescriptionLengthAndSizeFlagAreKeptInRange) {
  struct Row {
    uint8_t length_byte;
    size_t expected_length;
    uint8_t flag;
    HeadSize expected_size;
  } rows[] = {
      {0, 0, 1, HeadSize::TwoK},
      {79, 79, 0, HeadSize::EightK},
      {80, 79, 2, HeadSize::EightK},
      {255, 79, 0xFF, HeadSize::EightK},
  };
  for (const Row& row : rows) {
    std::vector<uint8_t> file = EncodeControlHeadDataFile(ControlHeadImage{});
    file[layout::SizeFlag] = row.flag;
    file[layout::Description] = row.length_byte;
    // With the whole field set to 'x', the length byte alone decides how much text comes back.
    std::fill(file.begin() + layout::Description + 1, file.end(), 'x');
    ControlHeadImage image;
    ASSERT_TRUE(DecodeControlHeadDataFile(file, image));
    EXPECT_EQ(image.RadioDescription, std::string(row.expected_length, 'x'));
    EXPECT_EQ(image.SizeClass, row.expected_size) << int(row.flag);
  }
  // A description longer than the field is cut on saving.
  ControlHeadImage image;
  image.RadioDescription = std::string(100, 'y');
  const std::vector<uint8_t> file = EncodeControlHeadDataFile(image);
  ASSERT_EQ(file.size(), 6225u);
  EXPECT_EQ(file[layout::Description], 79);
  // Offset 6224 is 6146 + 78, the 79th character: a full field has no terminating zero.
  EXPECT_EQ(file[6224], 'y');
}

// Through the shared file screens and a real file.
class ControlHeadDataFileScreens : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so no test works without its drive.
  void SetUp() override {
    if (!drive_.Ok()) GTEST_SKIP() << "no scratch directory could be made";
    ASSERT_TRUE(files_.MapDrive('C', drive_.Path()));
    t_.host.files = &files_;
  }
  TempDrive drive_;
  host::DosFiles files_;
  TestHost t_;
  char data_drive_ = 'C';
  bool listing_ = true;
  // Must stay below the three members it is built from, since members are initialised in
  // declaration order.
  DataFileContext context_{t_.host, data_drive_, listing_};
  bool failed_ = false;
};

TEST_F(ControlHeadDataFileScreens, SaveAndLoadGiveBackTheImageByteForByte) {
  ControlHeadImage saved;
  CreateBlankImage(saved, HeadSize::EightK, HeadUnit::Rear);
  SetSizeLayout(saved, HeadSize::EightK);
  LoadImagePointers(saved);
  saved.RadioDescription = "REAR HEAD CAR 12";
  // Done once the bytes are set, so that the loaded copy has a matching sum to be checked against.
  ComputeImageChecksum(saved);
  ControlHeadDataFile out(saved);
  // Keys are queued before the script runs. The name is typed in lower case without an extension,
  // yet the file appears as CAR12.KHD.
  t_.terminal.Type("car12\r");
  ASSERT_TRUE(
      t_.RunScript([&] { SaveDataFile(context_, out, failed_, kControlHeadDataExtension); }));
  ASSERT_FALSE(failed_);
  EXPECT_EQ(drive_.ReadFile("CAR12.KHD").size(), 6225u);

  ControlHeadImage loaded;
  ControlHeadDataFile in(loaded);
  t_.terminal.Type("CAR12\r");
  ASSERT_TRUE(
      t_.RunScript([&] { LoadDataFile(context_, in, failed_, kControlHeadDataExtension); }));
  ASSERT_FALSE(failed_);
  EXPECT_EQ(loaded.SizeClass, HeadSize::EightK);
  EXPECT_EQ(loaded.bytes, saved.bytes);
  EXPECT_EQ(loaded.RadioDescription, "REAR HEAD CAR 12");
  LoadImagePointers(loaded);
  // CheckImageChecksum returns true on a mismatch, so false means the sum still agrees after the
  // trip through the file.
  EXPECT_FALSE(CheckImageChecksum(loaded));
}

TEST_F(ControlHeadDataFileScreens, AShortOrLongFileGivesFileLengthError) {
  for (size_t length : {size_t{6224}, size_t{6226}}) {
    ASSERT_TRUE(drive_.WriteFile("NEAR.KHD", std::string(length, '\1')));
    ControlHeadImage image;
    Fill(image, HeadSize::TwoK, 4);
    const ControlHeadImage before = image;
    ControlHeadDataFile record(image);
    // ReadDataFile takes the full name directly, so no keys need to be queued.
    ASSERT_TRUE(t_.RunScript([&] { ReadDataFile(t_.host, record, failed_, "C:NEAR.KHD"); }));
    EXPECT_TRUE(failed_) << length;
    EXPECT_TRUE(t_.ScreenContains("File length error")) << length;
    EXPECT_EQ(image.bytes, before.bytes);
    EXPECT_EQ(image.SizeClass, HeadSize::TwoK);
  }
}

}  // namespace
