#pragma once

#include "ui/message_box.h"
#include "ui/ui_hooks.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace atelion::test {

// Message boxes and file dialogs answered by a test while it lives: what they showed is recorded,
// the answers are taken in order (No, or Ok for a box with one button, when none is left; no file
// name, that is cancel, when no file is left).
class AnsweredDialogs
{
public:
    AnsweredDialogs()
    {
        setMessageHook([this](const MessageRequest &r) {
            messages.push_back(r);
            if (answers.empty()) {
                return r.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
            }
            const MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
        uiHooks().chooseFile = [this](QWidget *, const FileDialogRequest &r) {
            fileRequests.push_back(r);
            if (onChooseFile) {
                onChooseFile();
            }
            if (chosenFiles.empty()) {
                return QString();
            }
            const QString f = chosenFiles.front();
            chosenFiles.pop_front();
            return f;
        };
    }
    ~AnsweredDialogs()
    {
        uiHooks() = {};
        setMessageHook({});
    }
    AnsweredDialogs(const AnsweredDialogs &) = delete;
    AnsweredDialogs &operator=(const AnsweredDialogs &) = delete;

    std::vector<MessageRequest> messages;
    std::deque<MessageAnswer> answers;
    std::vector<FileDialogRequest> fileRequests;
    std::deque<QString> chosenFiles;
    std::function<void()> onChooseFile; // runs while the file dialog would be open
};

} // namespace atelion::test
