/*
 * Checks ZipCompress and ZipDecompression: exact round trips, frames that plain libzstd can read,
 * a hard stop at the output's capacity with a truncation flag, CompressionError on damaged input,
 * and progress reports in both directions. All data comes from sample(), so every run sees the
 * same bytes.
 */
#include "platform/compression.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <zstd.h>

namespace atelion {
namespace {

// Seed 7 makes the data repeat between runs; in every 97-byte stretch the first 10 bytes are
// random and the rest zero, so it compresses well but not trivially.
std::vector<std::uint8_t> sample(std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    std::mt19937 rng(7);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = (i % 97 < 10) ? static_cast<std::uint8_t>(rng()) : 0;
    }
    return v;
}

TEST(Compression, RoundTripIsExact)
{
    const auto raw = sample(500000);
    const auto frame = ZipCompress(raw);
    std::vector<std::uint8_t> out(raw.size());
    const auto r = ZipDecompression(frame, out);
    EXPECT_EQ(r.bytesWritten, raw.size());
    EXPECT_FALSE(r.truncatedAtCapacity);
    EXPECT_EQ(out, raw);
}

TEST(Compression, FrameIsStandardZstd)
{
    const auto raw = sample(100000);
    const auto frame = ZipCompress(raw);
    std::vector<std::uint8_t> out(raw.size());
    // Decoding with plain libzstd must return the original size, showing the frame needs nothing
    // of its own to read.
    EXPECT_EQ(ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size()), raw.size());
    EXPECT_EQ(out, raw);
}

TEST(Compression, StopsAtCapacityWithoutWritingBeyond)
{
    // 1 MiB of 0xAB into 1000 bytes of room; the 16 bytes of 0x11 past the span detect any write
    // beyond capacity.
    const std::vector<std::uint8_t> raw(1 << 20, 0xAB);
    const auto frame = ZipCompress(raw);
    std::vector<std::uint8_t> out(1000 + 16, 0x11);
    const auto r = ZipDecompression(frame, std::span(out).first(1000));
    EXPECT_EQ(r.bytesWritten, 1000u);
    EXPECT_TRUE(r.truncatedAtCapacity);
    EXPECT_EQ(out[999], 0xAB);
    EXPECT_EQ(out[1000], 0x11);
}

TEST(Compression, ExactCapacityIsNotTruncation)
{
    const auto raw = sample(4096);
    const auto frame = ZipCompress(raw);
    std::vector<std::uint8_t> out(raw.size());
    // Output exactly as large as the data is a full decode, not a truncation.
    EXPECT_FALSE(ZipDecompression(frame, out).truncatedAtCapacity);
}

TEST(Compression, DamagedInputsAreErrors)
{
    const auto raw = sample(200000);
    const auto frame = ZipCompress(raw);
    std::vector<std::uint8_t> out(raw.size());

    struct Case
    {
        const char *name;
        std::vector<std::uint8_t> input;
    };
    // A middle byte flipped and a single zero byte appended after the frame; both must throw
    // rather than return a partial result.
    std::vector<std::uint8_t> flipped = frame;
    flipped[flipped.size() / 2] ^= 0xFF;
    std::vector<std::uint8_t> trailing = frame;
    trailing.push_back(0);
    const Case cases[] = {
        {"empty", {}},
        {"random bytes", sample(3000)},
        {"truncated", std::vector<std::uint8_t>(frame.begin(), frame.begin() + frame.size() / 2)},
        {"flipped byte", flipped},
        {"data after the frame", trailing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ZipDecompression(c.input, out), CompressionError);
    }
}

TEST(Compression, ProgressClimbsToTheWholeInBothDirections)
{
    // Large enough for several steps, with a tail shorter than one.
    const auto raw = sample(5 * 1024 * 1024 + 12345);
    using Report = std::pair<std::size_t, std::size_t>;
    std::vector<Report> packed;
    const auto frame = ZipCompress(raw, kProjectCompressionLevel,
                                   [&](std::size_t done, std::size_t total) {
                                       packed.emplace_back(done, total);
                                   });
    std::vector<Report> unpacked;
    // The room is 4096 bytes larger than the data, so a report total equal to raw.size() shows the
    // frame's size was used, not the room.
    std::vector<std::uint8_t> out(raw.size() + 4096);
    const auto result = ZipDecompression(frame, out, [&](std::size_t done, std::size_t total) {
        unpacked.emplace_back(done, total);
    });
    ASSERT_EQ(result.bytesWritten, raw.size());
    // Only the first raw.size() bytes are compared; the spare room is ignored.
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), out.begin())) << "reports change no byte";
    for (const auto *reports : {&packed, &unpacked}) {
        ASSERT_GE(reports->size(), 5u) << "a report per megabyte";
        for (std::size_t i = 0; i < reports->size(); ++i) {
            // Against the frame's own size, not the room it was given.
            EXPECT_EQ((*reports)[i].second, raw.size());
            EXPECT_LE((*reports)[i].first, raw.size());
            if (i > 0) {
                EXPECT_GE((*reports)[i].first, (*reports)[i - 1].first);
            }
        }
        EXPECT_EQ(reports->back().first, raw.size());
    }
}

TEST(Compression, ProgressOfAnEmptyInputAndOfAFrameLargerThanItsRoom)
{
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    const auto empty = ZipCompress({}, kProjectCompressionLevel,
                                   [&](std::size_t d, std::size_t t) { reports.emplace_back(d, t); });
    // An empty input still reports once, as 0 of 0.
    EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}}));
    // A frame that announces more than the room: the total is the room, never more.
    const auto raw = sample(3 * 1024 * 1024);
    const auto frame = ZipCompress(raw);
    // The frame holds 3 MiB but the room is 1 MiB plus 7, so the decode is truncated and every
    // total must equal the room.
    std::vector<std::uint8_t> room(1024 * 1024 + 7);
    reports.clear();
    const auto result = ZipDecompression(frame, room, [&](std::size_t d, std::size_t t) {
        reports.emplace_back(d, t);
    });
    EXPECT_TRUE(result.truncatedAtCapacity);
    ASSERT_FALSE(reports.empty());
    for (const auto &[done, total] : reports) {
        EXPECT_EQ(total, room.size());
        EXPECT_LE(done, total);
    }
}

} // namespace
} // namespace atelion
