// 地址平移 driven as the user drives it: the list it shows, one undo step for the page in view,
// the group selection as its scope, and a refused shift that changes nothing.
#include "ui_fixture.h"

#include "editor/structure_page.h"
#include "editor/tools/address_shift_form.h"
#include "organs/organ_operand.h"
#include "organs/organ_types.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace atelion::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test starts from a new file with three registers on page 1 and one on page 2, with page 1
// open in the editor and the first word device of Link 1 as their device.
class AddressShiftDialogTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        window->files().FileNew();
        initPage(2, "Two");
        // Registers on word device 0 of Link 1: slots 0..2 on page 1 side by side, one on page 2.
        for (int slot = 0; slot < 3; ++slot) {
            // Slot s sits at left 20 + 60s with address 10 + s: lefts 20, 80 and 140 and addresses
            // 10, 11 and 12, so the three 40-wide organs do not overlap.
            putRegister(1, slot, 20 + 60 * slot, 10 + slot);
        }
        putRegister(2, 0, 20, 10);
        window->pages().LookupFrmShow(TStructureP::captionOf(window->store(), 1), -1);
        ASSERT_NE(editor(), nullptr);
        ASSERT_EQ(editor()->pageNumber(), 1);
        const OperandDevice device = wordDevices(window->params().deviceLists(), 1).at(0);
        wordMax = device.max;
        deviceName = fromGbk(device.name);
        // The shifts below need room above the addresses in use.
        ASSERT_GT(wordMax, 100);
    }

    TStructureP *editor() const { return window->activeEditor(); }
    Bytes record(int page) const
    {
        const auto r = window->store().record(page);
        // A copy of the page's bytes, so comparing two of them shows whether anything on the page
        // changed.
        return {r.begin(), r.end()};
    }
    long address(int page, int slot) const
    {
        return window->store().get(page, col::OrganAddress, slot);
    }
    void putRegister(int page, int slot, int left, int address)
    {
        changePage(page, [&](PageStore &s) {
            s.set(page, col::OrganType, slot, static_cast<std::uint8_t>(organ::Register));
            s.set(page, col::OrganLeft, slot, static_cast<std::uint16_t>(left));
            s.set(page, col::OrganTop, slot, std::uint16_t{40});
            s.set(page, col::OrganWidth, slot, std::uint16_t{40});
            s.set(page, col::OrganHeight, slot, std::uint16_t{20});
            s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(address));
        });
    }
    // Runs the Tools menu's command; `answer` sets the dialog up and says whether to press OK.
    void shift(const std::function<bool(TAddressShiftFrm &)> &answer)
    {
        // Replaces the modal run: the dialog counts as accepted only when answer returns true and
        // confirm() succeeds.
        uiHooks().runDialog = [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAddressShiftFrm &>(d);
            return answer(dialog) && dialog.confirm() ? int(QDialog::Accepted)
                                                      : int(QDialog::Rejected);
        };
        window->action("AddressShiftItem")->trigger();
    }
    static QPushButton *okButton(TAddressShiftFrm &d)
    {
        return d.findChild<QPushButton *>(QStringLiteral("OkButton"));
    }

    long wordMax = 0;
    QString deviceName;
};

TEST_F(AddressShiftDialogTest, listsTheChangesAndAppliesThemAsOneUndoStep)
{
    const Bytes before = record(1);
    const Bytes page2 = record(2);
    QStringList rows;
    shift([&](TAddressShiftFrm &d) {
        EXPECT_TRUE(d.pageScope()->isChecked()) << "no group: the current page";
        EXPECT_FALSE(d.groupScope()->isEnabled());
        // Setting the step refreshes the change list, which is read here before OK.
        d.stepsBox()->setValue(100);
        for (int i = 0; i < d.changeList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = d.changeList()->topLevelItem(i);
            rows << row->text(2) + " -> " + row->text(3);
        }
        EXPECT_TRUE(okButton(d)->isEnabled());
        return true;
    });
    const QString &name = deviceName;
    // Columns 2 and 3 of each row hold the old and new address, each with the device name in
    // front.
    EXPECT_EQ(rows, (QStringList{name + "10 -> " + name + "110", name + "11 -> " + name + "111",
                                 name + "12 -> " + name + "112"}));
    EXPECT_EQ(address(1, 0), 110);
    EXPECT_EQ(address(1, 2), 112);
    EXPECT_EQ(record(2), page2) << "another page is not in the scope";
    window->action("UndoItem")->trigger();
    EXPECT_EQ(record(1), before) << "one step undoes the whole shift";
}

TEST_F(AddressShiftDialogTest, pageRangeChangesEveryPageAndKeepsTheUndoOnThePageInView)
{
    const Bytes before = record(1);
    shift([&](TAddressShiftFrm &d) {
        d.rangeScope()->setChecked(true);
        d.firstPage()->setValue(1);
        d.lastPage()->setValue(2);
        d.stepsBox()->setValue(-10);
        // Three organs on page 1 and one on page 2.
        EXPECT_EQ(d.changeList()->topLevelItemCount(), 4);
        return true;
    });
    // 10 - 10 is 0 on both pages; slots 1 and 2 of page 1 go to 1 and 2.
    EXPECT_EQ(address(1, 0), 0);
    EXPECT_EQ(address(2, 0), 0);
    window->action("UndoItem")->trigger();
    EXPECT_EQ(record(1), before);
    EXPECT_EQ(address(2, 0), 0) << "page 2 was not in view: no step of its own";
}

TEST_F(AddressShiftDialogTest, groupSelectionShiftsOnlyItsMembers)
{
    // Picking slots 0 and 2 forms a group, which the dialog then takes as its scope.
    editor()->pickOrgan(0);
    editor()->pickOrgan(2);
    ASSERT_TRUE(editor()->groupShown());
    shift([&](TAddressShiftFrm &d) {
        EXPECT_TRUE(d.groupScope()->isChecked());
        d.stepsBox()->setValue(5);
        return true;
    });
    // Only the group moves by 5: 10 goes to 15 and 12 to 17, while slot 1 keeps 11.
    EXPECT_EQ(address(1, 0), 15);
    EXPECT_EQ(address(1, 1), 11);
    EXPECT_EQ(address(1, 2), 17);
}

TEST_F(AddressShiftDialogTest, anOrganLeavingTheRangeRefusesTheShift)
{
    const Bytes before = record(1);
    bool confirmed = true;
    shift([&](TAddressShiftFrm &d) {
        // Addresses 10, 11 and 12 become wordMax - 1, wordMax and wordMax + 1, so only slot 2
        // falls outside, giving one refusal.
        d.stepsBox()->setValue(static_cast<int>(wordMax - 11)); // 12 + that is past the maximum
        EXPECT_FALSE(okButton(d)->isEnabled());
        EXPECT_EQ(d.plan().refusals.size(), 1u);
        const QTreeWidgetItem *first = d.changeList()->topLevelItem(0);
        if (!first) {
            ADD_FAILURE() << "no rows";
            return false;
        }
        // The refused row's new-address column shows the refusal text in red instead of an
        // address.
        EXPECT_EQ(first->text(3), QStringLiteral("超出范围"));
        EXPECT_EQ(first->foreground(3).color(), QColor(0xC62828));
        EXPECT_TRUE(d.summary()->text().contains(QString::number(wordMax)));
        // Confirming anyway must fail and raise the one message checked below.
        confirmed = d.confirm();
        return false;
    });
    // The answer returned false, so the dialog ended rejected and page 1 must match the record
    // taken before.
    EXPECT_FALSE(confirmed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("有元件会超出设备范围，没有修改任何地址！"));
    EXPECT_EQ(record(1), before);
}

} // namespace
} // namespace atelion::test
