/*
 * Builds and checks Modbus RTU frames. Requests are put together field by field, with 16-bit
 * fields high byte first through putWord, and appendCrc then adds crc16 of the whole frame, low
 * byte first. A reply is accepted only after crcMatches recomputes that CRC over the reply's own
 * bytes. The request builders throw std::invalid_argument for quantities out of range, while the
 * reply checks return false or nothing.
 */
#include "comm/modbus_frame.h"

#include <algorithm>
#include <stdexcept>

namespace atelion::modbus {
namespace {

void putWord(std::vector<std::uint8_t> &frame, std::uint16_t value)
{
    frame.push_back(static_cast<std::uint8_t>(value >> 8));
    frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

} // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit) {
            // Each byte takes eight right shifts, and 0xA001 is XORed in whenever the bit shifted
            // out was 1.
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

void appendCrc(std::vector<std::uint8_t> &frame)
{
    const std::uint16_t crc = crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool crcMatches(std::span<const std::uint8_t> frame)
{
    // At least one byte must come before the two CRC bytes, so shorter input never matches.
    if (frame.size() < 3) {
        return false;
    }
    const std::size_t n = frame.size() - 2;
    const std::uint16_t crc = crc16(frame.first(n));
    // The stored CRC is compared low byte at n and high byte at n + 1, the order appendCrc writes.
    return frame[n] == (crc & 0xFF) && frame[n + 1] == (crc >> 8);
}

std::vector<std::uint8_t> writeRegistersRequest(std::uint8_t slave, std::uint16_t start,
                                                std::span<const std::uint16_t> values)
{
    if (values.empty() || values.size() > kMaxWriteQuantity) {
        throw std::invalid_argument("A register write carries 1 to 123 registers");
    }
    std::vector<std::uint8_t> frame{slave, kFunctionWriteMultiple};
    putWord(frame, start);
    putWord(frame, static_cast<std::uint16_t>(values.size()));
    // The byte count is 2 per register, at most 246 for 123 registers, so it fits in one byte. For
    // example, three values give count 6 and a 15-byte frame: 7 header bytes, 6 data bytes and 2
    // CRC bytes.
    frame.push_back(static_cast<std::uint8_t>(2 * values.size()));
    for (const std::uint16_t v : values) {
        putWord(frame, v);
    }
    appendCrc(frame);
    return frame;
}

std::vector<std::uint8_t> readRegistersRequest(std::uint8_t slave, std::uint16_t start,
                                               std::uint16_t quantity)
{
    if (quantity == 0 || quantity > kMaxReadQuantity) {
        throw std::invalid_argument("A register read asks for 1 to 125 registers");
    }
    std::vector<std::uint8_t> frame{slave, kFunctionReadHolding};
    putWord(frame, start);
    putWord(frame, quantity);
    appendCrc(frame);
    return frame;
}

bool isWriteReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply)
{
    // The six echoed bytes are slave, function, start and quantity. Only the first eight reply
    // bytes are CRC-checked, so extra trailing bytes do not fail the match.
    return request.size() >= 6 && reply.size() >= kWriteReplySize &&
           std::equal(request.begin(), request.begin() + 6, reply.begin()) &&
           crcMatches(reply.first(kWriteReplySize));
}

std::optional<std::vector<std::uint16_t>> parseReadReply(std::uint8_t slave, std::uint16_t quantity,
                                                         std::span<const std::uint8_t> reply)
{
    // The expected length is address, function, byte count, two bytes per register and two CRC
    // bytes. Quantity 2 gives 9 bytes with byte count 4.
    const std::size_t size = 2u * quantity + 5;
    if (reply.size() < size || reply[0] != slave || reply[1] != kFunctionReadHolding ||
        reply[2] != 2 * quantity || !crcMatches(reply.first(size))) {
        return std::nullopt;
    }
    std::vector<std::uint16_t> values(quantity);
    for (std::size_t i = 0; i < quantity; ++i) {
        // Each register is rebuilt high byte first from the data that starts at index 3.
        values[i] = static_cast<std::uint16_t>(reply[3 + 2 * i] << 8 | reply[4 + 2 * i]);
    }
    return values;
}

} // namespace atelion::modbus
