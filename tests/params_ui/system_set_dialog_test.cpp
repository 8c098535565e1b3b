/*
 * Drives the system settings dialog TSystemSetFor through its three tabs, on a fresh ParamsFixture
 * project and a protocol database the fixture writes. A test loads the store into the dialog and
 * changes named controls. It then either confirms and stores through confirmAndStore, where
 * refusals arrive as captured messages, or rejects. The result is judged by the settings bytes,
 * single entries, control states and status texts. Register and fast-area limits come from the
 * first word device of the chosen protocol, so tests that need other limits pass their own rows
 * for that protocol. Tests that switch the language set Chinese again at the end.
 */
#include "params/ui/parameter_lists.h"
#include "params/ui/system_set_dialog.h"
#include "tests/params_ui/params_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QValidator>

namespace atelion::test {
namespace {

namespace s = settings;

class SystemSetTest : public ParamsFixture
{
protected:
    // Finds a control by object name; a missing one is reported with its name, and the null
    // pointer is returned.
    template <typename W> W *control(TSystemSetFor &dialog, const char *name)
    {
        W *w = dialog.findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // A value other than the new-project default in every entry the dialog edits.
    void setEveryEntry()
    {
        // Entries are grouped by stored width (16-bit, 8-bit and 32-bit), because Setting<T> fixes
        // the type that set takes.
        PageStore &st = *store;
        using W = std::uint16_t;
        using B = std::uint8_t;
        for (auto [setting, v] :
             std::initializer_list<std::pair<Setting<W>, W>>{{s::PanelModel, 4},
                                                             {s::Link1Protocol, 5},
                                                             {s::Link1Parity, 1},
                                                             {s::Link1DataBits, 2},
                                                             {s::Link1StopBits, 1},
                                                             {s::Link2Parity, 2},
                                                             {s::Link2DataBits, 0},
                                                             {s::Link2StopBits, 1},
                                                             {s::AnalogInKind, 2},
                                                             {s::AnalogInRegister, 1200},
                                                             {s::AnalogOutKind, 1},
                                                             {s::AnalogOutRegister, 1300},
                                                             {s::FastWriteOn, 1},
                                                             {s::FastWriteStart, 700},
                                                             {s::FastWriteLength, 25}}) {
            set(st, setting, v);
        }
        for (auto [setting, v] :
             std::initializer_list<std::pair<Setting<B>, B>>{{s::ClockMacroOn, 1},
                                                             {s::Link1FailAlarm, 1},
                                                             {s::KeyExtension, 1},
                                                             {s::LedExtension, 1},
                                                             {s::DigitKeysRemoved, 1},
                                                             {s::PanelLanguage, 1},
                                                             {s::PageFromPlc, 1},
                                                             {s::PageToPlc, 1}}) {
            set(st, setting, v);
        }
        for (auto [setting, v] :
             std::initializer_list<std::pair<Setting<std::uint32_t>, std::uint32_t>>{
                 {s::Link1Port, 1},
                 {s::Link2Port, 0},
                 {s::Link1Baud, 4},
                 {s::Link1Timeout, 150},
                 {s::Link1Id, 17},
                 {s::FastReadDevice, 1},
                 {s::FastReadStart, 300},
                 {s::FastReadLength, 40},
                 {s::Link2Baud, 2},
                 {s::Link2Timeout, 90},
                 {s::Link2Id, 33},
                 {s::FocusColour, 0x123456},
                 {s::IdMode, 1},
                 {s::RegistersPerId, 7},
                 {s::InitialPage, 12},
                 {s::ScreenSaver, 30},
                 {s::PageBackground, 0xABCDEF},
                 {s::TextFont, 2},
                 {s::TextBackground, 0x010203},
                 {s::TextForeground, 0x0A0B0C},
                 {s::PageRequestRegister, 2500},
                 {s::CurrentPageRegister, 2600},
                 {s::CanFunction, 2},
                 {s::CanBaud, 5},
                 {s::CanFrameFormat, 1},
                 {s::CanFrameType, 1},
                 {s::CanNodeId, 99},
                 {s::CanNodeStart, 1},
                 {s::CanTpdoInhibit, 1234},
                 {s::ShareOwnId, 500},
                 {s::ShareCode3, 0},
                 {s::ShareCode4, 600},
                 {s::ShareCode5, 700},
                 {s::SlaveOwnId, 800},
                 {s::SlaveCode6, 900}}) {
            set(st, setting, v);
        }
        // The password is a text on record 0's first text column, not a number entry.
        st.setText(0, col::OrganText1, s::PasswordText, "9876");
    }
};

TEST_F(SystemSetTest, EveryEntryOfTheThreeTabsRoundTrips)
{
    // The expected bytes are taken before the dialog sees them. After load the store is reset, so
    // equal bytes after storing prove that every entry passed through a control and back
    // unchanged, with no message raised.
    const auto db = protocolDb({});
    setEveryEntry();
    const auto expected = settingsBytes();
    TSystemSetFor dialog(lists, nullptr, db);
    dialog.load(*store);
    newProject(*store, "1234"); // forget everything: only the controls hold the values now
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_TRUE(settingsBytes() == expected);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SystemSetTest, ControlsStoreIntoTheirEntries)
{
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    dialog.load(*store);
    // Each control's index or value is stored as its entry's number; the password field goes to
    // the text entry.
    control<QComboBox>(dialog, "ModelList")->setCurrentIndex(6);
    control<QComboBox>(dialog, "ProtocolList")->setCurrentIndex(3);
    control<QComboBox>(dialog, "CanBaudList")->setCurrentIndex(7);
    control<QCheckBox>(dialog, "DigitKeysRemovedCheck")->setChecked(true);
    control<QSpinBox>(dialog, "ScreenSaverSpin")->setValue(0);
    control<QSpinBox>(dialog, "CanTpdoSpin")->setValue(4000);
    control<QLineEdit>(dialog, "PasswordEdit")->setText("55");
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_EQ(get(*store, s::PanelModel), 6);
    EXPECT_EQ(get(*store, s::Link1Protocol), 3);
    EXPECT_EQ(get(*store, s::CanBaud), 7u);
    EXPECT_EQ(get(*store, s::DigitKeysRemoved), 1);
    EXPECT_EQ(get(*store, s::ScreenSaver), 0u);
    EXPECT_EQ(get(*store, s::CanTpdoInhibit), 4000u);
    EXPECT_EQ(store->text(0, col::OrganText1, s::PasswordText), "55");
    // The status lines read the stored entries. The link line joins the protocol's name from the
    // dialog's updated lists, the baud, the parity in Chinese and the data and stop bits.
    EXPECT_EQ(parameter_lists::modelStatus(*store), " PNL-F(64*256)");
    EXPECT_EQ(parameter_lists::linkStatus(*store, dialog.deviceLists()),
              QString::fromUtf8(" Proto3 ( 9600 偶数 7 b 1 b )"));
}

TEST_F(SystemSetTest, Rs232PortResetsTheIdModeAndRegistersPerId)
{
    set(*store, s::Link1Port, 1u);
    set(*store, s::IdMode, 1u);
    set(*store, s::RegistersPerId, 5u);
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    dialog.load(*store);
    EXPECT_TRUE(control<QComboBox>(dialog, "IdModeList")->isEnabled());
    // Port index 0 disables the id mode. Link 2 moves to index 1 so the two links keep different
    // ports, which confirm would otherwise refuse. Storing then writes 0 to both id entries.
    control<QComboBox>(dialog, "Link1PortList")->setCurrentIndex(0);
    control<QComboBox>(dialog, "Link2PortList")->setCurrentIndex(1);
    EXPECT_FALSE(control<QComboBox>(dialog, "IdModeList")->isEnabled());
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_EQ(get(*store, s::IdMode), 0u);
    EXPECT_EQ(get(*store, s::RegistersPerId), 0u);
}

TEST_F(SystemSetTest, RegistersAreCutToTheProtocolsHighestAddress)
{
    // Only protocol 10 gets rows of its own; the others stay plain. The new project's link 1
    // protocol is 10, so DM with maximum 4999 bounds the registers, and a stored 5000 is stored
    // back as 4999.
    std::vector<std::vector<DeviceRow>> rows(11);
    rows[10] = {
        {0, "DM", "4999", ""}, {0, "W", "99", ""}, {1, "R", "511", "0"}, {1, "C", "99", "0"}};
    set(*store, s::PageRequestRegister, 5000u);
    TSystemSetFor dialog(lists, nullptr, protocolDb(rows));
    dialog.load(*store);
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_EQ(get(*store, s::PageRequestRegister), 4999u);
    EXPECT_EQ(control<QSpinBox>(dialog, "PageRequestSpin")->toolTip(), "0 ~ 4999");
    EXPECT_EQ(control<QLabel>(dialog, "PageRequestLabel")->text(),
              QString::fromUtf8("寄存器号DM:"));
}

TEST_F(SystemSetTest, FastReadStartLeavesRoomForItsLength)
{
    std::vector<std::vector<DeviceRow>> rows(11);
    rows[10] = {
        {0, "D", "65000", ""}, {0, "R", "99", ""}, {1, "M", "511", "0"}, {1, "X", "99", "0"}};
    struct Case
    {
        const char *name;
        unsigned length, start;
        unsigned expectedLength, expectedStart;
    };
    // The length spin offers 0..100: a stored 200 is shown, and stored, as 100.
    const Case cases[] = {{"length 100", 100, 64950, 100, 64900},
                          {"stored length beyond the spin", 200, 64950, 100, 64900},
                          {"start that fits", 100, 64800, 100, 64800}};
    // With D up to 65000, a start of 64950 with length 100 is pulled back to 65000 − 100 = 64900.
    // The start 64800 already fits, since 64800 + 100 = 64900, so it stays.
    const auto db = protocolDb(rows);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set(*store, s::FastReadLength, c.length);
        set(*store, s::FastReadStart, c.start);
        TSystemSetFor dialog(lists, nullptr, db);
        dialog.load(*store);
        ASSERT_TRUE(confirmAndStore(dialog));
        EXPECT_EQ(get(*store, s::FastReadLength), c.expectedLength);
        EXPECT_EQ(get(*store, s::FastReadStart), c.expectedStart);
    }
}

TEST_F(SystemSetTest, SamePortForBothLinksStoresNothing)
{
    struct Case
    {
        const char *name;
        int link1, link2;
    };
    for (const Case &c : {Case{"COM2 and COM2", 1, 1}, Case{"COM1 and COM1", 0, 0}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const auto before = settingsBytes();
        TSystemSetFor dialog(lists, nullptr, protocolDb({}));
        dialog.load(*store);
        // The model is changed too, so an unchanged record shows that nothing at all was stored on
        // refusal; exactly one warning is expected.
        control<QComboBox>(dialog, "ModelList")->setCurrentIndex(3);
        control<QComboBox>(dialog, "Link1PortList")->setCurrentIndex(c.link1);
        control<QComboBox>(dialog, "Link2PortList")->setCurrentIndex(c.link2);
        EXPECT_FALSE(confirmAndStore(dialog));
        EXPECT_TRUE(settingsBytes() == before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  QString::fromUtf8("不正确的通讯端口设定 ！\nLink1 与 Link2 设置通信端口相同 ！"));
        EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    }
}

// A value out of range is pulled to the nearer bound, with an information message naming the
// range. Empty text becomes the lower bound without a message. Ids span 0 to 255 and time-outs 1
// to 255.
TEST_F(SystemSetTest, textFieldOutsideItsRangeIsPulledToTheNearestBoundWithTheMessage)
{
    struct Case
    {
        const char *name;
        const char *field;
        QString typed, expected, message;
    };
    const Case cases[] = {
        // Pulled to the nearest bound in view: the field used to become "0", another controller.
        {"id above 255", "Link1IdEdit", "300", "255", QString::fromUtf8("Set Range: 0-255 ！")},
        {"id empty", "Link2IdEdit", "", "0", {}},
        {"id in range", "Link1IdEdit", "255", "255", {}},
        // The nearer bound: zero used to become the longest wait, 255.
        {"time-out zero", "Link1TimeoutEdit", "0", "1", QString::fromUtf8("Set Range: 1-255 ！")},
        {"time-out above 255", "Link2TimeoutEdit", "999", "255",
         QString::fromUtf8("Set Range: 1-255 ！")},
        {"time-out empty", "Link1TimeoutEdit", "", "1", {}},
    };
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    dialog.load(*store);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        auto *field = control<QLineEdit>(dialog, c.field);
        field->setText(c.typed);
        // setText does not emit editingFinished, so the test emits it to run the check the dialog
        // does on leaving the field.
        emit field->editingFinished();
        EXPECT_EQ(field->text(), c.expected);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].icon, MessageIcon::Information);
        }
    }
    // Letters never get in.
    auto *id = control<QLineEdit>(dialog, "Link1IdEdit");
    int pos = 0;
    QString letters = "1a";
    // Text with a letter is never Acceptable to the field's validator.
    EXPECT_NE(id->validator()->validate(letters, pos), QValidator::Acceptable);
}

TEST_F(SystemSetTest, ProtocolIndexThreeReadsTableNo4)
{
    // Tables are named No1 onward, so protocol index 3 reads No4. Its first word device ZW leads
    // the lists and the default kind list, and ZC's DataBit 15 lands at bit kind 1.
    std::vector<std::vector<DeviceRow>> rows(4);
    rows[3] = {
        {0, "ZW", "3000", ""}, {0, "ZV", "99", ""}, {1, "ZB", "255", "0"}, {1, "ZC", "99", "15"}};
    set(*store, s::Link1Protocol, std::uint16_t{3});
    TSystemSetFor dialog(lists, nullptr, protocolDb(rows));
    dialog.load(*store);
    ASSERT_TRUE(confirmAndStore(dialog));
    ASSERT_FALSE(dialog.deviceLists().link1.W_DeviceName.empty());
    EXPECT_EQ(dialog.deviceLists().link1.W_DeviceName[0], "ZW");
    EXPECT_EQ(dialog.deviceLists().link1.B_DeviceBit[1], "15");
    EXPECT_EQ(control<QComboBox>(dialog, "DefaultKindList")->itemText(0), "ZW");
}

TEST_F(SystemSetTest, EnablingRules)
{
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    dialog.load(*store);
    auto *fastWrite = control<QCheckBox>(dialog, "FastWriteCheck");
    auto *length = control<QSpinBox>(dialog, "FastWriteLengthSpin");
    // Unchecking fast write disables its length spin and sets it to 0.
    fastWrite->setChecked(true);
    length->setValue(30);
    EXPECT_TRUE(length->isEnabled());
    fastWrite->setChecked(false);
    EXPECT_FALSE(length->isEnabled());
    EXPECT_EQ(length->value(), 0);

    auto *can = control<QComboBox>(dialog, "CanFunctionList");
    // CAN function 2 enables the CANopen group and disables sharing; function 1 disables CANopen
    // and enables the slave group.
    can->setCurrentIndex(2);
    EXPECT_TRUE(control<QGroupBox>(dialog, "CanOpenGroup")->isEnabled());
    EXPECT_FALSE(control<QGroupBox>(dialog, "ShareGroup")->isEnabled());
    can->setCurrentIndex(1);
    EXPECT_FALSE(control<QGroupBox>(dialog, "CanOpenGroup")->isEnabled());
    EXPECT_TRUE(control<QGroupBox>(dialog, "SlaveGroup")->isEnabled());

    // AD input 0 disables the register spin. Input 2 with register 100 lists D100 and D101 in the
    // tooltip, one register per sample.
    control<QComboBox>(dialog, "AdInputList")->setCurrentIndex(0);
    EXPECT_FALSE(control<QSpinBox>(dialog, "AdRegisterSpin")->isEnabled());
    control<QComboBox>(dialog, "AdInputList")->setCurrentIndex(2);
    control<QSpinBox>(dialog, "AdRegisterSpin")->setValue(100);
    EXPECT_TRUE(control<QComboBox>(dialog, "AdInputList")
                    ->toolTip()
                    .startsWith(QString::fromUtf8("D100=AD1采样值\nD101=AD2采样值")));

    // The label names the chosen word kind, R at index 1. After the language switch it is rebuilt
    // in English on the next change of kind.
    control<QComboBox>(dialog, "DefaultKindList")->setCurrentIndex(1);
    EXPECT_EQ(control<QLabel>(dialog, "FastReadLabel")->text(), QString::fromUtf8("快速读取区R:"));
    setUiLanguage(Language::English);
    control<QComboBox>(dialog, "DefaultKindList")->setCurrentIndex(0);
    EXPECT_EQ(control<QLabel>(dialog, "FastReadLabel")->text(), "FastRead D:");
}

TEST_F(SystemSetTest, CancelLeavesTheSettingsUnchanged)
{
    const auto before = settingsBytes();
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    dialog.load(*store);
    control<QComboBox>(dialog, "ModelList")->setCurrentIndex(5);
    control<QSpinBox>(dialog, "CanNodeIdSpin")->setValue(7);
    control<QComboBox>(dialog, "Link1PortList")->setCurrentIndex(0);
    dialog.reject();
    EXPECT_TRUE(settingsBytes() == before);
}

TEST_F(SystemSetTest, MissingProtocolTableIsADatabaseError)
{
    set(*store, s::Link1Protocol, std::uint16_t{40});
    const auto before = settingsBytes();
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    // The fixture writes twelve tables, so protocol 40 has none: load throws DbError and nothing
    // is stored.
    EXPECT_THROW(dialog.load(*store), DbError);
    EXPECT_TRUE(settingsBytes() == before);
}

} // namespace
} // namespace atelion::test

namespace atelion::test {
namespace {

TEST_F(SystemSetTest, ListWithoutSelectionKeepsItsStoredIndex)
{
    // The default kind 8 of a new project: the protocol offers only two word devices.
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    dialog.load(*store);
    // The word devices D and R take indexes 0 and 1. The stored 8 gets a third entry and is stored
    // back unchanged.
    EXPECT_EQ(control<QComboBox>(dialog, "DefaultKindList")->currentIndex(), 2); // the 8
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_EQ(get(*store, s::FastReadDevice), 8u);
}

TEST_F(SystemSetTest, linkStatusShowsTheParityInTheInterfaceLanguage)
{
    struct Case
    {
        const char *name;
        Language language;
        std::uint16_t parity;
        const char *expected;
    };
    // A parity with no text in the list leaves an empty word between the baud and the bits.
    const Case cases[] = {
        {"none, Chinese", Language::Chinese, 0, " Proto0 ( 9600 无 7 b 1 b )"},
        {"odd, English", Language::English, 1, " Proto0 ( 9600 Odd 7 b 1 b )"},
        {"even, English", Language::English, 2, " Proto0 ( 9600 Even 7 b 1 b )"},
        {"none, English", Language::English, 0, " Proto0 ( 9600 None 7 b 1 b )"},
        {"parity outside the list", Language::English, 7, " Proto0 ( 9600  7 b 1 b )"},
    };
    // Only protocolNames is set, so linkStatus needs no database. Baud 9600 and the 7 and 1 bits
    // come from the new project.
    lists.protocolNames = {"Proto0"};
    set(*store, s::Link1Protocol, std::uint16_t{0});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUiLanguage(c.language);
        set(*store, s::Link1Parity, c.parity);
        EXPECT_EQ(parameter_lists::linkStatus(*store, lists), QString::fromUtf8(c.expected));
    }
    setUiLanguage(Language::Chinese);
}

// Start and length typed together: the area must end inside the device after OK.
TEST_F(SystemSetTest, fastAreasEndWithinTheRangeWhenStartAndLengthChangeTogether)
{
    // Each area pairs its start and length spin names with readers of the entries they store into,
    // so one case table covers both areas.
    struct Area
    {
        const char *start, *length;
        long (*storedStart)(const PageStore &);
        long (*storedLength)(const PageStore &);
    };
    const Area fastRead{"FastReadStartSpin", "FastReadLengthSpin",
                        [](const PageStore &st) { return long(get(st, s::FastReadStart)); },
                        [](const PageStore &st) { return long(get(st, s::FastReadLength)); }};
    const Area fastWrite{"FastWriteStartSpin", "FastWriteLengthSpin",
                         [](const PageStore &st) { return long(get(st, s::FastWriteStart)); },
                         [](const PageStore &st) { return long(get(st, s::FastWriteLength)); }};
    struct Case
    {
        const char *name;
        Area area;
        bool lengthFirst;
        int protocol; // chosen in the dialog; 0 keeps the stored one
        int start, length;
        long expectedStart;
    };
    // Protocol 3 offers D up to 4999, the others D up to 9999.
    const Case cases[] = {
        {"fast read, start then length", fastRead, false, 0, 9990, 100, 9899},
        {"fast read, length then start", fastRead, true, 0, 9990, 100, 9899},
        {"fast write, start then length", fastWrite, false, 0, 9990, 50, 9949},
        {"fast read, smaller protocol chosen", fastRead, false, 3, 4990, 60, 4939},
        {"fast write, smaller protocol chosen", fastWrite, false, 3, 4980, 40, 4959},
        {"inside the range stays", fastRead, false, 0, 9000, 100, 9000},
    };
    // Start 9990 with length 100 ends as 9999 − 100 = 9899 in either order. The start spin's
    // maximum follows the length and clamps whichever value comes second. With protocol 3, start
    // 4990 and length 60 give 4999 − 60 = 4939.
    std::vector<std::vector<DeviceRow>> rows(4);
    rows[3] = {{0, "D", "4999", ""}, {0, "R", "99", ""}, {1, "M", "511", "0"}, {1, "X", "99", "0"}};
    const auto db = protocolDb(rows);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newProject(*store, "1234");
        set(*store, s::Link1Protocol, std::uint16_t{0});
        lists = {}; // a project of protocol 0 was opened
        TSystemSetFor dialog(lists, nullptr, db);
        dialog.load(*store);
        // Fast write is turned on in every case, since its length spin is otherwise disabled and
        // held at 0.
        control<QCheckBox>(dialog, "FastWriteCheck")->setChecked(true);
        if (c.protocol != 0) {
            control<QComboBox>(dialog, "ProtocolList")->setCurrentIndex(c.protocol);
        }
        auto *start = control<QSpinBox>(dialog, c.area.start);
        auto *length = control<QSpinBox>(dialog, c.area.length);
        if (c.lengthFirst) {
            length->setValue(c.length);
            start->setValue(c.start);
        } else {
            start->setValue(c.start);
            length->setValue(c.length);
        }
        ASSERT_TRUE(confirmAndStore(dialog));
        EXPECT_EQ(c.area.storedLength(*store), c.length);
        EXPECT_EQ(c.area.storedStart(*store), c.expectedStart);
        const long range = c.protocol == 3 ? 4999 : 9999;
        // The end check holds in every case: start plus length stays within the device's maximum.
        EXPECT_LE(c.area.storedStart(*store) + c.area.storedLength(*store), range);
    }
}

// While the dialog is open the start spin leaves room for the length.
TEST_F(SystemSetTest, fastAreaStartBoundFollowsTheLengthWhileOpen)
{
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    dialog.load(*store);
    control<QCheckBox>(dialog, "FastWriteCheck")->setChecked(true);
    for (auto [startName, lengthName] : {std::pair{"FastReadStartSpin", "FastReadLengthSpin"},
                                         std::pair{"FastWriteStartSpin", "FastWriteLengthSpin"}}) {
        SCOPED_TRACE(startName);
        auto *start = control<QSpinBox>(dialog, startName);
        auto *length = control<QSpinBox>(dialog, lengthName);
        // Length 30 lowers the start maximum to 9999 − 30 = 9969, and length 0 lets it reach 9999
        // again.
        length->setValue(30);
        EXPECT_EQ(start->maximum(), 9999 - 30);
        length->setValue(0);
        EXPECT_EQ(start->maximum(), 9999);
    }
}

TEST_F(SystemSetTest, storedKindThatTheProtocolLacksIsShownAndKept)
{
    // The test protocols offer two word devices; the stored default kind is 8.
    TSystemSetFor dialog(lists, nullptr, protocolDb({}));
    struct Case
    {
        const char *name;
        Language language;
        const char *marker;
    };
    for (const Case &c : {Case{"Chinese", Language::Chinese, "8 (本协议没有此种类)"},
                          Case{"English", Language::English, "8 (not offered by this protocol)"}}) {
        SCOPED_TRACE(c.name);
        setUiLanguage(c.language);
        // Each load refills the same combo box, so the stored 8 shows as a third item with a
        // marker in the current language.
        dialog.load(*store);
        auto *kinds = control<QComboBox>(dialog, "DefaultKindList");
        ASSERT_EQ(kinds->count(), 3);
        EXPECT_EQ(kinds->currentIndex(), 2);
        EXPECT_EQ(kinds->currentText(), QString::fromUtf8(c.marker));
        EXPECT_EQ(kinds->itemText(0), "D");
    }
    setUiLanguage(Language::Chinese);
    // The pointer stays usable across later loads, which refill this box rather than replace it.
    auto *kinds = control<QComboBox>(dialog, "DefaultKindList");
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_EQ(get(*store, s::FastReadDevice), 8u);
    // With kind 8 matching no device, the label names none.
    EXPECT_EQ(control<QLabel>(dialog, "FastReadLabel")->text(), QString::fromUtf8("快速读取区:"));

    // Choosing R names it in the label and stores 1; the next load then needs only the two offered
    // entries.
    kinds->setCurrentIndex(1);
    EXPECT_EQ(control<QLabel>(dialog, "FastReadLabel")->text(), QString::fromUtf8("快速读取区R:"));
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_EQ(get(*store, s::FastReadDevice), 1u);
    // A kind the protocol offers needs no extra entry.
    dialog.load(*store);
    EXPECT_EQ(kinds->count(), 2);
    EXPECT_EQ(kinds->currentText(), "R");

    // Other lists show and keep an index they lack (a damaged file) the same way.
    set(*store, s::Link1Baud, 9u);
    set(*store, s::CanBaud, 12u);
    const auto before = settingsBytes();
    // The out-of-list baud index 9 is shown with its marker and, like CanBaud 12, stored back
    // unchanged.
    dialog.load(*store);
    EXPECT_EQ(control<QComboBox>(dialog, "Link1BaudList")->currentText(),
              QString::fromUtf8("9 (不在列表中)"));
    ASSERT_TRUE(confirmAndStore(dialog));
    EXPECT_TRUE(settingsBytes() == before);
}

} // namespace
} // namespace atelion::test
