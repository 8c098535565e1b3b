// An emulated panel or bootloader on a pseudo-terminal of its own, in real time, for tests that
// run atelion-cli as a separate process.
//
//   atelion-device-emulator panel|bootloader|mute DUMPFILE
//
// Prints the device path on the first line of stdout, serves until SIGTERM or SIGINT, then
// writes what it received (the panel's data blocks, or the bootloader's flash) to DUMPFILE.
// "mute" is a panel that never answers.
#include "comm/clock.h"
#include "tests/support/bootloader_emulator.h"
#include "tests/support/panel_emulator.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_quit{false};

extern "C" void onSignal(int)
{
    g_quit = true;
}

atelion::TComPortBaudRate speedOf(int fd)
{
    termios t{};
    tcgetattr(fd, &t); // on a master this reads the slave's settings
    const speed_t s = cfgetospeed(&t);
    const std::pair<speed_t, atelion::TComPortBaudRate> table[] = {{B9600, atelion::br9600},
                                                                   {B19200, atelion::br19200},
                                                                   {B38400, atelion::br38400},
                                                                   {B57600, atelion::br57600},
                                                                   {B115200, atelion::br115200}};
    for (const auto &[constant, rate] : table) {
        if (constant == s) {
            return rate;
        }
    }
    return atelion::br115200;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace atelion;
    if (argc != 3) {
        std::cerr << "usage: atelion-device-emulator panel|bootloader|mute DUMPFILE\n";
        return 2;
    }
    const std::string kind = argv[1];
    test::PanelEmulator panel;
    panel.anyLine = true;
    panel.faults.probesIgnored = kind == "mute" ? 1 << 30 : 0;
    test::BootloaderEmulator boot;
    test::EmulatedPeer &peer = kind == "bootloader" ? static_cast<test::EmulatedPeer &>(boot)
                                                    : static_cast<test::EmulatedPeer &>(panel);
    int master = -1;
    int slave = -1;
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::cerr << "openpty failed\n";
        return 1;
    }
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::cout << name << std::endl;

    SystemClock clock;
    std::uint8_t buffer[4096];
    while (!g_quit) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                LineSettings line;
                line.speed = speedOf(master);
                line.parity = ptEVEN;
                peer.receive(std::span(buffer, static_cast<std::size_t>(n)), clock.now(), line);
            }
        }
        const auto due = peer.takeDue(clock.now());
        if (!due.empty() && write(master, due.data(), due.size()) < 0) {
            std::perror("write");
        }
    }
    std::ofstream dump(argv[2], std::ios::binary);
    const std::vector<std::uint8_t> bytes =
        kind == "bootloader" ? boot.flash : panel.receivedImage(SIZE_MAX);
    dump.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    close(slave);
    close(master);
    return 0;
}
