#pragma once
// What every fuzz target shares: the libFuzzer entry point each defines,
// the in-memory host with a scratch drive C for the targets that read
// files, and the check that stops a run on a broken invariant (libFuzzer
// then keeps the input as a crash).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "host/dos_files.hpp"
#include "tests/support/temp_drive.hpp"
#include "tests/support/test_host.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Stops the run when an invariant does not hold.
#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

// The in-memory host (no keys, a memory printer) with drive C on a scratch
// folder, made once per process and reused by every input.
struct FuzzHost {
  FuzzHost() {
    if (!drive.Ok() || !files.MapDrive('C', drive.Path())) {
      std::fprintf(stderr, "no scratch folder for drive C\n");
      std::abort();
    }
    test.host.files = &files;
  }
  // A fresh screen, printer and key script for the next input.
  host::Host& Reset() {
    test.terminal = host::ScriptedTerminal{};
    test.console.Screen().Clear();
    test.printer.output.clear();
    test.printer.status = host::kPrinterReadyStatus;
    return test.host;
  }
  // The input as the file `name` on drive C.
  void PutFile(std::string_view name, std::span<const uint8_t> bytes) {
    drive.WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                           bytes.size()));
  }

  TempDrive drive;
  host::DosFiles files;
  TestHost test;
};
