#pragma once
// The host services a program runs on, built once by the program's entry (or
// by a test fixture) and passed by reference to every routine that needs
// them. Nothing above the host layer reaches the platform any other way.

#include "host/console.hpp"
#include "host/printer.hpp"

namespace host {

class DosFiles;

struct Host {
  Console& console;
  Printer& printer;
  // The DOS drives and files; set by every program entry and file test.
  DosFiles* files = nullptr;
};

}  // namespace host
