#pragma once
// The pattern every option editor follows: a fixed list of items, one
// highlighted line, the arrows to move and to step a value, H for the help
// panel, N to leave. A screen supplies its title, its items and what a step
// does to each; OptionScreen::Run is the loop they all share.

#include <string>
#include <string_view>
#include <vector>

#include "common/files/item_list.hpp"
#include "host/host.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"

// What the radio programmer's editors and option screens work on, handed
// down from the program's state.
struct OptionContext {
  host::Host& host;
  CodePlug& plug;
  InstalledOptions& options;
  // The PL, DPL and repeater tone tables, built once at start-up.
  const CodeTables& codes;
  // Set once per input cycle when per-mode advanced encryption editing has
  // begun; the radio-wide advanced encryption screens are then view-only.
  bool& ModeEditStarted;
};

// The title row of the later option screens (single tone, DTMF, vehicular
// repeater, 1200-series) writes the help hint and the radio name so.
inline constexpr std::string_view kHelpHintCapital = "H for Help";
inline constexpr std::string_view kRadioNameSpaced = "Conventional ORLIND K 4400";

// " YES " / " NO  ", the width every yes/no value takes.
std::string_view YesNoText(bool yes);

// Where a value text goes: the option's screen, or its section of the data
// printout, which words some values differently.
enum class ValueFor { Screen, Printout };

// One item row of an option's printed section: the label as the printout
// words it and the value as the option's screen code decodes it.
struct ReportRow {
  std::string label;
  std::string value;
  bool operator==(const ReportRow&) const = default;
};
using ReportRows = std::vector<ReportRow>;
// "YES" / "NO " on the printout.
std::string_view ReportYesNo(bool yes);
// Row 1 of an option screen (DrawTitleRow): title at column 1 and the help
// hint at column 65 in white, the radio name at radio_column in light grey.
void DrawOptionTitle(host::Console& console, std::string_view title, std::string_view help_hint,
                     std::string_view radio_name, int radio_column);

// The help panel: the return line of return_kind on row 1, the key legend,
// then section `section` of the help file prefix + "INFO.HLP"; waits for N.
void ShowOptionHelp(OptionContext& context, std::string_view prefix, int section, int return_kind);
// The return line of a return kind (empty for kind 10 and unknown kinds).
std::string_view OptionHelpReturnLine(const InstalledOptions& options, int return_kind);

// Where H on an item leads.
struct OptionHelp {
  std::string_view prefix;  // two letters
  int section = 1;
  int return_kind = 10;
};

// An option screen: the item-list loop with the option title row, the option
// help panel, the band rule and the slaved-bit reconciliation on leaving.
class OptionScreen : public ItemList {
 public:
  explicit OptionScreen(OptionContext& context)
      : ItemList(context.host.console), context_(context) {}

  // The editing loop, from a cleared screen with item `first` current until
  // N; then Leaving() runs (the slaved-bit reconciliation of the screen).
  void Run(int first = 1);

 protected:
  virtual void DrawTitle() = 0;
  virtual OptionHelp HelpFor(int item) const = 0;
  // Most screens move only once a band is selected.
  virtual bool MovesNeedBand() const { return true; }
  // Before the first draw (e.g. taking the slaved-bit counts) and after N.
  virtual void Entered() {}
  virtual void Leaving() {}

  OptionContext& context_;
  CodePlug& Plug() { return context_.plug; }

 private:
  void DrawFrame() final { DrawTitle(); }
  void ShowHelp(int item) final;
  bool CanMove() const final { return !MovesNeedBand() || context_.plug.BandIndex != 0; }
};
