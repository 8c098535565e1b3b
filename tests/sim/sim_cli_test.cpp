// atelion-sim without a display: the screen written after writes, a page change and a run.
#include "tests/sim/sim_test_project.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace atelion::sim {
namespace {

struct SimRun
{
    int exitCode = -1;
    std::string output;
};

SimRun runSim(const std::string &arguments)
{
    const std::string command = std::string("exec '") + ATELION_SIM + "' " + arguments + " 2>&1";
    SimRun r;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class SimCli : public testing::Test
{
protected:
    std::string image() const { return "'" + files.image.string() + "'"; }
    std::string shot() const { return "'" + (files.folder / "shot.png").string() + "'"; }
    QImage screen() const { return QImage(QString::fromStdString((files.folder / "shot.png").string())); }

    test::SimProjectFolder files;
};

TEST_F(SimCli, WritesTheScreenWithTheValuesSet)
{
    ASSERT_EQ(runSim(image() + " --snapshot " + shot()).exitCode, 0);
    EXPECT_EQ(screen().size(), QSize(320, 240));
    EXPECT_EQ(QColor(screen().pixel(20, 20)), QColor(Qt::red));

    const SimRun on = runSim(image() + " --set M5=1 --set D100=42 --run 500ms --snapshot " + shot());
    ASSERT_EQ(on.exitCode, 0) << on.output;
    EXPECT_EQ(QColor(screen().pixel(20, 20)), QColor(Qt::green));
}

TEST_F(SimCli, ShowsTheAskedPage)
{
    ASSERT_EQ(runSim(image() + " --page 2 --snapshot " + shot()).exitCode, 0);
    EXPECT_EQ(QColor(screen().pixel(20, 20)), QColor(Qt::white)) << "page 2 has no lamp";
}

TEST_F(SimCli, RefusesWhatItCannotDo)
{
    struct Case
    {
        std::string arguments;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {image() + " --page 9 --snapshot " + shot(), 1, "Page 9 does not exist!"},
        {image() + " --set Q7=1 --snapshot " + shot(), 1, "No device has the address Q7"},
        {"'" + (files.folder / "missing.bin").string() + "' --snapshot " + shot(), 1, "cannot be read"},
        {image() + " --run forever --snapshot " + shot(), 2, "--run takes a duration"},
        {image() + " --set D100 --snapshot " + shot(), 2, "--set takes NAME=VALUE"},
        {"--snapshot " + shot(), 2, "name one image file"},
    };
    for (const Case &c : cases) {
        const SimRun r = runSim(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(SimCli, OnlineWithAnotherProtocolRunsOffline)
{
    const SimRun r = runSim(image() + " --online --port COM1 --snapshot " + shot());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("Online simulation supports only Modbus RTU; running offline."), std::string::npos)
        << r.output;
}

TEST(SimCliOnline, ADeviceThatCannotBeOpenedLeavesTheRunOffline)
{
    const test::SimProjectFolder modbus(1);
    const std::string shot = "'" + (modbus.folder / "shot.png").string() + "'";
    const SimRun r = runSim("'" + modbus.image.string() + "' --online --port /nonexistent/tty --run 300ms --snapshot " + shot);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("The device cannot be reached; running offline"), std::string::npos) << r.output;
}

} // namespace
} // namespace atelion::sim
