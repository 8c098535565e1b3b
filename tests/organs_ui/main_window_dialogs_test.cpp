// The main window's dialog host: the page editor reaches the organ dialogs through the editor
// state, and a dialog made after a language switch speaks the interface language.
#include "tests/app/ui_fixture.h"

#include "organs/organ_placement.h"
#include "organs/organ_types.h"
#include "organs/ui/organ_dialog_host.h"
#include "organs/ui/picture_library_window.h"
#include "platform/file_io.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

namespace atelion::test {
namespace {

using MainWindowDialogs = UiFixture;

TEST_F(MainWindowDialogs, dialogMadeAfterALanguageSwitchSpeaksIt)
{
    window->files().FileNew();
    // The language switches before any dialog exists, so the dialog that editOrgan builds has to
    // read the current language.
    window->action("EnglishItem")->trigger();
    int slot = -1;
    // value() assumes the lamp was placed; slot then indexes it on page 1.
    changePage(1, [&](PageStore &s) { slot = placeOrgan(s, 1, organ::Lamp, {25, 35}).value(); });
    QString title, logic;
    // runDialog receives the built dialog in place of a modal run. Here it records the title and a
    // radio caption and returns Rejected, so editOrgan reports false.
    uiHooks().runDialog = [&](QDialog &d) {
        title = d.windowTitle();
        logic = d.findChild<QAbstractButton *>(QStringLiteral("NegativeRadio"))->text();
        return int(QDialog::Rejected);
    };
    ASSERT_NE(window->state().dialogs, nullptr);
    EXPECT_FALSE(window->state().dialogs->editOrgan(window.get(), 1, slot));
    EXPECT_EQ(title, QStringLiteral(" Lamp attribute "));
    EXPECT_EQ(logic, QStringLiteral("Negative logic"));
    EXPECT_TRUE(messages.empty());

    window->action("ChineseItem")->trigger();
    // The hook stays installed, and the newly built dialog now carries the Chinese title.
    EXPECT_FALSE(window->state().dialogs->editOrgan(window.get(), 1, slot));
    EXPECT_EQ(title, QString::fromUtf8(" 指示灯属性 "));
}

TEST_F(MainWindowDialogs, okThroughTheHostIsOneUndoStepOfThePage)
{
    window->files().FileNew();
    int slot = -1;
    changePage(1, [&](PageStore &s) { slot = placeOrgan(s, 1, organ::Text, {25, 35}).value(); });
    window->project().pageActivated(1);
    uiHooks().runDialog = [](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("Text1Edit"))->setText(QStringLiteral("abc"));
        return int(QDialog::Accepted);
    };
    // Accepted makes editOrgan return true and writes "abc" into the store.
    EXPECT_TRUE(window->state().dialogs->editOrgan(window.get(), 1, slot));
    EXPECT_EQ(window->store().text(1, col::OrganText1, slot), "abc");
    // The accepted edit marks the project as changed.
    EXPECT_TRUE(window->saveEnabled());
    // A single undo on page 1 takes the text back, so OK recorded exactly one step.
    ASSERT_TRUE(window->project().undo(1));
    EXPECT_NE(window->store().text(1, col::OrganText1, slot), "abc");
}

TEST_F(MainWindowDialogs, dialogsSeeTheParametersDeviceListsAsTheyAreRefilled)
{
    window->files().FileNew(); // protocol 10: ten word kinds, of which organs reach eight
    int slot = -1;
    changePage(1, [&](PageStore &s) { slot = placeOrgan(s, 1, organ::Bar, {25, 35}).value(); });
    int count = -1;
    uiHooks().runDialog = [&](QDialog &d) {
        count = d.findChild<QComboBox *>(QStringLiteral("DeviceList"))->count();
        return int(QDialog::Rejected);
    };
    window->state().dialogs->editOrgan(window.get(), 1, slot);
    EXPECT_EQ(count, 8);

    {
        // The braces end the settings edit after commit; reloadDeviceLists then rebuilds the lists
        // the dialogs read.
        SettingsEdit edit = window->project().editSettings();
        set(edit.store(), settings::Link1Protocol, std::uint16_t{0});
        edit.commit();
    }
    window->params().reloadDeviceLists();
    window->state().dialogs->editOrgan(window.get(), 1, slot);
    // The dialog built after the reload counts the refilled W list of protocol 0, which has fewer
    // than 8 entries, so dialogs read the current lists.
    EXPECT_EQ(count, static_cast<int>(window->params().deviceLists().link1.W_DeviceName.size()));
    EXPECT_LT(count, 8);
}

TEST_F(MainWindowDialogs, pictureDialogChoosesInTheLibraryWindow)
{
    window->files().FileNew();
    // chosenFiles answers the file choice of the save, so the project is saved as a.QV3 before a
    // picture is added.
    chosenFiles = {path(QStringLiteral("a.QV3"))};
    ASSERT_TRUE(window->files().FileSave());
    const auto file = std::filesystem::path(path(QStringLiteral("p.bmp")).toStdString());
    // A 48 by 32 bitmap of one colour; its size is what the picture organ should take.
    writeFileAtomic(file, encodeBmp({48, 32, std::vector<std::uint8_t>(48 * 32 * 3, 0x40)}));
    const long long id = window->pictures().add(file);
    int slot = -1;
    changePage(1, [&](PageStore &s) { slot = placeOrgan(s, 1, organ::Picture, {25, 35}).value(); });
    std::vector<QString> shown;
    // The hook runs twice, one call nested inside the other. First it runs for the picture organ
    // dialog, whose double click on PictureView opens the library window through the same hook.
    uiHooks().runDialog = [&](QDialog &d) {
        shown.push_back(d.objectName());
        if (auto *library = qobject_cast<TMetaFileFrm *>(&d)) {
            library->selectPicture(id);
            // Events are processed until busy() clears, so the OK click sees the selection.
            while (library->busy()) {
                QCoreApplication::processEvents();
            }
            library->findChild<QAbstractButton *>(QStringLiteral("OkButton"))->click();
            return library->result();
        }
        QWidget *view = d.findChild<QWidget *>(QStringLiteral("PictureView"));
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &click);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(window->state().dialogs->editOrgan(window.get(), 1, slot));
    // The order shows that the library window was opened from inside the organ dialog.
    EXPECT_EQ(shown, (std::vector<QString>{"GroupBoxBmp", "MetaFileFrm"}));
    EXPECT_EQ(window->store().get(1, col::OrganParamB, slot), id);
    EXPECT_EQ(window->store().get(1, col::OrganWidth, slot), 48);
    // The organ's width and height come from the chosen picture.
    EXPECT_EQ(window->store().get(1, col::OrganHeight, slot), 32);
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace atelion::test
