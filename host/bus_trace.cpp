#include "host/bus_trace.hpp"

#include <cerrno>
#include <cstring>

namespace host {

namespace {

std::string Hex(uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

class TracedPorts : public SerialPorts {
 public:
  TracedPorts(std::unique_ptr<SerialPorts> inner, std::unique_ptr<BusTraceFile> trace)
      : inner_(std::move(inner)),
        trace_(std::move(trace)),
        com1_(inner_->Line(1), inner_->Clock(1), *trace_, "COM1"),
        com2_(inner_->Line(2), inner_->Clock(2), *trace_, "COM2") {}
  SerialLine& Line(int com) override { return com == 2 ? com2_ : com1_; }
  UnitClock& Clock(int com) override { return inner_->Clock(com); }

 private:
  std::unique_ptr<SerialPorts> inner_;
  std::unique_ptr<BusTraceFile> trace_;
  TracedLine com1_;
  TracedLine com2_;
};

}  // namespace

std::unique_ptr<BusTraceFile> BusTraceFile::Create(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot create the bus trace '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<BusTraceFile>(new BusTraceFile(file));
}

BusTraceFile::~BusTraceFile() {
  std::fclose(file_);
}

void BusTraceFile::Write(uint64_t microseconds, std::string_view port, std::string_view event) {
  if (!started_) {
    started_ = true;
    origin_us_ = microseconds;
  }
  const uint64_t t = microseconds - origin_us_;
  std::fprintf(file_, "%6llu.%06llu %.*s %.*s\n", static_cast<unsigned long long>(t / 1000000),
               static_cast<unsigned long long>(t % 1000000), static_cast<int>(port.size()),
               port.data(), static_cast<int>(event.size()), event.data());
  std::fflush(file_);
}

TracedLine::TracedLine(SerialLine& line, UnitClock& clock, BusTraceFile& trace, std::string port)
    : line_(line), clock_(clock), trace_(trace), port_(std::move(port)) {}

TracedLine::~TracedLine() {
  FlushReadings();
}

void TracedLine::FlushReadings() {
  if (readings_ == 0) return;
  std::string text = std::string("busy line ") + (reading_ ? "asserted" : "idle");
  if (readings_ > 1) text += " (" + std::to_string(readings_) + " readings)";
  trace_.Write(first_reading_us_, port_, text);
  readings_ = 0;
}

void TracedLine::Event(std::string_view event) {
  FlushReadings();
  trace_.Write(clock_.Microseconds(), port_, event);
}

LineOpenResult TracedLine::Open() {
  const bool was_open = line_.IsOpen();
  const LineOpenResult result = line_.Open();
  if (was_open) return result;
  switch (result) {
    case LineOpenResult::Opened:
      Event("open");
      dtr_ = false;
      dtr_known_ = true;
      break;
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

void TracedLine::SendByte(uint8_t byte) {
  line_.SendByte(byte);
  Event("TX " + Hex(byte));
}

std::optional<uint8_t> TracedLine::TakeByte() {
  std::optional<uint8_t> byte = line_.TakeByte();
  if (byte) Event("RX " + Hex(*byte));
  return byte;
}

void TracedLine::SetDtr(bool on) {
  line_.SetDtr(on);
  if (dtr_known_ && dtr_ == on) return;
  dtr_ = on;
  dtr_known_ = true;
  Event(on ? "DTR on" : "DTR off");
}

bool TracedLine::RingIndicator() {
  const bool busy = line_.RingIndicator();
  if (readings_ > 0 && busy != reading_) FlushReadings();
  if (readings_ == 0) first_reading_us_ = clock_.Microseconds();
  reading_ = busy;
  ++readings_;
  return busy;
}

void TracedLine::Note(std::string_view event) {
  line_.Note(event);
  Event(event);
}

std::unique_ptr<SerialPorts> TraceSerialPorts(std::unique_ptr<SerialPorts> ports,
                                              const std::string& path, std::string& error) {
  std::unique_ptr<BusTraceFile> trace = BusTraceFile::Create(path, error);
  if (!trace) return nullptr;
  return std::make_unique<TracedPorts>(std::move(ports), std::move(trace));
}

}  // namespace host
