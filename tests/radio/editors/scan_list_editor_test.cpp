// The scan list editor driven with scripted keys.

#include "radio/editors/scan_list_editor.hpp"

#include <gtest/gtest.h>

#include "radio/model/mode_table.hpp"
#include "tests/support/test_host.hpp"

namespace {

class ScanListEditorTest : public ::testing::Test {
 protected:
  ScanListEditorTest() {
    BlankCodePlug(plug, kSize8K);
    SetModeLimits(plug, kSize8K);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
    WriteScanPlan(plug, 1, ScanPlan{});
  }

  void Run(int mode, int users) {
    ASSERT_TRUE(t.RunScript([&] { ScanListEditor(context, mode, users); }));
  }

  TestHost t;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
  OptionContext context{t.host, plug, options, codes, mode_edit_started};
};

TEST_F(ScanListEditorTest, ThreeStepsWriteThePlan) {
  t.terminal.Press(host::ext::Right).Type("\r").Type("N");           // P1 = 2
  t.terminal.Press(host::ext::Right).Type("\r").Type("N");           // P2 = 3
  t.terminal.Press(host::ext::Right).Type("\r").Type("0").Type("N");  // NP 4
  Run(1, 20);
  const ScanPlan plan = ReadScanPlan(plug, 1);
  EXPECT_EQ(plan.PriorityOne, 2);
  EXPECT_EQ(plan.PriorityTwo, 3);
  EXPECT_TRUE(plan.OnNpList(4));
}

}  // namespace
