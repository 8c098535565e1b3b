/*
 * Starts online simulation and reports its state. It refuses any protocol but Modbus RTU, reads
 * the Link 1 line from the settings, and opens a Modbus TCP or serial link. It then wraps the
 * panel's memory in an `OnlineMemory` that uses `groupRanges` and sends the start options' Link 1
 * writes to the device. Any failure before the memory exists returns a refusal, so the simulation
 * runs offline. `OnlineNotices` turns the memory's state into messages, each said once, and
 * `runOnlineFor` runs panel ticks in real time, polling before each one.
 */
#include "sim/core/online_mode.h"

#include "params/device_lists.h"
#include "sim/core/modbus_link.h"
#include "sim/core/used_locations.h"

#include <thread>

namespace atelion::sim {
namespace {

constexpr const char *kDefaultPort = "COM1";
// Long enough for the first round on a line whose answer time-out is the longest the
// settings allow, with the line cleared first.
constexpr std::chrono::milliseconds kFirstRoundLimit{3 * 60000};

Message cannotOpen(const std::string &why)
{
    return {"无法连接设备，现以离线方式运行: " + why, "The device cannot be reached; running offline: " + why};
}

// TCP uses only the line's answer time-out; a serial link uses the whole line, on COM1 when no
// port is given.
std::unique_ptr<MemoryLink> openLink(const SimOptions &options, const ModbusLine &line, std::string &error)
{
    if (options.tcp) {
        return ModbusLink::openTcp(*options.tcp, line.timeoutMs, error);
    }
    return ModbusLink::open(options.port.empty() ? kDefaultPort : options.port, line, error);
}

// The start options' Link 1 writes, sent to the device in their order.
std::optional<Message> sendStartWrites(SimSession &session, const SimOptions &options, OnlineMemory &online)
{
    // The start options have already set these values in the panel's memory, so what the memory
    // holds is what gets sent.
    const SimMemory &memory = session.panel->memory();
    std::string names;
    for (const auto &[name, value] : options.sets) {
        const std::optional<NamedLocation> at = parseLocation(session.naming, name);
        // Names that do not parse, and Link 2 locations, are skipped and left out of the message.
        if (!at || at->at.device >= kLink2DeviceOffset) {
            continue;
        }
        if (at->bit) {
            online.sendBit(at->at, memory.bit(at->at.device, at->at.address));
        } else {
            online.sendWord(at->at, memory.word(at->at.device, at->at.address));
        }
        names += (names.empty() ? "" : ", ") + name + "=" + std::to_string(value);
    }
    if (names.empty()) {
        return std::nullopt;
    }
    return Message{"启动前写入设备: " + names, "Written to the device before the start: " + names};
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

OnlineStartResult startOnline(SimSession &session, const SimOptions &options)
{
    OnlineStartResult result;
    // Assigns and tests in one step; a refusal is returned with no memory.
    if ((result.refusal = onlineRefusal(session.protocol))) {
        return result;
    }
    std::string error;
    const std::optional<ModbusLine> line = link1Line(*session.store, error);
    // A bad setting from `link1Line` skips opening, and its error text ends up in the refusal
    // message.
    std::unique_ptr<MemoryLink> link = line ? openLink(options, *line, error) : nullptr;
    if (!link) {
        result.refusal = cannotOpen(error);
        return result;
    }
    result.memory = std::make_unique<OnlineMemory>(
        std::move(link), session.panel->memory(),
        usedLocations(*session.store, session.project.macro, session.naming.shape()), groupRanges);
    result.sent = sendStartWrites(session, options, *result.memory);
    return result;
}

} // namespace atelion::sim

namespace atelion::sim {

std::optional<Message> OnlineNotices::after(const OnlineMemory &online)
{
    if (online.lost()) {
        if (m_lost) {
            // Later lost messages are not said while the loss lasts.
            return std::nullopt; // told once; the next request's failure is news to nobody
        }
        m_lost = true;
        return online.lost();
    }
    const Message again{"设备已恢复应答。", "The device answers again."};
    // A recovery is said only after a loss was told and the device has been reached.
    if (m_lost && online.reached()) {
        m_lost = false;
        return again;
    }
    if (online.refused()) {
        // Refusals are compared by their English text, so only a different refusal is said again.
        if (m_refused == online.refused()->en) {
            return std::nullopt;
        }
        m_refused = online.refused()->en;
        return online.refused();
    }
    // A refusal that has cleared is reported as the device answering again.
    if (m_refused) {
        m_refused.reset();
        return again;
    }
    return std::nullopt;
}

void runOnlineFor(SimSession &session, OnlineMemory &online, long long ms,
                  const std::function<void(const Message &)> &say)
{
    OnlineNotices notices;
    const auto look = [&] {
        online.poll();
        if (const auto notice = notices.after(online)) {
            say(*notice);
        }
    };
    const auto start = std::chrono::steady_clock::now();
    // Sleeps until the start plus t, so the ticks keep to kTickMs apart and the sleep's lateness
    // does not add up.
    for (long long t = 0; t < ms; t += kTickMs) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(t));
        // Polls before the tick so the tick sees the device's latest values.
        look();
        session.panel->tick();
    }
    // A run that ended before any round came back waits up to `kFirstRoundLimit` for the first
    // one, so the last look can report the device's values or its loss.
    if (!online.reached()) {
        online.awaitFirstRound(kFirstRoundLimit);
    }
    look();
}

} // namespace atelion::sim
