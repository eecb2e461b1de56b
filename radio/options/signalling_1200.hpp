#pragma once
// VKD1200 PROGRAMMING and VKD1200 SMART STATUS PROGRAMMING: the 1200-series
// signalling option in its two kinds. Its settings live in the signalling
// board image (the option's own EEPROM), except for the kind marker in the
// code plug's signalling section and the per-mode PTT ID bit in the mode
// records. Each SYSTEM MENU line runs a fixed sequence: the system
// configuration screen, the status/message screen, the page, selective call
// and alarms screen and, for VKD1200 with unit names, the memory list of
// unit numbers.

#include <cstdint>
#include <string_view>

#include "host/console.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/options/option_screen.hpp"

enum class Signalling1200Kind { Vkd1200, SmartStatus };

// SYSTEM MENU line 12 (VKD1200) and line 13 (VKD1200 with smart status).
void Vkd1200Editor(OptionContext& context);
void SmartStatusEditor(OptionContext& context);

// The whole sequence of screens of a kind.
void Signalling1200Editor(OptionContext& context, Signalling1200Kind kind);

// The mode slaved PTT ID row of the user mode editor's option page: either
// key switches the mode's 1200-series PTT ID bit, found through the board
// image's owner byte. Nothing changes while neither kind is installed, PTT
// ID is not mode slaved or the option owns no bit.
void StepMode1200PttId(CodePlug& plug, const InstalledOptions& options, int mode, bool increment);

// A byte of the signalling board image by its position (CodePlugMap Board*).
uint8_t& BoardByte(CodePlug& plug, int position);
uint8_t BoardByte(const CodePlug& plug, int position);

// Every nibble above 9 of the packed BCD bytes (identity, spare bytes,
// memory list) becomes 0, each nibble on its own.
void RepairBoardBcd(CodePlug& plug);

// Smart status is on (the smart status kind with byte 48 bit 0 set).
bool SmartStatusOn(const CodePlug& plug, Signalling1200Kind kind);

// The page, selective call and alarms screen of the kind, the memory list
// (VKD1200 with unit names), then the tidying of the board image.
void Signalling1200PageScreens(OptionContext& context, Signalling1200Kind kind);

// Select call muting type: 0 AND, 1 OR, 2 DATA, 3 NONE. With the DTMF
// decoder on AND muting only OR and NONE can be reached.
int StepMuting(int muting, bool increment, bool dtmf_and_muting);

// What the screens of both kinds share: the help prefix ("M2" or "SS") and
// return kind, and the two title rows with the help hint and radio name.
inline constexpr int kSignalling1200HelpReturn = 9;
std::string_view Signalling1200HelpPrefix(Signalling1200Kind kind);
void DrawSignalling1200Title(host::Console& console, std::string_view first_row,
                             std::string_view second_row);
