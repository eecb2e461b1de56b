#pragma once
// The host services a program runs on, built once by the program's entry (or
// by a test fixture) and passed by reference to every routine that needs
// them. Nothing above the host layer reaches the platform any other way.

#include <string>
#include <vector>

#include "host/console.hpp"
#include "host/printer.hpp"

namespace host {

class DosFiles;
class SerialPorts;

struct Host {
  Console& console;
  Printer& printer;
  // The DOS drives and files; set by every program entry and file test.
  DosFiles* files = nullptr;
  // Host folders of the texts installed with the program (help files,
  // worksheets), searched after the current directory; see installed_texts.
  std::vector<std::string> text_folders = {};
  // COM1 and COM2 for the serial bus (real ports or the simulated devices);
  // null where a program or test has no bus.
  SerialPorts* ports = nullptr;
};

}  // namespace host
