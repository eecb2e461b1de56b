/*
 * Lets the user give each vehicle interface port a function and stores the result. RunVipEditor
 * takes the port records out of the image into VipWorkingPorts, and VipScreen edits that state
 * through references. N runs the rule check, and a clean result lets the ports be written back.
 * The check stays in the screen object, where the pages shown afterwards read it. The image lacks
 * its port records from the first decode until StoreVipSettings.
 */
#include "controlhead/editors/vip_editor.hpp"

#include <functional>
#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "controlhead/editors/dek_buttons.hpp"
#include "controlhead/editors/vip_ports.hpp"

namespace map = ControlHeadMap;
namespace In = VipInputFunction;

namespace {

constexpr std::string_view kTitle = "VEHICLE INTERFACE PORT PROGRAMMING";
constexpr int kRadioColumn = 38;
constexpr int kHelpColumn = 68;
constexpr std::string_view kVrsRefusal = "VRS requires an Eight K EEProm (Q250).";
constexpr int kPortsPerUnit = map::PortsPerUnit;
constexpr int kLinesPerUnit = 2 * kPortsPerUnit;

// The port editor's working state: the ports' functions while their
// records are out of the image.
struct VipWorkingPorts {
  int units = 0;
  VipPortFunctions inputs{};
  VipPortFunctions outputs{};
};

// The port on a line: lines 1-3 are inputs 1-3, 4-6 outputs 1-3, 7-9
// inputs 4-6, 10-12 outputs 4-6.
struct PortLine {
  bool input;
  int port;
};

PortLine PortOfLine(int line) {
  const int unit = (line - 1) / kLinesPerUnit;
  const int within = (line - 1) % kLinesPerUnit;
  return {within < kPortsPerUnit, unit * kPortsPerUnit + within % kPortsPerUnit + 1};
}

// The next (or previous) function of a port: none, 1, 2, ..., last, none.
ButtonFunction StepFunction(ButtonFunction function, int last, bool forward) {
  // None counts as place 0 in a ring of last + 1 places. Adding last is the same as going back
  // one: with last 4, none goes to (0 + 4) % 5 = 4, and 1 goes to (1 + 4) % 5 = 0, which is none
  // again.
  const int place = function == kNoVipFunction ? 0 : function;
  const int next = (place + (forward ? 1 : last)) % (last + 1);
  return next == 0 ? kNoVipFunction : static_cast<ButtonFunction>(next);
}

// The function must be none or one from the matching catalogue: the input entry is used as found,
// and output function f is read at index f - 1.
std::string FunctionText(ButtonFunction function, bool input) {
  if (function == kNoVipFunction) return "NO FUNCTION              ";
  const std::string_view name = input ? FindCatalogueEntry(VipInputCatalogue, function)->name
                                      : VipOutputCatalogue[function - 1].name;
  return std::string(name) + " ";
}

// The title row of the editor and of its pages.
void DrawVipTitle(host::Console& console) {
  DrawTitleRow(console, kTitle, kHelpHint, kRadioName, kRadioColumn, kHelpColumn);
}

class VipScreen final : public ItemList {
 public:
  VipScreen(HeadEditorContext& context, VipWorkingPorts& ports)
      : ItemList(context.host.console), context_(context), ports_(ports) {}

  // Result of the latest N that got as far as the rules; RunVipEditor reads it after Run to choose
  // the reminders.
  VipRuleCheck check;

 private:
  bool TwoK() const { return context_.image.SizeClass == HeadSize::TwoK; }
  // Returns a reference into the working ports, so ChangeItem edits them in place. Ports count
  // from 1 and the arrays from 0.
  ButtonFunction& FunctionOn(int line) {
    const PortLine p = PortOfLine(line);
    return (p.input ? ports_.inputs : ports_.outputs)[static_cast<size_t>(p.port - 1)];
  }
  // A 2K head has no VRS: an input set to VRS SWITCH holds the cursor.
  bool RefusesVrs(int line) {
    if (!TwoK() || !PortOfLine(line).input || FunctionOn(line) != In::VrsSwitch) return false;
    ShowError(Console(), kVrsRefusal);
    Beep(Console());
    return true;
  }

  // Two lines per port: 6 for the head or a single DEK unit, 12 for two units.
  int ItemCount() const override { return VipPortCount(ports_.units) * 2; }
  void DrawFrame() override {
    host::Console& console = Console();
    DrawVipTitle(console);
    console.SetForeground(kWhite);
    console.WriteAt(14, 4,
                    ports_.units == 0 ? "  PORT              FUNCTION              VIP PIN #"
                                      : "DEK UNIT 1          FUNCTION            DEK VIP PIN #");
    if (ports_.units == kMostDekUnits) {
      console.WriteAt(14, 14, "DEK UNIT 2          FUNCTION            DEK VIP PIN #");
    }
    NormalVideo(console);
  }
  void DrawItem(int line) override {
    const PortLine p = PortOfLine(line);
    const int row = line <= kLinesPerUnit ? line + 5 : line + 9;
    Console().WriteAt(12, row,
                      std::string(p.input ? " VIP INPUT  " : " VIP OUTPUT ") +
                          std::to_string(p.port) + "        " +
                          FunctionText(FunctionOn(line), p.input));
    Console().WriteAt(
        51, row, p.input ? VipInputPin(ports_.units, p.port) : VipOutputPin(ports_.units, p.port));
  }
  void ChangeItem(int line, bool increment) override {
    const bool input = PortOfLine(line).input;
    ButtonFunction& function = FunctionOn(line);
    function = StepFunction(function, input ? kVipInputFunctions : kVipOutputFunctions, increment);
  }
  void ShowHelp(int /*line*/) override {
    ShowHeadEditorHelp(context_,
                       "           Press  N  to return to VEHICLE INTERFACE PORT PROGRAMMING",
                       {{20, ArrowLegend('\x1A', " - Edit selected value                    ",
                                         '\x1B', " - Edit selected value")},
                        {22, ArrowLegend('\x18', " - Move cursor up                         ",
                                         '\x19', " - Move cursor down")}},
                       "KHPorts.hlp", 1);
  }
  // Right and Left may step through VRS SWITCH on a 2K head, since the functions form one ring;
  // the refusal comes when the cursor tries to leave the line.
  bool MayLeaveItem(int line) override { return !RefusesVrs(line); }
  bool OtherKey(KeyClass key) override {
    if (key != KeyN) return false;
    // N would store VRS on a 2K head from a line the cursor never left.
    for (int line = 1; line <= ItemCount(); ++line) {
      if (RefusesVrs(line)) return false;
    }
    // The rules look at all ports together, so they wait for N; while ports are being edited, a
    // half-finished horn pair is normal.
    check = CheckVipRules(ports_.inputs, ports_.outputs, ports_.units);
    if (check.error.empty()) return true;
    NormalVideo(Console());
    Console().Clear();
    // The screen is rebuilt before the message so that the error stands over a fresh copy, with
    // the cursor's line unchanged and the working ports kept for correction.
    DrawScreen(CurrentItem());
    ShowError(Console(), check.error);
    return false;
  }

  HeadEditorContext& context_;
  VipWorkingPorts& ports_;
};

// The warning and reminder pages: shown until N, drawn again after any
// other key.
void ShowVipPage(host::Console& console, const std::function<void()>& draw_body) {
  for (;;) {
    NormalVideo(console);
    console.Clear();
    ShowError(console, " ");
    DrawVipTitle(console);
    NormalVideo(console);
    console.WriteAt(30, 24, "Press N to continue");
    console.SetForeground(kWhite);
    draw_body();
    NormalVideo(console);
    if (ReadCommandKey(console, 4) == KeyN) return;
  }
}

// Also carries the duplicate reminders, because RunVipEditor shows either this page or
// ShowReminders, not both. EmergencySwitchPlace supplies the start of the second line, which
// completes the sentence begun on row 10.
void ShowEmergencyWarning(host::Console& console, const VipWorkingPorts& ports,
                          const VipRuleCheck& check) {
  ShowVipPage(console, [&] {
    if (ports.units == kMostDekUnits) {
      if (check.input_reminder) {
        console.WriteAt(1, 18, "  Reminder :  Duplicate input VIPs exist on each DEK Unit.");
      }
      if (check.output_reminder) {
        console.WriteAt(1, 20, "  Reminder :  Duplicate output VIPs exist on each DEK Unit.");
      }
    }
    console.WriteAt(1, 10,
                    "              The Emergency Switch (normally closed) must be connected ");
    console.WriteAt(1, 11,
                    std::string(EmergencySwitchPlace(ports.inputs, ports.units)) +
                        "prior to the completion of programming. ");
    console.WriteAt(1, 12, "              Failure to do so will cause the radio to automatically ");
    console.WriteAt(1, 13, "              transmit an Emergency Alert upon the conclusion of ");
    console.WriteAt(1, 14, "              programming verification. ");
  });
}

void ShowReminders(host::Console& console, const VipRuleCheck& check) {
  ShowVipPage(console, [&] {
    if (check.input_reminder) {
      console.WriteAt(1, 8, "       Reminder :  Duplicate input VIPs exist on each DEK Unit.");
    }
    if (check.output_reminder) {
      console.WriteAt(1, 13, "       Reminder :  Duplicate output VIPs exist on each DEK Unit.");
    }
  });
}

}  // namespace

void RunVipEditor(HeadEditorContext& context) {
  ControlHeadImage& image = context.image;
  VipWorkingPorts ports;
  ports.units = DekUnits(image);
  // The old records have to be out before storing: StoreVipSettings skips a port without a
  // function, so a port set to none would otherwise keep its former record.
  ports.inputs = DecodeVipInputs(image, true);
  ports.outputs = DecodeVipOutputs(image, true);
  // Outputs found for ports the units do not have are not shown and not
  // stored again; they must not count in the rules either.
  for (int port = VipPortCount(ports.units) + 1; port <= kVipPorts; ++port) {
    ports.outputs[static_cast<size_t>(port - 1)] = kNoVipFunction;
  }
  VipScreen screen(context, ports);
  screen.Run(1);
  StoreVipSettings(image, ports.inputs, ports.outputs, ports.units);
  // Reads the stored records back, this time without clearing them, so the emergency warning
  // follows what the image now holds.
  ports.inputs = DecodeVipInputs(image);
  host::Console& console = context.host.console;
  if (FirstEmergencyInput(ports.inputs) != 0) {
    ShowEmergencyWarning(console, ports, screen.check);
  } else if (ports.units == kMostDekUnits &&
             (screen.check.input_reminder || screen.check.output_reminder)) {
    ShowReminders(console, screen.check);
  }
}
