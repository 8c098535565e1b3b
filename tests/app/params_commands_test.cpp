// The main window's working-parameter commands: menus, tree nodes, New and the status bar.
#include "app/new_page_dialog.h"
#include "app/save_backup_dialog.h"
#include "params/ui/alarm_set_dialog.h"
#include "params/ui/com_port_dialog.h"
#include "params/ui/key_led_dialog.h"
#include "params/ui/system_set_dialog.h"
#include "tests/app/ui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace atelion::test {
namespace {

using ParamsCommandsTest = UiFixture;

TEST_F(ParamsCommandsTest, NewShowsTheWorkingParametersAndStopsWhenCancelled)
{
    // runDialog stands in for running each modal dialog: it receives the dialog and returns its
    // result code. New must show the system settings first, and rejecting them stops it.
    uiHooks().runDialog = [](QDialog &d) {
        EXPECT_NE(qobject_cast<TSystemSetFor *>(&d), nullptr);
        return int(QDialog::Rejected);
    };
    window->files().FileNew();
    // The rejected dialog leaves no project open and page 1 unused.
    EXPECT_FALSE(window->projectOpen());
    EXPECT_FALSE(window->store().IsPageUsed(1));
    EXPECT_EQ(get(window->store(), settings::Link1Protocol), 10); // the defaults stay filled
}

TEST_F(ParamsCommandsTest, ConfirmedNewUsesTheChosenSettings)
{
    uiHooks().runDialog = [](QDialog &d) {
        auto &dialog = dynamic_cast<TSystemSetFor &>(d);
        // Index 2 of ModelList picks the model shown as PNL-C(480*320). The result follows
        // confirm(), so a refused confirmation would fail the ASSERT that follows.
        dialog.findChild<QComboBox *>("ModelList")->setCurrentIndex(2);
        return dialog.confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    window->files().FileNew();
    ASSERT_TRUE(window->projectOpen());
    EXPECT_EQ(get(window->store(), settings::PanelModel), 2);
    // Status panel 1 shows the chosen model and panel 2 starts with a space. The model's lists
    // also fill link 1's word device names.
    EXPECT_EQ(window->statusText(1), " PNL-C(480*320)");
    EXPECT_TRUE(window->statusText(2).startsWith(" "));
    EXPECT_FALSE(window->params().deviceLists().link1.W_DeviceName.empty());
}

TEST_F(ParamsCommandsTest, MenusAndTreeNodesOpenTheirDialogs)
{
    window->files().FileNew();
    std::vector<QString> opened;
    uiHooks().runDialog = [&](QDialog &d) {
        opened.push_back(d.objectName());
        return int(QDialog::Rejected);
    };
    // Four menu actions, then the first two children of the tree's root, each open one dialog. The
    // lambda records their object names in order and rejects each. Tree child 0 opens the same
    // dialog as the working-parameter item, and child 1 the same as the alarm item.
    for (const char *item : {"WorkParamItem", "KeyboardItem", "AlarmItem", "PortSetItem"}) {
        window->action(item)->trigger();
    }
    QTreeWidgetItem *root = window->pageTree()->topLevelItem(0);
    window->pages().treeNodeClicked(root->child(0));
    window->pages().treeNodeClicked(root->child(1));
    const std::vector<QString> expected = {"SystemSetFor", "ForKeyLed",    "AlarmSetFrm",
                                           "setCOMpro",    "SystemSetFor", "AlarmSetFrm"};
    EXPECT_EQ(opened, expected);
}

TEST_F(ParamsCommandsTest, StoringEnablesSaveAndThePortGoesToTheStatusBar)
{
    window->files().FileNew();
    // Marking the project unmodified disables Save. Save being enabled after KeyLedSettings then
    // shows that an accepted dialog marked the project modified.
    window->project().setModified(false);
    ASSERT_FALSE(window->action("FileSaveItem")->isEnabled());
    uiHooks().runDialog = [](QDialog &d) {
        EXPECT_NE(qobject_cast<TForKeyLed *>(&d), nullptr);
        return int(QDialog::Accepted);
    };
    window->params().KeyLedSettings();
    EXPECT_TRUE(window->action("FileSaveItem")->isEnabled());

    uiHooks().runDialog = [](QDialog &d) {
        // PortList index 3 is stored as comPort 3 and shown as COM4, the index plus one.
        dynamic_cast<TsetCOMpro &>(d).findChild<QComboBox *>("PortList")->setCurrentIndex(3);
        return int(QDialog::Accepted);
    };
    window->params().DownloadPortSettings();
    EXPECT_EQ(window->config().comPort, 3);
    EXPECT_EQ(window->statusText(2), " COM4");
}

} // namespace
} // namespace atelion::test

namespace atelion::test {
namespace {

TEST_F(ParamsCommandsTest, LanguageFilesTranslateTheParameterDialogs)
{
    // The dialogs fetched after the switch show English. FileNew followed by load refills
    // FastReadLabel, and its text stays English. Switching back translates the same dialog objects
    // again.
    window->view().setLanguage(Language::English);
    auto *dialog = window->params().systemSetDialog();
    EXPECT_EQ(dialog->findChild<QLabel *>("ModelLabel")->text(), "Panel model:");
    EXPECT_EQ(dialog->findChild<QComboBox *>("Link1ParityList")->itemText(1), "Odd");
    EXPECT_EQ(window->params().alarmDialog()->windowTitle(), "Alarm list");
    window->files().FileNew();
    dialog->load(window->store());
    EXPECT_EQ(dialog->findChild<QLabel *>("FastReadLabel")->text().left(9), "FastRead ");
    window->view().setLanguage(Language::Chinese);
    EXPECT_EQ(dialog->findChild<QLabel *>("ModelLabel")->text(),
              QString::fromUtf8("人机界面参数:"));
    EXPECT_EQ(dialog->findChild<QComboBox *>("Link1ParityList")->itemText(1),
              QString::fromUtf8("奇数"));
}

TEST_F(ParamsCommandsTest, statusPanelTwoFollowsALanguageSwitch)
{
    window->view().setLanguage(Language::English); // no project: panel 2 stays empty
    EXPECT_EQ(window->statusText(2), QString());
    window->view().setLanguage(Language::Chinese);
    window->files().FileNew(); // the new project's parity is even
    const QString chinese = window->statusText(2);
    ASSERT_TRUE(chinese.contains(QString::fromUtf8(" 偶数 "))) << chinese.toStdString();
    window->view().setLanguage(Language::English);
    QString english = chinese;
    // The English panel 2 must equal the Chinese one with only the parity word swapped, so the
    // switch rebuilds the text instead of clearing it.
    english.replace(QString::fromUtf8(" 偶数 "), QStringLiteral(" Even "));
    EXPECT_EQ(window->statusText(2), english);
    window->view().setLanguage(Language::Chinese);
    EXPECT_EQ(window->statusText(2), chinese);

    // The download port, set last, stays.
    uiHooks().runDialog = [](QDialog &) { return int(QDialog::Accepted); };
    window->params().DownloadPortSettings();
    const QString port = window->statusText(2);
    EXPECT_TRUE(port.startsWith(QStringLiteral(" COM"))) << port.toStdString();
    window->view().setLanguage(Language::English);
    EXPECT_EQ(window->statusText(2), port);
}

// The parameter dialogs of the window and the small dialogs of the file and page commands,
// each loaded as its command loads it.
std::vector<QDialog *> loadedParameterDialogs(TMainFrm &window)
{
    // Each dialog is loaded with what its command passes: the store, port 0, page 1 for the
    // new-page dialog and the config for backups. They are returned in that order.
    ParameterCommands &params = window.params();
    params.systemSetDialog()->load(window.store());
    params.keyLedDialog()->load(window.store());
    params.alarmDialog()->load(window.store());
    params.comPortDialog()->load(0);
    window.pages().newPageDialog()->load(window.store(), 1);
    window.files().saveBackupDialog()->load(window.config());
    return {params.systemSetDialog(),       params.keyLedDialog(),
            params.alarmDialog(),           params.comPortDialog(),
            window.pages().newPageDialog(), window.files().saveBackupDialog()};
}

// Every label, check box and list entry that is visible shows its whole text.
void expectVisibleTextsFit(QWidget &dialog)
{
    QApplication::processEvents(); // the layouts settle
    for (QLabel *l : dialog.findChildren<QLabel *>()) {
        // Empty labels and word-wrapped labels, which may be narrower than their one-line size
        // hint, are skipped.
        if (l->isVisibleTo(&dialog) && !l->text().isEmpty() && !l->wordWrap()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
    }
    for (QCheckBox *c : dialog.findChildren<QCheckBox *>()) {
        if (c->isVisibleTo(&dialog)) {
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->text().toStdString();
        }
    }
    for (QComboBox *c : dialog.findChildren<QComboBox *>()) {
        if (!c->isVisibleTo(&dialog)) {
            continue;
        }
        // The width left for item text is the combo's edit-field rectangle from its style, without
        // arrow or frame. Every item's text advance must fit in it.
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.frame = c->hasFrame();
        const int field =
            c->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c)
                .width();
        for (int i = 0; i < c->count(); ++i) {
            EXPECT_GE(field, c->fontMetrics().horizontalAdvance(c->itemText(i)))
                << c->objectName().toStdString() << ": " << c->itemText(i).toStdString();
        }
    }
}

void expectTextsFitOnEveryTab(QDialog &dialog)
{
    SCOPED_TRACE(dialog.objectName().toStdString());
    // Controls on hidden tabs are not visible to the dialog and would be skipped, so each tab is
    // made current and checked in turn. The first tab is restored afterwards.
    dialog.show();
    expectVisibleTextsFit(dialog);
    for (QTabWidget *tabs : dialog.findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            expectVisibleTextsFit(dialog);
        }
        tabs->setCurrentIndex(0);
    }
    dialog.hide();
}

// Every text of the parameter dialogs in English is shown whole, whether the dialogs were made
// in English or shown in Chinese before the switch.
TEST_F(ParamsCommandsTest, englishTextsFitTheirControls)
{
    window->files().FileNew();
    for (QDialog *dialog : loadedParameterDialogs(*window)) {
        expectTextsFitOnEveryTab(*dialog); // every tab shown in Chinese first
    }
    window->view().setLanguage(Language::English);
    for (QDialog *dialog : loadedParameterDialogs(*window)) {
        expectTextsFitOnEveryTab(*dialog);
    }

    // Replacing the unique_ptr destroys the old window and its dialogs. The new window switches to
    // English before any dialog is built.
    window = std::make_unique<TMainFrm>();
    window->show();
    window->view().setLanguage(Language::English);
    window->files().FileNew();
    for (QDialog *dialog : loadedParameterDialogs(*window)) {
        expectTextsFitOnEveryTab(*dialog);
    }
}

} // namespace
} // namespace atelion::test
