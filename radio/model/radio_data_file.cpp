/*
 * Turns a code plug into one fixed-length byte record and back. Encoding produces the current form
 * only, while decoding tells the forms apart by their length alone. A rejected length leaves the
 * plug as it was. Items that an older form lacks mostly keep the values the plug already had, so
 * the result of a load can depend on the plug passed in.
 */
#include "radio/model/radio_data_file.hpp"

#include <algorithm>

namespace layout = DataFileLayout;

namespace {

constexpr DataFileForm kForms[] = {
    {kDataFileLength, ""},
    {kDataFileLengthV3, "Reading data file created with KVEDIT Version 3.0 or earlier"},
    {kDataFileLengthV4, "Reading data file created with KVEDIT Version 4.0"},
    {kDataFileLengthShort, ""},
};

constexpr size_t kDescriptionField = 1 + kDescriptionLength;

// Stores a length byte and then the text, cut at 79 characters. The rest of the field is not
// written and stays 0 because EncodeDataFile zero-fills the record first.
void PutDescription(std::vector<uint8_t>& file, size_t at, const std::string& text) {
  const size_t length = std::min<size_t>(text.size(), kDescriptionLength);
  file[at] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, file.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

std::string TakeDescription(std::span<const uint8_t> file, size_t at) {
  // The length byte may say up to 255; the field holds 79 characters.
  const size_t length = std::min<size_t>(file[at], kDescriptionLength);
  return std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     file.begin() + static_cast<std::ptrdiff_t>(at + 1 + length));
}

// A number above BandCount becomes 0, so a damaged file cannot select a band that does not exist.
uint16_t TakeBand(std::span<const uint8_t> file, size_t at) {
  const uint16_t band = static_cast<uint16_t>(file[at] | (file[at + 1] << 8));
  return band > CodePlugMap::BandCount ? 0 : band;
}

template <size_t N>
void Take(std::span<const uint8_t> file, size_t at, std::array<uint8_t, N>& into) {
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), N, into.begin());
}

}  // namespace

std::vector<uint8_t> EncodeDataFile(const CodePlug& plug) {
  std::vector<uint8_t> file(kDataFileLength, 0);
  file[layout::SizeClass] = plug.SizeClass;
  std::copy(plug.image.begin(), plug.image.end(), file.begin() + layout::Image);
  file[layout::BandIndex] = static_cast<uint8_t>(plug.BandIndex & 0xFF);
  file[layout::BandIndex + 1] = static_cast<uint8_t>(plug.BandIndex >> 8);
  PutDescription(file, layout::Description, plug.RadioDescription);
  std::copy(plug.SignallingBoardImage.begin(), plug.SignallingBoardImage.end(),
            file.begin() + layout::SignallingBoard);
  std::copy(plug.EncryptionBoardImage.begin(), plug.EncryptionBoardImage.end(),
            file.begin() + layout::EncryptionBoard);
  file[layout::Spare] = plug.spare;
  return file;
}

bool DecodeDataFile(std::span<const uint8_t> bytes, CodePlug& plug) {
  const size_t length = bytes.size();
  // This test comes before any write to plug, and it makes the fixed offsets used below valid for
  // the accepted length.
  if (length != kDataFileLength && length != kDataFileLengthV3 && length != kDataFileLengthV4 &&
      length != kDataFileLengthShort) {
    return false;
  }
  plug.SizeClass = bytes[layout::SizeClass];
  Take(bytes, layout::Image, plug.image);
  if (length == kDataFileLengthV4) {
    Take(bytes, layout::V4SignallingBoard, plug.SignallingBoardImage);
    plug.BandIndex = TakeBand(bytes, layout::V4BandIndex);
    plug.RadioDescription = TakeDescription(bytes, layout::V4Description);
    return true;
  }
  plug.BandIndex = TakeBand(bytes, layout::BandIndex);
  plug.RadioDescription = TakeDescription(bytes, layout::Description);
  // This form ends with the description. Clearing the board image keeps the previous plug's board
  // data from passing as this radio's.
  if (length == kDataFileLengthV3) {
    plug.SignallingBoardImage.fill(0);
    return true;
  }
  Take(bytes, layout::SignallingBoard, plug.SignallingBoardImage);
  // At 8396 bytes only the first encryption board byte is present, at offset 8395; the other board
  // bytes and spare keep their values.
  if (length == kDataFileLengthShort) {
    plug.EncryptionBoardImage[0] = bytes[layout::EncryptionBoard];
    return true;
  }
  Take(bytes, layout::EncryptionBoard, plug.EncryptionBoardImage);
  plug.spare = bytes[layout::Spare];
  return true;
}

std::span<const DataFileForm> RadioDataRecord::Forms() const {
  return kForms;
}
