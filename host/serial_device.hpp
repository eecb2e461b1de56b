#pragma once
// What kind of device a serial port is, told from the system's device tree,
// and the latency allowance that kind gets by default (--bus-latency-ms
// auto): how much later than on the wire a received byte may reach this
// program.

#include <string>

namespace host {

enum class SerialDeviceKind {
  BuiltInUart,     // a UART on the machine itself (the PC's 8250 family)
  UsbSerial,       // a USB-serial adapter
  PseudoTerminal,  // a pty, such as the one kvsim serves
  Unknown,
};

struct SerialDeviceClass {
  SerialDeviceKind kind = SerialDeviceKind::Unknown;
  // The kernel driver's name, where the device tree names one.
  std::string driver;
  // A USB adapter's own latency timer in ms, where the driver exposes it;
  // -1 otherwise.
  int latency_timer_ms = -1;
};

// Classifies the character device major:minor. sysfs_root is "/sys" on a
// running system; a test passes a folder laid out like it. The device's
// node is sysfs_root/dev/char/MAJOR:MINOR; its device/driver link names the
// driver and, by the folder it points into, the bus (usb-serial, usb,
// platform, pnp, pci; past the serial core's own serial-base devices).
// Pseudo-terminals are told by their major numbers, as they have no node
// there.
SerialDeviceClass ClassifySerialDevice(const std::string& sysfs_root, unsigned major,
                                       unsigned minor);

struct LatencyAllowance {
  int ms = 0;
  // Why this much, for the bus trace: "pseudo-terminal: 10 ms margin".
  std::string reason;
};

LatencyAllowance AutoLatencyAllowance(const SerialDeviceClass& device);

}  // namespace host
