/*
 * Hands out, moves and reads single bits that several radio options share in one byte of each mode
 * record. The allocation byte, the owner bytes and the slaved bytes are shifted by the same
 * positions, so a field is found through its option's owner byte and not at a fixed bit number.
 * Insertion counts on an allocation packed from bit 0, the state RebuildSlavedBits leaves.
 */
#include "radio/model/slaved_bits.hpp"

#include <algorithm>
#include <bit>

#include "radio/model/mode_table.hpp"

namespace map = CodePlugMap;

namespace {

// The 1200-series owner byte lies in the signalling board image and gives -1 here, so callers must
// handle that owner before using the result as an index.
int OwnerOffset(SlavedOwner owner) {
  switch (owner) {
    case SlavedOwner::Encryption:
      return map::EncryptionSection + map::EncryptionOwnerPos;
    case SlavedOwner::Signalling600:
      return map::SignallingSection + map::SignallingOwnerPos;
    case SlavedOwner::PttId:
      return map::PttIdSection + map::PttIdOwnerPos;
    case SlavedOwner::Dtmf:
      return map::DtmfSection + map::DtmfOwnerPos;
    case SlavedOwner::Signalling1200:
      break;
  }
  return -1;
}

// Bits below p stay, bits p and up move up by n; positions p .. p+n-1 read 0.
uint8_t Opened(uint8_t byte, int n, int p) {
  // With byte 0x0B, n 2 and p 1, bit 0 stays and the rest moves up from bit 1 to bit 3, giving
  // 0x29. Bits pushed past bit 7 are lost.
  const int low = byte & ((1 << p) - 1);
  const int high = (byte >> p) << (p + n);
  return static_cast<uint8_t>((low | high) & 0xFF);
}

// Bits below p stay, bits p .. p+n-1 go, the bits above move down by n.
uint8_t Closed(uint8_t byte, int n, int p) {
  const int low = byte & ((1 << p) - 1);
  const int high = p + n >= 8 ? 0 : (byte >> (p + n)) << p;
  return static_cast<uint8_t>(low | high);
}

// Applies change to every ModeSlavedByte slot of the table's capacity and to
// the five owner bytes.
template <typename Change>
void ForEverySlavedByte(CodePlug& plug, Change change) {
  // Runs to MaxModes and not just over the modes in use, so that spare records keep the same bit
  // layout.
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    const int offset = SlavedByteOffset(plug, mode);
    if (offset >= 0) plug.Byte(offset) = change(plug.Byte(offset));
  }
  for (SlavedOwner owner : kSlavedOwners) {
    uint8_t& byte = OwnerByte(plug, owner);
    byte = change(byte);
  }
}

}  // namespace

uint8_t& OwnerByte(CodePlug& plug, SlavedOwner owner) {
  if (owner == SlavedOwner::Signalling1200) {
    return plug.SignallingBoardImage[map::BoardOwnerPos];
  }
  return plug.Byte(OwnerOffset(owner));
}

uint8_t OwnerByte(const CodePlug& plug, SlavedOwner owner) {
  if (owner == SlavedOwner::Signalling1200) {
    return plug.SignallingBoardImage[map::BoardOwnerPos];
  }
  return plug.Byte(OwnerOffset(owner));
}

int SlavedByteOffset(const CodePlug& plug, int mode) {
  return ModeFieldOffset(plug, mode, map::ModeSlavedByte);
}

int CountSlavedBits(const CodePlug& plug) {
  return std::popcount(plug.Byte(map::SlavedAllocation));
}

int FindOwnedBit(uint8_t owner, int k) {
  int count = 0;
  // For owner 0x34 (bits 5, 4 and 2), k = 2 gives bit 4 and k = 4 gives kNoOwnedBit.
  for (int bit = 7; bit >= 0; --bit) {
    if ((owner >> bit) & 1) {
      if (++count == k) return bit;
    }
  }
  return kNoOwnedBit;
}

void InsertSlavedBits(CodePlug& plug, int n, int p, bool& overflow) {
  overflow = false;
  if (n < 1) return;
  const int used = CountSlavedBits(plug);
  if (8 - used < n) {
    overflow = true;
    return;
  }
  p = std::clamp(p, 0, 8);
  // With 3 bits in use and n 2, 0xFF >> 3 gives 0x1F. The opened positions read 0 in the owner
  // bytes too, so they belong to no option until SetOwnerBit marks them.
  plug.Byte(map::SlavedAllocation) = static_cast<uint8_t>(0xFF >> (8 - used - n));
  ForEverySlavedByte(plug, [&](uint8_t byte) { return Opened(byte, n, p); });
}

void RemoveSlavedBits(CodePlug& plug, int n, int p) {
  if (n < 1 || p < 0 || p > 7) return;
  n = std::min(n, 8 - p);
  uint8_t& allocation = plug.Byte(map::SlavedAllocation);
  allocation = Closed(allocation, n, p);
  ForEverySlavedByte(plug, [&](uint8_t byte) { return Closed(byte, n, p); });
}

void SetOwnerBit(uint8_t& owner, int bit, int on) {
  if (bit < 0 || bit > 7) return;
  const uint8_t mask = static_cast<uint8_t>(1 << bit);
  if (on == 1) owner |= mask;
  if (on == 0) owner &= static_cast<uint8_t>(~mask);
}

void RebuildSlavedBits(CodePlug& plug) {
  uint8_t owned = 0;
  for (SlavedOwner owner : kSlavedOwners) owned |= OwnerByte(plug, owner);
  plug.Byte(map::SlavedAllocation) = owned;
  ForEverySlavedByte(plug, [&](uint8_t byte) { return static_cast<uint8_t>(byte & owned); });
  for (;;) {
    const uint8_t allocation = plug.Byte(map::SlavedAllocation);
    // The run of ones from bit 0 ends at the lowest hole. Allocation 0x0D has its hole at bit 1
    // and becomes 0x07; the loop stops once nothing is set above the run.
    const int hole = std::countr_one(allocation);
    if (hole >= 8 || (allocation >> hole) == 0) break;
    RemoveSlavedBits(plug, 1, hole);
  }
}

int ReadSlavedField(const CodePlug& plug, int mode, SlavedOwner owner, int k, int width) {
  // The scan counts from the top, but the field extends upward from the bit found: owner 0x06, k 2
  // and width 2 give p 1, so bits 1 and 2.
  const int p = FindOwnedBit(OwnerByte(plug, owner), k);
  const int offset = SlavedByteOffset(plug, mode);
  if (p == kNoOwnedBit || offset < 0 || width < 1 || p + width > 8) return 0;
  return (plug.Byte(offset) >> p) & ((1 << width) - 1);
}

bool WriteSlavedField(CodePlug& plug, int mode, SlavedOwner owner, int k, int width, int value) {
  const int p = FindOwnedBit(OwnerByte(plug, owner), k);
  const int offset = SlavedByteOffset(plug, mode);
  if (p == kNoOwnedBit || offset < 0 || width < 1 || p + width > 8) return false;
  // Only the option's own bits: in an image from elsewhere a bit of the
  // field's width may belong to another option.
  const int mask = (((1 << width) - 1) << p) & OwnerByte(plug, owner);
  const int old = plug.Byte(offset);
  plug.Byte(offset) = static_cast<uint8_t>((old & ~mask) | ((value << p) & mask));
  return true;
}
