/*
 * Drives the picture library window through its named buttons, with file pickers, yes/no questions
 * and messages answered or recorded by the inherited test::AnsweredDialogs members (chosenFiles,
 * answers, messages, fileRequests). Each test queues its answers before the click that consumes
 * them, then calls settle() so the window's worker thread has finished. SetUp opens a library file
 * in a scratch directory, sets the UI to Chinese so message texts can be compared, and stands in
 * for the name prompt. Results are checked through the window's accessors, through the
 * PictureLibrary, and by reading every row of the picture database directly through rows().
 */
#include "organs/ui/picture_library_window.h"
#include "organs/ui/picture_resize_window.h"
#include "platform/data_dir.h"
#include "platform/file_io.h"
#include "platform/image_ops.h"
#include "tests/support/answered_dialogs.h"
#include "tests/support/scratch_dir.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <deque>

namespace atelion {
namespace {

// A picture whose corners differ, so flips and turns show.
RgbImage corners(int width, int height)
{
    // The buffer holds width*height RGB triplets, all zero, so a 16x16 picture has 768 bytes; only
    // the first pixel's red byte and the last pixel's blue byte are set.
    RgbImage image{width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3), 0)};
    image.rgb[0] = 255; // top left red
    // Index of the last pixel's first byte: for 40x30 the buffer is 3600 bytes, so last is 3597
    // and blue lands on byte 3599.
    const std::size_t last = image.rgb.size() - 3;
    image.rgb[last + 2] = 255; // bottom right blue
    return image;
}

// What the library holds, row by row: number, names and bytes.
using Rows = std::vector<std::tuple<long long, std::string, std::string, Blob>>;

// Each test gets its own scratch directory, library and window, all dropped when the fixture is
// destroyed.
class PictureLibraryWindowTest : public ::testing::Test, protected test::AnsweredDialogs
{
protected:
    void SetUp() override
    {
        // Message and title texts below are compared against Chinese strings, so the language must
        // be set before the window is built.
        setUiLanguage(Language::Chinese);
        // The picture database lives beside this file, at the path pictureDbPathFor derives from
        // it.
        library.ADOConnected(dir / "tea.QV3");
        window = std::make_unique<TMetaFileFrm>(library);
        // Replaces the name prompt: records each proposed name and answers with newName, which
        // stays an empty QString unless the test sets it.
        window->askName = [this](const QString &proposed) {
            proposedNames.push_back(proposed);
            return newName;
        };
        window->show();
        // Showing the window starts a picture load on the worker; an assert here stops the test
        // before its body runs.
        ASSERT_TRUE(settle());
    }

    void TearDown() override { window.reset(); }

    // Waits for the worker thread's picture to land.
    bool settle() const
    {
        // Polls every 5 ms for up to 10 seconds; a timeout returns false so the caller's ASSERT
        // reports a hung worker instead of waiting forever.
        QElapsedTimer clock;
        clock.start();
        while (window->busy() && clock.elapsed() < 10000) {
            QTest::qWait(5);
        }
        return !window->busy();
    }

    void click(const char *button) const
    {
        // Buttons are looked up by object name; a missing one records a fatal failure and returns
        // from click without clicking anything.
        auto *b = window->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    std::filesystem::path writeFile(const std::string &name,
                                    const std::vector<std::uint8_t> &bytes) const
    {
        writeFileAtomic(dir / name, bytes);
        return dir / name;
    }

    long long add(const std::string &name, const RgbImage &image)
    {
        // Only a name ending in ".jpg" is JPEG-encoded; any other name gets a bitmap.
        const bool jpeg = name.ends_with(".jpg");
        // The file is queued before the click so the Add button's file picker is answered with it.
        chosenFiles.push_back(QString::fromStdString(
            writeFile(name, jpeg ? encodeJpeg(image) : encodeBmp(image)).string()));
        click("AddButton");
        EXPECT_TRUE(settle());
        // After an add the window selects the new row, so the selected id is the new picture's id.
        return window->selectedPicture();
    }

    Rows rows() const
    {
        Rows all;
        const RecordDb db(pictureDbPathFor(dir / "tea.QV3"), kPictureDbPassword, true);
        // Every row is read with its id, name, note and bytes, so comparing two Rows checks the
        // whole table at once.
        for (const DbRow &r : db.select(kPictureTable)) {
            all.emplace_back(r.integer("ID"), r.text("FName"), r.text("Note"), r.blob("Pic"));
        }
        return all;
    }

    test::ScratchDir dir;
    PictureLibrary library;
    std::unique_ptr<TMetaFileFrm> window;
    QString newName;
    std::vector<QString> proposedNames;
};

// Each broken file must produce exactly one message and leave the rows, the raw database file and
// the list untouched.
TEST_F(PictureLibraryWindowTest, brokenPictureShowsTheMessageAndLeavesTheLibraryUnchanged)
{
    const std::vector<std::uint8_t> bmp = encodeBmp(corners(16, 16));
    struct Case
    {
        const char *name;
        std::string file;
        std::vector<std::uint8_t> bytes;
        const char *message;
    };
    const Case cases[] = {
        {"jpeg of garbage",
         "broken.jpg",
         {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'g'},
         "JPG 图像格式异常 ！"},
        {"bitmap cut short", "short.bmp", {bmp.begin(), bmp.begin() + 40}, "BMP 图像格式异常 ！"},
        {"empty bitmap", "empty.bmp", {}, "BMP 图像格式异常 ！"},
        {"another kind", "notes.txt", {'h', 'i'}, "只能使用 BMP 或 JPG 图片 ！"},
    };
    const std::filesystem::path pic = pictureDbPathFor(dir / "tea.QV3");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the size check counts only this case's message.
        messages.clear();
        const Rows before = rows();
        // Raw file bytes are compared as well as rows, so any change to the database file fails
        // the case.
        const std::vector<std::uint8_t> fileBefore = readFile(pic);
        const int listed = window->findChild<QTreeWidget *>()->topLevelItemCount();
        chosenFiles.push_back(QString::fromStdString(writeFile(c.file, c.bytes).string()));
        click("AddButton");
        ASSERT_TRUE(settle());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(readFile(pic), fileBefore);
        EXPECT_EQ(window->findChild<QTreeWidget *>()->topLevelItemCount(), listed);
    }
    // The front request is the first case's file picker, which must carry the add title.
    EXPECT_EQ(fileRequests.front().title, QStringLiteral("添加图片:"));
}

TEST_F(PictureLibraryWindowTest, addedPictureIsSelectedWithItsNoteAndSizeLine)
{
    const std::vector<std::uint8_t> bytes = encodeBmp(corners(40, 30));
    const long long id = add("pic.bmp", corners(40, 30));
    EXPECT_TRUE(messages.empty());
    // The new row gets id 1 and the list holds two entries, the added picture being the last.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(window->noteText(), QStringLiteral("pic.bmp"));
    // The size line is built from an independent encoding of the same picture, so it must match
    // the byte count of what was stored.
    EXPECT_EQ(window->sizeText(), QString::fromStdString(pictureSizeLine(40, 30, bytes.size())));
    ASSERT_TRUE(window->previewPicture().has_value());
    EXPECT_EQ(*window->previewPicture(), corners(40, 30));
    ASSERT_EQ(library.list().size(), 2u);
    EXPECT_EQ(library.list().back().fileName, "pic.bmp");
}

TEST_F(PictureLibraryWindowTest, systemPictureIsNeitherDeletedNorReplaced)
{
    window->selectPicture(kSystemPictureId);
    ASSERT_TRUE(settle());
    const Rows before = rows();
    click("DeleteButton");
    click("ReplaceButton");
    ASSERT_EQ(messages.size(), 2u);
    // Delete and Replace each show the reserved-library message, and Replace stops before any file
    // picker opens.
    EXPECT_EQ(messages[0].text, QStringLiteral("0 是系统保留库 ！"));
    EXPECT_EQ(messages[1].text, QStringLiteral("0 是系统保留库 ！"));
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_EQ(rows(), before);
}

TEST_F(PictureLibraryWindowTest, deleteAsksThenRemovesTheRow)
{
    const long long id = add("a.bmp", corners(8, 8));
    // The first No keeps the row; the following Yes removes it and clears the selection to -1.
    answers = {MessageAnswer::No};
    click("DeleteButton");
    EXPECT_EQ(messages.back().text, QStringLiteral("你确定删除 ？"));
    EXPECT_TRUE(library.isListed(id));
    answers = {MessageAnswer::Yes};
    click("DeleteButton");
    EXPECT_FALSE(library.isListed(id));
    EXPECT_EQ(window->selectedPicture(), -1);
}

TEST_F(PictureLibraryWindowTest, declinedFlipRestoresTheStoredPictureAndKeepsTheRow)
{
    add("turn.bmp", corners(20, 10));
    const Rows before = rows();
    click("FlipButton");
    // The rotate choice is picked after FlipButton opens the options and before they are
    // confirmed.
    window->findChild<QRadioButton *>(QStringLiteral("RotateRadio"))->setChecked(true);
    answers = {MessageAnswer::No};
    click("FlipOkButton");
    ASSERT_TRUE(settle());
    EXPECT_EQ(messages.back().text, QStringLiteral("观看转换后之图,(是)接受/(否)舍弃 ？"));
    // After declining, the preview shows the stored picture again, not the turned one.
    EXPECT_EQ(*window->previewPicture(), corners(20, 10));
    EXPECT_EQ(rows(), before);
}

TEST_F(PictureLibraryWindowTest, acceptedFlipIsStoredUnderTheNewName)
{
    const long long id = add("turn.bmp", corners(20, 10));
    click("FlipButton");
    // Horizontal flip is the choice selected by default.
    EXPECT_TRUE(
        window->findChild<QRadioButton *>(QStringLiteral("FlipHorizontalRadio"))->isChecked());
    answers = {MessageAnswer::Yes};
    newName = QStringLiteral("mirrored");
    click("FlipOkButton");
    ASSERT_TRUE(settle());
    ASSERT_EQ(proposedNames.size(), 1u);
    // The prompt proposes the note without its extension ("turn.bmp" gives "turn"); the answer
    // "mirrored" is stored with the extension added back.
    EXPECT_EQ(proposedNames[0], QStringLiteral("turn"));
    const std::optional<PictureRow> row = library.row(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->note, "mirrored.bmp");
    RgbImage expected = corners(20, 10);
    // The expected bytes come from applying the same horizontal exchange to the original picture.
    pHorizontalExchange(expected);
    EXPECT_EQ(decodeStoredPicture(row->ext, row->pic), expected);
    EXPECT_EQ(window->selectedPicture(), id);
}

TEST_F(PictureLibraryWindowTest, stretchTakesTheSizesOfTheResizeWindow)
{
    const long long id = add("small.jpg", corners(16, 12));
    // The hook intercepts every dialog; any dialog other than the resize window is rejected.
    uiHooks().runDialog = [](QDialog &d) {
        auto *sizes = qobject_cast<TBmpExtendFrm *>(&d);
        if (!sizes) {
            return int(QDialog::Rejected);
        }
        // The fields start at the picture's size.
        EXPECT_EQ(sizes->chosenWidth(), 16);
        EXPECT_EQ(sizes->chosenHeight(), 12);
        sizes->findChild<QSpinBox *>(QStringLiteral("WidthSpin"))->setValue(64);
        // The height asked for is too large; the stored height at the end must be capped at
        // kStretchMaxHeight.
        sizes->findChild<QSpinBox *>(QStringLiteral("HeightSpin"))->setValue(2000); // above 1024
        return int(QDialog::Accepted);
    };
    answers = {MessageAnswer::Yes};
    newName = QStringLiteral("wide");
    click("StretchButton");
    ASSERT_TRUE(settle());
    const std::optional<PictureRow> row = library.row(id);
    ASSERT_TRUE(row.has_value());
    // The extension comes from the original "small.jpg", not from the new name.
    EXPECT_EQ(row->note, "wide.jpg");
    const RgbImage stored = decodeStoredPicture(row->ext, row->pic);
    EXPECT_EQ(stored.width, 64);
    EXPECT_EQ(stored.height, kStretchMaxHeight);
}

TEST_F(PictureLibraryWindowTest, okMakesTheSelectedPictureTheChosenOne)
{
    const long long id = add("a.bmp", corners(8, 8));
    // Cancel must leave the chosen picture alone; the window is shown again before selecting.
    window->setChosenPicture(kSystemPictureId);
    click("CancelButton");
    EXPECT_EQ(window->chosenPicture(), kSystemPictureId);
    window->show();
    window->selectPicture(id);
    ASSERT_TRUE(settle());
    click("OkButton");
    EXPECT_EQ(window->chosenPicture(), id);
}

TEST_F(PictureLibraryWindowTest, exportWritesTheStoredBytesUnderTheChosenNamePlusExtension)
{
    const long long id = add("photo.jpg", corners(8, 8));
    // The chosen path has no extension; the window adds the stored picture's one, giving
    // "out.jpg".
    chosenFiles.push_back(QString::fromStdString((dir / "out").string()));
    click("ExportButton");
    // Export writes the stored bytes unchanged, with no re-encoding.
    EXPECT_EQ(readFile(dir / "out.jpg"), library.row(id)->pic);
    EXPECT_EQ(fileRequests.back().filter, QStringLiteral("*.jpg (*.jpg)"));
}

TEST_F(PictureLibraryWindowTest, galleryAddStartsAtTheBundledPicturesAndEachOneLoads)
{
    // Relies on the bundled Gallery folder under the data directory holding Bicycle.bmp, whose
    // preview is 96 pixels wide.
    const std::filesystem::path gallery = dataDir() / "Gallery";
    const QString bicycle = QString::fromStdString((gallery / "Bicycle.bmp").string());
    chosenFiles.push_back(bicycle);
    click("GalleryAddButton");
    ASSERT_TRUE(settle());
    ASSERT_FALSE(fileRequests.empty());
    // The gallery picker must be opened with Bicycle.bmp already proposed.
    EXPECT_EQ(fileRequests.back().proposed, bicycle);
    EXPECT_EQ(window->noteText(), QStringLiteral("Bicycle.bmp"));
    ASSERT_TRUE(window->previewPicture().has_value());
    EXPECT_EQ(window->previewPicture()->width, 96);

    int pictures = 0;
    // Every bundled gallery file must prepare into a picture with a positive width, and there must
    // be at least five.
    for (const auto &entry : std::filesystem::directory_iterator(gallery)) {
        SCOPED_TRACE(entry.path().filename().string());
        const PreparedPicture p = preparePicture(entry.path());
        EXPECT_GT(p.image.width, 0);
        ++pictures;
    }
    EXPECT_GE(pictures, 5);
}

} // namespace
} // namespace atelion

namespace atelion {
namespace {

TEST_F(PictureLibraryWindowTest, compactionRunsOnTheWorkerAndShrinksTheFileKeepingTheRows)
{
    // Three 300x300 bitmaps of about 270000 pixel bytes each, so removing two leaves much free
    // space.
    add("a.bmp", corners(300, 300));
    add("b.bmp", corners(300, 300));
    const long long third = add("c.bmp", corners(300, 300));
    // Rows deleted without compaction leave their pages in the file.
    {
        RecordDb db(pictureDbPathFor(dir / "tea.QV3"), kPictureDbPassword, false);
        // Deleting through a second connection leaves the freed pages inside the file for
        // compaction to reclaim.
        db.execute("DELETE FROM PData WHERE ID <> " + std::to_string(third));
    }
    const Rows before = rows();
    const auto file = pictureDbPathFor(dir / "tea.QV3");
    const auto sizeBefore = std::filesystem::file_size(file);
    std::vector<bool> inUse;
    // Records each libraryInUse signal; the expected sequence is exactly one true then one false.
    QObject::connect(window.get(), &TMetaFileFrm::libraryInUse,
                     [&inUse](bool busy) { inUse.push_back(busy); });

    click("CompactButton");
    // Still busy right after the click shows the click returns before the compaction finishes.
    EXPECT_TRUE(window->busy()) << "the compaction runs on the worker";
    ASSERT_TRUE(settle());

    // With two of three large pictures gone, the file must shrink below half its size while the
    // remaining row stays byte for byte the same.
    EXPECT_LT(std::filesystem::file_size(file), sizeBefore / 2);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(inUse, (std::vector<bool>{true, false}));
    EXPECT_TRUE(messages.empty());
    // The progress window (shown only past half a second) is gone with the work.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("LongWorkDialog")) {
            EXPECT_FALSE(w->isVisible());
        }
    }
    // The button's label must be back to its idle text once the work ends.
    EXPECT_EQ(window->findChild<QPushButton *>(QStringLiteral("CompactButton"))->text(),
              QStringLiteral("压缩图库"));
}

} // namespace
} // namespace atelion
