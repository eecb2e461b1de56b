// kvsim: serves the simulated bus devices (interface box, radio, option
// boards, control heads) on a pseudo-terminal, so that kvedit and khedit can
// be driven over a real tty without hardware. Device memories can be loaded
// from files and are written back to them on exit.

#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/link/bus_map.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "radio/shell/demo_radio.hpp"
#include "sim/demo_devices.hpp"
#include "sim/fault_plan.hpp"
#include "sim/kvsim_process.hpp"
#include "sim/pty_server.hpp"
#include "sim/simulated_bus.hpp"

namespace {

namespace fs = std::filesystem;

// The handler does no more than set this flag, as little else is allowed in a signal handler; main
// hands it to the server as its stop condition.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
  g_stop = 1;
}

// One device slot: its option name, its device name and the memory sizes a
// file may have.
struct Slot {
  // Serves three times: with two dashes in front as the command-line option, bare as the value of
  // --without, and as the key by which MakeDevice chooses the device.
  const char* option;
  const char* device;
  std::vector<size_t> sizes;
  // Empty means the device starts with demo contents and nothing is written back for it.
  std::string file = {};
  bool absent = false;
};

struct Options {
  std::vector<Slot> slots = {
      {"radio", sim::kRadioName, {BusMap::kRadioSize2K, BusMap::kRadioSize8K}},
      {"signalling", sim::kSignallingBoardName, {BusMap::kSignallingBoardSize}},
      {"encryption", sim::kEncryptionBoardName, {BusMap::kEncryptionBoardSize}},
      {"front-head", sim::kFrontHeadName, {BusMap::kControlHeadSize2K, BusMap::kControlHeadSize8K}},
      {"rear-head", sim::kRearHeadName, {BusMap::kControlHeadSize2K, BusMap::kControlHeadSize8K}},
  };
  // Applies to the demo contents only; a loaded radio file brings its own size.
  int radio_size = BusMap::kRadioSize8K;
  std::string link;
  std::string log;
  std::vector<sim::FaultRule> faults;
  unsigned seed = 4400;
  bool fast = false;
};

const char kHelp[] =
    "usage: kvsim [options]\n"
    "Serves the simulated bus devices on a pseudo-terminal and prints its path.\n"
    "Stop it with Ctrl-C or SIGTERM; memories loaded from files are written back.\n\n"
    "  --radio FILE        radio EEPROM, 2048 or 8192 bytes (the demo radio if FILE\n"
    "                      does not exist yet)\n"
    "  --radio-size 2K|8K  size of the demo radio (default 8K)\n"
    "  --signalling FILE   1200-series signalling board EEPROM, 120 bytes\n"
    "  --encryption FILE   advanced encryption board EEPROM, 512 bytes\n"
    "  --front-head FILE   front control head EEPROM, 2048 or 8192 bytes\n"
    "  --rear-head FILE    rear control head EEPROM, 2048 or 8192 bytes\n"
    "  --without DEVICE    leave radio, signalling, encryption, front-head or\n"
    "                      rear-head off the bus (repeatable)\n"
    "  --link PATH         make PATH a symbolic link to the tty (e.g. for --com1)\n"
    "  --log FILE          log every decoded frame to FILE (- for standard error)\n"
    "  --fault SPEC        inject a fault (repeatable), SPEC is\n"
    "                      KIND[,at=N][,count=N][,rate=R][,address=HEX][,value=N][,units=N]\n"
    "                      [,pattern=N]\n"
    "                      KIND: wrong-echo missing-echo wrong-control short-reply\n"
    "                      no-reply bad-check bytes-after-write write-refused busy-stuck\n"
    "                      (the last two act on the busy line, which a tty does not carry)\n"
    "                      or line noise on one byte of a frame's exchange: bit-flip\n"
    "                      doubled-byte dropped-byte garbled-byte; value=N picks the byte\n"
    "                      (0-4 the frame, 5-9 its echo, 10-14 the reply; default any),\n"
    "                      pattern=N the bits flipped or the byte put in (default random)\n"
    "  --seed N            seed of the faults given by rate and of random noise\n"
    "  --fast              answer at once instead of at 9600 baud\n"
    "  --help              show this help\n";

// Returns false with an error text at the first bad word. --help does not return at all: it prints
// the text and ends the program with code 0.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // Takes the next word as it stands, so the lone dash of "--log -" is accepted. Advancing i
    // here keeps the loop from reading the value as an option of its own.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option '" + word + "' needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    bool slot_option = false;
    for (Slot& slot : options.slots) {
      // Built from the slot table, so a new slot gets its file option and its --without name with
      // no further branch here.
      if (word == std::string("--") + slot.option) {
        if (!value(slot.file)) return false;
        slot_option = true;
      }
    }
    if (slot_option) continue;
    if (word == "--help") {
      std::fputs(kHelp, stdout);
      std::exit(0);
    } else if (word == "--radio-size") {
      if (!value(v)) return false;
      if (v == "2K" || v == "2k") {
        options.radio_size = BusMap::kRadioSize2K;
      } else if (v == "8K" || v == "8k") {
        options.radio_size = BusMap::kRadioSize8K;
      } else {
        error = "--radio-size takes 2K or 8K";
        return false;
      }
    } else if (word == "--without") {
      if (!value(v)) return false;
      bool known = false;
      for (Slot& slot : options.slots) {
        if (v == slot.option) slot.absent = known = true;
      }
      if (!known) {
        error = "--without: no device '" + v + "'";
        return false;
      }
    } else if (word == "--link") {
      if (!value(options.link)) return false;
    } else if (word == "--log") {
      if (!value(options.log)) return false;
    } else if (word == "--fault") {
      if (!value(v)) return false;
      sim::FaultRule rule;
      if (std::string e = sim::ParseFaultRule(v, rule); !e.empty()) {
        error = "--fault: " + e;
        return false;
      }
      options.faults.push_back(rule);
    } else if (word == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      options.seed = static_cast<unsigned>(std::strtoul(v.c_str(), &end, 10));
      // strtoul stops at the first character it cannot use, so "12x" leaves end at the x. Empty
      // text would leave end at the terminator and needs its own test.
      if (v.empty() || *end != '\0') {
        error = "--seed takes a number";
        return false;
      }
    } else if (word == "--fast") {
      options.fast = true;
    } else {
      error = "unknown option '" + word + "'";
      return false;
    }
  }
  return true;
}

// Replaces memory only when the file has exactly one of the slot's sizes. A 2048-byte radio file
// thus displaces the 8192-byte demo radio, while a 100-byte signalling file is an error and leaves
// memory as it was.
bool LoadMemory(const Slot& slot, std::vector<uint8_t>& memory, std::string& error) {
  std::ifstream in(slot.file, std::ios::binary);
  if (!in) return true;  // a new file: keep the demo contents
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  for (size_t size : slot.sizes) {
    if (bytes.size() == size) {
      memory = std::move(bytes);
      return true;
    }
  }
  error = slot.file + ": " + std::to_string(bytes.size()) + " bytes is no " + slot.option +
          " EEPROM size";
  return false;
}

// Writes through a temporary file and a rename, so an interrupted write
// never leaves a damaged memory file.
bool SaveMemory(const std::string& file, const std::vector<uint8_t>& memory) {
  // The temporary lies in the target's folder, so the rename stays within one file system, where
  // POSIX replaces the old file in a single step.
  const std::string temporary = file + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(memory.data()),
              static_cast<std::streamsize>(memory.size()));
    // Flushing here brings out write errors that the stream's destructor would swallow. On failure
    // the former file is still whole. The inner block closes the stream before the rename.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  return !ec;
}

// The memory a device starts with: the demo radio of radio_size bytes or
// one of its boards, or a demo control head (8K).
std::vector<uint8_t> DemoDeviceMemory(std::string_view device, int radio_size) {
  // The string_view makes this a comparison of the text, not of pointers.
  if (device == sim::kFrontHeadName) return DemoHeadMemory(HeadUnit::Front);
  if (device == sim::kRearHeadName) return DemoHeadMemory(HeadUnit::Rear);
  return DemoRadioDeviceMemory(device, radio_size);
}

sim::SimDevice MakeDevice(const Slot& slot, std::vector<uint8_t> memory) {
  const std::string option = slot.option;
  if (option == "radio") return sim::MakeRadio(std::move(memory));
  if (option == "signalling") return sim::MakeSignallingBoard(std::move(memory));
  if (option == "encryption") return sim::MakeEncryptionBoard(std::move(memory));
  // Whatever is not matched above becomes a control head, so another kind of device needs its own
  // test before this line. "front-head" arrives here with rear false.
  return sim::MakeControlHead(option == "rear-head", std::move(memory));
}

}  // namespace

// Exit codes: 2 for bad options, an unusable memory file or a log that cannot be created; 1 when
// the server or the link fails, or when a memory cannot be written back at the end.
int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "kvsim: %s (try --help)\n", error.c_str());
    return 2;
  }

  sim::SimulatedBus bus;
  if (options.fast) {
    bus.Timing().char_ns = 0;
    bus.Timing().turnaround_ns = 0;
  }
  for (const Slot& slot : options.slots) {
    if (slot.absent) continue;
    // The demo contents are built even when a file is named, because LoadMemory leaves them in
    // place if that file does not exist yet.
    std::vector<uint8_t> memory = DemoDeviceMemory(slot.device, options.radio_size);
    if (!slot.file.empty() && !LoadMemory(slot, memory, error)) {
      std::fprintf(stderr, "kvsim: %s\n", error.c_str());
      return 2;
    }
    bus.Add(MakeDevice(slot, std::move(memory)));
  }
  bus.Faults().Seed(options.seed);
  for (const sim::FaultRule& rule : options.faults) bus.Faults().Add(rule);

  std::FILE* log = nullptr;
  if (!options.log.empty()) {
    // The log goes to standard error rather than standard output, whose first line
    // KvsimProcess::Start reads for the tty path.
    log = options.log == "-" ? stderr : std::fopen(options.log.c_str(), "w");
    if (log == nullptr) {
      std::fprintf(stderr, "kvsim: cannot create %s: %s\n", options.log.c_str(),
                   std::strerror(errno));
      return 2;
    }
    // The callback keeps a copy of the FILE pointer, so the log must stay open until serving is
    // over. Times are nanoseconds printed as seconds and microseconds: 1234567890 gives 1 and
    // 1234567 % 1000000 = 234567, shown as 1.234567.
    bus.OnFrame([log](const sim::FrameRecord& frame) {
      std::fprintf(log, "%6lld.%06lld #%-6d %02X %02X %02X %02X %02X  %s\n",
                   static_cast<long long>(frame.at / 1'000'000'000),
                   static_cast<long long>(frame.at / 1000 % 1'000'000), frame.number,
                   frame.bytes[0], frame.bytes[1], frame.bytes[2], frame.bytes[3], frame.bytes[4],
                   frame.text.c_str());
      // Flushed line by line, so the log can be followed live and is complete up to the last frame
      // even if the process is killed.
      std::fflush(log);
    });
  }

  std::unique_ptr<sim::PtyServer> server = sim::PtyServer::Open(bus, error);
  if (!server) {
    std::fprintf(stderr, "kvsim: %s\n", error.c_str());
    return 1;
  }

  if (!options.link.empty()) {
    std::error_code ec;
    // symlink_status looks at the link itself, not its target, so a dangling link left by an
    // earlier run is recognised and replaced. Anything else at that path is kept and ends the
    // program.
    if (fs::is_symlink(fs::symlink_status(options.link, ec))) {
      fs::remove(options.link, ec);
    } else if (fs::exists(fs::symlink_status(options.link, ec))) {
      std::fprintf(stderr, "kvsim: %s exists and is not a symbolic link\n", options.link.c_str());
      return 1;
    }
    // A failed removal above is not checked there; it shows here, because create_symlink fails
    // when the path is still taken.
    fs::create_symlink(server->TtyPath(), options.link, ec);
    if (ec) {
      std::fprintf(stderr, "kvsim: cannot link %s: %s\n", options.link.c_str(),
                   ec.message().c_str());
      return 1;
    }
  }

  // The stop signals are blocked except while the server waits, so that one
  // arriving between two checks still ends the wait.
  sigset_t stop_signals, wait_mask;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGHUP);
  // Blocking comes before the handlers are installed: a signal arriving in between stays pending
  // instead of ending the program by its default action, which would skip writing the memories
  // back. The call also stores the former mask in wait_mask.
  sigprocmask(SIG_BLOCK, &stop_signals, &wait_mask);
  // The former mask may itself block these signals if the parent process did, so they are taken
  // out explicitly; otherwise the wait could not be ended by them.
  sigdelset(&wait_mask, SIGINT);
  sigdelset(&wait_mask, SIGTERM);
  sigdelset(&wait_mask, SIGHUP);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);

  // Printed only once the link and the handlers are in place, so whoever reads the line can use
  // the link or send SIGTERM at once.
  std::printf("%s%s\n", sim::kKvsimServingPrefix, server->TtyPath().c_str());
  // Standard output is fully buffered on a pipe; without the flush the line would stay here and
  // KvsimProcess::Start would give up after five seconds.
  std::fflush(stdout);

  // The signals are let through only under wait_mask; the predicate then tells the server that one
  // has come.
  server->Serve([] { return g_stop != 0; }, &wait_mask);

  int code = 0;
  for (const Slot& slot : options.slots) {
    if (slot.absent || slot.file.empty()) continue;
    // The memory was moved into the bus at the start, so the current bytes, with whatever was
    // written while serving, have to be fetched from there.
    const sim::SimDevice* device = bus.Find(slot.device);
    if (device == nullptr) continue;
    if (!SaveMemory(slot.file, device->Memory())) {
      std::fprintf(stderr, "kvsim: cannot write %s\n", slot.file.c_str());
      // One failure does not keep the remaining devices from being saved.
      code = 1;
    }
  }
  if (!options.link.empty()) {
    std::error_code ec;
    // Another instance may have pointed the link at its own tty meanwhile, so it is removed only
    // while it still leads to this one. If it cannot be read, the empty path returned does not
    // match.
    if (fs::read_symlink(options.link, ec) == server->TtyPath()) fs::remove(options.link, ec);
  }
  if (log != nullptr && log != stderr) std::fclose(log);
  return code;
}
