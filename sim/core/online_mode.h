#pragma once

#include "model/message.h"
#include "sim/core/memory_link.h"
#include "sim/core/online_memory.h"
#include "sim/core/sim_session.h"

#include <memory>
#include <optional>
#include <string>

// `--online`: the panel on a Modbus RTU device's memory, when the project's Link 1 speaks
// Modbus RTU.
namespace atelion::sim {

// Why `--online` runs offline for a project whose Link 1 uses `protocol`, or nothing.
std::optional<Message> onlineRefusal(int protocol);

struct OnlineLink
{
    std::unique_ptr<MemoryLink> link;
    std::unique_ptr<OnlineMemory> memory;
};

// Opens the device at `port` ("COMn" or a device path; COM1 when empty) with the project's
// Link 1 line and reads it once. A refusal (protocol, line settings, port) gives the message
// and no link: the run goes on offline. A device that does not answer yet is no refusal: the
// link keeps trying and says so in `lost()`.
struct OnlineStartResult
{
    OnlineLink online;
    std::optional<Message> refusal;
};
OnlineStartResult startOnline(SimSession &session, const std::string &port);

} // namespace atelion::sim
