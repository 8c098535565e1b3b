// SPDX-License-Identifier: GPL-3.0-or-later
// atelion-cli ports on a machine built by the test: the COMn table, new adapters, --json.
#include "tests/support/fake_machine.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::CliResult;
using test::quoted;
using test::runCli;

// Runs the command against a fake machine root inside a scratch directory, with a config directory
// of its own beside it.
class CliPorts : public ::testing::Test
{
protected:
    // Options are appended as given, so they must start with a space, as " --json" does. The shell
    // prefix points XDG_CONFIG_HOME at the scratch config directory, so COM numbers kept by one
    // call are seen by the next call in the same test, and unsets ATELION_COM1 to ATELION_COM8 so
    // none set in the test's environment reach the run.
    CliResult ports(const std::string &options = {})
    {
        return runCli("ports --root " + quoted(m_machine.string()) + options,
                      "export XDG_CONFIG_HOME=" + quoted((m_dir / "config").string()) +
                          "; for n in 1 2 3 4 5 6 7 8; do unset ATELION_COM$n; done");
    }
    // Each wanted line must appear followed by a newline; order and other lines are not checked,
    // and a line carrying a suffix such as "(new, ...)" does not match the bare line.
    void expectLines(const std::string &output, const std::vector<std::string> &lines)
    {
        for (const std::string &line : lines) {
            EXPECT_NE(output.find(line + "\n"), std::string::npos) << line << "\nin:\n" << output;
        }
    }

    test::ScratchDir m_dir;
    // Initialised from m_dir, so it must stay declared after it.
    std::filesystem::path m_machine = m_dir / "machine";
};

TEST_F(CliPorts, adaptersGetFreeComNumbersThatStay)
{
    test::FakeMachine machine(m_machine);
    buildDesk(machine);
    const std::string byId = std::string("/dev/serial/by-id/") + test::kFtdiId;

    const CliResult first = ports();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // ttyS1 has no chip behind it, so COM2 is free for the first adapter; COM3 has its UART.
    expectLines(first.output,
                {"COM1 - /dev/ttyS0 - serial8250",
                 "COM2 - /dev/ttyUSB0 - FTDI FT232R USB UART  (new, kept as " + byId + ")",
                 "COM3 - /dev/ttyS2 - serial",
                 "COM4 - /dev/ttyACM0 - STMicroelectronics Virtual COM Port  (new, kept as "
                 "/dev/ttyACM0)",
                 "COM5 - /dev/ttyS4  (missing)",
                 "  /dev/ttyUSB0  FTDI FT232R USB UART  serial A10K3Q7B  USB 0403:6001  -> COM2",
                 "      " + byId});

    // Same config directory as the first run, so the adapters come back under the numbers kept
    // then and none is reported as new.
    const CliResult again = ports();
    expectLines(again.output, {"COM2 - /dev/ttyUSB0 - FTDI FT232R USB UART",
                               "COM4 - /dev/ttyACM0 - STMicroelectronics Virtual COM Port"});
    EXPECT_EQ(again.output.find("(new"), std::string::npos) << again.output;

    const CliResult json = ports(" --json");
    ASSERT_EQ(json.exitCode, 0) << json.output;
    for (const std::string &part :
         {"{\"name\":\"COM2\",\"device\":\"" + byId + "\",\"present\":true,\"new\":false,",
          std::string("{\"name\":\"COM5\",\"device\":\"/dev/ttyS4\",\"present\":false,\"new\":"
                      "false,\"port\":null}"),
          std::string("\"description\":\"FTDI FT232R USB UART\",\"com\":\"COM2\"")}) {
        EXPECT_NE(json.output.find(part), std::string::npos) << part << "\nin:\n" << json.output;
    }
}

TEST_F(CliPorts, machineWithoutSerialPortsSaysSo)
{
    const CliResult r = ports();
    EXPECT_EQ(r.exitCode, 0);
    expectLines(r.output, {"COM1 - /dev/ttyS0  (missing)", "Serial ports of this machine: none"});
}

} // namespace
} // namespace atelion
