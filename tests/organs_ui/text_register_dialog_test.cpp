// The text and register dialogs: every field stored into its column, the register's rules.
#include "tests/organs_ui/organ_dialog_fixture.h"
#include "tests/support/typed_text.h"
#include "ui/gbk_text_edit.h"

#include "organs/organ_types.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace atelion::test {
namespace {

using TextDialog = OrganDialogFixture;
using RegisterDialog = OrganDialogFixture;

TEST_F(TextDialog, storesEveryFieldIntoItsColumn)
{
    // The font index lands in the 0x0F00 part of the format: font 3 turns 0x0100 into 0x0300. For
    // 0x2215 with font 4, the 0x2000 part and the low 0x05 are dropped while 0x10 stays, giving
    // 0x0410. Without a font choice, 0x0C00 is kept as stored.
    struct Case
    {
        const char *name;
        std::uint16_t storedFormat;
        int font;
        int expectedFormat; // border and level dropped, alignment kept
    } cases[] = {
        {"plain", 0x0100, 3, 0x0300},
        {"border and level are dropped, the greyed alignment kept", 0x2215, 4, 0x0410},
        {"a font the list lacks is kept when untouched", 0x0C00, -1, 0x0C00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::Text);
        store->set(kPage, col::OrganFormat, slot, c.storedFormat);
        // Read before load, so only the texts, the format and the common fields may differ after
        // OK.
        SlotColumns expected = columns(slot);
        OrganDialog *d = load(slot);
        editOf(d, "Text1Edit")->setText(QString::fromUtf8("新文字"));
        editOf(d, "Text2Edit")->setText(QStringLiteral("hello"));
        if (c.font >= 0) {
            listOf(d, "FontList")->setCurrentIndex(c.font);
        }
        const CommonValues common;
        setCommon(d, common);
        ASSERT_TRUE(ok(d, slot));
        expected.text1 = gbk("新文字");
        expected.text2 = "hello";
        expected.format = c.expectedFormat;
        expectCommon(expected, common);
        EXPECT_EQ(columns(slot), expected);
    }
}

TEST_F(TextDialog, textsStopAtFiftyBytesAsTypedWithoutSplittingACharacter)
{
    const int slot = place(organ::Text);
    OrganDialog *d = load(slot);
    for (const char *field : {"Text1Edit", "Text2Edit"}) {
        SCOPED_TRACE(field);
        // The limit is in GBK bytes, not characters. Each Chinese character takes 2 bytes, so of
        // 30 typed (60 bytes) the first 25 stay, exactly 50 bytes.
        auto *edit = control<GbkTextEdit>(d, field);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->maxBytes(), 50);
        // 30 Chinese characters typed are 60 bytes: the field keeps the 25 that fit.
        edit->clear();
        typeText(edit, QString(30, QChar(0x4E2D)));
        EXPECT_EQ(edit->text(), QString(25, QChar(0x4E2D)));
        EXPECT_EQ(edit->roomText(), QStringLiteral("50 / 50"));
    }
    ASSERT_TRUE(ok(d, slot));
    std::string stored;
    for (int i = 0; i < 25; ++i) {
        stored += gbk("中");
    }
    EXPECT_EQ(columns(slot).text1, stored); // what the field showed, nothing cut behind it
}

// One register case: the controls it sets and the columns it changes relative to the placed
// register.
struct RegisterCase
{
    const char *name;
    std::function<void(OrganDialog *)> change;
    std::function<void(SlotColumns &)> expect;
};

TEST_F(RegisterDialog, storesEveryFieldIntoItsColumn)
{
    // The text1 column holds a sample number: digits 1 upward with the last ones after the point,
    // and a minus sign when signed. For example, signed with 5 digits and 2 decimals gives
    // -123.45, and 3 digits all decimal gives -0.123.
    const RegisterCase cases[] = {
        {"every field",
         [](OrganDialog *d) {
             listOf(d, "DeviceList")->setCurrentIndex(1);
             spinOf(d, "RegisterSpin")->setValue(500);
             listOf(d, "DataTypeList")->setCurrentIndex(1);
             checkOf(d, "SignedCheck")->setChecked(true);
             spinOf(d, "UpperSpin")->setValue(1000);
             spinOf(d, "LowerSpin")->setValue(-5);
             spinOf(d, "DigitsSpin")->setValue(5);
             spinOf(d, "DecimalsSpin")->setValue(2);
             listOf(d, "BorderList")->setCurrentIndex(2);
             listOf(d, "FontList")->setCurrentIndex(3);
             checkOf(d, "LeadingZeroCheck")->setChecked(true);
             checkOf(d, "PasswordCheck")->setChecked(true);
             spinOf(d, "KeyRegisterSpin")->setValue(300);
             listOf(d, "ConditionList")->setCurrentIndex(2);
             listOf(d, "ActionList")->setCurrentIndex(1);
         },
         [](SlotColumns &e) {
             e.address = 500;
             e.operand = 0x11;
             e.optionA = 0;
             e.optionB = 1;
             e.optionC = 0;
             e.valueA = 1000;
             // The lower limit -5 as an unsigned 32-bit value is 0xFFFFFFFB.
             e.valueB = 0xFFFFFFFB;
             // Digits go in the high byte and decimals in the low byte: 5 and 2 give 0x0502.
             e.paramA = 0x0502;
             // Font 3 turns the placed format 0x2100 into 0x2300.
             e.format = 0x2300;
             e.flags = 3;
             e.paramB = 300;
             e.optionD = 0x21;
             e.text1 = "-123.45";
         }},
        {"Float forces 32 bit and signed",
         [](OrganDialog *d) {
             listOf(d, "NumberFormatList")->setCurrentIndex(1);
             EXPECT_EQ(listOf(d, "DataTypeList")->currentIndex(), 1);
             EXPECT_FALSE(listOf(d, "DataTypeList")->isEnabled());
             EXPECT_TRUE(checkOf(d, "SignedCheck")->isChecked());
             EXPECT_FALSE(checkOf(d, "SignedCheck")->isEnabled());
         },
         [](SlotColumns &e) {
             e.operand = 0x81;
             e.optionB = 1;
             e.text1 = "-1234";
         }},
        {"entry permitted keeps the first device and cuts the digits to 9",
         [](OrganDialog *d) {
             checkOf(d, "EntryCheck")->setChecked(true);
             listOf(d, "DeviceList")->setCurrentIndex(2);
             // With entry permitted, the device list refuses index 2 and stays on 0; digits are
             // cut from 10 to 9, giving 0x0908.
             EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 0);
             spinOf(d, "DigitsSpin")->setValue(10);
             spinOf(d, "DecimalsSpin")->setValue(8);
         },
         [](SlotColumns &e) {
             e.optionA = 1;
             e.paramA = 0x0908;
             e.text1 = "1.23456789";
         }},
        {"indirect upper limit below the lower limit is accepted",
         [](OrganDialog *d) {
             checkOf(d, "EntryCheck")->setChecked(true);
             radioOf(d, "IndirectRadio")->setChecked(true);
             spinOf(d, "UpperSpin")->setValue(10);
             spinOf(d, "LowerSpin")->setValue(100);
         },
         [](SlotColumns &e) {
             e.optionA = 1;
             e.optionC = 1;
             e.valueA = 10;
             e.valueB = 100;
         }},
        {"all decimals, signed",
         [](OrganDialog *d) {
             checkOf(d, "SignedCheck")->setChecked(true);
             spinOf(d, "DigitsSpin")->setValue(3);
             spinOf(d, "DecimalsSpin")->setValue(3);
         },
         [](SlotColumns &e) {
             e.optionB = 1;
             e.valueA = 32767; // 16 bit signed pulls the placed 65535 into range
             e.paramA = 0x0303;
             e.text1 = "-0.123";
         }},
    };
    for (const RegisterCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::Register);
        // The placed register: 16 bit decimal D0, upper 65535, 4 digits, format 0x2100.
        SlotColumns expected = columns(slot);
        // The sample text the dialog stores for the placed 4 digits and no sign, unless a case
        // changes it.
        expected.text1 = "1234";
        expectStored(slot, c.change, c.expect, expected);
    }
}

TEST_F(RegisterDialog, limitRangesFollowTypeSignAndKind)
{
    struct Case
    {
        const char *name;
        int dataType;
        bool isSigned, indirect;
        int upperMin, upperMax, lowerMin, lowerMax;
        const char *upperHint;
    } cases[] = {
        {"16 bit", 0, false, false, 0, 65535, 0, 65535, "0 ~ 65535"},
        {"16 bit signed", 0, true, false, -32768, 32767, -32768, 32767, "-32768 ~ 32767"},
        {"32 bit", 1, false, false, 0, 999999999, 0, 999999999, "0 ~ 999999999"},
        {"32 bit signed", 1, true, false, -999999999, 999999999, -999999999, 999999999,
         "-999999999 ~ 999999999"},
        {"indirect: a register of the device", 1, true, true, 0, 7999, -999999999, 999999999,
         "0 ~ 7999"},
    };
    // Entry is ticked so that the limit spins are enabled for every case. The indirect case bounds
    // the upper limit by D's 7999 registers and leaves the lower limit's range as it is.
    const int slot = place(organ::Register);
    OrganDialog *d = load(slot);
    checkOf(d, "EntryCheck")->setChecked(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        listOf(d, "DataTypeList")->setCurrentIndex(c.dataType);
        checkOf(d, "SignedCheck")->setChecked(c.isSigned);
        radioOf(d, c.indirect ? "IndirectRadio" : "DirectRadio")->setChecked(true);
        QSpinBox *upper = spinOf(d, "UpperSpin");
        EXPECT_EQ(upper->minimum(), c.upperMin);
        EXPECT_EQ(upper->maximum(), c.upperMax);
        EXPECT_EQ(upper->toolTip(), QString::fromLatin1(c.upperHint));
        EXPECT_EQ(spinOf(d, "LowerSpin")->minimum(), c.lowerMin);
        EXPECT_EQ(spinOf(d, "LowerSpin")->maximum(), c.lowerMax);
    }
}

TEST_F(RegisterDialog, sixteenBitSignedPullsAStoredLimitIntoRange)
{
    const int slot = place(organ::Register); // upper limit 65535
    // OptionB 1 marks the register signed. With 16 bits, loading pulls the placed 65535 to 32767,
    // and OK stores the pulled value.
    store->set(kPage, col::OrganOptionB, slot, std::uint8_t{1});
    OrganDialog *d = load(slot);
    EXPECT_EQ(spinOf(d, "UpperSpin")->value(), 32767);
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot).valueA, 32767u);
}

TEST_F(RegisterDialog, directLimitsMustBeInOrder)
{
    struct Case
    {
        const char *name;
        bool entry;
        int upper, lower;
        bool accepted;
        const char *focused;
    } cases[] = {
        {"equal limits refused", true, 100, 100, false, "UpperSpin"},
        // The greyed limit cannot take the focus; the box that frees it does.
        {"the check does not depend on entry permitted", false, 100, 100, false, "EntryCheck"},
        {"upper above lower accepted", true, 101, 100, true, nullptr},
    };
    // Equal limits are refused even with entry unticked. The focus then goes to EntryCheck,
    // because the disabled UpperSpin cannot take it. Entries stay as typed and the slot keeps
    // every column.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const int slot = place(organ::Register);
        const SlotColumns before = columns(slot);
        OrganDialog *d = load(slot);
        d->show();
        checkOf(d, "EntryCheck")->setChecked(c.entry);
        spinOf(d, "UpperSpin")->setValue(c.upper);
        spinOf(d, "LowerSpin")->setValue(c.lower);
        EXPECT_EQ(ok(d, slot), c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QString::fromUtf8("直接上限K值必须 > 直接下限K值 ！"));
            EXPECT_EQ(messages[0].title, QStringLiteral("Vexmor"));
            EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
            EXPECT_EQ(d->focusWidget(), control<QWidget>(d, c.focused));
            EXPECT_EQ(spinOf(d, "LowerSpin")->value(), c.lower); // entries kept
            EXPECT_EQ(columns(slot), before);
        }
        d->hide();
    }
}

TEST_F(RegisterDialog, digitsAndDecimalsStayConsistent)
{
    const int slot = place(organ::Register);
    OrganDialog *d = load(slot);
    // Decimals never exceed digits: lowering digits to 3 pulls decimals from 5 to 3, and raising
    // decimals to 7 pushes digits to 7.
    spinOf(d, "DigitsSpin")->setValue(6);
    spinOf(d, "DecimalsSpin")->setValue(5);
    spinOf(d, "DigitsSpin")->setValue(3);
    EXPECT_EQ(spinOf(d, "DecimalsSpin")->value(), 3);
    spinOf(d, "DecimalsSpin")->setValue(7);
    EXPECT_EQ(spinOf(d, "DigitsSpin")->value(), 7);
}

TEST_F(RegisterDialog, entryPermittedEnablesTheLimitsAndFreesTheDeviceWhenUnticked)
{
    const int slot = place(organ::Register);
    OrganDialog *d = load(slot);
    EXPECT_FALSE(spinOf(d, "UpperSpin")->isEnabled());
    checkOf(d, "EntryCheck")->setChecked(true);
    EXPECT_TRUE(spinOf(d, "UpperSpin")->isEnabled());
    EXPECT_TRUE(radioOf(d, "IndirectRadio")->isEnabled());
    // While entry is permitted, the device is held at the first one; once unticked, R can be
    // chosen and its 999 bound reaches both register spins.
    listOf(d, "DeviceList")->setCurrentIndex(1);
    EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 0);
    checkOf(d, "EntryCheck")->setChecked(false);
    listOf(d, "DeviceList")->setCurrentIndex(1);
    EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 1);
    EXPECT_EQ(spinOf(d, "RegisterSpin")->maximum(), 999);
    EXPECT_EQ(spinOf(d, "KeyRegisterSpin")->maximum(), 999);
    EXPECT_EQ(spinOf(d, "KeyRegisterSpin")->toolTip(), QStringLiteral("0 ~ 999"));
}

TEST_F(RegisterDialog, actionOnlyWithACondition)
{
    const int slot = place(organ::Register);
    OrganDialog *d = load(slot);
    EXPECT_FALSE(listOf(d, "ActionList")->isEnabled());
    // The action list is enabled only while the condition list is away from index 0.
    listOf(d, "ConditionList")->setCurrentIndex(1);
    EXPECT_TRUE(listOf(d, "ActionList")->isEnabled());
    listOf(d, "ConditionList")->setCurrentIndex(0);
    EXPECT_FALSE(listOf(d, "ActionList")->isEnabled());
}

TEST_F(RegisterDialog, labelsCarryTheDeviceNameInBothLanguages)
{
    struct Case
    {
        Language language;
        const char *registerLabel, *keyLabel, *indirect;
    } cases[] = {
        {Language::Chinese, "寄存器号R:", "关键寄存器R:", "间接上限R"},
        {Language::English, "Register R:", "KeyRegisterR:", "IndirectUpLimitR"},
    };
    const int slot = place(organ::Register);
    // The operand selects device R, whose letter then appears in the labels and the indirect radio
    // in both languages.
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 1, false));
    for (const Case &c : cases) {
        setUiLanguage(c.language);
        OrganDialog *d = load(slot);
        EXPECT_EQ(control<QLabel>(d, "RegisterLabel")->text(), QString::fromUtf8(c.registerLabel));
        EXPECT_EQ(control<QLabel>(d, "KeyRegisterLabel")->text(), QString::fromUtf8(c.keyLabel));
        EXPECT_EQ(radioOf(d, "IndirectRadio")->text(), QString::fromUtf8(c.indirect));
    }
}

// A register of an octal word device (K4X on the FX3U) was typed and stored as decimal: K4X18
// reached the panel. The register fields show, type and step in the device's notation.
TEST_F(RegisterDialog, octalWordDeviceIsShownTypedAndSteppedInOctal)
{
    // T becomes octal, so its maximum of 255 is shown as 377.
    lists.link1.W_DeviceNumbering = {"dec", "dec", "oct"}; // T: 0 ~ 377
    const int slot = place(organ::Register);
    // The operand selects the octal T device, and address 17 is shown as "17".
    store->set(kPage, col::OrganOperand, slot, std::uint8_t{0x20});
    store->set(kPage, col::OrganAddress, slot, std::uint16_t{17});
    OrganDialog *d = load(slot);
    QSpinBox *reg = spinOf(d, "RegisterSpin");
    EXPECT_EQ(reg->text(), QStringLiteral("17"));
    EXPECT_EQ(reg->toolTip(), QStringLiteral("0 ~ 377"));
    EXPECT_EQ(spinOf(d, "KeyRegisterSpin")->toolTip(), QStringLiteral("0 ~ 377"));
    // Typed key by key over the whole text: 8 is no octal digit and is refused; 400 stands as
    // typed and is pulled to the bound, in view, when the field is left.
    const auto typeInto = [reg](const QString &text) {
        // Selecting all first makes each typed string replace the whole field; each character is
        // sent as a key press carrying that text.
        reg->findChild<QLineEdit *>()->selectAll();
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(reg, &press);
        }
        return reg->findChild<QLineEdit *>()->text();
    };
    // The 8 is refused as a non-octal digit, so only "1" remains.
    EXPECT_EQ(typeInto(QStringLiteral("18")), QStringLiteral("1"));
    EXPECT_EQ(typeInto(QStringLiteral("400")), QStringLiteral("400"));
    // Leaving the field pulls 400 down to the bound 377.
    reg->interpretText();
    EXPECT_EQ(reg->text(), QStringLiteral("377"));
    EXPECT_EQ(reg->value(), 377);
    EXPECT_EQ(typeInto(QStringLiteral("377")), QStringLiteral("377"));
    reg->setValue(7);
    // Stepping up from 7 skips 8 and 9 and gives 10, which is also the value stored in the address
    // column.
    reg->stepUp();
    EXPECT_EQ(reg->value(), 10);
    // The first OK reports the earlier pull of 400 and stores nothing; the second OK stores.
    EXPECT_FALSE(ok(d, slot)) << "OK tells the pull of 400 once before it stores";
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot).address, 10);

    // Back on device D, the field is decimal, so 18 is accepted as typed and the bound is 7999.
    listOf(d, "DeviceList")->setCurrentIndex(0); // D is decimal again
    EXPECT_EQ(reg->toolTip(), QStringLiteral("0 ~ 7999"));
    EXPECT_EQ(typeInto(QStringLiteral("18")), QStringLiteral("18"));
}

} // namespace
} // namespace atelion::test
