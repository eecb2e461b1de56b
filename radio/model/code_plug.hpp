#pragma once
// The radio's code plug: a byte-exact image of its EEPROM with the items that
// travel with it, the fixed map of named offsets through which every routine
// addresses the image, the blank defaults and the checksum.

#include <array>
#include <cstdint>
#include <string>

#include "host/console.hpp"

// Every offset into the image has one name here. Entries marked "in record"
// are offsets inside a mode record; "relative" ones are inside a section.
namespace CodePlugMap {
inline constexpr int ImageFirst = 0;
inline constexpr int ImageLast = 0x1FFF;
inline constexpr int BoardImageFirst = 0;
inline constexpr int BoardImageLast = 119;
inline constexpr int SizeWord = 0;
inline constexpr int ChecksumWord = 2;
inline constexpr int SlavedAllocation = 4;
inline constexpr int HeaderByte5 = 5;
inline constexpr int HeaderByte6 = 6;
inline constexpr int HeaderByte7 = 7;
inline constexpr int UserModeCount = 8;
inline constexpr int ModeRecordWidth = 9;
inline constexpr int AlertVolumeByte = 10;
inline constexpr int DefaultSquelch = 11;
inline constexpr int AlertToneFlags = 12;
inline constexpr int RadioFlags = 13;
inline constexpr int HomeMode = 14;
inline constexpr int TotalModeCount = 15;
inline constexpr int ScanRxHangTime = 16;
inline constexpr int ScanTxHangTime = 17;
inline constexpr int HeaderBytes20 = 20;
inline constexpr int CodeListBase = 24;
inline constexpr int OperatorMplCount = 26;
inline constexpr int CodeListCount = 31;
inline constexpr int HeaderByte40 = 40;
inline constexpr int FrontRearByte = 48;
inline constexpr int SirenSection = 64;
// The siren section's second byte: public address only, audio routing, the
// siren tones, power-up reset and the public address volume.
inline constexpr int SirenSettingsPos = 1;
inline constexpr int EncryptionSection = 72;
inline constexpr int EncryptionOwnerPos = 2;
// The encryption section's alert and XL byte, the scan squelch level code
// and the echo cancel delay.
inline constexpr int EncryptionAlertPos = 3;
inline constexpr int EncryptionLevelPos = 4;
inline constexpr int EncryptionEchoDelayPos = 5;
// Advanced encryption board bytes (positions in EncryptionBoardImage): the
// key table's count byte and its indexing bitmap (two bytes, low first),
// the scan squelch, alert and switch bytes of the system settings, and the
// byte that gives the position of the per-mode area.
inline constexpr int AdvancedKeyCountByte = 3;
inline constexpr int AdvancedScanSquelchByte = 4;
inline constexpr int AdvancedAlertByte = 5;
inline constexpr int AdvancedSwitchByte = 6;
inline constexpr int AdvancedModeAreaPointer = 11;
inline constexpr int AdvancedIndexingBitmap = 21;
inline constexpr int SignallingSection = 80;
inline constexpr int SignallingOwnerPos = 2;
// The 600-series kind of the signalling section: the functions byte (bit 0
// tells the kind), the emergency mode, the identity in packed BCD (fleet,
// group, unit ID high byte first), the PTT ID byte, the sel call options,
// the counts, the status/message mode and the horn and lights durations.
inline constexpr int Vkd600FunctionsPos = 1;
inline constexpr int Vkd600EmergencyModePos = 3;
inline constexpr int Vkd600FleetPos = 4;
inline constexpr int Vkd600GroupPos = 5;
inline constexpr int Vkd600UnitPos = 6;
inline constexpr int Vkd600PttIdPos = 8;
inline constexpr int Vkd600SelCallPos = 9;
inline constexpr int Vkd600StatusCountPos = 10;
inline constexpr int Vkd600MessageCountPos = 11;
inline constexpr int Vkd600UnitNamesPos = 12;
inline constexpr int Vkd600StatusModePos = 13;
inline constexpr int Vkd600AlarmPos = 14;
inline constexpr int BoardOwnerPos = 10;
inline constexpr int PttIdSection = 104;
inline constexpr int PttIdOwnerPos = 2;
// The PTT ID section's emergency mode number and the radio's identity in
// packed BCD: fleet, group, and the unit ID in two bytes, high byte first.
inline constexpr int PttIdEmergencyModePos = 3;
inline constexpr int PttIdFleetPos = 4;
inline constexpr int PttIdGroupPos = 5;
inline constexpr int PttIdUnitPos = 6;
inline constexpr int DtmfSection = 112;
inline constexpr int DtmfOwnerPos = 7;
// The DTMF section's digit strings (group, unit ID, auto connect and auto
// disconnect code, two digit codes a byte, high nibble first), the bytes
// whose low nibble is the digit time and the system delay, and the horn and
// lights durations.
inline constexpr int DtmfGroupPos = 1;
inline constexpr int DtmfUnitPos = 2;
inline constexpr int DtmfConnectPos = 4;
inline constexpr int DtmfDigitTimePos = 6;
inline constexpr int DtmfDisconnectPos = 9;
inline constexpr int DtmfDelayPos = 11;
inline constexpr int DtmfAlarmPos = 12;
// Relative bytes that say whether a setting is mode slaved: the encryption
// control byte (dual code type, on/off control), the PTT ID flags, the DTMF
// functions selected and the 1200-series PTT ID byte of the signalling board.
inline constexpr int EncryptionControlPos = 1;
inline constexpr int PttIdFlagsPos = 1;
inline constexpr int DtmfFunctionsPos = 8;
inline constexpr int BoardPttIdPos = 21;
// The 1200-series signalling option (both kinds): the kind marker in the
// signalling section's second byte, and the positions of its settings in
// the signalling board image. Fleet, group, unit ID, the spare bytes and the
// memory list of unit numbers (nine entries of two bytes) are packed BCD.
inline constexpr int SignallingKindPos = 1;
inline constexpr int BoardFleetPos = 6;
inline constexpr int BoardGroupPos = 7;
inline constexpr int BoardUnitPos = 8;
inline constexpr int BoardDelayPos = 11;
inline constexpr int BoardSpareBcdPos = 16;
inline constexpr int BoardAccessTonePos = 20;
inline constexpr int BoardEmergencyPos = 22;
inline constexpr int BoardEmergencyModePos = 23;
inline constexpr int BoardStatusPos = 24;
inline constexpr int BoardStatusModePos = 25;
inline constexpr int BoardStatusCountPos = 26;
inline constexpr int BoardMessageCountPos = 27;
inline constexpr int BoardCallPos = 32;
inline constexpr int BoardDecodePos = 33;
inline constexpr int BoardMutingPos = 34;
inline constexpr int BoardHornTimePos = 35;
inline constexpr int BoardLightsTimePos = 36;
inline constexpr int BoardUnitNamesPos = 37;
inline constexpr int BoardFleetModePos = 42;
inline constexpr int BoardGroupModePos = 43;
inline constexpr int BoardSmartStatusPos = 48;
inline constexpr int BoardSmartCountPos = 50;
inline constexpr int BoardMemoryListPos = 102;
inline constexpr int RepeaterSection = 144;
// The repeater section: the switches (installed, audio repeat, VIP control,
// tones, PL decode, transmit code type), base repeater, detector, VIP state
// and mode steering, the in-car monitor and time-out timer, the transmit
// code, PL slots 1 to 4, the single tone's timing bytes B and A and its
// frequency word, and the destinations of mode steering #1 to #4.
inline constexpr int RepeaterSwitchesPos = 0;
inline constexpr int RepeaterSteeringPos = 1;
inline constexpr int RepeaterTimerPos = 2;
inline constexpr int RepeaterTxCodePos = 3;
inline constexpr int RepeaterPlSlotsPos = 4;
inline constexpr int RepeaterToneBPos = 8;
inline constexpr int RepeaterToneAPos = 9;
inline constexpr int RepeaterToneWordPos = 10;
inline constexpr int RepeaterDestinationsPos = 12;
inline constexpr int SingleToneSection = 160;
// Tone i's code lies in byte SingleToneCodesPos + i - 1 (tones 1 to 14, the
// eighth in part), the alert flag and the rest of the eighth tone in the
// last byte.
inline constexpr int SingleToneCodesPos = 1;
inline constexpr int SingleToneAlertPos = 15;
inline constexpr int ModeTableStart = 256;
inline constexpr int ModeRxFrequency = 0;
inline constexpr int ModeTxFrequency = 3;
inline constexpr int ModeCodeRef = 6;
inline constexpr int ModeTimerByte = 7;
inline constexpr int ModeScanByte = 8;
inline constexpr int ModeFeatureByte = 9;
inline constexpr int ModeSlavedByte = 10;
inline constexpr int ModePriorityOne = 11;
inline constexpr int ModePriorityTwo = 12;
inline constexpr int ModeAltTxFrequency = 13;
inline constexpr int ModeScanList = 16;
inline constexpr int BandCount = 12;
}  // namespace CodePlugMap

inline constexpr int kImageSize = CodePlugMap::ImageLast + 1;
inline constexpr int kSignallingBoardSize = CodePlugMap::BoardImageLast + 1;
inline constexpr int kEncryptionBoardSize = 512;
inline constexpr int kDescriptionLength = 79;
inline constexpr int kRadioTailLength = 16;

// SizeClass values: the first byte of a data file.
inline constexpr uint8_t kSize2K = 1;
inline constexpr uint8_t kSize8K = 0;
inline constexpr uint16_t kLastAddress2K = 0x07FF;
inline constexpr uint16_t kLastAddress8K = 0x1FFF;

struct CodePlug {
  uint8_t SizeClass = kSize2K;
  std::array<uint8_t, kImageSize> image{};
  uint16_t BandIndex = 0;
  std::string RadioDescription = " ";
  std::array<uint8_t, kSignallingBoardSize> SignallingBoardImage{};
  std::array<uint8_t, kEncryptionBoardSize> EncryptionBoardImage{};
  uint8_t spare = 0;

  // Working copies taken from the image after every input.
  int LastAddress = kLastAddress2K;
  int RecordWidth = 24;
  int CodeListAddress = 0x0700;

  // Limits set by SetModeLimits.
  int MaxCodeEntries = 32;
  int MplEntries = 16;
  int MaxModes = 32;

  uint8_t& Byte(int offset) { return image[static_cast<size_t>(offset)]; }
  uint8_t Byte(int offset) const { return image[static_cast<size_t>(offset)]; }
  // Big-endian 16-bit words of the image.
  uint16_t Word(int offset) const;
  void SetWord(int offset, uint16_t value);
  // Offset of mode record m (1-based).
  int ModeRecord(int mode) const { return CodePlugMap::ModeTableStart + (mode - 1) * RecordWidth; }
};

// Clears everything an input fills: the whole image, the description, the
// band and the signalling board image.
void ClearCodePlug(CodePlug& plug);
void BlankCodePlug(CodePlug& plug, uint8_t size_class);
void SetModeLimits(CodePlug& plug, uint8_t size_class);
// Copies the last address, the record width and the code list base from the
// image into their working copies.
void TakeWorkingCopies(CodePlug& plug);
uint16_t ComputeChecksum(const CodePlug& plug);
void StoreChecksum(CodePlug& plug);
// On a mismatch clears the screen, shows "Bad check sum. Can not enter data."
// and returns false.
bool VerifyChecksum(host::Console& console, CodePlug& plug);
