/*
 * Turns a code plug into named text fields, in groups that also carry the bytes they answer for.
 * DecodePlugFields loads the installed options first, since they decide which option groups
 * appear, then adds the fixed groups, one group per mode, and the option groups whose condition
 * holds, in table order. Rows from the report functions pass through AddRows, which keeps labels
 * unique within a group. Group and field names are the keys by which two plugs are compared, so a
 * name that varies between plugs shows up as a difference.
 */
#include "cli/plug_fields.hpp"

#include <algorithm>
#include <cstdio>

#include "cli/unpadded.hpp"
#include "radio/editors/advanced_mode_settings.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/editors/radio_settings_editor.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/options/advanced_encryption.hpp"
#include "radio/options/encryption_screens.hpp"
#include "radio/options/ptt_id_screens.hpp"
#include "radio/options/signalling_1200.hpp"
#include "radio/options/signalling_600.hpp"
#include "radio/options/single_tone.hpp"
#include "radio/options/siren_screens.hpp"
#include "radio/options/vrs_screens.hpp"

namespace map = CodePlugMap;

namespace {

// digits is a minimum, filled with zeros: Hex(0x2F, 4) gives "0x002F". A larger value keeps all
// its digits.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

ByteSpan ImageSpan(int first, int count) {
  return {PlugArea::Image, first, count};
}

// Pairs a member pointer with its text, so that one loop can test the flags of any
// InstalledOptions object.
struct OptionName {
  OptionFlag InstalledOptions::*flag;
  const char* name;
};

// The order here is the order of the names in the installed_options field.
constexpr OptionName kOptionNames[] = {
    {&InstalledOptions::SirenPublicAddress, "SirenPublicAddress"},
    {&InstalledOptions::PublicAddress, "PublicAddress"},
    {&InstalledOptions::BasicEncryption, "BasicEncryption"},
    {&InstalledOptions::FullEncryption, "FullEncryption"},
    {&InstalledOptions::AdvancedEncryption, "AdvancedEncryption"},
    {&InstalledOptions::PttIdEmergency, "PttIdEmergency"},
    {&InstalledOptions::Signalling600, "Signalling600"},
    {&InstalledOptions::VoiceStorage, "VoiceStorage"},
    {&InstalledOptions::DtmfTelephone, "DtmfTelephone"},
    {&InstalledOptions::SingleTone, "SingleTone"},
    {&InstalledOptions::Signalling1200, "Signalling1200"},
    {&InstalledOptions::SmartStatus, "SmartStatus"},
    {&InstalledOptions::FrontRearUnits, "FrontRearUnits"},
    {&InstalledOptions::Vrs, "Vrs"},
};

FieldGroup CodePlugGroup(const CodePlug& plug, const InstalledOptions& options) {
  FieldGroup group{GroupKind::CodePlug, "code plug", {}, {}, {}};
  std::string installed;
  for (const std::string& name : InstalledOptionNames(options)) {
    installed += (installed.empty() ? "" : " ") + name;
  }
  // The smaller of the two counts is subtracted so that option_modes cannot go below zero: a total
  // of 10 with 8 user modes gives 2, a total of 5 with 8 gives 0. Any size class other than
  // kSize8K reads as "2K".
  group.fields = {
      {"size", plug.SizeClass == kSize8K ? "8K" : "2K"},
      {"band", std::to_string(plug.BandIndex)},
      {"band_name", Unpadded(BandName(plug.BandIndex))},
      {"description", plug.RadioDescription},
      {"user_modes", std::to_string(plug.Byte(map::UserModeCount))},
      {"option_modes", std::to_string(plug.Byte(map::TotalModeCount) -
                                      std::min<int>(plug.Byte(map::TotalModeCount),
                                                    plug.Byte(map::UserModeCount)))},
      {"installed_options", installed},
      {"checksum", Hex(plug.Word(map::ChecksumWord), 4)},
      // The data file's byte after the board images, kept as it came.
      {"spare", Hex(plug.spare, 2)},
  };
  // Just the size word, the checksum and the two counts are claimed here; band, description and
  // spare appear as fields without a span. A differing checksum thus shows as a field, and its two
  // bytes are not listed a second time.
  group.bytes = {ImageSpan(map::SizeWord, 2), ImageSpan(map::ChecksumWord, 2),
                 ImageSpan(map::UserModeCount, 1), ImageSpan(map::TotalModeCount, 1)};
  return group;
}

// Report rows as fields: the labels without their blanks, a label met a
// second time numbered; the values without the blanks around them.
void AddRows(const ReportRows& rows, FieldGroup& group, std::string_view prefix = {}) {
  for (const ReportRow& row : rows) {
    std::string name = std::string(prefix) + Unpadded(row.label);
    const std::string base = name;
    // The search covers the whole group, including rows from earlier calls. A third row labelled
    // TONE finds "TONE" and "TONE (2)" taken and becomes "TONE (3)". Without the number a
    // comparison by name would stop at the first TONE and hold the later rows against the wrong
    // value.
    for (int n = 2; std::any_of(group.fields.begin(), group.fields.end(),
                                [&](const PlugField& f) { return f.name == name; });
         ++n) {
      name = base + " (" + std::to_string(n) + ")";
    }
    group.fields.push_back({name, Unpadded(row.value)});
  }
}

FieldGroup RadioGroup(const CodePlug& plug) {
  FieldGroup group{GroupKind::Radio, "radio", {}, {}, {}};
  const RadioSettingsReport report = RadioSettingsReportRows(plug);
  AddRows(report.radio, group);
  AddRows(report.scan, group);
  // This list has to keep step with the bytes the two reports read. A byte that is decoded but
  // left out here would show up in a comparison twice, as a field and as a byte no group covers.
  for (const int offset :
       {map::AlertVolumeByte, map::DefaultSquelch, map::AlertToneFlags, map::RadioFlags,
        map::HomeMode, map::ScanRxHangTime, map::ScanTxHangTime}) {
    group.bytes.push_back(ImageSpan(offset, 1));
  }
  return group;
}

std::string CodeName(const CodeTables& codes, CodeWord word, Direction direction) {
  return Unpadded(CodeText(codes, word.high, word.low, direction));
}

FieldGroup MplGroup(const CodePlug& plug, const CodeTables& codes) {
  FieldGroup group{GroupKind::OperatorMpl, "operator MPL", {}, {}, {}};
  const int count = plug.Byte(map::OperatorMplCount);
  group.fields.push_back({"count", std::to_string(count)});
  group.bytes.push_back(ImageSpan(map::OperatorMplCount, 1));
  // The count is read from the plug and may exceed the room in the list, so the loop ends at the
  // smaller of the two: a count of 20 with 16 entries decodes 16 pairs, while the count field
  // still says 20. Pairs are numbered from 1.
  for (int pair = 1; pair <= count && pair <= plug.MplEntries; ++pair) {
    const CodeListEntry entry = ReadCodeListEntry(plug, pair);
    const std::string name = "mpl_" + std::to_string(pair);
    group.fields.push_back(
        {name + "_tx_squelch", CodeName(codes, entry.transmit, Direction::Transmit)});
    group.fields.push_back(
        {name + "_rx_squelch", CodeName(codes, entry.receive, Direction::Receive)});
    // A negative offset adds no span; the two fields of the pair stay.
    if (const int offset = CodeListEntryOffset(plug, pair); offset >= 0) {
      group.bytes.push_back(ImageSpan(offset, kCodeEntryBytes));
    }
  }
  return group;
}

FieldGroup ModeGroup(const ModeSource& source, const ModeRef& mode) {
  FieldGroup group{GroupKind::Mode,
                   std::string(KindName(mode.kind)) + " mode " + std::to_string(mode.number),
                   {},
                   {},
                   mode};
  // Mode and kind are left out because the group's name already carries them. An option mode also
  // skips the columns not marked for option modes, so its group has no fields for them.
  for (const ModeColumn& column : ModeColumns()) {
    if (column.id == ModeColumnId::Mode || column.id == ModeColumnId::Kind) continue;
    if (mode.kind == ModeKind::Option && !column.option_modes) continue;
    group.fields.push_back({std::string(column.name), ModeColumnText(source, mode, column.id)});
  }
  const CodePlug& plug = source.plug;
  const int record = ModeFieldOffset(plug, mode.record, 0);
  if (record >= 0) {
    // A record that runs past the end of the EEPROM is cut there: 32 bytes wide but starting 20
    // before the end, it claims 20.
    group.bytes.push_back(ImageSpan(record, std::min(plug.RecordWidth, EepromEnd(plug) - record)));
  }
  // The code list entry the mode points to.
  const int ref = ReadModeByte(plug, mode.record, map::ModeCodeRef);
  // Valid references start at kFirstModeCodeEntry and run for CodeListCount entries: a count of 5
  // admits the first and the four after it. Any other value adds no span. Modes may share an
  // entry, and then each of their groups claims its bytes.
  if (ref >= kFirstModeCodeEntry && ref < kFirstModeCodeEntry + plug.Byte(map::CodeListCount)) {
    if (const int offset = CodeListEntryOffset(plug, ref); offset >= 0) {
      group.bytes.push_back(ImageSpan(offset, kCodeEntryBytes));
    }
  }
  return group;
}

// The rows of a section as its option's screens decode them.
using SectionRows = void (*)(const ModeSource& source, FieldGroup& group);

// Each option's group: its condition on the installed options (as the data
// printout prints its section), its decoding, and the map sections and
// board it decodes.
struct OptionGroup {
  // Becomes the group's name, by which groups are matched, so it must differ from the other names
  // in the table and from the fixed and mode groups.
  const char* name;
  // Decides from the options alone whether the group exists; when it is false, rows is not called.
  bool (*applies)(const InstalledOptions&);
  SectionRows rows;
  // Names as FindMapSection knows them. The result is used without a null test, so a name that is
  // not in the map must not stand here.
  std::initializer_list<const char*> sections;
  // Adds FrontRearByte, which the map names among the header bytes and not as part of a section.
  bool front_rear_byte;
  // The board is claimed whole, from byte 0 to its size.
  PlugArea board;  // Image: none
};

// The bytes of the sections by their map names, for an option whose
// section the programs decode only when they print it.
void NamedSectionBytes(const ModeSource& source, FieldGroup& group,
                       std::initializer_list<const char*> sections) {
  for (const char* name : sections) {
    const MapSection* section = FindMapSection(name);
    // One field per byte, under the byte's map name, so any change in the section shows as a field
    // and none of it is left to the byte list.
    for (int offset = section->offset; offset < section->offset + section->width; ++offset) {
      group.fields.push_back(
          {PlugByteName(source.plug, PlugArea::Image, offset), Hex(source.plug.Byte(offset), 2)});
    }
  }
}

// Puts the four parts of the report into one group, in this order, so a label that recurs in a
// later part gets a number from AddRows. The kind picks which of the two 1200 options is reported;
// both groups claim the same section and the same board.
void Signalling1200Rows(const ModeSource& source, FieldGroup& group, Signalling1200Kind kind) {
  const Signalling1200Report report = Signalling1200ReportRows(source.plug, source.options, kind);
  for (const ReportRows* rows :
       {&report.system, &report.status, &report.page, &report.memory_list}) {
    AddRows(*rows, group);
  }
}

// The order here is the order of the option groups in the result. Groups may share a section:
// SirenPublicAddress alone brings both the siren and the public address group. The encryption
// conditions exclude one another, so at most one of those four groups appears; basic and full
// together give raw bytes, and advanced needs both of them off.
const OptionGroup kOptionGroups[] = {
    {"siren",
     [](const InstalledOptions& o) { return bool(o.SirenPublicAddress); },
     [](const ModeSource& s, FieldGroup& g) { AddRows(SirenReportRows(s.plug), g); },
     {"SirenSection"},
     false,
     PlugArea::Image},
    {"public address",
     [](const InstalledOptions& o) { return o.SirenPublicAddress || o.PublicAddress; },
     [](const ModeSource& s, FieldGroup& g) { AddRows(PublicAddressReportRows(s.plug), g); },
     {"SirenSection"},
     false,
     PlugArea::Image},
    {"basic encryption",
     [](const InstalledOptions& o) { return o.BasicEncryption && !o.FullEncryption; },
     [](const ModeSource& s, FieldGroup& g) { AddRows(BasicEncryptionReportRows(s.plug), g); },
     {"EncryptionSection"},
     false,
     PlugArea::Image},
    {"full-featured encryption",
     [](const InstalledOptions& o) { return o.FullEncryption && !o.BasicEncryption; },
     [](const ModeSource& s, FieldGroup& g) { AddRows(FullEncryptionReportRows(s.plug), g); },
     {"EncryptionSection"},
     false,
     PlugArea::Image},
    // Both set is no option the programs decode: the section's bytes.
    {"encryption",
     [](const InstalledOptions& o) { return o.FullEncryption && o.BasicEncryption; },
     [](const ModeSource& s, FieldGroup& g) { NamedSectionBytes(s, g, {"EncryptionSection"}); },
     {"EncryptionSection"},
     false,
     PlugArea::Image},
    {"advanced encryption",
     [](const InstalledOptions& o) {
       return o.AdvancedEncryption && !o.BasicEncryption && !o.FullEncryption;
     },
     [](const ModeSource& s, FieldGroup& g) {
       AddRows(AdvancedEncryptionReportRows(s.plug), g);
       // The prefixes keep the three kinds of rows apart in one group and name the mode, as in
       // "MODE 3 " before a label. AddRows strips the label but not the prefix, so the prefix has
       // to end in its own blank.
       AddRows(AdvancedMultikeyReportRows(s.plug), g, "MULTIKEY ");
       for (int mode = 1; mode <= UserModeLimit(s.plug); ++mode) {
         AddRows(AdvancedModeReportRows(s.plug, mode), g, "MODE " + std::to_string(mode) + " ");
       }
     },
     {"EncryptionSection"},
     false,
     PlugArea::EncryptionBoard},
    {"PTT ID / emergency",
     [](const InstalledOptions& o) { return o.VoiceStorage || o.PttIdEmergency; },
     [](const ModeSource& s, FieldGroup& g) { AddRows(PttIdReportRows(s.plug, s.options), g); },
     {"PttIdSection"},
     false,
     PlugArea::Image},
    {"VKD-600",
     [](const InstalledOptions& o) { return bool(o.Signalling600); },
     [](const ModeSource& s, FieldGroup& g) { AddRows(Signalling600ReportRows(s.plug), g); },
     {"SignallingSection"},
     false,
     PlugArea::Image},
    {"DTMF / telephone",
     [](const InstalledOptions& o) { return bool(o.DtmfTelephone); },
     [](const ModeSource& s, FieldGroup& g) { NamedSectionBytes(s, g, {"DtmfSection"}); },
     {"DtmfSection"},
     false,
     PlugArea::Image},
    {"single tone",
     [](const InstalledOptions& o) { return bool(o.SingleTone); },
     [](const ModeSource& s, FieldGroup& g) {
       const SingleToneSettings settings = LoadSingleTone(s.plug);
       ReportRows rows = {{"SINGLE TONE DURATION", SingleToneDurationText(settings.duration)},
                          {"ALERT TONE DURING TONE TX", SingleToneAlertText(settings.alert_off)}};
       // Tones are numbered from 1 and codes is indexed from 0: "ST 3" shows codes[2].
       for (int tone = 1; tone <= kSingleTones; ++tone) {
         rows.push_back({"ST " + std::to_string(tone),
                         SingleToneText(settings.codes[static_cast<size_t>(tone - 1)])});
       }
       AddRows(rows, g);
     },
     {"SingleToneSection"},
     false,
     PlugArea::Image},
    {"VKD-1200",
     [](const InstalledOptions& o) { return bool(o.Signalling1200); },
     [](const ModeSource& s, FieldGroup& g) {
       Signalling1200Rows(s, g, Signalling1200Kind::Vkd1200);
     },
     {"SignallingSection"},
     false,
     PlugArea::SignallingBoard},
    {"VKD-1200 smart status",
     [](const InstalledOptions& o) { return bool(o.SmartStatus); },
     [](const ModeSource& s, FieldGroup& g) {
       Signalling1200Rows(s, g, Signalling1200Kind::SmartStatus);
     },
     {"SignallingSection"},
     false,
     PlugArea::SignallingBoard},
    {"front/rear units",
     [](const InstalledOptions& o) { return bool(o.FrontRearUnits); },
     [](const ModeSource&, FieldGroup& g) {
       // The text is fixed, so this field is the same in any two plugs that have the option. A
       // difference in FrontRearByte between them comes out in the byte list instead, and the
       // option on one side only comes out as a group.
       g.fields.push_back({"SYSTEM SELECTED FOR FRONT AND REAR CONTROL UNIT OPERATION", "YES"});
     },
     {},
     true,
     PlugArea::Image},
    {"vehicular repeater",
     [](const InstalledOptions& o) { return bool(o.Vrs); },
     [](const ModeSource& s, FieldGroup& g) {
       const VrsReport report = VrsReportRows(s.plug, s.codes);
       AddRows(report.settings, g);
       AddRows(report.codes, g);
       // Each steering line: the slot, then its code and destination.
       ReportRows steering;
       for (const std::string& line : report.steering) {
         // The first bar divides label from value: "2|A|B" gives the label "2" and the value
         // "A|B". Without a bar, substr up to npos takes the whole line as the label and the value
         // is empty.
         const size_t bar = line.find('|');
         steering.push_back(
             {line.substr(0, bar), bar == std::string::npos ? "" : line.substr(bar + 1)});
       }
       AddRows(steering, g);
       // A single row, wrapped in a list so that it gets the same stripping and numbering as the
       // others.
       AddRows({report.access}, g);
     },
     {"RepeaterSection"},
     false,
     PlugArea::Image},
};

}  // namespace

std::vector<std::string> InstalledOptionNames(const InstalledOptions& options) {
  std::vector<std::string> names;
  for (const OptionName& option : kOptionNames) {
    if (options.*option.flag) names.emplace_back(option.name);
  }
  return names;
}

std::vector<FieldGroup> DecodePlugFields(const CodePlug& plug, const CodeTables& codes) {
  InstalledOptions options;
  LoadInstalledOptions(plug, options);
  std::vector<FieldGroup> groups;
  groups.push_back(CodePlugGroup(plug, options));
  groups.push_back(RadioGroup(plug));
  groups.push_back(MplGroup(plug, codes));
  const ModeSource source{plug, options, codes};
  for (const ModeRef& mode : PlugModes(plug)) groups.push_back(ModeGroup(source, mode));
  for (const OptionGroup& option : kOptionGroups) {
    // The section of an option that is not installed stays unclaimed by this group. Unless another
    // group claims it, differences there are listed as bytes covered by no group.
    if (!option.applies(options)) continue;
    FieldGroup group{GroupKind::Option, option.name, {}, {}, {}};
    option.rows(source, group);
    // Sections are claimed whole, not just the bytes the rows read. A bit that no row shows is
    // therefore listed as covered when it differs and the group's fields all agree.
    for (const char* name : option.sections) {
      const MapSection* section = FindMapSection(name);
      group.bytes.push_back(ImageSpan(section->offset, section->width));
    }
    if (option.front_rear_byte) group.bytes.push_back(ImageSpan(map::FrontRearByte, 1));
    if (option.board == PlugArea::SignallingBoard) {
      group.bytes.push_back({option.board, 0, kSignallingBoardSize});
    } else if (option.board == PlugArea::EncryptionBoard) {
      group.bytes.push_back({option.board, 0, kEncryptionBoardSize});
    }
    groups.push_back(std::move(group));
  }
  return groups;
}
