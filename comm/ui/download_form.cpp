#include "comm/ui/download_form.h"

#include "comm/comm_labels.h"
#include "comm/download_session.h"
#include "comm/serial_port.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace atelion {

TDownloadForm::TDownloadForm(QWidget *parent) : SessionWindow(parent)
{
    setObjectName(QStringLiteral("DownloadForm"));
    setWindowTitle(QStringLiteral("下载"));
    label()->setObjectName(QStringLiteral("Label1"));
    label()->setMinimumWidth(320);
    m_cancel = new QPushButton(QStringLiteral("取  消 (&N)"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label());
    layout->addWidget(progressBar());
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &TDownloadForm::cancelPressed);
}

TDownloadForm::~TDownloadForm() = default;

void TDownloadForm::showEvent(QShowEvent *event)
{
    SessionWindow::showEvent(event);
    showLabel(labels::kReady);
    progressBar()->setValue(0);
    // Once the window is on screen.
    QTimer::singleShot(0, this, &TDownloadForm::startDownload);
}

void TDownloadForm::startDownload()
{
    if (!isVisible()) {
        return;
    }
    if (running()) {
        m_startPending = true;
        return;
    }
    m_cancelPressed = false;
    const int comPort = m_comPort;
    startSession([image = m_image, comPort](TQorCommDriver &port, SessionHooks &hooks) {
        port.SetComPort(static_cast<TComPortNumber>(comPort));
        return DownloadSession(port, hooks).run(image);
    });
}

// The first press stops the download at its next check, and the window closes once the
// session has stopped (the port is then closed); a press after it ended closes the window.
void TDownloadForm::cancelPressed()
{
    if (running() && !worker().stopRequested()) {
        m_cancelPressed = true;
        worker().requestStop();
        return;
    }
    QDialog::reject();
}

// A finished download, or one the user cancelled, closes the window by itself; a failed one
// keeps its label on screen.
void TDownloadForm::sessionFinished(SessionOutcome outcome)
{
    if (m_startPending) {
        m_startPending = false;
        QTimer::singleShot(0, this, &TDownloadForm::startDownload);
        return;
    }
    if (!isVisible()) {
        return;
    }
    if (outcome == SessionOutcome::Finished) {
        accept();
    } else if (m_cancelPressed) {
        QDialog::reject();
    }
}

} // namespace atelion
