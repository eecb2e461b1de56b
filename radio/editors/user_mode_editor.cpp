#include "radio/editors/user_mode_editor.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/editors/mode_slaved_rows.hpp"
#include "radio/editors/scan_list_editor.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/squelch_codes.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kScreenCount = 4;
constexpr int kLabelColumn = 10;
constexpr int kValueColumn = 45;
constexpr int kSlavedValueColumn = 59;
constexpr std::string_view kTitle = "USER MODE : ";
constexpr int kTitleColumn = 35;

// Item k of a screen stands on row k + 9.
int RowOf(int item) {
  return item + 9;
}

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
constexpr int kLegendRow = 3;

// The help file of each screen; on screen 4 the section is the item less one.
constexpr std::array<std::string_view, kScreenCount> kHelpFiles = {"KVUMODE.HLP", "KVSCANM.HLP",
                                                                   "KVUENC.HLP", "KVAENC3.HLP"};

constexpr std::string_view kHelpReturn =
    "                  Press  N  to return to USER MODE PROGRAMMING";

// One screen of one user mode: the frame and legend, key set 5, help from
// the screen's file, and M, J, C, N, Q as the keys that leave it.
class UserModeScreen : public ItemList {
 public:
  UserModeScreen(OptionContext& context, int mode, int screen)
      : ItemList(context.host.console),
        context_(context),
        mode_(mode),
        help_file_(kHelpFiles[static_cast<size_t>(screen - 1)]) {}

 protected:
  int KeySet() const override { return 5; }
  bool OtherKey(KeyClass key) override {
    return key == KeyM || key == KeyJ || key == KeyC || key == KeyN || key == KeyQ;
  }
  void DrawFrame() override {
    DrawModeFrame(Console(), Plug(), FrameOf(mode_));
    int row = kLegendRow;
    for (std::string_view line : kLegend) Console().WriteAt(1, row++, line);
  }
  void ShowHelp(int item) override { ShowModeHelp(context_, kHelpReturn, help_file_, item); }

  void WriteLabel(int item, std::string_view label) {
    Console().WriteAt(kLabelColumn, RowOf(item), label);
  }
  void WriteValue(int item, std::string_view value) {
    Console().WriteAt(kValueColumn, RowOf(item), value);
  }
  CodePlug& Plug() { return context_.plug; }
  const CodePlug& Plug() const { return context_.plug; }

  OptionContext& context_;
  const int mode_;

 private:
  std::string_view help_file_;
};

// Screen 1: frequencies, codes and the mode's features.
class ModeSettingsScreen : public UserModeScreen {
 public:
  ModeSettingsScreen(OptionContext& context, int mode)
      : UserModeScreen(context, mode, 1), working_(ModeCodes(context.plug, mode)) {}

 protected:
  enum Item {
    kTransmit = 1,
    kReceive,
    kAlternate,
    kTimer,
    kPtt,
    kTransmitCode,
    kReceiveCode,
    kMpl,
    kReverseBurst,
    kExtender,
    kUnmute,
  };
  static constexpr std::array<std::string_view, 11> kLabels = {
      " TRANSMIT FREQUENCY...............", " RECEIVE FREQUENCY................",
      " ALTERNATE TRANSMIT FREQUENCY.....", " TIME OUT TIMER...................",
      " PTT ALLOWED......................", " TRANSMIT SQUELCH TYPE............",
      " RECEIVE SQUELCH TYPE.............", " OPERATOR SELECT MPL..............",
      " REVERSE BURST....................", " EXTENDER.........................",
      " UNMUTE / MUTE TYPE...............",
  };
  static constexpr std::array<std::string_view, 4> kMplTexts = {" OFF     ", " TX      ",
                                                                " RX      ", " TX & RX "};
  static constexpr std::array<std::string_view, 4> kExtenderTexts = {
      " NO              ", " OPERATOR SELECT ", " YES             ", " OPERATOR SELECT "};

  int ItemCount() const override { return static_cast<int>(kLabels.size()); }

  void DrawItem(int item) override {
    WriteLabel(item, kLabels[static_cast<size_t>(item - 1)]);
    const int row = RowOf(item);
    switch (item) {
      case kTransmit:
        ShowModeFrequency(Console(), Plug(), mode_, map::ModeTxFrequency, Direction::Transmit,
                          kValueColumn, row);
        break;
      case kReceive:
        ShowModeFrequency(Console(), Plug(), mode_, map::ModeRxFrequency, Direction::Receive,
                          kValueColumn, row);
        break;
      case kAlternate:
        ShowModeFrequency(Console(), Plug(), mode_, map::ModeAltTxFrequency, Direction::Transmit,
                          kValueColumn, row);
        break;
      case kTimer:
        WriteValue(item, TimerText(ReadModeBits(Plug(), mode_, ModeFields::TimeOutTimer)));
        break;
      case kPtt:
        WriteValue(item, YesNoText(!ReadModeBits(Plug(), mode_, ModeFields::TransmitInhibit)));
        break;
      case kTransmitCode:
      case kReceiveCode: {
        const Direction d = item == kTransmitCode ? Direction::Transmit : Direction::Receive;
        const CodeWord& word = working_.For(d);
        ShowCodeText(Console(), context_.codes, word.high, word.low, d, kValueColumn, row);
        break;
      }
      case kMpl:
        WriteValue(item, kMplTexts[static_cast<size_t>(Bits(ModeFields::OperatorMpl))]);
        break;
      case kReverseBurst:
        WriteValue(item, YesNoText(Bits(ModeFields::ReverseBurst)));
        break;
      case kExtender:
        WriteValue(item, Plug().BandIndex == 1
                             ? kExtenderTexts[static_cast<size_t>(Bits(ModeFields::Extender))]
                             : " N/A ");
        break;
      case kUnmute:
        // Value 1 has no text: the row keeps what it showed.
        WriteValue(item, UnmuteText(Bits(ModeFields::UnmuteMuteType)));
        break;
      default:
        break;
    }
  }

  void ChangeItem(int item, bool increment) override {
    const int row = RowOf(item);
    switch (item) {
      case kTransmit:
        EnterModeFrequency(context_, mode_, map::ModeTxFrequency, Direction::Transmit, kValueColumn,
                           row);
        // No alternate transmit frequency without a transmit frequency.
        if (!TransmitShown()) {
          WriteModeFrequency(Plug(), mode_, map::ModeAltTxFrequency, FrequencyField{});
          DrawNormal(kAlternate);
        }
        break;
      case kReceive:
        EnterModeFrequency(context_, mode_, map::ModeRxFrequency, Direction::Receive, kValueColumn,
                           row);
        break;
      case kAlternate:
        if (!TransmitShown()) {
          ShowError(Console(), "Must have a trasnmit frequency to edit selected value.");
        } else {
          EnterModeFrequency(context_, mode_, map::ModeAltTxFrequency, Direction::Transmit,
                             kValueColumn, row);
        }
        break;
      case kTimer:
        StepTimer(Plug(), mode_, increment);
        break;
      case kPtt:
        ToggleModeBit(Plug(), mode_, ModeFields::TransmitInhibit);
        break;
      case kTransmitCode:
      case kReceiveCode:
        ChangeModeCode(Console(), context_.codes, Plug(), mode_,
                       item == kTransmitCode ? Direction::Transmit : Direction::Receive,
                       kValueColumn, row, working_);
        break;
      case kMpl:
        WriteModeBits(Plug(), mode_, ModeFields::OperatorMpl,
                      (Bits(ModeFields::OperatorMpl) + (increment ? 1 : 3)) % 4);
        break;
      case kReverseBurst:
        ToggleModeBit(Plug(), mode_, ModeFields::ReverseBurst);
        break;
      case kExtender:
        ChangeExtender(Console(), Plug(), mode_, increment);
        break;
      case kUnmute:
        StepSkippingOne(Plug(), mode_, ModeFields::UnmuteMuteType, increment);
        break;
      default:
        break;
    }
  }

 private:
  int Bits(ModeBits bits) const { return ReadModeBits(Plug(), mode_, bits); }
  bool TransmitShown() const {
    return ModeFrequencyShown(Plug(), mode_, map::ModeTxFrequency, Direction::Transmit);
  }

  // The mode's codes as the screen shows and changes them.
  CodeListEntry working_;
};

// Screen 2: the scan settings of ModeScanByte and the scan list.
class ScanSettingsScreen : public UserModeScreen {
 public:
  ScanSettingsScreen(OptionContext& context, int mode) : UserModeScreen(context, mode, 2) {}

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
  static constexpr std::array<std::string_view, 4> kScanEnableTexts = {kOff, kOperatorSelect, kOn,
                                                                       kOperatorSelect};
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
        if (Bits(ModeFields::ScanEnable) == 0) {
          ShowError(Console(), "Scan must be enabled to edit scan list.");
        } else {
          OpenScanList();
        }
        break;
      case kScanSquelch:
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
  int Bits(ModeBits bits) const { return ReadModeBits(Plug(), mode_, bits); }
  // The scan plan of this mode; the screen is drawn again afterwards.
  void OpenScanList() {
    ScanListEditor(context_, mode_, UserModeLimit(Plug()));
    NormalVideo(Console());
    Console().Clear();
    DrawScreen(CurrentItem());
  }
};

// Screen 3: the per-mode values of the mode-slaved option settings, under
// a heading per option family.
class SlavedSettingsScreen : public UserModeScreen {
 public:
  SlavedSettingsScreen(OptionContext& context, int mode) : UserModeScreen(context, mode, 3) {}

  static constexpr int kFirstValueRow = 2;

 protected:
  int ItemCount() const override { return kSlavedRowCount; }
  bool ItemShown(int item) const override { return !SlavedRowIsHeading(item); }

  void DrawItem(int item) override {
    WriteLabel(item, SlavedRowLabel(context_.options, item));
    if (SlavedRowIsHeading(item)) return;
    Console().WriteAt(kSlavedValueColumn, RowOf(item),
                      SlavedRowValue(Plug(), context_.options, item, mode_));
  }

  void ChangeItem(int item, bool increment) override {
    if (ChangeSlavedRow(Plug(), context_.options, item, mode_, increment) ==
        SlavedRowChange::NotBuilt) {
      Beep(Console());
    }
  }
};

constexpr std::string_view kWarningPage[] = {
    "                               WARNING",
    "Advanced Voxshroud  (AXV)  SYSTEM  settings  must  be  complete  and  correct",
    "BEFORE you edit Advanced Voxshroud MODE settings.  Once you commence AXV Mode",
    "editing, you CANNOT EDIT AXV System settings; however, you can still VIEW the",
    "AXV  System  settings.   You  must  INPUT  a new data file to EDIT AXV System",
    "settings AFTER COMMENCING AXV Mode editing.",
};
constexpr std::string_view kWarningKeys[] = {
    "Press Q to QUIT all mode editing and to return to the System Menu.",
    "Press N to CONTINUE editing Mode-Wide information for other options.",
    "Press ENTER to COMMENCE Advanced Voxshroud Mode editing.",
};

void DrawWarningPage(OptionContext& context, int mode) {
  host::Console& console = context.host.console;
  NormalVideo(console);
  console.Clear();
  DrawModeFrame(console, context.plug, FrameOf(mode));
  console.WriteAt(64, 1, std::string(13, ' '));
  int row = 3;
  for (std::string_view line : kWarningPage) {
    console.WriteAt(1, row, line);
    row += 2;
  }
  row = 17;
  for (std::string_view line : kWarningKeys) {
    console.WriteAt(5, row, line);
    row += 2;
  }
}

// Screen 4: the advanced encryption settings of the mode, behind the warning
// page. Without advanced encryption it leaves at once, as if N had been
// pressed. The mode settings themselves are not part of the program yet:
// the page leaves with N or Q, and Enter, which would commence them, beeps.
KeyClass AdvancedEncryptionScreen(OptionContext& context, int mode) {
  if (!context.options.AdvancedEncryption) return KeyN;
  for (;;) {
    DrawWarningPage(context, mode);
    const KeyClass key = ReadCommandKey(context.host.console, 5);
    if (key == KeyN || key == KeyQ) return key;
    if (key == KeyEnter) Beep(context.host.console);
  }
}

KeyClass RunScreen(OptionContext& context, int screen, int mode) {
  switch (screen) {
    case 1:
      return ModeSettingsScreen(context, mode).Run();
    case 2:
      return ScanSettingsScreen(context, mode).Run();
    case 3:
      return SlavedSettingsScreen(context, mode).Run(SlavedSettingsScreen::kFirstValueRow);
    default:
      return AdvancedEncryptionScreen(context, mode);
  }
}

constexpr CopyPrompt kCopyPrompt = {
    7,  "Enter user mode you want to copy the current user mode information",
    11, "into or  L  to copy current user mode to ALL user modes...",
    69, false,
};

void CopyModeTo(OptionContext& context, int mode, int target) {
  CopyModeRecord(context.plug, mode, target);
  if (context.options.AdvancedEncryption) {
    WriteAdvancedModeValue(context.plug, target, ReadAdvancedModeValue(context.plug, mode));
  }
}

}  // namespace

void CopyMode(OptionContext& context, int mode) {
  CodePlug& plug = context.plug;
  const int users = UserModeLimit(plug);
  const std::optional<int> target =
      AskCopyTarget(context.host.console, plug, FrameOf(mode), kCopyPrompt, users);
  if (target) {
    if (*target == kAllModes) {
      for (int m = 1; m <= users; ++m) CopyModeTo(context, mode, m);
    } else {
      CopyModeTo(context, mode, *target);
    }
    CleanCodeList(plug);
  }
  NormalVideo(context.host.console);
  context.host.console.Clear();
}

void UserModeEditor(OptionContext& context) {
  const int users = UserModeLimit(context.plug);
  if (users < 1) return;
  int mode = 1;
  int screen = 1;
  for (;;) {
    switch (RunScreen(context, screen, mode)) {
      case KeyM:
        mode = mode % users + 1;
        screen = 1;
        break;
      case KeyJ:
        mode = AskJumpMode(context.host.console, context.plug, FrameOf(mode),
                           "    Enter mode number you wish to jump to .....", 46, users);
        screen = 1;
        break;
      case KeyN:
        screen = screen % kScreenCount + 1;
        break;
      case KeyC:
        CopyMode(context, mode);
        break;
      case KeyQ:
        return;
      default:
        break;
    }
  }
}
