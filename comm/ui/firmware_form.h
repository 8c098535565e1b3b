#pragma once

#include "comm/firmware_images.h"
#include "comm/session.h"
#include "comm/ui/session_worker.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The firmware window "固件更新 V3.81": one of the two images carried by the program is written
// into the panel's flash through its ROM bootloader, on a worker thread.
namespace atelion {

class TFirmwareFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TFirmwareFrm(QWidget *parent = nullptr);
    ~TFirmwareFrm() override;

    // Preselects the port list (0 = COM1 .. 7 = COM8).
    void setComPort(int index);
    int comPort() const;
    void setChoice(FirmwareChoice choice);
    void setTransport(SessionTransport transport) { m_worker.setTransport(transport); }

    // "开始更新"
    void startUpdate();
    QString labelText() const;
    int progress() const;
    bool updating() const { return m_worker.running(); }
    std::optional<SessionOutcome> outcome() const { return m_outcome; }

signals:
    // Every label shown, in order (in the interface language).
    void labelShown(const QString &text);
    void updateEnded(int outcome);

public:
    // Escape, the title bar's close (and Cancel in the firmware window): stops the session at
    // its next check and closes the window.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setLabel(const QString &zh, const QString &en);
    void setRunning(bool running);
    void sessionFinished(int outcome, const QString &labelZh, const QString &labelEn,
                         const QString &boxTitle, const QString &boxZh, const QString &boxEn);

    QRadioButton *m_new = nullptr;
    QRadioButton *m_old = nullptr;
    QComboBox *m_port = nullptr;
    QLabel *m_label = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    SessionWorker m_worker;
    std::optional<SessionOutcome> m_outcome;
};

} // namespace atelion
