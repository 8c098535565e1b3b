#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Modbus RTU frames of the download: write multiple registers (function 16) and read holding
// registers (function 3), CRC-16/MODBUS. Modbus over serial line, section 2.5.1.2: the CRC is
// appended low byte first.
namespace atelion::modbus {

inline constexpr std::uint8_t kFunctionReadHolding = 0x03;
inline constexpr std::uint8_t kFunctionWriteMultiple = 0x10;
inline constexpr std::size_t kWriteReplySize = 8; // address, function, start, quantity, CRC
inline constexpr std::size_t kMaxWriteQuantity = 123;
inline constexpr std::size_t kMaxReadQuantity = 125;

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001.
std::uint16_t crc16(std::span<const std::uint8_t> bytes);

// Appends the CRC of everything in `frame`, low byte first.
void appendCrc(std::vector<std::uint8_t> &frame);

// True when the last two bytes are the CRC of the ones before.
bool crcMatches(std::span<const std::uint8_t> frame);

// Write multiple registers: values sent high byte first. Quantity 1..123.
std::vector<std::uint8_t> writeRegistersRequest(std::uint8_t slave, std::uint16_t start,
                                                std::span<const std::uint16_t> values);

// Read holding registers, quantity 1..125.
std::vector<std::uint8_t> readRegistersRequest(std::uint8_t slave, std::uint16_t start,
                                               std::uint16_t quantity);

// A write reply is the echo of the request's first six bytes with its own CRC; `reply` must
// hold exactly the bytes received in this exchange.
bool isWriteReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply);

// The register values of a read reply to (slave, quantity), or nothing when the reply is short,
// from another slave or function, has the wrong byte count or a bad CRC.
std::optional<std::vector<std::uint16_t>> parseReadReply(std::uint8_t slave, std::uint16_t quantity,
                                                         std::span<const std::uint8_t> reply);

} // namespace atelion::modbus
