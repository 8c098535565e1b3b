#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// The clock macro of a project: 100 lines of one command and up to three operands each, kept in
// the project's macro database "name.M" (table Mac, one row per line).
namespace atelion {

inline constexpr int kMacroLineCount = 100;
inline constexpr std::size_t kMacroCommentCapacity = 50;
inline constexpr const char *kMacroDbPassword = "xk_pemtarodis";
inline constexpr const char *kMacroTemplateName = "MacroDat.M";
inline constexpr const char *kMacroTable = "Mac";

struct MacroLine
{
    std::uint8_t code = 0, bits = 0, a1t = 0;
    std::uint16_t a1v = 0;
    std::uint8_t a2t = 0;
    std::uint16_t a2v = 0;
    std::uint8_t a3t = 0;
    std::uint16_t a3v = 0;
    std::string comment; // GBK bytes, <= kMacroCommentCapacity

    bool operator==(const MacroLine &) const = default;
};

using MacroTable = std::array<MacroLine, kMacroLineCount>;

// "name.M" beside the project file.
std::filesystem::path macroDbPathFor(const std::filesystem::path &project);

// TempDir()/MacroDat.M, an empty macro database, created when missing.
std::filesystem::path ensureMacroTemplate();

struct MacroLoadResult
{
    MacroTable table;
    bool truncated = false; // the database held more than 100 rows; the rest were not read
};

// "select * from Mac" of the project's .M (copied from the template when missing). Comments are
// cut to 50 bytes without splitting a character; operand values -32768..65535 are taken modulo
// 65536; a value that does not fit its field throws DbError, as do a missing table or an unreadable
// file.
MacroLoadResult loadMacroTable(const std::filesystem::path &project);

// Replaces the rows of the project's .M by lines 0..last used, empty lines included, in one
// transaction: an error leaves the stored program as it was. The label check is the caller's.
void saveMacroTable(const std::filesystem::path &project, const MacroTable &table);

// The same into a given macro database file (a staged copy in a change of several files).
void writeMacroTable(const std::filesystem::path &database, const MacroTable &table);

// Highest line with code != 0, 0-based; -1 when every line is empty.
int lastUsedLine(const MacroTable &table);

} // namespace atelion
