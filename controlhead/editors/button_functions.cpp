/*
 * Translates between the key records in the control head image and the function numbers the
 * editors show, and applies the rules for changing them. Decoding reads a button's record and
 * looks it up in its group's catalogue. Assigning checks for refusals first, then writes a
 * catalogue record adjusted to the button, and for indicators also exchanges the lamp records that
 * belong to the function. Duplicates are not refused on assignment; two rule tables are checked
 * against the decoded groups when an editor is left. The image is the one shared state, so the old
 * function must be read before its record is overwritten.
 */
#include "controlhead/editors/button_functions.hpp"

#include <span>

namespace map = ControlHeadMap;
namespace K = KeypadFunction;
namespace I = IndicatorFunction;

namespace {

// Identity byte for an indicator set to NO FUNCTION. It replaces the whole byte, so such records
// do not carry their button's number.
constexpr uint8_t kNoFunctionIdentity = 0x37;

// A choice a 2K head cannot carry, with the refusal's text.
struct SizeRefusal {
  ButtonFunction function;
  std::string_view text;
};

constexpr SizeRefusal kKeypad2KRefusals[] = {
    {K::Page, "VKD1200 Page Requires an Eight K EEprom (Q250)."},
    {K::FrontRear, "Front/Rear Control Operation requires Eight K EEprom (Q250)."},
    {K::Vrs, "VRS requires an Eight K EEProm (Q250)."},
};

constexpr SizeRefusal kIndicator2KRefusals[] = {
    {I::Call, "VKD1200 requires an Eight K EEProm (Q250)."},
    {I::FrontRear, "Front/Rear Control requires an Eight K EEProm (Q250)."},
    {I::AdvSec, "Advanced Voxshroud requires an Eight K EEProm (Q250)."},
    {I::Vrs, "VRS requires an Eight K EEProm (Q250)."},
};

// Returns an empty text for any head size other than 2K, and for a choice the table does not list,
// so a new restriction needs just a new row.
std::string_view SizeRefusalText(const ControlHeadImage& image,
                                 std::span<const SizeRefusal> refusals, ButtonFunction choice) {
  if (image.SizeClass != HeadSize::TwoK) return {};
  for (const SizeRefusal& r : refusals) {
    if (r.function == choice) return r.text;
  }
  return {};
}

// Duplicate rules: a function twice in the editor's own group, a function
// on both groups, or two functions together in the editor's own group.
enum class RuleKind { Repeated, Both, OwnPair };
// One row of a rule table. Repeated looks at neither function field, which is why those rows hold
// 0. For Both, own and other come from different catalogues, so the same function may have a
// different number in each.
struct DuplicateRule {
  RuleKind kind;
  ButtonFunction own;    // Both: the own group's; OwnPair: the first
  ButtonFunction other;  // Both: the other group's; OwnPair: the second
  std::string_view text;
};

// The order matters, as the first broken rule supplies the message. With CALL twice on the keypad
// and once on an indicator, the user sees the Repeated text first and the CALL text after clearing
// that.
constexpr DuplicateRule kKeypadRules[] = {
    {RuleKind::Repeated, 0, 0, "Duplicate Keypad button functions prohibited."},
    {RuleKind::Both, K::Exrd, I::Exrd,
     "EXRD programmed as an indicator button. Duplicate button functions prohibited."},
    {RuleKind::Both, K::HighLow, I::HighLow,
     "H/L programmed as an indicator button. Duplicate button functions prohibited."},
    {RuleKind::Both, K::Call, I::Call,
     "CALL selected as indicator button (FOR VKD1200). Duplicates Not Allowed. "},
    {RuleKind::OwnPair, K::Call, K::Page,
     "CALL selected for VKD600 and PAGE selected for VKD1200, this is not allowed."},
    {RuleKind::Both, K::FrontRear, I::FrontRear,
     "F/R programmed as an indicator button. Duplicate button functions prohibited."},
    {RuleKind::Both, K::Vrs, I::Vrs,
     "VRS programmed as an indicator button. Duplicate button functions prohibited."},
};

// Mirrors the keypad's Both rules with the groups exchanged, so a clash is caught from whichever
// editor is left. A Both rule added to one table needs its partner in the other. The OwnPair rows
// concern indicators alone.
constexpr DuplicateRule kIndicatorRules[] = {
    {RuleKind::Repeated, 0, 0, "Duplicate Indicator button functions are prohibited."},
    {RuleKind::Both, I::Exrd, K::Exrd,
     "EXRD is programmed as a keypad button. Duplicate button functions prohibited."},
    {RuleKind::Both, I::HighLow, K::HighLow,
     "H/L programmed as a keypad button. Duplicate button functions prohibited."},
    {RuleKind::OwnPair, I::Exrd, I::Sirn,
     "EXRD may not be a indicator button if SIRN is a indicator button."},
    {RuleKind::Both, I::Call, K::Call,
     "CALL selected as keypad button (FOR VKD600). Duplicates Not Allowed. "},
    {RuleKind::Both, I::FrontRear, K::FrontRear,
     "F/R programmed as a keypad button. Duplicate button functions prohibited."},
    {RuleKind::Both, I::Vrs, K::Vrs,
     "VRS programmed as a keypad button. Duplicate button functions prohibited."},
    {RuleKind::OwnPair, I::AdvSec, I::FfSec,
     "Cannot select both Full Featured and Advanced Voxshroud."},
};

bool Carries(std::span<const ButtonFunction> group, ButtonFunction function) {
  for (ButtonFunction f : group) {
    if (f == function) return true;
  }
  return false;
}

bool Repeats(std::span<const ButtonFunction> group, ButtonFunction no_function) {
  for (size_t i = 0; i < group.size(); ++i) {
    if (group[i] == no_function) continue;
    for (size_t j = i + 1; j < group.size(); ++j) {
      // The later button needs no test for no_function: it equals group[i], which has already
      // passed that test.
      if (group[j] == group[i]) return true;
    }
  }
  return false;
}

// Walks the table in order and stops at the first broken rule. An empty result means that none is
// broken, so a rule's text must not be empty.
std::string_view FirstBrokenRule(std::span<const DuplicateRule> rules,
                                 std::span<const ButtonFunction> own,
                                 std::span<const ButtonFunction> other,
                                 ButtonFunction no_function) {
  for (const DuplicateRule& rule : rules) {
    bool broken = false;
    switch (rule.kind) {
      case RuleKind::Repeated:
        broken = Repeats(own, no_function);
        break;
      case RuleKind::Both:
        broken = Carries(own, rule.own) && Carries(other, rule.other);
        break;
      case RuleKind::OwnPair:
        broken = Carries(own, rule.own) && Carries(own, rule.other);
        break;
    }
    if (broken) return rule.text;
  }
  return {};
}

// Takes the button number of the drawing, not an index within the group, so indicator callers add
// kIndicatorButtonBase first.
ButtonFunction DecodeButton(const ControlHeadImage& image, const FunctionCatalogue& catalogue,
                            int button) {
  KeyRecord record;
  ReadKeyRecord(image, KeyCodeOfButton(button), record);
  return RecogniseFunction(catalogue, record);
}

// A lamp record is the template's when bytes 0, 1, 2 and 4 agree and byte
// 3 is the template's byte 3 with the lamp code added.
bool IsTemplateLamp(const LampRecord& lamp, const LampRecord& templ, uint8_t lamp_code) {
  // The code is joined with OR and the whole byte compared, so the template's other bits in byte 3
  // must be present too. A template byte of 0x80 with code 6 would match 0x86 but not 0x06.
  return LampDataMatches(lamp, templ) &&
         lamp[map::LampCodeByte] == (templ[map::LampCodeByte] | lamp_code);
}

// Decodes from the image while printing, so the report shows what is stored at that moment. The
// indent makes up for the width of the button numbers.
void ButtonSection(const ControlHeadImage& image, std::vector<std::string>& lines,
                   std::string_view title, const FunctionCatalogue& catalogue, int first, int last,
                   std::string_view indent) {
  lines.emplace_back(title);
  lines.emplace_back();
  lines.emplace_back("    Button            Function");
  lines.emplace_back();
  for (int button = first; button <= last; ++button) {
    const ButtonFunction function = DecodeButton(image, catalogue, button);
    lines.push_back(std::string(indent) + std::to_string(button) + "              " +
                    std::string(FunctionName(catalogue, function)));
  }
}

}  // namespace

KeypadFunctions DecodeKeypadButtons(const ControlHeadImage& image) {
  KeypadFunctions functions{};
  for (int b = 1; b <= kKeypadButtons; ++b) {
    functions[static_cast<size_t>(b - 1)] = DecodeButton(image, KeypadCatalogue, b);
  }
  return functions;
}

IndicatorFunctions DecodeIndicatorButtons(const ControlHeadImage& image) {
  IndicatorFunctions functions{};
  for (int k = 1; k <= kIndicatorButtons; ++k) {
    // Indicator 1 is read as button 18 and stored at index 0, indicator 6 as button 23 at index 5.
    functions[static_cast<size_t>(k - 1)] =
        DecodeButton(image, IndicatorCatalogue, k + kIndicatorButtonBase);
  }
  return functions;
}

bool KeypadHasStatusOrMessage(const ControlHeadImage& image) {
  const KeypadFunctions keypad = DecodeKeypadButtons(image);
  return Carries(keypad, K::Sts) || Carries(keypad, K::Msg);
}

uint8_t IndicatorLampCode(int k) {
  // Gives codes 6 to 11 for indicators 1 to 6.
  return static_cast<uint8_t>(k + 5);
}

// Every refusal is decided before the first write, so a refused choice leaves both the image and
// the flag as they were. A choice the catalogue does not hold also ends with an empty text, with
// nothing written.
std::string_view AssignKeypadFunction(ControlHeadImage& image, int button, ButtonFunction choice,
                                      bool& StatusMessageOnKeypad) {
  const CatalogueEntry* entry = FindCatalogueEntry(KeypadCatalogue, choice);
  if (entry == nullptr) return {};
  const bool status_or_message = choice == K::Sts || choice == K::Msg;
  // Tests the raw count byte, so any value other than 0 counts as having DEK units.
  if (status_or_message && image.Byte(map::DekUnitCount) != 0) {
    return "Status and Message are only programmable on the DEK box(es)";
  }
  const std::string_view refusal = SizeRefusalText(image, kKeypad2KRefusals, choice);
  if (!refusal.empty()) return refusal;
  if (status_or_message) StatusMessageOnKeypad = true;
  const int key_code = KeyCodeOfButton(button);
  KeyRecord old;
  ReadKeyRecord(image, key_code, old);
  KeyRecord record = entry->record;
  // The identity bits come from the record already on the button, so that record must be read
  // before the write. An old part of 5 joined to a catalogue byte of 0x80 would give 0x85.
  record[map::KeyIdentityByte] = static_cast<uint8_t>(
      record[map::KeyIdentityByte] | (old[map::KeyIdentityByte] & map::KeyIdentityMask));
  WriteKeyRecord(image, key_code, record);
  return {};
}

std::string_view AssignIndicatorFunction(ControlHeadImage& image, int k, ButtonFunction choice) {
  const CatalogueEntry* entry = FindCatalogueEntry(IndicatorCatalogue, choice);
  if (entry == nullptr) return {};
  const std::string_view refusal = SizeRefusalText(image, kIndicator2KRefusals, choice);
  if (!refusal.empty()) return refusal;
  const int button = k + kIndicatorButtonBase;
  // The lamps to take away are those of the function the button has now.
  const ButtonFunction old_function = DecodeButton(image, IndicatorCatalogue, button);
  KeyRecord record = entry->record;
  // Unlike a keypad button, an indicator gets its identity from its number, not from the old
  // record. Indicator 1 adds 18, which is 0x12.
  record[map::KeyIdentityByte] =
      choice == I::NoFunction
          ? kNoFunctionIdentity
          : static_cast<uint8_t>(record[map::KeyIdentityByte] | static_cast<uint8_t>(button));
  // Must come after old_function is decoded; read later, the button would already show the new
  // choice and the old lamps would stay behind.
  WriteKeyRecord(image, KeyCodeOfButton(button), record);
  UpdateIndicatorLamps(image, old_function, choice, k);
  return {};
}

void UpdateIndicatorLamps(ControlHeadImage& image, ButtonFunction old_function,
                          ButtonFunction new_function, int k) {
  if (old_function == new_function) return;
  const uint8_t code = IndicatorLampCode(k);
  // An old function without a catalogue entry has no templates to compare with, so its lamp
  // records are left in place and just the new ones are added.
  if (const CatalogueEntry* old = FindCatalogueEntry(IndicatorCatalogue, old_function)) {
    for (uint8_t t : old->lamps) {
      // Lamp entries are template numbers counted from 1, with 0 for an unused place, hence the t
      // - 1 below.
      if (t == 0) continue;
      const LampRecord& templ = IndicatorCatalogue.lamp_templates[t - 1];
      // The match includes this indicator's code, which is what ties a record to indicator k when
      // the same template is used elsewhere.
      RemoveLampRecordsIf(
          image, [&](const LampRecord& lamp) { return IsTemplateLamp(lamp, templ, code); });
    }
  }
  if (const CatalogueEntry* added = FindCatalogueEntry(IndicatorCatalogue, new_function)) {
    for (uint8_t t : added->lamps) {
      if (t != 0) AddLampRecord(image, IndicatorCatalogue.lamp_templates[t - 1], code);
    }
  }
}

void WriteAirHornMap(ControlHeadImage& image) {
  // Indicators 1-3 of the row set 0x10, 4-6 set 0x04, in the map's bytes
  // 2, 3 and 4.
  std::array<uint8_t, 9> horn = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};
  const IndicatorFunctions indicator = DecodeIndicatorButtons(image);
  for (int k = 1; k <= kIndicatorButtons; ++k) {
    if (indicator[static_cast<size_t>(k - 1)] != I::Airhn) continue;
    // Indicators k and k + 3 share a byte: 2 and 5 both use index 3, with 0x10 and 0x04. The value
    // is assigned, not combined, so it relies on the air horn being on one indicator, which the
    // Repeated rule has ensured by the time the editor leaves.
    horn[static_cast<size_t>(2 + (k - 1) % 3)] = k <= 3 ? 0x10 : 0x04;
  }
  // The map's length depends on the head size, and just that many leading bytes are copied. It
  // must not exceed the nine bytes of horn.
  const int length = SectionsOf(image.SizeClass).air_horn_map_length;
  for (int i = 0; i < length; ++i) {
    image.Byte(map::AirHornMap + i) = horn[static_cast<size_t>(i)];
  }
}

std::string_view KeypadDuplicateRule(const KeypadFunctions& keypad,
                                     const IndicatorFunctions& indicator) {
  return FirstBrokenRule(kKeypadRules, keypad, indicator, K::NoFunction);
}

// Takes the groups in the same order as the keypad's check but passes the indicators as the own
// group, to suit the rows of kIndicatorRules.
std::string_view IndicatorDuplicateRule(const KeypadFunctions& keypad,
                                        const IndicatorFunctions& indicator) {
  return FirstBrokenRule(kIndicatorRules, indicator, keypad, I::NoFunction);
}

void PrintKeypadSection(const ControlHeadImage& image, std::vector<std::string>& lines) {
  // Seven blanks before a one-digit number and six before the indicators' two digits make the
  // function names of both sections start in the same column.
  ButtonSection(image, lines, "KEYPAD BUTTON PROGRAMMING", KeypadCatalogue, 1, kKeypadButtons,
                "       ");
}

void PrintIndicatorSection(const ControlHeadImage& image, std::vector<std::string>& lines) {
  ButtonSection(image, lines, "INDICATOR BUTTON PROGRAMMING", IndicatorCatalogue,
                kIndicatorButtonBase + 1, kIndicatorButtonBase + kIndicatorButtons, "      ");
}
