// The option sections of the data printout: each for the option's defaults
// (as the system configuration step writes them) and for settings that
// change its words, N/A forms included; the mode-slaved tables; which
// sections print for which options.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "radio/model/advanced_key_table.hpp"
#include "radio/model/slaved_bits.hpp"
#include "radio/options/single_tone.hpp"
#include "radio/options/slaved_settings.hpp"
#include "tests/radio/printout/report_fixture.hpp"

namespace map = CodePlugMap;

namespace {

// The length must not be negative: the cast to size_t would turn a negative value into a huge
// count and the string constructor would throw.
std::string Rule(char c, int length) {
  return std::string(static_cast<size_t>(length), c);
}

// One row of the parameterised test. The test runs install on the options, lets ApplyOptions write
// the defaults, runs change on the code plug and then prints, so install decides which section
// appears and change decides what its words are.
struct SectionCase {
  // Becomes the suffix of the test's name as well as its printed form, so it has to be unique
  // among the cases and made of letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::function<void(InstalledOptions&)> install;
  // Applied after the defaults; none for the defaults themselves.
  std::function<void(CodePlug&)> change;
  // Compared with entire printed lines, so trailing blanks count: the single tone title ends in
  // two of them.
  std::string title;
  // The whole section (defaults) or the lines that must be in it.
  std::vector<std::string> lines;
  // When true, the section must equal lines exactly, in order and number, closing rule included.
  // When false, each entry must merely occur somewhere in the section, so order and extra lines go
  // unnoticed.
  bool whole;
  // The rules of "-" the section has.
  int rules = 1;
};

// A repeater tone code no tone of the table has.
uint8_t UnnamedVrsCode() {
  // Builds its own tables because the change functions that use this receive nothing but the code
  // plug and cannot reach the fixture's tables.
  CodeTables tables;
  BuildCodeTables(tables);
  // The search counts up from 0 to the first code that VrsCodeName answers with "**", the same two
  // characters the steering case expects after "PL : ". It ends because some value is left without
  // a name; if all 256 had one, the uint8_t would wrap from 255 to 0 and the loop would run
  // forever.
  uint8_t code = 0;
  while (VrsCodeName(tables, code) != "**") ++code;
  return code;
}

// The two rules of the 59-column sections. Sections of another width, such as single tone at 54,
// DTMF at 58 and VRS at 63, call Rule with their own length.
const std::string k59 = Rule('=', 59);
const std::string d59 = Rule('-', 59);

// The cases mostly come in pairs: a defaults case that fixes the whole section, then cases that
// alter a few bytes and name just the lines that change. The functions stored here capture nothing
// and run later, on the options and code plug of the test that uses them. Expected lines carry the
// report's padding, so a blank at the end of a string is part of the check.
std::vector<SectionCase> Cases() {
  return {
      {"SirenDefaults",
       [](InstalledOptions& o) { o.SirenPublicAddress.value = true; },
       nullptr,
       "SIREN (Q110)",
       {"SIREN (Q110)", k59, "HILO / AIRHORN SIREN TONES          |     YES",
        "MANUAL SIREN TONE                   |     WAIL   ",
        "IGNITION SENSE FOR SIREN            |     YES",
        "SIREN POWERS UP RESET               |     NO ", d59},
       true},
      // Hi-lo / airhorn reads YES when its bit is clear; a tone value that
      // is none of the three prints no word.
      {"SirenNoTone",
       [](InstalledOptions& o) { o.SirenPublicAddress.value = true; },
       [](CodePlug& p) {
         // The mask 0xC7 clears bits 3 to 5 and keeps the rest, which leaves the tone value at 0.
         // The expected tone line therefore stops after the five blanks in front of the missing
         // word.
         p.Byte(map::SirenSection) &= 0xC7;
         // Bit 5 works in reverse: setting it turns the hi-lo / airhorn line from the default YES
         // to NO.
         p.Byte(map::SirenSection + map::SirenSettingsPos) |= 0x20;
       },
       "SIREN (Q110)",
       {"HILO / AIRHORN SIREN TONES          |     NO ",
        "MANUAL SIREN TONE                   |     "},
       false},
      {"PublicAddressDefaults",
       [](InstalledOptions& o) { o.PublicAddress.value = true; },
       nullptr,
       "PUBLIC ADDRESS (Q110 or Q120)",
       {"PUBLIC ADDRESS (Q110 or Q120)", k59, "OPTION AUDIO ROUTING                |     YES",
        "IGNITION SENSE FOR PUBLIC ADDRESS   |     NO ",
        "IGNITION SENSE FOR EXTERNAL RADIO   |     NO ",
        "DEFAULT P.A. VOLUME LEVEL           |     11", d59},
       true},
      {"PublicAddressRoutingAndVolume",
       [](InstalledOptions& o) { o.PublicAddress.value = true; },
       [](CodePlug& p) {
         // Two settings share this byte with the siren's. Setting bit 6 turns audio routing from
         // YES to NO, and the mask 0xF0 clears the low four bits, which takes the volume from its
         // default 11 to 0. Bits 4, 5 and 7 keep their defaults.
         p.Byte(map::SirenSection + map::SirenSettingsPos) = static_cast<uint8_t>(
             (p.Byte(map::SirenSection + map::SirenSettingsPos) | 0x40) & 0xF0);
       },
       "PUBLIC ADDRESS (Q110 or Q120)",
       {"OPTION AUDIO ROUTING                |     NO ",
        "DEFAULT P.A. VOLUME LEVEL           |     0"},
       false},
      {"BasicDefaults",
       [](InstalledOptions& o) { o.BasicEncryption.value = true; },
       nullptr,
       "BASIC VOXSHROUD",
       {"BASIC VOXSHROUD", k59, "SYSTEM SECURITY MONITOR             |     NO ",
        "DUAL CODE                           |     NO ",
        "DUAL CODE TYPE SELECTION            |     OPERATOR SELECT",
        "ON / OFF OPERATION CONTROL          |     OPERATOR SELECT",
        "KEY FAIL ALERT TONE                 |     NO ",
        "CLEAR TRANSMIT ALERT TONE           |     NO ",
        "PL OVERRIDE ALERT TONE              |     NO ", d59},
       true},
      {"BasicDualCodeModeSlaved",
       [](InstalledOptions& o) { o.BasicEncryption.value = true; },
       [](CodePlug& p) {
         // Bit 5 of this byte is the dual code switch, the same bit the mode-slaved table test
         // sets by itself; bit 6 is the security monitor.
         p.Byte(map::EncryptionSection) |= 0x60;  // security monitor, dual code
         // Changes the type selection from OPERATOR SELECT to MODE SLAVED, which prints with four
         // blanks after it to fill the same fifteen columns. No slaved field is inserted here,
         // since the case looks at the section's own words; the per-mode values have a test of
         // their own below.
         p.Byte(map::EncryptionSection + map::EncryptionControlPos) |= 0x40;
       },
       "BASIC VOXSHROUD",
       {"SYSTEM SECURITY MONITOR             |     YES",
        "DUAL CODE                           |     YES",
        "DUAL CODE TYPE SELECTION            |     MODE SLAVED    "},
       false},
      {"FullDefaults",
       [](InstalledOptions& o) { o.FullEncryption.value = true; },
       nullptr,
       "FULL FEATURED VOXSHROUD",
       {"FULL FEATURED VOXSHROUD", k59, "SYSTEM SECURITY MONITOR             |     NO ",
        "DUAL CODE                           |     NO ",
        "DUAL CODE TYPE SELECTION            |     OPERATOR SELECT",
        "ON / OFF OPERATION CONTROL          |     OPERATOR SELECT",
        "RECEIVE CLEAR ALERT TONE            |     NO ",
        "PROPER CODE                         |     YES",
        "XL ENCRYPTION                       |     NO ",
        "XL SCAN SQUELCH                     |     NO ",
        "SCAN SQUELCH LEVEL SET              |      N/A ",
        "ECHO CANCEL DELAY                   |      0 milliSeconds", d59},
       true},
      // With both XL settings on the level prints; a level code that is
      // none of the four prints as level 3, which the screen would set.
      {"FullXlScanSquelch",
       [](InstalledOptions& o) { o.FullEncryption.value = true; },
       [](CodePlug& p) {
         // Sets bits 3 and 4 together, because the level line needs both XL settings: with the two
         // at NO, as in the defaults, it reads N/A and the level code below would not show.
         p.Byte(map::EncryptionSection + map::EncryptionAlertPos) |= 0x18;
         // The level code lies in the low five bits, so the upper three are kept. Code 4 prints as
         // level 2: the code is not the level itself.
         p.Byte(map::EncryptionSection + map::EncryptionLevelPos) = static_cast<uint8_t>(
             (p.Byte(map::EncryptionSection + map::EncryptionLevelPos) & 0xE0) | 4);
         // The printed delay is 25 milliseconds a count here, so 6 gives 150. The advanced section
         // uses another step for its own delay byte.
         p.Byte(map::EncryptionSection + map::EncryptionEchoDelayPos) = 6;
       },
       "FULL FEATURED VOXSHROUD",
       {"XL ENCRYPTION                       |     YES",
        "XL SCAN SQUELCH                     |     YES",
        "SCAN SQUELCH LEVEL SET              |      2 ",
        "ECHO CANCEL DELAY                   |      150 milliSeconds"},
       false},
      {"FullLevelWithoutMeaning",
       [](InstalledOptions& o) { o.FullEncryption.value = true; },
       [](CodePlug& p) {
         // Both XL settings have to be on again, or the line would read N/A and the fallback to
         // level 3 would not be reached.
         p.Byte(map::EncryptionSection + map::EncryptionAlertPos) |= 0x18;
         // Clears the low five bits and so stores level code 0, one of the codes without a level.
         p.Byte(map::EncryptionSection + map::EncryptionLevelPos) &= 0xE0;
       },
       "FULL FEATURED VOXSHROUD",
       {"SCAN SQUELCH LEVEL SET              |      3 "},
       false},
      {"PttIdDefaults",
       [](InstalledOptions& o) { o.PttIdEmergency.value = true; },
       nullptr,
       "VKD-600 (Q180)",
       {"VKD-600 (Q180)", k59, "FLEET                               |     1",
        "GROUP                               |     1",
        "UNIT ID                             |     1",
        "SYSTEM DELAY                        |     500 mS ",
        "PTT ID / EMERGENCY ALERT            |     YES",
        "  PTT ID                            |     ON BEGIN        ",
        "  PTT ID SIDETONE                   |     YES",
        "  MODE SLAVED PTT ID                |     NO ",
        "  EMERGENCY MODE                    |     SELECTED MODE",
        "  SILENT ALARM                      |     NO ", d59},
       true},
      {"VoiceStorageIdentityAndModes",
       [](InstalledOptions& o) { o.VoiceStorage.value = true; },
       [](CodePlug& p) {
         // With bit 7 masked off, 0x87 leaves 7, the fleet expected below; if the bit were counted
         // in, the line would show another number.
         p.Byte(map::PttIdSection + map::PttIdFleetPos) = 0x87;  // bit 7 is not the fleet's
         // Group and unit print their hexadecimal digits as they stand: 0x42 reads 42, not 66.
         p.Byte(map::PttIdSection + map::PttIdGroupPos) = 0x42;
         // The unit takes two bytes, high digits first, so 0x12 followed by 0x34 prints as 1234.
         // Swapping the two would print 3412.
         p.Byte(map::PttIdSection + map::PttIdUnitPos) = 0x12;
         p.Byte(map::PttIdSection + map::PttIdUnitPos + 1) = 0x34;
         // Replaces the low six bits and keeps the upper two. The value 0x3C is 60, and the
         // expected 1200 mS fits 20 mS a count.
         p.Byte(map::PttIdSection) =
             static_cast<uint8_t>((p.Byte(map::PttIdSection) & 0xC0) | 0x3C);
         // Bit 7 changes the PTT ID word from ON BEGIN to ON BEGIN AND END. Bit 6 of the same byte
         // is the mode slaving switch, so the byte is changed with an OR and not overwritten.
         p.Byte(map::PttIdSection + map::PttIdFlagsPos) |= 0x80;
         // Modes are numbered through, user modes first. The test sets up three user modes of five
         // in all, so 4 is option mode 1 and 5 is option mode 2; with another number of user modes
         // the same byte would print another name.
         p.Byte(map::PttIdSection + map::PttIdEmergencyModePos) = 5;  // option mode 2
       },
       "VKD-600 AND MOBILE VOICE STORAGE (Q191 or Q192)",
       {"FLEET                               |     7",
        "GROUP                               |     42",
        "UNIT ID                             |     1234",
        "SYSTEM DELAY                        |     1200 mS ",
        "  PTT ID                            |     ON BEGIN AND END",
        "  EMERGENCY MODE                    |     OPTION MODE 2"},
       false},
      // The 600-series sends PTT ID: the alert switch here reads N/A.
      {"PttIdUnderThe600Series",
       [](InstalledOptions& o) {
         o.PttIdEmergency.value = true;
         // This also brings the section "VKD-600 (Q171, Q172 or Q173)" into the report. The case
         // picks out the Q180 section by its full title, so the two do not get mixed up.
         o.Signalling600.value = true;
       },
       nullptr,
       "VKD-600 (Q180)",
       {"PTT ID / EMERGENCY ALERT            |     N/A"},
       false},
      {"Vkd600Defaults",
       [](InstalledOptions& o) { o.Signalling600.value = true; },
       nullptr,
       "VKD-600 (Q171, Q172 or Q173)",
       {"VKD-600 (Q171, Q172 or Q173)",
        k59,
        "FLEET                               |     1",
        "GROUP                               |     1",
        "UNIT ID                             |     1",
        "SYSTEM DELAY                        |     500 MS ",
        "SEL CALL DECODE                     |     NO ",
        "  MUTING TYPE                       |     N/A",
        "  DISPLAY ID                        |     N/A",
        "  HORN DURATION                     |     N/A",
        "  LIGHT DURATION                    |     N/A",
        "SEL CALL ENCODE                     |     NO ",
        "  UNIT ENCODE                       |     N/A",
        "RX ID DISPLAY                       |     NO ",
        "MESSAGE                             |     NO ",
        "  NUMBER OF MESSAGES                |     N/A",
        "STATUS                              |     NO ",
        "  NUMBER OF STATUSES                |     N/A",
        "STATUS / MESSAGE MODE               |     N/A",
        "PTT ID / EMERGENCY ALERT            |     NO ",
        "  PTT ID                            |     N/A",
        "  PTT ID SIDETONE                   |     N/A",
        "  EMERGENCY MODE                    |     N/A",
        "  SILENT ALARM                      |     N/A",
        "STATUS WITH PTT ID                  |     NO ",
        "MODE SLAVED PTT ID/SEL CALL ENCODE  |     OFF",
        "NUMBER OF UNIT NAMES                |      0",
        d59},
       true},
      {"Vkd600FunctionsOn",
       [](InstalledOptions& o) { o.Signalling600.value = true; },
       [](CodePlug& p) {
         const int s = map::SignallingSection;
         // Status is the function left off, which is why NUMBER OF STATUSES stays at N/A while
         // NUMBER OF MESSAGES shows a count. Turning on decode, message and PTT ID is also what
         // replaces the N/A of their indented lines with real values.
         p.Byte(s + map::Vkd600FunctionsPos) = 0xDC;  // encode, decode, message, PTT ID, fixed mode
         // Mode 2 lies within the three user modes of the test, hence USER MODE 2. The fixed mode
         // switch above has to be on for this number to be printed in place of SELECTED MODE or
         // N/A.
         p.Byte(s + map::Vkd600StatusModePos) = 2;
         p.Byte(s + map::Vkd600SelCallPos) = 0x40 | 0x10;  // OR muting, display ID
         // Horn and light durations share this one byte, so a single write settles both lines.
         // They print as durations because decode is on; the defaults, with decode off, show N/A
         // for both.
         p.Byte(s + map::Vkd600AlarmPos) = 0x3F;           // horn 15 s, lights 225 s
         p.Byte(s + map::Vkd600UnitNamesPos) = 12;
       },
       "VKD-600 (Q171, Q172 or Q173)",
       {"SEL CALL DECODE                     |     YES",
        "  MUTING TYPE                       |     OR  ",
        "  DISPLAY ID                        |     YES",
        "  HORN DURATION                     |     15 seconds  ",
        "  LIGHT DURATION                    |     225 seconds",
        "  UNIT ENCODE                       |     NO ",
        "  NUMBER OF MESSAGES                |     8",
        "  NUMBER OF STATUSES                |     N/A",
        "STATUS / MESSAGE MODE               |     USER MODE 2",
        "  PTT ID                            |     ON BEGIN        ",
        "  EMERGENCY MODE                    |     SELECTED MODE",
        "NUMBER OF UNIT NAMES                |      12"},
       false},
      {"SingleToneDefaults",
       [](InstalledOptions& o) { o.SingleTone.value = true; },
       nullptr,
       "SINGLE TONE PROGRAMMING (Q210)  ",
       {"SINGLE TONE PROGRAMMING (Q210)  ",
        Rule('=', 54),
        "SINGLE TONE DURATION ........  500 mSec ",
        "ALERT TONE DURING TONE TX ...  ON  ",
        "FREQUENCY PROGRAMMING:",
        "  ST  1  |   1000 Hz ",
        "  ST  2  |   No Tone",
        "  ST  3  |   No Tone",
        "  ST  4  |   No Tone",
        "  ST  5  |   No Tone",
        "  ST  6  |   No Tone",
        "  ST  7  |   No Tone",
        "  ST  8  |   No Tone",
        "  ST  9  |   No Tone",
        "  ST 10  |   No Tone",
        "  ST 11  |   No Tone",
        "  ST 12  |   No Tone",
        "  ST 13  |   No Tone",
        "  ST 14  |   No Tone",
        "  ST 15  |   No Tone",
        "  ST 16  |   No Tone",
        Rule('-', 54)},
       true},
      // The sixteenth tone, whose code lies in bit 0 of seven bytes, prints
      // as the others do.
      {"SingleToneSixteenthTone",
       [](InstalledOptions& o) { o.SingleTone.value = true; },
       [](CodePlug& p) {
         // The settings are loaded, changed and stored as a whole, because the tone codes are
         // packed across bytes. Writing bytes directly could disturb neighbouring tones; this way
         // the entries not touched here go back as they were read.
         SingleToneSettings s = LoadSingleTone(p);
         // Index 15 is the tone printed as ST 16, since the array counts from 0 and the report
         // from 1. The code 85 is 1010101 in binary, so a mix of set and clear bits has to come
         // back from the seven bytes to give 3000 Hz.
         s.codes[15] = 85;
         s.codes[7] = 1;
         // The duration counts tenths of a second, so 15 prints as 1.5 Sec. The unit changes with
         // the size: the default prints as 500 mSec.
         s.duration = 15;
         // The stored flag means the opposite of the printed word: 1 gives OFF.
         s.alert_off = 1;
         StoreSingleTone(p, s);
       },
       "SINGLE TONE PROGRAMMING (Q210)  ",
       {"SINGLE TONE DURATION ........  1.5 Sec  ", "ALERT TONE DURING TONE TX ...  OFF  ",
        "  ST  8  |   900 Hz ", "  ST 16  |   3000 Hz "},
       false},
      {"FrontRear",
       [](InstalledOptions& o) { o.FrontRearUnits.value = true; },
       nullptr,
       "FRONT/REAR CONTROL UNITS (Q240)",
       {"FRONT/REAR CONTROL UNITS (Q240)", k59,
        "SYSTEM SELECTED FOR FRONT AND REAR CONTROL UNIT OPERATION. ", d59},
       true},
      {"RepeaterDefaults",
       [](InstalledOptions& o) { o.Vrs.value = true; },
       nullptr,
       "VRS OPTION",
       {"VRS OPTION", Rule('=', 63), "BASE REPEATER                       |      DISABLED",
        "MOBILE DETECTOR                     |      DISABLED",
        "MOBILE PL DECODE                    |      DISABLED",
        "MOBILE AUDIO REPEAT                 |      DISABLED",
        "VIP CONTROL OF VRS                  |      DISABLED",
        "VIP STATE                           |      N/A",
        "ACK AND TOT TONES                   |      DISABLED",
        "TIME OUT TIMER DURATION             |      2 MIN",
        "SINGLE TONE ENCODE/DECODE FREQ      |      847.5Hz",
        "IN-CAR-MONITOR DEFAULT              |      BASE",
        "VRS TX CODE TYPE                    |      CSQ",
        "TX/RX MODE STEERING                 |      DISABLED",
        "                                    |  PL CODE    DESTINATION",
        // Still to be programmed: no code yet.
        "REPEATER ACCESS PL                  |     00", Rule('-', 63)},
       true},
      // Mode steering with two slots in use, stored values without meaning.
      {"RepeaterSteering",
       [](InstalledOptions& o) { o.Vrs.value = true; },
       [](CodePlug& p) {
         // The case checks the words for the settings above the slot list. The slot lines with
         // their codes and destinations are checked in RepeaterSteeringSlotsPrintUnderTheHeading.
         const int r = map::RepeaterSection;
         // VIP control must be on for the VIP state to print at all; in the defaults it is
         // DISABLED and the state reads N/A. The transmit code type PL likewise makes the code
         // written on the next line appear, where the default shows CSQ.
         p.Byte(r + map::RepeaterSwitchesPos) |= 0x09;  // VIP control, transmit code PL
         p.Byte(r + map::RepeaterTxCodePos) = UnnamedVrsCode();
         p.Byte(r + map::RepeaterSteeringPos) = 0x08 | 0x01;  // VIP closed, TX only steering
         // Both halves hold 3, a value with no word for either setting, so the monitor and the
         // timer line read UNKNOWN. Those lines have five blanks after the bar, where the known
         // words have six.
         p.Byte(r + map::RepeaterTimerPos) = 0x33;            // monitor 3, timer 3
         // Bit 6 marks a slot as in use and the tone code sits below it. A slot with tone code 0
         // is thus still in use, while 0x03 in the next one has a code but no mark.
         p.Byte(r + map::RepeaterPlSlotsPos) = 0x40;          // tone code 0
         p.Byte(r + map::RepeaterPlSlotsPos + 1) = 0x03;      // not in use
         p.Byte(r + map::RepeaterPlSlotsPos + 2) = 0x41;      // tone code 1
         // Destinations run parallel to the slots, so the offset 2 belongs to the third slot, the
         // second one in use.
         p.Byte(r + map::RepeaterDestinationsPos + 2) = 12;
       },
       "VRS OPTION",
       {"VIP STATE                           |      ACTIVE CLOSED",
        "TIME OUT TIMER DURATION             |     UNKNOWN",
        "IN-CAR-MONITOR DEFAULT              |     UNKNOWN",
        "VRS TX CODE TYPE                    |     PL : **",
        "TX/RX MODE STEERING                 |      TX ONLY STEERING",
        "REPEATER ACCESS PL                  |      CSQ"},
       false},
      {"AdvancedDefaults",
       [](InstalledOptions& o) { o.AdvancedEncryption.value = true; },
       nullptr,
       "ADVANCED VOXSHROUD",
       {"ADVANCED VOXSHROUD", k59, "SYSTEM SECURITY MONITOR             |     NO ",
        "DUAL HYBRID CAPABIITY               |     NO ",
        "     MYSTRALINE OPTION (Q260)       |     N/A",
        "     OPERATOR-SELECT KEYS           |     N/A",
        "     NUMBER OF MYSTRALINE KEYS      |     N/A",
        "OPERATOR-SELECTABLE INDEX           |     NO ",
        "     ERASE OLD KEYS ON INDEX CHANGE?|     N/A",
        "DISPLAY KEY ON PTT                  |     YES",
        "RECEIVE-CLEAR ALERT TONE            |     NO ",
        "PROPER-CODE DETECT                  |     YES",
        "XL ENCRYPTION (q151,Q153 or Q154)   |     NO ",
        "     XL SCAN SQUELCH                |     N/A",
        "     SCAN SQUELCH LEVEL SET         |      N/A ",
        "ECHO CANCEL DELAY                   |      0 milliSeconds", d59},
       true},
      // The housing (printed as dual hybrid capability) with the MYSTRALINE
      // option and two of its keys; XL encryption with its scan squelch.
      {"AdvancedMystralineAndXl",
       [](InstalledOptions& o) { o.AdvancedEncryption.value = true; },
       [](CodePlug& p) {
         // ORed in so that the defaults' other bits survive. The bits 0x18 are the housing and the
         // MYSTRALINE option; without them the three indented MYSTRALINE lines read N/A, as the
         // defaults show. The display key line goes the other way, from YES to NO.
         p.EncryptionBoardImage[map::AdvancedSwitchByte] |= 0x80 | 0x20 | 0x18 | 0x02 | 0x01;
         // The upper part of this byte holds the number of MYSTRALINE keys less one, so 0x10
         // prints as 2. The low bits hold the key slots less one and are left alone.
         p.EncryptionBoardImage[map::AdvancedKeyCountByte] |= 0x10;
         // Bit 4 turns on the scan squelch and the low bits hold the level code, where 12 prints
         // as level 4. The full-featured section keeps its own squelch switch in the code plug
         // instead of on the board.
         p.EncryptionBoardImage[map::AdvancedScanSquelchByte] = static_cast<uint8_t>(0x10 | 12);
         // Bit 7 is the receive-clear alert tone and the rest the echo delay. Here a count is
         // worth 50 milliseconds, so 21 gives 1050.
         p.EncryptionBoardImage[map::AdvancedAlertByte] = 0x80 | 21;
         // XL encryption itself is read from the encryption section of the code plug, not from the
         // board image, so the squelch settings above need this bit in another place before they
         // print.
         p.Byte(map::EncryptionSection + map::EncryptionAlertPos) |= 0x08;
       },
       "ADVANCED VOXSHROUD",
       {"DUAL HYBRID CAPABIITY               |     YES",
        "     MYSTRALINE OPTION (Q260)       |     YES",
        "     OPERATOR-SELECT KEYS           |     NON-MYSTRALINE",
        "     NUMBER OF MYSTRALINE KEYS      |     2",
        "OPERATOR-SELECTABLE INDEX           |     YES",
        "     ERASE OLD KEYS ON INDEX CHANGE?|     YES",
        "DISPLAY KEY ON PTT                  |     NO ",
        "RECEIVE-CLEAR ALERT TONE            |     YES",
        "XL ENCRYPTION (q151,Q153 or Q154)   |     YES",
        "     XL SCAN SQUELCH                |     YES",
        "     SCAN SQUELCH LEVEL SET         |      4 ",
        "ECHO CANCEL DELAY                   |      1050 milliSeconds"},
       false},
      {"DtmfDefaults",
       [](InstalledOptions& o) { o.DtmfTelephone.value = true; },
       nullptr,
       "DTMF UNIT CALL / TELEPHONE INTERCONNECT   ( Q200 )",
       {"DTMF UNIT CALL / TELEPHONE INTERCONNECT   ( Q200 )", Rule('=', 58),
        "ENCODE & DECODE SELECTIONS", "     DTMF  Encode & Decode", "     Phone Encode & Decode",
        Rule('-', 58), "MUTING TYPE                  |  NONE ",
        "GROUP                        |  N/A ", "UNIT ID                      |  5555",
        "SYSTEM DELAY                 |  950 mS ", "DIGIT / INTERDIGIT TIME      |  120 mS 120 mS ",
        "MODE SLAVED DTMF UNIT CALL   |  NO   ", "MODE SLAVED TELEPHONE        |  NO ",
        "AUTO CONNECT CODE            |  *EEEE", "AUTO DISCONNECT CODE         |  #EEEE",
        "KEYPAD ENABLED               |  YES   ", "HORN AND LIGHTS              |  OFF  ",
        Rule('-', 58)},
       true,
       2},
      // Telephone encode only, AND muting, horn and lights with their
      // durations; digit codes no entry writes print as "?".
      {"DtmfEncodeOnlyWithHornAndLights",
       [](InstalledOptions& o) { o.DtmfTelephone.value = true; },
       [](CodePlug& p) {
         // A DTMF section has one rule of "-" after its list of selections and one at its end,
         // which is why these cases ask for two rules; with one, the section would be cut off
         // before the settings.
         const int d = map::DtmfSection;
         // The keypad bit is reversed: setting it prints NO. Bit 1 slaves the telephone to the
         // mode, and since encoding alone is selected, the line adds "(Encode Only)".
         p.Byte(d) |= 0x20 | 0x08 | 0x02;           // horn and lights, keypad off, phone slaved
         // Written outright, so every selection but telephone encode is off. With unit call gone
         // its ID and mode slaving lines read N/A. Muting prints NONE although AND is stored,
         // because nothing is decoded; the next case stores the same muting with telephone decode
         // and gets AND.
         p.Byte(d + map::DtmfFunctionsPos) = 0x01;  // phone encode, AND muting
         p.Byte(d + 1) = 0x1D;                      // group "1" and code 13
         // Only the low four bits belong to the delay. The value 6 stands for 1110 ms, and from
         // there the report writes seconds, 1.11 sec., where the default 950 prints in mS.
         p.Byte(d + 11) = static_cast<uint8_t>((p.Byte(d + 11) & 0xF0) | 6);  // 1110 ms
         p.Byte(d + 12) = 0x30;  // horn 10 s, lights infinite
       },
       "DTMF UNIT CALL / TELEPHONE INTERCONNECT   ( Q200 )",
       {"     Phone Encode (only)", "MUTING TYPE                  |  NONE ",
        "UNIT ID                      |  N/A ", "SYSTEM DELAY                 |  1.11 sec. ",
        "MODE SLAVED DTMF UNIT CALL   |  N/A   ",
        "MODE SLAVED TELEPHONE        |  YES  (Encode Only)",
        "KEYPAD ENABLED               |  NO    ", "HORN AND LIGHTS              |  ON   ",
        "     HORN DURATION           |  10 seconds ",
        "     LIGHTS DURATION         |  INFINITE  "},
       false,
       2},
      {"DtmfAndMutingGroup",
       [](InstalledOptions& o) { o.DtmfTelephone.value = true; },
       [](CodePlug& p) {
         p.Byte(map::DtmfSection + map::DtmfFunctionsPos) = 0x02;  // phone decode, AND muting
         // The two halves of the byte are two digits: 1 prints as itself and 13, which has no
         // digit, as "?", giving "1?".
         p.Byte(map::DtmfSection + 1) = 0x1D;
       },
       "DTMF UNIT CALL / TELEPHONE INTERCONNECT   ( Q200 )",
       {"     Phone Decode (only)", "MUTING TYPE                  |  AND  ",
        "GROUP                        |  1?"},
       false,
       2},
      {"DtmfNothingSelected",
       [](InstalledOptions& o) { o.DtmfTelephone.value = true; },
       [](CodePlug& p) { p.Byte(map::DtmfSection + map::DtmfFunctionsPos) = 0x08; },
       "DTMF UNIT CALL / TELEPHONE INTERCONNECT   ( Q200 )",
       {"    NONE - option selections not enabled",
        "MODE SLAVED TELEPHONE        |  N/A              "},
       false,
       2},
      {"Vkd1200Defaults",
       [](InstalledOptions& o) { o.Signalling1200.value = true; },
       nullptr,
       "VKD-1200 (Q221, Q222, Q223, or Q224)",
       {"VKD-1200 (Q221, Q222, Q223, or Q224)", k59, "FLEET                               |     1",
        "GROUP                               |     1",
        "UNIT ID                             |     5555",
        "SYSTEM DELAY                        |     500 MS",
        "SYSTEM ACCESS TONE                  |     NO ",
        " PTT ID SIDETONE                    |     YES",
        " PTT ID ENABLE                      |     YES",
        " PTT ID MODE SLAVING                |     NO ",
        " EMERGENCY                          |     YES",
        " SILENT EMERGENCY                   |     NO ",
        " EMERGENCY MODE                     |      SELECTED MODE", Rule('-', 78)},
       true},
      {"Vkd1200PagingAlarmsAndMemoryList",
       [](InstalledOptions& o) { o.Signalling1200.value = true; },
       [](CodePlug& p) {
         // These are positions in the signalling board's image, not in the code plug sections. The
         // reference makes the writes land in the plug that the test prints.
         auto& b = p.SignallingBoardImage;
         b[22] = 0x07;  // emergency, silent, fixed mode
         // With three user modes, mode 4 is the first option mode. The fixed mode bit set just
         // above is what makes this number count; the defaults print SELECTED MODE.
         b[23] = 4;     // option mode 1 of 3 user modes
         b[24] = 0x03;  // status and message, selected mode
         b[26] = 12;
         // Paging is split over two bytes: encode is set here and decode in the next byte, and the
         // two together print ENCODE & DECODE. Selective call gets decode alone and prints DECODE
         // ONLY.
         b[32] = 0xC0 | 0x04 | 0x08 | 0x02;  // mode strapped, memory list, auto, page encode
         b[33] = 0x02 | 0x01 | 0x08 | 0x40;  // page and call decode, alarms, lights on
         b[34] = 0x80;                       // DATA muting
         // The horn duration is stored in seconds, so 30 prints as it is. The 0 stored next, for
         // the lights, prints INFINITE and not 0 SECONDS.
         b[35] = 30;
         b[36] = 0;
         b[37] = 2;
         // Fleet and group mode both lie within the three user modes, so they print as USER MODE 2
         // and USER MODE 3. The mode strapped setting above is what gives them a meaning.
         b[42] = 2;
         b[43] = 3;
         // The memory list takes two bytes an entry, high digits first: 0x12 and 0x34 print as
         // 1234, and 0x00 and 0x07 as 7 with the leading zeros dropped. Values are padded to five
         // columns, N/A included, which the third entry shows.
         b[102] = 0x12;
         b[103] = 0x34;
         b[104] = 0x00;
         b[105] = 0x07;
       },
       "VKD-1200 (Q221, Q222, Q223, or Q224)",
       {" SILENT EMERGENCY                   |     YES",
        " EMERGENCY MODE                     |      OPTION MODE 1",
        " STATUS                             |      ENABLED  ",
        " NUMBER OF STATUSES                 |      12",
        " STS/MSG MODE                       |      SELECTED MODE",
        " UNIT PAGE                          |      ENCODE & DECODE",
        " SELECTIVE CALL                     |      DECODE ONLY",
        " PAGE/CALL RESTRICTION              |      MEMORY LIST ONLY",
        " SELECT SEL CALL TYPE               |      AUTO SEL CALL",
        " NUMBER OF UNIT NAMES               |      2",
        " SELECT CALL MUTING TYPE            |      DATA",
        " FLEET/GROUP CALL                   |      MODE STRAPPED ONLY",
        " FLEET MODE                         |      USER MODE 2",
        " GROUP MODE                         |      USER MODE 3",
        " EXTERNAL ALARMS                    |      ENABLED  ",
        " ALARM STATE RETAINED AT POWER OFF  |     NO ",
        " HORN AND LIGHT DEFAULT             |      LIGHTS ON",
        " HORN DURATION                      |      30 SECONDS",
        " LIGHTS DURATION                    |      INFINITE",
        "    VKD1200 CALL/PAGE MEMORY LIST",
        " UNIT ID # 1                        |      1234 ",
        " UNIT ID # 2                        |      7    ",
        " UNIT ID # 3                        |      N/A  "},
       false,
       4},
      {"SmartStatusDefaults",
       [](InstalledOptions& o) { o.SmartStatus.value = true; },
       nullptr,
       "VKD-1200 Smart Status (Q231 or Q232)",
       {" STATUS                             |      SMART STATUS ENABLED",
        " NUMBER OF STATUSES                 |      1",
        " STS/MSG MODE                       |      SELECTED MODE",
        " UNIT PAGE DECODER                  |      DISABLED",
        " SELECTIVE CALL DECODER             |      DISABLED",
        " SELECT SEL CALL TYPE               |      AUTO SEL CALL",
        " HORN DURATION                      |      N/A"},
       false,
       3},
  };
}

// The length of the "=" rule under the title.
size_t RuleLength(const std::vector<std::string>& lines, const std::string& title) {
  // The line after the title is taken to be its "=" rule, so a section's width need not be
  // repeated in the cases: the single tone title yields 54 and the VRS title 63.
  const auto at = std::find(lines.begin(), lines.end(), title);
  // The end checks come before the line is read, in this order, so a missing title or one on the
  // last line gives 59 and no access past the end. A missing title then shows up in the test as an
  // empty section.
  return at == lines.end() || at + 1 == lines.end() ? 59 : (at + 1)->size();
}

// GoogleTest finds this overload through the namespace of SectionCase, so it has to stay beside
// the type. Without it a failing case would be reported as a dump of the struct's bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
  *os << c.name;
}

// DataReportTest is already a fixture of its own, used with TEST_F further down, so the parameter
// comes in through WithParamInterface. TestWithParam would bring in a second testing::Test base.
class OptionSectionTest : public DataReportTest,
                          public ::testing::WithParamInterface<SectionCase> {};

// The order of the steps matters. Blank prepares the code plug, the options are chosen,
// ApplyOptions writes the defaults for them, and the case's change comes last; made any earlier,
// the change could be overwritten by the defaults.
TEST_P(OptionSectionTest, PrintsTheSettingsInTheReportsWords) {
  const SectionCase& c = GetParam();
  // Several cases depend on the last two numbers, three user modes among five modes: an emergency
  // mode of 4 or 5 prints as option mode 1 or 2 because of them.
  Blank(kSize2K, 8, 3, 5);
  c.install(options);
  ApplyOptions();
  // The defaults cases pass nullptr, which leaves the std::function empty, and calling an empty
  // one throws std::bad_function_call.
  if (c.change) c.change(plug);
  ASSERT_TRUE(Print());
  const std::vector<std::string> lines = Lines();
  // The section ends with its first rule of "-" as long as the "=" one.
  const std::vector<std::string> section =
      SectionLines(lines, c.title, RuleLength(lines, c.title), c.rules);
  // Stops here when the section is missing, so the failure names the title instead of listing
  // every expected line as absent.
  ASSERT_FALSE(section.empty()) << c.title << " not printed";
  if (c.whole) {
    EXPECT_EQ(section, c.lines);
    return;
  }
  // EXPECT and not ASSERT, so one run reports all the missing lines of a case.
  for (const std::string& line : c.lines) {
    EXPECT_NE(std::find(section.begin(), section.end(), line), section.end())
        << "missing: \"" << line << "\"";
  }
}

// Case names form the end of the full test name, for example
// Sections/OptionSectionTest.PrintsTheSettingsInTheReportsWords/SirenDefaults, so that a single
// case can be picked with a filter. Without the name generator they would be numbered, and
// inserting a case would shift the numbers.
INSTANTIATE_TEST_SUITE_P(Sections, OptionSectionTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SectionCase>& info) {
                           return std::string(info.param.name);
                         });

// The two steering slots in use print with their codes and destinations
// under the heading.
TEST_F(DataReportTest, RepeaterSteeringSlotsPrintUnderTheHeading) {
  // Sixteen user modes, so that the destination 12 stored below is a user mode that exists.
  Blank(kSize2K, 8, 16, 16);
  options.Vrs.value = true;
  ApplyOptions();
  const int r = map::RepeaterSection;
  // This steering type prints the slot lines that the test is about; the parameterised case covers
  // TX only steering, value 1. The byte is overwritten, so no other setting in it stays on.
  plug.Byte(r + map::RepeaterSteeringPos) = 0x02;
  // Codes and names both come from the fixture's table, so the expected lines follow the table if
  // its first two entries change.
  const uint8_t first = codes.VrsToneTable[0].code;
  const uint8_t second = codes.VrsToneTable[1].code;
  plug.Byte(r + map::RepeaterPlSlotsPos) = static_cast<uint8_t>(0x40 | first);
  plug.Byte(r + map::RepeaterPlSlotsPos + 1) = static_cast<uint8_t>(0x40 | second);
  // The destination 0xFF prints as CURRENT MODE, while any mode number such as 12 prints as the
  // mode's name.
  plug.Byte(r + map::RepeaterDestinationsPos) = 0xFF;
  plug.Byte(r + map::RepeaterDestinationsPos + 1) = 12;
  ASSERT_TRUE(Print());
  const std::vector<std::string> section = SectionLines(Lines(), "VRS OPTION", 63);
  const auto heading = std::find(section.begin(), section.end(),
                                 "                                    |  PL CODE    DESTINATION");
  ASSERT_NE(heading, section.end());
  // The heading and the three lines read after it make four; fewer would mean reading past the end
  // of the section.
  ASSERT_GE(section.end() - heading, 4);
  EXPECT_EQ(*(heading + 1), " MODE STEERING #1:                  |   " +
                                std::string(codes.VrsToneTable[0].name) + "       CURRENT MODE");
  EXPECT_EQ(*(heading + 2), " MODE STEERING #2:                  |   " +
                                std::string(codes.VrsToneTable[1].name) + "       USR MODE 12 ");
  // The access line comes right after the second slot, which shows that no further slot line is
  // printed.
  EXPECT_EQ(*(heading + 3), "REPEATER ACCESS PL                  |      CSQ");
}

// A mode-slaved setting prints its table after its section: the modes 1
// to 32 on the left, 33 to 64 beside them, each with the mode's value.
TEST_F(DataReportTest, ModeSlavedTablesListEveryUserMode) {
  // Forty user modes fill the left column and put eight modes, 33 to 40, on the right, so rows
  // with and without a right-hand entry both occur.
  Blank(kSize8K, 8, 40, 40);
  options.BasicEncryption.value = true;
  options.PttIdEmergency.value = true;
  ApplyOptions();
  // Dual code mode slaved (two bits) and PTT ID mode slaved (one bit).
  plug.Byte(map::EncryptionSection) |= 0x20;
  plug.Byte(map::EncryptionSection + map::EncryptionControlPos) |= 0x40;
  // The flag just set says that the setting is slaved; the field inserted here gives every mode
  // room for its value. It must exist before WriteSlavedField can store anything in it. The
  // position is worked out afresh for each insertion, since the first field moves the top for the
  // second.
  InsertOwnedField(plug, SlavedOwner::Encryption, 2, AppendOnTopPosition(plug));
  plug.Byte(map::PttIdSection + map::PttIdFlagsPos) |= 0x40;
  InsertOwnedField(plug, SlavedOwner::PttId, 1, AppendOnTopPosition(plug));
  // Value 2 prints as CODE 1 and 3 as CODE 2; modes that are not written read OPERATOR SELECT.
  // Modes 2 and 34 are chosen because they share a row, so a mix-up of the two columns would show.
  ASSERT_TRUE(WriteSlavedField(plug, 2, SlavedOwner::Encryption, 2, 2, 2));
  ASSERT_TRUE(WriteSlavedField(plug, 34, SlavedOwner::Encryption, 2, 2, 3));
  // Mode 40 is the last one and lands in the right column of row 8, the last row that has two
  // entries.
  ASSERT_TRUE(WriteSlavedField(plug, 40, SlavedOwner::PttId, 1, 1, 1));
  ASSERT_TRUE(Print());
  const std::vector<std::string> lines = Lines();

  const auto dual = std::find(lines.begin(), lines.end(), "MODE SLAVED DUAL CODE");
  ASSERT_NE(dual, lines.end());
  // The three lines before the table's title are read next, so they have to exist.
  ASSERT_GE(dual - lines.begin(), 3);
  EXPECT_EQ(*(dual - 3), "-----------------------------------------------------------");
  EXPECT_EQ(*(dual - 2), "\fBASIC VOXSHROUD") << "a form feed before the table";
  EXPECT_EQ(*(dual - 1), Rule('=', 78));
  // The table reaches from the title at offset 0 to the closing rule at offset 36, 37 lines in
  // all.
  ASSERT_GE(lines.end() - dual, 37);
  EXPECT_EQ(*(dual + 1), Rule('-', 78));
  EXPECT_EQ(*(dual + 2), "  MODE |                               | MODE |");
  EXPECT_EQ(*(dual + 3), Rule('-', 78));
  // Mode m of the left column stands at offset 3 + m, with mode m + 32 beside it: mode 1 at 4,
  // mode 2 at 5, mode 9 at 12 and mode 32 at 35.
  EXPECT_EQ(*(dual + 4), "   1   |    OPERATOR SELECT            |  33  |    OPERATOR SELECT");
  EXPECT_EQ(*(dual + 5), "   2   |    CODE 1                     |  34  |    CODE 2");
  // Mode 41 would stand beside mode 9 but does not exist, so the row ends at the bar without
  // trailing blanks.
  EXPECT_EQ(*(dual + 12), "   9   |    OPERATOR SELECT            |      |");
  EXPECT_EQ(*(dual + 35), "  32   |    OPERATOR SELECT            |      |");
  EXPECT_EQ(*(dual + 36), Rule('-', 78));

  // PTT ID: the table follows the section's three empty lines directly.
  const auto ptt = std::find(lines.begin(), lines.end(), "MODE SLAVED PTT ID");
  ASSERT_NE(ptt, lines.end());
  EXPECT_EQ(*(ptt - 2), "VKD-600 (Q180)");
  EXPECT_EQ(*(ptt - 3), "");
  // The rule at offset -6 closes the PTT ID section and the title stands at -2, which leaves
  // offsets -5 to -3 for the three empty lines; the last of them is checked above.
  EXPECT_EQ(*(ptt - 6), d59);
  ASSERT_GE(lines.end() - ptt, 12);
  EXPECT_EQ(*(ptt + 4), "   1   |    OFF                        |  33  |    OFF");
  // Row 8 is at offset 3 + 8 = 11 and pairs mode 8 with mode 40, the one mode given the value 1.
  EXPECT_EQ(*(ptt + 11), "   8   |    OFF                        |  40  |    ON");
}

// The DTMF tables: their own widths, ON with a blank in the unit call
// table's right-hand column; the 1200-series PTT ID table straight after
// its section.
TEST_F(DataReportTest, DtmfAndSignallingTablesFollowTheirSections) {
  // With 34 user modes the right column has two entries, 33 and 34, so row 3 is the first with an
  // empty one.
  Blank(kSize8K, 8, 34, 34);
  options.DtmfTelephone.value = true;
  options.Signalling1200.value = true;
  ApplyOptions();
  // Unit call (one bit) above telephone (two bits), both mode slaved.
  plug.Byte(map::DtmfSection) |= 0x03;
  // The telephone field goes in first and the unit call field second, because each insertion lands
  // on top of what is there. Reversing the two would swap their places and the writes below would
  // hit the wrong bits.
  InsertOwnedField(plug, SlavedOwner::Dtmf, 2, AppendOnTopPosition(plug));
  InsertOwnedField(plug, SlavedOwner::Dtmf, 1, AppendOnTopPosition(plug));
  // Unit call is the top bit, reached at position 1 with width 1. Telephone lies beneath it at
  // position 3, its own two bits plus the one above, with width 2.
  ASSERT_TRUE(WriteSlavedField(plug, 33, SlavedOwner::Dtmf, 1, 1, 1));
  ASSERT_TRUE(WriteSlavedField(plug, 1, SlavedOwner::Dtmf, 3, 2, 3));
  plug.SignallingBoardImage[map::BoardPttIdPos] |= 0x10;
  // This field is inserted after the DTMF values are written, so the checks below also show that
  // those values survive another owner's field being placed on top.
  InsertOwnedField(plug, SlavedOwner::Signalling1200, 1, AppendOnTopPosition(plug));
  ASSERT_TRUE(WriteSlavedField(plug, 2, SlavedOwner::Signalling1200, 1, 1, 1));
  ASSERT_TRUE(Print());
  const std::vector<std::string> lines = Lines();

  const auto unit_call =
      std::find(lines.begin(), lines.end(), "DTMF UNIT CALL MODE SLAVING INFORMATION");
  ASSERT_NE(unit_call, lines.end());
  ASSERT_GE(unit_call - lines.begin(), 2);
  // The table's page writes (Q200) without the inner blanks of the section title and is 56 columns
  // wide where the section has 58.
  EXPECT_EQ(*(unit_call - 2), "\fDTMF UNIT CALL / TELEPHONE INTERCONNECT (Q200)");
  EXPECT_EQ(*(unit_call - 1), Rule('=', 56));
  ASSERT_GE(lines.end() - unit_call, 8);
  EXPECT_EQ(*(unit_call + 2), "  MODE  |                                |  MODE  |");
  // Rows sit at offset 3 + mode here too, so mode 1 is at 4 and mode 3 at 6. The blank after ON
  // belongs to the expected line.
  EXPECT_EQ(*(unit_call + 4), "    1   |    OFF                         |   33   |    ON ");
  EXPECT_EQ(*(unit_call + 6), "    3   |    OFF                         |        |");
  const auto telephone =
      std::find(lines.begin(), lines.end(), "TELEPHONE INTERCONNECT MODE SLAVING INFORMATION");
  ASSERT_NE(telephone, lines.end());
  ASSERT_GE(lines.end() - telephone, 6);
  // The two-bit value 3 written for mode 1 prints as RX and TX; modes without a written value
  // print OFF.
  EXPECT_EQ(*(telephone + 4), "    1   |    RX and TX                   |   33   |    OFF");
  EXPECT_EQ(*(telephone + 5), "    2   |    OFF                         |   34   |    OFF");

  // The trailing blank is part of this title and tells it from the table "MODE SLAVED PTT ID" that
  // follows the Q180 section.
  const auto ptt = std::find(lines.begin(), lines.end(), "MODE SLAVED PTT ID ");
  ASSERT_NE(ptt, lines.end());
  EXPECT_EQ(*(ptt - 2), "VKD-1200 (Q221, Q222, Q223, or Q224)");
  EXPECT_EQ(*(ptt - 3), Rule('-', 78)) << "directly after the memory list";
  ASSERT_GE(lines.end() - ptt, 6);
  EXPECT_EQ(*(ptt + 5), "   2   |    ON                         |  34  |    OFF");
}

// Deselecting unit call or telephone keeps the mode slaving and its field:
// the tables still print every mode's stored value.
TEST_F(DataReportTest, DtmfTablesPrintTheFieldsOfDeselectedFunctions) {
  Blank(kSize8K, 8, 34, 34);
  options.DtmfTelephone.value = true;
  ApplyOptions();
  plug.Byte(map::DtmfSection) |= 0x03;
  // Overwrites the functions after the slaving bits are set in the section's first byte, so those
  // bits stay on with neither unit call nor telephone selected.
  plug.Byte(map::DtmfSection + map::DtmfFunctionsPos) = 0x08;  // nothing selected
  InsertOwnedField(plug, SlavedOwner::Dtmf, 2, AppendOnTopPosition(plug));
  InsertOwnedField(plug, SlavedOwner::Dtmf, 1, AppendOnTopPosition(plug));
  ASSERT_TRUE(WriteSlavedField(plug, 33, SlavedOwner::Dtmf, 1, 1, 1));
  // Value 2 prints as RX, where the test before this one gets RX and TX from 3.
  ASSERT_TRUE(WriteSlavedField(plug, 1, SlavedOwner::Dtmf, 3, 2, 2));
  ASSERT_TRUE(Print());
  const std::vector<std::string> lines = Lines();

  const auto unit_call =
      std::find(lines.begin(), lines.end(), "DTMF UNIT CALL MODE SLAVING INFORMATION");
  ASSERT_NE(unit_call, lines.end());
  ASSERT_GE(lines.end() - unit_call, 6);
  EXPECT_EQ(*(unit_call + 4), "    1   |    OFF                         |   33   |    ON ");
  const auto telephone =
      std::find(lines.begin(), lines.end(), "TELEPHONE INTERCONNECT MODE SLAVING INFORMATION");
  ASSERT_NE(telephone, lines.end());
  ASSERT_GE(lines.end() - telephone, 6);
  EXPECT_EQ(*(telephone + 4), "    1   |    RX                          |   33   |    OFF");
}

// The multikey page straight after the advanced section, from the stored
// key table: keys 1 and 3 indexing, key 2 not (slots 0-1, 2, 3-4), one
// MYSTRALINE key. Then the user modes four to a page, after a form feed.
TEST_F(DataReportTest, AdvancedEncryptionPrintsItsKeysAndEveryModesSettings) {
  // Five user modes are one more than a page holds, so mode 5 has to open a second page.
  Blank(kSize2K, 8, 5, 5);
  options.AdvancedEncryption.value = true;
  ApplyOptions();
  auto& board = plug.EncryptionBoardImage;
  board[map::AdvancedSwitchByte] |= 0x18;   // housing, MYSTRALINE option
  board[map::AdvancedKeyCountByte] = 0x04;  // five slots, one MYSTRALINE key
  // The value 0x0009 has bits 0 and 3 set, the first slots of the indexing keys. Key 1 starts at
  // slot 0 and takes slot 1 as well, key 2 has slot 2 alone, and key 3 takes slots 3 and 4, which
  // uses up the five slots.
  SetIndexingBitmap(plug, 0x0009);
  // Mode 2: slaved transmit to MYSTRALINE, ZCR code 2, multikey off, key
  // at slot 3 (key 3), MYSTRALINE key 2.
  WriteAdvancedModeValue(plug, 2, {0x40 | 0x20 | 0x10 | 0x04 | 0x02, 3});
  // A copy taken before printing, so that the comparison afterwards can prove that the report
  // leaves the board image unchanged.
  const CodePlug before = plug;
  ASSERT_TRUE(Print());
  EXPECT_EQ(plug.EncryptionBoardImage, before.EncryptionBoardImage) << "the table stays stored";
  const std::vector<std::string> lines = Lines();
  // Key 1 is an indexing key, yet its line reads MYST CODE 1, because the one MYSTRALINE key takes
  // that place. The other two lines show whether the key indexes.
  EXPECT_EQ(SectionLines(lines, "ADVANCED VOXSHROUD MULTIKEY", 59),
            (std::vector<std::string>{"ADVANCED VOXSHROUD MULTIKEY", k59,
                                      "     KEY 1                          |     MYST CODE 1",
                                      "     KEY 2                          |     NO ",
                                      "     KEY 3                          |     YES", d59}));
  const auto multikey = std::find(lines.begin(), lines.end(), "ADVANCED VOXSHROUD MULTIKEY");
  // The line before the title is read next, so the title must not be the first line.
  ASSERT_NE(multikey, lines.begin());
  EXPECT_EQ(*(multikey - 1), d59) << "directly after the section";
  // A mode's block has eleven lines: title, "=" rule, eight settings and closing rule. The form
  // feed in the searched title shows that the mode begins a page.
  EXPECT_EQ(SectionLines(lines, "\fADVANCED VOXSHROUD USER MODE INFO   |     MODE 1", 59).size(),
            11u);
  EXPECT_EQ(SectionLines(lines, "\fADVANCED VOXSHROUD USER MODE INFO   |     MODE 5", 59).size(),
            11u);
  // No form feed in this title, as mode 2 shares the page of mode 1. Slot 3 is the first slot of
  // key 3, hence KEY 3, and with transmit slaved the MYSTRALINE off transmit line has nothing to
  // show and reads N/A.
  EXPECT_EQ(SectionLines(lines, "ADVANCED VOXSHROUD USER MODE INFO   |     MODE 2", 59),
            (std::vector<std::string>{"ADVANCED VOXSHROUD USER MODE INFO   |     MODE 2", k59,
                                      "ZCR CODE SELECT                     |     CODE 2",
                                      "XL SELECT                           |      N/A ",
                                      "NON-MYSTRALINE DEFAULT KEY          |     KEY  3",
                                      "OPERATOR-SELECT MULTIKEY            |     OFF",
                                      "SLAVED TRANSMIT                     |     ON",
                                      "     TRANSMIT SLAVED TO             |     MYSTRALINE",
                                      "MYSTRALINE OFF TRANSMIT             |     N/A",
                                      "MYSTRALINE DEFAULT KEY              |     KEY 2", d59}));
  // Mode 1 with the defaults: transmit slaved to reads N/A, the
  // MYSTRALINE off transmit clear.
  const std::vector<std::string> first =
      SectionLines(lines, "\fADVANCED VOXSHROUD USER MODE INFO   |     MODE 1", 59);
  // Makes sure of the size before lines are picked by index; index 0 is the title and 1 the rule,
  // so the settings start at 2.
  ASSERT_EQ(first.size(), 11u);
  EXPECT_EQ(first[7], "     TRANSMIT SLAVED TO             |     N/A");
  EXPECT_EQ(first[8], "MYSTRALINE OFF TRANSMIT             |     CLEAR");
}

// A stored bitmap with a stray bit on the second slot of an indexing key
// (bits 0 and 1, five slots: key 1 at slots 0-1, keys 2 to 4 at slots 2, 3
// and 4). The mode screen stores the table tidied before it names a mode's
// default key, so slot 3 is key 3 there; the report names the same key.
TEST_F(DataReportTest, AdvancedModeDefaultKeyIsTheKeyTheModeScreenShows) {
  Blank(kSize2K, 8, 2, 2);
  options.AdvancedEncryption.value = true;
  ApplyOptions();
  plug.EncryptionBoardImage[map::AdvancedKeyCountByte] = 0x04;
  // If the stray bit 1 counted as an indexing key, slot 3 would come out one key too low: 3 + 1
  // less two indexing keys gives 2. Tidied, just key 1 takes a second slot, and 3 + 1 - 1 gives
  // key 3.
  SetIndexingBitmap(plug, 0x0003);
  // The mode's present flags are read and written back, so the default key's slot is all that
  // changes.
  WriteAdvancedModeValue(plug, 1, {ReadAdvancedModeValue(plug, 1).flags, 3});
  ASSERT_TRUE(Print());
  const std::vector<std::string> mode1 =
      SectionLines(Lines(), "\fADVANCED VOXSHROUD USER MODE INFO   |     MODE 1", 59);
  ASSERT_EQ(mode1.size(), 11u);
  EXPECT_EQ(mode1[4], "NON-MYSTRALINE DEFAULT KEY          |     KEY  3");
}

// Which option sections print: in the report's order, each on a new page;
// with both basic and full-featured encryption neither of them, nor the
// advanced one.
TEST_F(DataReportTest, OptionSectionsFollowTheirConditionsInOrder) {
  // Returns how many pages carry the program's heading after a form feed, which equals the number
  // of option sections printed. Pages of user modes begin with other text and are not counted.
  // ApplyOptions is left out, since the installed options alone decide which sections appear.
  const auto titles_for = [&](const std::function<void(InstalledOptions&)>& install) {
    Blank(kSize2K, 8, 2, 2);
    // The function runs twice on one fixture, so the options of the first call have to be cleared
    // before the second.
    options = InstalledOptions{};
    install(options);
    // EXPECT_TRUE because the function returns a value; the ASSERT macros return nothing on
    // failure and would not compile here.
    EXPECT_TRUE(Print());
    std::vector<std::string> titles;
    for (const std::string& line : Lines()) {
      if (line.starts_with("\fORLIND")) titles.push_back(line);
    }
    return titles.size();
  };
  EXPECT_EQ(titles_for([](InstalledOptions& o) {
              o.BasicEncryption.value = true;
              o.FullEncryption.value = true;
              o.AdvancedEncryption.value = true;
            }),
            0u);
  // Five options, five sections: each starts a page of its own.
  EXPECT_EQ(titles_for([](InstalledOptions& o) {
              o.FullEncryption.value = true;
              o.PttIdEmergency.value = true;
              o.SingleTone.value = true;
              o.FrontRearUnits.value = true;
              o.Vrs.value = true;
            }),
            5u);
  Blank(kSize2K, 8, 2, 2);
  options = InstalledOptions{};
  // The options are switched on in another order than the report's, so the order checked below
  // comes from the report itself.
  options.Vrs.value = true;
  options.SingleTone.value = true;
  options.FullEncryption.value = true;
  options.FrontRearUnits.value = true;
  options.PttIdEmergency.value = true;
  options.Signalling600.value = true;
  ApplyOptions();
  ASSERT_TRUE(Print());
  // Works on the raw printer output instead of split lines, so that the form feed, the heading and
  // the empty lines before a title are checked as one piece.
  const std::string& out = t.printer.output;
  const std::vector<std::string> order = {
      "FULL FEATURED VOXSHROUD\r\n",         "VKD-600 (Q180)\r\n",
      "VKD-600 (Q171, Q172 or Q173)\r\n",    "SINGLE TONE PROGRAMMING (Q210)  \r\n",
      "FRONT/REAR CONTROL UNITS (Q240)\r\n", "VRS OPTION\r\n"};
  // Each search starts behind the previous find, so a section printed too early is not found and
  // the order is proved along with the presence.
  size_t at = 0;
  for (const std::string& title : order) {
    // The title must follow the heading and two empty lines directly. The VRS section has one more
    // line in between, holding a single blank.
    const size_t found = out.find("\fORLIND K4400 RADIO PROGRAMMING\r\n\r\n\r\n" +
                                      std::string(title == "VRS OPTION\r\n" ? " \r\n" : "") + title,
                                  at);
    ASSERT_NE(found, std::string::npos) << title;
    at = found + 1;
  }
}

}  // namespace
