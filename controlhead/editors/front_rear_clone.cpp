/*
 * Turns the programming of one control head into a companion program for the other, in place.
 * RunCloneScreen first sets the selection from the image's unit type, then shows a two-option
 * screen that changes nothing itself. When the screen returns with the cursor on the clone option,
 * CloneFrontRear erases the ports and switches the unit identity. The selection is passed by
 * reference, so the caller sees it change too.
 */
#include "controlhead/editors/front_rear_clone.hpp"

#include <string>
#include <string_view>

#include "common/files/item_list.hpp"
#include "controlhead/editors/vip_ports.hpp"

namespace map = ControlHeadMap;

namespace {

enum CloneScreenItem : int { ExitOption = 1, CloneOption = 2 };

class CloneScreen final : public ItemList {
 public:
  CloneScreen(host::Console& console, HeadUnit unit, bool bad_unit_type)
      : ItemList(console), unit_(unit), bad_unit_type_(bad_unit_type) {}

 private:
  int ItemCount() const override { return 2; }
  void DrawFrame() override {
    host::Console& console = Console();
    console.SetBackground(kBlack);
    console.SetForeground(kWhite);
    console.WriteAt(23, 3, "FRONT/REAR CONTROL HEAD (Q240)");
    console.SetForeground(kLightGrey);
    console.WriteAt(5, 5, "SELECT CLONE FRONT/REAR TO CONVERT THE CURRENT EEPROM PROGRAMMING INTO");
    console.WriteAt(5, 6, "A COMPANION PROGRAM FOR THE OTHER CONTROL UNIT.  ALL KEY, BUTTON, AND");
    console.WriteAt(5, 7, "NAME PROGRAMMING WILL BE UNCHANGED ");
    console.WriteAt(5, 8, "IMPORTANT, EDIT THE VIP OUTPUTS TO ADD THE SPEAKER POD AFTER CLONING.");
    console.SetForeground(kWhite);
    // Continues the grey sentence on row 7: that text is 35 characters from column 5, so this
    // white part must begin at column 40.
    console.WriteAt(40, 7, "BUT, VIP PROGRAMMING WILL BE ERASED.");
    console.WriteAt(7, 22,
                    std::string(1, '\x18') + " - Move curser                              " +
                        '\x19' + " - Move curser");
    console.WriteAt(26, 23, "N - Go to next screen");
    NormalVideo(console);
  }
  void DrawItem(int item) override {
    if (item == ExitOption) {
      Console().WriteAt(13, 11, " EXIT back to the MAIN MENU and MAKE NO CHANGES ");
    } else {
      // Both texts are 48 characters long, the same as the EXIT line, so the two options line up.
      Console().WriteAt(13, 12,
                        unit_ == HeadUnit::Front
                            ? "   CLONE the FRONT PROGRAM as a REAR PROGRAM    "
                            : "   CLONE the REAR PROGRAM as a FRONT PROGRAM    ");
    }
  }
  // Every arrow takes the cursor to the other option.
  int MoveTarget(KeyClass key, int from) const override {
    switch (key) {
      case KeyUp:
      case KeyDown:
      case KeyRight:
      case KeyLeft:
        return from == ExitOption ? CloneOption : ExitOption;
      default:
        return 0;
    }
  }
  void ChangeItem(int /*item*/, bool /*increment*/) override {}
  // H has no help here; the screen is only drawn again.
  void ShowHelp(int /*item*/) override {}
  int KeySet() const override { return 1; }
  // The bad unit type's message stands over the screen until the first key.
  void BeforeKey() override {
    if (bad_unit_type_)
      ShowError(Console(), "BAD DATA FOUND - Select the INPUT SELECTION and start again.");
    // Dropped after the first pass, so later keys do not bring the message back.
    bad_unit_type_ = false;
  }

  HeadUnit unit_;
  bool bad_unit_type_;
};

}  // namespace

// The decoded functions are thrown away; the calls are made for their clearing. They must come
// before SetUnitIdentity, because the SPEAKER POD record is matched with a byte derived from the
// unit type still in the image.
void CloneFrontRear(ControlHeadImage& image, HeadUnit& UnitSelection) {
  DecodeVipInputs(image, true);
  DecodeVipOutputs(image, true);
  UnitSelection = UnitSelection == HeadUnit::Rear ? HeadUnit::Front : HeadUnit::Rear;
  SetUnitIdentity(image, UnitSelection);
}

void RunCloneScreen(HeadEditorContext& context, HeadUnit& UnitSelection) {
  host::Console& console = context.host.console;
  HideCursor(console);
  const uint8_t unit_type = context.image.Byte(map::UnitType);
  const bool bad_unit_type = unit_type != map::FrontUnitType && unit_type != map::RearUnitType;
  if (unit_type == map::FrontUnitType) UnitSelection = HeadUnit::Front;
  if (unit_type == map::RearUnitType) UnitSelection = HeadUnit::Rear;
  CloneScreen screen(console, UnitSelection, bad_unit_type);
  screen.Run(ExitOption);
  // The choice is read from where the cursor stood when Run returned.
  if (screen.CurrentItem() == CloneOption) CloneFrontRear(context.image, UnitSelection);
  NormalVideo(console);
  console.Clear();
}
