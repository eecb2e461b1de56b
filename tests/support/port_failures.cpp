/*
 * Makes device paths that a host refuses to open, runs a test body against them and checks the
 * screen rows that come back. The FailingPort constructor leaves either a device path or a skip
 * reason, and Run gives nullopt when there is no path. Otherwise Run calls the body in place, or
 * in a forked child when root would get past the permissions. The rows travel as plain text from
 * ShownRows to ExpectPortReason, which relies on their order.
 */
#include "tests/support/port_failures.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "common/files/screen_primitives.hpp"
#include "host/command_line.hpp"

namespace {

// The user and group an unprivileged child becomes: nobody, nogroup.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// write may take only part of the text, so the loop goes on from what is done. An error just ends
// it, and the reader then sees a shorter text.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Runs body in a child that has dropped root; its text, or nullopt with
// skip set.
std::optional<std::string> RunAsNobody(const std::function<std::string()>& body,
                                       std::string& skip) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    skip = std::string("no pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  // The child works on a copy of the memory: whatever body changes there is lost, and only the
  // text sent through the pipe comes back.
  const pid_t child = fork();
  if (child < 0) {
    skip = std::string("cannot fork: ") + std::strerror(errno);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return std::nullopt;
  }
  // The groups go first and the user last, since after setuid the process no longer has the right
  // to change its groups.
  if (child == 0) {
    close(pipe_fds[0]);
    // A first byte tells the parent whether the rest is the body's text or
    // why the child could not become unprivileged.
    if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0) {
      WriteAll(pipe_fds[1],
               std::string("!cannot become an unprivileged user: ") + std::strerror(errno));
      // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
      // otherwise run or print twice.
      _exit(1);
    }
    // The mark is sent even for an empty result, so "=" alone is an answer while no bytes at all
    // means the child died.
    WriteAll(pipe_fds[1], "=" + body());
    _exit(0);
  }
  // The parent's copy of the write end must be closed, or read would never report the end of the
  // text.
  close(pipe_fds[1]);
  std::string text;
  char chunk[4096];
  // Reads to the end before waitpid: a child with more text than the pipe holds blocks in write
  // until someone reads. A read interrupted by a signal is tried again.
  for (;;) {
    const ssize_t n = read(pipe_fds[0], chunk, sizeof chunk);
    if (n > 0) {
      text.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Tested before the exit status, because a child that could not drop root also exits with 1 and
  // should lead to a skip, not a failure.
  if (!text.empty() && text[0] == '!') {
    skip = text.substr(1);
    return std::nullopt;
  }
  if (text.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The test compares this with what it expects and fails, showing it.
    return "the unprivileged child ended without an answer (status " + std::to_string(status) + ")";
  }
  return text.substr(1);
}

}  // namespace

std::string PortFailureName(PortFailureKind kind) {
  switch (kind) {
    case PortFailureKind::Missing:
      return "Missing";
    case PortFailureKind::RegularFile:
      return "RegularFile";
    case PortFailureKind::Directory:
      return "Directory";
    case PortFailureKind::NoAccess:
      return "NoAccess";
  }
  return "Unknown";
}

// The first three kinds finish inside the switch. NoAccess leaves it to set up a terminal and sets
// device_ as its last step, so every early return there leaves the path empty and Run does not
// start.
FailingPort::FailingPort(PortFailureKind kind) : kind_(kind) {
  if (!folder_.Ok()) {
    skip_ = "no scratch directory";
    return;
  }
  switch (kind) {
    case PortFailureKind::Missing:
      // Only the path is formed; nothing is created under it.
      device_ = folder_.FilePath("ttyUSB9");
      return;
    case PortFailureKind::RegularFile:
      device_ = folder_.FilePath("plain");
      folder_.WriteFile("plain", "x");
      return;
    case PortFailureKind::Directory:
      device_ = folder_.FilePath("folder");
      mkdir(device_.c_str(), 0755);
      return;
    case PortFailureKind::NoAccess:
      break;
  }
  // A pseudo-terminal stands for the serial device: a tty the host can
  // tell the kind of, with its access taken away.
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  char name[128];
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name, sizeof name) != 0) {
    skip_ = "no pseudo-terminals on this host";
    return;
  }
  const std::string path = name;
  if (geteuid() == 0) {
    // Root's node of the serial group, as udev makes them, which the
    // unprivileged child may not open.
    const group* serial = getgrnam("dialout");
    // Without a dialout group the node goes to group 0 and group_ stays empty, so the expected
    // texts carry no group hint. Mode 0660 shuts out the child, which has given up its extra
    // groups.
    const gid_t gid = serial != nullptr ? serial->gr_gid : 0;
    if (serial != nullptr) group_ = serial->gr_name;
    if (chown(path.c_str(), 0, gid) != 0 || chmod(path.c_str(), 0660) != 0) {
      skip_ = std::string("cannot set up a node without access: ") + std::strerror(errno);
      return;
    }
  } else if (chmod(path.c_str(), 0) != 0) {
    skip_ = std::string("cannot take the access away: ") + std::strerror(errno);
    return;
  } else if (access(path.c_str(), R_OK | W_OK) == 0) {
    skip_ = "this user opens a node without permissions (a capability overrides them)";
    return;
  }
  // Set only once the access is known to be gone.
  device_ = path;
}

FailingPort::~FailingPort() {
  if (master_ >= 0) close(master_);
}

std::string FailingPort::Reason() const {
  switch (kind_) {
    case PortFailureKind::Missing:
      return device_ + ": no such device (adapters: /dev/serial/by-id/)";
    case PortFailureKind::RegularFile:
      return device_ + ": not a serial line (a regular file)";
    case PortFailureKind::Directory:
      return device_ + ": not a serial line (a directory)";
    case PortFailureKind::NoAccess:
      if (group_.empty()) return device_ + ": permission denied";
      return device_ + ": permission denied (add your user to the " + group_ + " group)";
  }
  return {};
}

std::string FailingPort::InstallLine() const {
  const std::string start = "COM1 = " + device_;
  switch (kind_) {
    case PortFailureKind::Missing:
      return start + ", not present";
    case PortFailureKind::RegularFile:
      return start + ", not a serial line (a regular file)";
    case PortFailureKind::Directory:
      return start + ", not a serial line (a directory)";
    case PortFailureKind::NoAccess:
      if (group_.empty()) return start + ", pseudo-terminal, no access";
      return start + ", pseudo-terminal, no access (" + group_ + " group)";
  }
  return {};
}

// A NoAccess body runs in place for an ordinary user, whom mode 0 already shuts out. Only root
// needs the child.
std::optional<std::string> FailingPort::Run(const std::function<std::string()>& body) {
  if (device_.empty()) return std::nullopt;
  if (kind_ == PortFailureKind::NoAccess && geteuid() == 0) return RunAsNobody(body, skip_);
  return body();
}

std::string ShownRows(const TestHost& t) {
  std::string text;
  // ExpectPortReason takes the rows apart in this same order.
  for (int row : {1, 24, 25, 12}) text += t.Row(row) + "\n";
  return text;
}

void ExpectPortReason(const PortScreenCase& screen, const FailingPort& port,
                      const std::string& shown) {
  std::vector<std::string> rows;
  std::istringstream in(shown);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  // Each row ends in a newline, so blank rows count too and four are expected. The assertion stops
  // the check before the rows are indexed.
  ASSERT_EQ(rows.size(), 4u) << shown;
  const std::string& row1 = rows[0];
  const std::string& row24 = rows[1];
  const std::string& row25 = rows[2];
  const std::string& row12 = rows[3];
  if (screen.screen == PortScreen::Install) {
    // Trim would hide a line that starts in the wrong column, so the eleven blanks before it are
    // checked apart.
    EXPECT_EQ(row12.substr(0, 11), std::string(11, ' ')) << shown;
    EXPECT_EQ(Trim(row12), port.InstallLine()) << shown;
    EXPECT_EQ(Trim(row25), "") << shown;
    return;
  }
  const std::string reason = KeepEnd(port.Reason(), 79);
  EXPECT_EQ(Trim(screen.reason_row == 1 ? row1 : row24), reason) << shown;
  EXPECT_EQ((screen.reason_row == 1 ? row24 : row1).find(reason), std::string::npos) << shown;
  // Compared untrimmed, so the position counts as well: 23 blanks, 32 characters and 25 blanks
  // make 80 columns.
  EXPECT_EQ(row25, std::string(23, ' ') + "Serial Bus Failure. Power fault." + std::string(25, ' '))
      << shown;
}

namespace {

std::unique_ptr<host::SerialPorts> PortsOn(const std::string& device) {
  host::ProgramOptions options;
  options.com1 = device;
  std::string error;
  return host::MakeSerialPorts(options, error);
}

}  // namespace

HostOnPort::HostOnPort(const std::string& device) : ports(PortsOn(device)) {
  // The host gets a bare pointer; this object keeps the ports alive for it.
  t.host.ports = ports.get();
}
