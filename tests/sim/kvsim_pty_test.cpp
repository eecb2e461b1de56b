// kvsim and the driver in two processes over a real pseudo-terminal: a full
// 256-byte block read and written at 9600-baud timing, with the memories
// compared through the files kvsim loads and writes back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "common/link/bus_transaction.hpp"
#include "host/command_line.hpp"
#include "host/serial_line.hpp"
#include "sim/kvsim_process.hpp"
#include "tests/support/temp_drive.hpp"

namespace {

#ifdef KVSIM_PATH
// Starts kvsim as a child process, points the driver's COM1 at the terminal it serves and runs bus
// operations through both. A test opens the port, selects the radio, moves bytes through the
// driver's buffer and closes the port again. The memory file is compared only after kvsim has been
// stopped. KVSIM_PATH comes from the build; where it is not defined or names no existing file, the
// fixture skips its tests.
const char* const kKvsim = KVSIM_PATH;
#else
const char* const kKvsim = "";
#endif

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class KvsimPty : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(kKvsim).empty() || !std::filesystem::exists(kKvsim)) {
      GTEST_SKIP() << "kvsim was not built";
    }
    if (!folder_.Ok()) GTEST_SKIP() << "no scratch directory";
  }

  // The driver on the tty kvsim serves; a latency allowance covers a busy
  // test machine.
  struct Driver {
    explicit Driver(const std::string& tty) {
      options.com1 = tty;
      options.bus_latency_auto = false;
      options.bus_latency_ms = 50;
      std::string error;
      ports = host::MakeSerialPorts(options, error);
      bus.ports = ports.get();
    }
    uint16_t Run(BusOp op, uint16_t address = 0, uint16_t count = 0) {
      // Cleared first so that the returned status belongs to this operation alone.
      bus.status = 0;
      BusTransaction(bus, address, count, op, port_word);
      return bus.status;
    }
    host::ProgramOptions options;
    std::unique_ptr<host::SerialPorts> ports;
    BusContext bus{nullptr};
    uint16_t port_word = 0;
  };

  TempDrive folder_;
};

TEST_F(KvsimPty, ReadAndWriteAFullBlock) {
  std::vector<uint8_t> radio(8192);
  // The fixed seed gives the same memory and block on each run, so a failure can be repeated.
  std::mt19937 random(44);
  for (auto& b : radio) b = static_cast<uint8_t>(random());
  const std::string radio_file = folder_.FilePath("radio.bin");
  const std::string link = folder_.FilePath("com1");
  WriteBytes(radio_file, radio);

  std::string error;
  std::unique_ptr<sim::KvsimProcess> kvsim = sim::KvsimProcess::Start(
      kKvsim, {"--radio", radio_file, "--link", link, "--log", folder_.FilePath("frames.log")},
      error);
  ASSERT_TRUE(kvsim) << error;
  EXPECT_EQ(std::filesystem::read_symlink(link), kvsim->TtyPath());

  std::vector<uint8_t> block(256);
  for (auto& b : block) b = static_cast<uint8_t>(random());
  {
    // Kept in a scope of its own, so the driver and its port are gone before kvsim is stopped.
    Driver driver(link);
    ASSERT_EQ(driver.Run(BusOp::OpenPort), kBusComplete);
    ASSERT_EQ(driver.Run(BusOp::SelectRadio), kBusComplete);
    // The count is one less than the number of bytes, so 255 reads 256 of them, 0x8100 to 0x81FF.
    // Bus address 0x8000 is byte 0 of the memory file, hence the offset 0x100.
    ASSERT_EQ(driver.Run(BusOp::ReadBytes, 0x8100, 255), kBusComplete);
    EXPECT_TRUE(
        std::equal(driver.bus.buffer.begin(), driver.bus.buffer.end(), radio.begin() + 0x100));

    std::copy(block.begin(), block.end(), driver.bus.buffer.begin());
    ASSERT_EQ(driver.Run(BusOp::WriteBytes, 0x8300, 255), kBusComplete);
    EXPECT_EQ(driver.Run(BusOp::EndSelect), kBusComplete);
    driver.Run(BusOp::ClosePort);
    EXPECT_FALSE(driver.ports->Line(1).IsOpen());
  }
  EXPECT_EQ(kvsim->Stop(), 0) << kvsim->Output();

  std::vector<uint8_t> expected = radio;
  // Only bytes 0x300 to 0x3FF may differ from the starting memory, so a write that strayed
  // elsewhere shows up too.
  std::copy(block.begin(), block.end(), expected.begin() + 0x300);
  EXPECT_EQ(ReadBytes(radio_file), expected);
  // symlink_status looks at the link itself; exists(link) would follow it and also be false for a
  // link left dangling.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  std::ifstream log(folder_.FilePath("frames.log"));
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string frames((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(frames.find("write 83FF <- "), std::string::npos);
  EXPECT_NE(frames.find("end (radio)"), std::string::npos);
}

TEST_F(KvsimPty, FaultsInjectedByKvsimAreRetried) {
  std::string error;
  // Two frames get no reply and a later one a bad check; the four-byte read must complete in spite
  // of them.
  std::unique_ptr<sim::KvsimProcess> kvsim = sim::KvsimProcess::Start(
      kKvsim, {"--fault", "no-reply,at=1,count=2", "--fault", "bad-check,at=5"}, error);
  ASSERT_TRUE(kvsim) << error;
  Driver driver(kvsim->TtyPath());
  driver.Run(BusOp::OpenPort);
  ASSERT_EQ(driver.Run(BusOp::SelectRadio), kBusComplete);
  EXPECT_EQ(driver.Run(BusOp::ReadBytes, 0x8000, 3), kBusComplete);
  // The demo radio is 8K: its size word.
  EXPECT_EQ(driver.bus.buffer[0] << 8 | driver.bus.buffer[1], 0x1FFF);
  driver.Run(BusOp::ClosePort);
  EXPECT_EQ(kvsim->Stop(), 0);
}

TEST_F(KvsimPty, RefusesAMemoryFileOfTheWrongSize) {
  const std::string radio_file = folder_.FilePath("radio.bin");
  WriteBytes(radio_file, std::vector<uint8_t>(1000, 0));
  std::string error;
  EXPECT_EQ(sim::KvsimProcess::Start(kKvsim, {"--radio", radio_file}, error), nullptr);
  // The refused file must still have its 1000 bytes, not be replaced by a memory of a valid size.
  EXPECT_EQ(ReadBytes(radio_file).size(), 1000u);
  EXPECT_EQ(sim::KvsimProcess::Start(kKvsim, {"--fault", "sideways"}, error), nullptr);
}

}  // namespace
