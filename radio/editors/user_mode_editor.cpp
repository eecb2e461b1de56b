/*
 * Edits one user mode at a time through four screens. UserModeEditor holds the current mode and
 * screen number and loops: RunScreen builds a screen, runs it and returns the key that ended it,
 * and that key picks the next mode or screen. The screens are built anew on each pass, so whatever
 * must outlast one has to be in the code plug or the option context. The first three are classes
 * that supply rows and changes to a base class; the fourth is a plain function call with the same
 * layout.
 */
#include "radio/editors/user_mode_editor.hpp"

#include <array>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/editors/advanced_mode_settings.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/editors/mode_slaved_rows.hpp"
#include "radio/editors/scan_list_editor.hpp"
#include "radio/model/mode_table.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kScreenCount = 4;
// The slaved rows write their values at this column themselves instead of going through
// WriteValue.
constexpr int kSlavedValueColumn = 59;
constexpr std::string_view kTitle = "USER MODE : ";
constexpr int kTitleColumn = 35;

ModeFrame FrameOf(int mode) {
  return {kTitle, kTitleColumn, mode};
}

constexpr std::string_view kLegend[] = {
    "          Press  M      to move to next user mode",
    "                 J      to jump to another user mode",
    "                 C      to copy this user mode",
    "                 N      to display other user mode information menus",
    "                 Q      to end user mode information edit",
};

// The help file of each screen; on screen 4 the section is the item less one.
constexpr std::array<std::string_view, kScreenCount> kHelpFiles = {"KVUMODE.HLP", "KVSCANM.HLP",
                                                                   "KVUENC.HLP", "KVAENC3.HLP"};

constexpr std::string_view kHelpReturn =
    "                  Press  N  to return to USER MODE PROGRAMMING";

// The screens of a user mode: the frame and legend, help from the screen's
// file.
ModeScreenLayout LayoutOf(int mode, int screen) {
  // Screens count from 1 and the help files from 0, so screen 3 takes entry 2.
  return {FrameOf(mode), kLegend, kHelpReturn, kHelpFiles[static_cast<size_t>(screen - 1)]};
}

// Screen 1: frequencies, codes and the mode's features.
class ModeSettingsScreen : public ModeSettingsList {
 public:
  // kRows and kTexts are static, so they can be handed to the base class before this object is
  // built.
  ModeSettingsScreen(OptionContext& context, int mode)
      : ModeSettingsList(context, mode, LayoutOf(mode, 1), kRows, kTexts) {}

 protected:
  // Has to match the order of kRows, whose first row is item 1. Moving one of the three frequency
  // rows means changing both.
  enum Item { kTransmit = 1, kReceive, kAlternate };
  static constexpr ModeItemRow kRows[] = {
      {" TRANSMIT FREQUENCY...............", ModeItem::TransmitFrequency},
      {" RECEIVE FREQUENCY................", ModeItem::ReceiveFrequency},
      {" ALTERNATE TRANSMIT FREQUENCY.....", ModeItem::AlternateFrequency},
      {" TIME OUT TIMER...................", ModeItem::TimeOutTimer},
      {" PTT ALLOWED......................", ModeItem::PttAllowed},
      {" TRANSMIT SQUELCH TYPE............", ModeItem::TransmitCode},
      {" RECEIVE SQUELCH TYPE.............", ModeItem::ReceiveCode},
      {" OPERATOR SELECT MPL..............", ModeItem::OperatorMpl},
      {" REVERSE BURST....................", ModeItem::ReverseBurst},
      {" EXTENDER.........................", ModeItem::Extender},
      {" UNMUTE / MUTE TYPE...............", ModeItem::UnmuteMuteType},
  };
  // Texts within a group are padded alike, so a new value covers all of the old one on the screen.
  static constexpr ModeItemTexts kTexts = {
      {" NO  ", " YES "},
      {" NO              ", " OPERATOR SELECT ", " YES             ", " OPERATOR SELECT "},
      " N/A ",
  };

  // The alternate transmit frequency needs a transmit frequency, and goes
  // when the transmit frequency does.
  void ChangeItem(int item, bool increment) override {
    // Refused before the base class acts, so the stored alternate stays as it is.
    if (item == kAlternate && !TransmitShown()) {
      ShowError(Console(), "Must have a trasnmit frequency to edit selected value.");
      return;
    }
    ModeSettingsList::ChangeItem(item, increment);
    // Tested after the base call, because that call is what may have removed the transmit
    // frequency. The alternate row is not the one being edited, so it is drawn here to show the
    // cleared value.
    if (item == kTransmit && !TransmitShown()) {
      WriteModeFrequency(Plug(), mode_, map::ModeAltTxFrequency, FrequencyField{});
      DrawNormal(kAlternate);
    }
  }
};

// Screen 2: the scan settings of ModeScanByte and the scan list.
class ScanSettingsScreen : public ModeScreen {
 public:
  ScanSettingsScreen(OptionContext& context, int mode)
      : ModeScreen(context, mode, LayoutOf(mode, 2)) {}

 protected:
  enum Item { kScanEnable = 1, kScanList, kScanSquelch, kTalkback };
  static constexpr std::array<std::string_view, 4> kLabels = {
      " SCAN ENABLE......................",
      " SCAN LIST........................",
      " SCAN SQUELCH.....................",
      " TALKBACK SCAN....................",
  };
  static constexpr std::string_view kOff = " OFF             ";
  static constexpr std::string_view kOn = " ON              ";
  static constexpr std::string_view kOperatorSelect = " OPERATOR SELECT ";
  // Indexed by the stored field value; 1 and 3 both read OPERATOR SELECT.
  static constexpr std::array<std::string_view, 4> kScanEnableTexts = {kOff, kOperatorSelect, kOn,
                                                                       kOperatorSelect};
  // Here 0 and 1 both read OFF, so a stored 1 reads differently from a 1 in scan enable.
  static constexpr std::array<std::string_view, 4> kTalkbackTexts = {kOff, kOff, kOn,
                                                                     kOperatorSelect};

  int ItemCount() const override { return static_cast<int>(kLabels.size()); }

  void DrawItem(int item) override {
    WriteLabel(item, kLabels[static_cast<size_t>(item - 1)]);
    switch (item) {
      case kScanEnable:
        WriteValue(item, kScanEnableTexts[static_cast<size_t>(Bits(ModeFields::ScanEnable))]);
        break;
      case kScanList:
        // The list has no single value to show, so the text is fixed; changing the item opens the
        // list editor.
        WriteValue(item, " ***             ");
        break;
      case kScanSquelch:
        WriteValue(item, Bits(ModeFields::ScanSquelch) ? " CODED           " : " CSQ             ");
        break;
      case kTalkback:
        WriteValue(item, kTalkbackTexts[static_cast<size_t>(Bits(ModeFields::TalkbackScan))]);
        break;
      default:
        break;
    }
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kScanEnable:
        StepSkippingOne(Plug(), mode_, ModeFields::ScanEnable, increment);
        break;
      case kScanList:
        // Only 0 blocks the list. The operator select values count as enabled, since the operator
        // can then turn scan on.
        if (Bits(ModeFields::ScanEnable) == 0) {
          ShowError(Console(), "Scan must be enabled to edit scan list.");
        } else {
          OpenScanList();
        }
        break;
      case kScanSquelch:
        // With two states both directions do the same, so increment is not used.
        ToggleModeBit(Plug(), mode_, ModeFields::ScanSquelch);
        break;
      case kTalkback:
        StepSkippingOne(Plug(), mode_, ModeFields::TalkbackScan, increment);
        break;
      default:
        break;
    }
  }

 private:
  // The scan plan of this mode; the screen is drawn again afterwards.
  void OpenScanList() {
    // The list editor leaves its own screen behind, so normal video, a clear and a full redraw
    // have to follow. The cursor returns to the item it was on.
    ScanListEditor(context_, mode_, UserModeLimit(Plug()));
    NormalVideo(Console());
    Console().Clear();
    DrawScreen(CurrentItem());
  }
};

// Screen 3: the per-mode values of the mode-slaved option settings, under
// a heading per option family.
class SlavedSettingsScreen : public ModeScreen {
 public:
  SlavedSettingsScreen(OptionContext& context, int mode)
      : ModeScreen(context, mode, LayoutOf(mode, 3)) {}

  // Where RunScreen puts the cursor first, one item below the top row.
  static constexpr int kFirstValueRow = 2;

 protected:
  int ItemCount() const override { return kSlavedRowCount; }
  // Headings are items too, which keeps item numbers and rows in step; this sets them apart from
  // the rows that hold a value.
  bool ItemShown(int item) const override { return !SlavedRowIsHeading(item); }

  void DrawItem(int item) override {
    WriteLabel(item, SlavedRowLabel(context_.options, item));
    // A heading has a label but no value, so SlavedRowValue is asked about value rows only.
    if (SlavedRowIsHeading(item)) return;
    Console().WriteAt(kSlavedValueColumn, RowOf(item),
                      SlavedRowValue(Plug(), context_.options, item, mode_));
  }

  void ChangeItem(int item, bool increment) override {
    // A change reported as NotBuilt is answered with a beep and no message.
    if (ChangeSlavedRow(Plug(), context_.options, item, mode_, increment) ==
        SlavedRowChange::NotBuilt) {
      Beep(Console());
    }
  }
};

// Runs one screen and returns the key that ended it. The screen object is a temporary that lives
// until Run returns, so cursor position is not kept between visits.
KeyClass RunScreen(OptionContext& context, int screen, int mode) {
  switch (screen) {
    case 1:
      return ModeSettingsScreen(context, mode).Run();
    case 2:
      return ScanSettingsScreen(context, mode).Run();
    case 3:
      return SlavedSettingsScreen(context, mode).Run(SlavedSettingsScreen::kFirstValueRow);
    // Screen 4 comes here; the wrap in UserModeEditor keeps the number within 1 to 4.
    default:
      return AdvancedModeSettings(context, mode, LayoutOf(mode, 4));
  }
}

constexpr CopyPrompt kCopyPrompt = {
    7,  "Enter user mode you want to copy the current user mode information",
    11, "into or  L  to copy current user mode to ALL user modes...",
    69, false,
};

}  // namespace

// The range passed on limits the targets to user modes, so an option mode cannot be overwritten
// from this prompt.
void CopyMode(OptionContext& context, int mode) {
  CopyModeRecordPrompted(context, FrameOf(mode), kCopyPrompt, mode,
                         {1, UserModeLimit(context.plug)}, context.options.AdvancedEncryption);
}

void UserModeEditor(OptionContext& context) {
  const int users = UserModeLimit(context.plug);
  // Without a user mode there is no mode 1 to show, and the M key would take a remainder by zero.
  if (users < 1) return;
  int mode = 1;
  int screen = 1;
  for (;;) {
    switch (RunScreen(context, screen, mode)) {
      case KeyM:
        // Wraps from the last mode to the first: with 5 user modes, 4 % 5 + 1 is 5 and 5 % 5 + 1
        // is 1.
        mode = mode % users + 1;
        screen = 1;
        break;
      case KeyJ:
        // The result is used as it comes, so the prompt has to return a mode that exists.
        mode = AskJumpMode(context.host.console, context.plug, FrameOf(mode),
                           "    Enter mode number you wish to jump to .....", 46, users);
        screen = 1;
        break;
      case KeyN:
        // Goes 1, 2, 3, 4 and back to 1 while the mode stays the same.
        screen = screen % kScreenCount + 1;
        break;
      case KeyC:
        // Neither mode nor screen changes, so the loop shows the source mode again on the same
        // screen.
        CopyMode(context, mode);
        break;
      case KeyQ:
        return;
      default:
        break;
    }
  }
}
