#pragma once

#include "comm/serial_port_list.h"

#include <optional>
#include <string>
#include <vector>

// Which device stands behind "COM1".."COM8": Atelion.ini [ports] COMn=/dev/..., else the
// environment variable ATELION_COMn, else /dev/ttyS(n-1).
namespace atelion {

// The device of COMn (n = 1..8) by the rule above.
std::string comPortDevice(int n);

// "COM3" (any case) gives 3; anything else nothing.
std::optional<int> parseComPortName(const std::string &name);

// One COMn of a port list: the device it opens and the present port behind it, if any.
struct ComPortEntry
{
    int number = 0;
    std::string device;
    std::optional<SerialPortInfo> port;
};

// COM1..COM8, each matched with the present port it reaches (by device or by stable name).
std::vector<ComPortEntry> comPortTable(const std::vector<SerialPortInfo> &present);

// Gives every present port that no COMn reaches the lowest free COM number and keeps it in
// Atelion.ini [ports] under the port's stable name, so that the same adapter is the same COMn
// tomorrow. A COMn is free when neither [ports] nor ATELION_COMn sets it and its default
// /dev/ttyS(n-1) is not present. Returns the numbers given; throws FileError when the
// configuration cannot be written.
std::vector<int> assignNewPorts(const std::vector<SerialPortInfo> &present);

// Whether COMn leads to something: a present port, or any other existing device (a
// pseudo-terminal named in [ports]). `root` holds the machine's dev/ ("/" on a live system).
bool isPresent(const ComPortEntry &entry, const std::filesystem::path &root = "/");

// "COM3 - /dev/ttyUSB0 - FTDI FT232R USB UART"; "COM5 - /dev/ttyS4" when nothing is behind it.
std::string comPortLine(const ComPortEntry &entry);

} // namespace atelion
