#pragma once
// ADVANCED VOXSHROUD: the system settings screen (board bytes 3 to 6 and the
// encryption section's shared bits) and the multikey screen (the number of
// key codes and each key's indexing flag), run over the key table in its
// working form. Once per-mode editing has begun in this input cycle
// (ModeEditStarted) both screens only show what is set.

#include "radio/options/option_screen.hpp"

// SYSTEM MENU line 7 (advanced encryption installed): LoadKeyTable, the
// system screen until N, the multikey screen until N, StoreKeyTable.
void AdvancedEncryptionEditor(OptionContext& context);
