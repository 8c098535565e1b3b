#include "sim/ui/online_start.h"

#include "sim/core/online_mode.h"
#include "sim/ui/sim_window.h"
#include "ui/ui_text.h"

namespace atelion::sim {

Message onlineRefusal(const SimSession &session)
{
    return onlineRefusal(session.protocol).value_or(Message{});
}

OnlineStart::OnlineStart(SimSession &session, const SimOptions &options, SimWindow &window)
{
    if (!options.online) {
        return;
    }
    if (const auto refused = onlineRefusal(session.protocol)) {
        window.setNotice(uiText(*refused));
    }
}

} // namespace atelion::sim
