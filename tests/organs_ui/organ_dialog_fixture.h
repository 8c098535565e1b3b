/*
 * Sets up tests of organ property dialogs: a new project with page 1, the dialogs reached through
 * their dispatcher, and every message box request captured and answered Ok. A test places an organ
 * with place, fills its dialog with load, sets controls found by object name, and then calls ok.
 * ok runs the dialog's confirm and, only when that passes, stores the dialog into the slot.
 * columns reads the slot back as a SlotColumns, whose defaulted equality compares every column and
 * whose PrintTo shows both sides when an expectation fails. expectStored bundles that round with
 * the common position, size, lock and colour fields, so a test states only what its own controls
 * change. The message hook, UI hooks and UI language outlive the fixture, so TearDown puts them
 * back for the next test.
 */
#pragma once

#include "model/project_editor.h"
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/organ_placement.h"
#include "organs/ui/organ_dialog.h"
#include "organs/ui/organ_dialogs.h"
#include "platform/text_codec.h"
#include "ui/color_swatch.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace atelion::test {

// Every column of one slot, for comparing a whole organ at once.
struct SlotColumns
{
    int type = 0;
    int left = 0, top = 0, locked = 0, width = 0, height = 0;
    std::uint32_t back = 0, front = 0;
    int address = 0, operand = 0, optionA = 0, optionB = 0, optionC = 0, optionD = 0;
    std::uint32_t valueA = 0, valueB = 0;
    int paramA = 0, format = 0, flags = 0, paramB = 0;
    std::string text1, text2, shortText1, shortText2; // GBK

    // The defaulted equality compares field by field, so one differing column fails the whole
    // comparison; gtest calls PrintTo to show both sides of a failed EXPECT_EQ instead of raw
    // bytes.
    friend bool operator==(const SlotColumns &, const SlotColumns &) = default;
    friend void PrintTo(const SlotColumns &c, std::ostream *os)
    {
        *os << "{type " << c.type << " left " << c.left << " top " << c.top << " locked "
            << c.locked << " width " << c.width << " height " << c.height << " back " << c.back
            << " front " << c.front << " address " << c.address << " operand " << c.operand
            << " A/B/C/D " << c.optionA << "/" << c.optionB << "/" << c.optionC << "/" << c.optionD
            << " valueA " << c.valueA << " valueB " << c.valueB << " paramA " << c.paramA
            << " format " << c.format << " flags " << c.flags << " paramB " << c.paramB
            << " texts \"" << c.text1 << "\" \"" << c.text2 << "\" \"" << c.shortText1 << "\" \""
            << c.shortText2 << "\"}";
    }
};

// Reads every column of slot k on the page through get and text. The texts are copied into owned
// strings, so the result stays as read even after the store changes.
inline SlotColumns readSlot(const PageStore &s, int page, int k)
{
    SlotColumns c;
    c.type = s.get(page, col::OrganType, k);
    c.left = s.get(page, col::OrganLeft, k);
    c.top = s.get(page, col::OrganTop, k);
    c.locked = s.get(page, col::OrganLocked, k);
    c.width = s.get(page, col::OrganWidth, k);
    c.height = s.get(page, col::OrganHeight, k);
    c.back = s.get(page, col::OrganBackCol, k);
    c.front = s.get(page, col::OrganFrontCol, k);
    c.address = s.get(page, col::OrganAddress, k);
    c.operand = s.get(page, col::OrganOperand, k);
    c.optionA = s.get(page, col::OrganOptionA, k);
    c.optionB = s.get(page, col::OrganOptionB, k);
    c.optionC = s.get(page, col::OrganOptionC, k);
    c.optionD = s.get(page, col::OrganOptionD, k);
    c.valueA = s.get(page, col::OrganValueA, k);
    c.valueB = s.get(page, col::OrganValueB, k);
    c.paramA = s.get(page, col::OrganParamA, k);
    c.format = s.get(page, col::OrganFormat, k);
    c.flags = s.get(page, col::OrganFlags, k);
    c.paramB = s.get(page, col::OrganParamB, k);
    c.text1 = std::string(s.text(page, col::OrganText1, k));
    c.text2 = std::string(s.text(page, col::OrganText2, k));
    c.shortText1 = std::string(s.text(page, col::OrganShortText1, k));
    c.shortText2 = std::string(s.text(page, col::OrganShortText2, k));
    return c;
}

// Converts a UTF-8 literal to the GBK bytes the text columns hold, so expected texts match stored
// ones byte for byte.
inline std::string gbk(const char *utf8)
{
    return utf8ToGbk(utf8);
}

// Link 1: three word devices and four bit devices, one of each notation; Link 2: Modbus.
inline DeviceLists testDeviceLists()
{
    DeviceLists l;
    l.LinkUseCount = {"Link 1", "Link 2"};
    // Tests pick devices by index, so this order matters: word index 1 (R) gives the 999 bounds,
    // index 2 (T) is made octal by one register test, and the 7999 of D bounds the indirect upper
    // limit.
    l.link1.W_DeviceName = {"D", "R", "T"};
    l.link1.W_DeviceMax = {"7999", "999", "255"};
    // In the picture tests, bit device index 2 (H) is the one whose address text "42" is stored as
    // 0x42 and whose bit is stored as 15.
    l.link1.B_DeviceName = {"M", "X", "H", "W"};
    l.link1.B_DeviceMax = {"7679", "255", "4095", "99"};
    l.link1.B_DeviceBit = {"0", "0", "-1", "15"};
    l.link2.W_DeviceName = {"4X", "3X"};
    l.link2.W_DeviceMax = {"65535", "65535"};
    l.link2.B_DeviceName = {"0X", "1X", "4X"};
    l.link2.B_DeviceMax = {"65535", "65535", "65535"};
    l.link2.B_DeviceBit = {"0", "0", "15"};
    return l;
}

// A new project with page 1, organs placed as the editor places them, the dialogs behind
// their dispatcher, and the message boxes captured.
class OrganDialogFixture : public ::testing::Test
{
protected:
    // The page that every organ in these tests is placed on; SetUp creates it after the new
    // project.
    static constexpr int kPage = 1;

    // The language is set to Chinese because expected labels and messages are Chinese. The dialogs
    // are built last, after the store, page and hook exist.
    void SetUp() override
    {
        newProject(*store, "1234");
        store->InitPage(kPage, "P");
        setUiLanguage(Language::Chinese);
        // Every message box is recorded in order and answered Ok at once, so no modal box waits
        // for input during a test.
        setMessageHook([this](const MessageRequest &r) {
            messages.push_back(r);
            return MessageAnswer::Ok;
        });
        // The canvas callback returns the member's value at the time of each call, so a test that
        // changes canvas affects dialogs loaded afterwards.
        dialogs = std::make_unique<OrganDialogs>(
            project, lists, [this] { return canvas; }, nullptr);
    }
    // The dialogs are destroyed first. The UI hooks, message hook and language are then put back
    // to the state a new test expects.
    void TearDown() override
    {
        dialogs.reset();
        uiHooks() = {};
        setMessageHook({});
        setUiLanguage(Language::Chinese);
    }

    // Places the organ the way the editor does, at 25,35 unless told otherwise. If placement
    // fails, the test is marked failed but carries on with slot 0.
    int place(int type, OrganPosition at = {25, 35})
    {
        const auto slot = placeOrgan(*store, kPage, type, at);
        EXPECT_TRUE(slot.has_value());
        return slot.value_or(0);
    }

    // Reads the type stored in the slot, maps it through organRow to a dialog family, and asks the
    // dispatcher for that family's dialog; the choice depends on the family alone, not on the
    // slot.
    OrganDialog *dialogOf(int slot) const
    {
        return dialogs->dialog(organRow(store->organType(kPage, slot)).dialog);
    }
    // Everything a dialog reads while loading: the store, device lists, picture access and the
    // dispatcher's jump list by pointer, and the canvas size by value as it is now.
    OrganDialogContext context() const
    {
        return {store.get(), &lists, canvas, &pictures, &dialogs->jumpList()};
    }
    OrganDialog *load(int slot)
    {
        OrganDialog *d = dialogOf(slot);
        d->load(context(), kPage, slot);
        return d;
    }
    // What OK does: validate with its message, then store.
    bool ok(OrganDialog *d, int slot)
    {
        // A refused confirm has already shown its message, which lands in messages; store is
        // skipped, so the slot keeps every column, and the refusal tests rely on that.
        if (!d->confirm()) {
            return false;
        }
        d->store(*store, kPage, slot);
        return true;
    }
    SlotColumns columns(int slot) const { return readSlot(*store, kPage, slot); }

    // The round of a store test: the organ in `slot` loaded, `change` sets controls and the
    // common fields get CommonValues, OK; every column must equal the slot as it was with
    // `expect` applied and the common values stored.
    void expectStored(int slot, const std::function<void(OrganDialog *)> &change,
                      const std::function<void(SlotColumns &)> &expect, SlotColumns expected);
    // Copies the page's raw record into an owned vector, so a later snapshot can be compared to
    // prove that nothing was written.
    std::vector<std::uint8_t> pageBytes() const
    {
        const auto r = store->record(kPage);
        return {r.begin(), r.end()};
    }

    // Declared before project on purpose: members are built in declaration order, and project is
    // built from *store.
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    ProjectEditor project{*store};
    // A member rather than a constant, so a test can change a device's numbering before loading a
    // dialog.
    DeviceLists lists = testDeviceLists();
    // 480 x 320; the picture tests use a 600-wide picture to exceed the width.
    Size canvas{480, 320};
    std::unique_ptr<OrganDialogs> dialogs;
    // Every message box request in the order shown; tests clear it before a case whose messages
    // they count.
    std::vector<MessageRequest> messages;
    PictureAccess pictures; // the picture dialog's library and chooser, when a test gives them
};

// A control of a dialog by its objectName; fails the test when there is none.
template <typename T> T *control(QWidget *dialog, const char *name)
{
    // findChild searches all descendants and needs both the name and the type to match, so a
    // control of another class also comes back null.
    T *w = dialog->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// These wrappers only fix the control type for control.
inline QSpinBox *spinOf(QWidget *d, const char *name)
{
    return control<QSpinBox>(d, name);
}
inline QComboBox *listOf(QWidget *d, const char *name)
{
    return control<QComboBox>(d, name);
}
inline QCheckBox *checkOf(QWidget *d, const char *name)
{
    return control<QCheckBox>(d, name);
}
inline QLineEdit *editOf(QWidget *d, const char *name)
{
    return control<QLineEdit>(d, name);
}
inline QRadioButton *radioOf(QWidget *d, const char *name)
{
    return control<QRadioButton>(d, name);
}
inline ColorSwatch *swatchOf(QWidget *d, const char *name)
{
    return control<ColorSwatch>(d, name);
}

// The common fields set to one set of values and what they store.
struct CommonValues
{
    // back and front differ, so a swap of the two colour columns would fail the comparison.
    int left = 100, top = 50, width = 120, height = 40;
    bool locked = true;
    std::uint32_t back = 0x123456, front = 0x654321;
};
// Sets the common fields through their controls, the way a user would, before OK.
inline void setCommon(QWidget *d, const CommonValues &v)
{
    spinOf(d, "LeftSpin")->setValue(v.left);
    spinOf(d, "TopSpin")->setValue(v.top);
    checkOf(d, "LockCheck")->setChecked(v.locked);
    spinOf(d, "WidthSpin")->setValue(v.width);
    spinOf(d, "HeightSpin")->setValue(v.height);
    swatchOf(d, "BackSwatch")->setColour(v.back);
    swatchOf(d, "FrontSwatch")->setColour(v.front);
}
// Stores left and top 5 more than entered, for example 100 and 50 become 105 and 55; locked
// becomes 1 or 0, and size and colours are stored as entered.
inline void expectCommon(SlotColumns &expected, const CommonValues &v)
{
    expected.left = v.left + 5;
    expected.top = v.top + 5;
    expected.locked = v.locked ? 1 : 0;
    expected.width = v.width;
    expected.height = v.height;
    expected.back = v.back;
    expected.front = v.front;
}

// The change runs before setCommon, so the common values win over anything the change did to
// position or size. expect is applied before expectCommon, so the common columns always end as the
// common values. expected is a copy, so the caller's is untouched, and ASSERT_TRUE returns at once
// when OK is refused.
inline void OrganDialogFixture::expectStored(int slot,
                                             const std::function<void(OrganDialog *)> &change,
                                             const std::function<void(SlotColumns &)> &expect,
                                             SlotColumns expected)
{
    OrganDialog *d = load(slot);
    change(d);
    const CommonValues common;
    setCommon(d, common);
    ASSERT_TRUE(ok(d, slot));
    expect(expected);
    expectCommon(expected, common);
    EXPECT_EQ(columns(slot), expected);
}

} // namespace atelion::test
