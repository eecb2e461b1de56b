#include "host/serial_device.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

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

// A small number from a device tree attribute, or -1 when there is none.
int ReadNumber(const fs::path& file, int highest) {
  std::ifstream in(file);
  int value = -1;
  if (!(in >> value) || value < 0 || value > highest) return -1;
  return value;
}

// Where a wrong device or a missing one sends the user.
constexpr std::string_view kAdaptersHint = " (adapters: /dev/serial/by-id/)";

// What a file that is no serial line is instead.
std::string WhatItIs(const struct stat& node) {
  if (S_ISREG(node.st_mode)) return " (a regular file)";
  if (S_ISDIR(node.st_mode)) return " (a directory)";
  return "";
}

bool InGroup(gid_t group) {
  if (getegid() == group) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<size_t>(i)] == group) return true;
  }
  return false;
}

// The group whose members may read and write the node, when joining it
// would let this user in (not root's group, not one the user is in
// already); listed tells that the user is named in it but this login
// started before (the membership counts from the next login).
struct GroupToJoin {
  std::string name;
  bool listed = false;
};

GroupToJoin GroupGivingAccess(const struct stat& node) {
  GroupToJoin join;
  constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
  if ((node.st_mode & kGroupReadWrite) != kGroupReadWrite || node.st_gid == 0) return join;
  if (InGroup(node.st_gid)) return join;
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(16384);
  if (getgrgid_r(node.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return join;
  }
  join.name = entry.gr_name;
  passwd user{};
  passwd* me = nullptr;
  std::vector<char> user_buffer(16384);
  if (getpwuid_r(geteuid(), &user, user_buffer.data(), user_buffer.size(), &me) != 0 || !me) {
    return join;
  }
  for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (std::strcmp(*member, user.pw_name) == 0) join.listed = true;
  }
  return join;
}

// How the user gets read and write access to the node: " (add your user to
// the dialout group)", or nothing where no group would help.
std::string PermissionHint(const std::string& path) {
  struct stat node {};
  if (stat(path.c_str(), &node) != 0) return "";
  const GroupToJoin join = GroupGivingAccess(node);
  if (join.name.empty()) return "";
  if (join.listed) return " (log in again to join the " + join.name + " group)";
  return " (add your user to the " + join.name + " group)";
}

enum class Hint { None, Adapters, Permission, WhatItIs };

struct OpenFailure {
  int error;
  std::string_view text;
  Hint hint;
};

constexpr OpenFailure kOpenFailures[] = {
    {ENOENT, "no such device", Hint::Adapters},
    {ENOTDIR, "no such device", Hint::Adapters},
    // A node without hardware behind it, such as a ttyS port no UART
    // answers at, or an adapter unplugged while its node was held.
    {ENXIO, "not present", Hint::Adapters},
    {ENODEV, "not present", Hint::Adapters},
    {EIO, "not present", Hint::Adapters},
    {EACCES, "permission denied", Hint::Permission},
    {EPERM, "permission denied", Hint::Permission},
    {EROFS, "permission denied", Hint::Permission},
    {EISDIR, "not a serial line (a directory)", Hint::None},
    {ENOTTY, "not a serial line", Hint::WhatItIs},
    {EBUSY, "in use by another program", Hint::None},
};

}  // namespace

namespace {

// The kind of the tty whose folder in the device tree is node (its
// device/driver link names the driver and, by the folder it points into,
// the bus).
SerialDeviceClass ClassifyTtyNode(const fs::path& node) {
  SerialDeviceClass device;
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
    device.latency_timer_ms = ReadNumber(owner / "latency_timer", 255);
    return device;
  }
  for (std::string_view uart : kBuiltInUartDrivers) {
    if (device.driver == uart) device.kind = SerialDeviceKind::BuiltInUart;
  }
  device.uart_type = ReadNumber(node / "type", 1000);
  return device;
}

}  // namespace

SerialDeviceClass ClassifySerialDevice(const std::string& sysfs_root, unsigned major,
                                       unsigned minor) {
  if (IsPseudoTerminalMajor(major, minor)) {
    SerialDeviceClass device;
    device.kind = SerialDeviceKind::PseudoTerminal;
    return device;
  }
  return ClassifyTtyNode(fs::path(sysfs_root) / "dev" / "char" /
                         (std::to_string(major) + ":" + std::to_string(minor)));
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

std::string SerialDeviceKindName(SerialDeviceKind kind) {
  switch (kind) {
    case SerialDeviceKind::BuiltInUart:
      return "built-in UART";
    case SerialDeviceKind::UsbSerial:
      return "USB serial adapter";
    case SerialDeviceKind::PseudoTerminal:
      return "pseudo-terminal";
    case SerialDeviceKind::Unknown:
      break;
  }
  return "";
}

std::string ResolvedDeviceName(const std::string& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
  const fs::path target = fs::canonical(path, error);
  return error ? path : target.string();
}

std::string DescribeSerialDevice(const std::string& path, const std::string& sysfs_root) {
  const std::string name = ResolvedDeviceName(path);
  struct stat node {};
  if (stat(path.c_str(), &node) != 0) {
    return name + (errno == EACCES ? ", no access" : ", not present");
  }
  if (!S_ISCHR(node.st_mode)) return name + ", not a serial line" + WhatItIs(node);
  const SerialDeviceClass device =
      ClassifySerialDevice(sysfs_root, major(node.st_rdev), minor(node.st_rdev));
  if (device.uart_type == 0) return name + ", not present";
  std::string text = name;
  const std::string kind = SerialDeviceKindName(device.kind);
  if (!kind.empty()) text += ", " + kind;
  if (faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EPERM)) {
    text += ", no access";
    const std::string group = GroupGivingAccess(node).name;
    if (!group.empty()) text += " (" + group + " group)";
  }
  return text;
}

std::string OpenFailureReason(const std::string& path, int error_number) {
  const std::string name = ResolvedDeviceName(path) + ": ";
  for (const OpenFailure& failure : kOpenFailures) {
    if (failure.error != error_number) continue;
    std::string text = name + std::string(failure.text);
    switch (failure.hint) {
      case Hint::None:
        break;
      case Hint::Adapters:
        text += kAdaptersHint;
        break;
      case Hint::Permission:
        text += PermissionHint(path);
        break;
      case Hint::WhatItIs: {
        struct stat node {};
        if (stat(path.c_str(), &node) == 0) text += WhatItIs(node);
        break;
      }
    }
    return text;
  }
  // The library's text by the reentrant route: several ports may fail to
  // open at once on threads of their own.
  std::string text = std::generic_category().message(error_number);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return name + text;
}

namespace {

// A line of text from a device tree attribute, empty when there is none.
std::string ReadLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// The USB device a tty belongs to: the first folder above its device that
// has the USB vendor and product numbers.
void AddUsbDetails(const fs::path& node, SerialPortEntry& entry) {
  std::error_code error;
  fs::path folder = fs::canonical(node / "device", error);
  if (error) return;
  for (int level = 0; level < 4 && !folder.empty(); ++level, folder = folder.parent_path()) {
    const std::string vendor = ReadLine(folder / "idVendor");
    const std::string product = ReadLine(folder / "idProduct");
    if (vendor.empty() || product.empty()) continue;
    entry.usb_id = vendor + ":" + product;
    const std::string maker = ReadLine(folder / "manufacturer");
    const std::string name = ReadLine(folder / "product");
    entry.product = maker.empty() ? name : name.empty() ? maker : maker + " " + name;
    entry.serial = ReadLine(folder / "serial");
    return;
  }
}

// The tty names a port list shows, in this order of kinds.
constexpr std::array<std::string_view, 3> kListedTtys = {"ttyUSB", "ttyACM", "ttyS"};

// The order within a kind: by the number after the name (ttyS2 before
// ttyS10).
bool TtyBefore(const std::string& a, const std::string& b) {
  const auto number = [](const std::string& name) {
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? -1 : std::atoi(name.c_str() + digits);
  };
  const auto kind = [](const std::string& name) {
    for (size_t i = 0; i < kListedTtys.size(); ++i) {
      const std::string_view prefix = kListedTtys[i];
      if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
          std::isdigit(static_cast<unsigned char>(name[prefix.size()]))) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  if (kind(a) != kind(b)) return kind(a) < kind(b);
  return number(a) < number(b);
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts(const std::string& dev_root,
                                             const std::string& sysfs_root) {
  // The ttys of the listed kinds the device tree knows, with what they are.
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& tty :
       fs::directory_iterator(fs::path(sysfs_root) / "class" / "tty", error)) {
    const std::string name = tty.path().filename().string();
    for (std::string_view prefix : kListedTtys) {
      if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
          std::isdigit(static_cast<unsigned char>(name[prefix.size()]))) {
        names.push_back(name);
      }
    }
  }
  std::sort(names.begin(), names.end(), TtyBefore);
  std::vector<SerialPortEntry> ttys;
  for (const std::string& name : names) {
    const fs::path node = fs::path(sysfs_root) / "class" / "tty" / name;
    const SerialDeviceClass device = ClassifyTtyNode(node);
    // A ttyS port no UART answers at is no port.
    if (device.uart_type == 0) continue;
    SerialPortEntry entry;
    entry.path = (fs::path(dev_root) / name).string();
    entry.device = entry.path;
    entry.kind = SerialDeviceKindName(device.kind);
    entry.driver = device.driver;
    AddUsbDetails(node, entry);
    ttys.push_back(entry);
  }
  // The names by id first: they stay with their adapter whatever it is
  // numbered today.
  std::vector<SerialPortEntry> ports;
  for (const fs::directory_entry& link :
       fs::directory_iterator(fs::path(dev_root) / "serial" / "by-id", error)) {
    const fs::path target = fs::read_symlink(link.path(), error);
    if (error) continue;
    const std::string name = target.filename().string();
    for (const SerialPortEntry& tty : ttys) {
      if (fs::path(tty.device).filename() != name) continue;
      SerialPortEntry entry = tty;
      entry.path = link.path().string();
      entry.by_id = true;
      ports.push_back(entry);
    }
  }
  std::sort(ports.begin(), ports.end(),
            [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.path < b.path; });
  ports.insert(ports.end(), ttys.begin(), ttys.end());
  return ports;
}

}  // namespace host
