/*
 * Runs two interactive screens in turn, one for system-wide encryption options and one for the
 * number of keys and their indexing flags. Most options are single bits, each described by a
 * constant that says where the bit lies, so drawing and changing go through the same few bit
 * helpers. Both screens share one set of key counts by reference, and code that changes the key
 * table must normalise it again before trusting those counts. The entry function loads the key
 * table before the first screen and stores it after the second. Once per-mode editing has begun,
 * the screens refuse changes and cursor movement.
 */
#include "radio/options/advanced_encryption.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/files/help_viewer.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/advanced_key_table.hpp"
#include "radio/options/option_fields.hpp"

namespace {

namespace map = CodePlugMap;

// One bit of the board image (board) or of the code plug.
struct Flag {
  // Chooses what the byte number indexes: EncryptionBoardImage when true, the code plug through
  // Byte when false.
  bool board;
  int byte;
  // Counted from 0 at the low end, so bit 3 is mask 0x08.
  int bit;
};

constexpr int kXlByte = map::EncryptionSection + map::EncryptionAlertPos;
constexpr Flag kSecurityMonitor{false, map::EncryptionSection, 6};
constexpr Flag kXlEncryption{false, kXlByte, 3};
// The code plug section has its own scan squelch bit, separate from the board's kXlScanSquelch.
// This editor clears it at the start when XL encryption is off; the screens work on the board's
// bit.
constexpr Flag kSectionXlScanSquelch{false, kXlByte, 4};
constexpr Flag kHousing{true, map::AdvancedSwitchByte, 3};
constexpr Flag kMystraline{true, map::AdvancedSwitchByte, 4};
// Goes with the Mystraline option: switching that option on clears this bit, and switching it or
// the housing off sets it.
constexpr Flag kNonMystralineKeys{true, map::AdvancedSwitchByte, 1};
constexpr Flag kTwoMystralineKeys{true, map::AdvancedKeyCountByte, 4};
constexpr Flag kSelectableIndex{true, map::AdvancedSwitchByte, 7};
constexpr Flag kEraseOldKeys{true, map::AdvancedSwitchByte, 5};
// The sense is inverted: a set bit means the key is not displayed, so ValueText negates it for the
// "DISPLAY KEY ON PTT" line.
constexpr Flag kNoKeyOnPtt{true, map::AdvancedSwitchByte, 0};
constexpr Flag kClearAlertTone{true, map::AdvancedAlertByte, 7};
constexpr Flag kProperCodeDetect{true, map::AdvancedScanSquelchByte, 7};
// This byte holds three things: proper-code detect in bit 7, this flag in bit 4 and the level code
// in the low nibble. A write to one must keep the others.
constexpr Flag kXlScanSquelch{true, map::AdvancedScanSquelchByte, 4};

uint8_t& ByteOf(CodePlug& plug, const Flag& flag) {
  return flag.board ? plug.EncryptionBoardImage[static_cast<size_t>(flag.byte)]
                    : plug.Byte(flag.byte);
}
bool IsSet(const CodePlug& plug, const Flag& flag) {
  // The choice of array is repeated here because ByteOf needs a plug it may modify, and this one
  // is const.
  const uint8_t byte =
      flag.board ? plug.EncryptionBoardImage[static_cast<size_t>(flag.byte)] : plug.Byte(flag.byte);
  return ((byte >> flag.bit) & 1) != 0;
}
void Set(CodePlug& plug, const Flag& flag, bool on) {
  uint8_t& byte = ByteOf(plug, flag);
  // Bit 5 gives mask 0x20: switching it off in 0xA1 leaves 0x81, and the other seven bits stay as
  // they were.
  const auto mask = static_cast<uint8_t>(1 << flag.bit);
  byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask);
}
// Flips the bit; true when it is set now.
bool Toggle(CodePlug& plug, const Flag& flag) {
  Set(plug, flag, !IsSet(plug, flag));
  return IsSet(plug, flag);
}

// A low nibble of a board or code plug byte.
void SetLowNibble(uint8_t& byte, int value) {
  // Writing 12 into 0x97 gives 0x9C: the high nibble, where other flags may live, is kept, and
  // bits of value above the low four are dropped.
  byte = static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F));
}

// Scan squelch setting levels 1 to 4 by their codes in board byte 4's low
// nibble; a code that is none of them becomes level 3's.
constexpr std::array<int, 4> kLevelCodes = {1, 4, 8, 12};
// Must stay in step with the code below: level 3 is kLevelCodes[2], which is 8.
constexpr int kDefaultLevel = 3;
constexpr int kDefaultLevelCode = 8;
constexpr uint8_t kDelayMask = 0x1F;
constexpr int kDelayUnit = 50;
// The delay field has five bits, so the largest count is 31 and the longest delay 31 x 50 = 1550
// ms.
constexpr int kLongestDelay = 31 * kDelayUnit;

constexpr int kMessageColumn = 21;
constexpr int kMessageRow = 25;
constexpr int kHelpReturnColumn = 19;
constexpr std::string_view kNotApplicable = " N/A ";

// What the two screens share: the key table counts, the view-only rule
// after per-mode editing has begun, the key table normalised and the mode
// keys repaired around every other key, and the help panel.
class AdvancedScreen : public ItemList {
 public:
  // Keeps references to the context and to the caller's counts, so both must outlive the screen.
  // An assignment to counts_ is seen by the caller as well.
  AdvancedScreen(OptionContext& context, KeyTableCounts& counts)
      : ItemList(context.host.console), context_(context), counts_(counts) {}

 protected:
  bool ViewOnly() const { return context_.ModeEditStarted; }
  CodePlug& Plug() { return context_.plug; }
  const CodePlug& Plug() const { return context_.plug; }
  bool On(const Flag& flag) const { return IsSet(Plug(), flag); }

  // The view-only line; the help file and section of an item.
  virtual std::string_view ViewOnlyText() const = 0;
  virtual std::string_view HelpFile() const = 0;
  virtual int HelpSection(int item) const = 0;
  // Whether the cursor may move (outside view-only mode).
  virtual bool Movable() const = 0;
  virtual void Change(int item, bool increment) = 0;

  // Needed after a change to the key count, the number of Mystraline keys or an indexing flag,
  // because counts_ is a snapshot and does not follow the plug by itself.
  void Normalise() { counts_ = NormaliseKeyTable(Plug()); }

  OptionContext& context_;
  KeyTableCounts& counts_;

 private:
  // In view-only mode it returns before normalising, so a key press there rewrites nothing in the
  // table. It is final, as are the other hooks here, so a derived screen cannot bypass the
  // view-only rule.
  void KeyRead(KeyClass /*key*/) final {
    if (ViewOnly()) {
      Console().SetForeground(kWhite);
      Console().WriteAt(kMessageColumn, kMessageRow, ViewOnlyText());
      Console().SetForeground(kLightGrey);
      return;
    }
    Normalise();
  }
  void KeyHandled(KeyClass /*key*/) final {
    if (!ViewOnly()) RepairModeKeys(Plug());
  }
  bool CanMove() const final { return !ViewOnly() && Movable(); }
  void ChangeItem(int item, bool increment) final {
    if (!ViewOnly()) Change(item, increment);
  }
  void ShowHelp(int item) final;
};

// Clears the whole screen and does not put the option screen back itself. In view-only mode just
// the two prompt lines appear and no help file is read.
void AdvancedScreen::ShowHelp(int item) {
  host::Console& console = Console();
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.Clear();
  if (ViewOnly()) {
    console.WriteAt(kHelpReturnColumn, 1, "Press  N  to return to ADVANCE VOXSHROUD VIEW-ONLY");
    console.WriteAt(30, 24, "N - Go to next screen");
  } else {
    console.WriteAt(kHelpReturnColumn, 1, "Press  N  to return to ADVANCE VOXSHROUD PROGRAMMING");
    console.WriteAt(1, 22,
                    "             \x19 - Cursor down                  \x18 - Cursor up         ");
    console.WriteAt(30, 24, "N - Go to next screen");
    console.SetForeground(kLightGrey);
    ShowHelpSection(context_.host, HelpFile(), HelpSection(item));
  }
  ReadCommandKey(console, 6);
}

// The system screen.

enum SystemItem {
  // The numbers start at 1 and tie several things together: the label is kSystemLabels[item - 1],
  // the row is item + 5 and the help section is the item itself. Inserting an item shifts all
  // three.
  kSecurityMonitorItem = 1,
  kHousingItem,
  kMystralineItem,
  kOperatorKeysItem,
  kMystralineKeysItem,
  kSelectableIndexItem,
  kEraseOldKeysItem,
  kKeyOnPttItem,
  kClearAlertItem,
  kProperCodeItem,
  kXlEncryptionItem,
  kXlScanSquelchItem,
  kLevelItem,
  kDelayItem,
  kSystemItems = kDelayItem,
};

// In the order of SystemItem. A missing label would still compile and leave an empty text at the
// end of the array.
constexpr std::array<std::string_view, kSystemItems> kSystemLabels = {
    " SYSTEM SECURITY MONITOR...............", " PHYSICAL SECURITY HOUSING.............",
    "    MYSTRALINE OPTION (Q260)...........", "    OPERATOR-SELECT KEYS...............",
    "    NUMBER OF MYSTRALINE KEYS..........", " OPERATOR-SELECTABLE INDEX.............",
    "    ERASE OLD KEYS ON INDEX CHANGE?....", " DISPLAY KEY ON PTT....................",
    " RECEIVE-CLEAR ALERT TONE..............", " PROPER-CODE DETECT....................",
    " XL ENCRYPTION (Q151, Q153 or Q154)....", "    XL SCAN SQUELCH....................",
    "    SCAN SQUELCH SETTING LEVEL.........", " ECHO-CANCEL DELAY......................",
};

// The cursor passes over an item that does not apply: landing on `item`
// while `when` holds it goes on to `to`. The first rule that holds counts.
enum class Unless { Nothing, XlEncryption, XlScanSquelch, Housing, Mystraline };
struct Landing {
  int item;
  // The redirect applies while this condition does not hold. Unless::Nothing never holds, so its
  // rules always apply.
  Unless when_off;
  int to;
};
// The encryption rule must precede the scan squelch rule for the same item: with both off, moving
// up from the delay must reach item 11, not item 12, which does not apply then. Likewise housing
// comes before Mystraline: moving up from item 6 without housing lands on 2, with housing but no
// Mystraline on 3.
constexpr Landing kUpLandings[] = {
    {kLevelItem, Unless::XlEncryption, kXlEncryptionItem},
    {kLevelItem, Unless::XlScanSquelch, kXlScanSquelchItem},
    {kEraseOldKeysItem, Unless::Nothing, kSelectableIndexItem},
    {kMystralineKeysItem, Unless::Housing, kHousingItem},
    {kMystralineKeysItem, Unless::Mystraline, kMystralineItem},
};
// Only one rule is followed per move, so each target must itself be an item that applies. Without
// housing, moving down from item 2 goes to 3 and from there straight to 6.
constexpr Landing kDownLandings[] = {
    {kMystralineItem, Unless::Housing, kSelectableIndexItem},
    {kOperatorKeysItem, Unless::Mystraline, kSelectableIndexItem},
    {kEraseOldKeysItem, Unless::Nothing, kKeyOnPttItem},
    {kXlScanSquelchItem, Unless::XlEncryption, kDelayItem},
    {kLevelItem, Unless::XlScanSquelch, kDelayItem},
};

class SystemScreen : public AdvancedScreen {
 public:
  using AdvancedScreen::AdvancedScreen;

 private:
  static constexpr int kLabelColumn = 13;
  static constexpr int kValueColumn = 53;
  static int RowOf(int item) { return item + 5; }

  int ItemCount() const override { return kSystemItems; }
  // This item is kept out of the list, and both landing tables step over it: up from 8 goes to 6,
  // down from 6 goes to 8.
  bool ItemShown(int item) const override { return item != kEraseOldKeysItem; }
  bool Movable() const override { return Plug().BandIndex != 0; }
  std::string_view ViewOnlyText() const override { return "Display information for viewing only."; }
  std::string_view HelpFile() const override { return "KVAENC1.HLP"; }
  int HelpSection(int item) const override { return item; }

  void DrawFrame() override {
    DrawOptionTitle(Console(), "ADVANCE VOXSHROUD PROGAMMING", kHelpHint, kRadioName, 38);
  }

  bool Holds(Unless condition) const {
    switch (condition) {
      case Unless::Nothing:
        return false;
      case Unless::XlEncryption:
        return On(kXlEncryption);
      case Unless::XlScanSquelch:
        return On(kXlScanSquelch);
      case Unless::Housing:
        return On(kHousing);
      case Unless::Mystraline:
        return On(kMystraline);
    }
    // Reached only by a value outside the enumeration; true means no redirect.
    return true;
  }

  // Enter moves like the down key, and keys other than these three give 0. The ends wrap: up from
  // 1 gives 14, down from 14 gives 1, before the landing rules are applied.
  int MoveTarget(KeyClass key, int from) const override {
    const bool up = key == KeyUp;
    if (!up && key != KeyDown && key != KeyEnter) return 0;
    int to = up ? (from == 1 ? kSystemItems : from - 1) : (from == kSystemItems ? 1 : from + 1);
    const std::span<const Landing> landings =
        up ? std::span<const Landing>(kUpLandings) : std::span<const Landing>(kDownLandings);
    // Down from 11 with XL encryption off first gives 12, which the table turns into 14. The
    // search stops at the first matching rule, so the new target is not looked up again.
    for (const Landing& landing : landings) {
      if (landing.item == to && !Holds(landing.when_off)) {
        to = landing.to;
        break;
      }
    }
    return to;
  }

  // The two bits lie in different images, the first in the code plug and the second on the board,
  // so an image can have one set without the other.
  bool XlScanShown() const { return On(kXlEncryption) && On(kXlScanSquelch); }

  // Item 13 with a level shown: the working level from the level code; any
  // other code is put right (outside view-only mode) and shows level 3.
  std::string LevelText() {
    // Returns before the level code is looked at, so an odd code is put right only while the level
    // applies.
    if (!XlScanShown()) return std::string(kNotApplicable);
    uint8_t& byte = Plug().EncryptionBoardImage[map::AdvancedScanSquelchByte];
    // Masking removes the flags in bits 4 and 7. Byte 0x9C gives code 12, at index 3, so level 4;
    // byte 0x95 gives 5, which is not in the list, so level 3 is shown and the byte becomes 0x98.
    const auto code = std::find(kLevelCodes.begin(), kLevelCodes.end(), byte & 0x0F);
    if (code == kLevelCodes.end()) {
      if (!ViewOnly()) SetLowNibble(byte, kDefaultLevelCode);
      level_ = kDefaultLevel;
    } else {
      level_ = static_cast<int>(code - kLevelCodes.begin()) + 1;
    }
    return " " + std::to_string(level_) + "   ";
  }

  // Also refreshes delay_, from which Change steps. A count of 3 gives 150 ms. The texts are
  // padded to one width, so a shorter one fully covers a longer one drawn before.
  std::string DelayText() {
    delay_ = (Plug().EncryptionBoardImage[map::AdvancedAlertByte] & kDelayMask) * kDelayUnit;
    if (delay_ == 0) return " OFF              ";
    if (delay_ < 100) return " " + std::to_string(delay_) + " milliSeconds  ";
    if (delay_ < 1000) return " " + std::to_string(delay_) + " milliSeconds ";
    return " " + std::to_string(delay_) + " milliSeconds";
  }

  std::string ValueText(int item) {
    const bool mystraline = On(kMystraline);
    switch (item) {
      case kSecurityMonitorItem:
        return std::string(YesNoText(On(kSecurityMonitor)));
      case kHousingItem:
        return std::string(YesNoText(On(kHousing)));
      case kMystralineItem:
        return std::string(On(kHousing) ? YesNoText(mystraline) : kNotApplicable);
      case kOperatorKeysItem:
        if (!mystraline) return " N/A             ";
        // The flag alone is not enough: there must be a key beyond the Mystraline ones. With two
        // keys, both Mystraline, the text is MYSTRALINE even if the flag is set.
        return On(kNonMystralineKeys) && counts_.KeyCount > counts_.MystralineKeyCount
                   ? " NON-MYSTRALINE  "
                   : " MYSTRALINE      ";
      case kMystralineKeysItem:
        if (!mystraline) return std::string(kNotApplicable);
        return On(kTwoMystralineKeys) ? " 2   " : " 1   ";
      case kSelectableIndexItem:
        return std::string(YesNoText(On(kSelectableIndex)));
      case kEraseOldKeysItem:
        return std::string(kNotApplicable);
      case kKeyOnPttItem:
        return std::string(YesNoText(!On(kNoKeyOnPtt)));
      case kClearAlertItem:
        return std::string(YesNoText(On(kClearAlertTone)));
      case kProperCodeItem:
        return std::string(YesNoText(On(kProperCodeDetect)));
      case kXlEncryptionItem:
        return std::string(YesNoText(On(kXlEncryption)));
      case kXlScanSquelchItem:
        return std::string(On(kXlEncryption) ? YesNoText(On(kXlScanSquelch)) : kNotApplicable);
      case kLevelItem:
        return LevelText();
      case kDelayItem:
        return DelayText();
      default:
        return {};
    }
  }

  void DrawItem(int item) override {
    Console().WriteAt(kLabelColumn, RowOf(item), kSystemLabels[static_cast<size_t>(item - 1)]);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(item));
  }

  // Used when switching an option off alters several dependent lines; switching one on usually
  // needs only the lines it enables.
  void Redraw() { DrawScreen(CurrentItem()); }

  void SetLevelCode(int code) {
    SetLowNibble(Plug().EncryptionBoardImage[map::AdvancedScanSquelchByte], code);
  }

  void Change(int item, bool increment) override {
    CodePlug& plug = Plug();
    switch (item) {
      case kSecurityMonitorItem:
        Toggle(plug, kSecurityMonitor);
        break;
      case kHousingItem:
        // Cleared whichever way the housing goes, so the Mystraline option starts at No when the
        // housing is switched on and cannot stay set without it.
        Set(plug, kMystraline, false);
        if (Toggle(plug, kHousing)) {
          DrawNormal(kMystralineItem);
        } else {
          Set(plug, kNonMystralineKeys, true);
          Set(plug, kTwoMystralineKeys, false);
          Redraw();
        }
        break;
      case kMystralineItem:
        // Either way the number of Mystraline keys starts again at one.
        Set(plug, kTwoMystralineKeys, false);
        if (Toggle(plug, kMystraline)) {
          Set(plug, kNonMystralineKeys, false);
          DrawNormal(kOperatorKeysItem);
          DrawNormal(kMystralineKeysItem);
        } else {
          Set(plug, kNonMystralineKeys, true);
          Redraw();
        }
        break;
      case kOperatorKeysItem:
        // Without a key beyond the Mystraline ones there is nothing else to select, so the flag is
        // forced to Mystraline instead of toggled.
        if (counts_.KeyCount > counts_.MystralineKeyCount) {
          Toggle(plug, kNonMystralineKeys);
        } else {
          Set(plug, kNonMystralineKeys, false);
        }
        break;
      case kMystralineKeysItem:
        Toggle(plug, kTwoMystralineKeys);
        // Brings the Mystraline count up to date before it is compared with the key count.
        Normalise();
        if (counts_.KeyCount < counts_.MystralineKeyCount) {
          // The nibble holds the key count less one: with one key and two Mystraline keys it is
          // set to 1, which means two keys. The second Normalise then picks up the new count.
          SetKeyCountNibble(plug, counts_.MystralineKeyCount - 1);
        }
        Normalise();
        // The operator-select keys read by the key count.
        DrawNormal(kOperatorKeysItem);
        break;
      case kSelectableIndexItem:
        // The erase option depends on the selectable index, so it is cleared on both changes.
        Set(plug, kEraseOldKeys, false);
        if (Toggle(plug, kSelectableIndex)) {
          DrawNormal(kEraseOldKeysItem);
        } else {
          Redraw();
        }
        break;
      case kKeyOnPttItem:
        Toggle(plug, kNoKeyOnPtt);
        break;
      case kClearAlertItem:
        Toggle(plug, kClearAlertTone);
        break;
      case kProperCodeItem:
        Toggle(plug, kProperCodeDetect);
        break;
      case kXlEncryptionItem: {
        const bool on = Toggle(plug, kXlEncryption);
        // Scan squelch follows XL encryption, on with it and off with it, and the level code goes
        // back to 8, so no stale level is left behind.
        Set(plug, kXlScanSquelch, on);
        SetLevelCode(kDefaultLevelCode);
        if (on) {
          level_ = kDefaultLevel;
          DrawNormal(kXlScanSquelchItem);
          DrawNormal(kLevelItem);
        } else {
          Redraw();
        }
        break;
      }
      case kXlScanSquelchItem:
        SetLevelCode(kDefaultLevelCode);
        if (Toggle(plug, kXlScanSquelch)) {
          DrawNormal(kLevelItem);
        } else {
          Redraw();
        }
        break;
      case kLevelItem:
        // Steps through 1 to 4 with wrap-around: up from 4 gives 4 % 4 + 1 = 1, down from 1 gives
        // 3 % 4 + 1 = 4. Adding 2 rather than subtracting keeps the remainder from going negative.
        level_ = increment ? level_ % 4 + 1 : (level_ + 2) % 4 + 1;
        SetLevelCode(kLevelCodes[static_cast<size_t>(level_ - 1)]);
        break;
      case kDelayItem: {
        // Wraps at both ends: up from 1550 gives 0, which is OFF, and down from 0 gives 1550.
        delay_ = increment ? (delay_ >= kLongestDelay ? 0 : delay_ + kDelayUnit)
                           : (delay_ <= 0 ? kLongestDelay : delay_ - kDelayUnit);
        uint8_t& byte = plug.EncryptionBoardImage[map::AdvancedAlertByte];
        // Keeps the top three bits, among them the clear alert tone in bit 7: 0x80 with a delay of
        // 150 becomes 0x83. The delay is a multiple of 50 up to 1550, so the quotient fits the
        // five bits.
        byte = static_cast<uint8_t>((byte & ~kDelayMask) | (delay_ / kDelayUnit));
        break;
      }
      default:
        break;
    }
  }

  // Working copies of the level and delay, set from the board bytes when their lines are drawn and
  // stepped by Change.
  int level_ = kDefaultLevel;
  int delay_ = 0;
};

// The multikey screen: item 1 is the number of key codes, item k + 1 key k.

class MultikeyScreen : public AdvancedScreen {
 public:
  using AdvancedScreen::AdvancedScreen;

  // The first editable key, or the number of key codes when there is none.
  int FirstItem() const { return HasEditableKey() ? ItemOf(counts_.MystralineKeyCount + 1) : 1; }

 private:
  static constexpr int kColumn = 15;
  static constexpr int kFlagColumn = 31;
  static constexpr int kCountRow = 4;
  static constexpr int kHeadingRow = 6;
  static constexpr int kRowWidth = 22;
  static constexpr int kCountItem = 1;
  static int ItemOf(int key) { return key + 1; }
  static int KeyOf(int item) { return item - 1; }
  // Key 1 falls on row 7, the first below the heading.
  static int RowOfKey(int key) { return key + kHeadingRow; }

  bool HasEditableKey() const { return counts_.KeyCount > counts_.MystralineKeyCount; }
  // The key count may not fall below the Mystraline keys when there are two; otherwise one key
  // must remain.
  int MinimumKeys() const { return counts_.MystralineKeyCount == 2 ? 2 : 1; }

  int ItemCount() const override {
    // One item for the count plus one per key; the larger number is taken so that the Mystraline
    // keys are covered even if the key count is lower.
    return std::max(counts_.KeyCount, counts_.MystralineKeyCount) + 1;
  }
  bool ItemShown(int item) const override {
    // Mystraline keys take the lowest numbers, so with two of them key 3 is the first to pass.
    return item == kCountItem || KeyOf(item) > counts_.MystralineKeyCount;
  }
  bool Movable() const override { return HasEditableKey(); }
  std::string_view ViewOnlyText() const override { return "Display information for viewing only"; }
  std::string_view HelpFile() const override { return "KVAENC2.HLP"; }
  int HelpSection(int /*item*/) const override { return 2; }

  // Clears columns 15 to 36 only, leaving the available-keys text at column 45 alone.
  void BlankRow(int row) {
    NormalVideo(Console());
    Console().WriteAt(kColumn, row, std::string(kRowWidth, ' '));
  }

  void DrawFrame() override {
    Console().SetBackground(kBlack);
    Console().Clear();
    DrawOptionTitle(Console(), "ADVANCE VOXSHROUD MULTIKEY", kHelpHint, kRadioName, 35);
    Console().WriteAt(kColumn, kHeadingRow, "KEY NUMBER    INDEXING? ");
    for (int row = kHeadingRow + 1; row <= 24; ++row) BlankRow(row);
  }

  void DrawItem(int item) override {
    if (item == kCountItem) {
      Console().WriteAt(kColumn, kCountRow,
                        "Number of Key Codes....." + RightAligned(counts_.KeyCount, 2));
    } else {
      const int key = KeyOf(item);
      Console().WriteAt(kColumn, RowOfKey(key), "  Key " + RightAligned(key, 2) + " ");
      Console().WriteAt(kFlagColumn, RowOfKey(key),
                        key <= counts_.MystralineKeyCount ? (key == 1 ? "MYST1" : "MYST2")
                                                          : YesNoText(KeyIndexing(Plug(), key)));
    }
    // The number of free slots is written again with each item, since a change to one key can
    // alter it. Normal video is set first so the item's own attributes do not carry over.
    NormalVideo(Console());
    Console().WriteAt(
        45, kHeadingRow,
        "NUMBER OF AVAILABLE KEYS....." + RightAligned(kKeySlots - counts_.SlotCount, 2));
  }

  void Redraw() { DrawScreen(CurrentItem()); }

  // Every indexing flag cleared but key 1's where kept.
  void ClearIndexing(bool keep_first) {
    // Must be read before the bitmap is zeroed, or key 1's flag would be lost.
    const bool first = KeyIndexing(Plug(), 1);
    SetIndexingBitmap(Plug(), 0);
    if (keep_first) SetKeyIndexing(Plug(), 1, first);
  }

  // Steps the number of keys and wraps at both ends. SetKeyCountNibble takes the count less one,
  // so passing keys asks for one more key and keys - 2 for one fewer.
  void ChangeCount(bool increment) {
    CodePlug& plug = Plug();
    const int keys = counts_.KeyCount;
    if (increment && keys < kMaxKeys) {
      SetKeyCountNibble(plug, keys);
      // Clears any old flag left at this number, so the new key starts without indexing.
      SetKeyIndexing(plug, keys + 1, false);
      Normalise();
      // Normalising may settle on another count than the one asked for; then more than one row can
      // differ and the whole screen is drawn.
      if (counts_.KeyCount == keys + 1) {
        DrawNormal(ItemOf(keys + 1));
      } else {
        Redraw();
      }
    } else if (increment) {
      // Past the maximum the count wraps to the fewest keys: nibble 1 for two Mystraline keys,
      // otherwise 0 for a single key.
      SetKeyCountNibble(plug, counts_.MystralineKeyCount == 2 ? 1 : 0);
      ClearIndexing(true);
      Normalise();
      Redraw();
    } else if (keys > MinimumKeys()) {
      SetKeyCountNibble(plug, keys - 2);
      // The old highest key is going, so its flag goes too: from 5 keys the nibble becomes 3 and
      // key 5's flag is cleared.
      SetKeyIndexing(plug, keys, false);
      Normalise();
      if (counts_.KeyCount == keys - 1) {
        BlankRow(RowOfKey(keys));
      } else {
        Redraw();
      }
    } else {
      SetKeyCountNibble(plug, kMaxKeys - 1);
      // Going to the maximum count drops the indexing flags, which cost extra slots; key 1 keeps
      // its flag only when there are no Mystraline keys.
      ClearIndexing(counts_.MystralineKeyCount == 0);
      Normalise();
      Redraw();
    }
  }

  void ChangeKey(int key) {
    CodePlug& plug = Plug();
    // Taken before the change, because Normalise replaces the counts and the redraw decision below
    // needs the old state.
    const bool full = counts_.SlotCount == kKeySlots;
    const bool set = !KeyIndexing(plug, key);
    SetKeyIndexing(plug, key, set);
    if (full && set && key == counts_.KeyCount) {
      // The last key cannot take a second slot of a full memory.
      SetKeyIndexing(plug, key, false);
      return;
    }
    Normalise();
    // Draws everything when a flag was set in an already full memory, or when this change has just
    // filled it, since normalising may then have altered other keys. Clearing a flag in a full
    // memory needs no full redraw.
    if (full ? set : counts_.SlotCount == kKeySlots) Redraw();
  }

  void Change(int item, bool increment) override {
    if (item == kCountItem) {
      ChangeCount(increment);
    } else if (KeyOf(item) > counts_.MystralineKeyCount) {
      ChangeKey(KeyOf(item));
    }
  }
};

}  // namespace

void AdvancedEncryptionEditor(OptionContext& context) {
  CodePlug& plug = context.plug;
  LoadKeyTable(plug);
  KeyTableCounts counts = NormaliseKeyTable(plug);
  // With XL encryption off, the section's own scan squelch bit and level nibble are put to their
  // defaults, off and code 8, before the first screen opens.
  if (!IsSet(plug, kXlEncryption)) {
    Set(plug, kSectionXlScanSquelch, false);
    SetLowNibble(plug.Byte(map::EncryptionSection + map::EncryptionLevelPos),
                 kDefaultLevelCode);
  }
  SystemScreen(context, counts).Run(1);
  // The multikey screen picks its first item from these counts, so they are refreshed after the
  // system screen, which may have changed the number of keys.
  counts = NormaliseKeyTable(plug);
  MultikeyScreen multikey(context, counts);
  multikey.Run(multikey.FirstItem());
  // Comes last, so that the changes made on both screens are included.
  StoreKeyTable(plug);
}
