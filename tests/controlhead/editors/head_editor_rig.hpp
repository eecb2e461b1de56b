#pragma once
// What a control head editor test runs on: an in-memory host, an image and
// the context an editor takes, with the screens it showed and its beeps.

#include <cstddef>
#include <functional>
#include <utility>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/head_editor.hpp"
#include "tests/support/test_host.hpp"

struct HeadEditorRig {
  explicit HeadEditorRig(ControlHeadImage start) : image(std::move(start)) {}

  // Runs the editor on the keys typed; false when they ran out before it
  // returned.
  bool Run(const std::function<void(HeadEditorContext&)>& editor) {
    return t.RunScript([&] { editor(context); });
  }
  HeadEditorRig& Rights(int times) {
    for (int i = 0; i < times; ++i) t.terminal.Press(host::ext::Right);
    return *this;
  }
  // The screen as it stood when key k (from 0) was asked for.
  const host::TextScreen& AtKey(size_t k) const { return t.terminal.Snapshots().at(k); }
  size_t Beeps() const { return t.terminal.Tones().size(); }

  TestHost t;
  ControlHeadImage image;
  bool status_message = false;
  HeadEditorContext context{t.host, image, status_message};
};

// Black on light grey: the current line or choice.
inline bool Reversed(const host::TextScreen& s, int column, int row) {
  return s.At(column, row).Foreground() == kBlack && s.At(column, row).Background() == kLightGrey;
}

// White: a highlighted group of the control head drawing, a title.
inline bool Lit(const host::TextScreen& s, int column, int row) {
  return s.At(column, row).Foreground() == kWhite;
}
