/*
 * Connects a driver to an emulated peer in memory. write collects bytes in m_toPeer, and each
 * service call from the clock hands them to the peer at that time with the settings from the last
 * configure. The same call then moves replies due by then into m_toDriver, which read drains.
 * Between service calls no byte crosses in either direction.
 */
#pragma once

#include "comm/serial_device.h"
#include "tests/support/emulated_peer.h"

#include <deque>
#include <vector>

// An emulated device wired to the driver in memory, without any terminal: the protocols run the
// same over it as over a pseudo-terminal.
namespace atelion::test {

class MemoryLink final : public SerialDevice, public EmulatorLink
{
public:
    explicit MemoryLink(EmulatedPeer &peer) : m_peer(peer) {}

    void open(const std::string &) override { m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void configure(const LineSettings &settings) override { m_settings = settings; }
    void purge(bool input, bool) override
    {
        // Only input is purged; output has no queue beyond m_toPeer.
        if (input) {
            m_toDriver.clear();
        }
    }
    // write takes every byte at once, so nothing is ever pending.
    std::size_t outputQueued() override { return 0; }
    IoResult read(std::span<std::uint8_t> into) override
    {
        std::size_t n = 0;
        for (; n < into.size() && !m_toDriver.empty(); ++n) {
            into[n] = m_toDriver.front();
            m_toDriver.pop_front();
        }
        return {n, {}};
    }
    IoResult write(std::span<const std::uint8_t> bytes) override
    {
        m_toPeer.insert(m_toPeer.end(), bytes.begin(), bytes.end());
        return {bytes.size(), {}};
    }
    // Dropping DTR restarts the device (the firmware upgrade's reset pulse).
    void setDtr(bool on) override
    {
        // Only a fall from high restarts the peer; m_dtr starts false, so a first setDtr(false)
        // does nothing.
        if (m_dtr && !on) {
            m_peer.restart();
        }
        m_dtr = on;
    }
    void setRts(bool) override {}

    void service(Duration now) override
    {
        if (!m_toPeer.empty()) {
            // Cleared after the move so the member is empty in a defined way.
            const std::vector<std::uint8_t> bytes = std::move(m_toPeer);
            m_toPeer.clear();
            m_peer.receive(bytes, now, m_settings);
        }
        const std::vector<std::uint8_t> due = m_peer.takeDue(now);
        // Replies due while the link is closed are taken from the peer and lost.
        if (m_open) {
            m_toDriver.insert(m_toDriver.end(), due.begin(), due.end());
        }
    }

private:
    EmulatedPeer &m_peer;
    bool m_open = false;
    bool m_dtr = false;
    LineSettings m_settings;
    std::vector<std::uint8_t> m_toPeer;
    std::deque<std::uint8_t> m_toDriver;
};

} // namespace atelion::test
