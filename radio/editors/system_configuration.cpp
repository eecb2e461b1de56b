#include "radio/editors/system_configuration.hpp"

#include "radio/model/installed_options.hpp"

void RunSystemConfiguration(OptionContext& context, bool& OutOfRangeFlag) {
  // Until the screen is built: the option flags the menu reads.
  LoadInstalledOptions(context.plug, context.options);
  OutOfRangeFlag = false;
}
