// Bus benchmark: reading a whole 8K radio on the in-process simulator
// (virtual bus time against the floor the protocol's own waits and 9600-baud
// characters give, and the real CPU time the driver spends); the whole
// transfer chain of an 8K radio with both option boards (read, program,
// verify, each operation against its floor of frames and fixed pauses); and
// one 256-byte block read and written over kvsim on a pseudo-terminal (real
// time and CPU time).
//
//   bus_bench [--kvsim PATH] [--runs N]   (default: kvsim beside bus_bench,
//                                          CPU time the best of 5 chains)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "common/link/bus_transaction.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "host/command_line.hpp"
#include "host/console.hpp"
#include "host/host.hpp"
#include "host/printer.hpp"
#include "host/scripted_terminal.hpp"
#include "host/serial_line.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/shell/demo_radio.hpp"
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
  AddDemoRadio(devices);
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

// ---- The whole transfer chain ----------------------------------------------

// What the protocol itself needs for an operation: its frames by kind and
// the fixed pauses it makes.
struct Floor {
  int command_frames = 0;    // select and end: idle wait, 5 characters, quiet wait
  int read_frames = 0;       // idle wait, 5 echoed characters, 5-character reply
  int write_frames = 0;      // idle wait, 5 characters, quiet wait, busy check
  int long_idle_writes = 0;  // the same with the 78-unit idle wait
  int pause_ms = 0;          // the operation's own fixed pauses

  int Frames() const { return command_frames + read_frames + write_frames + long_idle_writes; }
  double FrameSeconds() const {
    const double command_us = (12 + 24 + 1) * kUnitUs + 5 * kCharUs;
    const double read_us = 12 * kUnitUs + 10 * kCharUs;
    const double write_us = (12 + 24 + 1) * kUnitUs + 5 * kCharUs;
    const double long_write_us = (78 + 24 + 1) * kUnitUs + 5 * kCharUs;
    return (command_frames * command_us + read_frames * read_us + write_frames * write_us +
            long_idle_writes * long_write_us) /
           1e6;
  }
  double PauseSeconds() const { return pause_ms / 1e3; }
  double Seconds() const { return FrameSeconds() + PauseSeconds(); }
};

constexpr int kRadio = BusMap::kRadioSize8K;
constexpr int kSignalling = BusMap::kSignallingBoardSize;
constexpr int kEncryption = BusMap::kEncryptionBoardSize;
constexpr int kRadioTail = BusMap::kRadioTailLength;
constexpr int kRadioWritten = kRadio - kRadioTail;

// The demo bus (8K radio and both boards) with an
// in-memory screen for the transfers' progress lines and messages, and the
// code plug the chain reads into and programs from.
struct ChainRig {
  ChainRig() : ports(devices), bus(&ports), transfer{host, bus, port_word} {
    AddDemoRadio(devices);
    host.ports = &ports;
  }

  sim::SimulatedBus devices;
  sim::SimulatedPorts ports;
  host::ScriptedTerminal terminal;
  host::Console console{terminal};
  host::MemoryPrinter printer;
  host::Host host{console, printer};
  BusContext bus;
  uint16_t port_word = 0;
  TransferContext transfer;
  CodePlug plug;
};

RadioEepromImage RadioOf(ChainRig& rig) {
  CodePlug& plug = rig.plug;
  return RadioEepromImage{plug.SizeClass, plug.image, [&plug] {
                            TakeWorkingCopies(plug);
                            StoreChecksum(plug);
                          }};
}

// The operations as the chain runs them on the rig's code plug.
void ReadRadio(ChainRig& r, TransferFlags& f) {
  ReadRadioEeprom(r.transfer, RadioOf(r), f);
}
void ReadSignalling(ChainRig& r, TransferFlags& f) {
  ReadSignallingBoard(r.transfer, r.plug.SignallingBoardImage, f);
}
void ReadEncryption(ChainRig& r, TransferFlags& f) {
  ReadEncryptionBoard(r.transfer, r.plug.EncryptionBoardImage, f);
}
void ProgramRadio(ChainRig& r, TransferFlags& f) {
  ProgramRadioEeprom(r.transfer, RadioOf(r), f);
}
void VerifyRadio(ChainRig& r, TransferFlags& f) {
  VerifyRadioEeprom(r.transfer, RadioOf(r), f);
}
void ProgramSignalling(ChainRig& r, TransferFlags& f) {
  ProgramSignallingBoard(r.transfer, r.plug.SignallingBoardImage, true, f);
}
void VerifySignalling(ChainRig& r, TransferFlags& f) {
  VerifySignallingBoard(r.transfer, r.plug.SignallingBoardImage, f);
}
void ProgramEncryption(ChainRig& r, TransferFlags& f) {
  ProgramEncryptionBoard(r.transfer, r.plug.EncryptionBoardImage, f);
}
void VerifyEncryption(ChainRig& r, TransferFlags& f) {
  VerifyEncryptionBoard(r.transfer, r.plug.EncryptionBoardImage, f);
}

enum class Phase { Read, Program, Verify };

// One operation of the chain: its name, its phase, the pause the shell makes
// before it (and after it, for the board reads), its floor and how to run it.
struct ChainStep {
  const char* name;
  Phase phase;
  int pause_before_ms;
  int pause_after_ms;
  Floor floor;
  void (*run)(ChainRig& rig, TransferFlags& flags);
};

// In the order the radio programmer runs them: R reads the radio and both
// boards with a second's pause before and half a second after each board;
// P programs and verifies the radio, then each board, waiting a second
// before each verification and before each board. The pauses inside the
// operations: reading the encryption board 1 s after the open and 2 s after
// the select; programming the signalling board 200 ms after its
// preparation, the encryption board 1 s, 300 ms, 3 s, 300 ms and 1 s;
// verifying the signalling board 1 s, the encryption board 1 s, 3 s, 300 ms.
using enum Phase;
const ChainStep kChain[] = {
    {"ReadRadioEeprom", Read, 0, 0, {2, kRadio, 0, 0, 0}, ReadRadio},
    {"ReadSignallingBoard", Read, 1000, 500, {2, kSignalling, 0, 0, 0}, ReadSignalling},
    {"ReadEncryptionBoard", Read, 1000, 500, {2, kEncryption, 0, 0, 3000}, ReadEncryption},
    {"ProgramRadioEeprom", Program, 0, 0, {2, kRadioTail, kRadioWritten, 0, 0}, ProgramRadio},
    {"VerifyRadioEeprom", Verify, 1000, 0, {2, kRadio, 0, 0, 0}, VerifyRadio},
    {"ProgramSignallingBoard", Program, 1000, 0, {2, 0, 2, kSignalling, 200}, ProgramSignalling},
    {"VerifySignallingBoard", Verify, 1000, 0, {2, kSignalling, 0, 0, 1000}, VerifySignalling},
    {"ProgramEncryptionBoard", Program, 1000, 0, {2, 0, 1, kEncryption, 5600}, ProgramEncryption},
    {"VerifyEncryptionBoard", Verify, 1000, 0, {2, kEncryption, 0, 0, 4300}, VerifyEncryption},
};
constexpr int kChainSteps = static_cast<int>(std::size(kChain));

struct StepResult {
  double bus_seconds = 0;  // the operation alone, virtual time
  double cpu_seconds = 0;
  int frames = 0;
  bool failed = false;
};

struct ChainResult {
  std::vector<StepResult> steps;
  // Virtual time of the shell's pauses around the operations, by phase.
  double shell_pause_seconds[3] = {};
  bool memories_agree = false;
};

double VirtualSeconds(ChainRig& rig, const std::function<void()>& body) {
  const sim::SimTime start = rig.ports.Now();
  body();
  return static_cast<double>(rig.ports.Now() - start) / 1e9;
}

bool SameMemory(const std::vector<uint8_t>& memory, const uint8_t* image) {
  return std::equal(memory.begin(), memory.end(), image);
}

ChainResult RunChain() {
  ChainRig rig;
  ChainResult result;
  for (int i = 0; i < kChainSteps; ++i) {
    const ChainStep& step = kChain[i];
    const int phase = static_cast<int>(step.phase);
    result.shell_pause_seconds[phase] +=
        VirtualSeconds(rig, [&] { PauseTransfer(rig.transfer, step.pause_before_ms); });
    TransferFlags flags;
    StepResult out;
    rig.devices.ClearFrames();
    const std::clock_t cpu = std::clock();
    out.bus_seconds = VirtualSeconds(rig, [&] { step.run(rig, flags); });
    out.cpu_seconds = CpuSeconds(cpu);
    out.frames = static_cast<int>(rig.devices.Frames().size());
    out.failed = flags.TransferFailed || flags.VerifyFailed;
    result.steps.push_back(out);
    result.shell_pause_seconds[phase] +=
        VirtualSeconds(rig, [&] { PauseTransfer(rig.transfer, step.pause_after_ms); });
  }
  sim::SimulatedBus& d = rig.devices;
  result.memories_agree =
      SameMemory(d.Find(sim::kRadioName)->Memory(), rig.plug.image.data()) &&
      SameMemory(d.Find(sim::kSignallingBoardName)->Memory(),
                 rig.plug.SignallingBoardImage.data()) &&
      SameMemory(d.Find(sim::kEncryptionBoardName)->Memory(), rig.plug.EncryptionBoardImage.data());
  return result;
}

int WholeChain(int runs) {
  // Virtual time is the same in every run; the CPU time is the best run's.
  ChainResult first = RunChain();
  for (int run = 1; run < runs; ++run) {
    ChainResult again = RunChain();
    for (int i = 0; i < kChainSteps; ++i) {
      first.steps[i].cpu_seconds = std::min(first.steps[i].cpu_seconds, again.steps[i].cpu_seconds);
    }
  }

  std::printf(
      "\nwhole chain, 8K radio with both option boards (virtual time; floor = the protocol's\n"
      "frames at 9600 baud and %.0f us units + the operation's fixed pauses; CPU: driver,\n"
      "transfers, in-memory screen and simulated devices in one process, best of %d):\n",
      kUnitUs, runs);
  std::printf("  %-24s %9s %9s %8s %8s %7s %6s %9s %8s\n", "operation", "bus time", "floor",
              "=frames", "+pauses", "bus/flr", "sent", "CPU", "CPU/bus");
  int failures = 0;
  const char* const kPhaseNames[] = {"read", "program", "verify"};
  for (int phase = 0; phase < 3; ++phase) {
    double bus = first.shell_pause_seconds[phase];
    double floor_frames = 0, floor_pauses = first.shell_pause_seconds[phase], cpu = 0;
    for (int i = 0; i < kChainSteps; ++i) {
      const ChainStep& step = kChain[i];
      if (static_cast<int>(step.phase) != phase) continue;
      const StepResult& r = first.steps[i];
      const Floor& f = step.floor;
      std::printf("  %-24s %8.3fs %8.3fs %7.3fs %7.3fs %7.4f %6d %7.2fms %7.4f%%%s%s\n", step.name,
                  r.bus_seconds, f.Seconds(), f.FrameSeconds(), f.PauseSeconds(),
                  r.bus_seconds / f.Seconds(), r.frames, 1e3 * r.cpu_seconds,
                  100 * r.cpu_seconds / r.bus_seconds, r.failed ? "  FAILED" : "",
                  r.frames != f.Frames() ? "  (frames differ from the floor's)" : "");
      failures += r.failed;
      bus += r.bus_seconds;
      floor_frames += f.FrameSeconds();
      floor_pauses += f.PauseSeconds();
      cpu += r.cpu_seconds;
    }
    const double floor = floor_frames + floor_pauses;
    std::printf(
        "  %-24s %8.3fs %8.3fs %7.3fs %7.3fs %7.4f %6s %7.2fms %7.4f%%   (shell pauses "
        "%.3f s)\n",
        (std::string(kPhaseNames[phase]) + ", whole").c_str(), bus, floor, floor_frames,
        floor_pauses, bus / floor, "", 1e3 * cpu, 100 * cpu / bus,
        first.shell_pause_seconds[phase]);
  }
  if (!first.memories_agree) {
    std::printf("  the devices' memories differ from the images programmed\n");
    ++failures;
  }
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
  // machine, so the programs' default allowance for a pseudo-terminal is
  // used.
  host::ProgramOptions options;
  options.com1 = kvsim->TtyPath();
  std::unique_ptr<host::SerialPorts> ports = host::MakeSerialPorts(options, error);
  BusContext bus(ports.get());
  uint16_t port = 0;
  int failures = 0;
  Run(bus, port, BusOp::OpenPort);
  failures += Run(bus, port, BusOp::SelectRadio) != 0;

  std::printf("over kvsim at 9600-baud timing, real time, on %s:\n",
              ports->Line(1).Settings().c_str());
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
  int runs = 5;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: bus_bench [--kvsim PATH] [--runs N]\n");
      return 2;
    }
    if (option == "--kvsim") {
      kvsim = argv[i + 1];
    } else if (option == "--runs") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else {
      std::fprintf(stderr, "usage: bus_bench [--kvsim PATH] [--runs N]\n");
      return 2;
    }
  }
  const int failures = SimulatedRadio() + WholeChain(runs) + OverKvsim(kvsim);
  return failures == 0 ? 0 : 1;
}
