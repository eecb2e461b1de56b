#pragma once
// What a radio editor test starts from: an in-memory host, a blank code plug
// of one size in band 8 (UHF 450-470), the code tables, and the
// OptionContext an editor runs on.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"
#include "radio/options/option_screen.hpp"
#include "tests/support/test_host.hpp"

class EditorFixture : public ::testing::Test {
 protected:
  explicit EditorFixture(uint8_t size_class = kSize2K) {
    BlankCodePlug(plug, size_class);
    SetModeLimits(plug, size_class);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
    BuildCodeTables(codes);
  }

  // The fixture's code plug and options on another host (a fresh screen
  // for one case of a table).
  OptionContext ContextOn(TestHost& host) {
    return {host.host, plug, options, codes, mode_edit_started};
  }

  // Types keys on host and runs editor there; false when the keys ran out
  // before the editor returned.
  bool RunOn(TestHost& host, const std::string& keys,
             const std::function<void(OptionContext&)>& editor) {
    OptionContext on = ContextOn(host);
    host.terminal.Type(keys);
    return host.RunScript([&] { editor(on); });
  }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
  OptionContext context{t.host, plug, options, codes, mode_edit_started};
};
