#pragma once
// kvtool run as a test runs it: the command line with --no-config, its
// standard output and error caught, and each --port a simulated bus of its
// own with the demo radio, its boards and both control heads, made at first
// use.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/kvtool.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/shell/demo_radio.hpp"
#include "sim/demo_devices.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/support/temp_drive.hpp"

struct Kvtool {
  Kvtool() {
    env.options_file.clear();
    env.open_ports = [this](const std::string& port, const ToolOptions&, std::string&) {
      sim::SimulatedBus& bus = Bus(port);
      opened.push_back(port);
      return std::make_unique<sim::SimulatedPorts>(bus);
    };
  }

  // The bus behind a port name, made with the demo devices at first use.
  sim::SimulatedBus& Bus(const std::string& port) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == port) return buses[i];
    }
    names.push_back(port);
    sim::SimulatedBus& bus = buses.emplace_back();
    AddDemoRadio(bus);
    AddDemoHeads(bus);
    return bus;
  }
  sim::SimDevice& Device(const std::string& port, const char* name) {
    return *Bus(port).Find(name);
  }
  std::vector<uint8_t>& Radio(const std::string& port) {
    return Device(port, sim::kRadioName).Memory();
  }
  void ClearLogs() {
    for (sim::SimulatedBus& bus : buses) {
      for (sim::SimDevice& device : bus.Devices()) device.ClearLog();
    }
  }

  int Run(std::vector<std::string> words) {
    out.str("");
    err.str("");
    words.insert(words.begin(), "kvtool");
    words.push_back("--no-config");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    return RunKvtool(static_cast<int>(argv.size()), argv.data(), env);
  }

  std::ostringstream out;
  std::ostringstream err;
  ToolEnvironment env{out, err};
  std::vector<std::string> names;
  std::deque<sim::SimulatedBus> buses;
  std::vector<std::string> opened;
};

inline bool WritePlug(const TempDrive& folder, const std::string& name, const CodePlug& plug) {
  const std::vector<uint8_t> bytes = EncodeDataFile(plug);
  return folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

class KvtoolTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  }
  std::string File(std::string_view name) const { return folder.FilePath(name); }
  TempDrive folder;
  Kvtool tool;
};
