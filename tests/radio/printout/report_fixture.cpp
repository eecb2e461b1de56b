/*
 * Cuts printed report text into lines, picks out one section, and loads expected lines from disk
 * with form feeds placed the same way.
 */
#include "tests/radio/printout/report_fixture.hpp"

#include <cstdlib>
#include <fstream>

std::vector<std::string> ReportLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    const size_t end = output.find("\r\n", start);
    const std::string line =
        output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a line ends without CR LF";
    lines.push_back(line);
    if (end == std::string::npos) break;
    // A final CR LF adds no empty line, since start then equals the size; two in a row do give
    // one.
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> SectionLines(const std::vector<std::string>& lines,
                                      const std::string& title, size_t rule, int rules) {
  std::vector<std::string> section;
  bool in = false;
  for (const std::string& line : lines) {
    if (!in && line == title) in = true;
    if (!in) continue;
    // While the section is empty this is skipped, so a title that itself begins with a form feed
    // can open it.
    if (!section.empty() && line.starts_with("\f")) break;
    section.push_back(line);
    // The title and the line below it never count, so a rule underlining the title does not use up
    // rules.
    if (section.size() > 2 && line.size() >= rule &&
        line.find_first_not_of('-') == std::string::npos && --rules == 0) {
      break;
    }
  }
  return section;
}

std::vector<std::string> ReadFixture(const std::string& name, bool& found) {
  std::vector<std::string> lines;
  const char* source = std::getenv("KV_SOURCE_DIR");
  found = false;
  if (source == nullptr) return lines;
  std::ifstream in(std::string(source) + "/tests/radio/printout/" + name, std::ios::binary);
  if (!in) return lines;
  // Tells an empty fixture from one that could not be opened.
  found = true;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("<FF>")) line = "\f" + line.substr(4);
    lines.push_back(line);
  }
  return lines;
}
