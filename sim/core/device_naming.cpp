/*
 * Translates between simulated memory locations and device names with addresses as the protocol
 * database spells them. fromLists copies the word and bit devices of both links; shape derives
 * each bit device's addressing; wordName and bitName format a Location, and parseLocation reads
 * typed text back into one. Device code c is entry c mod kLink2DeviceOffset of Link 1's list below
 * that offset and of Link 2's from it.
 */
#include "sim/core/device_naming.h"

#include "organs/organ_operand.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace atelion::sim {
namespace {

constexpr int kBitsPerWord = 16;

// A device numbers bits inside words when the database gives it a bit count above zero.
std::vector<DeviceNaming::Device> devicesOf(const std::vector<OperandDevice> &list)
{
    std::vector<DeviceNaming::Device> out;
    for (const OperandDevice &d : list) {
        out.push_back({d.name, d.notation, d.bitCount > 0, d.max});
    }
    return out;
}

// Nothing for a code beyond its link's list, so callers fall back to a generic name.
const DeviceNaming::Device *deviceOf(const std::vector<DeviceNaming::Device> (&lists)[2], int device)
{
    const std::size_t link = device >= kLink2DeviceOffset ? 1 : 0;
    const auto index = static_cast<std::size_t>(device % kLink2DeviceOffset);
    return index < lists[link].size() ? &lists[link][index] : nullptr;
}

std::string address(const DeviceNaming::Device *d, std::uint32_t value)
{
    return formatAddress(static_cast<long>(value),
                         d != nullptr ? d->notation : AddressNotation::Decimal);
}

// The comparison ignores case, so "d100" finds device D; an empty name never matches.
bool startsWithName(std::string_view text, std::string_view name)
{
    if (name.empty() || text.size() < name.size()) {
        return false;
    }
    return std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
}

// An address typed in the device's notation, as the memory holds it (an octal device's X17 is
// location 17, as its organs store it).
std::optional<std::uint32_t> number(std::string_view text, AddressNotation notation)
{
    const std::optional<long> v = parseAddress(text, notation);
    // Values above the uint32 range are refused rather than wrapped.
    if (!v || *v > static_cast<long>(std::numeric_limits<std::uint32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*v);
}

// The device of `lists` whose name starts `text` (the longest such name), with its code.
std::optional<std::pair<int, const DeviceNaming::Device *>> findDevice(
    const std::vector<DeviceNaming::Device> (&lists)[2], std::string_view text)
{
    std::optional<std::pair<int, const DeviceNaming::Device *>> best;
    for (int link = 0; link < 2; ++link) {
        const auto &list = lists[link];
        for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kLink2DeviceOffset); ++i) {
            // The longer name wins, so a name that begins another cannot take its text; at equal
            // length the first found, Link 1 before Link 2, stays.
            if (startsWithName(text, list[i].name)
                && (!best || list[i].name.size() > best->second->name.size())) {
                best = std::pair{static_cast<int>(i) + link * kLink2DeviceOffset, &list[i]};
            }
        }
    }
    return best;
}

} // namespace

DeviceNaming DeviceNaming::fromLists(const DeviceLists &lists)
{
    DeviceNaming n;
    for (int link = 1; link <= 2; ++link) {
        n.words[link - 1] = devicesOf(wordDevices(lists, link));
        n.bits[link - 1] = devicesOf(bitDevices(lists, link));
    }
    return n;
}

BitDeviceShape DeviceNaming::shape() const
{
    BitDeviceShape shape;
    for (int link = 0; link < 2; ++link) {
        // List entries at or past kLink2DeviceOffset have no code and are left out.
        for (std::size_t i = 0; i < bits[link].size() && i < static_cast<std::size_t>(kLink2DeviceOffset); ++i) {
            const std::size_t code = i + static_cast<std::size_t>(link * kLink2DeviceOffset);
            shape.numbered[code] = bits[link][i].numbered;
            shape.notation[code] = bits[link][i].notation;
        }
    }
    return shape;
}

std::string DeviceNaming::wordName(const Location &at) const
{
    const Device *d = deviceOf(words, at.device);
    // An unknown code shows as "W", the code, a colon and a decimal address, e.g. "W9:100".
    return (d != nullptr ? d->name : "W" + std::to_string(at.device) + ":") + address(d, at.address);
}

std::string DeviceNaming::bitName(const Location &at) const
{
    const Device *d = deviceOf(bits, at.device);
    const std::string name = d != nullptr ? d->name : "B" + std::to_string(at.device) + ":";
    if (d != nullptr && d->numbered) {
        // For a numbered device, location 163 prints word 10 in the device's notation and bit 3,
        // as "<name>10.3".
        const char bit = "0123456789ABCDEF"[at.address % kBitsPerWord];
        return name + address(d, at.address / kBitsPerWord) + "." + bit;
    }
    return name + address(d, at.address);
}

std::optional<NamedLocation> parseLocation(const DeviceNaming &naming, std::string_view text)
{
    const std::size_t point = text.find('.');
    const auto word = findDevice(naming.words, text);
    const auto bit = findDevice(naming.bits, text);
    // A point names a bit inside a word; otherwise a word device goes first.
    const bool asBit = point != std::string_view::npos ? bit.has_value() : !word && bit;
    const auto &found = asBit ? bit : word;
    if (!found) {
        return std::nullopt;
    }
    const DeviceNaming::Device *d = found->second;
    const std::string_view rest = text.substr(d->name.size());
    if (point != std::string_view::npos) {
        if (!d->numbered) {
            return std::nullopt;
        }
        // The word part lies between the name and the point and the bit part after it is
        // hexadecimal, so for a numbered device M, "M10.A" is location 170.
        const auto w = number(rest.substr(0, point - d->name.size()), d->notation);
        const auto b = number(rest.substr(point - d->name.size() + 1), AddressNotation::Hexadecimal);
        if (!w || !b || *b >= kBitsPerWord) {
            return std::nullopt;
        }
        return NamedLocation{{found->first, *w * kBitsPerWord + *b}, true};
    }
    const auto a = number(rest, d->notation);
    if (!a) {
        return std::nullopt;
    }
    // A whole word named on a bit device that numbers bits inside words means its bit 0, so word 5
    // becomes location 80.
    return NamedLocation{{found->first, asBit && d->numbered ? *a * kBitsPerWord : *a}, asBit};
}

} // namespace atelion::sim
