#pragma once
// The key memory of the advanced encryption board: 16 slots shared by up to
// 16 keys, an indexing key taking two slots. Board byte 3's low nibble and
// the 16-bit indexing bitmap of bytes 21-22 (byte 21 bit 0 first) describe
// it in one of two forms:
// - stored (always, except while SYSTEM MENU line 7 edits it; this is what
//   is saved and programmed): nibble = slots used - 1, bit s set where an
//   indexing key starts at slot s;
// - working: nibble = keys - 1, bit k - 1 set where key k is indexing.
// The first MystralineKeyCount keys are MYSTRALINE keys, never indexing.
// A user mode's default key is a slot number in the per-mode area at all
// times but while its mode settings screen edits it as a key index.

#include <cstdint>

#include "radio/model/code_plug.hpp"

inline constexpr int kKeySlots = 16;
inline constexpr int kMaxKeys = 16;

// What NormaliseKeyTable derives from the working form.
struct KeyTableCounts {
  int KeyCount = 1;
  int SlotCount = 1;
  int MystralineKeyCount = 0;
  bool operator==(const KeyTableCounts&) const = default;
};

// 0 while the MYSTRALINE option (board byte 6 bit 4) is off, else 1 plus
// board byte 3 bit 4.
int MystralineKeyCount(const CodePlug& plug);

// The count nibble (board byte 3 bits 3-0); setting it keeps the high
// nibble.
int KeyCountNibble(const CodePlug& plug);
void SetKeyCountNibble(CodePlug& plug, int nibble);

// The bitmap as one 16-bit number, slot or key 1 in bit 0.
uint16_t IndexingBitmap(const CodePlug& plug);
void SetIndexingBitmap(CodePlug& plug, uint16_t bitmap);

// Key k (1 to 16) of the working form.
bool KeyIndexing(const CodePlug& plug, int key);
void SetKeyIndexing(CodePlug& plug, int key, bool on);

// Stored form to working form: the keys are counted along the slots in use
// (nibble + 1), each taking two where its first slot's bit is set. Bits on
// no key's first slot within them are dropped, so none of them costs a key.
void LoadKeyTable(CodePlug& plug);

// Working form to stored form (normalising it first): the nibble becomes
// SlotCount - 1 and a bit is set at the first slot of every indexing key of
// the table. Keys past the count leave no bit, so that a load finds exactly
// the keys that were stored.
void StoreKeyTable(CodePlug& plug);

// On the working form: the MYSTRALINE keys made single, then keys dropped
// from the end (their indexing bits cleared) until the table fits the 16
// slots. Returns the counts of the table left.
KeyTableCounts NormaliseKeyTable(CodePlug& plug);

// A mode's default key between its stored slot and its key index: the
// number of indexing keys starting below the slot taken off (stored form),
// or the number of indexing keys below the index added (working form).
int ModeKeyToIndex(const CodePlug& plug, int slot);
int ModeKeyToSlot(const CodePlug& plug, int index);

// With the MYSTRALINE option on, moves the default key of every user mode
// that points at a MYSTRALINE key's slot to the first slot after them.
void RepairModeKeys(CodePlug& plug);
