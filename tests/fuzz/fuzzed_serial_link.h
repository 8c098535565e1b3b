#pragma once

#include "comm/serial_device.h"
#include "comm/serial_port.h"
#include "tests/support/emulated_clock.h"
#include "tests/support/memory_link.h"

#include <atomic>
#include <deque>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

// The in-memory line between a session and an emulated device (MemoryLink), with the faults
// that the fuzzer's bytes choose at each open, write and read: refused opens and settings,
// writes taken in part, not at all or failing, a full output queue, unsolicited bytes, and
// replies that are dropped, split, held back, corrupted or replaced, or a Cancel. When the input
// is used up every action is the plain one, so that each run ends as a clean line would end it.
//
// Bytes towards the device always arrive whole and in order; only what the session reads is
// tampered with. `substituted` tells whether any byte it read did not come from the device.
namespace atelion::test {

class FuzzedSerialLink final : public SerialDevice, public EmulatorLink
{
public:
    FuzzedSerialLink(EmulatedPeer &peer, FuzzedDataProvider &input, std::atomic<bool> &stop)
        : m_line(peer), m_input(input), m_stop(stop)
    {}

    bool substituted = false;

    void open(const std::string &path) override
    {
        if (action() >= kRefuse) {
            throw SerialError("refused by the fuzzer");
        }
        m_line.open(path);
    }
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    void configure(const LineSettings &settings) override
    {
        if (action() >= kRefuse) {
            throw SerialError("settings refused by the fuzzer");
        }
        m_line.configure(settings);
    }
    void purge(bool input, bool output) override
    {
        m_line.purge(input, output);
        if (input) {
            m_toDriver.clear();
        }
    }
    std::size_t outputQueued() override
    {
        if (m_fullQueueCalls > 0) {
            --m_fullQueueCalls;
            return kFullQueue;
        }
        return 0;
    }
    IoResult write(std::span<const std::uint8_t> bytes) override
    {
        const std::uint8_t a = action();
        std::size_t n = bytes.size();
        if (a >= 250) {
            inject(m_input.ConsumeIntegralInRange<std::size_t>(1, kMaxInjected));
        } else if (a >= 240) {
            m_fullQueueCalls = a - 239;
        } else if (a >= 230) {
            return {0, "write refused by the fuzzer"};
        } else if (a >= 220) {
            return {};
        } else if (a >= 200 && n > 1) {
            n = 1 + a % (n - 1);
        }
        return m_line.write(bytes.first(n));
    }
    IoResult read(std::span<std::uint8_t> into) override
    {
        if (m_toDriver.empty()) {
            return {};
        }
        const std::uint8_t a = action();
        std::size_t n = m_toDriver.size();
        if (a >= 248) {
            return {0, "read failed by the fuzzer"};
        }
        if (a >= 240) {
            m_stop = true;
        } else if (a >= 230) {
            m_toDriver.clear();
            inject(m_input.ConsumeIntegralInRange<std::size_t>(0, kMaxInjected));
            n = m_toDriver.size();
        } else if (a >= 215) {
            const std::size_t at = m_input.ConsumeIntegralInRange<std::size_t>(0, n - 1);
            m_toDriver[at] ^=
                static_cast<std::uint8_t>(1 | m_input.ConsumeIntegral<std::uint8_t>());
            substituted = true;
        } else if (a >= 205) {
            return {}; // held back until a later read
        } else if (a >= 190) {
            m_toDriver.clear();
            return {};
        } else if (a >= 160) {
            n = 1 + a % n;
        }
        n = std::min(n, into.size());
        std::copy_n(m_toDriver.begin(), n, into.begin());
        m_toDriver.erase(m_toDriver.begin(), m_toDriver.begin() + static_cast<long>(n));
        return {n, {}};
    }
    void setDtr(bool on) override { m_line.setDtr(on); }
    void setRts(bool on) override { m_line.setRts(on); }

    // The device's replies that are due join those the session has not read yet.
    void service(Duration now) override
    {
        m_line.service(now);
        std::uint8_t buffer[256];
        for (IoResult r = m_line.read(buffer); r.count > 0; r = m_line.read(buffer)) {
            m_toDriver.insert(m_toDriver.end(), buffer, buffer + r.count);
        }
    }

private:
    static constexpr std::uint8_t kRefuse = 250;
    static constexpr std::size_t kFullQueue = 4096;
    static constexpr std::size_t kMaxInjected = 64;

    std::uint8_t action() { return m_input.ConsumeIntegral<std::uint8_t>(); }
    void inject(std::size_t count)
    {
        const std::vector<std::uint8_t> bytes = m_input.ConsumeBytes<std::uint8_t>(count);
        m_toDriver.insert(m_toDriver.end(), bytes.begin(), bytes.end());
        substituted = substituted || !bytes.empty();
    }

    MemoryLink m_line;
    FuzzedDataProvider &m_input;
    std::atomic<bool> &m_stop;
    int m_fullQueueCalls = 0;
    std::deque<std::uint8_t> m_toDriver;
};

// The serial driver of a session on a fuzzed line to `peer`, in virtual time.
struct FuzzedPort
{
    FuzzedPort(EmulatedPeer &peer, FuzzedDataProvider &input) : link(peer, input, stop)
    {
        clock.attach(link);
        port.SetDevicePath("fuzz");
    }

    std::atomic<bool> stop{false};
    EmulatedClock clock;
    FuzzedSerialLink link;
    TQorCommDriver port{link, clock};
};

} // namespace atelion::test
