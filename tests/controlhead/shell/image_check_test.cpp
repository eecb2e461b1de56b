// Control head data files whose header does not fit their size, loaded as
// a technician would from the input selection: each is refused as a bad
// checksum is, with a checksum that matches what the header says, and
// nothing of it stays in the image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/shell/control_head_programmer.hpp"
#include "host/dos_files.hpp"
#include "tests/controlhead/head_image_fixture.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = ControlHeadMap;
namespace layout = ControlHeadDataFileLayout;

struct FileCase {
  const char* name;
  HeadSize size;  // of the blank image in the file
  uint8_t size_flag;
  int offset;  // a header byte to change, or -1
  uint8_t value;
  bool accepted;
};

const FileCase kFiles[] = {
    {"2K", HeadSize::TwoK, 1, -1, 0, true},
    {"8K", HeadSize::EightK, 0, -1, 0, true},
    {"8K with two DEK units", HeadSize::EightK, 0, map::DekUnitCount, 2, true},
    {"size flag 1 on an 8K image", HeadSize::EightK, 1, -1, 0, false},
    {"size flag 0 on a 2K image", HeadSize::TwoK, 0, -1, 0, false},
    {"size flag 5", HeadSize::EightK, 5, -1, 0, false},
    {"key table pointer 00 00", HeadSize::TwoK, 1, map::KeyTablePointer + 1, 0x00, false},
    {"lamp table pointer 9F FF", HeadSize::EightK, 0, map::LampTablePointer, 0x9F, false},
    {"last address FF FF", HeadSize::EightK, 0, map::LastAddressWord, 0xFF, false},
    {"byte 7 = 1 in a 2K image", HeadSize::TwoK, 1, map::DekUnitCount, 1, false},
    {"byte 7 = 5 in an 8K image", HeadSize::EightK, 0, map::DekUnitCount, 5, false},
};

// The file: the blank image with its change, the checksum the loader will
// find good for the header as it stands, the size flag of the case.
std::string FileOf(const FileCase& c) {
  ControlHeadImage image = BlankHead(c.size);
  image.RadioDescription = c.name;
  if (c.offset >= 0) image.Byte(c.offset) = c.value;
  // Pointer pairs get the same value in both bytes of the word.
  if (c.offset == map::LampTablePointer || c.offset == map::LastAddressWord) {
    image.Byte(c.offset + 1) = 0xFF;
  }
  if (c.offset == map::KeyTablePointer + 1) image.Byte(map::KeyTablePointer) = 0x00;
  image.SizeClass = c.size_flag == kTwoKSizeFlag ? HeadSize::TwoK : HeadSize::EightK;
  LoadImagePointers(image);
  ComputeImageChecksum(image);
  std::vector<uint8_t> file = EncodeControlHeadDataFile(image);
  file[layout::SizeFlag] = c.size_flag;
  return std::string(file.begin(), file.end());
}

TEST(HeadImageCheckTest, LoadedFilesWhoseHeaderDoesNotFitTheirSizeAreRefused) {
  for (const FileCase& c : kFiles) {
    TempDrive dir;
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(dir.WriteFile("HEAD.KHD", FileOf(c))) << c.name;
    host::DosFiles files;
    ASSERT_TRUE(files.MapDrive('C', dir.Path()));
    TestHost t;
    t.host.files = &files;
    ControlHeadProgram program(t.host);
    program.DataDrive = 'C';
    t.terminal.Type("LHEAD\r").Type("Y");
    bool acquired = false;
    const bool ended = t.RunScript([&] { acquired = AcquireImage(program); });
    EXPECT_EQ(acquired, c.accepted) << c.name;
    EXPECT_EQ(ended, c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_EQ(program.image.RadioDescription, c.name);
      continue;
    }
    // Back on the input selection with the checksum's message.
    EXPECT_EQ(Trim(t.Row(25)), "Bad check sum. Can not enter data.") << c.name;
    EXPECT_TRUE(t.ScreenContains("CONTROL HEAD EEPROM PROGRAMMER")) << c.name;
    EXPECT_EQ(program.image.bytes, ControlHeadImage{}.bytes) << c.name;
    EXPECT_EQ(program.image.RadioDescription, " ") << c.name;
  }
}

}  // namespace
