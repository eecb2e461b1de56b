#include "controlhead/shell/demo_heads.hpp"

#include <algorithm>

#include "common/link/bus_map.hpp"

std::vector<uint8_t> BlankHeadMemory(HeadSize size, HeadUnit unit) {
  ControlHeadImage image;
  CreateBlankImage(image, size, unit);
  SetSizeLayout(image, size);
  LoadImagePointers(image);
  ComputeImageChecksum(image);
  const int memory =
      size == HeadSize::TwoK ? BusMap::kControlHeadSize2K : BusMap::kControlHeadSize8K;
  std::vector<uint8_t> bytes(static_cast<size_t>(memory), 0);
  std::copy_n(image.bytes.begin(), BytesInUse(image), bytes.begin());
  return bytes;
}
