/*
 * Converts between file bytes and RgbImage: stb_image decodes and stb_image_write encodes bitmaps,
 * and libjpeg does JPEG both ways. Each decoder checks the announced width and height against
 * kMaxPictureSide and kMaxPicturePixels before allocating the picture, and bitmaps must also be
 * uncompressed and long enough for all their rows. libjpeg reports errors by longjmp back to the
 * setjmp in decodeInto or encodeInto, with the text in JpegErrors; pixel storage is reached
 * through a callback so those frames hold nothing with a destructor. The public functions turn
 * failures into PictureError.
 */
#include "platform/picture_codec.h"

#include <csetjmp>
#include <cstring>
#include <string>

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace atelion {
namespace {

// Keeps stb's own side limit equal to the one checkSize applies, so both refuse the same pictures.
static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

// Takes long long so width × height cannot overflow before the pixel-count comparison.
void checkSize(long long width, long long height, const char *kind)
{
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide
        || width * height > kMaxPicturePixels) {
        throw PictureError(std::string(kind) + " picture size " + std::to_string(width) + " x "
                           + std::to_string(height) + " is not supported");
    }
}

void checkImage(const RgbImage &image)
{
    checkSize(image.width, image.height, "RGB");
    if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
        throw PictureError("RGB buffer does not match the picture size");
    }
}

// --- JPEG through libjpeg-turbo: its errors jump back to the setjmp in decodeInto/encodeInto,
// which hold no objects with destructors.

struct JpegErrors
{
    // Stays the first member: libjpeg only sees a pointer to it, and the handlers cast that
    // pointer back to the whole JpegErrors.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Fills the message buffer, then jumps back to the setjmp; control never returns into libjpeg from
// here.
void jpegErrorExit(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are ignored except the end of the data: a cut file would otherwise be decoded in
// full from nothing (grey rows), which lets a tiny blob cost a huge picture.
void jpegWarning(j_common_ptr cinfo, int level)
{
    // A negative level is a warning; only the end-of-data warning becomes a fatal error.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        jpegErrorExit(cinfo);
    }
}

// A progressive file can carry thousands of tiny scans that take minutes to decode; real
// pictures use a handful.
constexpr long kMaxJpegScans = 256;

// Called by libjpeg while it works; the cast result is read only once is_decompressor shows the
// object really is a decompressor.
void jpegProgress(j_common_ptr cinfo)
{
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > kMaxJpegScans) {
        auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
        constexpr char kTooMany[] = "too many scans";
        static_assert(sizeof kTooMany <= sizeof errors->message);
        std::memcpy(errors->message, kTooMany, sizeof kTooMany);
        std::longjmp(errors->jump, 1);
    }
}

// Lets decodeInto size the caller's picture once the dimensions are known, without holding an
// RgbImage in its own setjmp frame.
struct DecodeTarget
{
    std::uint8_t *(*resize)(void *image, int width, int height);
    void *image;
};

// Returns false with errors->message filled on failure.
bool decodeInto(std::span<const std::uint8_t> bytes, JpegErrors *errors, DecodeTarget target,
                bool *sizeRefused)
{
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&errors->pub);
    errors->pub.error_exit = jpegErrorExit;
    errors->pub.emit_message = jpegWarning;
    // Returns nonzero when an error handler jumps back; the decoder's memory is then released and
    // failure reported.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    const long long w = cinfo.image_width;
    const long long h = cinfo.image_height;
    // Checked before jpeg_start_decompress and before any pixel storage is allocated, so an
    // oversized header costs nothing.
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide
        || w * h > kMaxPicturePixels) {
        *sizeRefused = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Asks for three bytes a pixel, which the row stride below and RgbImage both assume.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::uint8_t *pixels = target.resize(target.image, static_cast<int>(cinfo.output_width),
                                         static_cast<int>(cinfo.output_height));
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    // One scanline per call, each written at its own row offset in the buffer.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Sets the dimensions, allocates a zero-filled buffer of width × height × 3 and returns its start
// for the scanlines.
std::uint8_t *resizeImage(void *p, int width, int height)
{
    auto *image = static_cast<RgbImage *>(p);
    image->width = width;
    image->height = height;
    image->rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    return image->rgb.data();
}

bool encodeInto(const RgbImage &image, int quality, JpegErrors *errors, unsigned char **out,
                unsigned long *outSize)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&errors->pub);
    errors->pub.error_exit = jpegErrorExit;
    // Silences every message while encoding; real errors still go through jpegErrorExit.
    errors->pub.emit_message = [](j_common_ptr, int) {};
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates and grows *out itself; the caller frees it whether or not encoding
    // succeeds.
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // The TRUE restricts quantisation tables to baseline values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is non-const, but the compressor only reads input rows.
        auto *row = const_cast<JSAMPROW>(image.rgb.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Write callback for stb; it may be called several times, each call appending the next chunk.
void appendBytes(void *context, void *data, int size)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(context);
    const auto *p = static_cast<const std::uint8_t *>(data);
    out->insert(out->end(), p, p + size);
}

// Little-endian read with no bounds check: the caller guarantees at + 3 is inside the span. Bytes
// 36 00 00 00 give 54.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16))
           | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// A bitmap must be uncompressed and hold every row its header announces; otherwise a few hundred
// bytes could make the decoder build a picture of millions of pixels out of nothing.
void checkBmpDataLength(std::span<const std::uint8_t> bytes, int width, int height)
{
    // Size of the header after the file header; 12 marks the short form with bits per pixel at
    // offset 24 and no compression field. decodeBmp's 26-byte minimum covers these reads.
    const std::uint32_t headerSize = le32(bytes, 14);
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) {
        bitsPerPixel = le16(bytes, 24);
    } else if (bytes.size() >= 34) {
        bitsPerPixel = le16(bytes, 28);
        compression = le32(bytes, 30);
    } else {
        throw PictureError("Bitmap header is cut short");
    }
    // Only the uncompressed forms are decoded. Checked here because the decoder reads the field
    // as a signed number and lets values of 2^31 and above through.
    constexpr std::uint32_t kRgb = 0, kBitFields = 3;
    if (compression != kRgb && compression != kBitFields) {
        throw PictureError("Bitmap compression " + std::to_string(compression)
                           + " is not supported");
    }
    // Rows are padded to four bytes: width 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes.
    const unsigned long long stride =
        (static_cast<unsigned long long>(width) * bitsPerPixel + 31) / 32 * 4;
    // Pixel data offset from byte 10 plus every row; computed in unsigned long long so a huge
    // header cannot wrap it to a small number.
    const unsigned long long needed = le32(bytes, 10) + stride * static_cast<unsigned>(height);
    if (bytes.size() < needed) {
        throw PictureError("Bitmap data is shorter than its size says");
    }
}

} // namespace

RgbImage decodeBmp(std::span<const std::uint8_t> bytes)
{
    // 26 bytes are enough for the header fields read before the longer-header length check.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') {
        throw PictureError("Not a bitmap file");
    }
    // stb takes the length as int, so larger inputs cannot be passed at all.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw PictureError("Bitmap file too large");
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reads only the header, so the size limits apply before stb allocates any pixels.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        throw PictureError(std::string("Bitmap format error: ") + stbi_failure_reason());
    }
    // A top-down bitmap stores a negative height; guard against a decoder that passes it through
    // (-2^31 has no positive int).
    const long long rows = h < 0 ? -static_cast<long long>(h) : h;
    checkSize(w, rows, "Bitmap");
    checkBmpDataLength(bytes, w, static_cast<int>(rows));
    // The final 3 asks for RGB output whatever the file's channel count.
    stbi_uc *pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 3);
    if (pixels == nullptr) {
        throw PictureError(std::string("Bitmap format error: ") + stbi_failure_reason());
    }
    RgbImage image;
    image.width = w;
    image.height = h;
    // Copied into the vector so stb's buffer can be released straight after.
    image.rgb.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(pixels);
    return image;
}

RgbImage decodeJpeg(std::span<const std::uint8_t> bytes)
{
    // A JPEG starts with the FF D8 marker; anything else is refused without starting libjpeg.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        throw PictureError("Not a JPEG file");
    }
    RgbImage image;
    JpegErrors errors{};
    bool sizeRefused = false;
    // A refused size leaves errors.message unset, so the flag chooses which error text is used.
    if (!decodeInto(bytes, &errors, DecodeTarget{resizeImage, &image}, &sizeRefused)) {
        if (sizeRefused) {
            throw PictureError("JPEG picture size is not supported");
        }
        throw PictureError(std::string("JPEG format error: ") + errors.message);
    }
    return image;
}

std::vector<std::uint8_t> encodeBmp(const RgbImage &image)
{
    checkImage(image);
    std::vector<std::uint8_t> out;
    if (!stbi_write_bmp_to_func(appendBytes, &out, image.width, image.height, 3,
                                image.rgb.data())) {
        throw PictureError("Cannot encode the bitmap");
    }
    return out;
}

std::vector<std::uint8_t> encodeJpeg(const RgbImage &image, int quality)
{
    checkImage(image);
    // Accepts 1 to 100 only.
    if (quality < 1 || quality > 100) {
        throw PictureError("JPEG quality must be 1 to 100");
    }
    JpegErrors errors{};
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encodeInto(image, quality, &errors, &buffer, &size);
    std::vector<std::uint8_t> out;
    // Copied before the free below, which also runs on failure because libjpeg may have allocated
    // the buffer before its error.
    if (ok) {
        out.assign(buffer, buffer + size);
    }
    std::free(buffer);
    if (!ok) {
        throw PictureError(std::string("Cannot encode the JPEG picture: ") + errors.message);
    }
    return out;
}

} // namespace atelion
