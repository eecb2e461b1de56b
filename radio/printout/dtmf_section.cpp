// The DTMF unit call / telephone interconnect section of the data printout.
// Its option screens are not part of the program yet: the decoding below
// follows the option's bytes as those screens will show them, and should
// move beside their code (as the other options' report rows stand beside
// theirs) when they are built.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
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
constexpr int kGroupPos = 1;
constexpr int kUnitPos = 2;
constexpr int kConnectPos = 4;
constexpr int kDigitTimePos = 6;
constexpr int kDisconnectPos = 9;
constexpr int kSystemDelayPos = 11;
constexpr int kAlarmPos = 12;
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

// The digit codes: 0 ends a string, 1 to 9 are the digits, 10 "*", 11
// "0", 12 "#". Codes 13 to 15 no entry writes; they print as "?".
constexpr std::array<char, 16> kDigits = {'E', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', '*', '0', '#', '?', '?', '?'};

uint8_t SectionByte(const CodePlug& plug, int pos) {
  return plug.Byte(map::DtmfSection + pos);
}

// `count` digit codes from the section byte at pos, high nibble first;
// every stored code prints.
std::string Digits(const CodePlug& plug, int pos, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const uint8_t byte = SectionByte(plug, pos + i / 2);
    text += kDigits[static_cast<size_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F)];
  }
  return text;
}

std::string SystemDelayText(int code) {
  const int ms = 150 + 160 * code;
  if (ms <= 999) return std::to_string(ms) + " mS ";
  const std::string hundredths = std::to_string(ms / 10);
  return hundredths.substr(0, hundredths.size() - 2) + "." +
         hundredths.substr(hundredths.size() - 2) + " sec. ";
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
      {"GROUP", and_muting ? Digits(plug, kGroupPos, 2) : "N/A "},
      {"UNIT ID", decode ? Digits(plug, kUnitPos, 4) : "N/A "},
      {"SYSTEM DELAY", SystemDelayText(SectionByte(plug, kSystemDelayPos) & 0x0F)},
      {"DIGIT / INTERDIGIT TIME",
       std::to_string(digit_ms) + " mS " + std::to_string(digit_ms) + " mS "},
      {"MODE SLAVED DTMF UNIT CALL", unit_call_slaved},
      {"MODE SLAVED TELEPHONE", telephone},
      {"AUTO CONNECT CODE", Digits(plug, kConnectPos, 5)},
      {"AUTO DISCONNECT CODE", Digits(plug, kDisconnectPos, 5)},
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
          const std::string value = SlavedRowReportValue(source, kUnitCallRow, mode);
          return right && value == "ON" ? std::string("ON ") : value;
        },
        kDtmfSlavedTable);
  }
  if (flags & kTelephoneSlaved) {
    out.FormFeed();
    PrintSlavedRowTable(out, source, kTableTitle, "TELEPHONE INTERCONNECT MODE SLAVING INFORMATION",
                        kTelephoneRow, kDtmfSlavedTable);
  }
}
