#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace atelion::test {

// Types `text` into `target` one key press per character, as a keyboard or an input method
// delivers it (QTest::keyClicks knows only ASCII keys).
inline void typeText(QWidget *target, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
    }
}

} // namespace atelion::test
