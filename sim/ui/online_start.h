#pragma once

#include "model/message.h"
#include "sim/core/sim_options.h"
#include "sim/core/sim_session.h"

// `--online`: the device's memory when the project and the build allow it, otherwise the reason
// shown in the window and the run goes on offline.
namespace atelion::sim {

class SimWindow;

Message onlineRefusal(const SimSession &session);

class OnlineStart
{
public:
    OnlineStart(SimSession &session, const SimOptions &options, SimWindow &window);
};

} // namespace atelion::sim
