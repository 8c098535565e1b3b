#pragma once

#include "sim/core/online_mode.h"
#include "sim/core/sim_options.h"
#include "sim/core/sim_session.h"

#include <QObject>

#include <memory>

// `--online` in the window: what the device's link brought taken every 100 ms on the window's
// thread (the link itself runs on its own), a lost device shown in the window while the panel
// runs on; the reason when the run stays offline.
namespace atelion::sim {

class SimWindow;

class OnlineStart : public QObject
{
    Q_OBJECT
public:
    OnlineStart(SimSession &session, const SimOptions &options, SimWindow &window);
    ~OnlineStart() override;

private:
    void poll();

    SimWindow &m_window;
    std::unique_ptr<OnlineMemory> m_online;
    OnlineNotices m_notices;
};

} // namespace atelion::sim
