// One organ of each family from the dialog to the download image: OK stores the record, the
// compiler writes the bytes the encoder tests expect for those values.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "organs/organ_types.h"
#include "organs/ui/address_edit.h"
#include "tests/compiler/image_test_support.h"

#include <QTableWidget>

namespace atelion::test {
namespace {

// Each test runs one organ through the dialog and compares the page's organ records with the bytes
// of the matching encoder case. The parameter named set hides the free function atelion::set,
// which is why the call to it here is written with full qualification.
class DialogToImage : public OrganDialogFixture
{
protected:
    // A fresh page with the organ, the Link 1 protocol's real devices, and the dialog's OK.
    Bytes throughDialog(int protocol, const Organ &organ, const std::function<void(QWidget *)> &set)
    {
        // The page is reset first, so the records hold only this organ.
        freshPage(*store, kPage);
        ::atelion::set(*store, settings::Link1Protocol, static_cast<std::uint16_t>(protocol));
        // The device lists come from the database for the same protocol written into the Link 1
        // setting, so the dialog's device indexes match that protocol.
        lists.link1 = loadLinkDevices(protocolDbPath(), protocol);
        test::place(*store, kPage, organ);
        // The hook captures set by reference; this holds because editOrgan runs the hook before
        // throughDialog returns.
        uiHooks().runDialog = [&](QDialog &d) {
            set(&d);
            return int(QDialog::Accepted);
        };
        // EXPECT rather than ASSERT, so the records are still returned and compared when OK fails.
        EXPECT_TRUE(dialogs->editOrgan(nullptr, kPage, organ.slot));
        return organRecords(*store, kPage);
    }
};

// Sets the four position spins to the shown values, in the order left, top, width, height.
void setPlace(QWidget *d, int left, int top, int width, int height)
{
    spinOf(d, "LeftSpin")->setValue(left);
    spinOf(d, "TopSpin")->setValue(top);
    spinOf(d, "WidthSpin")->setValue(width);
    spinOf(d, "HeightSpin")->setValue(height);
}

TEST_F(DialogToImage, text)
{
    // Encoder case "text with both texts empty"; the alignment (greyed) is the stored one.
    const Bytes bytes = throughDialog(
        10, {.type = 1, .slot = 0, .format = 0x0010, .text1 = "x", .text2 = "y"}, [](QWidget *d) {
            // Both texts are cleared even though the placement held x and y, to match the encoder
            // case with both texts empty.
            setPlace(d, 10, 20, 76, 26);
            swatchOf(d, "BackSwatch")->setColour(0xFFFF00);
            listOf(d, "FontList")->setCurrentIndex(1);
            editOf(d, "Text1Edit")->clear();
            editOf(d, "Text2Edit")->clear();
        });
    EXPECT_EQ(bytes, (Bytes{0x01, 0x0A, 0x00, 0x14, 0x00, 0x4C, 0x00, 0x1A, 0x00, 0x10, 0x01,
                            0xFF, 0x07, 0x00, 0x00, 0x02, 0xD6, 0xD0, 0x02, 'E',  'N'}));
}

TEST_F(DialogToImage, registerOrgan)
{
    // Encoder case "every packed term" with device 0: entry permitted keeps the first device,
    // so the term (operand >> 4) x 0x40000000 adds 8 x 2^30 = 0 modulo 2^32 instead of 2^30.
    const Bytes bytes = throughDialog(10, {.type = 2, .slot = 1, .format = 0x0003}, [](QWidget *d) {
        setPlace(d, 0, 0, 60, 26);
        swatchOf(d, "BackSwatch")->setColour(0x0000FF);
        swatchOf(d, "FrontSwatch")->setColour(0xFFFFFF);
        spinOf(d, "RegisterSpin")->setValue(100);
        listOf(d, "NumberFormatList")->setCurrentIndex(1);
        checkOf(d, "EntryCheck")->setChecked(true);
        spinOf(d, "UpperSpin")->setValue(1000);
        spinOf(d, "LowerSpin")->setValue(-10);
        spinOf(d, "DigitsSpin")->setValue(5);
        spinOf(d, "DecimalsSpin")->setValue(2);
        listOf(d, "BorderList")->setCurrentIndex(1);
        listOf(d, "FontList")->setCurrentIndex(2);
        checkOf(d, "LeadingZeroCheck")->setChecked(true);
        checkOf(d, "PasswordCheck")->setChecked(true);
        spinOf(d, "KeyRegisterSpin")->setValue(300);
        listOf(d, "ConditionList")->setCurrentIndex(2);
        listOf(d, "ActionList")->setCurrentIndex(1);
    });
    EXPECT_EQ(bytes, (Bytes{0x02, 0,    0,    0,    0,    0x3C, 0,    0x1A, 0,    0x03,
                            0x12, 0x00, 0xF8, 0xFF, 0xFF, 0x64, 0x00, 0x5B, 0xE2, 0x2C,
                            0xA1, 0xE8, 0x03, 0,    0,    0xF6, 0xFF, 0xFF, 0xFF, 0x02}));
}

TEST_F(DialogToImage, lamp)
{
    // Encoder case "protocol 4 bit address" at panel x 0 (a dialog stores no position left of
    // the margin), Y1.3 on protocol 4.
    const Bytes bytes =
        throughDialog(4, {.type = 3, .slot = 2, .text1 = "0", .text2 = "1"}, [](QWidget *d) {
            setPlace(d, 0, 295, 20, 20);
            swatchOf(d, "FrontSwatch")->setColour(0x00FF00);
            listOf(d, "DeviceList")->setCurrentIndex(1);
            auto *edit = control<AddressEdit>(d, "AddressEdit");
            // The address is typed as text, then takeText() is called; every AddressEdit in this
            // file is driven with this same pair.
            edit->setText(QStringLiteral("10"));
            edit->takeText();
            spinOf(d, "BitSpin")->setValue(3);
            radioOf(d, "NegativeRadio")->setChecked(true);
            listOf(d, "KindList")->setCurrentIndex(2);
        });
    EXPECT_EQ(bytes, (Bytes{0x03, 0x00, 0x00, 0x27, 0x01, 0x14, 0x00, 0x14, 0x00, 0x00, 0x00,
                            0xE0, 0x07, 0xA3, 0x00, 0xA3, 0x02, 0x03, 0x01, '0',  0x01, '1'}));
}

TEST_F(DialogToImage, trend)
{
    // Encoder case "placement values pulled into the dialog ranges": the dialog stores 63
    // samples where the placement held 256, and keeps the placed mark format 0x30.
    const Bytes bytes = throughDialog(10, {.type = 4, .slot = 3, .optionD = 0x30, .format = 0x0100},
                                      [](QWidget *d) {
                                          setPlace(d, 0, 0, 200, 100);
                                          swatchOf(d, "BackSwatch")->setColour(0xFFFFFF);
                                          spinOf(d, "SourceSpin")->setValue(200);
                                          listOf(d, "DataTypeList")->setCurrentIndex(1);
                                          checkOf(d, "GridCheck")->setChecked(true);
                                          spinOf(d, "FullSpin")->setValue(1000);
                                          spinOf(d, "HorizontalSpin")->setValue(10);
                                          spinOf(d, "VerticalSpin")->setValue(5);
                                          spinOf(d, "IntervalSpin")->setValue(10);
                                          listOf(d, "MarkFontList")->setCurrentIndex(1);
                                      });
    EXPECT_EQ(bytes, (Bytes{0x04, 0, 0, 0,    0,    0xC8, 0,    0x64, 0,    0xFF,
                            0xFF, 0, 0, 0xC8, 0x00, 0x55, 0xF9, 0x4B, 0x04, 0xE8,
                            0x03, 0, 0, 0,    0,    0,    0,    0x0A, 0x00}));
}

TEST_F(DialogToImage, bar)
{
    // Bar on protocol 10 with device index 1. Both limits are ticked as indirect, so registers 501
    // and 502 are set alongside the constants 100 and 0.
    const Bytes bytes = throughDialog(10, {.type = 5, .slot = 4}, [](QWidget *d) {
        setPlace(d, 0, 0, 20, 60);
        swatchOf(d, "FrontSwatch")->setColour(0xFF0000);
        listOf(d, "DeviceList")->setCurrentIndex(1);
        spinOf(d, "RegisterSpin")->setValue(500);
        listOf(d, "DataTypeList")->setCurrentIndex(1);
        listOf(d, "DirectionList")->setCurrentIndex(2);
        listOf(d, "PatternList")->setCurrentIndex(3);
        checkOf(d, "FullIndirectCheck")->setChecked(true);
        checkOf(d, "ZeroIndirectCheck")->setChecked(true);
        spinOf(d, "FullSpin")->setValue(100);
        spinOf(d, "ZeroSpin")->setValue(0);
        spinOf(d, "FullRegisterSpin")->setValue(501);
        spinOf(d, "ZeroRegisterSpin")->setValue(502);
    });
    EXPECT_EQ(bytes,
              (Bytes{0x05, 0,    0,    0, 0, 0x14, 0, 0x3C, 0, 0, 0,    0x1F, 0x00, 0xF4, 0x01,
                     0x27, 0x05, 0x64, 0, 0, 0,    0, 0,    0, 0, 0xF5, 0x01, 0xF6, 0x01}));
}

TEST_F(DialogToImage, bitSwitch)
{
    // Bit switch on protocol 4: device index 2, address 20, bit 5, with the password and invisible
    // boxes ticked and key list index 4.
    const Bytes bytes =
        throughDialog(4, {.type = 34, .slot = 12, .format = 0x0000}, [](QWidget *d) {
            setPlace(d, 0, 0, 80, 32);
            listOf(d, "DeviceList")->setCurrentIndex(2);
            auto *edit = control<AddressEdit>(d, "AddressEdit");
            edit->setText(QStringLiteral("20"));
            edit->takeText();
            spinOf(d, "BitSpin")->setValue(5);
            checkOf(d, "PasswordCheck")->setChecked(true);
            checkOf(d, "InvisibleCheck")->setChecked(true);
            listOf(d, "KeyList")->setCurrentIndex(4);
            listOf(d, "BorderList")->setCurrentIndex(1);
            listOf(d, "FontList")->setCurrentIndex(0);
            radioOf(d, "AlternateRadio")->click();
            editOf(d, "Text1Edit")->setText(QStringLiteral("Go"));
            // Only text1 carries text; text2 is cleared.
            editOf(d, "Text2Edit")->clear();
        });
    EXPECT_EQ(bytes, (Bytes{0x22, 0, 0,    0,   0,   0x50, 0,   0x20, 0,    0x00, 0x10, 0,   0,
                            0,    0, 0x02, 'G', 'o', 0x01, 'K', 0x45, 0x01, 0x75, 0xC2, 0x0D}));
}

TEST_F(DialogToImage, dateExpandedFromItsLayout)
{
    // Expansion case "date layout 0, font 0, no border": frame, separator, year, month, day.
    const Bytes colours = {0xFF, 0xFF, 0x00, 0x00};
    // The placed operand 2 and format 0x2100 are overridden by layout 0, border 0 and font 0
    // before OK.
    const Bytes bytes =
        throughDialog(10, {.type = 10, .slot = 0, .operand = 2, .format = 0x2100}, [](QWidget *d) {
            setPlace(d, 0, 0, 180, 28);
            swatchOf(d, "BackSwatch")->setColour(0xFFFFFF);
            swatchOf(d, "FrontSwatch")->setColour(0x000000);
            radioOf(d, "Layout0Radio")->click();
            listOf(d, "BorderList")->setCurrentIndex(0);
            listOf(d, "FontList")->setCurrentIndex(0);
        });
    // The date organ's own record comes first; the pieces its layout expands into follow in order,
    // each followed by the same four colour bytes.
    Bytes expected = {0x14, 0,    0,    0,    0,    0xB4, 0, 0x1C, 0, 0xFF,
                      0xFF, 0x08, 0x00, 0x10, 0x10, 0,    0, 0,    0};
    // Appends one piece to the expected bytes, keeping the order in which the image lists them.
    const auto append = [&expected](const Bytes &b) {
        expected.insert(expected.end(), b.begin(), b.end());
    };
    append({0x01, 37, 0, 0, 0, 32, 0, 26, 0, 0x00, 0x00});
    append(colours);
    append({4, '-', ' ', ' ', '-', 4, '-', ' ', ' ', '-'});
    append({0x02, 0, 0, 0, 0, 38, 0, 26, 0, 0x00, 0x00});
    append(colours);
    append({0x98, 0x13, 0x40, 0x80, 0, 0, 0x33, 0x08, 0, 0, 0, 0, 0, 0, 196});
    append({0x02, 42, 0, 0, 0, 22, 0, 26, 0, 0x00, 0x00});
    append(colours);
    append({0x97, 0x13, 0x20, 0x80, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 197});
    append({0x02, 69, 0, 0, 0, 22, 0, 26, 0, 0x00, 0x00});
    append(colours);
    append({0x95, 0x13, 0x20, 0x80, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 199});
    EXPECT_EQ(bytes, expected);
}

TEST_F(DialogToImage, scale)
{
    // Encoder case "scale": five major and four minor ticks to the left, axis, device 3.
    const Bytes bytes =
        throughDialog(10, {.type = 25, .slot = 10, .flags = 0x0001}, [](QWidget *d) {
            setPlace(d, 0, 0, 30, 100);
            swatchOf(d, "FrontSwatch")->setColour(0x000000);
            listOf(d, "DeviceList")->setCurrentIndex(3);
            spinOf(d, "MajorSpin")->setValue(5);
            spinOf(d, "MinorSpin")->setValue(4);
            listOf(d, "DirectionList")->setCurrentIndex(2);
            checkOf(d, "FillCheck")->setChecked(true);
        });
    EXPECT_EQ(bytes, (Bytes{0x19, 0, 0, 0, 0, 0x1E, 0, 0x64, 0, 0, 0, 0x52, 0x40, 0x70, 0x31}));
}

TEST_F(DialogToImage, picture)
{
    // Encoder case "picture on Link 2, device 0 keeps the plain address": the picture number
    // and the Link 2 bit kept, the address typed, visibility control on.
    const Bytes bytes = throughDialog(
        4, {.type = 6, .slot = 5, .width = 16, .height = 16, .operand = 0x82, .paramB = 0x0103},
        [](QWidget *d) {
            // Only left and top are set; the width and height of 16 come from the placement.
            spinOf(d, "LeftSpin")->setValue(0);
            spinOf(d, "TopSpin")->setValue(0);
            checkOf(d, "VisibilityCheck")->setChecked(true);
            auto *edit = control<AddressEdit>(d, "AddressEdit");
            edit->setText(QStringLiteral("7"));
            edit->takeText();
        });
    EXPECT_EQ(bytes, (Bytes{0x06, 0, 0, 0, 0, 0x10, 0, 0x10, 0, 0x03, 0x07, 0x00, 0x92, 0x06}));
}

TEST_F(DialogToImage, dynamicText)
{
    // As the encoder's dynamic text case, with the states written by the dialog: each entry
    // carries its value, list two's values are not sent, and entry permitted keeps device 0.
    const Bytes bytes =
        throughDialog(10, {.type = 7, .slot = 135, .operand = 1, .format = 0x1100}, [](QWidget *d) {
            setPlace(d, 0, 0, 132, 32);
            spinOf(d, "RegisterSpin")->setValue(40);
            checkOf(d, "EntryCheck")->setChecked(true);
            checkOf(d, "PasswordCheck")->setChecked(true);
            spinOf(d, "StateCountSpin")->setValue(3);
            // Writes into an existing cell item of the named state grid; in the calls below column
            // 1 takes a value and column 2 a text.
            const auto cell = [d](const char *grid, int row, int column, const char *text) {
                control<QTableWidget>(d, grid)
                    ->item(row, column)
                    ->setText(QString::fromLatin1(text));
            };
            cell("StateGrid1", 0, 1, "16");
            cell("StateGrid1", 0, 2, "Run");
            cell("StateGrid1", 1, 2, "Go");
            cell("StateGrid1", 2, 1, "165");
            // Grid 2 gets texts only, since the comment above says its values are not sent.
            cell("StateGrid2", 0, 2, "Stop");
            cell("StateGrid2", 1, 2, "Go!");
        });
    EXPECT_EQ(bytes, (Bytes{0x07, 0,   0,    0,    0,    0x84, 0,    0x20, 0,    0x00, 0x11, 0,
                            0,    0,   0,    0x28, 0x00, 0x09, 0x88, 0x03, 0x03, 0x10, 0x03, 'R',
                            'u',  'n', 0x01, 0x02, 'G',  'o',  0xA5, 0x00, 0x00, 0x04, 'S',  't',
                            'o',  'p', 0x01, 0x03, 'G',  'o',  '!',  0x02, 0x00}));
}

TEST_F(DialogToImage, functionKey)
{
    // Encoder case "function key", with texts: flags, jump target and function in one byte each.
    QStringList targets;
    // 256 jump targets are listed, so index 12 exists in the jump list.
    for (int i = 0; i < 256; ++i) {
        targets << QString::number(i);
    }
    // The targets are handed to dialogs before throughDialog runs the dialog, so JumpList can take
    // index 12 when the hook sets it.
    dialogs->setJumpList(targets);
    const Bytes bytes = throughDialog(10, {.type = 8, .slot = 6}, [](QWidget *d) {
        setPlace(d, 0, 0, 80, 32);
        editOf(d, "Text1Edit")->setText(QStringLiteral("Go"));
        editOf(d, "Text2Edit")->setText(QStringLiteral("Up"));
        checkOf(d, "PasswordCheck")->setChecked(true);
        radioOf(d, "PageJumpRadio")->click();
        listOf(d, "JumpList")->setCurrentIndex(12);
        listOf(d, "FunctionList")->setCurrentIndex(3);
        listOf(d, "BorderList")->setCurrentIndex(1);
        listOf(d, "FontList")->setCurrentIndex(1);
    });
    EXPECT_EQ(bytes, (Bytes{0x08, 0, 0,    0,    0,    0x50, 0,    0x20, 0,   0x00, 0x11, 0,  0,
                            0,    0, 0x06, 0x0C, 0x03, 0x07, 0x02, 'G',  'o', 0x02, 'U',  'p'}));
}

TEST_F(DialogToImage, asciiChinese)
{
    // ASCII/Chinese organ: device index 1, register 100, length 20, font index 2.
    const Bytes bytes = throughDialog(10, {.type = 9, .slot = 7}, [](QWidget *d) {
        setPlace(d, 0, 0, 132, 32);
        listOf(d, "DeviceList")->setCurrentIndex(1);
        spinOf(d, "RegisterSpin")->setValue(100);
        spinOf(d, "LengthSpin")->setValue(20);
        listOf(d, "FontList")->setCurrentIndex(2);
    });
    EXPECT_EQ(bytes, (Bytes{0x09, 0, 0, 0, 0, 0x84, 0,    0x20, 0,    0x00,
                            0x02, 0, 0, 0, 0, 0x64, 0x00, 0x14, 0x01, 0x08}));
}

} // namespace
} // namespace atelion::test
