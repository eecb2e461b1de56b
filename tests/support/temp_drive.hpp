#pragma once
// A scratch host directory for file tests: made empty under the system's
// temporary folder and removed with everything in it when the test ends.

#include <string>
#include <string_view>

class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::string& Path() const { return path_; }
  // False when the directory could not be made (the test should skip).
  bool Ok() const { return !path_.empty(); }

  // Host path of a file in the directory.
  std::string FilePath(std::string_view name) const;
  bool WriteFile(std::string_view name, std::string_view bytes) const;
  // The file's bytes, or the empty text when it cannot be read.
  std::string ReadFile(std::string_view name) const;
  bool FileExists(std::string_view name) const;
  void RemoveFile(std::string_view name) const;
  // Names of the entries in the directory, sorted.
  std::string Listing() const;

 private:
  std::string path_;
};
