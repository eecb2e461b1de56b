// "INSTALL.DTA" of any length and content (an empty input: no file at all)
// through the reader both programs start every input cycle with, and the
// word it gives through the bus driver's port choice and calibration, as
// the programs use it, on the simulated ports.

#include "common/files/install_settings.hpp"
#include "common/link/bus_transaction.hpp"
#include "sim/simulated_bus.hpp"
#include "sim/virtual_port.hpp"
#include "tests/fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHost fuzz;
  host::Host& host = fuzz.Reset();
  if (size == 0) {
    fuzz.drive.RemoveFile(kInstallFileName);
  } else {
    fuzz.PutFile(kInstallFileName, std::span<const uint8_t>(data, size));
  }
  uint16_t install_word = 0x5A5A;
  ReadInstallFile(host, install_word);
  if (size == 0) FUZZ_CHECK(install_word == kDefaultInstallWord);
  // A file shorter than the word leaves the word as it was.
  if (size == 1) FUZZ_CHECK(install_word == 0x5A5A);
  if (size >= 2) FUZZ_CHECK(install_word == (data[0] | (data[1] << 8)));

  sim::SimulatedBus bus;
  sim::SimulatedPorts ports(bus);
  BusContext context(&ports);
  uint16_t port_word = install_word;
  BusTransaction(context, 0, 0, BusOp::Calibrate, port_word);
  FUZZ_CHECK((port_word & kPortWordCom2) == (install_word & kPortWordCom2));
  FUZZ_CHECK((port_word & 0xFF) != 0);
  BusTransaction(context, 0, 0, BusOp::OpenPort, port_word);
  FUZZ_CHECK(context.open_com == ((install_word & kPortWordCom2) ? 2 : 1));
  BusTransaction(context, 0, 0, BusOp::ClosePort, port_word);
  FUZZ_CHECK(context.open_com == 0);
  return 0;
}
