#include "comm/termios_device.h"

#include "comm/port_access.h"
#include "comm/termios_custom_baud.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace atelion {
namespace {

constexpr cc_t kXonChar = 0x11;
constexpr cc_t kXoffChar = 0x13;

std::string errnoText(const std::string &what, int err)
{
    return what + ": " + std::strerror(err);
}

// The classic speed constant for a baud rate, or 0 when only the arbitrary-baud call has it.
speed_t standardSpeed(int baud)
{
    switch (baud) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return 0;
    }
}

tcflag_t characterSize(TComPortDataBits bits)
{
    switch (bits) {
    case db5BITS:
        return CS5;
    case db6BITS:
        return CS6;
    case db7BITS:
        return CS7;
    case db8BITS:
        break;
    }
    return CS8;
}

void applyFraming(termios &t, const LineSettings &s)
{
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= characterSize(s.dataBits);
    switch (s.parity) {
    case ptNONE:
        break;
    case ptODD:
        t.c_cflag |= PARENB | PARODD;
        break;
    case ptEVEN:
        t.c_cflag |= PARENB;
        break;
    case ptMARK:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case ptSPACE:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    // termios has no 1.5 stop bits of its own: the UART uses 1.5 for 5 data bits when asked for 2.
    if (s.stopBits != sb1BITS) {
        t.c_cflag |= CSTOPB;
    }
    if (s.hw == hhRTSCTS) {
        t.c_cflag |= CRTSCTS;
    }
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.sw == shXONXOFF) {
        t.c_iflag |= IXON | IXOFF;
    }
    t.c_cc[VSTART] = kXonChar;
    t.c_cc[VSTOP] = kXoffChar;
    // Reads return at once with what is there.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// The system's reason, and what to do about it where the user can do something.
std::string openFailure(const std::string &path, int err)
{
    const std::string reason = errnoText("Cannot open " + path, err);
    if (err == EACCES || err == EPERM) {
        return reason + ".\n" + permissionAdvice(path);
    }
    if (err == EBUSY) {
        return reason + ".\n" + busyAdvice(path);
    }
    return reason;
}

} // namespace

void TermiosDevice::open(const std::string &path)
{
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw SerialError(openFailure(path, errno));
    }
    if (!isatty(fd)) {
        ::close(fd);
        throw SerialError("Cannot open " + path + ": not a serial device");
    }
    // Nobody else may open the port while we use it.
    if (ioctl(fd, TIOCEXCL) != 0) {
        const int err = errno;
        ::close(fd);
        throw SerialError(errnoText("Cannot lock " + path, err));
    }
    m_fd = fd;
    m_path = path;
}

void TermiosDevice::close()
{
    if (m_fd < 0) {
        return;
    }
    // The exclusive mark outlives our descriptor while the other end of a pseudo-terminal stays
    // open, which would lock us out of our own next open.
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

void TermiosDevice::configure(const LineSettings &settings)
{
    if (m_fd < 0) {
        throw SerialError("The port is not open");
    }
    termios t{};
    if (tcgetattr(m_fd, &t) != 0) {
        throw SerialError(errnoText("Cannot read the settings of " + m_path, errno));
    }
    applyFraming(t, settings);
    const int baud = baudRate(settings.speed);
    const speed_t classic = standardSpeed(baud);
    cfsetispeed(&t, classic ? classic : B38400);
    cfsetospeed(&t, classic ? classic : B38400);
    // The settings are not read back: pseudo-terminals and some adapters keep 8N1 whatever they
    // are told, and answer a change they ignore with EINVAL. Only a device that refuses the call
    // outright fails.
    if (tcsetattr(m_fd, TCSANOW, &t) != 0 && errno != EINVAL) {
        throw SerialError(errnoText("Cannot set the line of " + m_path, errno));
    }
    if (!classic) {
        const int err = detail::setCustomBaud(m_fd, baud);
        if (err != 0 && err != EINVAL) {
            throw SerialError(errnoText("Cannot set " + std::to_string(baud) + " baud", err));
        }
    }
}

void TermiosDevice::purge(bool input, bool output)
{
    if (m_fd < 0 || (!input && !output)) {
        return;
    }
    tcflush(m_fd, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
}

std::size_t TermiosDevice::outputQueued()
{
    int queued = 0;
    if (m_fd < 0 || ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued < 0) {
        return 0;
    }
    return static_cast<std::size_t>(queued);
}

IoResult TermiosDevice::read(std::span<std::uint8_t> into)
{
    if (m_fd < 0) {
        return {0, "The port is not open"};
    }
    const ssize_t n = ::read(m_fd, into.data(), into.size());
    if (n >= 0) {
        return {static_cast<std::size_t>(n), {}};
    }
    if (errno == EAGAIN || errno == EINTR) {
        return {};
    }
    return {0, errnoText("Read from " + m_path + " failed", errno)};
}

IoResult TermiosDevice::write(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) {
        return {0, "The port is not open"};
    }
    const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
    if (n >= 0) {
        return {static_cast<std::size_t>(n), {}};
    }
    if (errno == EAGAIN || errno == EINTR) {
        return {};
    }
    return {0, errnoText("Write to " + m_path + " failed", errno)};
}

void TermiosDevice::setModemLine(int line, bool on)
{
    // Devices without modem lines (pseudo-terminals, some adapters) refuse this: not an error.
    if (m_fd >= 0) {
        ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line);
    }
}

void TermiosDevice::setDtr(bool on)
{
    setModemLine(TIOCM_DTR, on);
}

void TermiosDevice::setRts(bool on)
{
    setModemLine(TIOCM_RTS, on);
}

} // namespace atelion
