#pragma once
// Walking a program's screens on a key script, for the hostile image tests
// (tests/radio/shell/hostile_images_test.cpp,
// tests/controlhead/hostile_images_test.cpp): each visit types its keys from
// a known screen; when they are used up, the walk reads the screen then
// shown and types the way out of it (a few steps, a fixed bound) until the
// program ends. A program that waits on a screen no way out knows, or needs
// more steps than the bound, ends the run: the key script is bounded, so a
// visit can never hang the test.
//
// HostileRng gives the bytes of the random images: the same image for the
// same seed on every machine.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_host.hpp"

// Keys in the order typed: characters and extended keys.
class KeyScript {
 public:
  KeyScript() = default;
  // Characters as typed ("\r" is Enter).
  KeyScript(const char* characters) : KeyScript(std::string_view(characters)) {}
  KeyScript(std::string_view characters);
  static KeyScript Extended(uint8_t code, int times = 1);

  KeyScript& operator+=(const KeyScript& more);
  friend KeyScript operator+(KeyScript a, const KeyScript& b) { return a += b; }
  bool Empty() const { return keys_.empty(); }
  void TypeInto(host::ScriptedTerminal& terminal) const;

 private:
  std::vector<host::Key> keys_;
};

KeyScript Up(int times = 1);
KeyScript Down(int times = 1);
KeyScript Left(int times = 1);
KeyScript Right(int times = 1);

// The keys that leave the screen shown, or an empty script for a screen
// the walk does not know.
using WayOut = std::function<KeyScript(const host::TextScreen&)>;

// The way out of the screens both programs share: any key for a power
// warning, Enter for the help diskette prompt, N for a Y/N question. Empty
// for any other screen.
KeyScript SharedWayOut(const host::TextScreen& screen);

struct WalkOutcome {
  // The program returned (rather than being stopped on a screen).
  bool ended = false;
  // Way-out steps taken.
  int steps = 0;
  // The screen when the visit's own keys were used up.
  std::optional<host::TextScreen> after_visit;
  // The screen the run stopped on, when it did not end.
  std::string stopped_on;
};

// Types keys, runs the program (run), and walks out when the keys are used
// up, at most max_steps times.
WalkOutcome WalkScreens(TestHost& t, const KeyScript& keys, const WayOut& way_out,
                        const std::function<void()>& run, int max_steps = 8);

// One visit of a hostile image test: the keys that bring the image into the
// program (past the title and through the input selection), the keys of
// the visit itself, the screen they must end on (null: whichever the image
// leads to) and whether the visit prints.
struct ScreenVisit {
  std::string name;
  KeyScript acquire;
  KeyScript keys;
  bool (*ends)(const host::TextScreen&) = nullptr;
  bool prints = false;
};
// gtest names a visit by its name.
void PrintTo(const ScreenVisit& visit, std::ostream* os);

// Walks the visit (run starts the program and returns its exit code) and
// checks that the program ended with 0 through the way out, that the visit
// ended on its screen and that it printed when it should.
void ExpectOrderlyVisit(TestHost& t, const ScreenVisit& visit, const WayOut& way_out,
                        const std::function<int()>& run);

// The whole screen as text, one row a line, for failure messages.
std::string ScreenDump(const host::TextScreen& screen);
bool ScreenShows(const host::TextScreen& screen, std::string_view text);

// The random source of the hostile images: mt19937, whose sequence the
// standard fixes, so a seed gives the same image everywhere.
class HostileRng {
 public:
  explicit HostileRng(uint32_t seed) : engine_(seed) {}
  uint8_t Byte() { return static_cast<uint8_t>(engine_() >> 24); }
  // A whole number in [low, high].
  int Between(int low, int high) {
    return low + static_cast<int>(engine_() % static_cast<uint32_t>(high - low + 1));
  }
  template <typename Bytes>
  void Fill(Bytes& bytes) {
    for (auto& b : bytes) b = Byte();
  }

 private:
  std::mt19937 engine_;
};

// The seeds of the random hostile images.
inline constexpr int kHostileSeeds = 50;
