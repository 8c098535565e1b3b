#pragma once

#include "macro/macro_table.h"
#include "model/message.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The macro exchange file ".Mac": 66-byte records in the in-memory line layout; record 0 is the
// header (8585 and "Velkrastor"), records 1.. hold lines 1..last used.
namespace atelion {

inline constexpr std::size_t kMacRecordSize = 66;
inline constexpr std::uint16_t kMacHeaderValue = 8585;
inline constexpr const char *kMacHeaderText = "Velkrastor";

std::vector<std::uint8_t> encodeMacFile(const MacroTable &table);

struct MacFileResult
{
    std::optional<MacroTable> table; // set when the file was accepted
    Message message;                 // "文件版本错误 ！" when refused
    std::string detail;              // what exactly was wrong, for the CLI
};

// Checks the whole file before anything is taken from it: a line whose code or operand kinds the
// command set does not define is refused with its line number in the message.
MacFileResult decodeMacFile(std::span<const std::uint8_t> bytes);

} // namespace atelion
