/*
 * Brings up a full-screen program in stages, each able to end the run early: options, help or
 * version, printer, drives, ports, terminal. Failures go to stderr with the program's name in
 * front. The parts the host uses are locals here, so they last until program.run has returned.
 */
#include "sim/program_entry.hpp"

#include <cstdio>
#include <memory>

#include "host/command_line.hpp"
#include "host/console.hpp"
#include "host/dos_files.hpp"
#include "host/installed_texts.hpp"
#include "host/ncurses_terminal.hpp"
#include "host/printer.hpp"
#include "host/serial_line.hpp"
#include "sim/virtual_port.hpp"

namespace sim {

int RunScreenProgram(int argc, char** argv, const ScreenProgram& program) {
  const char* name = program.name.c_str();
  host::ProgramOptions options;
  const std::string options_file = host::DefaultOptionsFilePath();
  host::ParseResult parsed = host::ReadProgramOptions(argc, argv, options_file, options);
  if (!parsed.ok) {
    std::fprintf(stderr, "%s: %s (try --help)\n", name, parsed.error.c_str());
    return 2;
  }
  if (options.show_help) {
    std::fputs(host::CommandLineHelp(program.name, options_file).c_str(), stdout);
    return 0;
  }
  if (options.show_version) {
    std::printf("%s %s\n", name, program.version.c_str());
    return 0;
  }

  const std::unique_ptr<host::Printer> printer =
      host::MakePrinter(options.printer, options.print_command);
  host::DosFiles files;
  // The first drive that cannot be mapped ends the start; later ones are not tried.
  for (const auto& [letter, directory] : options.drives) {
    if (!files.MapDrive(letter, directory)) {
      std::fprintf(stderr, "%s: --drive %c: no directory '%s'\n", name, letter,
                   directory.c_str());
      return 2;
    }
  }

  std::string error;
  // Both makers report through `error`, which is read only when the pointer comes back null.
  std::unique_ptr<host::SerialPorts> ports =
      options.simulate ? MakeSimulatedPorts(options, program.add_demo_devices, error)
                       : host::MakeSerialPorts(options, error);
  if (!ports) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 2;
  }

  // Opened after the options, drives and ports, so that their error messages are printed before
  // the terminal is taken over.
  std::unique_ptr<host::NcursesTerminal> terminal = host::NcursesTerminal::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 1;
  }
  host::Console console(*terminal);
  host::Host host{console, *printer};
  host.files = &files;
  // The host gets a plain pointer; `ports` keeps ownership and must outlive the run.
  host.ports = ports.get();
  host.text_folders = host::InstalledTextFolders(program.name);
  return program.run(host);
}

}  // namespace sim
