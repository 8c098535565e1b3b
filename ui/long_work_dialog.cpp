#include "ui/long_work_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressDialog>

#include <algorithm>

namespace atelion {

QProgressDialog *longWorkDialog(QWidget *parent, const QString &label, int maximum)
{
    auto *dialog = new QProgressDialog(label, QString(), 0, maximum, parent);
    dialog->setObjectName(QStringLiteral("LongWorkDialog"));
    dialog->setWindowTitle(QStringLiteral("Vexmor"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(kLongWorkDelayMs);
    // QProgressDialog starts its half-second count at the first value.
    dialog->setValue(0);
    return dialog;
}

namespace {
constexpr int kSteps = 1000;
}

LongWorkProgress::LongWorkProgress(QWidget *parent, const QString &label)
    : m_dialog(longWorkDialog(parent, label, kSteps))
{
    QCoreApplication::instance()->installEventFilter(this);
}

LongWorkProgress::~LongWorkProgress()
{
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_dialog) {
        m_dialog->close();
    }
}

ByteProgress LongWorkProgress::reporter()
{
    return [this](std::size_t done, std::size_t total) { report(done, total); };
}

void LongWorkProgress::report(std::size_t done, std::size_t total)
{
    if (!m_dialog || total == 0) {
        return;
    }
    // Shows the window once half a second has passed and, while it is up, lets it repaint.
    m_dialog->setValue(static_cast<int>(std::min(done, total) * kSteps / total));
}

bool LongWorkProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Timer || !m_dialog) {
        return false;
    }
    // The window's own timers run; anybody else's event is held back: the timer stays
    // registered, so it comes again once the work is done.
    for (QObject *o = watched; o != nullptr; o = o->parent()) {
        if (o == m_dialog) {
            return false;
        }
    }
    return true;
}

} // namespace atelion
