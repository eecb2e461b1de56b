// S on the output selection: the checksum, the description confirmation and
// the SAVE FILE screen; a saved file or a kept existing one returns to the
// SYSTEM MENU, a save without a name or with an I/O error shows the output
// screen again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dos_files.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/shell/output_selection.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

const std::string kOutputTitle = "      EEPROM PROGRAMMER       ";

bool IsOutputSelection(const host::TextScreen& s) {
  return s.TextAt(25, 8, 30) == kOutputTitle;
}

class OutputSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dir_.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files_.MapDrive('C', dir_.Path()));
    t_.host.files = &files_;
    BlankCodePlug(program_.plug, kSize8K);
    SetModeLimits(program_.plug, kSize8K);
    TakeWorkingCopies(program_.plug);
    program_.plug.Byte(map::ModeTableStart) = 0x5A;  // an edit the checksum must cover
  }
  // Runs the output selection; true when it returned to the SYSTEM MENU.
  bool Run(std::string_view keys) {
    t_.terminal.Type(keys);
    return t_.RunScript([&] { OutputSelection(program_); });
  }

  TempDrive dir_;
  host::DosFiles files_;
  TestHost t_;
  RadioProgram program_{t_.host};
};

TEST_F(OutputSaveTest, SaveConfirmsTheDescriptionAndWritesTheFileWithItsChecksum) {
  // S; no description yet, so it is asked for and then confirmed; the name.
  EXPECT_TRUE(Run("Sfleet 9\rYfleet9\r"));
  const std::string file = dir_.ReadFile("FLEET9.KVD");
  ASSERT_EQ(file.size(), 8908u);
  CodePlug saved;
  ASSERT_TRUE(DecodeDataFile(std::vector<uint8_t>(file.begin(), file.end()), saved));
  EXPECT_EQ(saved.RadioDescription, "FLEET 9");
  EXPECT_EQ(saved.image, program_.plug.image);
  saved.LastAddress = kLastAddress8K;
  EXPECT_EQ(saved.Word(map::ChecksumWord), ComputeChecksum(saved));
  EXPECT_NE(saved.Word(map::ChecksumWord), 0);
  // The description question came before the file name.
  bool asked = false;
  for (const host::TextScreen& s : t_.terminal.Snapshots()) {
    asked = asked || s.TextAt(1, 10, 36) == "Is this description correct?  (Y/N) ";
    if (s.TextAt(1, 1, 9) == "SAVE FILE") {
      EXPECT_TRUE(asked);
    }
  }
  EXPECT_TRUE(asked);
}

TEST_F(OutputSaveTest, SaveWithoutANameShowsTheOutputScreenAgain) {
  program_.plug.RadioDescription = "FLEET 9";
  EXPECT_FALSE(Run("SY\r"));
  EXPECT_TRUE(IsOutputSelection(t_.Screen()));
  EXPECT_NE(t_.Row(25).find("Data File not stored."), std::string::npos);
  EXPECT_EQ(dir_.Listing(), "");
}

TEST_F(OutputSaveTest, AnExistingFileKeptOnNReturnsToTheMenuWithNothingWritten) {
  ASSERT_TRUE(dir_.WriteFile("FLEET9.KVD", "the old record"));
  program_.plug.RadioDescription = "FLEET 9";
  EXPECT_TRUE(Run("SYFLEET9\rN"));
  EXPECT_EQ(dir_.ReadFile("FLEET9.KVD"), "the old record");
  EXPECT_EQ(t_.terminal.Snapshots().back().TextAt(10, 5, 54),
            "File already exist do you wish to write over it? (Y/N)");
}

TEST_F(OutputSaveTest, AWriteErrorShowsTheOutputScreenAgainAndKeepsTheOldFile) {
  ASSERT_TRUE(dir_.WriteFile("FLEET9.KVD", "the old record"));
  program_.plug.RadioDescription = "FLEET 9";
  files_.InjectFault(host::DosOp::Write, host::dos::kDiskWriteError);
  EXPECT_FALSE(Run("SYFLEET9\rY"));
  EXPECT_TRUE(IsOutputSelection(t_.Screen()));
  EXPECT_NE(t_.Row(25).find("Disk write error"), std::string::npos);
  EXPECT_EQ(dir_.ReadFile("FLEET9.KVD"), "the old record");
  EXPECT_EQ(dir_.Listing(), "FLEET9.KVD");
}

}  // namespace
