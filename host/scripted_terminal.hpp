#pragma once
// In-memory terminal for tests: keys come from a script, beeps and waits are
// recorded, and a snapshot of the screen is kept each time the program waits
// for a key. A scripted key is typed when the program waits for one, as a
// user answers what the screen shows; keys queued with TypeAhead are already
// waiting in the buffer, so polling sees them (and a flush discards them). When the script is used
// up and the program waits for one more key, WaitKey throws ScriptEnded so the scripted run
// unwinds (unless WhenUsedUp queues more); the test then asserts on the screen and the
// records.

#include <functional>
#include <string_view>
#include <vector>

#include "host/console.hpp"

namespace host {

struct ScriptEnded {};

class ScriptedTerminal : public Terminal {
 public:
  // Queues characters as typed ("\r" is Enter).
  ScriptedTerminal& Type(std::string_view characters);
  // Queues one extended key by its second code (host::ext).
  ScriptedTerminal& Press(uint8_t extended_code);
  ScriptedTerminal& Push(Key key);
  // Queues characters that are waiting before the program asks.
  ScriptedTerminal& TypeAhead(std::string_view characters);
  // Queues one key (character or extended) that is waiting before the
  // program asks.
  ScriptedTerminal& PushAhead(Key key);
  bool ScriptEmpty() const { return next_ >= script_.size(); }
  // Called when the program waits for a key and the script is used up; it
  // may queue more keys (chosen from the screen the program shows). When it
  // queues none, the run ends as without it.
  void WhenUsedUp(std::function<void()> refill) { refill_ = std::move(refill); }
  size_t KeysTaken() const { return next_; }

  void Present(const TextScreen& screen) override;
  std::optional<Key> PollKey() override;
  Key WaitKey() override;
  void Sound(int frequency_hz, int duration_ms) override;
  void Sleep(int milliseconds) override;

  struct Tone {
    int frequency_hz;
    int duration_ms;
  };
  const std::vector<Tone>& Tones() const { return tones_; }
  size_t BeepCount() const { return tones_.size(); }
  long long SleptMilliseconds() const { return slept_ms_; }
  // The screen as it stood when the program asked for key k (0-based).
  const std::vector<TextScreen>& Snapshots() const { return snapshots_; }
  int PresentCount() const { return presents_; }
  // Keeps every screen the program showed, not only those it waited on
  // (progress lines and titles between keys).
  void RecordPresented(bool on) { record_presented_ = on; }
  const std::vector<TextScreen>& Presented() const { return presented_; }

 private:
  struct Scripted {
    Key key;
    bool waiting;
  };
  std::vector<Scripted> script_;
  size_t next_ = 0;
  std::vector<Tone> tones_;
  long long slept_ms_ = 0;
  std::vector<TextScreen> snapshots_;
  TextScreen last_;
  int presents_ = 0;
  bool record_presented_ = false;
  std::vector<TextScreen> presented_;
  std::function<void()> refill_;
};

}  // namespace host
