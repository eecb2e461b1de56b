/*
 * Turns a command line into a run and its report. RunKvtool answers the version, the help and the
 * port list directly and leaves the rest to RunOnPorts, which loads the input file, opens the
 * ports, runs one job per port and collects a PortReport from each. Errors found before the jobs
 * start end the run through Fail; later ones stay in the reports, which supply the table or the
 * JSON and the exit code. Results are printed only after all jobs have ended.
 */
#include "cli/kvtool.hpp"

#include <cstdio>
#include <thread>

#include "cli/json_writer.hpp"
#include "cli/port_job.hpp"
#include "cli/progress_board.hpp"
#include "controlhead/model/control_head_data_file.hpp"
#include "host/host_files.hpp"
#include "radio/model/radio_data_file.hpp"

namespace {

// Data files are a few kilobytes; anything far longer is no data file.
constexpr size_t kLongestDataFile = 65536;

struct ExitName {
  ToolExit exit;
  const char* name;
};

constexpr ExitName kExitNames[] = {
    {ToolExit::Done, "done"},
    {ToolExit::BusFailure, "bus failure"},
    {ToolExit::Usage, "usage"},
    {ToolExit::Refused, "refused"},
    {ToolExit::VerifyFailed, "verify failed"},
};

// A code missing from the table gives an empty text and not null, because callers build a
// std::string from the result.
const char* NameOf(ToolExit exit) {
  for (const ExitName& entry : kExitNames) {
    if (entry.exit == exit) return entry.name;
  }
  return "";
}

const char* CommandName(ToolCommand command) {
  for (const ToolCommandInfo& info : kToolCommands) {
    // Passed on as a C string, so the names in kToolCommands have to end in a zero, as string
    // literals do.
    if (info.command == command) return info.name.data();
  }
  return "";
}

// Rounded to one decimal: 1540000 microseconds give "1.5 s".
std::string Seconds(int64_t microseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(microseconds) / 1e6);
  return text;
}

// A failure before any port was used: the message on standard error, and
// the result object with --json.
int Fail(ToolEnvironment& env, const ToolOptions& options, ToolExit exit,
         const std::string& message) {
  // The hint at --help goes to standard error only; the JSON message stays without it.
  env.err << "kvtool: " << message << (exit == ToolExit::Usage ? " (try kvtool --help)" : "")
          << "\n";
  if (options.json) {
    JsonWriter json;
    json.BeginObject()
        .Member("command", CommandName(options.command))
        .Member("exit", static_cast<int>(exit))
        .Member("result", NameOf(exit))
        .Member("message", message)
        .EndObject();
    env.out << json.Text() << "\n";
  }
  return static_cast<int>(exit);
}

int ListPorts(ToolEnvironment& env, const ToolOptions& options) {
  // An environment that sets no list_ports counts as a machine without ports, since calling an
  // empty std::function would throw.
  const std::vector<host::SerialPortEntry> ports =
      env.list_ports ? env.list_ports() : std::vector<host::SerialPortEntry>{};
  if (options.json) {
    JsonWriter json;
    json.BeginObject().Member("command", "ports").Member("exit", 0).Key("ports").BeginArray();
    for (const host::SerialPortEntry& port : ports) {
      json.BeginObject()
          .Member("path", port.path)
          .Member("device", port.device)
          .Member("by_id", port.by_id)
          .Member("kind", port.kind)
          .Member("driver", port.driver)
          .Member("usb_id", port.usb_id)
          .Member("product", port.product)
          .Member("serial", port.serial)
          .EndObject();
    }
    env.out << json.EndArray().EndObject().Text() << "\n";
    return 0;
  }
  if (ports.empty()) env.out << "no serial ports found\n";
  for (const host::SerialPortEntry& port : ports) {
    std::string text = port.path;
    if (port.by_id) text += " -> " + port.device;
    std::string what = port.kind;
    // Empty details are skipped, and the comma goes in only when something stands before it, so a
    // port with a driver but no kind starts with the driver.
    for (const std::string* detail : {&port.driver, &port.usb_id, &port.product}) {
      if (detail->empty()) continue;
      what += (what.empty() ? "" : ", ") + *detail;
    }
    if (!port.serial.empty()) what += ", serial " + port.serial;
    env.out << text << (what.empty() ? "" : "  " + what) << "\n";
  }
  return 0;
}

// What a read brought in, in words: "8K radio, VKD1200 and Adv. Voxshroud
// boards", "2K front head".
std::string ReadContents(const PortJob& job, const PortReport& report) {
  // report.read.head tells which half of the read to look at, image or plug. Front or rear comes
  // from the job, that is, from what was asked for.
  if (report.read.head) {
    return std::string(report.read.image.SizeClass == HeadSize::EightK ? "8K " : "2K ") +
           (job.unit == HeadUnit::Rear ? "rear head" : "front head");
  }
  std::string text = report.read.plug.SizeClass == kSize8K ? "8K radio" : "2K radio";
  if (report.boards.signalling && report.boards.encryption) {
    text += ", VKD1200 and Adv. Voxshroud boards";
  } else if (report.boards.signalling) {
    text += ", VKD1200 board";
  } else if (report.boards.encryption) {
    text += ", Adv. Voxshroud board";
  }
  return text;
}

void PrintTable(ToolEnvironment& env, const std::vector<PortReport>& reports) {
  // 4 is the length of the heading PORT, so the column fits its heading even when the port names
  // are shorter. In the same way 13 fits "verify failed", the longest of the result names.
  size_t width = 4;
  for (const PortReport& report : reports) width = std::max(width, report.port.size());
  const auto padded = [](std::string text, size_t size, bool right) {
    // A text too long for its column is printed whole and moves the rest of its line to the right.
    if (text.size() >= size) return text;
    const std::string fill(size - text.size(), ' ');
    return right ? fill + text : text + fill;
  };
  env.out << padded("PORT", width, false) << "  " << padded("RESULT", 13, false) << "  "
          << padded("BUS TIME", 9, true) << "  " << padded("WRITTEN", 7, true) << "\n";
  for (const PortReport& report : reports) {
    env.out << padded(report.port, width, false) << "  " << padded(NameOf(report.exit), 13, false)
            << "  " << padded(Seconds(report.bus_us), 9, true) << "  "
            << padded(std::to_string(report.bytes_written), 7, true);
    if (!report.message.empty()) env.out << "  " << report.message;
    env.out << "\n";
  }
}

// Members that do not apply are left out instead of written empty. The outer "exit" is that of the
// whole run, and each entry under "ports" has its own.
void PrintJson(ToolEnvironment& env, const ToolOptions& options,
               const std::vector<PortReport>& reports, int exit, const std::string& contents) {
  JsonWriter json;
  json.BeginObject().Member("command", CommandName(options.command));
  if (!options.file.empty()) json.Member("file", options.file);
  if (!options.output.empty()) json.Member("output", options.output);
  if (!contents.empty()) json.Member("read", contents);
  if (options.command == ToolCommand::Program) json.Member("changed_only", options.changed_only);
  json.Member("exit", exit).Key("ports").BeginArray();
  for (const PortReport& report : reports) {
    json.BeginObject()
        .Member("port", report.port)
        .Member("result", NameOf(report.exit))
        .Member("exit", static_cast<int>(report.exit))
        .Member("message", report.message)
        .Key("bus_time_s")
        .Number(static_cast<double>(report.bus_us) / 1e6, 3)
        .Member("bytes_written", static_cast<long long>(report.bytes_written))
        .Member("bytes_read", static_cast<long long>(report.bytes_read))
        .EndObject();
  }
  env.out << json.EndArray().EndObject().Text() << "\n";
}

int RunOnPorts(ToolEnvironment& env, ToolOptions& options) {
  ToolImage input;
  // A read has no input file, so input stays as constructed. For the others the file is loaded and
  // checked before any port is opened.
  if (options.command != ToolCommand::Read) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!host::ReadHostFile(options.file, kLongestDataFile, bytes, error)) {
      return Fail(env, options, ToolExit::BusFailure, error);
    }
    if (!LoadToolImage(bytes, input, error)) {
      return Fail(env, options, ToolExit::Refused, options.file + ": " + error);
    }
    // Refuses both mismatches, a head file without --head and a radio file with it, so that an
    // image never goes to the other kind of device.
    if (input.head != options.head) {
      return Fail(env, options, ToolExit::Usage,
                  input.head ? options.file + " is a control head file: give --head front|rear"
                             : options.file + " is a radio file: --head does not apply");
    }
  }
  if (options.ports.empty()) options.ports.push_back("simulated");

  // Every port's lines are made before any job starts; a port that cannot
  // be made stops the run before anything reaches a device.
  std::vector<std::unique_ptr<host::SerialPorts>> ports;
  for (const std::string& port : options.ports) {
    std::string error;
    // Kept in the order of options.ports: one index stands for the same port in ports, jobs,
    // reports and the board's lines.
    ports.push_back(env.open_ports(port, options, error));
    if (!ports.back()) return Fail(env, options, ToolExit::Usage, error);
  }

  std::vector<PortJob> jobs;
  for (const std::string& port : options.ports) {
    // All jobs point at the one input, which therefore has to outlive them; it does, as the
    // threads are joined before this function returns.
    jobs.push_back(
        PortJob{options.command, port, &input, options.head, options.unit, options.changed_only});
  }
  // Sized before the threads start, so the vector does not move under them. Each thread writes
  // only its own element, which is why no lock is needed.
  std::vector<PortReport> reports(jobs.size());
  ProgressBoard board(env.err, options.ports, env.err_is_terminal && !options.quiet);
  if (jobs.size() == 1) {
    reports[0] = RunPortJob(jobs[0], *ports[0], &board.Line(0));
  } else {
    // One thread per port: each job has its own lines, bus objects, console
    // and image, and a failure on one never reaches another.
    std::vector<std::thread> threads;
    for (size_t i = 0; i < jobs.size(); ++i) {
      // i is captured by value because the loop goes on counting while the thread starts. The rest
      // is captured by reference and lives until the join.
      threads.emplace_back([&, i] { reports[i] = RunPortJob(jobs[i], *ports[i], &board.Line(i)); });
    }
    // Everything below reads the reports, so all threads have to be finished first.
    for (std::thread& thread : threads) thread.join();
  }

  std::string contents;
  // The file of a read is made from the first report alone.
  if (options.command == ToolCommand::Read && reports[0].exit == ToolExit::Done) {
    // Nothing is written unless the read passed every check.
    const std::vector<uint8_t> file = reports[0].read.head
                                          ? EncodeControlHeadDataFile(reports[0].read.image)
                                          : EncodeDataFile(reports[0].read.plug);
    std::string error;
    if (!host::WriteHostFile(options.output, file, error)) {
      // The failed write goes into the report, so it reaches the table, the JSON and the exit code
      // like a failure on the bus. contents stays empty, which also suppresses the "wrote" line.
      reports[0].exit = ToolExit::BusFailure;
      reports[0].message = error;
    } else {
      contents = ReadContents(jobs[0], reports[0]);
    }
  }

  // The exit code of the first port (in the order given) that did not
  // finish; each port's own is in the table.
  int exit = 0;
  // Order counts, not severity: Done, VerifyFailed, BusFailure gives the code of VerifyFailed.
  for (const PortReport& report : reports) {
    if (report.exit != ToolExit::Done) {
      exit = static_cast<int>(report.exit);
      break;
    }
  }
  if (options.json) {
    PrintJson(env, options, reports, exit, contents);
  } else {
    PrintTable(env, reports);
    if (!contents.empty()) env.out << "wrote " << options.output << ": " << contents << "\n";
  }
  return exit;
}

}  // namespace

// Version and help are answered before any port is listed or opened, and version wins when both
// are set. Help without a command gives the general text, else that of the command.
int RunKvtool(int argc, const char* const* argv, ToolEnvironment& env) {
  ToolOptions options;
  const ToolParse parsed = ParseToolCommandLine(argc, argv, env.options_file, options);
  if (!parsed.ok) return Fail(env, options, ToolExit::Usage, parsed.error);
  if (options.version) {
    env.out << "kvtool " << KV_VERSION << "\n";
    return 0;
  }
  if (options.help) {
    env.out << (options.command == ToolCommand::None ? ToolHelp(env.options_file)
                                                     : CommandHelp(options.command));
    return 0;
  }
  if (options.command == ToolCommand::Ports) return ListPorts(env, options);
  return RunOnPorts(env, options);
}
