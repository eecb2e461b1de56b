// RADIO PROGRAMMING: the moves that pass over the two headings, each item's
// steps as the text shown and the header byte written, and stored values the
// screen cannot produce itself (home mode 0, squelch above 4, both ignition
// bits set).

#include "radio/editors/radio_settings_editor.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "tests/support/editor_fixture.hpp"

namespace {

namespace map = CodePlugMap;

int RowOf(int item) {
  return item <= 8 ? item + 4 : item + 5;
}

int CurrentItem(const host::TextScreen& screen) {
  for (int item = 1; item <= 15; ++item) {
    if (screen.At(13, RowOf(item)).Background() == kLightGrey) return item;
  }
  return 0;
}

class RadioSettingsTest : public EditorFixture {
 protected:
  RadioSettingsTest() {
    plug.Byte(map::UserModeCount) = 16;
    plug.Byte(map::TotalModeCount) = 16;
  }
  // Runs the screen on a fresh terminal over keys, then N.
  TestHost& Run(const std::string& keys) {
    runs.emplace_back(std::make_unique<TestHost>());
    TestHost& host = *runs.back();
    UseShippedTexts(host, files);
    EXPECT_TRUE(RunOn(host, keys + "N", RadioSettingsEditor)) << keys;
    return host;
  }

  std::vector<std::unique_ptr<TestHost>> runs;
  host::DosFiles files;
};

TEST_F(RadioSettingsTest, DrawsTheTitleHeadingsAndStartsOnHomeMode) {
  TestHost& t = Run("");
  EXPECT_EQ(t.Text(1, 1, 17), "RADIO PROGRAMMING");
  EXPECT_EQ(t.Text(65, 1, 11), "H  for help");
  EXPECT_EQ(t.Text(35, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(t.Text(10, 5, 43), "RADIO                                      ");
  EXPECT_EQ(t.Text(10, 14, 43), "SCAN                                       ");
  EXPECT_EQ(t.Text(13, 6, 39), " HOME MODE.............................");
  EXPECT_EQ(t.Text(13, 20, 39), " SCAN TRANSMIT HANG TIME...............");
  EXPECT_EQ(CurrentItem(t.console.Screen()), 2);
}

TEST_F(RadioSettingsTest, MovesPassOverTheHeadingsBothWays) {
  struct Case {
    const char* keys;
    int current;
  };
  const Case cases[] = {
      {"8", 15},        // up from home mode wraps to the last item
      {"82", 2},        // and down from the last comes back
      {"222222", 8},    // down to ignition sense
      {"2222222", 10},  // then over the SCAN heading
      {"22222228", 8},  // and back up over it
      {"\r\r", 4},      // Enter moves as Down
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CurrentItem(Run(c.keys).console.Screen()), c.current) << c.keys;
  }
}

TEST_F(RadioSettingsTest, NoMovesWithoutABand) {
  plug.BandIndex = 0;
  EXPECT_EQ(CurrentItem(Run("22").console.Screen()), 2);
}

TEST_F(RadioSettingsTest, EachItemStepsItsByteAndShowsIt) {
  // The item, its byte before, the key ('6' Increment, '4' Decrement), the
  // byte after and the value shown at column 53.
  struct Step {
    int item;
    int offset;
    uint8_t before;
    char key;
    uint8_t after;
    const char* shown;
  };
  const Step steps[] = {
      {2, map::HomeMode, 16, '6', 1, " 1  "},
      {2, map::HomeMode, 1, '4', 16, " 16 "},
      {2, map::HomeMode, 0, '6', 1, " 1  "},   // a stored 0 steps up to 1
      {2, map::HomeMode, 0, '4', 16, " 16 "},  // and down to the user count
      {3, map::AlertVolumeByte, 15, '6', 0, " 0  "},
      {3, map::AlertVolumeByte, 0, '4', 15, " 15 "},
      {4, map::AlertToneFlags, 0xEF, '6', 0xFF, " YES "},
      {4, map::AlertToneFlags, 0xFF, '4', 0xEF, " NO  "},
      {5, map::DefaultSquelch, 4, '6', 0, " 0  "},
      {5, map::DefaultSquelch, 0, '4', 4, " 4  "},
      {5, map::DefaultSquelch, 7, '6', 7, " 7  "},  // above 4: no key changes it
      {5, map::DefaultSquelch, 9, '4', 9, " 1  "},  // shown as bits 2-0
      {6, map::AlertToneFlags, 0x00, '6', 0x01, " YES "},
      {7, map::AlertToneFlags, 0x01, '4', 0x09, " YES "},
      {8, map::RadioFlags, 0x01, '6', 0x05, " PTT INHIBIT      "},
      {8, map::RadioFlags, 0x05, '6', 0x03, " ALL TX INHIBITED "},
      {8, map::RadioFlags, 0x03, '6', 0x01, " UNIHIBITED       "},
      {8, map::RadioFlags, 0xF9, '4', 0xFB, " ALL TX INHIBITED "},
      {8, map::RadioFlags, 0x06, '6', 0x00, " UNIHIBITED       "},  // both bits set
      {8, map::RadioFlags, 0x06, '4', 0x04, " PTT INHIBIT      "},
      {10, map::RadioFlags, 0x01, '6', 0x11, " YES "},
      {11, map::RadioFlags, 0x09, '6', 0x01, " NO  "},
      {12, map::AlertToneFlags, 0xFB, '6', 0xFF, " YES "},
      {13, map::AlertToneFlags, 0x02, '4', 0x00, " NO  "},
      {14, map::ScanRxHangTime, 9, '6', 10, "  3.0 seconds "},
      {14, map::ScanRxHangTime, 0, '4', 255, " 76.5 seconds "},
      {15, map::ScanTxHangTime, 255, '6', 0, "  0.0 seconds "},
      {15, map::ScanTxHangTime, 1, '4', 0, "  0.0 seconds "},
  };
  for (const Step& s : steps) {
    plug.Byte(s.offset) = s.before;
    const int downs = s.item - 2 - (s.item > 9 ? 1 : 0);
    TestHost& t = Run(std::string(static_cast<size_t>(downs), '2') + s.key);
    const std::string where =
        "item " + std::to_string(s.item) + " from " + std::to_string(s.before);
    EXPECT_EQ(plug.Byte(s.offset), s.after) << where;
    const std::string shown = s.shown;
    EXPECT_EQ(t.Text(53, RowOf(s.item), static_cast<int>(shown.size())), shown) << where;
  }
}

TEST_F(RadioSettingsTest, ThreeDigitStoredNumbersKeepTheirTrailingBlank) {
  // From a file or a radio: bytes the screen would never step to.
  plug.Byte(map::HomeMode) = 120;
  plug.Byte(map::AlertVolumeByte) = 200;
  TestHost& t = Run("");
  EXPECT_EQ(t.Text(53, RowOf(2), 5), " 120 ");
  EXPECT_EQ(t.Text(53, RowOf(3), 5), " 200 ");
  // The highlight of the current item covers the blank too.
  EXPECT_EQ(t.console.Screen().At(57, RowOf(2)).Background(), kLightGrey);
  EXPECT_EQ(t.console.Screen().At(58, RowOf(2)).Background(), kBlack);
}

TEST_F(RadioSettingsTest, HelpShowsTheFrameAndRedrawsWithTheSameItem) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  TestHost& t = Run("2HN");
  const auto& shots = t.terminal.Snapshots();
  ASSERT_GE(shots.size(), 3u);
  const host::TextScreen& help = shots[shots.size() - 2];
  EXPECT_EQ(help.TextAt(21, 1, 40), "Press  N  to return to RADIO PROGRAMMING");
  EXPECT_EQ(help.TextAt(30, 24, 21), "N - Go to next screen");
  EXPECT_EQ(help.TextAt(1, 20, 73),
            "     \x1A - Increment selected value            \x1B - Decrement selected value");
  EXPECT_EQ(help.TextAt(1, 22, 74),
            "     \x18 - Move cursor up one line             \x19 - Move cursor down one line");
  EXPECT_EQ(help.At(6, 20).Foreground(), kWhite);
  EXPECT_EQ(help.TextAt(1, 4, 31), "MINIMUM ALERT TONE VOLUME LEVEL");
  EXPECT_EQ(help.At(1, 4).Foreground(), kLightGrey);
  EXPECT_EQ(CurrentItem(t.console.Screen()), 3);
  EXPECT_EQ(t.Text(1, 1, 17), "RADIO PROGRAMMING");
}

}  // namespace
