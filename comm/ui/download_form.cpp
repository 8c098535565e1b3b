#include "comm/ui/download_form.h"

#include "comm/comm_labels.h"
#include "comm/download_session.h"
#include "comm/serial_port.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace atelion {

TDownloadForm::TDownloadForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DownloadForm"));
    setWindowTitle(QStringLiteral("下载"));
    setModal(true);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setMinimumWidth(320);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_cancel = new QPushButton(QStringLiteral("取  消 (&N)"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &TDownloadForm::cancelPressed);
    connect(&m_worker, &SessionWorker::labelChanged, this, &TDownloadForm::setLabel);
    connect(&m_worker, &SessionWorker::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_worker, &SessionWorker::finished, this, &TDownloadForm::sessionFinished);
}

TDownloadForm::~TDownloadForm() = default;

QString TDownloadForm::labelText() const
{
    return m_label->text();
}

int TDownloadForm::progress() const
{
    return m_progress->value();
}

void TDownloadForm::setLabel(const QString &zh, const QString &en)
{
    const QString text = uiLanguage() == Language::Chinese ? zh : en;
    if (text != m_label->text()) {
        m_label->setText(text);
        emit labelShown(text);
    }
}

void TDownloadForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setLabel(QString::fromStdString(labels::kReady.zh), QString::fromStdString(labels::kReady.en));
    m_progress->setValue(0);
    m_outcome.reset();
    // Once the window is on screen.
    QTimer::singleShot(0, this, &TDownloadForm::startDownload);
}

void TDownloadForm::startDownload()
{
    if (!isVisible() || m_worker.running()) {
        return;
    }
    const int comPort = m_comPort;
    m_worker.start([image = m_image, comPort](TQorCommDriver &port, SessionHooks &hooks) {
        port.SetComPort(static_cast<TComPortNumber>(comPort));
        return DownloadSession(port, hooks).run(image);
    });
}

// The first press stops the download at its next check; a press while it is stopping, or
// after it ended, closes the window.
void TDownloadForm::cancelPressed()
{
    if (m_worker.running() && !m_worker.stopRequested()) {
        m_worker.requestStop();
        return;
    }
    QDialog::reject();
}

// Escape and the title bar's close: the download stops, and the window closes at once; the
// worker closes the port when the session notices the stop.
void TDownloadForm::reject()
{
    m_worker.requestStop();
    QDialog::reject();
}

void TDownloadForm::sessionFinished(int outcome, const QString &labelZh, const QString &labelEn,
                                    const QString &boxTitle, const QString &boxZh,
                                    const QString &boxEn)
{
    m_outcome = static_cast<SessionOutcome>(outcome);
    setLabel(labelZh, labelEn);
    if (!boxZh.isEmpty()) {
        showMessage(this, uiLanguage() == Language::Chinese ? boxZh : boxEn,
                    MessageIcon::Information, MessageButtons::Ok, boxTitle);
    }
    emit downloadEnded(outcome);
    if (*m_outcome == SessionOutcome::Finished && isVisible()) {
        accept();
    }
}

} // namespace atelion
