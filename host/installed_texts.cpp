/*
 * Builds a list of candidate folders, the one relative to the executable before the one fixed at
 * build time, and returns those that exist as directories.
 */
#include "host/installed_texts.hpp"

#include <sys/stat.h>

#include "host/dos_files.hpp"

namespace host {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<std::string> InstalledTextFolders(std::string_view program) {
  std::vector<std::string> candidates;
  // With an empty directory the path would begin at the root, as /../share/, so that candidate is
  // left out.
  if (std::string exe = DosFiles::ExecutableDirectory(); !exe.empty()) {
    candidates.push_back(exe + "/../share/" + std::string(program));
  }
#ifdef KV_ASSET_DIR
  candidates.push_back(KV_ASSET_DIR);
#endif
  std::vector<std::string> folders;
  for (std::string& folder : candidates) {
    if (IsFolder(folder)) folders.push_back(std::move(folder));
  }
  return folders;
}

}  // namespace host
