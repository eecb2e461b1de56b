/*
 * Turns single settings of a mode into text and puts such text back into the code plug. Both
 * directions sort a column into the same groups: frequency, stepped setting, slaved row, squelch
 * code or scan plan. ModeColumnText reads one value; ApplyModeCells takes the columns in table
 * order and passes each filled cell to its group's Apply function. A cell that says what the mode
 * already shows leaves the stored value alone. The Apply functions edit target.plug in place, so a
 * later column sees what an earlier one changed, and a refusal does not undo the columns before
 * it.
 */
#include "cli/mode_columns.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>

#include "cli/unpadded.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/editors/mode_slaved_rows.hpp"
#include "radio/editors/user_mode_editor.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"

namespace map = CodePlugMap;

namespace {

using Id = ModeColumnId;

// The order counts twice: export writes its columns this way, and ApplyModeCells applies them this
// way, which needs tx_mhz before alt_tx_mhz. False in the last place makes the value empty for an
// option mode and a filled cell a refusal. A new column also needs a branch in ModeColumnText and
// in ApplyModeCells, or it reads as empty and its cells are passed over without a word.
constexpr ModeColumn kColumns[] = {
    {Id::Mode, "mode", true},
    {Id::Kind, "kind", true},
    {Id::TxMhz, "tx_mhz", true},
    {Id::RxMhz, "rx_mhz", true},
    {Id::AltTxMhz, "alt_tx_mhz", false},
    {Id::TimeOutTimer, "timeout_timer", true},
    {Id::PttAllowed, "ptt_allowed", false},
    {Id::TxSquelch, "tx_squelch", true},
    {Id::RxSquelch, "rx_squelch", true},
    {Id::OperatorMpl, "operator_mpl", false},
    {Id::ReverseBurst, "reverse_burst", true},
    {Id::Extender, "extender", true},
    {Id::UnmuteMute, "unmute_mute", true},
    {Id::ScanEnable, "scan_enable", false},
    {Id::ScanSquelch, "scan_squelch", false},
    {Id::TalkbackScan, "talkback_scan", false},
    {Id::PriorityOne, "priority_one", false},
    {Id::PriorityTwo, "priority_two", false},
    {Id::NpList, "np_list", false},
    {Id::SlavedDualCode, "slaved_dual_code", false},
    {Id::SlavedOperation, "slaved_operation", false},
    {Id::SlavedPttId, "slaved_ptt_id", false},
    {Id::SlavedSignalling, "slaved_signalling_ptt_id", false},
    {Id::SlavedDtmfUnitCall, "slaved_dtmf_unit_call", false},
    {Id::SlavedTelephone, "slaved_telephone", false},
};

// The words for a plan's priority mode and NP list that the screens show
// for operator select, and for none.
constexpr std::string_view kOperatorSelect = "OPERATOR SELECT";
constexpr std::string_view kNoMode = "----";
// This word and the others here are compared with what Normal returns, so they must stay upper
// case with no blanks around them. BLANK is used both ways: FrequencyValue writes it for a zero
// frequency and ApplyFrequency reads it as one.
constexpr std::string_view kBlank = "BLANK";
constexpr std::string_view kNotApplicable = "N/A";

// The rows of the user mode editor's option page that hold a mode's value.
struct SlavedColumn {
  Id id;
  int row;
};
// The numbers go unchanged to SlavedRowValue, SlavedRowFieldOf and ChangeSlavedRow, so they must
// follow the option page if its rows move.
constexpr SlavedColumn kSlavedColumns[] = {
    {Id::SlavedDualCode, 2},   {Id::SlavedOperation, 3},    {Id::SlavedPttId, 5},
    {Id::SlavedSignalling, 7}, {Id::SlavedDtmfUnitCall, 9}, {Id::SlavedTelephone, 10},
};

// None means the column is no slaved row; reading and applying both use that to choose their
// branch. Row numbers and column ids are separate, so never pass one for the other.
std::optional<int> SlavedRowOf(Id id) {
  for (const SlavedColumn& column : kSlavedColumns) {
    if (column.id == id) return column.row;
  }
  return std::nullopt;
}

// Cells compare without regard to case and to blanks around them.
std::string Normal(std::string_view text) {
  std::string out = Unpadded(text);
  // The cast comes first because toupper is undefined for a negative value, which a char above 127
  // may have. With the trimming before it, " csq " becomes "CSQ".
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct FrequencyColumn {
  Id id;
  int field;
  Direction direction;
};
// The direction goes into the decoding as well as the entry check, so the alternate transmit
// frequency is read and checked as a transmit one.
constexpr FrequencyColumn kFrequencyColumns[] = {
    {Id::TxMhz, map::ModeTxFrequency, Direction::Transmit},
    {Id::RxMhz, map::ModeRxFrequency, Direction::Receive},
    {Id::AltTxMhz, map::ModeAltTxFrequency, Direction::Transmit},
};

// The pointer is into the constant table and stays valid. Null means the column is no frequency.
const FrequencyColumn* FrequencyColumnOf(Id id) {
  for (const FrequencyColumn& column : kFrequencyColumns) {
    if (column.id == id) return &column;
  }
  return nullptr;
}

std::string FrequencyValue(const CodePlug& plug, int record, const FrequencyColumn& column) {
  const Frequency f =
      DecodeFrequency(plug, ReadModeFrequency(plug, record, column.field), column.direction);
  // The exact value is written, not a rounded one, because ApplyModeCells compares a cell with
  // this text to tell whether the frequency was changed.
  return f.IsZero() ? std::string(kBlank) : ExactMhz(f.millihertz);
}

// The text serves for export and for the comparison in ApplyCodes, so a cell that comes back
// unchanged is recognised before CodeFromText has to read it.
std::string CodeValue(const CodePlug& plug, const CodeTables& codes, int record,
                      Direction direction) {
  const CodeWord word = ModeCodes(plug, record).For(direction);
  return Unpadded(CodeText(codes, word.high, word.low, direction));
}

// Operator select hides any members the plan may also hold. Otherwise the members come in rising
// order with one blank between them: 1, 3 and 7 give "1 3 7", which ReadNpList splits again at the
// blanks.
std::string NpListValue(const ScanPlan& plan) {
  if (plan.NpListSelect) return std::string(kOperatorSelect);
  std::string text;
  for (int member = 1; member <= kScanListModes; ++member) {
    if (!plan.OnNpList(member)) continue;
    text += (text.empty() ? "" : " ") + std::to_string(member);
  }
  return text.empty() ? std::string(kNoMode) : text;
}

// A setting the editors change by stepping: its text for the mode, and
// one Increment.
struct SteppedSetting {
  Id id;
  std::function<std::string(const ModeSource&, int record)> text;
  std::function<void(CodePlug&, const InstalledOptions&, int record)> step;
  // Too small a number would refuse a value that more stepping would reach. Too large a one only
  // costs time, since StepTo lists a repeated text once.
  int steps;  // Increments that pass every value
};

// A mode setting in the words of the mode editors' items.
std::string ItemValue(const ModeSource& source, int record, ModeItem item) {
  return Unpadded(ModeItemReportValue(source.plug, source.codes, record, item));
}

// The scan settings of a user mode, from the scan screen's rows: scan,
// scan squelch, talkback scan, priority one and priority two.
enum ScanRow { kScanRow, kScanSquelchRow, kTalkbackRow, kPriorityOneRow, kPriorityTwoRow };
std::string ScanValue(const ModeSource& source, int record, ScanRow row) {
  // ScanRow's values are positions in these rows, so the enum has to keep the order in which
  // UserModeScanReportRows lists them.
  const ReportRows rows = UserModeScanReportRows(source.plug, record);
  // A list too short for the wanted row gives an empty text instead of reading past its end.
  return static_cast<size_t>(row) < rows.size() ? Unpadded(rows[static_cast<size_t>(row)].value)
                                                : std::string();
}

void ToggleBit(CodePlug& plug, int record, ModeBits bits) {
  ToggleModeBit(plug, record, bits);
}

void StepTwoBits(CodePlug& plug, int record, ModeBits bits) {
  StepSkippingOne(plug, record, bits, true);
}

const std::vector<SteppedSetting>& SteppedSettings() {
  using Options = const InstalledOptions&;
  // Built at the first call and then kept, so the pointers SteppedSettingOf gives out stay valid.
  // In each entry text and step must concern the same setting: StepTo knows when to stop only by
  // watching the text change. A two-bit field has at most four values, hence 4 steps there, and a
  // toggled bit has 2.
  static const std::vector<SteppedSetting> settings = {
      {Id::TimeOutTimer,
       [](const ModeSource& s, int r) { return ItemValue(s, r, ModeItem::TimeOutTimer); },
       [](CodePlug& p, Options, int r) { StepTimer(p, r, true); }, 128},
      {Id::PttAllowed,
       [](const ModeSource& s, int r) { return ItemValue(s, r, ModeItem::PttAllowed); },
       [](CodePlug& p, Options, int r) { ToggleBit(p, r, ModeFields::TransmitInhibit); }, 2},
      {Id::OperatorMpl,
       [](const ModeSource& s, int r) { return ItemValue(s, r, ModeItem::OperatorMpl); },
       [](CodePlug& p, Options, int r) { StepOperatorMpl(p, r, true); }, 4},
      {Id::ReverseBurst,
       [](const ModeSource& s, int r) { return ItemValue(s, r, ModeItem::ReverseBurst); },
       [](CodePlug& p, Options, int r) { ToggleBit(p, r, ModeFields::ReverseBurst); }, 2},
      {Id::Extender, [](const ModeSource& s, int r) { return ItemValue(s, r, ModeItem::Extender); },
       [](CodePlug& p, Options, int r) { StepTwoBits(p, r, ModeFields::Extender); }, 4},
      {Id::UnmuteMute,
       [](const ModeSource& s, int r) { return ItemValue(s, r, ModeItem::UnmuteMuteType); },
       [](CodePlug& p, Options, int r) { StepTwoBits(p, r, ModeFields::UnmuteMuteType); }, 4},
      {Id::ScanEnable, [](const ModeSource& s, int r) { return ScanValue(s, r, kScanRow); },
       [](CodePlug& p, Options, int r) { StepTwoBits(p, r, ModeFields::ScanEnable); }, 4},
      {Id::ScanSquelch, [](const ModeSource& s, int r) { return ScanValue(s, r, kScanSquelchRow); },
       [](CodePlug& p, Options, int r) { ToggleBit(p, r, ModeFields::ScanSquelch); }, 2},
      {Id::TalkbackScan, [](const ModeSource& s, int r) { return ScanValue(s, r, kTalkbackRow); },
       [](CodePlug& p, Options, int r) { StepTwoBits(p, r, ModeFields::TalkbackScan); }, 4},
  };
  return settings;
}

const SteppedSetting* SteppedSettingOf(Id id) {
  for (const SteppedSetting& setting : SteppedSettings()) {
    if (setting.id == id) return &setting;
  }
  return nullptr;
}

// Needed where several columns are applied together, as the squelch pair and the scan plan are:
// the refusal has to name the column at fault, which may not be the one ApplyModeCells has
// reached.
std::string ColumnName(Id id) {
  for (const ModeColumn& column : kColumns) {
    if (column.id == id) return std::string(column.name);
  }
  return {};
}

// "OFF, TX, RX" from the texts a stepping passed, each once.
std::string Offered(const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& text : texts) list += (list.empty() ? "" : ", ") + text;
  return list;
}

// Increments the setting, as the editor's keys do, until it shows text:
// none when it does, else the reason. The mode keeps its value on a refusal.
std::optional<std::string> StepTo(ModeTarget& target, std::string_view text,
                                  const std::function<std::string(const CodePlug&)>& shown,
                                  const std::function<void(CodePlug&)>& step, int steps) {
  const std::string wanted = Normal(text);
  std::vector<std::string> seen;
  // The stepping runs on a copy, so the intermediate values of a text that is never reached do not
  // get into the target.
  CodePlug trial = target.plug;
  // Compares before each step and once after the last, steps + 1 times in all. With steps 2 and a
  // setting that shows A, then B, a wanted B matches at i = 1. A wanted C is compared at i = 0, 1
  // and 2 and refused as none of A, B.
  for (int i = 0; i <= steps; ++i) {
    const std::string now = shown(trial);
    if (Normal(now) == wanted) {
      // At i = 0 the mode shows the text already and nothing is written. Later the whole trial
      // plug replaces the target's, with whatever else the steps changed in it.
      if (i > 0) target.plug = trial;
      return std::nullopt;
    }
    // Stepping can come round to a text again, so it is listed only the first time. The list keeps
    // the unfolded text, as the refusal shows it to the user.
    if (std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
    if (i < steps) step(trial);
  }
  return "'" + Unpadded(text) + "' is none of " + Offered(seen);
}

std::optional<std::string> ApplyStepped(ModeTarget& target, int record,
                                        const SteppedSetting& setting, std::string_view text) {
  // This comes before any comparison, so with another band index even the text the mode shows now
  // is refused unless it is N/A. N/A passes on to StepTo, which accepts it only if the setting
  // shows it at some step.
  if (setting.id == Id::Extender && target.plug.BandIndex != 1 && Normal(text) != kNotApplicable) {
    return std::string("Low band radios only.");
  }
  return StepTo(
      target, text,
      [&](const CodePlug& plug) {
        // A fresh source is made around the plug handed in, because the text must come from
        // StepTo's trial copy and not from target.plug, which has not changed yet.
        return setting.text(ModeSource{plug, target.options, target.codes}, record);
      },
      [&](CodePlug& plug) { setting.step(plug, target.options, record); }, setting.steps);
}

// A slaved row: N/A while the target has no such mode-slaved setting; a
// value given for it then is kept out with a warning.
std::optional<std::string> ApplySlaved(ModeTarget& target, int record, int row,
                                       std::string_view text, std::vector<std::string>& warnings,
                                       const std::string& column) {
  const std::string now = Unpadded(SlavedRowValue(target.plug, target.options, row, record));
  // Must come before the test for the field: a cell with N/A for a setting that shows N/A is then
  // unchanged and gives no warning.
  if (Normal(now) == Normal(text)) return std::nullopt;
  // Returning none after the warning lets the rest of the row be applied. A refusal here would
  // stop the whole row.
  if (!SlavedRowFieldOf(target.plug, target.options, row)) {
    warnings.push_back(column + ": " + Unpadded(text) +
                       " not applied: the code plug has no such mode-slaved setting (N/A)");
    return std::nullopt;
  }
  // Filled in by the step function below and holds the outcome of the latest step. It is looked at
  // before StepTo's own answer, because a row that cannot be stepped would otherwise be reported
  // as a wrong value.
  bool built = true;
  const std::optional<std::string> refused = StepTo(
      target, text,
      [&](const CodePlug& plug) {
        return Unpadded(SlavedRowValue(plug, target.options, row, record));
      },
      [&](CodePlug& plug) {
        built =
            ChangeSlavedRow(plug, target.options, row, record, true) != SlavedRowChange::NotBuilt;
      },
      4);
  if (!built) return std::string("the option page does not step this setting");
  return refused;
}

std::optional<std::string> ApplyFrequency(ModeTarget& target, int record,
                                          const FrequencyColumn& column, std::string_view text,
                                          std::vector<std::string>& warnings,
                                          const std::string& name) {
  // BLANK, as the screens show an empty field, is the editor's empty entry.
  const std::string entry = Normal(text) == kBlank ? "0" : Unpadded(text);
  const FrequencyEntry result =
      CheckFrequencyEntry(target.plug, target.options, column.direction, entry);
  // The field decides, not the message: no field is a refusal with the message as its reason,
  // while a field with a message is a warning and is still written.
  if (!result.field) return std::string(result.message);
  if (!result.message.empty())
    warnings.push_back(name + " " + entry + ": " + std::string(result.message));
  WriteModeFrequency(target.plug, record, column.field, *result.field);
  return std::nullopt;
}

// A squelch cell as the screens name the code: "CSQ", "PL " and a name or
// a tone, "DPL " and a code.
std::optional<CodeWord> CodeFromText(const ModeTarget& target, std::string_view text,
                                     Direction direction, std::string& reason) {
  const std::string normal = Normal(text);
  // A default code word stands for carrier squelch, and no table is searched.
  if (normal == "CSQ") return CodeWord{};
  // Cuts the kind off the trimmed text, not the folded one. Normal only trims and changes case, so
  // the lengths agree and the cut falls in the same place: " pl 100.0 " gives "100.0".
  const auto after = [&](std::string_view kind) {
    return Unpadded(std::string_view(Unpadded(text)).substr(kind.size()));
  };
  // The blank after PL is required. Trimming removes a trailing one, so a bare "PL" has size 2 and
  // falls through to the last refusal. Text beginning with DPL cannot match here, since the search
  // is held to position 0.
  if (normal.rfind("PL", 0) == 0 && normal.size() > 2 && normal[2] == ' ') {
    if (auto word = PlCodeFromText(target.codes, Normal(after("PL")), direction)) return word;
    reason = "Invalid PL code.";
    return std::nullopt;
  }
  // Unlike PL, a bare "DPL" is taken as this kind and passes an empty code to DplCodeFromText. The
  // code is also passed without changing its case.
  if (normal.rfind("DPL", 0) == 0 && (normal.size() == 3 || normal[3] == ' ')) {
    if (auto word = DplCodeFromText(target.codes, target.plug, after("DPL"), direction)) {
      return word;
    }
    reason = "Invalid DPL code.";
    return std::nullopt;
  }
  reason = "'" + Unpadded(text) + "' is no code (CSQ, PL name or tone, DPL code)";
  return std::nullopt;
}

// The squelch cells over the mode's codes, one pair for the code list; a
// code the mode already shows stays as it is stored.
std::optional<CellRefusal> ApplyCodes(ModeTarget& target, int record, const std::string* tx,
                                      const std::string* rx) {
  // Starts from the stored pair, so a direction with no cell, or with an unchanged one, keeps its
  // code when the pair is replaced.
  CodeListEntry entry = ModeCodes(target.plug, record);
  bool changed = false;
  for (const auto& [id, direction, text] : {std::tuple{Id::TxSquelch, Direction::Transmit, tx},
                                            std::tuple{Id::RxSquelch, Direction::Receive, rx}}) {
    if (text == nullptr) continue;
    // Skipping here also keeps a code whose shown text CodeFromText could not read back. The
    // target is not written inside this loop, so both comparisons see the stored codes.
    if (Normal(*text) == Normal(CodeValue(target.plug, target.codes, record, direction))) continue;
    std::string reason;
    const std::optional<CodeWord> word = CodeFromText(target, *text, direction, reason);
    if (!word) return CellRefusal{ColumnName(id), reason};
    entry.For(direction) = *word;
    changed = true;
  }
  // The pair is written once after both cells have been read, so an invalid receive code leaves
  // the transmit code unwritten too.
  if (changed && !ReplaceModeCodes(target.plug, record, entry)) {
    return CellRefusal{ColumnName(tx != nullptr ? Id::TxSquelch : Id::RxSquelch),
                       "Code list is full."};
  }
  return std::nullopt;
}

// A priority cell: OPERATOR SELECT, ---- for none, or a user mode number.
bool ReadPriority(std::string_view text, bool& select, int& mode) {
  const std::string normal = Normal(text);
  select = normal == kOperatorSelect;
  if (select || normal == kNoMode) {
    // Mode 0 is no mode. Operator select also sets it, so the flag and a mode number are not both
    // set by one cell.
    mode = 0;
    return true;
  }
  // The bound is the size of the scan list, not the number of user modes; a number above that is
  // left for ApplyPlan to find.
  const std::optional<int> number = ParseModeNumber(normal, 1, kScanListModes);
  if (!number) return false;
  mode = *number;
  return true;
}

bool ReadNpList(std::string_view text, ScanPlan& plan) {
  const std::string normal = Normal(text);
  // The cell replaces the whole list and does not add to the stored one.
  plan.NpList = {};
  plan.NpListSelect = normal == kOperatorSelect;
  if (plan.NpListSelect || normal == kNoMode) return true;
  size_t at = 0;
  while (at < normal.size()) {
    // Without the min, the last word would end at npos, and end + 1 would wrap to 0 and start the
    // loop over for good. For "1, 3" the words are "1", an empty one between comma and blank, and
    // "3"; empty words are skipped. A number given twice sets the same member again.
    const size_t end = std::min(normal.find_first_of(" ,;", at), normal.size());
    const std::string word = normal.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::optional<int> member = ParseModeNumber(word, 1, kScanListModes);
    if (!member) return false;
    plan.SetOnNpList(*member, true);
  }
  return true;
}

// The plan cells over the mode's plan, kept only when the scan list
// editor's repair rule keeps it as given.
std::optional<CellRefusal> ApplyPlan(ModeTarget& target, int record, const std::string* one,
                                     const std::string* two, const std::string* np) {
  if (one == nullptr && two == nullptr && np == nullptr) return std::nullopt;
  // The cells are laid over the stored plan, so a plan cell left out keeps its part. The edits
  // stay in this local copy until WriteScanPlan, and a bad cell leaves the target's plan as it
  // was.
  ScanPlan plan = ReadScanPlan(target.plug, record);
  if (one != nullptr && !ReadPriority(*one, plan.PriorityOneSelect, plan.PriorityOne)) {
    return CellRefusal{ColumnName(Id::PriorityOne), "'" + Unpadded(*one) + "' is no mode number, " +
                                                        std::string(kNoMode) + " or " +
                                                        std::string(kOperatorSelect)};
  }
  if (two != nullptr && !ReadPriority(*two, plan.PriorityTwoSelect, plan.PriorityTwo)) {
    return CellRefusal{ColumnName(Id::PriorityTwo), "'" + Unpadded(*two) + "' is no mode number, " +
                                                        std::string(kNoMode) + " or " +
                                                        std::string(kOperatorSelect)};
  }
  if (np != nullptr && !ReadNpList(*np, plan)) {
    return CellRefusal{ColumnName(Id::NpList),
                       "'" + Unpadded(*np) + "' is no list of mode numbers, " +
                           std::string(kNoMode) + " or " + std::string(kOperatorSelect)};
  }
  // An unchanged plan returns before the checks below, so a stored plan the repair would alter
  // does not block a row that leaves it alone.
  if (plan == ReadScanPlan(target.plug, record)) return std::nullopt;
  // The scan list editor offers the user modes only.
  const int users = UserModeLimit(target.plug);
  // With 10 user modes the search starts at member 11. It only runs to a result when the NP list
  // was given, and names the exact member where the repair check below could give just its general
  // reason.
  for (int member = users + 1; member <= kScanListModes; ++member) {
    if (np != nullptr && plan.OnNpList(member)) {
      return CellRefusal{ColumnName(Id::NpList), "no user mode " + std::to_string(member) +
                                                     " (the code plug has " +
                                                     std::to_string(users) + ")"};
    }
  }
  // The repair is used as a test: it runs on a second copy, and any difference is a refusal. The
  // corrected plan is never written, so the user does not get a plan other than the one given.
  ScanPlan repaired = plan;
  FixScanList(repaired, users, target.plug.MaxModes);
  if (repaired != plan) {
    return CellRefusal{"scan plan",
                       "the scan list editor would not keep it: priority and NP-list modes are "
                       "user modes of this code plug, a priority mode is neither on the NP list "
                       "nor operator select, priority two differs from priority one and needs it"};
  }
  WriteScanPlan(target.plug, record, plan);
  return std::nullopt;
}

}  // namespace

std::vector<ModeRef> PlugModes(const CodePlug& plug) {
  std::vector<ModeRef> modes;
  const int users = UserModeLimit(plug);
  for (int n = 1; n <= users; ++n) modes.push_back({ModeKind::User, n, n});
  // Option modes follow the user modes in the record numbering: with 10 user modes, option mode 1
  // is record 11. FindMode must count the same way, or an exported row would be applied to another
  // record.
  for (int n = 1; n <= OptionModeLimit(plug); ++n)
    modes.push_back({ModeKind::Option, n, users + n});
  return modes;
}

std::optional<ModeRef> FindMode(const CodePlug& plug, ModeKind kind, int number) {
  const int count = kind == ModeKind::User ? UserModeLimit(plug) : OptionModeLimit(plug);
  // The number is checked against its own kind's count, so user mode 11 of 10 is none and does not
  // slip into the record of option mode 1.
  if (number < 1 || number > count) return std::nullopt;
  return ModeRef{kind, number, kind == ModeKind::User ? number : UserModeLimit(plug) + number};
}

std::string_view KindName(ModeKind kind) {
  return kind == ModeKind::User ? "user" : "option";
}

std::span<const ModeColumn> ModeColumns() {
  return kColumns;
}

// Names are matched without regard to case and outer blanks. The result points into kColumns, so
// two names for the same column give equal pointers.
const ModeColumn* FindModeColumn(std::string_view name) {
  const std::string wanted = Normal(name);
  for (const ModeColumn& column : kColumns) {
    if (Normal(column.name) == wanted) return &column;
  }
  return nullptr;
}

std::string ExactMhz(int64_t millihertz) {
  // A MHz is 10^9 millihertz, so nine decimals hold the value without rounding.
  std::string text = FormatMhz(Frequency::FromMillihertz(millihertz), 9);
  // Zeros are dropped from the end until four decimals are left: 155.000000000 becomes 155.0000,
  // while 154.006250000 stops at 154.00625.
  const size_t point = text.find('.');
  while (text.size() > point + 5 && text.back() == '0') text.pop_back();
  return text;
}

std::string ModeColumnText(const ModeSource& source, const ModeRef& mode, ModeColumnId column) {
  const ModeColumn* info = nullptr;
  for (const ModeColumn& c : kColumns) {
    if (c.id == column) info = &c;
  }
  // Tested before any decoding, so the scan and slaved settings of an option mode are left empty
  // rather than read from its record.
  if (info == nullptr || (mode.kind == ModeKind::Option && !info->option_modes)) return {};
  const int record = mode.record;
  if (const FrequencyColumn* frequency = FrequencyColumnOf(column)) {
    return FrequencyValue(source.plug, record, *frequency);
  }
  if (const SteppedSetting* setting = SteppedSettingOf(column)) {
    return setting->text(source, record);
  }
  if (const std::optional<int> row = SlavedRowOf(column)) {
    return Unpadded(SlavedRowValue(source.plug, source.options, *row, record));
  }
  const ScanPlan plan = ReadScanPlan(source.plug, record);
  switch (column) {
    case Id::Mode:
      return std::to_string(mode.number);
    case Id::Kind:
      return std::string(KindName(mode.kind));
    case Id::TxSquelch:
      return CodeValue(source.plug, source.codes, record, Direction::Transmit);
    case Id::RxSquelch:
      return CodeValue(source.plug, source.codes, record, Direction::Receive);
    case Id::PriorityOne:
      // The priorities are taken from the scan screen's rows and not from the plan read above,
      // which serves the NP list only.
      return ScanValue(source, record, kPriorityOneRow);
    case Id::PriorityTwo:
      return ScanValue(source, record, kPriorityTwoRow);
    case Id::NpList:
      return NpListValue(plan);
    default:
      return {};
  }
}

std::optional<CellRefusal> ApplyModeCells(ModeTarget& target, const ModeRef& mode,
                                          const std::vector<ModeCell>& cells,
                                          std::vector<std::string>& warnings) {
  // Null means "keep" and covers both a missing column and a cell of blanks. If a column occurs
  // more than once, the first filled cell counts.
  const auto cell = [&](Id id) -> const std::string* {
    for (const ModeCell& c : cells) {
      if (c.column == id && !Unpadded(c.text).empty()) return &c.text;
    }
    return nullptr;
  };
  const int record = mode.record;
  bool codes_done = false;
  bool plan_done = false;
  for (const ModeColumn& column : kColumns) {
    const std::string* text = cell(column.id);
    // Mode and kind say which record the row is for and are not settings to write.
    if (text == nullptr || column.id == Id::Mode || column.id == Id::Kind) continue;
    const std::string name(column.name);
    // Only a filled cell gets this far, so the empty cells ModeColumnText gives for option modes
    // pass when they come back.
    if (mode.kind == ModeKind::Option && !column.option_modes) {
      return CellRefusal{name, "option modes have no such setting"};
    }
    std::optional<std::string> refused;
    if (const FrequencyColumn* frequency = FrequencyColumnOf(column.id)) {
      // A frequency the mode already shows stays as it is stored.
      if (Normal(*text) == Normal(FrequencyValue(target.plug, record, *frequency))) continue;
      // Read from the target as it is now. The tx_mhz cell of the same row has been applied by
      // then, so a row can set both frequencies together.
      const bool shown =
          ModeFrequencyShown(target.plug, record, map::ModeTxFrequency, Direction::Transmit);
      // BLANK is let through because clearing the alternate needs no transmit frequency. If tx_mhz
      // was cleared in this row, any alternate other than BLANK or the one now stored is refused.
      if (column.id == Id::AltTxMhz && !shown && Normal(*text) != kBlank) {
        refused = "Must have a trasnmit frequency to edit selected value.";
      } else {
        refused = ApplyFrequency(target, record, *frequency, *text, warnings, name);
      }
      // The alternate transmit frequency goes when the transmit one does.
      if (!refused && column.id == Id::TxMhz && mode.kind == ModeKind::User &&
          !ModeFrequencyShown(target.plug, record, map::ModeTxFrequency, Direction::Transmit)) {
        WriteModeFrequency(target.plug, record, map::ModeAltTxFrequency, FrequencyField{});
      }
    } else if (const SteppedSetting* setting = SteppedSettingOf(column.id)) {
      refused = ApplyStepped(target, record, *setting, *text);
    } else if (const std::optional<int> row = SlavedRowOf(column.id)) {
      refused = ApplySlaved(target, record, *row, *text, warnings, name);
    } else if (column.id == Id::TxSquelch || column.id == Id::RxSquelch) {
      // Both codes of the row make one pair, interned once.
      if (codes_done) continue;
      // Whichever of the two columns is reached first hands over both cells, and the second is
      // then skipped. A second call would replace the code pair again for the same row.
      codes_done = true;
      if (auto refusal = ApplyCodes(target, record, cell(Id::TxSquelch), cell(Id::RxSquelch))) {
        return refusal;
      }
    } else if (column.id == Id::PriorityOne || column.id == Id::PriorityTwo ||
               column.id == Id::NpList) {
      // The plan is kept or refused whole.
      if (plan_done) continue;
      // Same scheme for three columns: they must be judged together, because one cell may only be
      // valid with another's new value, such as a priority mode that leaves the NP list in the
      // same row.
      plan_done = true;
      if (auto refusal = ApplyPlan(target, record, cell(Id::PriorityOne), cell(Id::PriorityTwo),
                                   cell(Id::NpList))) {
        return refusal;
      }
    }
    // The group refusals above return with their own column name; this one names the column of the
    // loop.
    if (refused) return CellRefusal{name, *refused};
  }
  return std::nullopt;
}
