#include "macro/label_check.h"

#include "macro/macro_commands.h"

#include <string>

namespace atelion {
namespace {

// The label a line jumps to, if it jumps.
std::optional<std::uint16_t> jumpTarget(const MacroLine &l)
{
    // Codes 15..22 are conditional jumps whose label is operand 3; codes 23 and 24 jump to operand
    // 2; GOTO jumps to operand 1.
    if (l.code >= 15 && l.code <= 22) {
        return l.a3v;
    }
    if (l.code == 23 || l.code == 24) {
        return l.a2v;
    }
    if (l.code == kMacroGotoCode) {
        return l.a1v;
    }
    return std::nullopt;
}

bool hasLabel(const MacroTable &table, int last, std::uint16_t label)
{
    for (int i = 0; i <= last; ++i) {
        const MacroLine &l = table[static_cast<std::size_t>(i)];
        if (l.code == kMacroLabelCode && l.a1v == label) {
            return true;
        }
    }
    return false;
}

std::string prefix(int line, std::uint16_t label)
{
    return "L# " + std::to_string(line + 1) + ", LABEL " + std::to_string(label);
}

} // namespace

std::optional<Message> checkLabels(const MacroTable &table)
{
    const int last = lastUsedLine(table);
    for (int i = 0; i <= last; ++i) {
        const auto target = jumpTarget(table[static_cast<std::size_t>(i)]);
        if (target && !hasLabel(table, last, *target)) {
            return Message{prefix(i, *target) + " 未定义！", prefix(i, *target) + " undefined!"};
        }
    }
    for (int i = 0; i <= last; ++i) {
        const MacroLine &l = table[static_cast<std::size_t>(i)];
        if (l.code != kMacroLabelCode) {
            continue;
        }
        for (int j = 0; j <= last; ++j) {
            const MacroLine &other = table[static_cast<std::size_t>(j)];
            if (j != i && other.code == kMacroLabelCode && other.a1v == l.a1v) {
                return Message{prefix(j, l.a1v) + " 重复！", prefix(j, l.a1v) + " repeated!"};
            }
        }
    }
    return std::nullopt;
}

} // namespace atelion
