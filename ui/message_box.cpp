/*
 * Routes each showMessage call either to a test's hook or to a real QMessageBox, after turning
 * every line break into a plain newline. The three helpers translate the editor's icon and button
 * enums to Qt's and Qt's clicked button back to an answer. The hook lives in a function-local
 * static, so it exists before its first use.
 */
#include "ui/message_box.h"

#include <QMessageBox>

namespace atelion {
namespace {

MessageHook &hook()
{
    static MessageHook h;
    return h;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        break;
    }
    // Warning, and any value outside the enum, gets Qt's Warning icon.
    return QMessageBox::Warning;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MessageAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // Any button code other than Yes, No or Cancel reads as Ok.
        return MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer showMessage(QWidget *parent, const QString &text, MessageIcon icon,
                          MessageButtons buttons, const QString &title)
{
    // The texts of the behaviour use "\r" as a line break.
    QString shown = text;
    // "\r\n" is replaced first so the pair becomes one newline: "a\r\nb" gives "a\nb", not
    // "a\n\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const MessageRequest request{title, shown, icon, buttons};
    // The hook receives the converted text, so a test sees what the real box would show.
    if (hook()) {
        return hook()(request);
    }
    QMessageBox box(boxIcon(icon), title, shown, boxButtons(buttons), parent);
    return answerOf(box.exec());
}

MessageHook setMessageHook(MessageHook h)
{
    // Moving out empties the stored hook before the new one is assigned, and the caller gets the
    // old one back to restore later.
    MessageHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

} // namespace atelion
