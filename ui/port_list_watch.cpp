// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/port_list_watch.h"

#include "comm/port_access.h"
#include "comm/port_mapping.h"
#include "platform/file_io.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QEvent>
#include <QLayout>

namespace atelion {
namespace {

// How often an open port list looks for adapters plugged in or out: reading sysfs costs little,
// and a second is as soon as a user looks back at the list.
constexpr int kPortPollMs = 1000;

} // namespace

PortListWatch::PortListWatch(QComboBox *list) : QObject(list), m_list(list)
{
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_list->installEventFilter(this);
    m_poll.setInterval(kPortPollMs);
    connect(&m_poll, &QTimer::timeout, this, &PortListWatch::refresh);
}

void PortListWatch::setSystemRoot(std::filesystem::path root)
{
    m_root = std::move(root);
    m_shown.clear();
}

void PortListWatch::refresh()
{
    const std::vector<SerialPortInfo> found = listSerialPorts(m_root);
    try {
        assignNewPorts(found);
    } catch (const FileError &) {
        // Without a writable configuration a new adapter keeps no number; the list still shows
        // what each COMn opens.
    }
    const bool live = m_root == "/";
    std::vector<std::string> lines;
    for (const ComPortEntry &entry : comPortTable(found)) {
        std::string line = comPortLine(entry);
        if (!isPresent(entry, m_root)) {
            line += uiText("  (不存在)", "  (not present)").toStdString();
        } else if (live && entry.port && !mayOpen(entry.port->device)) {
            line += uiText("  (无权限)", "  (no permission)").toStdString();
        }
        lines.push_back(std::move(line));
    }
    if (lines == m_shown) {
        return;
    }
    m_shown = lines;
    for (int i = 0; i < m_list->count() && i < static_cast<int>(lines.size()); ++i) {
        m_list->setItemText(i, QString::fromStdString(lines[static_cast<std::size_t>(i)]));
    }
    // Longer entries widen the list, and its window with it, rather than being cut short. The
    // layouts are asked again at once: nested rows keep their old size hints until activated.
    m_list->updateGeometry();
    QWidget *window = m_list->window();
    if (QLayout *layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
    window->resize(window->size().expandedTo(window->sizeHint()));
}

QString PortListWatch::overview() const
{
    QStringList text;
    for (int i = 0; i < m_list->count(); ++i) {
        text << m_list->itemText(i);
    }
    if (m_root == "/") {
        for (const SerialPortInfo &port : listSerialPorts(m_root)) {
            if (!mayOpen(port.device)) {
                text << QString() << QString::fromStdString(permissionAdvice(port.device));
            }
        }
    }
    return text.join('\n');
}

bool PortListWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Show) {
        refresh();
        m_poll.start();
    } else if (watched == m_list && event->type() == QEvent::Hide) {
        m_poll.stop();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace atelion
