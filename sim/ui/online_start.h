#pragma once

#include "sim/core/online_mode.h"
#include "sim/core/sim_options.h"
#include "sim/core/sim_session.h"

#include <QObject>

// `--online` in the window: the device's memory refreshed every 200 ms, a lost device shown
// in the window while the panel runs on; the reason when the run stays offline.
namespace atelion::sim {

class SimWindow;

class OnlineStart : public QObject
{
    Q_OBJECT
public:
    OnlineStart(SimSession &session, const SimOptions &options, SimWindow &window);

private:
    void refresh();

    SimWindow &m_window;
    OnlineLink m_online;
    bool m_wasLost = false;
};

} // namespace atelion::sim
