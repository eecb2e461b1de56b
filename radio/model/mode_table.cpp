/*
 * Reads and edits the mode records of the code plug and brings dependent data into line when the
 * mode counts or the installed options change. Single-field access goes through ModeFieldOffset,
 * which turns a mode and field into a byte offset or refuses with -1. ApplyModeCounts shifts whole
 * records, renumbers the fields that refer to them and repairs the users' scan plans;
 * ApplyOptionChanges compares flags with their FoundCopy to choose between clearing a section,
 * writing defaults and leaving it alone. Both take the old user count as an argument and read the
 * new one from the plug, so the count byte must be updated before either call.
 */
#include "radio/model/mode_table.hpp"

#include <algorithm>

#include "radio/model/squelch_codes.hpp"

namespace map = CodePlugMap;

namespace {

// A width of zero or less becomes 0, which makes ModeFieldOffset refuse every field and leaves the
// table empty.
int RecordWidth(const CodePlug& plug) {
  return plug.RecordWidth > 0 ? plug.RecordWidth : 0;
}

// Offset of record k (1-based) by the table's arithmetic, for any k; the
// callers cut ranges at ModeTableEnd.
int RecordStart(const CodePlug& plug, int k) {
  return map::ModeTableStart + (k - 1) * RecordWidth(plug);
}

// Offset of record k, held inside the table: [ModeTableStart, ModeTableEnd].
int Clamped(const CodePlug& plug, int k) {
  return std::clamp(RecordStart(plug, std::max(k, 1)), map::ModeTableStart, ModeTableEnd(plug));
}

// Zeroes the half-open range [from, to), cut to the table at both ends, so callers may pass raw
// RecordStart results. An empty or reversed range does nothing.
void ZeroRange(CodePlug& plug, int from, int to) {
  for (int i = std::max(from, map::ModeTableStart); i < std::min(to, ModeTableEnd(plug)); ++i) {
    plug.Byte(i) = 0;
  }
}

// The number of mode slots the count byte can name, held to the capacity.
int HeldCount(const CodePlug& plug, int byte) {
  return std::clamp<int>(plug.Byte(byte), 0, plug.MaxModes);
}

// There is no bounds check: the section must have room for the whole list.
void WriteBytes(uint8_t* section, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) *section++ = b;
}

// Defaults hang on this test rather than on the value alone, so an option that was already
// installed keeps its existing settings.
bool NewlyOn(const OptionFlag& flag) {
  return flag.value && !flag.FoundCopy;
}

bool Switched(const OptionFlag& flag) {
  return flag.value != flag.FoundCopy;
}

// Board positions of the advanced encryption defaults.
constexpr int kAdvancedCountPointer = map::AdvancedModeAreaPointer;
constexpr int kAdvancedRevision = 2;

// Both ends are inclusive: {12, 15, 0x55} fills four bytes.
struct BoardDefault {
  int first;
  int last;
  uint8_t value;
};

// Advanced encryption board bytes written when the option is switched on;
// every other byte is zero.
constexpr BoardDefault kAdvancedBoardDefaults[] = {
    {0, 0, 0x01},
    {kAdvancedRevision, kAdvancedRevision, 0x15},
    {3, 3, 0x07},
    {4, 4, 0x88},
    {6, 6, 0x40},
    {10, 10, 0x6E},
    {kAdvancedCountPointer, kAdvancedCountPointer, 0x18},
    {12, 15, 0x55},
    {16, 16, 0x05},
    {23, 23, 0x52},
};

// Signalling board defaults: standard 1200-series and smart status, which
// differ only in bytes 1, 32, 48 and 50.
struct SignallingDefault {
  int first;
  int last;
  uint8_t standard;
  uint8_t smart;
};
// The ranges follow one another without a gap from 0 to 119, so a change of kind leaves no byte of
// the previous kind in that span. Keep it gapless when editing.
constexpr SignallingDefault kSignallingBoardDefaults[] = {
    {0, 0, 0x00, 0x00},   {1, 1, 0x2F, 0x36},   {2, 5, 0x00, 0x00},   {6, 7, 0x01, 0x01},
    {8, 9, 0x55, 0x55},   {10, 10, 0x00, 0x00}, {11, 11, 0x05, 0x05}, {12, 15, 0xFF, 0xFF},
    {16, 20, 0x00, 0x00}, {21, 21, 0x09, 0x09}, {22, 23, 0x01, 0x01}, {24, 24, 0x00, 0x00},
    {25, 27, 0x01, 0x01}, {28, 31, 0xFF, 0xFF}, {32, 32, 0x00, 0x08}, {33, 41, 0x00, 0x00},
    {42, 43, 0x01, 0x01}, {44, 47, 0xFF, 0xFF}, {48, 48, 0x00, 0x01}, {49, 49, 0x00, 0x00},
    {50, 50, 0x00, 0x01}, {51, 54, 0x00, 0x00}, {55, 99, 0xFF, 0xFF}, {100, 119, 0x00, 0x00},
};

void WriteSignallingBoardDefaults(CodePlug& plug, bool smart) {
  for (const SignallingDefault& d : kSignallingBoardDefaults) {
    for (int i = d.first; i <= d.last && i < kSignallingBoardSize; ++i) {
      plug.SignallingBoardImage[static_cast<size_t>(i)] = smart ? d.smart : d.standard;
    }
  }
}

void ClearSection(CodePlug& plug, int section, int length) {
  for (int i = 0; i < length; ++i) plug.Byte(section + i) = 0;
}

// A board byte by position; positions outside the board are not written.
void SetEncryptionBoardByte(CodePlug& plug, int position, uint8_t value) {
  if (position >= 0 && position < kEncryptionBoardSize) {
    plug.EncryptionBoardImage[static_cast<size_t>(position)] = value;
  }
}

uint8_t EncryptionBoardByte(const CodePlug& plug, int position) {
  if (position < 0 || position >= kEncryptionBoardSize) return 0;
  return plug.EncryptionBoardImage[static_cast<size_t>(position)];
}

// Board position of a user mode's advanced flags byte.
int AdvancedFlagsPosition(const CodePlug& plug, int mode) {
  // Two modes share three bytes, counted from the position of the user count. With the count at
  // 24, mode 1 has its flags at 25, mode 2 at 27, mode 3 at 28 and mode 4 at 30; bytes 26 and 29
  // hold the keys of each pair.
  return plug.EncryptionBoardImage[kAdvancedCountPointer] + mode + mode / 2;
}

}  // namespace

// An exclusive end: the first offset that no longer belongs to the EEPROM, hence the + 1 on the
// last address.
int EepromEnd(const CodePlug& plug) {
  return plug.SizeClass == kSize2K ? kLastAddress2K + 1 : kImageSize;
}

// Exclusive end of the table. The EEPROM size wins when the nominal capacity would run past it.
int ModeTableEnd(const CodePlug& plug) {
  const int capacity = std::max(plug.MaxModes, 0);
  const int end = map::ModeTableStart + capacity * RecordWidth(plug);
  return std::min(end, EepromEnd(plug));
}

// The gate for field access. It returns -1 unless the mode exists, all of the field's bytes lie
// within one record and they end inside the EEPROM. The record check matters because a field past
// a narrow record would otherwise land in the next mode.
int ModeFieldOffset(const CodePlug& plug, int mode, int field, int size) {
  if (mode < 1 || mode > plug.MaxModes || field < 0 || size < 1) return -1;
  if (field + size > RecordWidth(plug)) return -1;
  const int offset = RecordStart(plug, mode) + field;
  return offset + size <= EepromEnd(plug) ? offset : -1;
}

// A field the record lacks reads as 0, which a caller cannot tell from a stored 0.
uint8_t ReadModeByte(const CodePlug& plug, int mode, int field) {
  const int offset = ModeFieldOffset(plug, mode, field);
  return offset < 0 ? 0 : plug.Byte(offset);
}

bool WriteModeByte(CodePlug& plug, int mode, int field, uint8_t value) {
  const int offset = ModeFieldOffset(plug, mode, field);
  if (offset < 0) return false;
  plug.Byte(offset) = value;
  return true;
}

// The size of 3 makes the check cover the whole field, so a partly fitting frequency reads as
// blank instead of picking up foreign bytes.
FrequencyField ReadModeFrequency(const CodePlug& plug, int mode, int field) {
  const int offset = ModeFieldOffset(plug, mode, field, 3);
  return offset < 0 ? FrequencyField{} : ReadFrequencyField(plug, offset);
}

bool WriteModeFrequency(CodePlug& plug, int mode, int field, FrequencyField value) {
  const int offset = ModeFieldOffset(plug, mode, field, 3);
  return offset >= 0 && StoreFrequencyField(plug, offset, value);
}

int ReadModeBits(const CodePlug& plug, int mode, ModeBits bits) {
  const int mask = (1 << bits.width) - 1;
  return (ReadModeByte(plug, mode, bits.field) >> bits.shift) & mask;
}

// Neighbouring bits are kept and excess bits of the value are dropped. With width 2 and shift 4
// the mask is 0x30, so a value of 5 is stored as 1.
bool WriteModeBits(CodePlug& plug, int mode, ModeBits bits, int value) {
  const int offset = ModeFieldOffset(plug, mode, bits.field);
  if (offset < 0) return false;
  const int mask = ((1 << bits.width) - 1) << bits.shift;
  const int old = plug.Byte(offset);
  plug.Byte(offset) = static_cast<uint8_t>((old & ~mask) | ((value << bits.shift) & mask));
  return true;
}

// Members run from the top bit down: member 1 is bit 7 of the first list byte, member 10 is bit 6
// of the second. The mode is the owner of the list and the member is the mode looked up in it.
bool ModeOnScanList(const CodePlug& plug, int mode, int member) {
  if (member < 1 || member > kScanListModes) return false;
  const uint8_t byte = ReadModeByte(plug, mode, map::ModeScanList + (member - 1) / 8);
  return (byte >> (7 - (member - 1) % 8)) & 1;
}

bool SetModeOnScanList(CodePlug& plug, int mode, int member, bool on) {
  if (member < 1 || member > kScanListModes) return false;
  const int offset = ModeFieldOffset(plug, mode, map::ModeScanList + (member - 1) / 8);
  if (offset < 0) return false;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> ((member - 1) % 8));
  plug.Byte(offset) = on ? (plug.Byte(offset) | bit) : (plug.Byte(offset) & ~bit);
  return true;
}

// Both records are checked at full width before the first byte is written, so a refused copy
// leaves the target untouched.
bool CopyModeRecord(CodePlug& plug, int from, int to) {
  const int width = RecordWidth(plug);
  const int source = ModeFieldOffset(plug, from, 0, width);
  const int target = ModeFieldOffset(plug, to, 0, width);
  if (width < 1 || source < 0 || target < 0) return false;
  for (int i = 0; i < width; ++i) plug.Byte(target + i) = plug.Byte(source + i);
  return true;
}

// Uses the same bit order as ModeOnScanList, which lets ReadScanPlan and WriteScanPlan move the
// list as plain bytes.
bool ScanPlan::OnNpList(int member) const {
  if (member < 1 || member > kScanListModes) return false;
  return (NpList[static_cast<size_t>((member - 1) / 8)] >> (7 - (member - 1) % 8)) & 1;
}

void ScanPlan::SetOnNpList(int member, bool on) {
  if (member < 1 || member > kScanListModes) return;
  uint8_t& byte = NpList[static_cast<size_t>((member - 1) / 8)];
  const uint8_t bit = static_cast<uint8_t>(0x80 >> ((member - 1) % 8));
  byte = on ? (byte | bit) : (byte & ~bit);
}

ScanPlan ReadScanPlan(const CodePlug& plug, int mode) {
  ScanPlan plan;
  plan.PriorityOne = ReadModeByte(plug, mode, map::ModePriorityOne);
  plan.PriorityTwo = ReadModeByte(plug, mode, map::ModePriorityTwo);
  for (int i = 0; i < kScanListBytes; ++i) {
    plan.NpList[static_cast<size_t>(i)] = ReadModeByte(plug, mode, map::ModeScanList + i);
  }
  plan.PriorityOneSelect = ReadModeBits(plug, mode, ModeFields::PriorityOneSelect);
  plan.PriorityTwoSelect = ReadModeBits(plug, mode, ModeFields::PriorityTwoSelect);
  plan.NpListSelect = ReadModeBits(plug, mode, ModeFields::NpListSelect);
  return plan;
}

// Results of the single writes are ignored, so parts of the plan that a narrow record has no room
// for are silently left out. The priorities are cut to one byte.
void WriteScanPlan(CodePlug& plug, int mode, const ScanPlan& plan) {
  WriteModeByte(plug, mode, map::ModePriorityOne, static_cast<uint8_t>(plan.PriorityOne));
  WriteModeByte(plug, mode, map::ModePriorityTwo, static_cast<uint8_t>(plan.PriorityTwo));
  for (int i = 0; i < kScanListBytes; ++i) {
    WriteModeByte(plug, mode, map::ModeScanList + i, plan.NpList[static_cast<size_t>(i)]);
  }
  WriteModeBits(plug, mode, ModeFields::PriorityOneSelect, plan.PriorityOneSelect);
  WriteModeBits(plug, mode, ModeFields::PriorityTwoSelect, plan.PriorityTwoSelect);
  WriteModeBits(plug, mode, ModeFields::NpListSelect, plan.NpListSelect);
}

// Makes a plan consistent with the user mode count. The list bits are corrected first, while the
// stored priority numbers are still there to be looked up; only then are the numbers themselves
// cleared or moved.
void FixScanList(ScanPlan& plan, int user_count, int max_modes) {
  const int listed = std::min(max_modes, kScanListModes);
  for (int m = user_count + 1; m <= listed; ++m) plan.SetOnNpList(m, false);
  // A priority number from a file or a radio may name no mode of the table;
  // only a mode the list can hold loses its bit.
  auto off_list = [&plan, listed](int priority, bool selectable) {
    // When the select bit is set, the stored number is about to be discarded, so that mode keeps
    // its place on the list.
    if (priority >= 1 && priority <= listed && !selectable) plan.SetOnNpList(priority, false);
  };
  off_list(plan.PriorityOne, plan.PriorityOneSelect);
  off_list(plan.PriorityTwo, plan.PriorityTwoSelect);
  if (plan.PriorityOne > user_count || plan.PriorityOneSelect) plan.PriorityOne = 0;
  if (plan.PriorityTwo > user_count || plan.PriorityTwoSelect) plan.PriorityTwo = 0;
  // A lone second priority moves up to first, and the next line then removes the duplicate: 0 and
  // 5 become 5 and 5, then 5 and 0. With PriorityOneSelect set, the second priority stays where it
  // is.
  if (plan.PriorityOne == 0 && !plan.PriorityOneSelect) plan.PriorityOne = plan.PriorityTwo;
  if (plan.PriorityTwo == plan.PriorityOne) plan.PriorityTwo = 0;
}

void FixScanList(CodePlug& plug, int mode, int user_count) {
  ScanPlan plan = ReadScanPlan(plug, mode);
  FixScanList(plan, user_count, plug.MaxModes);
  WriteScanPlan(plug, mode, plan);
}

// The steps build on each other: records are moved before they are trimmed, and scan plans are
// fixed last. The total count byte must also hold its new value already, because the renumbering
// and the trimming both rely on it.
void ApplyModeCounts(CodePlug& plug, int old_user, int old_option, int new_option) {
  const int new_user = plug.Byte(map::UserModeCount);
  const int d = new_user - old_user;
  const int width = RecordWidth(plug);
  const int end = ModeTableEnd(plug);

  // 1-3: move the option modes behind the new user modes and renumber the
  // option section fields that name a mode.
  if (d < 0) {
    // Going from 10 to 8 user modes with 3 option modes moves records 11 to 13 down to 9 to 11,
    // then zeroes everything from record 12 on. The target lies below the source, so copying
    // upwards is safe.
    const int from = Clamped(plug, old_user + 1);
    const int to = Clamped(plug, new_user + 1);
    for (int i = from; i < end; ++i) plug.Byte(to + (i - from)) = plug.Byte(i);
    ZeroRange(plug, RecordStart(plug, new_user + old_option + 1), end);
  } else if (d > 0 && old_option > 0) {
    // Going from 4 to 6 user modes with 3 option modes moves records 5 to 7 up to 7 to 9 and
    // blanks 5 and 6 for the new users. Copying runs from the last byte down because source and
    // target can overlap.
    const int first = Clamped(plug, old_user + 1);
    const int last = Clamped(plug, old_user + old_option + 1) - 1;
    const int shift = d * width;
    for (int i = last; i >= first; --i) {
      // Bytes that would land past the table are dropped rather than written over whatever follows
      // it.
      if (i + shift < end) plug.Byte(i + shift) = plug.Byte(i);
    }
    ZeroRange(plug, RecordStart(plug, old_user + 1), RecordStart(plug, new_user + 1));
  }
  for (int field : ModeNumberFields) {
    int v = plug.Byte(field);
    if (d < 0) {
      if (v > new_user && v <= old_user) {
        // The mode it named has been removed, so the field falls back to mode 1. With 10 users cut
        // to 8, a 9 becomes 1 while a 12 follows its option mode to 10.
        v = 1;
      } else if (v > old_user) {
        v += d;
      }
    } else if (d > 0 && old_option > 0 && v > old_user) {
      v += d;
    }
    // Tested after the shift, so the number is compared with the new numbering, in which the
    // option modes end at new_user + new_option.
    if (new_option < old_option && v > new_user + new_option) v = 1;
    // A number that names no mode of the new table (it was past the old
    // table, or would wrap past 255) points at mode 1 like a lost one.
    if (v > plug.Byte(map::TotalModeCount)) v = 1;
    // The cast loses nothing: the total count is itself a byte, and larger numbers have just been
    // replaced by 1.
    plug.Byte(field) = static_cast<uint8_t>(v);
  }

  // 4: option modes keep only their frequencies, code, timer and feature
  // bits 4-0.
  const int total = HeldCount(plug, map::TotalModeCount);
  for (int k = new_user + 1; k <= total; ++k) {
    WriteModeBits(plug, k, ModeFields::TransmitInhibit, 0);
    WriteModeByte(plug, k, map::ModeScanByte, 0);
    WriteModeByte(plug, k, map::ModeFeatureByte,
                  ReadModeByte(plug, k, map::ModeFeatureByte) & 0x1F);
    // Clears from the slaved byte to the end of the record; the loop follows the record width, so
    // wider records are cleared in full.
    for (int b = map::ModeSlavedByte; b < width; ++b) WriteModeByte(plug, k, b, 0);
  }

  // 5: nothing survives past the last mode.
  ZeroRange(plug, RecordStart(plug, total + 1), end);

  // 6: drop the code list entries no mode uses any more. CleanCodeList tests
  // an entry number again after a drop, so two unused entries side by side
  // both go.
  CleanCodeList(plug);

  // 7: the scan plans of the user modes.
  const int users = std::clamp(new_user, 0, plug.MaxModes);
  for (int j = 1; j <= users; ++j) FixScanList(plug, j, new_user);
}

// The flag is reset on entry and describes this call alone. Blank fields decode to 0, which
// FrequencyInRange accepts, so unused frequencies raise nothing.
void CheckModeFrequencies(const CodePlug& plug, bool& OutOfRangeFlag) {
  struct Checked {
    int field;
    Direction direction;
  };
  constexpr Checked kFields[] = {{map::ModeRxFrequency, Direction::Receive},
                                 {map::ModeTxFrequency, Direction::Transmit},
                                 {map::ModeAltTxFrequency, Direction::Transmit}};
  OutOfRangeFlag = false;
  const int total = HeldCount(plug, map::TotalModeCount);
  for (int k = 1; k <= total; ++k) {
    for (const Checked& c : kFields) {
      const Frequency f = DecodeFrequency(plug, ReadModeFrequency(plug, k, c.field), c.direction);
      if (!FrequencyInRange(plug, c.direction, f)) OutOfRangeFlag = true;
    }
  }
}

// First position after the entries of n modes. An odd n needs one byte more, since its last mode
// opens a new shared key byte: with the count at 24, n = 1 gives 27, n = 2 gives 28 and n = 3
// gives 30.
int AdvancedModeAreaEnd(const CodePlug& plug, int n) {
  const int c = plug.EncryptionBoardImage[kAdvancedCountPointer];
  return c + (3 * n) / 2 + (n % 2 == 1 ? 2 : 1);
}

AdvancedModeValue ReadAdvancedModeValue(const CodePlug& plug, int mode) {
  const int p = AdvancedFlagsPosition(plug, mode);
  AdvancedModeValue value;
  value.flags = EncryptionBoardByte(plug, p);
  // An odd mode's key is the low half of the byte after its flags, an even mode's the high half of
  // the byte before them; for modes 1 and 2 that is the same byte.
  value.default_key = mode % 2 == 1 ? EncryptionBoardByte(plug, p + 1) & 0x0F
                                    : EncryptionBoardByte(plug, p - 1) >> 4;
  return value;
}

// The key byte is shared with the paired mode, so it is read first and only this mode's half is
// replaced. Key bits above the low four are dropped.
void WriteAdvancedModeValue(CodePlug& plug, int mode, AdvancedModeValue value) {
  const int p = AdvancedFlagsPosition(plug, mode);
  SetEncryptionBoardByte(plug, p, value.flags);
  const uint8_t key = value.default_key & 0x0F;
  if (mode % 2 == 1) {
    SetEncryptionBoardByte(plug, p + 1,
                           static_cast<uint8_t>((EncryptionBoardByte(plug, p + 1) & 0xF0) | key));
  } else {
    SetEncryptionBoardByte(
        plug, p - 1, static_cast<uint8_t>((EncryptionBoardByte(plug, p - 1) & 0x0F) | key << 4));
  }
}

// Rewrites the option sections from the flags. FoundCopy must still hold the state from before the
// change, otherwise NewlyOn and Switched see no difference and defaults are not written. Steps are
// ordered: later ones adjust bytes that earlier ones have just set.
void ApplyOptionChanges(CodePlug& plug, const InstalledOptions& o, int old_user) {
  uint8_t* dtmf = &plug.Byte(map::DtmfSection);
  uint8_t* ptt = &plug.Byte(map::PttIdSection);
  uint8_t* signalling = &plug.Byte(map::SignallingSection);
  uint8_t* siren = &plug.Byte(map::SirenSection);
  uint8_t* encryption = &plug.Byte(map::EncryptionSection);
  uint8_t* tone = &plug.Byte(map::SingleToneSection);
  uint8_t* repeater = &plug.Byte(map::RepeaterSection);

  // 1. DTMF unit call / telephone interconnect.
  if (!o.DtmfTelephone) ClearSection(plug, map::DtmfSection, 13);
  if (NewlyOn(o.DtmfTelephone)) {
    WriteBytes(dtmf,
               {0x90, 0xB1, 0x55, 0x55, 0xA0, 0x00, 0x03, 0x00, 0x0F, 0xC0, 0x00, 0x05, 0x44});
  }

  // 2. PTT ID / emergency and mobile voice storage.
  if ((!o.VoiceStorage && !o.PttIdEmergency) || NewlyOn(o.VoiceStorage) ||
      NewlyOn(o.PttIdEmergency)) {
    // Two options share this section, so switching from one to the other also wipes it before the
    // new defaults go in.
    ClearSection(plug, map::PttIdSection, 8);
  }
  // The two default sets differ only in bit 1 of the second byte (0x28 against 0x2A), the bit by
  // which LoadInstalledOptions tells the options apart.
  if (NewlyOn(o.VoiceStorage)) WriteBytes(ptt, {0xA5, 0x28, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01});
  if (NewlyOn(o.PttIdEmergency)) WriteBytes(ptt, {0xA5, 0x2A, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01});

  // 3. VKD signalling.
  if (!o.Signalling600 && !o.Signalling1200 && !o.SmartStatus) {
    ClearSection(plug, map::SignallingSection, 16);
  }
  if (NewlyOn(o.Signalling600)) {
    WriteBytes(signalling, {0x85, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0xA0, 0x04, 0x08, 0x08,
                            0x00, 0x00, 0x44, 0x00});
  }
  // The 600-series owner mask belongs to no other kind: with the 600-series
  // gone its bits would stay allocated to nobody.
  if (!o.Signalling600) plug.Byte(map::SignallingSection + map::SignallingOwnerPos) = 0;

  // 4. The 600-series takes over PTT ID.
  if (o.Signalling600) {
    // Must come after step 2, since it trims the defaults written there: 0xA5 becomes 0x85 and
    // 0x2A becomes 0x02. Bit 7 of the first byte and bit 1 of the second survive, so the option is
    // still recognised on the next load.
    ptt[0] &= static_cast<uint8_t>(~0x30);
    ptt[1] &= 0x07;
    ptt[2] = 0;
    ptt[3] = 0;
  }

  // 5. Siren / public address.
  if ((!o.SirenPublicAddress && !o.PublicAddress) || NewlyOn(o.SirenPublicAddress) ||
      NewlyOn(o.PublicAddress)) {
    ClearSection(plug, map::SirenSection, 8);
  }
  // Bit 7 of the second byte separates the two kinds: 0x0B loads as siren with public address,
  // 0x8B as public address alone.
  if (NewlyOn(o.SirenPublicAddress)) {
    siren[0] = 0x89;
    siren[1] = 0x0B;
  }
  if (NewlyOn(o.PublicAddress)) {
    siren[0] = 0x89;
    siren[1] = 0x8B;
  }

  // 6. Encryption.
  if (!o.BasicEncryption && !o.FullEncryption && !o.AdvancedEncryption) {
    ClearSection(plug, map::EncryptionSection, 4);
  }
  if (NewlyOn(o.BasicEncryption)) WriteBytes(encryption, {0x80, 0x00, 0x00, 0x00});
  if (NewlyOn(o.FullEncryption)) WriteBytes(encryption, {0x81, 0x80, 0x00, 0x00});
  if (NewlyOn(o.AdvancedEncryption)) {
    encryption[0] = 0x82;
    // The board is emptied before the defaults because the table lists just the nonzero bytes.
    // Among them is the count pointer, which step 7 reads, so this has to happen first.
    plug.EncryptionBoardImage.fill(0);
    for (const BoardDefault& d : kAdvancedBoardDefaults) {
      for (int i = d.first; i <= d.last; ++i) SetEncryptionBoardByte(plug, i, d.value);
    }
  }
  // Only basic and full-featured own slaved bits; advanced encryption keeps
  // the other section bytes but never this mask.
  if (!o.BasicEncryption && !o.FullEncryption) {
    plug.Byte(map::EncryptionSection + map::EncryptionOwnerPos) = 0;
  }

  // 7. The advanced encryption per-mode area follows the user mode count.
  if (o.AdvancedEncryption) {
    const int users = plug.Byte(map::UserModeCount);
    SetEncryptionBoardByte(plug, kAdvancedRevision, 0x15);
    // The pointer byte gives the position of the user count, and the per-mode entries start right
    // behind it.
    SetEncryptionBoardByte(plug, plug.EncryptionBoardImage[kAdvancedCountPointer],
                           static_cast<uint8_t>(users));
    if (users < old_user) {
      // The last position is held inside the board. With the count at 24, going from 4 users to 2
      // zeroes positions 28 to 31.
      const int last = std::min(AdvancedModeAreaEnd(plug, old_user), kEncryptionBoardSize - 1);
      for (int i = AdvancedModeAreaEnd(plug, users); i <= last; ++i) {
        SetEncryptionBoardByte(plug, i, 0);
      }
    } else if (users > old_user) {
      SetEncryptionBoardByte(plug, AdvancedModeAreaEnd(plug, old_user), 0);
    }
  }

  // 8. Single tone.
  if (!o.SingleTone) ClearSection(plug, map::SingleToneSection, 16);
  if (NewlyOn(o.SingleTone)) {
    // Two bytes are set below, so the other fourteen need this clearing to start from zero.
    ClearSection(plug, map::SingleToneSection, 16);
    tone[0] = 0x85;
    tone[1] = 0x0A;
  }

  // 9, 10. The 1200-series board: its defaults whenever the kind changes.
  if (Switched(o.Signalling1200)) WriteSignallingBoardDefaults(plug, false);
  if (o.Signalling1200) {
    signalling[0] = 0x80;
    signalling[1] = 0x01;
    signalling[8] = 0;
  }
  // Smart status switched off in favour of the standard kind keeps the
  // standard defaults just written; the smart ones would misconfigure it.
  if (Switched(o.SmartStatus) && (o.SmartStatus || !o.Signalling1200)) {
    WriteSignallingBoardDefaults(plug, true);
  }
  if (o.SmartStatus) {
    // These two bytes are set again on every call while the option is on. The value 0x03 has both
    // bits that LoadInstalledOptions requires for smart status, where the standard kind has 0x01.
    signalling[0] = 0x80;
    signalling[1] = 0x03;
    signalling[8] = 0;
  }

  // 11. Vehicular repeater.
  if (!o.Vrs) ClearSection(plug, map::RepeaterSection, 16);
  // The second default byte has bit 5 clear, so a newly installed repeater loads as VrsVariant 1.
  if (NewlyOn(o.Vrs)) {
    WriteBytes(repeater, {0x80, 0x00, 0x08, 0x03, 0x43, 0x03, 0x03, 0x03, 0x04, 0x8F, 0x90, 0x9B,
                          0xFF, 0xFF, 0xFF, 0xFF});
  }
}
