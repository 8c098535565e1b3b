#pragma once

#include "model/page_store.h"

#include <cstdint>
#include <span>
#include <vector>

// Project files whose content the fuzzer shapes. A compressed, checksummed file is out of reach
// of byte mutations (almost every change only breaks the checksum), so the input describes the
// raw record file instead: how many records, then patches of entries of the page layout on top
// of a new project. The records go into a zstd frame of plain and run-length blocks, which the
// reader decompresses like any project file.
//
// Input: one byte for the record count, then patches of
//   record (1 byte), field (1 byte: a column of the layout, or anywhere in the record),
//   entry (2 bytes), length (1 byte), bytes.
namespace atelion::fuzz {

class FuzzedProject
{
public:
    FuzzedProject();

    // The project file for this input; valid until the next call.
    std::span<const std::uint8_t> frame(std::span<const std::uint8_t> input);

    // The seed format: a record count byte, then patches built with patch().
    static std::vector<std::uint8_t> header(int records);
    static void patch(std::vector<std::uint8_t> &input, int record, int field, int entry,
                      std::span<const std::uint8_t> bytes);
    // Field numbers of patch(), in the order of the page layout; the last one addresses the
    // record from its first byte.
    static int fieldOf(std::size_t columnOffset);
    static const int kAnywhere;

private:
    void applyPatches(std::span<const std::uint8_t> input, int records);
    void restore();
    void encode(std::size_t rawSize);

    std::vector<std::uint8_t> m_base; // a new project's records 0 and 1, the rest zero
    std::vector<std::uint8_t> m_raw;  // m_base with this input's patches
    std::vector<int> m_baseRunByte;   // per chunk of m_base: its one byte value, or -1
    std::vector<std::size_t> m_dirty; // chunks patched by this input
    std::vector<std::uint8_t> m_frame;
};

} // namespace atelion::fuzz
