/*
 * Records serial traffic by wrapping a set of ports: each traced line forwards its calls to the
 * real line and writes what happened to a text file that several lines may share. Frame bytes and
 * busy-line readings are not written at once but gathered, then flushed when something else
 * happens, so each becomes one line. In the frame form a driver sends and takes bytes and then
 * calls EndFrame with the outcome; a sent frame that another event interrupts is written as
 * unfinished.
 */
#include "host/bus_trace.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "host/command_line.hpp"

namespace host {

namespace {

std::string Hex(uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// "8B 2A 00" for the bytes from begin to end.
std::string HexBytes(const std::vector<uint8_t>& bytes, size_t begin, size_t end) {
  std::string text;
  // The end is cut to the vector's size, so a caller may ask for more bytes than have arrived.
  for (size_t i = begin; i < end && i < bytes.size(); ++i) {
    if (!text.empty()) text += ' ';
    text += Hex(bytes[i]);
  }
  return text;
}

std::string WallClockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // This text stays if the local time cannot be determined.
  char text[64] = "unknown";
  if (localtime_r(&now, &local) != nullptr) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
  }
  return text;
}

// What the header says of a port: what its line reports, or for the
// simulated devices what the options gave them.
std::string PortSettings(const SerialLine& line, const ProgramOptions& options) {
  std::string settings = line.Settings();
  // The line's own report comes first, even for simulated devices.
  if (!settings.empty()) return settings;
  if (!options.simulate) return "no settings reported";
  return "simulated devices on virtual time, unit " + std::to_string(options.bus_unit_us) +
         " us, latency allowance " + std::to_string(options.bus_latency_ms) + " ms";
}

// Member order matters here. The traced lines hold references into inner_ and trace_, so they are
// declared after them: they are built last and destroyed first, and their destructors can still
// write to the open trace.
class TracedPorts : public SerialPorts {
 public:
  TracedPorts(std::unique_ptr<SerialPorts> inner, std::shared_ptr<BusTraceFile> trace,
              TraceForm form, const std::string& com1_name, const std::string& com2_name)
      : inner_(std::move(inner)),
        trace_(std::move(trace)),
        com1_(inner_->Line(1), inner_->Clock(1), *trace_, com1_name, form),
        com2_(inner_->Line(2), inner_->Clock(2), *trace_, com2_name, form) {}
  // Any number other than 2 gives the COM1 line.
  SerialLine& Line(int com) override { return com == 2 ? com2_ : com1_; }
  UnitClock& Clock(int com) override { return inner_->Clock(com); }

 private:
  std::unique_ptr<SerialPorts> inner_;
  std::shared_ptr<BusTraceFile> trace_;
  TracedLine com1_;
  TracedLine com2_;
};

TraceForm FormOf(const ProgramOptions& options) {
  return options.bus_trace_bytes ? TraceForm::Bytes : TraceForm::Frames;
}

// The trace file with its first header line: program, version, start.
std::unique_ptr<BusTraceFile> CreateTrace(const ProgramOptions& options, std::string& error) {
  std::unique_ptr<BusTraceFile> trace = BusTraceFile::Create(options.bus_trace, error);
  if (!trace) return nullptr;
  const std::string program = options.program.empty() ? "" : options.program + " ";
  trace->WriteHeader(program + KV_VERSION + " bus trace, started " + WallClockNow());
  return trace;
}

// Comes after the port lines in a trace of one set of ports, but before them in a shared trace,
// where ports are added later.
void WriteFormHeader(BusTraceFile& trace, TraceForm form) {
  trace.WriteHeader(form == TraceForm::Frames
                        ? "times in seconds from the first event; one line per frame: TX the "
                          "bytes sent, RX the bytes received (the echoes | the reply), the outcome"
                        : "times in seconds from the first event; one line per byte, DTR change "
                          "and run of busy-line readings");
}

}  // namespace

std::unique_ptr<BusTraceFile> BusTraceFile::Create(const std::string& path, std::string& error) {
  // Mode "w" empties an existing file of that name.
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot create the bus trace '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot be used here.
  return std::unique_ptr<BusTraceFile>(new BusTraceFile(file));
}

BusTraceFile::~BusTraceFile() {
  std::fclose(file_);
}

void BusTraceFile::WriteHeader(std::string_view text) {
  const std::lock_guard<std::mutex> hold(lock_);
  // The length is given explicitly because a string_view need not end in a null character.
  std::fprintf(file_, "# %.*s\n", static_cast<int>(text.size()), text.data());
  // Flushing after each line keeps the trace so far if the program ends abruptly.
  std::fflush(file_);
}

// The first event written sets the origin: with an origin of 5000000, an event at 6250000 prints
// as 1.250000. Frames and readings carry their start time but are written later, so times in the
// file need not rise from line to line.
void BusTraceFile::Write(uint64_t microseconds, std::string_view port, std::string_view event) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (!started_) {
    started_ = true;
    origin_us_ = microseconds;
  }
  // Ports with clocks of their own (the simulated ones) may start behind
  // the first event.
  const uint64_t t = microseconds > origin_us_ ? microseconds - origin_us_ : 0;
  std::fprintf(file_, "%6llu.%06llu %.*s %.*s\n", static_cast<unsigned long long>(t / 1000000),
               static_cast<unsigned long long>(t % 1000000), static_cast<int>(port.size()),
               port.data(), static_cast<int>(event.size()), event.data());
  std::fflush(file_);
}

TracedLine::TracedLine(SerialLine& line, UnitClock& clock, BusTraceFile& trace, std::string port,
                       TraceForm form)
    : line_(line), clock_(clock), trace_(trace), port_(std::move(port)), form_(form) {}

// Writes out whatever is still gathered, so the trace must outlive the line.
TracedLine::~TracedLine() {
  FlushPending();
  FlushReadings();
}

// Five asserted readings in a row become "busy line asserted (5 readings)", stamped with the time
// of the first. An idle run in the frame form is dropped, but the count is still reset.
void TracedLine::FlushReadings() {
  if (readings_ == 0) return;
  // In the frame form an idle line is what every frame starts with: only a
  // held line is worth a line of its own.
  if (form_ == TraceForm::Bytes || reading_) {
    std::string text = std::string("busy line ") + (reading_ ? "asserted" : "idle");
    if (readings_ > 1) text += " (" + std::to_string(readings_) + " readings)";
    trace_.Write(first_reading_us_, port_, text);
  }
  readings_ = 0;
}

// With 8B 2A sent and 8B 2A 06 received, the line reads "TX 8B 2A  RX 8B 2A | 06". If fewer bytes
// came back than were sent, there is no bar. With nothing gathered, the outcome is dropped too.
void TracedLine::FlushFrame(std::string_view outcome) {
  if (sent_.empty() && received_.empty()) return;
  std::string text;
  if (!sent_.empty()) {
    // Each byte is sent after the echo of the one before: the first bytes
    // received are the echoes, the rest the reply.
    text = "TX " + HexBytes(sent_, 0, sent_.size()) + "  RX ";
    text += received_.empty() ? "none" : HexBytes(received_, 0, sent_.size());
    if (received_.size() > sent_.size()) {
      text += " | " + HexBytes(received_, sent_.size(), received_.size());
    }
  } else {
    // Received with nothing sent: a reply awaited again, or bytes the
    // driver discards before it starts a frame.
    text = "RX " + HexBytes(received_, 0, received_.size());
  }
  if (!outcome.empty()) {
    text += "  ";
    text += outcome;
  }
  trace_.Write(frame_start_us_, port_, text);
  sent_.clear();
  received_.clear();
}

// Bytes received with nothing sent get no outcome, since no frame was under way.
void TracedLine::FlushPending() {
  FlushFrame(sent_.empty() ? "" : "unfinished");
}

// Gathered items are written first so that the file keeps the order in which things happened. In
// the byte form no frame is ever gathered, so only readings can be pending.
void TracedLine::Event(std::string_view event) {
  FlushPending();
  FlushReadings();
  trace_.Write(clock_.Microseconds(), port_, event);
}

LineOpenResult TracedLine::Open() {
  // Taken before the call, which changes it; opening a line that is already open leaves no entry.
  const bool was_open = line_.IsOpen();
  const LineOpenResult result = line_.Open();
  if (was_open) return result;
  switch (result) {
    case LineOpenResult::Opened: {
      const std::string settings = line_.Settings();
      Event(settings.empty() ? "open" : "open " + settings);
      // The line is taken to open with DTR off, so switching it off right afterwards is not logged
      // as a change.
      dtr_ = false;
      dtr_known_ = true;
      break;
    }
    case LineOpenResult::InUse:
      Event("open failed, port in use: " + line_.LastError());
      break;
    case LineOpenResult::Unavailable:
      Event("open failed: " + line_.LastError());
      break;
  }
  return result;
}

void TracedLine::Close() {
  if (!line_.IsOpen()) return;
  line_.Close();
  Event("close");
  dtr_known_ = false;
}

// The byte is forwarded before it is recorded, so the time noted is when SendByte returned.
void TracedLine::SendByte(uint8_t byte) {
  line_.SendByte(byte);
  if (form_ == TraceForm::Bytes) return Event("TX " + Hex(byte));
  if (sent_.empty()) {
    // A new frame: what came before it is a line of its own.
    FlushFrame("");
    FlushReadings();
    frame_start_us_ = clock_.Microseconds();
  }
  sent_.push_back(byte);
}

std::optional<uint8_t> TracedLine::TakeByte() {
  std::optional<uint8_t> byte = line_.TakeByte();
  // An empty poll leaves no mark in the trace.
  if (!byte) return byte;
  if (form_ == TraceForm::Bytes) {
    Event("RX " + Hex(*byte));
    return byte;
  }
  // A byte that arrives with nothing sent starts a receive-only entry and sets its time.
  if (sent_.empty() && received_.empty()) {
    FlushReadings();
    frame_start_us_ = clock_.Microseconds();
  }
  received_.push_back(*byte);
  return byte;
}

void TracedLine::SetDtr(bool on) {
  line_.SetDtr(on);
  // Only changes count, though every call is forwarded. The state is tracked in both forms but
  // written only in the byte form.
  if (dtr_known_ && dtr_ == on) return;
  dtr_ = on;
  dtr_known_ = true;
  if (form_ == TraceForm::Bytes) Event(on ? "DTR on" : "DTR off");
}

bool TracedLine::RingIndicator() {
  const bool busy = line_.RingIndicator();
  // Within a frame the frame's outcome tells what the busy line meant.
  if (form_ == TraceForm::Frames && !sent_.empty()) return busy;
  // A changed value ends the run: idle, idle, asserted flushes two idle readings and starts a new
  // count. This must come before reading_ is assigned, because the flush reports the old value.
  if (readings_ > 0 && busy != reading_) FlushReadings();
  if (readings_ == 0) first_reading_us_ = clock_.Microseconds();
  reading_ = busy;
  ++readings_;
  return busy;
}

// A note in the middle of a sent frame closes it as unfinished, so call EndFrame first.
void TracedLine::Note(std::string_view event) {
  line_.Note(event);
  Event(event);
}

void TracedLine::EndFrame(std::string_view outcome) {
  line_.EndFrame(outcome);
  // The byte form does not record the outcome.
  if (form_ == TraceForm::Frames) FlushFrame(outcome);
}

// Takes ownership of the ports even on failure: when the trace cannot be created, they are
// destroyed along with the null return.
std::unique_ptr<SerialPorts> TraceSerialPorts(std::unique_ptr<SerialPorts> ports,
                                              const ProgramOptions& options, std::string& error) {
  std::shared_ptr<BusTraceFile> trace = CreateTrace(options, error);
  if (!trace) return nullptr;
  for (int com : {1, 2}) {
    // The settings must be read before the ports are moved into the wrapper below.
    trace->WriteHeader("COM" + std::to_string(com) + " " + PortSettings(ports->Line(com), options));
  }
  WriteFormHeader(*trace, FormOf(options));
  return std::make_unique<TracedPorts>(std::move(ports), std::move(trace), FormOf(options), "COM1",
                                       "COM2");
}

std::shared_ptr<BusTraceFile> StartSharedBusTrace(const ProgramOptions& options,
                                                  std::string& error) {
  std::shared_ptr<BusTraceFile> trace = CreateTrace(options, error);
  if (trace) WriteFormHeader(*trace, FormOf(options));
  return trace;
}

std::unique_ptr<SerialPorts> TraceSharedPorts(std::unique_ptr<SerialPorts> ports,
                                              std::shared_ptr<BusTraceFile> trace,
                                              const ProgramOptions& options,
                                              const std::string& name) {
  // The trace must not be null. If other ports are already running, this header line may land
  // between their events.
  trace->WriteHeader(name + " " + PortSettings(ports->Line(1), options));
  return std::make_unique<TracedPorts>(std::move(ports), std::move(trace), FormOf(options), name,
                                       name + " COM2");
}

}  // namespace host
