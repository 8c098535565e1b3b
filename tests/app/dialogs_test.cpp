/*
 * Tests two dialogs that the main window's file commands run: the save and backup settings dialog
 * and the start screen. For the settings dialog, load() fills the dialog from a ProgramConfig and
 * the auto-save box turns the minutes field on and off. validate() returns a Refusal when the
 * input is refused, and store() writes the values back. SaveBackupSettings then starts or stops
 * the auto-save timer. uiHooks().runDialog runs in place of each dialog: the lambdas set fields,
 * call accept() or reject() and return the result, so no window waits for a click. For the start
 * screen, hover texts, keys and buttons set a choice, and showStartScreen acts on that choice.
 */
#include "tests/app/ui_fixture.h"

#include "app/save_backup_dialog.h"
#include "app/start_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace atelion::test {
namespace {

using DialogsTest = UiFixture;

TEST_F(DialogsTest, saveAndBackupDialogLoadsValidatesAndStores)
{
    TForSav &dialog = *window->files().saveBackupDialog();
    ProgramConfig config;
    config.autoSave = false;
    config.autoSaveMinutes = 12;
    config.backupOnSave = true;
    // The auto-save box starts unchecked, so the minutes field is disabled, but it still shows the
    // loaded 12.
    dialog.load(config);
    EXPECT_FALSE(dialog.autoSaveBox()->isChecked());
    EXPECT_FALSE(dialog.intervalEdit()->isEnabled());
    EXPECT_EQ(dialog.intervalEdit()->text(), QStringLiteral("12"));
    EXPECT_TRUE(dialog.backupBox()->isChecked());

    // Checking the box enables the field without any other call.
    dialog.autoSaveBox()->setChecked(true);
    EXPECT_TRUE(dialog.intervalEdit()->isEnabled());
    struct Case
    {
        const char *name;
        const char *text;
        bool valid;
        int minutes;
    };
    const Case cases[] = {{"plain", "7", true, 7},
                          {"zero means one", "0", true, 1},
                          {"two digits", "99", true, 99},
                          {"empty", "", false, 0},
                          // A third digit used to be dropped: 100 was stored as 10.
                          {"above the range is refused", "100", false, 0}};
    // validate() returns no value when the text is accepted. store() then writes the minutes, with
    // 0 stored as 1. It also takes both check boxes from the dialog, which is why autoSave and
    // backupOnSave read true.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialog.intervalEdit()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(!dialog.validate().has_value(), c.valid);
        if (c.valid) {
            ProgramConfig stored;
            dialog.store(stored);
            EXPECT_EQ(stored.autoSaveMinutes, c.minutes);
            EXPECT_TRUE(stored.autoSave);
            EXPECT_TRUE(stored.backupOnSave);
        }
    }
    // The field takes digits only, and keeps a third one for the refusal to name the range.
    dialog.intervalEdit()->setText(QString());
    // The field rejects the letter outright, so the text stays empty.
    dialog.intervalEdit()->insert(QStringLiteral("a"));
    EXPECT_EQ(dialog.intervalEdit()->text(), QString());
    // Three digits are let through, so validate() can refuse 100 with a message that names the
    // range.
    dialog.intervalEdit()->insert(QStringLiteral("100"));
    EXPECT_EQ(dialog.intervalEdit()->text(), QStringLiteral("100"));
    const std::optional<Refusal> refusal = dialog.validate();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, QString::fromUtf8("请输入保存间隔分钟数 (1..99) ！"));
}

TEST_F(DialogsTest, confirmedSaveSettingsStartTheTimer)
{
    // With no configuration yet, auto-save is off.
    EXPECT_FALSE(window->files().autoSaveTimerActive()); // no configuration file yet
    uiHooks().runDialog = [](QDialog &d) {
        auto &dialog = dynamic_cast<TForSav &>(d);
        dialog.autoSaveBox()->setChecked(true);
        dialog.intervalEdit()->setText(QStringLiteral("3"));
        dialog.accept();
        return dialog.result();
    };
    window->files().SaveBackupSettings();
    EXPECT_TRUE(window->files().autoSaveTimerActive());
    // The interval is in milliseconds: 3 minutes × 60000 = 180000.
    EXPECT_EQ(window->files().autoSaveInterval(), 3 * 60000);
    EXPECT_EQ(window->config().autoSaveMinutes, 3);

    uiHooks().runDialog = [](QDialog &d) {
        auto &dialog = dynamic_cast<TForSav &>(d);
        dialog.autoSaveBox()->setChecked(false);
        dialog.accept();
        return dialog.result();
    };
    // An accepted dialog with the box unchecked stops the timer.
    window->files().SaveBackupSettings();
    EXPECT_FALSE(window->files().autoSaveTimerActive());

    uiHooks().runDialog = [](QDialog &d) {
        auto &dialog = dynamic_cast<TForSav &>(d);
        dialog.autoSaveBox()->setChecked(true);
        dialog.reject();
        return dialog.result();
    };
    // A rejected dialog stores nothing. The box was checked inside the dialog, yet the config
    // keeps autoSave false and the timer stays off.
    window->files().SaveBackupSettings();
    EXPECT_FALSE(window->files().autoSaveTimerActive());
    EXPECT_FALSE(window->config().autoSave);
}

TEST_F(DialogsTest, startScreenHoverTextsInBothLanguages)
{
    TForStart &screen = *window->files().startScreen();
    // The last file's path is part of the LastFile hover text in both languages.
    screen.setLastFile(QStringLiteral("/p/x.QV3"));
    using C = TForStart::Choice;
    struct Case
    {
        C button;
        const char *zh;
        const char *en;
    };
    const Case cases[] = {
        {C::NewFile, "创建一个新的工程...", "Create a new project..."},
        {C::LastFile, "打开: /p/x.QV3\n在您退出的地方继续工作。",
         "Open: /p/x.QV3\nContinue to work on your out of place."},
        {C::OpenFile, "打开现有的工程...", "Open an existing project..."},
        {C::Example, "打开本系统提供的例子，\n自多种专业的设计中选择。",
         "Open the system provides examples，\nSince the design of various professional choice."},
        {C::None, "按一个图形,开始...", "Click A graphic,Start..."},
    };
    // The language is switched inside each case, so every button's text is read once per language
    // from the same screen.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zh);
        setUiLanguage(Language::Chinese);
        EXPECT_EQ(screen.hoverText(screen.button(c.button)), QString::fromUtf8(c.zh));
        setUiLanguage(Language::English);
        EXPECT_EQ(screen.hoverText(screen.button(c.button)), QString::fromUtf8(c.en));
    }
    setUiLanguage(Language::Chinese);
    // An Enter event on a button copies that button's hover text into the description label.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(screen.button(C::OpenFile), &enter);
    EXPECT_EQ(screen.descriptionLabel()->text(), QStringLiteral("打开现有的工程..."));
}

TEST_F(DialogsTest, startScreenKeysAndButtons)
{
    TForStart &screen = *window->files().startScreen();
    using C = TForStart::Choice;
    // Return chooses the last file, Escape clears the choice to None, and a click on a button sets
    // that button's choice.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&screen, &enter);
    EXPECT_EQ(screen.choice(), C::LastFile);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&screen, &escape);
    EXPECT_EQ(screen.choice(), C::None);
    screen.button(C::Example)->click();
    EXPECT_EQ(screen.choice(), C::Example);
}

TEST_F(DialogsTest, startScreenNewFileCreatesAProject)
{
    // One hook serves every dialog that runs. A TSystemSetFor, if one comes up, is answered by its
    // own confirm(); anything else must be the start screen, where NewFile is clicked.
    uiHooks().runDialog = [](QDialog &d) {
        if (auto *parameters = qobject_cast<TSystemSetFor *>(&d)) {
            return parameters->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        auto &screen = dynamic_cast<TForStart &>(d);
        EXPECT_EQ(screen.windowTitle(), QStringLiteral("欢迎来到 Vexmor"));
        screen.button(TForStart::Choice::NewFile)->click();
        return screen.result();
    };
    window->files().showStartScreen();
    // After the NewFile choice the window has a project open.
    EXPECT_TRUE(window->projectOpen());
}

TEST_F(DialogsTest, startScreenExampleProposesTheBundledExample)
{
    uiHooks().runDialog = [](QDialog &d) {
        // The Example choice asks for a file to open rather than opening one itself. fileRequests
        // records that request: save false marks it as an open request, and proposed holds the
        // path under Examples.
        dynamic_cast<TForStart &>(d).button(TForStart::Choice::Example)->click();
        return d.result();
    };
    window->files().showStartScreen();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].save);
    EXPECT_TRUE(fileRequests[0].proposed.endsWith(QStringLiteral("Examples/茶叶整形机.QV3")))
        << fileRequests[0].proposed.toStdString();
}

} // namespace
} // namespace atelion::test
