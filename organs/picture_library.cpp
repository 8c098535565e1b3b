/*
 * Manages the project's picture library, a password-protected database stored beside the project
 * file with a .PIC extension. ADOConnected opens it, creating it from an older library or a
 * template when it is missing. m_list caches the ID and file name of rows whose PID marks them as
 * listed, and every change rebuilds it through refill. Pictures are decoded before they are
 * stored, so only BMP or JPG bytes that decode reach a row. IDs up to kSystemPictureId cannot be
 * replaced, converted or deleted. Deleting compacts the file by closing and reopening the
 * database.
 */
#include "organs/picture_library.h"

#include "model/project_commit.h"
#include "platform/file_io.h"
#include "platform/image_ops.h"
#include "platform/temp_dir.h"

#include <algorithm>
#include <set>

namespace atelion {
namespace {

// Each message holds the Chinese text first and the English text second.
const Message kNotExist{"该图片已经不存在 ！", "The picture does not already exist!"};
const Message kBmpFormat{"BMP 图像格式异常 ！", "BMP Image Format Exception"};
const Message kJpgFormat{"JPG 图像格式异常 ！", "JPG Image Format Exception"};
const Message kPlaceholder{"图形库中已经不存在该图片 ！", "Not exist in the graphic library!"};
const Message kReservedReplace{"0 是系统保留库 ！", "0 Is reserved for the system library!"};
const Message kReservedDelete{"0 是系统保留库 ！", "0 is reserved for the system library!"};
const Message kNoFileName{"请输入文件名 ！", "Please give the name of a file!"};
const Message kKindRefused{"只能使用 BMP 或 JPG 图片 ！", "Only BMP or JPG pictures can be used!"};

std::string lower(std::string s)
{
    // Casting through unsigned char keeps GBK bytes above 127 out of std::tolower's undefined
    // negative range.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool endsWith(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A name taken from the library or typed by the user, reduced to its last path component.
std::string baseName(const std::string &name)
{
    // Backslashes are split again by hand because filename() treats them as ordinary characters on
    // systems that do not use them as separators. For example, "C:\pics\a.bmp" gives "a.bmp". "."
    // and ".." become empty, so the later kind or name checks refuse them.
    std::string base = std::filesystem::path(name).filename().string();
    if (const auto slash = base.find_last_of("\\"); slash != std::string::npos) {
        base = base.substr(slash + 1);
    }
    return base == "." || base == ".." ? std::string() : base;
}

std::string extensionOf(const std::string &name)
{
    // The result includes the dot and is lower-cased, so "A.JPG" gives ".jpg". A name without an
    // extension gives an empty string, which checkKind refuses.
    return lower(std::filesystem::path(name).extension().string());
}

void checkKind(const std::string &ext)
{
    if (ext != ".bmp" && ext != ".jpg") {
        throw PictureLibraryError(kKindRefused, "extension \"" + ext + "\"");
    }
}

PictureRow rowFrom(const DbRow &r)
{
    PictureRow p;
    p.rowid = r.rowid;
    p.id = r.integer("ID");
    p.pid = r.integer("PID");
    p.fileName = r.text("FName");
    p.ext = r.text("Ext");
    p.note = r.text("Note");
    p.pic = r.blob("Pic");
    p.folder = r.integer("Folder");
    return p;
}

std::string replaceExtension(const std::string &name, const std::string &ext)
{
    // Only the last extension is replaced: "pump.bmp" gives "pump.jpg", and "pump" gives
    // "pump.jpg".
    const std::string current = std::filesystem::path(name).extension().string();
    return name.substr(0, name.size() - current.size()) + ext;
}

} // namespace

std::filesystem::path pictureDbPathFor(const std::filesystem::path &project)
{
    std::filesystem::path file = project;
    file.replace_extension(".PIC");
    return file;
}

std::string pictureSizeLine(int width, int height, std::size_t blobBytes)
{
    // The part after the dot is the byte remainder, not a decimal fraction. For example, 1536
    // bytes shows as "1.512 KB".
    return std::to_string(width) + "(W)*" + std::to_string(height) + "(H)   " +
           std::to_string(blobBytes / 1024) + "." + std::to_string(blobBytes % 1024) + " KB";
}

// The stored extension is matched without regard to case.
RgbImage decodeStoredPicture(std::string_view ext, std::span<const std::uint8_t> pic)
{
    const std::string kind = lower(std::string(ext));
    if (kind == ".bmp") {
        try {
            return decodeBmp(pic);
        } catch (const PictureError &) {
        }
        // The decoder's own error text from both BMP attempts is dropped; only kBmpFormat is
        // thrown.
        try {
            // Some stored bitmaps carry two stray bytes at the end.
            if (pic.size() >= 2) {
                return decodeBmp(pic.first(pic.size() - 2));
            }
        } catch (const PictureError &) {
        }
        throw PictureLibraryError(kBmpFormat);
    }
    if (kind == ".jpg") {
        try {
            return decodeJpeg(pic);
        } catch (const PictureError &e) {
            throw PictureLibraryError(kJpgFormat, e.what());
        }
    }
    throw PictureLibraryError(kKindRefused, "extension \"" + std::string(ext) + "\"");
}

Conversion conversionFor(const std::string &note)
{
    Conversion c;
    // Only ".jpg" and ".JPG" count as JPEG, so a note ending ".Jpg" is converted to JPEG. For
    // example, "valve.bmp" gives toJpeg with the new name "valve.jpg" and a second question
    // warning about colour loss.
    c.toJpeg = !endsWith(note, ".jpg") && !endsWith(note, ".JPG");
    c.newName = replaceExtension(note, c.toJpeg ? ".jpg" : ".bmp");
    const std::string mark = c.toJpeg ? " ？" : " ?";
    c.questions.push_back({"您确定将: " + note + "\r\r转 换 为: " + c.newName + mark,
                           "Are you sure: " + note + "\r\rConversion to: " + c.newName + mark});
    if (c.toJpeg) {
        c.questions.push_back({"由BMP转换为JPG可能会造成颜色信息丢失。\r您要继续吗 ？",
                               "Transition from BMP to JPG may cause some loss of color "
                               "information.\rYou have to continue?"});
    }
    return c;
}

RecordDb &PictureLibrary::db() const
{
    // Every member that reads or writes rows fails here before ADOConnected succeeds or after
    // close.
    if (!m_db) {
        throw PictureLibraryError({"图形库未打开 ！", "The picture library is not open!"});
    }
    return *m_db;
}

void PictureLibrary::close()
{
    m_db.reset();
    m_list.clear();
}

void PictureLibrary::ADOConnected(const std::filesystem::path &project)
{
    // The old handle is released first. Creation happens only when the .PIC file is missing: an
    // older library is taken over if present, otherwise the template is copied. The database is
    // opened and the cache rebuilt only after that.
    close();
    recoverProjectFiles(project);
    m_file = pictureDbPathFor(project);
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec)) {
        const std::filesystem::path older = project.parent_path() / kOlderLibraryName;
        if (std::filesystem::exists(older, ec)) {
            takeOverOlderLibrary(older, m_file);
        } else {
            copyTemplateDatabase(ensurePictureTemplate(), m_file);
        }
    }
    m_db.emplace(m_file, kPictureDbPassword);
    refill();
}

void PictureLibrary::refill()
{
    // The cache is cleared before the select so it never mixes old and new rows.
    m_list.clear();
    for (const DbRow &r :
         db().select(kPictureTable, DbCondition{"PID", static_cast<long long>(kListedPid)})) {
        m_list.push_back({r.integer("ID"), r.text("FName")});
    }
}

bool PictureLibrary::isListed(long long id) const
{
    return std::any_of(m_list.begin(), m_list.end(),
                       [id](const ListedPicture &p) { return p.id == id; });
}

std::optional<PictureRow> PictureLibrary::row(long long id) const
{
    // Several rows can share one ID; only the first is returned here, while storeChecked edits all
    // of them.
    const auto rows = db().select(kPictureTable, DbCondition{"ID", id});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rowFrom(rows.front());
}

PicturePreview PictureLibrary::showPicture(long long id) const
{
    const std::optional<PictureRow> r = row(id);
    if (!r) {
        throw PictureLibraryError(kNotExist, "picture " + std::to_string(id));
    }
    return previewOf(*r);
}

PicturePreview previewOf(const PictureRow &row)
{
    PicturePreview preview;
    preview.note = row.note;
    // A folder row yields only its note, with no image and no size line.
    if (row.folder != 0) {
        return preview;
    }
    RgbImage image = decodeStoredPicture(row.ext, row.pic);
    preview.sizeLine = pictureSizeLine(image.width, image.height, row.pic.size());
    preview.image = std::move(image);
    return preview;
}

GainedImage PictureLibrary::GainImage(long long id) const
{
    // Decoding and lookup errors are turned into the placeholder message, so a caller always gets
    // either an image or kPlaceholder and never an exception. A row that exists but is not listed
    // also gets the placeholder.
    if (!isListed(id)) {
        return {std::nullopt, kPlaceholder};
    }
    try {
        PicturePreview preview = showPicture(id);
        if (preview.image) {
            return {std::move(preview.image), {}};
        }
    } catch (const PictureLibraryError &) {
    }
    return {std::nullopt, kPlaceholder};
}

long long PictureLibrary::nextFreeNumber() const
{
    // Every row holds its number, listed or not; user pictures start at 1.
    std::set<long long> used;
    // All rows are scanned, not only the cached listed ones, so an unlisted row's ID is never
    // handed out again. Gaps are reused: with 1, 2 and 4 taken, 3 is returned.
    for (const DbRow &r : db().select(kPictureTable)) {
        used.insert(r.integer("ID"));
    }
    long long n = kSystemPictureId + 1;
    while (used.count(n) != 0) {
        ++n;
    }
    return n;
}

PreparedPicture preparePicture(const std::filesystem::path &pictureFile)
{
    PreparedPicture p;
    p.name = baseName(pictureFile.string());
    p.ext = extensionOf(p.name);
    // The kind is checked before the file is read, so a file with a refused extension is never
    // opened.
    checkKind(p.ext);
    p.bytes = readFile(pictureFile, kMaxPictureFileBytes);
    p.image = decodeStoredPicture(p.ext, p.bytes); // refuse what could never be shown
    return p;
}

RgbImage stretchPicture(const RgbImage &image, int width, int height)
{
    // Width and height are checked separately against their own maxima, and the message lists both
    // ranges.
    if (width < kStretchMinSide || width > kStretchMaxWidth || height < kStretchMinSide ||
        height > kStretchMaxHeight) {
        const std::string range =
            std::to_string(kStretchMinSide) + " ~ " + std::to_string(kStretchMaxWidth) + " x " +
            std::to_string(kStretchMinSide) + " ~ " + std::to_string(kStretchMaxHeight);
        throw PictureLibraryError(
            {"拉伸尺寸范围: " + range + " ！", "Stretch size range: " + range + "!"});
    }
    return resizeImage(image, width, height);
}

long long PictureLibrary::add(const std::filesystem::path &pictureFile)
{
    return add(preparePicture(pictureFile));
}

long long PictureLibrary::add(PreparedPicture picture)
{
    // The kind is checked again because a PreparedPicture can be built without preparePicture. The
    // new row is listed and not a folder, and its note starts as the file name.
    checkKind(picture.ext);
    const long long id = nextFreeNumber();
    db().append(kPictureTable, {{"ID", id},
                                {"PID", static_cast<long long>(kListedPid)},
                                {"FName", picture.name},
                                {"Ext", picture.ext},
                                {"Pic", std::move(picture.bytes)},
                                {"Folder", 0LL},
                                {"BMark", 0LL},
                                {"Pass", std::string()},
                                {"Note", picture.name}});
    // The cache is rebuilt so isListed and GainImage see the new ID at once.
    refill();
    return id;
}

void PictureLibrary::storeFile(long long id, const std::string &name, Blob bytes)
{
    const std::string ext = extensionOf(name);
    checkKind(ext);
    // The decoded image is discarded; decoding only makes sure undecodable bytes throw before any
    // row is edited.
    decodeStoredPicture(ext, bytes);
    storeChecked(id, name, ext, bytes);
}

void PictureLibrary::storeChecked(long long id, const std::string &name, const std::string &ext,
                                  const Blob &bytes)
{
    const auto rows = db().select(kPictureTable, DbCondition{"ID", id});
    if (rows.empty()) {
        throw PictureLibraryError(kNotExist, "picture " + std::to_string(id));
    }
    // Every row with this ID is edited in one transaction, so either all of them change or none
    // do.
    db().transaction([&] {
        for (const DbRow &r : rows) {
            db().edit(kPictureTable, r.rowid,
                      {{"FName", name}, {"Ext", ext}, {"Pic", bytes}, {"Note", name}});
        }
    });
    refill();
}

void PictureLibrary::replace(long long id, const std::filesystem::path &pictureFile)
{
    if (id <= kSystemPictureId) {
        throw PictureLibraryError(kReservedReplace);
    }
    storeFile(id, baseName(pictureFile.string()), readFile(pictureFile, kMaxPictureFileBytes));
}

void PictureLibrary::replace(long long id, const PreparedPicture &picture)
{
    if (id <= kSystemPictureId) {
        throw PictureLibraryError(kReservedReplace);
    }
    // This overload does not decode again; only the kind is checked before the rows are edited.
    checkKind(picture.ext);
    storeChecked(id, picture.name, picture.ext, picture.bytes);
}

void PictureLibrary::remove(long long id)
{
    if (id <= kSystemPictureId) {
        throw PictureLibraryError(kReservedDelete);
    }
    // Existence is checked first so an unknown ID throws before anything is deleted.
    if (!row(id)) {
        throw PictureLibraryError(kNotExist, "picture " + std::to_string(id));
    }
    db().deleteWhereId(kPictureTable, id);
    refill();
    // Compaction runs after the delete and the cache refill, so a compaction failure leaves the
    // row deleted.
    compact();
}

std::filesystem::path PictureLibrary::exportPicture(long long id,
                                                    const std::filesystem::path &chosen) const
{
    const std::optional<PictureRow> r = row(id);
    if (!r) {
        throw PictureLibraryError(kNotExist, "picture " + std::to_string(id));
    }
    try {
        requireOutputName(chosen);
    } catch (const FileError &e) {
        throw PictureLibraryError(kNoFileName, e.what());
    }
    // The stored extension decides the name; only the two picture kinds are written.
    const std::string ext = lower(r->ext);
    checkKind(ext);
    std::filesystem::path target = chosen;
    target += ext;
    writeFileAtomic(target, r->pic);
    return target;
}

void PictureLibrary::convert(long long id)
{
    if (id <= kSystemPictureId) {
        throw PictureLibraryError(kReservedReplace);
    }
    const std::optional<PictureRow> r = row(id);
    if (!r) {
        throw PictureLibraryError(kNotExist, "picture " + std::to_string(id));
    }
    // The current bytes are decoded first, so a row that cannot be decoded throws before anything
    // changes. The note's extension decides the direction, and storeFile re-checks the new bytes
    // and updates the name, extension and note together.
    const RgbImage image = decodeStoredPicture(r->ext, r->pic);
    const Conversion c = conversionFor(baseName(r->note));
    // Encoded in memory: nothing is written into the program's folder.
    storeFile(id, c.newName, c.toJpeg ? encodeJpeg(image) : encodeBmp(image));
}

void PictureLibrary::acceptAndRename(long long id, const RgbImage &edited, const std::string &name)
{
    if (id <= kSystemPictureId) {
        throw PictureLibraryError(kReservedReplace);
    }
    const std::optional<PictureRow> r = row(id);
    if (!r) {
        throw PictureLibraryError(kNotExist, "picture " + std::to_string(id));
    }
    // The note's extension keeps the format: ".jpg" or ".JPG" is kept exactly and JPEG encoding is
    // used; anything else becomes ".bmp". For example, note "tank.JPG" with name "valve" is stored
    // as "valve.JPG".
    const std::string oldExt = std::filesystem::path(baseName(r->note)).extension().string();
    const bool jpeg = oldExt == ".jpg" || oldExt == ".JPG";
    std::string newName = baseName(name);
    if (newName.empty()) {
        throw PictureLibraryError({"图片名称无效 ！", "The picture name is not valid!"});
    }
    newName += jpeg ? oldExt : ".bmp";
    storeFile(id, newName, jpeg ? encodeJpeg(edited) : encodeBmp(edited));
}

void PictureLibrary::compact()
{
    // The handle is dropped so the file can be compacted. On failure the database is reopened and
    // refilled before throwing, so the library stays usable; the message repeats the library error
    // text in both languages.
    m_db.reset();
    try {
        compactDatabase(m_file, kPictureDbPassword);
    } catch (const std::exception &e) {
        m_db.emplace(m_file, kPictureDbPassword);
        refill();
        throw PictureLibraryError(
            {"Data compression Failure!\r\r" + std::string(e.what()) + "\r数据压缩修复失败 ！",
             "Data compression Failure!\r\r" + std::string(e.what())});
    }
    m_db.emplace(m_file, kPictureDbPassword);
    refill();
}

} // namespace atelion
