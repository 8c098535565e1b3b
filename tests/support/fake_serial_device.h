#pragma once

#include "comm/serial_device.h"

#include <deque>
#include <vector>

// A serial device in memory whose failures a test sets: refused open or settings, a full output
// queue, writes that take nothing or fail, bytes waiting to be read in chunks.
namespace atelion::test {

class FakeSerialDevice final : public SerialDevice
{
public:
    std::string openError;             // open throws this when set
    std::string configureError;        // configure throws this when set
    std::size_t queued = 0;            // bytes the device claims are waiting to go out
    std::size_t writeLimit = SIZE_MAX; // at most this many bytes per write
    std::string writeError;
    std::deque<std::vector<std::uint8_t>> incoming; // one chunk per read

    std::string openedPath;
    std::vector<LineSettings> configurations;
    std::vector<std::uint8_t> written;
    int purges = 0;
    bool dtr = false;
    bool rts = false;

    void open(const std::string &path) override
    {
        if (!openError.empty()) {
            throw SerialError(openError);
        }
        openedPath = path;
        m_open = true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void configure(const LineSettings &s) override
    {
        if (!configureError.empty()) {
            throw SerialError(configureError);
        }
        configurations.push_back(s);
    }
    void purge(bool, bool) override { ++purges; }
    std::size_t outputQueued() override { return queued; }
    IoResult read(std::span<std::uint8_t> into) override
    {
        if (incoming.empty()) {
            return {};
        }
        std::vector<std::uint8_t> &chunk = incoming.front();
        const std::size_t n = std::min(into.size(), chunk.size());
        std::copy_n(chunk.begin(), n, into.begin());
        chunk.erase(chunk.begin(), chunk.begin() + n);
        if (chunk.empty()) {
            incoming.pop_front();
        }
        return {n, {}};
    }
    IoResult write(std::span<const std::uint8_t> bytes) override
    {
        if (!writeError.empty()) {
            return {0, writeError};
        }
        const std::size_t n = std::min(bytes.size(), writeLimit);
        written.insert(written.end(), bytes.begin(), bytes.begin() + n);
        return {n, {}};
    }
    void setDtr(bool on) override { dtr = on; }
    void setRts(bool on) override { rts = on; }

private:
    bool m_open = false;
};

} // namespace atelion::test
