#pragma once
// The user mode editor's fourth screen: a user mode's advanced encryption
// settings, its flags byte and default key in the per-mode area of the
// encryption board. Before the first use in an input cycle a warning page
// asks the technician to commence mode editing; Enter there sets
// ModeEditStarted, after which the system settings of SYSTEM MENU line 7
// are view-only, since the modes' default keys name key memory slots.

#include "radio/editors/mode_items.hpp"

// Screen 4 for user mode `mode`, in the frame and with the legend and help
// return line of layout. Returns the key that ended it (N, J, C, M or Q); N
// at once, with nothing shown or changed, when advanced encryption is not
// installed. On leaving, the mode's default key is a slot number again.
KeyClass AdvancedModeSettings(OptionContext& context, int mode, const ModeScreenLayout& layout);
