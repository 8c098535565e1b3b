/*
 * Talks to the device over a MemoryLink. linkRound runs one synchronous round: queued writes in
 * order, then range reads. A refused request is recorded and skipped, while any other failure ends
 * the round with a lost message. LinkWorker runs these rounds on its own thread: queue adds writes
 * under m_mutex and wakes run, which waits for a write or the next read time. run releases the
 * lock during I/O, then posts updates into a bounded deque that take drains and waitForUpdate
 * blocks on.
 */
#include "sim/core/link_worker.h"

#include <algorithm>
#include <utility>

namespace atelion::sim {
namespace {

// Rounds the panel has not taken yet are kept up to this many: each carries every value, so
// only the newest matter once the panel's thread is this far behind.
constexpr std::size_t kKeptUpdates = 64;

bool send(MemoryLink &link, const LinkWrite &w, LinkError &error)
{
    // A bit write sends true for any non-zero value.
    return w.bit ? link.writeBit(w.at.device, w.at.address, w.value != 0, error)
                 : link.writeWord(w.at.device, w.at.address, w.value, error);
}

Message notWritten(std::size_t dropped)
{
    const std::string n = std::to_string(dropped);
    return {"；面板写入的值未送到设备: " + n + " 个", "; writes of the panel not made: " + n};
}

} // namespace

LinkUpdate linkRound(MemoryLink &link, const std::vector<LinkWrite> &writes,
                     const std::vector<LinkRange> &ranges)
{
    LinkUpdate u;
    LinkError error;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (send(link, writes[i], error)) {
            continue;
        }
        if (error.fault == LinkFault::Refused) {
            u.refusals.push_back(error.message);
            continue;
        }
        // The count includes the failing write: with 5 writes and a failure at i = 2, it reports
        // 3.
        const Message dropped = notWritten(writes.size() - i);
        u.lost = Message{error.message.zh + dropped.zh, error.message.en + dropped.en};
        return u;
    }
    std::vector<std::uint16_t> values;
    for (const LinkRange &range : ranges) {
        if (!link.read(range, values, error)) {
            if (error.fault == LinkFault::Refused) {
                u.refusals.push_back(error.message);
                continue;
            }
            u.lost = error.message;
            return u;
        }
        // Only as many values as both the range and the reply hold. Each one is placed at first +
        // i.
        for (std::uint32_t i = 0; i < range.count && i < values.size(); ++i) {
            const Location at{range.device, range.first + i};
            if (range.bits) {
                u.bits.emplace_back(at, values[i] != 0);
            } else {
                u.words.emplace_back(at, values[i]);
            }
        }
    }
    // Also reached when some requests were refused.
    u.refreshed = true;
    return u;
}

// m_thread is declared last, so every member run uses is built before the thread starts.
LinkWorker::LinkWorker(std::unique_ptr<MemoryLink> link, std::vector<LinkRange> ranges,
                       std::chrono::milliseconds refresh)
    : m_link(std::move(link)), m_ranges(std::move(ranges)), m_refresh(refresh),
      m_thread([this] { run(); })
{}

LinkWorker::~LinkWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Cancelling the link makes a request in progress return, so join does not wait on a silent
    // device.
    m_link->cancel();
    m_wake.notify_all();
    m_thread.join();
}

std::uint64_t LinkWorker::queue(const LinkWrite &write)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(m_mutex);
        // An earlier pending write to the same place and kind is removed, so the newest value goes
        // last: [A=1, B=2] plus A=3 gives [B=2, A=3].
        std::erase_if(m_pending, [&](const LinkWrite &w) { return w.at == write.at && w.bit == write.bit; });
        m_pending.push_back(write);
        number = ++m_queued;
    }
    m_wake.notify_all();
    return number;
}

std::vector<LinkUpdate> LinkWorker::take()
{
    const std::lock_guard lock(m_mutex);
    std::vector<LinkUpdate> taken(std::make_move_iterator(m_updates.begin()),
                                  std::make_move_iterator(m_updates.end()));
    m_updates.clear();
    return taken;
}

bool LinkWorker::waitForUpdate(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, limit, [this] { return !m_updates.empty(); });
}

void LinkWorker::run()
{
    using Clock = std::chrono::steady_clock;
    auto nextRead = Clock::now();
    std::unique_lock lock(m_mutex);
    while (true) {
        // On the first pass nextRead is now, so the worker reads at once. After that it wakes on a
        // write, a stop or the read time.
        m_wake.wait_until(lock, nextRead, [this] { return m_stop || !m_pending.empty(); });
        if (m_stop) {
            return;
        }
        const bool readNow = Clock::now() >= nextRead;
        const std::vector<LinkWrite> writes = std::exchange(m_pending, {});
        // All writes up to this number are in `writes`, because queue adds and numbers them under
        // the same lock.
        const std::uint64_t writesDone = m_queued;
        lock.unlock();
        LinkUpdate u = linkRound(*m_link, writes, readNow ? m_ranges : std::vector<LinkRange>{});
        u.writesDone = writesDone;
        // A round with writes only has no ranges, so linkRound reports it refreshed; this clears
        // that.
        u.refreshed = u.refreshed && readNow;
        lock.lock();
        if (readNow) {
            // The next read is timed from the end of this round, so a slow device spreads reads
            // out instead of bunching them.
            nextRead = Clock::now() + m_refresh;
        }
        // A write-only round that succeeds posts nothing. Its writesDone shows up with the next
        // read or failure.
        if (readNow || u.lost || !u.refusals.empty()) {
            m_updates.push_back(std::move(u));
            if (m_updates.size() > kKeptUpdates) {
                m_updates.pop_front();
            }
            m_arrived.notify_all();
        }
    }
}

} // namespace atelion::sim
