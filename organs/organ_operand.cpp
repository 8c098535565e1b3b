#include "organs/organ_operand.h"

#include <algorithm>
#include <cctype>

namespace atelion {
namespace {

constexpr int kMinHexDigits = 3;

std::vector<OperandDevice> devices(const std::vector<std::string> &names,
                                   const std::vector<std::string> &maxima,
                                   const std::vector<std::string> *bitCounts)
{
    std::vector<OperandDevice> out;
    const std::size_t n = std::min<std::size_t>(names.size(), kMaxDeviceKinds);
    for (std::size_t i = 0; i < n; ++i) {
        OperandDevice d;
        d.name = names[i];
        d.max = i < maxima.size() ? deviceNumber(maxima[i]) : 0;
        if (bitCounts) {
            d.bitCount = i < bitCounts->size() ? deviceNumber((*bitCounts)[i]) : 0;
        }
        out.push_back(std::move(d));
    }
    return out;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

} // namespace

std::vector<OperandDevice> wordDevices(const DeviceLists &lists, int link)
{
    const LinkDevices &l = lists.link(link);
    return devices(l.W_DeviceName, l.W_DeviceMax, nullptr);
}

std::vector<OperandDevice> bitDevices(const DeviceLists &lists, int link)
{
    const LinkDevices &l = lists.link(link);
    return devices(l.B_DeviceName, l.B_DeviceMax, &l.B_DeviceBit);
}

int chooseDevice(int remembered, int count)
{
    if (count <= 0) {
        return -1;
    }
    return remembered >= 0 && remembered < count ? remembered : count - 1;
}

long clampToMax(long value, long max)
{
    return std::clamp(value, 0L, std::max(max, 0L));
}

AddressNotation notationOf(const OperandDevice &device)
{
    return device.bitCount == -1 ? AddressNotation::Hexadecimal : AddressNotation::Decimal;
}

std::string formatAddress(long value, AddressNotation notation)
{
    if (notation == AddressNotation::Decimal) {
        return std::to_string(value);
    }
    std::string hex;
    for (unsigned long v = static_cast<unsigned long>(std::max(value, 0L)); v != 0; v >>= 4) {
        hex.insert(hex.begin(), "0123456789ABCDEF"[v & 0xF]);
    }
    if (hex.size() < kMinHexDigits) {
        hex.insert(0, kMinHexDigits - hex.size(), '0');
    }
    return hex;
}

std::string addressHint(long max, AddressNotation notation)
{
    return "0 ~ " + formatAddress(max, notation);
}

bool acceptsAddressChar(char c, AddressNotation notation)
{
    const int v = digitValue(c);
    return notation == AddressNotation::Hexadecimal ? v >= 0 : v >= 0 && v <= 9;
}

std::optional<long> readAddress(std::string_view text, AddressNotation notation, long max)
{
    if (text.empty()) {
        return 0;
    }
    const int base = notation == AddressNotation::Hexadecimal ? 16 : 10;
    long value = 0;
    for (char c : text) {
        const int v = digitValue(c);
        if (v < 0 || v >= base) {
            return std::nullopt;
        }
        // Past the maximum every further digit only makes it larger.
        value = std::min(value * base + v, std::max(max, 0L) + 1);
    }
    return clampToMax(value, max);
}

bool showsBitNumber(const OperandDevice &device)
{
    return device.bitCount > 0;
}

int bitNumberToStore(const OperandDevice &device, int shown, int stored)
{
    if (device.bitCount == -1) {
        return 15;
    }
    if (device.bitCount <= 0) {
        return stored;
    }
    return static_cast<int>(std::clamp<long>(shown, 0, device.bitCount));
}

} // namespace atelion
