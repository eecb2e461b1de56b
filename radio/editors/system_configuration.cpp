/*
 * Lets the technician set the band, the mode counts and the options on a screen of 17 items, then
 * reshapes the code plug to match. RunSystemConfiguration drives it: it notes the old counts,
 * loads the option flags, refuses unusable counts, runs the screen and then applies the rest.
 * While the screen runs, ChangeItem passes each step on to the band, a count or an option flag.
 * The option mode count lives in a variable that the screen shares by reference. The old counts
 * have to be read before the screen starts, because stepping overwrites them in place.
 */
#include "radio/editors/system_configuration.hpp"

#include <array>
#include <string>
#include <string_view>

#include "common/files/help_viewer.hpp"
#include "common/files/screen_primitives.hpp"
#include "radio/model/frequency.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/mode_table.hpp"
#include "radio/model/slaved_bits.hpp"

namespace map = CodePlugMap;

namespace {

constexpr int kLabelColumn = 8;
constexpr int kValueColumn = 59;
// Items before this one are the band and the two counts. From here on kItemFlags is indexed by
// item - 4, so item 17 uses entry 13.
constexpr int kFirstOptionItem = 4;
constexpr int kFrontRearItem = 16;
constexpr int kVrsItem = 17;
constexpr int kLowBand = 1;
constexpr uint8_t kLowBandFlag = 0x01;
constexpr uint8_t kFrontRearFitted = 0x80;
constexpr uint8_t kLowestHeaderByte6 = 7;

constexpr std::string_view kNoBand = "The frequency range must be selected in order to continue.";

// Item 1 lands on row 3 and item 17 on row 19, clear of the legend that starts on row 21.
int RowOf(int item) {
  return item + 2;
}

constexpr std::array<std::string_view, SystemConfigurationScreen::kItems> kLabels = {
    " BAND / FREQUENCY RANGE...........................",
    " NUMBER OF USER MODES.............................",
    " NUMBER OF OPTION MODES...........................",
    " SIREN / PUBLIC ADDRESS (Q110)....................",
    " PUBLIC ADDRESS (Q120)............................",
    " BASIC VOXSHROUD (Q130)...........................",
    " F. F. VOXSHROUD (Q140,Q151,Q152,Q153 or Q154)....",
    " ADVANCED VOXSHROUD (Q161 or Q162)................",
    " PTT ID / EMERGENCY (Q180)........................",
    " VKD-600 (Q171, Q172 or Q173).....................",
    " MOBILE VOICE STORAGE (Q192)......................",
    " DTMF UNIT CALL / TELEPHONE INTERCONNECT (Q200)...",
    " SINGLE TONE (Q210)...............................",
    " VKD-1200 (Q221, Q222, Q223, or Q224).............",
    " VKD-1200 Smart Status (Q231 or Q232).............",
    " FRONT/REAR CONTROL UNITS (Q240)..................",
    " VRS..............................................",
};

using Flag = OptionFlag InstalledOptions::*;

// The flag of items 4 to 17, in item order.
constexpr std::array<Flag, 14> kItemFlags = {
    &InstalledOptions::SirenPublicAddress, &InstalledOptions::PublicAddress,
    &InstalledOptions::BasicEncryption,    &InstalledOptions::FullEncryption,
    &InstalledOptions::AdvancedEncryption, &InstalledOptions::PttIdEmergency,
    &InstalledOptions::Signalling600,      &InstalledOptions::VoiceStorage,
    &InstalledOptions::DtmfTelephone,      &InstalledOptions::SingleTone,
    &InstalledOptions::Signalling1200,     &InstalledOptions::SmartStatus,
    &InstalledOptions::FrontRearUnits,     &InstalledOptions::Vrs,
};

// An option may not be switched on while any of `with` is on; the rows of an
// item are tested in order and the first that holds gives the message.
struct Conflict {
  int item;
  // A shorter initialiser leaves the remaining places null.
  std::array<Flag, 4> with;  // unused places are null
  std::string_view message;
};

// A row covers only the item being switched on, so a pair that excludes each other both ways needs
// a row for each side, as items 4 and 5 have.
constexpr Conflict kConflicts[] = {
    {4, {&InstalledOptions::PublicAddress}, "Q110 is incompatible with Q120."},
    {5, {&InstalledOptions::SirenPublicAddress}, "Q120 is incompatible with Q110."},
    {6, {&InstalledOptions::FullEncryption}, "Q130 is incompatible with Q152 and Q140"},
    {6, {&InstalledOptions::AdvancedEncryption}, "Q130 is incompatible with Q161 or Q162"},
    {7, {&InstalledOptions::BasicEncryption}, "Q152 and Q140 are incompatible with Q130"},
    {7,
     {&InstalledOptions::AdvancedEncryption},
     "Q152 and Q140 are incompatible with Q161 or Q162"},
    {8, {&InstalledOptions::BasicEncryption}, "Q161 and Q162 are incompatible with Q130"},
    {8, {&InstalledOptions::FullEncryption}, "Q161 and Q162 are incompatible with Q152 or Q140"},
    {9,
     {&InstalledOptions::Signalling600, &InstalledOptions::Signalling1200,
      &InstalledOptions::SmartStatus},
     " Q180 is incompatible with VKD-600, VKD1200 and Smart Status     "},
    {9, {&InstalledOptions::VoiceStorage}, "Q180 is incompatible with Q192."},
    {10,
     {&InstalledOptions::PttIdEmergency, &InstalledOptions::Signalling1200,
      &InstalledOptions::SmartStatus},
     "Q171, Q172 and Q173 are incompatible with PTT/ID, VKD1200 and Smart Status"},
    {11,
     {&InstalledOptions::PttIdEmergency, &InstalledOptions::Signalling1200,
      &InstalledOptions::SmartStatus},
     "Q192 IS incompatible with PTT/ID, VKD1200 and Smart Status     "},
    {14,
     {&InstalledOptions::PttIdEmergency, &InstalledOptions::Signalling600,
      &InstalledOptions::SmartStatus},
     " Q221, Q222, Q223, Q224 are incompatible with  PTT/ID, VKD-600 and Smart Status"},
    {15,
     {&InstalledOptions::Signalling1200, &InstalledOptions::PttIdEmergency,
      &InstalledOptions::Signalling600, &InstalledOptions::VoiceStorage},
     "Q231 and Q232 are incompatible with Standard VKD1200, VKD600 and PTT/ID"},
};

// The message that refuses switching item's option on, or empty text.
std::string_view RefusalOf(const InstalledOptions& options, int item) {
  // An item may have more than one row, so the search goes on past a row that does not hold. With
  // only AdvancedEncryption on, item 6 passes its first row and gets the message of its second.
  for (const Conflict& conflict : kConflicts) {
    if (conflict.item != item) continue;
    for (Flag flag : conflict.with) {
      // Null must be tested first: reading through a null member pointer is undefined.
      if (flag != nullptr && (options.*flag).value) return conflict.message;
    }
  }
  // Items without a row (12, 13, 16 and 17) end here and are never refused.
  return {};
}

// A mode count as items 2 and 3 show it: a blank, the number, blanks to a
// width of five.
std::string CountText(int count) {
  // 7 gives a blank, one digit and three blanks; 12 gives a blank, two digits and two blanks. The
  // equal width lets 9 cover 10 completely when the count steps down.
  return " " + std::to_string(count) + (count > 9 ? "  " : "   ");
}

// The key legend at the rows given: increment and decrement, then the moves.
void DrawKeyLegend(host::Console& console, int step_row, int move_row) {
  // The escapes are the arrow glyphs of the PC character set. A hex escape takes in every hex
  // digit that follows it, so the blank after each one has to stay.
  console.WriteAt(1, step_row,
                  "     \x1A - Increment selected value           \x1B - Decrement selected value");
  console.WriteAt(
      1, move_row,
      "     \x18 - Move cursor up one line            \x19 - Move cursor down one line");
}

// Keeps bit 0 of RadioFlags in step with the band: set for band 1, cleared for any other, with the
// remaining bits left alone.
void SetLowBandFlag(CodePlug& plug) {
  uint8_t& flags = plug.Byte(map::RadioFlags);
  flags = plug.BandIndex == kLowBand ? (flags | kLowBandFlag) : (flags & ~kLowBandFlag);
}

}  // namespace

// Band 0 stands for no choice. Cursor moves, the N key and the standing error message all depend
// on this test.
bool SystemConfigurationScreen::BandChosen() const {
  const int band = context_.plug.BandIndex;
  return band >= 1 && band <= map::BandCount;
}

// Also called when the leaving question is answered with no, to put back the legend rows that the
// question overwrote.
void SystemConfigurationScreen::DrawLegend() {
  host::Console& console = Console();
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  DrawKeyLegend(console, 21, 22);
  console.WriteAt(30, 24, "N - Go to next screen");
  console.SetForeground(kLightGrey);
}

void SystemConfigurationScreen::DrawFrame() {
  DrawTitleRow(Console(), "SYSTEM CONFIGURATION", kHelpHint, kRadioName, 32);
  DrawLegend();
}

void SystemConfigurationScreen::DrawItem(int item) {
  const CodePlug& plug = context_.plug;
  std::string value;
  if (item == 1) {
    value = " " + std::string(BandName(plug.BandIndex)) + " ";
  } else if (item == 2) {
    value = CountText(plug.Byte(map::UserModeCount));
  } else if (item == 3) {
    value = CountText(option_count_);
  } else {
    value = YesNoText(context_.options.*kItemFlags[static_cast<size_t>(item - kFirstOptionItem)]);
  }
  Console().WriteAt(kLabelColumn, RowOf(item), kLabels[static_cast<size_t>(item - 1)]);
  Console().WriteAt(kValueColumn, RowOf(item), value);
}

void SystemConfigurationScreen::StepBand(bool increment) {
  CodePlug& plug = context_.plug;
  // ClearsMessageLine is false on item 1, so the message asking for a band has to be wiped here.
  ShowError(Console(), " ");
  int band = plug.BandIndex + (increment ? 1 : -1);
  // From 0, no band, an increment gives 1 and a decrement gives -1, which wraps to the last band.
  // One step either way therefore makes a valid choice.
  if (band < 1) band = map::BandCount;
  if (band > map::BandCount) band = 1;
  plug.BandIndex = static_cast<uint16_t>(band);
  SetLowBandFlag(plug);
}

// u user modes, t modes in all, o option modes, M the table's capacity.
void SystemConfigurationScreen::StepUserModes(bool increment) {
  CodePlug& plug = context_.plug;
  const int m = plug.MaxModes;
  const int o = option_count_;
  int u = plug.Byte(map::UserModeCount);
  int t = plug.Byte(map::TotalModeCount);
  if (increment) {
    ++u;
    ++t;
    // The option modes keep their number, so the user count wraps once the total passes the
    // capacity. With M = 10, o = 3 and u = 7 a step up makes t = 11, which becomes u = 1 and t =
    // 4.
    if (t > m) {
      u = 1;
      t = o + 1;
    }
  } else {
    --u;
    --t;
    // The wrap the other way: with the same M and o, a step down from u = 1 gives u = 7 and t =
    // 10. The user count thus never rests at 0.
    if (u == 0) {
      t = m;
      u = m - o;
    }
  }
  plug.Byte(map::UserModeCount) = static_cast<uint8_t>(u);
  plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(t);
}

// Steps the option mode count between 0 and the room the user modes leave, and moves the total
// with it so that total = user + option holds after every step.
void SystemConfigurationScreen::StepOptionModes(bool increment) {
  CodePlug& plug = context_.plug;
  const int m = plug.MaxModes;
  const int u = plug.Byte(map::UserModeCount);
  int t = plug.Byte(map::TotalModeCount);
  // Refers to the caller's variable, from which RunSystemConfiguration takes the final count after
  // the screen ends.
  int& o = option_count_;
  if (increment) {
    // With M = 10 and u = 7, a step up from o = 3 goes to o = 0 and t = 7, and a step down from 0
    // goes back to o = 3 and t = 10.
    if (t < m) {
      ++o;
      ++t;
    } else {
      o = 0;
      t = u;
    }
  } else if (o == 0) {
    o = m - u;
    t = m;
  } else {
    --o;
    --t;
  }
  plug.Byte(map::TotalModeCount) = static_cast<uint8_t>(t);
}

void SystemConfigurationScreen::ToggleOption(int item) {
  InstalledOptions& options = context_.options;
  OptionFlag& flag = options.*kItemFlags[static_cast<size_t>(item - kFirstOptionItem)];
  // Conflicts are tested only on the way on. Switching off is always allowed, which is how the
  // technician clears the way for a refused option.
  if (!flag.value) {
    const std::string_view refusal = RefusalOf(options, item);
    if (!refusal.empty()) {
      ShowError(Console(), refusal);
      return;
    }
  }
  flag.value = !flag.value;
  // Front/rear writes its code plug byte at once and VRS picks its variant; for the other items
  // only the flag changes here.
  if (item == kFrontRearItem) {
    context_.plug.Byte(map::FrontRearByte) = flag.value ? kFrontRearFitted : 0x00;
  } else if (item == kVrsItem) {
    // Off forces variant 1 and on brings back the saved one, so toggling VRS off and on again does
    // not lose it.
    options.VrsVariant = flag.value ? options.VrsVariantSaved : 1;
  }
}

void SystemConfigurationScreen::ChangeItem(int item, bool increment) {
  switch (item) {
    case 1:
      StepBand(increment);
      break;
    case 2:
      StepUserModes(increment);
      break;
    case 3:
      StepOptionModes(increment);
      break;
    default:
      ToggleOption(item);
      break;
  }
}

void SystemConfigurationScreen::ShowHelp(int item) {
  host::Console& console = Console();
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.Clear();
  console.WriteAt(18, 1, "Press  N  to return to SYSTEM CONFIGURATION");
  DrawKeyLegend(console, 20, 22);
  console.WriteAt(30, 24, "N - Go to next screen");
  console.SetForeground(kLightGrey);
  ShowHelpSection(context_.host, "KVCONFIG.HLP", item);
  ReadCommandKey(console, 6);
}

// Puts the message back before a key is read for as long as no band is chosen.
void SystemConfigurationScreen::BeforeKey() {
  if (!BandChosen()) ShowError(Console(), kNoBand);
}

bool SystemConfigurationScreen::OtherKey(KeyClass key) {
  // False keeps the screen open, so N has no effect until a band is chosen.
  if (key != KeyN || !BandChosen()) return false;
  host::Console& console = Console();
  ClearRows(console, 21, 24);
  console.SetForeground(kWhite);
  console.WriteAt(1, 21, "        Are you sure that the information entered is correct ?");
  console.SetForeground(kLightGrey);
  console.WriteAt(1, 22, "        Once this screen is exited, its selections may not be");
  console.WriteAt(1, 23, "        changed unless the program is reinitialized.         ");
  console.SetForeground(kWhite);
  console.WriteAt(1, 24, "                     Press - Y (yes) or N (no)                ");
  console.SetForeground(kLightGrey);
  // True ends Run, and RunSystemConfiguration then starts the reshape.
  if (AskYesNo(console)) return true;
  // Row 24 is cleared with the others: the leaving key's line alone would
  // leave the start of the question standing beside it.
  ClearRows(console, 21, 24);
  DrawLegend();
  return false;
}

void RunSystemConfiguration(OptionContext& context, bool& OutOfRangeFlag) {
  CodePlug& plug = context.plug;
  OutOfRangeFlag = false;
  // A band number the table does not name counts as none chosen.
  if (!(plug.BandIndex >= 1 && plug.BandIndex <= map::BandCount)) plug.BandIndex = 0;

  // The total byte counts user and option modes together: 12 in all with 8 user modes means 4
  // option modes.
  const int old_user = plug.Byte(map::UserModeCount);
  const int old_option = plug.Byte(map::TotalModeCount) - old_user;
  int option_count = old_option;
  LoadInstalledOptions(plug, context.options);

  // The count rules and the reshape rely on 1 <= user <= total <= MaxModes;
  // a code plug without them is refused like one with foreign frequencies.
  if (old_user < 1 || old_option < 0 || old_user + old_option > plug.MaxModes) {
    // Leaves before the screen is shown, with the mode counts as they were.
    OutOfRangeFlag = true;
    return;
  }

  SystemConfigurationScreen screen(context, option_count);
  screen.Run(1);

  context.host.console.Clear();
  // Stepping changed only the counts, not the mode records, so the old counts are still needed to
  // tell how the records lie.
  ApplyModeCounts(plug, old_user, old_option, option_count);
  // This may set the flag, but the steps below still run and the caller sees it only after the
  // return.
  CheckModeFrequencies(plug, OutOfRangeFlag);
  ApplyOptionChanges(plug, context.options, old_user);
  RebuildSlavedBits(plug);
  // The user count may have shrunk: with home mode 8 and 5 user modes left, the home mode falls
  // back to 1.
  if (plug.Byte(map::HomeMode) > plug.Byte(map::UserModeCount)) plug.Byte(map::HomeMode) = 1;
  // Repeated here because a technician who keeps the stored band never passes through StepBand.
  SetLowBandFlag(plug);
  // Raises a lower value to 7 and leaves a higher one as it is.
  if (plug.Byte(map::HeaderByte6) < kLowestHeaderByte6) {
    plug.Byte(map::HeaderByte6) = kLowestHeaderByte6;
  }
}
