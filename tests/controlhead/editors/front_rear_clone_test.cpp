// The front/rear clone: a front image turned into the rear one and back,
// byte for byte (only the unit's own bytes and the ports change), the
// SPEAKER POD found and removed in either direction, the clone screen with
// its two options, and an image of neither unit type.

#include "controlhead/editors/front_rear_clone.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/button_functions.hpp"
#include "controlhead/editors/dek_buttons.hpp"
#include "controlhead/editors/display_names.hpp"
#include "controlhead/editors/vip_ports.hpp"
#include "tests/controlhead/editors/head_editor_rig.hpp"
#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;
namespace Out = VipOutputFunction;
using host::ext::Down;
using host::ext::Left;
using host::ext::Right;
using host::ext::Up;

constexpr KeyRecord kFrontKeyOne = {0x00, 0x90, 0x02, 0x00, 0x00, 0x40, 0x31};

// A front image with something in every table: keypad, indicator (with its
// lamps), a DEK unit with a button, a mode name, HORN RING on input 1 and
// HORN on output 1 of DEK unit 1, and the SPEAKER POD on output 2.
ControlHeadImage Programmed() {
  ControlHeadImage image = BlankHead(HeadSize::EightK, HeadUnit::Front);
  bool status = false;
  AssignKeypadFunction(image, 1, KeypadFunction::Wail, status);
  AssignIndicatorFunction(image, 1, IndicatorFunction::Emer);
  image.Byte(map::DekUnitCount) = 1;
  AssignDekFunction(image, 3, DekFunction::Msg, 4);
  DisplayNames names = ReadDisplayNames(image);
  names.counts[ModeNames] = 1;
  names.lists[ModeNames][0] = "ALPHA      ";
  PackNames(image, names);
  VipPortFunctions inputs, outputs;
  inputs.fill(kNoVipFunction);
  outputs.fill(kNoVipFunction);
  inputs[0] = VipInputFunction::HornRing;
  outputs[0] = Out::Horn;
  outputs[1] = Out::SpeakerPod;
  StoreVipSettings(image, inputs, outputs, 1);
  return image;
}

// The offsets where two images differ.
std::set<int> Differences(const ControlHeadImage& a, const ControlHeadImage& b) {
  std::set<int> at;
  for (int i = 0; i < map::ImageBytes; ++i) {
    if (a.Byte(i) != b.Byte(i)) at.insert(i);
  }
  return at;
}

TEST(CloneTest, FrontToRearAndBackChangesOnlyTheUnitsOwnBytesAndErasesThePorts) {
  const ControlHeadImage front = Programmed();
  ASSERT_EQ(DecodeVipOutputs(front)[1], Out::SpeakerPod);
  // The same image without its ports is what both clones keep.
  ControlHeadImage portless = front;
  DecodeVipInputs(portless, true);
  DecodeVipOutputs(portless, true);
  ASSERT_EQ(UsedLamps(portless).size(), UsedLamps(front).size() - 2);

  ControlHeadImage image = front;
  HeadUnit unit = HeadUnit::Front;
  CloneFrontRear(image, unit);
  EXPECT_EQ(unit, HeadUnit::Rear);
  EXPECT_EQ(image.Byte(map::UnitType), 6);
  EXPECT_EQ(KeyAt(image, 1), BlankKeyRecord);
  // Against the portless front image only byte 6 and key record 1 differ.
  const int key_one = map::Sections8K.key_table;
  EXPECT_EQ(Differences(image, portless),
            (std::set<int>{map::UnitType, key_one + 1, key_one + 2, key_one + 5, key_one + 6}));
  EXPECT_EQ(DecodeKeypadButtons(image), DecodeKeypadButtons(front));
  EXPECT_EQ(ReadDisplayNames(image).lists[ModeNames][0], "ALPHA      ");

  // The rear image's own SPEAKER POD begins with 05 and goes with the clone
  // back.
  VipPortFunctions none, pod;
  none.fill(kNoVipFunction);
  pod = none;
  pod[2] = Out::SpeakerPod;
  StoreVipSettings(image, none, pod, 1);
  EXPECT_EQ(UsedLamps(image).back(), (LampRecord{0x05, 0x01, 0x01, 27, 0x00}));
  EXPECT_EQ(DecodeVipOutputs(image), pod);

  CloneFrontRear(image, unit);
  EXPECT_EQ(unit, HeadUnit::Front);
  EXPECT_EQ(image.Byte(map::UnitType), 5);
  EXPECT_EQ(KeyAt(image, 1), kFrontKeyOne);
  EXPECT_EQ(image.bytes, portless.bytes);
}

TEST(CloneTest, ABlankImageSwapsItsUnitBytes) {
  ControlHeadImage image = BlankHead(HeadSize::EightK, HeadUnit::Front);
  HeadUnit unit = HeadUnit::Front;
  CloneFrontRear(image, unit);
  EXPECT_EQ(image.bytes, BlankHead(HeadSize::EightK, HeadUnit::Rear).bytes);
  CloneFrontRear(image, unit);
  EXPECT_EQ(image.bytes, BlankHead(HeadSize::EightK, HeadUnit::Front).bytes);
}

struct CloneRig : HeadEditorRig {
  CloneRig(ControlHeadImage start, HeadUnit selected)
      : HeadEditorRig(std::move(start)), unit(selected) {}
  bool Run() {
    return HeadEditorRig::Run([&](HeadEditorContext& context) { RunCloneScreen(context, unit); });
  }
  HeadUnit unit;
};

TEST(CloneScreenTest, ShowsBothOptionsWithTheExitCurrent) {
  CloneRig rig(BlankHead(HeadSize::EightK, HeadUnit::Rear), HeadUnit::Front);
  EXPECT_FALSE(rig.Run());
  const host::TextScreen& s = rig.t.Screen();
  EXPECT_EQ(s.TextAt(23, 3, 30), "FRONT/REAR CONTROL HEAD (Q240)");
  EXPECT_EQ(s.At(23, 3).Foreground(), kWhite);
  EXPECT_EQ(s.TextAt(5, 5, 70),
            "SELECT CLONE FRONT/REAR TO CONVERT THE CURRENT EEPROM PROGRAMMING INTO");
  EXPECT_EQ(s.TextAt(5, 6, 69),
            "A COMPANION PROGRAM FOR THE OTHER CONTROL UNIT.  ALL KEY, BUTTON, AND");
  EXPECT_EQ(s.TextAt(5, 7, 71),
            "NAME PROGRAMMING WILL BE UNCHANGED BUT, VIP PROGRAMMING WILL BE ERASED.");
  EXPECT_EQ(s.At(5, 7).Foreground(), kLightGrey);
  EXPECT_EQ(s.At(40, 7).Foreground(), kWhite);
  EXPECT_EQ(s.TextAt(5, 8, 69),
            "IMPORTANT, EDIT THE VIP OUTPUTS TO ADD THE SPEAKER POD AFTER CLONING.");
  EXPECT_EQ(s.TextAt(13, 11, 48), " EXIT back to the MAIN MENU and MAKE NO CHANGES ");
  EXPECT_TRUE(Reversed(s, 13, 11));
  // The selection follows the rear image's unit type.
  EXPECT_EQ(s.TextAt(13, 12, 48), "   CLONE the REAR PROGRAM as a FRONT PROGRAM    ");
  EXPECT_FALSE(Reversed(s, 13, 12));
  EXPECT_EQ(s.TextAt(7, 22, 16), "\x18 - Move curser ");
  EXPECT_EQ(s.TextAt(26, 23, 21), "N - Go to next screen");
  EXPECT_EQ(rig.unit, HeadUnit::Rear);
  EXPECT_FALSE(s.CursorVisible());
}

TEST(CloneScreenTest, EveryArrowSwitchesTheOptionAndNActsOnTheCurrentOne) {
  struct Case {
    const char* name;
    std::vector<uint8_t> arrows;
    bool cloned;
  };
  const Case cases[] = {
      {"N on the exit", {}, false},
      {"Down", {Down}, true},
      {"Up", {Up}, true},
      {"Right", {Right}, true},
      {"Left then Right", {Left, Right}, false},
      {"Down and Up", {Down, Up}, false},
  };
  for (const Case& c : cases) {
    const ControlHeadImage front = Programmed();
    // The unit selected was rear: opening the screen makes it front.
    CloneRig rig(front, HeadUnit::Rear);
    for (uint8_t arrow : c.arrows) rig.t.terminal.Press(arrow);
    rig.t.terminal.Type("H").Type("N");
    EXPECT_TRUE(rig.Run()) << c.name;
    EXPECT_EQ(rig.unit, c.cloned ? HeadUnit::Rear : HeadUnit::Front) << c.name;
    EXPECT_EQ(rig.image.Byte(map::UnitType), c.cloned ? 6 : 5) << c.name;
    if (!c.cloned) {
      EXPECT_EQ(rig.image.bytes, front.bytes) << c.name;
    }
    // The screen is cleared on the way out.
    EXPECT_EQ(Trim(rig.t.Row(11)), "") << c.name;
    EXPECT_TRUE(rig.t.terminal.Tones().empty()) << c.name;
  }
}

TEST(CloneScreenTest, AnImageOfNeitherUnitTypeIsReportedAndClonedFromTheSelection) {
  ControlHeadImage odd = BlankHead(HeadSize::EightK, HeadUnit::Front);
  odd.Byte(map::UnitType) = 9;
  CloneRig rig(odd, HeadUnit::Rear);
  rig.t.terminal.Press(Down).Type("N");
  EXPECT_TRUE(rig.Run());
  const host::TextScreen& opened = rig.t.terminal.Snapshots().at(0);
  EXPECT_EQ(Trim(opened.RowText(25)),
            "BAD DATA FOUND - Select the INPUT SELECTION and start again.");
  EXPECT_TRUE(opened.At(20, 25).Blink());
  EXPECT_EQ(opened.TextAt(13, 12, 48), "   CLONE the REAR PROGRAM as a FRONT PROGRAM    ");
  EXPECT_EQ(Trim(rig.t.terminal.Snapshots().at(1).RowText(25)), "");
  // The selection was rear, so the image becomes a front one.
  EXPECT_EQ(rig.unit, HeadUnit::Front);
  EXPECT_EQ(rig.image.bytes, BlankHead(HeadSize::EightK, HeadUnit::Front).bytes);
}

}  // namespace
