#include "sim/core/sim_session.h"

#include "image/image_decoder.h"
#include "model/settings_record.h"

namespace atelion::sim {
namespace {

DeviceLists deviceListsFor(int protocol)
{
    DeviceLists lists;
    try {
        lists.link1 = loadLinkDevices(protocolDbPath(), protocol);
        lists.link2 = loadLinkDevices(protocolDbPath(), kModbusRtuProtocol);
    } catch (const std::exception &) {
        // Without the database the memory is still there, only without its names.
    }
    return lists;
}

SimSession sessionOf(const DecodedImage &image)
{
    SimSession s;
    s.store = std::make_unique<PageStore>();
    s.project = layImageIntoStore(image, *s.store);
    s.protocol = get(*s.store, settings::Link1Protocol);
    s.naming = DeviceNaming::fromLists(deviceListsFor(s.protocol));
    s.panel = std::make_unique<PanelSimulator>(*s.store, s.project.macro, s.naming.shape());
    return s;
}

SessionError unreadable(const DecodeError &e)
{
    return SessionError({"无法读取下载文件: " + e.message, "The image cannot be read: " + e.message});
}

} // namespace

SimSession openSession(std::span<const std::uint8_t> image)
{
    const DecodeResult decoded = decodeImage(image);
    if (!decoded.ok()) {
        throw unreadable(decoded.error);
    }
    return sessionOf(*decoded.image);
}

SimSession openSessionFile(const std::filesystem::path &image)
{
    const DecodeResult decoded = decodeImageFile(image);
    if (!decoded.ok()) {
        throw unreadable(decoded.error);
    }
    return sessionOf(*decoded.image);
}

void applyStartOptions(SimSession &session, const SimOptions &options)
{
    SimMemory &memory = session.panel->memory();
    for (const auto &[name, value] : options.sets) {
        const std::optional<NamedLocation> at = parseLocation(session.naming, name);
        if (!at) {
            throw SessionError({"没有这个地址: " + name, "No device has the address " + name});
        }
        if (at->bit) {
            memory.setBit(at->at.device, at->at.address, value != 0);
        } else {
            memory.setWord(at->at.device, at->at.address, static_cast<std::uint16_t>(value));
        }
    }
    if (options.language) {
        session.panel->setLanguage(*options.language);
    }
    if (options.page) {
        if (const auto refused = session.panel->showPage(*options.page)) {
            throw SessionError(*refused);
        }
    }
}

void runFor(SimSession &session, long long ms, const std::function<void()> &every200ms)
{
    constexpr long long kRefreshMs = 200;
    for (long long t = 0; t < ms || t == 0; t += kTickMs) {
        if (every200ms && t % kRefreshMs == 0) {
            every200ms();
        }
        if (t >= ms) {
            break;
        }
        session.panel->tick();
    }
}

} // namespace atelion::sim
