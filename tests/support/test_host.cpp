/*
 * Runs a routine on scripted keys and reads back what it displayed. Row and Text see only the
 * current screen; MessageHistory also walks the terminal's snapshots.
 */
#include "tests/support/test_host.hpp"

#include <cstdlib>

bool TestHost::RunScript(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const host::ScriptEnded&) {
    // Other exceptions pass through to the caller.
    return false;
  }
}

std::string TestHost::Text(int column, int row, int length) const {
  return console.Screen().TextAt(column, row, length);
}

std::string TestHost::Row(int row) const {
  return console.Screen().RowText(row);
}

bool TestHost::ScreenContains(const std::string& text) const {
  for (int row = 1; row <= host::kRows; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // The last non-blank exists because first was found: "  ab " gives 4 - 2 - 1 + 1...
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> MessageHistory(const TestHost& t) {
  std::vector<std::string> seen;
  auto note = [&seen](const std::string& row) {
    const std::string text = Trim(row);
    // Blank rows are skipped before comparing, so A, blank, A yields a single A, while A, B, A
    // yields three entries.
    if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
  };
  for (const host::TextScreen& screen : t.terminal.Snapshots()) note(screen.RowText(25));
  note(t.Row(25));
  return seen;
}

bool UseShippedTexts(TestHost& t, host::DosFiles& files) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  if (source == nullptr) return false;
  // Stores a pointer, so files must outlive its use by t.host.
  t.host.files = &files;
  t.host.text_folders = {std::string(source) + "/assets"};
  return true;
}
