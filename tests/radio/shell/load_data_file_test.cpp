// The input selection's data file keys: L with its confirmation, checksum
// and header check; D, E and Y.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/dos_files.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

// The row is padded to 39 characters, the same width that IsInputSelection reads, so the
// comparison is exact, spaces included.
const std::string kInputTitle = "         RADIO EEPROM PROGRAMMER       ";

// Tells the input selection from other screens by its title at column 20, row 3. Tests use it to
// show that the program is back there and waiting for a key.
bool IsInputSelection(const host::TextScreen& s) {
  return s.TextAt(20, 3, 39) == kInputTitle;
}

// A data file holding a blank code plug of the size with its checksum
// stored, then changed by edit (which may spoil the checksum or the header).
std::string PlugFile(uint8_t size, const std::string& description,
                     const std::function<void(CodePlug&)>& edit = {}, bool store = true) {
  CodePlug plug;
  BlankCodePlug(plug, size);
  TakeWorkingCopies(plug);
  plug.RadioDescription = description;
  // The edit runs before the checksum is stored, so a spoiled field still ends up under a matching
  // checksum. Passing store as false leaves the checksum word as the blank code plug had it.
  if (edit) edit(plug);
  if (store) StoreChecksum(plug);
  const std::vector<uint8_t> bytes = EncodeDataFile(plug);
  return std::string(bytes.begin(), bytes.end());
}

class LoadShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here also keeps the test body from running, so no test touches files without a mapped
    // drive.
    if (!dir_.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files_.MapDrive('C', dir_.Path()));
    t_.host.files = &files_;
  }
  // Runs the input selection alone; true when it returned.
  bool Select(std::string_view keys) {
    t_.terminal.Type(keys);
    // False means the typed keys ran out while the selection was still waiting for another one.
    return t_.RunScript([&] { InputSelection(program_); });
  }
  // The screen as it stood when the k-th key from the end was asked for.
  const host::TextScreen& Asked(size_t from_end) {
    // from_end must be smaller than the number of snapshots, since the unsigned subtraction would
    // otherwise wrap round.
    const auto& shots = t_.terminal.Snapshots();
    return shots[shots.size() - 1 - from_end];
  }

  TempDrive dir_;
  host::DosFiles files_;
  TestHost t_;
  // Initialised from t_.host, so t_ has to stay declared above it.
  RadioProgram program_{t_.host};
};

TEST_F(LoadShellTest, LoadShowsTheFileForConfirmationAndYesTakesIt) {
  struct Row {
    uint8_t size;
    const char* shown;
  } rows[] = {{kSize8K, "EIGHT K (Q250)"}, {kSize2K, "TWO K (Standard)"}};
  // Both rows run on the same program_, so the 2K file is loaded over the 8K code plug and has to
  // replace its size and addresses.
  for (const Row& row : rows) {
    ASSERT_TRUE(dir_.WriteFile("fleet.kvd", PlugFile(row.size, "CITY FLEET 7")));
    ASSERT_TRUE(Select("Lfleet\rY")) << row.shown;
    EXPECT_TRUE(program_.KeepRunning);
    EXPECT_EQ(program_.choice, InputChoice::Load);
    EXPECT_EQ(program_.plug.SizeClass, row.size);
    EXPECT_EQ(program_.plug.RadioDescription, "CITY FLEET 7");
    EXPECT_EQ(program_.plug.LastAddress, program_.plug.Word(map::SizeWord));

    const host::TextScreen& s = Asked(0);  // the Y was asked for here
    EXPECT_EQ(s.TextAt(1, 5, 18), "File Description :");
    EXPECT_EQ(s.TextAt(1, 6, 12), "CITY FLEET 7");
    // Background 7 with foreground 0 is reverse video: the values taken from the file stand out
    // from their labels.
    EXPECT_EQ(s.At(1, 6).Background(), 7);
    EXPECT_EQ(s.At(1, 6).Foreground(), 0);
    EXPECT_EQ(s.TextAt(1, 8, 26), "Radio EEPROM size        :");
    EXPECT_EQ(s.TextAt(28, 8, static_cast<int>(std::string(row.shown).size())), row.shown);
    EXPECT_EQ(s.At(28, 8).Background(), 7);
    EXPECT_EQ(s.TextAt(1, 10, 32), "Is this the correct file?  (Y/N)");
    EXPECT_EQ(s.At(1, 10).Foreground(), 15);
  }
}

TEST_F(LoadShellTest, AnsweringNoReturnsToTheInputSelection) {
  ASSERT_TRUE(dir_.WriteFile("FLEET.KVD", PlugFile(kSize8K, "CITY FLEET 7")));
  // After N the selection waits for a key the script no longer has, hence false.
  EXPECT_FALSE(Select("LFLEET\rN"));
  EXPECT_TRUE(IsInputSelection(t_.Screen()));
  EXPECT_FALSE(t_.ScreenContains("Is this the correct file?"));
}

TEST_F(LoadShellTest, ACodePlugCreatedAfterARejectedFileIsBlank) {
  // The rejected file carries a band, a siren option, a mode frequency and a
  // signalling board byte, none of which the blank defaults set.
  const auto edit = [](CodePlug& p) {
    p.BandIndex = 3;
    p.Byte(map::SirenSection) = 0x80;
    p.Byte(p.ModeRecord(1) + map::ModeRxFrequency) = 0x5A;
    p.SignallingBoardImage[5] = 0x42;
  };
  // The last key, 2, is read by the input selection once the file has been turned down, and
  // creates a 2K code plug. The rejected file is 8K, so a leftover size class would show as well.
  struct Row {
    const char* what;
    std::string file;
    const char* keys;
  } rows[] = {
      {"answered no", PlugFile(kSize8K, "REJECTED", edit), "LREJECT\rN2"},
      {"bad checksum", PlugFile(kSize8K, "REJECTED", edit, false), "LREJECT\rY2"},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(dir_.WriteFile("REJECT.KVD", row.file));
    ASSERT_TRUE(Select(row.keys)) << row.what;
    // The reference is built by the same BlankCodePlug call, so the whole image is compared and
    // not just the bytes that edit changed.
    CodePlug blank;
    BlankCodePlug(blank, kSize2K);
    const CodePlug& plug = program_.plug;
    EXPECT_EQ(plug.SizeClass, kSize2K) << row.what;
    EXPECT_TRUE(plug.image == blank.image) << row.what;
    EXPECT_EQ(plug.BandIndex, 0) << row.what;
    EXPECT_EQ(plug.RadioDescription, " ") << row.what;
    EXPECT_TRUE(plug.SignallingBoardImage == blank.SignallingBoardImage) << row.what;
  }
}

TEST_F(LoadShellTest, RefusedFilesShowTheirMessageOnTheInputSelection) {
  // The forged rows store the checksum after the edit, so they get past the checksum test and
  // reach the range check. The first row skips storing it and stops at the checksum. The short
  // file is refused before the confirmation question, so its keys leave out the Y.
  struct Row {
    const char* what;
    std::string file;
    const char* message;
    const char* keys = "LBAD\rY";
  } rows[] = {
      {"checksum off",
       PlugFile(
           kSize8K, "X", [](CodePlug& p) { p.Byte(300) ^= 1; }, false),
       "Bad check sum. Can not enter data."},
      {"forged checksum, no user modes",
       PlugFile(kSize2K, "X", [](CodePlug& p) { p.Byte(map::UserModeCount) = 0; }),
       "Out of range data. Can not edit data."},
      {"forged checksum, size class against size word",
       PlugFile(kSize2K, "X", [](CodePlug& p) { p.SizeClass = kSize8K; }),
       "Out of range data. Can not edit data."},
      {"code list past the image",
       PlugFile(kSize8K, "X", [](CodePlug& p) { p.SetWord(map::CodeListBase, 0xFFF0); }),
       "Out of range data. Can not edit data."},
      {"too short", std::string(100, '\0'), "File length error", "LBAD\r"},
  };
  // Each row overwrites the same BAD.KVD, and the message is looked for anywhere in row 25.
  for (const Row& row : rows) {
    ASSERT_TRUE(dir_.WriteFile("BAD.KVD", row.file));
    EXPECT_FALSE(Select(row.keys)) << row.what;
    const host::TextScreen& s = t_.Screen();
    EXPECT_TRUE(IsInputSelection(s)) << row.what;
    EXPECT_NE(s.RowText(25).find(row.message), std::string::npos) << row.what;
  }
}

TEST_F(LoadShellTest, LoadWithoutANameReturnsQuietly) {
  EXPECT_FALSE(Select("L\r"));
  EXPECT_TRUE(IsInputSelection(t_.Screen()));
  // The message row must be entirely blank: giving no name is not reported as an error.
  EXPECT_EQ(t_.Row(25), std::string(80, ' '));
}

TEST_F(LoadShellTest, DChangesTheDataDriveShownAndUsed) {
  TempDrive other;
  ASSERT_TRUE(other.Ok());
  ASSERT_TRUE(files_.MapDrive('A', other.Path()));
  // The file exists on drive A alone, so loading it proves that the new drive is used as well as
  // shown. It is written in lower case and asked for in upper case.
  ASSERT_TRUE(other.WriteFile("floppy.kvd", PlugFile(kSize2K, "ON DRIVE A")));
  ASSERT_TRUE(Select("Da\rLFLOPPY\rY"));
  EXPECT_EQ(program_.DataDrive, 'A');
  EXPECT_EQ(program_.plug.RadioDescription, "ON DRIVE A");
  bool line_seen = false;
  // The drive line is searched for in all snapshots because the confirmation screen has followed
  // it by the end.
  for (const host::TextScreen& s : t_.terminal.Snapshots()) {
    line_seen = line_seen || s.RowText(15).find("default Drive (A:)") != std::string::npos;
  }
  EXPECT_TRUE(line_seen);
}

TEST_F(LoadShellTest, EAndYRenameAndDeleteOnTheDataDrive) {
  ASSERT_TRUE(dir_.WriteFile("OLD.KVD", "x"));
  ASSERT_TRUE(dir_.WriteFile("TAKEN.KVD", "y"));
  // Renaming onto a name already in use must fail and leave both files in place.
  EXPECT_FALSE(Select("EOLD\rTAKEN\r"));
  EXPECT_TRUE(IsInputSelection(t_.Screen()));
  EXPECT_NE(t_.Row(25).find("File access denied"), std::string::npos);
  EXPECT_EQ(dir_.Listing(), "OLD.KVD TAKEN.KVD");

  // Carries on with the files left by the refused rename: OLD becomes NEW, then TAKEN is deleted
  // once the last Y confirms it, which leaves NEW.KVD alone.
  EXPECT_FALSE(Select("EOLD\rNEW\rYTAKEN\rY"));
  EXPECT_TRUE(IsInputSelection(t_.Screen()));
  EXPECT_EQ(dir_.Listing(), "NEW.KVD");
}

TEST_F(LoadShellTest, TheDataDriveStartsAsTheCurrentDrive) {
  t_.terminal.Type("x");
  // Starts the whole programmer instead of using program_, so the drive shown is the one chosen at
  // startup. The x is no menu choice and leaves the input selection on the screen.
  EXPECT_FALSE(t_.RunScript([&] { RunRadioProgrammer(t_.host); }));
  EXPECT_TRUE(IsInputSelection(t_.Screen()));
  EXPECT_NE(t_.Row(15).find("default Drive (C:)"), std::string::npos);
}

}  // namespace
