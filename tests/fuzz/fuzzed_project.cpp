/*
 * Turns fuzzer input into a project file: a new project's first two records are copied once into a
 * zero-filled base store, each input patches a working copy of it, and the chosen number of
 * records is written as a frame of raw and run-length blocks. frame() runs the steps in a fixed
 * order: restore() undoes the previous input's patches, the first byte picks the record count,
 * applyPatches() writes the rest, and encode() builds the frame. m_dirty is the state these steps
 * share: it lists the chunks a patch touched, so restore() copies back only those and encode()
 * rescans only those, reusing the base's per-chunk run byte everywhere else.
 */
#include "tests/fuzz/fuzzed_project.h"

#include "model/project_file.h"
#include "model/settings_record.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace atelion::fuzz {
namespace {

// A patchable region of a record: its first byte, the width of one entry, and how many entries
// there are; a patch's entry number is taken modulo this count.
struct Field
{
    std::size_t offset;
    std::size_t width;
    int entries;
};

// Value columns have one entry per slot, so their entry count is kSlotCount.
template <typename T> constexpr Field field(Column<T> c)
{
    return {c.offset, c.width, kSlotCount};
}
// Text columns carry their own entry width and count.
constexpr Field field(TextColumn c)
{
    return {c.offset, c.width(), c.entries};
}

// The columns of a page record in layout order, then the whole record byte by byte.
constexpr std::array kFields = {
    field(col::PageAttr),        field(col::OrganTextPool), field(col::OrganType),
    field(col::OrganText1),      field(col::OrganText2),    field(col::OrganShortText1),
    field(col::OrganShortText2), field(col::OrganLeft),     field(col::OrganTop),
    field(col::OrganLocked),     field(col::OrganWidth),    field(col::OrganHeight),
    field(col::OrganBackCol),    field(col::OrganFrontCol), field(col::OrganAddress),
    field(col::OrganOperand),    field(col::OrganOptionA),  field(col::OrganOptionB),
    field(col::OrganOptionC),    field(col::OrganValueA),   field(col::OrganValueB),
    field(col::OrganParamA),     field(col::OrganFormat),   field(col::OrganFlags),
    field(col::OrganParamB),     field(col::OrganOptionD),  Field{0, 1, 0xFFFF},
};

// Run-length blocks for the untouched stretches keep a frame small and its decoding cheap.
constexpr std::size_t kChunk = 16 * 1024;
constexpr std::uint8_t kMagic[] = {0x28, 0xB5, 0x2F, 0xFD};
constexpr std::uint8_t kDescriptor = 0x00;       // no content size, no checksum, no dictionary
constexpr std::uint8_t kWindow = (14 - 10) << 3; // window descriptor: 2^14 bytes, one chunk
// Block types, placed in bits 1 and 2 of a block header by appendBlockHeader().
constexpr std::uint32_t kRawBlock = 0;
constexpr std::uint32_t kRunBlock = 1;

// Mostly a few records, now and then more, rarely the whole store: decoding costs time in
// proportion, and most of what a reader can get wrong is in the first records.
int recordCount(std::uint8_t b)
{
    // Bytes 0 to 223 give 1 to 3 records (b = 5 gives 3), bytes 224 to 254 give 1 to 16 (b = 230
    // gives 7), and only 255 gives the whole store.
    if (b < 224) {
        return 1 + b % 3;
    }
    if (b < 255) {
        return 1 + b % 16;
    }
    return kRecordCount;
}

// The last flag goes in bit 0, the type in bits 1 and 2, the size from bit 3, written as three
// little-endian bytes; a final run block of 16384 bytes gives 1 | 2 | 131072 = 0x020003, written
// as 0x03, 0x00, 0x02.
void appendBlockHeader(std::vector<std::uint8_t> &frame, bool last, std::uint32_t type,
                       std::size_t size)
{
    const std::uint32_t h = (last ? 1u : 0u) | type << 1 | static_cast<std::uint32_t>(size) << 3;
    frame.insert(frame.end(), {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                               static_cast<std::uint8_t>(h >> 16)});
}

// One comparison of the chunk with itself shifted by a byte: all bytes equal or not.
int runByte(std::span<const std::uint8_t> chunk)
{
    // Comparing the chunk with itself one byte on is equal only if every byte equals the next, so
    // all bytes are the same; a one-byte chunk compares nothing and counts as a run.
    const bool run = std::memcmp(chunk.data(), chunk.data() + 1, chunk.size() - 1) == 0;
    return run ? chunk.front() : -1;
}

} // namespace

// The last field in kFields is the whole record, one byte per entry from offset 0.
const int FuzzedProject::kAnywhere = static_cast<int>(kFields.size()) - 1;

FuzzedProject::FuzzedProject() : m_base(kStoreSize), m_raw(kStoreSize)
{
    PageStore store;
    newProject(store, "1234");
    set(store, settings::CheckByte, kCheckByte);
    set(store, settings::CheckWord, kCheckWord);
    // Only records 0 and 1 come from the new project; the rest of m_base stays zero.
    const auto used = store.bytes().first(2 * kRecordSize);
    std::copy(used.begin(), used.end(), m_base.begin());
    // The working copy starts equal to the base with m_dirty empty, so the first restore() has
    // nothing to undo.
    m_raw = m_base;
    // The run byte of each base chunk is found once here, so encode() need not scan clean chunks;
    // the last chunk is shorter when kStoreSize is not a multiple of kChunk.
    for (std::size_t at = 0; at < kStoreSize; at += kChunk) {
        const std::size_t n = std::min(kChunk, kStoreSize - at);
        m_baseRunByte.push_back(runByte(std::span(m_base).subspan(at, n)));
    }
}

std::vector<std::uint8_t> FuzzedProject::header(int records)
{
    // Takes the first byte value whose count matches, e.g. 2 records gives byte 1 and 5 records
    // gives byte 228 (1 + 228 % 16); a count no byte produces falls back to byte 0, which means
    // one record.
    for (int b = 0; b < 256; ++b) {
        if (recordCount(static_cast<std::uint8_t>(b)) == records) {
            return {static_cast<std::uint8_t>(b)};
        }
    }
    return {0};
}

// Writes the five-byte header applyPatches() reads, then the bytes; record, field and length keep
// one byte each and entry two, so larger values are cut to those widths.
void FuzzedProject::patch(std::vector<std::uint8_t> &input, int record, int fieldIndex, int entry,
                          std::span<const std::uint8_t> bytes)
{
    input.insert(input.end(),
                 {static_cast<std::uint8_t>(record), static_cast<std::uint8_t>(fieldIndex),
                  static_cast<std::uint8_t>(entry), static_cast<std::uint8_t>(entry >> 8),
                  static_cast<std::uint8_t>(bytes.size())});
    input.insert(input.end(), bytes.begin(), bytes.end());
}

// The whole-record field also starts at offset 0, so it is skipped here so that a column at offset
// 0 resolves to its own index.
int FuzzedProject::fieldOf(std::size_t columnOffset)
{
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (kFields[i].offset == columnOffset && static_cast<int>(i) != kAnywhere) {
            return static_cast<int>(i);
        }
    }
    return kAnywhere;
}

std::span<const std::uint8_t> FuzzedProject::frame(std::span<const std::uint8_t> input)
{
    // m_raw still holds the previous input's patches and m_dirty their chunks; both must be undone
    // before this input is applied.
    restore();
    // An empty input means one record and no patches.
    const int records = input.empty() ? 1 : recordCount(input.front());
    applyPatches(input.empty() ? input : input.subspan(1), records);
    encode(static_cast<std::size_t>(records) * kRecordSize);
    return m_frame;
}

void FuzzedProject::applyPatches(std::span<const std::uint8_t> input, int records)
{
    constexpr std::size_t kPatchHeader = 5;
    // A trailing header shorter than five bytes is ignored.
    while (input.size() >= kPatchHeader) {
        // Each header byte is reduced modulo its range, so any value picks a valid record, field
        // and entry; entry bytes 0x34, 0x12 on a field of 100 entries give 4660 % 100 = 60.
        const std::size_t record = input[0] % static_cast<std::size_t>(records);
        const Field &f = kFields[input[1] % kFields.size()];
        const std::size_t entry = (input[2] | input[3] << 8) % static_cast<std::size_t>(f.entries);
        // The last patch is cut to the bytes that remain, so the copy never reads past the input.
        const std::size_t length = std::min<std::size_t>(input[4], input.size() - kPatchHeader);
        // An entry past the record's end gives at = kRecordSize and n = 0, so nothing is written;
        // otherwise n stops the copy at the record's end.
        const std::size_t at = std::min(f.offset + entry * f.width, kRecordSize);
        const std::size_t n = std::min(length, kRecordSize - at);
        const std::size_t start = record * kRecordSize + at;
        std::copy_n(input.begin() + kPatchHeader, n, m_raw.begin() + static_cast<long>(start));
        // Marks each chunk from the one holding the first written byte to the one holding the
        // last; n = 0 marks none, and a chunk may be listed more than once.
        for (std::size_t c = start / kChunk; n > 0 && c <= (start + n - 1) / kChunk; ++c) {
            m_dirty.push_back(c);
        }
        // The input advances by the declared length, even where fewer bytes were written.
        input = input.subspan(kPatchHeader + length);
    }
}

void FuzzedProject::restore()
{
    for (const std::size_t c : m_dirty) {
        const std::size_t at = c * kChunk;
        const std::size_t n = std::min(kChunk, kStoreSize - at);
        std::copy_n(m_base.begin() + static_cast<long>(at), n,
                    m_raw.begin() + static_cast<long>(at));
    }
    m_dirty.clear();
}

void FuzzedProject::encode(std::size_t rawSize)
{
    // Sorted for binary_search below, which works with duplicate entries too; the list is kept for
    // the next restore().
    std::sort(m_dirty.begin(), m_dirty.end());
    // The frame starts with the magic number, the frame descriptor and the window byte, followed
    // by one block per chunk.
    m_frame.assign(std::begin(kMagic), std::end(kMagic));
    m_frame.push_back(kDescriptor);
    m_frame.push_back(kWindow);
    for (std::size_t at = 0; at < rawSize; at += kChunk) {
        const std::size_t c = at / kChunk;
        const std::size_t n = std::min(kChunk, rawSize - at);
        const auto chunk = std::span<const std::uint8_t>(m_raw).subspan(at, n);
        const bool dirty = std::binary_search(m_dirty.begin(), m_dirty.end(), c);
        // A clean full chunk still equals the base, so its stored run byte holds; a patched chunk,
        // or a final chunk shorter than kChunk, must be scanned again.
        const int run = dirty || n != kChunk ? runByte(chunk) : m_baseRunByte[c];
        // The block reaching rawSize is marked last: 40000 bytes give blocks of 16384, 16384 and
        // 7232, with the third one last.
        const bool last = at + n >= rawSize;
        // A run block carries one byte that stands for n copies of it; a raw block carries the
        // chunk itself.
        if (run >= 0) {
            appendBlockHeader(m_frame, last, kRunBlock, n);
            m_frame.push_back(static_cast<std::uint8_t>(run));
        } else {
            appendBlockHeader(m_frame, last, kRawBlock, n);
            m_frame.insert(m_frame.end(), chunk.begin(), chunk.end());
        }
    }
}

} // namespace atelion::fuzz
