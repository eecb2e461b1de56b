/*
 * Edits one mode's Advanced Voxshroud settings on a screen and words the same settings for the
 * data printout. AdvancedModeSettings passes the warning page once, tidies the key table, then
 * runs AdvancedModeScreen over the code plug. Both paths gather what the values depend on into
 * Conditions and word them through AdvancedModeValueText, so a rule changed there changes screen
 * and printout together. Flag changes reach the code plug at each keystroke, while the default key
 * waits until the screen ends. The key table has to be tidied before its counts or a key index are
 * used.
 */
#include "radio/editors/advanced_mode_settings.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/screen_primitives.hpp"
#include "radio/model/advanced_key_table.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/options/option_fields.hpp"

namespace {

namespace map = CodePlugMap;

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

void DrawWarningPage(OptionContext& context, const ModeFrame& frame) {
  host::Console& console = context.host.console;
  NormalVideo(console);
  console.Clear();
  DrawModeFrame(console, context.plug, frame);
  // Comes after DrawModeFrame so that it blanks whatever the frame put in columns 64 to 76 of the
  // top row.
  console.WriteAt(64, 1, std::string(13, ' '));
  // Every second row is used: the six warning lines take rows 3 to 13 and the three key lines rows
  // 17 to 21.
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

// The mode's flags byte.
constexpr uint8_t kZcrCode2 = 0x40;
// The two bits named Off are stored inverted, so a clear bit means ON: flags 0x00 read as multikey
// ON and XL select ON, flags 0x21 as both OFF. The other bits select the second choice when set.
constexpr uint8_t kMultikeyOff = 0x20;
constexpr uint8_t kMystralineKey2 = 0x10;
constexpr uint8_t kMystralineOffNonMystraline = 0x08;
constexpr uint8_t kSlavedTransmit = 0x04;
constexpr uint8_t kSlavedToCoded = 0x02;
constexpr uint8_t kXlSelectOff = 0x01;

// A position in the code plug, tested with kXlEncryption. The two masks after that one belong to
// the encryption board's switch byte instead, so the equal values of kXlEncryption and kHousing do
// not clash.
constexpr int kXlByte = map::EncryptionSection + map::EncryptionAlertPos;
constexpr uint8_t kXlEncryption = 0x08;
constexpr uint8_t kHousing = 0x08;
constexpr uint8_t kMystralineOption = 0x10;

// Item numbers count from 1 and are used for arithmetic: labels and help sections are found at
// item - 1 and cursor rules at item - 2. An item added or moved here needs the same change in
// kLabels and kCursor.
enum Item {
  kHeading = 1,
  kZcrItem,
  kXlSelectItem,
  kDefaultKeyItem,
  kMultikeyItem,
  kSlavedItem,
  kSlavedToItem,
  kMystralineOffItem,
  kMystralineKeyItem,
  kItems = kMystralineKeyItem,
};

constexpr std::array<std::string_view, kItems> kLabels = {
    "  ADVANCE VOXSHROUD (Q161 or Q162)",        " ZCR CODE SELECT.........................",
    " XL SELECT...............................", " DEFAULT KEY.............................",
    " OPERATOR-SELECT MULTIKEY................", " SLAVED TRANSMIT.........................",
    "    TRANSMIT SLAVED TO...................", " MYSTRALINE OFF TRANSMIT.................",
    " MYSTRALINE DEFAULT KEY..................",
};
constexpr std::string_view kNonMystralineKeyLabel = " NON-MYSTRALINE DEFAULT KEY..............";
constexpr std::string_view kNotApplicable = " N/A ";
constexpr std::string_view kWideNotApplicable = " N/A      ";

// What the cursor and the values depend on.
struct Conditions {
  // These three and the key counts come from outside the mode's flags; slaved and coded are flag
  // bits that the technician can toggle while the screen is up.
  bool xl;          // XL encryption (code plug)
  bool housing;     // physical security housing (board)
  bool mystraline;  // MYSTRALINE option (board)
  bool slaved;      // the mode's slaved transmit
  bool coded;       // the mode's transmit slaved to coded / MYSTRALINE
  int keys;
  int mystraline_keys;

  // Whether ZCR code select applies.
  bool ZcrShown() const { return !(xl && (!housing || mystraline)) && keys > mystraline_keys; }
  // Top and Bottom are the ends the cursor wraps between. With XL encryption, no housing, no
  // MYSTRALINE and slaved transmit on, Top is item 3 and Bottom item 7, so Up from 3 leads to 7
  // and Down from 7 leads to 3.
  int Top() const {
    if (!(xl && (!housing || mystraline))) return kZcrItem;
    return xl ? kXlSelectItem : kDefaultKeyItem;
  }
  int Bottom() const {
    if (mystraline) return kMystralineKeyItem;
    return slaved ? kSlavedToItem : kSlavedItem;
  }
};

// Where Up and Down (or Enter) take the cursor from each item, 2 to 9.
using Rule = int (*)(const Conditions&);
struct CursorRow {
  Rule up;
  Rule down;
};
// The rows stand in item order from kZcrItem, as MoveTarget indexes them by position. The unary
// plus turns an enumerator into an int, so that each lambda returns the int that Rule calls for.
constexpr CursorRow kCursor[] = {
    // ZCR code select
    {[](const Conditions& c) { return c.Bottom(); },
     [](const Conditions& c) { return c.xl ? +kXlSelectItem : +kDefaultKeyItem; }},
    // XL select
    {[](const Conditions& c) { return c.Top() == kZcrItem ? +kZcrItem : c.Bottom(); },
     [](const Conditions&) { return +kDefaultKeyItem; }},
    // default key
    {[](const Conditions& c) { return c.xl ? +kXlSelectItem : +kZcrItem; },
     [](const Conditions&) { return +kMultikeyItem; }},
    // operator-select multikey
    {[](const Conditions& c) {
       // With only MYSTRALINE keys there is no default key to choose, so Up passes over it. Two
       // keys, both MYSTRALINE, lead to item 9, where the choice between them is made; otherwise
       // Up leads to item 8.
       if (c.keys > c.mystraline_keys) return +kDefaultKeyItem;
       return c.mystraline_keys == 2 ? +kMystralineKeyItem : +kMystralineOffItem;
     },
     [](const Conditions&) { return +kSlavedItem; }},
    // slaved transmit
    {[](const Conditions& c) {
       // Multikey reads N/A on the screen with one key or none, so Up then skips it. With one key,
       // no MYSTRALINE and XL encryption, the cursor goes from item 6 to item 3.
       if (c.keys > 1) return +kMultikeyItem;
       if (c.mystraline) return +kMystralineOffItem;
       return c.xl ? +kXlSelectItem : +kZcrItem;
     },
     [](const Conditions& c) {
       if (c.slaved) return +kSlavedToItem;
       return c.mystraline ? +kMystralineOffItem : c.Top();
     }},
    // transmit slaved to
    {[](const Conditions&) { return +kSlavedItem; },
     [](const Conditions& c) {
       // When transmit is slaved to MYSTRALINE, the off transmit item reads N/A, so Down goes past
       // it to the MYSTRALINE key.
       if (!c.mystraline) return c.Top();
       return c.coded ? +kMystralineKeyItem : +kMystralineOffItem;
     }},
    // MYSTRALINE off transmit
    {[](const Conditions& c) { return c.slaved ? +kSlavedToItem : +kSlavedItem; },
     [](const Conditions&) { return +kMystralineKeyItem; }},
    // MYSTRALINE default key
    {[](const Conditions&) { return +kMystralineOffItem; },
     [](const Conditions& c) { return c.Top(); }},
};

// A value as the screen shows it or as the data printout words it (which
// spells the MYSTRALINE words out and names the default key and operator-
// select multikey whatever the key table holds).
struct ModeValueWords {
  // Padded with blanks, so that words which can replace one another in a field have the same width
  // and the new one covers the old: " NON-MYST " and " CLEAR    " both take ten columns.
  std::string_view screen;
  std::string_view printout;
};
std::string Words(const ModeValueWords& words, ValueFor where) {
  return std::string(where == ValueFor::Screen ? words.screen : words.printout);
}
constexpr ModeValueWords kNotApplicableWords = {kNotApplicable, "N/A"};
constexpr ModeValueWords kWideNotApplicableWords = {kWideNotApplicable, "N/A"};
constexpr ModeValueWords kOnWords = {" ON  ", "ON"};
constexpr ModeValueWords kOffWords = {" OFF ", "OFF"};

// Slaved and coded are read from the conditions and the other settings from flags, so both
// arguments must stem from the same flags byte. An item without a value, such as the heading,
// gives an empty string.
std::string AdvancedModeValueText(const Conditions& c, uint8_t flags, int key_index, int item,
                                  ValueFor where) {
  const bool printout = where == ValueFor::Printout;
  const bool keys_to_choose = c.keys > c.mystraline_keys;
  const auto set = [&](uint8_t bit) { return (flags & bit) != 0; };
  switch (item) {
    case kZcrItem:
      if (!c.ZcrShown()) return Words({" N/A    ", "N/A"}, where);
      return set(kZcrCode2) ? Words({" CODE 2 ", "CODE 2"}, where)
                            : Words({" CODE 1 ", "CODE 1"}, where);
    case kXlSelectItem:
      if (!c.xl) return std::string(kNotApplicable);
      return Words(set(kXlSelectOff) ? kOffWords : kOnWords, where);
    case kDefaultKeyItem:
      if (!keys_to_choose && !printout) return std::string(kNotApplicable);
      // The index counts from 0 and the shown number from 1: index 2 is worded as key 3.
      return Words({" KEY ", "KEY "}, where) + RightAligned(key_index + 1, 2) +
             (printout ? "" : " ");
    case kMultikeyItem:
      if (c.keys <= 1 && !printout) return std::string(kNotApplicable);
      return Words(set(kMultikeyOff) ? kOffWords : kOnWords, where);
    case kSlavedItem:
      return Words(c.slaved ? kOnWords : kOffWords, where);
    case kSlavedToItem:
      if (!c.slaved) return Words(kWideNotApplicableWords, where);
      // One stored bit has two readings: with the MYSTRALINE option it chooses MYSTRALINE or
      // non-MYSTRALINE, without it coded or clear.
      if (c.mystraline) {
        return c.coded ? Words({" MYST     ", "MYSTRALINE"}, where)
                       : Words({" NON-MYST ", "NON-MYSTRALINE"}, where);
      }
      return c.coded ? Words({" CODED    ", "CODED"}, where)
                     : Words({" CLEAR    ", "CLEAR"}, where);
    case kMystralineOffItem:
      // Depends on the slaved and coded bits as well as its own, which is why ChangeItem draws
      // this item again when either of them is toggled.
      if (!c.mystraline || (c.slaved && c.coded)) return Words(kWideNotApplicableWords, where);
      return set(kMystralineOffNonMystraline) ? Words({" NON-MYST ", "NON-MYSTRALINE"}, where)
                                              : Words({" CLEAR    ", "CLEAR"}, where);
    case kMystralineKeyItem:
      if (!c.mystraline) return Words(kNotApplicableWords, where);
      return set(kMystralineKey2) ? Words({" KEY 2 ", "KEY 2"}, where)
                                  : Words({" KEY 1 ", "KEY 1"}, where);
    default:
      return {};
  }
}

// What the mode's values depend on, from the code plug and the counts.
Conditions ConditionsOf(const CodePlug& plug, uint8_t flags, const KeyTableCounts& counts) {
  // The housing and MYSTRALINE switches are taken from the encryption board's image, the XL bit
  // from the code plug's own bytes.
  const uint8_t switches = plug.EncryptionBoardImage[map::AdvancedSwitchByte];
  return {
      (plug.Byte(kXlByte) & kXlEncryption) != 0,
      (switches & kHousing) != 0,
      (switches & kMystralineOption) != 0,
      (flags & kSlavedTransmit) != 0,
      (flags & kSlavedToCoded) != 0,
      counts.KeyCount,
      counts.MystralineKeyCount,
  };
}

// The screen for one mode. It keeps no copy of the flags: each toggle is written to the code plug
// and each drawing reads them back. Only the default key is held here, as an index into the tidied
// key table, and the caller must store it after Run.
class AdvancedModeScreen : public ModeScreen {
 public:
  AdvancedModeScreen(OptionContext& context, int mode, const ModeScreenLayout& layout,
                     const KeyTableCounts& counts, int key_index)
      : ModeScreen(context, mode, layout),
        counts_(counts),
        loaded_index_(key_index),
        index_(key_index) {}

  // The default key as a key index, and whether the technician changed it.
  int KeyIndex() const { return index_; }
  // Compares where the key started with where it ended, so stepping from index 3 to 4 and back
  // counts as no change and the stored slot is left alone.
  bool KeyChanged() const { return index_ != loaded_index_; }

  // XL select with XL encryption; else, with the housing and no key but
  // the MYSTRALINE ones, operator-select multikey with two of them and
  // slaved transmit with fewer; else ZCR code select.
  int FirstItem() const {
    const Conditions c = Now();
    if (c.xl) return kXlSelectItem;
    if (c.housing && c.keys <= c.mystraline_keys) {
      return c.mystraline_keys == 2 ? kMultikeyItem : kSlavedItem;
    }
    return kZcrItem;
  }

 private:
  static constexpr int kItemColumn = 14;
  static constexpr int kValueColumn = 55;

  uint8_t Flags() const { return ReadAdvancedModeValue(Plug(), mode_).flags; }
  bool FlagSet(uint8_t bit) const { return (Flags() & bit) != 0; }
  void ToggleFlag(uint8_t bit) {
    // Reads and writes the whole record, so that the mode's default key stays as stored while one
    // flag bit flips.
    AdvancedModeValue value = ReadAdvancedModeValue(Plug(), mode_);
    value.flags ^= bit;
    WriteAdvancedModeValue(Plug(), mode_, value);
  }

  // Worked out afresh at each call, so a flag toggled a moment ago already steers the next cursor
  // move and drawing.
  Conditions Now() const { return ConditionsOf(Plug(), Flags(), counts_); }

  int ItemCount() const override { return kItems; }
  bool ItemShown(int item) const override { return item != kHeading; }
  int HelpSection(int item) const override { return item - 1; }

  int MoveTarget(KeyClass key, int from) const override {
    if (key != KeyUp && key != KeyDown && key != KeyEnter) return 0;
    // Keeps the table index below in range, as kCursor has rows for items 2 to 9 only. Item 5 uses
    // row 3; Enter follows the same rule as Down.
    if (from <= kHeading || from > kItems) return ModeScreen::MoveTarget(key, from);
    const CursorRow& row = kCursor[static_cast<size_t>(from - kZcrItem)];
    return (key == KeyUp ? row.up : row.down)(Now());
  }

  std::string ValueText(int item) const {
    return AdvancedModeValueText(Now(), Flags(), index_, item, ValueFor::Screen);
  }

  void DrawItem(int item) override {
    if (item == kHeading) {
      WriteLabel(item, kLabels[0]);
      return;
    }
    // With the MYSTRALINE option the label says that this choice covers the other keys only, as
    // the MYSTRALINE key has an item of its own.
    const std::string_view label = item == kDefaultKeyItem && Now().mystraline
                                       ? kNonMystralineKeyLabel
                                       : kLabels[static_cast<size_t>(item - 1)];
    Console().WriteAt(kItemColumn, RowOf(item), label);
    Console().WriteAt(kValueColumn, RowOf(item), ValueText(item));
  }

  // The keys after the MYSTRALINE ones, wrapping; from an index outside
  // them Increment takes the first and Decrement the last. With no such key
  // there is nothing to choose.
  void StepDefaultKey(bool increment) {
    const int first = counts_.MystralineKeyCount;
    const int last = counts_.KeyCount - 1;
    if (last < first) return;
    // With five keys of which two are MYSTRALINE, the choice runs over indexes 2 to 4: Increment
    // from 4 gives 2, Decrement from 2 gives 4. From index 0, Increment gives 2 and Decrement 4.
    if (index_ < first || index_ > last) {
      index_ = increment ? first : last;
    } else if (increment) {
      index_ = index_ == last ? first : index_ + 1;
    } else {
      index_ = index_ == first ? last : index_ - 1;
    }
  }

  void ChangeItem(int item, bool increment) override {
    switch (item) {
      case kZcrItem:
        ToggleFlag(kZcrCode2);
        break;
      case kXlSelectItem:
        ToggleFlag(kXlSelectOff);
        break;
      case kDefaultKeyItem:
        StepDefaultKey(increment);
        break;
      case kMultikeyItem:
        ToggleFlag(kMultikeyOff);
        break;
      case kSlavedItem:
        ToggleFlag(kSlavedTransmit);
        // Both items are worded from the slaved bit just toggled, so their old text would
        // otherwise stay on the screen.
        DrawNormal(kSlavedToItem);
        DrawNormal(kMystralineOffItem);
        break;
      case kSlavedToItem:
        ToggleFlag(kSlavedToCoded);
        DrawNormal(kMystralineOffItem);
        break;
      case kMystralineOffItem:
        ToggleFlag(kMystralineOffNonMystraline);
        DrawNormal(kSlavedToItem);
        break;
      case kMystralineKeyItem:
        // The choice between key 1 and key 2 can be changed only when both exist; with fewer the
        // keystroke leaves the flag as it is.
        if (counts_.MystralineKeyCount == 2) ToggleFlag(kMystralineKey2);
        break;
      default:
        break;
    }
  }

  const KeyTableCounts counts_;
  const int loaded_index_;
  int index_;
};

// The warning page until Enter (ModeEditStarted set) or N or Q; true to go
// on to the settings.
bool CommenceModeEditing(OptionContext& context, const ModeFrame& frame, KeyClass& key) {
  // Once editing has begun, the page is skipped and key stays as the caller set it. Until then, a
  // key other than N, Q or Enter draws the page again, and N or Q leaves ModeEditStarted unset, so
  // the next call warns again.
  if (context.ModeEditStarted) return true;
  for (;;) {
    DrawWarningPage(context, frame);
    key = ReadCommandKey(context.host.console, 5);
    if (key == KeyN || key == KeyQ) return false;
    if (key == KeyEnter) break;
  }
  context.ModeEditStarted = true;
  NormalVideo(context.host.console);
  context.host.console.Clear();
  return true;
}

}  // namespace

// Returns the key that ended the warning page or the screen, for the caller to act on. Without the
// Advanced Encryption option it returns KeyN, the same answer as N on the warning page, and the
// code plug is not touched.
KeyClass AdvancedModeSettings(OptionContext& context, int mode, const ModeScreenLayout& layout) {
  if (!context.options.AdvancedEncryption) return KeyN;
  KeyClass key = KeyN;
  if (!CommenceModeEditing(context, layout.frame, key)) return key;
  CodePlug& plug = context.plug;
  // The counts and the default key's index hold for the tidied table, so this comes before the
  // screen is built. The tidied table is stored even if the technician then changes nothing.
  LoadKeyTable(plug);
  const KeyTableCounts counts = NormaliseKeyTable(plug);
  StoreKeyTable(plug);
  AdvancedModeScreen screen(context, mode, layout, counts,
                            ModeKeyToIndex(plug, ReadAdvancedModeValue(plug, mode).default_key));
  key = screen.Run(screen.FirstItem());
  // A default key the technician did not change keeps its stored slot, even
  // one past the key table; a changed one lies within it.
  if (screen.KeyChanged()) {
    LoadKeyTable(plug);
    // Read again after Run, because the screen has written flag changes to the code plug; a copy
    // from before it would undo them.
    AdvancedModeValue value = ReadAdvancedModeValue(plug, mode);
    // Only StepDefaultKey changes the index, and it does so only when there are keys beyond the
    // MYSTRALINE ones. KeyCount is then at least 1, so the upper bound is not below the lower one,
    // as std::clamp requires.
    const int index = std::clamp(screen.KeyIndex(), 0, counts.KeyCount - 1);
    value.default_key = static_cast<uint8_t>(ModeKeyToSlot(plug, index));
    WriteAdvancedModeValue(plug, mode, value);
    StoreKeyTable(plug);
  }
  return key;
}

// Words the settings without altering the code plug given. Each item from 2 to 9 makes one row,
// N/A values included, and the default key row keeps its non-MYSTRALINE name whether or not the
// board has that option.
ReportRows AdvancedModeReportRows(const CodePlug& plug, int mode) {
  // The key table tidied and stored again on a copy, as the mode screen
  // does before it names the default key.
  CodePlug working = plug;
  LoadKeyTable(working);
  const KeyTableCounts counts = NormaliseKeyTable(working);
  StoreKeyTable(working);
  const AdvancedModeValue value = ReadAdvancedModeValue(plug, mode);
  const Conditions c = ConditionsOf(plug, value.flags, counts);
  // The stored slot comes from the original code plug but is looked up in the tidied copy, so that
  // the index matches the counts and the printout names the same key as the screen.
  const int index = ModeKeyToIndex(working, value.default_key);
  const auto text = [&](int item) {
    return AdvancedModeValueText(c, value.flags, index, item, ValueFor::Printout);
  };
  return {
      {"ZCR CODE SELECT", text(kZcrItem)},
      {"XL SELECT", text(kXlSelectItem)},
      {"NON-MYSTRALINE DEFAULT KEY", text(kDefaultKeyItem)},
      {"OPERATOR-SELECT MULTIKEY", text(kMultikeyItem)},
      {"SLAVED TRANSMIT", text(kSlavedItem)},
      {"     TRANSMIT SLAVED TO", text(kSlavedToItem)},
      {"MYSTRALINE OFF TRANSMIT", text(kMystralineOffItem)},
      {"MYSTRALINE DEFAULT KEY", text(kMystralineKeyItem)},
  };
}
