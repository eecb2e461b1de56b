#include "host/scripted_terminal.hpp"

namespace host {

ScriptedTerminal& ScriptedTerminal::Type(std::string_view characters) {
  for (char c : characters) script_.push_back(Key::Char(static_cast<uint8_t>(c)));
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Press(uint8_t extended_code) {
  script_.push_back(Key::Extended(extended_code));
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Push(Key key) {
  script_.push_back(key);
  return *this;
}

void ScriptedTerminal::Present(const TextScreen& screen) {
  last_ = screen;
  ++presents_;
}

std::optional<Key> ScriptedTerminal::PollKey() {
  if (ScriptEmpty()) return std::nullopt;
  snapshots_.push_back(last_);
  return script_[next_++];
}

Key ScriptedTerminal::WaitKey() {
  if (ScriptEmpty()) throw ScriptEnded{};
  snapshots_.push_back(last_);
  return script_[next_++];
}

void ScriptedTerminal::Sound(int frequency_hz, int duration_ms) {
  tones_.push_back(Tone{frequency_hz, duration_ms});
}

void ScriptedTerminal::Sleep(int milliseconds) { slept_ms_ += milliseconds; }

}  // namespace host
