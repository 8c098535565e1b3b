// COMn names and the devices behind them.
#include "comm/port_mapping.h"
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace atelion {
namespace {

TEST(PortMapping, ParsesComPortNames)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::optional<int> number;
    };
    // Only COM1 to COM8 are accepted, in any letter case. Other numbers, device paths and empty
    // text give no value.
    const Case cases[] = {
        {"first", "COM1", 1},
        {"last", "COM8", 8},
        {"lower case", "com3", 3},
        {"beyond eight", "COM9", std::nullopt},
        {"zero", "COM0", std::nullopt},
        {"two digits", "COM10", std::nullopt},
        {"device path", "/dev/ttyS0", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseComPortName(c.text), c.number);
    }
}

// Atelion.ini in a scratch XDG_CONFIG_HOME, and no ATELION_COMn variables.
class PortMappingFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = m_scratch.path();
        std::filesystem::create_directories(m_dir / "Atelion");
        // Pointing XDG_CONFIG_HOME at the scratch folder and unsetting every ATELION_COMn keeps
        // the runner's own settings out of each test.
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        for (int n = 1; n <= 8; ++n) {
            unsetenv(("ATELION_COM" + std::to_string(n)).c_str());
        }
    }
    void writeIni(const std::string &text)
    {
        // The ofstream replaces the whole file on each call.
        std::ofstream(m_dir / "Atelion" / "Atelion.ini") << text;
    }
    test::ScratchDir m_scratch;
    std::filesystem::path m_dir;
};

TEST_F(PortMappingFiles, IniThenEnvironmentThenTtyS)
{
    // Only the ports section counts, and its name matches in any case. Keys and values are
    // trimmed, lines starting with ; or # are skipped, and the empty COM2 value and COM9 are
    // ignored.
    writeIni("; comment\n[configure]\nCOM1=/dev/wrong-section\n[Ports]\n COM1 = /dev/ttyUSB0 \n"
             "COM2=\n# COM3=/dev/commented\nCOM9=/dev/ignored\n[other]\nCOM4=/dev/not-ports\n");
    setenv("ATELION_COM1", "/dev/env-loses", 1);
    setenv("ATELION_COM2", "/dev/env-wins", 1);
    // For COM1 the ini value beats ATELION_COM1.
    EXPECT_EQ(comPortDevice(1), "/dev/ttyUSB0");
    EXPECT_EQ(comPortDevice(2), "/dev/env-wins"); // an empty entry does not count
    // COM3 and COM4 have no usable entry, so COMn falls back to /dev/ttyS(n-1): COM3 to ttyS2,
    // COM4 to ttyS3.
    EXPECT_EQ(comPortDevice(3), "/dev/ttyS2");
    EXPECT_EQ(comPortDevice(4), "/dev/ttyS3");
}

TEST_F(PortMappingFiles, MissingOrUnreadableIniFallsBack)
{
    EXPECT_EQ(comPortDevice(8), "/dev/ttyS7");
    // A folder under the ini's name cannot be read as a file. The lookup then acts as if no file
    // were there and uses the environment.
    std::filesystem::create_directory(m_dir / "Atelion" / "Atelion.ini"); // a folder: unreadable
    setenv("ATELION_COM8", "/dev/env8", 1);
    EXPECT_EQ(comPortDevice(8), "/dev/env8");
}

SerialPortInfo uart(const std::string &device)
{
    return {.device = device, .driver = "serial8250"};
}

SerialPortInfo ftdi(const std::string &device)
{
    // The only helper with a stable by-id name, which assignNewPorts stores in place of the kernel
    // name.
    return {.device = device,
            .stableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3Q7B-if00-port0",
            .driver = "ftdi_sio",
            .manufacturer = "FTDI",
            .product = "FT232R USB UART"};
}

SerialPortInfo acmWithoutStableName()
{
    return {.device = "/dev/ttyACM0", .driver = "cdc_acm", .product = "Virtual COM Port"};
}

// Renders the table for the ports present, one line per COM number.
std::vector<std::string> lines(const std::vector<SerialPortInfo> &present)
{
    std::vector<std::string> result;
    for (const ComPortEntry &entry : comPortTable(present)) {
        result.push_back(comPortLine(entry));
    }
    return result;
}

TEST_F(PortMappingFiles, AdapterGetsFreeComNumberKeptByItsStableName)
{
    writeIni("[ports]\nCOM2=/dev/ttyS7\n");
    setenv("ATELION_COM4", "/dev/env4", 1);
    // COM1 reaches the UART by default, COM2 and COM4 are set: COM3 and COM5 are the free ones.
    const std::vector<SerialPortInfo> today = {uart("/dev/ttyS0"), ftdi("/dev/ttyUSB0"),
                                               acmWithoutStableName()};
    // COM1 already reaches the UART by default, so only the adapter and the ACM board are new.
    // They take the free numbers in list order: 3, then 5.
    EXPECT_EQ(assignNewPorts(today), (std::vector<int>{3, 5}));
    // A port with a stable name is stored under that link, so its number follows it across kernel
    // names. The ACM board has none and is stored by its device path.
    EXPECT_EQ(comPortDevice(3), ftdi("").stableName);
    EXPECT_EQ(comPortDevice(5), "/dev/ttyACM0");
    // Ports present show their description after the device. Configured or default devices that
    // are not present, such as /dev/ttyS7 under both COM2 and COM8, show the device alone.
    const std::vector<std::string> expected = {
        "COM1 - /dev/ttyS0 - serial8250",
        "COM2 - /dev/ttyS7",
        "COM3 - /dev/ttyUSB0 - FTDI FT232R USB UART",
        "COM4 - /dev/env4",
        "COM5 - /dev/ttyACM0 - Virtual COM Port",
        "COM6 - /dev/ttyS5",
        "COM7 - /dev/ttyS6",
        "COM8 - /dev/ttyS7",
    };
    EXPECT_EQ(lines(today), expected);
    EXPECT_TRUE(assignNewPorts(today).empty()) << "a port seen before keeps its number";

    // Tomorrow the same adapter comes up under another kernel name: still COM3.
    const std::vector<SerialPortInfo> tomorrow = {ftdi("/dev/ttyUSB1")};
    EXPECT_TRUE(assignNewPorts(tomorrow).empty());
    // Index 2 is COM3: the stored by-id link matches the adapter now at ttyUSB1, and the line
    // shows the current device.
    EXPECT_EQ(lines(tomorrow)[2], "COM3 - /dev/ttyUSB1 - FTDI FT232R USB UART");
}

TEST_F(PortMappingFiles, NoFreeComNumberLeavesConfigurationAlone)
{
    std::string ini = "[ports]\n";
    for (int n = 1; n <= 8; ++n) {
        ini += "COM" + std::to_string(n) + "=/dev/ttyS" + std::to_string(n + 8) + "\n";
    }
    writeIni(ini);
    const auto before = std::filesystem::last_write_time(m_dir / "Atelion" / "Atelion.ini");
    EXPECT_TRUE(assignNewPorts({ftdi("/dev/ttyUSB0")}).empty());
    // An unchanged write time shows the file was not rewritten when no number was free.
    EXPECT_EQ(std::filesystem::last_write_time(m_dir / "Atelion" / "Atelion.ini"), before);
}

} // namespace
} // namespace atelion
