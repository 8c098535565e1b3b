/*
 * Starts online mode when the options ask for it; once started, it polls the online memory on a
 * timer owned by this object, whose parent is the window. A refused start only sets the window's
 * notice: no timer is made, so poll() never runs with m_online empty.
 */
#include "sim/ui/online_start.h"

#include "sim/core/panel_simulator.h"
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
    OnlineStartResult started = startOnline(session, options);
    if (started.refusal) {
        window.setNotice(uiText(*started.refusal));
        return;
    }
    if (started.sent) {
        window.setNotice(uiText(*started.sent));
    }
    m_online = std::move(started.memory);
    auto *timer = new QTimer(this);
    timer->setInterval(kTickMs);
    connect(timer, &QTimer::timeout, this, &OnlineStart::poll);
    timer->start();
}

OnlineStart::~OnlineStart() = default;

void OnlineStart::poll()
{
    // A false poll means nothing new arrived, so the notices are not consulted.
    if (!m_online->poll()) {
        return;
    }
    if (const auto notice = m_notices.after(*m_online)) {
        m_window.setNotice(uiText(*notice));
    }
}

} // namespace atelion::sim
