#pragma once

#include "model/page_store.h"
#include "params/device_notation.h"
#include "sim/core/sim_memory.h"

#include <array>
#include <cstdint>

// Where the bit of a lamp, bit switch or alarm lives in the simulated memory.
namespace atelion::sim {

// Which bit devices number their bits inside a word (a bit count in the protocol database):
// their bit N of word A is address A x 16 + N; the others are addressed by their number alone.
struct BitDeviceShape
{
    std::array<bool, 2 * kLink2DeviceOffset> numbered{};
    std::array<AddressNotation, 2 * kLink2DeviceOffset> notation{};

    AddressNotation notationOf(int device) const
    {
        return device >= 0 && device < static_cast<int>(notation.size())
                   ? notation[static_cast<std::size_t>(device)]
                   : AddressNotation::Decimal;
    }

    bool isNumbered(int device) const
    {
        return device >= 0 && device < static_cast<int>(numbered.size())
               && numbered[static_cast<std::size_t>(device)];
    }
    Location locate(int device, std::uint32_t address, int bitNumber) const
    {
        return {device, isNumbered(device) ? address * 16 + static_cast<std::uint32_t>(bitNumber & 15)
                                           : address};
    }
};

// The bit of a lamp, picture or bit switch: OrganAddress and the operand byte (bit number,
// device index, link).
Location organBit(const PageStore &store, int page, int slot, const BitDeviceShape &shape);

} // namespace atelion::sim
