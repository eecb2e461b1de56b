/*
 * Tracks a budget of eight slaved bits while a screen is open and moves the real bits only
 * afterwards. Switch and Found adjust the running count; ReconcileSlavedSettings then compares
 * each setting's state on entry with its present one and edits the plug. The count holds only if
 * On is changed through Switch alone.
 */
#include "radio/options/slaved_settings.hpp"

#include <algorithm>

#include "common/files/screen_primitives.hpp"

namespace map = CodePlugMap;

bool SlavedBitCounter::Switch(SlavedSetting& setting, bool on) {
  // Without this, repeating a state would count the width twice.
  if (setting.On == on) return true;
  if (on) {
    // With 6 bits counted a width of 2 fits exactly; with 7 it is refused.
    if (count_ + setting.width > 8) return false;
    count_ += setting.width;
  } else {
    count_ -= setting.width;
  }
  setting.On = on;
  return true;
}

bool SlavedBitCounter::Switch(host::Console& console, SlavedSetting& setting, bool on,
                              std::string_view overflow_message) {
  if (Switch(setting, on)) return true;
  ShowError(console, overflow_message);
  return false;
}

SlavedSetting SlavedBitCounter::Found(int width, bool flag, bool field_owned) {
  // On starts as field_owned because the initial count already includes owned bits; Switch then
  // applies only the difference.
  SlavedSetting setting{width, field_owned, field_owned};
  Switch(setting, flag);
  return setting;
}

int AppendOnTopPosition(const CodePlug& plug) {
  const int top = FindOwnedBit(plug.Byte(map::SlavedAllocation), 1);
  return top == kNoOwnedBit ? 0 : top + 1;
}

int PositionAfterOwnField(const CodePlug& plug, SlavedOwner owner, int k) {
  const int bit = FindOwnedBit(OwnerByte(plug, owner), k);
  return bit == kNoOwnedBit ? 0 : bit + 1;
}

void RemoveOwnedField(CodePlug& plug, SlavedOwner owner, int k, int width) {
  const int lowest = FindOwnedBit(OwnerByte(plug, owner), k);
  if (lowest == kNoOwnedBit) return;
  // From the top down, so that the positions below stay where they are.
  for (int bit = std::min(lowest + width, 8) - 1; bit >= lowest; --bit) {
    if ((OwnerByte(plug, owner) >> bit) & 1) RemoveSlavedBits(plug, 1, bit);
  }
}

void InsertOwnedField(CodePlug& plug, SlavedOwner owner, int width, int position) {
  bool overflow = false;
  InsertSlavedBits(plug, width, position, overflow);
  // Leaves before claiming owner bits for a field that was not opened.
  if (overflow) return;
  for (int bit = position; bit < position + width; ++bit) {
    SetOwnerBit(OwnerByte(plug, owner), bit, 1);
  }
}

void ReconcileSlavedSettings(CodePlug& plug, std::span<const SlavedReconcile> settings) {
  // Removals come first so that insertions find the freed bits, with positions computed
  // afterwards.
  for (const SlavedReconcile& s : settings) {
    if (s.setting->AllocatedOnEntry && !s.setting->On) {
      RemoveOwnedField(plug, s.owner, s.remove_k, s.setting->width);
    }
  }
  for (const SlavedReconcile& s : settings) {
    if (!s.setting->AllocatedOnEntry && s.setting->On) {
      const int position = s.placement == SlavedPlacement::AppendOnTop
                               ? AppendOnTopPosition(plug)
                               : PositionAfterOwnField(plug, s.owner, s.place_k);
      InsertOwnedField(plug, s.owner, s.setting->width, position);
    }
  }
}
