/*
 * Shows one option mode's settings list at a time and lets the key that ended the list choose what
 * comes next. OptionModeEditor keeps an option number counted from 1 and derives the record number
 * from it on each pass. The settings list and the copy work on the record number, while the title
 * and the jump prompt use the option number, so the two must not be mixed up.
 */
#include "radio/editors/option_mode_editor.hpp"

#include <string_view>

#include "common/files/screen_primitives.hpp"
#include "radio/editors/mode_items.hpp"

namespace {

ModeFrame FrameOf(int option) {
  return {"OPTION MODE : ", 30, option};
}

constexpr std::string_view kLegend[] = {
    "              Press  N, M   to move to next data mode",
    "                     J      to jump to another data mode",
    "                     C      to copy this data mode",
    "                     Q      to end edit",
};

constexpr std::string_view kHelpReturn =
    "                  Press  N  to return to OPTION MODE PROGRAMMING";

// Option modes carry no alternate transmit frequency, no transmit inhibit,
// no operator-select MPL and no scan settings.
constexpr ModeItemRow kRows[] = {
    {" TRANSMIT FREQUENCY...............", ModeItem::TransmitFrequency},
    {" RECEIVE FREQUENCY................", ModeItem::ReceiveFrequency},
    {" TIME OUT TIMER...................", ModeItem::TimeOutTimer},
    {" TRANSMIT SQUELCH TYPE............", ModeItem::TransmitCode},
    {" RECEIVE SQUELCH TYPE.............", ModeItem::ReceiveCode},
    {" REVERSE BURST....................", ModeItem::ReverseBurst},
    {" EXTENDER.........................", ModeItem::Extender},
    {" UNMUTE / MUTE TYPE...............", ModeItem::UnmuteMuteType},
};

constexpr ModeItemTexts kTexts = {
    {" OFF ", " ON  "},
    {" OFF             ", " OPERATOR SELECT ", " ON              ", " OPERATOR SELECT "},
    " N/A             ",
};

constexpr CopyPrompt kCopyPrompt = {
    5,  "Enter option mode you want to copy the current option mode information",
    9,  "into or  L  to copy current option mode to ALL option modes...",
    71, true,
};

}  // namespace

void OptionModeEditor(OptionContext& context) {
  host::Console& console = context.host.console;
  const int users = UserModeLimit(context.plug);
  const int count = OptionModeLimit(context.plug);
  // The step for N and M also relies on this: option % count needs a count of at least 1.
  if (count < 1) return;
  int option = 1;
  for (;;) {
    // The user modes take the records before the option modes: with 32 of them, option mode 1 is
    // record 33.
    const int record = users + option;
    const ModeScreenLayout layout = {FrameOf(option), kLegend, kHelpReturn, "KVOMODE.HLP"};
    switch (ModeSettingsList(context, record, layout, kRows, kTexts).Run()) {
      case KeyN:
      case KeyM:
        // Goes round 1 .. count: with 4 option modes, 3 gives 4 and 4 gives 1. Adding one after
        // the remainder keeps the result from being 0.
        option = option % count + 1;
        break;
      case KeyJ:
        option = AskJumpMode(console, context.plug, FrameOf(option),
                             "  Enter option mode number you wish to jump to ....", 50, count);
        break;
      case KeyC:
        // The range begins at users + 1, the record of option mode 1. The option number stays as
        // it is, so the loop shows the current mode again afterwards.
        CopyModeRecordPrompted(context, FrameOf(option), kCopyPrompt, record, {users + 1, count},
                               false);
        break;
      case KeyQ:
        return;
      default:
        break;
    }
  }
}
