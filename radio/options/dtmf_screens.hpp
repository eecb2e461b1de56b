#pragma once
// DTMF UNIT CALL / TELEPHONE INTERCONNECT PROGRAMMING (Q200): the first
// screen chooses the functions (unit call, telephone encode, telephone
// decode); the second sets the DTMF identity, the timing, the connect and
// disconnect codes, the keypad, horn and lights and the per-mode slaving of
// unit call and telephone. The decoder muting and the horn and lights
// alarms are shared with the 600-series and 1200-series signalling options:
// while theirs are set the DTMF ones are held off.

#include <string>

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/options/option_screen.hpp"

// SYSTEM MENU line 10 (DTMF unit call / telephone interconnect installed).
void DtmfEditor(OptionContext& context);

// A DTMF digit string of the section: its first byte and the number of
// digit codes it holds, two a byte, the first in the high nibble.
struct DtmfDigitField {
  int offset;
  int length;
};
inline constexpr DtmfDigitField kDtmfGroup = {CodePlugMap::DtmfSection + CodePlugMap::DtmfGroupPos,
                                              2};
inline constexpr DtmfDigitField kDtmfUnitId = {CodePlugMap::DtmfSection + CodePlugMap::DtmfUnitPos,
                                               4};
inline constexpr DtmfDigitField kDtmfConnectCode = {
    CodePlugMap::DtmfSection + CodePlugMap::DtmfConnectPos, 5};
inline constexpr DtmfDigitField kDtmfDisconnectCode = {
    CodePlugMap::DtmfSection + CodePlugMap::DtmfDisconnectPos, 5};

// The index-th digit code of the field (from 0), 0 to 15.
int DtmfDigitCode(const CodePlug& plug, const DtmfDigitField& field, int index);
// How a digit code reads: 1 to 9 the digits, 10 "*", 11 "0", 12 "#" and 0,
// the end code, "E". Codes 13 to 15 are never written by this program but
// may come with an image; they read "?".
char DtmfDigitChar(int code);
// The field's digits as the screens show them: up to the first end code.
std::string DtmfDigitText(const CodePlug& plug, const DtmfDigitField& field);

// Unit call selected and mode slaved; telephone encode or decode selected
// and mode slaved: the per-mode rows of the user mode editor apply.
bool DtmfUnitCallSlaved(const CodePlug& plug);
bool DtmfTelephoneSlaved(const CodePlug& plug);
// The telephone field's lower bit among the DTMF owner bits: below the
// unit call field while unit call is mode slaved (selected or not, since
// deselecting unit call does not free its field).
int DtmfTelephoneFieldK(const CodePlug& plug);

// The option page rows of the user mode editor. Unit call: either key
// switches the mode's bit. Telephone (0 off, 1 TX, 2 RX, 3 RX and TX): with
// encode and decode selected Increment steps 0, 1, 2, 3, 0 and Decrement
// the reverse; with encode only either key turns 0 into 1 and anything else
// into 0; with decode only 0 into 2 and anything else into 0. Nothing
// changes while the setting is not selected and mode slaved.
void StepModeUnitCall(CodePlug& plug, const InstalledOptions& options, int mode, bool increment);
void StepModeTelephone(CodePlug& plug, const InstalledOptions& options, int mode, bool increment);
