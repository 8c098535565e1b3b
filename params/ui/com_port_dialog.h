#pragma once

#include <QDialog>

class QComboBox;

// The PC serial port used for downloads and firmware upgrades ("下载端口设置", F5).
namespace atelion {

inline constexpr int kComPortCount = 8;

class TsetCOMpro : public QDialog
{
    Q_OBJECT
public:
    explicit TsetCOMpro(QWidget *parent = nullptr);

    // Preselects the configured port index (0 = COM1 .. 7 = COM8).
    void load(int comPort);
    QString validate() const { return {}; }
    // The chosen index; the caller keeps it in the program configuration.
    int store() const;
    // Status bar panel 2 after a choice: " COM" + (index + 1).
    static QString statusText(int comPort);
    // What "?" shows: every COMn with the device it maps to and whether that device exists.
    static QString portOverview();

private:
    QComboBox *m_port = nullptr;
};

} // namespace atelion
