#pragma once
// Serial devices that fail to open in each way a host can refuse them (no
// such device, a regular file, a directory, no access), made in a scratch
// folder, with what the screens must say of them. Both programs' screen
// tests try their read, program and install screens with each.

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_drive.hpp"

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

struct TestHost;

// Rows of the screen, one a line, as a body passes them back.
std::string JoinRows(const TestHost& t, std::initializer_list<int> rows);
std::vector<std::string> SplitRows(const std::string& text);

// Row 25 exactly as a power fault has always shown it.
inline const std::string kPowerFaultRow =
    std::string(23, ' ') + "Serial Bus Failure. Power fault." + std::string(25, ' ');
