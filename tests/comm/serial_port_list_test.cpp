// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports found in a sysfs and /dev tree built by the test.
#include "comm/serial_port_list.h"
#include "tests/support/scratch_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace atelion {
namespace {

namespace fs = std::filesystem;

struct UsbDevice
{
    std::string manufacturer;
    std::string product;
    std::string serial;
    std::string vendorId;
    std::string productId;
};

// A machine's sys/ and dev/ as far as serial ports go, with links laid out as the kernel and
// udev lay them: class entry -> tty folder, "device" -> the port's device, "driver" -> the driver.
class FakeMachine
{
public:
    explicit FakeMachine(const fs::path &root) : m_root(root) {}

    // A tty whose device folder is `devicePath` (under sys/devices), bound to `driver`.
    fs::path addTty(const std::string &name, const std::string &devicePath,
                    const std::string &driver, bool node = true)
    {
        const fs::path device = m_root / "sys/devices" / devicePath;
        const fs::path tty = device / "tty" / name;
        fs::create_directories(tty);
        fs::create_directories(m_root / "sys/bus/drivers" / driver);
        // Legacy UARTs share one platform device.
        if (!fs::is_symlink(device / "driver")) {
            fs::create_directory_symlink(fs::relative(m_root / "sys/bus/drivers" / driver, device),
                                         device / "driver");
        }
        fs::create_directory_symlink(fs::relative(device, tty), tty / "device");
        fs::create_directories(m_root / "sys/class/tty");
        fs::create_directory_symlink(fs::relative(tty, m_root / "sys/class/tty"),
                                     m_root / "sys/class/tty" / name);
        if (node) {
            write(m_root / "dev" / name, "");
        }
        return tty;
    }
    void addUart(const std::string &name, const std::string &type)
    {
        write(addTty(name, "platform/serial8250", "serial8250") / "type", type + "\n");
    }
    // The USB device folder with the attributes a USB device carries.
    void addUsbDevice(const std::string &path, const UsbDevice &usb)
    {
        const fs::path folder = m_root / "sys/devices" / path;
        write(folder / "manufacturer", usb.manufacturer + "\n");
        write(folder / "product", usb.product + "\n");
        write(folder / "serial", usb.serial + "\n");
        write(folder / "idVendor", usb.vendorId + "\n");
        write(folder / "idProduct", usb.productId + "\n");
    }
    void addStableName(const std::string &link, const std::string &name)
    {
        fs::create_directories(m_root / "dev/serial/by-id");
        fs::create_symlink("../../" + name, m_root / "dev/serial/by-id" / link);
    }
    // A terminal without a device behind it (a virtual console).
    void addVirtualTty(const std::string &name)
    {
        fs::create_directories(m_root / "sys/devices/virtual/tty" / name);
        fs::create_directories(m_root / "sys/class/tty");
        fs::create_directory_symlink("../../devices/virtual/tty/" + name,
                                     m_root / "sys/class/tty" / name);
        write(m_root / "dev" / name, "");
    }

private:
    static void write(const fs::path &path, const std::string &text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    fs::path m_root;
};

constexpr const char *kFtdiId = "usb-FTDI_FT232R_USB_UART_A10K3Q7B-if00-port0";
constexpr const char *kUsbHub = "pci0000:00/0000:00:14.0/usb1";

// A desk machine: one real UART, one legacy name with no chip, an FTDI adapter with its by-id
// link, a CDC-ACM board without one, a console, and an adapter whose node udev has not made yet.
void buildDesk(FakeMachine &m)
{
    m.addUart("ttyS0", "4");
    m.addUart("ttyS1", "0");
    m.addUsbDevice(std::string(kUsbHub) + "/1-1",
                   {"FTDI", "FT232R USB UART", "A10K3Q7B", "0403", "6001"});
    m.addTty("ttyUSB0", std::string(kUsbHub) + "/1-1/1-1:1.0/ttyUSB0", "ftdi_sio");
    m.addStableName(kFtdiId, "ttyUSB0");
    m.addUsbDevice(
        std::string(kUsbHub) + "/1-2",
        {"STMicroelectronics", "STMicroelectronics Virtual COM Port", "3671", "0483", "5740"});
    m.addTty("ttyACM0", std::string(kUsbHub) + "/1-2/1-2:1.0", "cdc_acm");
    m.addVirtualTty("tty1");
    m.addUsbDevice(std::string(kUsbHub) + "/1-3", {"Prolific", "USB-Serial", "", "067b", "2303"});
    m.addTty("ttyUSB1", std::string(kUsbHub) + "/1-3/1-3:1.0/ttyUSB1", "pl2303", false);
}

TEST(SerialPortList, FindsRealPortsWithWhatTheSystemKnows)
{
    test::ScratchDir scratch;
    FakeMachine machine(scratch.path());
    buildDesk(machine);
    const std::vector<SerialPortInfo> ports = listSerialPorts(scratch.path());

    struct Expected
    {
        const char *name;
        std::string device;
        std::string stableName;
        std::string driver;
        std::string description;
        std::string serial;
        std::string vendorProduct;
    };
    const Expected expected[] = {
        {"UART with a chip", "/dev/ttyS0", "", "serial8250", "serial8250", "", ":"},
        {"USB adapter", "/dev/ttyUSB0", std::string("/dev/serial/by-id/") + kFtdiId, "ftdi_sio",
         "FTDI FT232R USB UART", "A10K3Q7B", "0403:6001"},
        {"ACM board", "/dev/ttyACM0", "", "cdc_acm", "STMicroelectronics Virtual COM Port", "3671",
         "0483:5740"},
    };
    ASSERT_EQ(ports.size(), std::size(expected));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const Expected &e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(ports[i].device, e.device);
        EXPECT_EQ(ports[i].stableName, e.stableName);
        EXPECT_EQ(ports[i].driver, e.driver);
        EXPECT_EQ(portDescription(ports[i]), e.description);
        EXPECT_EQ(ports[i].serialNumber, e.serial);
        EXPECT_EQ(ports[i].vendorId + ":" + ports[i].productId, e.vendorProduct);
    }
}

TEST(SerialPortList, OrdersByKindThenNumberNotByName)
{
    test::ScratchDir scratch;
    FakeMachine machine(scratch.path());
    for (const char *name : {"ttyUSB10", "ttyACM0", "ttyUSB2"}) {
        machine.addTty(name, std::string("usb/") + name, "usbserial");
    }
    std::vector<std::string> devices;
    for (const SerialPortInfo &p : listSerialPorts(scratch.path())) {
        devices.push_back(p.device);
    }
    EXPECT_EQ(devices, (std::vector<std::string>{"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0"}));
}

TEST(SerialPortList, MachineWithoutSysfsHasNoPorts)
{
    test::ScratchDir scratch;
    EXPECT_TRUE(listSerialPorts(scratch.path() / "nothing").empty());
}

TEST(SerialPortList, DescriptionNamesMakerOnce)
{
    struct Case
    {
        const char *name;
        SerialPortInfo port;
        std::string description;
    };
    const Case cases[] = {
        {"maker and product",
         {.driver = "ftdi_sio", .manufacturer = "FTDI", .product = "FT232R"},
         "FTDI FT232R"},
        {"product repeats the maker",
         {.driver = "cdc_acm", .manufacturer = "Arduino", .product = "Arduino Uno"},
         "Arduino Uno"},
        {"maker only", {.driver = "ch341", .manufacturer = "QinHeng"}, "QinHeng"},
        {"no USB strings", {.driver = "serial8250"}, "serial8250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(portDescription(c.port), c.description);
    }
}

} // namespace
} // namespace atelion
