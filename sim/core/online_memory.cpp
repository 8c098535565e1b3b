/*
 * Keeps the simulator's memory in step with the Link 1 device through a `LinkWorker`. It turns the
 * used word and bit locations into contiguous ranges and lets the link's grouping rule merge them
 * into requests. It hooks `SimMemory`'s writes so each Link 1 write is queued to the device. When
 * `poll` applies a finished round, a location keeps the panel's value if the panel wrote it after
 * that round's read began. It also records whether the device was reached, lost or refused a
 * request.
 */
#include "sim/core/online_memory.h"

namespace atelion::sim {
namespace {

// Locations come in the set's order. Each one extends the previous range when it has the same kind
// and device and its address follows directly; otherwise it opens a new range of one.
void addRuns(const std::set<Location> &locations, bool bits, std::vector<LinkRange> &out)
{
    for (const Location &at : locations) {
        if (at.device >= kLink2DeviceOffset) {
            continue; // Link 2 is another device
        }
        // `bits` is checked as well, because the bit runs are appended after the word runs in the
        // same vector.
        LinkRange *last = out.empty() ? nullptr : &out.back();
        if (last != nullptr && last->bits == bits && last->device == at.device
            && last->first + last->count == at.address) {
            ++last->count;
        } else {
            out.push_back({at.device, at.address, 1, bits});
        }
    }
}

Message lostMessage(const Message &why)
{
    return {"设备无应答，模拟继续运行: " + why.zh, "The device does not answer; the simulation goes on: " + why.en};
}

} // namespace

std::vector<LinkRange> linkRanges(const UsedLocations &used)
{
    std::vector<LinkRange> ranges;
    addRuns(used.words, false, ranges);
    addRuns(used.bits, true, ranges);
    return ranges;
}

// The worker is built before the hooks are set, so every write the hooks catch has a worker to
// queue it.
OnlineMemory::OnlineMemory(std::unique_ptr<MemoryLink> link, SimMemory &memory,
                           const UsedLocations &used, Grouping group,
                           std::chrono::milliseconds refresh)
    : m_memory(memory),
      m_worker(std::make_unique<LinkWorker>(std::move(link), group(linkRanges(used)), refresh))
{
    m_memory.onWrite([this](const Location &at, std::uint16_t value) { sendWord(at, value); },
                     [this](const Location &at, bool value) { sendBit(at, value); });
}

OnlineMemory::~OnlineMemory()
{
    // Empty callbacks stop the memory from calling into this object after it is gone. `m_worker`,
    // declared last, is destroyed first and stops the link's thread.
    m_memory.onWrite({}, {});
}

void OnlineMemory::sendWord(const Location &at, std::uint16_t value)
{
    if (at.device < kLink2DeviceOffset) {
        // Keeps the number the worker returns for this write. `apply` compares it with a round's
        // `writesDone`.
        m_lastWrite[{at, false}] = m_worker->queue({at, value, false});
    }
}

void OnlineMemory::sendBit(const Location &at, bool value)
{
    if (at.device < kLink2DeviceOffset) {
        m_lastWrite[{at, true}] = m_worker->queue({at, static_cast<std::uint16_t>(value), true});
    }
}

bool OnlineMemory::poll()
{
    const std::vector<LinkUpdate> updates = m_worker->take();
    for (const LinkUpdate &u : updates) {
        apply(u);
    }
    return !updates.empty();
}

// Does not wait when a round has already arrived or the device is known to be lost.
void OnlineMemory::awaitFirstRound(std::chrono::milliseconds limit)
{
    if (!m_reached && !m_lost && m_worker->waitForUpdate(limit)) {
        poll();
    }
}

void OnlineMemory::apply(const LinkUpdate &u)
{
    const auto newer = [&](const Location &at, bool bit) {
        const auto it = m_lastWrite.find({at, bit});
        // A location whose last write has a higher number than the round's `writesDone` is kept,
        // because the device's value may predate that write.
        return it != m_lastWrite.end() && it->second > u.writesDone;
    };
    for (const auto &[at, value] : u.words) {
        if (!newer(at, false)) {
            m_memory.loadWord(at, value);
        }
    }
    for (const auto &[at, value] : u.bits) {
        if (!newer(at, true)) {
            m_memory.loadBit(at, value);
        }
    }
    // Writes the round already covers are forgotten, so later rounds load those locations again.
    std::erase_if(m_lastWrite, [&](const auto &entry) { return entry.second <= u.writesDone; });
    if (u.lost) {
        m_lost = lostMessage(*u.lost);
    } else if (u.refreshed) {
        m_lost.reset();
        m_reached = true;
    }
    if (!u.refusals.empty()) {
        // A refusal stays reported until a whole refresh comes in without one.
        m_refused = u.refusals.back();
    } else if (u.refreshed) {
        m_refused.reset();
    }
}

} // namespace atelion::sim
