#pragma once

#include "model/message.h"
#include "sim/core/link_worker.h"
#include "sim/core/memory_link.h"
#include "sim/core/sim_memory.h"
#include "sim/core/used_locations.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The simulator's memory kept in step with a device: the Link 1 locations the image uses are
// read in grouped ranges, and every value the panel writes goes to the device, all on the
// link's own thread. The panel's thread takes what arrived when it looks (`poll`); a device that
// stops answering is reported and tried again at the next refresh; the panel runs on.
namespace atelion::sim {

// Often enough for the operator to see the device's changes at once.
inline constexpr std::chrono::milliseconds kOnlineRefresh{200};

class OnlineMemory
{
public:
    // `group` merges the ranges into requests (the link's own rule).
    using Grouping = std::vector<LinkRange> (*)(std::vector<LinkRange>);
    OnlineMemory(std::unique_ptr<MemoryLink> link, SimMemory &memory, const UsedLocations &used,
                 Grouping group, std::chrono::milliseconds refresh = kOnlineRefresh);
    ~OnlineMemory();
    OnlineMemory(const OnlineMemory &) = delete;
    OnlineMemory &operator=(const OnlineMemory &) = delete;

    // Takes the device's values and state that arrived since the last call; true when a round
    // finished. A value the panel wrote after the round's read began is kept, not the device's.
    bool poll();
    // Waits (at most `limit`) for the first round, for a run without a window that ends at once.
    void awaitFirstRound(std::chrono::milliseconds limit);
    // Sends a value the memory already holds (the start options' writes) to the device.
    void sendWord(const Location &at, std::uint16_t value);
    void sendBit(const Location &at, bool value);

    // Why the device is not reached, while it is not; nothing once it answers again.
    const std::optional<Message> &lost() const { return m_lost; }
    // The last request the device refused (an exception), until every range reads again.
    const std::optional<Message> &refused() const { return m_refused; }
    // The device answered every range at least once.
    bool reached() const { return m_reached; }

private:
    void apply(const LinkUpdate &update);

    SimMemory &m_memory;
    std::map<std::pair<Location, bool>, std::uint64_t> m_lastWrite; // the number of each location's last write
    std::optional<Message> m_lost;
    std::optional<Message> m_refused;
    bool m_reached = false;
    std::unique_ptr<LinkWorker> m_worker; // last: stops before the rest goes
};

// Contiguous runs of Link 1 locations, one range per run (words and bits apart).
std::vector<LinkRange> linkRanges(const UsedLocations &used);

} // namespace atelion::sim
