/*
 * Prints the sections of the installed options and holds the table that decides which of them
 * appear. The report walks that table through OptionSections(), tests each entry's condition,
 * starts a page and calls its printer; the siren and public address printers stand outside the
 * table and are called directly. A typical printer fetches rows already worded by the option's
 * screen code, writes them as an item section and adds a per-mode table where a setting is mode
 * slaved. The printers keep no state and return nothing, as stopping and the page before each
 * section belong to the caller.
 */
#include <string>
#include <string_view>

#include "radio/editors/advanced_mode_settings.hpp"
#include "radio/editors/mode_items.hpp"
#include "radio/editors/mode_slaved_rows.hpp"
#include "radio/options/advanced_encryption.hpp"
#include "radio/options/encryption_screens.hpp"
#include "radio/options/ptt_id_screens.hpp"
#include "radio/options/signalling_600.hpp"
#include "radio/options/single_tone.hpp"
#include "radio/options/siren_screens.hpp"
#include "radio/options/vrs_screens.hpp"
#include "radio/printout/report_sections.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kSingleToneRule = 54;
constexpr int kRepeaterRule = 63;

// The user mode editor's option page rows whose per-mode values the
// mode-slaved tables print.
constexpr int kDualCodeRow = 2;
constexpr int kOnOffRow = 3;
constexpr int kPttIdRow = 5;

// Basic and full-featured encryption: the settings, then each mode-slaved
// setting's table on a page of its own.
void PrintEncryption(ReportWriter& out, const ReportSource& source, std::string_view title,
                     const ReportRows& rows) {
  PrintItemSection(out, title, rows);
  // The two tables are independent: neither, one or both may follow. Each form feed comes before
  // its table and none after, because the caller opens the page for the next section.
  if (DualCodeSlaved(source.plug)) {
    out.FormFeed();
    PrintSlavedRowTable(out, source, title, "MODE SLAVED DUAL CODE", kDualCodeRow);
  }
  if (OnOffSlaved(source.plug, source.options)) {
    out.FormFeed();
    PrintSlavedRowTable(out, source, title, "MODE SLAVED ON/OFF OPERATION", kOnOffRow);
  }
}

void PrintBasicEncryption(ReportWriter& out, const ReportSource& source) {
  PrintEncryption(out, source, "BASIC VOXSHROUD", BasicEncryptionReportRows(source.plug));
}

// Differs from the basic section only in title and rows; the tests for mode slaving are shared, so
// a change to them in PrintEncryption affects both.
void PrintFullEncryption(ReportWriter& out, const ReportSource& source) {
  PrintEncryption(out, source, "FULL FEATURED VOXSHROUD", FullEncryptionReportRows(source.plug));
}

// Advanced encryption: the system settings, the multikey page straight
// after them, then the user modes' settings four to a page.
void PrintAdvancedEncryption(ReportWriter& out, const ReportSource& source) {
  constexpr int kModesPerPage = 4;
  PrintItemSection(out, "ADVANCED VOXSHROUD", AdvancedEncryptionReportRows(source.plug));
  PrintItemSection(out, "ADVANCED VOXSHROUD MULTIKEY", AdvancedMultikeyReportRows(source.plug));
  const int users = UserModeLimit(source.plug);
  for (int mode = 1; mode <= users; ++mode) {
    // Feeds before modes 1, 5, 9 and so on: ten modes fill pages of 4, 4 and 2, and no blank page
    // follows the last. The first feed also parts the modes from the multikey settings.
    if (mode % kModesPerPage == 1) out.FormFeed();
    out.Line("ADVANCED VOXSHROUD USER MODE INFO   |     MODE " + std::to_string(mode));
    out.Rule('=', kSectionRule);
    out.Rows(AdvancedModeReportRows(source.plug, mode));
    out.Rule('-', kSectionRule);
    out.Empty(3);
  }
}

void PrintPttId(ReportWriter& out, const ReportSource& source) {
  // The table admits this section for voice storage or for PTT ID with emergency. When both are
  // installed, the voice storage title is the one used.
  const std::string_view title = source.options.VoiceStorage
                                     ? "VKD-600 AND MOBILE VOICE STORAGE (Q191 or Q192)"
                                     : "VKD-600 (Q180)";
  PrintItemSection(out, title, PttIdReportRows(source.plug, source.options));
  out.Empty(3);
  // The field lookup doubles as the test: it yields nothing when the row has no mode-slaved field,
  // and then there is no per-mode value to print. This table stays on the page of the settings,
  // set off by the blank lines above, where the other sections feed first.
  if (SlavedRowFieldOf(source.plug, source.options, kPttIdRow)) {
    PrintSlavedRowTable(out, source, title, "MODE SLAVED PTT ID", kPttIdRow);
  }
}

// The 600-series settings, then the per-mode PTT ID / sel call encode
// table on a page of its own when it is mode slaved.
void PrintSignalling600(ReportWriter& out, const ReportSource& source) {
  constexpr std::string_view kTitle = "VKD-600 (Q171, Q172 or Q173)";
  PrintItemSection(out, kTitle, Signalling600ReportRows(source.plug));
  // Tests the same row that the table then prints, so the two uses of the constant must change
  // together.
  if (SlavedRowFieldOf(source.plug, source.options, kSignallingSlavedRow)) {
    out.FormFeed();
    PrintSlavedRowTable(out, source, kTitle, "MODE SLAVED PTT ID / SEL CALL ENCODE",
                        kSignallingSlavedRow);
  }
}

// All sixteen tones are printed: the option has sixteen.
void PrintSingleTone(ReportWriter& out, const ReportSource& source) {
  const SingleToneSettings settings = LoadSingleTone(source.plug);
  out.Line("SINGLE TONE PROGRAMMING (Q210)  ");
  out.Rule('=', kSingleToneRule);
  // The dotted labels lead straight into their values, as on the screen.
  out.Line("SINGLE TONE DURATION ........" + SingleToneDurationText(settings.duration));
  out.Line("ALERT TONE DURING TONE TX ..." + SingleToneAlertText(settings.alert_off));
  out.Line("FREQUENCY PROGRAMMING:");
  for (int tone = 1; tone <= kSingleTones; ++tone) {
    // The label takes one blank less from tone 10 on, which keeps the bars in line. Tones count
    // from 1 and the codes from 0, so tone 16 reads codes[15].
    out.Line((tone < 10 ? "  ST  " : "  ST ") + std::to_string(tone) + "  |  " +
             SingleToneText(settings.codes[static_cast<size_t>(tone - 1)]));
  }
  out.Rule('-', kSingleToneRule);
}

// Being installed is all there is to report, so the text is fixed. The unused parameter stays
// because the section table needs this signature for its function pointers.
void PrintFrontRearUnits(ReportWriter& out, const ReportSource& /*source*/) {
  out.Line("FRONT/REAR CONTROL UNITS (Q240)");
  out.Rule('=', kSectionRule);
  out.Line("SYSTEM SELECTED FOR FRONT AND REAR CONTROL UNIT OPERATION. ");
  out.Rule('-', kSectionRule);
}

void PrintRepeater(ReportWriter& out, const ReportSource& source) {
  // The settings, codes, steering lines and access row are all worded in one call, and the rest
  // only places them on paper.
  const VrsReport report = VrsReportRows(source.plug, source.codes);
  out.Line(" ");
  out.Line("VRS OPTION");
  out.Rule('=', kRepeaterRule);
  out.Rows(report.settings);
  out.Rows(report.codes);
  out.Line("                                    |  PL CODE    DESTINATION");
  // The steering lines arrive as whole lines, already laid out for the heading above, so a change
  // to that heading's columns has to be matched where they are built.
  for (const std::string& line : report.steering) out.Line(line);
  out.Row(report.access.label, report.access.value);
  out.Rule('-', kRepeaterRule);
}

// The order of entries is the order of the report. The conditions are lambdas without captures,
// which convert to the plain function pointers of OptionSection; one that captured anything would
// not compile here.
constexpr OptionSection kSections[] = {
    {[](const InstalledOptions& o) { return o.BasicEncryption && !o.FullEncryption; },
     PrintBasicEncryption},
    {[](const InstalledOptions& o) { return o.FullEncryption && !o.BasicEncryption; },
     PrintFullEncryption},
    {[](const InstalledOptions& o) {
       // The three encryption conditions exclude one another, so at most one encryption section is
       // printed.
       return o.AdvancedEncryption && !o.BasicEncryption && !o.FullEncryption;
     },
     PrintAdvancedEncryption},
    {[](const InstalledOptions& o) { return o.VoiceStorage || o.PttIdEmergency; }, PrintPttId},
    {[](const InstalledOptions& o) { return o.Signalling600.value; }, PrintSignalling600},
    {[](const InstalledOptions& o) { return o.DtmfTelephone.value; }, PrintDtmfSection},
    {[](const InstalledOptions& o) { return o.SingleTone.value; }, PrintSingleTone},
    {[](const InstalledOptions& o) { return o.Signalling1200.value; }, PrintSignalling1200Section},
    {[](const InstalledOptions& o) { return o.SmartStatus.value; }, PrintSmartStatusSection},
    {[](const InstalledOptions& o) { return o.FrontRearUnits.value; }, PrintFrontRearUnits},
    {[](const InstalledOptions& o) { return o.Vrs.value; }, PrintRepeater},
};

}  // namespace

void PrintSirenSection(ReportWriter& out, const ReportSource& source) {
  PrintItemSection(out, "SIREN (Q110)", SirenReportRows(source.plug));
}

// Also called when only the siren option is installed, so the rows must not rely on the public
// address option being set.
void PrintPublicAddressSection(ReportWriter& out, const ReportSource& source) {
  PrintItemSection(out, "PUBLIC ADDRESS (Q110 or Q120)", PublicAddressReportRows(source.plug));
}

// A view of the constant table, which lives as long as the program, so callers may keep it.
std::span<const OptionSection> OptionSections() {
  return kSections;
}
