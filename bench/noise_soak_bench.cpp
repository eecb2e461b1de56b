// Noise soak benchmark: many reads and program-verify chains of the radio,
// both option boards and both control heads on the in-process simulator
// (virtual time), with line noise on 1, 5 and 10 % of the frames (bit flips,
// doubled, dropped and garbled bytes, equally likely, each on one byte of a
// frame's exchange: its five bytes on the way to the bus, their echoes or
// the reply). For every operation it counts the runs that ended right, the
// failures the user is told of, the silent corruptions (success reported
// with a wrong byte in the image or on the device) and the hangs (runs over
// ten times their noiseless bus time plus a minute). A read counts as the
// programs take it: the radio and the heads only when their checksum passes.
// A row of single 256-byte ReadBytes transactions shows the driver alone: its
// silent count is what the bus check byte lets through (two bytes of one
// reply changed together pass it one time in 256), which the image checks
// of the operations above it are there to catch.
//
//   noise_soak_bench [--runs N] [--seed N] [--rates 1,5,10]
//                    (default 1000 runs of each operation per rate, a few
//                    minutes)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/link/bus_map.hpp"
#include "common/link/bus_transaction.hpp"
#include "common/link/eeprom_transfer.hpp"
#include "controlhead/model/control_head_image.hpp"
#include "controlhead/model/control_head_map.hpp"
#include "controlhead/shell/control_head_transfer.hpp"
#include "host/console.hpp"
#include "host/host.hpp"
#include "host/printer.hpp"
#include "host/scripted_terminal.hpp"
#include "radio/model/code_plug.hpp"
#include "sim/demo_devices.hpp"
#include "sim/fault_plan.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"

namespace {

constexpr sim::Fault kNoiseKinds[] = {sim::Fault::BitFlip, sim::Fault::DoubledByte,
                                      sim::Fault::DroppedByte, sim::Fault::GarbledByte};
constexpr int kHead8KBytes = ControlHeadMap::Sections8K.last_address + 1;
constexpr int kHead2KBytes = ControlHeadMap::Sections2K.last_address + 1;

using Random = std::mt19937;

uint8_t RandomByte(Random& random) {
  return static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
}

std::vector<uint8_t> RandomBytes(Random& random, int size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  for (uint8_t& b : bytes) b = RandomByte(random);
  return bytes;
}

// ---- Device contents ---------------------------------------------------------

// An 8K code plug of random bytes with its size word and checksum.
std::vector<uint8_t> RandomRadio(Random& random) {
  CodePlug plug;
  const std::vector<uint8_t> bytes = RandomBytes(random, BusMap::kRadioSize8K);
  std::copy(bytes.begin(), bytes.end(), plug.image.begin());
  plug.SetWord(CodePlugMap::SizeWord, BusMap::kRadioSize8K - 1);
  TakeWorkingCopies(plug);
  StoreChecksum(plug);
  return std::vector<uint8_t>(plug.image.begin(), plug.image.begin() + BusMap::kRadioSize8K);
}

// A signalling board as programming leaves it (checked), or with check
// bytes that do not match (a board never programmed by this program).
std::vector<uint8_t> RandomSignallingBoard(Random& random, bool checked) {
  for (;;) {
    std::vector<uint8_t> board = RandomBytes(random, BusMap::kSignallingBoardSize);
    board[1] = 0x2F;
    if (checked) StoreSignallingBoardCheck(board, true);
    if (SignallingBoardCheckAgrees(board) == checked) return board;
  }
}

std::vector<uint8_t> RandomEncryptionBoard(Random& random, bool checked) {
  for (;;) {
    std::vector<uint8_t> board = RandomBytes(random, BusMap::kEncryptionBoardSize);
    board[0] = 1;
    board[2] = static_cast<uint8_t>(std::uniform_int_distribution<int>(8, 200)(random));
    board[11] = static_cast<uint8_t>(std::uniform_int_distribution<int>(12, 250)(random));
    board[board[11]] = static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 100)(random));
    if (checked && !StoreEncryptionBoardChecks(board)) continue;
    if (EncryptionBoardChecksAgree(board) == checked && board[0] == 1) return board;
  }
}

// A control head image of random bytes with its header and checksum.
ControlHeadImage RandomHeadImage(Random& random, HeadSize size) {
  ControlHeadImage image;
  const std::vector<uint8_t> bytes = RandomBytes(random, ControlHeadMap::ImageBytes);
  std::copy(bytes.begin(), bytes.end(), image.bytes.begin());
  const int used = size == HeadSize::EightK ? kHead8KBytes : kHead2KBytes;
  image.SetWord(ControlHeadMap::LastAddressWord,
                static_cast<uint16_t>(ControlHeadMap::BusBase + used - 1));
  image.SizeClass = size;
  SetSizeLayout(image, size);
  LoadImagePointers(image);
  ComputeImageChecksum(image);
  return image;
}

std::vector<uint8_t> HeadMemory(const ControlHeadImage& image, int memory_size) {
  std::vector<uint8_t> memory(static_cast<size_t>(memory_size), 0);
  std::copy_n(image.bytes.begin(), BytesInUse(image), memory.begin());
  return memory;
}

// ---- The rig ------------------------------------------------------------------

// Every device behind the interface box with random contents, line noise
// at `rate` of the frames, an in-memory screen for the transfers' messages.
struct Rig {
  Rig(uint32_t seed, double rate, bool checked_boards)
      : random(seed),
        ports(devices),
        radio_bus(&ports, BusProgram::Radio),
        head_bus(&ports, BusProgram::ControlHead),
        transfer{host, radio_bus, port_word},
        head_transfer{host, head_bus, port_word} {
    host.ports = &ports;
    devices.Add(sim::MakeRadio(RandomRadio(random)));
    devices.Add(sim::MakeSignallingBoard(RandomSignallingBoard(random, checked_boards)));
    devices.Add(sim::MakeEncryptionBoard(RandomEncryptionBoard(random, checked_boards)));
    front = RandomHeadImage(random, HeadSize::EightK);
    rear = RandomHeadImage(random, HeadSize::TwoK);
    devices.Add(sim::MakeControlHead(false, HeadMemory(front, BusMap::kControlHeadSize8K)));
    devices.Add(sim::MakeControlHead(true, HeadMemory(rear, BusMap::kControlHeadSize2K)));
    devices.Faults().Seed(seed);
    if (rate > 0) {
      for (sim::Fault kind : kNoiseKinds) {
        devices.Faults().Add(sim::FaultRule{.fault = kind, .count = 0, .rate = rate / 4});
      }
    }
  }

  const std::vector<uint8_t>& Memory(const char* name) { return devices.Find(name)->Memory(); }
  RadioEepromImage Radio() {
    return RadioEepromImage{plug.SizeClass, plug.image, [this] {
                              TakeWorkingCopies(plug);
                              StoreChecksum(plug);
                            }};
  }
  int NoiseHits() {
    int hits = 0;
    for (const sim::FaultRule& rule : devices.Faults().Rules()) hits += rule.fired;
    return hits;
  }

  Random random;
  sim::SimulatedBus devices;
  sim::SimulatedPorts ports;
  host::ScriptedTerminal terminal;
  host::Console console{terminal};
  host::MemoryPrinter printer;
  host::Host host{console, printer};
  BusContext radio_bus;
  BusContext head_bus;
  uint16_t port_word = 0;
  TransferContext transfer;
  TransferContext head_transfer;
  CodePlug plug;
  ControlHeadImage front;
  ControlHeadImage rear;
};

// ---- The operations --------------------------------------------------------------

enum class Outcome { Correct, Reported, Silent };

struct Result {
  Outcome outcome = Outcome::Correct;
  std::string message;  // what the user is told when reported
};

bool Same(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

Result Reported(std::string message) {
  return Result{Outcome::Reported, std::move(message)};
}

// The message line as the user sees it, without its margins.
std::string MessageOf(Rig& rig) {
  std::string line = rig.console.Screen().RowText(25);
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "(no message)";
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

Result Judge(Rig& rig, const TransferFlags& flags, bool right) {
  if (flags.TransferFailed || flags.VerifyFailed) return Reported(MessageOf(rig));
  return Result{right ? Outcome::Correct : Outcome::Silent, {}};
}

Result ReadRadio(Rig& rig) {
  TransferFlags flags;
  ReadRadioEeprom(rig.transfer, rig.Radio(), flags);
  if (flags.TransferFailed) return Reported(MessageOf(rig));
  // The input selection takes a read code plug only when its checksum passes.
  TakeWorkingCopies(rig.plug);
  if (ComputeChecksum(rig.plug) != rig.plug.Word(CodePlugMap::ChecksumWord)) {
    return Reported("Bad check sum. Can not enter data.");
  }
  return Judge(rig, flags, Same(rig.Memory(sim::kRadioName), rig.plug.image));
}

Result ReadSignalling(Rig& rig) {
  TransferFlags flags;
  ReadSignallingBoard(rig.transfer, rig.plug.SignallingBoardImage, flags);
  return Judge(rig, flags,
               Same(rig.Memory(sim::kSignallingBoardName), rig.plug.SignallingBoardImage));
}

Result ReadEncryption(Rig& rig) {
  TransferFlags flags;
  ReadEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, flags);
  return Judge(rig, flags,
               Same(rig.Memory(sim::kEncryptionBoardName), rig.plug.EncryptionBoardImage));
}

Result ReadHead(Rig& rig, HeadUnit unit) {
  TransferFlags flags;
  ControlHeadImage image;
  ReadControlHead(rig.head_transfer, unit, image, flags);
  if (flags.TransferFailed) return Reported(MessageOf(rig));
  // As the control head programmer takes it: its checksum must pass.
  SetSizeLayout(image, image.SizeClass);
  LoadImagePointers(image);
  if (CheckImageChecksum(image)) return Reported("Bad check sum. Can not enter data.");
  const char* name = unit == HeadUnit::Rear ? sim::kRearHeadName : sim::kFrontHeadName;
  return Judge(
      rig, flags,
      Same(std::span<const uint8_t>(image.bytes).first(BytesInUse(image)), rig.Memory(name)));
}

Result ReadFrontHead(Rig& rig) {
  return ReadHead(rig, HeadUnit::Front);
}
Result ReadRearHead(Rig& rig) {
  return ReadHead(rig, HeadUnit::Rear);
}

// Programming a new image over the device's and verifying it: the new image
// is what the device held with random bytes changed.
Result ProgramRadio(Rig& rig) {
  const std::vector<uint8_t>& memory = rig.Memory(sim::kRadioName);
  std::copy(memory.begin(), memory.end(), rig.plug.image.begin());
  for (int i = 0; i < 64; ++i) {
    const int at = std::uniform_int_distribution<int>(4, BusMap::kRadioSize8K - 17)(rig.random);
    rig.plug.image[static_cast<size_t>(at)] = RandomByte(rig.random);
  }
  rig.plug.SizeClass = kSize8K;
  TransferFlags flags;
  ProgramRadioEeprom(rig.transfer, rig.Radio(), flags);
  if (!flags.TransferFailed) VerifyRadioEeprom(rig.transfer, rig.Radio(), flags);
  return Judge(rig, flags, Same(memory, rig.plug.image));
}

Result ProgramSignalling(Rig& rig) {
  const std::vector<uint8_t> board = RandomSignallingBoard(rig.random, true);
  std::copy(board.begin(), board.end(), rig.plug.SignallingBoardImage.begin());
  TransferFlags flags;
  ProgramSignallingBoard(rig.transfer, rig.plug.SignallingBoardImage, true, flags);
  if (!flags.TransferFailed)
    VerifySignallingBoard(rig.transfer, rig.plug.SignallingBoardImage, flags);
  return Judge(rig, flags,
               Same(rig.Memory(sim::kSignallingBoardName), rig.plug.SignallingBoardImage));
}

Result ProgramEncryption(Rig& rig) {
  const std::vector<uint8_t> board = RandomEncryptionBoard(rig.random, true);
  std::copy(board.begin(), board.end(), rig.plug.EncryptionBoardImage.begin());
  TransferFlags flags;
  ProgramEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, flags);
  if (!flags.TransferFailed)
    VerifyEncryptionBoard(rig.transfer, rig.plug.EncryptionBoardImage, flags);
  return Judge(rig, flags,
               Same(rig.Memory(sim::kEncryptionBoardName), rig.plug.EncryptionBoardImage));
}

Result ProgramFrontHead(Rig& rig) {
  const ControlHeadImage image = RandomHeadImage(rig.random, HeadSize::EightK);
  TransferFlags flags;
  ProgramControlHead(rig.head_transfer, HeadUnit::Front, image, flags);
  if (!flags.TransferFailed) VerifyControlHead(rig.head_transfer, HeadUnit::Front, image, flags);
  return Judge(rig, flags,
               Same(std::span<const uint8_t>(image.bytes).first(BytesInUse(image)),
                    rig.Memory(sim::kFrontHeadName)));
}

// The driver alone: one ReadBytes of 256 bytes from a random radio block.
Result DriverBlock(Rig& rig) {
  const int block = std::uniform_int_distribution<int>(0, 31)(rig.random);
  const uint16_t address = static_cast<uint16_t>(BusMap::kRadioBase + BusMap::kBlockSize * block);
  const uint16_t status = OpenAndSelect(rig.transfer, BusOp::SelectRadio);
  uint16_t read = status;
  if (status == 0) read = ReadTransferBlock(rig.transfer, address, BusMap::kBlockSize);
  EndTransfer(rig.transfer);
  if (read != 0) return Reported("status " + std::to_string(read));
  const std::vector<uint8_t>& memory = rig.Memory(sim::kRadioName);
  const bool right = std::equal(rig.radio_bus.buffer.begin(), rig.radio_bus.buffer.end(),
                                memory.begin() + BusMap::kBlockSize * block);
  return Result{right ? Outcome::Correct : Outcome::Silent, {}};
}

struct Operation {
  const char* name;
  bool checked_boards;
  Result (*run)(Rig& rig);
};

constexpr Operation kOperations[] = {
    {"read radio 8K", true, ReadRadio},
    {"read signalling board", true, ReadSignalling},
    {"read signalling, unchecked", false, ReadSignalling},
    {"read encryption board", true, ReadEncryption},
    {"read encryption, unchecked", false, ReadEncryption},
    {"read front head 8K", true, ReadFrontHead},
    {"read rear head 2K", true, ReadRearHead},
    {"program+verify radio", true, ProgramRadio},
    {"program+verify signalling", true, ProgramSignalling},
    {"program+verify encryption", true, ProgramEncryption},
    {"program+verify front head", true, ProgramFrontHead},
    {"driver alone: ReadBytes 256", true, DriverBlock},
};
constexpr int kOperationCount = static_cast<int>(std::size(kOperations));

struct Tally {
  int runs = 0;
  int correct = 0;
  int reported = 0;
  int silent = 0;
  int hangs = 0;
  long frames = 0;
  long noise_hits = 0;
  double bus_seconds = 0;
  double worst_seconds = 0;
  std::map<std::string, int> messages;
};

struct Run {
  Result result;
  double bus_seconds = 0;
  int frames = 0;
  int noise_hits = 0;
};

Run RunOnce(const Operation& op, uint32_t seed, double rate) {
  Rig rig(seed, rate, op.checked_boards);
  Run run;
  const sim::SimTime start = rig.ports.Now();
  run.result = op.run(rig);
  run.bus_seconds = static_cast<double>(rig.ports.Now() - start) / 1e9;
  run.frames = rig.devices.FramesStarted();
  run.noise_hits = rig.NoiseHits();
  return run;
}

std::vector<double> ParseRates(const std::string& text) {
  std::vector<double> rates;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) rates.push_back(std::atof(item.c_str()) / 100);
  return rates;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 1000;
  uint32_t seed = 4400;
  std::vector<double> rates = {0.01, 0.05, 0.10};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--seed") {
      seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (option == "--rates") {
      rates = ParseRates(argv[i + 1]);
    } else {
      std::fprintf(stderr, "usage: noise_soak_bench [--runs N] [--seed N] [--rates 1,5,10]\n");
      return 2;
    }
  }
  if (argc % 2 == 0) {
    std::fprintf(stderr, "usage: noise_soak_bench [--runs N] [--seed N] [--rates 1,5,10]\n");
    return 2;
  }

  const auto wall = std::chrono::steady_clock::now();
  std::printf(
      "noise soak: %d runs of each operation per rate, seed %u, in-process simulator\n"
      "(virtual time). Noise: bit flip, doubled, dropped and garbled byte equally likely,\n"
      "each on one byte of a frame's exchange (its 5 bytes, their echoes, the reply).\n",
      runs, seed);

  // Bus time without noise: the yardstick for hangs.
  std::vector<double> quiet(kOperationCount);
  for (int i = 0; i < kOperationCount; ++i) {
    const Run run = RunOnce(kOperations[i], seed, 0);
    quiet[i] = run.bus_seconds;
    if (run.result.outcome != Outcome::Correct) {
      std::printf("  %s fails without noise: %s\n", kOperations[i].name,
                  run.result.message.c_str());
      return 1;
    }
  }

  long total_silent = 0;
  long driver_silent = 0;
  for (double rate : rates) {
    std::printf("\nnoise on %.0f %% of frames\n", 100 * rate);
    std::printf("  %-28s %6s %8s %9s %7s %6s %10s %9s %10s %9s\n", "operation", "runs", "correct",
                "reported", "silent", "hangs", "frames", "hits", "bus s/run", "worst/qt");
    std::map<std::string, int> messages;
    for (int i = 0; i < kOperationCount; ++i) {
      const Operation& op = kOperations[i];
      Tally tally;
      // The driver row is cheap: more of it.
      const int count = op.run == DriverBlock ? runs * 4 : runs;
      for (int r = 0; r < count; ++r) {
        const Run run = RunOnce(op, seed + 7919u * static_cast<uint32_t>(r) + 17u * i, rate);
        ++tally.runs;
        tally.frames += run.frames;
        tally.noise_hits += run.noise_hits;
        tally.bus_seconds += run.bus_seconds;
        tally.worst_seconds = std::max(tally.worst_seconds, run.bus_seconds);
        if (run.bus_seconds > 10 * quiet[i] + 60) ++tally.hangs;
        switch (run.result.outcome) {
          case Outcome::Correct:
            ++tally.correct;
            break;
          case Outcome::Reported:
            ++tally.reported;
            if (op.run != DriverBlock) ++messages[run.result.message];
            break;
          case Outcome::Silent:
            ++tally.silent;
            break;
        }
      }
      (op.run == DriverBlock ? driver_silent : total_silent) += tally.silent;
      std::printf("  %-28s %6d %8d %9d %7d %6d %10ld %9ld %10.2f %9.2f\n", op.name, tally.runs,
                  tally.correct, tally.reported, tally.silent, tally.hangs, tally.frames,
                  tally.noise_hits, tally.bus_seconds / tally.runs, tally.worst_seconds / quiet[i]);
    }
    std::printf("  reported failures of the operations, by message:\n");
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [text, n] : messages) sorted.emplace_back(n, text);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [n, text] : sorted) std::printf("    %7d  %s\n", n, text.c_str());
  }
  std::printf(
      "\nsilent corruptions of the operations: %ld, of single ReadBytes: %ld"
      "   (real time %.1f s)\n",
      total_silent, driver_silent,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
  return total_silent == 0 ? 0 : 1;
}
