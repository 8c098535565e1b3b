#pragma once

#include "model/message.h"
#include "sim/core/online_memory.h"
#include "sim/core/sim_session.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// `--online`: the panel on a Modbus device's memory, over RTU or TCP, when the project's Link 1
// speaks Modbus RTU (whose device list maps the panel's operands onto Modbus areas).
namespace atelion::sim {

// Why `--online` runs offline for a project whose Link 1 uses `protocol`, or nothing.
std::optional<Message> onlineRefusal(int protocol);

// Opens the device the options name (the RTU port, COM1 when none, or the TCP server) with the
// project's Link 1 line and starts the link's thread; the start options' writes to Link 1 are
// the first the device receives (`sent` says which). A refusal (protocol, line settings, port)
// gives the message and no link: the run goes on offline. A device that does not answer yet is
// no refusal: the link keeps trying and says so in `lost()`.
struct OnlineStartResult
{
    std::unique_ptr<OnlineMemory> memory;
    std::optional<Message> refusal;
    std::optional<Message> sent;
};
OnlineStartResult startOnline(SimSession &session, const SimOptions &options);

// What the operator is told after a poll: the device lost (once, until it answers again),
// answering again, or refusing a request (each refusal once).
class OnlineNotices
{
public:
    std::optional<Message> after(const OnlineMemory &online);

private:
    bool m_lost = false;
    std::optional<std::string> m_refused;
};

// A run without a window: the panel's clock in real time for `ms`, so the device's values arrive
// as they would in the window; `say` gets each notice. Ends with the device's first values when
// none came during the run.
void runOnlineFor(SimSession &session, OnlineMemory &online, long long ms,
                  const std::function<void(const Message &)> &say);

} // namespace atelion::sim
