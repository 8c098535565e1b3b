// The date/time and shape dialogs: every field stored, the layouts of both types, the shapes'
// controls by type and the line whose geometry the dialog only shows.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "organs/organ_types.h"
#include "organs/ui/plc_device_help.h"

#include <QPushButton>

#include <span>

namespace atelion::test {
namespace {

// One row of a store table: the organ type to place, a step that writes columns before the dialog
// loads, a step that drives the loaded dialog, and a step that edits the expected columns. The
// expected columns are read after the prepare step, so expect names only the columns OK should
// change; an empty expect means every column stays as prepared.
struct StoreCase
{
    const char *name;
    int type;
    std::function<void(PageStore &, int slot)> prepare;
    std::function<void(OrganDialog *)> change;
    std::function<void(SlotColumns &)> expect;
};

// Each case on a newly placed organ of its type, prepared, changed and stored.
class StoreCases : public OrganDialogFixture
{
protected:
    // Runs each row on its own newly placed organ, so rows never see each other's columns. The
    // order matters: prepare writes the store first, then columns(slot) is evaluated as an
    // argument, so the baseline handed to expectStored already holds the prepared values.
    void expectEachStored(std::span<const StoreCase> cases)
    {
        for (const StoreCase &c : cases) {
            SCOPED_TRACE(c.name);
            const int slot = place(c.type);
            c.prepare(*store, slot);
            expectStored(slot, c.change, c.expect, columns(slot));
        }
    }
};

using DateDialog = StoreCases;
using ShapeDialog = StoreCases;

// Prepare step that keeps the columns the new organ was placed with.
void noPreparation(PageStore &, int) {}

// Every row below places a new organ, runs the date/time dialog and compares all stored columns
// with the expected ones.
TEST_F(DateDialog, storesEveryFieldIntoItsColumn)
{
    const StoreCase cases[] = {
        {"date: layout, 3-D border, font, entry", organ::Date, noPreparation,
         [](OrganDialog *d) {
             radioOf(d, "Layout1Radio")->click();
             listOf(d, "BorderList")->setCurrentIndex(1);
             listOf(d, "FontList")->setCurrentIndex(0);
             checkOf(d, "EntryCheck")->setChecked(true);
         },
         [](SlotColumns &e) {
             // The layout index goes to operand and that layout's pattern to text1. Format keeps
             // the border in its top four bits and the font in the next four: border 1 with font 0
             // gives 0x1000, as the 0x2100 row below confirms.
             e.operand = 1;
             e.text1 = "MM/DD/YYYY";
             e.optionA = 1;
             e.format = 0x1000;
         }},
        {"time layout 2 stores HH:MM", organ::Time, noPreparation,
         [](OrganDialog *d) {
             // The time caption starts with a space, and the layout radios carry the Chinese time
             // pattern; the caption test shows this holds in English too.
             EXPECT_EQ(d->windowTitle(), QString::fromUtf8(" 时间属性"));
             EXPECT_EQ(radioOf(d, "Layout0Radio")->text(), QString::fromUtf8("HH时MM分"));
             radioOf(d, "Layout2Radio")->click();
         },
         [](SlotColumns &e) {
             // Time layout 2 writes operand 2 and the pattern HH:MM into text1.
             e.operand = 2;
             e.text1 = "HH:MM";
         }},
        {"placed border 2 shows 3-D and stores 1", organ::Date,
         [](PageStore &s, int k) { s.set(kPage, col::OrganFormat, k, std::uint16_t{0x2100}); },
         [](OrganDialog *d) { EXPECT_EQ(listOf(d, "BorderList")->currentIndex(), 1); },
         [](SlotColumns &e) {
             // A placed border 2 (0x2100) is shown as list index 1 and written back as 1, with
             // font 1 kept: 0x1100. With nothing changed, OK still writes the layout-0 date
             // pattern into text1.
             e.format = 0x1100;
             e.text1 = "YYYY-MM-DD";
         }},
        {"alignment and level bits are not kept", organ::Time,
         [](PageStore &s, int k) { s.set(kPage, col::OrganFormat, k, std::uint16_t{0x0135}); },
         [](OrganDialog *d) {
             // Alignment shows index 0 and is greyed whatever the placed low byte holds.
             EXPECT_EQ(listOf(d, "AlignList")->currentIndex(), 0);
             EXPECT_FALSE(listOf(d, "AlignList")->isEnabled());
         },
         [](SlotColumns &e) {
             // Only the font nibble of 0x0135 survives: the low byte with alignment and level
             // becomes 0, leaving 0x0100. Text1 is compared with gbk() of the Chinese layout-0
             // time pattern, not with a plain ASCII string.
             e.format = 0x0100;
             e.text1 = gbk("HH时MM分");
         }},
        {"a layout beyond the three ticks none and is kept with its text", organ::Date,
         [](PageStore &s, int k) { s.set(kPage, col::OrganOperand, k, std::uint8_t{5}); },
         [](OrganDialog *d) {
             // Operand 5 matches no radio, so all three stay unticked; the empty expect below
             // shows operand and text1 both stored as placed.
             for (const char *r : {"Layout0Radio", "Layout1Radio", "Layout2Radio"}) {
                 EXPECT_FALSE(radioOf(d, r)->isChecked()) << r;
             }
         },
         [](SlotColumns &) {}},
        {"a layout beyond the three is replaced when one is picked", organ::Time,
         [](PageStore &s, int k) { s.set(kPage, col::OrganOperand, k, std::uint8_t{7}); },
         [](OrganDialog *d) { radioOf(d, "Layout1Radio")->click(); },
         [](SlotColumns &e) {
             // Picking layout 1 overwrites the out-of-range operand 7 and writes that layout's
             // time pattern.
             e.operand = 1;
             e.text1 = "HH:MM:SS";
         }},
        {"a font beyond the list is kept", organ::Date,
         [](PageStore &s, int k) { s.set(kPage, col::OrganFormat, k, std::uint16_t{0x0500}); },
         [](OrganDialog *) {},
         [](SlotColumns &e) {
             // Font 5 is not in the font list, yet the format word keeps it; text1 still receives
             // the layout-0 date pattern.
             e.format = 0x0500;
             e.text1 = "YYYY-MM-DD";
         }},
    };
    expectEachStored(cases);
}

// Only the caption depends on the organ type and the UI language; the first layout radio shows the
// same text in both languages.
TEST_F(DateDialog, captionFollowsTypeAndLanguageLayoutsDoNot)
{
    // Both organs are placed once before the loop. Each row switches the language and then reloads
    // one of them, so the caption is rebuilt on every load.
    const int date = place(organ::Date);
    const int time = place(organ::Time);
    struct Case
    {
        Language language;
        int slot;
        const char *caption;
        const char *firstLayout;
    } cases[] = {
        {Language::Chinese, date, " 日期属性", "YYYY-MM-DD"},
        {Language::Chinese, time, " 时间属性", "HH时MM分"},
        {Language::English, date, " Date attribute", "YYYY-MM-DD"},
        {Language::English, time, " Time attribute", "HH时MM分"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        setUiLanguage(c.language);
        OrganDialog *d = load(c.slot);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        // The English time dialog still shows the Chinese time pattern on its first radio.
        EXPECT_EQ(radioOf(d, "Layout0Radio")->text(), QString::fromUtf8(c.firstLayout));
    }
}

// The DateTime family dialog is fetched without any load, so it shows the form's built-in
// defaults.
TEST_F(DateDialog, formDefaultsBeforeTheFirstLoad)
{
    OrganDialog *d = dialogs->dialog(DialogFamily::DateTime);
    EXPECT_TRUE(radioOf(d, "Layout0Radio")->isChecked());
    EXPECT_EQ(listOf(d, "BorderList")->currentIndex(), 0);
    EXPECT_EQ(listOf(d, "FontList")->currentText(), QStringLiteral("24X24"));
    EXPECT_FALSE(checkOf(d, "EntryCheck")->isChecked());
}

// Each row drives the shape dialog for one shape type and checks the columns OK writes.
TEST_F(ShapeDialog, storesEveryFieldIntoItsColumn)
{
    const StoreCase cases[] = {
        {"rectangle: switches, registers, outline, fill", organ::Rectangle, noPreparation,
         [](OrganDialog *d) {
             listOf(d, "DeviceList")->setCurrentIndex(1); // R, 0..999
             checkOf(d, "HorizontalCheck")->setChecked(true);
             spinOf(d, "HorizontalSpin")->setValue(100);
             checkOf(d, "VerticalCheck")->setChecked(true);
             spinOf(d, "VerticalSpin")->setValue(2000); // pulled to the device maximum
             // Unticked, the visibility register is greyed and still stored.
             EXPECT_FALSE(spinOf(d, "VisibleSpin")->isEnabled());
             EXPECT_FALSE(control<QLabel>(d, "VisibleLabel")->isEnabled());
             // Setting the greyed spin still changes the stored address (300 below), while
             // optionC, the visibility switch, stays 0.
             spinOf(d, "VisibleSpin")->setValue(300);
             listOf(d, "OutlineList")->setCurrentIndex(2);
             checkOf(d, "FillCheck")->setChecked(true);
             // After device 1 is chosen, the visibility label names register R.
             EXPECT_EQ(control<QLabel>(d, "VisibleLabel")->text(), QString::fromUtf8("寄存器号R:"));
         },
         [](SlotColumns &e) {
             // optionA and optionB record the two ticked switches, and valueA and valueB their
             // registers, with 2000 lowered to 999. paramB is the outline index. Flags 0x0101 is
             // the fill bit in bit 0 with device 1 in the high byte, as shapeFlags builds it in
             // the rules test.
             e.optionA = 1;
             e.optionB = 1;
             e.optionC = 0;
             e.valueA = 100;
             e.valueB = 999;
             e.address = 300;
             e.paramB = 2;
             e.flags = 0x0101;
         }},
        {"ellipse on Link 2 keeps its link and its device", organ::Ellipse,
         [](PageStore &s, int k) {
             // 0x0901 is fill, device 1 and the link bit 0x0800, so the device list reads Link 2's
             // names. optionC 1 ticks visibility, and address 40 is its register.
             s.set(kPage, col::OrganFlags, k, std::uint16_t{0x0901});
             s.set(kPage, col::OrganOptionC, k, std::uint8_t{1});
             s.set(kPage, col::OrganAddress, k, std::uint16_t{40});
         },
         [](OrganDialog *d) {
             EXPECT_EQ(listOf(d, "DeviceList")->currentText(), QStringLiteral("3X"));
             // The ellipse hides the outline list, and the ticked visibility switch enables the
             // register spin.
             EXPECT_FALSE(listOf(d, "OutlineList")->isVisibleTo(d));
             EXPECT_TRUE(spinOf(d, "VisibleSpin")->isEnabled());
             checkOf(d, "FillCheck")->setChecked(false);
         },
         [](SlotColumns &e) {
             // Unticking fill clears only bit 0; the link bit and device stay in 0x0900, and the
             // visibility columns come back as prepared.
             e.flags = 0x0900;
             e.optionC = 1;
             e.address = 40;
         }},
        {"scale: ticks, direction, axis; switching the device keeps the ticks", organ::Scale,
         noPreparation,
         [](OrganDialog *d) {
             // A new scale starts with five major ticks. The fill box is relabelled as the axis
             // box, and the horizontal switch and line width spin are hidden.
             EXPECT_EQ(spinOf(d, "MajorSpin")->value(), 5);
             EXPECT_EQ(checkOf(d, "FillCheck")->text(), QString::fromUtf8("显示坐标轴"));
             EXPECT_FALSE(checkOf(d, "HorizontalCheck")->isVisibleTo(d));
             EXPECT_FALSE(spinOf(d, "LineWidthSpin")->isVisibleTo(d));
             spinOf(d, "MajorSpin")->setValue(10);
             spinOf(d, "MinorSpin")->setValue(4);
             listOf(d, "DeviceList")->setCurrentIndex(2);
             // Switching the device must not reset the tick spins.
             EXPECT_EQ(spinOf(d, "MajorSpin")->value(), 10);
             EXPECT_EQ(spinOf(d, "MinorSpin")->value(), 4);
             listOf(d, "DirectionList")->setCurrentIndex(3);
         },
         [](SlotColumns &e) {
             // The scale reuses columns: address holds the major tick count, operand the minor
             // ticks and paramA the direction index, while flags holds device 2 with bit 0 set.
             e.address = 10;
             e.operand = 4;
             e.paramA = 3;
             e.format = 2; // the placed 0x2100 in the hidden line width, pulled into 1..2
             e.flags = 0x0201;
         }},
        {"scale ticks stored as 0 and 1 come back as 2 and 1", organ::Scale,
         [](PageStore &s, int k) {
             // Stored 1 major tick and 0 minor ticks lie outside kMajorTickRange and
             // kMinorTickRange; format 2 is already inside the line width range.
             s.set(kPage, col::OrganAddress, k, std::uint16_t{1});
             s.set(kPage, col::OrganOperand, k, std::uint8_t{0});
             s.set(kPage, col::OrganFormat, k, std::uint16_t{2});
         },
         [](OrganDialog *) {},
         [](SlotColumns &e) {
             // With nothing changed, OK writes the ticks pulled into their ranges: 1 becomes 2 and
             // 0 becomes 1, the same clamps the rules test checks.
             e.address = 2;
             e.operand = 1;
             e.format = 2;
             e.flags = 0x0001;
         }},
        {"size may be as small as 2", organ::Rectangle, noPreparation,
         [](OrganDialog *d) {
             // Shapes allow a width as small as 2, and the rectangle hides the back colour label.
             EXPECT_EQ(spinOf(d, "WidthSpin")->minimum(), 2);
             EXPECT_FALSE(control<QLabel>(d, "BackLabel")->isVisibleTo(d));
         },
         // The unticked horizontal register shows the placed 65535 lowered to D's maximum, and
         // stores what it shows.
         [](SlotColumns &e) { e.valueA = 7999; }},
    };
    expectEachStored(cases);
}

// A line's four position spins show its end points, greyed and relabelled X1 to Y2. OK writes the
// line width, lock and front colour and leaves the geometry columns as placed.
TEST_F(ShapeDialog, lineShowsItsEndPointsAndLeavesItsGeometryToTheEditor)
{
    struct Case
    {
        const char *name;
        int rising;
        int ends[4];
    } cases[] = {
        {"falling", 0, {21, 12, 59, 29}},
        {"rising", 1, {21, 29, 59, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::Line);
        // Left 25, top 15, width 40 and height 20 are the inputs of the rules test's line cases,
        // so the shown ends are the same numbers.
        store->set(kPage, col::OrganLeft, slot, std::uint16_t{25});
        store->set(kPage, col::OrganTop, slot, std::uint16_t{15});
        store->set(kPage, col::OrganWidth, slot, std::uint16_t{40});
        store->set(kPage, col::OrganHeight, slot, std::uint16_t{20});
        // optionB holds the rising flag that decides which end is the upper one.
        store->set(kPage, col::OrganOptionB, slot, static_cast<std::uint8_t>(c.rising));
        store->set(kPage, col::OrganFlags, slot, std::uint16_t{0x0003});
        // The expected columns are read after setup and before load, so the geometry must come
        // back exactly as placed.
        SlotColumns expected = columns(slot);
        OrganDialog *d = load(slot);
        const char *spins[] = {"LeftSpin", "TopSpin", "WidthSpin", "HeightSpin"};
        const char *labels[] = {"LeftLabel", "TopLabel", "WidthLabel", "HeightLabel"};
        const char *names[] = {"X1:", "Y1:", "X2:", "Y2:"};
        for (int i = 0; i < 4; ++i) {
            // Each spin shows its end point, for example the rising line's Y1 of 29 and Y2 of 11,
            // and cannot be edited.
            EXPECT_EQ(spinOf(d, spins[i])->value(), c.ends[i]) << names[i];
            EXPECT_FALSE(spinOf(d, spins[i])->isEnabled());
            EXPECT_EQ(control<QLabel>(d, labels[i])->text(), QString::fromLatin1(names[i]));
        }
        // For a line the fill and tick controls are hidden and the line width spin is shown.
        EXPECT_FALSE(checkOf(d, "FillCheck")->isVisibleTo(d));
        EXPECT_FALSE(spinOf(d, "MajorSpin")->isVisibleTo(d));
        EXPECT_TRUE(spinOf(d, "LineWidthSpin")->isVisibleTo(d));
        spinOf(d, "LineWidthSpin")->setValue(2);
        checkOf(d, "LockCheck")->setChecked(true);
        swatchOf(d, "FrontSwatch")->setColour(0x00FF00);
        ASSERT_TRUE(ok(d, slot));
        expected.format = 2;
        expected.locked = 1;
        expected.front = 0x00FF00;
        expected.address = 2; // the unused tick columns kept in their ranges
        expected.operand = 1;
        expected.flags = 0x0001; // bit 0 written back as the hidden box held it
        EXPECT_EQ(columns(slot), expected);
    }
    // The next shape shows its own position again.
    const int rect = place(organ::Rectangle);
    // Loading a rectangle after a line must re-enable the position spins and restore the normal
    // label rather than keep the line's state.
    OrganDialog *d = load(rect);
    EXPECT_TRUE(spinOf(d, "LeftSpin")->isEnabled());
    EXPECT_EQ(control<QLabel>(d, "LeftLabel")->text(), QString::fromUtf8("左边:"));
    EXPECT_EQ(spinOf(d, "LeftSpin")->value(), 20);
}

// The caption names the stored type in the UI language. A type code without a name still opens a
// dialog, with the generic caption.
TEST_F(ShapeDialog, captionIsTheTypeNameAndForeignCodesOpenIt)
{
    struct Case
    {
        int type;
        Language language;
        const char *caption;
    } cases[] = {
        {organ::Rectangle, Language::Chinese, "长方形元素属性"},
        {organ::Scale, Language::English, "Scale Element Attribute"},
        {organ::Line, Language::Chinese, "线元素属性"},
        {22, Language::Chinese, "元素属性"}, // a code without a name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        setUiLanguage(c.language);
        // An ellipse is placed and its type column then overwritten, so the dialog is chosen from
        // the stored type code alone.
        const int slot = place(organ::Ellipse);
        store->set(kPage, col::OrganType, slot, static_cast<std::uint8_t>(c.type));
        QString caption;
        // The hook records the caption and rejects, so editOrgan returns false and nothing is
        // stored.
        uiHooks().runDialog = [&](QDialog &d) {
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        };
        EXPECT_FALSE(dialogs->editOrgan(nullptr, kPage, slot));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    }
}

// The help button follows the link chosen in the shape's flags word.
TEST_F(ShapeDialog, helpShowsTheDevicesOfTheShapesLink)
{
    set(*store, settings::Link1Protocol, std::uint16_t{10});
    set(*store, settings::Link2Protocol, std::uint16_t{1});
    std::vector<std::string> opened;
    setHelpOpener([&](const std::filesystem::path &p) { opened.push_back(p.filename().string()); });
    const int slot = place(organ::Rectangle);
    // Flag 0x0800 is the link bit, so Link 2's protocol 1 gives Device1.htm instead of Link 1's
    // Device10.htm.
    store->set(kPage, col::OrganFlags, slot, std::uint16_t{0x0800});
    OrganDialog *d = load(slot);
    control<QPushButton>(d, "HelpButton")->click();
    // The opener is cleared before the assertions, so a failing ASSERT cannot leave the capturing
    // hook in place for later tests.
    setHelpOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "Device1.htm");
}

} // namespace
} // namespace atelion::test
