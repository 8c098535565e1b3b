#include "sim/core/online_memory.h"

namespace atelion::sim {
namespace {

void addRuns(const std::set<Location> &locations, bool bits, std::vector<LinkRange> &out)
{
    for (const Location &at : locations) {
        if (at.device >= kLink2DeviceOffset) {
            continue; // Link 2 is another device
        }
        LinkRange *last = out.empty() ? nullptr : &out.back();
        if (last != nullptr && last->bits == bits && last->device == at.device
            && last->first + last->count == at.address) {
            ++last->count;
        } else {
            out.push_back({at.device, at.address, 1, bits});
        }
    }
}

} // namespace

std::vector<LinkRange> linkRanges(const UsedLocations &used)
{
    std::vector<LinkRange> ranges;
    addRuns(used.words, false, ranges);
    addRuns(used.bits, true, ranges);
    return ranges;
}

OnlineMemory::OnlineMemory(MemoryLink &link, SimMemory &memory, const UsedLocations &used, Grouping group)
    : m_link(link), m_memory(memory), m_ranges(group(linkRanges(used)))
{
    m_memory.onWrite(
        [this](const Location &at, std::uint16_t value) {
            std::string error;
            if (at.device < kLink2DeviceOffset && !m_link.writeWord(at.device, at.address, value, error)) {
                fail(error);
            }
        },
        [this](const Location &at, bool value) {
            std::string error;
            if (at.device < kLink2DeviceOffset && !m_link.writeBit(at.device, at.address, value, error)) {
                fail(error);
            }
        });
}

OnlineMemory::~OnlineMemory()
{
    m_memory.onWrite({}, {});
}

void OnlineMemory::fail(const std::string &error)
{
    m_lost = Message{"设备无应答，模拟继续运行: " + error, "The device does not answer; the simulation goes on: " + error};
}

bool OnlineMemory::refresh()
{
    std::vector<std::uint16_t> values;
    for (const LinkRange &range : m_ranges) {
        std::string error;
        if (!m_link.read(range, values, error)) {
            fail(error);
            return false;
        }
        for (std::uint32_t i = 0; i < range.count && i < values.size(); ++i) {
            const Location at{range.device, range.first + i};
            if (range.bits) {
                m_memory.loadBit(at, values[i] != 0);
            } else {
                m_memory.loadWord(at, values[i]);
            }
        }
    }
    m_lost.reset();
    return true;
}

} // namespace atelion::sim
