#pragma once
// What the 1200-series screen tests share: a code plug with one of the two
// kinds chosen as the system configuration step chooses it (the board image
// holds that kind's defaults), runs of the kind's whole screen sequence, and
// tables of item steps checked against the shown text and the board image.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "radio/model/mode_table.hpp"
#include "radio/options/signalling_1200.hpp"
#include "tests/radio/options/option_screen_fixture.hpp"

using BoardImage = std::array<uint8_t, kSignallingBoardSize>;
// Board positions and the bytes they hold.
using BoardBytes = std::vector<std::pair<int, uint8_t>>;

// One row of an item table: from the kind's defaults with `before` written,
// the cursor moved down to the item, the keys; then the screen and those
// after it left with N. The board image must then be the defaults with
// `before` and `after` written (and the tidying of `tidied`); the item
// (and any item listed) must read `shown` as the N is asked for.
struct BoardStep {
  int item;
  std::string keys;
  BoardBytes before;
  BoardBytes after;
  std::vector<std::pair<int, std::string>> shown;  // item, text
  std::vector<std::string> messages = {};
};

class Signalling1200Test : public OptionEditorTest {
 protected:
  Signalling1200Test() { UseKind(Signalling1200Kind::Vkd1200); }

  // The kind chosen on the SYSTEM CONFIGURATION screen: its defaults and
  // its marker.
  void UseKind(Signalling1200Kind kind) {
    kind_ = kind;
    options = InstalledOptions{};
    OptionFlag& flag =
        kind == Signalling1200Kind::Vkd1200 ? options.Signalling1200 : options.SmartStatus;
    flag.value = true;
    ApplyOptionChanges(plug, options, plug.Byte(CodePlugMap::UserModeCount));
    flag.FoundCopy = true;
  }

  TestHost& RunKind(const std::string& keys) {
    const Signalling1200Kind kind = kind_;
    return Run([kind](OptionContext& c) { Signalling1200Editor(c, kind); }, keys);
  }

  static void Write(BoardImage& image, const BoardBytes& bytes) {
    for (const auto& [pos, byte] : bytes) image[static_cast<size_t>(pos)] = byte;
  }

  // Runs every step of a table on one screen. to_screen: the keys from the
  // first screen to this one; leave: the N keys that leave it and the
  // screens after it; tidied: what the tidying on leaving does to the
  // defaults whatever the step; value_column and row_of: where an item's
  // value stands.
  void CheckSteps(const std::vector<BoardStep>& steps, const std::string& to_screen,
                  const std::string& leave, const BoardBytes& tidied,
                  const std::function<int(int)>& value_column,
                  const std::function<int(int)>& row_of) {
    for (const BoardStep& s : steps) {
      const std::string where = "item " + std::to_string(s.item) + " keys '" + s.keys + "'";
      UseKind(kind_);
      Write(plug.SignallingBoardImage, s.before);
      BoardImage expected = plug.SignallingBoardImage;
      Write(expected, tidied);
      Write(expected, s.after);
      const std::string keys =
          to_screen + std::string(static_cast<size_t>(s.item - 1), '2') + s.keys;
      TestHost& t = RunKind(keys + leave);
      EXPECT_EQ(Differences(plug.SignallingBoardImage, expected), "") << where;
      const host::TextScreen& shot = t.terminal.Snapshots().at(keys.size());
      std::vector<std::pair<int, std::string>> shown = s.shown;
      for (const auto& [item, text] : shown) {
        EXPECT_EQ(shot.TextAt(value_column(item), row_of(item), static_cast<int>(text.size())),
                  text)
            << where << ", item " << item << " shown";
      }
      std::vector<std::string> messages;
      for (size_t k = to_screen.size(); k <= keys.size(); ++k) {
        const std::string row = Trim(t.terminal.Snapshots().at(k).RowText(25));
        if (!row.empty() && (messages.empty() || messages.back() != row)) messages.push_back(row);
      }
      EXPECT_EQ(messages, s.messages) << where;
    }
  }

  // "pos: got X want Y" for every byte that differs.
  static std::string Differences(const BoardImage& got, const BoardImage& want) {
    std::string out;
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] == want[i]) continue;
      out += " byte " + std::to_string(i) + ": " + std::to_string(got[i]) + " want " +
             std::to_string(want[i]) + ";";
    }
    return out;
  }

 private:
  Signalling1200Kind kind_ = Signalling1200Kind::Vkd1200;
};
