#pragma once
// What the option screen tests share: a blank 2K code plug with a band and
// 16 user modes of 20, the installed options, and a run of an option editor
// over typed keys on a fresh in-memory terminal that finds the shipped help
// texts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/dos_files.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"
#include "radio/options/option_screen.hpp"
#include "tests/support/test_host.hpp"

// An option editor as the SYSTEM MENU runs it.
using OptionEditor = std::function<void(OptionContext&)>;

class OptionEditorTest : public ::testing::Test {
 protected:
  OptionEditorTest() {
    BlankCodePlug(plug, kSize2K);
    SetModeLimits(plug, kSize2K);
    TakeWorkingCopies(plug);
    plug.BandIndex = 8;
    plug.Byte(CodePlugMap::UserModeCount) = 16;
    plug.Byte(CodePlugMap::TotalModeCount) = 20;
  }

  // Runs the editor over keys (which must leave it) on a fresh terminal.
  TestHost& Run(const OptionEditor& editor, const std::string& keys) {
    runs.emplace_back(std::make_unique<TestHost>());
    TestHost& t = *runs.back();
    UseShippedTexts(t, files);
    OptionContext context{t.host, plug, options, codes, mode_edit_started};
    t.terminal.Type(keys);
    EXPECT_TRUE(t.RunScript([&] { editor(context); })) << "keys: " << keys;
    return t;
  }

  // Text at (column, row) of the k-th screen the run waited on a key.
  static std::string ShotText(const TestHost& t, size_t k, int column, int row, int length) {
    return t.terminal.Snapshots().at(k).TextAt(column, row, length);
  }
  static bool HighlightedAt(const host::TextScreen& screen, int column, int row) {
    return screen.At(column, row).Background() == 7 && screen.At(column, row).Foreground() == 0;
  }

  std::vector<std::unique_ptr<TestHost>> runs;
  host::DosFiles files;
  CodePlug plug;
  InstalledOptions options;
  CodeTables codes;
  bool mode_edit_started = false;
};
