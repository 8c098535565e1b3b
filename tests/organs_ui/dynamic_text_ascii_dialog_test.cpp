// The dynamic text and ASCII/Chinese dialogs: every field stored, the state table in the text
// pool by slot, the state count, the value checks and the room a state text leaves its value.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "organs/dynamic_text_states.h"
#include "organs/organ_types.h"
#include "tests/support/typed_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QTableWidget>

namespace atelion::test {
namespace {

// Tests the dynamic text and ASCII/Chinese organ dialogs against the page store. Each dialog is
// loaded for a placed organ, driven through its controls and accepted with ok; then the organ's
// columns and the text pool are read back. A dynamic text keeps two state lists in the pool, one
// entry per state, addressed by PoolIndex(slot, list, state). Each entry holds the state text
// followed by its value as four hexadecimal digits, so "Run00FF" is text "Run" with value 255. The
// operand column holds the state count, and how many states a slot owns depends on the slot
// number.
class DynamicTextDialog : public OrganDialogFixture
{
protected:
    // A dynamic text in any slot, as the editor would have left it there.
    int putAt(int slot)
    {
        store->set(kPage, col::OrganType, slot, static_cast<std::uint8_t>(organ::DynamicText));
        store->set(kPage, col::OrganLeft, slot, std::uint16_t{30});
        store->set(kPage, col::OrganTop, slot, std::uint16_t{40});
        store->set(kPage, col::OrganWidth, slot, std::uint16_t{132});
        store->set(kPage, col::OrganHeight, slot, std::uint16_t{32});
        // Operand 1 is a count of one state.
        store->set(kPage, col::OrganOperand, slot, std::uint8_t{1});
        return slot;
    }
    std::string entry(int slot, int list, int j) const
    {
        // States are numbered from 1 here, so entry(slot, 1, 1) is list one's first state. The
        // index is dereferenced unchecked, so only slots that own lists may be passed.
        return std::string(store->text(kPage, col::OrganTextPool, *PoolIndex(slot, list, j)));
    }
    std::vector<std::uint8_t> poolBytes() const
    {
        const auto r = store->record(kPage);
        // Copies the raw bytes of the whole pool column, so a test can tell whether ok wrote
        // anywhere in it.
        return {r.begin() + static_cast<std::ptrdiff_t>(col::OrganTextPool.offset),
                r.begin() + static_cast<std::ptrdiff_t>(col::OrganTextPool.end())};
    }
};

using AsciiChineseDialog = OrganDialogFixture;

QTableWidget *gridOf(QWidget *d, int list)
{
    // Any list number other than 1 selects StateGrid2.
    return control<QTableWidget>(d, list == 1 ? "StateGrid1" : "StateGrid2");
}

QString cellText(QWidget *d, int list, int row, int column)
{
    const QTableWidgetItem *item = gridOf(d, list)->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

void setCell(QWidget *d, int list, int row, int column, const QString &text)
{
    // Sets the text directly, without an editor, so no typing limit applies; whatever the dialog
    // stores must be bounded by the dialog itself.
    gridOf(d, list)->item(row, column)->setText(text);
}

TEST_F(DynamicTextDialog, storesEveryFieldIntoItsColumnAndTheStatesIntoThePool)
{
    const int slot = place(organ::DynamicText);
    // The first dynamic text placed on the page lands in slot 135, which owns lists of 100 states.
    ASSERT_EQ(slot, 135);
    expectStored(
        slot,
        [](OrganDialog *d) {
            listOf(d, "DeviceList")->setCurrentIndex(2);
            spinOf(d, "RegisterSpin")->setValue(200);
            checkOf(d, "PasswordCheck")->setChecked(true);
            listOf(d, "BorderList")->setCurrentIndex(2);
            listOf(d, "FontList")->setCurrentIndex(3);
            spinOf(d, "StateCountSpin")->setValue(2);
            setCell(d, 1, 0, 2, QString::fromUtf8("停止"));
            setCell(d, 1, 1, 1, QStringLiteral("255"));
            setCell(d, 1, 1, 2, QStringLiteral("Run"));
            setCell(d, 2, 0, 2, QStringLiteral("Stop"));
        },
        [](SlotColumns &e) {
            e.address = 200;
            e.operand = 2;
            // Border 2 and font 3 fill the top two nibbles; compare 0x2910 for border 2 and font 9
            // in the ASCII/Chinese test.
            e.format = 0x2300;
            e.flags = 0x0202; // password, device 2, Link 1
            // The organ's two text columns mirror the first state of each list.
            e.text1 = gbk("停止");
            e.text2 = "Stop";
        },
        columns(slot));
    // A value left alone equals the state's ID, so list one's first state ends in "0000". List
    // two's untouched second state is stored as just "0001", with empty text.
    EXPECT_EQ(entry(slot, 1, 1), gbk("停止") + "0000");
    EXPECT_EQ(entry(slot, 1, 2), "Run00FF");
    EXPECT_EQ(entry(slot, 2, 1), "Stop0000");
    EXPECT_EQ(entry(slot, 2, 2), "0001");
    EXPECT_EQ(entry(slot, 1, 3), ""); // beyond the count: untouched
}

TEST_F(DynamicTextDialog, entryPermittedOffersClearOnLeaveAndKeepsTheFirstDevice)
{
    const int slot = place(organ::DynamicText);
    store->set(kPage, col::OrganFlags, slot, OrganFlagsOperand::make(0, 2, false));
    OrganDialog *d = load(slot);
    // The clear-on-leave option shows only while entry is permitted. Permitting entry also forces
    // the device list back to its first entry.
    EXPECT_TRUE(checkOf(d, "ClearOnLeaveCheck")->isHidden());
    EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 2);
    checkOf(d, "EntryCheck")->setChecked(true);
    EXPECT_FALSE(checkOf(d, "ClearOnLeaveCheck")->isHidden());
    EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 0);
    checkOf(d, "ClearOnLeaveCheck")->setChecked(true);
    ASSERT_TRUE(ok(d, slot));
    // With entry permitted and clear on leave both checked, both option columns read 1 and the
    // stored device is 0.
    EXPECT_EQ(columns(slot).optionA, 1);
    EXPECT_EQ(columns(slot).optionB, 1);
    EXPECT_EQ(OrganFlagsOperand::device(static_cast<std::uint16_t>(columns(slot).flags)), 0);

    // Loaded with entry permitted, the stored device gives way to the first one too.
    store->set(kPage, col::OrganFlags, slot, OrganFlagsOperand::make(0, 1, false));
    // The option columns still hold the values just stored, so this load starts with entry
    // permitted, and device 1 from the flags gives way to device 0.
    d = load(slot);
    EXPECT_EQ(listOf(d, "DeviceList")->currentIndex(), 0);
    EXPECT_FALSE(checkOf(d, "ClearOnLeaveCheck")->isHidden());
}

TEST_F(DynamicTextDialog, stateListsFollowTheSlot)
{
    struct Case
    {
        const char *name;
        int slot;
        int capacity; // 0: the slot owns no lists
    };
    // Slots 135 to 149 own 100 states per list, 150 to 199 own 20, and 120 owns none.
    const Case cases[] = {
        {"slot 135 offers 100 states", 135, 100},
        {"slot 149 offers 100 states", 149, 100},
        {"slot 150 offers 20 states", 150, 20},
        {"slot 199 offers 20 states", 199, 20},
        {"slot 120 (sent to the back) has no lists", 120, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every pool entry gets a distinct marker, so a write outside this slot's range would
        // show.
        for (int i = 0; i < col::OrganTextPool.entries; ++i) {
            store->setText(kPage, col::OrganTextPool, i, "pool" + std::to_string(i));
        }
        putAt(c.slot);
        // A stored count of 250 exceeds every capacity, so the cases show how load and ok pull it
        // down.
        store->set(kPage, col::OrganOperand, c.slot, std::uint8_t{250});
        store->setText(kPage, col::OrganText1, c.slot, "keep");
        const auto poolBefore = poolBytes();
        OrganDialog *d = load(c.slot);
        QSpinBox *count = spinOf(d, "StateCountSpin");
        // With no lists the spin keeps a maximum of 1 and is disabled; the grid shows as many rows
        // as the capacity, capped at the stored 250.
        EXPECT_EQ(count->maximum(), std::max(c.capacity, 1));
        EXPECT_EQ(count->isEnabled(), c.capacity > 0);
        EXPECT_EQ(gridOf(d, 1)->rowCount(), std::min(c.capacity, 250));
        ASSERT_TRUE(ok(d, c.slot));
        // A slot without lists must leave the pool, the count and the first text column exactly as
        // they were.
        if (c.capacity == 0) {
            EXPECT_EQ(poolBytes(), poolBefore);
            EXPECT_EQ(columns(c.slot).operand, 250);
            EXPECT_EQ(columns(c.slot).text1, "keep");
        } else {
            // A count above the capacity is pulled to it; every state survives the round.
            EXPECT_EQ(columns(c.slot).operand, c.capacity);
            for (int list = 1; list <= 2; ++list) {
                // The last state of each list is compared through readStateEntry on both sides, so
                // the marker it held must read back as the same text and value after the round.
                const int last = *PoolIndex(c.slot, list, c.capacity);
                EXPECT_EQ(readStateEntry(entry(c.slot, list, c.capacity), c.capacity - 1),
                          readStateEntry("pool" + std::to_string(last), c.capacity - 1));
            }
            // The entry just past list two's last state, and the one just before list one's first,
            // must still hold their markers, showing that ok wrote only inside the slot's range.
            const int after = *PoolIndex(c.slot, 2, c.capacity) + 1;
            if (after < col::OrganTextPool.entries) {
                EXPECT_EQ(store->text(kPage, col::OrganTextPool, after),
                          "pool" + std::to_string(after));
            }
            const int before = *PoolIndex(c.slot, 1, 1) - 1;
            EXPECT_EQ(store->text(kPage, col::OrganTextPool, before),
                      "pool" + std::to_string(before));
        }
        // Sets this slot's type back to 0 before the next case refills the pool and puts its own
        // organ.
        store->set(kPage, col::OrganType, c.slot, std::uint8_t{0});
    }
}

TEST_F(DynamicTextDialog, statesReadFromThePoolAndTheCountRenumbersEmptyValues)
{
    const int slot = place(organ::DynamicText);
    // Only entries one and three are filled; the stored count of one shows just the first.
    store->setText(kPage, col::OrganTextPool, *PoolIndex(slot, 1, 1), "Idle0005");
    store->setText(kPage, col::OrganTextPool, *PoolIndex(slot, 1, 3), "Motor on");
    OrganDialog *d = load(slot);
    EXPECT_EQ(gridOf(d, 1)->rowCount(), 1);
    // IDs count from 0 and are padded to two places; the hexadecimal tail 0005 reads back as the
    // value 5.
    EXPECT_EQ(cellText(d, 1, 0, 0), QStringLiteral(" 0"));
    EXPECT_EQ(cellText(d, 1, 0, 1), QStringLiteral("5"));
    EXPECT_EQ(cellText(d, 1, 0, 2), QStringLiteral("Idle"));
    spinOf(d, "StateCountSpin")->setValue(4);
    struct Row
    {
        int list, row;
        const char *id, *value, *text;
    };
    // Empty entries read value 0 and take their ID; an entry without a hexadecimal tail is all
    // text with its ID as value; in list two the placed first state keeps its 0.
    const Row rows[] = {
        {1, 0, " 0", "5", "Idle"}, {1, 1, " 1", "1", ""},       {1, 2, " 2", "2", "Motor on"},
        {1, 3, " 3", "3", ""},     {2, 0, " 0", "0", "D.Text"}, {2, 3, " 3", "3", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.list) + "/" + std::to_string(r.row));
        EXPECT_EQ(cellText(d, r.list, r.row, 0), QString::fromUtf8(r.id));
        EXPECT_EQ(cellText(d, r.list, r.row, 1), QString::fromUtf8(r.value));
        EXPECT_EQ(cellText(d, r.list, r.row, 2), QString::fromUtf8(r.text));
    }
    // Raising the count leaves the grid on its new last row.
    EXPECT_EQ(gridOf(d, 1)->currentRow(), 3);
}

TEST_F(DynamicTextDialog, loweringTheCountKeepsTheDroppedStates)
{
    const int slot = place(organ::DynamicText);
    OrganDialog *d = load(slot);
    spinOf(d, "StateCountSpin")->setValue(3);
    setCell(d, 1, 2, 2, QStringLiteral("third"));
    // Lowering the count hides rows without clearing them, so raising it again shows "third" once
    // more.
    spinOf(d, "StateCountSpin")->setValue(1);
    spinOf(d, "StateCountSpin")->setValue(3);
    EXPECT_EQ(cellText(d, 1, 2, 2), QStringLiteral("third"));
    ASSERT_TRUE(ok(d, slot));
    // The third state's value was never entered, so it takes its ID 2 and is stored with the tail
    // "0002".
    EXPECT_EQ(entry(slot, 1, 3), "third0002");

    // Stored with one state, the other two stay in the pool and come back.
    d = load(slot);
    spinOf(d, "StateCountSpin")->setValue(1);
    // Storing a count of 1 writes the count, yet pool entry three keeps the third state.
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot).operand, 1);
    EXPECT_EQ(entry(slot, 1, 3), "third0002");
    d = load(slot);
    spinOf(d, "StateCountSpin")->setValue(3);
    EXPECT_EQ(cellText(d, 1, 2, 2), QStringLiteral("third"));
    EXPECT_EQ(cellText(d, 1, 2, 1), QStringLiteral("2"));
}

TEST_F(DynamicTextDialog, valueChecks)
{
    struct Case
    {
        const char *name;
        int list;
        std::vector<const char *> values;
        const char *message; // nullptr: accepted
    };
    // A duplicate message names the first row that has a twin and that twin, counted from ID 0.
    // With 4, 3, 4, 3 that is rows 0 and 2. Values above 65535 fail because they would not fit in
    // four hexadecimal digits.
    const Case cases[] = {
        {"1 and 01 are different texts", 1, {"1", "01"}, nullptr},
        {"two rows of 3, IDs counted from 0",
         1,
         {"7", "3", "3"},
         "语言一数值栏，有2个数值重复 ！\n看看ID:1  ID:2"},
        {"the first row with a twin comes first",
         2,
         {"4", "3", "4", "3"},
         "语言二数值栏，有2个数值重复 ！\n看看ID:0  ID:2"},
        {"a value above four hexadecimal digits",
         1,
         {"0", "65536"},
         "语言一数值栏，ID:1 的数值超出 0 ~ 65535 ！"},
        {"the largest value", 2, {"0", "65535"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const int slot = place(organ::DynamicText);
        const auto before = pageBytes();
        OrganDialog *d = load(slot);
        d->show();
        // The count is set first so that every row to be written exists in the grid.
        spinOf(d, "StateCountSpin")->setValue(static_cast<int>(c.values.size()));
        for (std::size_t r = 0; r < c.values.size(); ++r) {
            setCell(d, c.list, static_cast<int>(r), 1, QString::fromLatin1(c.values[r]));
        }
        // A rejected dialog shows exactly one message, leaves the page bytes untouched and
        // switches to the tab of the list at fault.
        EXPECT_EQ(ok(d, slot), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(pageBytes(), before);
            EXPECT_EQ(control<QTabWidget>(d, "StateTabs")->currentIndex(), c.list - 1);
        }
        d->hide();
    }
}

TEST_F(DynamicTextDialog, duplicateMessageInEnglish)
{
    setUiLanguage(Language::English);
    const int slot = place(organ::DynamicText);
    OrganDialog *d = load(slot);
    // With two states, row 0 keeps value 0 from its ID, so setting row 1 to 0 makes a duplicate
    // pair.
    spinOf(d, "StateCountSpin")->setValue(2);
    setCell(d, 1, 1, 1, QStringLiteral("0"));
    EXPECT_FALSE(ok(d, slot));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Language 1 numeric Bar, there are 2 numerical repetition!\n"
                             "Look ID:0  ID:1"));
}

// 26 Chinese characters and a value would need 56 bytes in a 30-byte entry: the text is held to
// 26 bytes so that the value's four digits always fit and read back.
TEST_F(DynamicTextDialog, stateTextLeavesRoomForItsValue)
{
    const int slot = place(organ::DynamicText);
    OrganDialog *d = load(slot);
    d->show();
    // The text column's header tooltip states the 26-byte limit.
    EXPECT_TRUE(gridOf(d, 1)->horizontalHeaderItem(2)->toolTip().contains(QStringLiteral("26")));
    spinOf(d, "StateCountSpin")->setValue(2);
    const QString twentySix =
        QString::fromUtf8("一二三四五六七八九十一二三四五六七八九十一二三四五六");
    setCell(d, 1, 0, 2, twentySix);
    // 4660 is 0x1234, hence the tail "1234" below.
    setCell(d, 1, 0, 1, QStringLiteral("4660"));
    ASSERT_TRUE(ok(d, slot));
    const std::string stored = entry(slot, 1, 1);
    // Thirteen Chinese characters take 26 GBK bytes, so the text is cut after the thirteenth and
    // the four value digits follow it.
    EXPECT_EQ(stored, gbk("一二三四五六七八九十一二三") + "1234");
    // Reading the entry back splits it into the cut text and the value in decimal.
    EXPECT_EQ(readStateEntry(stored, 0), (DynamicState{gbk("一二三四五六七八九十一二三"), "4660"}));

    d->hide();
}

// Typing past the limit used to close the editor and move on; in the last row the next keys
// then opened a new editor over the cell and replaced the text. The editor now stops at the
// bytes and stays, in every row; Enter moves on where there is a next row.
TEST_F(DynamicTextDialog, textTypedPastTheLimitStaysInItsCell)
{
    const int slot = place(organ::DynamicText);
    OrganDialog *d = load(slot);
    d->show();
    spinOf(d, "StateCountSpin")->setValue(2);
    QTableWidget *grid = gridOf(d, 2);
    // Switches to list two's tab so that its grid's editor can be used.
    control<QTabWidget>(d, "StateTabs")->setCurrentIndex(1);
    const QString typed = QString::fromUtf8("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳");
    const QString kept = QString::fromUtf8("甲乙丙丁戊己庚辛壬癸子丑寅");
    for (int row : {0, 1}) {
        SCOPED_TRACE(row == 0 ? "first row" : "last row");
        // Row 0 has a next row; row 1 is the last.
        grid->setCurrentCell(row, 2);
        grid->editItem(grid->item(row, 2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed editors
        // Once closed editors are deleted, the only line edit on the viewport is the live one.
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->toolTip().contains(QStringLiteral("26")));
        test::typeText(editor, typed);
        // Of the sixteen typed characters only thirteen, 26 bytes, are kept, and typing does not
        // move the current row.
        EXPECT_EQ(editor->text(), kept);
        EXPECT_EQ(grid->currentRow(), row);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(cellText(d, 2, row, 2), kept);
        // Enter commits the text; from row 0 it moves to row 1, and in row 1 it stays there.
        EXPECT_EQ(grid->currentRow(), 1);
        if (row == 1) {
            // Still the same editor: another key goes to its end instead of replacing the text.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(grid->viewport()->findChild<QLineEdit *>(), editor);
            EXPECT_TRUE(editor->isVisible());
        }
    }
    d->hide();
}

// A full state text shows whole in its column.
TEST_F(DynamicTextDialog, textColumnShowsAFullStateText)
{
    const int slot = place(organ::DynamicText);
    OrganDialog *d = load(slot);
    d->show();
    QTableWidget *grid = gridOf(d, 1);
    const QString full = QString::fromUtf8("一二三四五六七八九十一二三");
    // Both 26 bytes of wide characters and 26 narrow digits must fit the column width.
    for (const QString &text : {full, QString(26, QLatin1Char('0'))}) {
        EXPECT_GE(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    d->hide();
}

TEST_F(DynamicTextDialog, gridTitlesInBothLanguages)
{
    const int slot = place(organ::DynamicText);
    struct Case
    {
        Language language;
        const char *value, *text, *caption, *label;
    } cases[] = {
        {Language::Chinese, "数值", " 内 容", " 动态文本属性 ", "寄存器号T:"},
        {Language::English, "Value", "Conten", " 动态文本属性 ", "RegisterT:"},
    };
    // Device 2 on Link 1, so the register label is composed from that device in both languages.
    store->set(kPage, col::OrganFlags, slot, OrganFlagsOperand::make(0, 2, false));
    for (const Case &c : cases) {
        // Only the UI language switches here; no language file lines are applied. The grid headers
        // and the register label follow it.
        setUiLanguage(c.language);
        OrganDialog *d = load(slot);
        QTableWidget *grid = gridOf(d, 2);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.value));
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(control<QLabel>(d, "RegisterLabel")->text(), QString::fromUtf8(c.label));
    }
}

TEST_F(AsciiChineseDialog, storesEveryFieldIntoItsColumn)
{
    const int slot = place(organ::AsciiChinese);
    store->set(kPage, col::OrganFormat, slot, std::uint16_t{0x001F}); // alignment 1, a level
    store->set(kPage, col::OrganFlags, slot, std::uint16_t{0x00FF});  // bits it does not own
    expectStored(
        slot,
        [](OrganDialog *d) {
            listOf(d, "DeviceList")->setCurrentIndex(1);
            spinOf(d, "RegisterSpin")->setValue(900);
            spinOf(d, "LengthSpin")->setValue(50);
            listOf(d, "BorderList")->setCurrentIndex(2);
            listOf(d, "FontList")->setCurrentIndex(9);
        },
        [](SlotColumns &e) {
            e.address = 900;
            e.operand = 50;
            e.format = 0x2910; // the greyed alignment kept, the level dropped
            e.flags = 0x0100;  // device 1, Link 1, nothing else
        },
        columns(slot));
}

TEST_F(AsciiChineseDialog, fieldsAndTheirRanges)
{
    const int slot = place(organ::AsciiChinese);
    // Device 1 on Link 2.
    store->set(kPage, col::OrganFlags, slot, OrganFlagsOperand::make(0, 1, true));
    OrganDialog *d = load(slot);
    EXPECT_EQ(listOf(d, "DeviceList")->currentText(), QStringLiteral("3X")); // Link 2
    EXPECT_EQ(listOf(d, "FontList")->count(), 10);
    EXPECT_EQ(listOf(d, "FontList")->itemText(9), QStringLiteral("320X320"));
    // Alignment cannot be chosen in this dialog; the stored alignment is kept, as the format
    // 0x2910 in the test above shows.
    EXPECT_FALSE(listOf(d, "AlignList")->isEnabled());
    QSpinBox *length = spinOf(d, "LengthSpin");
    // The length spin pulls out-of-range values to 1 or 50 instead of rejecting them.
    EXPECT_EQ(length->toolTip(), QStringLiteral("1 ~ 50"));
    length->setValue(0);
    EXPECT_EQ(length->value(), 1);
    length->setValue(51);
    EXPECT_EQ(length->value(), 50);
    ASSERT_TRUE(ok(d, slot));
    EXPECT_TRUE(OrganFlagsOperand::link2(static_cast<std::uint16_t>(columns(slot).flags)));
    d->show();
    // On show, the register spin takes the focus.
    EXPECT_EQ(d->focusWidget(), spinOf(d, "RegisterSpin"));
    d->hide();
}

} // namespace
} // namespace atelion::test
