// A control head data file of any length and content: the length check,
// the decoding into the image, the size layout and section pointers taken
// from it, the checksum test and the printed report of both units to the
// memory printer. The report is printed whatever the checksum says: a
// hostile file can always carry a right one.

#include <string>

#include "controlhead/control_head_data_file.hpp"
#include "controlhead/control_head_image.hpp"
#include "controlhead/control_head_programmer.hpp"
#include "controlhead/control_head_report.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

// A file written back from the decoded image reads in as the same image.
void CheckRoundTrip(const ControlHeadImage& image) {
  ControlHeadImage again;
  FUZZ_CHECK(DecodeControlHeadDataFile(EncodeControlHeadDataFile(image), again));
  FUZZ_CHECK(again.bytes == image.bytes);
  FUZZ_CHECK(again.SizeClass == image.SizeClass);
  FUZZ_CHECK(again.RadioDescription == image.RadioDescription);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHost fuzz;
  ControlHeadImage image;
  ClearControlHeadImage(image);
  if (!DecodeControlHeadDataFile(std::span<const uint8_t>(data, size), image)) return 0;
  FUZZ_CHECK(image.RadioDescription.size() <= static_cast<size_t>(kHeadDescriptionLength));
  CheckRoundTrip(image);

  SetSizeLayout(image, image.SizeClass);
  LoadImagePointers(image);
  (void)CheckImageChecksum(image);
  (void)KeypadHasStatusOrMessage(image);
  (void)DecodeNamesForReport(image);
  for (HeadUnit unit : {HeadUnit::Front, HeadUnit::Rear}) {
    host::Host& host = fuzz.Reset();
    PrintControlHead(host, image, unit);
    FUZZ_CHECK(!fuzz.test.printer.output.empty());
  }
  return 0;
}
