/*
 * Drives a program from a queue of keys and records how the run ended. WalkScreens types the
 * visit's keys, and each time the terminal runs dry its callback looks at the screen and types the
 * way out. ExpectOrderlyVisit runs one visit this way and checks the exit code, the screen reached
 * and the printing.
 */
#include "tests/support/screen_walk.hpp"

#include <gtest/gtest.h>

#include <ostream>

KeyScript::KeyScript(std::string_view characters) {
  // The cast keeps characters above 127 from turning negative where char is signed.
  for (char c : characters) keys_.push_back(host::Key::Char(static_cast<uint8_t>(c)));
}

KeyScript KeyScript::Extended(uint8_t code, int times) {
  KeyScript script;
  for (int i = 0; i < times; ++i) script.keys_.push_back(host::Key::Extended(code));
  return script;
}

KeyScript& KeyScript::operator+=(const KeyScript& more) {
  keys_.insert(keys_.end(), more.keys_.begin(), more.keys_.end());
  return *this;
}

void KeyScript::TypeInto(host::ScriptedTerminal& terminal) const {
  for (const host::Key& key : keys_) terminal.Push(key);
}

KeyScript Up(int times) {
  return KeyScript::Extended(host::ext::Up, times);
}

KeyScript Down(int times) {
  return KeyScript::Extended(host::ext::Down, times);
}

KeyScript Left(int times) {
  return KeyScript::Extended(host::ext::Left, times);
}

KeyScript Right(int times) {
  return KeyScript::Extended(host::ext::Right, times);
}

// Searches row by row, so a text that wraps onto the next row is not found.
bool ScreenShows(const host::TextScreen& screen, std::string_view text) {
  for (int row = 1; row <= host::kRows; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ScreenDump(const host::TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= host::kRows; ++row) text += "|" + screen.RowText(row) + "\n";
  return text;
}

KeyScript SharedWayOut(const host::TextScreen& screen) {
  if (ScreenShows(screen, "Press any key to continue.")) return " ";
  if (ScreenShows(screen, "INSERT THE HELP FILE DISKETTE")) return "\r";
  if (ScreenShows(screen, "(Y/N)")) return "N";
  return {};
}

WalkOutcome WalkScreens(TestHost& t, const KeyScript& keys, const WayOut& way_out,
                        const std::function<void()>& run, int max_steps) {
  WalkOutcome outcome;
  keys.TypeInto(t.terminal);
  // Returning without typing leaves the terminal with no keys, which is how an unknown screen or
  // the step limit stops the run.
  t.terminal.WhenUsedUp([&] {
    const host::TextScreen& screen = t.Screen();
    // Kept the first time only; later calls see screens reached by the way out.
    if (!outcome.after_visit) outcome.after_visit = screen;
    if (outcome.steps >= max_steps) return;
    const KeyScript out = way_out(screen);
    if (out.Empty()) return;
    ++outcome.steps;
    out.TypeInto(t.terminal);
  });
  outcome.ended = t.RunScript(run);
  // The callback refers to locals of this function, so it must not outlive the call.
  t.terminal.WhenUsedUp(nullptr);
  if (!outcome.ended) outcome.stopped_on = ScreenDump(t.Screen());
  return outcome;
}

void PrintTo(const ScreenVisit& visit, std::ostream* os) {
  *os << visit.name;
}

void ExpectOrderlyVisit(TestHost& t, const ScreenVisit& visit, const WayOut& way_out,
                        const std::function<int()>& run) {
  int code = -1;
  const WalkOutcome walk =
      WalkScreens(t, visit.acquire + visit.keys, way_out, [&] { code = run(); });
  ASSERT_TRUE(walk.ended) << "stopped after " << walk.steps << " way-out steps on\n"
                          << walk.stopped_on;
  EXPECT_EQ(code, 0);
  // Empty when the program returned before it asked for a key beyond the script.
  ASSERT_TRUE(walk.after_visit.has_value()) << "the visit's keys ended the program";
  if (visit.ends != nullptr) {
    EXPECT_TRUE(visit.ends(*walk.after_visit)) << "the visit ended on\n"
                                               << ScreenDump(*walk.after_visit);
  }
  if (visit.prints) {
    EXPECT_FALSE(t.printer.output.empty()) << "nothing was printed";
  }
}
