/*
 * Builds the firmware window and runs the flash of the chosen image on the chosen port through
 * startSession, with FirmwareSession doing the work on the worker. A lambda on the worker's
 * labelChanged signal sets m_flashTouched when the erase label appears. reject and sessionFinished
 * read that flag: the first to ask before stopping, the second to show recovery steps after an
 * unfinished flash. startUpdate clears the flag when a session starts, and sessionFinished clears
 * it when the session ends, so it covers only one session.
 */
#include "comm/ui/firmware_form.h"

#include "comm/comm_labels.h"
#include "comm/firmware_session.h"
#include "comm/serial_port.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"
#include "ui/port_list_watch.h"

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

// The combo gets this many entries, index 0 for COM1 up to 7 for COM8; setComPort falls back to 0
// outside that range.
constexpr int kPortCount = 8;
// Once the erase has begun the panel holds no whole firmware until a flash completes.
const Message kCancelFlashQuestion{
    "固件正在写入。现在取消，面板将无法启动，直到再次写入固件。\r确定要取消吗？",
    "The firmware is being written. If you cancel now, the panel will not start until a "
    "firmware is flashed again.\nCancel anyway?"};
// Shown by sessionFinished when the erase label was seen and the session ended Failed or
// Cancelled.
const Message kRecoverFlash{
    "固件没有写完: 面板中的固件不完整，面板无法启动。\r"
    "恢复方法: 保持主板上的 JP 跳线短接（或重新短接），给面板重新上电，选择通信端口，"
    "再按“开始更新”写一次固件；完成后取下 JP 跳线。",
    "The firmware was not written completely: the panel holds a partial firmware and will not "
    "start.\nTo recover: keep the JP jumper on the board shorted (or short it again), power the "
    "panel up again, choose the port and press \"Start update\" to flash the firmware again; "
    "remove the jumper when it is done."};

// The note box shows only this Chinese text, whatever the interface language.
constexpr const char *kNote = "1. 打开外壳，短接主板上的 JP 跳线；\n"
                              "2. 选择通信端口；\n"
                              "3. 按“开始更新”；\n"
                              "4. 下载完成后，取下 JP 跳线。";

} // namespace

TFirmwareFrm::TFirmwareFrm(QWidget *parent) : SessionWindow(parent)
{
    setObjectName(QStringLiteral("FirmwareFrm"));
    setWindowTitle(QStringLiteral("固件更新 V3.81"));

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
    // Blank entries fix the indices to COMn; the watch below supplies their texts.
    for (int n = 1; n <= kPortCount; ++n) {
        m_port->addItem(QString());
    }
    // The entries name each COMn's device, and follow adapters plugged in or out.
    new PortListWatch(m_port);

    auto *noteBox = new QGroupBox(QStringLiteral("更新注意事项"), this);
    noteBox->setObjectName(QStringLiteral("NoteGroup"));
    auto *note = new QPlainTextEdit(QString::fromUtf8(kNote), noteBox);
    note->setObjectName(QStringLiteral("NoteMemo"));
    note->setReadOnly(true);
    note->setMaximumHeight(90);
    auto *noteLayout = new QVBoxLayout(noteBox);
    noteLayout->addWidget(note);

    label()->setObjectName(QStringLiteral("StateLabel"));
    m_start = new QPushButton(QStringLiteral("开始更新"), this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_cancel = new QPushButton(QStringLiteral("取  消 (&N)"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(imageBox, 0, 0, 1, 2);
    grid->addWidget(portLabel, 1, 0);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(noteBox, 2, 0, 1, 2);
    grid->addWidget(label(), 3, 0, 1, 2);
    grid->addWidget(progressBar(), 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(m_start, &QPushButton::clicked, this, &TFirmwareFrm::startUpdate);
    connect(m_cancel, &QPushButton::clicked, this, &TFirmwareFrm::reject);
    // The comparison uses the Chinese text of the label, which the worker always sends, so the
    // flag is set in either interface language.
    connect(&worker(), &SessionWorker::labelChanged, this, [this](const QString &zh) {
        if (zh == QString::fromStdString(labels::kErasing.zh)) {
            m_flashTouched = true;
        }
    });
    // The bootloader's version stays at hand as the progress bar's hint.
    connect(this, &SessionWindow::labelShown, this, [this](const QString &text) {
        if (text.startsWith(QLatin1String("Boot:"))) {
            progressBar()->setToolTip(text);
        }
    });
}

TFirmwareFrm::~TFirmwareFrm() = default;

void TFirmwareFrm::setComPort(int index)
{
    // An index such as -1 or 9 selects COM1.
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

void TFirmwareFrm::showEvent(QShowEvent *event)
{
    SessionWindow::showEvent(event);
    // Showing the window again during a session keeps that session's label and progress.
    if (!running()) {
        showLabel(labels::kFirmwareReady);
        progressBar()->setValue(0);
    }
}

void TFirmwareFrm::setRunning(bool running)
{
    // Port and image stay locked while a session runs; Cancel stays enabled so the user can still
    // stop it.
    m_start->setEnabled(!running);
    m_port->setEnabled(!running);
    m_new->setEnabled(!running);
    m_old->setEnabled(!running);
}

// Stopping once the erase has begun leaves the panel without a working firmware: ask first.
void TFirmwareFrm::reject()
{
    // The question is asked only while running, after the erase, and before any stop was
    // requested. A second Cancel after a stop request closes the window without asking, and a No
    // answer leaves both the window and the session running.
    if (running() && m_flashTouched && !worker().stopRequested() &&
        showMessage(this, uiText(kCancelFlashQuestion), MessageIcon::Question,
                    MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // The base requests the stop and closes; sessionFinished still runs when the worker ends.
    SessionWindow::reject();
}

void TFirmwareFrm::startUpdate()
{
    const FirmwareChoice choice = m_new->isChecked() ? FirmwareChoice::New : FirmwareChoice::Old;
    const int port = comPort();
    // Choice and port are captured as values, so the session never reads the widgets.
    if (startSession([choice, port](TQorCommDriver &driver, SessionHooks &hooks) {
            driver.SetComPort(static_cast<TComPortNumber>(port));
            return FirmwareSession(driver, hooks).run(firmwareImage(choice));
        })) {
        // A refused start, with the worker still busy, changes neither the flag nor the controls.
        m_flashTouched = false;
        setRunning(true);
    }
}

// A flash that erased the panel and did not finish says how to bring the panel back, also
// when the window was closed by the cancel.
void TFirmwareFrm::sessionFinished(SessionOutcome outcome)
{
    setRunning(false);
    // A cancel before the erase, or any outcome of a finished flash, shows nothing.
    if (m_flashTouched && outcome != SessionOutcome::Finished) {
        showMessage(this, uiText(kRecoverFlash));
    }
    m_flashTouched = false;
}

} // namespace atelion
