/*
 * Assembles a ProjectDump in a fixed order: settings, alarms, the macro and the pictures when
 * present, then each used page followed by its occupied organ slots. The order arrays given to the
 * sections follow that same sequence, which diffDumps relies on when it walks two dumps side by
 * side. The page, macro and picture sections are built here, along with the shared add helper, the
 * text rendering, the content hash and quoteText, which every text value passes through.
 */
#include "exchange/project_dump.h"

#include "exchange/dump_sections.h"
#include "macro/macro_line_text.h"
#include "platform/terminal_text.h"
#include "platform/text_codec.h"

#include <cstdio>

namespace atelion {
namespace dump {

void add(DumpSection &section, std::string name, std::string value)
{
    section.fields.push_back({std::move(name), std::move(value)});
}

namespace {

DumpSection pageSection(const PageStore &store, int page)
{
    // Slot -1 puts the page ahead of all its slots, which start at 0.
    DumpSection section{"page " + std::to_string(page), {}, {kPageBlock, page, -1}};
    add(section, "name", quoteText(store.pageAttr(page, attr::Name)));
    add(section, "number", quoteText(store.pageAttr(page, attr::Number)));
    add(section, "background", quoteText(store.pageAttr(page, attr::Background)));
    add(section, "address offset", quoteText(store.pageAttr(page, attr::AddressOffset)));
    for (int k = 0; k < attr::KeyJumpCount; ++k) {
        add(section, "key " + std::to_string(k) + " jump",
            quoteText(store.pageAttr(page, attr::FirstKeyJump + k)));
    }
    add(section, "own size", quoteText(store.pageAttr(page, attr::OwnSize)));
    add(section, "own width", quoteText(store.pageAttr(page, attr::OwnWidth)));
    add(section, "own height", quoteText(store.pageAttr(page, attr::OwnHeight)));
    return section;
}

DumpSection macroSection(const MacroTable &table, const MacroRegisterKind &kind)
{
    DumpSection section{"macro", {}, {2, 0, -1}};
    const int last = lastUsedLine(table);
    for (int i = 0; i <= last; ++i) {
        add(section, "line " + std::to_string(i + 1),
            quoteText(macroLineText(table[static_cast<std::size_t>(i)], kind)));
    }
    return section;
}

DumpSection pictureSection(const std::vector<DumpPicture> &pictures)
{
    DumpSection section{"pictures", {}, {3, 0, -1}};
    for (const DumpPicture &p : pictures) {
        char hash[24];
        // Always 16 lowercase hex digits, zero-padded, so equal content gives equal text; the
        // buffer holds those and the terminator.
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(p.hash));
        add(section, "picture " + std::to_string(p.id),
            quoteText(p.name) + " " + p.ext + " " + std::to_string(p.width) + "x" +
                std::to_string(p.height) + " " + std::to_string(p.bytes) + " bytes fnv1a64 " +
                hash);
    }
    return section;
}

} // namespace
} // namespace dump

ProjectDump dumpProject(const PageStore &store, const DumpSources &sources)
{
    ProjectDump d;
    d.sections.push_back(dump::settingsSection(store));
    d.sections.push_back(dump::alarmSection(store));
    if (sources.macro) {
        d.sections.push_back(dump::macroSection(*sources.macro, sources.macroRegisters));
    }
    if (sources.pictures) {
        d.sections.push_back(dump::pictureSection(*sources.pictures));
    }
    // Device names are gathered once here and shared by every organ section.
    const dump::OperandDevices devices = dump::operandDevices(sources.devices);
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!store.IsPageUsed(page)) {
            continue;
        }
        d.sections.push_back(dump::pageSection(store, page));
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // A slot of type 0 holds no organ and gets no section.
            if (store.organType(page, slot) != 0) {
                d.sections.push_back(dump::organSection(store, page, slot, devices));
            }
        }
    }
    return d;
}

std::string renderDump(const ProjectDump &dump)
{
    std::string out;
    for (const DumpSection &section : dump.sections) {
        out += section.key;
        out += '\n';
        for (const DumpField &field : section.fields) {
            out += "  ";
            out += field.name;
            out += " = ";
            out += field.value;
            out += '\n';
        }
    }
    return out;
}

std::uint64_t contentHash(const std::vector<std::uint8_t> &bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) {
        // Each byte is xored in before the multiply, which wraps modulo 2^64; an empty vector
        // returns the starting value.
        h = (h ^ b) * 0x100000001b3ull;
    }
    return h;
}

std::string quoteText(std::string_view gbk)
{
    const std::string utf8 = gbkToUtf8(gbk);
    std::string quoted;
    for (const char c : utf8) {
        // Bytes of UTF-8 multibyte sequences never equal these ASCII bytes, so only real quote and
        // backslash characters are escaped: a"b becomes "a\"b".
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return "\"" + escapeControlCharacters(quoted, false) + "\"";
}

} // namespace atelion
