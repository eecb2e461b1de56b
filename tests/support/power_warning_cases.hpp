#pragma once
// A key that was waiting before a power warning came up, typed ahead of a
// read or pressed during it, must not answer the warning unseen: the cases
// both programs' reads are tried with (R starts the read in each).

struct WaitingKeyCase {
  const char* when;
  const char* typed_first;  // keys each answering what the screen shows
  const char* warning;      // the warning that must still wait
  bool device_read;         // whether the read had run by then
};

inline constexpr WaitingKeyCase kWaitingKeyCases[] = {
    {"ahead of the read", "R", "Turn radio on before connecting the radio", false},
    {"during the read", "R ", "Disconnect radio from Radio Interface Box", true},
};
