#include "host/serial_device.hpp"

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace host {

namespace {

namespace fs = std::filesystem;

// A byte that goes through the kernel's tty work queue (from the other end
// of a pseudo-terminal, or from a USB adapter's transfer) can reach this
// program late on a busy machine: an echo 1.7 ms late over kvsim has been
// seen. 10 ms is several times that, and an answer wait that ends without
// an answer is still over within about 20 ms.
constexpr int kQueueMarginMs = 10;
// The latency timer assumed for an adapter that does not expose its own:
// 16 ms, the FTDI chips' default and the longest common one.
constexpr int kAssumedLatencyTimerMs = 16;

// The UART drivers of the PC's 8250 family (on the platform, PnP and PCI
// buses) and of common boards.
constexpr std::array<std::string_view, 6> kBuiltInUartDrivers = {
    "serial8250", "serial", "dw-apb-uart", "uart-pl011", "imx-uart", "bcm2835-aux-uart"};

bool IsPseudoTerminalMajor(unsigned major, unsigned minor) {
  // Unix98 masters 128-135 and slaves 136-143, BSD masters 2 and slaves 3,
  // and /dev/ptmx (5:2).
  return (major >= 128 && major <= 143) || major == 2 || major == 3 || (major == 5 && minor == 2);
}

int ReadLatencyTimer(const fs::path& file) {
  std::ifstream in(file);
  int ms = -1;
  if (!(in >> ms) || ms < 0 || ms > 255) return -1;
  return ms;
}

}  // namespace

SerialDeviceClass ClassifySerialDevice(const std::string& sysfs_root, unsigned major,
                                       unsigned minor) {
  SerialDeviceClass device;
  if (IsPseudoTerminalMajor(major, minor)) {
    device.kind = SerialDeviceKind::PseudoTerminal;
    return device;
  }
  const fs::path node =
      fs::path(sysfs_root) / "dev" / "char" / (std::to_string(major) + ":" + std::to_string(minor));
  // The driver link points to .../bus/BUS/drivers/DRIVER. Newer kernels put
  // the serial core's port and controller devices (bus serial-base) between
  // a UART's tty and the UART itself: the UART's driver is found above them.
  fs::path owner = node / "device";
  fs::path driver;
  std::string bus;
  for (int level = 0; level < 4; ++level) {
    std::error_code error;
    driver = fs::read_symlink(owner / "driver", error);
    if (error) return device;
    bus = driver.parent_path().parent_path().filename().string();
    if (bus != "serial-base") break;
    owner /= "..";
  }
  device.driver = driver.filename().string();
  if (bus == "usb-serial" || bus == "usb") {
    device.kind = SerialDeviceKind::UsbSerial;
    device.latency_timer_ms = ReadLatencyTimer(owner / "latency_timer");
    return device;
  }
  for (std::string_view uart : kBuiltInUartDrivers) {
    if (device.driver == uart) device.kind = SerialDeviceKind::BuiltInUart;
  }
  return device;
}

LatencyAllowance AutoLatencyAllowance(const SerialDeviceClass& device) {
  const std::string margin = " + " + std::to_string(kQueueMarginMs) + " ms margin";
  const std::string driver = device.driver.empty() ? "" : " (" + device.driver + ")";
  switch (device.kind) {
    case SerialDeviceKind::BuiltInUart:
      return {0, "built-in UART" + driver};
    case SerialDeviceKind::PseudoTerminal:
      return {kQueueMarginMs, "pseudo-terminal: " + std::to_string(kQueueMarginMs) + " ms margin"};
    case SerialDeviceKind::UsbSerial:
      if (device.latency_timer_ms >= 0) {
        return {device.latency_timer_ms + kQueueMarginMs,
                "USB-serial adapter" + driver + ": latency timer " +
                    std::to_string(device.latency_timer_ms) + " ms" + margin};
      }
      return {kAssumedLatencyTimerMs + kQueueMarginMs,
              "USB-serial adapter" + driver + ": latency timer not exposed, " +
                  std::to_string(kAssumedLatencyTimerMs) + " ms assumed" + margin};
    case SerialDeviceKind::Unknown:
      break;
  }
  return {kAssumedLatencyTimerMs + kQueueMarginMs, "unknown device" + driver + ": " +
                                                       std::to_string(kAssumedLatencyTimerMs) +
                                                       " ms assumed" + margin};
}

}  // namespace host
