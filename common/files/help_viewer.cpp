#include "common/files/help_viewer.hpp"

#include <cstdint>
#include <optional>

#include "common/files/data_files.hpp"
#include "common/files/screen_primitives.hpp"
#include "host/dos_files.hpp"

namespace {

constexpr std::string_view kSectionMarker = ".HELP";
constexpr size_t kScreenWidth = 80;
// Help files are a few kilobytes; anything past this is not read.
constexpr size_t kHelpFileLimit = 1 << 20;
constexpr uint8_t kEndOfText = 0x1A;

bool HelpFileExists(host::Host& host, std::string_view name) {
  if (FileExists(host, name)) return true;
  if (host.files == nullptr) return false;
  for (const std::string& folder : host.text_folders) {
    if (host.files->ExistsInDirectory(folder, name)) return true;
  }
  return false;
}

// The help file's bytes from the current directory, else from the first
// installed folder that has it; nullopt when no copy can be read.
std::optional<std::string> ReadHelpFile(host::Host& host, std::string_view name) {
  if (host.files == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes;
  bool read = false;
  if (host.files->Exists(name)) {
    read = host.files->Read(name, kHelpFileLimit, bytes).Ok();
  } else {
    for (const std::string& folder : host.text_folders) {
      if (!host.files->ExistsInDirectory(folder, name)) continue;
      read = host.files->ReadInDirectory(folder, name, kHelpFileLimit, bytes).Ok();
      break;
    }
  }
  if (!read) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// Tabs become blanks to the next multiple of eight, as an editor shows them.
std::string ExpandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      out.append(8 - out.size() % 8, ' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  if (size_t end = text.find(static_cast<char>(kEndOfText)); end != std::string_view::npos) {
    text = text.substr(0, end);
  }
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

std::vector<std::string> HelpSectionLines(std::string_view text, int section) {
  std::vector<std::string> shown;
  int counter = 1;
  for (std::string_view line : SplitTextLines(text)) {
    if (line == kSectionMarker) {
      if (++counter > section) break;
    } else if (counter == section) {
      std::string expanded = ExpandTabs(line);
      if (expanded.size() > kScreenWidth) expanded.resize(kScreenWidth);
      shown.push_back(std::move(expanded));
    }
  }
  return shown;
}

void ShowHelpSection(host::Host& host, std::string_view name, int section,
                     MissingHelpFile missing) {
  host::Console& console = host.console;
  if (missing == MissingHelpFile::AskForDiskette) {
    // Every key tests for the file again; Enter gives up when it is still
    // missing.
    KeyClass last = KeyRight;
    while (last != KeyEnter && !HelpFileExists(host, name)) {
      console.WriteAt(13, 9, "INSERT THE HELP FILE DISKETTE, THEN PRESS \"ENTER\" TO CONTINUE\r\n");
      last = ReadCommandKey(console, 3);
    }
    console.WriteAt(13, 9, std::string(64, ' ') + "\r\n");
  }
  std::optional<std::string> text = ReadHelpFile(host, name);
  if (!text) return;
  console.GotoXY(1, 4);
  for (const std::string& line : HelpSectionLines(*text, section)) {
    console.Write(line);
    // A full-width line has already moved the cursor to the next row.
    if (line.size() < kScreenWidth) console.Write("\r\n");
  }
}
