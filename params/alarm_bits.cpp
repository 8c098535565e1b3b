#include "params/alarm_bits.h"

namespace atelion {

AlarmBit alarmBit(int kind, long start, int k, const AlarmDevice &device)
{
    if (kind == kAlarmWordKind) {
        const long word = start + k / kAlarmBitsPerWord;
        const int bit = k % kAlarmBitsPerWord;
        if (device.bitsInWords) {
            return {word, bit};
        }
        // A device addressed bit by bit: bit b of word w is its address 16 w + b.
        return {storedAddress(word * kAlarmBitsPerWord + bit, device.notation), -1};
    }
    // The start counts in the device's own notation (octal X7 is followed by X10).
    const long first = addressIndex(start, device.notation).value_or(start);
    const long address = storedAddress(first + k, device.notation);
    return device.bitsInWords ? AlarmBit{address, 0} : AlarmBit{address, -1};
}

} // namespace atelion
