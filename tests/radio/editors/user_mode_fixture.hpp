#pragma once
// A blank 2K code plug in band 8 and the user mode editor run over scripted
// keys, with helpers to read the mode records and the screens it showed.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "common/files/screen_primitives.hpp"
#include "radio/editors/user_mode_editor.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/squelch_codes.hpp"
#include "tests/support/test_host.hpp"

namespace user_mode_test {

namespace map = CodePlugMap;

inline constexpr int kLabelColumn = 10;
inline constexpr int kValueColumn = 45;
inline constexpr int kSlavedValueColumn = 59;

inline int RowOf(int item) {
  return item + 9;
}

// n times the key.
inline std::string Times(int n, const std::string& key) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

// Key set 5 with Num Lock: 8 Up, 2 Down, 6 Increment, 4 Decrement.
inline const std::string kUp = "8";
inline const std::string kDown = "2";
inline const std::string kIncrement = "6";
inline const std::string kDecrement = "4";

inline bool Highlighted(const host::TextScreen& screen, int item) {
  const host::Cell& cell = screen.At(kLabelColumn, RowOf(item));
  return cell.Foreground() == kBlack && cell.Background() == kLightGrey;
}

class UserModeEditorTest : public ::testing::Test {
 protected:
  UserModeEditorTest() {
    BlankCodePlug(plug, kSize2K);
    SetModeLimits(plug, kSize2K);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
    BuildCodeTables(codes);
  }

  // Runs the editor over the typed keys, which must end with the Q that
  // leaves it.
  void Run(const std::string& keys) {
    t.terminal.Type(keys);
    ASSERT_TRUE(t.RunScript([&] { UserModeEditor(context); })) << "the keys did not end with Q";
  }

  const host::TextScreen& Snapshot(size_t k) const { return t.terminal.Snapshots().at(k); }
  // The screen as it stood when the editor asked for its last key (the Q).
  const host::TextScreen& Last() const { return t.terminal.Snapshots().back(); }
  std::string Value(const host::TextScreen& s, int item, int length) const {
    return s.TextAt(kValueColumn, RowOf(item), length);
  }

  uint8_t RecordByte(int mode, int field) const { return ReadModeByte(plug, mode, field); }
  void SetRecordByte(int mode, int field, uint8_t value) {
    WriteModeByte(plug, mode, field, value);
  }
  std::array<uint8_t, 24> Record(int mode) const {
    std::array<uint8_t, 24> bytes{};
    for (int i = 0; i < 24; ++i) bytes[static_cast<size_t>(i)] = RecordByte(mode, i);
    return bytes;
  }

  // Points the modes at code list entries with the pairs given.
  void SetCodeEntry(int n, CodeListEntry entry) {
    WriteCodeListEntry(plug, n, entry);
    if (plug.Byte(map::CodeListCount) < n - 16) plug.Byte(map::CodeListCount) = n - 16;
  }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
  OptionContext context{t.host, plug, options, codes, mode_edit_started};
};

// PL pairs from the table, receive and transmit words.
inline constexpr CodeListEntry kPl1Z{{0x97, 0xEB}, {0x86, 0xEB}};
inline constexpr CodeListEntry kPl2A{{0x9B, 0x75}, {0x87, 0xF1}};
inline constexpr CodeListEntry kPlXZ{{0x90, 0x06}, {0x84, 0xA2}};

}  // namespace user_mode_test
