// The DTMF unit call / telephone interconnect section of the data printout,
// from the option's bytes as its screens show them; the digit strings read
// through the screens' own digit codes, every stored code printed.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "radio/editors/mode_slaved_rows.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/dtmf_screens.hpp"
#include "radio/printout/report_sections.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kRule = 58;
constexpr int kTableRule = 56;
constexpr std::string_view kTitle = "DTMF UNIT CALL / TELEPHONE INTERCONNECT   ( Q200 )";
constexpr std::string_view kTableTitle = "DTMF UNIT CALL / TELEPHONE INTERCONNECT (Q200)";
// The option page rows of unit call and telephone.
constexpr int kUnitCallRow = 9;
constexpr int kTelephoneRow = 10;

// Section bytes.
constexpr int kFlagsPos = 0;
constexpr int kDigitTimePos = map::DtmfDigitTimePos;
constexpr int kSystemDelayPos = map::DtmfDelayPos;
constexpr int kAlarmPos = map::DtmfAlarmPos;
// The flags byte.
constexpr uint8_t kHornAndLights = 0x20;
constexpr uint8_t kKeypadDisabled = 0x08;
constexpr uint8_t kTelephoneSlaved = 0x02;
constexpr uint8_t kUnitCallSlaved = 0x01;
// The functions byte.
constexpr uint8_t kNoMuting = 0x08;
constexpr uint8_t kUnitCall = 0x04;
constexpr uint8_t kPhoneDecode = 0x02;
constexpr uint8_t kPhoneEncode = 0x01;

uint8_t SectionByte(const CodePlug& plug, int pos) {
  return plug.Byte(map::DtmfSection + pos);
}

// Every digit code of the field, the end code (E) and codes no entry
// writes (?) included.
std::string Digits(const CodePlug& plug, const DtmfDigitField& field) {
  std::string text;
  for (int i = 0; i < field.length; ++i) text += DtmfDigitChar(DtmfDigitCode(plug, field, i));
  return text;
}

std::string SystemDelayText(int code) {
  const int ms = 150 + 160 * code;
  if (ms <= 999) return std::to_string(ms) + " mS ";
  const std::string hundredths = std::to_string(ms / 10);
  return hundredths.substr(0, hundredths.size() - 2) + "." +
         hundredths.substr(hundredths.size() - 2) + " sec. ";
}

// A mode's value of a slaved field in the words of its option page row.
// Read from the field itself: a function deselected keeps its mode slaving
// and its field, where the option page row reads N/A.
std::string ModeValue(const CodePlug& plug, int row, int k, int width, int mode) {
  return WithoutOuterBlanks(
      SlavedRowText(row, ReadSlavedField(plug, mode, SlavedOwner::Dtmf, k, width)));
}

std::string DurationText(int seconds) {
  return seconds == 0 ? "INFINITE  " : std::to_string(seconds) + " seconds ";
}

}  // namespace

void PrintDtmfSection(ReportWriter& out, const ReportSource& source) {
  const CodePlug& plug = source.plug;
  const uint8_t flags = SectionByte(plug, kFlagsPos);
  const uint8_t functions = SectionByte(plug, map::DtmfFunctionsPos);
  const bool unit_call = functions & kUnitCall;
  const bool decode = functions & (kUnitCall | kPhoneDecode);
  const bool and_muting = decode && !(functions & kNoMuting);
  const bool phone_encode = functions & kPhoneEncode;
  const bool phone_decode = functions & kPhoneDecode;
  const int digit_ms = 60 + 20 * (SectionByte(plug, kDigitTimePos) & 0x0F);
  const uint8_t alarm = SectionByte(plug, kAlarmPos);

  out.Line(kTitle);
  out.Rule('=', kRule);
  out.Line("ENCODE & DECODE SELECTIONS");
  if (unit_call) out.Line("     DTMF  Encode & Decode");
  if (phone_encode && phone_decode) {
    out.Line("     Phone Encode & Decode");
  } else if (phone_encode) {
    out.Line("     Phone Encode (only)");
  } else if (phone_decode) {
    out.Line("     Phone Decode (only)");
  }
  if (!unit_call && !phone_encode && !phone_decode) {
    out.Line("    NONE - option selections not enabled");
  }
  out.Rule('-', kRule);

  std::string telephone = "N/A              ";
  if (phone_encode || phone_decode) {
    if (!(flags & kTelephoneSlaved)) {
      telephone = "NO ";
    } else if (phone_encode && phone_decode) {
      telephone = "YES  (Encode and Decode)";
    } else {
      telephone = phone_encode ? "YES  (Encode Only)" : "YES  (Decode Only)";
    }
  }
  const std::string unit_call_slaved = !unit_call                  ? "N/A   "
                                       : (flags & kUnitCallSlaved) ? "YES   "
                                                                   : "NO   ";
  const ReportRows rows = {
      {"MUTING TYPE", and_muting ? "AND  " : "NONE "},
      {"GROUP", and_muting ? Digits(plug, kDtmfGroup) : "N/A "},
      {"UNIT ID", decode ? Digits(plug, kDtmfUnitId) : "N/A "},
      {"SYSTEM DELAY", SystemDelayText(SectionByte(plug, kSystemDelayPos) & 0x0F)},
      {"DIGIT / INTERDIGIT TIME",
       std::to_string(digit_ms) + " mS " + std::to_string(digit_ms) + " mS "},
      {"MODE SLAVED DTMF UNIT CALL", unit_call_slaved},
      {"MODE SLAVED TELEPHONE", telephone},
      {"AUTO CONNECT CODE", Digits(plug, kDtmfConnectCode)},
      {"AUTO DISCONNECT CODE", Digits(plug, kDtmfDisconnectCode)},
      {"KEYPAD ENABLED", flags & kKeypadDisabled ? "NO    " : "YES   "},
      {"HORN AND LIGHTS", flags & kHornAndLights ? "ON   " : "OFF  "},
  };
  out.Rows(rows, kDtmfRow);
  if (flags & kHornAndLights) {
    out.Row("     HORN DURATION", DurationText((alarm >> 4) == 0 ? 0 : 4 * (alarm >> 4) - 2),
            kDtmfRow);
    out.Row("     LIGHTS DURATION", DurationText(16 * (alarm & 0x0F)), kDtmfRow);
  }
  out.Rule('-', kRule);

  if (flags & kUnitCallSlaved) {
    out.FormFeed();
    // The right-hand column keeps the blank after ON.
    PrintSlavedTable(
        out, source, kTableTitle, "DTMF UNIT CALL MODE SLAVING INFORMATION",
        [&](int mode, bool right) {
          const std::string value = ModeValue(plug, kUnitCallRow, 1, 1, mode);
          return right && value == "ON" ? std::string("ON ") : value;
        },
        kDtmfSlavedTable);
  }
  if (flags & kTelephoneSlaved) {
    out.FormFeed();
    const int k = DtmfTelephoneFieldK(plug);
    PrintSlavedTable(
        out, source, kTableTitle, "TELEPHONE INTERCONNECT MODE SLAVING INFORMATION",
        [&](int mode, bool /*right*/) { return ModeValue(plug, kTelephoneRow, k, 2, mode); },
        kDtmfSlavedTable);
  }
}
