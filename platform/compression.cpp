#include "platform/compression.h"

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

std::vector<std::uint8_t> ZipCompress(std::span<const std::uint8_t> raw, int level)
{
    std::unique_ptr<ZSTD_CCtx, CCtxDeleter> cctx(ZSTD_createCCtx());
    if (!cctx) {
        throw CompressionError("Compression: out of memory");
    }
    check(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, level), "Compression");
    check(ZSTD_CCtx_setPledgedSrcSize(cctx.get(), raw.size()), "Compression");
    check(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1), "Compression");

    std::vector<std::uint8_t> out(ZSTD_compressBound(raw.size()));
    ZSTD_inBuffer in{raw.data(), raw.size(), 0};
    ZSTD_outBuffer dst{out.data(), out.size(), 0};
    size_t remaining = 0;
    do {
        remaining = ZSTD_compressStream2(cctx.get(), &dst, &in, ZSTD_e_end);
        check(remaining, "Compression");
    } while (remaining != 0 && dst.pos < dst.size);
    if (remaining != 0) {
        throw CompressionError("Compression: output buffer too small");
    }
    out.resize(dst.pos);
    return out;
}

DecompressResult ZipDecompression(std::span<const std::uint8_t> frame, std::span<std::uint8_t> out)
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

    ZSTD_inBuffer in{frame.data(), frame.size(), 0};
    ZSTD_outBuffer dst{out.data(), out.size(), 0};
    for (;;) {
        const size_t rc = ZSTD_decompressStream(dctx.get(), &dst, &in);
        check(rc, "Decompression");
        if (rc == 0) {
            // Frame complete. Anything after it is not ours.
            if (in.pos != in.size) {
                throw CompressionError("Decompression: unexpected data after the frame");
            }
            return {dst.pos, false};
        }
        if (dst.pos == dst.size) {
            return {dst.pos, frameHasMoreContent(dctx.get(), in)};
        }
        if (in.pos == in.size) {
            throw CompressionError("Decompression: the file is truncated");
        }
    }
}

} // namespace atelion
