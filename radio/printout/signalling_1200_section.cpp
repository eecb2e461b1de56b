// The two 1200-series sections of the data printout, VKD1200 and VKD1200
// with smart status. Their option screens are not part of the program yet:
// the decoding below follows the option board image as those screens will
// show it, and should move beside their code (as the other options'
// report rows stand beside theirs) when they are built.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "radio/options/option_fields.hpp"
#include "radio/printout/report_sections.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kWideRule = 78;

// Signalling board image bytes.
constexpr int kFleetByte = 6;
constexpr int kGroupByte = 7;
constexpr int kUnitByte = 8;
constexpr int kDelayByte = 11;
constexpr int kAccessToneByte = 20;
constexpr int kPttIdByte = map::BoardPttIdPos;
constexpr int kEmergencyByte = 22;
constexpr int kEmergencyModeByte = 23;
constexpr int kStatusByte = 24;
constexpr int kStatusModeByte = 25;
constexpr int kStatusCountByte = 26;
constexpr int kMessageCountByte = 27;
constexpr int kEncodeByte = 32;
constexpr int kDecodeByte = 33;
constexpr int kMutingByte = 34;
constexpr int kHornByte = 35;
constexpr int kLightsByte = 36;
constexpr int kUnitNamesByte = 37;
constexpr int kFleetModeByte = 42;
constexpr int kGroupModeByte = 43;
constexpr int kSmartStatusByte = 48;
constexpr int kSmartCountByte = 50;
constexpr int kMemoryListByte = 102;
constexpr int kMemoryEntries = 9;
constexpr int kMostUnitNames = 9;

// The DTMF section's flags byte: its horn and lights, which take the
// 1200-series alarms' state and default away.
constexpr int kDtmfFlagsByte = map::DtmfSection;
constexpr uint8_t kDtmfHornAndLights = 0x20;

constexpr std::array<std::string_view, 4> kMutingTexts = {" AND", " OR", " DATA", " NONE"};
constexpr std::array<std::string_view, 4> kHornLightTexts = {" H&L OFF", " HORN ON", " LIGHTS ON",
                                                             " H&L ON"};
constexpr std::string_view kNotApplicable = " N/A";

class Board {
 public:
  explicit Board(const CodePlug& plug) : plug_(plug) {}
  uint8_t At(int byte) const { return plug_.SignallingBoardImage[static_cast<size_t>(byte)]; }
  bool Bit(int byte, int bit) const { return (At(byte) >> bit) & 1; }
  int Bcd(int byte, int bytes, uint8_t first_mask = 0xFF) const {
    int value = 0;
    for (int i = 0; i < bytes; ++i) {
      const uint8_t b = At(byte + i) & (i == 0 ? first_mask : 0xFF);
      value = value * 100 + PackedBcdValue({&b, 1});
    }
    return value;
  }

 private:
  const CodePlug& plug_;
};

std::string Enabled(bool on) {
  return on ? " ENABLED  " : " DISABLED";
}
// Yes/no rows print as in every section, "N/A" without the blank the
// words of these screens have.
std::string YesNo(bool yes) {
  return std::string(ReportYesNo(yes));
}
std::string When(bool applies, std::string value,
                 std::string_view not_applicable = kNotApplicable) {
  return applies ? value : std::string(not_applicable);
}
constexpr std::string_view kYesNoNotApplicable = "N/A";
std::string Mode(const CodePlug& plug, bool fixed, int mode) {
  return " " + ModeNumberWords(plug, fixed, mode);
}
std::string Duration(int seconds) {
  return seconds == 0 ? " INFINITE" : " " + std::to_string(seconds) + " SECONDS";
}

// Decode off: disabled; decode alone: decode only; both: encode and decode.
std::string PageText(const Board& board, int bit) {
  if (!board.Bit(kDecodeByte, bit)) return " DISABLED";
  return board.Bit(kEncodeByte, bit) ? " ENCODE & DECODE" : " DECODE ONLY";
}

// The first block, the system settings, and the status block of both kinds.
void PrintSystemAndStatus(ReportWriter& out, const ReportSource& source, const Board& board,
                          bool smart) {
  const CodePlug& plug = source.plug;
  const bool ptt_id = board.Bit(kPttIdByte, 0);
  const bool emergency = board.Bit(kEmergencyByte, 0);
  const int silent = board.At(kEmergencyByte) & 0x03;
  const ReportRows system = {
      {"FLEET", std::to_string(board.Bcd(kFleetByte, 1, 0x7F))},
      {"GROUP", std::to_string(board.Bcd(kGroupByte, 1))},
      {"UNIT ID", std::to_string(board.Bcd(kUnitByte, 2))},
      {"SYSTEM DELAY", std::to_string((board.At(kDelayByte) & 0x0F) * 100) + " MS"},
      {"SYSTEM ACCESS TONE", YesNo(board.Bit(kAccessToneByte, 0))},
      {" PTT ID SIDETONE", YesNo(board.Bit(kPttIdByte, 3))},
      {" PTT ID ENABLE", YesNo(ptt_id)},
      {" PTT ID MODE SLAVING", When(ptt_id, YesNo(board.Bit(kPttIdByte, 4)), kYesNoNotApplicable)},
      {" EMERGENCY", YesNo(emergency)},
      {" SILENT EMERGENCY",
       When(silent == 1 || silent == 3, YesNo(silent == 3), kYesNoNotApplicable)},
      {" EMERGENCY MODE",
       When(emergency, Mode(plug, board.Bit(kEmergencyByte, 2), board.At(kEmergencyModeByte)))},
  };
  out.Rows(system);
  out.Rule('-', kWideRule);

  const bool simple = board.Bit(kStatusByte, 0);
  const bool smart_on = smart && board.Bit(kSmartStatusByte, 0);
  const bool message = board.Bit(kStatusByte, 1);
  std::string status = Enabled(simple);
  if (smart) {
    status = simple ? " SIMPLE STATUS ENABLED" : smart_on ? " SMART STATUS ENABLED" : " DISABLED ";
  }
  std::string statuses(kNotApplicable);
  if (simple) statuses = " " + std::to_string(board.At(kStatusCountByte) & 0x7F);
  if (!simple && smart_on) statuses = " " + std::to_string(board.At(kSmartCountByte) & 0x7F);
  // Bit 0 stands for status, simple or smart, in the mode's choice.
  const int s = (board.At(kStatusByte) & 0x07) | (smart_on ? 1 : 0);
  std::string mode(kNotApplicable);
  if (s == 1 || s == 2 || s == 3) mode = Mode(plug, false, 0);
  if (s >= 5) mode = Mode(plug, true, board.At(kStatusModeByte));
  const ReportRows status_rows = {
      {" STATUS", status},
      {" MESSAGE", Enabled(message)},
      {" NUMBER OF STATUSES", statuses},
      {" NUMBER OF MESSAGES",
       When(message, " " + std::to_string(board.At(kMessageCountByte) & 0x7F))},
      {" STS/MSG MODE", mode},
  };
  out.Rows(status_rows);
  out.Rule('-', kWideRule);
}

// The alarm rows both kinds end their third block with.
ReportRows AlarmRows(const ReportSource& source, const Board& board) {
  const bool alarms = board.Bit(kDecodeByte, 3);
  const bool dtmf_horn =
      source.options.DtmfTelephone && (source.plug.Byte(kDtmfFlagsByte) & kDtmfHornAndLights) != 0;
  const bool state_shown = alarms && !dtmf_horn;
  return {
      {" SELECT CALL MUTING TYPE",
       std::string(kMutingTexts[static_cast<size_t>(board.At(kMutingByte) >> 6)])},
      {" EXTERNAL ALARMS", Enabled(alarms)},
      {" ALARM STATE RETAINED AT POWER OFF",
       When(state_shown, YesNo(board.Bit(kDecodeByte, 4)), kYesNoNotApplicable)},
      {" HORN AND LIGHT DEFAULT",
       When(state_shown,
            std::string(kHornLightTexts[static_cast<size_t>((board.At(kDecodeByte) >> 5) & 3)]))},
      {" HORN DURATION", When(alarms, Duration(board.At(kHornByte)))},
      {" LIGHTS DURATION", When(alarms, Duration(board.At(kLightsByte)))},
  };
}

std::string SelCallType(const Board& board) {
  return board.Bit(kEncodeByte, 3) ? " AUTO SEL CALL" : " ENHANCED SEL CALL";
}

// The table of the per-mode PTT ID, printed straight after the section
// when PTT ID is mode slaved.
void PrintModeSlavedPttId(ReportWriter& out, const ReportSource& source, std::string_view title,
                          const Board& board) {
  if (!board.Bit(kPttIdByte, 4)) return;
  PrintSlavedRowTable(out, source, title, "MODE SLAVED PTT ID ", kSignallingSlavedRow);
}

}  // namespace

void PrintSignalling1200Section(ReportWriter& out, const ReportSource& source) {
  constexpr std::string_view kTitle = "VKD-1200 (Q221, Q222, Q223, or Q224)";
  const Board board(source.plug);
  out.Line(kTitle);
  out.Rule('=', kSectionRule);
  PrintSystemAndStatus(out, source, board, false);

  const uint8_t call = board.At(kEncodeByte) & 0xE0;
  std::string fleet_group = " DISABLED              ";
  if (call == 0xA0) fleet_group = " OPERATOR SELECTABLE";
  if (call == 0xC0) fleet_group = " MODE STRAPPED ONLY";
  if (call == 0xE0) fleet_group = " OP SEL & MODE STRAPPED";
  const bool strapped = call == 0xC0 || call == 0xE0;
  const int names = board.At(kUnitNamesByte) > kMostUnitNames ? 0 : board.At(kUnitNamesByte);
  ReportRows rows = {
      {" UNIT PAGE", PageText(board, 1)},
      {" SELECTIVE CALL", PageText(board, 0)},
      {" PAGE/CALL RESTRICTION", board.Bit(kEncodeByte, 2) ? " MEMORY LIST ONLY" : " UNLIMITED"},
      {" SELECT SEL CALL TYPE", SelCallType(board)},
      {" NUMBER OF UNIT NAMES", " " + std::to_string(names)},
  };
  const ReportRows alarms = AlarmRows(source, board);
  rows.push_back(alarms.front());
  rows.push_back({" FLEET/GROUP CALL", fleet_group});
  rows.push_back(
      {" FLEET MODE", When(strapped, Mode(source.plug, true, board.At(kFleetModeByte)))});
  rows.push_back(
      {" GROUP MODE", When(strapped, Mode(source.plug, true, board.At(kGroupModeByte)))});
  rows.insert(rows.end(), alarms.begin() + 1, alarms.end());
  out.Rows(rows);

  out.Line("    VKD1200 CALL/PAGE MEMORY LIST");
  out.Rule('-', kWideRule);
  for (int entry = 1; entry <= kMemoryEntries; ++entry) {
    out.Row(" UNIT ID # " + std::to_string(entry),
            entry <= names ? std::to_string(board.Bcd(kMemoryListByte + 2 * (entry - 1), 2))
                           : " N/A  ");
  }
  out.Rule('-', kWideRule);
  PrintModeSlavedPttId(out, source, kTitle, board);
}

void PrintSmartStatusSection(ReportWriter& out, const ReportSource& source) {
  constexpr std::string_view kTitle = "VKD-1200 Smart Status (Q231 or Q232)";
  const Board board(source.plug);
  out.Line(kTitle);
  out.Rule('=', kSectionRule);
  PrintSystemAndStatus(out, source, board, true);
  const auto decoder = [&](int bit) {
    return board.Bit(kDecodeByte, bit) ? " DECODE ONLY" : " DISABLED";
  };
  ReportRows rows = {
      {" UNIT PAGE DECODER", decoder(1)},
      {" SELECTIVE CALL DECODER", decoder(0)},
      {" SELECT SEL CALL TYPE", SelCallType(board)},
  };
  const ReportRows alarms = AlarmRows(source, board);
  rows.insert(rows.end(), alarms.begin(), alarms.end());
  out.Rows(rows);
  out.Rule('-', kWideRule);
  PrintModeSlavedPttId(out, source, kTitle, board);
}
