/*
 * Decides whether a code plug from outside may be worked on. Limits and working copies are set
 * first, then the checksum is compared, and last the header's counts and table positions are
 * tested against its size class. The first failure shows its message and ends the sequence.
 */
#include "radio/model/code_plug_check.hpp"

#include "common/files/screen_primitives.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kMinRecordWidth = 24;
// The code list: 16 fixed entries, then up to MaxCodeEntries more, 4 bytes
// each.
constexpr int kFixedCodeEntries = 16;
constexpr int kCodeEntryBytes = 4;

}  // namespace

bool ValidateCodePlugHeader(const CodePlug& plug) {
  const uint16_t size_word = plug.Word(map::SizeWord);
  if (plug.SizeClass == kSize2K) {
    if (size_word != kLastAddress2K) return false;
  } else if (plug.SizeClass == kSize8K) {
    if (size_word != kLastAddress8K) return false;
  } else {
    return false;
  }

  // The limits of the size class, whatever the caller has set so far.
  CodePlug limits;
  SetModeLimits(limits, plug.SizeClass);

  const int user_modes = plug.Byte(map::UserModeCount);
  const int total_modes = plug.Byte(map::TotalModeCount);
  if (user_modes < 1 || user_modes > total_modes || total_modes > limits.MaxModes) return false;
  if (plug.Byte(map::CodeListCount) > limits.MaxCodeEntries) return false;
  if (plug.Byte(map::OperatorMplCount) > limits.MplEntries) return false;

  const int width = plug.Byte(map::ModeRecordWidth);
  if (width < kMinRecordWidth) return false;
  const int code_list = plug.Word(map::CodeListBase);
  // The mode table is measured at the class's full mode count, not the count in use: 2K at width
  // 24 ends at 256 + 24 * 32 = 1024, below a base of 0x0700 (1792).
  if (map::ModeTableStart + width * limits.MaxModes > code_list) return false;
  const int tail = size_word + 1 - kRadioTailLength;
  // With that base, 1792 + 4 * (16 + 32) = 1984 fits under the 2K tail at 2032.
  if (code_list + kCodeEntryBytes * (kFixedCodeEntries + limits.MaxCodeEntries) > tail) {
    return false;
  }
  return true;
}

bool AcceptOutsideCodePlug(host::Console& console, CodePlug& plug) {
  // An unknown size class gets the 8K limits here and is refused by the header check.
  SetModeLimits(plug, plug.SizeClass);
  TakeWorkingCopies(plug);
  if (!VerifyChecksum(console, plug)) return false;
  if (!ValidateCodePlugHeader(plug)) {
    console.Clear();
    ShowError(console, "Out of range data. Can not edit data.");
    return false;
  }
  return true;
}
