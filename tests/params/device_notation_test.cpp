// How addresses are held, written, read and stepped in a device's notation, and which devices
// the shipped protocol database numbers in octal.
#include "params/alarm_bits.h"
#include "params/device_lists.h"
#include "params/device_notation.h"
#include "params/register_limits.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

constexpr auto Dec = AddressNotation::Decimal;
constexpr auto Oct = AddressNotation::Octal;
constexpr auto Hex = AddressNotation::Hexadecimal;

// An octal address is stored with its typed digits, so "377" stays the long 377; only hexadecimal
// text is converted, "7fF" to 2047. Text is refused, as nullopt, when it is empty, carries a sign
// or has a digit outside its notation. The over-long case expects the value 1'000'000'000 rather
// than a refusal.
TEST(DeviceNotation, typedTextReadAsStored)
{
    struct Case
    {
        const char *name;
        AddressNotation notation;
        const char *typed;
        std::optional<long> stored;
    } cases[] = {
        {"octal keeps its digits", Oct, "377", 377},
        {"octal zero", Oct, "0", 0},
        {"8 is no octal digit", Oct, "18", std::nullopt},
        {"9 is no octal digit", Oct, "789", std::nullopt},
        {"hexadecimal, either case", Hex, "7fF", 0x7FF},
        {"G is no hexadecimal digit", Hex, "7G", std::nullopt},
        {"decimal", Dec, "255", 255},
        {"a letter in a decimal field", Dec, "7F", std::nullopt},
        {"empty is no number", Dec, "", std::nullopt},
        {"a sign is no digit", Dec, "-1", std::nullopt},
        {"a very long text stays a large number", Dec, "99999999999999999999", 1'000'000'000},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE puts the case name on any failure inside this iteration, so one loop can
        // cover every case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseAddress(c.typed, c.notation), c.stored);
    }
}

// A stored octal value reads as its digits, so its index is those digits taken in base 8: 377 is
// 3×64 + 7×8 + 7 = 255, and 77 is 63. Stepping carries in the notation, 7 to 10 and 777 to 1000.
// Hexadecimal is stored as the number itself and written with at least three digits, 10 as "00A".
TEST(DeviceNotation, storedAddressWrittenAndCounted)
{
    struct Case
    {
        const char *name;
        AddressNotation notation;
        long stored;
        const char *text;
        std::optional<long> index;
        long next;
    } cases[] = {
        {"octal 7 is followed by 10", Oct, 7, "7", 7, 10},
        {"octal 77 by 100", Oct, 77, "77", 63, 100},
        {"octal 377 is the 255th", Oct, 377, "377", 255, 400},
        {"octal 777 carries into every digit", Oct, 777, "777", 511, 1000},
        {"a stored 18 is no octal address", Oct, 18, "18", std::nullopt, 20},
        {"hexadecimal has three digits at least", Hex, 10, "00A", 10, 11},
        {"hexadecimal 7FF", Hex, 2047, "7FF", 2047, 2048},
        {"decimal", Dec, 99, "99", 99, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatAddress(c.stored, c.notation), c.text);
        EXPECT_EQ(addressIndex(c.stored, c.notation), c.index);
        // A stored value is valid exactly when it has an index: the stored 18 holds a digit 8, so
        // it has none, yet stepping it still gives 20.
        EXPECT_EQ(isValidStored(c.stored, c.notation), c.index.has_value());
        EXPECT_EQ(nextStoredAddress(c.stored, c.notation), c.next);
        // storedAddress undoes addressIndex, and is checked only where an index exists.
        if (c.index) {
            EXPECT_EQ(storedAddress(*c.index, c.notation), c.stored);
        }
    }
    // A range is written from 0 to the maximum in the device's notation; four hexadecimal digits
    // need no padding.
    EXPECT_EQ(addressRange(377, Oct), "0 ~ 377");
    EXPECT_EQ(addressRange(0x1FFF, Hex), "0 ~ 1FFF");
}

TEST(DeviceNotation, refusalNamesTheFieldAndTheRangeInBothLanguages)
{
    // Both texts put the field label, the typed text in quotes and the refused notation on one
    // line, then the range from addressRange after a \r.
    const Message m = addressRefusal("寄存器号Y:", "789", 377, Oct);
    EXPECT_EQ(m.zh, "寄存器号Y: \"789\" 不是八进制地址 ！\r范围: 0 ~ 377");
    EXPECT_EQ(addressRefusal("Register Y:", "789", 377, Oct).en,
              "Register Y: \"789\" is not an octal address!\rRange: 0 ~ 377");
}

TEST(DeviceNotation, notationOfADatabaseRow)
{
    // The notation column decides whenever it names a notation, whatever the bit count; "word.bit"
    // counts in decimal.
    EXPECT_EQ(notationFromDb("oct", 0), Oct);
    EXPECT_EQ(notationFromDb("hex", -1), Hex);
    EXPECT_EQ(notationFromDb("word.bit", 15), Dec);
    EXPECT_EQ(notationFromDb("dec", 0), Dec);
    // A database without the column: only the bit count tells a hexadecimal device.
    EXPECT_EQ(notationFromDb("", -1), Hex);
    EXPECT_EQ(notationFromDb("", 0), Dec);
}

// Every protocol whose database rows say octal counts in octal, not only the protocols an
// older list named: the FX3U protocols (9, 10) were missing from it.
TEST(DeviceNotation, octalDevicesOfTheShippedDatabase)
{
    const std::vector<std::string> protocols = LoadDeviceSort(protocolDbPath());
    std::vector<std::string> octal;
    for (int p = 0; p < static_cast<int>(protocols.size()); ++p) {
        const LinkLimits limits = linkLimits(loadLinkDevices(protocolDbPath(), p));
        for (std::size_t d = 0; d < limits.wordNotation.size(); ++d) {
            if (limits.wordNotation[d] == Oct) {
                octal.push_back(std::to_string(p) + " word " + std::to_string(d) + " max "
                                + std::to_string(limits.wordMax[d]));
            }
        }
        for (std::size_t d = 0; d < limits.bitNotation.size(); ++d) {
            if (limits.bitNotation[d] == Oct) {
                octal.push_back(std::to_string(p) + " bit " + std::to_string(d) + " max "
                                + std::to_string(limits.bitMax[d]));
            }
        }
    }
    // Entries follow the loop order: protocols in list order, each with its octal word kinds
    // before its octal bit kinds. Protocol 10 is the one with octal word kinds, and protocol 11
    // the one whose octal bit kinds reach 777.
    EXPECT_EQ(octal, (std::vector<std::string>{
                         "0 bit 3 max 377", "0 bit 4 max 377", "2 bit 3 max 377",
                         "2 bit 4 max 377", "9 bit 3 max 377", "9 bit 4 max 377",
                         "10 word 6 max 377", "10 word 7 max 377", "10 bit 3 max 377",
                         "10 bit 4 max 377", "11 bit 3 max 777", "11 bit 4 max 777"}));
}

TEST(DeviceNotation, alarmBitsInTheDevicesNotation)
{
    struct Case
    {
        const char *name;
        int kind;
        long start;
        int k;
        AlarmDevice device;
        long address;
        int bit;
    } cases[] = {
        {"word kind on a plain device: bit 16 w + b", 0, 600, 0, {Dec, false}, 9600, -1},
        {"word kind, alarm 17", 0, 20, 17, {Dec, false}, 337, -1},
        {"word kind on a word.bit device", 0, 20, 17, {Dec, true}, 21, 1},
        {"word kind on an octal device", 0, 1, 0, {Oct, false}, 20, -1},
        {"bit kind counts addresses", 1, 100, 3, {Dec, false}, 103, -1},
        {"bit kind counts in octal", 1, 7, 1, {Oct, false}, 10, -1},
        {"bit kind on a word.bit device takes bit 0", 1, 5, 2, {Dec, true}, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AlarmBit bit = alarmBit(c.kind, c.start, c.k, c.device);
        EXPECT_EQ(bit.address, c.address);
        EXPECT_EQ(bit.bit, c.bit);
    }
}

} // namespace
} // namespace atelion
