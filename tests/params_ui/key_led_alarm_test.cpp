/*
 * Checks the key/LED and alarm dialogs, and the port dialog's index, against a fresh project from
 * ParamsFixture. Each settings dialog is built on device lists. load fills its controls from the
 * store, store writes them back, and reject leaves the store as it was, which the tests prove by
 * comparing settings bytes. The device lists come from the fixture's own database of plain
 * protocols, loaded in SetUp for link 1's stored protocol.
 */
#include "params/ui/alarm_set_dialog.h"
#include "params/ui/com_port_dialog.h"
#include "params/ui/key_led_dialog.h"
#include "tests/params_ui/params_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace atelion::test {
namespace {

namespace s = settings;

class KeyLedAlarmTest : public ParamsFixture
{
protected:
    // The base SetUp must run first: it creates the project whose link 1 protocol picks the device
    // lists, here D, R, M and X from the fixture's plain rows.
    void SetUp() override
    {
        ParamsFixture::SetUp();
        const auto db = protocolDb({});
        lists.link1 = loadLinkDevices(db, get(*store, s::Link1Protocol));
    }
    DeviceLists lists;
};

TEST_F(KeyLedAlarmTest, KeyRegisterShowsTheNextOneAndStoresOnlyTheFirst)
{
    TForKeyLed dialog(lists);
    dialog.load(*store);
    auto *keys = dialog.findChild<QSpinBox *>("KeyFirstSpin");
    ASSERT_NE(keys, nullptr);
    // Setting 300 shows the second register as 301 in a read-only field. The label names D, the
    // first word device, and the tooltip gives its range 0 ~ 9999, taken from the maximum 9999.
    keys->setValue(300);
    EXPECT_EQ(dialog.findChild<QLineEdit *>("KeySecondEdit")->text(), "301");
    EXPECT_FALSE(dialog.findChild<QLineEdit *>("KeySecondEdit")->isEnabled());
    EXPECT_EQ(dialog.findChild<QLabel *>("KeyFirstLabel")->text(),
              QString::fromUtf8("00-15 对应寄存器D:"));
    EXPECT_EQ(keys->toolTip(), "0 ~ 9999");

    // The key entry is put back after storing, so equal bytes prove that store changed no other
    // entry.
    const auto before = settingsBytes();
    const std::uint16_t oldKey = get(*store, s::KeyRegister);
    dialog.store(*store);
    EXPECT_EQ(get(*store, s::KeyRegister), 300);
    set(*store, s::KeyRegister, oldKey);
    EXPECT_TRUE(settingsBytes() == before); // nothing else changed
    EXPECT_EQ(get(*store, s::LedRegister), 2100);
}

TEST_F(KeyLedAlarmTest, AlarmAddressesFollowKindStartAndCount)
{
    set(*store, s::AlarmKind, std::uint16_t{0});
    set(*store, s::AlarmStart, std::uint16_t{20});
    set(*store, s::AlarmCount, std::uint16_t{18});
    TAlarmSetFrm dialog(lists);
    dialog.load(*store);
    auto *grid = dialog.findChild<QTableWidget *>("Language1Grid");
    auto *grid2 = dialog.findChild<QTableWidget *>("Language2Grid");
    ASSERT_EQ(grid->rowCount(), 18);
    // The word kind reads M as 16-bit words from M20: alarm k is bit k mod 16 of word 20 + k / 16,
    // which M, numbered bit by bit, calls M(16 x 20 + k). "M20.0" named another device's notation
    // while the simulator watched M320.
    EXPECT_EQ(grid->item(0, 0)->text(), "M320");
    EXPECT_EQ(grid->item(15, 0)->text(), "M335");
    EXPECT_EQ(grid->item(16, 0)->text(), "M336");
    EXPECT_EQ(grid->item(17, 0)->text(), "M337");
    EXPECT_EQ(grid2->item(17, 0)->text(), "M337");
    EXPECT_EQ(grid->columnWidth(1), 220);
    EXPECT_EQ(dialog.findChild<QLabel *>("StartLabel")->text(), QString::fromUtf8("寄存器号M:"));

    // Index 1 is the bit kind on X. The fixture's rows have no notation column and DataBit "0", so
    // X counts in decimal: 20 + 17 = 37.
    dialog.findChild<QComboBox *>("KindList")->setCurrentIndex(1);
    EXPECT_EQ(grid->item(17, 0)->text(), "X37");
    dialog.findChild<QSpinBox *>("CountSpin")->setValue(0);
    // A count of 0 still leaves one row in the grid.
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(KeyLedAlarmTest, LoweringTheCountKeepsTheLaterTexts)
{
    set(*store, s::AlarmCount, std::uint16_t{5});
    for (int k = 0; k < 5; ++k) {
        store->setText(0, col::OrganText1, s::FirstAlarmText + k, "A" + std::to_string(k));
        store->setText(0, col::OrganText2, s::FirstAlarmText + k, "B" + std::to_string(k));
    }
    TAlarmSetFrm dialog(lists);
    dialog.load(*store);
    auto *grid = dialog.findChild<QTableWidget *>("Language1Grid");
    EXPECT_EQ(grid->item(4, 1)->text(), "A4");
    // Only row 0 is edited. Lowering the count to 2 stores that text, which decodes with fromGbk,
    // and leaves the texts of alarms 3 and 4 in the store untouched.
    grid->item(0, 1)->setText(QString::fromUtf8("温度过高"));
    dialog.findChild<QSpinBox *>("CountSpin")->setValue(2);
    dialog.store(*store);
    EXPECT_EQ(get(*store, s::AlarmCount), 2);
    EXPECT_EQ(fromGbk(store->text(0, col::OrganText1, s::FirstAlarmText)),
              QString::fromUtf8("温度过高"));
    EXPECT_EQ(store->text(0, col::OrganText1, s::FirstAlarmText + 4), "A4");
    EXPECT_EQ(store->text(0, col::OrganText2, s::FirstAlarmText + 3), "B3");
}

TEST_F(KeyLedAlarmTest, CapacityIndex99Is10000AndClearEmptiesTheGrids)
{
    set(*store, s::AlarmCapacity, std::uint16_t{99});
    set(*store, s::AlarmCount, std::uint16_t{3});
    store->setText(0, col::OrganText1, s::FirstAlarmText, "x");
    TAlarmSetFrm dialog(lists);
    dialog.load(*store);
    // Capacity index 99 is shown as 10000. clearAll then sets the count to 0 and empties the text
    // column of the row that remains.
    EXPECT_EQ(dialog.findChild<QComboBox *>("CapacityList")->currentText(), "10000");
    dialog.clearAll();
    EXPECT_EQ(dialog.findChild<QSpinBox *>("CountSpin")->value(), 0);
    EXPECT_EQ(dialog.findChild<QTableWidget *>("Language1Grid")->item(0, 1)->text(), "");
}

TEST_F(KeyLedAlarmTest, CancelStoresNothing)
{
    set(*store, s::AlarmCount, std::uint16_t{2});
    const auto before = settingsBytes();
    {
        TAlarmSetFrm dialog(lists);
        dialog.load(*store);
        dialog.findChild<QSpinBox *>("StartSpin")->setValue(44);
        dialog.findChild<QTableWidget *>("Language2Grid")->item(0, 1)->setText("changed");
        dialog.clearAll();
        dialog.reject();
    }
    {
        TForKeyLed dialog(lists);
        dialog.load(*store);
        dialog.findChild<QSpinBox *>("LedFirstSpin")->setValue(7);
        dialog.reject();
    }
    EXPECT_TRUE(settingsBytes() == before);
}

TEST(ComPortDialog, PreselectsAndStoresTheIndex)
{
    TsetCOMpro dialog;
    const auto stored = [&dialog] {
        int port = -1;
        dialog.store(port);
        return port;
    };
    // load preselects the stored index, and store writes the current one into the int; statusText
    // names index 2 as COM3. An index past the list, 42, ends up stored as 0.
    dialog.load(5);
    EXPECT_EQ(stored(), 5);
    dialog.findChild<QComboBox *>("PortList")->setCurrentIndex(2);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(TsetCOMpro::statusText(2), " COM3");
    EXPECT_TRUE(dialog.portOverview().startsWith("COM1 - "));
    dialog.load(42);
    EXPECT_EQ(stored(), 0);
}

TEST_F(KeyLedAlarmTest, alarmGridHeadersFollowTheLanguageOnEveryLoad)
{
    struct Case
    {
        const char *name;
        Language language;
        const char *address;
        const char *text;
    };
    const Case cases[] = {
        {"made in Chinese", Language::Chinese, "地址", "报警信息"},
        {"switched to English", Language::English, "Address", "Alarm information"},
        {"back to Chinese", Language::Chinese, "地址", "报警信息"}};
    TAlarmSetFrm dialog(lists);
    // Load runs once per language on the same dialog, so the headers must be rewritten on every
    // load, not only when the dialog is made.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUiLanguage(c.language);
        dialog.load(*store);
        for (const char *name : {"Language1Grid", "Language2Grid"}) {
            auto *grid = dialog.findChild<QTableWidget *>(name);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QString::fromUtf8(c.address));
            EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.text));
        }
    }
    // Chinese is restored for the tests that follow.
    setUiLanguage(Language::Chinese);
}

} // namespace
} // namespace atelion::test
