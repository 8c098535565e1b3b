#pragma once

#include "model/page_store.h"
#include "organs/organ_types.h"

#include <cstdint>
#include <iterator>
#include <random>

// The full pages the benchmarks build: every organ type in turn, dynamic texts in the pool slots.
namespace atelion::bench {

inline constexpr int kMixedTypes[] = {
    organ::Text,      organ::Register,    organ::Lamp,         organ::Trend, organ::Bar,
    organ::Picture,   organ::FunctionKey, organ::AsciiChinese, organ::Date,  organ::Time,
    organ::Rectangle, organ::Scale,       organ::Ellipse,      organ::Line,  organ::BitSwitch};

// Slots from the first pool slot on hold dynamic texts; the others cycle through the types.
inline bool holdsDynamicText(int slot)
{
    return slot >= kFirstPoolSlot;
}

// Writes the slot's type, a random place and size, a random register and the background; the
// caller adds the operand, format and texts its benchmark wants.
inline void placeMixedOrgan(PageStore &store, int page, int slot, std::mt19937 &rng)
{
    const int type = holdsDynamicText(slot) ? organ::DynamicText
                                            : kMixedTypes[slot % std::size(kMixedTypes)];
    store.set(page, col::OrganType, slot, static_cast<std::uint8_t>(type));
    store.set(page, col::OrganLeft, slot, static_cast<std::uint16_t>(5 + rng() % 300));
    store.set(page, col::OrganTop, slot, static_cast<std::uint16_t>(5 + rng() % 220));
    store.set(page, col::OrganWidth, slot, static_cast<std::uint16_t>(20 + rng() % 100));
    store.set(page, col::OrganHeight, slot, std::uint16_t{28});
    store.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(rng() % 4000));
    store.set(page, col::OrganBackCol, slot, std::uint32_t{0xFFFF00});
}

} // namespace atelion::bench
