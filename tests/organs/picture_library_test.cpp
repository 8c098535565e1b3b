/*
 * Tests PictureLibrary on projects in a scratch directory: connecting makes or takes over the
 * picture database beside the project, rows are numbered by the smallest free ID, picture 0 is
 * kept from deletion and replacement, and pictures are converted, exported, previewed, stretched
 * and added from files or from prepared data. The fixture writes picture files and appends raw
 * rows through RecordDb to model rows the library did not write itself; tests then call
 * ADOConnected again so the library reads them. refusal turns a PictureLibraryError into its
 * two-language message, so each refusal is checked by its text.
 */
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/image_ops.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

// Fills width × height pixels with one colour, three bytes each in r, g, b order; solid(2, 2, ...)
// gives 12 bytes.
RgbImage solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    RgbImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.rgb.insert(image.rgb.end(), {r, g, b});
    }
    return image;
}

class PictureLibraryTest : public ::testing::Test
{
protected:
    std::filesystem::path project() const { return m_dir / "tea.QV3"; }

    // The encoding follows the extension: only ".jpg" gives JPEG, every other name gets BMP bytes.
    std::filesystem::path writePicture(const std::string &name, const RgbImage &image)
    {
        const auto path = m_dir / name;
        const bool jpeg = path.extension() == ".jpg";
        writeFileAtomic(path, jpeg ? encodeJpeg(image) : encodeBmp(image));
        return path;
    }

    // Appends a row directly, as an older program or another tool may have left it.
    void appendRow(long long id, long long pid, const std::string &ext, Blob pic,
                   long long folder = 0)
    {
        // Each call opens the picture database with its password on its own, so rows can be added
        // whether or not m_lib is connected; FName and Note are both "r" plus the extension.
        RecordDb db(pictureDbPathFor(project()), kPictureDbPassword);
        db.append(kPictureTable, {{"ID", id}, {"PID", pid}, {"FName", "r" + ext}, {"Ext", ext},
                                  {"Pic", std::move(pic)}, {"Folder", folder}, {"BMark", 0LL},
                                  {"Pass", std::string()}, {"Note", "r" + ext}});
    }

    // Returns an empty Message when the command succeeds; exceptions other than
    // PictureLibraryError, such as DbError, pass through to the test.
    Message refusal(const std::function<void()> &command)
    {
        try {
            command();
        } catch (const PictureLibraryError &e) {
            return e.message;
        }
        return {};
    }

    test::ScratchDir m_dir;
    // Unconnected until a test calls ADOConnected with the project path.
    PictureLibrary m_lib;
};

TEST_F(PictureLibraryTest, NewProjectGetsTheTemplateWithTheSystemPicture)
{
    m_lib.ADOConnected(project());
    EXPECT_TRUE(std::filesystem::exists(m_dir / "tea.PIC"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "runtime/atelion/QVicData.pdb"));
    ASSERT_EQ(m_lib.list().size(), 1u);
    EXPECT_EQ(m_lib.list()[0].id, 0);
    const PicturePreview p = m_lib.showPicture(0);
    ASSERT_TRUE(p.image);
    EXPECT_EQ(p.image->width, 32);
}

// A library under kOlderLibraryName is taken over when it opens as a database: its rows join the
// list and the older file is removed. A file of 100 bytes of 7 makes ADOConnected throw DbError,
// keeps the older file and creates no .PIC.
TEST_F(PictureLibraryTest, OlderLibraryIsTakenOverOnlyWhenItsCopyIsSound)
{
    const auto older = m_dir / kOlderLibraryName;
    // The template copy gives a sound database that already holds row 0, so row 5 becomes the
    // second listed row.
    std::filesystem::copy_file(ensurePictureTemplate(), older);
    {
        RecordDb db(older, kPictureDbPassword);
        db.append(kPictureTable, {{"ID", 5LL}, {"PID", 1LL}, {"FName", std::string("old.bmp")},
                                  {"Ext", std::string(".bmp")}, {"Pic", encodeBmp(solid(2, 2, 1, 2, 3))}});
    }
    m_lib.ADOConnected(project());
    EXPECT_FALSE(std::filesystem::exists(older));
    ASSERT_EQ(m_lib.list().size(), 2u);
    EXPECT_EQ(m_lib.list()[1].fileName, "old.bmp");

    // A broken older file stays where it is and no library is made from it.
    test::ScratchDir other;
    writeFileAtomic(other / kOlderLibraryName, std::vector<std::uint8_t>(100, 7));
    PictureLibrary lib;
    EXPECT_THROW(lib.ADOConnected(other / "p.QV3"), DbError);
    EXPECT_TRUE(std::filesystem::exists(other / kOlderLibraryName));
    EXPECT_FALSE(std::filesystem::exists(other / "p.PIC"));
}

// add takes the smallest ID that no row holds, counting rows with PID 0 that list does not show:
// rows 0, 1, 2 and 3 give 4. ID 0 is not handed out, so with the system row deleted the first user
// picture is still 1.
TEST_F(PictureLibraryTest, NumberingTakesTheSmallestNumberNoRowUses)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<long long, long long>> rows; // (ID, PID) besides the template's 0
        bool dropSystemPicture;
        long long expected;
    };
    const Case cases[] = {
        {"0, 1, 3 present gives 2", {{1, 1}, {3, 1}}, false, 2},
        {"unlisted rows hold numbers too", {{1, 1}, {2, 0}, {3, 1}}, false, 4},
        {"no picture 0: user pictures still start at 1", {}, true, 1},
    };
    const Blob pic = encodeBmp(solid(2, 2, 9, 9, 9));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the database makes each case start again from the template.
        std::filesystem::remove(pictureDbPathFor(project()));
        m_lib.ADOConnected(project());
        if (c.dropSystemPicture) {
            RecordDb(pictureDbPathFor(project()), kPictureDbPassword).deleteAll(kPictureTable);
        }
        for (const auto &[id, pid] : c.rows) {
            appendRow(id, pid, ".bmp", pic);
        }
        // Reconnecting makes the library read the rows appended directly.
        m_lib.ADOConnected(project());
        EXPECT_EQ(m_lib.add(writePicture("new.bmp", solid(3, 3, 1, 1, 1))), c.expected);
        EXPECT_EQ(m_lib.list().back().id, c.expected);
        // The new row's note is the source file's name.
        EXPECT_EQ(m_lib.row(c.expected)->note, "new.bmp");
    }
}

TEST_F(PictureLibraryTest, SystemPictureIsRefused)
{
    m_lib.ADOConnected(project());
    const auto file = writePicture("x.bmp", solid(2, 2, 0, 0, 0));
    // Both remove and replace of ID 0 throw before anything changes, and row 0 still holds
    // System.bmp afterwards.
    EXPECT_EQ(refusal([&] { m_lib.remove(0); }).zh, "0 是系统保留库 ！");
    EXPECT_EQ(refusal([&] { m_lib.remove(0); }).en, "0 is reserved for the system library!");
    EXPECT_EQ(refusal([&] { m_lib.replace(0, file); }).en, "0 Is reserved for the system library!");
    EXPECT_EQ(m_lib.row(0)->fileName, "System.bmp");
}

// remove compacts the database: after dropping a 300 × 200 bitmap, about 180000 bytes of pixels,
// the file is less than half its old size and the temporary tea.$$$ is gone. The missing ID then
// yields a placeholder message from GainImage but a refusal from showPicture.
TEST_F(PictureLibraryTest, DeleteCompactsAndThePictureBecomesThePlaceholder)
{
    m_lib.ADOConnected(project());
    const long long id = m_lib.add(writePicture("big.bmp", solid(300, 200, 10, 200, 30)));
    EXPECT_TRUE(m_lib.GainImage(id).picture);
    const auto before = std::filesystem::file_size(m_lib.file());
    m_lib.remove(id);
    EXPECT_LT(std::filesystem::file_size(m_lib.file()), before / 2);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "tea.$$$"));
    const GainedImage gained = m_lib.GainImage(id);
    EXPECT_FALSE(gained.picture);
    EXPECT_EQ(gained.placeholder.zh, "图形库中已经不存在该图片 ！");
    EXPECT_EQ(gained.placeholder.en, "Not exist in the graphic library!");
    EXPECT_EQ(refusal([&] { m_lib.showPicture(id); }).zh, "该图片已经不存在 ！");
    // Listing still works, so the library has reopened its connection after compaction.
    ASSERT_EQ(m_lib.list().size(), 1u); // the connection is open again after compaction
}

TEST_F(PictureLibraryTest, ConvertBothWays)
{
    m_lib.ADOConnected(project());
    const long long id = m_lib.add(writePicture("leaf.bmp", solid(16, 8, 0, 128, 0)));
    // conversionFor decides the direction from the name: a .bmp becomes .jpg with two questions to
    // confirm, a .jpg becomes .bmp with one.
    const Conversion question = conversionFor("leaf.bmp");
    EXPECT_TRUE(question.toJpeg);
    ASSERT_EQ(question.questions.size(), 2u);
    EXPECT_EQ(question.questions[0].zh, "您确定将: leaf.bmp\r\r转 换 为: leaf.jpg ？");

    // convert re-encodes the stored blob and rewrites ext, note and fileName together; JPEG is
    // lossy, so the green byte of the first pixel is only checked to within 8 of 128.
    m_lib.convert(id);
    auto r = m_lib.row(id);
    EXPECT_EQ(r->ext, ".jpg");
    EXPECT_EQ(r->note, "leaf.jpg");
    EXPECT_EQ(r->fileName, "leaf.jpg");
    const RgbImage jpeg = decodeJpeg(r->pic);
    EXPECT_EQ(jpeg.width, 16);
    EXPECT_NEAR(jpeg.rgb[1], 128, 8);

    EXPECT_EQ(conversionFor("leaf.jpg").questions.size(), 1u);
    m_lib.convert(id);
    r = m_lib.row(id);
    EXPECT_EQ(r->ext, ".bmp");
    EXPECT_EQ(r->note, "leaf.bmp");
    EXPECT_EQ(decodeBmp(r->pic).height, 8);
    // Nothing was written beside the program or the project.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "leaf.jpg"));
}

// A blob that starts with BM but cannot be decoded makes convert and showPicture refuse with the
// BMP format message and leaves the row as it was, while GainImage simply reports no picture. Row
// 8 shows that ".BMP" is still decoded as a bitmap.
TEST_F(PictureLibraryTest, BrokenBlobGivesTheFormatMessageAndLeavesTheRow)
{
    m_lib.ADOConnected(project());
    const Blob broken{'B', 'M', 1, 2, 3, 4, 5};
    appendRow(7, 1, ".bmp", broken);
    appendRow(8, 1, ".BMP", encodeBmp(solid(4, 2, 1, 2, 3))); // extension compared in lower case
    m_lib.ADOConnected(project());
    EXPECT_EQ(refusal([&] { m_lib.convert(7); }).zh, "BMP 图像格式异常 ！");
    EXPECT_EQ(refusal([&] { m_lib.showPicture(7); }).en, "BMP Image Format Exception");
    EXPECT_EQ(m_lib.row(7)->pic, broken);
    EXPECT_EQ(m_lib.row(7)->ext, ".bmp");
    EXPECT_FALSE(m_lib.GainImage(7).picture);
    EXPECT_EQ(m_lib.showPicture(8).image->width, 4);
}

// exportPicture always appends the stored extension, even to a name that already ends in it, so
// "again.jpg" becomes "again.jpg.jpg"; the file holds the bytes given to add, not a re-encoding. A
// stored extension other than BMP or JPG is refused and nothing is written.
TEST_F(PictureLibraryTest, ExportAppendsTheStoredExtension)
{
    m_lib.ADOConnected(project());
    const auto source = writePicture("photo.jpg", solid(8, 8, 50, 60, 70));
    const long long id = m_lib.add(source);
    struct Case
    {
        const char *name;
        std::string chosen;
        std::string written;
    };
    const Case cases[] = {
        {"name without extension", "out", "out.jpg"},
        {"name already ending in .jpg", "again.jpg", "again.jpg.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = m_lib.exportPicture(id, m_dir / c.chosen);
        EXPECT_EQ(path, m_dir / c.written);
        EXPECT_EQ(readFile(path), readFile(source));
    }
    appendRow(9, 1, ".sh", Blob{'#', '!'});
    EXPECT_EQ(refusal([&] { m_lib.exportPicture(9, m_dir / "x"); }).en,
              "Only BMP or JPG pictures can be used!");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "x.sh"));
}

// add and replace check both the extension and whether the bytes decode: a four-byte .bmp gets the
// format message, and BMP bytes named .png are refused by extension. A refused replace leaves the
// row's note, and a successful one from a JPEG changes ext and note.
TEST_F(PictureLibraryTest, AddAndReplaceRefuseWhatCannotBeShown)
{
    m_lib.ADOConnected(project());
    writeFileAtomic(m_dir / "fake.bmp", std::vector<std::uint8_t>{'B', 'M', 0, 0});
    writeFileAtomic(m_dir / "pic.png", encodeBmp(solid(2, 2, 0, 0, 0)));
    EXPECT_EQ(refusal([&] { m_lib.add(m_dir / "fake.bmp"); }).zh, "BMP 图像格式异常 ！");
    EXPECT_EQ(refusal([&] { m_lib.add(m_dir / "pic.png"); }).en,
              "Only BMP or JPG pictures can be used!");
    EXPECT_EQ(m_lib.list().size(), 1u);

    const long long id = m_lib.add(writePicture("a.bmp", solid(2, 2, 0, 0, 0)));
    EXPECT_EQ(refusal([&] { m_lib.replace(id, m_dir / "fake.bmp"); }).zh, "BMP 图像格式异常 ！");
    EXPECT_EQ(m_lib.row(id)->note, "a.bmp");
    m_lib.replace(id, writePicture("b.jpg", solid(5, 5, 0, 0, 0)));
    EXPECT_EQ(m_lib.row(id)->ext, ".jpg");
    EXPECT_EQ(m_lib.row(id)->note, "b.jpg");
}

// acceptAndRename stores the edited image in the row's old kind and keeps only the last part of
// the new name: "../../etc/turned" becomes "turned.bmp". Nothing lands in the scratch directory.
TEST_F(PictureLibraryTest, AcceptAndRenameKeepsTheOldKindAndOnlyABaseName)
{
    m_lib.ADOConnected(project());
    const long long id = m_lib.add(writePicture("arrow.bmp", solid(6, 3, 255, 0, 0)));
    RgbImage edited = m_lib.showPicture(id).image.value();
    pCircumgyrate90(edited);
    m_lib.acceptAndRename(id, edited, "../../etc/turned");
    const PictureRow r = m_lib.row(id).value();
    EXPECT_EQ(r.note, "turned.bmp");
    EXPECT_EQ(decodeBmp(r.pic), edited);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "turned.bmp"));
}

// A folder row with an empty blob previews with no image but with its note. pictureSizeLine writes
// whole kilobytes, a dot and the leftover bytes: 1536 = 1024 + 512 gives 1.512, and 1000 gives
// 0.1000.
TEST_F(PictureLibraryTest, PreviewOfAFolderRowAndTheSizeLine)
{
    m_lib.ADOConnected(project());
    appendRow(4, 1, ".bmp", Blob{}, 1);
    m_lib.ADOConnected(project());
    const PicturePreview folder = m_lib.showPicture(4);
    EXPECT_FALSE(folder.image);
    EXPECT_EQ(folder.note, "r.bmp");
    EXPECT_EQ(pictureSizeLine(32, 16, 1536), "32(W)*16(H)   1.512 KB");
    EXPECT_EQ(pictureSizeLine(8, 8, 1000), "8(W)*8(H)   0.1000 KB");
    const PicturePreview system = m_lib.showPicture(0);
    // Only the first 18 characters are compared, which end at the "3.54" of the system picture's
    // size.
    EXPECT_EQ(system.sizeLine.substr(0, 18), "32(W)*32(H)   3.54");
}

// stretchPicture accepts widths 8 to 1280 and heights 8 to 1024, both ends included, and throws
// PictureLibraryError with the range message outside them. A one-colour picture stays one colour
// when stretched, so the result can be compared exactly.
TEST_F(PictureLibraryTest, StretchKeepsToTheSizesTheResizeWindowOffers)
{
    struct Case
    {
        const char *name;
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {"smallest", 8, 8, true}, {"largest", 1280, 1024, true}, {"too narrow", 7, 8, false},
        {"too low", 8, 7, false}, {"too wide", 1281, 8, false},  {"too high", 8, 1025, false},
    };
    const RgbImage picture = solid(4, 2, 10, 20, 30);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.accepted) {
            const RgbImage stretched = stretchPicture(picture, c.width, c.height);
            EXPECT_EQ(stretched, solid(c.width, c.height, 10, 20, 30));
        } else {
            EXPECT_EQ(refusal([&] { stretchPicture(picture, c.width, c.height); }).zh,
                      "拉伸尺寸范围: 8 ~ 1280 x 8 ~ 1024 ！");
        }
    }
}

// preparePicture reads and decodes the file once; add and replace take the PreparedPicture and
// store its bytes, so the source file can be deleted first. Replacing ID 0 with prepared data is
// refused as well.
TEST_F(PictureLibraryTest, PreparedPictureIsAddedAndReplacedWithoutTheFileAgain)
{
    m_lib.ADOConnected(project());
    const auto file = writePicture("p.bmp", solid(6, 4, 1, 2, 3));
    PreparedPicture prepared = preparePicture(file);
    EXPECT_EQ(prepared.image, solid(6, 4, 1, 2, 3));
    EXPECT_EQ(prepared.ext, ".bmp");
    std::filesystem::remove(file);
    const long long id = m_lib.add(prepared);
    ASSERT_TRUE(m_lib.row(id).has_value());
    EXPECT_EQ(m_lib.row(id)->note, "p.bmp");
    EXPECT_EQ(m_lib.row(id)->pic, prepared.bytes);

    PreparedPicture other = preparePicture(writePicture("q.jpg", solid(6, 4, 200, 0, 0)));
    m_lib.replace(id, other);
    EXPECT_EQ(m_lib.row(id)->ext, ".jpg");
    EXPECT_EQ(m_lib.row(id)->pic, other.bytes);
    EXPECT_EQ(refusal([&] { m_lib.replace(kSystemPictureId, other); }).zh, "0 是系统保留库 ！");
    // A file that could never be shown is refused before anything is read into the library.
    EXPECT_EQ(refusal([&] { preparePicture(m_dir / "x.png"); }).zh, "只能使用 BMP 或 JPG 图片 ！");
}

} // namespace
} // namespace atelion
