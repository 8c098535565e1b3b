// How a picture library file comes to exist: the template with the system picture, and the
// takeover of an older library file.
#include "organs/picture_library.h"

#include "platform/file_io.h"
#include "platform/temp_dir.h"

namespace atelion {
namespace {

// Stored as both FName and Note of picture 0. The Note carries the extension, and that is what
// conversionFor and acceptAndRename read.
constexpr const char *kSystemPictureName = "System.bmp";
constexpr int kSystemPictureSide = 32;

// The system picture: a framed chequered square, small enough to cost nothing in an image.
RgbImage systemPicture()
{
    // The pixel buffer starts empty and grows by three bytes per pixel, row by row, ending at 32 x
    // 32 x 3 = 3072 bytes.
    RgbImage image{kSystemPictureSide, kSystemPictureSide, {}};
    for (int y = 0; y < kSystemPictureSide; ++y) {
        for (int x = 0; x < kSystemPictureSide; ++x) {
            const bool frame = x == 0 || y == 0 || x == kSystemPictureSide - 1
                               || y == kSystemPictureSide - 1;
            // Squares are 8 pixels wide and alternate: pixel (9,3) gives 1 + 0 = 1, which is odd,
            // so it is light, while pixels 0..7 on both axes are dark. Frame pixels are dark
            // whatever their square.
            const bool dark = frame || ((x / 8 + y / 8) % 2 == 0);
            const std::uint8_t v = dark ? 0x30 : 0xE0;
            // Frame pixels get blue 0xC0 over dark red and green 0x30, so the border is bluish
            // while the squares are grey.
            image.rgb.insert(image.rgb.end(), {v, v, static_cast<std::uint8_t>(frame ? 0xC0 : v)});
        }
    }
    return image;
}

std::size_t rowCount(const std::filesystem::path &file)
{
    // A file without the picture table is refused with DbError instead of counting as zero rows,
    // so a file that holds no picture table is never taken over.
    const RecordDb db(file, kPictureDbPassword, true);
    if (!db.hasTable(kPictureTable)) {
        throw DbError(file.string() + " holds no picture table");
    }
    return db.select(kPictureTable).size();
}

} // namespace

std::filesystem::path ensurePictureTemplate()
{
    // The lambda only fills the template's table; it stores picture 0 as a bitmap with the listed
    // PID, no folder, no bookmark and an empty password.
    return ensureTemplateDatabase(kPictureTemplateName, kPictureDbSchema, [](RecordDb &db) {
        const std::vector<std::uint8_t> bytes = encodeBmp(systemPicture());
        db.append(kPictureTable, {{"ID", static_cast<long long>(kSystemPictureId)},
                                  {"PID", static_cast<long long>(kListedPid)},
                                  {"FName", std::string(kSystemPictureName)},
                                  {"Ext", std::string(".bmp")},
                                  {"Pic", Blob(bytes.begin(), bytes.end())},
                                  {"Folder", 0LL},
                                  {"BMark", 0LL},
                                  {"Pass", std::string()},
                                  {"Note", std::string(kSystemPictureName)}});
    });
}

void takeOverOlderLibrary(const std::filesystem::path &older, const std::filesystem::path &library)
{
    // Counting first makes an older file that cannot be opened, or that has no table, throw before
    // anything is written at the library name.
    const std::size_t rows = rowCount(older);
    copyFileAtomic(older, library);
    // If the copy cannot be opened or its row count differs, it is removed so no broken library
    // stays at the library name. The error is then rethrown and the older file is kept.
    try {
        if (rowCount(library) != rows) {
            throw DbError("the copy of " + older.string() + " differs from it");
        }
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(library, ec);
        throw;
    }
    std::error_code ec;
    // The older file is deleted only after the copy matched. A failed delete is ignored through
    // the error code, so the takeover still counts as done.
    std::filesystem::remove(older, ec);
}

} // namespace atelion
