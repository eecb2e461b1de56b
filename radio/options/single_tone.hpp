#pragma once
// SINGLE TONE OPTION: sixteen tones, each one of 85 frequencies or none, a
// duration and the alert tone switch. The section packs the sixteen 7-bit
// tone codes into 14 bytes; the screen edits an unpacked working copy that
// is loaded when it opens and packed back when it is left.

#include <array>
#include <cstdint>
#include <string>

#include "radio/model/code_plug.hpp"
#include "radio/options/option_screen.hpp"

inline constexpr int kSingleTones = 16;
// Codes 1 to 85 are 875 + 25 x code Hz (900 to 3000 Hz); 0 is no tone.
inline constexpr int kMaxToneCode = 85;

struct SingleToneSettings {
  std::array<uint8_t, kSingleTones> codes{};  // tone 1 first
  int duration = 10;                          // tenths of a second
  int alert_off = 0;                          // alert tone during tone transmit: 0 on, 1 off
  bool operator==(const SingleToneSettings&) const = default;
};

// The working copy of the section; codes above 85 read as no tone and a
// duration of 0 or 1 as 1 second.
SingleToneSettings LoadSingleTone(const CodePlug& plug);
// Packs the working copy back; the installed bit is written set.
void StoreSingleTone(CodePlug& plug, const SingleToneSettings& settings);

int ToneFrequency(int code);

// The values as the screen and the data printout show them: the duration
// ("  500 mSec ", "  1.5 Sec  "), the alert tone ("  ON  " or "  OFF  ") and
// a tone (" No Tone" or " 1000 Hz "; the screen puts a dotted leader
// before it).
std::string SingleToneDurationText(int duration);
std::string SingleToneAlertText(int alert_off);
std::string SingleToneText(int code);

// SYSTEM MENU line 11 (single tone installed): load, the screen, store.
void SingleToneEditor(OptionContext& context);
