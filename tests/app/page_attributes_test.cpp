// The main window's page attributes command: the dialog writes only on OK, in the project
// editor's scopes; a renumbered page moves with its editor; a refused renumber changes nothing.
#include "tests/app/ui_fixture.h"

#include "app/page_commands.h"
#include "app/parameter_commands.h"
#include "editor/structure_page.h"
#include "model/settings_record.h"
#include "organs/organ_placement.h"
#include "organs/organ_types.h"
#include "organs/ui/organ_dialogs.h"
#include "organs/ui/page_properties_dialog.h"
#include "ui/color_swatch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>

namespace atelion::test {
namespace {

// Fixture for the page attributes command, where each test starts with page 5 "Five" and its lamp
// open in the active editor beside page 1 from FileNew; it also holds helpers that script the
// dialog and read back stored records.
class PageAttributesTest : public UiFixture
{
protected:
    // Page 5 "Five" with a lamp, open in the active editor; the project counts as saved.
    void SetUp() override
    {
        // The base fixture runs first, so that window, uiHooks() and messages exist before the
        // project is built.
        UiFixture::SetUp();
        window->files().FileNew();
        initPage(5, "Five");
        changePage(5, [](PageStore &s) { placeOrgan(s, 5, organ::Lamp, {25, 35}); });
        window->pages().LookupFrmShow(QStringLiteral("5:Five"), -1);
        // Clearing the modified flag after the setup edits means saveEnabled() only turns true
        // through what the test itself does.
        window->project().setModified(false);
    }
    // The dialog as the user leaves it: `change` sets its fields, then OK (with its check) or
    // Cancel.
    void runAttributes(const std::function<void(QDialog &)> &change, bool ok)
    {
        // The hook stands in for the modal run. It captures change and ok by reference, which
        // holds because PageAttributes() runs the dialog before this call returns.
        uiHooks().runDialog = [&](QDialog &d) {
            shown = d.objectName();
            change(d);
            // Cancel returns Rejected without calling accept(), so the dialog's OK check never
            // runs on this path.
            if (!ok) {
                return int(QDialog::Rejected);
            }
            // accept() goes through the dialog's own check, and d.result() is returned instead of
            // Accepted, so a refused OK reaches the command as not accepted.
            d.accept();
            return d.result();
        };
        window->pages().PageAttributes();
    }
    // Copies a page's raw record so a whole record can be compared before and after. Record 0
    // serves as the settings record in the cancel test.
    std::vector<std::uint8_t> recordBytes(int page) const
    {
        const auto r = window->store().record(page);
        return {r.begin(), r.end()};
    }
    std::string attrText(int page, int i) const
    {
        return std::string(window->store().pageAttr(page, i));
    }

    // Object name of the last dialog the hook ran, used to check that the command opened the page
    // attributes dialog.
    QString shown;
};

// Looks up a dialog child by object name. A missing name is reported as a test failure that
// includes the name, and null is still returned.
template <typename T> T *field(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Selects the key row first, then the jump target, so the combo edits that row's target. The
// target is a jump list index, so 12 means entry "12: …".
void chooseTarget(QDialog &d, int row, int target)
{
    field<QListWidget>(d, "KeyGrid")->setCurrentRow(row);
    field<QComboBox>(d, "JumpList")->setCurrentIndex(target);
}

TEST_F(PageAttributesTest, theCommandsOpenTheDialogOfTheCurrentPage)
{
    // The three entry points to the command: the menu action, the tree action and the editor's own
    // request signal.
    const std::function<void()> openers[] = {
        [&] { window->action("PageAttrItem")->trigger(); },
        [&] { window->action("TreeAttrItem")->trigger(); },
        [&] { emit window->activeEditor()->pageAttributesRequested(); },
    };
    // shown is cleared on each pass so that an opener which shows no dialog fails rather than
    // reusing the previous pass's name.
    for (const auto &open : openers) {
        shown.clear();
        QString name;
        uiHooks().runDialog = [&](QDialog &d) {
            shown = d.objectName();
            name = d.findChild<QLineEdit *>(QStringLiteral("PageNameEdit"))->text();
            // Rejecting keeps the page unchanged between openers, so every pass expects the name
            // "Five".
            return int(QDialog::Rejected);
        };
        open();
        EXPECT_EQ(shown, QStringLiteral("GroupBoxMenu"));
        EXPECT_EQ(name, QStringLiteral("Five"));
    }
}

// Whatever was changed, Cancel writes nothing: neither the jump targets chosen on the way nor
// the fields of a renumber that was refused.
TEST_F(PageAttributesTest, cancelLeavesThePageAndTheSettingsUnchanged)
{
    initPage(7, "Seven");
    window->project().setModified(false);
    struct Case
    {
        const char *name;
        std::function<void(QDialog &)> change;
        // Number of message boxes the case is expected to raise: one only for the refused
        // renumber.
        int messages;
    };
    const Case cases[] = {
        {"a jump target chosen", [](QDialog &d) { chooseTarget(d, 0, 12); }, 0},
        {"every field changed",
         [](QDialog &d) {
             field<QLineEdit>(d, "PageNameEdit")->setText(QStringLiteral("Renamed"));
             field<ColorSwatch>(d, "BackSwatch")->setColour(0x00FF00);
             field<QSpinBox>(d, "OffsetSpin")->setValue(40);
             field<QSpinBox>(d, "PasswordPageSpin")->setValue(9);
             chooseTarget(d, 4, 250);
             field<QSpinBox>(d, "PageNumberSpin")->setValue(6);
         },
         0},
        {"a renumber refused, then Cancel",
         [](QDialog &d) {
             field<QLineEdit>(d, "PageNameEdit")->setText(QStringLiteral("Renamed"));
             field<ColorSwatch>(d, "BackSwatch")->setColour(0x00FF00);
             field<QSpinBox>(d, "OffsetSpin")->setValue(40);
             chooseTarget(d, 1, 3);
             field<QSpinBox>(d, "PageNumberSpin")->setValue(7);
             // This accept() is refused because page 7 exists. The dialog stays open, and the hook
             // then returns Rejected because ok is false.
             d.accept(); // refused: page 7 exists
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and snapshots are taken per case, so each case is checked against the state the
        // previous one left behind.
        messages.clear();
        const auto page5 = recordBytes(5);
        const auto page7 = recordBytes(7);
        // Record 0 holds the settings, which covers the password page a case may have changed.
        const auto settings = recordBytes(0);
        runAttributes(c.change, false);
        EXPECT_EQ(shown, QStringLiteral("GroupBoxMenu"));
        EXPECT_EQ(recordBytes(5), page5);
        EXPECT_EQ(recordBytes(7), page7);
        EXPECT_EQ(recordBytes(0), settings);
        // Stays false because SetUp and the explicit setModified(false) above left the project
        // saved.
        EXPECT_FALSE(window->saveEnabled());
        EXPECT_EQ(static_cast<int>(messages.size()), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages[0].text, QString::fromUtf8("7 号画面已存在 ！"));
        }
    }
}

TEST_F(PageAttributesTest, okStoresThePageInOneUndoStep)
{
    runAttributes(
        [](QDialog &d) {
            field<QLineEdit>(d, "PageNameEdit")->setText(QStringLiteral("Pumps"));
            field<ColorSwatch>(d, "BackSwatch")->setColour(0x0000FF);
            chooseTarget(d, 2, 251);
            field<QSpinBox>(d, "PasswordPageSpin")->setValue(5);
        },
        true);
    EXPECT_EQ(attrText(5, attr::Name), "Pumps");
    // The colour 0x0000FF is stored as its decimal text, 255.
    EXPECT_EQ(attrText(5, attr::Background), "255");
    // Key row 2 chosen in the dialog lands in attribute FirstKeyJump + 2.
    EXPECT_EQ(attrText(5, attr::FirstKeyJump + 2), "251");
    EXPECT_EQ(get(window->store(), settings::PasswordPage), 5u);
    EXPECT_TRUE(window->saveEnabled());
    // Page 1 from FileNew and page 5; OK must not open a further editor.
    ASSERT_EQ(window->editors().size(), 2);
    EXPECT_EQ(window->activeEditor()->caption(), QStringLiteral("5:Pumps"));
    EXPECT_EQ(window->pages().jumpList()[5], QStringLiteral("5: Pumps"));
    EXPECT_EQ(window->organDialogs().jumpList()[5], QStringLiteral("5: Pumps"));
    // One undo on page 5 restores both the name and the jump target, which shows the dialog's
    // writes form a single undo step.
    ASSERT_TRUE(window->project().undo(5));
    EXPECT_EQ(attrText(5, attr::Name), "Five");
    EXPECT_EQ(attrText(5, attr::FirstKeyJump + 2), "");
}

TEST_F(PageAttributesTest, renumberingMovesThePageAndItsEditor)
{
    const auto before = recordBytes(5);
    runAttributes(
        [](QDialog &d) {
            field<QLineEdit>(d, "PageNameEdit")->setText(QStringLiteral("Moved"));
            chooseTarget(d, 0, 12);
            field<QSpinBox>(d, "PageNumberSpin")->setValue(7);
        },
        true);
    EXPECT_TRUE(messages.empty());
    // The number from PageNumberSpin takes effect on OK: page 7 becomes used and page 5 is freed.
    EXPECT_TRUE(window->store().IsPageUsed(7));
    EXPECT_FALSE(window->store().IsPageUsed(5));
    EXPECT_EQ(attrText(7, attr::Number), "7");
    EXPECT_EQ(attrText(7, attr::Name), "Moved");
    EXPECT_EQ(attrText(7, attr::FirstKeyJump), "12");
    EXPECT_EQ(window->store().organType(7, 0), organ::Lamp);
    // Page 5's record keeps everything but its mark.
    EXPECT_EQ(window->store().organType(5, 0), organ::Lamp);
    EXPECT_EQ(window->state().CurrentPage, 7);
    ASSERT_EQ(window->editors().size(), 2); // page 1 and the moved page, not a third
    EXPECT_EQ(window->activeEditor()->pageNumber(), 7);
    EXPECT_EQ(window->activeEditor()->caption(), QStringLiteral("7:Moved"));
    QStringList nodes;
    // The fourth child of the tree root is the page group, as the page commands tests check by
    // role.
    QTreeWidgetItem *group = window->pageTree()->topLevelItem(0)->child(3);
    for (int i = 0; i < group->childCount(); ++i) {
        nodes << group->child(i)->text(0);
    }
    EXPECT_EQ(nodes, (QStringList{QStringLiteral("1:Window1"), QStringLiteral("7:Moved")}));
    EXPECT_TRUE(window->saveEnabled());
    // The moved record differs from page 5's old bytes because its number, name and first key jump
    // were changed.
    EXPECT_NE(recordBytes(7), before);
}

TEST_F(PageAttributesTest, keyNamesFollowTheWorkingParameters)
{
    const auto rowsShown = [&] {
        QStringList rows;
        uiHooks().runDialog = [&](QDialog &d) {
            auto *keys = d.findChild<QListWidget *>(QStringLiteral("KeyGrid"));
            for (int i = 0; i < keys->count(); ++i) {
                rows << keys->item(i)->text();
            }
            return int(QDialog::Rejected);
        };
        window->pages().PageAttributes();
        return rows;
    };
    const QStringList before = rowsShown();
    // Row 5 changes between the two reads below, which shows the names come from the working
    // parameters and not from fixed text.
    ASSERT_EQ(before.size(), 22); // the new project's protocol
    EXPECT_EQ(before[5], QStringLiteral("[CLR]键"));
    {
        // The edit writes the panel model into the settings only on commit(), and that happens
        // before the scope ends.
        SettingsEdit edit = window->project().editSettings();
        set(edit.store(), settings::PanelModel, std::uint16_t{3});
        edit.commit();
    }
    // Without this reload the key names shown would still follow the old panel model.
    window->params().reloadDeviceLists();
    const QStringList after = rowsShown();
    EXPECT_EQ(after[5], QStringLiteral("[F6]键"));
    EXPECT_EQ(after[11], QString::fromUtf8("[诊断]键"));
}

TEST_F(PageAttributesTest, thePagesOwnSizeResizesTheCanvas)
{
    changePage(5, [](PageStore &s) {
        s.setText(5, col::PageAttr, attr::OwnSize, "Y");
        s.setText(5, col::PageAttr, attr::OwnWidth, "300");
        s.setText(5, col::PageAttr, attr::OwnHeight, "200");
    });
    // OK with nothing changed still applies the page's own size to the editor canvas and to
    // DisplayWidth.
    runAttributes([](QDialog &) {}, true);
    EXPECT_EQ(window->activeEditor()->pageSize(), (Size{300, 200}));
    EXPECT_EQ(window->state().DisplayWidth, 300);
}

} // namespace
} // namespace atelion::test
