#pragma once
// Files named by host paths, and the standard streams, for kvtool, which
// works on the files its command line names rather than on the DOS drives.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

// The whole file at path, if it holds at most max_length bytes; false with
// an error text naming the file ("X.KVD: no such file or directory", "X.KVD:
// longer than 65536 bytes") otherwise.
bool ReadHostFile(const std::string& path, size_t max_length, std::vector<uint8_t>& bytes,
                  std::string& error);
// Writes bytes to path through a new file beside it, flushed and renamed
// into place, so a failed write leaves what was there before. False with
// an error text.
bool WriteHostFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// True when standard error is a terminal (progress lines go there only
// then).
bool StandardErrorIsTerminal();

}  // namespace host
