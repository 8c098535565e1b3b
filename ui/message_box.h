#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box of the editor goes through showMessage, so the title, the icon rule and the
// language are decided in one place and tests can answer the boxes.
namespace atelion {

enum class MessageIcon { Warning, Information, Question, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageRequest
{
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Warning;
    MessageButtons buttons = MessageButtons::Ok;
};

inline constexpr const char *kMessageTitle = "Vexmor";

MessageAnswer showMessage(QWidget *parent, const QString &text,
                          MessageIcon icon = MessageIcon::Warning,
                          MessageButtons buttons = MessageButtons::Ok,
                          const QString &title = QString::fromLatin1(kMessageTitle));

// Replaces the real box (tests); an empty function restores it. Returns the previous hook.
using MessageHook = std::function<MessageAnswer(const MessageRequest &)>;
MessageHook setMessageHook(MessageHook hook);

} // namespace atelion
