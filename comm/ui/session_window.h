#pragma once

#include "comm/session.h"
#include "comm/ui/session_worker.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;

// What the download and the firmware windows share: a label and a progress bar fed by a
// session on a worker thread, the message box a session may end with, and how it ended.
namespace atelion {

class SessionWindow : public QDialog
{
    Q_OBJECT
public:
    ~SessionWindow() override;

    void setTransport(SessionTransport transport) { m_worker.setTransport(transport); }
    QString labelText() const;
    int progress() const;
    bool running() const { return m_worker.running(); }
    // How the last session ended; nothing while one runs or before the first.
    std::optional<SessionOutcome> outcome() const { return m_outcome; }

    // Escape, the title bar's close: the session stops at its next check and the window
    // closes at once; the worker closes the port when the session notices the stop.
    void reject() override;

signals:
    // Every new label, in the interface language.
    void labelShown(const QString &text);
    void sessionEnded(int outcome);

protected:
    explicit SessionWindow(QWidget *parent);

    QLabel *label() const { return m_label; }
    QProgressBar *progressBar() const { return m_progress; }
    SessionWorker &worker() { return m_worker; }
    // False while a session still runs.
    bool startSession(SessionWorker::Session session);
    void showLabel(const Message &text);
    // After the label and the box of an ended session.
    virtual void sessionFinished(SessionOutcome /*outcome*/) {}

private:
    void setLabel(const QString &zh, const QString &en);
    void finished(int outcome, const QString &labelZh, const QString &labelEn,
                  const QString &boxTitle, const QString &boxZh, const QString &boxEn);

    QLabel *m_label = nullptr;
    QProgressBar *m_progress = nullptr;
    SessionWorker m_worker;
    std::optional<SessionOutcome> m_outcome;
};

} // namespace atelion
