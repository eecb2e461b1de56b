/*
 * Drives the output selection with scripted keys against a simulated bus carrying a radio and two
 * option boards, and checks the screens, the device memories, the printed report and the saved
 * files. OutputRig wires these together, and a test first sets the options and queues the keys,
 * then calls Run. Run gives true when the selection went back to the menu and false when the keys
 * ran out while it was still waiting. Snapshots hold the screens on which a key was waited for,
 * while Presented also covers screens that pass without a key.
 */
#include "radio/shell/output_selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "host/dos_files.hpp"
#include "radio/shell/demo_radio.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

namespace map = CodePlugMap;

namespace {

// A radio programmer on the simulated bus with a blank 8K code plug.
struct OutputRig {
  // All three devices are on the bus in every test. Whether the program offers or programs the
  // boards depends on the options in the code plug, which start out blank.
  OutputRig() : ports(bus, {}, 1) {
    t.host.ports = &ports;
    // Needed for the tests that look for titles on screens which go by without waiting for a key.
    t.terminal.RecordPresented(true);
    bus.Add(sim::MakeRadio(BlankRadioMemory(BusMap::kRadioSize8K)));
    bus.Add(sim::MakeSignallingBoard(sim::DemoSignallingBoardImage()));
    bus.Add(sim::MakeEncryptionBoard(sim::DemoEncryptionBoardImage()));
    // Built only after the host has its ports, which is why program is a pointer and not a plain
    // member set up before the constructor body.
    program = std::make_unique<RadioProgram>(t.host);
    program->bus.ports = &ports;
    BlankCodePlug(program->plug, kSize8K);
    SetModeLimits(program->plug, kSize8K);
    TakeWorkingCopies(program->plug);
  }
  // Writes the option into the code plug and then reloads program->options from it. Without the
  // reload the bytes would change but the options the program works from would not.
  void Select1200() {
    program->plug.Byte(map::SignallingSection) = 0x80;
    program->plug.Byte(map::SignallingSection + 1) = 0x01;
    LoadInstalledOptions(program->plug, program->options);
  }
  void SelectAdvancedEncryption() {
    program->plug.Byte(map::EncryptionSection) = 0x82;
    LoadInstalledOptions(program->plug, program->options);
  }
  // Runs the output selection; true when it returned to the menu.
  bool Run() {
    return t.RunScript([&] { OutputSelection(*program); });
  }
  // The texts of every screen the program waited on, in order.
  bool SomeScreenShows(const std::string& text) const {
    for (const auto& s : t.terminal.Snapshots()) {
      for (int row = 1; row <= 25; ++row) {
        if (s.RowText(row).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  sim::VirtualPort& Com1() { return ports.Port(1); }

  TestHost t;
  // Declared before ports, which is constructed on it, so the bus also outlives the ports. The
  // program comes last and is destroyed first.
  sim::SimulatedBus bus;
  sim::SimulatedPorts ports;
  std::unique_ptr<RadioProgram> program;
};

const char* kDisconnect = "Disconnect radio from Radio Interface Box";

TEST(OutputSelection, ScreenLinesDependOnTheOptions) {
  struct Case {
    bool signalling;
    bool encryption;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    OutputRig rig;
    if (c.signalling) rig.Select1200();
    if (c.encryption) rig.SelectAdvancedEncryption();
    rig.t.terminal.Type("ma");  // ignored without a beep when not selected
    // The result is left unchecked: with a board selected, M or A starts programming and the
    // script runs out part of the way. Only snapshot 0, taken before the first key, is used for
    // the lines.
    rig.Run();
    const host::TextScreen& s = rig.t.terminal.Snapshots().at(0);
    EXPECT_EQ(s.TextAt(25, 6, 30), "  CONVENTIONAL ORLIND K4400   ");
    EXPECT_EQ(s.TextAt(25, 8, 30), "      EEPROM PROGRAMMER       ");
    std::vector<std::string> expected = {
        "Press  P  to Program RADIO EEProm",
        "S  to Save a data file on disk",
        "D  to change data file default Drive (C:)",
        "E  to rEname a data file",
        "Y  to delete a data file",
        "O  for a printOut",
    };
    // The board lines go between the fixed ones and T, pushing the rest down. T is on row 17 with
    // no board, row 18 with one and row 19 with both.
    if (c.signalling) expected.push_back("M  to program VKD1200 EEProm only");
    if (c.encryption) expected.push_back("A  to program Adv. Voxshroud EEProm only");
    expected.push_back("T  to Turn radio directory listing (Off)");
    expected.push_back("N  to return to system menu");
    for (size_t i = 0; i < expected.size(); ++i) {
      // The first line starts seven columns further left because of the leading "Press  ", which
      // puts its P in column 25 above the other key letters.
      const int column = i == 0 ? 18 : 25;
      EXPECT_EQ(s.TextAt(column, 11 + static_cast<int>(i), static_cast<int>(expected[i].size())),
                expected[i])
          << i;
    }
    // The two characters are the top left and bottom right corners of a double line frame in code
    // page 437.
    EXPECT_EQ(s.TextAt(13, 4, 1), "\xC9");
    EXPECT_EQ(s.TextAt(67, 22, 1), "\xBC");
    if (!c.signalling && !c.encryption) {
      EXPECT_EQ(rig.t.terminal.BeepCount(), 0u);
      // One snapshot for each of the two keys: neither led to a further screen that waited for
      // input.
      EXPECT_EQ(rig.t.terminal.Snapshots().size(), 2u) << "M and A do nothing";
    }
  }
}

TEST(OutputSelection, StoresTheChecksumOnEntryAndNReturns) {
  OutputRig rig;
  rig.t.terminal.Type("N");
  EXPECT_TRUE(rig.Run());
  CodePlug& plug = rig.program->plug;
  EXPECT_EQ(plug.Word(map::ChecksumWord), ComputeChecksum(plug));
  // Rules out a match in which both the stored word and the computed sum are zero.
  EXPECT_NE(plug.Word(map::ChecksumWord), 0);
}

TEST(OutputSelection, ProgramWithoutBoardsShowsTitlesThenDisconnectWarning) {
  OutputRig rig;
  rig.t.terminal.Type("P").Type(" ").Type(" ");  // P, the two warnings
  EXPECT_TRUE(rig.Run());
  EXPECT_TRUE(rig.SomeScreenShows("Turn radio on before connecting"));
  // Titles in order, then the warning as the last screen before the menu.
  const std::vector<std::string> order = {"    PROGRAMMING RADIO EEPROM   ",
                                          "VERIFYING RADIO EEPROM PROGRAMMING ", kDisconnect};
  // Index of the next text to find. It moves on only when that text turns up, so reaching the end
  // proves the order, and other screens in between do no harm.
  size_t next = 0;
  for (const auto& s : rig.t.terminal.Presented()) {
    for (int row = 1; row <= 25 && next < order.size(); ++row) {
      if (s.RowText(row).find(order[next]) != std::string::npos) ++next;
    }
  }
  EXPECT_EQ(next, order.size());
  // The last snapshot is the last screen that waited for a key, so nothing else was asked after
  // the disconnect warning.
  const host::TextScreen& last = rig.t.terminal.Snapshots().back();
  bool warned_last = false;
  for (int row = 1; row <= 25; ++row) {
    if (last.RowText(row).find(kDisconnect) != std::string::npos) warned_last = true;
  }
  EXPECT_TRUE(warned_last);
  // The radio holds the code plug, with its own tail kept.
  const auto& memory = rig.bus.Find(sim::kRadioName)->Memory();
  const CodePlug& plug = rig.program->plug;
  // Compares as many bytes as the radio's memory holds, so the image must be at least that long.
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), plug.image.begin()));
  // Each opening of the port must be paired with a closing, so the port is free again after
  // programming.
  EXPECT_EQ(rig.Com1().Opens(), rig.Com1().Closes());
}

TEST(OutputSelection, AMismatchOnVerifyShowsTheErrorAndTheOutputScreenAgain) {
  OutputRig rig;
  // Program, then change what the radio holds before the verification reads
  // it: the frame log callback runs as frames arrive.
  bool changed = false;
  rig.bus.OnFrame([&](const sim::FrameRecord& frame) {
    // The write count holds the change back until programming has begun, since a change made
    // earlier could be overwritten. The changed flag limits it to one frame.
    if (!changed && frame.bytes[3] == 0x87 && frame.bytes[0] == 0x80 && frame.bytes[1] == 0x00 &&
        rig.bus.Find(sim::kRadioName)->Log().writes > 0) {
      // Inverting all bits guarantees a different byte whatever value was there.
      rig.bus.Find(sim::kRadioName)->Memory()[0x0010] ^= 0xFF;
      changed = true;
    }
  });
  // One space only, for the connect warning. The failure leads straight to the output screen,
  // where the script ends, so Run gives false.
  rig.t.terminal.Type("P").Type(" ");
  EXPECT_FALSE(rig.Run());
  // Without this the test could fail for an unclear reason when the frame condition never matched.
  ASSERT_TRUE(changed);
  const host::TextScreen& s = rig.t.Screen();
  EXPECT_NE(s.RowText(25).find("Verification Error."), std::string::npos) << s.RowText(25);
  EXPECT_EQ(s.TextAt(25, 8, 30), "      EEPROM PROGRAMMER       ");
  EXPECT_FALSE(rig.SomeScreenShows(kDisconnect));
}

TEST(OutputSelection, PrintOutNeedsAReadyPrinter) {
  OutputRig rig;
  rig.t.printer.status = 0x10;
  rig.t.terminal.Type("O").Type("N");
  EXPECT_TRUE(rig.Run());
  // Snapshot 0 is the screen that read O. Snapshot 1 is the one that read N, so the message was
  // already up and no description had been asked for.
  const host::TextScreen& s = rig.t.terminal.Snapshots().at(1);
  EXPECT_NE(s.RowText(25).find("Printer not ready."), std::string::npos);
  EXPECT_EQ(s.TextAt(25, 8, 30), "      EEPROM PROGRAMMER       ");
}

// O with a ready printer: the description asked for, the PRINTING screen,
// the whole report as one print job, then the SYSTEM MENU. A stops the
// report; the job still ends.
TEST(OutputSelection, PrintOutPrintsTheReportAsOneJob) {
  struct Case {
    const char* name;
    bool abort;
  };
  for (const Case c : {Case{"Whole", false}, Case{"Aborted", true}}) {
    SCOPED_TRACE(c.name);
    OutputRig rig;
    // No description yet: it is asked for, then confirmed.
    rig.t.terminal.Type("O").Type("SHOP 7\r").Type("Y");
    // Queued separately from the answers above, because the A is meant for the running report and
    // not for a prompt.
    if (c.abort) rig.t.terminal.TypeAhead("A");
    EXPECT_TRUE(rig.Run()) << "back to the SYSTEM MENU";
    const std::string& out = rig.t.printer.output;
    EXPECT_TRUE(
        out.starts_with("ORLIND K4400 RADIO PROGRAMMING\r\n\r\n\r\n"
                        "Radio Description :\r\nSHOP 7\r\n"));
    // An aborted report still counts as one finished job. What it lacks is the user mode section
    // and the closing form feed, and those two checks tell the cases apart.
    EXPECT_EQ(rig.t.printer.jobs, 1);
    EXPECT_EQ(out.ends_with("\f"), !c.abort);
    EXPECT_EQ(out.find("USER MODE INFORMATION") != std::string::npos, !c.abort);
    bool printing = false;
    // Searches the presented screens because the PRINTING screen need not wait for a key and might
    // be absent from the snapshots.
    for (const host::TextScreen& s : rig.t.terminal.Presented()) {
      printing = printing || (s.TextAt(36, 12, 8) == "PRINTING" &&
                              s.TextAt(28, 14, 24) == "Press  A  to abort print");
    }
    EXPECT_TRUE(printing);
    EXPECT_EQ(rig.program->plug.RadioDescription, "SHOP 7");
  }
}

// A print job the printer refused (a print command that failed): "Printer
// not ready." on the output screen, which waits for another choice.
TEST(OutputSelection, ARefusedPrintJobStaysOnTheOutputScreen) {
  // Fails at the end of the job, after the report text has been accepted. The override replaces
  // the base counting, so it counts the job itself.
  struct RefusingPrinter : host::MemoryPrinter {
    bool EndJob() override {
      ++jobs;
      return false;
    }
  };
  OutputRig rig;
  RefusingPrinter printer;
  // A second host on the rig's console and ports, differing in its printer. It needs its own
  // RadioProgram, which gets a copy of the rig's code plug.
  host::Host refusing{rig.t.console, printer};
  refusing.ports = rig.t.host.ports;
  RadioProgram program(refusing);
  program.plug = rig.program->plug;
  program.plug.RadioDescription = "SHOP 7";
  // O, then Y for the description already set, then N, which is read by the output screen that
  // shows the refusal.
  rig.t.terminal.Type("O").Type("Y").Type("N");
  EXPECT_TRUE(rig.t.RunScript([&] { OutputSelection(program); }));
  EXPECT_EQ(printer.jobs, 1);
  const host::TextScreen& s = rig.t.terminal.Snapshots().back();
  EXPECT_NE(s.RowText(25).find("Printer not ready."), std::string::npos) << s.RowText(25);
  EXPECT_EQ(s.TextAt(25, 8, 30), "      EEPROM PROGRAMMER       ");
}

TEST(OutputSelection, TAndDRedrawWithTheNewSettings) {
  {
    OutputRig rig;
    rig.t.terminal.Type("T").Type("N");
    EXPECT_TRUE(rig.Run());
    const host::TextScreen& s = rig.t.terminal.Snapshots().at(1);
    // The 40 characters include the blank after "(On)", where the longer "(Off)" had its closing
    // bracket, so a leftover character would be caught.
    EXPECT_EQ(s.TextAt(25, 17, 40), "T  to Turn radio directory listing (On) ");
    // The word in brackets names what T will do next, not the present state: with the listing now
    // off, the line offers On.
    EXPECT_FALSE(rig.program->DirectoryListing);
  }
  {
    OutputRig rig;
    // D, the new drive letter and Enter; the output screen waits again.
    rig.t.terminal.Type("D").Type("a").Type("\r").Type("N");
    EXPECT_TRUE(rig.Run());
    const host::TextScreen& s = rig.t.terminal.Snapshots().back();
    EXPECT_EQ(s.TextAt(25, 13, 41), "D  to change data file default Drive (A:)");
    EXPECT_EQ(s.TextAt(25, 8, 30), "      EEPROM PROGRAMMER       ");
    // The letter was typed in lower case and is kept as a capital.
    EXPECT_EQ(rig.program->DataDrive, 'A');
  }
}

TEST(OutputSelection, SaveReturnsToTheMenuUnlessNothingWasStored) {
  // An empty file_after stands for a file replaced by a new data file, which is then checked by
  // its size and not by its bytes.
  struct Case {
    const char* what;
    const char* name;       // typed at the file name prompt
    const char* overwrite;  // the answer when the file exists, or ""
    bool back_to_output_screen;
    std::string file_after;  // OLD.KVD's bytes after the save
  };
  const Case cases[] = {
      {"no name", "\r", "", true, "old"},
      {"existing file kept", "OLD\r", "N", false, "old"},
      {"existing file replaced", "OLD\r", "Y", false, ""},
  };
  for (const Case& c : cases) {
    TempDrive dir;
    if (!dir.Ok()) GTEST_SKIP() << "no temporary directory";
    host::DosFiles files;
    ASSERT_TRUE(files.MapDrive('C', dir.Path()));
    ASSERT_TRUE(dir.WriteFile("OLD.KVD", "old"));
    OutputRig rig;
    rig.t.host.files = &files;
    // S, a description (the blank code plug has none) confirmed, the name.
    rig.t.terminal.Type("S").Type("FLEET 9\r").Type("Y").Type(c.name).Type(c.overwrite);
    // Only the save without a name comes back to the output screen, so only that case needs N.
    // With it Run gives true in all three cases.
    if (c.back_to_output_screen) rig.t.terminal.Type("N");
    EXPECT_TRUE(rig.Run()) << c.what;
    const host::TextScreen& last = rig.t.terminal.Snapshots().back();
    // Compares two truth values, so the output title must be on the last waiting screen when
    // expected and must be missing when not.
    EXPECT_EQ(last.TextAt(25, 8, 30) == "      EEPROM PROGRAMMER       ", c.back_to_output_screen)
        << c.what;
    if (c.back_to_output_screen) {
      EXPECT_NE(last.RowText(25).find("Data File not stored."), std::string::npos) << c.what;
    }
    const std::string after = dir.ReadFile("OLD.KVD");
    if (c.file_after.empty()) {
      EXPECT_EQ(after.size(), 8908u) << c.what;
    } else {
      EXPECT_EQ(after, c.file_after) << c.what;
    }
    // The confirmed description stays in the code plug even when no file was written.
    EXPECT_EQ(rig.program->plug.RadioDescription, "FLEET 9") << c.what;
  }
}

TEST(OutputSelection, ProgramAllWithBothBoardsProgramsAndVerifiesEach) {
  OutputRig rig;
  rig.Select1200();
  rig.SelectAdvancedEncryption();
  std::vector<uint8_t> crypt = sim::DemoEncryptionBoardImage();
  std::copy(crypt.begin(), crypt.end(), rig.program->plug.EncryptionBoardImage.begin());
  // A marker byte put into the code plug's copy, which must turn up at the same offset in the
  // board's memory.
  rig.program->plug.SignallingBoardImage[20] = 0x77;
  // The same three keys as without boards: programming the boards adds no further questions or
  // warnings.
  rig.t.terminal.Type("P").Type(" ").Type(" ");
  EXPECT_TRUE(rig.Run());
  EXPECT_TRUE(rig.SomeScreenShows(kDisconnect));
  const auto& sig = rig.bus.Find(sim::kSignallingBoardName)->Memory();
  EXPECT_EQ(sig[20], 0x77);
  const auto& board = rig.bus.Find(sim::kEncryptionBoardName)->Memory();
  EXPECT_TRUE(
      std::equal(board.begin(), board.end(), rig.program->plug.EncryptionBoardImage.begin()));
  EXPECT_EQ(rig.Com1().Opens(), rig.Com1().Closes());
}

// How many of the screens the program waited on show text.
int ScreensShowing(const OutputRig& rig, const std::string& text) {
  int count = 0;
  for (const auto& s : rig.t.terminal.Snapshots()) {
    for (int row = 1; row <= 25; ++row) {
      if (s.RowText(row).find(text) != std::string::npos) {
        ++count;
        break;
      }
    }
  }
  return count;
}

TEST(OutputSelection, OneBoardOnItsOwnWarnsToDisconnectOnceWhateverHappens) {
  struct Case {
    const char* key;
    bool bus_dead;
  };
  // Each board is tried with a working and a dead bus. The disconnect warning must appear once
  // either way, unlike after a failed verification under P, where it does not appear.
  for (Case c : {Case{"M", false}, Case{"M", true}, Case{"A", false}, Case{"A", true}}) {
    OutputRig rig;
    rig.Select1200();
    rig.SelectAdvancedEncryption();
    std::vector<uint8_t> crypt = sim::DemoEncryptionBoardImage();
    std::copy(crypt.begin(), crypt.end(), rig.program->plug.EncryptionBoardImage.begin());
    // Nothing answers on COM2.
    if (c.bus_dead) rig.program->PortWord = 0x8000;
    // The key, the two warnings, then N for the output screen after a failure.
    rig.t.terminal.Type(c.key).Type(" ").Type(" ");
    // A failure goes back to the output screen, which needs N to leave. A success returns to the
    // menu by itself.
    if (c.bus_dead) rig.t.terminal.Type("N");
    const std::string what = std::string(c.key) + (c.bus_dead ? " dead bus" : " ok");
    EXPECT_TRUE(rig.Run()) << what;
    EXPECT_EQ(ScreensShowing(rig, kDisconnect), 1) << what;
    if (c.bus_dead) {
      const host::TextScreen& s = rig.t.terminal.Snapshots().back();
      EXPECT_EQ(s.TextAt(25, 8, 30), "      EEPROM PROGRAMMER       ") << what;
      EXPECT_NE(s.RowText(25).find("Serial Bus Failure. Power fault."), std::string::npos)
          << what << ": " << s.RowText(25);
    }
    EXPECT_EQ(rig.Com1().Opens(), rig.Com1().Closes()) << what;
  }
}

TEST(OutputSelection, OneBoardOnItsOwnStartsWithoutAPauseOfItsOwn) {
  // M talks to the board at once; A only after the board's own second.
  struct Case {
    const char* key;
    // Frame times are in nanoseconds, so the limit is multiplied by 1,000,000: 500 ms becomes
    // 500,000,000. A further pause of one second would break either limit, giving at least 1000 ms
    // against 500 for M and 2000 ms against 1500 for A.
    long long first_frame_before_ms;
  };
  for (Case c : {Case{"M", 500}, Case{"A", 1500}}) {
    OutputRig rig;
    rig.Select1200();
    rig.SelectAdvancedEncryption();
    std::vector<uint8_t> crypt = sim::DemoEncryptionBoardImage();
    std::copy(crypt.begin(), crypt.end(), rig.program->plug.EncryptionBoardImage.begin());
    // Minus one means no frame yet, as zero is a possible time. The callback keeps the first time
    // and ignores later frames.
    long long first_frame_ns = -1;
    rig.bus.OnFrame([&](const sim::FrameRecord& frame) {
      if (first_frame_ns < 0) first_frame_ns = static_cast<long long>(frame.at);
    });
    rig.t.terminal.Type(c.key).Type(" ").Type(" ");
    EXPECT_TRUE(rig.Run()) << c.key;
    // Checked before the limit, since the starting value of -1 would pass the comparison below
    // even if nothing had been sent.
    ASSERT_GE(first_frame_ns, 0) << c.key;
    EXPECT_LT(first_frame_ns, c.first_frame_before_ms * 1'000'000) << c.key;
  }
}

}  // namespace
