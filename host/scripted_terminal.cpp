/*
 * Plays a script of keys to a program and records what it shows, sounds and sleeps. The queueing
 * methods append to script_, and PollKey() and WaitKey() take from it in order through the shared
 * index next_. Sleep() only adds up time, so runs do not really wait.
 */
#include "host/scripted_terminal.hpp"

namespace host {

ScriptedTerminal& ScriptedTerminal::Type(std::string_view characters) {
  for (char c : characters) script_.push_back({Key::Char(static_cast<uint8_t>(c)), false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::TypeAhead(std::string_view characters) {
  for (char c : characters) script_.push_back({Key::Char(static_cast<uint8_t>(c)), true});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::PushAhead(Key key) {
  script_.push_back({key, true});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Press(uint8_t extended_code) {
  script_.push_back({Key::Extended(extended_code), false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Push(Key key) {
  script_.push_back({key, false});
  return *this;
}

void ScriptedTerminal::Present(const TextScreen& screen) {
  last_ = screen;
  ++presents_;
  // Successive screens with the same generation count as one and are recorded once.
  if (record_presented_ &&
      (presented_.empty() || presented_.back().Generation() != screen.Generation())) {
    presented_.push_back(screen);
  }
}

std::optional<Key> ScriptedTerminal::PollKey() {
  // A key not marked as waiting also holds back the ones queued behind it until WaitKey() takes
  // it.
  if (ScriptEmpty() || !script_[next_].waiting) return std::nullopt;
  return script_[next_++].key;
}

Key ScriptedTerminal::WaitKey() {
  if (ScriptEmpty() && refill_) refill_();
  if (ScriptEmpty()) throw ScriptEnded{};
  // Taken after the end check, so each snapshot belongs to a key that WaitKey() returned; polled
  // keys add none.
  snapshots_.push_back(last_);
  return script_[next_++].key;
}

void ScriptedTerminal::Sound(int frequency_hz, int duration_ms) {
  tones_.push_back(Tone{frequency_hz, duration_ms});
}

void ScriptedTerminal::Sleep(int milliseconds) {
  slept_ms_ += milliseconds;
}

}  // namespace host
