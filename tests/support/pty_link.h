#pragma once

#include "comm/termios_device.h"
#include "tests/support/emulated_peer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A pseudo-terminal between the driver under test and an emulated device. The driver opens the
// slave side by its path through a real TermiosDevice; the emulator works the master side in the
// test's own thread whenever the test clock services it. Every byte is delivered before the
// service returns, so a test sees the same timing on every run.
namespace atelion::test {

// What the driver did to its device: settings, opens, lines, bytes written.
struct DeviceLog
{
    std::vector<LineSettings> configurations;
    int opens = 0;
    int closes = 0;
    std::uint64_t written = 0;
    std::uint64_t read = 0;
    bool dtr = false;
    bool rts = false;
};

class PtyLink final : public EmulatorLink
{
public:
    explicit PtyLink(EmulatedPeer &peer);
    ~PtyLink() override;
    PtyLink(const PtyLink &) = delete;
    PtyLink &operator=(const PtyLink &) = delete;

    // The device to hand to TQorCommDriver (a TermiosDevice that keeps the log).
    SerialDevice &device();
    const std::string &path() const { return m_path; }
    const DeviceLog &log() const;

    void service(Duration now) override;

    // The line is cut (the far end closes the pseudo-terminal) once the driver has sent this
    // many bytes: what the driver writes or reads from then on fails, and the device path no
    // longer opens.
    std::uint64_t hangUpAfter = UINT64_MAX;
    void hangUp();
    bool hungUp() const { return m_master < 0; }
    // A path to the device that disappears when the line is cut, as an unplugged adapter's
    // does; the pseudo-terminal's own number may meanwhile go to another process's terminal.
    const std::string &unpluggablePath();

private:
    class Tap;

    void receiveFromDriver(Duration now);
    void sendToDriver(const std::vector<std::uint8_t> &bytes);

    EmulatedPeer &m_peer;
    int m_master = -1;
    int m_slave = -1; // held open so the pty lives while the driver closes and reopens it
    std::string m_path;
    std::string m_linkDir; // holds the unpluggable path while the line is up
    std::string m_link;
    std::unique_ptr<Tap> m_tap;
    std::uint64_t m_received = 0;
};

} // namespace atelion::test
