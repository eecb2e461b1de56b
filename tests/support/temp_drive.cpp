/*
 * Keeps a uniquely named scratch directory for the life of the object. An empty path_ records that
 * it could not be made, and the destructor then removes nothing. The file methods work on host
 * paths built by FilePath.
 */
#include "tests/support/temp_drive.hpp"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void RemoveTree(const std::string& path) {
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st {};
      // lstat does not follow links, so a link to a directory is unlinked and its target left
      // alone. A real directory gets its permissions back first, since a test may have taken them
      // away.
      if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        ::chmod(child.c_str(), 0700);
        RemoveTree(child);
      } else {
        ::unlink(child.c_str());
      }
    }
    ::closedir(dir);
  }
  ::rmdir(path.c_str());
}

}  // namespace

TempDrive::TempDrive() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kvtest.XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
  // terminator.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

TempDrive::~TempDrive() {
  if (!path_.empty()) {
    ::chmod(path_.c_str(), 0700);
    RemoveTree(path_);
  }
}

std::string TempDrive::FilePath(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

bool TempDrive::WriteFile(std::string_view name, std::string_view bytes) const {
  std::FILE* f = std::fopen(FilePath(name).c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, and the close counts too, as buffered bytes may
  // fail only then.
  return (std::fclose(f) == 0) && ok;
}

std::string TempDrive::ReadFile(std::string_view name) const {
  std::FILE* f = std::fopen(FilePath(name).c_str(), "rb");
  if (f == nullptr) return {};
  std::string bytes;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  std::fclose(f);
  return bytes;
}

bool TempDrive::FileExists(std::string_view name) const {
  return ::access(FilePath(name).c_str(), F_OK) == 0;
}

void TempDrive::RemoveFile(std::string_view name) const {
  ::unlink(FilePath(name).c_str());
}

std::string TempDrive::Listing() const {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path_.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::string text;
  // Files b and a give "a b".
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}
