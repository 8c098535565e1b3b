#pragma once

#include "model/message.h"
#include "model/record_db.h"
#include "platform/picture_codec.h"

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The project's picture library "name.PIC" (table PData, one row per picture). Picture organs
// refer to a picture by its number ("ID"); number 0 is the system library's picture.
namespace atelion {

inline constexpr const char *kPictureDbPassword = "rvnqa.ws";
inline constexpr const char *kPictureTable = "PData";
inline constexpr const char *kPictureTemplateName = "QVicData.pdb";
inline constexpr const char *kOlderLibraryName = "PicData.pdb";
inline constexpr int kSystemPictureId = 0;
inline constexpr int kListedPid = 1;
inline constexpr std::uintmax_t kMaxPictureFileBytes = 16u << 20;
// The sizes the resize window offers.
inline constexpr int kStretchMinSide = 8;
inline constexpr int kStretchMaxWidth = 1280;
inline constexpr int kStretchMaxHeight = 1024;

// A refused or failed library command, with the text to show.
struct PictureLibraryError : std::runtime_error
{
    explicit PictureLibraryError(Message m, const std::string &detail = {})
        : std::runtime_error(detail.empty() ? m.en : m.en + " (" + detail + ")")
        , message(std::move(m))
    {
    }
    Message message;
};

struct ListedPicture
{
    long long id = 0;
    std::string fileName; // "FName", GBK
};

struct PictureRow
{
    long long rowid = 0;
    long long id = 0;
    long long pid = 0;
    std::string fileName, ext, note; // GBK
    Blob pic;
    long long folder = 0;
};

// What the preview shows for one picture: the picture (absent for a folder row), the note
// and the size line "W(W)*H(H)   k.r KB".
struct PicturePreview
{
    std::optional<RgbImage> image;
    std::string note;
    std::string sizeLine;
};

// GainImage's answer: the picture, or the placeholder with its text.
struct GainedImage
{
    std::optional<RgbImage> picture;
    Message placeholder; // set when picture is absent
};

// What "BMP<=>JPG" will do to a picture whose note is `note`, and the questions to ask first.
struct Conversion
{
    bool toJpeg = false;
    std::string newName;
    std::vector<Message> questions;
};

// The picture table of a library file.
inline constexpr const char *kPictureDbSchema =
    "create table PData(ID INTEGER, PID INTEGER, FName TEXT, Ext TEXT, Pic BLOB, "
    "Folder INTEGER, BMark INTEGER, Pass TEXT, Note TEXT)";

std::filesystem::path pictureDbPathFor(const std::filesystem::path &project);
// TempDir()/QVicData.pdb with its system picture 0, created when missing.
std::filesystem::path ensurePictureTemplate();
// "W(W)*H(H)   k.r KB": k = size div 1024, r = size mod 1024 in bytes.
std::string pictureSizeLine(int width, int height, std::size_t blobBytes);
// Decodes a stored picture by its "Ext": a bitmap, else the bitmap less its last two bytes; or
// a JPEG picture. Throws PictureLibraryError with the format message.
RgbImage decodeStoredPicture(std::string_view ext, std::span<const std::uint8_t> pic);
Conversion conversionFor(const std::string &note);
// What the preview shows for a stored row: decodes it unless it is a folder row. Touches no
// library, so a large picture can be decoded away from the user-interface thread. Throws
// PictureLibraryError with the format message.
PicturePreview previewOf(const PictureRow &row);
// Stretches to exactly width x height, the aspect ratio not kept; a size outside
// 8..1280 x 8..1024 throws PictureLibraryError.
RgbImage stretchPicture(const RgbImage &image, int width, int height);

// A picture file read, checked and decoded without touching the library, so that a large one can
// be prepared away from the user-interface thread and then added in a moment.
struct PreparedPicture
{
    std::string name; // file name without folder, GBK as given
    std::string ext;  // ".bmp" or ".jpg"
    Blob bytes;
    RgbImage image;
};
// Throws PictureLibraryError for a kind or content that could never be shown, FileError for a
// file that cannot be read.
PreparedPicture preparePicture(const std::filesystem::path &pictureFile);

// Copies an older "PicData.pdb" to the library name and deletes it only once the copy opens
// and holds the same rows.
void takeOverOlderLibrary(const std::filesystem::path &older, const std::filesystem::path &library);

class PictureLibrary
{
public:
    PictureLibrary() = default;

    // Attaches the library of a project: creates "name.PIC" from an older "PicData.pdb" in the
    // project's folder or from the template when missing, opens it and refills the list.
    void ADOConnected(const std::filesystem::path &project);
    void close();
    bool isOpen() const { return m_db.has_value(); }
    const std::filesystem::path &file() const { return m_file; }

    const std::vector<ListedPicture> &list() const { return m_list; }
    bool isListed(long long id) const;
    std::optional<PictureRow> row(long long id) const;

    PicturePreview showPicture(long long id) const;
    GainedImage GainImage(long long id) const;

    // Each returns the picture's number; refusals throw PictureLibraryError.
    long long add(const std::filesystem::path &pictureFile);
    long long add(PreparedPicture picture);
    void replace(long long id, const std::filesystem::path &pictureFile);
    void replace(long long id, const PreparedPicture &picture);
    void remove(long long id); // then compacts
    // Writes the stored bytes to `chosen` + "Ext"; returns the written path.
    std::filesystem::path exportPicture(long long id, const std::filesystem::path &chosen) const;
    void convert(long long id);
    // Stores an edited preview (invert, flip, rotate, stretch) under `name` + the old note's
    // extension.
    void acceptAndRename(long long id, const RgbImage &edited, const std::string &name);
    void compact();

private:
    RecordDb &db() const;
    void refill();
    long long nextFreeNumber() const;
    void storeFile(long long id, const std::string &name, Blob bytes);
    // Stores bytes already known to decode.
    void storeChecked(long long id, const std::string &name, const std::string &ext,
                      const Blob &bytes);

    std::filesystem::path m_file;
    mutable std::optional<RecordDb> m_db;
    std::vector<ListedPicture> m_list;
};

} // namespace atelion
