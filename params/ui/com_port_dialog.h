#pragma once

#include "ui/edit_dialog.h"

class QComboBox;

namespace atelion {
class PortListWatch;
}

// The PC serial port used for downloads and firmware upgrades ("下载端口设置", F5).
namespace atelion {

inline constexpr int kComPortCount = 8;

class TsetCOMpro : public EditDialog
{
    Q_OBJECT
public:
    explicit TsetCOMpro(QWidget *parent = nullptr);

    // Preselects the configured port index (0 = COM1 .. 7 = COM8).
    void load(int comPort);
    std::optional<Refusal> validate() const override { return std::nullopt; }
    // The chosen index; the caller keeps it in the program configuration.
    void store(int &comPort) const;
    // Status bar panel 2 after a choice: " COM" + (index + 1).
    static QString statusText(int comPort);
    // What "?" shows: every COMn with the device it maps to and whether that device exists, and
    // what to do about a port the user may not open.
    QString portOverview() const;
    // The list's watch of the machine's ports (tests point it at a machine of their own).
    PortListWatch *portWatch() const { return m_watch; }

private:
    QComboBox *m_port = nullptr;
    PortListWatch *m_watch = nullptr;
};

} // namespace atelion
