// Screen benchmark. Runs the real kvedit on a pseudo-terminal of 80 x 25 and
// reports the time from start to its first drawn screen and the bytes the
// terminal receives for the whole SYSTEM MENU and for one cursor move on it.
// Then measures the terminal backend alone (the shell's own menu drawing,
// presented through NcursesTerminal on a pseudo-terminal, no process start).
//
// Usage: screen_bench [--program PATH] [--runs N]
//   PATH defaults to the kvedit next to this program (build/bin).

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/console.hpp"
#include "host/host.hpp"
#include "host/ncurses_terminal.hpp"
#include "host/printer.hpp"
#include "radio/shell/radio_programmer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTerminalType = "xterm-256color";
// Down arrow as the terminal sends it once the program has switched the
// keypad to application mode.
constexpr const char* kDownKey = "\033OB";
constexpr const char* kUpKey = "\033OA";
constexpr int kQuietMs = 100;     // no output for this long: the screen is done
constexpr int kTimeoutMs = 5000;  // for anything to appear

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// All zeros when there were no samples.
struct Summary {
  double min = 0, median = 0, max = 0;
};

// Takes the vector by value, so the sort leaves the caller's order alone. The median is the
// element at size / 2: the third of 5 sorted runs, and for the 18 cursor moves the tenth, the
// upper of the two middle values, not their mean.
Summary Summarise(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

// kvedit running on the far side of a pseudo-terminal.
class PtyProgram {
 public:
  // True means only that the fork worked. If chdir or exec fails, the child ends with 126 or 127,
  // and the caller notices because the awaited text never comes. started_ is taken before the
  // fork, so start-up times include process creation and exec.
  bool Start(const std::string& program, const std::string& directory) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      // From here on this is the child, with the pseudo-terminal as its stdin, stdout and stderr.
      // It leaves through _exit so that the parent's copied stdio buffers and exit handlers are
      // not run a second time.
      if (chdir(directory.c_str()) != 0) _exit(126);
      setenv("TERM", kTerminalType, 1);
      // ncurses prefers LINES and COLUMNS to the window size, so values inherited from the
      // caller's shell could override the 80 x 25 set above.
      unsetenv("LINES");
      unsetenv("COLUMNS");
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return true;
  }

  ~PtyProgram() {
    // A child that Wait() has already reaped must not be signalled, since its pid may belong to
    // another process by now. After a Wait() that timed out, exited_ is still false, so the child
    // is killed and reaped here.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads what arrives within timeout_ms; false when nothing did.
  bool ReadSome(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buffer[8192];
    ssize_t n = read(master_, buffer, sizeof buffer);
    // Zero or an error both count as nothing read; on Linux the master side reports an error once
    // the child's side has been closed.
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    // Stamped after each successful read, so later timings end at the last output and leave out
    // the silence spent waiting for more.
    last_byte_ = Clock::now();
    return true;
  }

  // Waits until the output after `from` contains text; the time it arrived.
  std::optional<Clock::time_point> WaitFor(const std::string& text, size_t from) {
    auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (output_.find(text, from) == std::string::npos) {
      if (Clock::now() > deadline || !ReadSome(kTimeoutMs)) return std::nullopt;
    }
    return last_byte_;
  }

  // Reads until the program has been silent for kQuietMs.
  void WaitQuiet() {
    auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    // A ReadSome that times out after kQuietMs ends the loop; the deadline ends it for a program
    // that never stops drawing.
    while (ReadSome(kQuietMs) && Clock::now() < deadline) {
    }
  }

  void Send(const std::string& keys) {
    // Stamped before the write, so the time from key to last byte includes delivering the key.
    sent_ = Clock::now();
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      std::fprintf(stderr, "screen_bench: could not send keys\n");
    }
  }

  // Ends the program with SIGTERM; its exit code (128 + 15 when it died of it).
  int Terminate() {
    kill(pid_, SIGTERM);
    return Wait();
  }

  // Exit code, or 128 + signal.
  int Wait() {
    int status = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    // Polls instead of blocking, and keeps reading meanwhile: a program still writing its last
    // screen could otherwise block on a full pseudo-terminal and never exit. Returns -1 if it is
    // still running after kTimeoutMs.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      ReadSome(10);
      if (Clock::now() > deadline) return -1;
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  size_t Size() const { return output_.size(); }
  const std::string& Output() const { return output_; }
  Clock::time_point Started() const { return started_; }
  Clock::time_point Sent() const { return sent_; }
  Clock::time_point LastByte() const { return last_byte_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  // Grows for the life of the program and is never cleared, so a size noted earlier remains a
  // valid offset for WaitFor and for byte counts.
  std::string output_;
  Clock::time_point started_, sent_, last_byte_;
};

// mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-terminated buffer, not the
// string's c_str(). Returns an empty string on failure.
std::string MakeScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "screen_bench.XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return "";
  return buffer.data();
}

bool BenchProgram(const std::string& program, int runs) {
  std::string scratch = MakeScratchDirectory();
  if (scratch.empty()) {
    std::fprintf(stderr, "screen_bench: no scratch directory\n");
    return false;
  }
  std::printf("kvedit on a pseudo-terminal (80 x 25, TERM=%s)\n", kTerminalType);

  // Start-up: from fork to the last text of the title screen.
  std::vector<double> startup;
  size_t title_bytes = 0;
  int restored_after_sigterm = 0;
  for (int run = 0; run < runs; ++run) {
    // Declared inside the loop, so each run gets a new process and its destructor cleans up before
    // the next one starts.
    PtyProgram kvedit;
    if (!kvedit.Start(program, scratch)) {
      std::fprintf(stderr, "screen_bench: cannot start %s\n", program.c_str());
      return false;
    }
    auto drawn = kvedit.WaitFor("Press Any Key To Continue", 0);
    if (!drawn) {
      std::fprintf(stderr, "screen_bench: kvedit drew no title screen within %d ms\n", kTimeoutMs);
      return false;
    }
    startup.push_back(Milliseconds(*drawn - kvedit.Started()));
    kvedit.WaitQuiet();
    // Taken once the screen is quiet, and used below as the point after which the restore sequence
    // must appear. The figure printed later is that of the last run.
    title_bytes = kvedit.Size();
    // Counts a run only if the program died of SIGTERM itself (128 + 15 = 143) and sent the
    // sequence that leaves the alternate screen after the signal, not before it.
    if (kvedit.Terminate() == 128 + SIGTERM &&
        kvedit.Output().find("\033[?1049l", title_bytes) != std::string::npos) {
      ++restored_after_sigterm;
    }
  }
  Summary s = Summarise(startup);
  std::printf(
      "  start-up to the first drawn screen   min %.2f ms  median %.2f ms  max %.2f ms  (%d "
      "runs)\n",
      s.min, s.median, s.max, runs);
  std::printf("  title screen, from start             %zu bytes\n", title_bytes);
  std::printf("  ended by SIGTERM, terminal restored  %d of %d runs\n", restored_after_sigterm,
              runs);

  // The SYSTEM MENU and its cursor moves.
  PtyProgram kvedit;
  if (!kvedit.Start(program, scratch) || !kvedit.WaitFor("Press Any Key To Continue", 0)) {
    std::fprintf(stderr, "screen_bench: kvedit did not start again\n");
    return false;
  }
  kvedit.WaitQuiet();
  // Pattern for each step from here: wait for silence, note the size, send a key, wait for text
  // beyond that mark. Without the silence, late bytes of the previous screen would be counted for
  // the next one.
  size_t mark = kvedit.Size();
  kvedit.Send(" ");
  if (!kvedit.WaitFor("eXit from the program", mark)) {
    std::fprintf(stderr, "screen_bench: no input selection screen\n");
    return false;
  }
  kvedit.WaitQuiet();
  mark = kvedit.Size();
  kvedit.Send("8");
  if (!kvedit.WaitFor("EXIT PROGRAM", mark)) {
    std::fprintf(stderr, "screen_bench: no SYSTEM MENU\n");
    return false;
  }
  kvedit.WaitQuiet();
  size_t menu_bytes = kvedit.Size() - mark;
  std::printf("  SYSTEM MENU drawn whole              %zu bytes\n", menu_bytes);

  // 18 moves down to line 19, the 19th wraps to line 1, then Up wraps back.
  std::vector<double> move_bytes, move_ms;
  size_t wrap_bytes = 0;
  for (int move = 0; move < 20; ++move) {
    mark = kvedit.Size();
    kvedit.Send(move < 19 ? kDownKey : kUpKey);
    kvedit.WaitQuiet();
    size_t bytes = kvedit.Size() - mark;
    // Silence after a key means the cursor did not move, so the figures would be worthless.
    if (bytes == 0) {
      std::fprintf(stderr, "screen_bench: move %d drew nothing\n", move + 1);
      return false;
    }
    if (move < 18) {
      move_bytes.push_back(static_cast<double>(bytes));
      move_ms.push_back(Milliseconds(kvedit.LastByte() - kvedit.Sent()));
    } else if (move == 19) {
      wrap_bytes = bytes;
    }
  }
  Summary b = Summarise(move_bytes);
  Summary t = Summarise(move_ms);
  std::printf(
      "  one cursor move (Down, 18 moves)     min %.0f  median %.0f  max %.0f bytes  (%.1f %% of "
      "the whole menu)\n",
      b.min, b.median, b.max, 100.0 * b.median / static_cast<double>(menu_bytes));
  std::printf("  key to the move's last byte          min %.2f ms  median %.2f ms  max %.2f ms\n",
              t.min, t.median, t.max);
  std::printf("  wrap move (Up from line 1 to 19)     %zu bytes\n", wrap_bytes);

  mark = kvedit.Size();
  kvedit.Send("N");
  if (!kvedit.WaitFor("(Y/N)", mark)) {
    std::fprintf(stderr, "screen_bench: no exit question on line 19\n");
    return false;
  }
  kvedit.WaitQuiet();
  kvedit.Send("Y");
  int code = kvedit.Wait();
  // Searches the whole output, since leaving the alternate screen is expected only at the end. The
  // finding is printed but does not affect the return value, which depends on the exit code.
  bool restored = kvedit.Output().rfind("\033[?1049l") != std::string::npos;
  std::printf("  exit code %d, terminal %s\n", code,
              restored ? "restored (left the alternate screen)" : "NOT restored");
  std::filesystem::remove_all(scratch);
  return code == 0;
}

// Keeps the output side of a pseudo-terminal drained and counted.
class PtyDrain {
 public:
  PtyDrain() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ok_ = openpty(&master_, &slave_, nullptr, nullptr, &size) == 0;
    if (ok_) thread_ = std::thread([this] { Run(); });
  }
  ~PtyDrain() {
    // The thread is joined before the descriptors are closed, so it never polls a closed or reused
    // one.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (ok_) {
      close(master_);
      close(slave_);
    }
  }
  bool ok() const { return ok_; }
  int slave() const { return slave_; }

 private:
  void Run() {
    char buffer[8192];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      // The 10 ms limit lets the loop notice stop_ soon even when no output arrives.
      if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
        if (read(master_, buffer, sizeof buffer) <= 0) continue;
      }
    }
  }
  int master_ = -1, slave_ = -1;
  bool ok_ = false;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

bool BenchBackend() {
  constexpr int kMoves = 1000;
  PtyDrain pty;
  if (!pty.ok()) {
    std::fprintf(stderr, "screen_bench: no pseudo-terminal\n");
    return false;
  }
  std::printf(
      "Terminal backend alone (NcursesTerminal on a pseudo-terminal, the shell's menu drawing)\n");
  std::string error;
  auto opened_at = Clock::now();
  auto terminal = host::NcursesTerminal::OpenDevice(pty.slave(), kTerminalType, error);
  if (!terminal) {
    std::fprintf(stderr, "screen_bench: %s\n", error.c_str());
    return false;
  }
  host::Console console(*terminal);
  host::MemoryPrinter printer;
  host::Host host{console, printer};
  RadioProgram program(host);
  console.SetCursorVisible(false);
  console.Present();
  auto first = Clock::now();
  unsigned long long opening = terminal->BytesWritten();

  DrawSystemMenu(program, 1);
  // The clock starts after DrawSystemMenu, so this figure covers Present alone; the loop over
  // moves below also times the drawing of the two lines.
  auto before = Clock::now();
  unsigned long long start = terminal->BytesWritten();
  console.Present();
  auto menu_time = Clock::now() - before;
  unsigned long long menu = terminal->BytesWritten() - start;

  start = terminal->BytesWritten();
  console.Present();
  unsigned long long unchanged = terminal->BytesWritten() - start;

  int item = 1;
  start = terminal->BytesWritten();
  before = Clock::now();
  // One move redraws the old line in 7 on 0 and the new one with the colours swapped, then
  // presents both together. With 19 lines, 1000 moves wrap 52 times, and those wraps are part of
  // the average.
  for (int move = 0; move < kMoves; ++move) {
    console.SetForeground(7);
    console.SetBackground(0);
    DrawMenuLine(program, item);
    item = item == 19 ? 1 : item + 1;
    console.SetForeground(0);
    console.SetBackground(7);
    DrawMenuLine(program, item);
    console.SetForeground(7);
    console.SetBackground(0);
    console.Present();
  }
  auto moves_time = Clock::now() - before;
  unsigned long long moves = terminal->BytesWritten() - start;
  terminal.reset();

  std::printf("  open and first (blank) Present       %.2f ms, %llu bytes\n",
              Milliseconds(first - opened_at), opening);
  std::printf("  Present of the whole SYSTEM MENU     %llu bytes, %.1f us\n", menu,
              Milliseconds(menu_time) * 1000.0);
  std::printf("  Present with nothing changed         %llu bytes\n", unchanged);
  std::printf("  Present of one cursor move           %.1f bytes, %.1f us  (average of %d)\n",
              static_cast<double>(moves) / kMoves, Milliseconds(moves_time) * 1000.0 / kMoves,
              kMoves);
  return true;
}

// The link gives the real path of the running binary whatever the current directory is, so
// build/bin/screen_bench leads to build/bin/kvedit. argv[0] serves only when the link cannot be
// read.
std::string DefaultProgram(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = argv0;
  return (self.parent_path() / "kvedit").string();
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering keeps results in order with the messages on stderr when stdout goes to a file
  // or pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string program = DefaultProgram(argv[0]);
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (arg == "--runs" && i + 1 < argc) {
      // atoi gives 0 for text that is no number, which becomes 1 run, so the start-up summary has
      // at least one sample.
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: screen_bench [--program PATH] [--runs N]\n");
      return 2;
    }
  }
  bool ok = BenchProgram(program, runs);
  std::printf("\n");
  // BenchBackend stands first so that it runs even when the program benchmark has failed.
  ok = BenchBackend() && ok;
  return ok ? 0 : 1;
}
