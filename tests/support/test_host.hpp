#pragma once
// An in-memory host for tests: scripted keys, recorded beeps, a memory
// printer. A test types its keys, runs the routine under test through
// RunScript (which stops quietly when the script is used up) and asserts on
// the screen.

#include <functional>
#include <string>
#include <vector>

#include "host/dos_files.hpp"
#include "host/host.hpp"
#include "host/scripted_terminal.hpp"

struct TestHost {
  host::ScriptedTerminal terminal;
  host::Console console{terminal};
  host::MemoryPrinter printer;
  host::Host host{console, printer};

  host::TextScreen& Screen() { return console.Screen(); }
  // Runs body; returns false when it ended because the key script ran out.
  bool RunScript(const std::function<void()>& body);
  // Text at (column, row), length characters.
  std::string Text(int column, int row, int length) const;
  std::string Row(int row) const;
  // True when some row of the screen contains text.
  bool ScreenContains(const std::string& text) const;
};

// Lets the host find the help files and worksheets shipped in assets/ (as an
// installed program does). False when the source folder is not known
// (KV_SOURCE_DIR unset).
bool UseShippedTexts(TestHost& t, host::DosFiles& files);

// The text without its leading and trailing blanks.
std::string Trim(const std::string& text);
// The messages row 25 showed, in order: at each key request and at the end.
std::vector<std::string> MessageHistory(const TestHost& t);
