#pragma once
// A program's surroundings for a screen walk (screen_walk.hpp): the
// in-memory terminal and printer, the simulated bus behind COM1, a scratch
// directory as drive C and the shipped help texts. The hostile image tests
// put their devices on the bus and their data file on drive C, then walk one
// visit. Header only: the test programs that use it link the simulator.

#include <string>
#include <vector>

#include "host/dos_files.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

struct ScreenRig {
  ScreenRig() : ports(bus, {}, 1) {
    t.host.ports = &ports;
    texts = UseShippedTexts(t, files);
    drive_mapped = drive.Ok() && files.MapDrive('C', drive.Path());
  }
  // Writes a data file onto drive C. False, and the test should skip,
  // without the shipped texts (the visits open help screens) or the drive.
  bool Ready(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return texts && drive_mapped && drive.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }

  TempDrive drive;
  host::DosFiles files;
  TestHost t;
  sim::SimulatedBus bus;
  sim::SimulatedPorts ports;
  bool texts = false;
  bool drive_mapped = false;
};
