/*
 * Connects a driver under test to an EmulatedPeer through a pseudo-terminal, all on the caller's
 * thread. The driver talks to Tap, which forwards each call to a real TermiosDevice and records it
 * in a DeviceLog. service reads the master side until it holds as many bytes as Tap logged as
 * written, hands them to the peer with the last configured settings, then writes whatever the peer
 * has due back to the driver. Reaching hangUpAfter closes both ends and removes any link directory
 * made by unpluggablePath.
 */
#include "tests/support/pty_link.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace atelion::test {
namespace {

constexpr int kDeliveryTimeoutMs = 2000;

// A failing ioctl counts as nothing queued.
int inputQueued(int fd)
{
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

} // namespace

// Each override logs only after the forwarded call returns, so a call that throws leaves no log
// entry.
class PtyLink::Tap final : public SerialDevice
{
public:
    void open(const std::string &path) override
    {
        m_real.open(path);
        ++m_log.opens;
    }
    void close() override
    {
        // Closing a device that is already closed is not counted.
        if (m_real.isOpen()) {
            ++m_log.closes;
        }
        m_real.close();
    }
    bool isOpen() const override { return m_real.isOpen(); }
    void configure(const LineSettings &s) override
    {
        m_real.configure(s);
        m_log.configurations.push_back(s);
    }
    void purge(bool input, bool output) override { m_real.purge(input, output); }
    std::size_t outputQueued() override { return m_real.outputQueued(); }
    IoResult read(std::span<std::uint8_t> into) override
    {
        IoResult r = m_real.read(into);
        m_log.read += r.count;
        return r;
    }
    IoResult write(std::span<const std::uint8_t> bytes) override
    {
        IoResult r = m_real.write(bytes);
        m_log.written += r.count;
        return r;
    }
    void setDtr(bool on) override
    {
        m_real.setDtr(on);
        m_log.dtr = on;
    }
    void setRts(bool on) override
    {
        m_real.setRts(on);
        m_log.rts = on;
    }
    const DeviceLog &log() const { return m_log; }
    // These settings accompany every chunk handed to the peer; before any configure call they are
    // default-constructed.
    LineSettings current() const
    {
        return m_log.configurations.empty() ? LineSettings{} : m_log.configurations.back();
    }

private:
    TermiosDevice m_real;
    DeviceLog m_log;
};

PtyLink::PtyLink(EmulatedPeer &peer) : m_peer(peer), m_tap(std::make_unique<Tap>())
{
    char name[128] = {};
    // name receives the slave's device path, which the driver opens by m_path.
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    m_path = name;
    // A non-blocking master lets writes in sendToDriver return instead of stalling when the
    // driver's input is full; close-on-exec keeps both ends out of child processes.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    // Raw mode turns off echo and character translation on the slave, so bytes pass unchanged
    // until the driver configures the line.
    termios t{};
    tcgetattr(m_slave, &t);
    cfmakeraw(&t);
    tcsetattr(m_slave, TCSANOW, &t);
}

PtyLink::~PtyLink()
{
    // The tap is closed before the pty ends, so a slave the driver still holds open is released
    // and counted as a close.
    m_tap->close();
    hangUp();
}

void PtyLink::hangUp()
{
    // Both ends are opened and cleared together, so m_master alone decides; afterwards hungUp() is
    // true and service does nothing.
    if (m_master >= 0) {
        ::close(m_slave);
        ::close(m_master);
        m_slave = -1;
        m_master = -1;
    }
    if (!m_linkDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_linkDir, ec);
        m_linkDir.clear();
    }
}

const std::string &PtyLink::unpluggablePath()
{
    if (m_link.empty()) {
        // mkdtemp replaces the XXXXXX in tmpl with the created directory's name; the link is made
        // on the first call only.
        char tmpl[] = "/tmp/atelion-pty-XXXXXX";
        if (::mkdtemp(tmpl) == nullptr) {
            throw std::runtime_error("no folder for the device link");
        }
        m_linkDir = tmpl;
        m_link = m_linkDir + "/tty";
        std::filesystem::create_symlink(m_path, m_link);
    }
    return m_link;
}

SerialDevice &PtyLink::device()
{
    return *m_tap;
}

const DeviceLog &PtyLink::log() const
{
    return m_tap->log();
}

void PtyLink::service(Duration now)
{
    if (hungUp()) {
        return;
    }
    // Received bytes reach the peer before takeDue(now) is asked, and a hang-up during receiving
    // stops before anything is sent.
    receiveFromDriver(now);
    if (hungUp()) {
        return;
    }
    const std::vector<std::uint8_t> due = m_peer.takeDue(now);
    if (!due.empty()) {
        sendToDriver(due);
    }
}

void PtyLink::receiveFromDriver(Duration now)
{
    // Wait for every byte the driver has written: the kernel hands them over asynchronously.
    std::uint8_t buffer[4096];
    // Runs until m_received catches up with the count Tap logged as written; a gap lasting
    // kDeliveryTimeoutMs (2000 ms) throws.
    while (m_received < m_tap->log().written) {
        pollfd p{m_master, POLLIN, 0};
        if (poll(&p, 1, kDeliveryTimeoutMs) <= 0) {
            throw std::runtime_error("bytes written by the driver never reached the emulator");
        }
        // Capping each read at hangUpAfter makes the cut fall on an exact byte: with hangUpAfter =
        // 10 and 6 received, at most 4 are read before the line closes.
        const std::uint64_t room = hangUpAfter - m_received;
        const ssize_t n = ::read(m_master, buffer, std::min<std::uint64_t>(sizeof buffer, room));
        if (n > 0) {
            m_received += static_cast<std::uint64_t>(n);
            m_peer.receive(std::span(buffer, static_cast<std::size_t>(n)), now, m_tap->current());
        }
        if (m_received >= hangUpAfter) {
            hangUp();
            return;
        }
    }
}

void PtyLink::sendToDriver(const std::vector<std::uint8_t> &bytes)
{
    // What the driver already had queued plus this reply.
    const int expected = inputQueued(m_slave) + static_cast<int>(bytes.size());
    std::size_t done = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeliveryTimeoutMs);
    while (done < bytes.size()) {
        // A failed write on the non-blocking master is retried every 50 microseconds until the
        // deadline.
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (std::chrono::steady_clock::now() > deadline) {
            return; // the driver's input is full: what did not fit is lost, as on a real line
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    // The reply is readable on the driver's side before the clock moves on. Waiting in poll()
    // wakes us once, when the kernel has moved the bytes, even on a busy machine.
    while (inputQueued(m_slave) < expected && std::chrono::steady_clock::now() < deadline) {
        pollfd p{m_slave, POLLIN, 0};
        // poll is used only when nothing was queued beforehand, because older readable bytes would
        // make POLLIN return at once; otherwise short sleeps poll the count, both bounded by the
        // deadline.
        if (expected == static_cast<int>(bytes.size())) {
            poll(&p, 1, kDeliveryTimeoutMs);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
}

} // namespace atelion::test
