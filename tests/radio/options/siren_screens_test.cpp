// SIREN PROGRAMMING and PUBLIC ADDRESS PROGRAMMING: every item's steps as
// the text shown and the two section bytes written, from the defaults of
// both option kinds; the second line of the power-up item, the bit cleared
// on opening, the band rule and help.

#include "radio/options/siren_screens.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/files/screen_primitives.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

namespace {

namespace map = CodePlugMap;

constexpr int kValueColumn = 48;
constexpr int kLabelColumn = 8;

// Items 1 to 4 are on rows 5 to 8, on both screens. Row 9 belongs to the note of siren item 4.
int RowOf(int item) {
  return item + 4;
}

enum class Which { Siren, PublicAddress };

// Lets a table row pick its screen by value, as both screens work on the same two bytes and are
// driven alike.
OptionEditor EditorOf(Which which) {
  return which == Which::Siren ? OptionEditor(SirenEditor) : OptionEditor(PublicAddressEditor);
}

// Gives the tests direct access to the two section bytes, so each case can set an image up and
// read back what the screen wrote.
class SirenScreensTest : public OptionEditorTest {
 protected:
  void SetBytes(uint8_t first, uint8_t second) {
    plug.Byte(map::SirenSection) = first;
    plug.Byte(map::SirenSection + map::SirenSettingsPos) = second;
  }
  uint8_t First() const { return plug.Byte(map::SirenSection); }
  uint8_t Second() const { return plug.Byte(map::SirenSection + map::SirenSettingsPos); }
};

// Each row starts from its own pair of bytes, goes down to its item, presses one key and leaves.
// Both bytes are compared, so a step that disturbs another item's bit fails.
TEST_F(SirenScreensTest, EachItemStepsItsBitsAndShowsThem) {
  constexpr auto kS = Which::Siren;
  constexpr auto kP = Which::PublicAddress;
  // From the defaults: 0x89 and 0x0B (siren / public address), 0x8B (public
  // address only). The key is '6' (Increment) or '4' (Decrement).
  struct Step {
    Which which;
    int item;
    // Bit 6 of the first byte is clear in each starting value. Opening a screen clears that bit,
    // so any difference seen here comes from the key.
    uint8_t first, second;
    char key;
    uint8_t first_after, second_after;
    std::string_view shown;
  };
  // The siren tone takes bits 5-3 of the first byte: 0x08 wail, 0x10 yelp, 0x20 airhorn. Increment
  // goes wail, airhorn, yelp and back to wail, so 0x89 becomes 0xA1, then 0x91. The volume is the
  // low nibble of the second byte and wraps without a carry: 0x8F goes to 0x80, not 0x90.
  const Step steps[] = {
      {kS, 1, 0x89, 0x0B, '6', 0x89, 0x2B, " NO  "},  // hi-lo / airhorn: yes when clear
      {kS, 1, 0x89, 0x2B, '4', 0x89, 0x0B, " YES "},
      {kS, 2, 0x89, 0x0B, '6', 0xA1, 0x0B, " AIRHORN "},  // wail, Increment
      {kS, 2, 0x89, 0x0B, '4', 0x91, 0x0B, " YELP    "},  // wail, Decrement
      {kS, 2, 0xA1, 0x0B, '6', 0x91, 0x0B, " YELP    "},
      {kS, 2, 0xA1, 0x0B, '4', 0x89, 0x0B, " WAIL    "},
      {kS, 2, 0x91, 0x0B, '6', 0x89, 0x0B, " WAIL    "},
      {kS, 2, 0x91, 0x0B, '4', 0xA1, 0x0B, " AIRHORN "},
      {kS, 2, 0x87, 0x0B, '6', 0x8F, 0x0B, " WAIL    "},  // no tone: either key sets wail
      {kS, 2, 0xB9, 0x0B, '4', 0x89, 0x0B, " WAIL    "},  // all three bits
      {kS, 3, 0x89, 0x0B, '6', 0x88, 0x0B, " NO  "},      // ignition sense for siren
      {kS, 3, 0x88, 0x0B, '4', 0x89, 0x0B, " YES "},
      {kS, 4, 0x89, 0x0B, '4', 0x89, 0x1B, " YES "},  // power-up reset: yes when set
      {kS, 4, 0x89, 0x1B, '6', 0x89, 0x0B, " NO  "},
      {kP, 1, 0x89, 0x8B, '6', 0x89, 0xCB, " NO  "},  // audio routing: yes when clear
      {kP, 1, 0x89, 0xCB, '4', 0x89, 0x8B, " YES "},
      {kP, 2, 0x89, 0x8B, '6', 0x8D, 0x8B, " YES "},  // ignition sense for public address
      {kP, 3, 0x89, 0x8B, '4', 0x8B, 0x8B, " YES "},  // for the external radio
      {kP, 3, 0x8B, 0x0B, '6', 0x89, 0x0B, " NO  "},
      {kP, 4, 0x89, 0x8B, '6', 0x89, 0x8C, " 12 "},  // volume 11
      {kP, 4, 0x89, 0x0B, '4', 0x89, 0x0A, " 10 "},
      {kP, 4, 0x89, 0x8F, '6', 0x89, 0x80, " 0  "},  // 15 wraps to 0, high nibble kept
      {kP, 4, 0x89, 0x70, '4', 0x89, 0x7F, " 15 "},  // and back
      {kP, 4, 0x89, 0x0A, '4', 0x89, 0x09, " 9  "},
  };
  for (const Step& s : steps) {
    SetBytes(s.first, s.second);
    // One Down fewer than the item number, since the cursor opens on item 1. Item 3 with key 6
    // gives 226N.
    const std::string keys = std::string(static_cast<size_t>(s.item - 1), '2') + s.key + "N";
    TestHost& t = Run(EditorOf(s.which), keys);
    const std::string where = std::string(s.which == kS ? "siren" : "public address") + " item " +
                              std::to_string(s.item) + " key " + s.key + " from " +
                              std::to_string(s.first) + "/" + std::to_string(s.second);
    EXPECT_EQ(First(), s.first_after) << where;
    EXPECT_EQ(Second(), s.second_after) << where;
    // Reads the screen as it stands after leaving. The trailing blanks of the shown text prove
    // that a longer earlier value was overwritten.
    EXPECT_EQ(t.Text(kValueColumn, RowOf(s.item), static_cast<int>(s.shown.size())), s.shown)
        << where;
  }
}

// Checks the fixed text of both screens, and the note that belongs to the fourth siren item and
// has to follow its highlight.
TEST_F(SirenScreensTest, DrawsTitleLabelsAndThePowerUpNote) {
  SetBytes(0x89, 0x0B);
  // The first Up wraps from item 1 to item 4, which the second snapshot captures. The next two go
  // on up the list, so the final screen has item 4 back to normal.
  TestHost& siren = Run(SirenEditor, "888N");  // up to item 1 from 4 and back
  EXPECT_EQ(siren.Text(1, 1, 17), "SIREN PROGRAMMING");
  EXPECT_EQ(siren.Text(65, 1, 11), "H  for help");
  EXPECT_EQ(siren.Text(30, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(siren.Screen().At(30, 1).Foreground(), kLightGrey);
  EXPECT_EQ(siren.Text(kLabelColumn, 5, 39), " HILO / AIRHORN SIREN TONES............");
  EXPECT_EQ(siren.Text(kLabelColumn, 8, 39), " SIREN POWERS UP RESET.................");
  const std::string note =
      "    This option is only accessable with QRX4471C or later version kits.";
  EXPECT_EQ(siren.Text(kLabelColumn, 9, static_cast<int>(note.size())), note);
  // Up from item 1 made item 4 current: its note is highlighted with it.
  const host::TextScreen& on_four = siren.terminal.Snapshots().at(1);
  EXPECT_TRUE(HighlightedAt(on_four, kLabelColumn, 8));
  EXPECT_TRUE(HighlightedAt(on_four, kLabelColumn + 10, 9));
  // Moving off item 4 must redraw the note's row as well as the item's own, or a highlighted line
  // would stay behind.
  EXPECT_FALSE(HighlightedAt(siren.Screen(), kLabelColumn + 10, 9));
  EXPECT_EQ(siren.Text(kValueColumn, 6, 9), " WAIL    ");

  TestHost& pa = Run(PublicAddressEditor, "N");
  EXPECT_EQ(pa.Text(1, 1, 26), "PUBLIC ADDRESS PROGRAMMING");
  EXPECT_EQ(pa.Text(35, 1, 25), "Conventional ORLIND K4400");
  EXPECT_EQ(pa.Text(kLabelColumn, 8, 39), " DEFAULT P.A. VOLUME LEVEL.............");
  EXPECT_EQ(pa.Text(kValueColumn, 8, 4), " 11 ");
  // Both screens use the same rows, so the note must be tied to the siren screen and not to item 4
  // as such.
  EXPECT_EQ(Trim(pa.Row(9)), "") << "no note on this screen";
}

// Starts with the other bits of the first byte set, so 0xFF to 0xBF shows that opening takes bit 6
// and nothing else. Leaving at once means no key could have changed a byte.
TEST_F(SirenScreensTest, OpeningClearsBit6OfTheFirstByteOnly) {
  for (const Which which : {Which::Siren, Which::PublicAddress}) {
    SetBytes(0xFF, 0xFB);
    Run(EditorOf(which), "N");
    EXPECT_EQ(First(), 0xBF);
    EXPECT_EQ(Second(), 0xFB) << "public address only stays set";
  }
}

// 0x81 has bits 5-3 clear, so no tone is selected.
TEST_F(SirenScreensTest, AToneThatIsNoneOfTheThreeShowsNothing) {
  SetBytes(0x81, 0x0B);
  TestHost& t = Run(SirenEditor, "N");
  // Nine blanks fill the width of the longest tone name with its margins.
  EXPECT_EQ(t.Text(kValueColumn, 6, 9), std::string(9, ' '));
}

// With no band, Down, Enter and Up are ignored and only the last key before N acts, on item 1.
TEST_F(SirenScreensTest, WithoutABandOnlyTheFirstItemSteps) {
  plug.BandIndex = 0;
  for (const Which which : {Which::Siren, Which::PublicAddress}) {
    SetBytes(0x89, 0x0B);
    // If the moves worked, 2, Enter and 8 would end on item 2, and the 6 would change the first
    // byte instead of the second.
    TestHost& t = Run(EditorOf(which), "2\r86N");
    EXPECT_TRUE(HighlightedAt(t.Screen(), kLabelColumn, RowOf(1)));
    // Item 1 is bit 5 of the second byte on the siren screen and bit 6 on the public address
    // screen: 0x0B becomes 0x2B or 0x4B.
    EXPECT_EQ(Second(), which == Which::Siren ? 0x2B : 0x4B) << "item 1 toggled";
    EXPECT_EQ(First(), 0x89);
  }
}

// Help depends on the current item, and closing it has to bring back the same item. Without
// KV_SOURCE_DIR the test is skipped.
TEST_F(SirenScreensTest, HelpShowsTheItemsSectionAndReturnsToIt) {
  if (std::getenv("KV_SOURCE_DIR") == nullptr) GTEST_SKIP() << "KV_SOURCE_DIR not set";
  struct Case {
    Which which;
    int item;
    std::string_view return_line;
    std::string_view first_line;
  };
  const Case cases[] = {
      {Which::Siren, 2, "                    Press  N  to return to SIREN PROGRAMMING",
       "MANUAL SIREN TONE"},
      {Which::Siren, 4, "                    Press  N  to return to SIREN PROGRAMMING",
       "SIREN POWERS UP RESET"},
      {Which::PublicAddress, 1, "               Press  N  to return to PUBLIC ADDRESS PROGRAMMING",
       "OPTION AUDIO ROUTING"},
      {Which::PublicAddress, 4, "               Press  N  to return to PUBLIC ADDRESS PROGRAMMING",
       "DEFAULT P.A. VOLUME LEVEL"},
  };
  for (const Case& c : cases) {
    SetBytes(0x89, 0x0B);
    TestHost& t = Run(EditorOf(c.which), std::string(static_cast<size_t>(c.item - 1), '2') + "HNN");
    const auto& shots = t.terminal.Snapshots();
    // A snapshot is taken as each key is awaited. The last one precedes the final N, and the one
    // before it shows the help panel.
    const host::TextScreen& panel = shots.at(shots.size() - 2);
    EXPECT_EQ(panel.TextAt(1, 1, static_cast<int>(c.return_line.size())), c.return_line);
    EXPECT_EQ(panel.TextAt(1, 4, static_cast<int>(c.first_line.size())), c.first_line);
    EXPECT_TRUE(HighlightedAt(t.Screen(), kLabelColumn, RowOf(c.item)));
  }
}

}  // namespace
