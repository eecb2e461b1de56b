// khedit: the control head programmer. Parses the options, builds the host
// objects and runs the program.

#include <cstdio>
#include <memory>
#include <string>

#include "controlhead/shell/control_head_programmer.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "host/command_line.hpp"
#include "host/console.hpp"
#include "host/dos_files.hpp"
#include "host/host.hpp"
#include "host/installed_texts.hpp"
#include "host/ncurses_terminal.hpp"
#include "host/printer.hpp"
#include "host/serial_line.hpp"
#include "sim/virtual_port.hpp"

int main(int argc, char** argv) {
  host::ProgramOptions options;
  const std::string options_file = host::DefaultOptionsFilePath();
  host::ParseResult parsed = host::ReadProgramOptions(argc, argv, options_file, options);
  if (!parsed.ok) {
    std::fprintf(stderr, "khedit: %s (try --help)\n", parsed.error.c_str());
    return 2;
  }
  if (options.show_help) {
    std::fputs(host::CommandLineHelp("khedit", options_file).c_str(), stdout);
    return 0;
  }
  if (options.show_version) {
    std::printf("khedit %s\n", KV_VERSION);
    return 0;
  }

  const std::unique_ptr<host::Printer> printer =
      host::MakePrinter(options.printer, options.print_command);
  host::DosFiles files;
  for (const auto& [letter, directory] : options.drives) {
    if (!files.MapDrive(letter, directory)) {
      std::fprintf(stderr, "khedit: --drive %c: no directory '%s'\n", letter, directory.c_str());
      return 2;
    }
  }

  // The serial bus: COM1 and COM2, or the simulated demo front and rear
  // control heads.
  std::string error;
  std::unique_ptr<host::SerialPorts> ports =
      options.simulate ? sim::MakeSimulatedPorts(options, AddDemoHeads, error)
                       : host::MakeSerialPorts(options, error);
  if (!ports) {
    std::fprintf(stderr, "khedit: %s\n", error.c_str());
    return 2;
  }

  std::unique_ptr<host::NcursesTerminal> terminal = host::NcursesTerminal::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "khedit: %s\n", error.c_str());
    return 1;
  }
  host::Console console(*terminal);
  host::Host host{console, *printer};
  host.files = &files;
  host.ports = ports.get();
  host.text_folders = host::InstalledTextFolders("khedit");
  return RunControlHeadProgrammer(host);
}
