#pragma once
// The system configuration step that every acquired code plug passes before
// the SYSTEM MENU: band, mode counts and installed options, then the reshape
// of the code plug to the choices.

#include "common/files/item_list.hpp"
#include "radio/options/option_screen.hpp"

// The SYSTEM CONFIGURATION screen: item 1 the band, items 2 and 3 the user
// and option mode counts, items 4 to 17 the installed options. The band and
// the counts go into the code plug as they are stepped, the option flags
// into InstalledOptions; the cursor stays on item 1 and N is refused until
// a band is chosen. Run returns once the technician has confirmed with Y.
class SystemConfigurationScreen : public ItemList {
 public:
  // option_count is the working option mode count, held by the caller.
  SystemConfigurationScreen(OptionContext& context, int& option_count)
      : ItemList(context.host.console), context_(context), option_count_(option_count) {}

  static constexpr int kItems = 17;

 protected:
  int ItemCount() const override { return kItems; }
  void DrawFrame() override;
  void DrawItem(int item) override;
  void ChangeItem(int item, bool increment) override;
  void ShowHelp(int item) override;
  bool CanMove() const override { return BandChosen(); }
  bool ClearsMessageLine() const override { return CurrentItem() != 1; }
  void BeforeKey() override;
  bool OtherKey(KeyClass key) override;

 private:
  bool BandChosen() const;
  void StepBand(bool increment);
  void StepUserModes(bool increment);
  void StepOptionModes(bool increment);
  void ToggleOption(int item);
  // Rows 21, 22 and 24 of the screen: the key legend and the leaving key.
  void DrawLegend();

  OptionContext& context_;
  int& option_count_;
};

// Runs the SYSTEM CONFIGURATION screen until the technician confirms, then
// reshapes the code plug. OutOfRangeFlag is set when stored frequencies do
// not fit the chosen band, or when the mode counts of the code plug are not
// ones the screen can work with; the shell then refuses the code plug.
void RunSystemConfiguration(OptionContext& context, bool& OutOfRangeFlag);
