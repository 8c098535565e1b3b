#pragma once

#include "comm/clock.h"
#include "comm/line_settings.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

// The far end of a serial line in the tests: a device model that answers what the driver sends,
// with the timing of a real line (11 bits a byte at the driver's baud rate).
namespace atelion::test {

using Duration = Clock::Duration;

class EmulatedPeer
{
public:
    virtual ~EmulatedPeer() = default;

    // Bytes the driver sent, noticed at `now`, under the driver's current line settings.
    void receive(std::span<const std::uint8_t> bytes, Duration now, const LineSettings &line);
    // The replies due by `now`, in the order they were made.
    std::vector<std::uint8_t> takeDue(Duration now);
    // The device restarts, as a board that wires DTR to its reset does when DTR drops: what it
    // had not sent yet is lost.
    void restart()
    {
        m_queue.clear();
        onRestart();
    }

protected:
    virtual void onBytes(std::span<const std::uint8_t> bytes) = 0;
    virtual void onRestart() {}

    // Queues a reply to a request of `requestBytes`: it is complete once the request and the
    // reply have crossed the wire, or after `delay` from now when one is given.
    void reply(std::vector<std::uint8_t> bytes, std::size_t requestBytes,
               std::optional<Duration> delay = std::nullopt);

    Duration m_now{};
    LineSettings m_line;

private:
    struct Pending
    {
        Duration at;
        std::vector<std::uint8_t> bytes;
    };
    Duration wireTime(std::size_t bytes) const;

    std::deque<Pending> m_queue;
    Duration m_lineFreeAt{};
};

// Something the test clock services whenever time passes: moves bytes between a driver and a peer.
class EmulatorLink
{
public:
    virtual ~EmulatorLink() = default;
    virtual void service(Duration now) = 0;
};

} // namespace atelion::test
