// The DTMF option beside the 1200-series smart status kind, both chosen as
// the system configuration step chooses them (each section and the board
// with its defaults), each edited on its own screens in turn: the decoder
// muting and the horn and lights interlocks hold in both directions,
// whichever option was switched on first, and an image with both horn and
// lights settings on leaves neither locked after a visit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "radio/model/mode_table.hpp"
#include "radio/options/dtmf_screens.hpp"
#include "radio/options/signalling_1200.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kFunctionsByte = map::DtmfSection + map::DtmfFunctionsPos;

std::string Down(int n) {
  return std::string(static_cast<size_t>(n), '2');
}

class DtmfBeside1200Test : public OptionEditorTest {
 protected:
  DtmfBeside1200Test() {
    options.DtmfTelephone.value = true;
    options.SmartStatus.value = true;
    ApplyOptionChanges(plug, options, plug.Byte(map::UserModeCount));
    options.DtmfTelephone.FoundCopy = true;
    options.SmartStatus.FoundCopy = true;
  }

  // The DTMF screens: keys on the settings screen, then N.
  TestHost& Dtmf(const std::string& keys) { return Run(DtmfEditor, "N" + keys + "N"); }
  // The smart status screens: keys on the page screen (after the system
  // and status screens), then N. Page items: 4 muting, 5 external alarms,
  // 6 alarm state retained, 7 horn and light default.
  TestHost& SmartStatus(const std::string& keys) {
    return Run(SmartStatusEditor, "NN" + keys + "N");
  }

  // Row 25 as the N that left the screens was asked for.
  static std::string LastMessage(const TestHost& t) {
    return Trim(t.terminal.Snapshots().back().RowText(25));
  }
  uint8_t& BoardDecode() { return plug.SignallingBoardImage[map::BoardDecodePos]; }
  int BoardMuting() const { return plug.SignallingBoardImage[map::BoardMutingPos] >> 6; }
  bool DtmfHornLights() const { return (plug.Byte(map::DtmfSection) & 0x20) != 0; }
};

TEST_F(DtmfBeside1200Test, MutingInBothDirections) {
  const std::string refused =
      "AND Muting is not allowed with VKD-600 or VKD1200 Decoder AND or DATA Muting";
  // The smart status select call muting starts at AND: DTMF AND muting is
  // refused.
  TestHost& first = Dtmf("6");
  EXPECT_EQ(plug.Byte(kFunctionsByte), 0x0F);
  EXPECT_EQ(LastMessage(first), refused);
  // The smart status muting to OR; DTMF AND muting is then allowed.
  SmartStatus(Down(3) + "6");
  EXPECT_EQ(BoardMuting(), 1);
  TestHost& second = Dtmf("6");
  EXPECT_EQ(plug.Byte(kFunctionsByte), 0x07);
  EXPECT_EQ(LastMessage(second), "");
  // With DTMF AND muting on, the smart status muting goes from OR only to
  // NONE, with the prompt.
  TestHost& third = SmartStatus(Down(3) + "6");
  EXPECT_EQ(BoardMuting(), 3);
  EXPECT_EQ(Trim(third.terminal.Snapshots().back().RowText(25)),
            "Data and And Muting are not compatible with DTMF/Phone Decode.");
  // NONE does not hold the DTMF muting off: it stays AND.
  Dtmf("");
  EXPECT_EQ(plug.Byte(kFunctionsByte), 0x07);
}

TEST_F(DtmfBeside1200Test, HornAndLightsWithThe1200SeriesFirst) {
  // Alarms on and alarm state retained: DTMF horn and lights is refused.
  SmartStatus(Down(4) + "6" + "2" + "6");
  EXPECT_EQ(BoardDecode(), 0x18);
  TestHost& retained = Dtmf(Down(10) + "6");
  EXPECT_FALSE(DtmfHornLights());
  EXPECT_EQ(LastMessage(retained),
            "DTMF HORN & LIGHT alarms can't be active if VKD1200 retains HORN & LIGHT state");
  // Not retained, but the default HORN ON: refused with the other message.
  SmartStatus(Down(5) + "6" + "2" + "6");
  EXPECT_EQ(BoardDecode(), 0x28);
  TestHost& horn = Dtmf(Down(10) + "6");
  EXPECT_FALSE(DtmfHornLights());
  EXPECT_EQ(LastMessage(horn),
            "DTMF HORN & LIGHTS can't be ON unless VKD1200 HORN AND LIGHT DEFAULT is OFF");
  // The default back to H&L OFF: DTMF horn and lights switches on.
  SmartStatus(Down(6) + "4");
  EXPECT_EQ(BoardDecode(), 0x08);
  Dtmf(Down(10) + "6");
  EXPECT_TRUE(DtmfHornLights());
}

TEST_F(DtmfBeside1200Test, HornAndLightsWithDtmfFirst) {
  Dtmf(Down(10) + "6");
  ASSERT_TRUE(DtmfHornLights());
  // The smart status alarms on; retaining their state and a default other
  // than H&L OFF are refused.
  TestHost& page = SmartStatus(Down(4) + "6" + "2" + "6" + "2" + "6");
  EXPECT_EQ(BoardDecode(), 0x08);
  const std::vector<std::string> messages = MessageHistory(page);
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "HORN & LIGHTS state can't be retained if DTMF/Phone HORN & LIGHTS is ON"),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "HORN & LIGHTS must default to OFF if DTMF/Phone HORN & LIGHTS is ON"),
            messages.end());
  // DTMF horn and lights off again: the alarm state can be retained.
  Dtmf(Down(10) + "4");
  SmartStatus(Down(5) + "6");
  EXPECT_EQ(BoardDecode(), 0x18);
}

TEST_F(DtmfBeside1200Test, BothHornAndLightsSettingsOnInAnImage) {
  // DTMF horn and lights on and the 1200-series retaining its alarm state,
  // as an image from elsewhere may hold them: whichever screens are visited
  // first settle it, and afterwards each setting can be switched.
  for (const bool dtmf_first : {true, false}) {
    plug.Byte(map::DtmfSection) |= 0x20;
    BoardDecode() = 0x18;
    if (dtmf_first) {
      // Entering DTMF takes its horn and lights off; the state retained can
      // then be switched off and on.
      TestHost& t = Dtmf("");
      EXPECT_FALSE(DtmfHornLights());
      EXPECT_EQ(t.terminal.Snapshots().back().TextAt(52, 18, 5), " OFF ");
      SmartStatus(Down(5) + "6");
      EXPECT_EQ(BoardDecode(), 0x08);
      SmartStatus(Down(5) + "6");
      EXPECT_EQ(BoardDecode(), 0x18);
    } else {
      // The smart status screens clear the retained state on leaving; DTMF
      // horn and lights can then be switched off and on.
      SmartStatus("");
      EXPECT_EQ(BoardDecode(), 0x08);
      EXPECT_TRUE(DtmfHornLights());
      Dtmf(Down(10) + "4");
      EXPECT_FALSE(DtmfHornLights());
      Dtmf(Down(10) + "6");
      EXPECT_TRUE(DtmfHornLights());
    }
  }
}

}  // namespace
