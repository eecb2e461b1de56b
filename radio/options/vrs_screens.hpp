#pragma once
// VRS PROGRAMMING and VRS PL PROGRAMMING: the vehicular repeater's ten
// settings on the first screen; its transmit code type, mode steering, the
// repeater access PL and up to four mode steering PL codes with their
// destination modes on the second, which opens again until its codes are
// consistent.
//
// A PL slot holds 0x40 plus the tone's 6-bit code when programmed, 0x43
// while it must be programmed and is not, and 3 when it is not in use.

#include <cstdint>
#include <string_view>

#include "host/console.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/squelch_codes.hpp"
#include "radio/options/option_screen.hpp"

inline constexpr uint8_t kVrsSlotMarker = 0x40;
inline constexpr uint8_t kVrsSlotUnprogrammed = 0x43;
inline constexpr uint8_t kVrsSlotNotInUse = 0x03;
inline constexpr uint8_t kVrsCurrentMode = 0xFF;
inline constexpr int kVrsSlots = 4;

// SYSTEM MENU line 14 (vehicular repeater installed): both screens, the
// second until its codes are consistent, then the unused slots tidied.
void VrsEditor(OptionContext& context);

// The PL code entry of the second screen: a field of two letters or digits
// at (column, row) until a repeater tone's name is typed ("Invalid PL
// Code." for any other); its code, with the slot marker when with_marker,
// goes into slot.
void EnterVrsCode(host::Console& console, const CodeTables& tables, int column, int row,
                  uint8_t& slot, bool with_marker);

// As the second screen opens: every slot not in use becomes one to be
// programmed; returns the number of mode steering, the last slot that was
// in use (1 when none was).
int DeriveSteeringCount(CodePlug& plug);

// The message of the last rule the codes break with `count` mode steering
// slots (when mode steering is enabled), or empty when they are consistent.
std::string_view CheckVrsCodes(const CodePlug& plug, int count);

// As the entry ends: the slots beyond those in use are marked not in use
// and their destinations set to the current mode (with steering disabled
// slot 1, the repeater access PL, is the only one in use and every
// destination is the current mode).
void TidyVrsSlots(CodePlug& plug, int count);
