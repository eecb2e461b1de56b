/*
 * Draws the control head from two fixed tables, first the frames and then the labels inside them.
 * The highlight decides which labels are white, and normal video is set before and after, so the
 * caller's next text is not affected.
 */
#include "controlhead/editors/control_head_drawing.hpp"

#include <string_view>

#include "common/files/screen_primitives.hpp"

namespace {

struct Frame {
  int left, top, right, bottom;
};

// In this order: later frames write over the corners of earlier ones, and
// the two T-pieces join the keypad's frame to the outer one.
constexpr Frame kFrames[] = {
    {35, 2, 79, 4},   {35, 5, 79, 7},  {35, 12, 62, 16},
    {62, 10, 79, 18}, {35, 8, 79, 10}, {35, 8, 79, 18},
};
constexpr char kTeeDown = '\xCB';
constexpr char kTeeUp = '\xCA';

struct Label {
  int column, row;
  std::string_view text;
  // The highlights that show this label in white.
  HeadHighlight group;
  HeadHighlight also;
};

// Zero is no HeadHighlight value, so a label with kNone in both fields stays grey.
constexpr HeadHighlight kNone = static_cast<HeadHighlight>(0);

constexpr Label kLabels[] = {
    {36, 14, "  _ _ _ _ _ _ _ _ _ _ _  ", kNone, kNone},
    {67, 9, "KORVANTA", kNone, kNone},
    {37, 17, " MODE  VOLUME  SEL  HOME ", kNone, kNone},
    {64, 17, " RCL  SQL  DEL ", kNone, kNone},
    {36, 3, "   32   33   34   35   36   37   38   39 ", HeadHighlight::BothDekRows, kNone},
    {36, 6, "   24   25   26   27   28   29   30   31 ", HeadHighlight::LowerDekRow,
     HeadHighlight::BothDekRows},
    {37, 11, " 18  19  20  21  22  23  ", HeadHighlight::IndicatorRow, kNone},
    {64, 11, "  1    2    3  ", HeadHighlight::Keypad, kNone},
    {64, 13, "  4    5    6  ", HeadHighlight::Keypad, kNone},
    {64, 15, "  7    8    9  ", HeadHighlight::Keypad, kNone},
};

}  // namespace

void DrawControlHead(host::Console& console, HeadHighlight highlight) {
  NormalVideo(console);
  for (const Frame& f : kFrames) DrawBox(console, f.left, f.top, f.right, f.bottom);
  // The tees replace frame characters where the keypad's left side meets the outer lines, so they
  // must follow the loop.
  console.WriteAt(62, 10, std::string_view(&kTeeDown, 1));
  console.WriteAt(62, 18, std::string_view(&kTeeUp, 1));
  for (const Label& label : kLabels) {
    // BothDekRows lights 24-31 through also and 32-39 through group; LowerDekRow lights 24-31
    // alone.
    const bool lit = label.group == highlight || label.also == highlight;
    console.SetForeground(lit ? kWhite : kLightGrey);
    console.WriteAt(label.column, label.row, label.text);
  }
  NormalVideo(console);
}
