#pragma once

#include "model/message.h"
#include "sim/core/memory_link.h"
#include "sim/core/sim_memory.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The link to the device on a thread of its own, so that a slow or silent device never holds
// up the panel: the panel's writes go out in order as soon as they are queued, the used ranges
// are read once every refresh, and what came back waits until the panel's thread takes it.
namespace atelion::sim {

struct LinkWrite
{
    Location at;
    std::uint16_t value = 0;
    bool bit = false;
};

// One round on the line.
struct LinkUpdate
{
    std::vector<std::pair<Location, std::uint16_t>> words;
    std::vector<std::pair<Location, bool>> bits;
    std::uint64_t writesDone = 0; // writes up to this number were made before the values were read
    bool refreshed = false;       // every range was read: the device answers
    std::optional<Message> lost;  // why the device was not reached in this round
    std::vector<Message> refusals; // requests the device answered with an exception
};

// One round: the writes in order, then the ranges. A device that does not answer ends the round
// at once (one time-out per round): the rest of its writes are dropped and counted in `lost`.
LinkUpdate linkRound(MemoryLink &link, const std::vector<LinkWrite> &writes,
                     const std::vector<LinkRange> &ranges);

class LinkWorker
{
public:
    LinkWorker(std::unique_ptr<MemoryLink> link, std::vector<LinkRange> ranges,
               std::chrono::milliseconds refresh);
    // Waits for the request on the line, at most the device's answer time-out.
    ~LinkWorker();
    LinkWorker(const LinkWorker &) = delete;
    LinkWorker &operator=(const LinkWorker &) = delete;

    // Queues a write and gives its number (1, 2, ...). A location written again before its
    // earlier write went out is written once, with the last value, in the order of the last
    // writes (so a flag set after its data still follows it).
    std::uint64_t queue(const LinkWrite &write);
    // The rounds finished since the last call, oldest first.
    std::vector<LinkUpdate> take();
    // Waits until a round has finished (or `limit` passed); false when none did.
    bool waitForUpdate(std::chrono::milliseconds limit);

private:
    void run();

    std::unique_ptr<MemoryLink> m_link;
    const std::vector<LinkRange> m_ranges;
    const std::chrono::milliseconds m_refresh;
    std::mutex m_mutex;
    std::condition_variable m_wake;    // a write queued, or stop
    std::condition_variable m_arrived; // a round finished
    std::vector<LinkWrite> m_pending;
    std::uint64_t m_queued = 0;
    std::deque<LinkUpdate> m_updates;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace atelion::sim
