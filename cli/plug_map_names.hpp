#pragma once
// The CodePlugMap name of any byte of a code plug, its mode records, its
// code list and its two board images: "RadioFlags", "SirenSection+1
// (SirenSettingsPos)", "mode 3 ModeScanList+2", "CodeList entry 18+1",
// "radio-owned tail+4". What kvtool diff lists for the bytes no decoded
// field covers, and what export names the raw bytes of a section by.

#include <string>

#include "radio/model/code_plug.hpp"

// Where a byte lies: the image or one of the board images.
enum class PlugArea { Image, SignallingBoard, EncryptionBoard };

// The name of byte `offset` of the area; an image byte that no entry
// names is "unnamed".
std::string PlugByteName(const CodePlug& plug, PlugArea area, int offset);

// A section of the option area as the map names it, with its width.
struct MapSection {
  const char* name;
  int offset;
  int width;
};

// The option sections from SirenSection to SingleToneSection. Each reaches
// to the next one's start where the routines address bytes past the width
// the map gives (the encryption section's alert, level and delay bytes).
inline constexpr MapSection kMapSections[] = {
    {"SirenSection", CodePlugMap::SirenSection, 8},
    {"EncryptionSection", CodePlugMap::EncryptionSection, 8},
    {"SignallingSection", CodePlugMap::SignallingSection, 16},
    {"PttIdSection", CodePlugMap::PttIdSection, 8},
    {"DtmfSection", CodePlugMap::DtmfSection, 13},
    {"RepeaterSection", CodePlugMap::RepeaterSection, 16},
    {"SingleToneSection", CodePlugMap::SingleToneSection, 16},
};

// The section of that name; null for any other name.
const MapSection* FindMapSection(std::string_view name);
