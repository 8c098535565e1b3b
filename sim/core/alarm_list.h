#pragma once

#include "sim/core/bit_operand.h"

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

// The panel's alarm list: one PLC bit per alarm; a bit that turns on adds an entry, the entry
// is closed when the bit turns off again. The oldest entries go once the record is full.
namespace atelion::sim {

struct AlarmSource
{
    int index = 0;       // 0-based alarm number
    Location bit;
    std::string textGbk; // language one
    std::string textGbk2;
};

struct AlarmEntry
{
    int index = 0;
    std::time_t raised = 0;
    std::time_t cleared = 0; // 0 while the alarm stands
};

// The alarm bits of the settings: kind 0 numbers bits inside words from the start register
// (alarm k is bit k mod 16 of start + k / 16), kind 1 takes one bit device address each.
std::vector<AlarmSource> alarmSources(const PageStore &store, const BitDeviceShape &shape);

class AlarmList
{
public:
    AlarmList(std::vector<AlarmSource> sources, std::size_t capacity);

    void scan(const SimMemory &memory, std::time_t now);
    const std::deque<AlarmEntry> &entries() const { return m_entries; }
    const std::vector<AlarmSource> &sources() const { return m_sources; }
    int activeCount() const;

private:
    std::vector<AlarmSource> m_sources;
    std::vector<bool> m_on;
    std::size_t m_capacity;
    std::deque<AlarmEntry> m_entries;
};

} // namespace atelion::sim
