#pragma once
// The mode-slaved option bits: one byte in every mode record (ModeSlavedByte)
// shared by the options whose settings may take a value per mode, the
// allocation byte that says which of its bits are in use, and one owner byte
// per option whose set bits are the positions that option owns. Allocating,
// freeing and compacting bits keeps every per-mode value attached to its
// option: all slaved bytes and all owner bytes are shifted together.

#include <cstdint>

#include "radio/model/code_plug.hpp"

// The options that own slaved bits, each with its owner byte.
enum class SlavedOwner {
  Encryption,      // basic and full-featured, EncryptionSection + EncryptionOwnerPos
  Signalling600,   // SignallingSection + SignallingOwnerPos
  PttId,           // PTT ID / emergency and voice storage, PttIdSection + PttIdOwnerPos
  Dtmf,            // DtmfSection + DtmfOwnerPos
  Signalling1200,  // both 1200-series kinds, BoardOwnerPos of the signalling board image
};
inline constexpr SlavedOwner kSlavedOwners[] = {SlavedOwner::Encryption, SlavedOwner::Signalling600,
                                                SlavedOwner::PttId, SlavedOwner::Dtmf,
                                                SlavedOwner::Signalling1200};

// FindOwnedBit's answer when the byte has fewer set bits than asked for.
inline constexpr int kNoOwnedBit = 8;

uint8_t& OwnerByte(CodePlug& plug, SlavedOwner owner);
uint8_t OwnerByte(const CodePlug& plug, SlavedOwner owner);

// Image offset of mode slot `mode`'s ModeSlavedByte, for every slot of the
// table's capacity (1 .. MaxModes); -1 when the slot is outside that range,
// the record width does not reach the byte or the byte lies past the EEPROM.
int SlavedByteOffset(const CodePlug& plug, int mode);

// The number of bits set in SlavedAllocation.
int CountSlavedBits(const CodePlug& plug);

// Scans owner from bit 7 down, counting set bits; the bit number where the
// count reaches k, or kNoOwnedBit when it never does (or k < 1).
int FindOwnedBit(uint8_t owner, int k);

// Opens n zero bits at position p in every slaved byte and every owner byte
// and extends the allocation by n bits. Sets overflow (and changes nothing)
// when fewer than n bits are free.
void InsertSlavedBits(CodePlug& plug, int n, int p, bool& overflow);

// Deletes bits p .. p+n-1 from the allocation, every slaved byte and every
// owner byte; the bits above move down by n.
void RemoveSlavedBits(CodePlug& plug, int n, int p);

// on 1 sets, on 0 clears the bit of the owner byte; any other on, and a bit
// outside 0..7, change nothing.
void SetOwnerBit(uint8_t& owner, int bit, int on);

// After the system configuration step: the allocation becomes exactly the
// bits some option owns, bits nobody owns are cleared everywhere, and the
// allocation is compacted down to bit 0.
void RebuildSlavedBits(CodePlug& plug);

// The value of an option's field of width bits whose lowest bit is the
// k-th owner bit from the top, in mode `mode`. 0 (the neutral value) when
// the option owns no such bit or the mode has no slaved byte.
int ReadSlavedField(const CodePlug& plug, int mode, SlavedOwner owner, int k, int width);
// Writes the field's bits the option owns (a bit of the width owned by
// another option stays); false (nothing written) where ReadSlavedField
// reads 0 for want of the field.
bool WriteSlavedField(CodePlug& plug, int mode, SlavedOwner owner, int k, int width, int value);
