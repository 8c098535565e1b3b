// Modbus RTU frames and CRC-16/MODBUS of the download.
#include "comm/modbus_frame.h"

#include <gtest/gtest.h>

namespace atelion::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The expected request is slave 0xFF, function 0x03, start 3900 = 0x0F3C and count 3, each 16-bit
// field high byte first. The CRC 0x0DD3 follows low byte first, as D3 0D.
TEST(ModbusFrame, CrcOfKnownFrames)
{
    // The acknowledgement request of the download and the check value of the CRC catalogue.
    EXPECT_EQ(readRegistersRequest(0xFF, 3900, 3),
              (Bytes{0xFF, 0x03, 0x0F, 0x3C, 0x00, 0x03, 0xD3, 0x0D}));
    const std::string check = "123456789";
    EXPECT_EQ(crc16(Bytes(check.begin(), check.end())), 0x4B37);
    // An empty input leaves the register at its initial value 0xFFFF.
    EXPECT_EQ(crc16({}), 0xFFFF);
}

TEST(ModbusFrame, WriteRequestLayout)
{
    const std::uint16_t values[] = {0x5555, 0x8765, 0xE916};
    const Bytes frame = writeRegistersRequest(0xFF, 3900, values);
    // Function 0x10, start 0x0F3C, three registers, byte count 6, then each value high byte first.
    // Only the two CRC bytes after this head are left for crcMatches.
    const Bytes head = {0xFF, 0x10, 0x0F, 0x3C, 0x00, 0x03, 0x06,
                        0x55, 0x55, 0x87, 0x65, 0xE9, 0x16};
    ASSERT_EQ(frame.size(), head.size() + 2);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), frame.begin()));
    EXPECT_TRUE(crcMatches(frame));
    // 124 registers are more than one write may carry, and an empty list carries nothing. Both
    // throw instead of building a frame.
    EXPECT_THROW(writeRegistersRequest(0xFF, 0, std::vector<std::uint16_t>(124)),
                 std::invalid_argument);
    EXPECT_THROW(writeRegistersRequest(0xFF, 0, {}), std::invalid_argument);
}

TEST(ModbusFrame, WriteReplyMustBeCompleteWithItsCrc)
{
    const std::uint16_t values[] = {1, 2};
    const Bytes request = writeRegistersRequest(0xFF, 3910, values);
    // A write reply echoes the first six request bytes (slave, function, start, count) followed by
    // its own CRC, eight bytes in all.
    Bytes good(request.begin(), request.begin() + 6);
    appendCrc(good);
    Bytes badCrc = good;
    // Flips a bit in the second CRC byte and leaves the six echoed bytes intact.
    badCrc[7] ^= 1;
    Bytes otherStart(request.begin(), request.begin() + 6);
    // Flips the low byte of the start register, so 3910 = 0x0F46 becomes 0x0F47.
    otherStart[3] ^= 1;
    appendCrc(otherStart); // a sound frame, but not the echo of this request
    struct Case
    {
        const char *name;
        Bytes reply;
        bool accepted;
    };
    const Case cases[] = {
        {"complete echo", good, true},
        {"echo with trailing noise",
         [&] {
             // Bytes after a valid eight-byte echo are ignored.
             Bytes b = good;
             b.push_back(0);
             return b;
         }(),
         true},
        {"one byte", Bytes(good.begin(), good.begin() + 1), false},
        {"six bytes, no CRC", Bytes(good.begin(), good.begin() + 6), false},
        {"seven bytes", Bytes(good.begin(), good.begin() + 7), false},
        {"bad CRC", badCrc, false},
        {"other start register", otherStart, false},
        {"nothing", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isWriteReply(request, c.reply), c.accepted);
    }
}

TEST(ModbusFrame, ReadReplyIsCheckedBeforeUse)
{
    // Appends a correct CRC, so each case differs from the good reply only where its name says.
    const auto reply = [](Bytes b) {
        appendCrc(b);
        return b;
    };
    // Byte count 6 matches the three registers asked for. The values are read high byte first as
    // 0x0000, 0x8765 and 0xAAAA.
    const Bytes good = reply({0xFF, 0x03, 0x06, 0x00, 0x00, 0x87, 0x65, 0xAA, 0xAA});
    struct Case
    {
        const char *name;
        Bytes bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"good", good, true},
        {"other slave", reply({0x01, 0x03, 0x06, 0, 0, 0, 0, 0, 0}), false},
        {"other function", reply({0xFF, 0x04, 0x06, 0, 0, 0, 0, 0, 0}), false},
        {"wrong byte count", reply({0xFF, 0x03, 0x04, 0, 0, 0, 0, 0, 0}), false},
        {"short", Bytes(good.begin(), good.end() - 1), false},
        {"bad CRC",
         [&] {
             Bytes b = good;
             // Index 10 is the last of the 11 bytes, the second CRC byte.
             b[10] ^= 0x80;
             return b;
         }(),
         false},
        {"exception reply", reply({0xFF, 0x83, 0x02}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An exception reply, with the top bit of the function set (0x83), is refused like any
        // other mismatch. A refusal is an empty optional, never partial values.
        const auto values = parseReadReply(0xFF, 3, c.bytes);
        ASSERT_EQ(values.has_value(), c.accepted);
        if (values) {
            EXPECT_EQ(*values, (std::vector<std::uint16_t>{0x0000, 0x8765, 0xAAAA}));
        }
    }
}

} // namespace
} // namespace atelion::modbus
