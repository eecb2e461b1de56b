/*
 * Supplies the label, value text and stepping for the settings that an installed option can hand
 * over to the modes. A constant table describes the rows; each setting's rule looks at the
 * installed options and the code plug and returns where the mode's value lies, or nothing when it
 * does not apply. Reading and changing both go through that rule first, so a row that shows N/A
 * can't be stepped. No state is kept here: the answer is worked out again on each call and follows
 * a changed option setting at once.
 */
#include "radio/editors/mode_slaved_rows.hpp"

#include <array>

#include "radio/options/dtmf_screens.hpp"
#include "radio/options/encryption_screens.hpp"
#include "radio/options/ptt_id_screens.hpp"
#include "radio/options/signalling_1200.hpp"
#include "radio/options/signalling_600.hpp"

namespace map = CodePlugMap;

namespace {

constexpr std::string_view kNotApplicable = " N/A ";

bool Bit(uint8_t byte, int bit) {
  return (byte >> bit) & 1;
}

bool EitherEncryption(const InstalledOptions& o) {
  return o.BasicEncryption || o.FullEncryption;
}

bool Either1200(const InstalledOptions& o) {
  return o.Signalling1200 || o.SmartStatus;
}

using FieldRule = std::optional<SlavedRowField> (*)(const CodePlug&, const InstalledOptions&);

// Dual code lies below the on/off control's upper field when both are slaved.
std::optional<SlavedRowField> DualCodeField(const CodePlug& plug, const InstalledOptions& o) {
  // Two conditions must hold: an encryption option is installed, and its dual code setting is left
  // to the modes. The place of the field is computed, since it depends on what else is slaved.
  if (!EitherEncryption(o) || !DualCodeSlaved(plug)) return std::nullopt;
  return SlavedRowField{SlavedOwner::Encryption, DualCodeFieldK(plug, o), kEncryptionFieldWidth};
}

// Basic keeps the on/off value twice; both copies are equal, the upper one
// is read.
std::optional<SlavedRowField> OnOffField(const CodePlug& plug, const InstalledOptions& o) {
  if (!EitherEncryption(o) || !OnOffSlaved(plug, o)) return std::nullopt;
  return SlavedRowField{SlavedOwner::Encryption, kOnOffFieldK, kEncryptionFieldWidth};
}

std::optional<SlavedRowField> PttIdField(const CodePlug& plug, const InstalledOptions& o) {
  // Either option is enough, as both use the same flags byte; its bit 6 decides whether the modes
  // hold the setting.
  if (!(o.PttIdEmergency || o.VoiceStorage)) return std::nullopt;
  if (!Bit(plug.Byte(map::PttIdSection + map::PttIdFlagsPos), 6)) return std::nullopt;
  return SlavedRowField{SlavedOwner::PttId, 1, 1};
}

// The 1200-series PTT ID, or the 600-series PTT ID / sel call encode.
std::optional<SlavedRowField> SignallingField(const CodePlug& plug, const InstalledOptions& o) {
  if (Either1200(o)) {
    // A 1200-series option settles the matter: with this bit clear the row does not apply, and the
    // 600-series is not tried even if it is installed. The bit is read from the signalling board's
    // image, while the 600-series flag below comes from the code plug.
    if (!Bit(plug.SignallingBoardImage[map::BoardPttIdPos], 4)) return std::nullopt;
    return SlavedRowField{SlavedOwner::Signalling1200, 1, 1};
  }
  if (!o.Signalling600 || !Bit(plug.Byte(map::SignallingSection), 5)) return std::nullopt;
  return SlavedRowField{SlavedOwner::Signalling600, 1, 1};
}

std::optional<SlavedRowField> UnitCallField(const CodePlug& plug, const InstalledOptions& o) {
  if (!o.DtmfTelephone || !DtmfUnitCallSlaved(plug)) return std::nullopt;
  return SlavedRowField{SlavedOwner::Dtmf, 1, 1};
}

std::optional<SlavedRowField> TelephoneField(const CodePlug& plug, const InstalledOptions& o) {
  if (!o.DtmfTelephone || !DtmfTelephoneSlaved(plug)) return std::nullopt;
  // Two bits wide, for the four texts from OFF to RX and TX; the unit call has one bit.
  return SlavedRowField{SlavedOwner::Dtmf, DtmfTelephoneFieldK(plug), 2};
}

// Steps the mode's stored value of a row.
using StepRule = void (*)(CodePlug&, const InstalledOptions&, int mode, bool increment);

// The table fills these members by position, so their order must match the entries of kRows.
struct SlavedRow {
  // Label; the variants follow the options installed (see SlavedRowLabel).
  std::string_view label;
  std::string_view label_alt = {};
  std::string_view label_other = {};
  // This pointer alone tells a heading from a setting, so a setting without a rule would be
  // treated as a heading.
  FieldRule field = nullptr;  // none for a heading
  // Value texts by stored value.
  std::array<std::string_view, 4> texts = {};
  // None while the option's stepping is not built.
  StepRule step = nullptr;
  // The row of the signalling options serves the 600-series too: its field
  // (owned by the 600-series) steps with this one.
  StepRule step_600 = nullptr;
};

// The texts of a row share one width, so that a new value covers the old one.
constexpr std::string_view kOperatorSelect = " OPERATOR SELECT ";
constexpr std::string_view kOff = " OFF ";
constexpr std::string_view kOn = " ON  ";

// Row n is entry n - 1. SlavedRowLabel picks out rows 1, 6 and 7 by number, so an entry added or
// moved here needs those cases changed as well. In the two encryption rows the stored values 0 and
// 1 both read as operator select.
constexpr std::array<SlavedRow, kSlavedRowCount> kRows = {{
    {" BASIC VOXSHROUD (Q130)", " FULL FEATURED VOXSHROUD (Q152 or Q140)",
     " VOXSHROUD (Q130, Q152 or Q140)"},
    {" MODE SLAVED DUAL CODE......................",
     {},
     {},
     DualCodeField,
     {kOperatorSelect, kOperatorSelect, " CODE 1          ", " CODE 2          "},
     StepModeDualCode},
    {" MODE SLAVED OPERATION......................",
     {},
     {},
     OnOffField,
     {kOperatorSelect, kOperatorSelect, " OFF             ", " ON              "},
     StepModeOnOff},
    {" PTT ID (Q180 or Q192)"},
    {" MODE SLAVED PTT ID.........................",
     {},
     {},
     PttIdField,
     {kOff, kOn},
     StepModePttId},
    {" PTT ID VKD1200 (Q221, Q222, Q223 or Q224)", " PTT ID VKD1200 Smart Status (Q231 or Q232)",
     " PTT ID / SEL CALL ENCODE (Q171, Q172 or Q173)"},
    {" MODE SLAVED PTT ID.........................",
     {},
     " MODE SLAVED PTT ID / SEL CALL ENCODE.......",
     SignallingField,
     {kOff, kOn},
     StepMode1200PttId,
     StepModeSelCallEncode},
    {" DTMF CALL / TELEPHONE INTERCONNECT (Q200)"},
    {" MODE SLAVED DTMF UNIT CALL.................",
     {},
     {},
     UnitCallField,
     {kOff, kOn},
     StepModeUnitCall},
    {" MODE SLAVED TELEPHONE INTERCONNECT.........",
     {},
     {},
     TelephoneField,
     {" OFF       ", " TX        ", " RX        ", " RX and TX "},
     StepModeTelephone},
}};

// Rows count from 1; a number outside the table gives null, which the callers test before using
// the row.
const SlavedRow* RowAt(int row) {
  if (row < 1 || row > kSlavedRowCount) return nullptr;
  return &kRows[static_cast<size_t>(row - 1)];
}

}  // namespace

// A row outside the table is not a heading either, so false does not prove that the row holds a
// setting.
bool SlavedRowIsHeading(int row) {
  const SlavedRow* r = RowAt(row);
  return r != nullptr && r->field == nullptr;
}

std::string_view SlavedRowLabel(const InstalledOptions& o, int row) {
  const SlavedRow* r = RowAt(row);
  if (r == nullptr) return {};
  switch (row) {
    case 1:  // basic only, full-featured only, otherwise
      if (o.BasicEncryption && !o.FullEncryption) return r->label;
      // The combined label serves both remaining cases: both encryption options installed, or
      // neither.
      return o.FullEncryption && !o.BasicEncryption ? r->label_alt : r->label_other;
    case 6:  // VKD1200, smart status, otherwise the 600-series
      // Tested first, so this label wins when Smart Status is installed too.
      if (o.Signalling1200) return r->label;
      return o.SmartStatus ? r->label_alt : r->label_other;
    case 7:  // either 1200-series option, otherwise the 600-series
      // The 1200-series options share one label here, which is why this row has no second variant.
      return Either1200(o) ? r->label : r->label_other;
    default:
      return r->label;
  }
}

std::optional<SlavedRowField> SlavedRowFieldOf(const CodePlug& plug,
                                               const InstalledOptions& options, int row) {
  const SlavedRow* r = RowAt(row);
  if (r == nullptr || r->field == nullptr) return std::nullopt;
  return r->field(plug, options);
}

// For the telephone row a stored 2 gives " RX        "; if the setting is not slaved the answer is
// N/A and the mode's bits are not read.
std::string SlavedRowValue(const CodePlug& plug, const InstalledOptions& options, int row,
                           int mode) {
  const std::optional<SlavedRowField> field = SlavedRowFieldOf(plug, options, row);
  if (!field) return std::string(kNotApplicable);
  const int value = ReadSlavedField(plug, mode, field->owner, field->k, field->width);
  return std::string(SlavedRowText(row, value));
}

std::string_view SlavedRowText(int row, int value) {
  const SlavedRow* r = RowAt(row);
  if (r == nullptr || r->field == nullptr) return {};
  // The mask keeps the index inside the four texts. The on/off rows fill only the first two, so 2
  // or 3 would give an empty text there.
  return r->texts[static_cast<size_t>(value & 3)];
}

// Changes nothing unless the result is Changed, so the caller can tell from it whether the row
// needs drawing again.
SlavedRowChange ChangeSlavedRow(CodePlug& plug, const InstalledOptions& options, int row, int mode,
                                bool increment) {
  const std::optional<SlavedRowField> field = SlavedRowFieldOf(plug, options, row);
  if (!field) return SlavedRowChange::NotApplicable;
  // The row exists at this point, because a field is returned only for a row found in the table.
  const SlavedRow& r = *RowAt(row);
  // The owner of the field decides, not the installed options again, so the step fits the place
  // the value was found in. Only the signalling row can be owned by the 600-series.
  const StepRule step = field->owner == SlavedOwner::Signalling600 ? r.step_600 : r.step;
  // A row added with a rule but without a matching step ends here, with the code plug untouched.
  if (step == nullptr) return SlavedRowChange::NotBuilt;
  step(plug, options, mode, increment);
  return SlavedRowChange::Changed;
}
