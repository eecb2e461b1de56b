#pragma once
// The mode table: fixed-width mode records from ModeTableStart, user modes
// first, option modes after them. Field access by name, the scan plan of a
// user mode with its repair rule, and the three operations the system
// configuration step runs once the technician has confirmed new mode counts
// and options: reshaping the table, checking every stored frequency against
// the band, and bringing the option sections in line with the options.
//
// Every count, width and reference taken from the image is checked before it
// is used as an index: a record slot outside 1 .. MaxModes, a field beyond
// the record width and a byte past the code plug's EEPROM are never read
// (they read as 0) nor written.

#include <array>
#include <cstdint>

#include "radio/model/code_plug.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/installed_options.hpp"

// One past the last image byte of the code plug's EEPROM (2K or 8K).
int EepromEnd(const CodePlug& plug);

// One past the last byte of the table's capacity: record MaxModes' end, cut
// at the end of the EEPROM.
int ModeTableEnd(const CodePlug& plug);

// Image offset of bytes field .. field+size-1 of mode record `mode`, or -1
// when the slot is outside 1 .. MaxModes, the bytes do not fit in the record
// width or they reach past the EEPROM.
int ModeFieldOffset(const CodePlug& plug, int mode, int field, int size = 1);

uint8_t ReadModeByte(const CodePlug& plug, int mode, int field);
bool WriteModeByte(CodePlug& plug, int mode, int field, uint8_t value);

// ModeRxFrequency, ModeTxFrequency or ModeAltTxFrequency of a mode; blank
// where the record cannot hold it.
FrequencyField ReadModeFrequency(const CodePlug& plug, int mode, int field);
bool WriteModeFrequency(CodePlug& plug, int mode, int field, FrequencyField value);

// A bit field of one byte of the mode record.
struct ModeBits {
  int field;  // byte within the record
  int shift;  // lowest bit
  int width;  // number of bits
};

namespace ModeFields {
inline constexpr ModeBits TransmitInhibit{CodePlugMap::ModeTimerByte, 7, 1};
// 0 off, else value x 5 seconds.
inline constexpr ModeBits TimeOutTimer{CodePlugMap::ModeTimerByte, 0, 7};
// 0 off, 2 on, 1 or 3 operator select.
inline constexpr ModeBits ScanEnable{CodePlugMap::ModeScanByte, 0, 2};
// 0 carrier squelch, 1 coded.
inline constexpr ModeBits ScanSquelch{CodePlugMap::ModeScanByte, 2, 1};
// 0 or 1 off, 2 on, 3 operator select.
inline constexpr ModeBits TalkbackScan{CodePlugMap::ModeScanByte, 3, 2};
inline constexpr ModeBits PriorityTwoSelect{CodePlugMap::ModeScanByte, 5, 1};
inline constexpr ModeBits PriorityOneSelect{CodePlugMap::ModeScanByte, 6, 1};
inline constexpr ModeBits NpListSelect{CodePlugMap::ModeScanByte, 7, 1};
// 0 off, 1 TX, 2 RX, 3 TX & RX.
inline constexpr ModeBits OperatorMpl{CodePlugMap::ModeFeatureByte, 6, 2};
// 0 no, 2 yes, 1 or 3 operator select; low band only.
inline constexpr ModeBits Extender{CodePlugMap::ModeFeatureByte, 3, 2};
inline constexpr ModeBits ReverseBurst{CodePlugMap::ModeFeatureByte, 2, 1};
// 0 STD/STD, 2 AND/STD, 3 AND/OR.
inline constexpr ModeBits UnmuteMuteType{CodePlugMap::ModeFeatureByte, 0, 2};
}  // namespace ModeFields

int ReadModeBits(const CodePlug& plug, int mode, ModeBits bits);
// Writes value (cut to the field's width), keeping the other bits.
bool WriteModeBits(CodePlug& plug, int mode, ModeBits bits, int value);

// The scan list holds one bit per mode 1 .. 64.
inline constexpr int kScanListBytes = 8;
inline constexpr int kScanListModes = kScanListBytes * 8;
bool ModeOnScanList(const CodePlug& plug, int mode, int member);
bool SetModeOnScanList(CodePlug& plug, int mode, int member, bool on);

// Copies all RecordWidth bytes of record `from` over record `to`; false
// (nothing written) when either record lies outside the table.
bool CopyModeRecord(CodePlug& plug, int from, int to);

// The scan plan of a user mode, as the scan list editor works on it.
struct ScanPlan {
  int PriorityOne = 0;
  int PriorityTwo = 0;
  std::array<uint8_t, kScanListBytes> NpList{};
  bool PriorityOneSelect = false;
  bool PriorityTwoSelect = false;
  bool NpListSelect = false;

  bool OnNpList(int member) const;
  void SetOnNpList(int member, bool on);
  bool operator==(const ScanPlan&) const = default;
};

ScanPlan ReadScanPlan(const CodePlug& plug, int mode);
// Stores the plan; the other bits of ModeScanByte stay.
void WriteScanPlan(CodePlug& plug, int mode, const ScanPlan& plan);

// The repair rule on a plan, with user count user_count and table capacity
// max_modes: no NP-list member above the user count, no priority mode on the
// NP list, a priority mode 0 when it is operator-selectable or above the user
// count, priority two moved up when priority one is gone, never equal to it.
void FixScanList(ScanPlan& plan, int user_count, int max_modes);
// The repair rule on the plan stored in user mode `mode`.
void FixScanList(CodePlug& plug, int mode, int user_count);

// The option section bytes that hold a mode number (0 = none), kept
// pointing at the same mode when the table is reshaped.
inline constexpr std::array<int, 3> ModeNumberFields = {
    CodePlugMap::PttIdSection + 3,
    CodePlugMap::SignallingSection + 3,
    CodePlugMap::SignallingSection + 13,
};

// Reshapes the table after the counts changed. UserModeCount and
// TotalModeCount already hold the new counts; old_user, old_option and
// new_option are the counts before and the new option count.
void ApplyModeCounts(CodePlug& plug, int old_user, int old_option, int new_option);

// Sets OutOfRangeFlag (after clearing it) when a stored frequency of modes
// 1 .. TotalModeCount lies outside the band's acceptance range.
void CheckModeFrequencies(const CodePlug& plug, bool& OutOfRangeFlag);

// Clears or initialises the option sections and the two board images for
// every option switched on or off (flag against its FoundCopy).
void ApplyOptionChanges(CodePlug& plug, const InstalledOptions& options, int old_user);

// First board byte after the advanced encryption per-mode area for n user
// modes: c + 3n div 2 + 2 for odd n, + 1 for even n, c from board byte 11.
int AdvancedModeAreaEnd(const CodePlug& plug, int n);

// The 12 bits a user mode has in the advanced encryption per-mode area:
// its flags byte at board byte p = c + m + m div 2 and its 4-bit default
// key, the low nibble of board byte p + 1 for odd m and the high nibble of
// board byte p - 1 for even m (modes 1 and 2 share board byte c + 2).
struct AdvancedModeValue {
  uint8_t flags = 0;
  uint8_t default_key = 0;
  bool operator==(const AdvancedModeValue&) const = default;
};
// Bytes outside the board image read as 0 and are not written.
AdvancedModeValue ReadAdvancedModeValue(const CodePlug& plug, int mode);
void WriteAdvancedModeValue(CodePlug& plug, int mode, AdvancedModeValue value);
