#pragma once
// The DOS drives and files the programs see. A drive letter stands for a host
// directory (drive C is the current directory unless mapped elsewhere); a
// file is named by its DOS 8.3 name, "C:NAME.EXT" or, without a drive, on the
// current drive. Names are matched whatever the case of the name on disk, and
// no name can reach outside its drive's directory. Every call returns the DOS
// error code of its result (0 when it succeeded), so the caller can report it
// with the programs' fixed I/O error texts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// DOS error codes (2-17) and the run-time library's file errors (100-106).
namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInvalidAccessCode = 12;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kCannotRemoveCurrentDirectory = 16;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotAssigned = 102;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kFileNotOpenForInput = 104;
inline constexpr int kFileNotOpenForOutput = 105;
inline constexpr int kInvalidNumericFormat = 106;
// DOS "general failure": a host error with no closer DOS meaning.
inline constexpr int kGeneralFailure = 31;
}  // namespace dos

struct IoResult {
  int code = dos::kOk;
  bool Ok() const { return code == dos::kOk; }
  bool operator==(const IoResult&) const = default;
};

// The file operations a test can make fail (InjectFault).
enum class DosOp { Read, Write, Rename, Delete, Length, List };

class DosFiles {
 public:
  // Drive C is the process's current directory.
  DosFiles();

  // Makes drive letter (A-Z, either case) stand for a host directory.
  // Returns false, mapping nothing, when the letter is not A-Z or the
  // directory does not exist.
  bool MapDrive(char letter, const std::string& directory);
  // The host directory of a drive, if it is mapped.
  std::optional<std::string> DriveDirectory(char letter) const;
  // The DOS current drive: the drive of names written without one.
  char CurrentDrive() const { return current_drive_; }

  // name: "L:NAME.EXT" or "NAME.EXT" (current drive). A drive that is not
  // mapped gives dos::kInvalidDrive; a mapped drive whose directory has gone
  // gives dos::kPathNotFound; a name that is not an 8.3 file name (path
  // separators, "..", too long) gives dos::kPathNotFound.

  // True when the file can be opened for reading.
  bool Exists(std::string_view name);
  // Length in bytes.
  IoResult Length(std::string_view name, uint64_t& length);
  // The whole file when it holds at most max_length bytes, else its first
  // max_length bytes (never more is read into memory).
  IoResult Read(std::string_view name, size_t max_length, std::vector<uint8_t>& bytes);
  // Exactly length bytes from the start of the file; a file that holds fewer
  // gives dos::kDiskReadError.
  IoResult ReadExact(std::string_view name, size_t length, std::vector<uint8_t>& bytes);
  // Replaces the file's contents without ever losing the old ones: the bytes
  // go to a temporary file in the same directory, which is flushed and then
  // renamed over the name. On any failure the old file is untouched and the
  // temporary file is removed. An existing file keeps its name on disk
  // (whatever its case); a new file gets the upper-case name. A read-only
  // file is not replaced (dos::kAccessDenied).
  IoResult Write(std::string_view name, const std::vector<uint8_t>& bytes);
  // Renames within one drive; refuses (dos::kAccessDenied) when the new name
  // already exists, and across drives (dos::kNotSameDevice).
  IoResult Rename(std::string_view old_name, std::string_view new_name);
  // A read-only file is not deleted (dos::kAccessDenied).
  IoResult Delete(std::string_view name);
  // The upper-case 8.3 names on the drive whose extension is extension
  // (either case), sorted by name: the host keeps no DOS directory order.
  IoResult List(char drive, std::string_view extension, std::vector<std::string>& names);

  // The same lookup and read in a host directory that is not a drive (the
  // texts installed with the program).
  bool ExistsInDirectory(const std::string& directory, std::string_view name);
  IoResult ReadInDirectory(const std::string& directory, std::string_view name, size_t max_length,
                           std::vector<uint8_t>& bytes);
  // The directory the running program was started from, empty if unknown.
  static std::string ExecutableDirectory();

  // Test hook: the next call of op fails with code. A failed Write has by
  // then written part of its temporary file, so a test can show that the
  // old file survives and no temporary file is left.
  void InjectFault(DosOp op, int code);

 private:
  struct Located;
  IoResult Locate(std::string_view name, Located& where) const;
  IoResult LocateIn(const std::string& directory, std::string_view file, Located& where) const;
  bool TakeFault(DosOp op, int& code);

  std::map<char, std::string> drives_;
  char current_drive_ = 'C';
  std::map<DosOp, int> faults_;
};

// What a file operation was doing when the host refused it: the same host
// error (errno) can mean another DOS error at another step.
enum class FileStep {
  Read,    // finding, opening and reading what exists
  Create,  // making a save's new file in the drive's directory
  Write,   // writing, flushing and renaming that new file into place
  Change,  // renaming or deleting an existing file
};

// The DOS error code closest to a host error at a step: a refused permission
// or a read-only file system is dos::kAccessDenied at every step; a host
// error without a DOS meaning is dos::kGeneralFailure.
int DosErrorOf(int host_error, FileStep step);

// Upper-cases an 8.3 name, or returns nullopt when name is not one (after
// an optional "L:" drive prefix).
std::optional<std::string> NormalizeDosName(std::string_view name);

}  // namespace host
