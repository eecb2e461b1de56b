#pragma once
// BASIC VOXSHROUD and FULL FEATURED VOXSHROUD programming: the voice
// encryption settings in the encryption section of the code plug. Two of
// them, dual code and on/off operation control, can be mode slaved; their
// per-mode fields are allocated or freed when a screen is left and are
// stepped per mode on the user mode editor's option page.

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/options/option_screen.hpp"

// SYSTEM MENU line 5 (basic encryption installed).
void BasicEncryptionEditor(OptionContext& context);
// SYSTEM MENU line 6 (full-featured encryption installed).
void FullEncryptionEditor(OptionContext& context);

// Whether the section's flags make a setting mode slaved: dual code when it
// is enabled and its type is mode slaved; on/off control by bits 4 and 3 of
// the control byte (basic: either, full-featured: bit 3).
bool DualCodeSlaved(const CodePlug& plug);
bool OnOffSlaved(const CodePlug& plug, const InstalledOptions& options);

// Both per-mode fields are 2 bits wide. On/off control (its upper field, for
// basic) lies on top of the encryption's owner bits; dual code follows it
// when on/off is slaved, and basic keeps a second on/off field below.
inline constexpr int kEncryptionFieldWidth = 2;
inline constexpr int kOnOffFieldK = 2;
int DualCodeFieldK(const CodePlug& plug, const InstalledOptions& options);

// The option page rows: Increment steps the mode's value 0 or 1 to 2, 2 to
// 3, 3 to 0; Decrement 0 or 1 to 3, 3 to 2, 2 to 0. Basic on/off writes
// the value into both of its fields. Nothing changes while the setting is
// not mode slaved or no basic or full-featured encryption is installed.
void StepModeDualCode(CodePlug& plug, const InstalledOptions& options, int mode, bool increment);
void StepModeOnOff(CodePlug& plug, const InstalledOptions& options, int mode, bool increment);
