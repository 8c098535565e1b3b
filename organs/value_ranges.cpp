/*
 * Computes the limits offered by the register, trend and bar dialogs from data type, sign and, for
 * an indirect limit, the device's highest register, and builds the sample value the register
 * preview shows.
 */
#include "organs/value_ranges.h"

#include <algorithm>

namespace atelion {

std::string ValueRange::hint() const
{
    return std::to_string(min) + " ~ " + std::to_string(max);
}

ValueRange directLimitRange(bool is32Bit, bool isSigned)
{
    if (is32Bit) {
        // Signed 32-bit is symmetric: -999999999 to 999999999.
        return {isSigned ? -kMax32Bit : 0, kMax32Bit};
    }
    return isSigned ? ValueRange{kMinSigned16Bit, kMaxSigned16Bit} : ValueRange{0, kMax16Bit};
}

ValueRange upperLimitRange(bool indirect, bool is32Bit, bool isSigned, long deviceMax)
{
    // An indirect limit is a register number, so its range is 0..deviceMax, with a negative
    // maximum taken as 0.
    return indirect ? ValueRange{0, std::max(deviceMax, 0L)} : directLimitRange(is32Bit, isSigned);
}

long fullScaleMax(bool is32Bit)
{
    return is32Bit ? kMax32Bit : kMax16Bit;
}

std::string registerSampleText(int digits, int decimals, bool isSigned)
{
    static constexpr std::string_view kDigitOrder = "1234567890";
    const int d = std::clamp(digits, 0, static_cast<int>(kDigitOrder.size()));
    // Decimals never exceed the digits: digits 5, decimals 2 gives "123.45"; digits 2, decimals 2
    // gives "0.12".
    const int k = std::clamp(decimals, 0, d);
    std::string text(kDigitOrder.substr(0, static_cast<std::size_t>(d)));
    if (k > 0) {
        text.insert(text.size() - static_cast<std::size_t>(k), k == d ? "0." : ".");
    }
    return isSigned ? "-" + text : text;
}

} // namespace atelion
