#include "host/ncurses_terminal.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "host/cp437.hpp"
#include "host/fatal_signal.hpp"
#include "host/key_decoder.hpp"

// How the terminal is driven: ncurses writes into a pipe, and every byte is
// counted on its way from the pipe to the terminal (ncurses writes straight
// to the descriptor of its output stream, so a counting stream would be
// bypassed). Because ncurses then cannot see the terminal itself, this file
// sets the terminal modes and tells ncurses the screen size. Nothing reaches
// the terminal before the size check has passed and ncurses has started.

namespace host {
namespace {

constexpr int kMinColumns = kColumns;
constexpr int kMinRows = kRows;
// Long enough to join an escape sequence over a slow link, short enough
// that a lone Escape feels immediate.
constexpr int kEscapeDelayMs = 25;
// How often a waiting read looks at resizes and resumes.
constexpr int kWaitSliceMs = 100;

// ---------------------------------------------------------------------------
// What a signal handler needs to give the terminal back. Signal handlers can
// reach nothing but static data, so this one record lives here; it is filled
// while a terminal is open and empty otherwise.

constexpr size_t kSequenceLimit = 256;

struct SignalRestore {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t repaint = 0;
  int fd = -1;
  termios saved{};
  termios raw{};
  char leave[kSequenceLimit] = {};
  size_t leave_length = 0;
  char enter[kSequenceLimit] = {};
  size_t enter_length = 0;
};

SignalRestore g_restore;

// An alternate stack so that even a stack overflow can restore the terminal.
alignas(16) char g_signal_stack[64 * 1024];

constexpr std::array kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                      SIGBUS,  SIGFPE, SIGILL, SIGABRT};

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: leaves the alternate screen, shows the cursor and puts
// back the terminal's own settings.
void LeaveTerminal() {
  WriteAll(g_restore.fd, g_restore.leave, g_restore.leave_length);
  tcsetattr(g_restore.fd, TCSANOW, &g_restore.saved);
}

void EnterTerminal() {
  tcsetattr(g_restore.fd, TCSANOW, &g_restore.raw);
  WriteAll(g_restore.fd, g_restore.enter, g_restore.enter_length);
}

void SetHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

// Termination and crashes: give back what the program changed (an open
// serial port, the terminal), then let the signal do what it would have done.
void OnFatalSignal(int sig) {
  RunFatalSignalRestorers();
  if (g_restore.active) {
    g_restore.active = 0;
    LeaveTerminal();
  }
  SetHandler(sig, SIG_DFL, 0);
  raise(sig);
}

// Stop (kill -TSTP): give the terminal back while stopped.
void OnStopSignal(int sig) {
  int saved_errno = errno;
  if (g_restore.active) LeaveTerminal();
  SetHandler(sig, SIG_DFL, 0);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  // Continued: OnContinue has taken the terminal again.
  SetHandler(sig, OnStopSignal, SA_RESTART);
  errno = saved_errno;
}

void OnContinue(int) {
  int saved_errno = errno;
  if (g_restore.active) {
    EnterTerminal();
    g_restore.repaint = 1;
  }
  errno = saved_errno;
}

void OnResize(int) {
  g_restore.resized = 1;
}

void RestoreAtExit() {
  if (g_restore.active) {
    g_restore.active = 0;
    LeaveTerminal();
  }
}

// Appends a terminal capability to a restore sequence, if the terminal has it.
void AppendCapability(const char* name, char* buffer, size_t& length) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return;
  size_t n = std::strlen(text);
  if (length + n > kSequenceLimit) return;
  std::memcpy(buffer + length, text, n);
  length += n;
}

// ---------------------------------------------------------------------------

// PC colour number (0-7) to the curses colour number.
constexpr std::array<short, 8> kPcToCurses = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                              COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                              COLOR_YELLOW, COLOR_WHITE};

// Pair of light grey on black when the terminal has 8 colours.
constexpr short kEightColourLightGrey = 7;

enum class ColourMode {
  Mono,     // attributes only: reverse for a background, bold for bright
  Eight,    // 8 x 8 colour pairs, bright foregrounds as bold
  Sixteen,  // 16 x 8 colour pairs
};

bool CodesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Chooses the character type ncursesw encodes the glyphs in: the user's own
// locale; where none is set (C or POSIX) a UTF-8 one, as terminals today
// expect. False when the glyphs cannot be sent as UTF-8.
bool SelectUtf8Locale() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen != nullptr && CodesetIsUtf8()) return true;
  std::string name = chosen != nullptr ? chosen : "C";
  if (name != "C" && name != "POSIX") return false;
  for (const char* fallback : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, fallback) != nullptr && CodesetIsUtf8()) return true;
  }
  std::setlocale(LC_CTYPE, "");
  return false;
}

int EnvironmentNumber(const char* name) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::atoi(text) : 0;
}

// Sets an environment variable for the lifetime of this object only.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, int value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    setenv(name, std::to_string(value).c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

}  // namespace

struct NcursesTerminal::State {
  int tty = -1;        // our own descriptor of the terminal
  int pipe_read = -1;  // ncurses's output, forwarded to tty
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = nullptr;
  std::string old_locale;
  bool utf8 = false;
  ColourMode colours = ColourMode::Mono;
  int rows = 0;
  int columns = 0;
  // Shrunk below 80 x 25 while running: only a notice is shown and keys are
  // dropped, until the terminal is large enough again.
  bool too_small = false;
  unsigned long long bytes = 0;
  KeyDecoder decoder;

  // What the terminal shows: the cells and cursor last presented.
  std::array<Cell, kColumns * kRows> shadow{};
  bool shadow_valid = false;
  bool cursor_known = false;
  bool cursor_visible = false;
  int cursor_column = 1;
  int cursor_row = 1;

  std::array<struct sigaction, kFatalSignals.size()> old_fatal{};
  struct sigaction old_stop {};
  struct sigaction old_continue {};
  struct sigaction old_resize {};
  stack_t old_stack{};

  ~State();
  void Drain();
  void DrawCell(int index, const Cell& cell);
  void PlaceCursor();
  void Update();
  void RedrawAll();
  void ShowSizeNotice();
  void DiscardInput();
  void ServiceSignals();
  bool HungUp() const;
  void InstallSignalHandlers();
  void RemoveSignalHandlers();
};

NcursesTerminal::State::~State() {
  if (screen != nullptr) {
    curs_set(1);
    endwin();
    Drain();
    // Shown whatever the terminal's state was before.
    size_t length = 0;
    char show[kSequenceLimit];
    AppendCapability("cnorm", show, length);
    bytes += length;
    WriteAll(tty, show, length);
    tcsetattr(tty, TCSADRAIN, &g_restore.saved);
    g_restore.active = 0;
    RemoveSignalHandlers();
    delscreen(screen);
  }
  if (out != nullptr) std::fclose(out);
  if (in != nullptr) std::fclose(in);
  if (pipe_read >= 0) close(pipe_read);
  if (tty >= 0) close(tty);
  if (!old_locale.empty()) std::setlocale(LC_CTYPE, old_locale.c_str());
}

// Forwards what ncurses has written to the terminal, counting it.
void NcursesTerminal::State::Drain() {
  char buffer[8192];
  for (;;) {
    ssize_t n = read(pipe_read, buffer, sizeof buffer);
    if (n > 0) {
      bytes += static_cast<unsigned long long>(n);
      WriteAll(tty, buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

void NcursesTerminal::State::DrawCell(int index, const Cell& cell) {
  int row = index / kColumns;
  int column = index % kColumns;
  if (row >= rows || column >= columns) return;

  int foreground = cell.Foreground();
  int background = cell.Background();
  attr_t attributes = cell.Blink() ? A_BLINK : A_NORMAL;
  short pair = 0;
  bool blank = false;
  switch (colours) {
    case ColourMode::Sixteen:
      pair = static_cast<short>(1 + background * 16 + foreground);
      break;
    case ColourMode::Eight:
      if (background == 0 && (foreground & 7) == 0) {
        // No pair for black on black: black is drawn as a blank, dark grey
        // as dimmed light grey.
        pair = kEightColourLightGrey;
        if (foreground == 0) blank = true;
        if (foreground == 8) attributes |= A_DIM;
      } else {
        pair = static_cast<short>(background * 8 + (foreground & 7));
        if (foreground & 8) attributes |= A_BOLD;
      }
      break;
    case ColourMode::Mono:
      if (background != 0) attributes |= A_REVERSE;
      if (foreground & 8) attributes |= A_BOLD;
      break;
  }

  wchar_t text[2] = {L' ', L'\0'};
  if (!blank) {
    text[0] = utf8 ? static_cast<wchar_t>(Cp437ToUnicode(cell.ch))
                   : static_cast<wchar_t>(AsciiFallback(cell.ch));
  }
  cchar_t glyph;
  setcchar(&glyph, text, attributes, pair, nullptr);
  mvwadd_wch(stdscr, row, column, &glyph);
}

void NcursesTerminal::State::PlaceCursor() {
  if (!cursor_visible) return;
  int row = std::min(cursor_row, rows) - 1;
  int column = std::min(cursor_column, columns) - 1;
  wmove(stdscr, std::max(row, 0), std::max(column, 0));
}

void NcursesTerminal::State::Update() {
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
  Drain();
}

// Draws everything again from the last screen presented: after the
// terminal has grown back to 80 x 25 or more, or after the program was
// stopped and continued.
void NcursesTerminal::State::RedrawAll() {
  werase(stdscr);
  if (shadow_valid) {
    for (int i = 0; i < kColumns * kRows; ++i) DrawCell(i, shadow[i]);
  }
  if (cursor_known) {
    curs_set(cursor_visible ? 1 : 0);
    leaveok(stdscr, cursor_visible ? FALSE : TRUE);
  }
  clearok(curscr, TRUE);
  Update();
}

// The one line a terminal too small for the screen shows instead of a
// clipped screen; cut to the width there is.
void NcursesTerminal::State::ShowSizeNotice() {
  const std::string notice = "Enlarge the terminal to " + std::to_string(kMinColumns) + " x " +
                             std::to_string(kMinRows) + " to go on (now " +
                             std::to_string(columns) + " x " + std::to_string(rows) +
                             "); keys are ignored.";
  werase(stdscr);
  curs_set(0);
  leaveok(stdscr, TRUE);
  // Short of the last column, so that a one-row terminal does not scroll.
  const int room = std::max(columns - 1, 1);
  mvwaddnstr(stdscr, 0, 0, notice.c_str(), std::min(static_cast<int>(notice.size()), room));
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  Drain();
}

// Reads and drops every key the terminal has delivered so far.
void NcursesTerminal::State::DiscardInput() {
  wtimeout(stdscr, 0);
  wint_t code = 0;
  while (wget_wch(stdscr, &code) != ERR) {
  }
  Drain();
}

void NcursesTerminal::State::ServiceSignals() {
  bool redraw = false;
  if (g_restore.resized) {
    g_restore.resized = 0;
    winsize size{};
    if (ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = size.ws_row;
      columns = size.ws_col;
      resize_term(rows, columns);
    }
    const bool small = columns < kMinColumns || rows < kMinRows;
    // Keys typed at the notice answer nothing on the screen that comes back.
    if (too_small && !small) DiscardInput();
    too_small = small;
    redraw = true;
  }
  if (g_restore.repaint) {
    g_restore.repaint = 0;
    redraw = true;
  }
  if (!redraw) return;
  if (too_small) {
    ShowSizeNotice();
  } else {
    RedrawAll();
  }
}

bool NcursesTerminal::State::HungUp() const {
  pollfd poller{tty, POLLIN, 0};
  return poll(&poller, 1, 0) > 0 && (poller.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void NcursesTerminal::State::InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof g_signal_stack;
  sigaltstack(&stack, &old_stack);

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &action, &old_fatal[i]);
    // A signal the caller chose to ignore (nohup, a background job) stays
    // ignored.
    if (old_fatal[i].sa_handler == SIG_IGN) sigaction(kFatalSignals[i], &old_fatal[i], nullptr);
  }
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnStopSignal;
  sigaction(SIGTSTP, &action, &old_stop);
  action.sa_handler = OnContinue;
  sigaction(SIGCONT, &action, &old_continue);
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, &old_resize);
}

void NcursesTerminal::State::RemoveSignalHandlers() {
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &old_fatal[i], nullptr);
  }
  sigaction(SIGTSTP, &old_stop, nullptr);
  sigaction(SIGCONT, &old_continue, nullptr);
  sigaction(SIGWINCH, &old_resize, nullptr);
  sigaltstack(&old_stack, nullptr);
}

std::unique_ptr<NcursesTerminal> NcursesTerminal::Open(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown.";
    return nullptr;
  }
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "There is no terminal to run in (no controlling terminal).";
    return nullptr;
  }
  auto terminal = OpenDevice(fd, term, error);
  close(fd);
  return terminal;
}

std::unique_ptr<NcursesTerminal> NcursesTerminal::OpenDevice(int fd,
                                                             const std::string& terminal_type,
                                                             std::string& error) {
  if (g_restore.active) {
    error = "The terminal is already in use.";
    return nullptr;
  }
  termios saved{};
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    error = "The output is not a terminal.";
    return nullptr;
  }
  winsize size{};
  int rows = 0;
  int columns = 0;
  if (ioctl(fd, TIOCGWINSZ, &size) == 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
  if (rows == 0 || columns == 0) {
    rows = EnvironmentNumber("LINES");
    columns = EnvironmentNumber("COLUMNS");
  }
  if (rows == 0 || columns == 0) {
    error = "The size of the terminal cannot be told; it must be at least 80 x 25.";
    return nullptr;
  }
  if (columns < kMinColumns || rows < kMinRows) {
    error = "The terminal is " + std::to_string(columns) + " x " + std::to_string(rows) +
            "; it must be at least 80 columns by 25 rows.";
    return nullptr;
  }

  std::unique_ptr<NcursesTerminal> terminal(new NcursesTerminal());
  terminal->state_ = std::make_unique<State>();
  State& s = *terminal->state_;
  s.rows = rows;
  s.columns = columns;
  if (const char* locale = std::setlocale(LC_CTYPE, nullptr)) s.old_locale = locale;
  s.utf8 = SelectUtf8Locale();

  int pipe_fds[2];
  s.tty = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (s.tty < 0 || pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = std::string("Cannot set up the terminal output: ") + std::strerror(errno) + ".";
    return nullptr;
  }
  s.pipe_read = pipe_fds[0];
  // Room for any redraw, so ncurses never waits on a full pipe.
  fcntl(pipe_fds[1], F_SETPIPE_SZ, 1 << 20);
  fcntl(s.pipe_read, F_SETFL, O_NONBLOCK);
  s.out = fdopen(pipe_fds[1], "w");
  int input_fd = fcntl(s.tty, F_DUPFD_CLOEXEC, 3);
  s.in = input_fd >= 0 ? fdopen(input_fd, "r") : nullptr;
  if (s.out == nullptr || s.in == nullptr) {
    if (s.out == nullptr) close(pipe_fds[1]);
    if (s.in == nullptr && input_fd >= 0) close(input_fd);
    error = "Cannot set up the terminal streams.";
    return nullptr;
  }

  {
    // ncurses cannot ask the pipe for the size; it takes it from here.
    ScopedEnvironment lines("LINES", rows);
    ScopedEnvironment cols("COLUMNS", columns);
    s.screen = newterm(terminal_type.c_str(), s.out, s.in);
  }
  if (s.screen == nullptr) {
    error = "Unknown terminal type \"" + terminal_type + "\".";
    return nullptr;
  }
  if (LINES != rows || COLS != columns) resize_term(rows, columns);

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
      // Every cell names its own colours; pair 0 stays the terminal's
      // default, so that ncurses need not set colours again after each update.
      use_default_colors();
      s.colours = ColourMode::Sixteen;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
          init_pair(static_cast<short>(1 + bg * 16 + fg),
                    static_cast<short>(kPcToCurses[fg & 7] + (fg & 8)), kPcToCurses[bg]);
        }
      }
    } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
      // Pair 0 is the terminal's default colours, so 63 pairs are free:
      // black on black, which shows nothing, goes without one.
      s.colours = ColourMode::Eight;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 8; ++fg) {
          if (fg != 0 || bg != 0) {
            init_pair(static_cast<short>(bg * 8 + fg), kPcToCurses[fg], kPcToCurses[bg]);
          }
        }
      }
    }
  }
  // The library's mode calls keep its own idea of the input straight; the
  // terminal itself is set below.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  typeahead(-1);
  set_escdelay(kEscapeDelayMs);
  leaveok(stdscr, TRUE);

  const auto sequences = KeySequences();
  for (size_t i = 0; i < sequences.size(); ++i) {
    int code = key_defined(sequences[i].bytes);
    if (code > 0) {
      s.decoder.Bind(code, sequences[i].key);
    } else if (code == 0) {
      define_key(sequences[i].bytes, SequenceCode(i));
    }
  }

  g_restore.fd = s.tty;
  g_restore.saved = saved;
  g_restore.leave_length = 0;
  AppendCapability("sgr0", g_restore.leave, g_restore.leave_length);
  AppendCapability("cnorm", g_restore.leave, g_restore.leave_length);
  AppendCapability("rmkx", g_restore.leave, g_restore.leave_length);
  AppendCapability("rmcup", g_restore.leave, g_restore.leave_length);
  g_restore.enter_length = 0;
  AppendCapability("smcup", g_restore.enter, g_restore.enter_length);
  AppendCapability("smkx", g_restore.enter, g_restore.enter_length);

  // Raw input: every key as it comes, Ctrl-C included (a DOS program reads
  // it as a key); no output processing, so ncurses's moves land exactly.
  termios raw_mode = saved;
  raw_mode.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK);
  raw_mode.c_oflag &= ~OPOST;
  raw_mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_mode.c_cflag |= CS8;
  raw_mode.c_cc[VMIN] = 1;
  raw_mode.c_cc[VTIME] = 0;
  g_restore.raw = raw_mode;
  g_restore.resized = 0;
  g_restore.repaint = 0;

  static bool exit_hook = false;
  if (!exit_hook) {
    exit_hook = true;
    std::atexit(RestoreAtExit);
  }
  s.InstallSignalHandlers();
  tcsetattr(s.tty, TCSADRAIN, &raw_mode);
  g_restore.active = 1;
  s.Drain();
  return terminal;
}

NcursesTerminal::~NcursesTerminal() = default;

void NcursesTerminal::Present(const TextScreen& screen) {
  State& s = *state_;
  s.ServiceSignals();
  bool changed = false;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      int index = (row - 1) * kColumns + (column - 1);
      const Cell& cell = screen.At(column, row);
      if (s.shadow_valid && s.shadow[index] == cell) continue;
      s.shadow[index] = cell;
      // While the terminal is too small the cells are only kept, for the
      // redraw when it has grown again.
      if (!s.too_small) s.DrawCell(index, cell);
      changed = true;
    }
  }
  s.shadow_valid = true;

  bool visible = screen.CursorVisible();
  if (!s.cursor_known || visible != s.cursor_visible) {
    s.cursor_known = true;
    s.cursor_visible = visible;
    if (!s.too_small) {
      curs_set(visible ? 1 : 0);
      // A hidden cursor need not be moved after drawing: fewer bytes.
      leaveok(stdscr, visible ? FALSE : TRUE);
    }
    changed = true;
  }
  if (visible && (screen.Column() != s.cursor_column || screen.Row() != s.cursor_row)) {
    changed = true;
  }
  s.cursor_column = screen.Column();
  s.cursor_row = screen.Row();
  if (changed && !s.too_small) {
    s.Update();
  } else {
    s.Drain();
  }
}

std::optional<Key> NcursesTerminal::PollKey() {
  State& s = *state_;
  s.ServiceSignals();
  wtimeout(stdscr, 0);
  for (;;) {
    wint_t code = 0;
    int result = wget_wch(stdscr, &code);
    s.Drain();
    if (result == ERR) return std::nullopt;
    // A key typed while only the size notice shows is dropped.
    if (s.too_small) continue;
    if (auto key = s.decoder.Decode(result == KEY_CODE_YES, static_cast<int>(code))) return key;
  }
}

Key NcursesTerminal::WaitKey() {
  State& s = *state_;
  for (;;) {
    s.ServiceSignals();
    wtimeout(stdscr, kWaitSliceMs);
    wint_t code = 0;
    int result = wget_wch(stdscr, &code);
    s.Drain();
    if (result == ERR) {
      // The terminal went away without a hang-up signal (a pseudo-terminal
      // whose other side closed): end as a hang-up would.
      if (s.HungUp()) {
        raise(SIGHUP);
        // Hang-ups are ignored here; there is no terminal to go on with.
        RestoreAtExit();
        _exit(128 + SIGHUP);
      }
      continue;
    }
    // While the terminal is too small the wait goes on and keys are dropped.
    if (s.too_small) continue;
    if (auto key = s.decoder.Decode(result == KEY_CODE_YES, static_cast<int>(code))) return *key;
  }
}

void NcursesTerminal::Sound(int frequency_hz, int duration_ms) {
  // The terminal bell has neither pitch nor length; it rings once.
  if (frequency_hz <= 0 || duration_ms <= 0) return;
  beep();
  state_->Drain();
}

void NcursesTerminal::Sleep(int milliseconds) {
  State& s = *state_;
  s.ServiceSignals();
  s.Drain();
  if (milliseconds <= 0) return;
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  timespec left{};
  while (nanosleep(&wait, &left) != 0 && errno == EINTR) {
    s.ServiceSignals();
    wait = left;
  }
}

unsigned long long NcursesTerminal::BytesWritten() const {
  return state_->bytes;
}

}  // namespace host
