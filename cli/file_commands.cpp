/*
 * Runs the commands that work on data files alone. RunFileCommand picks the command, and each one
 * loads what it needs through LoadToolFile, or through LoadRadioFile where a control head image
 * has to be turned away. The result goes to env.out as plain text or as one JSON object, which
 * BeginResult opens and the command completes. Export and Import can also write a file; Import
 * changes its code plug in memory and writes it only when the whole CSV was accepted. Diff just
 * loads two code plugs and leaves the comparison, the output and the exit code to PrintPlugDiff.
 */
#include "cli/file_commands.hpp"

#include <cstdio>

#include "cli/json_writer.hpp"
#include "cli/mode_csv.hpp"
#include "cli/plug_diff.hpp"
#include "cli/plug_fields.hpp"
#include "cli/quiet_terminal.hpp"
#include "cli/tool_results.hpp"
#include "controlhead/shell/control_head_report.hpp"
#include "host/host_files.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/printout/data_report.hpp"

namespace {

// Two uppercase digits a byte, high half first, with the separator between bytes but not after the
// last: 0x0A 0xFF gives "0AFF", or "0A FF" with a space. No bytes give an empty string.
std::string HexBytes(std::span<const uint8_t> bytes, std::string_view separator = "") {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += separator;
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// Writes into the object the caller has open and leaves it open. The values go out as JSON strings
// even when they look like numbers.
void PutFields(JsonWriter& json, const FieldGroup& group) {
  for (const PlugField& field : group.fields) json.Member(field.name, field.value);
}

// The export document: every group of the decoding, the boards and the
// image as hexadecimal.
std::string PlugJson(const CodePlug& plug, const CodeTables& codes, const std::string& file) {
  const std::vector<FieldGroup> groups = DecodePlugFields(plug, codes);
  InstalledOptions options;
  LoadInstalledOptions(plug, options);
  JsonWriter json;
  json.BeginObject().Member("file", file);
  // The first group of a kind, as a pointer into groups, so groups must not change while it is in
  // use. The callers dereference it directly: they rely on DecodePlugFields delivering a CodePlug,
  // a Radio and an OperatorMpl group.
  const auto group_of = [&](GroupKind kind) -> const FieldGroup* {
    for (const FieldGroup& group : groups) {
      if (group.kind == kind) return &group;
    }
    return nullptr;
  };
  json.Key("code_plug").BeginObject();
  // The counts and the band as numbers; the other values are texts, as
  // the screens word them.
  for (const PlugField& field : group_of(GroupKind::CodePlug)->fields) {
    // Skipped because the same key follows below as an array with one string per option; writing
    // both would put the key into the object twice.
    if (field.name == "installed_options") continue;
    if (field.name == "band" || field.name == "user_modes" || field.name == "option_modes") {
      // std::stoi throws when the text does not start with a number and ignores what follows the
      // digits, so these fields have to stay plain decimal texts.
      json.Member(field.name, std::stoi(field.value));
    } else {
      json.Member(field.name, field.value);
    }
  }
  json.Key("installed_options").BeginArray();
  for (const std::string& name : InstalledOptionNames(options)) json.String(name);
  json.EndArray().EndObject();
  json.Key("radio").BeginObject();
  PutFields(json, *group_of(GroupKind::Radio));
  json.EndObject().Key("operator_mpl").BeginObject();
  PutFields(json, *group_of(GroupKind::OperatorMpl));
  json.EndObject();
  // One pass over the groups per kind, so each kind gets its own array however the groups are
  // mixed. A kind without modes still gives an empty array.
  for (const ModeKind kind : {ModeKind::User, ModeKind::Option}) {
    json.Key(kind == ModeKind::User ? "user_modes" : "option_modes").BeginArray();
    for (const FieldGroup& group : groups) {
      if (group.kind != GroupKind::Mode || group.mode.kind != kind) continue;
      json.BeginObject().Member("mode", group.mode.number);
      PutFields(json, group);
      json.EndObject();
    }
    json.EndArray();
  }
  json.Key("options").BeginObject();
  // Here the group's name is the key, where a mode goes by its number inside an array; the names
  // therefore have to differ from one another.
  for (const FieldGroup& group : groups) {
    if (group.kind != GroupKind::Option) continue;
    json.Key(group.name).BeginObject();
    PutFields(json, group);
    json.EndObject();
  }
  json.EndObject()
      .Key("boards")
      .BeginObject()
      .Member("signalling", HexBytes(plug.SignallingBoardImage))
      .Member("encryption", HexBytes(plug.EncryptionBoardImage))
      .EndObject();
  json.Member("image", HexBytes(plug.image));
  // The line feed ends the document for a file or a terminal. Export cuts off exactly this one
  // character when it embeds the document, so the two must change together.
  return json.EndObject().Text() + "\n";
}

// A command's result object up to its own members: the command, its file
// (and for import the file it goes into) and the exit code.
JsonWriter& BeginResult(JsonWriter& json, const ToolOptions& options, ToolExit exit) {
  // The object stays open on return: the caller adds its own members and has to close it with
  // EndObject.
  json.BeginObject().Member("command", CommandName(options.command)).Member("file", options.file);
  if (!options.into.empty()) json.Member("into", options.into);
  return json.Member("exit", static_cast<int>(exit)).Member("result", ExitName(exit));
}

// The report as a terminal shows it: no form feeds, LF line ends.
std::string PlainReport(const std::string& printed) {
  std::string text;
  for (size_t i = 0; i < printed.size(); ++i) {
    if (printed[i] == '\f') continue;
    // A CR is dropped only directly before an LF: "A\r\nB\rC" becomes "A\nB\rC". A CR at the very
    // end stays, and the length test keeps the look ahead inside the text.
    if (printed[i] == '\r' && i + 1 < printed.size() && printed[i + 1] == '\n') continue;
    text += printed[i];
  }
  return text;
}

// What the printer would get for the file: the data printout of a code
// plug, the control head report of a head image (for the unit --head
// names, else the unit the image says it is).
std::string PrintedReport(const ToolImage& image, const ToolOptions& options,
                          const CodeTables& codes) {
  // The report code prints through a host, so it gets one whose printer collects the output in
  // memory. Each object is built from those before it, which fixes the order of these lines.
  QuietTerminal terminal;
  host::Console console(terminal);
  host::MemoryPrinter printer;
  host::Host host{console, printer};
  if (image.head) {
    HeadUnit unit = options.unit;
    // The image is asked only when --head was not given, so the option wins over the image. Any
    // unit type other than RearUnitType leaves options.unit as it came.
    if (!options.head &&
        image.image.Byte(ControlHeadMap::UnitType) == ControlHeadMap::RearUnitType) {
      unit = HeadUnit::Rear;
    }
    PrintControlHead(host, image.image, unit);
  } else {
    InstalledOptions installed;
    LoadInstalledOptions(image.plug, installed);
    PrintDataReport(host, image.plug, installed, codes);
  }
  return printer.output;
}

// Prints the report of either kind of file. With --json the same text, raw or plain as chosen,
// becomes the member "report".
int Show(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes) {
  ToolImage image;
  std::string error;
  if (const ToolExit loaded = LoadToolFile(options.file, image, error); loaded != ToolExit::Done) {
    return FailTool(env, options, loaded, error);
  }
  // This can be tested only after loading, since the content and not the command line tells a
  // radio file from a head file. A head file without --head is fine here, as PrintedReport then
  // finds the unit itself.
  if (!image.head && options.head) {
    return FailTool(env, options, ToolExit::Usage,
                    options.file + " is a radio file: --head does not apply");
  }
  const std::string printed = PrintedReport(image, options, codes);
  const std::string report = options.raw ? printed : PlainReport(printed);
  if (options.json) {
    JsonWriter json;
    BeginResult(json, options, ToolExit::Done).Member("report", report).EndObject();
    env.out << json.Text() << "\n";
  } else {
    env.out << report;
  }
  return 0;
}

// Loads a radio file for export, import and diff; the exit code, Done when
// loaded.
ToolExit LoadRadioFile(const std::string& path, CodePlug& plug, std::string& message) {
  ToolImage image;
  const ToolExit loaded = LoadToolFile(path, image, message);
  if (loaded != ToolExit::Done) return loaded;
  // Usage and not Refused: the file loaded properly, it is just of the wrong kind for these
  // commands.
  if (image.head) {
    message = path + " is a control head file: this command takes radio data files";
    return ToolExit::Usage;
  }
  // Assigned last, so a failure above leaves the caller's plug untouched.
  plug = image.plug;
  return ToolExit::Done;
}

// Makes the text once and then delivers it: into the output file when one is named, else to
// standard output, bare or inside the JSON result. Without --json and an output file, nothing but
// the exported text goes to env.out, so it can be piped on.
int Export(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes) {
  CodePlug plug;
  std::string error;
  if (const ToolExit loaded = LoadRadioFile(options.file, plug, error); loaded != ToolExit::Done) {
    return FailTool(env, options, loaded, error);
  }
  const bool csv = options.format == ExportFormat::Csv;
  const std::string text = csv ? ModesCsv(plug, codes) : PlugJson(plug, codes, options.file);
  if (!options.output.empty()) {
    // The characters are copied one to one into bytes, with no change of line ends here. A failed
    // write returns before any success is reported.
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (!host::WriteHostFile(options.output, bytes, error)) {
      return FailTool(env, options, ToolExit::BusFailure, error);
    }
  }
  if (options.json) {
    JsonWriter json;
    BeginResult(json, options, ToolExit::Done).Member("format", csv ? "csv" : "json");
    // With an output file the result only names it; the exported content is not repeated in the
    // JSON.
    if (!options.output.empty()) {
      json.Member("output", options.output);
    } else if (csv) {
      json.Member("csv", text);
    } else {
      // The text is a JSON document already, so it goes in as it is and not as an escaped string,
      // less the line feed PlugJson ends with. That line feed is always there, so size() - 1
      // cannot wrap below zero.
      json.Key("data").Raw(std::string_view(text).substr(0, text.size() - 1));
    }
    env.out << json.EndObject().Text() << "\n";
  } else if (options.output.empty()) {
    env.out << text;
  } else {
    env.out << "wrote " << options.output << "\n";
  }
  return 0;
}

// Applies the CSV of options.file to the radio file options.into and writes the outcome to
// options.output. Both inputs are loaded before anything is changed, and the changes stay in
// memory until the write near the end, so every earlier failure leaves the files as they were.
int Import(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!host::ReadHostFile(options.file, kLongestCsvFile, bytes, error)) {
    return FailTool(env, options, ToolExit::BusFailure, error);
  }
  CodePlug plug;
  if (const ToolExit loaded = LoadRadioFile(options.into, plug, error); loaded != ToolExit::Done) {
    return FailTool(env, options, loaded, error);
  }
  // The view looks straight into bytes without a copy, so bytes has to live until the call
  // returns.
  const ModesImport result = ImportModesCsv(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), plug, codes);
  // The warnings come out before the outcome is tested, so a refused import shows them too. They
  // appear in the JSON result only on success.
  for (const std::string& warning : result.warnings) {
    env.err << "kvtool: " << options.file << " " << warning << "\n";
  }
  // Handled here rather than by FailTool because the JSON result carries the line and the reason
  // as separate members, while standard error gets them joined into one sentence.
  if (!result.ok) {
    const std::string message = options.file + " line " + std::to_string(result.line) + ": " +
                                result.reason + "; nothing written";
    env.err << "kvtool: " << message << "\n";
    if (options.json) {
      JsonWriter json;
      BeginResult(json, options, ToolExit::Refused)
          .Member("line", result.line)
          .Member("reason", result.reason)
          .EndObject();
      env.out << json.Text() << "\n";
    }
    return static_cast<int>(ToolExit::Refused);
  }
  // Has to come after the last change to the plug and before EncodeDataFile, or the file would
  // carry a checksum that does not belong to its content.
  StoreChecksum(plug);
  if (!host::WriteHostFile(options.output, EncodeDataFile(plug), error)) {
    return FailTool(env, options, ToolExit::BusFailure, error);
  }
  if (options.json) {
    JsonWriter json;
    BeginResult(json, options, ToolExit::Done)
        .Member("output", options.output)
        .Member("rows", result.rows)
        .Key("warnings")
        .BeginArray();
    for (const std::string& warning : result.warnings) json.String(warning);
    env.out << json.EndArray().EndObject().Text() << "\n";
  } else {
    env.out << "wrote " << options.output << ": " << result.rows << " modes from " << options.file
            << " applied to " << options.into << "\n";
  }
  return 0;
}

// One run of differing bytes as a line. Two bytes from offset 0x0010 have last = 16 + 2 - 1 = 17
// and read "0x0010-0x0011 first .. last: 01 02 -> 03 04", with the run's own names for first and
// last; a single byte shows one offset and one name. The run must hold at least one byte.
std::string RunText(const ByteRun& run) {
  char offset[32];
  const int last = run.first + static_cast<int>(run.a.size()) - 1;
  if (run.a.size() == 1) {
    std::snprintf(offset, sizeof offset, "0x%04X", run.first);
  } else {
    std::snprintf(offset, sizeof offset, "0x%04X-0x%04X", run.first, last);
  }
  // The area is named only outside the main image, so an offset without a name in front is one in
  // the image.
  std::string text = std::string(run.area == PlugArea::Image ? "" : AreaName(run.area)) +
                     (run.area == PlugArea::Image ? "" : " ") + offset + " " + run.first_name;
  if (run.a.size() > 1) text += " .. " + run.last_name;
  return text + ": " + HexBytes(run.a, " ") + " -> " + HexBytes(run.b, " ");
}

int Diff(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes) {
  CodePlug a;
  CodePlug b;
  std::string error;
  // The pairs hold pointers, so the loop fills a and b themselves. The first file that fails ends
  // the command, and the second is then not looked at.
  for (const auto& [path, plug] : {std::pair{&options.file, &a}, std::pair{&options.second, &b}}) {
    if (const ToolExit loaded = LoadRadioFile(*path, *plug, error); loaded != ToolExit::Done) {
      return FailTool(env, options, loaded, error);
    }
  }
  return PrintPlugDiff(env, options, codes, a, b, options.second);
}

}  // namespace

ToolExit LoadToolFile(const std::string& path, ToolImage& image, std::string& message) {
  std::vector<uint8_t> bytes;
  if (!host::ReadHostFile(path, kLongestDataFile, bytes, message)) return ToolExit::BusFailure;
  // LoadToolImage gets only the bytes, so the path is put in front of its message here.
  if (!LoadToolImage(bytes, image, message)) {
    message = path + ": " + message;
    return ToolExit::Refused;
  }
  return ToolExit::Done;
}

int RunFileCommand(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes) {
  switch (options.command) {
    case ToolCommand::Show:
      return Show(env, options, codes);
    case ToolCommand::Export:
      return Export(env, options, codes);
    case ToolCommand::Import:
      return Import(env, options, codes);
    case ToolCommand::Diff:
      return Diff(env, options, codes);
    default:
      return FailTool(env, options, ToolExit::Usage, "not a file command");
  }
}

int PrintPlugDiff(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes,
                  const CodePlug& a, const CodePlug& b, const std::string& b_name) {
  const PlugDiff diff = DiffPlugs(a, b, codes);
  // Both forms of output return this code, so a script can tell equal from different without
  // reading the text.
  const int exit = static_cast<int>(diff.Same() ? ToolExit::Done : ToolExit::VerifyFailed);
  if (options.json) {
    JsonWriter json;
    BeginResult(json, options, diff.Same() ? ToolExit::Done : ToolExit::VerifyFailed)
        .Member("second", b_name)
        .Member("same", diff.Same())
        .Key("fields")
        .BeginArray();
    for (const FieldChange& change : diff.fields) {
      json.BeginObject()
          .Member("group", change.group)
          .Member("field", change.field)
          .Member("a", change.a)
          .Member("b", change.b)
          .EndObject();
    }
    json.EndArray().Key("groups").BeginArray();
    for (const GroupChange& change : diff.groups) {
      json.BeginObject()
          .Member("group", change.group)
          .Member("only_in", change.in_a ? "a" : "b")
          .EndObject();
    }
    json.EndArray().Key("bytes").BeginArray();
    for (const ByteRun& run : diff.bytes) {
      // The offset is a number here, so 0x0100 goes out as 256, while the text form prints it in
      // hexadecimal. Bytes have no separator between them.
      json.BeginObject()
          .Member("area", AreaName(run.area))
          .Member("offset", run.first)
          .Member("count", static_cast<int>(run.a.size()))
          .Member("name", run.first_name)
          .Member("a", HexBytes(run.a))
          .Member("b", HexBytes(run.b))
          .Member("inside_fields", run.covered)
          .EndObject();
    }
    env.out << json.EndArray().EndObject().Text() << "\n";
    return exit;
  }
  env.out << "--- " << options.file << "\n+++ " << b_name << "\n";
  if (diff.Same()) env.out << "no differences\n";
  for (const GroupChange& change : diff.groups) {
    env.out << change.group << ": only in " << (change.in_a ? options.file : b_name) << "\n";
  }
  for (const FieldChange& change : diff.fields) {
    env.out << change.group << " " << change.field << ": " << change.a << " -> " << change.b
            << "\n";
  }
  // Two passes over the runs: first the bytes outside the fields, then those inside a field whose
  // value does not show the change. The heading waits for the first run of its pass, so a pass
  // without runs prints nothing.
  for (const bool covered : {false, true}) {
    bool heading = false;
    for (const ByteRun& run : diff.bytes) {
      if (run.covered != covered) continue;
      if (!heading) {
        env.out << (covered ? "bytes that differ where no field shows it:\n"
                            : "bytes no field covers:\n");
        heading = true;
      }
      env.out << "  " << RunText(run) << "\n";
    }
  }
  return exit;
}
