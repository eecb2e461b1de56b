#pragma once
// The control heads khedit's --simulate serves: blank images of the unit
// as a create makes them, with their checksum, as the head's memory.

#include <cstdint>
#include <vector>

#include "controlhead/model/control_head_image.hpp"

// The 2048 or 8192 bytes of a head holding the blank image of the size and
// unit, checksum stored.
std::vector<uint8_t> BlankHeadMemory(HeadSize size, HeadUnit unit);
