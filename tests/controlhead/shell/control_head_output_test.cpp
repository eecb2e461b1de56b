// The control head's output selection: its screen and keys, S through the
// data file, O through the printed report, and a load of what was saved.

#include "controlhead/shell/control_head_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/model/function_catalogue.hpp"
#include "controlhead/shell/control_head_report.hpp"
#include "host/dos_files.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace {

bool IsOutputSelection(const host::TextScreen& s) {
  return s.TextAt(25, 8, 33) == " CONTROL UNIT EEPROM PROGRAMMER  ";
}

class HeadOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dir_.Ok()) GTEST_SKIP() << "no temporary directory";
    ASSERT_TRUE(files_.MapDrive('C', dir_.Path()));
    t_.host.files = &files_;
    CreateBlankImage(program_.image, HeadSize::EightK, HeadUnit::Rear);
    SetSizeLayout(program_.image, HeadSize::EightK);
    LoadImagePointers(program_.image);
    program_.UnitSelection = HeadUnit::Rear;
  }
  // True when the output selection returned (to the System Menu).
  bool Run(std::string_view keys) {
    t_.terminal.Type(keys);
    return t_.RunScript([&] { SelectOutput(program_); });
  }

  TempDrive dir_;
  host::DosFiles files_;
  TestHost t_;
  ControlHeadProgram program_{t_.host};
};

TEST_F(HeadOutputTest, ShowsItsLinesAndBeepsAtOtherKeys) {
  EXPECT_FALSE(Run("QT"));
  ASSERT_GE(t_.terminal.Snapshots().size(), 2u);
  const host::TextScreen& s = t_.terminal.Snapshots()[0];
  EXPECT_TRUE(IsOutputSelection(s));
  EXPECT_EQ(s.TextAt(25, 6, 33), "  CONVENTIONAL ORLIND K4400      ");
  EXPECT_EQ(s.TextAt(16, 11, 40), "Press  P  to Program control head EEPROM");
  EXPECT_NE(s.RowText(13).find("Drive (C:)"), std::string::npos);
  EXPECT_NE(s.RowText(17).find("directory listing (Off)"), std::string::npos);
  EXPECT_NE(s.RowText(18).find("N  to return to system menu"), std::string::npos);
  EXPECT_EQ(t_.terminal.Tones().size(), 1u);
  EXPECT_NE(t_.Row(17).find("directory listing (On) "), std::string::npos);
  // The checksum is stored on entry.
  EXPECT_FALSE(CheckImageChecksum(program_.image));
}

TEST_F(HeadOutputTest, NReturnsAtOnce) {
  EXPECT_TRUE(Run("N"));
}

TEST_F(HeadOutputTest, SaveWritesTheImageWithItsChecksumAndLoadsBackTheSame) {
  EXPECT_TRUE(Run("Srear unit 4\rYhead4\r"));
  const std::string file = dir_.ReadFile("HEAD4.KHD");
  ASSERT_EQ(file.size(), kControlHeadDataFileLength);
  EXPECT_EQ(static_cast<uint8_t>(file[0]), 0);  // 8K
  ControlHeadImage saved;
  ASSERT_TRUE(DecodeControlHeadDataFile(std::vector<uint8_t>(file.begin(), file.end()), saved));
  EXPECT_EQ(saved.bytes, program_.image.bytes);
  EXPECT_EQ(saved.RadioDescription, "REAR UNIT 4");
  SetSizeLayout(saved, saved.SizeClass);
  LoadImagePointers(saved);
  EXPECT_FALSE(CheckImageChecksum(saved));

  // L on the input selection takes it back after the confirmation.
  TestHost t;
  t.host.files = &files_;
  ControlHeadProgram loaded(t.host);
  loaded.UnitSelection = HeadUnit::Front;
  t.terminal.Type("LHEAD4\r").Type("Y");
  bool acquired = false;
  t.RunScript([&] { acquired = AcquireImage(loaded); });
  ASSERT_TRUE(acquired);
  EXPECT_EQ(loaded.image.bytes, program_.image.bytes);
  EXPECT_EQ(loaded.image.SizeClass, HeadSize::EightK);
  // A load keeps the unit last chosen.
  EXPECT_EQ(loaded.UnitSelection, HeadUnit::Front);
  const host::TextScreen& confirm = t.terminal.Snapshots().back();
  EXPECT_EQ(confirm.TextAt(28, 8, 14), "EIGHT K (Q250)");
  EXPECT_EQ(confirm.TextAt(1, 11, 32), "Is this the correct file?  (Y/N)");
}

TEST_F(HeadOutputTest, SaveWithoutANameShowsTheOutputScreenAgain) {
  program_.image.RadioDescription = "REAR 4";
  EXPECT_FALSE(Run("SY\r"));
  EXPECT_TRUE(IsOutputSelection(t_.Screen()));
  EXPECT_NE(t_.Row(25).find("Data File not stored."), std::string::npos);
}

TEST_F(HeadOutputTest, PrintOutWritesTheReportOrRefusesWithoutAPrinter) {
  program_.image.RadioDescription = "REAR 4";
  t_.printer.status = host::kPrinterOfflineStatus;
  EXPECT_FALSE(Run("O"));
  EXPECT_NE(t_.Row(25).find("Printer not ready."), std::string::npos);
  EXPECT_EQ(t_.printer.output, "");

  TestHost t;
  ControlHeadProgram program(t.host);
  program.image = program_.image;
  program.UnitSelection = HeadUnit::Rear;
  t.terminal.Type("OY");
  ASSERT_TRUE(t.RunScript([&] { SelectOutput(program); }));
  const std::string& out = t.printer.output;
  EXPECT_EQ(out.rfind("                     ORLIND K4400 CONTROL HEAD PROGRAMMING\r\n", 0), 0u);
  for (const char* text : {
           "Radio Description :  REAR 4\r\n",
           "REAR UNIT:\r\n",
           "                 |  18  19  20  21  22  23  |   1    2    3  |\r\n",
           "KEYPAD BUTTON PROGRAMMING\r\n",
           "INDICATOR BUTTON PROGRAMMING\r\n",
           "  No DEK units were selected.\r\n",
           "  VIP INPUT  1       NO FUNCTION\r\n",
           "NUMBER OF MODE NAMES......................0\r\n",
           "ADV VOXSHROUD CODE/KEY NAMES\r\n",
           "No name assignments\r\n",
       }) {
    EXPECT_NE(out.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 3);
  EXPECT_EQ(out.back(), '\f');
}

TEST_F(HeadOutputTest, PrintOutNamesTheUnitTheImageIsProgrammedInto) {
  // A rear file loaded while the front head is selected goes to the rear
  // head, and its printout says so.
  TestHost t;
  ControlHeadProgram program(t.host);
  program.image = program_.image;
  program.image.RadioDescription = "REAR 4";
  program.InputMode = HeadInputMode::Load;
  program.UnitSelection = HeadUnit::Front;
  t.terminal.Type("OY");
  ASSERT_TRUE(t.RunScript([&] { SelectOutput(program); }));
  EXPECT_NE(t.printer.output.find("REAR UNIT:\r\n"), std::string::npos);
}

TEST(HeadReport, AbortStopsWithOneFormFeed) {
  TestHost t;
  ControlHeadImage image;
  CreateBlankImage(image, HeadSize::TwoK, HeadUnit::Front);
  t.terminal.TypeAhead("A");
  PrintControlHead(t.host, image, HeadUnit::Front);
  EXPECT_EQ(t.printer.output, "\f");
}

TEST(HeadReport, KeypadAndDekLinesCarryTheirFunctions) {
  ControlHeadImage image;
  CreateBlankImage(image, HeadSize::EightK, HeadUnit::Front);
  SetSizeLayout(image, HeadSize::EightK);
  LoadImagePointers(image);
  KeyRecord wail = CatalogueLists::Keypad[KeypadFunction::Wail - 1].record;
  wail[ControlHeadMap::KeyIdentityByte] |= 0x05;
  WriteKeyRecord(image, KeyCodeOfButton(1), wail);
  image.Byte(ControlHeadMap::DekUnitCount) = 1;
  KeyRecord sts = CatalogueLists::Dek[DekFunction::Sts - 1].record;
  sts[ControlHeadMap::KeyFunctionNumber] = 7;
  WriteKeyRecord(image, KeyCodeOfButton(24), sts);
  std::string all;
  for (const auto& section : ControlHeadReportSections(image, HeadUnit::Front)) {
    for (const std::string& line : section) all += line + "\n";
  }
  EXPECT_NE(all.find("\n       1              WAIL\n"), std::string::npos);
  EXPECT_NE(all.find("    1 DEK unit was selected.\n"), std::string::npos);
  EXPECT_NE(all.find("\n      24            STS 7\n"), std::string::npos);
  EXPECT_NE(all.find("\n      25            "), std::string::npos);
}

TEST(HeadReport, DekButtonsOfUnitOneEndWithAnEmptyLine) {
  struct Case {
    int units;
    std::vector<std::string> tail;  // the last lines of the DEK section
  };
  const Case cases[] = {
      {1, {"      30            NO FUNCTION", "      31            NO FUNCTION", ""}},
      {2, {"      31            NO FUNCTION", "", "      32            NO FUNCTION"}},
  };
  for (const Case& c : cases) {
    ControlHeadImage image;
    CreateBlankImage(image, HeadSize::EightK, HeadUnit::Front);
    SetSizeLayout(image, HeadSize::EightK);
    LoadImagePointers(image);
    image.Byte(ControlHeadMap::DekUnitCount) = static_cast<uint8_t>(c.units);
    for (int button = 24; button <= 39; ++button) {
      WriteKeyRecord(image, KeyCodeOfButton(button), CatalogueLists::Dek[2].record);
    }
    std::vector<std::string> dek;
    for (const auto& section : ControlHeadReportSections(image, HeadUnit::Front)) {
      if (std::find(section.begin(), section.end(), "DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING") !=
          section.end()) {
        dek = section;
      }
    }
    ASSERT_GE(dek.size(), 8u * static_cast<size_t>(c.units)) << c.units;
    const auto at = c.units == 1 ? dek.end() - 3 : std::find(dek.begin(), dek.end(), c.tail[0]);
    ASSERT_LE(at + 3, dek.end()) << c.units;
    EXPECT_EQ(std::vector<std::string>(at, at + 3), c.tail) << c.units;
    EXPECT_EQ(dek.back(), c.units == 1 ? "" : "      39            NO FUNCTION") << c.units;
  }
}

}  // namespace
