/*
 * Builds the alarm bits from the settings and turns their on/off changes into a bounded record of
 * entries, oldest first. alarmSources picks Link 1's first or second bit device by the alarm kind
 * and locates each alarm's bit with its two texts. AlarmList::scan, called repeatedly with the
 * current time, compares every bit with the state it saw last and opens an entry on a rise and
 * closes one on a fall.
 */
#include "sim/core/alarm_list.h"

#include "model/settings_record.h"
#include "params/alarm_bits.h"

#include <algorithm>

namespace atelion::sim {

std::vector<AlarmSource> alarmSources(const PageStore &store, const BitDeviceShape &shape)
{
    const int kind = get(store, settings::AlarmKind);
    const std::uint32_t start = get(store, settings::AlarmStart);
    const int count = std::min<int>(get(store, settings::AlarmCount), settings::MaxAlarms);
    // The alarm kinds are the first two bit devices of Link 1.
    const int device = deviceCode(kind == kAlarmWordKind ? 0 : 1, 1);
    const AlarmDevice shapeOfDevice{shape.notationOf(device), shape.isNumbered(device)};
    std::vector<AlarmSource> sources;
    for (int k = 0; k < count; ++k) {
        AlarmSource s;
        s.index = k;
        const AlarmBit bit = alarmBit(kind, start, k, shapeOfDevice);
        s.bit = shape.locate(device, static_cast<std::uint32_t>(bit.address), std::max(bit.bit, 0));
        s.textGbk = std::string(store.text(0, col::OrganText1, settings::FirstAlarmText + k));
        s.textGbk2 = std::string(store.text(0, col::OrganText2, settings::FirstAlarmText + k));
        sources.push_back(std::move(s));
    }
    return sources;
}

// A capacity of 0 is raised to 1. Every bit starts as off, so a bit already on at the first scan
// is recorded as raised then.
AlarmList::AlarmList(std::vector<AlarmSource> sources, std::size_t capacity)
    : m_sources(std::move(sources)), m_on(m_sources.size(), false), m_capacity(std::max<std::size_t>(capacity, 1))
{
}

void AlarmList::scan(const SimMemory &memory, std::time_t now)
{
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        const bool on = memory.bit(m_sources[i].bit.device, m_sources[i].bit.address);
        if (on == m_on[i]) {
            continue;
        }
        m_on[i] = on;
        if (on) {
            if (m_entries.size() == m_capacity) {
                m_entries.pop_front();
            }
            m_entries.push_back({m_sources[i].index, now, 0});
            continue;
        }
        // Close the newest open entry of this alarm.
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            // If the entry that opened this alarm was already dropped for lack of room, nothing is
            // closed.
            if (it->index == m_sources[i].index && it->cleared == 0) {
                it->cleared = now;
                break;
            }
        }
    }
}

// Counts the bits that were on at the last scan, not the open entries.
int AlarmList::activeCount() const
{
    return static_cast<int>(std::count(m_on.begin(), m_on.end(), true));
}

} // namespace atelion::sim
