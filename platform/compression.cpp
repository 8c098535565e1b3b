#include "platform/compression.h"

#include <algorithm>
#include <memory>
#include <string>
#include <zstd.h>

namespace atelion {
namespace {

struct CCtxDeleter
{
    void operator()(ZSTD_CCtx *c) const { ZSTD_freeCCtx(c); }
};
struct DCtxDeleter
{
    void operator()(ZSTD_DCtx *d) const { ZSTD_freeDCtx(d); }
};

constexpr int kMaxWindowLog = 23;
// How much is compressed or decompressed between two progress reports.
constexpr std::size_t kProgressStep = std::size_t{1} << 20;

void check(size_t rc, const char *what)
{
    if (ZSTD_isError(rc)) {
        throw CompressionError(std::string(what) + ": " + ZSTD_getErrorName(rc));
    }
}

// Called when the output is full: tells whether the frame still holds content (which is then
// deliberately not decoded) or only its end. Stops at the first further byte.
bool frameHasMoreContent(ZSTD_DCtx *dctx, ZSTD_inBuffer &in)
{
    for (;;) {
        std::uint8_t probe = 0;
        ZSTD_outBuffer one{&probe, 1, 0};
        const size_t rc = ZSTD_decompressStream(dctx, &one, &in);
        if (ZSTD_isError(rc) || one.pos > 0) {
            return true;
        }
        if (rc == 0) {
            return false;
        }
        if (in.pos == in.size) {
            return true;
        }
    }
}

} // namespace

std::vector<std::uint8_t> ZipCompress(std::span<const std::uint8_t> raw, int level,
                                      const ByteProgress &progress)
{
    std::unique_ptr<ZSTD_CCtx, CCtxDeleter> cctx(ZSTD_createCCtx());
    if (!cctx) {
        throw CompressionError("Compression: out of memory");
    }
    check(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, level), "Compression");
    check(ZSTD_CCtx_setPledgedSrcSize(cctx.get(), raw.size()), "Compression");
    check(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1), "Compression");

    std::vector<std::uint8_t> out(ZSTD_compressBound(raw.size()));
    // The input is handed over a step at a time (the buffer grows; zstd copies what it takes),
    // so the caller hears how far the work is.
    ZSTD_inBuffer in{raw.data(), 0, 0};
    ZSTD_outBuffer dst{out.data(), out.size(), 0};
    size_t remaining = 0;
    bool last = false;
    do {
        in.size = std::min(raw.size(), in.size + kProgressStep);
        last = in.size == raw.size();
        const ZSTD_EndDirective mode = last ? ZSTD_e_end : ZSTD_e_continue;
        do {
            remaining = ZSTD_compressStream2(cctx.get(), &dst, &in, mode);
            check(remaining, "Compression");
        } while ((last ? remaining != 0 : in.pos < in.size) && dst.pos < dst.size);
        if (progress) {
            progress(in.pos, raw.size());
        }
    } while (!last && dst.pos < dst.size);
    if (remaining != 0 || in.pos != raw.size()) {
        throw CompressionError("Compression: output buffer too small");
    }
    out.resize(dst.pos);
    return out;
}

DecompressResult ZipDecompression(std::span<const std::uint8_t> frame, std::span<std::uint8_t> out,
                                  const ByteProgress &progress)
{
    if (frame.empty()) {
        throw CompressionError("Decompression: the file is empty");
    }
    std::unique_ptr<ZSTD_DCtx, DCtxDeleter> dctx(ZSTD_createDCtx());
    if (!dctx) {
        throw CompressionError("Decompression: out of memory");
    }
    // A frame may ask for a window of up to 2^31 bytes; project files are written with a 2 MB
    // window, so anything far larger is refused instead of allocated.
    check(ZSTD_DCtx_setParameter(dctx.get(), ZSTD_d_windowLogMax, kMaxWindowLog), "Decompression");

    // What the frame says it holds is only a guess for the progress, never a size to trust.
    const unsigned long long announced = ZSTD_getFrameContentSize(frame.data(), frame.size());
    const std::size_t total = announced == ZSTD_CONTENTSIZE_UNKNOWN ||
                                      announced == ZSTD_CONTENTSIZE_ERROR || announced > out.size()
                                  ? out.size()
                                  : static_cast<std::size_t>(announced);
    ZSTD_inBuffer in{frame.data(), frame.size(), 0};
    // The output is opened a step at a time, so the caller hears how far the work is.
    ZSTD_outBuffer dst{out.data(), std::min(out.size(), kProgressStep), 0};
    for (;;) {
        const size_t rc = ZSTD_decompressStream(dctx.get(), &dst, &in);
        check(rc, "Decompression");
        if (progress) {
            progress(std::min(dst.pos, total), total);
        }
        if (rc == 0) {
            // Frame complete. Anything after it is not ours.
            if (in.pos != in.size) {
                throw CompressionError("Decompression: unexpected data after the frame");
            }
            return {dst.pos, false};
        }
        if (dst.pos == dst.size) {
            if (dst.size < out.size()) {
                dst.size = std::min(out.size(), dst.size + kProgressStep);
                continue;
            }
            return {dst.pos, frameHasMoreContent(dctx.get(), in)};
        }
        if (in.pos == in.size) {
            throw CompressionError("Decompression: the file is truncated");
        }
    }
}

} // namespace atelion
