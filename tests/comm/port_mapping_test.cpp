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
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        for (int n = 1; n <= 8; ++n) {
            unsetenv(("ATELION_COM" + std::to_string(n)).c_str());
        }
    }
    void writeIni(const std::string &text)
    {
        std::ofstream(m_dir / "Atelion" / "Atelion.ini") << text;
    }
    test::ScratchDir m_scratch;
    std::filesystem::path m_dir;
};

TEST_F(PortMappingFiles, IniThenEnvironmentThenTtyS)
{
    writeIni("; comment\n[configure]\nCOM1=/dev/wrong-section\n[Ports]\n COM1 = /dev/ttyUSB0 \n"
             "COM2=\n# COM3=/dev/commented\nCOM9=/dev/ignored\n[other]\nCOM4=/dev/not-ports\n");
    setenv("ATELION_COM1", "/dev/env-loses", 1);
    setenv("ATELION_COM2", "/dev/env-wins", 1);
    EXPECT_EQ(comPortDevice(1), "/dev/ttyUSB0");
    EXPECT_EQ(comPortDevice(2), "/dev/env-wins"); // an empty entry does not count
    EXPECT_EQ(comPortDevice(3), "/dev/ttyS2");
    EXPECT_EQ(comPortDevice(4), "/dev/ttyS3");
    EXPECT_EQ(comPortLabel(1), "COM1 (/dev/ttyUSB0)");
}

TEST_F(PortMappingFiles, MissingOrUnreadableIniFallsBack)
{
    EXPECT_EQ(comPortDevice(8), "/dev/ttyS7");
    std::filesystem::create_directory(m_dir / "Atelion" / "Atelion.ini"); // a folder: unreadable
    setenv("ATELION_COM8", "/dev/env8", 1);
    EXPECT_EQ(comPortDevice(8), "/dev/env8");
}

} // namespace
} // namespace atelion
