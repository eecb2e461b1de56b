#pragma once
// The control head programmer's data file (extension "KHD"): the size flag,
// the 6144 image bytes and the radio description, in one record of 6225
// bytes. It carries no version and no unit; the unit type is image byte 6.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/files/data_files.hpp"
#include "controlhead/model/control_head_image.hpp"

inline constexpr std::string_view kControlHeadDataExtension = "KHD";

// Offsets inside the file.
namespace ControlHeadDataFileLayout {
inline constexpr size_t SizeFlag = 0;  // 1 = 2K, 0 = 8K
inline constexpr size_t Image = 1;
inline constexpr size_t Description = Image + ControlHeadMap::ImageBytes;   // 6145
inline constexpr size_t Length = Description + 1 + kHeadDescriptionLength;  // 6225
}  // namespace ControlHeadDataFileLayout

inline constexpr size_t kControlHeadDataFileLength = ControlHeadDataFileLayout::Length;
// The size flags a file may carry.
inline constexpr uint8_t kEightKSizeFlag = 0;
inline constexpr uint8_t kTwoKSizeFlag = 1;

// The image as a data file.
std::vector<uint8_t> EncodeControlHeadDataFile(const ControlHeadImage& image);
// Takes a file of 6225 bytes into the image's bytes, size class and
// description (false, image untouched, for any other length). A size flag
// other than 1 is an 8K image; a description length above 79 is taken as 79.
bool DecodeControlHeadDataFile(std::span<const uint8_t> bytes, ControlHeadImage& image);

// The image as the data file routines see it.
class ControlHeadDataFile final : public DataRecord {
 public:
  explicit ControlHeadDataFile(ControlHeadImage& image) : image_(image) {}
  std::span<const DataFileForm> Forms() const override;
  std::vector<uint8_t> Encode() const override { return EncodeControlHeadDataFile(image_); }
  void Decode(std::span<const uint8_t> bytes) override;
  // False when the last file taken carried a size flag other than 0 or 1:
  // its size is not known, whatever the image was decoded as.
  bool SizeFlagKnown() const { return size_flag_known_; }

 private:
  ControlHeadImage& image_;
  bool size_flag_known_ = true;
};
