#pragma once
// The pattern every option editor follows: a fixed list of items, one
// highlighted line, the arrows to move and to step a value, H for the help
// panel, N to leave. A screen supplies its title, its items and what a step
// does to each; OptionScreen::Run is the loop they all share.

#include <string>
#include <string_view>

#include "host/host.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"

// What an option screen works on, handed down from the program's state.
struct OptionContext {
  host::Host& host;
  CodePlug& plug;
  InstalledOptions& options;
};

// The keys of an option screen, and None before the first key and after help.
enum class OptionKey { None, Up, Down, Enter, Increment, Decrement, Next, Help };

// Waits for an option-screen key: Up (Up arrow, "8"), Down (Down arrow, "2"),
// Enter, Increment (Right arrow, "6"), Decrement (Left arrow, "4"), Next
// ("N"), Help ("H"); other keys beep.
OptionKey ReadOptionKey(host::Console& console);

// " YES " / " NO  ", the width every yes/no value takes.
std::string_view YesNoText(bool yes);
// text cut or padded with blanks to width, so a shorter value overwrites a
// longer one.
std::string PadValue(std::string_view text, int width);

// Row 1 of an option screen: title at column 1 and the help hint at column
// 65 in white, the radio name at radio_column in light grey.
void DrawOptionTitle(host::Console& console, std::string_view title, std::string_view help_hint,
                     std::string_view radio_name, int radio_column);

inline constexpr std::string_view kRadioName = "Conventional ORLIND K4400";
inline constexpr std::string_view kHelpHint = "H  for help";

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

class OptionScreen {
 public:
  explicit OptionScreen(OptionContext& context) : context_(context) {}
  virtual ~OptionScreen() = default;
  OptionScreen(const OptionScreen&) = delete;
  OptionScreen& operator=(const OptionScreen&) = delete;

  // The editing loop, from a cleared screen with item 1 current until N;
  // then Leaving() runs (the slaved-bit reconciliation of the screen).
  void Run();
  // Writes the title line, every item in normal colours, then the current
  // one highlighted; clears nothing.
  void DrawScreen(int current);

  int CurrentItem() const { return current_; }
  OptionKey LastKey() const { return last_key_; }

 protected:
  virtual int ItemCount() const = 0;
  virtual void DrawTitle() = 0;
  // One item's label and value in the colours already set.
  virtual void DrawItem(int item) = 0;
  // Increment (true) or Decrement (false) on the item; may show a rule's
  // message and leave the value, and may redraw dependent items with
  // DrawNormal.
  virtual void ChangeItem(int item, bool increment) = 0;
  virtual OptionHelp HelpFor(int item) const = 0;
  // Items the cursor skips with Up, Down and Enter (headings, rows that read
  // N/A, rows that do not exist at the moment). DrawScreen still draws them:
  // DrawItem writes what such a row shows, blanks for one that does not exist.
  virtual bool ItemShown(int /*item*/) const { return true; }
  // Most screens move only once a band is selected.
  virtual bool MovesNeedBand() const { return true; }
  virtual bool ClearsMessageLine() const { return true; }
  // Before the first draw (e.g. taking the slaved-bit counts) and after N.
  virtual void Entered() {}
  virtual void Leaving() {}

  void DrawNormal(int item);
  void DrawHighlighted(int item);

  OptionContext& context_;
  host::Console& Console() { return context_.host.console; }
  CodePlug& Plug() { return context_.plug; }

 private:
  // The next shown item from current in direction step (+1 or -1), wrapping.
  int NextShown(int from, int step) const;
  void Move(int step);

  int current_ = 1;
  OptionKey last_key_ = OptionKey::None;
};
