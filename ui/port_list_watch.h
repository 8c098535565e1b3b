// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

class QComboBox;

// Keeps the COM1..COM8 entries of a port list true to the machine while the list is shown: each
// names its device and what the system knows of it ("COM3 - /dev/ttyUSB0 - FTDI FT232R USB
// UART"), a new adapter gets a free COM number, and an adapter plugged in or out shows at once.
namespace atelion {

class PortListWatch : public QObject
{
    Q_OBJECT
public:
    // Watches `list` (eight entries, index 0 = COM1), whose owner it becomes.
    explicit PortListWatch(QComboBox *list);

    // The folder holding the machine's sys/ and dev/ ("/" on a live system).
    void setSystemRoot(std::filesystem::path root);
    // Looks at the machine now; rewrites the entries when its ports or their mapping changed.
    void refresh();
    // Every COMn with its device, then what the user must do about a port they may not open.
    QString overview() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_list;
    QTimer m_poll;
    std::filesystem::path m_root = "/";
    std::vector<std::string> m_shown;
};

} // namespace atelion
