#pragma once

#include "macro/macro_operand.h"
#include "macro/macro_table.h"
#include "model/page_store.h"
#include "params/device_lists.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A project as stable, readable text: the settings by name, then page by page and organ by organ
// the columns the organ type uses, addresses as the engineer writes them, the macro lines and the
// picture list. Two dumps compare field by field (exchange/dump_diff.h), so a review or a version
// control system sees one changed line for one changed value.
namespace atelion {

struct DumpField
{
    std::string name;
    std::string value; // UTF-8, already quoted where it is a text
};

// One settings block, page or organ. `key` identifies it across two projects ("page 3",
// "page 3 slot 12"); the fields keep the order in which they are written.
struct DumpSection
{
    std::string key;
    std::vector<DumpField> fields;
    // Where the section stands in a dump: project-wide blocks (0..3), then pages (4) by page
    // and slot (-1 for the page itself). Two dumps are compared in this order.
    std::array<int, 3> order{};
};

// One picture of the project's library: what identifies it and its content.
struct DumpPicture
{
    long long id = 0;
    std::string name; // GBK, as stored
    std::string ext;
    int width = 0; // 0 x 0 when the stored bytes do not decode
    int height = 0;
    std::size_t bytes = 0;
    std::uint64_t hash = 0; // FNV-1a, 64 bit, of the stored bytes
};

// What a dump reads besides the page store. Missing parts are left out of the dump.
struct DumpSources
{
    const DeviceLists *devices = nullptr; // names of the devices; absent: "?n:" prefixes
    const MacroTable *macro = nullptr;
    MacroRegisterKind macroRegisters;
    const std::vector<DumpPicture> *pictures = nullptr;
};

struct ProjectDump
{
    std::vector<DumpSection> sections;
};

ProjectDump dumpProject(const PageStore &store, const DumpSources &sources);

// The text form: each section's key on a line of its own (so that `git diff` shows it as the
// hunk's context), then "  name = value" per field.
std::string renderDump(const ProjectDump &dump);

// FNV-1a, 64 bit.
std::uint64_t contentHash(const std::vector<std::uint8_t> &bytes);

// A GBK text as a quoted UTF-8 literal: '"', '\\' and control characters escaped, so that every
// value stays on one line.
std::string quoteText(std::string_view gbk);

} // namespace atelion
