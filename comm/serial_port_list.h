// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The serial ports the machine has: UARTs with hardware behind them, USB adapters (ttyUSB*,
// ttyACM*), each with what sysfs knows of it and its stable name under /dev/serial/by-id/.
// Read from sysfs directly rather than through libudev: the same code then runs against a tree
// a test builds, and the programs need no further library.
namespace atelion {

struct SerialPortInfo
{
    std::string device{};       // "/dev/ttyUSB0"
    std::string stableName{};   // "/dev/serial/by-id/usb-FTDI_..." when udev made one, else empty
    std::string driver{};       // "ftdi_sio", "cdc_acm", "serial8250"
    std::string manufacturer{}; // USB maker, e.g. "FTDI"
    std::string product{};      // "FT232R USB UART"
    std::string serialNumber{};
    std::string vendorId{}; // USB vendor and product ids as sysfs writes them ("0403", "6001")
    std::string productId{};
};

// "FTDI FT232R USB UART", the maker and product of a USB port; the driver's name otherwise.
std::string portDescription(const SerialPortInfo &port);

// The ports present under `root` (the folder holding sys/ and dev/: "/" on a live system), in
// the order ttyS, ttyUSB, ttyACM, each by number. Device paths are as the system names them.
std::vector<SerialPortInfo> listSerialPorts(const std::filesystem::path &root = "/");

} // namespace atelion
