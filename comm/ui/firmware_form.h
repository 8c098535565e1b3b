#pragma once

#include "comm/firmware_images.h"
#include "comm/ui/session_window.h"

class QComboBox;
class QPushButton;
class QRadioButton;

// The firmware window "固件更新 V3.81": one of the two images carried by the program is written
// into the panel's flash through its ROM bootloader, on a worker thread.
namespace atelion {

class TFirmwareFrm : public SessionWindow
{
    Q_OBJECT
public:
    explicit TFirmwareFrm(QWidget *parent = nullptr);
    ~TFirmwareFrm() override;

    // Preselects the port list (0 = COM1 .. 7 = COM8).
    void setComPort(int index);
    int comPort() const;
    void setChoice(FirmwareChoice choice);

    // "开始更新"
    void startUpdate();
    // Cancel, Escape, the title bar: asks first once the flash has begun.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void sessionFinished(SessionOutcome outcome) override;

private:
    void setRunning(bool running);

    QRadioButton *m_new = nullptr;
    QRadioButton *m_old = nullptr;
    QComboBox *m_port = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    // The erase has begun in this session: the panel has no whole firmware until it finishes.
    bool m_flashTouched = false;
};

} // namespace atelion
