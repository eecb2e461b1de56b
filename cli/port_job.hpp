#pragma once
// One port's job in kvtool: read, program or verify the radio and its
// boards, or a control head, through the programs' own transfer chains,
// with the bus objects, the console and the copy of the image of this port
// alone, so that jobs on several ports run on threads of their own without
// touching each other.

#include <cstdint>
#include <string>

#include "cli/tool_options.hpp"
#include "controlhead/model/control_head_image.hpp"
#include "host/serial_line.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/shell/radio_transfers.hpp"

// A data file as kvtool works from it, or what a read brought in.
struct ToolImage {
  bool head = false;
  CodePlug plug;
  ControlHeadImage image;
};

// Loads a data file: its form from its length (a radio file of any of its
// forms, or a control head file), then the checks the programs make when
// they load it, and for a radio file the board check ranges programming
// needs. False with the message when the file is refused.
bool LoadToolImage(std::span<const uint8_t> bytes, ToolImage& image, std::string& message);

struct PortJob {
  ToolCommand command = ToolCommand::Read;
  // The name the reports give the port (as --port gave it).
  std::string port;
  // program, verify: the data file's image (each job works on a copy).
  const ToolImage* input = nullptr;
  // read: a control head instead of the radio; program and verify take it
  // with a control head file.
  bool head = false;
  HeadUnit unit = HeadUnit::Front;
  bool changed_only = false;
};

struct PortReport {
  std::string port;
  ToolExit exit = ToolExit::Done;
  // What went wrong as the programs say it, with why the port did not open
  // when that is known; empty when done.
  std::string message;
  // Time on the bus (the port's own clock: virtual on the simulator).
  int64_t bus_us = 0;
  // Bytes moved to and from the devices' memories (board preparation
  // frames not counted).
  int64_t bytes_written = 0;
  int64_t bytes_read = 0;
  // read: what was read, and the boards that came with it.
  ToolImage read;
  RadioBoards boards;
};

// What a job tells of itself as it runs: the step under way, the bytes
// moved of those the job expects to move, and its bus time so far.
class JobProgress {
 public:
  virtual ~JobProgress() = default;
  virtual void Update(std::string_view step, int64_t bytes_done, int64_t bytes_expected,
                      int64_t bus_us) = 0;
};

// Runs the job on the port's COM1. progress may be null.
PortReport RunPortJob(const PortJob& job, host::SerialPorts& ports, JobProgress* progress);
