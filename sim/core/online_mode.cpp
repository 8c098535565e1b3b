#include "sim/core/online_mode.h"

#include "params/device_lists.h"
#include "sim/core/modbus_link.h"
#include "sim/core/used_locations.h"

namespace atelion::sim {
namespace {

constexpr const char *kDefaultPort = "COM1";

Message cannotOpen(const std::string &why)
{
    return {"无法连接设备，现以离线方式运行: " + why, "The device cannot be reached; running offline: " + why};
}

} // namespace

std::optional<Message> onlineRefusal(int protocol)
{
    if (protocol != kModbusRtuProtocol) {
        return Message{"在线模拟只支持 Modbus RTU 协议，现以离线方式运行。",
                       "Online simulation supports only Modbus RTU; running offline."};
    }
    return std::nullopt;
}

OnlineStartResult startOnline(SimSession &session, const std::string &port)
{
    OnlineStartResult result;
    if ((result.refusal = onlineRefusal(session.protocol))) {
        return result;
    }
    std::string error;
    const std::optional<ModbusLine> line = link1Line(*session.store, error);
    if (!line) {
        result.refusal = cannotOpen(error);
        return result;
    }
    std::unique_ptr<ModbusLink> link = ModbusLink::open(port.empty() ? kDefaultPort : port, *line, error);
    if (!link) {
        result.refusal = cannotOpen(error);
        return result;
    }
    result.online.link = std::move(link);
    result.online.memory = std::make_unique<OnlineMemory>(
        *result.online.link, session.panel->memory(),
        usedLocations(*session.store, session.project.macro, session.naming.shape()), groupRanges);
    result.online.memory->refresh();
    return result;
}

} // namespace atelion::sim
