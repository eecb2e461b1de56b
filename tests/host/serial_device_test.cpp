// Telling a serial port's kind of device from a device tree laid out as the
// kernel lays out /sys, and the latency allowance each kind gets by default.

#include "host/serial_device.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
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
  // Relative to devices/. A leading slash would make the path join drop the root and build outside
  // the scratch folder.
  const char* path;
  // BuildTree splits this at the last slash: "usb-serial/ftdi_sio" becomes
  // bus/usb-serial/drivers/ftdi_sio.
  const char* driver;
  // Written as it stands, so the text brings its own newline. Empty means no file at all, which is
  // not the same as an empty file.
  const char* latency_timer = "";
};

// One row of the table. The numbers, the tty paths and the devices describe the tree to build;
// kind, driver, allowance_ms and reason are what the code under test must answer.
struct DeviceCase {
  const char* name;
  unsigned major;
  unsigned minor;
  // The tty's node under devices/ (empty: none, as for a pseudo-terminal)
  // and the device its device link points to.
  const char* tty_node;
  // Also relative to devices/. It should name one of the devices below, or the link leads nowhere;
  // empty makes no link.
  const char* tty_device;
  std::vector<FakeDevice> devices;
  SerialDeviceKind kind;
  const char* driver;
  int allowance_ms;
  // Only a part of the full reason, looked for as a substring.
  const char* reason;
};

// The serial core's port and controller devices under a PnP UART, as newer
// kernels have them.
const std::vector<FakeDevice> kPnpUart = {
    {"pnp0/00:05", "pnp/serial"},
    {"pnp0/00:05/00:05:0", "serial-base/ctrl"},
    {"pnp0/00:05/00:05:0/00:05:0.0", "serial-base/port"},
};

// The allowance is the latency timer plus a 10 ms margin: 1 + 10 = 11, 16 + 10 = 26, and 16 is
// assumed where no timer can be read. A pseudo-terminal has the margin alone and a built-in UART
// gets 0. In the first row the tty's device is bound to a serial-base driver, yet "serial" is
// expected, so the search has to climb two levels to the PnP device. The table copies kPnpUart
// while it is being initialised, so that list must stay defined above it.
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeviceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DeviceCase& c, std::ostream* out) {
  *out << c.name;
}

// Lays a device out under root as the kernel lays out /sys, with absolute
// links.
void BuildTree(const fs::path& root, const DeviceCase& c) {
  for (const FakeDevice& d : c.devices) {
    const fs::path device = root / "devices" / d.path;
    fs::create_directories(device);
    const fs::path driver = fs::path(d.driver);
    const fs::path target = root / "bus" / driver.parent_path() / "drivers" / driver.filename();
    // Accepts a folder that already exists, as when two devices share a bus. Making the link below
    // throws if it is already there, so a tree can be built only once under one root.
    fs::create_directories(target);
    fs::create_directory_symlink(target, device / "driver");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    if (*d.latency_timer != '\0') std::ofstream(device / "latency_timer") << d.latency_timer;
  }
  // No node means no link under dev/char either, so looking up the device number finds nothing.
  if (*c.tty_node == '\0') return;
  const fs::path node = root / "devices" / c.tty_node;
  fs::create_directories(node);
  if (*c.tty_device != '\0') {
    // The target starts with root because a relative link would be resolved from the node's own
    // folder.
    fs::create_directory_symlink(root / "devices" / c.tty_device, node / "device");
  }
  fs::create_directories(root / "dev" / "char");
  // The link is named by the decimal numbers, as "188:0", and leads to the tty's node, not to the
  // device behind it.
  fs::create_directory_symlink(
      node, root / "dev" / "char" / (std::to_string(c.major) + ":" + std::to_string(c.minor)));
}

class SerialDeviceTree : public testing::TestWithParam<DeviceCase> {
 protected:
  void Build(const DeviceCase& c) { BuildTree(folder_.Path(), c); }
  // GoogleTest makes a new fixture object for each case, so each tree starts in a folder of its
  // own.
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
  // Worked out from the classification alone, so a wrong kind above usually shows here as a wrong
  // allowance too.
  const host::LatencyAllowance allowance = host::AutoLatencyAllowance(device);
  EXPECT_EQ(allowance.ms, c.allowance_ms);
  EXPECT_NE(allowance.reason.find(c.reason), std::string::npos) << allowance.reason;
}

INSTANTIATE_TEST_SUITE_P(Devices, SerialDeviceTree, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DeviceCase>& info) {
                           // GoogleTest takes only letters, digits and underscores here and wants
                           // each name unique, which binds the name field of the table.
                           return std::string(info.param.name);
                         });

// What the install screen says of a port, told without opening it. The
// character device /dev/null stands in for the serial devices, which a test
// cannot make: the device tree laid out for its numbers says what it is.
TEST(DescribeSerialDevice, NamesTheDeviceAndWhatItIs) {
  // The word struct is needed, since stat is also the name of the function called next.
  struct stat null_device {};
  if (stat("/dev/null", &null_device) != 0 || !S_ISCHR(null_device.st_mode)) {
    GTEST_SKIP() << "no /dev/null character device";
  }
  // The numbers are read from the device rather than written down, so that the tree's dev/char
  // link matches whatever this system uses.
  const unsigned major_number = major(null_device.st_rdev);
  const unsigned minor_number = minor(null_device.st_rdev);
  // Only the fields BuildTree reads matter here; the name, driver, allowance and reason are left
  // blank because this test does not look at them.
  const DeviceCase uart{"",
                        major_number,
                        minor_number,
                        "platform/serial8250/tty/ttyS1",
                        "platform/serial8250",
                        {{"platform/serial8250", "platform/serial8250"}},
                        SerialDeviceKind::BuiltInUart,
                        "",
                        0,
                        ""};
  const DeviceCase adapter{"",
                           major_number,
                           minor_number,
                           "usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0",
                           "usb1/1-1/1-1:1.0/ttyUSB0",
                           {{"usb1/1-1/1-1:1.0/ttyUSB0", "usb-serial/ftdi_sio", "1\n"}},
                           SerialDeviceKind::UsbSerial,
                           "",
                           0,
                           ""};
  // Without a node the number leads nowhere in the tree, and the description is then the bare
  // path.
  const DeviceCase unknown{
      "", major_number, minor_number, "", "", {}, SerialDeviceKind::Unknown, "", 0, ""};
  const struct {
    const char* what;
    // Refers to the objects above without copying them, so they must outlive the table.
    const DeviceCase& tree;
    const char* uart_type;  // the serial core's type attribute, if any
    bool by_id_link;
    std::string expected;
  } cases[] = {
      {"a built-in UART", uart, "4\n", false, "/dev/null, built-in UART"},
      {"a port no UART answers at", uart, "0\n", false, "/dev/null, not present"},
      {"a USB adapter by its by-id name", adapter, "", true, "/dev/null, USB serial adapter"},
      {"a device of no known kind", unknown, "", false, "/dev/null"},
  };
  for (const auto& c : cases) {
    // A new folder for each row: two rows build the same UART tree, and its links could not be
    // made twice.
    TempDrive folder;
    if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
    const fs::path sysfs = fs::path(folder.Path()) / "sys";
    BuildTree(sysfs, c.tree);
    if (*c.uart_type != '\0') {
      // The type file belongs to the tty's node, not to the device. It has to come after
      // BuildTree, because a stream does not create missing folders and would fail without a word.
      std::ofstream(sysfs / "devices" / c.tree.tty_node / "type") << c.uart_type;
    }
    std::string path = "/dev/null";
    if (c.by_id_link) {
      path = folder.Path() + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
      fs::create_symlink("/dev/null", path);
    }
    // The link row also expects "/dev/null" in front, so the description names the device behind
    // the link and not the path it was given.
    EXPECT_EQ(host::DescribeSerialDevice(path, sysfs.string()), c.expected) << c.what;
  }
}

// Why a port did not open names the device a by-id link leads to, or the
// link itself when it leads nowhere (the adapter is unplugged).
TEST(OpenFailureReason, NamesWhatTheLinkLeadsTo) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  folder.WriteFile("plain", "x");
  const std::string to_file = folder.FilePath("usb-to-file");
  // Its target ttyUSB3 is never created; a symbolic link can be made without one.
  const std::string dangling = folder.FilePath("usb-unplugged");
  fs::create_symlink(folder.FilePath("plain"), to_file);
  fs::create_symlink(folder.FilePath("ttyUSB3"), dangling);
  // The error number is passed in and no port is opened, so each failure can be tried without the
  // hardware that causes it.
  EXPECT_EQ(host::OpenFailureReason(to_file, ENOTTY),
            folder.FilePath("plain") + ": not a serial line (a regular file)");
  EXPECT_EQ(host::OpenFailureReason(dangling, ENOENT),
            dangling + ": no such device (adapters: /dev/serial/by-id/)");
  EXPECT_EQ(host::OpenFailureReason("/dev/ttyS1", ENXIO),
            "/dev/ttyS1: not present (adapters: /dev/serial/by-id/)");
  EXPECT_EQ(host::OpenFailureReason("/dev/ttyS1", EBUSY), "/dev/ttyS1: in use by another program");
  // Anything else in the system's words.
  EXPECT_EQ(host::OpenFailureReason("/dev/ttyS1", ELOOP).rfind("/dev/ttyS1: too many", 0), 0u);
}

// kvtool ports: what the device tree tells of each tty, without opening
// one. A USB adapter with its by-id name, a built-in UART, a ttyS port no
// UART answers at and a virtual console, laid out as the kernel lays them.
TEST(ListSerialPorts, ByIdNamesFirstThenTheTtysWithWhatTheyAre) {
  TempDrive folder;
  if (!folder.Ok()) GTEST_SKIP() << "no scratch directory";
  const fs::path sys = fs::path(folder.Path()) / "sys";
  const fs::path dev = fs::path(folder.Path()) / "dev";
  // The device folder must already exist, since only the driver's folder is created here.
  const auto driver = [&](const fs::path& device, const std::string& bus, const std::string& name) {
    const fs::path target = sys / "bus" / bus / "drivers" / name;
    fs::create_directories(target);
    fs::create_directory_symlink(target, device / "driver");
  };
  // Makes the tty's node under its owner, a device link back to the owner and the entry in
  // class/tty. It returns the node so that the caller can add a type file to it.
  const auto tty = [&](const fs::path& owner, const std::string& name) {
    const fs::path node = owner / "tty" / name;
    fs::create_directories(node);
    fs::create_directory_symlink(owner, node / "device");
    fs::create_directories(sys / "class" / "tty");
    fs::create_directory_symlink(node, sys / "class" / "tty" / name);
    return node;
  };
  const fs::path usb = sys / "devices" / "usb1" / "1-1";
  // The port lies two levels below the USB device that holds the vendor, product and serial files,
  // so the listing has to climb from the port to find them.
  const fs::path port = usb / "1-1:1.0" / "ttyUSB0";
  fs::create_directories(port);
  for (const auto& [file, text] :
       std::vector<std::pair<std::string, std::string>>{{"idVendor", "0403"},
                                                        {"idProduct", "6001"},
                                                        {"manufacturer", "FTDI"},
                                                        {"product", "FT232R USB UART"},
                                                        {"serial", "A1"}}) {
    std::ofstream(usb / file) << text << "\n";
  }
  driver(port, "usb-serial", "ftdi_sio");
  tty(port, "ttyUSB0");
  const fs::path uart = sys / "devices" / "platform" / "serial8250";
  fs::create_directories(uart);
  driver(uart, "platform", "serial8250");
  // The two UART ttys share one owner and driver and differ only in their type: "4" is listed
  // below, "0" is not.
  std::ofstream(tty(uart, "ttyS0") / "type") << "4\n";
  std::ofstream(tty(uart, "ttyS1") / "type") << "0\n";
  fs::create_directories(sys / "devices" / "virtual");
  tty(sys / "devices" / "virtual", "tty1");
  fs::create_directories(dev / "serial" / "by-id");
  const fs::path by_id = dev / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A1-if00-port0";
  // The link is relative and resolves from by-id to dev/ttyUSB0. That node is never created, so
  // the listing must manage without the device file.
  fs::create_symlink("../../ttyUSB0", by_id);

  const std::vector<host::SerialPortEntry> ports =
      host::ListSerialPorts(dev.string(), sys.string());
  // Five names go in and three come out: the by-id link, ttyUSB0 and ttyS0. ttyS1 and tty1 are
  // left out. This is an ASSERT because the checks below index the list.
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].path, by_id.string());
  EXPECT_TRUE(ports[0].by_id);
  // The adapter appears twice, by its by-id name and by its tty, and both entries must carry the
  // same details.
  for (const host::SerialPortEntry* adapter : {&ports[0], &ports[1]}) {
    EXPECT_EQ(adapter->device, (dev / "ttyUSB0").string());
    EXPECT_EQ(adapter->kind, "USB serial adapter");
    EXPECT_EQ(adapter->driver, "ftdi_sio");
    EXPECT_EQ(adapter->usb_id, "0403:6001");
    // The manufacturer and product files joined by a blank, without their newlines.
    EXPECT_EQ(adapter->product, "FTDI FT232R USB UART");
    EXPECT_EQ(adapter->serial, "A1");
  }
  EXPECT_FALSE(ports[1].by_id);
  EXPECT_EQ(ports[2].path, (dev / "ttyS0").string());
  EXPECT_EQ(ports[2].kind, "built-in UART");
  EXPECT_EQ(ports[2].driver, "serial8250");
  // Nothing above the platform device holds USB attributes, so the id stays empty.
  EXPECT_TRUE(ports[2].usb_id.empty());
}

}  // namespace
