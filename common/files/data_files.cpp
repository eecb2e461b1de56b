/*
 * Runs the screens that save, load, rename and delete data files, and turns I/O result codes into
 * messages. Each of these screens gets its name from EnterFileName, which joins the drive, the
 * typed part and the extension, and gives up if NoName finds nothing was typed. The results of the
 * file operations go through ReportIoError, which sets the caller's failed flag and shows the
 * message. A load picks a form by the file's length before the record decodes anything. The drive
 * and the listing switch are references in the context, so a change made by RunFileChore holds for
 * the next screen.
 */
#include "common/files/data_files.hpp"

#include <algorithm>

#include "common/files/screen_primitives.hpp"

namespace {

struct IoErrorMessage {
  int code;
  std::string_view text;
};

constexpr IoErrorMessage kIoErrorMessages[] = {
    {host::dos::kFileNotFound, "File not found"},
    {host::dos::kPathNotFound, "Path not found"},
    {host::dos::kTooManyOpenFiles, "Too many open files"},
    {host::dos::kAccessDenied, "File access denied"},
    {host::dos::kInvalidHandle, "Invalid file handle"},
    {host::dos::kInvalidAccessCode, "Invalid access code"},
    {host::dos::kInvalidDrive, "Invalid drive number"},
    {host::dos::kCannotRemoveCurrentDirectory, "Cannot remove current directory"},
    {host::dos::kNotSameDevice, "Cannot rename across drives"},
    {host::dos::kDiskReadError, "Disk read error"},
    {host::dos::kDiskWriteError, "Disk write error"},
    {host::dos::kFileNotAssigned, "File not assigned"},
    {host::dos::kFileNotOpen, "File not open"},
    {host::dos::kFileNotOpenForInput, "File not open for input"},
    {host::dos::kFileNotOpenForOutput, "File not open for output"},
    {host::dos::kInvalidNumericFormat, "Invalid numeric format"},
};

constexpr int kListingHeadingRow = 13;
constexpr int kListedNames = 45;
constexpr int kNamesPerLine = 5;
// Names are set flush right in 13 columns and followed by two blanks, so five take 75 columns and
// a line stays within 80. "C1.KVD", for example, gets seven blanks in front.
constexpr size_t kListingField = 13;
constexpr int kNameLength = 8;
constexpr int kNameColumn = 40;
// The drive letter and colon fill columns 38 and 39, so the typed name starts at 40; its eight
// blanks end at 47 and the full stop stands at 48. Change these columns together with kNameLength.
constexpr int kDriveColumn = 38;
constexpr int kPromptColumn = 10;
constexpr int kLoadingPauseMs = 2000;

// Relies on a one-letter drive and a three-letter extension: "C:.KVD" has 6 characters and counts
// as no name, "C:A.KVD" has 7 and passes. A shorter extension would make short names look empty.
bool NoName(const std::string& name) {
  return name.size() <= kNoFileNameLength;
}

void Title(host::Console& console, std::string_view title) {
  console.Clear();
  console.SetForeground(kWhite);
  console.WriteAt(1, 1, title);
}

// A listed name as DOS gives it: at most 20 characters, up to the first
// character outside blank..tilde.
std::string ListedName(const std::string& name) {
  std::string shown;
  for (char c : name) {
    if (c < ' ' || c > '~' || shown.size() >= 20) break;
    shown.push_back(c);
  }
  return shown;
}

}  // namespace

std::string_view IoErrorText(int code) {
  for (const IoErrorMessage& m : kIoErrorMessages) {
    if (m.code == code) return m.text;
  }
  return "Unknown I/O error";
}

// failed is written on success too, so a later good result would wipe out an earlier error;
// callers with several steps must test it after each one. The screen is cleared before the
// message, which would otherwise be erased.
void ReportIoError(host::Console& console, host::IoResult result, bool& failed, bool clear_screen) {
  failed = !result.Ok();
  if (!failed) return;
  if (clear_screen) console.Clear();
  ShowError(console, IoErrorText(result.code));
}

bool FileExists(host::Host& host, std::string_view name) {
  return host.files != nullptr && host.files->Exists(name);
}

void ListDataFiles(host::Host& host, char drive, std::string_view extension) {
  host::Console& console = host.console;
  std::vector<std::string> names;
  // A drive that cannot be searched simply lists nothing, as DOS finds no
  // file there.
  if (host.files != nullptr) (void)host.files->List(drive, extension, names);
  console.GotoXY(1, kListingHeadingRow);
  console.Write(std::string("directory of first 45 data files on drive  ") + drive + ":");
  console.Write("\r\n\r\n");
  const int shown = std::min<int>(static_cast<int>(names.size()), kListedNames);
  // Runs at least once, so an empty directory still writes one blank field under the heading.
  for (int i = 0; i < std::max(shown, 1); ++i) {
    const std::string name = i < shown ? ListedName(names[static_cast<size_t>(i)]) : "";
    // ListedName may return up to 20 characters, more than the field holds; the test keeps the
    // unsigned subtraction from wrapping round to a huge count of blanks.
    std::string field(kListingField > name.size() ? kListingField - name.size() : 0, ' ');
    console.Write(field + name + "  ");
    // Breaks the line after every fifth name but not after the 45th, so a full listing ends on its
    // ninth line without moving the cursor further down.
    if ((i + 1) % kNamesPerLine == 0 && i + 1 < kListedNames) console.Write("\r\n");
  }
}

void EnterFileName(DataFileContext& context, std::string& name, int row, bool listing_wanted,
                   std::string_view extension, std::string_view prompt) {
  host::Console& console = context.host.console;
  console.SetForeground(kWhite);
  console.WriteAt(kPromptColumn, row, prompt);
  console.WriteAt(kDriveColumn, row,
                  std::string(1, context.DataDrive) + ":        ." + std::string(extension));
  console.SetForeground(kLightGrey);
  if (context.DirectoryListing && listing_wanted) {
    ListDataFiles(context.host, context.DataDrive, extension);
  }
  std::string typed;
  // The entry comes last because the listing has moved the cursor; the field is placed by its own
  // column and row.
  EnterField(console, typed, 2, 1, kNameLength, kNameColumn, row);
  name = std::string(1, context.DataDrive) + ":" + typed + "." + std::string(extension);
  if (name.size() > 79) name.resize(79);
}

void SaveDataFile(DataFileContext& context, const DataRecord& record, bool& failed,
                  std::string_view extension) {
  host::Console& console = context.host.console;
  failed = false;
  Title(console, "SAVE FILE");
  std::string name;
  EnterFileName(context, name, 5, true, extension, "Enter output file name.........");
  if (NoName(name)) {
    failed = true;
    console.Clear();
    ShowError(console, "Data File not stored.");
    return;
  }
  // FileExists is false when there is no file system, so that case skips the question and is
  // reported by the null test below.
  if (FileExists(context.host, name)) {
    console.Clear();
    console.SetForeground(kWhite);
    console.WriteAt(10, 5, "File already exist do you wish to write over it? (Y/N)");
    if (!AskYesNo(console)) return;
  }
  if (context.host.files == nullptr) {
    ReportIoError(console, host::IoResult{host::dos::kFileNotAssigned}, failed, true);
    return;
  }
  // The whole record goes to a temporary file that replaces the old one only
  // once it is complete, so a failed save never costs the user the old file.
  ReportIoError(console, context.host.files->Write(name, record.Encode()), failed, true);
}

void LoadDataFile(DataFileContext& context, DataRecord& record, bool& failed,
                  std::string_view extension) {
  host::Console& console = context.host.console;
  failed = false;
  Title(console, "LOAD FILE");
  std::string name;
  EnterFileName(context, name, 5, true, extension, "Enter input file name.........");
  if (NoName(name)) {
    // Unlike the save screen, a missing name shows no message here; failed alone tells the caller
    // that the record was not loaded.
    failed = true;
    console.Clear();
    return;
  }
  ReadDataFile(context.host, record, failed, name);
}

void ReadDataFile(host::Host& host, DataRecord& record, bool& failed, std::string_view name) {
  host::Console& console = host.console;
  failed = false;
  if (host.files == nullptr) {
    ReportIoError(console, host::IoResult{host::dos::kFileNotAssigned}, failed, true);
    return;
  }
  uint64_t length = 0;
  ReportIoError(console, host.files->Length(name, length), failed, true);
  if (failed) return;
  const DataFileForm* form = nullptr;
  if (length <= kMaxDataFileLength) {
    for (const DataFileForm& f : record.Forms()) {
      // form keeps pointing at an element after the loop, so Forms() must return a span over
      // storage that outlives the call. The length alone decides the form; no content is looked
      // at.
      if (f.length == length) form = &f;
    }
  }
  if (form == nullptr) {
    // The file is not read at all; the screen is cleared so the message does
    // not stand among the remains of the LOAD FILE screen.
    console.Clear();
    ShowError(console, "File length error");
    failed = true;
    return;
  }
  if (!form->loading_text.empty()) {
    ShowError(console, form->loading_text);
    // Holds the loading text on the screen for two seconds before the read starts.
    console.Delay(kLoadingPauseMs);
  }
  std::vector<uint8_t> bytes;
  // The bytes go into a local buffer, and Decode runs only after the whole length was read, so a
  // failed read leaves the record as it was.
  ReportIoError(console, host.files->ReadExact(name, form->length, bytes), failed, true);
  if (failed) return;
  record.Decode(bytes);
}

void RenameDataFile(DataFileContext& context, bool& failed, std::string_view extension) {
  host::Console& console = context.host.console;
  failed = false;
  Title(console, "RENAME FILE");
  std::string old_name;
  EnterFileName(context, old_name, 5, true, extension, "Enter old file name...........");
  if (NoName(old_name)) {
    console.Clear();
    return;
  }
  std::string new_name;
  // The second prompt goes two rows below the first and asks for no listing, as the one from the
  // first prompt is still on the screen.
  EnterFileName(context, new_name, 7, false, extension, "Enter new file name...........");
  // Cleared before the name is tested, so giving up and going on both leave the entry screen
  // behind. Giving up is not a failure: failed stays false.
  console.Clear();
  if (NoName(new_name)) return;
  if (context.host.files == nullptr) {
    ReportIoError(console, host::IoResult{host::dos::kFileNotAssigned}, failed, true);
    return;
  }
  ReportIoError(console, context.host.files->Rename(old_name, new_name), failed, true);
}

void DeleteDataFile(DataFileContext& context, bool& failed, std::string_view extension) {
  host::Console& console = context.host.console;
  failed = false;
  Title(console, "DELETE FILE");
  std::string name;
  EnterFileName(context, name, 5, true, extension, "Enter file to be deleted......");
  console.Clear();
  if (NoName(name)) return;
  console.SetForeground(kWhite);
  console.WriteAt(16, 8, "Are you sure you want this file deleted?  (Y/N) ");
  // Any answer but yes touches no file and leaves failed false, so the question is cleared away at
  // the end.
  if (AskYesNo(console)) {
    if (context.host.files == nullptr) {
      ReportIoError(console, host::IoResult{host::dos::kFileNotAssigned}, failed, true);
    } else {
      ReportIoError(console, context.host.files->Delete(name), failed, true);
    }
  }
  // An error stays on the screen so the user learns the file was not
  // deleted; otherwise the screen is left clear.
  if (!failed) console.Clear();
}

void ChangeDataDrive(host::Console& console, char& data_drive) {
  console.SetForeground(kWhite);
  console.WriteAt(10, 5, std::string("Current default data file drive  ") + data_drive + ":");
  console.WriteAt(10, 10, "Enter new default data file drive.......");
  std::string letter;
  EnterField(console, letter, 2, 6, 1, 50, 10);
  // letter[0] of an empty string is the null character, which would become the drive without this
  // test.
  if (!letter.empty()) data_drive = letter[0];
}

// The result says only whether the key was a chore, not whether it succeeded: failed stays local,
// since the screens show their own errors. Keys are compared as capitals, so 'd' returns false.
bool RunFileChore(DataFileContext& context, uint8_t key, std::string_view extension) {
  host::Console& console = context.host.console;
  bool failed = false;
  switch (key) {
    case 'D':
      console.Clear();
      ChangeDataDrive(console, context.DataDrive);
      console.Clear();
      return true;
    case 'E':
      console.Clear();
      RenameDataFile(context, failed, extension);
      return true;
    case 'Y':
      console.Clear();
      DeleteDataFile(context, failed, extension);
      return true;
    case 'T':
      console.Clear();
      // Flips the shell's own switch through the reference; the next EnterFileName that wants a
      // listing follows it.
      context.DirectoryListing = !context.DirectoryListing;
      return true;
    default:
      return false;
  }
}
