#pragma once
// The radio programmer's data file (extension "KVD"): the code plug with the
// items that travel with it, in one fixed record of 8908 bytes, and the
// three older, shorter forms it still loads. Numbers the program keeps beside
// the image (BandIndex) are stored low byte first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/files/data_files.hpp"
#include "radio/model/code_plug.hpp"

inline constexpr std::string_view kRadioDataExtension = "KVD";

// Offsets inside a file of the current form.
namespace DataFileLayout {
inline constexpr size_t SizeClass = 0;
inline constexpr size_t Image = 1;
inline constexpr size_t BandIndex = Image + kImageSize;           // 8193
inline constexpr size_t Description = BandIndex + 2;              // 8195: length, 79 characters
inline constexpr size_t SignallingBoard = Description + 80;       // 8275
inline constexpr size_t EncryptionBoard = SignallingBoard + 120;  // 8395
inline constexpr size_t Spare = EncryptionBoard + kEncryptionBoardSize;  // 8907
inline constexpr size_t Length = Spare + 1;                              // 8908
// The 8395-byte form has the board image before the band and description.
inline constexpr size_t V4SignallingBoard = Image + kImageSize;  // 8193
inline constexpr size_t V4BandIndex = V4SignallingBoard + 120;   // 8313
inline constexpr size_t V4Description = V4BandIndex + 2;         // 8315
}  // namespace DataFileLayout

inline constexpr size_t kDataFileLength = DataFileLayout::Length;
// Files made by KVEDIT 3.0 or earlier: no board images.
inline constexpr size_t kDataFileLengthV3 = DataFileLayout::SignallingBoard;
// Files made by KVEDIT 4.0: the board image before the band.
inline constexpr size_t kDataFileLengthV4 = DataFileLayout::EncryptionBoard;
// The current form cut after the first byte of the encryption board image.
inline constexpr size_t kDataFileLengthShort = DataFileLayout::EncryptionBoard + 1;

// The state as a file of the current form.
std::vector<uint8_t> EncodeDataFile(const CodePlug& plug);
// Takes a file of one of the four lengths into plug (false, plug untouched,
// for any other length). Items a form does not hold keep their values,
// except that the 3.0 form clears the signalling board image. A description
// length above 79 is taken as 79 and a band above the last band as none.
bool DecodeDataFile(std::span<const uint8_t> bytes, CodePlug& plug);

// The code plug as the data file routines see it.
class RadioDataRecord final : public DataRecord {
 public:
  explicit RadioDataRecord(CodePlug& plug) : plug_(plug) {}
  std::span<const DataFileForm> Forms() const override;
  std::vector<uint8_t> Encode() const override { return EncodeDataFile(plug_); }
  void Decode(std::span<const uint8_t> bytes) override { (void)DecodeDataFile(bytes, plug_); }

 private:
  CodePlug& plug_;
};
