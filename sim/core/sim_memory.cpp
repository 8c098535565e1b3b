/*
 * Keeps the simulated registers and bits in two ordered maps keyed by device and address, where a
 * location never written reads as zero or false. The set calls count a change and call the
 * registered callback only when the stored value really differs. The load calls count the change
 * but never call back, so values read from the device are not sent back to it.
 */
#include "sim/core/sim_memory.h"

namespace atelion::sim {

std::uint16_t SimMemory::word(int device, std::uint32_t address) const
{
    const auto it = m_words.find({device, address});
    return it == m_words.end() ? 0 : it->second;
}

std::uint32_t SimMemory::dword(int device, std::uint32_t address) const
{
    // The low word is at address and the high word at address+1: with 0x0001 at D10 and 0x0002 at
    // D11 this gives 0x00020001.
    return word(device, address) | (static_cast<std::uint32_t>(word(device, address + 1)) << 16);
}

bool SimMemory::bit(int device, std::uint32_t address) const
{
    const auto it = m_bits.find({device, address});
    return it != m_bits.end() && it->second;
}

void SimMemory::setWord(int device, std::uint32_t address, std::uint16_t value)
{
    const Location at{device, address};
    // try_emplace stores the value only for a new location; for an existing one with the same
    // value the early return skips counting and reporting.
    auto [it, added] = m_words.try_emplace(at, value);
    if (!added && it->second == value) {
        return;
    }
    it->second = value;
    ++m_changes;
    if (m_wordWritten) {
        m_wordWritten(at, value);
    }
}

void SimMemory::setDword(int device, std::uint32_t address, std::uint32_t value)
{
    setWord(device, address, static_cast<std::uint16_t>(value));
    setWord(device, address + 1, static_cast<std::uint16_t>(value >> 16));
}

void SimMemory::setBit(int device, std::uint32_t address, bool value)
{
    const Location at{device, address};
    auto [it, added] = m_bits.try_emplace(at, value);
    if (!added && it->second == value) {
        return;
    }
    it->second = value;
    ++m_changes;
    if (m_bitWritten) {
        m_bitWritten(at, value);
    }
}

void SimMemory::loadWord(const Location &at, std::uint16_t value)
{
    auto [it, added] = m_words.try_emplace(at, value);
    if (added || it->second != value) {
        it->second = value;
        ++m_changes;
    }
}

void SimMemory::loadBit(const Location &at, bool value)
{
    auto [it, added] = m_bits.try_emplace(at, value);
    if (added || it->second != value) {
        it->second = value;
        ++m_changes;
    }
}

void SimMemory::onWrite(WordWritten words, BitWritten bits)
{
    m_wordWritten = std::move(words);
    m_bitWritten = std::move(bits);
}

} // namespace atelion::sim
