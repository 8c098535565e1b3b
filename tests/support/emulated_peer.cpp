/*
 * Times a peer's answers. receive records the time and line settings, then passes the bytes to
 * onBytes, whose reply calls stamp each answer with a due time; takeDue hands out due answers in
 * queue order.
 */
#include "tests/support/emulated_peer.h"

#include <algorithm>

namespace atelion::test {

void EmulatedPeer::receive(std::span<const std::uint8_t> bytes, Duration now,
                           const LineSettings &line)
{
    m_now = now;
    m_line = line;
    onBytes(bytes);
}

std::vector<std::uint8_t> EmulatedPeer::takeDue(Duration now)
{
    std::vector<std::uint8_t> due;
    // Stops at the first entry that is not yet due, so an answer queued later waits behind it even
    // if it is due sooner.
    while (!m_queue.empty() && m_queue.front().at <= now) {
        due.insert(due.end(), m_queue.front().bytes.begin(), m_queue.front().bytes.end());
        m_queue.pop_front();
    }
    return due;
}

Duration EmulatedPeer::wireTime(std::size_t bytes) const
{
    const double us = wireSeconds(bytes, baudRate(m_line.speed)) * 1e6;
    // Rounds up to whole microseconds, for example 95.3 us becomes 96.
    return Duration(static_cast<Duration::rep>(us + 0.999));
}

void EmulatedPeer::reply(std::vector<std::uint8_t> bytes, std::size_t requestBytes,
                         std::optional<Duration> delay)
{
    Duration at;
    if (delay) {
        at = m_now + *delay;
    } else {
        // One line: a reply starts after the request has arrived and after the previous reply.
        at = std::max(m_now + wireTime(requestBytes), m_lineFreeAt) + wireTime(bytes.size());
    }
    // m_lineFreeAt only grows, so even a reply with an explicit delay holds back later timed
    // replies.
    m_lineFreeAt = std::max(m_lineFreeAt, at);
    m_queue.push_back({at, std::move(bytes)});
}

} // namespace atelion::test
