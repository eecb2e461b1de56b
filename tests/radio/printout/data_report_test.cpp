// The data printout as a whole: the exact lines of its first pages for a
// blank code plug, the mode blocks with values, the paging, the abort
// check before every section, a printer that stops taking output, the image
// left as it was, and images whose counts, lengths and references reach
// past what the code plug holds.

#include "radio/printout/data_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "radio/model/frequency.hpp"
#include "tests/radio/printout/report_fixture.hpp"
#include "tests/support/screen_walk.hpp"

namespace map = CodePlugMap;

namespace {

// The first line after each page start's title and empty lines.
std::vector<std::string> PageHeads(const std::vector<std::string>& lines) {
  std::vector<std::string> heads;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("\f")) continue;
    // The title (after the page start's line end, or on the form feed's
    // line) and two empty lines.
    const size_t j = i + (lines[i] == "\f" ? 4 : 3);
    if (j < lines.size()) heads.push_back(lines[j]);
  }
  return heads;
}

TEST_F(DataReportTest, BlankPlugPrintsSystemInformationMplAndModeOneExactly) {
  Blank(kSize2K, 1, 3, 3);
  bool found = false;
  const std::vector<std::string> want = ReadFixture("blank_2k_lowband.txt", found);
  if (!found) GTEST_SKIP() << "KV_SOURCE_DIR unset: the fixture blank_2k_lowband.txt is not found";
  ASSERT_TRUE(Print());
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(lines[i], want[i]) << "line " << i + 1;
  }
}

// A user mode with values in every row: frequencies, codes, the timer, the
// features, the scan plan with nine nonpriority members.
TEST_F(DataReportTest, UserModeBlockPrintsTheModesValues) {
  Blank(kSize2K, 8, 12, 12);
  const int mode = 2;
  const int record = plug.ModeRecord(mode);
  const auto field = [&](Direction d, const char* mhz) {
    return *EncodeFrequency(plug, d, *ParseFrequency(mhz));
  };
  WriteModeFrequency(plug, mode, map::ModeTxFrequency, field(Direction::Transmit, "460.125"));
  WriteModeFrequency(plug, mode, map::ModeRxFrequency, field(Direction::Receive, "465.125"));
  plug.Byte(record + map::ModeTimerByte) = 0x80 | 12;  // transmit inhibited, 1 minute
  plug.Byte(record + map::ModeFeatureByte) = 0xC3;     // MPL TX & RX, AND/OR
  plug.Byte(record + map::ModeScanByte) = 0x1A;  // on, carrier squelch, talkback operator select
  ScanPlan plan;
  plan.PriorityOne = 3;
  for (int member : {1, 4, 5, 6, 7, 8, 9, 10, 11}) plan.SetOnNpList(member, true);
  WriteScanPlan(plug, mode, plan);
  CodeListEntry codes_of_mode;
  codes_of_mode.transmit = *PlCodeWord(1000000, Direction::Transmit);  // 100.0 Hz
  ASSERT_FALSE(InternCodeEntry(plug, mode, codes_of_mode));
  const std::string tx_code =
      CodeText(codes, codes_of_mode.transmit.high, codes_of_mode.transmit.low, Direction::Transmit);
  ASSERT_TRUE(Print());
  const std::vector<std::string> block =
      SectionLines(Lines(), "USER MODE INFORMATION |    MODE 2", 46);
  const std::vector<std::string> want = {
      "USER MODE INFORMATION |    MODE 2",
      std::string(46, '='),
      "TX FREQUENCY (MHz)    |   460.1250",
      "RX FREQUENCY (MHz)    |   465.1250",
      "ALT. TX FREQUENCY(MHz)|    BLANK  ",
      "TIME OUT TIMER (min.) |     1.00",
      "PTT ALLOWED           |    NO ",
      "TX SQUELCH            |    " + tx_code,
      "RX SQUELCH            |     CSQ      ",
      "OPERATOR SELECT MPL   |    TX & RX",
      "REVERSE BURST         |    NO ",
      "EXTENDER              |    N/A",
      "UNMUTE / MUTE TYPE    |    AND/OR",
      "SCAN                  |     ON",
      "  SCAN SQUELCH        |    CSQ  ",
      "  TALKBACK SCAN       |    OPERATOR SELECT ",
      "  PRIORITY ONE MODE   |     3",
      "  PRIORITY TWO MODE   |    ----",
      // Eight members, then the ninth on a continuation line.
      "  NONPRIORITY MODES   |     1   4,  5,  6,  7,  8,  9, 10, ",
      "                      |    11  ",
      std::string(46, '-'),
  };
  EXPECT_EQ(block, want);
  EXPECT_EQ(tx_code.substr(0, 4), " PL ");
}

TEST_F(DataReportTest, OperatorMplBlocksFollowTheCount) {
  struct Case {
    int count;
    std::vector<std::string> blocks;  // each block's heading
  } cases[] = {
      {0, {}},
      {6,
       {"OPERATOR SELECT MPL   |   MPL  1    |   MPL  2    |   MPL  3    |   MPL  4    |",
        "OPERATOR SELECT MPL   |   MPL  5    |   MPL  6    |   MPL  7    |   MPL  8    |"}},
      // A count past the 16 pairs prints the 16.
      {255,
       {"OPERATOR SELECT MPL   |   MPL  1    |   MPL  2    |   MPL  3    |   MPL  4    |",
        "OPERATOR SELECT MPL   |   MPL  5    |   MPL  6    |   MPL  7    |   MPL  8    |",
        "OPERATOR SELECT MPL   |   MPL  9    |   MPL 10    |   MPL 11    |   MPL 12    |",
        "OPERATOR SELECT MPL   |   MPL 13    |   MPL 14    |   MPL 15    |   MPL 16    |"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Blank(kSize2K, 8, 2, 2);
    plug.Byte(map::OperatorMplCount) = static_cast<uint8_t>(c.count);
    // Pair 5 carries a PL tone both ways.
    CodeListEntry pair;
    pair.receive = *PlCodeWord(1000000, Direction::Receive);
    pair.transmit = *PlCodeWord(1000000, Direction::Transmit);
    ASSERT_TRUE(WriteCodeListEntry(plug, 5, pair));
    ASSERT_TRUE(Print());
    const std::vector<std::string> lines = Lines();
    const auto count_line =
        std::find(lines.begin(), lines.end(),
                  "NUMBER OF OPERATOR SELECT MPL CODES - " + std::to_string(c.count));
    ASSERT_NE(count_line, lines.end());
    std::vector<std::string> headings;
    for (const std::string& line : lines) {
      if (line.starts_with("OPERATOR SELECT MPL   |   MPL")) headings.push_back(line);
    }
    EXPECT_EQ(headings, c.blocks);
    if (c.count == 0) {
      // The count line, then the first page.
      EXPECT_EQ(*(count_line + 1), "\f");
    }
    if (c.count == 6) {
      // The second block: pairs 5 and 6, two empty columns.
      const auto second = std::find(lines.begin(), lines.end(), c.blocks[1]);
      ASSERT_GE(lines.end() - second, 6);
      const std::string tx =
          CodeText(codes, pair.transmit.high, pair.transmit.low, Direction::Transmit);
      const std::string rx =
          CodeText(codes, pair.receive.high, pair.receive.low, Direction::Receive);
      const std::vector<std::string> want = {
          c.blocks[1],
          std::string(79, '='),
          "      TX SQUELCH      |  " + tx + " |   CSQ       |             |             |",
          std::string(79, '-'),
          "      RX SQUELCH      |  " + rx + " |   CSQ       |             |             |",
          std::string(79, '-'),
      };
      EXPECT_EQ(std::vector<std::string>(second, second + 6), want);
      EXPECT_EQ(*(second - 1), "");
      EXPECT_EQ(*(second - 2), "");
    }
  }
}

TEST_F(DataReportTest, ModesArePagedTwoAndFourToAPage) {
  struct Case {
    int users, total;
    std::vector<std::string> heads;
  } cases[] = {
      {3, 3, {"USER MODE INFORMATION |    MODE 1", "USER MODE INFORMATION |    MODE 3"}},
      {2,
       7,
       {"USER MODE INFORMATION |    MODE 1", "OPTION MODE INFO.     |    MODE 1",
        "OPTION MODE INFO.     |    MODE 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Blank(kSize2K, 8, c.users, c.total);
    ASSERT_TRUE(Print());
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(PageHeads(lines), c.heads);
    // Each page starts with a form feed and its own line end; the report
    // ends with the closing form feed alone.
    EXPECT_EQ(lines.back(), "\f");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].starts_with("\f")) {
        EXPECT_EQ(lines[i], "\f");
        EXPECT_EQ(lines[i + 1], "ORLIND K4400 RADIO PROGRAMMING");
      }
    }
    // Every block is printed once, followed by three empty lines.
    int blocks = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] != std::string(46, '-')) continue;
      ++blocks;
      ASSERT_LT(i + 3, lines.size());
      EXPECT_EQ(lines[i + 1] + lines[i + 2] + lines[i + 3], "");
    }
    EXPECT_EQ(blocks, c.total);
  }
}

// Before every section and every mode block the keyboard is polled once: a
// key other than A lets the report go on, A stops it at once, and nothing
// more is printed, not even the closing form feed.
TEST_F(DataReportTest, AStopsTheReportBeforeTheNextSection) {
  struct Case {
    const char* name;
    const char* keys;       // waiting when the report starts
    const char* last_line;  // the last line printed
    int form_feeds;
  } cases[] = {
      {"AfterSystemInformation", "A", "-----------------------------------------------------------",
       0},
      {"AfterMpl", "xA", "NUMBER OF OPERATOR SELECT MPL CODES - 0", 0},
      {"BeforeModeTwo", "xxxA", "", 1},
      // The siren and public address page starts before its first check.
      {"BeforeSiren", "xxxxxA", "", 3},
      {"BeforePublicAddress", "xxxxxxA", "", 3},
      {"BeforeSingleTone", "xxxxxxxA",
       "-----------------------------------------------------------", 3},
      {"LowerCase", "xxa", "NUMBER OF OPERATOR SELECT MPL CODES - 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost fresh;
    Blank(kSize2K, 8, 3, 3);
    options = InstalledOptions{};
    options.SirenPublicAddress.value = true;
    options.SingleTone.value = true;
    ApplyOptions();
    fresh.terminal.TypeAhead(c.keys);
    EXPECT_FALSE(PrintDataReport(fresh.host, plug, options, codes));
    const std::string& out = fresh.printer.output;
    ASSERT_TRUE(out.ends_with("\r\n"));
    const std::vector<std::string> lines = ReportLines(out.substr(0, out.size() - 2));
    EXPECT_EQ(lines.back(), c.last_line);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), c.form_feeds);
    EXPECT_TRUE(fresh.terminal.ScriptEmpty());
  }
  // Without a key the whole report is printed.
  Blank(kSize2K, 8, 3, 3);
  ASSERT_TRUE(Print());
  EXPECT_TRUE(t.printer.output.ends_with("\f"));
}

// A printer that stops taking output gets nothing more, and the report
// says it was not printed whole.
TEST_F(DataReportTest, APrinterThatStopsTakingOutputEndsTheReport) {
  struct StoppingPrinter : host::Printer {
    uint8_t Status() override { return host::kPrinterReadyStatus; }
    bool Write(std::string_view text) override {
      if (writes++ >= 10) return false;
      output += text;
      return true;
    }
    int writes = 0;
    std::string output;
  };
  Blank(kSize2K, 8, 3, 3);
  StoppingPrinter printer;
  host::Host stopping{t.console, printer};
  EXPECT_FALSE(PrintDataReport(stopping, plug, options, codes));
  EXPECT_EQ(printer.writes, 11) << "one refused write, then nothing";
  EXPECT_EQ(std::count(printer.output.begin(), printer.output.end(), '\f'), 0);
}

// The report reads the code plug, the boards and the options and changes
// none of them: every option installed, on random images.
TEST_F(DataReportTest, ThePlugIsTheSameAfterTheReport) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    HostileRng rng(seed);
    Blank(seed % 2 ? kSize8K : kSize2K, static_cast<uint16_t>(rng.Between(0, 13)), 0, 0);
    rng.Fill(plug.image);
    rng.Fill(plug.SignallingBoardImage);
    rng.Fill(plug.EncryptionBoardImage);
    plug.RadioDescription.assign(static_cast<size_t>(rng.Between(0, 200)), 'D');
    InstalledOptions all;
    for (OptionFlag* flag :
         {&all.SirenPublicAddress, &all.PublicAddress, &all.BasicEncryption, &all.FullEncryption,
          &all.AdvancedEncryption, &all.PttIdEmergency, &all.Signalling600, &all.VoiceStorage,
          &all.DtmfTelephone, &all.SingleTone, &all.Signalling1200, &all.SmartStatus,
          &all.FrontRearUnits, &all.Vrs}) {
      flag->value = rng.Between(0, 1) == 1;
    }
    options = all;
    const CodePlug before = plug;
    Print();
    EXPECT_EQ(plug.image, before.image);
    EXPECT_EQ(plug.SignallingBoardImage, before.SignallingBoardImage);
    EXPECT_EQ(plug.EncryptionBoardImage, before.EncryptionBoardImage);
    EXPECT_EQ(plug.RadioDescription, before.RadioDescription);
    EXPECT_EQ(plug.BandIndex, before.BandIndex);
    EXPECT_FALSE(t.printer.output.empty());
  }
}

// Hostile values: a code reference of 255 on an 8K plug (its entry would
// lie past the image) prints carrier squelch; a description of 200
// characters prints its first 79; a record width of 200 with 64 modes
// reads 0 wherever a record runs past the image.
TEST_F(DataReportTest, ValuesPastTheImagePrintAsNothingStored) {
  {
    Blank(kSize8K, 8, 64, 64);
    plug.Byte(map::CodeListCount) = 255;
    for (int mode = 1; mode <= 64; ++mode)
      plug.Byte(plug.ModeRecord(mode) + map::ModeCodeRef) = 255;
    ASSERT_TRUE(Print());
    for (const std::string& line : Lines()) {
      if (line.starts_with("TX SQUELCH") || line.starts_with("RX SQUELCH")) {
        EXPECT_EQ(line.substr(22), "|     CSQ      ");
      }
    }
  }
  {
    Blank(kSize2K, 8, 1, 1);
    plug.RadioDescription = std::string(100, 'x') + std::string(100, 'y');
    ASSERT_TRUE(Print());
    EXPECT_EQ(Lines().at(4), std::string(79, 'x'));
  }
  {
    Blank(kSize8K, 1, 64, 64);
    plug.Byte(map::ModeRecordWidth) = 200;
    TakeWorkingCopies(plug);
    std::fill(plug.image.begin() + map::ModeTableStart, plug.image.end(), uint8_t{0xFF});
    ASSERT_TRUE(Print());
    const std::vector<std::string> lines = Lines();
    // Record 40 starts at 256 + 39 x 200 = 8056 and has its first 136
    // bytes; record 41 starts past the image and reads 0 in every field.
    const std::vector<std::string> mode41 =
        SectionLines(lines, "USER MODE INFORMATION |    MODE 41", 46);
    ASSERT_FALSE(mode41.empty());
    EXPECT_EQ(mode41.at(2), "TX FREQUENCY (MHz)    |    BLANK  ");
    EXPECT_EQ(mode41.at(5), "TIME OUT TIMER (min.) |    OFF");
    EXPECT_EQ(mode41.at(13), "SCAN                  |    OFF");
    EXPECT_EQ(mode41.at(18), "  NONPRIORITY MODES   |");
    EXPECT_EQ(PageHeads(lines).size(), 32u);
  }
}

}  // namespace
