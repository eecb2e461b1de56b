/*
 * Packs a control head image into one fixed-length byte record and unpacks it again. Decoding
 * replaces only the bytes, size class and description, so SetSizeLayout and LoadImagePointers must
 * follow before the record functions use the new tables.
 */
#include "controlhead/model/control_head_data_file.hpp"

#include <algorithm>
#include <string>

namespace layout = ControlHeadDataFileLayout;

namespace {

constexpr DataFileForm kForms[] = {{kControlHeadDataFileLength, ""}};

}  // namespace

std::vector<uint8_t> EncodeControlHeadDataFile(const ControlHeadImage& image) {
  std::vector<uint8_t> file(kControlHeadDataFileLength, 0);
  file[layout::SizeFlag] = static_cast<uint8_t>(image.SizeClass);
  std::copy(image.bytes.begin(), image.bytes.end(), file.begin() + layout::Image);
  // Longer text is cut, so an 85-character description is stored as 79; shorter text leaves the
  // rest of its field zero from the vector's fill.
  const size_t length = std::min<size_t>(image.RadioDescription.size(), kHeadDescriptionLength);
  file[layout::Description] = static_cast<uint8_t>(length);
  std::copy_n(image.RadioDescription.begin(), length, file.begin() + layout::Description + 1);
  return file;
}

bool DecodeControlHeadDataFile(std::span<const uint8_t> bytes, ControlHeadImage& image) {
  if (bytes.size() != kControlHeadDataFileLength) return false;
  image.SizeClass = bytes[layout::SizeFlag] == kTwoKSizeFlag ? HeadSize::TwoK : HeadSize::EightK;
  std::copy_n(bytes.begin() + layout::Image, image.bytes.size(), image.bytes.begin());
  // The length byte may say up to 255; the field holds 79 characters.
  const size_t length = std::min<size_t>(bytes[layout::Description], kHeadDescriptionLength);
  const auto text = bytes.begin() + layout::Description + 1;
  image.RadioDescription.assign(text, text + static_cast<std::ptrdiff_t>(length));
  return true;
}

void ControlHeadDataFile::Decode(std::span<const uint8_t> bytes) {
  // A refused length returns here, with size_flag_known_ still telling about the last file taken.
  if (!DecodeControlHeadDataFile(bytes, image_)) return;
  const uint8_t flag = bytes[layout::SizeFlag];
  size_flag_known_ = flag == kEightKSizeFlag || flag == kTwoKSizeFlag;
}

std::span<const DataFileForm> ControlHeadDataFile::Forms() const {
  return kForms;
}
