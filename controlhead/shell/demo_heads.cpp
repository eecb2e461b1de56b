/*
 * Builds ready-made control head images and hands them out in two forms: raw device memory for the
 * simulator and an encoded data file. Each builder starts from a blank image, makes its changes
 * and computes the checksum last. The simulated front head and the data file come from the same
 * image.
 */
#include "controlhead/shell/demo_heads.hpp"

#include <algorithm>
#include <iterator>

#include "common/link/bus_map.hpp"
#include "controlhead/editors/button_functions.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"

namespace {

constexpr const char* kDemoHeadDescription[] = {
    "DEMO FRONT CONTROL HEAD: WAIL, YELP, HILO ON KEYPAD BUTTONS 1-3",
    "DEMO REAR CONTROL HEAD: WAIL, YELP, HILO ON KEYPAD BUTTONS 1-3",
};
// The keypad functions of buttons 1, 2 and 3.
constexpr ButtonFunction kDemoKeypad[] = {KeypadFunction::Wail, KeypadFunction::Yelp,
                                          KeypadFunction::Hilo};

// A blank image of the size and unit, ready for the editors.
void Blank(ControlHeadImage& image, HeadSize size, HeadUnit unit) {
  // The layout and pointers are set up here, before any button function is assigned to the image.
  ClearControlHeadImage(image);
  CreateBlankImage(image, size, unit);
  SetSizeLayout(image, size);
  LoadImagePointers(image);
}

}  // namespace

void BuildDemoControlHead(ControlHeadImage& image, HeadUnit unit) {
  Blank(image, HeadSize::EightK, unit);
  image.RadioDescription = kDemoHeadDescription[unit == HeadUnit::Rear ? 1 : 0];
  bool status_message = false;
  // Buttons count from 1 and the table from 0, so button 1 takes entry 0, Wail.
  for (int button = 1; button <= static_cast<int>(std::size(kDemoKeypad)); ++button) {
    AssignKeypadFunction(image, button, kDemoKeypad[button - 1], status_message);
  }
  // Has to follow the last change to the image, or the stored checksum would not match the bytes.
  ComputeImageChecksum(image);
}

std::vector<uint8_t> HeadMemory(const ControlHeadImage& image) {
  const int memory =
      image.SizeClass == HeadSize::TwoK ? BusMap::kControlHeadSize2K : BusMap::kControlHeadSize8K;
  // The device memory can be larger than the part the image uses; the bytes after BytesInUse stay
  // zero.
  std::vector<uint8_t> bytes(static_cast<size_t>(memory), 0);
  std::copy_n(image.bytes.begin(), BytesInUse(image), bytes.begin());
  return bytes;
}

std::vector<uint8_t> BlankHeadMemory(HeadSize size, HeadUnit unit) {
  ControlHeadImage image;
  Blank(image, size, unit);
  ComputeImageChecksum(image);
  return HeadMemory(image);
}

std::vector<uint8_t> DemoHeadMemory(HeadUnit unit) {
  ControlHeadImage image;
  BuildDemoControlHead(image, unit);
  return HeadMemory(image);
}

void AddDemoHeads(sim::SimulatedBus& bus) {
  // The first argument marks the rear head, so it must agree with the unit whose memory is passed.
  bus.Add(sim::MakeControlHead(false, DemoHeadMemory(HeadUnit::Front)));
  bus.Add(sim::MakeControlHead(true, DemoHeadMemory(HeadUnit::Rear)));
}

std::vector<uint8_t> DemoHeadDataFile() {
  ControlHeadImage image;
  BuildDemoControlHead(image, HeadUnit::Front);
  return EncodeControlHeadDataFile(image);
}
