#include "comm/ui/firmware_form.h"

#include "comm/comm_labels.h"
#include "comm/firmware_session.h"
#include "comm/port_mapping.h"
#include "comm/serial_port.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace atelion {
namespace {

constexpr int kPortCount = 8;
constexpr const char *kNote = "1. 打开外壳，短接主板上的 JP 跳线；\n"
                              "2. 选择通信端口；\n"
                              "3. 按“开始更新”；\n"
                              "4. 下载完成后，取下 JP 跳线。";

} // namespace

TFirmwareFrm::TFirmwareFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FirmwareFrm"));
    setWindowTitle(QStringLiteral("固件更新 V3.81"));
    setModal(true);

    auto *imageBox = new QGroupBox(QStringLiteral("固件"), this);
    imageBox->setObjectName(QStringLiteral("ImageGroup"));
    m_new = new QRadioButton(QStringLiteral("New"), imageBox);
    m_new->setObjectName(QStringLiteral("NewRadio"));
    m_old = new QRadioButton(QStringLiteral("Old"), imageBox);
    m_old->setObjectName(QStringLiteral("OldRadio"));
    m_new->setChecked(true);
    auto *imageLayout = new QHBoxLayout(imageBox);
    imageLayout->addWidget(m_new);
    imageLayout->addWidget(m_old);

    auto *portLabel = new QLabel(QStringLiteral("通信端口"), this);
    portLabel->setObjectName(QStringLiteral("PortLabel"));
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("PortCombo"));
    for (int n = 1; n <= kPortCount; ++n) {
        m_port->addItem(QString());
    }

    auto *noteBox = new QGroupBox(QStringLiteral("更新注意事项"), this);
    noteBox->setObjectName(QStringLiteral("NoteGroup"));
    auto *note = new QPlainTextEdit(QString::fromUtf8(kNote), noteBox);
    note->setObjectName(QStringLiteral("NoteMemo"));
    note->setReadOnly(true);
    note->setMaximumHeight(90);
    auto *noteLayout = new QVBoxLayout(noteBox);
    noteLayout->addWidget(note);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("StateLabel"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_start = new QPushButton(QStringLiteral("开始更新"), this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_cancel = new QPushButton(QStringLiteral("取  消 (&N)"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(imageBox, 0, 0, 1, 2);
    grid->addWidget(portLabel, 1, 0);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(noteBox, 2, 0, 1, 2);
    grid->addWidget(m_label, 3, 0, 1, 2);
    grid->addWidget(m_progress, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(m_start, &QPushButton::clicked, this, &TFirmwareFrm::startUpdate);
    connect(m_cancel, &QPushButton::clicked, this, &TFirmwareFrm::reject);
    connect(&m_worker, &SessionWorker::labelChanged, this, &TFirmwareFrm::setLabel);
    connect(&m_worker, &SessionWorker::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_worker, &SessionWorker::finished, this, &TFirmwareFrm::sessionFinished);
}

TFirmwareFrm::~TFirmwareFrm() = default;

void TFirmwareFrm::setComPort(int index)
{
    m_port->setCurrentIndex(index >= 0 && index < kPortCount ? index : 0);
}

int TFirmwareFrm::comPort() const
{
    return m_port->currentIndex();
}

void TFirmwareFrm::setChoice(FirmwareChoice choice)
{
    (choice == FirmwareChoice::New ? m_new : m_old)->setChecked(true);
}

QString TFirmwareFrm::labelText() const
{
    return m_label->text();
}

int TFirmwareFrm::progress() const
{
    return m_progress->value();
}

void TFirmwareFrm::setLabel(const QString &zh, const QString &en)
{
    const QString text = uiLanguage() == Language::Chinese ? zh : en;
    if (text != m_label->text()) {
        m_label->setText(text);
        emit labelShown(text);
    }
    if (zh.startsWith(QLatin1String("Boot:"))) {
        m_progress->setToolTip(zh); // the bootloader's version stays at hand
    }
}

void TFirmwareFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The mapping of COMn to devices may have changed since the last showing.
    for (int n = 1; n <= kPortCount; ++n) {
        m_port->setItemText(n - 1, QString::fromStdString(comPortLabel(n)));
    }
    if (!m_worker.running()) {
        setLabel(QString::fromStdString(labels::kFirmwareReady.zh),
                 QString::fromStdString(labels::kFirmwareReady.en));
        m_progress->setValue(0);
    }
}

void TFirmwareFrm::setRunning(bool running)
{
    m_start->setEnabled(!running);
    m_port->setEnabled(!running);
    m_new->setEnabled(!running);
    m_old->setEnabled(!running);
}

void TFirmwareFrm::startUpdate()
{
    const FirmwareChoice choice = m_new->isChecked() ? FirmwareChoice::New : FirmwareChoice::Old;
    const int port = comPort();
    m_outcome.reset();
    if (m_worker.start([choice, port](TQorCommDriver &driver, SessionHooks &hooks) {
            driver.SetComPort(static_cast<TComPortNumber>(port));
            return FirmwareSession(driver, hooks).run(firmwareImage(choice));
        })) {
        setRunning(true);
    }
}

// Cancel and the title bar's close stop an upgrade at its next tick; the worker closes the
// port. A panel left half-written boots into its bootloader again: the upgrade can be repeated.
void TFirmwareFrm::reject()
{
    m_worker.requestStop();
    QDialog::reject();
}

void TFirmwareFrm::sessionFinished(int outcome, const QString &labelZh, const QString &labelEn,
                                   const QString &boxTitle, const QString &boxZh,
                                   const QString &boxEn)
{
    m_outcome = static_cast<SessionOutcome>(outcome);
    setRunning(false);
    setLabel(labelZh, labelEn);
    if (!boxZh.isEmpty()) {
        showMessage(this, uiLanguage() == Language::Chinese ? boxZh : boxEn,
                    MessageIcon::Information, MessageButtons::Ok, boxTitle);
    }
    emit updateEnded(outcome);
}

} // namespace atelion
