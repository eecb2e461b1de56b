/*
 * Checks how a code plug is turned into the bytes of a data file and back, and which code plug
 * headers are accepted. The first tests call the encoder and decoder directly: the current
 * 8908-byte form, the shorter forms cut or rearranged from it, and lengths that must be refused
 * without changing the plug. The fixture then takes the same data through the save and load
 * screens, with typed file names and real files in a scratch directory. Most checks fill the
 * target plug with another seed first, so that replaced items and kept items can be told apart.
 * The last tests start from a blank plug and change its header for one rule at a time.
 */
#include "radio/model/radio_data_file.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "host/dos_files.hpp"
#include "radio/model/code_plug_check.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;
namespace layout = DataFileLayout;

// Fills every item of the code plug with a pattern that differs per item,
// so a byte landing in the wrong place shows.
void Fill(CodePlug& plug, uint8_t seed) {
  // The 8K class is needed because these tests compare the image up to its last byte, 8191.
  plug.SizeClass = kSize8K;
  // The sum wraps at 256. As 7 is odd, 256 neighbouring bytes all differ, so data shifted by a few
  // places cannot match by chance.
  for (size_t i = 0; i < plug.image.size(); ++i) plug.image[i] = static_cast<uint8_t>(i * 7 + seed);
  // A band the decoder accepts as it stands. One above 12 would come back as 0 and spoil the round
  // trip.
  plug.BandIndex = 11;
  plug.RadioDescription = std::string(kDescriptionLength, 'D');
  // The first letter follows the seed, so two plugs can have different descriptions: seed 5 gives
  // 'f' and seed 77 gives 'z'.
  plug.RadioDescription[0] = static_cast<char>('a' + seed % 26);
  for (size_t i = 0; i < plug.SignallingBoardImage.size(); ++i) {
    plug.SignallingBoardImage[i] = static_cast<uint8_t>(0x80 + i + seed);
  }
  for (size_t i = 0; i < plug.EncryptionBoardImage.size(); ++i) {
    plug.EncryptionBoardImage[i] = static_cast<uint8_t>(0x33 * i + seed);
  }
  plug.spare = static_cast<uint8_t>(0xA5 + seed);
}

// Compares item by item, so a failure names the item that differs.
void ExpectSameItems(const CodePlug& a, const CodePlug& b) {
  EXPECT_EQ(a.SizeClass, b.SizeClass);
  EXPECT_EQ(a.image, b.image);
  EXPECT_EQ(a.BandIndex, b.BandIndex);
  EXPECT_EQ(a.RadioDescription, b.RadioDescription);
  EXPECT_EQ(a.SignallingBoardImage, b.SignallingBoardImage);
  EXPECT_EQ(a.EncryptionBoardImage, b.EncryptionBoardImage);
  EXPECT_EQ(a.spare, b.spare);
}

TEST(RadioDataFileTest, TheCurrentFormHasTheFixedLayout) {
  CodePlug plug;
  Fill(plug, 1);
  // The two bytes differ, so a swapped byte order would show. The value is past the last band,
  // which does not matter here because the file is not decoded again.
  plug.BandIndex = 0x0102;
  // Shorter than its field, to show that the length byte holds the 13 characters in use while the
  // board image still starts at its fixed place.
  plug.RadioDescription = "ACME FLEET 12";
  const std::vector<uint8_t> file = EncodeDataFile(plug);
  // The size adds up as 1 for the class, 8192 for the image, 2 for the band, 80 for the length
  // byte and text, 120 and 512 for the two board images, and 1 for the spare byte.
  ASSERT_EQ(file.size(), 8908u);
  EXPECT_EQ(file[0], kSize8K);
  EXPECT_EQ(file[1], plug.image[0]);
  EXPECT_EQ(file[8192], plug.image[8191]);
  EXPECT_EQ(file[8193], 0x02);  // band low byte first
  EXPECT_EQ(file[8194], 0x01);
  EXPECT_EQ(file[8195], 13);
  EXPECT_EQ(std::string(file.begin() + 8196, file.begin() + 8209), "ACME FLEET 12");
  EXPECT_EQ(file[8275], plug.SignallingBoardImage[0]);
  EXPECT_EQ(file[8394], plug.SignallingBoardImage[119]);
  EXPECT_EQ(file[8395], plug.EncryptionBoardImage[0]);
  EXPECT_EQ(file[8906], plug.EncryptionBoardImage[511]);
  EXPECT_EQ(file[8907], plug.spare);
}

TEST(RadioDataFileTest, EachOlderFormLoadsWithItsLayout) {
  CodePlug source;
  Fill(source, 3);
  const std::vector<uint8_t> current = EncodeDataFile(source);

  // 3.0: SizeClass, image, band, description; board image zeroed.
  std::vector<uint8_t> v3(current.begin(), current.begin() + 8275);
  // 4.0: SizeClass, image, board image, band, description.
  std::vector<uint8_t> v4(current.begin(), current.begin() + 8193);
  // Here the board image comes before the band and description, so the pieces are joined in
  // another order: 8193 + 120 + 82 = 8395.
  v4.insert(v4.end(), current.begin() + 8275, current.begin() + 8395);
  v4.insert(v4.end(), current.begin() + 8193, current.begin() + 8275);
  ASSERT_EQ(v4.size(), 8395u);
  EXPECT_EQ(v4[8313], 11);  // band at 8313..8314
  // The cut current form: up to the first byte of the encryption image.
  std::vector<uint8_t> cut(current.begin(), current.begin() + 8396);

  // The two flags say what becomes of the items a form lacks: whether the signalling image is
  // zeroed, and whether the first encryption byte comes from the file.
  struct Row {
    const char* name;
    const std::vector<uint8_t>* file;
    bool board_zeroed;
    bool first_encryption_byte;
  } rows[] = {
      {"8275", &v3, true, false},
      {"8395", &v4, false, false},
      {"8396", &cut, false, true},
  };
  for (const Row& row : rows) {
    CodePlug plug;
    Fill(plug, 9);  // what memory held before the load
    const CodePlug before = plug;
    ASSERT_TRUE(DecodeDataFile(*row.file, plug)) << row.name;
    EXPECT_EQ(plug.SizeClass, source.SizeClass) << row.name;
    EXPECT_EQ(plug.image, source.image) << row.name;
    EXPECT_EQ(plug.BandIndex, source.BandIndex) << row.name;
    EXPECT_EQ(plug.RadioDescription, source.RadioDescription) << row.name;
    if (row.board_zeroed) {
      EXPECT_EQ(plug.SignallingBoardImage, decltype(plug.SignallingBoardImage){}) << row.name;
    } else {
      EXPECT_EQ(plug.SignallingBoardImage, source.SignallingBoardImage) << row.name;
    }
    // Apart from that one byte in the cut form, the encryption image and the spare byte keep what
    // the plug held before the load. They are not zeroed as the signalling image is.
    auto kept = before.EncryptionBoardImage;
    if (row.first_encryption_byte) kept[0] = source.EncryptionBoardImage[0];
    EXPECT_EQ(plug.EncryptionBoardImage, kept) << row.name;
    EXPECT_EQ(plug.spare, before.spare) << row.name;
  }
}

TEST(RadioDataFileTest, OtherLengthsAreRefusedAndTouchNothing) {
  // An empty file, then the neighbours on both sides of 8275 and of 8908. The length 8396 is left
  // out of the refused ones because it is a form that loads.
  for (size_t length : {size_t{0}, size_t{8274}, size_t{8276}, size_t{8907}, size_t{8909}}) {
    CodePlug plug;
    Fill(plug, 2);
    // The copy is taken before the call, so a decoder that wrote some items and then refused would
    // be caught.
    const CodePlug before = plug;
    EXPECT_FALSE(DecodeDataFile(std::vector<uint8_t>(length, 0xEE), plug)) << length;
    ExpectSameItems(plug, before);
  }
}

TEST(RadioDataFileTest, DescriptionLengthIsClampedAndABandPastTheLastIsNone) {
  struct Row {
    uint8_t length_byte;
    size_t expected_length;
    uint16_t band;
    uint16_t expected_band;
  } rows[] = {{0, 0, 0, 0}, {79, 79, 12, 12}, {80, 79, 13, 0}, {255, 79, 0xFFFF, 0}};
  // Length 79 and band 12 are the last values taken as they are. Length 80 is cut to 79, and band
  // 13 becomes 0.
  for (const Row& row : rows) {
    CodePlug source;
    std::vector<uint8_t> file = EncodeDataFile(source);
    file[layout::Description] = row.length_byte;
    // All 79 text bytes are filled, so the decoded string's length shows exactly where the clamp
    // took effect.
    std::fill(file.begin() + layout::Description + 1, file.begin() + layout::SignallingBoard, 'x');
    file[layout::BandIndex] = static_cast<uint8_t>(row.band & 0xFF);
    file[layout::BandIndex + 1] = static_cast<uint8_t>(row.band >> 8);
    CodePlug plug;
    ASSERT_TRUE(DecodeDataFile(file, plug));
    EXPECT_EQ(plug.RadioDescription, std::string(row.expected_length, 'x'));
    EXPECT_EQ(plug.BandIndex, row.expected_band);
  }
}

// Through the screens and a real file: save, then load into a code plug
// that held something else.
class RadioDataFileScreens : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests can rely on
  // drive C being mapped to the scratch directory.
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
  // Has to stay below t_, data_drive_ and listing_, since members are initialised in the order
  // they are declared and this one is built from them.
  DataFileContext context_{t_.host, data_drive_, listing_};
  // Set by the screen functions through a parameter, so each test checks it after the call.
  bool failed_ = false;
};

TEST_F(RadioDataFileScreens, SaveAndLoadGiveBackEveryItemByteForByte) {
  CodePlug saved;
  Fill(saved, 5);
  RadioDataRecord out(saved);
  // The keys are queued before the script runs, and the return at the end completes the name.
  t_.terminal.Type("fleet7\r");
  ASSERT_TRUE(t_.RunScript([&] { SaveDataFile(context_, out, failed_, kRadioDataExtension); }));
  ASSERT_FALSE(failed_);
  // The name was typed in lower case without an extension, and the file is found in upper case
  // with one added.
  EXPECT_EQ(drive_.ReadFile("FLEET7.KVD").size(), 8908u);

  CodePlug loaded;
  // Another seed than the saved plug's, so an item that the load left out would still differ in
  // the comparison.
  Fill(loaded, 77);
  RadioDataRecord in(loaded);
  t_.terminal.Type("FLEET7\r");
  ASSERT_TRUE(t_.RunScript([&] { LoadDataFile(context_, in, failed_, kRadioDataExtension); }));
  ASSERT_FALSE(failed_);
  ExpectSameItems(loaded, saved);
}

TEST_F(RadioDataFileScreens, LengthsNextToTheCurrentFormGiveFileLengthError) {
  for (size_t length : {size_t{8907}, size_t{8909}}) {
    // The content is all zeros because only the length matters: the file is refused for being one
    // byte short or one byte long.
    ASSERT_TRUE(drive_.WriteFile("NEAR.KVD", std::string(length, '\0')));
    CodePlug plug;
    Fill(plug, 4);
    const CodePlug before = plug;
    RadioDataRecord record(plug);
    ASSERT_TRUE(t_.RunScript([&] { ReadDataFile(t_.host, record, failed_, "C:NEAR.KVD"); }));
    EXPECT_TRUE(failed_) << length;
    EXPECT_TRUE(t_.ScreenContains("File length error")) << length;
    ExpectSameItems(plug, before);
  }
}

TEST_F(RadioDataFileScreens, OlderFormsSayWhichVersionMadeThem) {
  CodePlug source;
  Fill(source, 6);
  const std::vector<uint8_t> current = EncodeDataFile(source);
  struct Row {
    size_t length;
    const char* text;
  } rows[] = {
      {8275, "Reading data file created with KVEDIT Version 3.0 or earlier"},
      {8395, "Reading data file created with KVEDIT Version 4.0"},
  };
  for (const Row& row : rows) {
    // Both rows cut the current form, so the 8395 file has the length of version 4.0 but not its
    // order of items.
    ASSERT_TRUE(
        drive_.WriteFile("OLD.KVD", std::string(current.begin(), current.begin() + row.length)));
    CodePlug plug;
    RadioDataRecord record(plug);
    // A new host for each row, so the screen text and the time slept come from this read alone.
    TestHost t;
    t.host.files = &files_;
    ASSERT_TRUE(t.RunScript([&] { ReadDataFile(t.host, record, failed_, "C:OLD.KVD"); }));
    EXPECT_FALSE(failed_);
    EXPECT_TRUE(t.ScreenContains(row.text)) << row.length;
    // The message stays up for two seconds before the load goes on.
    EXPECT_EQ(t.terminal.SleptMilliseconds(), 2000);
    // Only the image is compared, because it sits at bytes 1 to 8192 in both old layouts. The
    // later items of the 8395 file are not in their 4.0 places.
    EXPECT_EQ(plug.image, source.image);
  }
}

// Header check: every blank code plug passes; each rule refuses the first
// value past its limit and accepts the limit itself.
TEST(CodePlugCheckTest, BlankCodePlugsPass) {
  for (uint8_t size : {kSize2K, kSize8K}) {
    CodePlug plug;
    BlankCodePlug(plug, size);
    // The cast makes a failure print a number, as a uint8_t would be written as a character.
    EXPECT_TRUE(ValidateCodePlugHeader(plug)) << int(size);
  }
}

TEST(CodePlugCheckTest, EachRuleRefusesAValuePastItsLimit) {
  // Each row gives one edit to a blank plug of the named size and says whether the header must
  // still pass.
  struct Row {
    const char* what;
    uint8_t size;
    std::function<void(CodePlug&)> change;
    bool passes;
  } rows[] = {
      {"size class 2", kSize2K, [](CodePlug& p) { p.SizeClass = 2; }, false},
      {"2K with 8K size word", kSize2K, [](CodePlug& p) { p.SetWord(map::SizeWord, 0x1FFF); },
       false},
      {"8K with 2K size word", kSize8K, [](CodePlug& p) { p.SetWord(map::SizeWord, 0x07FF); },
       false},
      {"no user modes", kSize2K, [](CodePlug& p) { p.Byte(map::UserModeCount) = 0; }, false},
      {"user above total", kSize2K,
       [](CodePlug& p) {
         // Both counts are within the 2K limit of 32, so the refusal can only come from user modes
         // exceeding the total.
         p.Byte(map::UserModeCount) = 10;
         p.Byte(map::TotalModeCount) = 9;
       },
       false},
      {"one user mode", kSize2K, [](CodePlug& p) { p.Byte(map::UserModeCount) = 1; }, true},
      {"33 modes in 2K", kSize2K, [](CodePlug& p) { p.Byte(map::TotalModeCount) = 33; }, false},
      {"65 modes in 8K", kSize8K, [](CodePlug& p) { p.Byte(map::TotalModeCount) = 65; }, false},
      {"32 codes in 2K", kSize2K, [](CodePlug& p) { p.Byte(map::CodeListCount) = 32; }, true},
      {"33 codes in 2K", kSize2K, [](CodePlug& p) { p.Byte(map::CodeListCount) = 33; }, false},
      {"64 codes in 8K", kSize8K, [](CodePlug& p) { p.Byte(map::CodeListCount) = 64; }, true},
      {"65 codes in 8K", kSize8K, [](CodePlug& p) { p.Byte(map::CodeListCount) = 65; }, false},
      {"16 MPL", kSize2K, [](CodePlug& p) { p.Byte(map::OperatorMplCount) = 16; }, true},
      {"17 MPL", kSize2K, [](CodePlug& p) { p.Byte(map::OperatorMplCount) = 17; }, false},
      {"width 23", kSize2K, [](CodePlug& p) { p.Byte(map::ModeRecordWidth) = 23; }, false},
      // 2K: 256 + 48 x 32 = 1792 = 0x0700, the blank code list base.
      {"table up to the code list", kSize2K, [](CodePlug& p) { p.Byte(map::ModeRecordWidth) = 48; },
       true},
      {"table into the code list", kSize2K, [](CodePlug& p) { p.Byte(map::ModeRecordWidth) = 49; },
       false},
      {"code list base zero", kSize2K, [](CodePlug& p) { p.SetWord(map::CodeListBase, 0); }, false},
      // 2K: 0x0730 + 4 x 48 = 0x07F0, the first byte of the radio's tail.
      {"code list up to the tail", kSize2K,
       [](CodePlug& p) { p.SetWord(map::CodeListBase, 0x0730); }, true},
      {"code list into the tail", kSize2K,
       [](CodePlug& p) { p.SetWord(map::CodeListBase, 0x0731); }, false},
      {"8K code list into the tail", kSize8K,
       [](CodePlug& p) { p.SetWord(map::CodeListBase, 0x1EB1); }, false},
      {"code list past the image", kSize8K,
       [](CodePlug& p) { p.SetWord(map::CodeListBase, 0xFFFF); }, false},
  };
  for (const Row& row : rows) {
    CodePlug plug;
    // Blanked anew for each row, so no edit carries over and a refusal is due to that row's change
    // alone.
    BlankCodePlug(plug, row.size);
    row.change(plug);
    EXPECT_EQ(ValidateCodePlugHeader(plug), row.passes) << row.what;
  }
}

}  // namespace
