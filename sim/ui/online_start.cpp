#include "sim/ui/online_start.h"

#include "sim/ui/sim_window.h"
#include "ui/ui_text.h"

#include <QTimer>

namespace atelion::sim {

OnlineStart::OnlineStart(SimSession &session, const SimOptions &options, SimWindow &window)
    : QObject(&window), m_window(window)
{
    if (!options.online) {
        return;
    }
    OnlineStartResult started = startOnline(session, options.port);
    if (started.refusal) {
        window.setNotice(uiText(*started.refusal));
        return;
    }
    m_online = std::move(started.online);
    auto *timer = new QTimer(this);
    timer->setInterval(kOnlineRefreshMs);
    connect(timer, &QTimer::timeout, this, &OnlineStart::refresh);
    timer->start();
    refresh();
}

void OnlineStart::refresh()
{
    m_online.memory->refresh();
    const auto &lost = m_online.memory->lost();
    if (lost) {
        m_window.setNotice(uiText(*lost));
    } else if (m_wasLost) {
        m_window.setNotice(uiText("设备已恢复连接。", "The device answers again."));
    }
    m_wasLost = lost.has_value();
}

} // namespace atelion::sim
