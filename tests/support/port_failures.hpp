#pragma once
// Serial devices that fail to open in each way a host can refuse them (no
// such device, a regular file, a directory, no access), made in a scratch
// folder, with what the screens must say of them. Both programs' screen
// tests try their read, program and install screens with each.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "host/serial_line.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

enum class PortFailureKind { Missing, RegularFile, Directory, NoAccess };

inline constexpr PortFailureKind kPortFailureKinds[] = {
    PortFailureKind::Missing, PortFailureKind::RegularFile, PortFailureKind::Directory,
    PortFailureKind::NoAccess};

// A short name for test names: "Missing", "NoAccess" ...
std::string PortFailureName(PortFailureKind kind);
inline void PrintTo(PortFailureKind kind, std::ostream* out) {
  *out << PortFailureName(kind);
}

class FailingPort {
 public:
  explicit FailingPort(PortFailureKind kind);
  ~FailingPort();
  FailingPort(const FailingPort&) = delete;
  FailingPort& operator=(const FailingPort&) = delete;

  // The device's path; empty when the case cannot be made here (see
  // SkipReason).
  const std::string& Device() const { return device_; }
  const std::string& SkipReason() const { return skip_; }
  // What the row above the bus failure message must say.
  std::string Reason() const;
  // The install screen's device line for the device on COM1.
  std::string InstallLine() const;

  // Runs body where the device cannot be opened and returns what it
  // returned: for the no-access case run as root, in a child process that
  // has become an unprivileged user (root opens anything). Nullopt when that
  // is not possible here, with SkipReason set. body must not use test
  // assertions: it may run in another process.
  std::optional<std::string> Run(const std::function<std::string()>& body);

 private:
  PortFailureKind kind_;
  TempDrive folder_;
  std::string device_;
  std::string skip_;
  // The group a no-access device belongs to, when joining it would help.
  std::string group_;
  // The no-access case's pseudo-terminal, held open for the test.
  int master_ = -1;
};

// The screens of each program that can show a bus failure (the install
// screen only its device line), for the tests of both programs.
enum class PortScreen { Read, Program, Install };

struct PortScreenCase {
  const char* name;
  PortScreen screen;
  int reason_row;  // where the port's reason goes; 0 on the install screen
};

inline void PrintTo(const PortScreenCase& screen, std::ostream* out) {
  *out << screen.name;
}

// The test name of a screen tried with a failing device: "Read_Missing".
template <typename Info>
std::string PortReasonTestName(const Info& info) {
  return std::string(std::get<0>(info.param).name) + "_" + PortFailureName(std::get<1>(info.param));
}

// A test host whose COM1 is the real host port on device (COM2 is the
// default device).
struct HostOnPort {
  explicit HostOnPort(const std::string& device);
  std::unique_ptr<host::SerialPorts> ports;
  TestHost t;
};

// Rows 1, 24, 25 and 12 of the screen, one a line, as a body passes them
// back from where it ran.
std::string ShownRows(const TestHost& t);

// Checks rows passed back by ShownRows after a screen ran with the failing
// port on COM1: on a transfer screen the reason on the case's row, the other
// of rows 1 and 24 free of it, and row 25 exactly as a power fault has always
// shown it; on the install screen the device line on row 12 where the
// screen's lines start, with no message.
void ExpectPortReason(const PortScreenCase& screen, const FailingPort& port,
                      const std::string& shown);
