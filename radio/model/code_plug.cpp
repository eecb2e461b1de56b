/*
 * Builds, clears and checksums the radio's EEPROM image. The image carries its own size word,
 * record width and code list base; TakeWorkingCopies reads them into fields that mode addressing
 * and the checksum rely on. Those copies must be retaken after the image is replaced and before
 * its checksum is computed.
 */
#include "radio/model/code_plug.hpp"

#include "common/files/screen_primitives.hpp"

namespace map = CodePlugMap;

uint16_t CodePlug::Word(int offset) const {
  return static_cast<uint16_t>((Byte(offset) << 8) | Byte(offset + 1));
}

void CodePlug::SetWord(int offset, uint16_t value) {
  Byte(offset) = static_cast<uint8_t>(value >> 8);
  Byte(offset + 1) = static_cast<uint8_t>(value & 0xFF);
}

void ClearCodePlug(CodePlug& plug) {
  plug.image.fill(0);
  plug.RadioDescription.assign(1, ' ');
  plug.BandIndex = 0;
  plug.SignallingBoardImage.fill(0);
}

// Writes only the non-zero defaults, so the image must already be zeroed.
void BlankCodePlug(CodePlug& plug, uint8_t size_class) {
  plug.SizeClass = size_class;
  plug.Byte(map::HeaderByte5) = 0x13;
  plug.Byte(map::HeaderByte7) = 1;
  plug.Byte(map::HeaderByte6) = 7;
  plug.Byte(map::ModeRecordWidth) = 24;
  plug.Byte(map::AlertVolumeByte) = 8;
  plug.Byte(map::DefaultSquelch) = 4;
  plug.Byte(map::AlertToneFlags) = 9;
  plug.Byte(map::RadioFlags) = 0x14;
  plug.Byte(map::HomeMode) = 1;
  plug.Byte(map::HeaderBytes20) = 0xC0;
  plug.Byte(map::HeaderBytes20 + 1) = 0x20;
  plug.Byte(map::HeaderByte40) = 0xC0;

  const bool small = size_class == kSize2K;
  plug.SetWord(map::CodeListBase, small ? 0x0700 : 0x1E00);
  plug.SetWord(map::SizeWord, small ? kLastAddress2K : kLastAddress8K);
  const uint8_t modes = small ? 32 : 64;
  plug.Byte(map::UserModeCount) = modes;
  plug.Byte(map::TotalModeCount) = modes;

  // ModeRecord multiplies by this copy, so it is set before the loop: at 24, mode 2 starts at 256
  // + 24 = 280.
  plug.RecordWidth = plug.Byte(map::ModeRecordWidth);
  for (int mode = 1; mode <= modes; ++mode) {
    const int record = plug.ModeRecord(mode);
    plug.Byte(record + map::ModeScanByte) = 0xE5;
    plug.Byte(record + map::ModeFeatureByte) = 4;
  }
}

void SetModeLimits(CodePlug& plug, uint8_t size_class) {
  const bool small = size_class == kSize2K;
  plug.MaxCodeEntries = small ? 32 : 64;
  plug.MplEntries = 16;
  plug.MaxModes = small ? 32 : 64;
}

void TakeWorkingCopies(CodePlug& plug) {
  plug.LastAddress = plug.Word(map::SizeWord);
  plug.RecordWidth = plug.Byte(map::ModeRecordWidth);
  plug.CodeListAddress = plug.Word(map::CodeListBase);
}

uint16_t ComputeChecksum(const CodePlug& plug) {
  uint16_t sum = 0;
  // The size word may hold up to 0xFFFF and is not yet validated here, so the end is capped at the
  // image's last byte.
  const int last = plug.LastAddress < kImageSize ? plug.LastAddress : kImageSize - 1;
  // Starting at 4 leaves out the checksum word, so storing the result does not change the sum.
  for (int i = 4; i <= last; ++i) {
    // Even offsets are high bytes: 0x12 then 0x34 adds 0x1234, wrapping at 16 bits.
    sum = static_cast<uint16_t>(sum + ((i % 2 == 0) ? plug.Byte(i) * 256 : plug.Byte(i)));
  }
  return sum;
}

void StoreChecksum(CodePlug& plug) {
  plug.SetWord(map::ChecksumWord, ComputeChecksum(plug));
}

bool VerifyChecksum(host::Console& console, CodePlug& plug) {
  if (ComputeChecksum(plug) == plug.Word(map::ChecksumWord)) return true;
  console.Clear();
  ShowError(console, "Bad check sum. Can not enter data.");
  return false;
}
