#pragma once
// --bus-trace: a timestamped record of everything on a serial line, for the
// technician whose adapter misbehaves. It starts with a header (program and
// version, wall-clock start, each port's device, settings and latency
// allowance). Then, by default, one line per frame: the bytes sent, the
// bytes received (the echoes, then the reply) and what became of the frame,
// with opens, closes, a held busy line and each transaction's outcome
// between them. --bus-trace-bytes writes every byte sent and received,
// every DTR change and the busy-line readings on lines of their own
// instead (runs of equal readings folded into one line with a count).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/serial_line.hpp"

namespace host {

struct ProgramOptions;

enum class TraceForm {
  Frames,  // one line per frame (the default)
  Bytes,   // one line per byte, DTR change and run of busy-line readings
};

// Its lines are written whole under a lock, so ports on threads of their
// own can share one file.
class BusTraceFile {
 public:
  // Null with an error text when the file cannot be created.
  static std::unique_ptr<BusTraceFile> Create(const std::string& path, std::string& error);
  ~BusTraceFile();

  // A header line: "# " and the text, without a time.
  void WriteHeader(std::string_view text);
  // One line: time in seconds since the first line, the port, the event.
  void Write(uint64_t microseconds, std::string_view port, std::string_view event);

 private:
  explicit BusTraceFile(std::FILE* file) : file_(file) {}
  std::mutex lock_;
  std::FILE* file_;
  bool started_ = false;
  uint64_t origin_us_ = 0;
};

// A line that forwards to another and writes what happens to a trace; the
// times come from the line's own clock.
class TracedLine : public SerialLine {
 public:
  TracedLine(SerialLine& line, UnitClock& clock, BusTraceFile& trace, std::string port,
             TraceForm form = TraceForm::Frames);
  ~TracedLine() override;

  LineOpenResult Open() override;
  void Close() override;
  bool IsOpen() const override { return line_.IsOpen(); }
  void SendByte(uint8_t byte) override;
  std::optional<uint8_t> TakeByte() override;
  void SetDtr(bool on) override;
  bool RingIndicator() override;
  std::string LastError() const override { return line_.LastError(); }
  std::string Describe() const override { return line_.Describe(); }
  std::string Settings() const override { return line_.Settings(); }
  void Note(std::string_view event) override;
  void EndFrame(std::string_view outcome) override;

 private:
  void Event(std::string_view event);
  void FlushReadings();
  // Writes the frame gathered so far, if any, with its outcome.
  void FlushFrame(std::string_view outcome);
  // Writes what is gathered before another event: a frame left without an
  // outcome is unfinished.
  void FlushPending();

  SerialLine& line_;
  UnitClock& clock_;
  BusTraceFile& trace_;
  std::string port_;
  TraceForm form_;
  bool dtr_ = false;
  bool dtr_known_ = false;
  // The busy-line readings not yet written: the value and how many.
  bool reading_ = false;
  uint64_t readings_ = 0;
  uint64_t first_reading_us_ = 0;
  // The frame being gathered (Frames form): its start and bytes.
  uint64_t frame_start_us_ = 0;
  std::vector<uint8_t> sent_;
  std::vector<uint8_t> received_;
};

// Wraps a set of ports so that every line is traced into the file
// options.bus_trace, in the form --bus-trace-bytes chooses, under a header
// from the options and the lines' own settings. Null with an error text
// when the file cannot be created.
std::unique_ptr<SerialPorts> TraceSerialPorts(std::unique_ptr<SerialPorts> ports,
                                              const ProgramOptions& options, std::string& error);

// One trace for several sets of ports (kvtool's, each on a thread of its
// own): the file options.bus_trace with a header that names the program
// and says what the lines hold. Null with an error text when the file
// cannot be created.
std::shared_ptr<BusTraceFile> StartSharedBusTrace(const ProgramOptions& options,
                                                  std::string& error);
// Wraps a set of ports so that its COM1 is traced into trace as `name` (its
// COM2 as name + " COM2"), after a header line with the port's settings.
std::unique_ptr<SerialPorts> TraceSharedPorts(std::unique_ptr<SerialPorts> ports,
                                              std::shared_ptr<BusTraceFile> trace,
                                              const ProgramOptions& options,
                                              const std::string& name);

}  // namespace host
