// What every organ dialog shares: the dispatcher's one undo step on OK and nothing on Cancel,
// placement on the screen, position and size against the canvas, and the device help.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "model/project_observer.h"
#include "organs/organ_types.h"
#include "organs/ui/plc_device_help.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace atelion::test {
namespace {

using DialogConventions = OrganDialogFixture;

// The sixteen organ types whose dialogs the convention tests below open, one organ of each per
// loop.
constexpr int kBuiltTypes[] = {organ::Text, organ::Register, organ::Lamp, organ::BitSwitch,
                               organ::Trend, organ::Bar,
                               // date and time, the shapes, the picture
                               organ::Date, organ::Time, organ::Rectangle, organ::Scale,
                               organ::Ellipse, organ::Line, organ::Picture,
                               // dynamic text, function key, ASCII/Chinese
                               organ::DynamicText, organ::FunctionKey, organ::AsciiChinese};

// Changes every control a user can change: each spin to another value in its range, each list
// to another entry, each box and button the other way, each text and colour.
void changeEverything(QWidget *d)
{
    // Each spin moves to its maximum, or to its minimum when already there, so the value changes
    // unless the range holds a single value.
    for (QSpinBox *s : d->findChildren<QSpinBox *>()) {
        s->setValue(s->value() == s->maximum() ? s->minimum() : s->maximum());
    }
    for (QComboBox *c : d->findChildren<QComboBox *>()) {
        // Lists with a single entry cannot change and are skipped; the others step to the next
        // entry, wrapping to 0.
        if (c->count() > 1) {
            c->setCurrentIndex((c->currentIndex() + 1) % c->count());
            // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
            // it is emitted by hand to reach handlers bound to that signal.
            emit c->activated(c->currentIndex());
        }
    }
    for (QCheckBox *c : d->findChildren<QCheckBox *>()) {
        c->toggle();
    }
    // Each unchecked radio is clicked in turn; in an exclusive group the last one clicked stays
    // checked.
    for (QRadioButton *r : d->findChildren<QRadioButton *>()) {
        if (!r->isChecked()) {
            r->click();
        }
    }
    for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
        // The line edit inside a spin box belongs to that spin, whose value was already changed
        // above, so it is skipped.
        if (!qobject_cast<QSpinBox *>(e->parentWidget())) {
            e->setText(QStringLiteral("12"));
        }
    }
    for (ColorSwatch *w : d->findChildren<ColorSwatch *>()) {
        // XOR with 0x0F0F0F flips the low four bits of each colour channel, so the new colour
        // always differs from the old.
        w->setColour(w->colour() ^ 0x0F0F0F);
    }
    for (QTableWidget *t : d->findChildren<QTableWidget *>()) {
        for (int r = 0; r < t->rowCount(); ++r) {
            for (int c = 0; c < t->columnCount(); ++c) {
                // Only cells that hold an item are edited; each gets 9 followed by its row number.
                if (QTableWidgetItem *item = t->item(r, c)) {
                    item->setText(QStringLiteral("9%1").arg(r));
                }
            }
        }
    }
}

// Collects each page notification as a (page, flags) pair so a test can count them.
struct Observer : ProjectObserver
{
    void pageChanged(int page, unsigned flags) override { changes.push_back({page, flags}); }
    std::vector<std::pair<int, unsigned>> changes;
};

// However much is changed in the dialog, Cancel must leave the page bytes identical and the
// project unmodified.
TEST_F(DialogConventions, cancelAfterChangingEveryFieldLeavesThePageUnchanged)
{
    for (int type : kBuiltTypes) {
        SCOPED_TRACE(type);
        const int slot = place(type);
        const auto before = pageBytes();
        bool shown = false;
        // The hook stands in for showing the dialog: it changes every control, then answers
        // Rejected.
        uiHooks().runDialog = [&](QDialog &d) {
            shown = true;
            changeEverything(&d);
            return int(QDialog::Rejected);
        };
        EXPECT_FALSE(dialogs->editOrgan(nullptr, kPage, slot));
        EXPECT_TRUE(shown);
        EXPECT_EQ(pageBytes(), before);
        EXPECT_FALSE(project.modified());
    }
}

// OK must store through the project, with one notification and one undoable step per edit.
TEST_F(DialogConventions, okStoresInOneUndoStepOfTheProjectEditor)
{
    Observer observer;
    project.addObserver(&observer);
    for (int type : kBuiltTypes) {
        if (type == organ::Line) {
            continue; // its position belongs to the page editor (the line's own test)
        }
        SCOPED_TRACE(type);
        observer.changes.clear();
        const int slot = place(type);
        project.pageActivated(kPage);
        uiHooks().runDialog = [](QDialog &d) {
            // Only the left spin is changed. A shown 77 is stored as 82, because the stored left
            // is the shown left plus the 5 of the margin seen in the canvas test.
            spinOf(&d, "LeftSpin")->setValue(77);
            return int(QDialog::Accepted);
        };
        EXPECT_TRUE(dialogs->editOrgan(nullptr, kPage, slot));
        EXPECT_EQ(columns(slot).left, 82);
        EXPECT_TRUE(project.modified());
        // Exactly one pageChanged call, for kPage with the Organs flag, means the dialog's writes
        // reached the observer as a single change.
        ASSERT_EQ(observer.changes.size(), 1u);
        EXPECT_EQ(observer.changes[0], std::make_pair(kPage, page_change::Organs));
        EXPECT_TRUE(project.canUndo(kPage));
        // One undo must bring back the left from before OK.
        ASSERT_TRUE(project.undo(kPage));
        EXPECT_NE(columns(slot).left, 82);
    }
    project.removeObserver(&observer);
}

// Slot 199 holds no organ, so editOrgan returns false without running the dialog hook, and the
// page is untouched.
TEST_F(DialogConventions, aFreeSlotOpensNothing)
{
    bool shown = false;
    uiHooks().runDialog = [&](QDialog &) {
        shown = true;
        return int(QDialog::Accepted);
    };
    const auto before = pageBytes();
    EXPECT_FALSE(dialogs->editOrgan(nullptr, kPage, 199));
    EXPECT_FALSE(shown);
    EXPECT_EQ(pageBytes(), before);
}

// Two organs of one family are edited through the same dialog object, the form named GroupBoxLamp.
TEST_F(DialogConventions, eachFamilyKeepsOneDialog)
{
    const int a = place(organ::Lamp);
    const int b = place(organ::Lamp);
    std::vector<QDialog *> shown;
    uiHooks().runDialog = [&](QDialog &d) {
        shown.push_back(&d);
        return int(QDialog::Rejected);
    };
    dialogs->editOrgan(nullptr, kPage, a);
    dialogs->editOrgan(nullptr, kPage, b);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(shown[0]->objectName(), QStringLiteral("GroupBoxLamp"));
}

// For every type but the trend, the dialog's frame size, not its client size, centres it. For
// example, on a 1920x1080 screen a 400x300 frame lands at ((1920-400)/2, (1080-300)/2-100) = (760,
// 290). The trend dialog's position is a fixed (429, 227).
TEST_F(DialogConventions, placedCentredAHundredPixelsAboveTheMiddleExceptTheTrend)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    for (int type : kBuiltTypes) {
        SCOPED_TRACE(type);
        const int slot = place(type);
        QPoint at;
        QSize size;
        uiHooks().runDialog = [&](QDialog &d) {
            at = d.pos();
            size = d.frameGeometry().size();
            return int(QDialog::Rejected);
        };
        dialogs->editOrgan(nullptr, kPage, slot);
        if (type == organ::Trend) {
            EXPECT_EQ(at, QPoint(429, 227));
        } else {
            EXPECT_EQ(at, QPoint((screen.width() - size.width()) / 2,
                                 (screen.height() - size.height()) / 2 - 100));
        }
    }
}

// The shown left is the stored left minus 5, floored at 0, and OK stores the shown value plus 5.
// Stored 600 becomes 595, is pulled to the maximum 472 and comes back as 477; stored 3 shows 0 and
// comes back as 5. Width is kept between 8 and 480.
TEST_F(DialogConventions, positionAndSizeAgainstTheCanvas)
{
    struct Case
    {
        const char *name;
        int storedLeft, storedWidth;
        int shownLeft, shownWidth;
        int storedAfterLeft, storedAfterWidth;
    } cases[] = {
        {"left below the margin shows 0 and stores 5", 3, 60, 0, 60, 5, 60},
        {"wider than the canvas shows and stores its width", 50, 900, 45, 480, 50, 480},
        {"narrower than 8 is raised to 8", 50, 2, 45, 8, 50, 8},
        {"beyond the canvas is pulled to its last place", 600, 60, 472, 60, 477, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::Register);
        store->set(kPage, col::OrganLeft, slot, static_cast<std::uint16_t>(c.storedLeft));
        store->set(kPage, col::OrganWidth, slot, static_cast<std::uint16_t>(c.storedWidth));
        OrganDialog *d = load(slot);
        EXPECT_EQ(spinOf(d, "LeftSpin")->value(), c.shownLeft);
        EXPECT_EQ(spinOf(d, "WidthSpin")->value(), c.shownWidth);
        // These canvas maxima hold in every row, whatever the stored position.
        EXPECT_EQ(spinOf(d, "LeftSpin")->maximum(), 472);
        EXPECT_EQ(spinOf(d, "TopSpin")->maximum(), 312);
        EXPECT_EQ(spinOf(d, "HeightSpin")->maximum(), 320);
        ASSERT_TRUE(ok(d, slot));
        EXPECT_EQ(columns(slot).left, c.storedAfterLeft);
        EXPECT_EQ(columns(slot).width, c.storedAfterWidth);
    }
}

// Word device 6 is not in the list, so the last entry, index 2, is chosen, and register 5000 is
// lowered to that device's 255.
TEST_F(DialogConventions, missingWordDeviceSelectsTheLastAndLowersTheRegister)
{
    for (int type : {organ::Register, organ::Trend, organ::Bar}) {
        SCOPED_TRACE(type);
        const int slot = place(type);
        store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 6, false));
        store->set(kPage, col::OrganAddress, slot, std::uint16_t{5000});
        OrganDialog *d = load(slot);
        EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 2); // T, 0..255
        ASSERT_TRUE(ok(d, slot));
        EXPECT_EQ(columns(slot).address, 255);
        EXPECT_EQ(OrganOperand::device(static_cast<std::uint8_t>(columns(slot).operand)), 2);
    }
}

// loadLinkDevices reads the protocol database; protocol 10 yields ten word kinds, yet the list
// stops at eight.
TEST_F(DialogConventions, organsReachOnlyTheFirstEightWordKindsOfTheDefaultProtocol)
{
    // The default protocol has ten word kinds; an organ keeps three bits of the index.
    lists.link1 = loadLinkDevices(protocolDbPath(), 10);
    ASSERT_EQ(lists.link1.W_DeviceName.size(), 10u);
    const int slot = place(organ::Bar);
    OrganDialog *d = load(slot);
    EXPECT_EQ(listOf(d, "DeviceList")->count(), 8);
    // FX-485 BD (index 9) has fewer.
    lists.link1 = loadLinkDevices(protocolDbPath(), 9);
    // Reloading the same organ with protocol 9's lists rebuilds the list to its own size, capped
    // at eight.
    d = load(slot);
    EXPECT_EQ(listOf(d, "DeviceList")->count(),
              static_cast<int>(std::min<std::size_t>(lists.link1.W_DeviceName.size(), 8)));
}

// With empty device lists, OK must write back every column unchanged, the operand with its link
// flag and the register 1234 included.
TEST_F(DialogConventions, withoutDeviceListsTheStoredOperandIsKept)
{
    lists = DeviceLists{};
    const int slot = place(organ::Lamp);
    store->set(kPage, col::OrganOperand, slot, OrganOperand::make(4, 5, true));
    store->set(kPage, col::OrganAddress, slot, std::uint16_t{1234});
    const SlotColumns before = columns(slot);
    OrganDialog *d = load(slot);
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot), before);
}

// Link 1 uses protocol 10 and Link 2 protocol 1, so the opened page's number tells which link the
// button used.
TEST_F(DialogConventions, helpButtonOpensTheDevicePageOfTheOrgansLink)
{
    set(*store, settings::Link1Protocol, std::uint16_t{10});
    set(*store, settings::Link2Protocol, std::uint16_t{1});
    std::vector<std::string> opened;
    setHelpOpener([&](const std::filesystem::path &p) { opened.push_back(p.filename().string()); });
    struct Case
    {
        int type;
        bool link2;
        const char *page;
    } cases[] = {
        {organ::Register, true, "Device10.htm"}, // the register always asks for Link 1
        {organ::Lamp, true, "Device1.htm"},      {organ::BitSwitch, false, "Device10.htm"},
        {organ::Trend, true, "Device1.htm"},     {organ::Bar, false, "Device10.htm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        opened.clear();
        const int slot = place(c.type);
        // The last argument of make is the link flag that the help button follows for every type
        // but the register.
        store->set(kPage, col::OrganOperand, slot, OrganOperand::make(0, 0, c.link2));
        OrganDialog *d = load(slot);
        control<QPushButton>(d, "HelpButton")->click();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.page);
    }
    // A protocol without a help page opens nothing.
    set(*store, settings::Link1Protocol, std::uint16_t{200});
    opened.clear();
    OrganDialog *d = load(place(organ::Bar));
    control<QPushButton>(d, "HelpButton")->click();
    EXPECT_TRUE(opened.empty());
    // Clears the capturing opener so later tests do not record into this test's vector.
    setHelpOpener({});
}

// Each family dialog fetched before any load shows the form's own defaults.
TEST_F(DialogConventions, formDefaultsShowBeforeTheFirstLoad)
{
    OrganDialog *lamp = dialogs->dialog(DialogFamily::Lamp);
    EXPECT_EQ(control<QLineEdit>(lamp, "AddressEdit")->text(), QStringLiteral("7FF"));
    EXPECT_EQ(spinOf(lamp, "BitSpin")->value(), 15);
    EXPECT_EQ(editOf(lamp, "State1Edit")->text(), QString::fromUtf8("文字串"));
    OrganDialog *reg = dialogs->dialog(DialogFamily::Register);
    EXPECT_EQ(spinOf(reg, "KeyRegisterSpin")->value(), 59999);
    EXPECT_EQ(listOf(reg, "FontList")->currentText(), QStringLiteral("24X24"));
    OrganDialog *bar = dialogs->dialog(DialogFamily::Bar);
    EXPECT_EQ(spinOf(bar, "FullSpin")->value(), 999999999);
    EXPECT_EQ(spinOf(bar, "FullRegisterSpin")->value(), 1);
}

} // namespace
} // namespace atelion::test
