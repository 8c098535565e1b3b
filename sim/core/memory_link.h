#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the simulator's memory lives when it runs against a real device.
namespace atelion::sim {

struct LinkRange
{
    int device = 0;           // device type code as the image encodes it
    std::uint32_t first = 0;  // first address
    std::uint32_t count = 0;  // words, or bits when `bits`
    bool bits = false;
};

class MemoryLink
{
public:
    virtual ~MemoryLink() = default;
    // Fills `out` with `range.count` values (0/1 for bits); false and a user-readable `error` on failure.
    virtual bool read(const LinkRange &range, std::vector<std::uint16_t> &out, std::string &error) = 0;
    virtual bool writeWord(int device, std::uint32_t address, std::uint16_t value, std::string &error) = 0;
    virtual bool writeBit(int device, std::uint32_t address, bool value, std::string &error) = 0;
};

} // namespace atelion::sim
