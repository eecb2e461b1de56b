// kvtool benchmark:
//  1. --changed-only after editing 10 bytes of an 8K code plug against the
//     full program and verify: virtual bus time on the in-process
//     simulator, for a radio alone and for the demo radio with both option
//     boards (goal: under 0.6).
//  2. Four radios on four ports at once against one alone: wall time
//     (goal: under 1.1) and CPU time per radio, on the in-process
//     simulator and over four kvsim processes on pseudo-terminals.
//
//   kvtool_bench [--kvsim PATH] [--runs N]   (default: kvsim beside the
//                                             bench, the best of 3 runs)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/kvtool.hpp"
#include "cli/port_job.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "host/serial_line.hpp"
#include "radio/model/radio_data_file.hpp"
#include "radio/shell/demo_radio.hpp"
#include "sim/demo_devices.hpp"
#include "sim/kvsim_process.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"

namespace {

double CpuSeconds(std::clock_t since) {
  return static_cast<double>(std::clock() - since) / CLOCKS_PER_SEC;
}

double WallSeconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A bus with the demo radio and boards, or with a blank 8K radio alone.
void AddDevices(sim::SimulatedBus& bus, bool boards) {
  if (boards) {
    AddDemoRadio(bus);
    AddDemoHeads(bus);
  } else {
    bus.Add(sim::MakeRadio(BlankRadioMemory(8192)));
  }
}

// The radio's code plug with ten bytes edited and the checksum stored.
ToolImage EditedImage(const std::vector<uint8_t>& radio, bool boards) {
  ToolImage image;
  if (boards) {
    BuildDemoCodePlug(image.plug);
  } else {
    image.plug.SizeClass = kSize8K;
    std::copy(radio.begin(), radio.end(), image.plug.image.begin());
    SetModeLimits(image.plug, kSize8K);
    TakeWorkingCopies(image.plug);
  }
  for (int i = 0; i < 10; ++i) image.plug.Byte(0x300 + 211 * i) ^= 0x5A;
  StoreChecksum(image.plug);
  return image;
}

PortReport Job(const ToolImage& image, bool boards, bool changed_only) {
  sim::SimulatedBus bus;
  AddDevices(bus, boards);
  sim::SimulatedPorts ports(bus);
  PortJob job{ToolCommand::Program, "sim", &image, false, HeadUnit::Front, changed_only};
  return RunPortJob(job, ports, nullptr);
}

int ChangedOnly() {
  int failures = 0;
  std::printf("--changed-only after editing 10 bytes of an 8K code plug (virtual bus time):\n");
  for (const bool boards : {false, true}) {
    sim::SimulatedBus reference;
    AddDevices(reference, boards);
    const ToolImage image = EditedImage(reference.Find(sim::kRadioName)->Memory(), boards);
    const PortReport full = Job(image, boards, false);
    const PortReport changed = Job(image, boards, true);
    if (full.exit != ToolExit::Done || changed.exit != ToolExit::Done) {
      std::printf("  %s: failed (%s%s)\n", boards ? "with boards" : "radio alone",
                  full.message.c_str(), changed.message.c_str());
      ++failures;
      continue;
    }
    const double ratio = static_cast<double>(changed.bus_us) / static_cast<double>(full.bus_us);
    std::printf(
        "  %-28s full program+verify %7.1f s (%5lld bytes written), changed-only %7.1f s "
        "(%lld bytes written): %.3f (goal < 0.6)\n",
        boards ? "demo radio with both boards" : "8K radio alone", full.bus_us / 1e6,
        static_cast<long long>(full.bytes_written), changed.bus_us / 1e6,
        static_cast<long long>(changed.bytes_written), ratio);
  }
  return failures;
}

// Runs kvtool program on n ports made by make_ports; wall and CPU seconds.
struct Timing {
  double wall = 0;
  double cpu = 0;
  int exit = 0;
};

Timing Program(const std::string& file, int n,
               const std::function<std::unique_ptr<host::SerialPorts>(int)>& make_ports,
               const std::vector<std::string>& extra) {
  std::ostringstream out;
  std::ostringstream err;
  ToolEnvironment env(out, err);
  int next = 0;
  env.open_ports = [&](const std::string&, const ToolOptions&, std::string&) {
    return make_ports(next++);
  };
  std::vector<std::string> words = {"kvtool", "program", file, "--no-config", "--quiet"};
  words.insert(words.end(), extra.begin(), extra.end());
  for (int i = 0; i < n; ++i) words.insert(words.end(), {"--port", "p" + std::to_string(i)});
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  const auto wall = std::chrono::steady_clock::now();
  const std::clock_t cpu = std::clock();
  Timing timing;
  timing.exit = RunKvtool(static_cast<int>(argv.size()), argv.data(), env);
  timing.cpu = CpuSeconds(cpu);
  timing.wall = WallSeconds(wall);
  if (timing.exit != 0) std::printf("  kvtool failed: %s\n", out.str().c_str());
  return timing;
}

// The best of `runs` of one and of four ports.
int FourAtOnce(const std::string& title, const std::string& file, int runs,
               const std::function<std::unique_ptr<host::SerialPorts>(int)>& make_ports,
               const std::vector<std::string>& extra) {
  Timing best[2] = {{1e9, 1e9, 0}, {1e9, 1e9, 0}};
  for (int run = 0; run < runs; ++run) {
    for (int k = 0; k < 2; ++k) {
      const Timing t = Program(file, k == 0 ? 1 : 4, make_ports, extra);
      if (t.exit != 0) return 1;
      best[k].wall = std::min(best[k].wall, t.wall);
      best[k].cpu = std::min(best[k].cpu, t.cpu);
    }
  }
  std::printf(
      "  %s: one radio %.3f s wall, %.3f s CPU; four at once %.3f s wall, %.3f s CPU per radio: "
      "wall %.3f (goal < 1.1), CPU per radio %.3f\n",
      title.c_str(), best[0].wall, best[0].cpu, best[1].wall, best[1].cpu / 4,
      best[1].wall / best[0].wall, best[1].cpu / 4 / best[0].cpu);
  return 0;
}

int FourRadios(const std::string& kvsim_path, int runs) {
  std::printf("four radios on four ports at once against one alone (program and verify, 8K):\n");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("kvtool_bench_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "FLEET.KVD").string();
  {
    CodePlug plug;
    BuildDemoCodePlug(plug);
    const std::vector<uint8_t> bytes = EncodeDataFile(plug);
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  int failures = 0;
  // In-process: each port its own simulated bus on virtual time.
  std::deque<sim::SimulatedBus> buses;
  failures += FourAtOnce("in-process simulator", file, runs,
                         [&](int) {
                           sim::SimulatedBus& bus = buses.emplace_back();
                           AddDemoRadio(bus);
                           AddDemoHeads(bus);
                           return std::make_unique<sim::SimulatedPorts>(bus);
                         },
                         {});

  // Over kvsim: four processes, each serving its own devices on a tty,
  // answering at once (--fast) with the driver on 20 us units, so that
  // every byte still crosses the tty and the kernel.
  std::vector<std::unique_ptr<sim::KvsimProcess>> servers;
  for (int i = 0; i < 4; ++i) {
    std::string error;
    servers.push_back(sim::KvsimProcess::Start(kvsim_path, {"--fast"}, error));
    if (!servers.back()) {
      std::printf("  over kvsim: not measured (%s)\n", error.c_str());
      std::filesystem::remove_all(folder);
      return failures;
    }
  }
  const std::vector<std::string> extra = {"--bus-unit-us", "20", "--bus-latency-ms", "50"};
  failures += FourAtOnce(
      "four kvsim on pseudo-terminals", file, runs,
      [&](int i) {
        host::ProgramOptions options;
        options.com1 = servers[static_cast<size_t>(i % 4)]->TtyPath();
        options.bus_unit_us = 20;
        options.bus_latency_auto = false;
        options.bus_latency_ms = 50;
        std::string error;
        return host::MakeSerialPorts(options, error);
      },
      extra);
  for (auto& server : servers) server->Stop();
  std::filesystem::remove_all(folder);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kvsim = (std::filesystem::path(argv[0]).parent_path() / "kvsim").string();
  int runs = 3;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc || (option != "--kvsim" && option != "--runs")) {
      std::fprintf(stderr, "usage: kvtool_bench [--kvsim PATH] [--runs N]\n");
      return 2;
    }
    if (option == "--kvsim") kvsim = argv[i + 1];
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  const int failures = ChangedOnly() + FourRadios(kvsim, runs);
  return failures == 0 ? 0 : 1;
}
