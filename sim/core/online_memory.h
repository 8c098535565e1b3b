#pragma once

#include "model/message.h"
#include "sim/core/memory_link.h"
#include "sim/core/sim_memory.h"
#include "sim/core/used_locations.h"

#include <optional>
#include <string>
#include <vector>

// The simulator's memory kept in step with a device: the Link 1 locations the image uses are
// read in grouped ranges, and every value the panel writes goes to the device. A device that
// stops answering is reported and tried again at the next refresh; the panel runs on.
namespace atelion::sim {

// Often enough for the operator to see the device's changes at once.
inline constexpr int kOnlineRefreshMs = 200;

class OnlineMemory
{
public:
    // `group` merges the ranges into requests (the link's own rule).
    using Grouping = std::vector<LinkRange> (*)(std::vector<LinkRange>);
    OnlineMemory(MemoryLink &link, SimMemory &memory, const UsedLocations &used, Grouping group);
    ~OnlineMemory();
    OnlineMemory(const OnlineMemory &) = delete;
    OnlineMemory &operator=(const OnlineMemory &) = delete;

    // Reads every range; stops at the first failure (one time-out per refresh at most).
    bool refresh();
    const std::vector<LinkRange> &ranges() const { return m_ranges; }
    // Why the device is not reached, while it is not; nothing once it answers again.
    const std::optional<Message> &lost() const { return m_lost; }

private:
    void fail(const std::string &error);

    MemoryLink &m_link;
    SimMemory &m_memory;
    std::vector<LinkRange> m_ranges;
    std::optional<Message> m_lost;
};

// Contiguous runs of Link 1 locations, one range per run (words and bits apart).
std::vector<LinkRange> linkRanges(const UsedLocations &used);

} // namespace atelion::sim
