/*
 * Reads and writes whole files by host path with POSIX calls, reporting failure as false plus a
 * text that starts with the path concerned. A read collects into a local buffer and hands it over
 * only at end of file, so a failure leaves the caller's vector alone. A write fills a neighbouring
 * file whose name ends in .new before that file takes over the target's name.
 */
#include "host/host_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace host {

namespace {

std::string Reason(const std::string& path, int error_number) {
  return path + ": " + std::generic_category().message(error_number);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // One write may take only part of the bytes; the next pass goes on from done.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadHostFile(const std::string& path, size_t max_length, std::vector<uint8_t>& bytes,
                  std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(path, errno);
    return false;
  }
  std::vector<uint8_t> content;
  uint8_t chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason(path, errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    content.insert(content.end(), chunk, chunk + n);
    // Checked after each chunk, so reading stops at most 4096 bytes past the limit. A file of
    // exactly max_length bytes passes.
    if (content.size() > max_length) {
      error = path + ": longer than " + std::to_string(max_length) + " bytes";
      close(fd);
      return false;
    }
  }
  close(fd);
  bytes = std::move(content);
  return true;
}

bool WriteHostFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = Reason(temporary, errno);
    return false;
  }
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
    // The reason is taken first, because close and unlink can overwrite errno.
    error = Reason(temporary, errno);
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  if (close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
    error = Reason(path, errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

}  // namespace host
