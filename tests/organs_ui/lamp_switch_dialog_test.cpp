// The lamp and bit switch dialogs: bit operands in both notations, every field stored.
#include "tests/organs_ui/organ_dialog_fixture.h"
#include "ui/gbk_text_edit.h"

#include "organs/organ_types.h"
#include "organs/ui/address_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStandardItemModel>
#include <QKeyEvent>
#include <QToolButton>

namespace atelion::test {
namespace {

using LampDialog = OrganDialogFixture;
using BitSwitchDialog = OrganDialogFixture;

// Looks up the dialog's address field by object name; every test in this file reaches the field
// through it.
AddressEdit *addressOf(QWidget *d)
{
    return control<AddressEdit>(d, "AddressEdit");
}

// Types `text` into the address field key by key and leaves it.
void typeAddress(AddressEdit *edit, const QString &text)
{
    // Clearing first makes the typed keys replace the old text instead of adding to it.
    edit->clear();
    for (QChar ch : text) {
        // Each character arrives as its own key press, with key code 0 and the character as text,
        // so the field's per-key handling runs as it would for typing.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
    // takeText commits the text the way leaving the field does. A bad entry raises a message and
    // brings back the previous text, as addressFieldInBothNotations shows.
    edit->takeText();
}

// Link, device index, address and bit are written into a fresh slot before the dialog loads.
// change then edits the dialog, and expect adjusts the expected columns.
struct BitCase
{
    const char *name;
    int link, device, address, bit;
    std::function<void(OrganDialog *)> change;
    std::function<void(SlotColumns &)> expect;
};

TEST_F(LampDialog, storesEveryFieldIntoItsColumn)
{
    // In these expectations the operand word holds the bit number in the low four bits, the device
    // index from bit 4 up, and 0x80 for Link 2. For example, device 3 with bit 9 gives 0x39.
    const BitCase cases[] = {
        {"decimal device, every field", 1, 0, 0, 0,
         [](OrganDialog *d) {
             listOf(d, "DeviceList")->setCurrentIndex(1);
             typeAddress(addressOf(d), "200");
             listOf(d, "KindList")->setCurrentIndex(2);
             radioOf(d, "NegativeRadio")->setChecked(true);
             editOf(d, "State1Edit")->setText(QString::fromUtf8("关"));
             editOf(d, "State2Edit")->setText(QStringLiteral("on"));
         },
         [](SlotColumns &e) {
             e.address = 200;
             e.operand = 0x10; // X, the stored bit number kept (no bit field)
             // NegativeRadio is expected in optionB, and KindList index 2 in optionD.
             e.optionB = 1;
             e.optionD = 2;
             e.text1 = gbk("关");
             e.text2 = "on";
         }},
        {"word.bit device stores the bit number", 1, 3, 5, 0,
         [](OrganDialog *d) {
             // Device 3 is a word.bit device, so the bit spin is shown and its value 9 goes into
             // the operand.
             EXPECT_TRUE(spinOf(d, "BitSpin")->isVisibleTo(d));
             spinOf(d, "BitSpin")->setValue(9);
         },
         [](SlotColumns &e) {
             e.address = 5;
             e.operand = 0x39;
         }},
        {"hexadecimal device hides the bit and stores 15", 1, 2, 0x7FF, 3,
         [](OrganDialog *d) {
             EXPECT_EQ(addressOf(d)->text(), QStringLiteral("7FF"));
             // Device 2 is hexadecimal and shows no bit field. The stored bit 3 is replaced by 15,
             // which gives 0x2F.
             EXPECT_FALSE(spinOf(d, "BitSpin")->isVisibleTo(d));
             EXPECT_FALSE(control<QLabel>(d, "DotLabel")->isVisibleTo(d));
         },
         [](SlotColumns &e) {
             e.address = 0x7FF;
             e.operand = 0x2F;
         }},
        {"plain device keeps the stored bit number", 1, 0, 7, 6, [](OrganDialog *) {},
         [](SlotColumns &e) {
             e.address = 7;
             // Device 0 has no bit field, and the stored bit 6 is written back unchanged.
             e.operand = 0x06;
         }},
        {"Link 2 uses the Link 2 devices and keeps the link", 2, 2, 40, 4,
         [](OrganDialog *d) {
             // Entry 2 here comes from Link 2's device list (4X), not Link 1's H. The link list is
             // hidden, so the link stays as stored.
             EXPECT_EQ(listOf(d, "DeviceList")->itemText(2), QStringLiteral("4X"));
             EXPECT_FALSE(listOf(d, "LinkList")->isVisibleTo(d));
             spinOf(d, "BitSpin")->setValue(12);
         },
         [](SlotColumns &e) {
             e.address = 40;
             // 0x80 marks Link 2, 0x20 marks device 2, and 12 is the bit taken from the spin.
             e.operand = 0x80 | 0x20 | 12;
         }},
    };
    for (const BitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::Lamp);
        store->set(kPage, col::OrganAddress, slot, static_cast<std::uint16_t>(c.address));
        store->set(kPage, col::OrganOperand, slot,
                   OrganOperand::make(c.bit, c.device, c.link == 2));
        // columns(slot) is evaluated before expectStored runs, so the expected columns start from
        // the slot as it was placed above.
        expectStored(slot, c.change, c.expect, columns(slot));
    }
}

TEST_F(LampDialog, squareKeepsTheStateTextsAndGreysThem)
{
    const int slot = place(organ::Lamp); // state texts "OFF" and "ON"
    // optionD 1 selects the square kind, which greys out the state texts.
    store->set(kPage, col::OrganOptionD, slot, std::uint8_t{1});
    const SlotColumns before = columns(slot);
    OrganDialog *d = load(slot);
    EXPECT_FALSE(editOf(d, "State1Edit")->isEnabled());
    EXPECT_FALSE(control<QLabel>(d, "State2Label")->isEnabled());
    ASSERT_TRUE(ok(d, slot));
    // OK with the square kind writes nothing new: the greyed OFF and ON texts are kept, and every
    // column matches the snapshot.
    EXPECT_EQ(columns(slot), before);
    // Switching to kind 2 enables the state texts again.
    listOf(d, "KindList")->setCurrentIndex(2);
    EXPECT_TRUE(editOf(d, "State1Edit")->isEnabled());
}

TEST_F(LampDialog, addressFieldInBothNotations)
{
    const int slot = place(organ::Lamp);
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 2, false)); // H, 0..FFF
    store->set(kPage, col::OrganAddress, slot, std::uint16_t{2047});
    OrganDialog *d = load(slot);
    AddressEdit *edit = addressOf(d);
    // 2047 is shown in hexadecimal, zero-padded to the three digits of FFF.
    EXPECT_EQ(edit->text(), QStringLiteral("7FF"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("0 ~ FFF"));
    EXPECT_EQ(control<QLabel>(d, "AddressLabel")->text(), QString::fromUtf8("寄存器号H:"));

    typeAddress(edit, QStringLiteral("aG1")); // G is no hexadecimal digit
    // An invalid character raises exactly one message naming the device and its range, and the
    // field goes back to the last accepted value.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QString::fromUtf8("寄存器号H: \"aG1\" 不是十六进制地址 ！\n范围: 0 ~ FFF"));
    EXPECT_EQ(edit->text(), QStringLiteral("7FF"));
    typeAddress(edit, QStringLiteral("a1"));
    // Lower-case input is accepted, shown in upper case and padded to three digits; its value is
    // 0xA1.
    EXPECT_EQ(edit->text(), QStringLiteral("0A1"));
    EXPECT_EQ(edit->value(), 0xA1);

    edit->setValue(4095);
    control<QToolButton>(d, "AddressUpButton")->click();
    // Pressing up at the top of the range, 4095, stays at FFF; pressing down then gives FFE.
    EXPECT_EQ(edit->text(), QStringLiteral("FFF"));
    control<QToolButton>(d, "AddressDownButton")->click();
    EXPECT_EQ(edit->text(), QStringLiteral("FFE"));

    // The spin buttons take the typed text first.
    edit->setText(QStringLiteral("10"));
    control<QToolButton>(d, "AddressUpButton")->click();
    // The uncommitted "10" is read as hexadecimal 0x10 and stepped to 0x11, shown as 011.
    EXPECT_EQ(edit->text(), QStringLiteral("011"));

    edit->setText(QString());
    edit->takeText();
    // An empty field is taken as 0.
    EXPECT_EQ(edit->text(), QStringLiteral("000"));
    edit->setText(QStringLiteral("FFFF"));
    edit->takeText();
    // FFFF is above the range and is clamped to 4095 rather than refused.
    EXPECT_EQ(edit->value(), 4095);

    listOf(d, "DeviceList")->setCurrentIndex(1); // X: decimal, 0..255
    // Switching to the decimal device X clamps 4095 to its maximum of 255 and redraws it in
    // decimal.
    EXPECT_EQ(edit->value(), 255);
    EXPECT_EQ(edit->text(), QStringLiteral("255"));
    typeAddress(edit, QStringLiteral("1F2"));
    // F is not a decimal digit, so a second message appears and 255 stays.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(edit->text(), QStringLiteral("255"));
}

// Octal inputs were typed and shown as decimal: 789 was taken, 377 became 255 and the hint
// read "0 ~ 255".
TEST_F(LampDialog, octalDeviceIsTypedAndShownInOctal)
{
    // The second device is numbered in octal, so its maximum of 255 is shown and checked as 377.
    lists.link1.B_DeviceNumbering = {"dec", "oct"}; // X: 0 ~ 377
    const int slot = place(organ::Lamp);
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 1, false));
    store->set(kPage, col::OrganAddress, slot, std::uint16_t{17});
    OrganDialog *d = load(slot);
    AddressEdit *edit = addressOf(d);
    EXPECT_EQ(edit->text(), QStringLiteral("17"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("0 ~ 377"));

    // 8 and 9 are not octal digits, so one message appears and 17 is restored.
    typeAddress(edit, QStringLiteral("789"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QString::fromUtf8("寄存器号X: \"789\" 不是八进制地址 ！\n范围: 0 ~ 377"));
    EXPECT_EQ(edit->text(), QStringLiteral("17"));

    edit->setText(QStringLiteral("7"));
    control<QToolButton>(d, "AddressUpButton")->click();
    // The up button counts in octal, so 7 steps to 10.
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    typeAddress(edit, QStringLiteral("377"));
    ASSERT_TRUE(ok(d, slot));
    // The column holds the digits as typed: octal 377 is stored as the number 377, not 255, in the
    // same way that a stored 17 was shown as "17".
    EXPECT_EQ(columns(slot).address, 377);
}

// The lamp's packed word has two bits for the device: the fifth to eighth bit devices are
// listed but cannot be chosen, with the reason below the list; a lamp stored on one keeps it.
TEST_F(LampDialog, onlyTheDevicesTheImageCarriesAreOffered)
{
    lists.link1.B_DeviceName = {"M", "X", "H", "W", "Y", "C"};
    lists.link1.B_DeviceMax = {"7679", "255", "4095", "99", "255", "255"};
    lists.link1.B_DeviceBit = {"0", "0", "-1", "15", "0", "0"};
    const int slot = place(organ::Lamp);
    OrganDialog *d = load(slot);
    QComboBox *devices = listOf(d, "DeviceList");
    const auto *items = qobject_cast<QStandardItemModel *>(devices->model());
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(devices->count(), 6);
    // Index 3 is the last entry that can be chosen. Indices 4 and 5 are listed but appear as
    // disabled items in the combo's standard model.
    EXPECT_TRUE(items->item(3)->isEnabled());
    EXPECT_FALSE(items->item(4)->isEnabled());
    EXPECT_FALSE(items->item(5)->isEnabled());
    EXPECT_FALSE(control<QLabel>(d, "CarriedDevicesNote")->isHidden());
    // Each disabled entry's tooltip repeats the note, so hovering over an entry gives the same
    // reason.
    EXPECT_EQ(items->item(5)->toolTip(), control<QLabel>(d, "CarriedDevicesNote")->text());

    // A lamp already stored on device 5 loads with that device selected, and OK keeps 5 instead of
    // moving it to a device that can be chosen.
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 5, false));
    store->set(kPage, col::OrganAddress, slot, std::uint16_t{12});
    d = load(slot);
    EXPECT_EQ(devices->currentIndex(), 5);
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(OrganOperand::device(columns(slot).operand), 5);
}

TEST_F(LampDialog, pastedTextThatIsNoNumberIsRefusedAndThePreviousAddressStays)
{
    const int slot = place(organ::Lamp);
    store->set(kPage, col::OrganAddress, slot, std::uint16_t{37});
    OrganDialog *d = load(slot);
    AddressEdit *edit = addressOf(d);
    // setText skips key handling, so the invalid characters reach the field; only takeText catches
    // them, and it returns false.
    edit->setText(QStringLiteral("3x7")); // as a paste puts it
    EXPECT_FALSE(edit->takeText());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QString::fromUtf8("寄存器号M: \"3x7\" 不是十进制地址 ！\n范围: 0 ~ 7679"));
    // The previous value 37 comes back, and OK stores 37 rather than a partial reading of the
    // text.
    EXPECT_EQ(edit->text(), QStringLiteral("37"));
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot).address, 37);
}

TEST_F(LampDialog, textLeftInTheAddressFieldDoesNotFollowToTheNextOrgan)
{
    OrganDialog *d = load(place(organ::Lamp));
    // The text is never taken or confirmed before the dialog is used again.
    addressOf(d)->setText(QStringLiteral("zz")); // pasted, then Cancel
    const int next = place(organ::Lamp);
    store->set(kPage, col::OrganAddress, next, std::uint16_t{12});
    // Loading the next organ refills the field from the store without taking the leftover "zz", so
    // no message appears.
    d = load(next);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(addressOf(d)->text(), QStringLiteral("12"));
}

TEST_F(LampDialog, missingDeviceSelectsTheLastAndLowersTheAddress)
{
    const int slot = place(organ::Lamp);
    // Device 6 is not in the list, so the last entry, index 3, is selected; the stored bit is 2.
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(2, 6, false));
    store->set(kPage, col::OrganAddress, slot, std::uint16_t{500});
    OrganDialog *d = load(slot);
    EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 3); // W, 0..99, word.bit
    // 500 exceeds W's maximum of 99 and is lowered to 99, both in the field and on OK.
    EXPECT_EQ(addressOf(d)->text(), QStringLiteral("99"));
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot).address, 99);
    // This is device 3 with the stored bit 2 kept, which gives 0x32.
    EXPECT_EQ(columns(slot).operand, 0x32);
}

TEST_F(BitSwitchDialog, storesEveryFieldIntoItsColumn)
{
    const BitCase cases[] = {
        {"every field", 1, 0, 0, 0,
         [](OrganDialog *d) {
             listOf(d, "DeviceList")->setCurrentIndex(3);
             typeAddress(addressOf(d), "42");
             spinOf(d, "BitSpin")->setValue(11);
             radioOf(d, "HoldRadio")->click();
             listOf(d, "KeyList")->setCurrentIndex(4);
             checkOf(d, "InvisibleCheck")->setChecked(true);
             checkOf(d, "PasswordCheck")->setChecked(true);
             listOf(d, "FontList")->setCurrentIndex(2);
             listOf(d, "BorderList")->setCurrentIndex(1);
             editOf(d, "Text1Edit")->setText(QString::fromUtf8("启动"));
             editOf(d, "Text2Edit")->setText(QStringLiteral("Start"));
         },
         [](SlotColumns &e) {
             e.address = 42;
             e.operand = 0x3B;
             // Hold is expected as operation 2 in paramB, and key entry 4 in paramA.
             e.paramB = 2;
             e.paramA = 4;
             e.optionA = 1;
             e.optionB = 1;
             // Font index 2 and border index 1 give 0x1200, replacing the high byte of the stored
             // 0x0100.
             e.format = 0x1200; // the placed alignment and level (0) kept
             e.text1 = gbk("启动");
             // Text2Edit is stored in shortText1, the field whose 20-byte limit
             // textLengthsAndAddressLabel checks.
             e.shortText1 = "Start";
         }},
        {"alternate stays alternate when the buttons are not touched", 1, 1, 3, 0,
         [](OrganDialog *d) { EXPECT_TRUE(radioOf(d, "AlternateRadio")->isChecked()); },
         [](SlotColumns &e) { e.paramB = 3; }},
        {"an operation without a button is kept", 2, 0, 9, 0,
         [](OrganDialog *d) {
             // Operation 7 matches none of the four buttons, so none is checked and 7 survives OK.
             for (const char *r : {"SetOnRadio", "SetOffRadio", "HoldRadio", "AlternateRadio"}) {
                 EXPECT_FALSE(radioOf(d, r)->isChecked()) << r;
             }
         },
         [](SlotColumns &e) { e.paramB = 7; }},
    };
    // These are the stored operations for each case, read in step with cases through i, so each
    // added case needs a matching entry here.
    int paramB[] = {0, 3, 7};
    int i = 0;
    for (const BitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::BitSwitch);
        store->set(kPage, col::OrganAddress, slot, static_cast<std::uint16_t>(c.address));
        store->set(kPage, col::OrganOperand, slot,
                   OrganOperand::make(c.bit, c.device, c.link == 2));
        store->set(kPage, col::OrganParamB, slot, static_cast<std::uint16_t>(paramB[i++]));
        store->set(kPage, col::OrganFormat, slot, std::uint16_t{0x0100});
        expectStored(slot, c.change, c.expect, columns(slot));
    }
}

TEST_F(BitSwitchDialog, choosingAKeyProposesItsTexts)
{
    struct Case
    {
        Language language;
        int entry;
        const char *text1, *text2;
    } cases[] = {
        {Language::Chinese, 2, "F3 键", "F3 Key"},
        {Language::Chinese, 6, "∧ 键", "∧ Key"},
        {Language::Chinese, 22, "光标焦点", "光标焦点"},
        {Language::English, 22, "Cursor", "Cursor"},
    };
    set(*store, settings::Link1Protocol, std::uint16_t{10}); // 22 keys
    const int slot = place(organ::BitSwitch);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        setUiLanguage(c.language);
        // The same slot is loaded again for each case, so the captions follow the language set
        // just before.
        OrganDialog *d = load(slot);
        QComboBox *keys = listOf(d, "KeyList");
        // 23 entries for the 22 keys of protocol 10.
        ASSERT_EQ(keys->count(), 23);
        keys->setCurrentIndex(c.entry);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted here to trigger the caption proposal.
        emit keys->activated(c.entry);
        EXPECT_EQ(editOf(d, "Text1Edit")->text(), QString::fromUtf8(c.text1));
        EXPECT_EQ(editOf(d, "Text2Edit")->text(), QString::fromUtf8(c.text2));
    }
}

TEST_F(BitSwitchDialog, textLengthsAndAddressLabel)
{
    const int slot = place(organ::BitSwitch);
    OrganDialog *d = load(slot);
    // Limits in the bytes of the store's fields (OrganText1, OrganShortText1).
    EXPECT_EQ(control<GbkTextEdit>(d, "Text1Edit")->maxBytes(), 50);
    EXPECT_EQ(control<GbkTextEdit>(d, "Text2Edit")->maxBytes(), 20);
    // The Chinese label has a space before the device letter, unlike the lamp dialog's label.
    EXPECT_EQ(control<QLabel>(d, "AddressLabel")->text(), QString::fromUtf8("寄存器号 M:"));
    setUiLanguage(Language::English);
    // The dialog is loaded again after the switch so that it picks up the English label.
    d = load(slot);
    EXPECT_EQ(control<QLabel>(d, "AddressLabel")->text(), QStringLiteral("Register M:"));
}

} // namespace
} // namespace atelion::test
