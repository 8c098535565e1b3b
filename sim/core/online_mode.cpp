#include "sim/core/online_mode.h"

#include "params/device_lists.h"

namespace atelion::sim {

bool hasModbusLink()
{
    return false;
}

std::optional<Message> onlineRefusal(int protocol)
{
    if (protocol != kModbusRtuProtocol) {
        return Message{"在线模拟只支持 Modbus RTU 协议，现以离线方式运行。",
                       "Online simulation supports only Modbus RTU; running offline."};
    }
    if (!hasModbusLink()) {
        return Message{"此版本没有 Modbus RTU 在线连接，现以离线方式运行。",
                       "This build has no Modbus RTU online link; running offline."};
    }
    return std::nullopt;
}

} // namespace atelion::sim
