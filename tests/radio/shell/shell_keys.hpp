#pragma once
// Keys the shell tests type on the way to the SYSTEM MENU.

// Takes a fresh code plug through the SYSTEM CONFIGURATION screen: the first
// band (6 is Right), N, and Y to the question. Three key requests.
inline constexpr const char* kConfirmConfiguration = "6NY";
