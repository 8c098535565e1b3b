#pragma once

#include "model/message.h"

#include <optional>

// Whether the simulator can run on a device's memory: only over Modbus RTU, and only in a
// build that has the Modbus link.
namespace atelion::sim {

// Whether this build carries the Modbus RTU link to a device.
bool hasModbusLink();

// Why `--online` runs offline for a project whose Link 1 uses `protocol`, or nothing.
std::optional<Message> onlineRefusal(int protocol);

} // namespace atelion::sim
