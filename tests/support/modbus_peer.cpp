/*
 * Emulates a Modbus slave on a pseudo-terminal (RTU) or a loopback TCP listener, served by a
 * thread started in the constructor and joined in the destructor. run polls, collects bytes per
 * source and passes them to serveRtu or serveTcp, which cut complete frames. answer builds each
 * reply PDU from four 65536-entry tables under m_mutex, and send applies any injected delay or
 * noise. The test-facing setters take the same mutex, while stop and restart flip m_stopped and
 * wait until the thread has acted on it.
 */
#include "tests/support/modbus_peer.h"

#include "comm/modbus_frame.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace atelion::test {
namespace {

constexpr int kAddresses = 65536;
// The poll timeout bounds how long the thread takes to notice m_end or m_stopped.
constexpr int kPollMs = 5;
constexpr std::size_t kMbapSize = 7; // transaction, protocol, length, unit
constexpr std::uint8_t kExceptionFlag = 0x80;
constexpr int kIllegalFunction = 1;
constexpr int kIllegalAddress = 2;

// Big-endian; the caller makes sure at + 1 is in range.
std::uint16_t be16(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

void put16(std::vector<std::uint8_t> &b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

// How long an RTU request is, from its first bytes; 0 while not yet known.
std::size_t rtuRequestSize(const std::vector<std::uint8_t> &b)
{
    // Functions 15 and 16 carry a byte count at index 6: unit, function, address, quantity, count,
    // data and CRC give 9 + count, for example 13 bytes for count 4. Every other function is taken
    // as a fixed 8 bytes.
    if (b.size() < 2) {
        return 0;
    }
    if (b[1] == 15 || b[1] == 16) {
        return b.size() < 7 ? 0 : 9 + std::size_t{b[6]};
    }
    return 8;
}

} // namespace

ModbusPeer::ModbusPeer(Transport transport, int unit)
    : m_transport(transport), m_unit(unit), m_holding(kAddresses), m_input(kAddresses),
      m_coils(kAddresses), m_discrete(kAddresses)
{
    // The slave end is set raw so the driver's bytes pass unaltered; m_path names it for the
    // driver to open.
    if (transport == Transport::Rtu) {
        char name[128] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        termios raw{};
        ::tcgetattr(m_slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slave, TCSANOW, &raw);
        m_path = name;
    } else {
        listen();
    }
    // Started last, once every descriptor it uses exists.
    m_thread = std::thread([this] { run(); });
}

ModbusPeer::~ModbusPeer()
{
    m_end = true;
    m_thread.join();
    // Runs after the join, so the thread no longer touches these descriptors.
    closeAll();
    for (const int fd : {m_master, m_slave}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void ModbusPeer::listen()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<std::uint16_t>(m_port));
    socklen_t size = sizeof at;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&at), size) != 0 || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&at), &size) != 0) {
        throw std::runtime_error("no TCP port for the Modbus peer");
    }
    // Keeps the bound port, so a port picked by the kernel is known and a later listen reuses it.
    m_port = ntohs(at.sin_port);
    m_listening = true;
}

void ModbusPeer::closeAll()
{
    for (const int fd : m_clients) {
        ::close(fd);
    }
    // Clients and their buffers are cleared together because they stay index-aligned.
    m_clients.clear();
    m_clientBuffers.clear();
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
    m_listening = false;
}

void ModbusPeer::setRegister(int address, std::uint16_t value)
{
    const std::lock_guard lock(m_mutex);
    // No bounds check: the address must be in 0 to 65535.
    m_holding[static_cast<std::size_t>(address)] = value;
}

std::uint16_t ModbusPeer::holdingRegister(int address) const
{
    const std::lock_guard lock(m_mutex);
    return m_holding[static_cast<std::size_t>(address)];
}

void ModbusPeer::setInputRegister(int address, std::uint16_t value)
{
    const std::lock_guard lock(m_mutex);
    m_input[static_cast<std::size_t>(address)] = value;
}

void ModbusPeer::setCoil(int address, bool value)
{
    const std::lock_guard lock(m_mutex);
    m_coils[static_cast<std::size_t>(address)] = value;
}

bool ModbusPeer::coil(int address) const
{
    const std::lock_guard lock(m_mutex);
    return m_coils[static_cast<std::size_t>(address)];
}

void ModbusPeer::answerLate(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(m_mutex);
    m_late = delay;
}

// For the next send only, this overrides m_late.
void ModbusPeer::answerLateOnce(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(m_mutex);
    m_lateOnce = delay;
}

void ModbusPeer::answerNoiseOnce()
{
    const std::lock_guard lock(m_mutex);
    m_noiseOnce = true;
}

// A count of 0 turns refusal off.
void ModbusPeer::refuseRegisters(int first, int count, int code)
{
    const std::lock_guard lock(m_mutex);
    m_refuseFirst = first;
    m_refuseCount = count;
    m_refuseCode = code;
}

void ModbusPeer::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    awaitTwoLoops();
}

void ModbusPeer::restart()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = false;
    }
    awaitTwoLoops();
}

void ModbusPeer::awaitTwoLoops()
{
    // The loop under way may have begun before the change; the one after it has seen it.
    const int from = m_loops;
    // For example, with from = 5, loop 5 may have read m_stopped before the change; m_loops
    // reaching 7 means loop 6, which began after the change, has finished.
    while (m_loops < from + 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ModbusPeer::run()
{
    // Kept across loops so an RTU frame split over several reads is joined.
    std::vector<std::uint8_t> rtu;
    for (; !m_end; ++m_loops) {
        bool stopped = false;
        {
            const std::lock_guard lock(m_mutex);
            stopped = m_stopped;
        }
        if (m_transport == Transport::Tcp) {
            // Only TCP closes its sockets; while stopped, the RTU terminal stays open but its
            // input is discarded.
            if (stopped && m_listening) {
                closeAll();
            } else if (!stopped && !m_listening) {
                listen();
            }
        }
        std::vector<pollfd> fds;
        fds.push_back({m_transport == Transport::Rtu ? m_master : m_listener, POLLIN, 0});
        for (const int fd : m_clients) {
            fds.push_back({fd, POLLIN, 0});
        }
        // With the listener closed there is nothing to poll, so the thread sleeps instead of
        // spinning; a poll timeout just starts the next loop.
        if (fds[0].fd < 0 || ::poll(fds.data(), fds.size(), kPollMs) <= 0) {
            if (fds[0].fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            }
            continue;
        }
        if (m_transport == Transport::Rtu) {
            std::uint8_t bytes[512];
            const ssize_t n = ::read(m_master, bytes, sizeof bytes);
            // Bytes read while stopped are dropped, so requests sent during a stop are never
            // answered.
            if (n > 0 && !stopped) {
                rtu.insert(rtu.end(), bytes, bytes + n);
                serveRtu(rtu);
            }
            continue;
        }
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client >= 0) {
                m_clients.push_back(client);
                m_clientBuffers.emplace_back();
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            std::uint8_t bytes[512];
            const ssize_t n = ::read(fds[i].fd, bytes, sizeof bytes);
            // fds[0] is the listener, so client i sits at index i - 1 in both vectors.
            auto &buffer = m_clientBuffers[i - 1];
            // The socket is closed and marked -1 now, and removed after the scan so the indices
            // stay valid meanwhile.
            if (n <= 0) {
                ::close(fds[i].fd);
                m_clients[i - 1] = -1;
                continue;
            }
            buffer.insert(buffer.end(), bytes, bytes + n);
            serveTcp(fds[i].fd, buffer);
        }
        // Walks backwards so each erase shifts only entries already visited.
        for (std::size_t i = m_clients.size(); i-- > 0;) {
            if (m_clients[i] < 0) {
                m_clients.erase(m_clients.begin() + static_cast<long>(i));
                m_clientBuffers.erase(m_clientBuffers.begin() + static_cast<long>(i));
            }
        }
    }
}

void ModbusPeer::serveRtu(std::vector<std::uint8_t> &buffer)
{
    while (true) {
        const std::size_t size = rtuRequestSize(buffer);
        if (size == 0 || buffer.size() < size) {
            return;
        }
        const std::vector<std::uint8_t> frame(buffer.begin(), buffer.begin() + static_cast<long>(size));
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(size));
        if (!modbus::crcMatches(frame)) {
            // After a bad CRC the frame boundaries cannot be trusted, so every buffered byte is
            // dropped.
            buffer.clear(); // out of step: wait for the next request
            return;
        }
        // A frame for another unit is consumed and left unanswered.
        if (frame[0] != m_unit) {
            continue;
        }
        std::vector<std::uint8_t> reply{frame[0]};
        // The PDU excludes the unit byte and the two CRC bytes.
        const std::vector<std::uint8_t> pdu = answer({frame.begin() + 1, frame.end() - 2});
        reply.insert(reply.end(), pdu.begin(), pdu.end());
        modbus::appendCrc(reply);
        send(m_master, reply);
    }
}

void ModbusPeer::serveTcp(int fd, std::vector<std::uint8_t> &buffer)
{
    while (buffer.size() >= kMbapSize) {
        // The length field counts the unit byte and the PDU, so a frame is 6 + length bytes; a
        // length of 6 gives 12.
        const std::size_t size = 6 + std::size_t{be16(buffer, 4)};
        if (buffer.size() < size) {
            return;
        }
        const std::vector<std::uint8_t> frame(buffer.begin(), buffer.begin() + static_cast<long>(size));
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(size));
        if (frame[6] != m_unit) {
            continue;
        }
        const std::vector<std::uint8_t> pdu = answer({frame.begin() + kMbapSize, frame.end()});
        // Copies the transaction and protocol fields, then puts a length of PDU + 1 for the unit
        // byte.
        std::vector<std::uint8_t> reply(frame.begin(), frame.begin() + 4);
        put16(reply, static_cast<int>(pdu.size() + 1));
        reply.push_back(frame[6]);
        reply.insert(reply.end(), pdu.begin(), pdu.end());
        send(fd, reply);
    }
}

void ModbusPeer::send(int fd, const std::vector<std::uint8_t> &frame)
{
    std::chrono::milliseconds late{0};
    bool noise = false;
    {
        const std::lock_guard lock(m_mutex);
        // A once-delay takes precedence and is consumed; the delay sleeps in the serving thread,
        // so every other request waits as well.
        late = m_lateOnce.count() > 0 ? std::exchange(m_lateOnce, {}) : m_late;
        noise = std::exchange(m_noiseOnce, false);
    }
    std::this_thread::sleep_for(late);
    const std::vector<std::uint8_t> garbage{0x5A, 0xFF, 0x13, 0x00, 0xC3, 0x7E, 0x01};
    const std::vector<std::uint8_t> &bytes = noise ? garbage : frame;
    // Only complete writes are counted, and noise written in full counts too.
    if (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
        ++m_answered;
    }
}

std::vector<std::uint8_t> ModbusPeer::answer(const std::vector<std::uint8_t> &pdu)
{
    const std::uint8_t function = pdu.empty() ? 0 : pdu[0];
    const auto exception = [&](int code) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(function | kExceptionFlag),
                                         static_cast<std::uint8_t>(code)};
    };
    // Anything shorter than a function byte and four bytes of fields is refused.
    if (pdu.size() < 5) {
        return exception(kIllegalFunction);
    }
    const int first = be16(pdu, 1);
    // Functions 5 and 6 carry a value at bytes 3 and 4, not a count.
    const int count = function == 5 || function == 6 ? 1 : be16(pdu, 3);
    // For example, first 65530 with count 10 reaches 65540 and is refused.
    if (count < 1 || first + count > kAddresses) {
        return exception(kIllegalAddress);
    }
    const std::lock_guard lock(m_mutex);
    const bool holding = function == 3 || function == 6 || function == 16;
    // Refuses when [first, first + count) overlaps the refused range; only holding-register
    // functions are affected.
    if (holding && m_refuseCount > 0 && first < m_refuseFirst + m_refuseCount
        && m_refuseFirst < first + count) {
        return exception(m_refuseCode);
    }
    const auto at = [&](int i) { return static_cast<std::size_t>(first + i); };
    std::vector<std::uint8_t> reply{function};
    switch (function) {
    case 1:
    case 2: {
        const auto &bits = function == 1 ? m_coils : m_discrete;
        // Bits are packed lowest first, for example count 10 gives 2 bytes, with addresses first +
        // 8 and first + 9 in bits 0 and 1 of the second.
        reply.push_back(static_cast<std::uint8_t>((count + 7) / 8));
        for (int i = 0; i < count; i += 8) {
            std::uint8_t byte = 0;
            for (int b = 0; b < 8 && i + b < count; ++b) {
                byte = static_cast<std::uint8_t>(byte | (bits[at(i + b)] ? 1 << b : 0));
            }
            reply.push_back(byte);
        }
        return reply;
    }
    case 3:
    case 4:
        reply.push_back(static_cast<std::uint8_t>(2 * count));
        for (int i = 0; i < count; ++i) {
            put16(reply, (function == 3 ? m_holding : m_input)[at(i)]);
        }
        return reply;
    case 5:
        // Only 0xFF00 sets the coil and any other value clears it; the reply echoes the request.
        m_coils[at(0)] = be16(pdu, 3) == 0xFF00;
        return pdu;
    case 6:
        m_holding[at(0)] = be16(pdu, 3);
        return pdu;
    case 15:
        for (int i = 0; i < count; ++i) {
            // Coil data starts at pdu[6], after the byte count, in the same lowest-bit-first
            // order.
            m_coils[at(i)] = (pdu[6 + static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1;
        }
        // The reply echoes the function, address and quantity.
        return {pdu.begin(), pdu.begin() + 5};
    case 16:
        for (int i = 0; i < count; ++i) {
            m_holding[at(i)] = be16(pdu, 6 + 2 * static_cast<std::size_t>(i));
        }
        return {pdu.begin(), pdu.begin() + 5};
    default:
        return exception(kIllegalFunction);
    }
}

} // namespace atelion::test
