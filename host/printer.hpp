#pragma once
// The printer LPT1 as a text stream. The real one appends to a file; the
// memory one serves tests. Status() gives the PC printer status byte: 0x90
// (not busy, selected) when the printer can take output.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // Ends one print job (a report, a worksheet). A printer that delivers
  // whole jobs sends what was written since the last job now; false when it
  // could not be delivered.
  virtual bool EndJob() { return true; }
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

// Each job goes to the standard input of a print command (lp, lpr ...),
// started without a shell: the words of the command line split on blanks,
// the program looked up on PATH. Its output is not shown (it would write
// over the screen). Ready when the program can be found and run.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command_line);
  uint8_t Status() override;
  bool Write(std::string_view text) override;
  // Runs the command on the job; true when it exits with status 0. An
  // empty job runs nothing.
  bool EndJob() override;

  const std::vector<std::string>& Words() const { return words_; }

 private:
  std::vector<std::string> words_;
  std::string job_;
};

// The words of a print command: split on blanks (spaces and tabs), no
// quoting, no shell.
std::vector<std::string> SplitCommandWords(std::string_view command_line);
// The program a command word names: itself when it holds a slash, else the
// first executable file of that name in the PATH folders; empty when there
// is none.
std::string FindProgram(std::string_view word, std::string_view path_variable);

class MemoryPrinter : public Printer {
 public:
  uint8_t Status() override { return status; }
  bool Write(std::string_view text) override;

  bool EndJob() override {
    ++jobs;
    return status == kPrinterReadyStatus;
  }

  uint8_t status = kPrinterReadyStatus;
  std::string output;
  int jobs = 0;
};

// The printer a program's options choose: the print command when one is
// given, else the printer file.
std::unique_ptr<Printer> MakePrinter(const std::string& file, const std::string& command);

}  // namespace host
