#pragma once
// Runs kvsim as a child process, for tests and benchmarks that drive a
// real tty: starts it, waits for the tty path it prints, and stops it with
// SIGTERM so that it writes its device memories back.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace sim {

class KvsimProcess {
 public:
  // Null with an error text when it cannot be started or prints no tty
  // path within five seconds.
  static std::unique_ptr<KvsimProcess> Start(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             std::string& error);
  ~KvsimProcess();
  KvsimProcess(const KvsimProcess&) = delete;
  KvsimProcess& operator=(const KvsimProcess&) = delete;

  const std::string& TtyPath() const { return tty_path_; }
  // Stops the process and waits for it; returns its exit code (-1 when it
  // died of a signal). Everything it printed is in Output() afterwards.
  int Stop();
  const std::string& Output() const { return output_; }

 private:
  KvsimProcess() = default;
  pid_t pid_ = -1;
  int out_ = -1;
  std::string tty_path_;
  std::string output_;
};

// The line kvsim prints first, before the tty path.
inline constexpr const char* kKvsimServingPrefix = "kvsim: serving on ";

}  // namespace sim
