/*
 * Keeps the key table of the encryption board image, which has two layouts in the same bytes. In
 * the stored one the count nibble is slots less one and a bitmap bit marks the slot where an
 * indexing key starts; in the working one they are keys less one and a bit per key. LoadKeyTable
 * turns stored into working and StoreKeyTable turns it back, so a second load in a row would
 * misread key bits as slot bits. ModeKeyToIndex needs the stored layout, ModeKeyToSlot the working
 * one.
 */
#include "radio/model/advanced_key_table.hpp"

#include <algorithm>

#include "radio/model/mode_table.hpp"

namespace {

namespace map = CodePlugMap;

constexpr uint8_t kNibble = 0x0F;
constexpr uint8_t kTwoMystralineKeys = 0x10;
constexpr uint8_t kMystralineOption = 0x10;

uint8_t& BoardByte(CodePlug& plug, int position) {
  return plug.EncryptionBoardImage[static_cast<size_t>(position)];
}
uint8_t BoardByte(const CodePlug& plug, int position) {
  return plug.EncryptionBoardImage[static_cast<size_t>(position)];
}

bool Bit(uint16_t bitmap, int n) {
  return n >= 0 && n < 16 && ((bitmap >> n) & 1) != 0;
}

// Slots the keys M + 1 .. n + 1 and the M MYSTRALINE keys take.
int SlotsOf(const CodePlug& plug, int mystraline_keys) {
  // With one MYSTRALINE key, four keys in all and key 3 indexing, this gives 1 + 1 + 2 + 1 = 5
  // slots.
  int slots = mystraline_keys;
  for (int key = mystraline_keys + 1; key <= KeyCountNibble(plug) + 1; ++key) {
    slots += KeyIndexing(plug, key) ? 2 : 1;
  }
  return slots;
}

}  // namespace

int MystralineKeyCount(const CodePlug& plug) {
  // The two-key flag counts only while the option bit in the switch byte is on.
  if ((BoardByte(plug, map::AdvancedSwitchByte) & kMystralineOption) == 0) return 0;
  return (BoardByte(plug, map::AdvancedKeyCountByte) & kTwoMystralineKeys) != 0 ? 2 : 1;
}

int KeyCountNibble(const CodePlug& plug) {
  return BoardByte(plug, map::AdvancedKeyCountByte) & kNibble;
}

void SetKeyCountNibble(CodePlug& plug, int nibble) {
  uint8_t& byte = BoardByte(plug, map::AdvancedKeyCountByte);
  // The upper half is kept because it holds the two-key flag.
  byte = static_cast<uint8_t>((byte & ~kNibble) | (nibble & kNibble));
}

uint16_t IndexingBitmap(const CodePlug& plug) {
  return static_cast<uint16_t>(BoardByte(plug, map::AdvancedIndexingBitmap) |
                               BoardByte(plug, map::AdvancedIndexingBitmap + 1) << 8);
}

void SetIndexingBitmap(CodePlug& plug, uint16_t bitmap) {
  BoardByte(plug, map::AdvancedIndexingBitmap) = static_cast<uint8_t>(bitmap & 0xFF);
  BoardByte(plug, map::AdvancedIndexingBitmap + 1) = static_cast<uint8_t>(bitmap >> 8);
}

bool KeyIndexing(const CodePlug& plug, int key) {
  return Bit(IndexingBitmap(plug), key - 1);
}

void SetKeyIndexing(CodePlug& plug, int key, bool on) {
  if (key < 1 || key > kMaxKeys) return;
  const auto bit = static_cast<uint16_t>(1u << (key - 1));
  const uint16_t bitmap = IndexingBitmap(plug);
  SetIndexingBitmap(plug, static_cast<uint16_t>(on ? bitmap | bit : bitmap & ~bit));
}

void LoadKeyTable(CodePlug& plug) {
  // The keys are those that start within the slots in use; a stored bit
  // elsewhere (past them, or on the second slot of an indexing key) marks
  // no key, so it neither lowers the count nor makes a key indexing.
  const uint16_t stored = IndexingBitmap(plug);
  const int slots = KeyCountNibble(plug) + 1;
  uint16_t working = 0;
  int keys = 0;
  // Stored 0x0009 with 6 slots has keys starting at slots 0, 2, 3 and 5, the first and third
  // indexing. That gives 4 keys and working 0x0005.
  for (int slot = 0; slot < slots; ++keys) {
    if (Bit(stored, slot)) {
      working = static_cast<uint16_t>(working | 1u << keys);
      slot += 2;
    } else {
      slot += 1;
    }
  }
  SetKeyCountNibble(plug, keys - 1);
  SetIndexingBitmap(plug, working);
}

void StoreKeyTable(CodePlug& plug) {
  // Comes first so that the loop lays out only keys that fit the slots.
  const KeyTableCounts counts = NormaliseKeyTable(plug);
  const uint16_t working = IndexingBitmap(plug);
  uint16_t stored = 0;
  int slot = 0;
  for (int key = 0; key < counts.KeyCount && slot < kKeySlots; ++key) {
    if (Bit(working, key)) {
      stored = static_cast<uint16_t>(stored | 1u << slot);
      slot += 2;
    } else {
      slot += 1;
    }
  }
  SetKeyCountNibble(plug, counts.SlotCount - 1);
  SetIndexingBitmap(plug, stored);
}

KeyTableCounts NormaliseKeyTable(CodePlug& plug) {
  KeyTableCounts counts;
  counts.MystralineKeyCount = MystralineKeyCount(plug);
  for (int key = 1; key <= counts.MystralineKeyCount; ++key) SetKeyIndexing(plug, key, false);
  while ((counts.SlotCount = SlotsOf(plug, counts.MystralineKeyCount)) > kKeySlots) {
    // Drops the last key: with 6 keys the nibble goes from 5 to 4. Its bit is cleared so that it
    // cannot mark a key added later.
    const int last = KeyCountNibble(plug) + 1;
    SetKeyIndexing(plug, last, false);
    SetKeyCountNibble(plug, last - 2);
  }
  counts.KeyCount = KeyCountNibble(plug) + 1;
  return counts;
}

int ModeKeyToIndex(const CodePlug& plug, int slot) {
  const uint16_t stored = IndexingBitmap(plug);
  int index = slot;
  // Each indexing key below took one extra slot: stored 0x0009 turns slot 5 into index 3.
  for (int j = 0; j < slot; ++j) {
    if (Bit(stored, j)) --index;
  }
  return index;
}

int ModeKeyToSlot(const CodePlug& plug, int index) {
  const uint16_t working = IndexingBitmap(plug);
  int slot = index;
  // The reverse: working 0x0005 turns index 3 into slot 5.
  for (int j = 0; j < index; ++j) {
    if (Bit(working, j)) ++slot;
  }
  return slot;
}

void RepairModeKeys(CodePlug& plug) {
  const int mystraline_keys = MystralineKeyCount(plug);
  if (mystraline_keys == 0) return;
  const int users = std::clamp<int>(plug.Byte(map::UserModeCount), 0, plug.MaxModes);
  for (int mode = 1; mode <= users; ++mode) {
    AdvancedModeValue value = ReadAdvancedModeValue(plug, mode);
    // Values below the count mean MYSTRALINE keys. With two of them, 0 and 1 both become 2, the
    // first key after them.
    if (value.default_key < mystraline_keys) {
      value.default_key = static_cast<uint8_t>(mystraline_keys);
      WriteAdvancedModeValue(plug, mode, value);
    }
  }
}
