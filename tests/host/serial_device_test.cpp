// Telling a serial port's kind of device from a device tree laid out as the
// kernel lays out /sys, and the latency allowance each kind gets by default.

#include "host/serial_device.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_drive.hpp"

namespace {

namespace fs = std::filesystem;
using host::SerialDeviceKind;

// One device in the fake tree: a folder under devices/, its driver (BUS/NAME,
// or empty for none) and a latency_timer file (empty for none).
struct FakeDevice {
  const char* path;
  const char* driver;
  const char* latency_timer = "";
};

struct DeviceCase {
  const char* name;
  unsigned major;
  unsigned minor;
  // The tty's node under devices/ (empty: none, as for a pseudo-terminal)
  // and the device its device link points to.
  const char* tty_node;
  const char* tty_device;
  std::vector<FakeDevice> devices;
  SerialDeviceKind kind;
  const char* driver;
  int allowance_ms;
  const char* reason;
};

// The serial core's port and controller devices under a PnP UART, as newer
// kernels have them.
const std::vector<FakeDevice> kPnpUart = {
    {"pnp0/00:05", "pnp/serial"},
    {"pnp0/00:05/00:05:0", "serial-base/ctrl"},
    {"pnp0/00:05/00:05:0/00:05:0.0", "serial-base/port"},
};

const DeviceCase kCases[] = {
    {"PnpUartBehindSerialBase", 4, 64, "pnp0/00:05/00:05:0/00:05:0.0/tty/ttyS0",
     "pnp0/00:05/00:05:0/00:05:0.0", kPnpUart, SerialDeviceKind::BuiltInUart, "serial", 0,
     "built-in UART (serial)"},
    {"PlatformUart",
     4,
     65,
     "platform/serial8250/tty/ttyS1",
     "platform/serial8250",
     {{"platform/serial8250", "platform/serial8250"}},
     SerialDeviceKind::BuiltInUart,
     "serial8250",
     0,
     "built-in UART (serial8250)"},
    {"FtdiInLowLatency",
     188,
     0,
     "usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0",
     "usb1/1-1/1-1:1.0/ttyUSB0",
     {{"usb1/1-1/1-1:1.0/ttyUSB0", "usb-serial/ftdi_sio", "1\n"}},
     SerialDeviceKind::UsbSerial,
     "ftdi_sio",
     11,
     "USB-serial adapter (ftdi_sio): latency timer 1 ms + 10 ms margin"},
    {"FtdiAtItsDefault",
     188,
     1,
     "usb1/1-2/1-2:1.0/ttyUSB1/tty/ttyUSB1",
     "usb1/1-2/1-2:1.0/ttyUSB1",
     {{"usb1/1-2/1-2:1.0/ttyUSB1", "usb-serial/ftdi_sio", "16\n"}},
     SerialDeviceKind::UsbSerial,
     "ftdi_sio",
     26,
     "latency timer 16 ms + 10 ms margin"},
    {"AdapterWithoutTimer",
     188,
     2,
     "usb1/1-3/1-3:1.0/ttyUSB2/tty/ttyUSB2",
     "usb1/1-3/1-3:1.0/ttyUSB2",
     {{"usb1/1-3/1-3:1.0/ttyUSB2", "usb-serial/pl2303"}},
     SerialDeviceKind::UsbSerial,
     "pl2303",
     26,
     "latency timer not exposed, 16 ms assumed + 10 ms margin"},
    {"UsbModemClass",
     166,
     0,
     "usb1/1-4/1-4:1.0/tty/ttyACM0",
     "usb1/1-4/1-4:1.0",
     {{"usb1/1-4/1-4:1.0", "usb/cdc_acm"}},
     SerialDeviceKind::UsbSerial,
     "cdc_acm",
     26,
     "USB-serial adapter (cdc_acm)"},
    {"PtySlave",
     136,
     3,
     "",
     "",
     {},
     SerialDeviceKind::PseudoTerminal,
     "",
     10,
     "pseudo-terminal: 10 ms margin"},
    {"PtyMultiplexer",
     5,
     2,
     "",
     "",
     {},
     SerialDeviceKind::PseudoTerminal,
     "",
     10,
     "pseudo-terminal"},
    {"NoNode",
     4,
     66,
     "",
     "",
     {},
     SerialDeviceKind::Unknown,
     "",
     26,
     "unknown device: 16 ms assumed + 10 ms margin"},
    {"VirtualConsole",
     4,
     1,
     "virtual/tty/tty1",
     "",
     {},
     SerialDeviceKind::Unknown,
     "",
     26,
     "unknown device"},
    {"OtherDriver",
     204,
     64,
     "platform/soc-uart/tty/ttySC0",
     "platform/soc-uart",
     {{"platform/soc-uart", "platform/sh-sci"}},
     SerialDeviceKind::Unknown,
     "sh-sci",
     26,
     "unknown device (sh-sci)"},
};

void PrintTo(const DeviceCase& c, std::ostream* out) {
  *out << c.name;
}

class SerialDeviceTree : public testing::TestWithParam<DeviceCase> {
 protected:
  // Lays the case out under the scratch folder, with absolute links.
  void Build(const DeviceCase& c) {
    const fs::path root = folder_.Path();
    for (const FakeDevice& d : c.devices) {
      const fs::path device = root / "devices" / d.path;
      fs::create_directories(device);
      const fs::path driver = fs::path(d.driver);
      const fs::path target = root / "bus" / driver.parent_path() / "drivers" / driver.filename();
      fs::create_directories(target);
      fs::create_directory_symlink(target, device / "driver");
      if (*d.latency_timer != '\0') std::ofstream(device / "latency_timer") << d.latency_timer;
    }
    if (*c.tty_node == '\0') return;
    const fs::path node = root / "devices" / c.tty_node;
    fs::create_directories(node);
    if (*c.tty_device != '\0') {
      fs::create_directory_symlink(root / "devices" / c.tty_device, node / "device");
    }
    fs::create_directories(root / "dev" / "char");
    fs::create_directory_symlink(
        node, root / "dev" / "char" / (std::to_string(c.major) + ":" + std::to_string(c.minor)));
  }
  TempDrive folder_;
};

TEST_P(SerialDeviceTree, KindAndAllowance) {
  const DeviceCase& c = GetParam();
  if (!folder_.Ok()) GTEST_SKIP() << "no scratch directory";
  Build(c);
  const host::SerialDeviceClass device =
      host::ClassifySerialDevice(folder_.Path(), c.major, c.minor);
  EXPECT_EQ(device.kind, c.kind);
  EXPECT_EQ(device.driver, c.driver);
  const host::LatencyAllowance allowance = host::AutoLatencyAllowance(device);
  EXPECT_EQ(allowance.ms, c.allowance_ms);
  EXPECT_NE(allowance.reason.find(c.reason), std::string::npos) << allowance.reason;
}

INSTANTIATE_TEST_SUITE_P(Devices, SerialDeviceTree, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DeviceCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
