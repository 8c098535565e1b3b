// The trend and bar dialogs: every field stored, full-scale ranges and the limit-order checks.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "organs/organ_types.h"

namespace atelion::test {
namespace {

using TrendDialog = OrganDialogFixture;
using BarDialog = OrganDialogFixture;

// Each control is set to a distinct value so that every expected column below can be traced back
// to the one control that fills it.
TEST_F(TrendDialog, storesEveryFieldIntoItsColumn)
{
    const int slot = place(organ::Trend);
    // Time marks are stored as on before the dialog loads, so the OK below shows whether that
    // value survives.
    store->set(kPage, col::OrganOptionA, slot, std::uint8_t{1}); // time marks shown
    expectStored(
        slot,
        [](OrganDialog *d) {
            // Device index 2 and data type 1 come back together as operand 0x21, with the device
            // in the high nibble and the data type in the low one.
            listOf(d, "DeviceList")->setCurrentIndex(2);
            spinOf(d, "SourceSpin")->setValue(77);
            listOf(d, "DataTypeList")->setCurrentIndex(1);
            // Horizontal grids 7 and vertical grids 31 come back packed into paramA as 0x071F:
            // horizontal in the high byte, vertical (0x1F) in the low byte.
            spinOf(d, "HorizontalSpin")->setValue(7);
            spinOf(d, "VerticalSpin")->setValue(31);
            // The data type is set to 32 bit above, so this full value is kept and not lowered to
            // 65535.
            spinOf(d, "FullSpin")->setValue(123456789);
            spinOf(d, "ZeroSpin")->setValue(500);
            spinOf(d, "SamplesSpin")->setValue(40);
            spinOf(d, "IntervalSpin")->setValue(60000);
            checkOf(d, "GridCheck")->setChecked(true);
        },
        [](SlotColumns &e) {
            e.address = 77;
            e.operand = 0x21;
            e.paramA = 0x071F;
            e.valueA = 123456789;
            e.valueB = 500;
            e.format = 40;
            e.flags = 60000;
            e.optionC = 1;
            // The column was stored as 1 before loading, yet it comes back 0 after OK.
            e.optionA = 0; // time marks are always off after OK
        },
        columns(slot));
}

TEST_F(TrendDialog, rangesOfItsFields)
{
    // tooLow and tooHigh lie outside the field's range, and min and max are the bounds the spin
    // box is expected to clamp them to.
    struct Case
    {
        const char *name;
        const char *field;
        int tooLow, tooHigh, min, max;
    } cases[] = {
        {"horizontal grids", "HorizontalSpin", 0, 99, 2, 15},
        {"vertical grids", "VerticalSpin", 1, 99, 2, 31},
        {"sample points", "SamplesSpin", 1, 64, 2, 63},
        {"sampling interval", "IntervalSpin", 0, 60001, 1, 60000},
        {"zero value", "ZeroSpin", -1, 65536, 0, 65535},
    };
    const int slot = place(organ::Trend);
    OrganDialog *d = load(slot);
    // One loaded dialog serves every row, since each row touches only its own spin box.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSpinBox *s = spinOf(d, c.field);
        // For example, 0 typed into the horizontal grid count reads back as its minimum 2, and 99
        // reads back as its maximum 15.
        s->setValue(c.tooLow);
        EXPECT_EQ(s->value(), c.min);
        s->setValue(c.tooHigh);
        EXPECT_EQ(s->value(), c.max);
    }
}

TEST_F(TrendDialog, fullValueFollowsTheDataType)
{
    struct Case
    {
        const char *name;
        int dataType;
        std::uint32_t stored;
        int shown;
        const char *hint;
    } cases[] = {
        {"16 bit lowers a stored full value above 65535", 0, 70000, 65535, "0 ~ 65535"},
        {"32 bit keeps it", 1, 70000, 70000, "0 ~ 999999999"},
        {"32 bit maximum", 1, 999999999, 999999999, "0 ~ 999999999"},
    };
    // Each row places a fresh organ and writes the operand and full-value columns directly, so the
    // dialog's load path decides what is shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::Trend);
        // The low nibble of the operand is the data type, so with device 0 the byte is the data
        // type itself: 0 is 16 bit and 1 is 32 bit.
        store->set(kPage, col::OrganOperand, slot, static_cast<std::uint8_t>(c.dataType));
        store->set(kPage, col::OrganValueA, slot, c.stored);
        OrganDialog *d = load(slot);
        EXPECT_EQ(spinOf(d, "FullSpin")->value(), c.shown);
        EXPECT_EQ(spinOf(d, "FullSpin")->toolTip(), QString::fromLatin1(c.hint));
        // The value shown is also the one stored, so a 16-bit organ stored with 70000 is written
        // back as 65535 after OK.
        ASSERT_TRUE(ok(d, slot));
        EXPECT_EQ(columns(slot).valueA, static_cast<std::uint32_t>(c.shown));
    }
}

// Zero must be strictly below full, so 100 and 100 is rejected as well as 101 and 100.
TEST_F(TrendDialog, zeroMustBeBelowFull)
{
    struct Case
    {
        int zero, full;
        bool accepted;
    } cases[] = {{100, 100, false}, {99, 100, true}, {101, 100, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zero);
        // Messages from the previous row are cleared so that the count check sees only this row's
        // message.
        messages.clear();
        const int slot = place(organ::Trend);
        // A snapshot taken before the dialog opens lets a rejected OK be shown to leave every
        // column of the slot unchanged.
        const SlotColumns before = columns(slot);
        OrganDialog *d = load(slot);
        // The dialog is shown so that the focus move to FullSpin on a rejected OK can be observed
        // through focusWidget.
        d->show();
        spinOf(d, "ZeroSpin")->setValue(c.zero);
        spinOf(d, "FullSpin")->setValue(c.full);
        EXPECT_EQ(ok(d, slot), c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QString::fromUtf8("满额度值必须 > 零额度值 ！"));
            EXPECT_EQ(d->focusWidget(), spinOf(d, "FullSpin"));
            EXPECT_EQ(columns(slot), before);
        }
        d->hide();
    }
}

TEST_F(TrendDialog, captionAndComposedLabelsInBothLanguages)
{
    struct Case
    {
        Language language;
        const char *caption, *samples, *source;
    } cases[] = {
        {Language::Chinese, "历史趋势图属性 ", "数据采集:", "数据来源D:"},
        {Language::English, "Historical trend graph attribute ", "DataAcq.:", "DatSourcesD:"},
    };
    const int slot = place(organ::Trend);
    for (const Case &c : cases) {
        // The language is switched before each load, so the caption and labels are built in that
        // language.
        setUiLanguage(c.language);
        OrganDialog *d = load(slot);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(control<QLabel>(d, "SamplesLabel")->text(), QString::fromUtf8(c.samples));
        EXPECT_EQ(control<QLabel>(d, "SourceLabel")->text(), QString::fromUtf8(c.source));
    }
}

TEST_F(BarDialog, storesEveryFieldIntoItsColumn)
{
    const int slot = place(organ::Bar);
    // Pattern 5 is in the low byte of the format column. The dialog keeps it while it writes the
    // direction into the high byte.
    store->set(kPage, col::OrganFormat, slot, std::uint16_t{0x0005}); // pattern 5, kept
    expectStored(
        slot,
        [](OrganDialog *d) {
            listOf(d, "DeviceList")->setCurrentIndex(1);
            spinOf(d, "RegisterSpin")->setValue(900);
            listOf(d, "DataTypeList")->setCurrentIndex(1);
            listOf(d, "DirectionList")->setCurrentIndex(2);
            spinOf(d, "FullSpin")->setValue(5000);
            checkOf(d, "FullIndirectCheck")->setChecked(true);
            spinOf(d, "FullRegisterSpin")->setValue(901);
            spinOf(d, "ZeroSpin")->setValue(20);
            checkOf(d, "ZeroIndirectCheck")->setChecked(true);
            spinOf(d, "ZeroRegisterSpin")->setValue(902);
        },
        [](SlotColumns &e) {
            e.address = 900;
            e.operand = 0x11;
            // Direction 2 from DirectionList lands in the high byte on top of the kept pattern 5,
            // which gives 0x0205.
            e.format = 0x0205;
            // optionA and paramA hold the full value's indirect switch and its register. optionC
            // and flags hold the same two for the zero value.
            e.optionA = 1;
            e.valueA = 5000;
            e.paramA = 901;
            e.optionC = 1;
            e.valueB = 20;
            e.flags = 902;
        },
        columns(slot));
}

TEST_F(BarDialog, indirectSwitchesAndTheirRegisters)
{
    const int slot = place(organ::Bar);
    // With device T, the register range is 0..255, so the stored full register 3000 loads clamped
    // to 255.
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 2, false)); // T, 0..255
    store->set(kPage, col::OrganParamA, slot, std::uint16_t{3000});
    OrganDialog *d = load(slot);
    EXPECT_EQ(spinOf(d, "FullRegisterSpin")->value(), 255);
    EXPECT_EQ(spinOf(d, "ZeroRegisterSpin")->maximum(), 255);
    EXPECT_EQ(spinOf(d, "ZeroRegisterSpin")->toolTip(), QStringLiteral("0 ~ 255"));
    EXPECT_EQ(checkOf(d, "FullIndirectCheck")->text(), QString::fromUtf8("间接 T:"));
    // Until the indirect box is checked, the constant spin is enabled and the register spin is
    // disabled. Checking the box swaps the two.
    EXPECT_TRUE(spinOf(d, "FullSpin")->isEnabled());
    EXPECT_FALSE(spinOf(d, "FullRegisterSpin")->isEnabled());
    checkOf(d, "FullIndirectCheck")->setChecked(true);
    EXPECT_FALSE(spinOf(d, "FullSpin")->isEnabled());
    EXPECT_TRUE(spinOf(d, "FullRegisterSpin")->isEnabled());
    setUiLanguage(Language::English);
    // The dialog is loaded again so that the indirect and register labels are rebuilt in English.
    d = load(slot);
    EXPECT_EQ(checkOf(d, "ZeroIndirectCheck")->text(), QStringLiteral("Indirect T:"));
    EXPECT_EQ(control<QLabel>(d, "RegisterLabel")->text(), QStringLiteral("Register T:"));
}

TEST_F(BarDialog, limitOrderIsCheckedOnlyForConstants)
{
    struct Case
    {
        const char *name;
        bool fullIndirect, zeroIndirect;
        int zero, full;
        // When either value comes from a register, the order of the constants is not checked, so
        // 500 over 10 is accepted.
        bool accepted;
    } cases[] = {
        {"zero not below full", false, false, 500, 10, false},
        {"equal", false, false, 10, 10, false},
        {"in order", false, false, 9, 10, true},
        {"full indirect skips the check", true, false, 500, 10, true},
        {"zero indirect skips the check", false, true, 500, 10, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const int slot = place(organ::Bar);
        OrganDialog *d = load(slot);
        checkOf(d, "FullIndirectCheck")->setChecked(c.fullIndirect);
        checkOf(d, "ZeroIndirectCheck")->setChecked(c.zeroIndirect);
        spinOf(d, "ZeroSpin")->setValue(c.zero);
        spinOf(d, "FullSpin")->setValue(c.full);
        EXPECT_EQ(ok(d, slot), c.accepted);
        // Only a rejected OK shows a message, and it shows exactly one.
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u);
    }
}

TEST_F(BarDialog, switchingTo16BitLowersBothConstants)
{
    const int slot = place(organ::Bar);
    // Data type 1 (32 bit) with a full value of 999999999 is the largest 32-bit value shown in the
    // trend cases.
    store->set(kPage, col::OrganOperand, slot, std::uint8_t{1});
    store->set(kPage, col::OrganValueA, slot, 999999999u);
    store->set(kPage, col::OrganValueB, slot, 0u);
    OrganDialog *d = load(slot);
    EXPECT_EQ(spinOf(d, "FullSpin")->value(), 999999999);
    // Switching to 16 bit pulls the full value down to 65535 and caps the zero field at 65535,
    // before OK stores anything.
    listOf(d, "DataTypeList")->setCurrentIndex(0);
    EXPECT_EQ(spinOf(d, "FullSpin")->value(), 65535);
    EXPECT_EQ(spinOf(d, "ZeroSpin")->maximum(), 65535);
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot).valueA, 65535u);
    // The stored operand follows the new data type 0 (device 0), so the whole byte becomes 0.
    EXPECT_EQ(columns(slot).operand, 0);
}

TEST_F(BarDialog, directionsAndPatternsRoundTrip)
{
    struct Case
    {
        std::uint16_t stored;
        int direction;
        // expected keeps the low pattern byte of the stored value and replaces its high byte with
        // the chosen direction. For example, 0x0107 with direction 1 stays 0x0107, and 0x0202 with
        // direction 0 becomes 0x0002.
        std::uint16_t expected;
    } cases[] = {
        {0x0000, 3, 0x0300},
        {0x0107, 1, 0x0107},
        {0x0202, 0, 0x0002},
        {0x0009, 2, 0x0209},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const int slot = place(organ::Bar);
        store->set(kPage, col::OrganFormat, slot, c.stored);
        OrganDialog *d = load(slot);
        // The pattern list stays hidden in the dialog, yet it still carries the stored pattern
        // through OK.
        EXPECT_FALSE(listOf(d, "PatternList")->isVisibleTo(d));
        EXPECT_GE(listOf(d, "PatternList")->count(), 8); // and an extra entry for pattern 9
        listOf(d, "DirectionList")->setCurrentIndex(c.direction);
        ASSERT_TRUE(ok(d, slot));
        EXPECT_EQ(columns(slot).format, c.expected);
    }
}

} // namespace
} // namespace atelion::test
