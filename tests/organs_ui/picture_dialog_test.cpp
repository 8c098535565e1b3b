// The picture dialog: the bit operand stored with or without visibility control, and the
// picture chosen in the library window with its size.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "organs/organ_types.h"
#include "organs/picture_library.h"
#include "organs/ui/address_edit.h"
#include "organs/ui/picture_dialog.h"
#include "organs/ui/plc_device_help.h"
#include "platform/file_io.h"
#include "tests/support/scratch_dir.h"

#include <QPushButton>

namespace atelion::test {
namespace {

// Builds an RGB image with 3 bytes per pixel, all 0x80: 48 x 32 gives 4608 bytes.
RgbImage solid(int width, int height)
{
    RgbImage image{width, height, {}};
    image.rgb.assign(static_cast<std::size_t>(width * height * 3), 0x80);
    return image;
}

// A saved project's library with a 48 x 32 and a 600 x 40 picture; the chooser answers what
// the test sets.
class PictureDialog : public OrganDialogFixture
{
protected:
    void SetUp() override
    {
        OrganDialogFixture::SetUp();
        // The library is given a project file path inside the scratch directory before any picture
        // is added.
        library.ADOConnected(dir.path() / "p.QV3");
        small = addPicture("small.bmp", solid(48, 32));
        wide = addPicture("wide.bmp", solid(600, 40));
        // Both the library and the chooser are callbacks. The chooser records the number it was
        // offered, the organ's current picture, and returns answer, which is -1 until a test sets
        // it.
        pictures.library = [this] { return &library; };
        pictures.choose = [this](long long chosen) {
            offered.push_back(chosen);
            return answer;
        };
        // context() also passes this same pictures member, so a test that changes pictures.library
        // changes what later loads see.
        dialogs->setPictures(pictures);
    }
    // Writes the image as a BMP file and adds it; the number the library returns is what ParamB
    // stores.
    long long addPicture(const char *name, const RgbImage &image)
    {
        const auto file = dir.path() / name;
        writeFileAtomic(file, encodeBmp(image));
        return library.add(file);
    }
    // The cast is only valid for slots holding a picture organ.
    TGroupBoxBmp *loadPicture(int slot) { return static_cast<TGroupBoxBmp *>(load(slot)); }
    QLabel *view(QWidget *d) { return control<QLabel>(d, "PictureView"); }

    ScratchDir dir;
    PictureLibrary library;
    long long small = -1, wide = -1;
    long long answer = -1;
    std::vector<long long> offered;
};

AddressEdit *addressOf(QWidget *d)
{
    return control<AddressEdit>(d, "AddressEdit");
}

TEST_F(PictureDialog, storesTheOperandWithOrWithoutVisibilityControl)
{
    // The operand holds the device index and the bit: device 3 with bit 9 gives 0x39. Device 2 (H)
    // stores bit 15 whatever bit is set, so 3 gives 0x2F. Unticking disables the device controls,
    // yet the operand shown is still stored.
    struct Case
    {
        const char *name;
        bool visibility;
        int device, bit;
        int operand;
    } cases[] = {
        {"visibility by a word.bit device", true, 3, 9, 0x39},
        {"unticked still stores the operand shown", false, 3, 4, 0x34},
        {"a hexadecimal device stores bit 15", true, 2, 3, 0x2F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::Picture);
        // ParamB holds the picture number, truncated to 16 bits by this cast.
        store->set(kPage, col::OrganParamB, slot, static_cast<std::uint16_t>(small));
        const auto change = [&c](OrganDialog *d) {
            checkOf(d, "VisibilityCheck")->setChecked(c.visibility);
            EXPECT_EQ(listOf(d, "DeviceList")->isEnabled(), c.visibility);
            EXPECT_EQ(addressOf(d)->isEnabled(), c.visibility);
            listOf(d, "DeviceList")->setCurrentIndex(c.device);
            addressOf(d)->setText(QStringLiteral("42"));
            addressOf(d)->takeText();
            spinOf(d, "BitSpin")->setValue(c.bit);
        };
        const auto expect = [&c](SlotColumns &e) {
            e.optionB = c.visibility ? 1 : 0;
            e.address = c.device == 2 ? 0x42 : 42;
            e.operand = c.operand;
        };
        // The size fields are the picture's, not the common values.
        OrganDialog *d = load(slot);
        change(d);
        EXPECT_FALSE(spinOf(d, "WidthSpin")->isEnabled());
        // The expected values are taken from the slot as placed, not from CommonValues. Only left
        // is set, because the width spin is disabled; 100 is stored as 105.
        SlotColumns expected = columns(slot);
        expect(expected);
        spinOf(d, "LeftSpin")->setValue(100);
        expected.left = 105;
        ASSERT_TRUE(ok(d, slot));
        EXPECT_EQ(columns(slot), expected);
    }
}

TEST_F(PictureDialog, choosingAPictureTakesItsSizeAndCancelStoresNothing)
{
    const int slot = place(organ::Picture);
    store->set(kPage, col::OrganParamB, slot, std::uint16_t{0});
    const auto before = pageBytes();
    // runDialog stands in for the modal run. Inside, the chooser returns small, the size spins and
    // the view take 48 x 32, and the dialog is rejected.
    uiHooks().runDialog = [&](QDialog &d) {
        answer = small;
        static_cast<TGroupBoxBmp &>(static_cast<OrganDialog &>(d)).choosePicture();
        EXPECT_EQ(spinOf(&d, "WidthSpin")->value(), 48);
        EXPECT_EQ(spinOf(&d, "HeightSpin")->value(), 32);
        EXPECT_EQ(view(&d)->pixmap().size(), QSize(48, 32));
        return int(QDialog::Rejected);
    };
    // Rejecting returns false and writes nothing. The chooser was offered the stored picture
    // number 0.
    EXPECT_FALSE(dialogs->editOrgan(nullptr, kPage, slot));
    EXPECT_EQ(offered, std::vector<long long>{0});
    EXPECT_EQ(pageBytes(), before);

    // The same choice with OK.
    uiHooks().runDialog = [&](QDialog &d) {
        // answer is still small from the first run, so OK stores that picture and its 48 x 32
        // size.
        static_cast<TGroupBoxBmp &>(static_cast<OrganDialog &>(d)).choosePicture();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(dialogs->editOrgan(nullptr, kPage, slot));
    EXPECT_EQ(columns(slot).paramB, small);
    EXPECT_EQ(columns(slot).width, 48);
    EXPECT_EQ(columns(slot).height, 32);
}

TEST_F(PictureDialog, chooserAnswers)
{
    struct Case
    {
        const char *name;
        long long stored, answer;
        long long kept;
        int width, height;
    } cases[] = {
        {"a picture wider than the canvas keeps its own size", small, wide, wide, 600, 40},
        {"no row selected keeps the organ's picture and takes its size", small, -1, small, 48, 32},
        {"a number the organ cannot hold keeps its picture", small, 70000, small, 48, 32},
        {"an unlisted picture leaves the size as stored", 77, 77, 77, 16, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases show what the chooser keeps. A picture 600 wide, wider than the 480 canvas,
        // still keeps its own size. -1 keeps the stored picture and takes its 48 x 32 size. 70000
        // does not fit ParamB's 16 bits, so the old picture is kept. 77 is not in the library, so
        // the placed 16 x 16 stays.
        const int slot = place(organ::Picture); // 16 x 16
        store->set(kPage, col::OrganParamB, slot, static_cast<std::uint16_t>(c.stored));
        answer = c.answer;
        TGroupBoxBmp *d = loadPicture(slot);
        d->choosePicture();
        EXPECT_EQ(d->chosenPicture(), c.kept);
        ASSERT_TRUE(ok(d, slot));
        EXPECT_EQ(columns(slot).paramB, c.kept);
        EXPECT_EQ(columns(slot).width, c.width);
        EXPECT_EQ(columns(slot).height, c.height);
    }
}

TEST_F(PictureDialog, showsThePictureOrThePlaceholder)
{
    const int slot = place(organ::Picture);
    store->set(kPage, col::OrganParamB, slot, static_cast<std::uint16_t>(wide));
    QWidget *d = load(slot);
    EXPECT_EQ(view(d)->pixmap().size(), QSize(600, 40));
    EXPECT_EQ(view(d)->toolTip(), QString::fromUtf8("双击更换图片"));
    // Picture 99 is not in the library, so the view shows the placeholder text instead of a
    // pixmap.
    store->set(kPage, col::OrganParamB, slot, std::uint16_t{99});
    d = load(slot);
    EXPECT_TRUE(view(d)->pixmap().isNull());
    EXPECT_EQ(view(d)->text(), QString::fromUtf8("图形库中已经不存在该图片 ！"));
    // Without an attached library every number shows the placeholder.
    pictures.library = [] { return static_cast<const PictureLibrary *>(nullptr); };
    store->set(kPage, col::OrganParamB, slot, static_cast<std::uint16_t>(small));
    d = load(slot);
    EXPECT_TRUE(view(d)->pixmap().isNull());
}

TEST_F(PictureDialog, formDefaultsBeforeTheFirstLoad)
{
    // The dialog is fetched by family without any load: the address shows 7FF, the bit is 15 and
    // visibility is unticked.
    OrganDialog *d = dialogs->dialog(DialogFamily::Picture);
    EXPECT_EQ(addressOf(d)->text(), QStringLiteral("7FF"));
    EXPECT_EQ(spinOf(d, "BitSpin")->value(), 15);
    EXPECT_FALSE(checkOf(d, "VisibilityCheck")->isChecked());
}

TEST_F(PictureDialog, helpAlwaysShowsTheDevicesOfLinkOne)
{
    set(*store, settings::Link1Protocol, std::uint16_t{10});
    set(*store, settings::Link2Protocol, std::uint16_t{1});
    std::vector<std::string> opened;
    setHelpOpener([&](const std::filesystem::path &p) { opened.push_back(p.filename().string()); });
    const int slot = place(organ::Picture);
    // The help page still follows Link 1's protocol 10, although Link 2 has protocol 1 and the
    // operand names Link 2.
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 0, true)); // Link 2
    OrganDialog *d = load(slot);
    checkOf(d, "VisibilityCheck")->setChecked(true);
    control<QPushButton>(d, "HelpButton")->click();
    // The opener is cleared before the assertions, so a failed ASSERT cannot leave it set for
    // later tests.
    setHelpOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "Device10.htm");
}

} // namespace
} // namespace atelion::test
