#pragma once

#include "app/edit_commands.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/page_commands.h"
#include "app/parameter_commands.h"
#include "app/view_commands.h"
#include "organs/organ_types.h"
#include "params/ui/system_set_dialog.h"
#include "platform/temp_dir.h"
#include "tests/support/answered_dialogs.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

namespace atelion::test {

// A main window with its message boxes, file dialogs and instance starts answered by the test.
class UiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        // The program's temporary folder (QV.bin, MCopy.Temp) is per test: ctest runs test
        // processes side by side.
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        setUiLanguage(Language::Chinese);
        uiHooks().startInstance = [this](const QStringList &) { ++instancesStarted; };
        // New shows the working parameters: confirm them as they are. Other dialogs are
        // answered by the tests that open them.
        uiHooks().runDialog = [](QDialog &d) {
            auto *parameters = qobject_cast<TSystemSetFor *>(&d);
            return parameters && parameters->confirm() ? int(QDialog::Accepted)
                                                       : int(QDialog::Rejected);
        };
        window = std::make_unique<TMainFrm>();
        window->show();
    }

    void TearDown() override
    {
        window.reset();
        uiHooks() = {};
        setMessageHook({});
        setUiLanguage(Language::Chinese);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Arranges the project as a command would: through one committed scope of the editor.
    void changePage(int page, const std::function<void(PageStore &)> &change,
                    unsigned flags = page_change::Everything)
    {
        PageEdit edit = window->project().editPage(page);
        change(edit.store());
        edit.commit(flags);
    }
    void initPage(int page, const char *name)
    {
        changePage(
            page, [&](PageStore &s) { s.InitPage(page, name); }, page_change::Created);
    }
    // A page full of text organs with long texts: a few of them carry an image past its limit.
    void fillPageWithTexts(int page)
    {
        changePage(page, [&](PageStore &s) {
            if (!s.IsPageUsed(page)) {
                s.InitPage(page, "Full");
            }
            for (int slot = 0; slot < kFirstPoolSlot; ++slot) {
                s.set(page, col::OrganType, slot, static_cast<std::uint8_t>(organ::Text));
                s.set(page, col::OrganLeft, slot, std::uint16_t{10});
                s.set(page, col::OrganTop, slot, std::uint16_t{10});
                s.set(page, col::OrganWidth, slot, std::uint16_t{40});
                s.set(page, col::OrganHeight, slot, std::uint16_t{20});
                s.setText(page, col::OrganText1, slot, std::string(50, 'x'));
            }
        });
    }
    void removePage(int page)
    {
        changePage(
            page, [&](PageStore &s) { s.RemovePage(page); }, page_change::Removed);
    }

    QTemporaryDir m_dir;
    AnsweredDialogs dialogs;
    std::unique_ptr<TMainFrm> window;
    std::vector<MessageRequest> &messages = dialogs.messages;
    std::deque<MessageAnswer> &answers = dialogs.answers;
    std::vector<FileDialogRequest> &fileRequests = dialogs.fileRequests;
    std::deque<QString> &chosenFiles = dialogs.chosenFiles;
    std::function<void()> &onChooseFile = dialogs.onChooseFile;
    int instancesStarted = 0;
};

} // namespace atelion::test
