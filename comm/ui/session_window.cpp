/*
 * Base of the modal session windows: owns the label, a 0–100 progress bar and the SessionWorker,
 * and wires the worker's label, progress and finished signals to them. Subclasses start work with
 * startSession and react in sessionFinished. finished stores the outcome, shows the final label
 * and any message box, and then calls the subclass hook before emitting sessionEnded.
 */
#include "comm/ui/session_window.h"

#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QLabel>
#include <QProgressBar>

namespace atelion {

SessionWindow::SessionWindow(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    m_label = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    connect(&m_worker, &SessionWorker::labelChanged, this, &SessionWindow::setLabel);
    connect(&m_worker, &SessionWorker::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_worker, &SessionWorker::finished, this, &SessionWindow::finished);
}

SessionWindow::~SessionWindow() = default;

QString SessionWindow::labelText() const
{
    return m_label->text();
}

int SessionWindow::progress() const
{
    return m_progress->value();
}

void SessionWindow::reject()
{
    // Only a stop request: the session ends later, and finished still arrives after the window has
    // closed.
    m_worker.requestStop();
    QDialog::reject();
}

bool SessionWindow::startSession(SessionWorker::Session session)
{
    if (!m_worker.start(std::move(session))) {
        return false;
    }
    // A refused start keeps the previous outcome.
    m_outcome.reset();
    return true;
}

void SessionWindow::showLabel(const Message &text)
{
    setLabel(QString::fromStdString(text.zh), QString::fromStdString(text.en));
}

void SessionWindow::setLabel(const QString &zh, const QString &en)
{
    const QString text = uiLanguage() == Language::Chinese ? zh : en;
    // labelShown fires only on a change, so a label the worker repeats reaches listeners once.
    if (text != m_label->text()) {
        m_label->setText(text);
        emit labelShown(text);
    }
}

void SessionWindow::finished(int outcome, const QString &labelZh, const QString &labelEn,
                             const QString &boxTitle, const QString &boxZh, const QString &boxEn)
{
    // Stored before the hook, so sessionFinished and later readers see this session's outcome.
    m_outcome = static_cast<SessionOutcome>(outcome);
    setLabel(labelZh, labelEn);
    // The box appears only when its Chinese text is set, and it appears before the subclass's
    // sessionFinished runs.
    if (!boxZh.isEmpty()) {
        showMessage(this, uiLanguage() == Language::Chinese ? boxZh : boxEn,
                    MessageIcon::Information, MessageButtons::Ok, boxTitle);
    }
    sessionFinished(*m_outcome);
    emit sessionEnded(outcome);
}

} // namespace atelion
