#pragma once

#include <cstdint>
#include <functional>
#include <map>

// The simulated PLC memory: 16-bit registers and single bits, each addressed by a device code
// and an address. A device code is the device index of the organ operand, plus 8 for Link 2.
// Double words take two registers, low word first, as the panel reads them.
namespace atelion::sim {

inline constexpr int kLink2DeviceOffset = 8;

constexpr int deviceCode(int deviceIndex, int link)
{
    return deviceIndex + (link == 2 ? kLink2DeviceOffset : 0);
}

struct Location
{
    int device = 0;
    std::uint32_t address = 0;
    friend auto operator<=>(const Location &, const Location &) = default;
};

class SimMemory
{
public:
    std::uint16_t word(int device, std::uint32_t address) const;
    std::uint32_t dword(int device, std::uint32_t address) const;
    std::int16_t signedWord(int device, std::uint32_t address) const
    {
        return static_cast<std::int16_t>(word(device, address));
    }
    std::int32_t signedDword(int device, std::uint32_t address) const
    {
        return static_cast<std::int32_t>(dword(device, address));
    }
    bool bit(int device, std::uint32_t address) const;

    void setWord(int device, std::uint32_t address, std::uint16_t value);
    void setDword(int device, std::uint32_t address, std::uint32_t value);
    void setBit(int device, std::uint32_t address, bool value);

    // Every register and bit written so far, in device and address order.
    const std::map<Location, std::uint16_t> &words() const { return m_words; }
    const std::map<Location, bool> &bits() const { return m_bits; }

    // Called after each write that changed a value (the online link forwards it to the device).
    using WordWritten = std::function<void(const Location &, std::uint16_t)>;
    using BitWritten = std::function<void(const Location &, bool)>;
    void onWrite(WordWritten words, BitWritten bits);
    // Stores a value read from the device without reporting it back.
    void loadWord(const Location &at, std::uint16_t value);
    void loadBit(const Location &at, bool value);

    // Counts every write that changed a value, for views that redraw only after a change.
    std::uint64_t changeCount() const { return m_changes; }

private:
    std::map<Location, std::uint16_t> m_words;
    std::map<Location, bool> m_bits;
    WordWritten m_wordWritten;
    BitWritten m_bitWritten;
    std::uint64_t m_changes = 0;
};

} // namespace atelion::sim
