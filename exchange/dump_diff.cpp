/*
 * Compares two dumps by walking both section lists in step, like a merge of two sorted lists
 * ordered by DumpSection::order. Both lists must therefore be in ascending order with no repeated
 * order, as dumpProject produces them. A section found on one side alone becomes one "+" or "-"
 * headline. Two sections with the same order go to diffSection, which writes a line for each field
 * whose value differs or that exists on one side only.
 */
#include "exchange/dump_diff.h"

namespace atelion {
namespace {

std::string headline(char sign, const DumpSection &section)
{
    std::string line = std::string(1, sign) + " " + section.key;
    if (!section.fields.empty()) {
        // The first field identifies the section at a glance: an organ's type, a page's name.
        line += ": " + section.fields.front().value;
    }
    return line;
}

const DumpField *findField(const DumpSection &section, const std::string &name)
{
    for (const DumpField &f : section.fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

void changedField(std::vector<std::string> &out, const std::string &key, const std::string &name,
                  const std::string &before, const std::string &after)
{
    out.push_back(key + ": " + name + ": " + before + " -> " + after);
}

void diffSection(std::vector<std::string> &out, const DumpSection &a, const DumpSection &b)
{
    // When both sides list the same names in the same order, fields are compared by position.
    const bool sameNames = [&] {
        if (a.fields.size() != b.fields.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.fields.size(); ++i) {
            if (a.fields[i].name != b.fields[i].name) {
                return false;
            }
        }
        return true;
    }();
    if (sameNames) {
        for (std::size_t i = 0; i < a.fields.size(); ++i) {
            if (a.fields[i].value != b.fields[i].value) {
                changedField(out, a.key, a.fields[i].name, a.fields[i].value, b.fields[i].value);
            }
        }
        return;
    }
    // Another organ type in the slot: fields by name, each side's own ones marked absent.
    for (const DumpField &f : a.fields) {
        // findField returns the first field of that name, so a repeated name is matched only
        // against its first occurrence.
        const DumpField *other = findField(b, f.name);
        if (!other) {
            changedField(out, a.key, f.name, f.value, "(none)");
        } else if (other->value != f.value) {
            changedField(out, a.key, f.name, f.value, other->value);
        }
    }
    for (const DumpField &f : b.fields) {
        if (!findField(a, f.name)) {
            changedField(out, b.key, f.name, "(none)", f.value);
        }
    }
}

} // namespace

std::vector<std::string> diffDumps(const ProjectDump &before, const ProjectDump &after)
{
    std::vector<std::string> out;
    const auto &a = before.sections;
    const auto &b = after.sections;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        // std::array compares lexicographically: {4,3,-1} (page 3) comes before {4,3,7} (its slot
        // 7), which comes before {4,4,-1} (page 4).
        if (j == b.size() || (i < a.size() && a[i].order < b[j].order)) {
            out.push_back(headline('-', a[i++]));
        } else if (i == a.size() || b[j].order < a[i].order) {
            out.push_back(headline('+', b[j++]));
        } else {
            diffSection(out, a[i++], b[j++]);
        }
    }
    return out;
}

} // namespace atelion
