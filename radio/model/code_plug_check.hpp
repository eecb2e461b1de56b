#pragma once
// The header check every code plug from outside (a data file or a radio
// read) passes before any editor runs: the counts, limits and table
// positions that later routines index the image with must lie inside it.

#include "radio/model/code_plug.hpp"

// True when SizeClass agrees with SizeWord, the mode counts, code list count
// and MPL count lie within the size class's limits, and the mode table and
// the code list fit before the radio-owned tail. Every blank code plug
// passes.
bool ValidateCodePlugHeader(const CodePlug& plug);

// Everything a code plug from outside (a data file, a radio read) passes
// before anything works on it: the limits and working copies taken, then
// the checksum ("Bad check sum. Can not enter data.") and the header check
// ("Out of range data. Can not edit data."). On a refusal the screen is
// cleared with the message on row 25 and the result is false.
bool AcceptOutsideCodePlug(host::Console& console, CodePlug& plug);
