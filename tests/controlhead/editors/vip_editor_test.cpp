// The vehicle interface port editor through the in-memory terminal: the
// lines of the head or of the DEK units, stepping a function, the ports
// out of the image while it runs, N with the rules, the 2K VRS SWITCH
// lock, the emergency switch warning and the reminder page, and help.

#include "controlhead/editors/vip_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/vip_ports.hpp"
#include "tests/controlhead/editors/head_editor_rig.hpp"
#include "tests/controlhead/head_image_fixture.hpp"

namespace {

namespace map = ControlHeadMap;
namespace In = VipInputFunction;
namespace Out = VipOutputFunction;
using host::ext::Down;
using host::ext::Left;
using host::ext::Up;

struct VipRig : HeadEditorRig {
  explicit VipRig(ControlHeadImage start) : HeadEditorRig(std::move(start)) {}
  explicit VipRig(int units = 0, const KeyRecords& keys = {}, const LampRecords& lamps = {})
      : HeadEditorRig(HeadWith(units, keys, lamps)) {}
  bool Run() { return HeadEditorRig::Run(RunVipEditor); }
};

// The text at (column, row), as long as want.
std::string TextAt(const host::TextScreen& s, int column, int row, const std::string& want) {
  return s.TextAt(column, row, static_cast<int>(want.size()));
}

TEST(VipScreenTest, ABlankImageShowsTheHeadsSixPortsWithoutFunctions) {
  VipRig rig;
  EXPECT_FALSE(rig.Run());
  const host::TextScreen& s = rig.t.Screen();
  EXPECT_EQ(s.TextAt(1, 1, 34), "VEHICLE INTERFACE PORT PROGRAMMING");
  EXPECT_EQ(s.TextAt(68, 1, 11), "H  for help");
  EXPECT_EQ(s.TextAt(38, 1, 25), "Conventional ORLIND K4400");
  const std::string header = "  PORT              FUNCTION              VIP PIN #";
  EXPECT_EQ(TextAt(s, 14, 4, header), header);
  // The label and number from column 12, the function from 33 and the pin
  // from 51.
  const char* labels[] = {" VIP INPUT  1", " VIP INPUT  2", " VIP INPUT  3",
                          " VIP OUTPUT 1", " VIP OUTPUT 2", " VIP OUTPUT 3"};
  const char* pins[] = {"       PIN 4 ", "       PIN 3 ", "       PIN 37 ",
                        "       PIN 2 ", "       PIN 1 ", "       PIN 34 "};
  for (int line = 1; line <= 6; ++line) {
    const std::string want = std::string(labels[line - 1]) + std::string(8, ' ') + "NO FUNCTION" +
                             std::string(7, ' ') + pins[line - 1];
    EXPECT_EQ(TextAt(s, 12, line + 5, want), want) << line;
  }
  EXPECT_EQ(Trim(s.RowText(12)), "");
  EXPECT_EQ(Trim(s.RowText(14)), "");
  EXPECT_TRUE(Reversed(s, 12, 6));
  EXPECT_TRUE(Reversed(s, 60, 6));
  EXPECT_FALSE(Reversed(s, 12, 7));
}

TEST(VipScreenTest, TwoDekUnitsShowTwelveLinesWithTheDekPins) {
  VipRig rig(2);
  rig.t.terminal.Press(Up);  // to the last line
  EXPECT_FALSE(rig.Run());
  const host::TextScreen& s = rig.t.Screen();
  const std::string unit1 = "DEK UNIT 1          FUNCTION            DEK VIP PIN #";
  const std::string unit2 = "DEK UNIT 2          FUNCTION            DEK VIP PIN #";
  EXPECT_EQ(TextAt(s, 14, 4, unit1), unit1);
  EXPECT_EQ(TextAt(s, 14, 14, unit2), unit2);
  EXPECT_EQ(s.TextAt(12, 6, 14), " VIP INPUT  1 ");
  EXPECT_EQ(s.TextAt(51, 6, 14), "       PIN 15 ");
  EXPECT_EQ(s.TextAt(51, 9, 14), "       PIN 43 ");
  EXPECT_EQ(s.TextAt(12, 16, 14), " VIP INPUT  4 ");
  EXPECT_EQ(s.TextAt(51, 18, 14), "       PIN 17 ");
  EXPECT_EQ(s.TextAt(12, 21, 14), " VIP OUTPUT 6 ");
  EXPECT_EQ(s.TextAt(51, 21, 14), "       PIN 45 ");
  EXPECT_TRUE(Reversed(s, 12, 21));

  VipRig one(1);
  EXPECT_FALSE(one.Run());
  EXPECT_EQ(one.t.Screen().TextAt(14, 4, 10), "DEK UNIT 1");
  EXPECT_EQ(Trim(one.t.Screen().RowText(14)), "");
  EXPECT_EQ(one.t.Screen().TextAt(51, 8, 14), "       PIN 17 ");
}

TEST(VipScreenTest, RightAndLeftStepThroughTheFunctionsOfTheLine) {
  VipRig rig;
  // Input 1: Right to EMERGENCY SWITCH, Left back, Left to VIP STATUS 6.
  // Output 1 (line 4): Left to SPEAKER POD; 5 Rights go round to it again.
  rig.Rights(1).t.terminal.Press(Left).Press(Left).Press(Down).Press(Down).Press(Down).Press(Left);
  rig.Rights(5);
  EXPECT_FALSE(rig.Run());
  EXPECT_EQ(rig.AtKey(1).TextAt(33, 6, 18), "EMERGENCY SWITCH  ");
  EXPECT_TRUE(Reversed(rig.AtKey(1), 33, 6));
  EXPECT_EQ(rig.AtKey(2).TextAt(33, 6, 25), "NO FUNCTION              ");
  EXPECT_EQ(rig.AtKey(3).TextAt(33, 6, 18), "VIP STATUS 6      ");
  EXPECT_EQ(rig.AtKey(7).TextAt(33, 9, 18), "SPEAKER POD       ");
  EXPECT_EQ(rig.AtKey(8).TextAt(33, 9, 25), "NO FUNCTION              ");
  EXPECT_EQ(rig.AtKey(9).TextAt(33, 9, 18), "HORN              ");
  EXPECT_EQ(rig.t.Screen().TextAt(33, 9, 18), "SPEAKER POD       ");
}

TEST(VipScreenTest, ThePortsAreOutOfTheImageWhileTheEditorRunsAndComeBackOnN) {
  const KeyRecord ring = {0x00, 0x90, 0x05, 0x00, 0x00, 0x40, 0x2F};
  const KeyRecord odd = {0x00, 0x90, 0x07, 0x00, 0x00, 0x40, 0x2E};
  const LampRecord transfer = {0x00, 0x05, 0x01, 13, 0x00};
  VipRig running(0, {{6, ring}, {7, odd}}, {transfer});
  EXPECT_FALSE(running.Run());
  EXPECT_EQ(running.image.bytes, HeadWith(0, {}, {}).bytes);
  EXPECT_EQ(running.t.Screen().TextAt(33, 6, 18), "HORN RING         ");
  EXPECT_EQ(running.t.Screen().TextAt(33, 7, 25), "NO FUNCTION              ");

  // N stores them again; the unrecognised record stays blank.
  VipRig left(0, {{6, ring}, {7, odd}}, {transfer});
  left.t.terminal.Type("N");
  EXPECT_TRUE(left.Run());
  EXPECT_EQ(left.image.bytes, HeadWith(0, {{6, ring}}, {transfer}).bytes);
}

TEST(VipScreenTest, ARuleBrokenKeepsTheEditorOpenWithItsMessage) {
  VipRig rig;
  // HORN RING on input 1: N refused; HORN TRANSFER on output 3 (line 6,
  // three Rights): N leaves.
  rig.Rights(2).t.terminal.Type("N").Press(Up);
  rig.Rights(3).t.terminal.Type("N");
  EXPECT_TRUE(rig.Run());
  const host::TextScreen& refused = rig.AtKey(3);
  EXPECT_EQ(Trim(refused.RowText(25)),
            "An output VIP must be HORN TRANSFER to use HORN RING as an input VIP.");
  EXPECT_EQ(refused.TextAt(1, 1, 34), "VEHICLE INTERFACE PORT PROGRAMMING");
  EXPECT_TRUE(Reversed(refused, 12, 6));
  EXPECT_EQ(rig.image.bytes, HeadWith(0, {{6, {0x00, 0x90, 0x05, 0x00, 0x00, 0x40, 0x2F}}},
                                      {{0x00, 0x05, 0x01, 13, 0x00}})
                                 .bytes);
}

// A 2K head has no VRS: an input with VRS SWITCH holds the cursor, and N
// does not store it.
TEST(VipScreenTest, On2KAnInputWithVrsSwitchHoldsTheCursor) {
  VipRig rig(BlankHead(HeadSize::TwoK));
  rig.Rights(6).t.terminal.Press(Down).Press(Up).Type("N").Press(Left).Press(Down);
  EXPECT_FALSE(rig.Run());
  for (size_t key : {7u, 8u, 9u}) {
    const host::TextScreen& held = rig.AtKey(key);
    EXPECT_EQ(Trim(held.RowText(25)), "VRS requires an Eight K EEProm (Q250).") << key;
    EXPECT_TRUE(Reversed(held, 12, 6)) << key;
  }
  EXPECT_EQ(rig.Beeps(), 3u);
  EXPECT_EQ(rig.AtKey(7).TextAt(33, 6, 18), "VRS SWITCH        ");
  // Another function lets it go.
  EXPECT_TRUE(Reversed(rig.t.Screen(), 12, 7));
  EXPECT_EQ(Trim(rig.t.Row(25)), "");

  // An 8K head takes VRS SWITCH.
  VipRig eight;
  eight.Rights(6).t.terminal.Press(Down).Type("N");
  EXPECT_TRUE(eight.Run());
  EXPECT_EQ(eight.Beeps(), 0u);
  EXPECT_EQ(KeyAt(eight.image, 6), (KeyRecord{0x12, 0x90, 0x01, 0x00, 0x00, 0x40, 0x2F}));
}

TEST(VipScreenTest, AnEmergencySwitchBringsTheWarningPageWithItsPlace) {
  struct Case {
    int units;
    int downs;  // to the emergency input's line
    const char* place;
    bool reminder;
  };
  const Case cases[] = {
      {0, 0, "              to the Control Head ", false},
      {1, 2, "              to DEK Unit 1 ", false},
      {2, 7, "              to DEK Unit 2 ", true},
  };
  for (const Case& c : cases) {
    VipRig rig(c.units);
    // With two units VIP STATUS 1 goes on inputs 1 and 4 as well.
    if (c.units == 2) {
      rig.Rights(7);
      for (int i = 0; i < 6; ++i) rig.t.terminal.Press(Down);
      rig.Rights(7).t.terminal.Press(Down);
      for (int i = 0; i < 6; ++i) rig.t.terminal.Press(Up);
    }
    for (int i = 0; i < c.downs; ++i) rig.t.terminal.Press(Down);
    rig.Rights(1).t.terminal.Type("N").Press(Down).Type("N");
    EXPECT_TRUE(rig.Run()) << c.units;
    const host::TextScreen& page = rig.t.terminal.Snapshots().back();
    EXPECT_EQ(page.TextAt(1, 1, 34), "VEHICLE INTERFACE PORT PROGRAMMING") << c.units;
    EXPECT_EQ(page.TextAt(30, 24, 19), "Press N to continue");
    const std::string first =
        "              The Emergency Switch (normally closed) must be connected ";
    EXPECT_EQ(TextAt(page, 1, 10, first), first);
    const std::string place = c.place;
    EXPECT_EQ(page.TextAt(1, 11, static_cast<int>(place.size()) + 40),
              place + "prior to the completion of programming. ")
        << c.units;
    EXPECT_EQ(page.TextAt(1, 14, 40), "              programming verification. ");
    EXPECT_EQ(Trim(page.RowText(18)),
              c.reminder ? "Reminder :  Duplicate input VIPs exist on each DEK Unit." : "")
        << c.units;
    EXPECT_EQ(Trim(page.RowText(20)), "") << c.units;
    // The page is drawn again after Down, and N ends the editor.
    EXPECT_EQ(rig.Beeps(), 0u);
  }
}

TEST(VipScreenTest, TwoUnitsWithTheSameFunctionsOnEachShowTheReminderPage) {
  VipRig rig(2);
  // LIGHTS on output 1 (line 4) and output 4 (line 10).
  rig.t.terminal.Press(Down).Press(Down).Press(Down);
  rig.Rights(2);
  for (int i = 0; i < 6; ++i) rig.t.terminal.Press(Down);
  rig.Rights(2).t.terminal.Type("N").Type("N");
  EXPECT_TRUE(rig.Run());
  const host::TextScreen& page = rig.t.terminal.Snapshots().back();
  const std::string reminder = "       Reminder :  Duplicate output VIPs exist on each DEK Unit.";
  EXPECT_EQ(TextAt(page, 1, 13, reminder), reminder);
  EXPECT_EQ(Trim(page.RowText(8)), "");
  EXPECT_EQ(page.TextAt(30, 24, 19), "Press N to continue");
  const VipPortFunctions stored = DecodeVipOutputs(static_cast<const ControlHeadImage&>(rig.image));
  EXPECT_EQ(stored[0], Out::Lights);
  EXPECT_EQ(stored[3], Out::Lights);
  EXPECT_EQ(UsedLamps(rig.image).size(), 12u);

  // Without duplicates no page: N ends the editor at once.
  VipRig plain(2);
  plain.t.terminal.Type("N");
  EXPECT_TRUE(plain.Run());
  EXPECT_EQ(plain.t.terminal.Snapshots().size(), 1u);
}

TEST(VipScreenTest, HelpShowsItsLegendAndReturns) {
  VipRig rig;
  rig.t.terminal.Press(Down).Type("H").Type("N");
  EXPECT_FALSE(rig.Run());
  const host::TextScreen& help = rig.AtKey(2);
  const std::string back = "           Press  N  to return to VEHICLE INTERFACE PORT PROGRAMMING";
  EXPECT_EQ(TextAt(help, 1, 1, back), back);
  EXPECT_EQ(help.TextAt(1, 20, 29), "      \x1A - Edit selected value");
  EXPECT_EQ(help.TextAt(1, 22, 24), "      \x18 - Move cursor up");
  EXPECT_TRUE(Reversed(rig.t.Screen(), 12, 7));
}

}  // namespace
