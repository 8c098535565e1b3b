// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports found in a sysfs and /dev tree built by the test.
#include "comm/serial_port_list.h"
#include "tests/support/fake_machine.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::FakeMachine;
using test::kFtdiId;

TEST(SerialPortList, FindsRealPortsWithWhatTheSystemKnows)
{
    test::ScratchDir scratch;
    FakeMachine machine(scratch.path());
    buildDesk(machine);
    // The ports are read from the tree under the given root, here the scratch folder built by
    // FakeMachine.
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
    // Ports come in the order ttyS, ttyUSB, ttyACM. Without USB strings the description is the
    // driver name, and the empty vendor and product ids leave only the colon.
    const Expected expected[] = {
        {"UART with a chip", "/dev/ttyS0", "", "serial8250", "serial8250", "", ":"},
        {"UART behind the serial core's devices", "/dev/ttyS2", "", "serial", "serial", "", ":"},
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
        // All three get the same driver, so only the device name decides the order.
        machine.addTty(name, std::string("usb/") + name, "usbserial");
    }
    std::vector<std::string> devices;
    for (const SerialPortInfo &p : listSerialPorts(scratch.path())) {
        devices.push_back(p.device);
    }
    // Numbers compare as numbers, 2 before 10, and USB adapters come before ACM boards whatever
    // their numbers.
    EXPECT_EQ(devices, (std::vector<std::string>{"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0"}));
}

TEST(SerialPortList, MachineWithoutSysfsHasNoPorts)
{
    test::ScratchDir scratch;
    // A root with no sysfs gives an empty list and throws nothing.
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
    // The maker goes in front of the product unless the product already starts with it. With
    // neither present, the driver name is used.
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
