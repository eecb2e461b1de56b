/*
 * Runs a child program with its standard output on a pipe, takes the tty path from the first line
 * it prints, and later ends it and collects its exit code. Start and Stop share the process id,
 * the pipe's read end and the growing output text. Stop resets the first two, so a later call,
 * such as the destructor's, does nothing and returns -1.
 */
#include "sim/kvsim_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

extern char** environ;

namespace sim {

namespace {

long long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

std::unique_ptr<KvsimProcess> KvsimProcess::Start(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  std::string& error) {
  int pipe_fds[2];
  // Close-on-exec keeps both ends out of the new program; the copy that dup2 puts on standard
  // output does not inherit the flag and stays open.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must not grow from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::unique_ptr<KvsimProcess> process(new KvsimProcess());
  const int spawned =
      posix_spawn(&process->pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end, read would never report the end of the output.
  close(pipe_fds[1]);
  process->out_ = pipe_fds[0];
  if (spawned != 0) {
    // The id is unspecified after a failed spawn; -1 keeps the destructor from signalling a
    // foreign process.
    process->pid_ = -1;
    error = "cannot start " + program + ": " + std::strerror(spawned);
    return nullptr;
  }

  const long long deadline = MonotonicMs() + 5000;
  const std::string prefix = kKvsimServingPrefix;
  for (;;) {
    const size_t line_end = process->output_.find('\n');
    if (line_end != std::string::npos) {
      const std::string line = process->output_.substr(0, line_end);
      if (line.rfind(prefix, 0) == 0) {
        process->tty_path_ = line.substr(prefix.size());
        return process;
      }
      error = "kvsim said: " + line;
      process->Stop();
      return nullptr;
    }
    const long long left = deadline - MonotonicMs();
    if (left <= 0) break;
    pollfd p{process->out_, POLLIN, 0};
    // Timeouts and interrupted waits both go back to the deadline check.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[256];
    const ssize_t n = read(process->out_, chunk, sizeof chunk);
    if (n <= 0) break;
    process->output_.append(chunk, static_cast<size_t>(n));
  }
  error = "kvsim printed no tty path";
  process->Stop();
  return nullptr;
}

int KvsimProcess::Stop() {
  int code = -1;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Collect what it still prints until it closes its output; a process
    // that has not ended after five seconds is killed.
    const long long deadline = MonotonicMs() + 5000;
    // Draining comes before waitpid, since a child blocked on a full pipe could not exit.
    while (out_ >= 0) {
      const long long left = deadline - MonotonicMs();
      if (left <= 0) {
        kill(pid_, SIGKILL);
        break;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[256];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) break;
      output_.append(chunk, static_cast<size_t>(n));
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) code = WEXITSTATUS(status);
    pid_ = -1;
  }
  if (out_ >= 0) {
    close(out_);
    out_ = -1;
  }
  return code;
}

KvsimProcess::~KvsimProcess() {
  Stop();
}

}  // namespace sim
