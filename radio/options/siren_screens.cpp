/*
 * Two option screens share one class here and differ only in a constant table whose rows say where
 * an item lives and how it behaves. Drawing, key changes and the data printout all look up the
 * same rows, so a changed byte or bit applies to all three. Keys change the code plug bytes
 * directly, with no working copy to store on leaving. Several items share a byte, so each change
 * must touch its own bits alone.
 */
#include "radio/options/siren_screens.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

namespace map = CodePlugMap;

constexpr int kLabelColumn = 8;
constexpr int kValueColumn = 48;
constexpr int kItems = 4;
// Bit 6 of the first byte is cleared whenever either screen opens.
constexpr uint8_t kEnteredBit = 0x40;

// Decides how an item's byte is read and stepped: one bit, the three-bit tone field, or the low
// four bits as a number from 0 to 15.
enum class Kind { Flag, ManualTone, Volume };

struct Item {
  std::string_view label;
  Kind kind;
  // Counted from map::SirenSection, which the screen's Byte() and the report both add.
  int pos = 0;                 // section byte
  int bit = 0;                 // for flags
  // With false the test is inverted: for HILO / AIRHORN, bit 5 clear reads as yes and bit 5 set as
  // no. Only the text is inverted; a key flips the stored bit either way.
  bool yes_when_set = true;    // two flags read "yes" when clear
  // Drawn one row below its item. Items stand on consecutive rows, so a note on any but the last
  // item would share a row with the next label.
  std::string_view note = {};  // a second line, drawn with the item
};

struct Screen {
  std::string_view title;
  int radio_column;
  std::string_view help_prefix;
  int return_kind;
  // Item numbers count from 1, so item 1 is items[0]. The report labels are matched by index and
  // must keep the same order.
  std::array<Item, kItems> items;
  // The items' labels on the data printout.
  std::array<std::string_view, kItems> report_labels;
};

// The first byte holds the manual tone in bits 5-3 and the ignition flags in bits 2-0; the
// settings byte holds flags in bits 6-4 and the volume in bits 3-0.
constexpr int kFlags = 0;
constexpr int kSettings = map::SirenSettingsPos;

constexpr Screen kSiren = {
    "SIREN PROGRAMMING",
    30,
    "SI",
    1,
    {{
        {" HILO / AIRHORN SIREN TONES............", Kind::Flag, kSettings, 5, false},
        {" MANUAL SIREN TONE.....................", Kind::ManualTone, kFlags},
        {" IGNITION SENSE FOR SIREN..............", Kind::Flag, kFlags, 0},
        {" SIREN POWERS UP RESET.................", Kind::Flag, kSettings, 4, true,
         "    This option is only accessable with QRX4471C or later version kits."},
    }},
    {"HILO / AIRHORN SIREN TONES", "MANUAL SIREN TONE", "IGNITION SENSE FOR SIREN",
     "SIREN POWERS UP RESET"},
};

constexpr Screen kPublicAddress = {
    "PUBLIC ADDRESS PROGRAMMING",
    35,
    "PA",
    2,
    {{
        {" OPTION AUDIO ROUTING..................", Kind::Flag, kSettings, 6, false},
        {" IGNITION SENSE FOR PUBLIC ADDRESS.....", Kind::Flag, kFlags, 2},
        {" IGNITION SENSE FOR EXTERNAL RADIO.....", Kind::Flag, kFlags, 1},
        {" DEFAULT P.A. VOLUME LEVEL.............", Kind::Volume, kSettings},
    }},
    {"OPTION AUDIO ROUTING", "IGNITION SENSE FOR PUBLIC ADDRESS",
     "IGNITION SENSE FOR EXTERNAL RADIO", "DEFAULT P.A. VOLUME LEVEL"},
};

// The manual siren tone: bits 5-3 of the first byte, one bit per tone, in
// the Increment order; Decrement runs the other way.
constexpr uint8_t kToneMask = 0x38;
struct Tone {
  uint8_t bits;
  std::string_view text;
  std::string_view report;  // on the data printout
};
constexpr std::array<Tone, 3> kTones = {{
    {0x20, " AIRHORN ", "AIRHORN"},
    {0x10, " YELP    ", "YELP   "},
    {0x08, " WAIL    ", "WAIL   "},
}};
// Where a step lands when the stored bits are none of the three tones.
constexpr uint8_t kWail = 0x08;
constexpr uint8_t kVolumeMask = 0x0F;

// The tone's place in kTones, or -1 for a value that is none of them.
int ToneIndex(uint8_t byte) {
  for (size_t i = 0; i < kTones.size(); ++i) {
    // Compares the whole three-bit field, so no bit or more than one bit set matches nothing: 0x30
    // gives -1, not AIRHORN or YELP.
    if ((byte & kToneMask) == kTones[i].bits) return static_cast<int>(i);
  }
  return -1;
}

// An item's value as its screen or the printout shows it. A manual tone
// value that is no tone has no text.
std::string ValueText(const Item& entry, uint8_t byte, ValueFor where) {
  const bool screen = where == ValueFor::Screen;
  switch (entry.kind) {
    case Kind::Flag: {
      // The bit is compared with the value that means yes: a clear bit is yes when yes_when_set is
      // false.
      const bool yes = ((byte >> entry.bit) & 1) == (entry.yes_when_set ? 1 : 0);
      return std::string(screen ? YesNoText(yes) : ReportYesNo(yes));
    }
    case Kind::ManualTone:
      if (const int tone = ToneIndex(byte); tone >= 0) {
        const Tone& t = kTones[static_cast<size_t>(tone)];
        return std::string(screen ? t.text : t.report);
      }
      return {};
    case Kind::Volume: {
      const std::string level = std::to_string(byte & kVolumeMask);
      return screen ? PadValue(" " + level, 4) : level;
    }
  }
  return {};
}

// Reads the plug without changing it, pairing label i with item i.
ReportRows SectionReportRows(const CodePlug& plug, const Screen& screen) {
  ReportRows rows;
  for (size_t i = 0; i < screen.items.size(); ++i) {
    const Item& entry = screen.items[i];
    rows.push_back(
        {std::string(screen.report_labels[i]),
         ValueText(entry, plug.Byte(map::SirenSection + entry.pos), ValueFor::Printout)});
  }
  return rows;
}

class SirenSectionScreen : public OptionScreen {
 public:
  SirenSectionScreen(OptionContext& context, const Screen& screen)
      : OptionScreen(context), screen_(screen) {}

 private:
  // Item 1 stands on row 5 and item 4 on row 8.
  static int RowOf(int item) { return item + 4; }
  const Item& ItemAt(int item) const { return screen_.items[static_cast<size_t>(item - 1)]; }
  uint8_t& Byte(int pos) { return Plug().Byte(map::SirenSection + pos); }

  int ItemCount() const override { return kItems; }
  void DrawTitle() override {
    DrawOptionTitle(Console(), screen_.title, kHelpHint, kRadioName, screen_.radio_column);
  }
  OptionHelp HelpFor(int item) const override {
    return {screen_.help_prefix, item, screen_.return_kind};
  }
  void Entered() override { Byte(kFlags) &= static_cast<uint8_t>(~kEnteredBit); }

  void DrawItem(int item) override {
    const Item& entry = ItemAt(item);
    const uint8_t byte = Byte(entry.pos);
    Console().WriteAt(kLabelColumn, RowOf(item), entry.label);
    // A value that is no tone shows nothing until a key sets one.
    if (const std::string value = ValueText(entry, byte, ValueFor::Screen); !value.empty()) {
      Console().WriteAt(kValueColumn, RowOf(item), value);
    }
    if (!entry.note.empty()) Console().WriteAt(kLabelColumn, RowOf(item) + 1, entry.note);
  }

  void ChangeItem(int item, bool increment) override {
    const Item& entry = ItemAt(item);
    uint8_t& byte = Byte(entry.pos);
    switch (entry.kind) {
      case Kind::Flag:
        // A flag has two values, so Increment and Decrement do the same.
        byte ^= static_cast<uint8_t>(1 << entry.bit);
        break;
      case Kind::ManualTone: {
        const int tone = ToneIndex(byte);
        const int count = static_cast<int>(kTones.size());
        // Adding count - 1 steps back without a negative remainder: from AIRHORN (0), Decrement
        // gives (0 + 2) % 3 = 2, WAIL, and Increment gives 1, YELP.
        const uint8_t next =
            tone < 0
                ? kWail
                : kTones[static_cast<size_t>((tone + (increment ? 1 : count - 1)) % count)].bits;
        // Clears the old tone bits first, so exactly one is set afterwards, and keeps the ignition
        // flags in the same byte.
        byte = static_cast<uint8_t>((byte & ~kToneMask) | next);
        break;
      }
      case Kind::Volume: {
        // Adding 15 modulo 16 is one step down, so the level wraps both ways: 15 up gives 0, and 0
        // down gives 15.
        const int level = ((byte & kVolumeMask) + (increment ? 1 : 15)) % 16;
        byte = static_cast<uint8_t>((byte & ~kVolumeMask) | level);
        break;
      }
    }
  }

  // A reference, not a copy: the table must outlive the screen, as the two namespace constants do.
  const Screen& screen_;
};

}  // namespace

void SirenEditor(OptionContext& context) {
  SirenSectionScreen screen(context, kSiren);
  screen.Run();
}

void PublicAddressEditor(OptionContext& context) {
  SirenSectionScreen screen(context, kPublicAddress);
  screen.Run();
}

ReportRows SirenReportRows(const CodePlug& plug) {
  return SectionReportRows(plug, kSiren);
}

ReportRows PublicAddressReportRows(const CodePlug& plug) {
  return SectionReportRows(plug, kPublicAddress);
}
