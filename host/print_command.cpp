// The print command printer: one child process per job, its standard input
// a pipe that gets the job's bytes unchanged.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/printer.hpp"

// EndJob() passes this to posix_spawn() so that the command inherits the program's environment.
extern char** environ;

namespace host {

// Collects characters in word and stores it at a blank or at the end of the line. "lp  -d x" gives
// "lp", "-d", "x": the second of two blanks finds word empty and adds nothing. A blank line gives
// no words, which Status() reports as offline.
std::vector<std::string> SplitCommandWords(std::string_view command_line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : command_line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

namespace {

// Directories can carry execute permission too, so the regular-file test keeps them out.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Writes all of bytes to fd; a reader that went away ends it (SIGPIPE is
// ignored meanwhile so it cannot end the program).
bool WriteAll(int fd, std::string_view bytes) {
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);
  bool ok = true;
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // write() may take only part of a large job; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  sigaction(SIGPIPE, &old, nullptr);
  return ok;
}

}  // namespace

std::string FindProgram(std::string_view word, std::string_view path_variable) {
  if (word.empty()) return {};
  if (word.find('/') != std::string_view::npos) {
    std::string path(word);
    return IsExecutableFile(path) ? path : std::string();
  }
  size_t start = 0;
  // The <= lets an empty last entry count: for "/bin:" start reaches 5, the size, and the folder
  // is the empty text after the colon.
  while (start <= path_variable.size()) {
    size_t end = path_variable.find(':', start);
    if (end == std::string_view::npos) end = path_variable.size();
    std::string folder(path_variable.substr(start, end - start));
    // An empty PATH entry is the current directory.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + std::string(word);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

CommandPrinter::CommandPrinter(std::string command_line)
    : words_(SplitCommandWords(command_line)) {}

uint8_t CommandPrinter::Status() {
  const char* path = std::getenv("PATH");
  if (words_.empty() || FindProgram(words_[0], path != nullptr ? path : "").empty()) {
    return kPrinterOfflineStatus;
  }
  return kPrinterReadyStatus;
}

bool CommandPrinter::Write(std::string_view text) {
  job_.append(text);
  return true;
}

bool CommandPrinter::EndJob() {
  // The job leaves job_ before anything can fail, so a failed job is not sent again with the next
  // one.
  const std::string job = std::move(job_);
  job_.clear();
  if (job.empty()) return true;
  const char* path = std::getenv("PATH");
  const std::string program = words_.empty() ? std::string()
                                             : FindProgram(words_[0], path != nullptr ? path : "");
  if (program.empty()) return false;

  int pipe_fds[2];
  // Both ends close on exec, while the copy made as standard input stays open. Otherwise the child
  // would hold the write end itself and never see its input end.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& word : words_) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's read end closed, a child that exits early makes write() fail instead of
  // leaving the parent blocked on a full pipe.
  close(pipe_fds[0]);
  if (spawned != 0) {
    close(pipe_fds[1]);
    return false;
  }
  const bool written = WriteAll(pipe_fds[1], job);
  // Must come before waitpid(): a command that reads to the end of its input exits only after this
  // close.
  close(pipe_fds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace host
