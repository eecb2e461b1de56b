// Advanced encryption through the whole program: SYSTEM MENU line 7 edits
// the system settings until per-mode editing is commenced on the user mode
// editor's fourth screen; from then on line 7 only shows them, until a new
// input begins another input cycle.

#include <gtest/gtest.h>

#include <string>

#include "radio/shell/radio_programmer.hpp"
#include "tests/radio/shell/shell_keys.hpp"
#include "tests/support/test_host.hpp"

namespace {

namespace map = CodePlugMap;

// Past the title, a new 2K code plug with band 1 and advanced encryption
// (configuration item 8) chosen: on the SYSTEM MENU at line 1.
const std::string kNewAdvancedPlug = std::string("x") + "2" + "6" + "2222222" + "6" + "NY";

// SYSTEM MENU line n from line `from` (Down only).
std::string MenuDown(int from, int to) {
  return std::string(static_cast<size_t>(to - from), '2');
}

struct Script {
  std::string keys;
  // Adds keys and gives the index of the key request that follows them
  // (the screen they lead to).
  size_t Then(const std::string& more) {
    keys += more;
    return keys.size();
  }
};

TEST(AdvancedEncryptionShell, ModeEditingMakesLineSevenViewOnlyUntilANewInput) {
  Script s;
  s.Then(kNewAdvancedPlug + MenuDown(1, 7) + "N");
  // Line 7 writable: item 1 (system security monitor) to YES, then both
  // screens left.
  const size_t stepped = s.Then("6");
  s.Then("NN");
  // Line 15: screen 4's warning page, Enter, then Q back to the menu.
  s.Then(MenuDown(7, 15) + "N" + "NNN");
  const size_t commenced = s.Then("\r");
  s.Then("Q");
  // Line 7 again: view-only.
  s.Then(std::string(8, '8') + "N");
  const size_t refused = s.Then("6");
  s.Then("NN");
  // Line 18, a new input with the same choices, then line 7: writable.
  s.Then(MenuDown(7, 18) + "NY" + "2" + "6" + "2222222" + "6" + "NY" + MenuDown(1, 7) + "N");
  const size_t again = s.Then("6");
  s.Then("NN" + MenuDown(7, 19) + "NY");

  TestHost t;
  t.terminal.Type(s.keys);
  int code = -1;
  ASSERT_TRUE(t.RunScript([&] { code = RunRadioProgrammer(t.host); })) << "the keys ran out";
  EXPECT_EQ(code, 0);
  const auto& shots = t.terminal.Snapshots();
  ASSERT_GT(shots.size(), again);
  auto security_monitor = [&](size_t k) { return shots.at(k).TextAt(53, 6, 5); };
  EXPECT_EQ(shots.at(stepped - 1).TextAt(1, 1, 28), "ADVANCE VOXSHROUD PROGAMMING");
  EXPECT_EQ(security_monitor(stepped), " YES ");
  EXPECT_EQ(shots.at(commenced).TextAt(10, 10, 34), "  ADVANCE VOXSHROUD (Q161 or Q162)");
  EXPECT_EQ(security_monitor(refused - 1), " YES ");
  EXPECT_EQ(security_monitor(refused), " YES ") << "view-only";
  EXPECT_EQ(shots.at(refused).TextAt(21, 25, 37), "Display information for viewing only.");
  EXPECT_EQ(shots.at(again - 1).TextAt(1, 1, 28), "ADVANCE VOXSHROUD PROGAMMING");
  EXPECT_EQ(security_monitor(again - 1), " NO  ") << "a new code plug";
  EXPECT_EQ(security_monitor(again), " YES ") << "writable in the new input cycle";
  EXPECT_EQ(Trim(shots.at(again).RowText(25)), "");
}

}  // namespace
