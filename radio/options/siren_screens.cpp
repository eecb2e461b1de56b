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

enum class Kind { Flag, ManualTone, Volume };

struct Item {
  std::string_view label;
  Kind kind;
  int pos = 0;                 // section byte
  int bit = 0;                 // for flags
  bool yes_when_set = true;    // two flags read "yes" when clear
  std::string_view note = {};  // a second line, drawn with the item
};

struct Screen {
  std::string_view title;
  int radio_column;
  std::string_view help_prefix;
  int return_kind;
  std::array<Item, kItems> items;
};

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
};

// The manual siren tone: bits 5-3 of the first byte, one bit per tone, in
// the Increment order; Decrement runs the other way.
constexpr uint8_t kToneMask = 0x38;
struct Tone {
  uint8_t bits;
  std::string_view text;
};
constexpr std::array<Tone, 3> kTones = {{
    {0x20, " AIRHORN "},
    {0x10, " YELP    "},
    {0x08, " WAIL    "},
}};
constexpr uint8_t kWail = 0x08;
constexpr uint8_t kVolumeMask = 0x0F;

// The tone's place in kTones, or -1 for a value that is none of them.
int ToneIndex(uint8_t byte) {
  for (size_t i = 0; i < kTones.size(); ++i) {
    if ((byte & kToneMask) == kTones[i].bits) return static_cast<int>(i);
  }
  return -1;
}

class SirenSectionScreen : public OptionScreen {
 public:
  SirenSectionScreen(OptionContext& context, const Screen& screen)
      : OptionScreen(context), screen_(screen) {}

 private:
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
    switch (entry.kind) {
      case Kind::Flag: {
        const bool set = (byte >> entry.bit) & 1;
        Console().WriteAt(kValueColumn, RowOf(item), YesNoText(set == entry.yes_when_set));
        break;
      }
      case Kind::ManualTone:
        // A value that is no tone shows nothing until a key sets one.
        if (const int tone = ToneIndex(byte); tone >= 0) {
          Console().WriteAt(kValueColumn, RowOf(item), kTones[static_cast<size_t>(tone)].text);
        }
        break;
      case Kind::Volume:
        Console().WriteAt(kValueColumn, RowOf(item),
                          PadValue(" " + std::to_string(byte & kVolumeMask), 4));
        break;
    }
    if (!entry.note.empty()) Console().WriteAt(kLabelColumn, RowOf(item) + 1, entry.note);
  }

  void ChangeItem(int item, bool increment) override {
    const Item& entry = ItemAt(item);
    uint8_t& byte = Byte(entry.pos);
    switch (entry.kind) {
      case Kind::Flag:
        byte ^= static_cast<uint8_t>(1 << entry.bit);
        break;
      case Kind::ManualTone: {
        const int tone = ToneIndex(byte);
        const int count = static_cast<int>(kTones.size());
        const uint8_t next =
            tone < 0
                ? kWail
                : kTones[static_cast<size_t>((tone + (increment ? 1 : count - 1)) % count)].bits;
        byte = static_cast<uint8_t>((byte & ~kToneMask) | next);
        break;
      }
      case Kind::Volume: {
        const int level = ((byte & kVolumeMask) + (increment ? 1 : 15)) % 16;
        byte = static_cast<uint8_t>((byte & ~kVolumeMask) | level);
        break;
      }
    }
  }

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
