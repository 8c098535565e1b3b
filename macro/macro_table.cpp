/*
 * Moves the macro table between the project's macro database and memory. Loading reads each row
 * into a MacroLine with range-checked fields. Saving rewrites all rows up to the last used line in
 * one transaction. ensureMacroDb runs first in both directions: it settles interrupted multi-file
 * changes, then copies the template database when the project has none.
 */
#include "macro/macro_table.h"

#include "model/project_commit.h"
#include "model/record_db.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "platform/text_codec.h"

#include <limits>

namespace atelion {
namespace {

constexpr const char *kMacroSchema =
    "create table Mac(OPt INTEGER, BIT INTEGER, A1t INTEGER, A1v INTEGER, A2t INTEGER, "
    "A2v INTEGER, A3t INTEGER, A3v INTEGER, Comment BLOB)";

// Operand values: signed codes keep negative constants as such (down to -32768); the line holds
// every value as its 16-bit pattern.
constexpr long long kLowestOperandValue = std::numeric_limits<std::int16_t>::min();

// The message numbers lines from 1, while callers pass 0-based indexes.
[[noreturn]] void doesNotFit(const char *column, long long v, int line)
{
    throw DbError("Macro line " + std::to_string(line + 1) + ": " + column + " = " +
                  std::to_string(v) + " does not fit");
}

std::uint8_t byteField(const DbRow &row, const char *column, int line)
{
    const long long v = row.integer(column);
    // Code, option and operand-type columns must fit one byte. A value outside 0..255 throws
    // instead of being silently truncated.
    if (v < 0 || v > std::numeric_limits<std::uint8_t>::max()) {
        doesNotFit(column, v, line);
    }
    return static_cast<std::uint8_t>(v);
}

std::uint16_t operandValue(const DbRow &row, const char *column, int line)
{
    const long long v = row.integer(column);
    // Accepts -32768..65535 so that both signed constants and unsigned values load. For example, a
    // stored -1 and a stored 65535 both become 0xFFFF.
    if (v < kLowestOperandValue || v > std::numeric_limits<std::uint16_t>::max()) {
        doesNotFit(column, v, line);
    }
    return static_cast<std::uint16_t>(v); // modulo 65536: -1 is 0xFFFF
}

MacroLine lineFromRow(const DbRow &row, int line)
{
    MacroLine l;
    l.code = byteField(row, "OPt", line);
    l.bits = byteField(row, "BIT", line);
    l.a1t = byteField(row, "A1t", line);
    l.a1v = operandValue(row, "A1v", line);
    l.a2t = byteField(row, "A2t", line);
    l.a2v = operandValue(row, "A2v", line);
    l.a3t = byteField(row, "A3t", line);
    l.a3v = operandValue(row, "A3v", line);
    // A longer stored comment is shortened to the capacity here rather than refused.
    l.comment = std::string(cutGbk(row.text("Comment"), kMacroCommentCapacity));
    return l;
}

DbFields rowFromLine(const MacroLine &l)
{
    // Operand values are written as their unsigned 16-bit pattern, so a signed -1 is stored as
    // 65535. Loading turns it back into the same pattern.
    return {{"OPt", static_cast<long long>(l.code)},
            {"BIT", static_cast<long long>(l.bits)},
            {"A1t", static_cast<long long>(l.a1t)},
            {"A1v", static_cast<long long>(l.a1v)},
            {"A2t", static_cast<long long>(l.a2t)},
            {"A2v", static_cast<long long>(l.a2v)},
            {"A3t", static_cast<long long>(l.a3t)},
            {"A3v", static_cast<long long>(l.a3v)},
            {"Comment", Blob(l.comment.begin(), l.comment.end())}};
}

// Copies the template when the project has no macro database yet; a change of several project
// files that a killed command left is finished or rolled back first.
std::filesystem::path ensureMacroDb(const std::filesystem::path &project)
{
    recoverProjectFiles(project);
    const std::filesystem::path file = macroDbPathFor(project);
    std::error_code ec;
    // An error from exists counts as a missing file, so the template copy is attempted.
    if (!std::filesystem::exists(file, ec)) {
        copyTemplateDatabase(ensureMacroTemplate(), file);
    }
    return file;
}

} // namespace

std::filesystem::path macroDbPathFor(const std::filesystem::path &project)
{
    std::filesystem::path file = project;
    file.replace_extension(".M");
    return file;
}

std::filesystem::path ensureMacroTemplate()
{
    return ensureTemplateDatabase(kMacroTemplateName, kMacroSchema);
}

MacroLoadResult loadMacroTable(const std::filesystem::path &project)
{
    const RecordDb db(ensureMacroDb(project), kMacroDbPassword, true);
    const std::vector<DbRow> rows = db.select(kMacroTable);
    MacroLoadResult result;
    result.truncated = rows.size() > static_cast<std::size_t>(kMacroLineCount);
    const std::size_t count = std::min(rows.size(), static_cast<std::size_t>(kMacroLineCount));
    for (std::size_t i = 0; i < count; ++i) {
        result.table[i] = lineFromRow(rows[i], static_cast<int>(i));
    }
    return result;
}

void saveMacroTable(const std::filesystem::path &project, const MacroTable &table)
{
    writeMacroTable(ensureMacroDb(project), table);
}

void writeMacroTable(const std::filesystem::path &database, const MacroTable &table)
{
    RecordDb db(database, kMacroDbPassword);
    const int last = lastUsedLine(table);
    // The delete and the appends share one transaction, so the old rows are replaced only when
    // every append succeeds.
    db.transaction([&] {
        db.deleteAll(kMacroTable);
        for (int i = 0; i <= last; ++i) {
            db.append(kMacroTable, rowFromLine(table[static_cast<std::size_t>(i)]));
        }
    });
}

int lastUsedLine(const MacroTable &table)
{
    // Scans down from the last line, so the first nonzero code found is the highest used line.
    for (int i = kMacroLineCount - 1; i >= 0; --i) {
        if (table[static_cast<std::size_t>(i)].code != 0) {
            return i;
        }
    }
    return -1;
}

} // namespace atelion
