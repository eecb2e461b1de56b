#pragma once
// The printer LPT1 as a text stream. The real one appends to a file; the
// memory one serves tests. Status() gives the PC printer status byte: 0x90
// (not busy, selected) when the printer can take output.

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

inline constexpr uint8_t kPrinterReadyStatus = 0x90;
// Not busy, but out of paper and not selected: what an absent printer shows.
inline constexpr uint8_t kPrinterOfflineStatus = 0xA0;

class Printer {
 public:
  virtual ~Printer() = default;
  virtual uint8_t Status() = 0;
  // Sends text to the printer; false when it could not be written.
  virtual bool Write(std::string_view text) = 0;
};

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  uint8_t Status() override;
  bool Write(std::string_view text) override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class MemoryPrinter : public Printer {
 public:
  uint8_t Status() override { return status; }
  bool Write(std::string_view text) override;

  uint8_t status = kPrinterReadyStatus;
  std::string output;
};

}  // namespace host
