#include "host/dos_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>

namespace host {

namespace {

constexpr size_t kMaxBaseLength = 8;
constexpr size_t kMaxExtensionLength = 3;

uint8_t Upper(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Upper(static_cast<uint8_t>(c)));
  return out;
}

// Characters DOS allows in a file name besides letters and digits.
bool DosNameCharacter(uint8_t ch) {
  ch = Upper(ch);
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(ch)) != std::string_view::npos;
}

// The upper-case form of a bare 8.3 file name (no drive), or nullopt.
std::optional<std::string> NormalizeFileName(std::string_view name) {
  const size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > kMaxBaseLength) return std::nullopt;
  if (extension.size() > kMaxExtensionLength) return std::nullopt;
  for (std::string_view part : {base, extension}) {
    for (char c : part) {
      if (!DosNameCharacter(static_cast<uint8_t>(c))) return std::nullopt;
    }
  }
  return UpperText(name);
}

// Splits "L:NAME.EXT" into its drive (or the current drive) and its name.
bool SplitDrive(std::string_view name, char current, char& drive, std::string_view& file) {
  if (name.size() >= 2 && name[1] == ':') {
    const uint8_t letter = Upper(static_cast<uint8_t>(name[0]));
    if (letter < 'A' || letter > 'Z') return false;
    drive = static_cast<char>(letter);
    file = name.substr(2);
  } else {
    drive = current;
    file = name;
  }
  return true;
}

// Host errors whose DOS meaning is the same at every step.
struct HostError {
  int error;
  int code;
};

constexpr HostError kHostErrors[] = {
    {0, dos::kOk},
    {ENOTDIR, dos::kPathNotFound},
    {ENAMETOOLONG, dos::kPathNotFound},
    {ELOOP, dos::kPathNotFound},
    {EMFILE, dos::kTooManyOpenFiles},
    {ENFILE, dos::kTooManyOpenFiles},
    {EACCES, dos::kAccessDenied},
    {EPERM, dos::kAccessDenied},
    {EROFS, dos::kAccessDenied},
    {EISDIR, dos::kAccessDenied},
    {EEXIST, dos::kAccessDenied},
    {ENOTEMPTY, dos::kAccessDenied},
    {EBUSY, dos::kAccessDenied},
    {ETXTBSY, dos::kAccessDenied},
    {EBADF, dos::kInvalidHandle},
    {EXDEV, dos::kNotSameDevice},
    {ENOSPC, dos::kDiskWriteError},
    {EDQUOT, dos::kDiskWriteError},
    {EFBIG, dos::kDiskWriteError},
};

IoResult FromErrno(FileStep step) {
  return IoResult{DosErrorOf(errno, step)};
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file DOS would call read-only: no write permission bit at all, or none
// for us. Replacing or deleting it is refused, as DOS refuses it, although
// the host would let a rename or unlink in a writable directory through.
bool ReadOnlyFile(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Writes all of bytes[0, count) to fd; false with errno set on failure (a
// write that takes nothing counts as a full disk).
bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Opens path for reading without waiting: a FIFO or a device that bears a
// file's name must not hang the program in open().
int OpenForReading(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Reads up to max_length bytes from the start of path. Only a regular file
// is read: a FIFO or device could block or never end.
IoResult ReadPath(const std::string& path, size_t max_length, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int fd = OpenForReading(path);
  if (fd < 0) return FromErrno(FileStep::Read);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return IoResult{dos::kAccessDenied};
  }
  // Reserve no more than the file holds, so a large cap costs nothing.
  const uint64_t expected = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  bytes.reserve(static_cast<size_t>(std::min<uint64_t>(expected, max_length)));
  uint8_t buffer[4096];
  while (bytes.size() < max_length) {
    const size_t want = std::min(sizeof buffer, max_length - bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const IoResult failed = FromErrno(FileStep::Read);
      ::close(fd);
      bytes.clear();
      return failed;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return {};
}

// Flushes a directory so a rename in it survives a power cut; a host that
// cannot flush directories loses nothing by skipping it.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames from to to unless to exists; errno EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A hard link fails when the target exists; then drop the old name.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

struct DosFiles::Located {
  std::string directory;
  std::string name;       // upper-case 8.3 name
  std::string disk_name;  // the existing entry's name on disk; empty when none
  bool Found() const { return !disk_name.empty(); }
  std::string Path() const { return directory + "/" + (Found() ? disk_name : name); }
};

std::optional<std::string> NormalizeDosName(std::string_view name) {
  char drive = 'C';
  std::string_view file;
  if (!SplitDrive(name, 'C', drive, file)) return std::nullopt;
  std::optional<std::string> normal = NormalizeFileName(file);
  if (!normal) return std::nullopt;
  if (file.size() == name.size()) return normal;
  return std::string(1, drive) + ":" + *normal;
}

int DosErrorOf(int host_error, FileStep step) {
  for (const HostError& known : kHostErrors) {
    if (known.error == host_error) return known.code;
  }
  switch (host_error) {
    case ENOENT:
      // A save's new file is made in a directory just found: one that
      // refuses the name with ENOENT (procfs and the like) takes no new files.
      switch (step) {
        case FileStep::Read:
        case FileStep::Change:
          return dos::kFileNotFound;
        case FileStep::Create:
          return dos::kAccessDenied;
        case FileStep::Write:
          return dos::kDiskWriteError;
      }
      break;
    case EIO:
      return step == FileStep::Read ? dos::kDiskReadError : dos::kDiskWriteError;
    default:
      break;
  }
  return dos::kGeneralFailure;
}

DosFiles::DosFiles() {
  char cwd[PATH_MAX];
  drives_['C'] = ::getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string(".");
}

bool DosFiles::MapDrive(char letter, const std::string& directory) {
  const uint8_t upper = Upper(static_cast<uint8_t>(letter));
  if (upper < 'A' || upper > 'Z' || directory.empty() || !IsDirectory(directory)) return false;
  std::string absolute = directory;
  if (absolute.front() != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) != nullptr) absolute = std::string(cwd) + "/" + directory;
  }
  drives_[static_cast<char>(upper)] = absolute;
  return true;
}

std::optional<std::string> DosFiles::DriveDirectory(char letter) const {
  auto it = drives_.find(static_cast<char>(Upper(static_cast<uint8_t>(letter))));
  if (it == drives_.end()) return std::nullopt;
  return it->second;
}

IoResult DosFiles::LocateIn(const std::string& directory, std::string_view file,
                            Located& where) const {
  std::optional<std::string> normal = NormalizeFileName(file);
  if (!normal) return IoResult{dos::kPathNotFound};
  where.directory = directory;
  where.name = *normal;
  where.disk_name.clear();
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) {
    return IoResult{errno == ENOENT || errno == ENOTDIR ? dos::kPathNotFound
                                                        : DosErrorOf(errno, FileStep::Read)};
  }
  // Several names may differ only in case; the upper-case one wins, else the
  // first by name, so the choice does not depend on the host's order.
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view disk = entry->d_name;
    if (UpperText(disk) != where.name) continue;
    if (disk == where.name) {
      where.disk_name = disk;
      break;
    }
    if (where.disk_name.empty() || disk < where.disk_name) where.disk_name = disk;
  }
  ::closedir(dir);
  return {};
}

IoResult DosFiles::Locate(std::string_view name, Located& where) const {
  char drive = current_drive_;
  std::string_view file;
  if (!SplitDrive(name, current_drive_, drive, file)) return IoResult{dos::kInvalidDrive};
  auto it = drives_.find(drive);
  if (it == drives_.end()) return IoResult{dos::kInvalidDrive};
  return LocateIn(it->second, file, where);
}

bool DosFiles::TakeFault(DosOp op, int& code) {
  auto it = faults_.find(op);
  if (it == faults_.end()) return false;
  code = it->second;
  faults_.erase(it);
  return true;
}

void DosFiles::InjectFault(DosOp op, int code) {
  faults_[op] = code;
}

bool DosFiles::Exists(std::string_view name) {
  Located where;
  if (!Locate(name, where).Ok() || !where.Found()) return false;
  const int fd = OpenForReading(where.Path());
  if (fd < 0) return false;
  struct stat st {};
  const bool file = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return file;
}

IoResult DosFiles::Length(std::string_view name, uint64_t& length) {
  length = 0;
  if (int code = 0; TakeFault(DosOp::Length, code)) return IoResult{code};
  Located where;
  if (IoResult r = Locate(name, where); !r.Ok()) return r;
  if (!where.Found()) return IoResult{dos::kFileNotFound};
  struct stat st {};
  if (::stat(where.Path().c_str(), &st) != 0) return FromErrno(FileStep::Read);
  if (S_ISDIR(st.st_mode)) return IoResult{dos::kAccessDenied};
  length = static_cast<uint64_t>(st.st_size);
  return {};
}

IoResult DosFiles::Read(std::string_view name, size_t max_length, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (int code = 0; TakeFault(DosOp::Read, code)) return IoResult{code};
  Located where;
  if (IoResult r = Locate(name, where); !r.Ok()) return r;
  if (!where.Found()) return IoResult{dos::kFileNotFound};
  return ReadPath(where.Path(), max_length, bytes);
}

IoResult DosFiles::ReadExact(std::string_view name, size_t length, std::vector<uint8_t>& bytes) {
  IoResult r = Read(name, length, bytes);
  if (!r.Ok()) return r;
  if (bytes.size() < length) {
    bytes.clear();
    return IoResult{dos::kDiskReadError};
  }
  return {};
}

IoResult DosFiles::Write(std::string_view name, const std::vector<uint8_t>& bytes) {
  Located where;
  if (IoResult r = Locate(name, where); !r.Ok()) return r;
  const std::string target = where.Path();
  // The new file takes the old one's permissions, or the usual ones.
  mode_t mode = 0666;
  {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (struct stat st{}; ::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode) || ReadOnlyFile(target, st)) return IoResult{dos::kAccessDenied};
    mode = st.st_mode & 07777;
  }

  std::string temp = where.directory + "/.kv-" + where.name + "-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FromErrno(FileStep::Create);
  auto fail = [&](IoResult result) {
    ::close(fd);
    ::unlink(temp.c_str());
    return result;
  };

  if (int code = 0; TakeFault(DosOp::Write, code)) {
    // Part of the record reaches the temporary file before the failure.
    (void)WriteAll(fd, bytes.data(), bytes.size() / 2);
    return fail(IoResult{code});
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) return fail(FromErrno(FileStep::Write));
  if (::fchmod(fd, mode) != 0) return fail(FromErrno(FileStep::Write));
  if (::fsync(fd) != 0) return fail(FromErrno(FileStep::Write));
  if (::close(fd) != 0) {
    const IoResult failed = FromErrno(FileStep::Write);
    ::unlink(temp.c_str());
    return failed;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const IoResult failed = FromErrno(FileStep::Write);
    ::unlink(temp.c_str());
    return failed;
  }
  SyncDirectory(where.directory);
  return {};
}

IoResult DosFiles::Rename(std::string_view old_name, std::string_view new_name) {
  if (int code = 0; TakeFault(DosOp::Rename, code)) return IoResult{code};
  Located from;
  Located to;
  if (IoResult r = Locate(old_name, from); !r.Ok()) return r;
  if (IoResult r = Locate(new_name, to); !r.Ok()) return r;
  char old_drive = current_drive_;
  char new_drive = current_drive_;
  std::string_view ignored;
  SplitDrive(old_name, current_drive_, old_drive, ignored);
  SplitDrive(new_name, current_drive_, new_drive, ignored);
  if (old_drive != new_drive) return IoResult{dos::kNotSameDevice};
  if (!from.Found()) return IoResult{dos::kFileNotFound};
  // DOS refuses to rename onto an existing name; the host would replace it.
  if (to.Found()) return IoResult{dos::kAccessDenied};
  if (!RenameNoReplace(from.Path(), to.Path())) {
    return FromErrno(FileStep::Change);
  }
  SyncDirectory(to.directory);
  return {};
}

IoResult DosFiles::Delete(std::string_view name) {
  if (int code = 0; TakeFault(DosOp::Delete, code)) return IoResult{code};
  Located where;
  if (IoResult r = Locate(name, where); !r.Ok()) return r;
  if (!where.Found()) return IoResult{dos::kFileNotFound};
  struct stat st {};
  if (::stat(where.Path().c_str(), &st) != 0) return FromErrno(FileStep::Change);
  if (S_ISDIR(st.st_mode) || ReadOnlyFile(where.Path(), st)) return IoResult{dos::kAccessDenied};
  if (::unlink(where.Path().c_str()) != 0) return FromErrno(FileStep::Change);
  return {};
}

IoResult DosFiles::List(char drive, std::string_view extension, std::vector<std::string>& names) {
  names.clear();
  if (int code = 0; TakeFault(DosOp::List, code)) return IoResult{code};
  std::optional<std::string> directory = DriveDirectory(drive);
  if (!directory) return IoResult{dos::kInvalidDrive};
  DIR* dir = ::opendir(directory->c_str());
  if (dir == nullptr) {
    return IoResult{errno == ENOENT || errno == ENOTDIR ? dos::kPathNotFound
                                                        : DosErrorOf(errno, FileStep::Read)};
  }
  const std::string wanted = UpperText(extension);
  std::set<std::string> found;  // sorted, and names differing in case once
  while (const dirent* entry = ::readdir(dir)) {
    std::optional<std::string> normal = NormalizeFileName(entry->d_name);
    if (!normal) continue;
    const size_t dot = normal->find('.');
    const std::string ext = dot == std::string::npos ? "" : normal->substr(dot + 1);
    if (ext == wanted) found.insert(*normal);
  }
  ::closedir(dir);
  names.assign(found.begin(), found.end());
  return {};
}

bool DosFiles::ExistsInDirectory(const std::string& directory, std::string_view name) {
  Located where;
  if (!LocateIn(directory, name, where).Ok() || !where.Found()) return false;
  return !IsDirectory(where.Path()) && ::access(where.Path().c_str(), R_OK) == 0;
}

IoResult DosFiles::ReadInDirectory(const std::string& directory, std::string_view name,
                                   size_t max_length, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (int code = 0; TakeFault(DosOp::Read, code)) return IoResult{code};
  Located where;
  if (IoResult r = LocateIn(directory, name, where); !r.Ok()) return r;
  if (!where.Found()) return IoResult{dos::kFileNotFound};
  return ReadPath(where.Path(), max_length, bytes);
}

std::string DosFiles::ExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace host
