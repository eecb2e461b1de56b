// kvtool's commands on data files: show, export, import and diff, on code
// plugs built here with the model's own encoders, the way the editors
// would have left them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/mode_csv.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/shell/control_head_report.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/printout/data_report.hpp"
#include "radio/shell/demo_radio.hpp"
#include "tests/cli/json_value.hpp"
#include "tests/cli/kvtool_fixture.hpp"
#include "tests/support/code_plugs.hpp"
#include "tests/support/test_host.hpp"

namespace map = CodePlugMap;

namespace {

const CodeTables& Codes() {
  return SharedCodeTables();
}

// Always of the 2K size, which these tests see as 32 user modes and no option modes.
CodePlug BlankPlug(uint16_t band) {
  return BlankBandPlug(kSize2K, band);
}

// Encodes for receive only when the field is the receive one; the transmit and alternate transmit
// fields both encode for transmit. The text must parse, because the result is dereferenced
// unchecked.
void SetMhz(CodePlug& plug, int mode, int field, const char* mhz) {
  const Direction direction =
      field == map::ModeRxFrequency ? Direction::Receive : Direction::Transmit;
  const std::optional<FrequencyField> encoded =
      EncodeFrequency(plug, direction, *ParseFrequency(mhz));
  // A fatal failure leaves only this helper; the caller runs on with the field unwritten, and the
  // test is marked as failed.
  ASSERT_TRUE(encoded) << mhz;
  WriteModeFrequency(plug, mode, field, *encoded);
}

// Gives the mode a PL code to transmit and a DPL code to receive. Both texts must be known codes,
// since the lookups are dereferenced unchecked. A true result of InternCodeEntry counts as failure
// here.
void SetCodes(CodePlug& plug, int mode, const char* tx_pl, const char* rx_dpl) {
  CodeListEntry entry;
  entry.transmit = *PlCodeFromText(Codes(), tx_pl, Direction::Transmit);
  entry.receive = *DplCodeFromText(Codes(), plug, rx_dpl, Direction::Receive);
  ASSERT_FALSE(InternCodeEntry(plug, mode, entry));
}

// Frequencies of a band: transmit, receive and alternate transmit.
struct BandCase {
  // Names the round in failure messages through SCOPED_TRACE.
  const char* name;
  uint16_t band;
  const char* tx;
  const char* rx;
  const char* alt;
};

// Tests pick entries by position: 0 for VHF, 1 for low band, 2 for UHF. Add new bands at the end,
// or the expected frequencies and rows of those tests no longer fit.
constexpr BandCase kBands[] = {
    {"Vhf", 5, "155.475", "155.475", "161.1"},
    {"LowBand", 1, "29.7", "50.0", "42.1"},
    {"Uhf", 8, "465.0125", "460.00625", "460.5"},
    {"Band12", 12, "806.0125", "851.0125", "860.0"},
};

// A code plug of the band whose first five modes carry settings of every
// kind (the others are blank): frequencies, codes, timers, the features,
// scan settings and a scan plan.
CodePlug FleetPlug(const BandCase& band) {
  // Many values depend on the mode number, so that a setting landing in the wrong mode shows up.
  // The tests further down spell out the results for modes 2, 4 and 5, so a changed formula here
  // changes their expected texts as well.
  CodePlug plug = BlankPlug(band.band);
  for (int mode = 1; mode <= 5; ++mode) {
    SetMhz(plug, mode, map::ModeTxFrequency, band.tx);
    SetMhz(plug, mode, map::ModeRxFrequency, band.rx);
    // Modes 1, 3 and 5 get an alternate; modes 2 and 4 keep BLANK, which the exported rows show.
    // The import test needs the one in mode 5 to see it cleared.
    if (mode % 2 == 1) SetMhz(plug, mode, map::ModeAltTxFrequency, band.alt);
    // The timer counts twelfths of a minute: mode 2 stores 24 and exports as 2.00, mode 4 stores
    // 48 and exports as 4.00.
    WriteModeBits(plug, mode, ModeFields::TimeOutTimer, 12 * mode);
    WriteModeBits(plug, mode, ModeFields::TransmitInhibit, mode == 4);
    // Mode 2 gets 2, exported as RX, and mode 4 wraps to 0, exported as OFF.
    WriteModeBits(plug, mode, ModeFields::OperatorMpl, mode % 4);
    WriteModeBits(plug, mode, ModeFields::ReverseBurst, mode % 2);
    WriteModeBits(plug, mode, ModeFields::UnmuteMuteType, mode == 2 ? 2 : 3);
    // Written for the low band only; in the UHF export this column reads N/A.
    if (band.band == 1) WriteModeBits(plug, mode, ModeFields::Extender, mode == 3 ? 2 : 3);
    WriteModeBits(plug, mode, ModeFields::ScanEnable, 2);
    WriteModeBits(plug, mode, ModeFields::TalkbackScan, mode == 5 ? 3 : 2);
    ScanPlan plan;
    // Mode 1 scans mode 2 first, and 2 is not in the list below. A plan with the same mode as
    // priority one and on the list is one the import refuses. The other modes store 0, which
    // exports as "----".
    plan.PriorityOne = mode == 1 ? 2 : 0;
    plan.PriorityTwoSelect = mode == 2;
    for (const int member : {3, 4, 5, 9, 10, 11, 12, 13, 20}) {
      // A mode is left off its own list, so mode 3 gets 4 5 9 and so on, while mode 2 gets all
      // nine members.
      if (member != mode) plan.SetOnNpList(member, true);
    }
    WriteScanPlan(plug, mode, plan);
  }
  SetCodes(plug, 1, "1Z", "023");
  SetCodes(plug, 2, "100.5", "754");
  // The same pair as mode 1, so the code list has a repeated pair to deal with. Mode 4 gets no
  // codes at all and exports as CSQ both ways.
  SetCodes(plug, 3, "1Z", "023");
  SetCodes(plug, 5, "M7", "116");
  // Has to follow the last write. A test that alters the plug afterwards must store the checksum
  // again, because the tool refuses a file whose sum is wrong.
  StoreChecksum(plug);
  return plug;
}

// Loads a file the tool wrote back into a plug that the model's readers can be used on. The check
// is an EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// decode the plug is still returned.
CodePlug ReadPlug(const TempDrive& folder, const std::string& name) {
  const std::string text = folder.ReadFile(name);
  CodePlug plug;
  EXPECT_TRUE(DecodeDataFile(std::vector<uint8_t>(text.begin(), text.end()), plug)) << name;
  TakeWorkingCopies(plug);
  SetModeLimits(plug, plug.SizeClass);
  return plug;
}

class KvtoolFiles : public KvtoolTest {
 protected:
  void Write(const std::string& name, const CodePlug& plug) {
    // Ends only this helper on failure, so the test itself goes on to run the tool.
    ASSERT_TRUE(WritePlug(folder, name, plug)) << name;
  }
  // A CSV of the header line and the rows, each a line of its own.
  std::string Csv(const std::string& header, const std::vector<std::string>& rows) {
    std::string text = header + "\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }
};

TEST_F(KvtoolFiles, ExportedModesImportedIntoABlankPlugOfTheBandAreTheSame) {
  for (const BandCase& band : kBands) {
    SCOPED_TRACE(band.name);
    const CodePlug fleet = FleetPlug(band);
    Write("FLEET.KVD", fleet);
    Write("BLANK.KVD", BlankPlug(band.band));
    // Taken before the import, to compare with the target afterwards.
    const std::string blank_file = folder.ReadFile("BLANK.KVD");
    ASSERT_EQ(tool.Run({"export", File("FLEET.KVD"), "--format", "csv", "-o", File("MODES.CSV")}),
              0)
        << tool.err.str();
    ASSERT_EQ(
        tool.Run({"import", File("MODES.CSV"), "--into", File("BLANK.KVD"), "-o", File("NEW.KVD")}),
        0)
        << tool.err.str();
    EXPECT_EQ(folder.ReadFile("BLANK.KVD"), blank_file) << "the target is not changed";

    const CodePlug imported = ReadPlug(folder, "NEW.KVD");
    // Compares the sum worked out from the imported contents with the stored word, so an import
    // that changed modes but kept the blank plug's checksum would fail.
    EXPECT_EQ(ComputeChecksum(imported), imported.Word(map::ChecksumWord));
    // Checks the import at the level of words; the next line checks that the file the tool
    // exported is the same text the model gives in process.
    EXPECT_EQ(ModesCsv(imported, Codes()), ModesCsv(fleet, Codes()));
    EXPECT_EQ(folder.ReadFile("MODES.CSV"), ModesCsv(fleet, Codes()));
    // The encoders wrote both, so the frequency fields agree to the byte.
    for (int mode = 1; mode <= 32; ++mode) {
      // The loop covers all 32 modes, so the 27 blank ones must come through as blank too.
      for (const int field :
           {map::ModeTxFrequency, map::ModeRxFrequency, map::ModeAltTxFrequency}) {
        EXPECT_EQ(ReadModeFrequency(imported, mode, field), ReadModeFrequency(fleet, mode, field))
            << "mode " << mode << " field " << field;
      }
      EXPECT_EQ(ModeCodes(imported, mode), ModeCodes(fleet, mode)) << "mode " << mode;
      EXPECT_EQ(ReadScanPlan(imported, mode), ReadScanPlan(fleet, mode)) << "mode " << mode;
    }
    // The modes' codes could all agree while the list carried entries left over or stored twice;
    // the count catches that.
    EXPECT_EQ(imported.Byte(map::CodeListCount), fleet.Byte(map::CodeListCount));
  }
}

TEST_F(KvtoolFiles, AnExportImportedIntoItsOwnFileChangesNoByte) {
  // The demo code plug: 8K, option modes, installed options with mode-slaved
  // settings.
  CodePlug demo;
  // The image's own contents decide what is exported here, option modes included, which the 2K
  // fleet plugs do not have.
  BuildDemoCodePlug(demo);
  // Stored frequencies without a band (they show BLANK) and a DPL word of
  // no table slot (it shows as "DPL" alone): what the export cannot word
  // stays as it is.
  CodePlug no_band = FleetPlug(kBands[0]);
  no_band.BandIndex = 0;
  // Mode 6 is one FleetPlug leaves blank, so the odd word replaces nothing. The checksum is stored
  // after it.
  ASSERT_FALSE(InternCodeEntry(no_band, 6, {CodeWord{0xC0, 0x01}, CodeWord{}}));
  StoreChecksum(no_band);
  const CodePlug fleet = FleetPlug(kBands[1]);
  // Pointers, so the plugs are not copied. Each round overwrites the files of the one before.
  for (const CodePlug* plug : std::vector<const CodePlug*>{&demo, &no_band, &fleet}) {
    Write("OWN.KVD", *plug);
    ASSERT_EQ(tool.Run({"export", File("OWN.KVD"), "--format", "csv", "-o", File("OWN.CSV")}), 0);
    ASSERT_EQ(
        tool.Run({"import", File("OWN.CSV"), "--into", File("OWN.KVD"), "-o", File("NEW.KVD")}), 0)
        << tool.err.str();
    // The whole files are compared, not the modes alone, so a value that came back in another
    // encoding, a reordered code list or a touched header byte would all fail.
    EXPECT_EQ(folder.ReadFile("NEW.KVD"), folder.ReadFile("OWN.KVD"));
  }
}

TEST_F(KvtoolFiles, ExportWordsTheModesAsTheScreensDo) {
  Write("FLEET.KVD", FleetPlug(kBands[2]));
  ASSERT_EQ(tool.Run({"export", File("FLEET.KVD"), "--format", "csv"}), 0) << tool.err.str();
  const std::string csv = tool.out.str();
  // Pins the names and the order of the columns, since the header is compared whole.
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "mode,kind,tx_mhz,rx_mhz,alt_tx_mhz,timeout_timer,ptt_allowed,tx_squelch,rx_squelch,"
            "operator_mpl,reverse_burst,extender,unmute_mute,scan_enable,scan_squelch,"
            "talkback_scan,priority_one,priority_two,np_list,slaved_dual_code,slaved_operation,"
            "slaved_ptt_id,slaved_signalling_ptt_id,slaved_dtmf_unit_call,slaved_telephone");
  // Mode 2: the 6.25 kHz receive frequency to the hertz, an unnamed PL tone,
  // the band's receive DPL, one minute, MPL RX, AND/STD, priority two
  // operator select.
  EXPECT_NE(csv.find("\n2,user,465.0125,460.00625,BLANK,2.00,YES,PL 100.5,DPL 754,RX,NO,N/A,"
                     "AND/STD,ON,CODED,ON,----,OPERATOR SELECT,3 4 5 9 10 11 12 13 20,"
                     "N/A,N/A,N/A,N/A,N/A,N/A\n"),
            std::string::npos)
      << csv;
  // The newline in front ties the match to the start of a row, so mode 4 cannot be found inside
  // mode 14 or 24. Mode 4 is the one with transmit inhibited, hence NO for ptt_allowed. The match
  // stops after OFF; the rest of the row is left open.
  EXPECT_NE(csv.find("\n4,user,465.0125,460.00625,BLANK,4.00,NO,CSQ,CSQ,OFF,"), std::string::npos)
      << csv;
  // FleetPlug never touches mode 32, so this is how a blank record reads. Blank does not mean that
  // everything is off: reverse burst is YES, and scan enable, both priorities and the list are
  // OPERATOR SELECT.
  EXPECT_NE(csv.find("\n32,user,BLANK,BLANK,BLANK,OFF,YES,CSQ,CSQ,OFF,YES,N/A,STD/STD,"
                     "OPERATOR SELECT,CODED,OFF,OPERATOR SELECT,OPERATOR SELECT,OPERATOR SELECT"),
            std::string::npos)
      << csv;
}

// One refused row among good ones: the whole import is refused with the
// first bad row's line, and nothing is written.
struct BadRow {
  const char* name;
  uint16_t band;
  const char* row;
  const char* reason;
};

// A subset of the export's columns is enough for an import. A row needs ten cells to match, and an
// empty cell asks for no change, so each row below carries little more than its own fault.
constexpr const char* kBadRowHeader =
    "mode,kind,tx_mhz,rx_mhz,alt_tx_mhz,rx_squelch,extender,"
    "operator_mpl,priority_one,np_list";

constexpr BadRow kBadRows[] = {
    {"FrequencyOutOfBand", 5, "3,user,460.0000,,,,,,,", "tx_mhz: Out of Range."},
    {"NoChannelOfTheBand", 5, "3,user,,155.4751,,,,,,", "rx_mhz: Invalid Frequency."},
    {"UnknownPlCode", 5, "3,user,,,,PL QQ,,,,", "rx_squelch: Invalid PL code."},
    {"UnknownDplCode", 5, "3,user,,,,DPL 999,,,,", "rx_squelch: Invalid DPL code."},
    {"NoKindOfCode", 5, "3,user,,,,TONE 5,,,,", "rx_squelch: 'TONE 5' is no code"},
    {"AlternateWithoutTransmit", 5, "6,user,BLANK,,161.1,,,,,",
     "alt_tx_mhz: Must have a trasnmit frequency to edit selected value."},
    {"ExtenderOutsideTheLowBand", 5, "3,user,,,,,YES,,,", "extender: Low band radios only."},
    {"ValueTheEditorDoesNotOffer", 5, "3,user,,,,,,SOMETIMES,,",
     "operator_mpl: 'SOMETIMES' is none of OFF, TX, RX, TX & RX"},
    {"NoSuchMode", 5, "33,user,155.475,,,,,,,", "mode: no user mode '33' (the code plug has 32)"},
    {"NoOptionModes", 5, "1,option,155.475,,,,,,,",
     "mode: no option mode '1' (the code plug has 0)"},
    {"NoSuchKind", 5, "1,data,,,,,,,,", "kind: 'data' is neither user nor option"},
    {"PlanTheScanEditorRepairs", 5, "3,user,,,,,,,4,4 5",
     "scan plan: the scan list editor would not keep it"},
    {"NpListPastTheModes", 5, "3,user,,,,,,,,5 40",
     "np_list: no user mode 40 (the code plug has 32)"},
    {"TooManyCells", 5, "3,user,,,,,,,,,,", "12 cells, the header has 10"},
    {"ModeTwice", 5, "1,user,,,,,,,,", "user mode 1 is given on line 2 already"},
    {"ReceiveSpurWithEncryption", 1, "3,user,,38.405,,,,,,", "rx_mhz: Frequency Not Allowed."},
};

TEST_F(KvtoolFiles, ABadRowRefusesTheWholeImportWithItsLineNumber) {
  for (const BadRow& c : kBadRows) {
    SCOPED_TRACE(c.name);
    CodePlug into = BlankPlug(c.band);
    // Low band with basic encryption installed: the receive spur test applies.
    if (c.band == 1) into.Byte(map::EncryptionSection) = 0x80;
    // Without this the target itself would be refused for its checksum, also with exit 3, and only
    // the message would tell the two apart.
    StoreChecksum(into);
    Write("INTO.KVD", into);
    // A good row first (line 2), the bad one on line 3, another bad one after.
    const char* good = c.band == 1 ? "1,user,29.7,50.0,,CSQ,YES,TX,2,3 4"
                                   : "1,user,155.475,155.475,161.1,DPL 023,N/A,TX,2,3 4";
    ASSERT_TRUE(
        folder.WriteFile("MODES.CSV", Csv(kBadRowHeader, {good, c.row, "2,user,999,,,,,,,"})));
    // If one round did write a file, it would otherwise make the check below fail in all later
    // rounds as well.
    folder.RemoveFile("NEW.KVD");
    EXPECT_EQ(
        tool.Run({"import", File("MODES.CSV"), "--into", File("INTO.KVD"), "-o", File("NEW.KVD")}),
        3);
    EXPECT_NE(tool.err.str().find("MODES.CSV line 3: " + std::string(c.reason)), std::string::npos)
        << tool.err.str();
    // The user is told, and the next check confirms it on the disk.
    EXPECT_NE(tool.err.str().find("nothing written"), std::string::npos);
    EXPECT_FALSE(folder.FileExists("NEW.KVD"));
    EXPECT_TRUE(tool.out.str().empty()) << tool.out.str();
  }
}

TEST_F(KvtoolFiles, ImportTakesTheEditorsWordsAndKeepsWhatARowLeavesOut) {
  CodePlug into = FleetPlug(kBands[0]);
  // Two option modes after thirty user modes.
  into.Byte(map::UserModeCount) = 30;
  // Thirty user and two option modes fill the same 32 records, with the option modes last.
  ApplyModeCounts(into, 32, 0, 2);
  StoreChecksum(into);
  Write("INTO.KVD", into);
  // The text mixes what a spreadsheet or a person may produce: a byte order mark, header names in
  // odd case, lower-case values and a quoted cell. It also tells three things apart: an empty cell
  // keeps the setting, BLANK clears a frequency, and "----" empties the scan list.
  ASSERT_TRUE(folder.WriteFile(
      "MODES.CSV",
      "\xEF\xBB\xBF" +
          Csv("Mode,KIND,tx_mhz,timeout_timer,tx_squelch,rx_squelch,reverse_burst,"
              "scan_enable,priority_one,priority_two,np_list",
              {"2,user,,10.58,csq,\"PL 2A\",,operator select,,,----",
               "1,option,147.5,0.08,PL 4B,,YES,,,,", "5,user,BLANK,,,,,,3,4,OPERATOR SELECT"})));
  ASSERT_EQ(
      tool.Run({"import", File("MODES.CSV"), "--into", File("INTO.KVD"), "-o", File("NEW.KVD")}), 0)
      << tool.err.str();
  // 147.5 lies in the acceptance range but not in the band: kept, warned.
  EXPECT_NE(tool.err.str().find(
                "line 3: tx_mhz 147.5: Warning: Frequency out of normal operating range."),
            std::string::npos)
      << tool.err.str();
  // User and option modes are counted together: two user rows and one option row.
  EXPECT_NE(tool.out.str().find("3 modes"), std::string::npos) << tool.out.str();

  const CodePlug plug = ReadPlug(folder, "NEW.KVD");
  // 10.58 minutes times 12 is 126.96, which has to round to 127; cutting it off would give 126 and
  // a different time.
  EXPECT_EQ(ReadModeBits(plug, 2, ModeFields::TimeOutTimer), 127);
  // The lower-case csq clears the PL 100.5 that FleetPlug gave this mode.
  EXPECT_EQ(ModeCodes(plug, 2).transmit, CodeWord{});
  // Replaces a DPL code by a PL code, so the kind of code changes and not just its number.
  EXPECT_EQ(ModeCodes(plug, 2).receive, *PlCodeFromText(Codes(), "2A", Direction::Receive));
  // FleetPlug had stored 2, which exports as ON; operator select is 3.
  EXPECT_EQ(ReadModeBits(plug, 2, ModeFields::ScanEnable), 3);
  EXPECT_EQ(ReadScanPlan(plug, 2).NpList, (std::array<uint8_t, kScanListBytes>{}));
  // What the rows leave out stays as it was.
  EXPECT_EQ(ReadModeFrequency(plug, 2, map::ModeRxFrequency),
            ReadModeFrequency(into, 2, map::ModeRxFrequency));
  // The value FleetPlug stored, 2 % 4; the CSV has no operator_mpl column at all.
  EXPECT_EQ(ReadModeBits(plug, 2, ModeFields::OperatorMpl), 2);
  // Option mode 1 is record 31; it keeps its receive code.
  EXPECT_EQ(ReadModeFrequency(plug, 31, map::ModeTxFrequency),
            *EncodeFrequency(plug, Direction::Transmit, Mhz("147.5")));
  // 0.08 minutes times 12 is 0.96, rounded to 1, the smallest step of the timer.
  EXPECT_EQ(ReadModeBits(plug, 31, ModeFields::TimeOutTimer), 1);
  EXPECT_EQ(ReadModeBits(plug, 31, ModeFields::ReverseBurst), 1);
  EXPECT_EQ(ModeCodes(plug, 31).transmit, *PlCodeFromText(Codes(), "4B", Direction::Transmit));
  // Mode 5: the transmit frequency blanked takes the alternate with it.
  EXPECT_EQ(ReadModeFrequency(plug, 5, map::ModeTxFrequency), FrequencyField{});
  // Mode 5 did have an alternate before, 161.1, so the empty field is a real change.
  EXPECT_EQ(ReadModeFrequency(plug, 5, map::ModeAltTxFrequency), FrequencyField{});
  const ScanPlan plan = ReadScanPlan(plug, 5);
  EXPECT_EQ(plan.PriorityOne, 3);
  EXPECT_EQ(plan.PriorityTwo, 4);
  // Operator select for the list is a flag of its own in the plan, not a list of members.
  EXPECT_TRUE(plan.NpListSelect);

  // An option mode has no alternate transmit frequency.
  ASSERT_TRUE(folder.WriteFile("OPTION.CSV", Csv("mode,kind,alt_tx_mhz", {"2,option,155.475"})));
  // The plug has an option mode 2 and the frequency is one VHF accepts elsewhere in these tests,
  // so the column is the only thing left to refuse.
  EXPECT_EQ(
      tool.Run({"import", File("OPTION.CSV"), "--into", File("INTO.KVD"), "-o", File("X.KVD")}), 3);
  EXPECT_NE(tool.err.str().find("line 2: alt_tx_mhz: option modes have no such setting"),
            std::string::npos)
      << tool.err.str();
}

TEST_F(KvtoolFiles, AHeaderOrTextThatIsNoTableIsRefusedOnItsLine) {
  Write("INTO.KVD", BlankPlug(5));
  // The texts are given whole instead of through Csv, because some faults lie in the header or in
  // a missing end of line. In ColumnTwice the names differ only in case, and the message quotes
  // the second as written. In OpenQuote the line reported is the one where the quote opens.
  const struct {
    const char* name;
    const char* text;
    const char* message;
  } cases[] = {
      {"UnknownColumn", "mode,kind,colour\n1,user,red\n", "line 1: unknown column 'colour'"},
      {"NoKind", "mode,tx_mhz\n1,155.475\n", "line 1: the columns mode and kind are needed"},
      {"ColumnTwice", "mode,kind,tx_mhz,TX_MHZ\n", "line 1: column 'TX_MHZ' twice"},
      {"OpenQuote", "mode,kind,tx_mhz\n1,user,155.475\n2,user,\"155\n", "line 3: a quoted cell"},
      {"Empty", "", "line 1: no header line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(folder.WriteFile("MODES.CSV", c.text));
    EXPECT_EQ(
        tool.Run({"import", File("MODES.CSV"), "--into", File("INTO.KVD"), "-o", File("NEW.KVD")}),
        3);
    EXPECT_NE(tool.err.str().find(c.message), std::string::npos) << tool.err.str();
    // No round writes this file, so it needs no removal between rounds.
    EXPECT_FALSE(folder.FileExists("NEW.KVD"));
  }
}

// The FleetPlug with the siren and public address option, as the system
// configuration sets it up.
CodePlug SirenFleet() {
  CodePlug plug = FleetPlug(kBands[0]);
  // With this byte set, the JSON export lists SirenPublicAddress as the first installed option.
  plug.Byte(map::SirenSection) = 0x89;
  // 0x0B is the volume level 11 that the diff and JSON tests expect.
  plug.Byte(map::SirenSection + map::SirenSettingsPos) = 0x0B;
  StoreChecksum(plug);
  return plug;
}

TEST_F(KvtoolFiles, DiffNamesTheFieldsThatDifferAndTheBytesNoFieldShows) {
  const CodePlug a = SirenFleet();
  // Starts as an exact copy, so what differs afterwards is only what the next lines change.
  CodePlug b = a;
  SetMhz(b, 3, map::ModeTxFrequency, "155.4875");
  b.Byte(map::SirenSection + map::SirenSettingsPos) = 0x0C;  // volume 11 to 12
  // Keeps the file loadable, and makes the checksum a third difference that the diff reports.
  StoreChecksum(b);
  Write("A.KVD", a);
  Write("B.KVD", b);
  // Exit 4 says the files differ; comparing a file with itself further down gives 0.
  EXPECT_EQ(tool.Run({"diff", File("A.KVD"), File("B.KVD")}), 4);
  const std::string out = tool.out.str();
  EXPECT_NE(out.find("\nuser mode 3 tx_mhz: 155.4750 -> 155.4875\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\npublic address DEFAULT P.A. VOLUME LEVEL: 11 -> 12\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("code plug checksum: "), std::string::npos) << out;
  // Nothing else differs, and no byte is listed: the fields show them all.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;

  // A header byte no field covers, a bit no screen shows (the extender of
  // a VHF radio), an unused code list slot.
  CodePlug c = a;
  // Byte 40 is 0x28, the address in the expected line; flipping the lowest bit turns C0 into C1.
  c.Byte(map::HeaderByte40) ^= 0x01;
  c.Byte(c.ModeRecord(2) + map::ModeFeatureByte) |= 0x10;
  // Counts on from the entries in use, so no mode refers to this slot. The byte changed is the
  // second of the entry, shown as +1.
  const int unused = CodeListEntryOffset(c, kFirstModeCodeEntry + c.Byte(map::CodeListCount) + 2);
  c.Byte(unused + 1) = 0x77;
  // A new sum for c, or the diff would refuse the file before comparing.
  StoreChecksum(c);
  Write("C.KVD", c);
  EXPECT_EQ(tool.Run({"diff", File("A.KVD"), File("C.KVD")}), 4);
  const std::string bytes = tool.out.str();
  EXPECT_NE(bytes.find("bytes no field covers:\n  0x0028 HeaderByte40: C0 -> C1\n"),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("CodeList entry 22+1: 00 -> 77\n"), std::string::npos) << bytes;
  // A separate heading from the one above: the extender has a field, but that field reads N/A on
  // both sides for a VHF radio, so only the byte shows the change.
  EXPECT_NE(
      bytes.find("bytes that differ where no field shows it:\n  0x0121 mode 2 ModeFeatureByte"),
      std::string::npos)
      << bytes;

  // Two files need no port, simulated or not.
  EXPECT_EQ(tool.Run({"diff", File("A.KVD"), File("B.KVD"), "--simulate"}), 4);
  // Still empty although --simulate was given, so no port was opened for two files.
  EXPECT_TRUE(tool.opened.empty());
  EXPECT_EQ(tool.Run({"diff", File("A.KVD"), File("A.KVD")}), 0);
  EXPECT_NE(tool.out.str().find("no differences"), std::string::npos);

  // The same as one JSON object.
  EXPECT_EQ(tool.Run({"diff", File("A.KVD"), File("B.KVD"), "--json"}), 4);
  const std::optional<JsonValue> json = JsonReader::Parse(tool.out.str());
  ASSERT_TRUE(json) << tool.out.str();
  EXPECT_FALSE((*json)["same"].boolean);
  bool frequency = false;
  // Searches by group and field name, so the test does not depend on the order of the differences.
  for (const JsonValue& field : (*json)["fields"].items) {
    if (field["group"].text == "user mode 3" && field["field"].text == "tx_mhz") {
      frequency = field["a"].text == "155.4750" && field["b"].text == "155.4875";
    }
  }
  EXPECT_TRUE(frequency) << tool.out.str();
}

TEST_F(KvtoolFiles, DiffWithAPortReadsTheRadioAsReadDoes) {
  CodePlug plug;
  BuildDemoCodePlug(plug);
  // The file is given band 5 while the plug read over the port has band 0, hence the line "5 -> 0"
  // below.
  plug.BandIndex = 5;
  // Flipping the lowest bit turns the radio's 11 (0x0B) into 10 (0x0A) in the file. The file is
  // the left side of the diff and the port the right, so the output reads 10 -> 11.
  plug.Byte(map::SirenSection + map::SirenSettingsPos) ^= 0x01;
  StoreChecksum(plug);
  Write("CAR.KVD", plug);
  EXPECT_EQ(tool.Run({"diff", File("CAR.KVD"), "--port", "car1"}), 4) << tool.err.str();
  const std::string out = tool.out.str();
  EXPECT_NE(out.find("+++ car1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("code plug band: 5 -> 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("public address DEFAULT P.A. VOLUME LEVEL: 10 -> 11\n"), std::string::npos)
      << out;
  // A diff may only read: no device on the bus, the radio or any other, may have logged a write.
  for (const sim::SimDevice& device : tool.Bus("car1").Devices()) {
    EXPECT_EQ(device.Log().writes, 0) << device.Name();
  }

  // A radio that does not answer: a bus failure, as read has it.
  tool.Bus("dead").Faults().Add({.fault = sim::Fault::NoReply, .first = 0, .count = 0});
  // Exit 1 for a failed read, not 4, so a script cannot take a dead port for a difference.
  EXPECT_EQ(tool.Run({"diff", File("CAR.KVD"), "--port", "dead"}), 1);
  EXPECT_NE(tool.err.str().find("dead: Serial Bus Failure."), std::string::npos) << tool.err.str();
}

TEST_F(KvtoolFiles, ExportJsonHoldsEveryPartAsNamedDataAndTheImageAsHex) {
  const CodePlug plug = SirenFleet();
  Write("FLEET.KVD", plug);
  ASSERT_EQ(tool.Run({"export", File("FLEET.KVD"), "--format", "json"}), 0) << tool.err.str();
  const std::optional<JsonValue> json = JsonReader::Parse(tool.out.str());
  ASSERT_TRUE(json) << tool.out.str();
  const JsonValue& doc = *json;
  // A misspelt or missing name gives a null value with empty text, so the comparison fails instead
  // of crashing.
  EXPECT_EQ(doc["code_plug"]["size"].text, "2K");
  EXPECT_EQ(doc["code_plug"]["band"].number, 5);
  EXPECT_EQ(doc["code_plug"]["band_name"].text, "VHF 150-174");
  EXPECT_EQ(doc["code_plug"]["installed_options"][0].text, "SirenPublicAddress");
  EXPECT_EQ(doc["radio"]["HOME MODE"].text, "1");
  EXPECT_EQ(doc["radio"]["SCAN RECEIVE HANG TIME"].text, "0.0 seconds");
  // This count is a text, like the other values worded for the screen, while the band above is a
  // JSON number.
  EXPECT_EQ(doc["operator_mpl"]["count"].text, "0");
  ASSERT_EQ(doc["user_modes"].items.size(), 32u);
  EXPECT_EQ(doc["option_modes"].items.size(), 0u);
  // The array counts from 0, so index 1 is user mode 2.
  const JsonValue& mode = doc["user_modes"][1];
  EXPECT_EQ(mode["mode"].number, 2);
  EXPECT_EQ(mode["tx_mhz"].text, "155.4750");
  EXPECT_EQ(mode["tx_squelch"].text, "PL 100.5");
  EXPECT_EQ(mode["rx_squelch"].text, "DPL 754");
  EXPECT_EQ(doc["options"]["public address"]["DEFAULT P.A. VOLUME LEVEL"].text, "11");
  // Only its presence as a text is checked; a missing member would have the type Null.
  EXPECT_EQ(doc["options"]["siren"]["MANUAL SIREN TONE"].type, JsonValue::Type::String);
  // Two hex digits for each byte of the board.
  EXPECT_EQ(doc["boards"]["signalling"].text.size(), 2u * kSignallingBoardSize);
  EXPECT_EQ(doc["boards"]["encryption"].text.size(), 2u * kEncryptionBoardSize);
  const std::string& image = doc["image"].text;
  // Fatal, because the loop below cuts two digits per byte and substr throws when it starts past
  // the end.
  ASSERT_EQ(image.size(), 2u * kImageSize);
  for (int i = 0; i < kImageSize; ++i) {
    // Byte i stands at digits 2i and 2i+1. ASSERT stops at the first wrong byte instead of
    // reporting thousands.
    ASSERT_EQ(std::stoi(image.substr(2 * static_cast<size_t>(i), 2), nullptr, 16),
              plug.image[size_t(i)])
        << "image byte " << i;
  }

  // --json: the result object, the document inside it.
  ASSERT_EQ(tool.Run({"export", File("FLEET.KVD"), "--format", "json", "--json"}), 0);
  const std::optional<JsonValue> result = JsonReader::Parse(tool.out.str());
  ASSERT_TRUE(result) << tool.out.str();
  EXPECT_EQ((*result)["exit"].number, 0);
  // The same document as above, now one level down under "data".
  EXPECT_EQ((*result)["data"]["user_modes"][1]["tx_mhz"].text, "155.4750");
  ASSERT_EQ(tool.Run({"export", File("FLEET.KVD"), "--format", "csv", "--json"}), 0);
  const std::optional<JsonValue> csv = JsonReader::Parse(tool.out.str());
  ASSERT_TRUE(csv) << tool.out.str();
  // The CSV travels as one JSON string; the reader has turned its escaped line ends back before
  // the comparison.
  EXPECT_EQ((*csv)["csv"].text, ModesCsv(plug, Codes()));
}

TEST_F(KvtoolFiles, ShowPrintsTheReportWithoutFormFeedsUnlessRaw) {
  // A control head file: the report of the unit its image names.
  ControlHeadImage head;
  BuildDemoControlHead(head, HeadUnit::Rear);
  const std::vector<uint8_t> head_file = EncodeControlHeadDataFile(head);
  ASSERT_TRUE(folder.WriteFile("REAR.KHD", std::string(head_file.begin(), head_file.end())));
  TestHost printed_head;
  // The expected text comes from the model's own report printed to a captured printer, so the test
  // follows changes to the report's wording.
  PrintControlHead(printed_head.host, head, HeadUnit::Rear);
  const std::string& head_report = printed_head.printer.output;
  // Without a form feed in the report, the check that show strips them would prove nothing.
  ASSERT_NE(head_report.find('\f'), std::string::npos);

  const CodePlug plug = SirenFleet();
  Write("FLEET.KVD", plug);
  TestHost printed_plug;
  InstalledOptions options;
  // The report takes the options as an argument, so they are read out of the plug first.
  LoadInstalledOptions(plug, options);
  ASSERT_TRUE(PrintDataReport(printed_plug.host, plug, options, Codes()));
  const std::string& plug_report = printed_plug.printer.output;

  // The pairs hold pointers to the two reports, so the loop copies neither.
  for (const auto& [file, report] :
       {std::pair{"REAR.KHD", &head_report}, std::pair{"FLEET.KVD", &plug_report}}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(tool.Run({"show", File(file), "--raw"}), 0) << tool.err.str();
    // With --raw the output equals what the printer would get, control characters included.
    EXPECT_EQ(tool.out.str(), *report);
    ASSERT_EQ(tool.Run({"show", File(file)}), 0) << tool.err.str();
    const std::string plain = tool.out.str();
    EXPECT_EQ(plain.find('\f'), std::string::npos);
    EXPECT_EQ(plain.find('\r'), std::string::npos);
    std::string expected;
    for (const char c : *report) {
      // Form feeds and carriage returns are all that may go; every other character, line feeds
      // included, must stay in place.
      if (c != '\f' && c != '\r') expected += c;
    }
    EXPECT_EQ(plain, expected);
  }
  ASSERT_EQ(tool.Run({"show", File("REAR.KHD")}), 0);
  EXPECT_NE(tool.out.str().find("REAR UNIT:"), std::string::npos);
  // --head overrides the unit named in the image: the same rear file is now reported without its
  // rear section.
  ASSERT_EQ(tool.Run({"show", File("REAR.KHD"), "--head", "front"}), 0);
  EXPECT_EQ(tool.out.str().find("REAR UNIT:"), std::string::npos);
  ASSERT_EQ(tool.Run({"show", File("FLEET.KVD")}), 0);
  // The last mode of the plug, so the report was printed to its end.
  EXPECT_NE(tool.out.str().find("USER MODE INFORMATION |    MODE 32\n"), std::string::npos);
  EXPECT_NE(tool.out.str().find("PUBLIC ADDRESS (Q110 or Q120)"), std::string::npos);

  ASSERT_EQ(tool.Run({"show", File("REAR.KHD"), "--json"}), 0);
  const std::optional<JsonValue> json = JsonReader::Parse(tool.out.str());
  ASSERT_TRUE(json) << tool.out.str();
  EXPECT_NE((*json)["report"].text.find("REAR UNIT:"), std::string::npos);
}

TEST_F(KvtoolFiles, FilesTheProgramsRefuseAndControlHeadFilesWhereRadioFilesBelong) {
  CodePlug bad_sum = FleetPlug(kBands[0]);
  // Changed without storing the checksum again. Write puts it on the disk as it stands, so the
  // file is well formed apart from its sum.
  bad_sum.Byte(0x300) ^= 1;
  Write("SUM.KVD", bad_sum);
  Write("GOOD.KVD", FleetPlug(kBands[0]));
  ControlHeadImage head;
  BuildDemoControlHead(head, HeadUnit::Front);
  const std::vector<uint8_t> head_file = EncodeControlHeadDataFile(head);
  ASSERT_TRUE(folder.WriteFile("HEAD.KHD", std::string(head_file.begin(), head_file.end())));
  // The smallest table an import accepts in form, so the import cases fail on the file they name
  // and not on the CSV.
  ASSERT_TRUE(folder.WriteFile("MODES.CSV", "mode,kind\n1,user\n"));
  // The exit codes follow the kind of failure: 1 when a file cannot be read, 2 when a file of the
  // wrong kind is given for the command or option, 3 when the contents are refused.
  const struct {
    const char* name;
    std::vector<std::string> words;
    int exit;
    const char* message;
  } cases[] = {
      {"ShowBadChecksum", {"show", File("SUM.KVD")}, 3, "Bad check sum. Can not enter data."},
      {"ExportNoFile", {"export", File("NONE.KVD"), "--format", "csv"}, 1, "NONE.KVD"},
      {"ExportHead", {"export", File("HEAD.KHD"), "--format", "json"}, 2, "control head file"},
      {"ImportIntoBadChecksum",
       {"import", File("MODES.CSV"), "--into", File("SUM.KVD"), "-o", File("NEW.KVD")},
       3,
       "Bad check sum."},
      {"ImportNoCsv",
       {"import", File("NONE.CSV"), "--into", File("GOOD.KVD"), "-o", File("NEW.KVD")},
       1,
       "NONE.CSV"},
      {"DiffHead", {"diff", File("GOOD.KVD"), File("HEAD.KHD")}, 2, "control head file"},
      {"ShowRadioForAHead",
       {"show", File("GOOD.KVD"), "--head", "rear"},
       2,
       "is a radio file: --head does not apply"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tool.Run(c.words), c.exit);
    EXPECT_NE(tool.err.str().find(c.message), std::string::npos) << tool.err.str();
    // Errors go to the error stream alone, so output sent on to another program stays empty.
    EXPECT_TRUE(tool.out.str().empty()) << tool.out.str();
    EXPECT_FALSE(folder.FileExists("NEW.KVD"));
  }
}

}  // namespace
