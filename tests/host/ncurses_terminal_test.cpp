// The real terminal backend, driven on a pseudo-terminal: what it sends for
// the screen, what it makes of the keys a terminal sends, and that it gives
// the terminal back however the program ends.

#include "host/ncurses_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::Key;
namespace ext = host::ext;
using namespace std::chrono_literals;

constexpr const char* kTerminalType = "xterm-256color";
// Sequences of that terminal type.
constexpr const char* kEnterAlternate = "\033[?1049h";
constexpr const char* kLeaveAlternate = "\033[?1049l";
constexpr const char* kHideCursor = "\033[?25l";
constexpr const char* kShowCursor = "\033[?25h";

// A pseudo-terminal whose output side is read continuously, so the backend
// never waits on a full buffer. A test that forks makes it with
// Start::Later and starts reading after the fork: a child forked while
// another thread runs can inherit a lock that thread held (the allocator's)
// and block on it for ever.
class Pty {
 public:
  enum class Start { Now, Later };
  explicit Pty(int columns = 80, int rows = 25, Start start = Start::Now) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ok_ = openpty(&master_, &slave_, nullptr, nullptr, &size) == 0;
    if (start == Start::Now) StartReading();
  }
  void StartReading() {
    if (ok_ && !reader_.joinable()) reader_ = std::thread([this] { Read(); });
  }
  ~Pty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (ok_) {
      close(master_);
      close(slave_);
    }
  }
  bool ok() const { return ok_; }
  int slave() const { return slave_; }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Bytes typed that the terminal has not read yet.
  int Unread() const {
    int count = 0;
    ioctl(slave_, FIONREAD, &count);
    return count;
  }
  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // Everything the terminal has received: at least `expected` bytes, and
  // then whatever else arrives before the line has been quiet for a while
  // (the pseudo-terminal hands bytes over asynchronously).
  std::string Output(size_t expected = 0) {
    auto deadline = std::chrono::steady_clock::now() + 2s;
    size_t seen = Received();
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(2ms);
      size_t now = Received();
      if (now != seen) {
        seen = now;
        quiet_since = std::chrono::steady_clock::now();
      } else if (seen >= expected && std::chrono::steady_clock::now() - quiet_since > 30ms) {
        break;
      }
    }
    std::lock_guard lock(mutex_);
    return output_;
  }
  // Output received after `mark` characters.
  std::string OutputSince(size_t mark) { return Output().substr(mark); }

 private:
  size_t Received() {
    std::lock_guard lock(mutex_);
    return output_.size();
  }
  void Read() {
    char buffer[4096];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<size_t>(n));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  bool ok_ = false;
  std::atomic<bool> stop_ = false;
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

bool Canonical(int fd) {
  termios mode{};
  tcgetattr(fd, &mode);
  return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Whether condition comes true within two seconds (the pseudo-terminal
// hands bytes over asynchronously).
template <typename Condition>
bool Eventually(Condition condition) {
  auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class NcursesTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pty_.ok()) GTEST_SKIP() << "no pseudo-terminal available";
    std::string error;
    terminal_ = host::NcursesTerminal::OpenDevice(pty_.slave(), kTerminalType, error);
    if (!terminal_) GTEST_SKIP() << "cannot open " << kTerminalType << ": " << error;
  }

  // The next key within a second; nothing if none came.
  std::optional<Key> NextKey() {
    auto deadline = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto key = terminal_->PollKey()) return key;
      std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
  }

  // What the terminal has received: every byte the backend counted.
  std::string Seen() { return pty_.Output(terminal_->BytesWritten()); }
  std::string SeenSince(size_t mark) { return Seen().substr(mark); }

  Pty pty_;
  std::unique_ptr<host::NcursesTerminal> terminal_;
  host::TextScreen screen_;
};

TEST(NcursesTerminalOpen, RefusesASmallTerminalWithoutTouchingIt) {
  struct Size {
    int columns, rows;
  };
  for (Size size : {Size{79, 25}, Size{80, 24}, Size{40, 10}}) {
    Pty pty(size.columns, size.rows);
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
    std::string error;
    auto terminal = host::NcursesTerminal::OpenDevice(pty.slave(), kTerminalType, error);
    EXPECT_EQ(terminal, nullptr);
    EXPECT_TRUE(Contains(error, std::to_string(size.columns) + " x " + std::to_string(size.rows)))
        << error;
    EXPECT_TRUE(Contains(error, "at least 80 columns by 25 rows")) << error;
    EXPECT_EQ(pty.Output(), "");
    EXPECT_TRUE(Canonical(pty.slave()));
  }
}

TEST(NcursesTerminalOpen, RefusesWhatIsNotATerminalOrAnUnknownType) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string error;
  EXPECT_EQ(host::NcursesTerminal::OpenDevice(fds[1], kTerminalType, error), nullptr);
  EXPECT_EQ(error, "The output is not a terminal.");
  close(fds[0]);
  close(fds[1]);

  Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
  EXPECT_EQ(host::NcursesTerminal::OpenDevice(pty.slave(), "no-such-terminal-type", error),
            nullptr);
  EXPECT_EQ(error, "Unknown terminal type \"no-such-terminal-type\".");
  EXPECT_EQ(pty.Output(), "");
  EXPECT_TRUE(Canonical(pty.slave()));
}

TEST_F(NcursesTerminalTest, OnlyOneTerminalAtATime) {
  Pty other;
  std::string error;
  EXPECT_EQ(host::NcursesTerminal::OpenDevice(other.slave(), kTerminalType, error), nullptr);
  EXPECT_EQ(error, "The terminal is already in use.");
}

TEST_F(NcursesTerminalTest, TakesTheTerminalAndGivesItBack) {
  EXPECT_FALSE(Canonical(pty_.slave()));
  EXPECT_TRUE(Contains(Seen(), kEnterAlternate));
  terminal_->Present(screen_);
  size_t mark = Seen().size();
  terminal_.reset();
  std::string tail = pty_.OutputSince(mark);
  EXPECT_TRUE(Contains(tail, kShowCursor)) << tail;
  EXPECT_TRUE(Contains(tail, kLeaveAlternate)) << tail;
  EXPECT_TRUE(Canonical(pty_.slave()));
}

TEST_F(NcursesTerminalTest, DrawsCodePage437AsUnicode) {
  screen_.GotoXY(13, 1);
  screen_.Write("\xC9\xCD\xCD\xBB");
  screen_.GotoXY(5, 22);
  screen_.Write("\x18 - up \x19 - down");
  terminal_->Present(screen_);
  std::string out = Seen();
  EXPECT_TRUE(Contains(out, "\u2554\u2550\u2550\u2557")) << out;
  EXPECT_TRUE(Contains(out, "\u2191 - up \u2193 - down")) << out;
  EXPECT_EQ(terminal_->BytesWritten(), out.size());
}

TEST_F(NcursesTerminalTest, SendsOnlyWhatChanged) {
  for (int row = 1; row <= 19; ++row) {
    screen_.GotoXY(9, row + 3);
    screen_.Write(" MENU LINE " + std::to_string(row) + " ");
  }
  terminal_->Present(screen_);
  unsigned long long full = terminal_->BytesWritten();
  EXPECT_GT(full, 19u * 12u);

  terminal_->Present(screen_);
  EXPECT_EQ(terminal_->BytesWritten(), full) << "an unchanged screen sends nothing";

  // Move a highlight from one line to the next, as a menu does.
  screen_.SetForeground(0);
  screen_.SetBackground(7);
  screen_.GotoXY(9, 5);
  screen_.Write(" MENU LINE 2 ");
  terminal_->Present(screen_);
  unsigned long long move = terminal_->BytesWritten() - full;
  EXPECT_GT(move, 13u);
  EXPECT_LT(move, 60u) << "one highlighted line";
  EXPECT_EQ(terminal_->BytesWritten(), Seen().size());
}

TEST_F(NcursesTerminalTest, DrawsColoursAndBlink) {
  struct Style {
    int foreground, background;
    const char* sequence;
  };
  const Style styles[] = {
      {15, 0, "\033[97m"},  // white
      {7, 0, "\033[37m"},   // light grey
      {8, 0, "\033[90m"},   // dark grey
      {1, 0, "\033[34m"},   // blue
      {6, 0, "\033[33m"},   // brown
      {12, 0, "\033[91m"},  // light red
      {0, 7, "\033[47m"},   // reverse video
      {14, 1, "\033[44m"},  // on blue
      {143, 0, ";5m"},      // blinking white
  };
  for (const Style& style : styles) {
    size_t mark = Seen().size();
    screen_.SetForeground(style.foreground);
    screen_.SetBackground(style.background);
    screen_.GotoXY(1, 25);
    screen_.Write("message");
    terminal_->Present(screen_);
    std::string out = SeenSince(mark);
    EXPECT_TRUE(Contains(out, style.sequence))
        << "foreground " << style.foreground << " background " << style.background;
  }
}

TEST(NcursesTerminalEightColours, BrightAsBoldAndEveryCombinationDrawn) {
  Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
  std::string error;
  auto terminal = host::NcursesTerminal::OpenDevice(pty.slave(), "xterm", error);
  if (!terminal) GTEST_SKIP() << "cannot open xterm: " << error;
  host::TextScreen screen;
  terminal->Present(screen);
  struct Style {
    int foreground, background;
    std::vector<std::string> sequences;
    bool text_shown;
  };
  const Style styles[] = {
      {15, 0, {"\033[37m", ";1m", "\033[40m"}, true},  // white: bold light grey
      {7, 0, {"\033[37m", "\033[40m"}, true},          // light grey on black, not the default
      {0, 7, {"\033[30m", "\033[47m"}, true},          // reverse video
      {0, 0, {"\033[40m"}, false},                     // black on black shows nothing
  };
  for (const Style& style : styles) {
    size_t mark = pty.Output(terminal->BytesWritten()).size();
    screen.SetForeground(style.foreground);
    screen.SetBackground(style.background);
    screen.GotoXY(1, 25);
    screen.Write("TEXT" + std::to_string(style.foreground));
    terminal->Present(screen);
    std::string out = pty.Output(terminal->BytesWritten()).substr(mark);
    for (const std::string& sequence : style.sequences) {
      EXPECT_TRUE(Contains(out, sequence)) << style.foreground << " on " << style.background;
    }
    EXPECT_EQ(Contains(out, "TEXT"), style.text_shown) << style.foreground;
  }
}

TEST_F(NcursesTerminalTest, HidesShowsAndPlacesTheCursor) {
  screen_.SetCursorVisible(false);
  terminal_->Present(screen_);
  EXPECT_TRUE(Contains(Seen(), kHideCursor));

  // A hidden cursor that moves costs nothing.
  unsigned long long before = terminal_->BytesWritten();
  screen_.GotoXY(40, 12);
  terminal_->Present(screen_);
  EXPECT_EQ(terminal_->BytesWritten(), before);

  size_t mark = Seen().size();
  screen_.SetCursorVisible(true);
  terminal_->Present(screen_);
  std::string shown = SeenSince(mark);
  EXPECT_TRUE(Contains(shown, kShowCursor)) << shown;
  EXPECT_TRUE(Contains(shown, "\033[12;40H")) << shown;

  mark = Seen().size();
  screen_.GotoXY(10, 5);
  terminal_->Present(screen_);
  EXPECT_TRUE(Contains(SeenSince(mark), "\033[5;10H"));
}

TEST_F(NcursesTerminalTest, DecodesTheKeysATerminalSends) {
  struct Row {
    const char* name;
    std::string bytes;
    Key key;
  };
  const Row rows[] = {
      {"up", "\033[A", Key::Extended(ext::Up)},
      {"up, cursor mode", "\033OA", Key::Extended(ext::Up)},
      {"down", "\033[B", Key::Extended(ext::Down)},
      {"down, cursor mode", "\033OB", Key::Extended(ext::Down)},
      {"right", "\033OC", Key::Extended(ext::Right)},
      {"left", "\033[D", Key::Extended(ext::Left)},
      {"insert", "\033[2~", Key::Extended(ext::Ins)},
      {"delete", "\033[3~", Key::Extended(ext::Del)},
      {"home", "\033[H", Key::Extended(ext::Home)},
      {"home, cursor mode", "\033OH", Key::Extended(ext::Home)},
      {"home, vt220", "\033[1~", Key::Extended(ext::Home)},
      {"end", "\033[F", Key::Extended(ext::End)},
      {"end, vt220", "\033[4~", Key::Extended(ext::End)},
      {"page up", "\033[5~", Key::Extended(ext::PgUp)},
      {"page down", "\033[6~", Key::Extended(ext::PgDn)},
      {"F1", "\033OP", Key::Extended(ext::F1)},
      {"F5", "\033[15~", Key::Extended(ext::F5)},
      {"F10", "\033[21~", Key::Extended(ext::F10)},
      {"keypad 8", "\033Ox", Key::Char('8')},
      {"keypad 2", "\033Or", Key::Char('2')},
      {"keypad 7", "\033Ow", Key::Char('7')},
      {"keypad 5", "\033Ou", Key::Char('5')},
      {"keypad 0", "\033Op", Key::Char('0')},
      {"keypad .", "\033On", Key::Char('.')},
      {"keypad enter", "\033OM", Key::Char('\r')},
      {"enter", "\r", Key::Char('\r')},
      {"backspace", "\x7f", Key::Char(8)},
      {"ctrl-h", "\b", Key::Char(8)},
      {"ctrl-c", "\x03", Key::Char(3)},
      {"letter", "n", Key::Char('n')},
      {"e acute", "\xC3\xA9", Key::Char(130)},
  };
  for (const Row& row : rows) {
    // The trailing z shows that the sequence was taken whole.
    pty_.Type(row.bytes + "z");
    EXPECT_EQ(NextKey(), row.key) << row.name;
    EXPECT_EQ(NextKey(), Key::Char('z')) << row.name;
  }
  EXPECT_EQ(terminal_->PollKey(), std::nullopt);
}

TEST_F(NcursesTerminalTest, LoneEscapeArrivesAsEscape) {
  pty_.Type("\033");
  EXPECT_EQ(terminal_->WaitKey(), Key::Char(27));
}

TEST_F(NcursesTerminalTest, BellRingsForASound) {
  terminal_->Present(screen_);
  size_t mark = Seen().size();
  terminal_->Sound(200, 100);
  EXPECT_EQ(SeenSince(mark), "\a");
  terminal_->Sound(0, 0);
  EXPECT_EQ(SeenSince(mark), "\a");
}

// Shrunk below 80 x 25 while running: a one-line notice instead of a
// clipped screen, and keys typed meanwhile are dropped; grown again, the
// whole screen is drawn from what the program last presented.
TEST_F(NcursesTerminalTest, ShrunkShowsANoticeAndDropsKeysGrownRedrawsEverything) {
  screen_.GotoXY(70, 22);
  screen_.Write("CORNER");
  terminal_->Present(screen_);

  pty_.Resize(60, 20);
  raise(SIGWINCH);
  screen_.GotoXY(1, 1);
  screen_.Write("TOPLEFT");
  screen_.GotoXY(75, 25);
  screen_.Write("GONE");
  size_t mark = Seen().size();
  terminal_->Present(screen_);
  std::string small = SeenSince(mark);
  EXPECT_TRUE(Contains(small, "Enlarge the terminal to 80 x 25 to go on (now 60 x 20)")) << small;
  EXPECT_FALSE(Contains(small, "TOPLEFT")) << "nothing of the screen is drawn";

  pty_.Type("ab");
  ASSERT_TRUE(Eventually([&] { return pty_.Unread() == 2; }));
  EXPECT_EQ(terminal_->PollKey(), std::nullopt);
  EXPECT_EQ(pty_.Unread(), 0) << "the keys were taken and dropped";
  // Typed at the notice but not yet read when the terminal grows: dropped.
  pty_.Type("c");
  ASSERT_TRUE(Eventually([&] { return pty_.Unread() == 1; }));

  pty_.Resize(100, 30);
  raise(SIGWINCH);
  mark = Seen().size();
  terminal_->Present(screen_);
  std::string grown = SeenSince(mark);
  for (const char* text : {"CORNER", "TOPLEFT", "GONE"}) {
    EXPECT_TRUE(Contains(grown, text)) << text << " is drawn again";
  }
  EXPECT_EQ(terminal_->PollKey(), std::nullopt);
  pty_.Type("d");
  EXPECT_EQ(NextKey(), Key::Char('d'));
}

// A program waiting for a key while the terminal is too small keeps waiting
// until it has grown; only a key typed after that reaches it.
TEST_F(NcursesTerminalTest, AWaitForAKeyHoldsWhileTheTerminalIsTooSmall) {
  screen_.Write("WAITING");
  terminal_->Present(screen_);
  pty_.Resize(80, 24);
  raise(SIGWINCH);
  terminal_->Present(screen_);
  pty_.Type("e");
  ASSERT_TRUE(Eventually([&] { return pty_.Unread() == 1; }));
  const size_t mark = Seen().size();
  // Grows the terminal once the waiting program has dropped the key, then
  // types the key it must get. Past a deadline it types anyway, so that a
  // fault ends the wait with a wrong key instead of hanging.
  std::thread user([&] {
    Eventually([&] { return pty_.Unread() == 0; });
    pty_.Resize(80, 25);
    kill(getpid(), SIGWINCH);
    Eventually([&] { return Contains(pty_.OutputSince(mark), "WAITING"); });
    pty_.Type("f");
  });
  const Key key = terminal_->WaitKey();
  user.join();
  EXPECT_EQ(key, Key::Char('f'));
  EXPECT_TRUE(Contains(pty_.OutputSince(mark), "WAITING")) << "the screen came back first";
}

// A program ended by a signal: the terminal is given back first, then the
// signal takes its normal course.
TEST(NcursesTerminalSignals, GiveTheTerminalBackThenEndAsTheSignalWould) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    Pty pty(80, 25, Pty::Start::Later);
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      std::string error;
      auto terminal = host::NcursesTerminal::OpenDevice(pty.slave(), kTerminalType, error);
      if (!terminal) _exit(3);
      host::TextScreen screen;
      screen.SetCursorVisible(false);
      screen.Write("RUNNING");
      terminal->Present(screen);
      raise(sig);
      _exit(4);
    }
    pty.StartReading();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot open terminal";
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    std::string out = pty.Output();
    size_t running = out.find("RUNNING");
    ASSERT_NE(running, std::string::npos) << "signal " << sig;
    std::string tail = out.substr(running);
    EXPECT_TRUE(Contains(tail, kShowCursor)) << "signal " << sig;
    EXPECT_TRUE(Contains(tail, kLeaveAlternate)) << "signal " << sig;
    EXPECT_TRUE(Canonical(pty.slave())) << "signal " << sig;
  }
}

// Stopped (kill -TSTP), the program gives the terminal back; continued, it
// takes it again and draws the whole screen anew.
TEST(NcursesTerminalSignals, StopGivesTheTerminalBackAndContinueRedraws) {
  Pty pty(80, 25, Pty::Start::Later);
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, so that a stop signal is not discarded as sent to
    // an orphaned process group.
    setpgid(0, 0);
    std::string error;
    auto terminal = host::NcursesTerminal::OpenDevice(pty.slave(), kTerminalType, error);
    if (!terminal) _exit(3);
    host::TextScreen screen;
    screen.SetCursorVisible(false);
    screen.Write("RUNNING");
    terminal->Present(screen);
    raise(SIGTSTP);
    screen.Write(" AGAIN");
    terminal->Present(screen);
    terminal.reset();
    _exit(0);
  }
  pty.StartReading();
  auto wait_for = [&](int options, int& status) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
      pid_t done = waitpid(child, &status, options | WNOHANG);
      if (done == child) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  };
  int status = 0;
  if (!wait_for(WUNTRACED, status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child neither stopped nor ended";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot open terminal";
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  std::string stopped = pty.Output();
  size_t running = stopped.find("RUNNING");
  ASSERT_NE(running, std::string::npos);
  EXPECT_TRUE(Contains(stopped.substr(running), kLeaveAlternate));
  EXPECT_TRUE(Contains(stopped.substr(running), kShowCursor));
  EXPECT_TRUE(Canonical(pty.slave()));

  kill(child, SIGCONT);
  ASSERT_TRUE(wait_for(0, status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string resumed = pty.OutputSince(stopped.size());
  EXPECT_TRUE(Contains(resumed, kEnterAlternate));
  EXPECT_TRUE(Contains(resumed, "RUNNING")) << "the whole screen is drawn again";
  EXPECT_TRUE(Contains(resumed, "AGAIN"));
  EXPECT_TRUE(Canonical(pty.slave()));
}

// The other side of the terminal goes away while the program waits for a
// key: it ends as on a hang-up instead of spinning on a dead terminal.
TEST(NcursesTerminalSignals, AVanishedTerminalEndsTheWaitAsAHangUp) {
  for (bool ignore_hangup : {false, true}) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
      GTEST_SKIP() << "no pseudo-terminal available";
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(master);
      if (ignore_hangup) signal(SIGHUP, SIG_IGN);
      std::string error;
      auto terminal = host::NcursesTerminal::OpenDevice(slave, kTerminalType, error);
      if (!terminal) _exit(3);
      terminal->WaitKey();
      _exit(4);
    }
    close(slave);
    // Let the child reach its wait, reading what it draws meanwhile.
    char buffer[4096];
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 200) > 0 && read(master, buffer, sizeof buffer) > 0) {
    }
    close(master);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child kept waiting on a vanished terminal";
      }
      std::this_thread::sleep_for(1ms);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot open terminal";
    if (ignore_hangup) {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), SIGHUP);
    }
  }
}

}  // namespace
