#pragma once
// Data files: the file name entry with its directory listing, the SAVE,
// LOAD, RENAME and DELETE FILE screens, the change of the default data
// drive and the I/O error messages. Each program brings its own extension
// (three letters, "KVD" or "KHD") and its own record (DataRecord), so both
// programs share these screens.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_files.hpp"
#include "host/host.hpp"

// A file name that is only drive, colon, full stop and extension ("C:.KVD")
// has this length or less: no name was typed.
inline constexpr size_t kNoFileNameLength = 6;
// Files this long or longer are never data files.
inline constexpr uint64_t kMaxDataFileLength = 65535;

// One length a data file may have, and what is shown while it loads (empty:
// nothing).
struct DataFileForm {
  size_t length;
  std::string_view loading_text;
};

// A program's data file record: how its state becomes the bytes of a file
// and back.
class DataRecord {
 public:
  virtual ~DataRecord() = default;
  // Every length a file may have; the first is the current form.
  virtual std::span<const DataFileForm> Forms() const = 0;
  // The state as a file of the current form.
  virtual std::vector<uint8_t> Encode() const = 0;
  // Takes a file into the state; bytes.size() is one of Forms().
  virtual void Decode(std::span<const uint8_t> bytes) = 0;
};

// The program state the file screens read and change, owned by the shell.
struct DataFileContext {
  host::Host& host;
  char& DataDrive;
  bool& DirectoryListing;
};

// The message for an I/O result code ("Unknown I/O error" for any code
// without one of its own).
std::string_view IoErrorText(int code);

// failed := whether result is an error; on an error clears the screen if
// clear_screen is set and shows its message.
void ReportIoError(host::Console& console, host::IoResult result, bool& failed, bool clear_screen);

// Prompt at (10, row), "D:        .EXT" at (38, row), the directory listing
// if it is on and wanted, then up to 8 letters or digits at (40, row).
// name := "D:" + typed + "." + extension; kNoFileNameLength or shorter when
// nothing was typed.
void EnterFileName(DataFileContext& context, std::string& name, int row, bool listing_wanted,
                   std::string_view extension, std::string_view prompt);

// The first 45 names on the drive with the extension, five to a line from
// row 15, under a heading at row 13.
void ListDataFiles(host::Host& host, char drive, std::string_view extension);

// The SAVE FILE screen; the caller has stored the checksum and confirmed the
// description. failed is set for a save without a name or an I/O error; an
// existing file the user chose not to write over leaves it clear.
void SaveDataFile(DataFileContext& context, const DataRecord& record, bool& failed,
                  std::string_view extension);

// The LOAD FILE screen: asks for the name and reads the file into record.
void LoadDataFile(DataFileContext& context, DataRecord& record, bool& failed,
                  std::string_view extension);

// Reads the named file into record by its length; any length that is not
// one of the record's forms gives "File length error". On any failure the
// record is untouched.
void ReadDataFile(host::Host& host, DataRecord& record, bool& failed, std::string_view name);

// The RENAME FILE screen. A new name that already exists is refused.
void RenameDataFile(DataFileContext& context, bool& failed, std::string_view extension);

// The DELETE FILE screen, with its Y/N question.
void DeleteDataFile(DataFileContext& context, bool& failed, std::string_view extension);

// Asks for a new default data drive letter; an empty entry keeps the old.
void ChangeDataDrive(host::Console& console, char& data_drive);

// The file chores of the selection screens: D (data drive), E (rename), Y
// (delete), T (directory listing switch). True when key was one of them;
// the caller then redraws its screen.
bool RunFileChore(DataFileContext& context, uint8_t key, std::string_view extension);
// True when the file can be opened for reading.
bool FileExists(host::Host& host, std::string_view name);
