#include "cli/plug_fields.hpp"

#include <cstdio>

#include "radio/editors/mode_items.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/mode_table.hpp"

namespace map = CodePlugMap;

namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

ByteSpan ImageSpan(int first, int count) {
  return {PlugArea::Image, first, count};
}

struct OptionName {
  OptionFlag InstalledOptions::*flag;
  const char* name;
};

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
  group.fields = {
      {"size", plug.SizeClass == kSize8K ? "8K" : "2K"},
      {"band", std::to_string(plug.BandIndex)},
      {"band_name", Trimmed(BandName(plug.BandIndex))},
      {"description", plug.RadioDescription},
      {"user_modes", std::to_string(plug.Byte(map::UserModeCount))},
      {"option_modes", std::to_string(plug.Byte(map::TotalModeCount) -
                                      std::min<int>(plug.Byte(map::TotalModeCount),
                                                    plug.Byte(map::UserModeCount)))},
      {"installed_options", installed},
      {"checksum", Hex(plug.Word(map::ChecksumWord), 4)},
  };
  group.bytes = {ImageSpan(map::SizeWord, 2), ImageSpan(map::ChecksumWord, 2),
                 ImageSpan(map::UserModeCount, 1), ImageSpan(map::TotalModeCount, 1)};
  return group;
}

// Bytes by their map names, as two hexadecimal digits each.
void AddNamedBytes(const CodePlug& plug, PlugArea area, int first, int count, FieldGroup& group) {
  for (int offset = first; offset < first + count; ++offset) {
    uint8_t value = 0;
    if (area == PlugArea::Image) value = plug.Byte(offset);
    if (area == PlugArea::SignallingBoard) value = plug.SignallingBoardImage[size_t(offset)];
    if (area == PlugArea::EncryptionBoard) value = plug.EncryptionBoardImage[size_t(offset)];
    group.fields.push_back({PlugByteName(plug, area, offset), Hex(value, 2)});
  }
  group.bytes.push_back({area, first, count});
}

FieldGroup RadioGroup(const CodePlug& plug) {
  FieldGroup group{GroupKind::Radio, "radio", {}, {}, {}};
  for (const int offset : {map::AlertVolumeByte, map::DefaultSquelch, map::AlertToneFlags,
                           map::RadioFlags, map::HomeMode, map::ScanRxHangTime,
                           map::ScanTxHangTime}) {
    AddNamedBytes(plug, PlugArea::Image, offset, 1, group);
  }
  return group;
}

std::string CodeName(const CodeTables& codes, CodeWord word, Direction direction) {
  return Trimmed(CodeText(codes, word.high, word.low, direction));
}

FieldGroup MplGroup(const CodePlug& plug, const CodeTables& codes) {
  FieldGroup group{GroupKind::OperatorMpl, "operator MPL", {}, {}, {}};
  const int count = plug.Byte(map::OperatorMplCount);
  group.fields.push_back({"count", std::to_string(count)});
  group.bytes.push_back(ImageSpan(map::OperatorMplCount, 1));
  for (int pair = 1; pair <= count && pair <= plug.MplEntries; ++pair) {
    const CodeListEntry entry = ReadCodeListEntry(plug, pair);
    const std::string name = "mpl_" + std::to_string(pair);
    group.fields.push_back({name + "_tx_squelch", CodeName(codes, entry.transmit, Direction::Transmit)});
    group.fields.push_back({name + "_rx_squelch", CodeName(codes, entry.receive, Direction::Receive)});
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
  for (const ModeColumn& column : ModeColumns()) {
    if (column.id == ModeColumnId::Mode || column.id == ModeColumnId::Kind) continue;
    if (mode.kind == ModeKind::Option && !column.option_modes) continue;
    group.fields.push_back({std::string(column.name), ModeColumnText(source, mode, column.id)});
  }
  const CodePlug& plug = source.plug;
  const int record = ModeFieldOffset(plug, mode.record, 0);
  if (record >= 0) {
    group.bytes.push_back(
        ImageSpan(record, std::min(plug.RecordWidth, EepromEnd(plug) - record)));
  }
  // The code list entry the mode points to.
  const int ref = ReadModeByte(plug, mode.record, map::ModeCodeRef);
  if (ref >= kFirstModeCodeEntry && ref < kFirstModeCodeEntry + plug.Byte(map::CodeListCount)) {
    if (const int offset = CodeListEntryOffset(plug, ref); offset >= 0) {
      group.bytes.push_back(ImageSpan(offset, kCodeEntryBytes));
    }
  }
  return group;
}

// The option groups: each installed option's map sections and board, as
// named bytes.
struct OptionGroup {
  const char* name;
  bool (*applies)(const InstalledOptions&);
  const char* sections[2];
  int front_rear;  // 1: the FrontRearByte
  PlugArea board;  // Image for none
};

constexpr OptionGroup kOptionGroups[] = {
    {"siren / public address",
     [](const InstalledOptions& o) { return o.SirenPublicAddress || o.PublicAddress; },
     {"SirenSection", nullptr}, 0, PlugArea::Image},
    {"encryption",
     [](const InstalledOptions& o) {
       return o.BasicEncryption || o.FullEncryption || o.AdvancedEncryption;
     },
     {"EncryptionSection", nullptr}, 0, PlugArea::Image},
    {"advanced encryption board",
     [](const InstalledOptions& o) { return bool(o.AdvancedEncryption); }, {nullptr, nullptr}, 0,
     PlugArea::EncryptionBoard},
    {"PTT ID / emergency",
     [](const InstalledOptions& o) { return o.PttIdEmergency || o.VoiceStorage; },
     {"PttIdSection", nullptr}, 0, PlugArea::Image},
    {"signalling",
     [](const InstalledOptions& o) {
       return o.Signalling600 || o.Signalling1200 || o.SmartStatus;
     },
     {"SignallingSection", nullptr}, 0, PlugArea::Image},
    {"VKD1200 board",
     [](const InstalledOptions& o) { return o.Signalling1200 || o.SmartStatus; },
     {nullptr, nullptr}, 0, PlugArea::SignallingBoard},
    {"DTMF / telephone", [](const InstalledOptions& o) { return bool(o.DtmfTelephone); },
     {"DtmfSection", nullptr}, 0, PlugArea::Image},
    {"single tone", [](const InstalledOptions& o) { return bool(o.SingleTone); },
     {"SingleToneSection", nullptr}, 0, PlugArea::Image},
    {"front/rear units", [](const InstalledOptions& o) { return bool(o.FrontRearUnits); },
     {nullptr, nullptr}, 1, PlugArea::Image},
    {"vehicular repeater", [](const InstalledOptions& o) { return bool(o.Vrs); },
     {"RepeaterSection", nullptr}, 0, PlugArea::Image},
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
    if (!option.applies(options)) continue;
    FieldGroup group{GroupKind::Option, option.name, {}, {}, {}};
    for (const char* name : option.sections) {
      if (const MapSection* section = name ? FindMapSection(name) : nullptr) {
        AddNamedBytes(plug, PlugArea::Image, section->offset, section->width, group);
      }
    }
    if (option.front_rear) AddNamedBytes(plug, PlugArea::Image, map::FrontRearByte, 1, group);
    if (option.board == PlugArea::SignallingBoard) {
      AddNamedBytes(plug, option.board, 0, kSignallingBoardSize, group);
    } else if (option.board == PlugArea::EncryptionBoard) {
      AddNamedBytes(plug, option.board, 0, kEncryptionBoardSize, group);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}
