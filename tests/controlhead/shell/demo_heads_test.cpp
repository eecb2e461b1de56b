// The demo control heads: blank 8K images with three siren tones on the
// keypad that khedit takes from a read or a load, the bus of `khedit
// --simulate` serving exactly them, the demo folder shipping the front one
// as DEMO.KHD, and the head memories the tests use.

#include "controlhead/shell/demo_heads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "controlhead/editors/button_functions.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "controlhead/shell/control_head_report.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"

namespace {

TEST(DemoControlHead, PassesTheChecksOfAReadAndNamesItsKeypadFunctions) {
  // Both units run the same checks, so front and rear differ only in the unit type byte expected
  // below.
  for (HeadUnit unit : {HeadUnit::Front, HeadUnit::Rear}) {
    ControlHeadImage image;
    BuildDemoControlHead(image, unit);
    // The checksum test gives false for a good image, while the header test below gives true for
    // one.
    EXPECT_FALSE(CheckImageChecksum(image));
    EXPECT_TRUE(ImageHeaderMatchesLayout(image));
    EXPECT_EQ(image.Byte(ControlHeadMap::UnitType), unit == HeadUnit::Rear
                                                        ? ControlHeadMap::RearUnitType
                                                        : ControlHeadMap::FrontUnitType);
    const KeypadFunctions keypad = DecodeKeypadButtons(image);
    EXPECT_EQ(keypad[0], KeypadFunction::Wail);
    EXPECT_EQ(keypad[1], KeypadFunction::Yelp);
    EXPECT_EQ(keypad[2], KeypadFunction::Hilo);
    // The fourth button must decode as unassigned, which shows that the demo sets no tone beyond
    // the first three.
    EXPECT_EQ(keypad[3], KeypadFunction::NoFunction);
    std::string report;
    for (const auto& section : ControlHeadReportSections(image, unit)) {
      // The newline after each line keeps a name from being matched across the end of one line and
      // the start of the next.
      for (const std::string& line : section) report += line + "\n";
    }
    for (const char* name : {"WAIL", "YELP", "HILO"}) {
      EXPECT_NE(report.find(name), std::string::npos) << name;
    }
  }
}

TEST(DemoControlHead, TheBusServesBothDemoHeadsAndNothingElse) {
  sim::SimulatedBus bus;
  AddDemoHeads(bus);
  for (HeadUnit unit : {HeadUnit::Front, HeadUnit::Rear}) {
    ControlHeadImage head;
    BuildDemoControlHead(head, unit);
    const auto& memory =
        bus.Find(unit == HeadUnit::Rear ? sim::kRearHeadName : sim::kFrontHeadName)->Memory();
    // This has to stop the test on a wrong size: std::equal below takes its length from head.bytes
    // alone and would read past the end of a shorter memory.
    ASSERT_EQ(memory.size(), 8192u);
    EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), memory.begin()));
    EXPECT_EQ(memory, DemoHeadMemory(unit));
  }
  EXPECT_EQ(bus.Find(sim::kRadioName), nullptr);
}

TEST(HeadMemoryTest, ABlankHeadOfEachSizeHoldsItsImageAndZeros) {
  for (HeadSize size : {HeadSize::TwoK, HeadSize::EightK}) {
    const std::vector<uint8_t> memory = BlankHeadMemory(size, HeadUnit::Rear);
    ControlHeadImage image;
    CreateBlankImage(image, size, HeadUnit::Rear);
    SetSizeLayout(image, size);
    LoadImagePointers(image);
    // The checksum comes last, once the blank contents, size layout and pointers are in place, so
    // that it covers the finished image.
    ComputeImageChecksum(image);
    const size_t used = static_cast<size_t>(BytesInUse(image));
    ASSERT_EQ(memory.size(), size == HeadSize::TwoK ? 2048u : 8192u);
    // Only the first `used` bytes are compared with the image; the rest of the memory, up to 2048
    // or 8192 bytes, must be zero.
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + used, image.bytes.begin()));
    EXPECT_TRUE(std::all_of(memory.begin() + used, memory.end(), [](uint8_t b) { return b == 0; }));
  }
}

// The shipped DEMO.KHD is the demo front head; after a change to the demo,
// `build/bin/make_demo_files demo` writes it again.
TEST(DemoFolder, ShipsTheDemoFrontHeadAsDemoKhd) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set: the demo folder is not known";
  // Binary mode keeps the bytes untranslated on every platform, which the exact comparison below
  // needs.
  std::ifstream in(std::string(source) + "/demo/DEMO.KHD", std::ios::binary);
  ASSERT_TRUE(in) << "demo/DEMO.KHD is missing";
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  EXPECT_EQ(shipped, DemoHeadDataFile())
      << "demo/DEMO.KHD differs from the demo head: run build/bin/make_demo_files demo";
  ControlHeadImage head;
  // This decodes the freshly built file, not the shipped bytes, so it still tells something when
  // the comparison above fails.
  ASSERT_TRUE(DecodeControlHeadDataFile(DemoHeadDataFile(), head));
  EXPECT_EQ(head.SizeClass, HeadSize::EightK);
}

}  // namespace
