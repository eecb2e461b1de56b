#pragma once
// --bus-trace: a timestamped record of everything on a serial line, for the
// technician whose adapter misbehaves. Every byte sent and received, every
// DTR change, the busy-line readings (runs of equal readings folded into
// one line with a count), opens and closes and each transaction's outcome.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "host/serial_line.hpp"

namespace host {

class BusTraceFile {
 public:
  // Null with an error text when the file cannot be created.
  static std::unique_ptr<BusTraceFile> Create(const std::string& path, std::string& error);
  ~BusTraceFile();

  // One line: time in seconds since the first line, the port, the event.
  void Write(uint64_t microseconds, std::string_view port, std::string_view event);

 private:
  explicit BusTraceFile(std::FILE* file) : file_(file) {}
  std::FILE* file_;
  bool started_ = false;
  uint64_t origin_us_ = 0;
};

// A line that forwards to another and writes what happens to a trace; the
// times come from the line's own clock.
class TracedLine : public SerialLine {
 public:
  TracedLine(SerialLine& line, UnitClock& clock, BusTraceFile& trace, std::string port);
  ~TracedLine() override;

  LineOpenResult Open() override;
  void Close() override;
  bool IsOpen() const override { return line_.IsOpen(); }
  void SendByte(uint8_t byte) override;
  std::optional<uint8_t> TakeByte() override;
  void SetDtr(bool on) override;
  bool RingIndicator() override;
  std::string LastError() const override { return line_.LastError(); }
  void Note(std::string_view event) override;

 private:
  void Event(std::string_view event);
  void FlushReadings();

  SerialLine& line_;
  UnitClock& clock_;
  BusTraceFile& trace_;
  std::string port_;
  bool dtr_ = false;
  bool dtr_known_ = false;
  // The busy-line readings not yet written: the value and how many.
  bool reading_ = false;
  uint64_t readings_ = 0;
  uint64_t first_reading_us_ = 0;
};

// Wraps a set of ports so that every line is traced into the file at path.
// Null with an error text when the file cannot be created.
std::unique_ptr<SerialPorts> TraceSerialPorts(std::unique_ptr<SerialPorts> ports,
                                              const std::string& path, std::string& error);

}  // namespace host
