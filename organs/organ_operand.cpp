/*
 * Builds OperandDevice lists from a link's parallel text lists of device names, maxima and bit
 * counts, and converts between a stored address or bit number and what the organ dialogs show.
 * wordDevices and bitDevices share one builder that differs only in whether bit counts are read;
 * the other functions each work on a single device and leave the store untouched.
 */
#include "organs/organ_operand.h"

#include "params/register_limits.h"

#include <algorithm>

namespace atelion {
namespace {

std::vector<OperandDevice> devices(const std::vector<std::string> &names,
                                   const std::vector<std::string> &maxima,
                                   const std::vector<std::string> *bitCounts,
                                   const std::vector<AddressNotation> &notations)
{
    std::vector<OperandDevice> out;
    // The name list sets the length, capped at kMaxDeviceKinds; a shorter maxima, bit-count or
    // notation list yields max 0, bit count 0 or Decimal for the missing entries.
    const std::size_t n = std::min<std::size_t>(names.size(), kMaxDeviceKinds);
    for (std::size_t i = 0; i < n; ++i) {
        OperandDevice d;
        d.name = names[i];
        d.notation = i < notations.size() ? notations[i] : AddressNotation::Decimal;
        // The notation is set first because storedAddress converts the maximum in that notation.
        d.max = storedAddress(i < maxima.size() ? deviceNumber(maxima[i]) : 0, d.notation);
        if (bitCounts) {
            d.bitCount = i < bitCounts->size() ? deviceNumber((*bitCounts)[i]) : 0;
        }
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace

std::vector<OperandDevice> wordDevices(const DeviceLists &lists, int link)
{
    const LinkDevices &l = lists.link(link);
    return devices(l.W_DeviceName, l.W_DeviceMax, nullptr, wordNotations(l));
}

std::vector<OperandDevice> bitDevices(const DeviceLists &lists, int link)
{
    const LinkDevices &l = lists.link(link);
    return devices(l.B_DeviceName, l.B_DeviceMax, &l.B_DeviceBit, bitNotations(l));
}

int chooseDevice(int remembered, int count)
{
    if (count <= 0) {
        return -1;
    }
    // A remembered index past the list falls back to the last entry: remembered 5 with 3 entries
    // selects 2.
    return remembered >= 0 && remembered < count ? remembered : count - 1;
}

long clampToMax(long value, long max)
{
    return std::clamp(value, 0L, std::max(max, 0L));
}

AddressNotation notationOf(const OperandDevice &device)
{
    return device.notation;
}

std::string operandText(const OperandDevice &device, long stored, int bit)
{
    std::string text = device.name + formatAddress(stored, device.notation);
    if (showsBitNumber(device)) {
        text += '.';
        // Only the low four bits choose the digit: bit 10 is written as 'A'.
        text += "0123456789ABCDEF"[bit & 0xF];
    }
    return text;
}

std::optional<long> readAddress(std::string_view text, AddressNotation notation, long max)
{
    if (text.empty()) {
        // An empty field is accepted as address 0 rather than rejected.
        return 0;
    }
    const std::optional<long> value = parseAddress(text, notation);
    if (!value) {
        return std::nullopt;
    }
    return clampToMax(*value, max);
}

bool showsBitNumber(const OperandDevice &device)
{
    return device.bitCount > 0;
}

int bitNumberToStore(const OperandDevice &device, int shown, int stored)
{
    // The -1 test must come before the <= 0 test, which would otherwise keep the stored number for
    // hexadecimal devices.
    if (device.bitCount == -1) {
        return 15;
    }
    if (device.bitCount <= 0) {
        return stored;
    }
    // A shown bit past the count is lowered to it: count 7 and shown 12 store 7.
    return static_cast<int>(std::clamp<long>(shown, 0, device.bitCount));
}

} // namespace atelion
