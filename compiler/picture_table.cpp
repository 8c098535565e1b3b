#include "compiler/picture_table.h"

#include "compiler/device_image.h"
#include "organs/picture_library.h"
#include "platform/picture_codec.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace atelion {
namespace {

constexpr long long kMaxFieldValue = std::numeric_limits<std::uint16_t>::max();
constexpr int kMaxPictureCount = 255; // the count is one byte

CompileError pictureError(long long id, const std::string &why)
{
    const std::string n = std::to_string(id);
    return CompileError({"图片 " + n + " 无法编译: " + why, "Picture " + n + " cannot be compiled: " + why});
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Decodes one row, or nothing for a row that is neither a bitmap nor a JPEG picture.
std::optional<RgbImage> decodeRow(const DbRow &row, long long id)
{
    const std::string ext = lower(row.text("Ext"));
    if (ext != ".bmp" && ext != ".jpg") {
        return std::nullopt;
    }
    const Blob pic = row.blob("Pic");
    try {
        return ext == ".bmp" ? decodeBmp(pic) : decodeJpeg(pic);
    } catch (const PictureError &e) {
        throw pictureError(id, e.what());
    }
}

void writePixels(ImageWriter &out, const RgbImage &picture)
{
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.rgb.size() < pixels * 3) {
        throw std::runtime_error("decoded picture is shorter than its size");
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t *p = &picture.rgb[i * 3];
        out.u16(Rgb565(p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16)));
    }
}

} // namespace

void encodePictureTable(ImageWriter &out, const std::vector<DbRow> &rows)
{
    const std::size_t countAt = out.position();
    out.u8(0);
    int count = 0;
    for (const DbRow &row : rows) {
        const long long id = row.integer("ID");
        if (id >= kPanelPictureIdLimit) {
            continue;
        }
        const auto picture = decodeRow(row, id);
        if (!picture) {
            continue;
        }
        if (picture->width > kMaxFieldValue || picture->height > kMaxFieldValue) {
            throw pictureError(id, std::to_string(picture->width) + " x " + std::to_string(picture->height)
                                       + " pixels do not fit the picture table");
        }
        if (count == kMaxPictureCount) {
            throw pictureError(id, "more than 255 pictures");
        }
        out.u16(static_cast<std::uint32_t>(picture->width));
        out.u16(static_cast<std::uint32_t>(picture->height));
        writePixels(out, *picture);
        ++count;
    }
    out.patchU8(countAt, static_cast<std::uint32_t>(count));
}

void writePictureTable(ImageWriter &out, const std::filesystem::path &project)
{
    std::filesystem::path file = pictureDbPathFor(project);
    if (!std::filesystem::exists(file)) {
        file = ensurePictureTemplate(); // what attaching the library would copy
    }
    const RecordDb db(file, kPictureDbPassword, /*readOnly=*/true);
    encodePictureTable(out, db.select(kPictureTable, DbCondition{"PID", static_cast<long long>(kListedPid)}));
}

} // namespace atelion
