#pragma once
// What kind of device a serial port is, told from the system's device tree,
// and the latency allowance that kind gets by default (--bus-latency-ms
// auto): how much later than on the wire a received byte may reach this
// program.

#include <string>
#include <vector>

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
  // The UART type the serial core reports for the port (0: no UART
  // answered at the port's address, the port is not present); -1 where the
  // device tree does not tell.
  int uart_type = -1;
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

// What a device of this kind is called on the screen ("USB serial adapter");
// empty for an unknown kind.
std::string SerialDeviceKindName(SerialDeviceKind kind);

// The name a port's device is shown by: the device a symbolic link (such as
// a /dev/serial/by-id/ name) leads to, or the path as given when it leads
// nowhere.
std::string ResolvedDeviceName(const std::string& path);

// What the device at path is, found without opening it (opening would raise
// DTR and claim the bus): the resolved name, then its kind where the device
// tree tells it and what stands in the way of using it: "/dev/ttyUSB0, USB
// serial adapter", "/dev/ttyS1, not present", "/tmp/port, not a serial line
// (a regular file)", "/dev/ttyS0, built-in UART, no access (dialout group)".
std::string DescribeSerialDevice(const std::string& path, const std::string& sysfs_root);

// Why opening the device at path failed with error_number (ENOTTY: it opened
// but is no serial line), in words for the user, naming the device and what
// to do where that is known: "/dev/ttyUSB0: permission denied (add your user
// to the dialout group)", "/dev/ttyUSB1: no such device (adapters:
// /dev/serial/by-id/)".
std::string OpenFailureReason(const std::string& path, int error_number);

// One serial port of the machine, as `kvtool ports` lists it.
struct SerialPortEntry {
  // The name to give --port: a /dev/serial/by-id/ name or the tty itself.
  std::string path;
  // The tty it is (the same as path for a tty).
  std::string device;
  bool by_id = false;
  // What kind of device (SerialDeviceKindName) and its kernel driver.
  std::string kind;
  std::string driver;
  // A USB adapter's vendor and product numbers ("0403:6001"), its maker
  // and product names and its serial number, where the device tree has
  // them.
  std::string usb_id;
  std::string product;
  std::string serial;
};

// The serial ports: the /dev/serial/by-id/ names of the adapters first, then
// the ttyUSB, ttyACM and ttyS devices the device tree under sysfs_root
// knows (a ttyS port no UART answers at left out), found without opening
// any of them.
std::vector<SerialPortEntry> ListSerialPorts(const std::string& dev_root = "/dev",
                                             const std::string& sysfs_root = "/sys");

}  // namespace host
