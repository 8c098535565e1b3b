// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// A machine's sys/ and dev/ as far as serial ports go, for the port enumeration and its users.
namespace atelion::test {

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

    // A tty whose device folder is `devicePath` (under sys/devices), bound to `driver` (a path
    // under sys/bus/, its last element the driver's name).
    fs::path addTty(const std::string &name, const std::string &devicePath,
                    const std::string &driver, bool node = true)
    {
        const fs::path device = m_root / "sys/devices" / devicePath;
        const fs::path tty = device / "tty" / name;
        fs::create_directories(tty);
        bind(devicePath, driver);
        // An adapter plugged in again finds its folders as it left them.
        if (!fs::is_symlink(tty / "device")) {
            fs::create_directory_symlink(fs::relative(device, tty), tty / "device");
        }
        fs::create_directories(m_root / "sys/class/tty");
        fs::create_directory_symlink(fs::relative(tty, m_root / "sys/class/tty"),
                                     m_root / "sys/class/tty" / name);
        if (node) {
            write(m_root / "dev" / name, "");
        }
        return tty;
    }
    void bind(const std::string &devicePath, const std::string &driver)
    {
        const fs::path device = m_root / "sys/devices" / devicePath;
        const fs::path target = m_root / "sys/bus" / driver;
        fs::create_directories(device);
        fs::create_directories(target);
        // Legacy UARTs share one platform device.
        if (!fs::is_symlink(device / "driver")) {
            fs::create_directory_symlink(fs::relative(target, device), device / "driver");
        }
    }
    // A legacy UART name; "type" 0 says no chip answers behind it.
    void addUart(const std::string &name, const std::string &type,
                 const std::string &devicePath = "platform/serial8250",
                 const std::string &driver = "serial8250")
    {
        write(addTty(name, devicePath, driver) / "type", type + "\n");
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

    // An adapter pulled out: its class entry, its node and its by-id links go.
    void unplug(const std::string &name)
    {
        fs::remove(m_root / "sys/class/tty" / name);
        fs::remove(m_root / "dev" / name);
        std::error_code ec;
        for (const auto &link : fs::directory_iterator(m_root / "dev/serial/by-id", ec)) {
            if (fs::read_symlink(link.path()).filename() == name) {
                fs::remove(link.path());
            }
        }
    }

private:
    static void write(const fs::path &path, const std::string &text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    fs::path m_root;
};

inline constexpr const char *kFtdiId = "usb-FTDI_FT232R_USB_UART_A10K3Q7B-if00-port0";
inline constexpr const char *kUsbHub = "pci0000:00/0000:00:14.0/usb1";

// A desk machine: one real UART, one legacy name with no chip, an FTDI adapter with its by-id
// link, a CDC-ACM board without one, a console, and an adapter whose node udev has not made yet.
inline void buildDesk(FakeMachine &m)
{
    m.addUart("ttyS0", "4");
    m.addUart("ttyS1", "0");
    // A UART as kernels from 6.5 lay it out: the serial core's port and controller devices
    // between the tty and the chip's driver.
    m.bind("pnp0/00:01", "pnp/drivers/serial");
    m.bind("pnp0/00:01/00:01:0", "serial-base/drivers/ctrl");
    m.addUart("ttyS2", "4", "pnp0/00:01/00:01:0/00:01:0.0", "serial-base/drivers/port");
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

} // namespace atelion::test
