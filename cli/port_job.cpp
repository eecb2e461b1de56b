/*
 * Loads data files into images and runs one port's read, program or verify job. RunPortJob builds
 * a JobRun, which holds the bus, the console and the byte counts of that job, and hands it to
 * RunRadioJob or RunHeadJob. These name each step to the observer, call the transfer routines and
 * turn a failed step into a report. The observer is told of each ended bus operation; the progress
 * and the choice between a bus failure and a verification failure come from it. A report starts as
 * done, so a job that returns without Failed or Refused counts as a success.
 */
#include "cli/port_job.hpp"

#include <algorithm>

#include "common/files/screen_primitives.hpp"
#include "common/link/bus_map.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/shell/control_head_transfer.hpp"
#include "host/host.hpp"
#include "radio/model/code_plug_check.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/radio_data_file.hpp"

namespace {

// The console a job's transfers draw on: nothing is shown and nothing
// waits, only the message row is read back once a step failed.
class NoTerminal : public host::Terminal {
 public:
  void Present(const host::TextScreen&) override {}
  std::optional<host::Key> PollKey() override { return std::nullopt; }
  // The transfers never wait for a key; should one, it is told to go on.
  host::Key WaitKey() override { return host::Key::Char('N'); }
  void Sound(int, int) override {}
  void Sleep(int) override {}
};

// Strips blanks at both ends, not tabs. A row of nothing but blanks gives an empty text, which
// MessageOf relies on to tell whether a message or a note is there.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What the message row says, with the note that goes with it (why a port
// did not open).
std::string MessageOf(const host::Console& console) {
  std::string message = Trimmed(console.Screen().RowText(host::kRows));
  if (const int row = console.MessageNoteRow(); row > 0) {
    const std::string note = Trimmed(console.Screen().RowText(row));
    // Message "A" with note "B" gives "A (B)"; with an empty message row the note stands alone,
    // without brackets.
    if (!note.empty()) message += message.empty() ? note : " (" + note + ")";
  }
  return message;
}

// Indexed by the value of RadioStep, so the order here must follow that enumeration; a step added
// there needs its name at the same place.
constexpr const char* kStepNames[] = {
    "reading radio",
    "reading VKD1200 board",
    "reading Adv. Voxshroud board",
    "programming radio",
    "verifying radio",
    "programming VKD1200 board",
    "verifying VKD1200 board",
    "programming Adv. Voxshroud board",
    "verifying Adv. Voxshroud board",
};

// Any size class other than kSize2K counts as 8K.
int RadioBytes(uint8_t size_class) {
  return size_class == kSize2K ? BusMap::kRadioSize2K : BusMap::kRadioSize8K;
}

int HeadBytes(HeadSize size) {
  return SectionsOf(size).blocks * ControlHeadMap::BlockBytes;
}

// Watches the steps of a job: the bytes moved, whether the bus failed in
// the current step (a verification that could not read is a bus failure,
// not a difference), and the progress.
class JobObserver : public TransferObserver {
 public:
  JobObserver(host::UnitClock& clock, JobProgress* progress, int64_t start_us)
      : clock_(clock), progress_(progress), start_us_(start_us) {}

  // Called as each bus operation ends. Bytes count only when the status is 0, so a failed
  // operation adds nothing to the totals or to the bar.
  void StepEnded(BusOp operation, uint16_t address, int bytes, uint16_t status) override {
    // Board preparation frames carry no image bytes and need no answer.
    if (address == BusMap::kBoardPreparation) return;
    // Stays set until the next Step, even when later operations of the same step succeed;
    // JobRun::Failed depends on that.
    if (status != 0) bus_failed_ = true;
    if (status == 0 && operation == BusOp::ReadBytes) read_ += bytes;
    if (status == 0 && operation != BusOp::ReadBytes) written_ += bytes;
    if (bytes > 0) Tell();
  }

  // Begins a step: the bus failure mark is cleared, but the byte counts run on. The expected
  // number must therefore cover the whole job so far, not just this step.
  void Step(std::string_view name, int64_t expected) {
    step_ = std::string(name);
    expected_ = expected;
    bus_failed_ = false;
    Tell();
  }
  void Expect(int64_t expected) { expected_ = expected; }
  void Tell() {
    if (progress_ != nullptr) progress_->Update(step_, read_ + written_, expected_, BusTime());
  }
  int64_t BusTime() const { return static_cast<int64_t>(clock_.Microseconds()) - start_us_; }
  bool BusFailed() const { return bus_failed_; }
  int64_t Read() const { return read_; }
  int64_t Written() const { return written_; }

 private:
  host::UnitClock& clock_;
  JobProgress* progress_;
  // The clock's reading right after calibration; BusTime counts from here.
  int64_t start_us_;
  std::string step_;
  int64_t expected_ = 0;
  int64_t read_ = 0;
  int64_t written_ = 0;
  bool bus_failed_ = false;
};

// The bytes a job expects to move, for the progress bar: radio and boards
// as far as they are known.
int64_t RadioJobBytes(const PortJob& job, const CodePlug& plug, RadioBoards boards) {
  const int64_t radio = RadioBytes(plug.SizeClass);
  const int64_t signalling = boards.signalling ? BusMap::kSignallingBoardSize : 0;
  const int64_t encryption = boards.encryption ? BusMap::kEncryptionBoardSize : 0;
  const int64_t all = radio + signalling + encryption;
  // With R bytes of radio and S and E of boards, a read expects R+S+E and full programming twice
  // that, since each byte is written and then read back. These are estimates for the bar and limit
  // no transfer.
  switch (job.command) {
    case ToolCommand::Read:
      return all;
    case ToolCommand::Verify:
      return all + BusMap::kRadioTailLength;
    case ToolCommand::Program:
      return job.changed_only ? all : 2 * all;
    default:
      return all;
  }
}

// The objects one job works with. Members are initialised in the order they are declared, and that
// order matters: Calibrated runs while the observer is being built and already uses bus and
// port_word. The transfer context keeps the observer's address, so a JobRun must stay where it was
// built.
struct JobRun {
  host::SerialPorts& ports;
  NoTerminal terminal;
  host::Console console{terminal};
  host::MemoryPrinter printer;
  host::Host host{console, printer};
  BusContext bus;
  uint16_t port_word = 0;
  JobObserver observer;
  TransferContext transfer{host, bus, port_word, kPortReasonRow, &observer};

  JobRun(host::SerialPorts& p, BusProgram program, JobProgress* progress)
      : ports(p), bus(&p, program), observer(p.Clock(1), progress, Calibrated(p)) {
    host.ports = &p;
  }

  // The port word as the programs set it at each input cycle: COM1, with
  // the delay count calibrated; the bus time starts after it.
  int64_t Calibrated(host::SerialPorts& p) {
    // Goes straight to the bus, not through the transfer context, because the observer does not
    // exist yet at this point.
    BusTransaction(bus, 0, 0, BusOp::Calibrate, port_word);
    return static_cast<int64_t>(p.Clock(1).Microseconds());
  }

  // The report of a failed step: a verification failure only when the
  // bus brought every byte it asked for.
  void Failed(PortReport& report, const TransferFlags& flags) {
    // A mismatch with every operation at status 0 gives VerifyFailed; the same flag with one
    // failed operation in that step gives BusFailure. Call this before the next Step, which clears
    // the observer's mark.
    report.exit =
        flags.VerifyFailed && !observer.BusFailed() ? ToolExit::VerifyFailed : ToolExit::BusFailure;
    report.message = MessageOf(console);
  }
  // An empty message means that the check has put its text on the console, and it is taken from
  // there.
  void Refused(PortReport& report, std::string message) {
    report.exit = ToolExit::Refused;
    report.message = message.empty() ? MessageOf(console) : std::move(message);
  }
  // Runs after failures too, so a job that broke off still reports the bytes it moved. The closing
  // step expects exactly the bytes done, which leaves no remaining time to show.
  void Finish(PortReport& report) {
    report.bus_us = observer.BusTime();
    report.bytes_read = observer.Read();
    report.bytes_written = observer.Written();
    observer.Step(report.exit == ToolExit::Done ? "done" : "failed",
                  observer.Read() + observer.Written());
  }
};

std::string SizeText(bool eight_k) {
  return eight_k ? "8K" : "2K";
}

// Works on its own copy of the input's code plug. Program and verify need job.input: without it
// the plug would stay as constructed. When they succeed the report keeps its default of done; a
// read also fills in the plug and its boards.
void RunRadioJob(const PortJob& job, JobRun& run, PortReport& report) {
  CodePlug plug;
  if (job.input != nullptr) plug = job.input->plug;
  InstalledOptions options;
  LoadInstalledOptions(plug, options);
  const RadioBoards selected = SelectedBoards(options);
  // Before a read nothing is known of the boards, so the first estimate covers the radio alone.
  RadioBoards boards = job.command == ToolCommand::Read ? RadioBoards{} : selected;
  run.observer.Expect(RadioJobBytes(job, plug, boards));
  // The chain calls this at each step. It captures by reference and so sees the plug as the read
  // fills it: once the radio's bytes tell which boards are fitted, the expected total grows to
  // include them.
  const RadioStepShown shown = [&](RadioStep step) {
    if (job.command == ToolCommand::Read) boards = FittedBoards(plug);
    run.observer.Step(kStepNames[static_cast<int>(step)], RadioJobBytes(job, plug, boards));
  };
  RadioChainResult result;
  switch (job.command) {
    case ToolCommand::Read:
      ClearCodePlug(plug);
      result = ReadRadioChain(run.transfer, plug, shown);
      break;
    case ToolCommand::Program:
      result = job.changed_only ? ProgramChangedRadioChain(run.transfer, plug, selected, shown)
                                : ProgramRadioChain(run.transfer, plug, selected, shown);
      break;
    case ToolCommand::Verify:
      result = VerifyRadioChain(run.transfer, plug, selected, shown);
      break;
    default:
      return;
  }
  // Tested before done, so that a size mismatch is reported as refused and not as a bus failure.
  // There are two sizes, so the radio's follows from the file's: a 2K file gives "the radio is 8K,
  // the file 2K".
  if (result.size_differs) {
    run.Refused(report, "the radio is " + SizeText(plug.SizeClass == kSize2K) + ", the file " +
                            SizeText(plug.SizeClass == kSize8K) + ": nothing written");
    return;
  }
  if (!result.done) return run.Failed(report, result.flags);
  if (job.command != ToolCommand::Read) return;
  // What a read brings in passes the checks of a read in the programs.
  if (!AcceptOutsideCodePlug(run.console, plug)) return run.Refused(report, "");
  report.read.plug = plug;
  report.boards = FittedBoards(plug);
}

BusOp HeadSelect(HeadUnit unit) {
  return unit == HeadUnit::Rear ? BusOp::SelectRearHead : BusOp::SelectFrontHead;
}

// Works on its own copy of the head image. One set of flags serves all the steps, so each transfer
// is followed by a check of failed() before the next one starts.
void RunHeadJob(const PortJob& job, JobRun& run, PortReport& report) {
  const std::string unit = job.unit == HeadUnit::Rear ? "rear head" : "front head";
  ControlHeadImage image;
  if (job.input != nullptr) image = job.input->image;
  TransferFlags flags;
  const int64_t bytes = HeadBytes(image.SizeClass);
  const auto step = [&](const std::string& what, int64_t expected) {
    run.observer.Step(what + " " + unit, expected);
  };
  const auto failed = [&] { return flags.TransferFailed || flags.VerifyFailed; };
  if (job.command == ToolCommand::Read) {
    ClearControlHeadImage(image);
    // The head's size is known only after the read, so the estimate takes the 8K size.
    step("reading", HeadBytes(HeadSize::EightK));
    ReadControlHead(run.transfer, job.unit, image, flags);
    if (failed()) return run.Failed(report, flags);
    // The checks of a read in the control head programmer.
    SetSizeLayout(image, image.SizeClass);
    LoadImagePointers(image);
    if (CheckImageChecksum(image)) {
      // Clears the console first, so that the message read back by Refused is this one alone.
      run.console.Clear();
      ShowError(run.console, "Bad check sum. Can not enter data.");
      return run.Refused(report, "");
    }
    report.read.head = true;
    report.read.image = image;
    return;
  }
  // What the output selection programs: the image with its checksum.
  ComputeImageChecksum(image);
  std::vector<ImageRange> ranges;
  // Programming of changes alone: the head is read into a second image, compared with the file's,
  // and just the differing ranges are written and read back.
  if (job.command == ToolCommand::Program && job.changed_only) {
    ControlHeadImage device;
    step("reading", bytes);
    ReadControlHead(run.transfer, job.unit, device, flags);
    if (failed()) return run.Failed(report, flags);
    // Must come before the comparison, which runs over the length of the file's image and means
    // nothing for a head of another size.
    if (device.SizeClass != image.SizeClass) {
      return run.Refused(report, "the " + unit + " is " +
                                     SizeText(device.SizeClass == HeadSize::EightK) +
                                     ", the file " + SizeText(image.SizeClass == HeadSize::EightK) +
                                     ": nothing written");
    }
    ranges = DifferingRanges(image.bytes, device.bytes, bytes);
    // Nothing differs: the job ends as done without a write or a verification.
    if (ranges.empty()) return;
    step("programming", bytes + 2 * static_cast<int64_t>(ranges.size()));
    ProgramImageRanges(run.transfer, HeadSelect(job.unit), BusMap::kControlHeadBase, image.bytes,
                       ranges, flags);
    if (failed()) return run.Failed(report, flags);
    PauseTransfer(run.transfer, 1000);
    step("verifying", bytes);
    // Checking the written ranges is enough here, since the read just before found the other bytes
    // equal.
    VerifyImageRanges(run.transfer, HeadSelect(job.unit), BusMap::kControlHeadBase, image.bytes,
                      ranges, flags);
    if (failed()) return run.Failed(report, flags);
    return;
  }
  if (job.command == ToolCommand::Program) {
    step("programming", 2 * bytes);
    ProgramControlHead(run.transfer, job.unit, image, flags);
    if (failed()) return run.Failed(report, flags);
    PauseTransfer(run.transfer, 1000);
  }
  // After programming the total stays at twice the size, because the bytes already written are
  // still in the count; a plain verify moves the image once.
  step("verifying", job.command == ToolCommand::Program ? 2 * bytes : bytes);
  VerifyControlHead(run.transfer, job.unit, image, flags);
  if (failed()) return run.Failed(report, flags);
}

// The board images programming would store must have their check ranges
// inside them; programming refuses any other before it reaches a board.
bool BoardsInRange(const CodePlug& plug, std::string& message) {
  InstalledOptions options;
  LoadInstalledOptions(plug, options);
  const RadioBoards boards = SelectedBoards(options);
  // A copy, because storing the check bytes changes the image and here only the outcome is wanted.
  // A board that the options do not select is not checked.
  std::array<uint8_t, kSignallingBoardSize> signalling = plug.SignallingBoardImage;
  if (boards.signalling && !StoreSignallingBoardCheck(signalling, Standard1200(plug))) {
    message = "VKD1200 data out of range. Board not programmed.";
    return false;
  }
  std::array<uint8_t, kEncryptionBoardSize> encryption = plug.EncryptionBoardImage;
  if (boards.encryption && !StoreEncryptionBoardChecks(encryption)) {
    message = "Advanced Voxshroud data out of range. Board not programmed.";
    return false;
  }
  return true;
}

}  // namespace

// The length alone picks the form: exactly kControlHeadDataFileLength bytes make a control head
// file, and any other length goes to the radio decoder. On failure the image may already be partly
// filled, so use it only after true.
bool LoadToolImage(std::span<const uint8_t> bytes, ToolImage& image, std::string& message) {
  NoTerminal terminal;
  host::Console console(terminal);
  if (bytes.size() == kControlHeadDataFileLength) {
    image.head = true;
    ClearControlHeadImage(image.image);
    DecodeControlHeadDataFile(bytes, image.image);
    SetSizeLayout(image.image, image.image.SizeClass);
    LoadImagePointers(image.image);
    if (CheckImageChecksum(image.image)) {
      message = "Bad check sum. Can not enter data.";
      return false;
    }
    return true;
  }
  image.head = false;
  ClearCodePlug(image.plug);
  if (!DecodeDataFile(bytes, image.plug)) {
    message = "not a data file of the radio or of a control head (" + std::to_string(bytes.size()) +
              " bytes)";
    return false;
  }
  if (!AcceptOutsideCodePlug(console, image.plug)) {
    message = MessageOf(console);
    return false;
  }
  return BoardsInRange(image.plug, message);
}

// Building the JobRun already calibrates the bus, before the job's first step. job.head picks both
// the bus program and the routine, and must agree with the kind of image in job.input, as it is
// not compared with it here.
PortReport RunPortJob(const PortJob& job, host::SerialPorts& ports, JobProgress* progress) {
  PortReport report;
  report.port = job.port;
  JobRun run(ports, job.head ? BusProgram::ControlHead : BusProgram::Radio, progress);
  if (job.head) {
    RunHeadJob(job, run, report);
  } else {
    RunRadioJob(job, run, report);
  }
  run.Finish(report);
  return report;
}
