#pragma once
// Mode-slaved settings on an option screen. While the screen is open only a
// working count of allocated bits changes, so the user can switch a setting
// back and forth freely; the bits themselves are allocated and freed once,
// when the screen is left.

#include <span>
#include <string_view>

#include "host/console.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/slaved_bits.hpp"

// One mode-slaved setting of an option: its width in bits, whether it held
// bits when the screen was entered, and whether it is mode slaved now.
struct SlavedSetting {
  int width = 1;
  bool AllocatedOnEntry = false;
  bool On = false;
};

// The working count of allocated slaved bits of an open screen.
class SlavedBitCounter {
 public:
  explicit SlavedBitCounter(const CodePlug& plug) : count_(CountSlavedBits(plug)) {}
  int Count() const { return count_; }
  // Switches the setting to mode slaved (on) or back. Switching on needs
  // count + width not above 8: otherwise false and nothing changes.
  bool Switch(SlavedSetting& setting, bool on);
  // As Switch, showing overflow_message on the message line when refused.
  bool Switch(host::Console& console, SlavedSetting& setting, bool on,
              std::string_view overflow_message);
  // A setting as the screen finds it on entry: allocated when the option
  // owns its field, on when its flag says mode slaved. An image from
  // elsewhere may hold one without the other. A flag without the field
  // counts as switched on, so that leaving allocates the field, if a bit is
  // free (otherwise it is off and the caller clears the flag); a field
  // without the flag counts as switched off and is freed on leaving.
  SlavedSetting Found(int width, bool flag, bool field_owned);

 private:
  int count_ = 0;
};

// Insertion positions. Append on top: above the highest allocated bit, 0
// when none is. After an own field: above the option's k-th owner bit from
// the top, 0 when the option owns fewer than k bits.
int AppendOnTopPosition(const CodePlug& plug);
int PositionAfterOwnField(const CodePlug& plug, SlavedOwner owner, int k);

// Frees the field of width bits whose lowest bit is the option's k-th owner
// bit. Only bits the option owns go: when it owns no such bit nothing is
// removed, and a bit of the field's width that belongs to another option
// (an image from elsewhere) stays, so that no other option loses a field.
void RemoveOwnedField(CodePlug& plug, SlavedOwner owner, int k, int width);
// Opens width bits at position and gives them to the option.
void InsertOwnedField(CodePlug& plug, SlavedOwner owner, int width, int position);

enum class SlavedPlacement { AppendOnTop, AfterOwnField };

// One setting's part in the reconciliation when a screen is left.
struct SlavedReconcile {
  const SlavedSetting* setting;
  SlavedOwner owner;
  int remove_k;  // owner bit (from the top) of the field's lowest bit
  SlavedPlacement placement;
  int place_k;  // for AfterOwnField
};

// Removals of the settings switched off, in the order given, then the
// insertions of those switched on, in the order given.
void ReconcileSlavedSettings(CodePlug& plug, std::span<const SlavedReconcile> settings);
