#include "tests/support/test_host.hpp"

bool TestHost::RunScript(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const host::ScriptEnded&) {
    return false;
  }
}

std::string TestHost::Text(int column, int row, int length) const {
  return console.Screen().TextAt(column, row, length);
}

std::string TestHost::Row(int row) const { return console.Screen().RowText(row); }

bool TestHost::ScreenContains(const std::string& text) const {
  for (int row = 1; row <= host::kRows; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}
