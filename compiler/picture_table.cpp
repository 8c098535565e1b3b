/*
 * Turns picture library rows into the picture table of the device image. Each row that has a
 * number under kPanelPictureIdLimit and a .bmp or .jpg extension is decoded to RGB, checked
 * against the table's limits and written as width, height and one RGB565 value per pixel.
 * encodePictureTable reserves the count byte first and patches it once every row has been seen.
 * writePictureTable picks the library file through pictureTableSource and passes the query result
 * to encodePictureTable. A picture that cannot be decoded or does not fit ends the compile with a
 * bilingual CompileError naming its number.
 */
#include "compiler/picture_table.h"

#include "compiler/device_image.h"
#include "organs/picture_library.h"
#include "platform/picture_codec.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace atelion {
namespace {

// Width and height are written into 16-bit fields, so 65535 is the largest size accepted in either
// direction.
constexpr long long kMaxFieldValue = std::numeric_limits<std::uint16_t>::max();
constexpr int kMaxPictureCount = 255; // the count is one byte

// Builds the Chinese and English messages together; for example, id 7 gives "Picture 7 cannot be
// compiled: " followed by the reason.
CompileError pictureError(long long id, const std::string &why)
{
    const std::string n = std::to_string(id);
    return CompileError({"图片 " + n + " 无法编译: " + why, "Picture " + n + " cannot be compiled: " + why});
}

// Extensions are compared in lower case, so ".BMP" and ".Jpg" are accepted too. The cast to
// unsigned char keeps tolower defined for bytes above 127.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Reads a little-endian 32-bit value. The caller has to make sure that at + 3 lies inside the
// blob.
std::uint32_t le32(const Blob &b, std::size_t at)
{
    return b[at] | (static_cast<std::uint32_t>(b[at + 1]) << 8) | (static_cast<std::uint32_t>(b[at + 2]) << 16)
           | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// An uncompressed bitmap must hold the rows its header announces; a header that lies about its
// size would otherwise be decoded into a picture of made-up pixels.
void checkBitmapSize(const Blob &pic, long long id)
{
    constexpr std::size_t kInfoHeaderEnd = 34; // through the compression field
    constexpr std::uint32_t kUncompressed = 0;
    if (pic.size() < kInfoHeaderEnd) {
        return; // too short to be a bitmap: the decoder says so
    }
    // Offsets 18, 22, 28, 30 and 10 are the width, height, bits per pixel, compression and pixel
    // data offset fields of the BMP headers.
    const auto width = static_cast<std::int32_t>(le32(pic, 18));
    const auto height = static_cast<std::int32_t>(le32(pic, 22));
    const std::uint32_t bits = pic[28] | (pic[29] << 8);
    // Compressed bitmaps, and headers with a non-positive width, zero height or zero depth, are
    // left for the decoder to judge.
    if (le32(pic, 30) != kUncompressed || width <= 0 || height == 0 || bits == 0) {
        return;
    }
    // A negative height marks a top-down bitmap; in either case its magnitude is the row count.
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // Rows are padded to whole 32-bit words: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
    // bytes per row.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    // The pixel data offset plus all rows must fit in the blob. The sum is taken in 64 bits so
    // that large header values cannot wrap.
    const std::uint64_t needed = le32(pic, 10) + stride * rows;
    if (needed > pic.size()) {
        throw pictureError(id, "the bitmap announces " + std::to_string(width) + " x " + std::to_string(rows)
                                   + " pixels but holds only " + std::to_string(pic.size()) + " bytes");
    }
}

// Decodes one row, or nothing for a row that is neither a bitmap nor a JPEG picture.
std::optional<RgbImage> decodeRow(const DbRow &row, long long id)
{
    // The extension alone chooses the decoder; the blob's contents are not inspected to pick one.
    const std::string ext = lower(row.text("Ext"));
    if (ext != ".bmp" && ext != ".jpg") {
        return std::nullopt;
    }
    const Blob pic = row.blob("Pic");
    if (ext == ".bmp") {
        checkBitmapSize(pic, id);
    }
    try {
        // Decoder failures are rethrown as CompileError so that the message carries the picture
        // number.
        return ext == ".bmp" ? decodeBmp(pic) : decodeJpeg(pic);
    } catch (const PictureError &e) {
        throw pictureError(id, e.what());
    }
}

void writePixels(ImageWriter &out, const RgbImage &picture)
{
    // Multiplies in size_t so that large pictures do not overflow int. The buffer must hold three
    // bytes per pixel, in red, green, blue order.
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.rgb.size() < pixels * 3) {
        throw std::runtime_error("decoded picture is shorter than its size");
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t *p = &picture.rgb[i * 3];
        // Packs each pixel with its first byte lowest before handing it to Rgb565.
        out.u16(Rgb565(p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16)));
    }
}

} // namespace

void encodePictureTable(ImageWriter &out, const std::vector<DbRow> &rows,
                        std::vector<ImagePart> *parts)
{
    // The count is only known after the loop, so a zero byte is written now and patched at countAt
    // afterwards.
    const std::size_t countAt = out.position();
    out.u8(0);
    int count = 0;
    for (const DbRow &row : rows) {
        const long long id = row.integer("ID");
        // Pictures numbered at or above the limit stay in the library but are left out of the
        // table, and they do not add to the count.
        if (id >= kPanelPictureIdLimit) {
            continue;
        }
        const auto picture = decodeRow(row, id);
        if (!picture) {
            continue;
        }
        // Checked before the count, so an oversized picture is reported as oversized even when the
        // table is already full.
        if (picture->width > kMaxFieldValue || picture->height > kMaxFieldValue) {
            throw pictureError(id, std::to_string(picture->width) + " x " + std::to_string(picture->height)
                                       + " pixels do not fit the picture table");
        }
        // Raised by the 256th picture that would be written; skipped rows do not use up any of the
        // 255 places.
        if (count == kMaxPictureCount) {
            throw pictureError(id, "more than 255 pictures");
        }
        const std::size_t start = out.position();
        out.u16(static_cast<std::uint32_t>(picture->width));
        out.u16(static_cast<std::uint32_t>(picture->height));
        writePixels(out, *picture);
        if (parts) {
            // Records how far the writer advanced for this picture: the two size fields plus its
            // pixels.
            parts->push_back({id, out.position() - start});
        }
        ++count;
    }
    out.patchU8(countAt, static_cast<std::uint32_t>(count));
}

std::filesystem::path pictureTableSource(const std::filesystem::path &project)
{
    std::filesystem::path file = pictureDbPathFor(project);
    // A project without its own library file compiles with the template's pictures.
    if (!std::filesystem::exists(file)) {
        file = ensurePictureTemplate(); // what attaching the library would copy
    }
    return file;
}

void writePictureTable(ImageWriter &out, const std::filesystem::path &project,
                       std::vector<ImagePart> *parts)
{
    // The library is opened read-only. Only rows whose PID equals kListedPid are encoded, in the
    // order that select returns them.
    const RecordDb db(pictureTableSource(project), kPictureDbPassword, /*readOnly=*/true);
    encodePictureTable(out, db.select(kPictureTable, DbCondition{"PID", static_cast<long long>(kListedPid)}),
                       parts);
}

} // namespace atelion
