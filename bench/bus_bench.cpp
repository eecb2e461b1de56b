// Bus benchmark: reading a whole 8K radio on the in-process simulator
// (virtual bus time against the floor the protocol's own waits and 9600-baud
// characters give, and the real CPU time the driver spends), and one
// 256-byte block read and written over kvsim on a pseudo-terminal (real time
// and CPU time).
//
//   bus_bench [--kvsim PATH]    (default: kvsim beside bus_bench)

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "common/link/bus_transaction.hpp"
#include "host/command_line.hpp"
#include "host/serial_line.hpp"
#include "sim/demo_devices.hpp"
#include "sim/kvsim_process.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"

namespace {

constexpr double kUnitUs = 132.0;
constexpr double kCharUs = 1e6 * 10 / 9600;

uint16_t Run(BusContext& bus, uint16_t& port, BusOp op, uint16_t address = 0, uint16_t count = 0) {
  bus.status = 0;
  BusTransaction(bus, address, count, op, port);
  return bus.status;
}

double CpuSeconds(std::clock_t since) {
  return static_cast<double>(std::clock() - since) / CLOCKS_PER_SEC;
}

double WallSeconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int SimulatedRadio() {
  sim::SimulatedBus devices;
  sim::AddDemoDevices(devices);
  sim::SimulatedPorts ports(devices);
  BusContext bus(&ports);
  uint16_t port = 0;
  constexpr int kBlocks = BusMap::kRadioSize8K / BusMap::kBlockSize;

  const std::clock_t cpu = std::clock();
  const auto wall = std::chrono::steady_clock::now();
  const sim::SimTime start = ports.Now();
  Run(bus, port, BusOp::OpenPort);
  int failures = Run(bus, port, BusOp::SelectRadio) != 0;
  for (int block = 0; block < kBlocks; ++block) {
    failures += Run(bus, port, BusOp::ReadBytes,
                    static_cast<uint16_t>(BusMap::kRadioBase + block * BusMap::kBlockSize),
                    BusMap::kBlockSize - 1) != 0;
  }
  failures += Run(bus, port, BusOp::EndSelect) != 0;
  Run(bus, port, BusOp::ClosePort);
  const double bus_seconds = static_cast<double>(ports.Now() - start) / 1e9;
  const double cpu_seconds = CpuSeconds(cpu);
  const double wall_seconds = WallSeconds(wall);

  // The floor: per read frame the 12-unit idle wait, five echoed characters
  // and a five-character reply; per command frame the idle wait, five
  // characters and the 24 + 1 quiet units.
  const double read_frame_us = 12 * kUnitUs + 10 * kCharUs;
  const double command_frame_us = 12 * kUnitUs + 5 * kCharUs + 25 * kUnitUs;
  const double floor_seconds = (BusMap::kRadioSize8K * read_frame_us + 2 * command_frame_us) / 1e6;

  std::printf("simulated 8K radio, %d blocks of %d bytes (virtual time):\n", kBlocks,
              BusMap::kBlockSize);
  std::printf("  bus time          %8.3f s\n", bus_seconds);
  std::printf("  protocol floor    %8.3f s   (%.2f ms per byte; bus time is %.1f%% above)\n",
              floor_seconds, read_frame_us / 1000, 100 * (bus_seconds / floor_seconds - 1));
  std::printf("  driver CPU time   %8.3f s   (%.2f us per byte)\n", cpu_seconds,
              1e6 * cpu_seconds / BusMap::kRadioSize8K);
  std::printf("  real time         %8.3f s\n", wall_seconds);
  std::printf("  failed steps      %8d\n", failures);
  return failures;
}

int OverKvsim(const std::string& kvsim_path) {
  std::string error;
  std::unique_ptr<sim::KvsimProcess> kvsim = sim::KvsimProcess::Start(kvsim_path, {}, error);
  if (!kvsim) {
    std::printf("over kvsim: not measured (%s)\n", error.c_str());
    return 0;
  }
  // A pseudo-terminal passes bytes through the kernel's work queue and kvsim
  // is an ordinary process: echoes can come a few ms late on a busy
  // machine, so the allowance a technician would give kvsim is used.
  host::ProgramOptions options;
  options.com1 = kvsim->TtyPath();
  options.bus_latency_ms = 20;
  std::unique_ptr<host::SerialPorts> ports = host::MakeSerialPorts(options, error);
  BusContext bus(ports.get());
  uint16_t port = 0;
  int failures = 0;
  Run(bus, port, BusOp::OpenPort);
  failures += Run(bus, port, BusOp::SelectRadio) != 0;

  std::printf("over kvsim on %s (9600-baud timing, real time, --bus-latency-ms %d):\n",
              kvsim->TtyPath().c_str(), options.bus_latency_ms);
  for (BusOp op : {BusOp::ReadBytes, BusOp::WriteBytes}) {
    const std::clock_t cpu = std::clock();
    const auto wall = std::chrono::steady_clock::now();
    const uint16_t status = Run(bus, port, op, BusMap::kRadioBase + 0x0400, BusMap::kBlockSize - 1);
    failures += status != 0;
    if (status != 0)
      std::printf("  status %d (%s)\n", status, std::string(BusStatusName(status)).c_str());
    const double wall_seconds = WallSeconds(wall);
    const double cpu_seconds = CpuSeconds(cpu);
    const bool read = op == BusOp::ReadBytes;
    // The floor of a frame: idle wait and five echoed characters, then five
    // reply characters (read) or the quiet wait and busy check (write).
    const double frame_us = 12 * kUnitUs + 5 * kCharUs + (read ? 5 * kCharUs : 25 * kUnitUs);
    std::printf("  one 256-byte %-5s real %6.3f s (floor %5.3f s)   driver CPU %6.3f s (%.1f%%)\n",
                read ? "read" : "write", wall_seconds, BusMap::kBlockSize * frame_us / 1e6,
                cpu_seconds, 100 * cpu_seconds / wall_seconds);
  }
  failures += Run(bus, port, BusOp::EndSelect) != 0;
  Run(bus, port, BusOp::ClosePort);
  kvsim->Stop();
  std::printf("  failed steps      %8d\n", failures);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kvsim = (std::filesystem::path(argv[0]).parent_path() / "kvsim").string();
  if (argc == 3 && std::string(argv[1]) == "--kvsim") kvsim = argv[2];
  const int failures = SimulatedRadio() + OverKvsim(kvsim);
  return failures == 0 ? 0 : 1;
}
